#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/run_state.h"
#include "common/status.h"
#include "history/hit_list.h"
#include "history/past_results.h"
#include "steps/step_context.h"
#include "steps/step_result.h"

// The loads of the past results window and of the big-payout hit list, with their progress texts
// as StatusOf::kHistory. Failures (a file that could not be written) are returned; the past
// results window shows none of them, the hit list's load tells them in its failure message (what
// mends a missing code table first), the command line reports them. Before the start-up made the working
// folders a load is refused with a message that says to run it.
namespace radadovur::steps {

// The past results window's load: the list of past meeting days, the day key list, the race id
// list and the speed files of the listed days.
StepResult<std::vector<history::DayListItem>> RunPastResultsLoad(const StepContext& ctx);

// The hit list's load: the hit list file and the big hits; each searched date is shown
// (StatusOf::kHistory).
StepResult<history::HitList> RunHitListLoad(const StepContext& ctx);

// The loads as their buttons name them, in a refusal and in another step's lock message.
inline constexpr std::string_view kPastResultsName = "過去予想成績";
inline constexpr std::string_view kHitListName = "万馬券リスト";
// The past results window's choice of a day and the past runs window, which read under the lock.
inline constexpr std::string_view kDayDetailName = "開催日の詳細";
inline constexpr std::string_view kPastRunsName = "全過去走詳細";
inline constexpr std::string_view kDayDetailFailureHeading = "開催日の詳細で次のファイルを読めませんでした。";
inline constexpr std::string_view kPastRunsFailureHeading = "全過去走詳細で次のファイルを読めませんでした。";
inline constexpr std::string_view kHitListFailureHeading = "過去の的中リストで次の処理ができませんでした。";

// The history's status when a load begins, once the folder is its own (a refused load shows only the refusal).
inline constexpr std::string_view kPastResultsStartText =
    "過去の予想成績を開始しました。しばらくお待ちください。。。。。。。";
inline constexpr std::string_view kHitListStartText =
    "過去の的中リストを開始しました。しばらくお待ちください。。。。。。。";

// The history's status after each load: its end text, or, after a failure, a text that says so.
std::string PastResultsEndText(const common::StepFailures& failures);
std::string HitListEndText(const common::StepFailures& failures);

}  // namespace radadovur::steps
