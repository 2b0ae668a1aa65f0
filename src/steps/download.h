#pragma once
#include <chrono>

#include "common/run_state.h"
#include "common/status.h"
#include "jvlink/jv_link.h"
#include "steps/step_context.h"

// Step ①: downloads this week's race, runner, horse, jockey and payout records into the raw
// record files of the race store ("RATHISWEEKN.dat" ... "HRTHISWEEKN.dat"), in delivery order.
namespace radadovur::steps {

// Runs the whole step with the JV-Link instance of the window that runs it. Status texts go to
// StatusOf::kDownload and kModelPackage; the wait for files to download shows progress and can be
// stopped (state.DownloadCount and state.DownloadResult keep what it decided). JV-Link errors
// are shown as they happen; file operations that failed are listed in one message at the end.
// Every failure is in the result.
[[nodiscard]] common::StepFailures RunThisWeekDownload(
    common::RunState& state, jvlink::JvLink& link, const StepContext& ctx,
    std::chrono::milliseconds poll_interval = std::chrono::milliseconds(10));

}  // namespace radadovur::steps
