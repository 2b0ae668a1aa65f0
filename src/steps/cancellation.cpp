#include "steps/cancellation.h"

#include "common/failure_report.h"
#include "common/names.h"
#include "results/code_table.h"
#include "results/race_list.h"
#include "steps/gate.h"
#include "steps/realtime_results_fetch.h"
#include "steps/week_record.h"
#include "store/cancellation.h"
#include "store/realtime_files.h"
#include "store/record_block.h"
#include "store/store_files.h"
#include "store/structure.h"
#include "store/umagoto_rebuild.h"

namespace radadovur::steps {
namespace {

// What the cancellation took out of the week's files: each race by its date, racecourse and
// number, and the runners. The racecourses are named from the code table; one that is missing or
// cannot be used names the races by their keys, and the processing, which needs no table, goes on.
std::string CancelledText(const common::Env& env, const std::string& app_path, const store::CancelledRecords& taken) {
  results::CodeTable table;
  if (!taken.races.empty() && results::CodeTableUnusable(results::LoadCodeTable(env, app_path, table)))
    table = results::CodeTable{};
  std::string races;
  for (const std::string& race : taken.races) races += (races.empty() ? "" : "、") + results::RaceLabel(race, table);
  return "中止で除いたもの: レース " + std::to_string(taken.races.size()) + " 件" +
         (races.empty() ? std::string() : "（" + races + "）") + "、出走馬 " + std::to_string(taken.runners) + " 頭";
}

}  // namespace

common::StepFailures RunCancellationProcessing(const StepContext& ctx, jvlink::JvLink& link) {
  const std::string& app_path = ctx.run.AppPath;
  // The working copies and the horse list of step ②: without them nothing can be taken out.
  StepGate gate(ctx, WeekStep::kCancellation);
  if (!gate.Admit()) return std::move(gate.failures());
  std::string cancelled;
  const auto work = [&](GateRun& run) {
    // The realtime files, the working copies and the entry files agree only when all are kept.
    run.whole_or_nothing = true;
    ctx.events.SetStatus(StatusOf::kCancellation, std::string(kCancellationStartText));
    if (common::Status s = FetchRealtimeResults(app_path, link, gate.context(), run.failures); !s.ok()) {
      run.failures.Add(std::move(s));
      return;
    }
    store::CancelledRecords taken;
    if (common::Status s = store::ApplyCancellations(gate.context().env, app_path, &taken); !s.ok()) {
      run.failures.Add(std::move(s));
      return;
    }
    cancelled = CancelledText(gate.context().env, app_path, taken);
    // The same merge as the structure processing: it keeps one version per run, so the first
    // stored version that a newer one replaces is also the only one.
    store::RebuildUmagotoFiles(gate.context().env, app_path, run.failures);
  };
  const auto report = [&](GateRun& run) {
    // Said only of files that stay so: a step whose files were not kept took nothing out.
    if (run.kept && !cancelled.empty()) ctx.events.SetStatus(StatusOf::kCancelledRaces, cancelled);
    if (run.failures.stopped) return;  // kept nothing: no end text
    if (run.failures.empty()) {
      ctx.events.SetStatus(StatusOf::kCancellation, std::string(kCancellationEndText));
      return;
    }
    const common::FailureReport failed =
        common::MakeFailureReport(kCancellationFailedText, run.failures, RealtimeFileAdvice(run.failures));
    std::string line = failed.Text();
    for (char& c : line)
      if (c == '\n') c = ' ';
    ctx.events.SetStatus(StatusOf::kCancellation, line);
    ctx.events.FailureMessage(failed);
  };
  return gate.Run(work, report);
}

common::StepFailures CheckCancellationRecordings(const StepContext& ctx, jvlink::JvLink& link) {
  common::StepFailures failures;
  // The race days ② will leave in its race file, from ①'s as ② sorts it. A race file that cannot
  // be read is ②'s to name (it refuses or fails, and no cancellation follows).
  store::RecordBlock races;
  if (!store::ReadRecordBlock(ctx.env, ctx.run.AppPath, store::kRaThisWeek, races).ok()) return failures;
  const std::vector<std::string> dates = store::RealtimeDatesOf(store::StoredRaces(races));
  store::RealtimeRecords records;
  failures.Add(ReadRealtimeDays(dates, link, ctx, failures, records));
  if (failures.empty()) return failures;
  ctx.events.FailureMessage(
      common::MakeFailureReport(kCancellationRecordingsFailedText, failures, RealtimeFileAdvice(failures)));
  return failures;
}

}  // namespace radadovur::steps
