#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

#include "common/run_state.h"
#include "common/status.h"
#include "jvlink/jv_link.h"
#include "steps/step_context.h"
#include "steps/step_result.h"

// Step ①: downloads this week's race, runner, horse, jockey and payout records into the raw
// record files of the race store ("RATHISWEEKN.dat" ... "HRTHISWEEKN.dat"), in delivery order.
namespace radadovur::steps {

// What the download decided of the run state's RunState::DownloadCount and DownloadResult, for
// the front end to keep: the files the delivery said it must download (once JV-Link was asked)
// and how the wait for them ended (once there was one).
struct DownloadWait {
  std::optional<int64_t> count;
  std::optional<int> result;
};

// The front end's run state as the download left it.
void KeepDownloadWait(const DownloadWait& wait, common::RunState& state);

// Runs the whole step with the JV-Link instance of the window that runs it. Status texts go to
// StatusOf::kDownload and kModelPackage; the wait for files to download shows progress and can be
// stopped. JV-Link errors are shown as they happen; file operations that failed are listed in one
// message at the end. Every failure is in the result.
[[nodiscard]] StepResult<DownloadWait> RunThisWeekDownload(
    jvlink::JvLink& link, const StepContext& ctx,
    std::chrono::milliseconds poll_interval = std::chrono::milliseconds(10));

}  // namespace radadovur::steps
