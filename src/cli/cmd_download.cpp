// radadovur-cli download DIR: step ①, this week's race data, through the JV-Link stand-in.
#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_host.h"
#include "cli/recording_folder.h"
#include "steps/download.h"

namespace radadovur::cli {
namespace {

int RunDownload(const common::Env& env, const std::vector<std::string>& args) {
  // Only the valued option --recordings is accepted and there are no switches; a parse failure
  // returns the usage exit code.
  const auto parsed = ParseArguments(args, "download", {}, {kRecordingsOption});
  if (!parsed) return kUsageExit;
  int exit_code = 0;
  // When no state is returned, ProgramFolderArgument has already set exit_code, and the command
  // returns that code unchanged.
  auto state = ProgramFolderArgument(env, parsed->operands, "download", exit_code);
  if (!state) return exit_code;
  auto link = CommandJvLink(env, *state, *parsed);
  ConsoleHost host;
  // Progress goes to the console host, and only the failures of the step's result decide the exit
  // code, through ReportFailures.
  return ReportFailures(steps::RunThisWeekDownload(*link, {*state, host, env}).failures, &host);
}

}  // namespace

RADADOVUR_CLI_COMMAND("download", "download DIR [--recordings RDIR]",
                      "① 今週のレースデータを JV-Link から取り込みます。\n"
                      "  --recordings RDIR  この実行だけ、JV-Link の記録フォルダとして RDIR を使います\n"
                      "                     （指定がなければ JV-Link の設定のフォルダ、なければ DIR/JVDATA）。",
                      RunDownload);

}  // namespace radadovur::cli
