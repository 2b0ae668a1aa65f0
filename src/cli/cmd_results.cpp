// radadovur-cli results DIR: step ⑥ (the results pass) on the program folder DIR, with the texts
// that button ⑥ writes into the main window's Text5 around it and the race list it leaves.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_host.h"
#include "common/file_stamps.h"
#include "common/folder_lock.h"
#include "common/written_files.h"
#include "results/results_pass.h"
#include "steps/results.h"
#include "steps/step_inputs.h"
#include "steps/week_record.h"

namespace radadovur::cli {
namespace {

int RunResults(const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, "results", {});
  if (!parsed) return kUsageExit;
  int exit_code = 0;
  auto state = ProgramFolderArgument(parsed->operands, "results", exit_code);
  if (!state) return exit_code;
  ConsoleHost host;
  // Where the outputs went: the program folder's own files (the race lists) and ⑥'s folders.
  std::vector<std::string_view> folders = {""};
  folders.insert(folders.end(), steps::kResultsFolders.begin(), steps::kResultsFolders.end());
  // The week's record, the lock and the list of written files are the steps' bookkeeping, no output.
  const auto stamp = [&] {
    auto stamps = common::StampFiles(state->AppPath, folders);
    stamps.erase(std::string(steps::kWeekRecordFile));
    stamps.erase(std::string(common::kFolderLockFile));
    stamps.erase(std::string(common::kWrittenFilesList));
    return stamps;
  };
  const auto before = stamp();
  const auto outcome = steps::RunResultsStep(*state, host);
  for (const auto& item : outcome.value.RaceListItems) host.PrintLine("今週のレース: " + item);
  // A refusal said so in its message; the window's text would say it again.
  if (!outcome.failures.refused) {
    host.SetStatus(steps::StatusSlot::kMainText5, outcome.value.end_text);
    host.FlushPending();
    size_t files = 0;
    std::string where;
    for (const auto& [folder, count] : common::ChangedFiles(before, stamp(), folders)) {
      files += count;
      where += (where.empty() ? "" : "、") + (folder.empty() ? std::string("プログラムのフォルダ") : folder + "/") +
               " " + std::to_string(count) + " 個";
    }
    host.PrintLine(
        Labelled(*PrintedLabel(steps::StatusSlot::kMainText5),
                 "書いたファイル " + std::to_string(files) + " 個" + (where.empty() ? "" : "（" + where + "）")));
  }
  return ReportFailures(outcome.failures, &host);
}

}  // namespace

RADADOVUR_CLI_COMMAND("results", "results DIR",
                      "⑥ 予想･結果: 今週のレースの一覧、レースごとの順位、買い目、出馬表、結果の文書、\n"
                      "的中の報告、CSV と Web ページを作り、レースの一覧を表示します（⑤の後）。",
                      RunResults);

}  // namespace radadovur::cli
