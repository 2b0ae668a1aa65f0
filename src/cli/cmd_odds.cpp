// radadovur-cli odds DIR: this week's odds, both buttons of the odds window in its order
// ("今週のオッズ", then "今週の3連単"), through the JV-Link stand-in.
#include <algorithm>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_host.h"
#include "cli/recording_folder.h"
#include "steps/gate.h"
#include "steps/odds_download.h"

namespace radadovur::cli {
namespace {

int RunOdds(const common::Env& env, const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, "odds", {}, {kRecordingsOption});
  if (!parsed) return kUsageExit;
  int exit_code = 0;
  auto state = ProgramFolderArgument(env, parsed->operands, "odds", exit_code);
  if (!state) return exit_code;
  // The odds window's own JV-Link and download variables.
  auto link = CommandJvLink(env, *state, *parsed);
  steps::OddsWindowState window;
  ConsoleHost host;
  // Both fetches under one hold of the folder.
  steps::FolderHold hold(env, *state, host, "今週オッズ取得");
  if (!hold.held()) return ReportFailures(hold.failures(), &host);
  auto pairs = steps::RunThisWeekOdds(steps::ThisWeekOdds::kPairsAndTrio, window, *link, {*state, host, env});
  window = pairs.value.window;
  common::StepFailures failures = std::move(pairs.failures);
  // Both read the same recordings: a failure the first met again is one failure, not two.
  const std::vector<std::string> first = failures.Texts();
  common::StepFailures trifecta =
      steps::RunThisWeekOdds(steps::ThisWeekOdds::kTrifecta, window, *link, {*state, host, env}).failures;
  for (auto& f : trifecta.items)
    if (f.IsSkipped() || std::find(first.begin(), first.end(), f.ToString()) == first.end()) failures.Add(std::move(f));
  failures.stopped = failures.stopped || trifecta.stopped;  // either fetch stopped: the command did not finish
  return ReportFailures(failures, &host);
}

}  // namespace

RADADOVUR_CLI_COMMAND("odds", "odds DIR [--recordings RDIR]",
                      "今週のオッズを取り込みます（オッズの窓の「今週のオッズ」、続いて「今週の3連単」）。\n"
                      "  --recordings RDIR  この実行だけ、JV-Link の記録フォルダとして RDIR を使います。",
                      RunOdds);

}  // namespace radadovur::cli
