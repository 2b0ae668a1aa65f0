// radadovur-cli results DIR: step ⑥ (the results pass) on the program folder DIR, with the texts
// that button ⑥ writes into the main window's Text5 around it and the race list it leaves.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_host.h"
#include "common/written_files.h"
#include "results/results_pass.h"
#include "steps/results.h"
#include "steps/results_held.h"
#include "steps/step_inputs.h"
#include "steps/week_record.h"

namespace radadovur::cli {
namespace {

// Of the files ⑥'s commit moved in, how many went into the program folder itself ("") and into
// each of ⑥'s folders, in that order, folders without any left out. The week's record and the
// list of written files are the steps' bookkeeping, no output.
std::vector<std::pair<std::string_view, size_t>> WrittenByFolder(const std::vector<std::string>& moved_in) {
  std::vector<std::string_view> folders = {""};
  folders.insert(folders.end(), steps::kResultsFolders.begin(), steps::kResultsFolders.end());
  std::vector<size_t> counts(folders.size(), 0);
  for (const std::string& rel : moved_in) {
    if (rel == steps::kWeekRecordFile || rel == common::kWrittenFilesList) continue;
    const size_t slash = rel.rfind('/');
    const std::string_view folder =
        slash == std::string::npos ? std::string_view() : std::string_view(rel).substr(0, slash);
    for (size_t i = 0; i < folders.size(); ++i)
      if (folders[i] == folder) ++counts[i];
  }
  std::vector<std::pair<std::string_view, size_t>> written;
  for (size_t i = 0; i < folders.size(); ++i)
    if (counts[i] > 0) written.emplace_back(folders[i], counts[i]);
  return written;
}

int RunResults(const common::Env& env, const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, "results", {});
  if (!parsed) return kUsageExit;
  int exit_code = 0;
  auto state = ProgramFolderArgument(env, parsed->operands, "results", exit_code);
  if (!state) return exit_code;
  ConsoleHost host;
  // Under the same hold as button ⑥: a pass that did not run reads as refused.
  const auto outcome = steps::RunResultsStepHeld(env, *state, host);
  for (const auto& item : outcome.value.RaceListItems) host.PrintLine("今週のレース: " + item);
  // A refusal said so in its message; the window's text would say it again.
  if (!outcome.failures.refused) {
    host.SetStatus(steps::StatusOf::kResults, outcome.value.end_text);
    host.FlushPending();
    size_t files = 0;
    std::string where;
    for (const auto& [folder, count] : WrittenByFolder(outcome.value.moved_in)) {
      files += count;
      where += (where.empty() ? "" : "、") +
               (folder.empty() ? std::string("プログラムのフォルダ") : std::string(folder) + "/") + " " +
               std::to_string(count) + " 個";
    }
    host.PrintLine(
        Labelled(*PrintedLabel(steps::StatusOf::kResults),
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
