#include "steps/results.h"

#include <set>
#include <string>
#include <utility>

#include "common/failure_report.h"
#include "common/status.h"
#include "documents/lup_document.h"
#include "documents/race_card.h"
#include "export/export_writers.h"
#include "export/sokudo_day_csv.h"
#include "export/tanfuku_csv.h"
#include "export/web_pdf_page.h"
#include "export/web_wp_blocks.h"
#include "formation/pc_document.h"
#include "formation/twi_document.h"
#include "results/code_table.h"
#include "results/runner_files.h"
#include "results/runner_hooks.h"
#include "results/ticket_stages.h"
#include "steps/gate.h"
#include "steps/step_progress.h"
#include "steps/week_record.h"

namespace radadovur::steps {

ResultsPassParts AssembleResultsPassParts(const common::Env& env) {
  ResultsPassParts parts;
  // Stages: runner files (PutEntries, CopyRuns), runner figures and pairs, bet lists, rate tables.
  // Writers, in the order they write a race: the documents, the formation strategy, the exports
  // and pages, the speed file last.
  parts.hooks = results::RunnerHooks();
  parts.hooks.RunnerFiguresAndPairs = [](const std::string& app_path, const results::PassData& pass,
                                         results::RaceAtHand& race, common::StepFailures& failures) {
    results::RunnerFiguresAndRanking(app_path, pass, race, failures);
    // Figures that could not be made leave the ticket-folder file as the earlier run wrote it;
    // the pairs stage writes it whole with the runner lines and the pairs.
    for (const common::Status& failure : failures.items)
      if (!failure.ok() && !failure.IsInvalidArgument()) return;
    results::PairTicketsStage(app_path, pass, race, failures);
  };
  parts.hooks.BetListsAndSortFiles = results::BetListsAndSortFilesStage;
  parts.hooks.RateTables = results::RateTablesStage;
  results::RaceWriterList& writers = parts.writers;
  using results::DayFileWriter;
  auto& card =
      writers.Add(std::make_unique<DayFileWriter<documents::ShutsubahyoDocumentWriter>>("出馬表（SHUTSUBAHYO）", env));
  const auto& tier_hits = writers.AddCheck(std::make_unique<documents::TierHitCount>());
  const auto& formation_hits = writers.AddCheck(std::make_unique<formation::FormationHitCount>());
  auto& lup = writers.Add(std::make_unique<DayFileWriter<documents::LupDocumentWriter>>(
      "予想結果文書（TEKICHU …lup.txt）", env, tier_hits));
  auto& pc = writers.Add(std::make_unique<DayFileWriter<formation::PcDocumentWriter>>(
      "フォーメーション文書（TEKICHU …lupPC.txt）", env, formation_hits));
  auto& twi =
      writers.Add(std::make_unique<DayFileWriter<formation::TwiDocumentWriter>>("的中速報（TEKICHU …twi.txt）", env));
  auto& tanfuku = writers.Add(
      std::make_unique<DayFileWriter<exports::TanfukuCsvWriter>>("単複CSV（TANFUKU）", env, exports::kTanfuku1));
  auto& tanfuku2 = writers.Add(
      std::make_unique<DayFileWriter<exports::TanfukuCsvWriter>>("単複CSV（TANFUKU2）", env, exports::kTanfuku2));
  writers.Add(std::make_unique<exports::TanshoPassWriter>());
  writers.Add(std::make_unique<exports::YosouPassWriter>());
  auto& wp = writers.Add(
      std::make_unique<DayFileWriter<exports::WpBlocksWriter>>("ブロックエディタ用ページ（furlong_gate_wp）", env));
  auto& pdf = writers.Add(
      std::make_unique<DayFileWriter<exports::PdfPageWriter>>("印刷用ページ（furlong_gate_wp …_pdf.txt）", env));
  auto& sokudo =
      writers.Add(std::make_unique<DayFileWriter<exports::SokudoDayCsvWriter>>("速度ファイル（SOKUDO）", env));
  // The day files are written, and listed when kept, with the speed file before the pages.
  writers.day_order = {&card, &lup, &pc, &twi, &tanfuku, &tanfuku2, &sokudo, &wp, &pdf};
  return parts;
}

bool AdmitResultsCodeTable(const StepContext& ctx, common::StepFailures& failures) {
  const std::string& app_path = ctx.AppPath();
  // Every race's documents name their racecourse from the code table: a table that is there but
  // cannot be used would rewrite them all without names. Refused before anything is written.
  results::CodeTable table;
  const common::Status loaded = results::LoadCodeTable(ctx.env, app_path, table);
  if (!results::CodeTableUnusable(loaded)) return true;
  ctx.events.Message(results::UnusableCodeTableText(loaded, app_path) +
                     "予想･結果は行いませんでした（どのファイルも前回のままです）。");
  failures.Add(loaded);
  failures.refused = true;
  return false;
}

std::string ResultsEndText(const common::StepFailures& failures) {
  if (failures.refused) return "予想･結果は行いませんでした。";
  if (failures.stopped) return "予想･結果を中止しました。⑥予想･結果をもう一度実行して下さい。";
  if (failures.empty()) return "予想･結果終了";
  return "予想･結果で " + std::to_string(failures.Failed()) + " 件の処理に失敗しました。";
}

StepResult<ResultsStepLists> RunResultsStep(const StepContext& ctx) {
  StepResult<ResultsStepLists> result;
  StepGate gate(ctx, WeekStep::kResults);
  if (!gate.Admit()) {
    result.failures = std::move(gate.failures());
    result.value.end_text = ResultsEndText(result.failures);
    return result;
  }
  // Inside the step every file goes through its own Env, the step's staging.
  const StepContext& step = gate.context();
  const auto work = [&](GateRun& gate_run) {
    step.events.SetStatus(StatusOf::kResults, std::string(kResultsStartText));
    // The horses that failed in ⑤'s last run, as the week's record keeps them: their races are left out.
    WeekRecord record;
    // Read again after the start mark: one that cannot be read now fails the step, which keeps
    // nothing (the gate checked it before, so only the system can make it fail here).
    if (common::Status s = ReadWeekRecord(gate.context().env, ctx.AppPath(), record); !s.ok()) {
      gate_run.failures.Add(std::move(s));
      return;
    }
    const std::set<std::string> failed_horses(record.failed_horses.begin(), record.failed_horses.end());
    ResultsPassParts parts = AssembleResultsPassParts(step.env);
    StepProgress progress(step);
    results::ResultsPassOutcome outcome =
        results::RunResultsPass(step.env, step.run, progress, parts.hooks, parts.writers, failed_horses);
    // Races left out for horses that ⑤ failed and named do not keep the step from finishing.
    gate_run.failures = std::move(outcome.failures);
    static_cast<results::ResultsPassLists&>(result.value) = std::move(static_cast<results::ResultsPassLists&>(outcome));
  };
  const auto report = [&](GateRun& gate_run) {
    result.value.moved_in = std::move(gate_run.moved_in);
    // Stopped by the user: not finished, and no failure list over a closing window.
    if (gate_run.failures.stopped) return;
    const std::string left_out = "⑤計算で処理できなかった馬がいるため、次の " +
                                 std::to_string(result.value.LeftOutRaces.size()) +
                                 " レースは何も書かず、前回のファイルも消しました。";
    if (!gate_run.failures.empty()) {
      // Expanded records that are missing or cut are mended by ⑤, as the race's own line says; a
      // missing code table by the package's, which no step makes.
      std::string next = results::MissingCodeTableAdvice(gate_run.failures, ctx.AppPath());
      for (const common::Status& failure : gate_run.failures.items) {
        if (failure.IsSkipped()) continue;
        if (results::NeedsPredictAgain(failure)) next = results::kRedoPredictAdvice;
        if (results::NeedsHorseRecord(failure)) next = results::kNoHorseRecordAdvice;
        break;
      }
      common::FailureReport failed =
          common::MakeFailureReport("予想･結果で次の処理ができませんでした。", gate_run.failures, next);
      if (!result.value.LeftOutRaces.empty()) {
        failed.summary += "\n" + left_out;
        failed.lines.push_back(left_out);
        failed.lines.insert(failed.lines.end(), result.value.LeftOutRaces.begin(), result.value.LeftOutRaces.end());
      }
      ctx.events.FailureMessage(failed);
    } else if (!result.value.LeftOutRaces.empty()) {
      std::string text = left_out;
      for (const std::string& race : result.value.LeftOutRaces) text += "\n" + race;
      ctx.events.Message(text);
    }
  };
  result.failures = gate.Run(work, report);
  result.value.end_text = ResultsEndText(result.failures);
  return result;
}

}  // namespace radadovur::steps
