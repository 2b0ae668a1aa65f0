#pragma once
#include <string_view>

#include "common/run_state.h"
#include "common/status.h"
#include "jvlink/jv_link.h"
#include "steps/step_context.h"
#include "steps/week_steps.h"

// The cancellation processing that button ② runs after the structure processing when the main
// window's cancellation option is selected: fetches the realtime results of the last race days,
// takes the cancelled races and runners out of the store together with every record of
// category "1" and "9", and rebuilds the per-horse entry files. Reports in the window
// StatusOf::kCancellation, and as kCancelledRaces which races and how many runners it took out.
namespace radadovur::steps {

inline constexpr std::string_view kCancellationStartText = "中止処理中。。";
inline constexpr std::string_view kCancellationEndText =
    "中止処理終了コマンドボタンはソフトを完全に終了する時まではクリックしないで下さい。";
inline constexpr std::string_view kCancellationStepName = RowOf(WeekStep::kCancellation).name;
inline constexpr std::string_view kCancellationFailedText = "中止処理で次の処理ができませんでした。";

// The window's load: the start text, the fetch, the cancellation passes over the store and the
// per-horse rebuild, then what it took out once its files are kept, and the end text when
// nothing failed, or else a text and a message that list what failed. Refused, with nothing
// changed, when step ②'s working copies or horse list are missing. A store file that fails ends
// the processing at once (every file stays whole, as it was before or after); JV-Link problems
// are shown and the processing goes on with what was fetched.
[[nodiscard]] common::StepFailures RunCancellationProcessing(const StepContext& ctx, jvlink::JvLink& link);

// Before ② when the cancellation follows it: the "0B12" recordings of the race days the
// cancellation will ask for (those of ①'s race file as ② sorts it) read whole through `link`,
// nothing written. A recording missing from reach, unreadable or damaged is a failure, shown in
// one message: ② and the cancellation are then not run, and every file stays as it was. Empty
// when they read (or ①'s race file cannot be read: ② names it).
[[nodiscard]] common::StepFailures CheckCancellationRecordings(const StepContext& ctx, jvlink::JvLink& link);
inline constexpr std::string_view kCancellationRecordingsFailedText =
    "中止処理の記録（0B12）を読めないため、構造体処理と中止処理は行いませんでした。どのファイルも前回のままです。";

}  // namespace radadovur::steps
