// radadovur-cli structure DIR [--cancel]: step ② (the structure processing) on the program folder
// DIR; with --cancel followed by the cancellation processing, as button ② does when the main
// window's cancellation option is selected.
#include <memory>
#include <string>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_host.h"
#include "cli/recording_folder.h"
#include "steps/structure_and_cancellation.h"

namespace radadovur::cli {
namespace {

int RunStructure(const common::Env& env, const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, "structure", {"--cancel"}, {kRecordingsOption});
  if (!parsed) return kUsageExit;
  int exit_code = 0;
  auto state = ProgramFolderArgument(env, parsed->operands, "structure", exit_code);
  if (!state) return exit_code;
  state->CancellationOption = parsed->Has("--cancel");
  ConsoleHost host;
  // ② and, with --cancel, the cancellation under one hold of the folder; the cancellation's
  // recordings come from the recording folder given or set.
  const common::StepFailures failures = steps::RunStructureAndCancellation(
      [&] { return std::unique_ptr<jvlink::JvLink>(CommandJvLink(env, *state, *parsed)); }, {*state, host, env});
  return ReportFailures(failures, &host);
}

}  // namespace

RADADOVUR_CLI_COMMAND("structure", "structure DIR [--cancel] [--recordings RDIR]",
                      "② 並べ替え、重複の削除、ID の一覧、馬ごとの出走ファイルを作ります。\n"
                      "  --cancel           続けて中止処理を行います（主画面で「中止処理」を選んだときの②）。\n"
                      "  --recordings RDIR  中止処理で、この実行だけ JV-Link の記録フォルダとして RDIR を使います。",
                      RunStructure);

}  // namespace radadovur::cli
