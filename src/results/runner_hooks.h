#pragma once
#include <string>

#include "common/status.h"
#include "results/pass_data.h"
#include "results/race_at_hand.h"
#include "results/race_steps.h"

// The runner stages of the results pass: the runner files before its race loop, and the first
// half of each race's first stage (runner figures and marks, the ranking, the two runner files
// of the ticket folder).
namespace radadovur::results {

// The current race's first stage up to the pairs: sizes the race's arrays, reads the runner
// figures and marks, starts the race's ticket-folder text with the runner lines, sets its SD cell,
// ranks the runners and writes "<RaceKey>SORT.dat" and "<RaceKey>LUPSORT.dat". The pair stage
// runs after it on the same race.
void RunnerFiguresAndRanking(const std::string& app_path, const PassData& pass, RaceAtHand& race,
                             common::StepFailures& failures);

// Hooks with PutEntries, CopyRuns and RunnerFiguresAndPairs = RunnerFiguresAndRanking and the
// ticket-folder file written; the other stages empty. A caller with a pair stage composes it
// after RunnerFiguresAndRanking, and the pair stage writes the file:
//   hooks.RunnerFiguresAndPairs = [](auto& app, auto& pass, auto& race, auto& failures) {
//     RunnerFiguresAndRanking(app, pass, race, failures);
//     <pairs>(app, pass, race, failures);
//   };
RaceStepHooks RunnerHooks();

}  // namespace radadovur::results
