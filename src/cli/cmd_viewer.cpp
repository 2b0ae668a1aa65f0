// radadovur-cli viewer DIR RACEKEY: what the results window shows when race RACEKEY is chosen in
// its race list: the description, then every grid, one row a line (rows holding nothing are left
// out), cells separated by tabs, a coloured cell followed by its colour in braces.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_host.h"
#include "common/run_state.h"
#include "steps/gate.h"
#include "steps/step_inputs.h"
#include "viewer/race_lookup.h"
#include "viewer/race_viewer.h"

namespace radadovur::cli {
namespace {

// The failures on standard error (those `host` has not told); the exit code of a viewer that
// showed nothing or not all.
int PrintFailures(const common::StepFailures& failures, ConsoleHost& host) {
  ReportFailures(failures, &host);
  return kFailedExit;
}

int RunViewer(const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, "viewer", {});
  if (!parsed) return kUsageExit;
  if (parsed->operands.size() == 2 && parsed->operands[1].size() != 12)
    return UsageError("viewer", "RACEKEY は 12 文字です（「" + common::Shown(parsed->operands[1]) + "」）。");
  int exit_code = 0;
  auto folder = ProgramFolderArgument(parsed->operands, "viewer", exit_code, 2);
  if (!folder) return exit_code;
  const common::RunState& run = *folder;
  const std::string& key = parsed->operands[1];
  common::StepFailures failures;
  ConsoleHost host;
  // It reads what ⑥ writes and rewrites RACETHISWEEKN.dat: not beside a running step.
  steps::FolderHold hold(*folder, host, viewer::kChooseRaceName);
  if (!hold.held()) return ReportFailures(hold.failures(), &host);
  // The viewer shows what step ⑥ left; without it there is nothing to show.
  steps::MissingInputs missing(run.AppPath);
  steps::NeedResultsOutputs(missing, {});
  if (missing.Refuse(viewer::kChooseRaceName, host, failures)) return PrintFailures(failures, host);
  const auto listed = viewer::ListedRaceItem(run.AppPath, key, failures);
  if (!listed.ok()) {
    // The race list cannot be read: whether the key is one of its races cannot be told.
    failures.Add(listed.status());
    host.FailureMessage(viewer::ChooseRaceFailureReport(run.AppPath, failures));
    return PrintFailures(failures, host);
  }
  const std::optional<std::string>& item = *listed;
  if (!item) {
    // ⑥ has run: the key is not one of its races, so running ⑥ again would not help.
    const bool called_off = viewer::RaceCalledOff(run.AppPath, key, failures);
    std::fprintf(stderr, "radadovur-cli viewer: レース %s は%s\n", common::Shown(key).c_str(),
                 called_off ? "中止になったため、⑥予想･結果の対象ではありません。"
                            : "今週のレースの一覧にありません。RACEKEY を確かめて下さい。");
    return PrintFailures(failures, host);
  }
  steps::MissingInputs runners(run.AppPath);
  steps::NeedResultsOutputs(runners, key);
  if (runners.Refuse(viewer::kChooseRaceName, host, failures)) return PrintFailures(failures, host);
  // What the window shows for the race's (first) list item, then the choice the window makes.
  viewer::RaceView view;
  common::StepFailures shown = viewer::ShowRace(run.AppPath, *item, 1, view);
  // A race not shown whole is not chosen: the failure changes nothing but what it names.
  if (failures.empty() && shown.empty())
    for (common::Status& failure : viewer::ChooseRace(run.AppPath).items) shown.Add(std::move(failure));
  for (const auto& f : shown.items) failures.Add(f);
  // What the race list's item could not name (a missing code table) is told with what it showed.
  if (!failures.empty()) host.FailureMessage(viewer::ChooseRaceFailureReport(run.AppPath, failures));
  host.FlushPending();
  std::fputs(viewer::RaceViewText(view).c_str(), stdout);
  return failures.empty() ? 0 : PrintFailures(failures, host);
}

}  // namespace

RADADOVUR_CLI_COMMAND("viewer", "viewer DIR RACEKEY",
                      "結果の窓でレース RACEKEY（12 文字）を選んだときの表示: 説明と、すべての表のセルの文字と色。\n"
                      "⑥の後に使います。レースの選択と同じく \"RACETHISWEEKN.dat\" を書き換えます。",
                      RunViewer);

}  // namespace radadovur::cli
