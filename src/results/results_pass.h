#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/env.h"
#include "common/progress.h"
#include "common/run_state.h"
#include "common/status.h"
#include "results/pass_data.h"
#include "results/race_steps.h"
#include "results/race_writer.h"

// The results pass (step ⑥), which the step runs whole for either front end. It loads the code
// table, decides whether the week's results are final, lists the week's races and then, race by
// race, reads the race's payout record, restarts the day tallies at race "01", counts the runners,
// runs the later stages, the hit checks and the writers, and reports each race with its progress text
// (Phase::kRaces). A failing step is skipped and the pass goes on; every failure is named by its
// step and race in the outcome. A pass runs for a race only when the passes it reads from wrote
// their files for it; the passes left out keep the earlier run's files and are listed apart.
// Before each race `host` is asked whether the user stopped the pass; it then ends there
// (failures.stopped), the races not reached left as they were.
//
// The pass owns what it shares: its data (PassData, built before the race loop and then only
// read), the race at hand (RaceAtHand, built by the stages and read by the writers), the day's
// tallies (added to by the hit checks, read by the writers and the rate tables) and the rate
// tables' day files; nothing of it outlives the pass.
namespace radadovur::results {

// What the pass makes besides its files (the step ⑥'s value).
struct ResultsPassLists {
  // The week's race list, one item per race in list order (BuildRaceList's items, UTF-8).
  std::vector<std::string> RaceListItems;
  // The races left out, with nothing of theirs written or left, because a runner failed in ⑤
  // (PassData::PredictLeftOutRaces): no failure of this pass.
  std::vector<std::string> LeftOutRaces;
};

struct [[nodiscard]] ResultsPassOutcome : ResultsPassLists {
  common::StepFailures failures;
};

// Every file of the pass is read and written through `env` (the step's, whose staging its commit
// moves in). `predict_failed_horses`: the horses (KettoNum) that step ⑤ failed this week, whose races are
// left out (PassData::PredictFailedHorses).
ResultsPassOutcome RunResultsPass(const common::Env& env, const common::RunState& run, common::Progress& host,
                                  const RaceStepHooks& hooks, const RaceWriterList& writers,
                                  const std::set<std::string>& predict_failed_horses = {});

// 1 when the last record of "RATHISWEEKNNEW.dat" has data category "7". A file without records is
// not final (0).
common::Status TestResultsFinal(const common::Env& env, const std::string& app_path, int16_t& results_final);

// The per-race progress text (UTF-8): the race date, the racecourse name, the race number and
// "R予想中", e.g. "20240922中山11R予想中".
std::string ProgressText(std::string_view race_key, const CodeTable& table);

}  // namespace radadovur::results
