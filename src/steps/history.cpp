#include "steps/history.h"

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "common/failure_report.h"
#include "common/file_system.h"
#include "history/meeting_day_search.h"
#include "results/code_table.h"
#include "steps/gate.h"

namespace radadovur::steps {

namespace {

// The working folders come from the start-up: before it ran there is nowhere to write the lists,
// and the load says so (naming the first missing folder) instead of failing on every file.
std::function<void(MissingInputs&)> WorkingFolders(std::vector<std::string_view> folders) {
  return [folders = std::move(folders)](MissingInputs& missing) {
    for (const std::string_view folder : folders) missing.NeedWorkingFolder(folder);
  };
}

}  // namespace

StepResult<std::vector<history::DayListItem>> RunPastResultsLoad(const StepContext& ctx) {
  StepResult<std::vector<history::DayListItem>> result;
  common::StepFailures& failures = result.failures;
  // It writes the speed files of the listed days: one step at a time on the folder.
  StepGate gate(ctx, kPastResultsName);
  if (!gate.Admit(WorkingFolders({"TEKICHU", "SOKUDO"}))) {
    failures = std::move(gate.failures());
    return result;
  }
  // The lists and the speed files are kept together or not at all: a day that cannot be read
  // keeps none of them.
  // Inside the step every file goes through the Env of its staging.
  const common::Env& env = gate.context().env;
  failures = gate.Run([&](GateRun& run) {
    run.whole_or_nothing = true;
    ctx.events.SetStatus(StatusOf::kHistory, std::string(kPastResultsStartText));
    std::vector<std::string> unread_keys;
    std::vector<history::DayListItem>& days = result.value;
    days = history::ListPastDays(
        env, ctx.run.AppPath,
        [&](std::string_view date) { ctx.events.SetStatus(StatusOf::kHistory, history::SearchDateText(date)); },
        run.failures, &unread_keys);
    ctx.events.SetStatus(StatusOf::kHistory, "VUVの外部指数作成開始");
    std::vector<std::string> keys;
    for (const history::DayListItem& day : days) keys.push_back(day.key);
    history::WriteSpeedFiles(
        env, ctx.run.AppPath, keys,
        [&](std::string_view race_id) {
          ctx.events.SetStatus(StatusOf::kHistory, std::string(race_id) + "VUVの外部指数作成中");
        },
        run.failures, unread_keys);
  });
  return result;
}

StepResult<history::HitList> RunHitListLoad(const StepContext& ctx) {
  StepResult<history::HitList> result;
  common::StepFailures& failures = result.failures;
  // It writes the hit list file.
  StepGate gate(ctx, kHitListName);
  if (!gate.Admit(WorkingFolders({"TEKICHU"}))) {
    failures = std::move(gate.failures());
    return result;
  }
  // The list names each day's racecourse from the code table: one that is there but cannot be
  // used is refused before the list file is touched. A missing one is named, and the names stay empty.
  const common::Env& env = gate.context().env;
  results::CodeTable table;
  const common::Status code_table = results::LoadCodeTable(gate.context().env, ctx.run.AppPath, table);
  if (results::CodeTableUnusable(code_table)) {
    ctx.events.Message(results::UnusableCodeTableText(code_table, ctx.run.AppPath) + std::string(kHitListName) +
                       "は行いませんでした。");
    failures.Add(code_table);
    failures.refused = true;
    return result;
  }
  const auto work = [&](GateRun& run) {
    run.failures.Add(code_table);
    ctx.events.SetStatus(StatusOf::kHistory, std::string(kHitListStartText));
    common::StepFailures days;
    result.value = history::LoadHitList(
        env, ctx.run.AppPath, table,
        [&](std::string_view date) { ctx.events.SetStatus(StatusOf::kHistory, history::SearchDateText(date)); }, days);
    // A day that cannot be used keeps the list file as it was (the names of a missing code table
    // only stay empty).
    run.whole_or_nothing = !days.empty();
    for (common::Status& failure : days.items) run.failures.Add(std::move(failure));
  };
  // The list shows what could be read; the user is told what could not, and what mends it.
  const auto report = [&](GateRun& run) {
    if (run.failures.empty() || run.failures.stopped) return;
    ctx.events.FailureMessage(common::MakeFailureReport(
        kHitListFailureHeading, run.failures, results::MissingCodeTableAdvice(run.failures, ctx.run.AppPath)));
  };
  failures = gate.Run(work, report);
  return result;
}

std::string PastResultsEndText(const common::StepFailures& failures) {
  if (failures.refused) return std::string(kPastResultsName) + "は行いませんでした。";
  if (failures.stopped) return std::string(kPastResultsName) + "を中止しました。";
  return failures.empty() ? "過去の予想成績終了" : "過去の予想成績で失敗がありました。";
}

std::string HitListEndText(const common::StepFailures& failures) {
  if (failures.refused) return std::string(kHitListName) + "は行いませんでした。";
  if (failures.stopped) return std::string(kHitListName) + "を中止しました。";
  return failures.empty() ? "過去の的中リスト終了" : "過去の的中リストで失敗がありました。";
}

}  // namespace radadovur::steps
