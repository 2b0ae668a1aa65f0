// radadovur-cli viewer DIR RACEKEY: what the results window shows when race RACEKEY is chosen in
// its race list: the description, then every grid, one row a line (rows holding nothing are left
// out), cells separated by tabs, a coloured cell followed by its colour in braces.
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_host.h"
#include "steps/race_choice.h"
#include "viewer/race_viewer.h"

namespace radadovur::cli {
namespace {

// The failures on standard error (those `host` has not told); the exit code of a viewer that
// showed nothing or not all.
int PrintFailures(const common::StepFailures& failures, ConsoleHost& host) {
  ReportFailures(failures, &host);
  return kFailedExit;
}

int RunViewer(const common::Env& env, const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, "viewer", {});
  if (!parsed) return kUsageExit;
  if (parsed->operands.size() == 2 && parsed->operands[1].size() != 12)
    return UsageError("viewer", "RACEKEY は 12 文字です（「" + common::Shown(parsed->operands[1]) + "」）。");
  int exit_code = 0;
  auto folder = ProgramFolderArgument(env, parsed->operands, "viewer", exit_code, 2);
  if (!folder) return exit_code;
  const std::string& key = parsed->operands[1];
  ConsoleHost host;
  // What the window shows for the race's (first) list item, then the choice the window makes.
  viewer::RaceView view;
  const auto showing = steps::ShowChosenRace(env, *folder, host, key, 1, view);
  const common::StepFailures& failures = showing.failures;
  switch (showing.value.reached) {
    case steps::RaceReached::kNotHeld: return ReportFailures(failures, &host);
    case steps::RaceReached::kRefused:
    case steps::RaceReached::kListUnreadable: return PrintFailures(failures, host);
    case steps::RaceReached::kNotListed:
      // ⑥ has run: the key is not one of its races, so running ⑥ again would not help.
      std::fprintf(stderr, "radadovur-cli viewer: レース %s は%s\n", common::Shown(key).c_str(),
                   showing.value.called_off ? "中止になったため、⑥予想･結果の対象ではありません。"
                                            : "今週のレースの一覧にありません。RACEKEY を確かめて下さい。");
      return PrintFailures(failures, host);
    case steps::RaceReached::kShown: break;
  }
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
