#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/run_state.h"
#include "common/status.h"
#include "jvlink/jv_link.h"
#include "steps/step_context.h"
#include "steps/step_result.h"
#include "steps/week_steps.h"

// The odds downloads: this week's odds (StatusOf::kWeekOdds) and the realtime odds
// (StatusOf::kRealtime). Both keep the delivered odds records as they came, one per
// line, in odds text files that the odds matrices read.
namespace radadovur::steps {

// The odds window's own download variables (the main window's are step ①'s).
struct OddsWindowState {
  int64_t DownloadCount = 0;
  int DialogResult = common::kDownloadDone;
};

// What an odds fetch leaves for its front end to keep: the odds files the matrices are to be
// built from (RunState::OddsSource: 0 this week's, 1 realtime), set once the fetch was admitted,
// and this week's fetch's download variables (the window's own, as the fetch left them).
struct OddsFetched {
  std::optional<int16_t> odds_source;
  OddsWindowState window;
};

// The front end's run state as the fetch left it.
void KeepOddsSource(const OddsFetched& fetched, common::RunState& state);

// The odds window's two fetches: Command2 (quinella, exacta, trio) and Command3 (trifecta).
enum class ThisWeekOdds { kPairsAndTrio, kTrifecta };

// Fetches "TOKURACETCOVRCOV" through the window's JV-Link and keeps the records of the button's
// types, each in its own file, emptied first. The wait for files to download shows progress and
// can be stopped. Its odds source is 0; `window` is the window's download variables as they stand.
// The end text goes to StatusOf::kWeekOdds, or, after any failure, a text saying the fetch failed;
// a fetch that kept its files because of a failure (JV-Link's, a damaged record) ends with one
// message listing it and the files kept.
[[nodiscard]] StepResult<OddsFetched> RunThisWeekOdds(
    ThisWeekOdds which, const OddsWindowState& window, jvlink::JvLink& link, const StepContext& ctx,
    std::chrono::milliseconds poll_interval = std::chrono::milliseconds(10));

// Races of "RATHISWEEKNNEW.dat" whose realtime odds are fetched: the last 97 records.
inline constexpr int64_t kRealtimeRaceWindow = 97;
inline constexpr std::string_view kRealtimeOddsStepName = RowOf(WeekStep::kRealtimeOdds).name;

// Fetches "0B30" race by race for the last races of the sorted race file (the highest record
// number first) into the four realtime odds files, emptied first. Its odds source is 1.
// Refused, with nothing changed, when step ② has not finished or its race file is missing. Its
// end text, like this week's, shows only when nothing failed.
[[nodiscard]] StepResult<OddsFetched> RunRealtimeOdds(jvlink::JvLink& link, const StepContext& ctx);

// The realtime menu's Command2 around the realtime results window.
inline constexpr std::string_view kRealtimeResultsStartText = "速報払戻等取得を開始します。。。。。";
inline constexpr std::string_view kRealtimeResultsEndText = "速報払戻等取得及び処理完了";

}  // namespace radadovur::steps
