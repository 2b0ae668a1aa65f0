/*
 * Builds the runner stages of the results pass as stage hooks. RunnerHooks gives the entry pass
 * and the runs pass one shared RunnerFileDrafts, so the drafts PutEntries leaves are the ones
 * CopyRuns completes. The per-race stage runs the runner steps and then writes the ticket-folder
 * file.
 */
#include "results/runner_hooks.h"

#include <memory>

#include "results/ranking.h"
#include "results/runner_figures.h"
#include "results/runner_files.h"

namespace radadovur::results {

void RunnerFiguresAndRanking(const std::string& app_path, const PassData& pass, RaceAtHand& race,
                             common::StepFailures& failures) {
  // Figures come first, then the ranking, then the two sort files; all three work on the same race
  // and report into one failures list.
  RunnerFigures(app_path, pass, race, failures);
  RankRunners(race, failures);
  WriteRunnerSortFiles(app_path, pass, race, failures);
}

RaceStepHooks RunnerHooks() {
  RaceStepHooks hooks;
  // The entry pass hands its drafts to the runs pass, which writes each runner file once.
  auto drafts = std::make_shared<RunnerFileDrafts>();
  // The shared_ptr keeps the drafts alive after RunnerHooks returns, for as long as either lambda
  // copy lives.
  hooks.PutEntries = [drafts](const std::string& app_path, const PassData& pass, common::StepFailures& failures) {
    return PutEntries(app_path, pass, *drafts, failures);
  };
  hooks.CopyRuns = [drafts](const std::string& app_path, const PassData& pass, common::StepFailures& failures) {
    return CopyRuns(app_path, pass, *drafts, failures);
  };
  hooks.RunnerFiguresAndPairs = [](const std::string& app_path, const PassData& pass, RaceAtHand& race,
                                   common::StepFailures& failures) {
    RunnerFiguresAndRanking(app_path, pass, race, failures);
    // With no pair stage, this write puts only the runner lines in the file.
    WriteKaimeFile(app_path, pass, race, failures);
  };
  return hooks;
}

}  // namespace radadovur::results
