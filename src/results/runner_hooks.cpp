#include "results/runner_hooks.h"

#include <memory>

#include "results/ranking.h"
#include "results/runner_figures.h"
#include "results/runner_files.h"

namespace radadovur::results {

void RunnerFiguresAndRanking(const std::string& app_path, ResultsWindowState& state, common::StepFailures& failures) {
  RunnerFigures(app_path, state, failures);
  RankRunners(state.Race, failures);
  WriteRunnerSortFiles(app_path, state, failures);
}

RaceStepHooks RunnerHooks() {
  RaceStepHooks hooks;
  // The entry pass hands its drafts to the runs pass, which writes each runner file once.
  auto drafts = std::make_shared<RunnerFileDrafts>();
  hooks.PutEntries = [drafts](const std::string& app_path, ResultsWindowState& state, common::StepFailures& failures,
                              const BetweenRaces& between_races) {
    PutEntries(app_path, state, *drafts, failures, between_races);
  };
  hooks.CopyRuns = [drafts](const std::string& app_path, ResultsWindowState& state, common::StepFailures& failures,
                            const BetweenRaces& between_races) {
    CopyRuns(app_path, state, *drafts, failures, between_races);
  };
  hooks.RunnerFiguresAndPairs = [](const std::string& app_path, ResultsWindowState& state,
                                   common::StepFailures& failures) {
    RunnerFiguresAndRanking(app_path, state, failures);
    WriteKaimeFile(app_path, state, failures);
  };
  return hooks;
}

}  // namespace radadovur::results
