#pragma once
#include <string_view>

#include "common/run_state.h"
#include "common/status.h"
#include "steps/step_context.h"
#include "steps/week_steps.h"

// Step ④ of the prediction window: this week's entries and races put into their day-before
// state. Reports as StatusOf::kDayBefore and ProgressOf::kDayBefore.
namespace radadovur::steps {

inline constexpr std::string_view kDayBeforeEndText = "前日固定終了";
inline constexpr std::string_view kDayBeforeStepName = RowOf(WeekStep::kDayBefore).name;
// ④'s status when a store file could not be read (nothing was written) or written (the files before
// it are fixed, the failing one and those after it are as they were).
inline constexpr std::string_view kDayBeforeStoppedText = "前日固定を中断しました。";
// Some horses' entry files were damaged and left as they were; the rest was done.
inline constexpr std::string_view kDayBeforeFailedText = "前日固定で失敗がありました。";
inline constexpr std::string_view kDayBeforeFailureHeading =
    "前日固定を最後まで行えませんでした。次のファイルを確かめてからもう一度実行して下さい。";

// Refused, with nothing changed, when the horse list or the race file of step ② (or, once the
// results are final, the payouts of step ①) is missing. Every file is read first: one that
// cannot be read stops the step before it writes anything (the week's record too). Then the
// entry files, then the races; "前日固定終了" when both are done. The first store file that
// cannot be written stops the step with a message; it is returned.
[[nodiscard]] common::StepFailures RunDayBefore(const StepContext& ctx);

}  // namespace radadovur::steps
