#include "steps/cancellation.h"

#include "common/failure_report.h"
#include "common/names.h"
#include "steps/gate.h"
#include "steps/realtime_results_fetch.h"
#include "steps/step_progress.h"
#include "steps/week_record.h"
#include "store/cancellation.h"
#include "store/realtime_files.h"
#include "store/record_block.h"
#include "store/store_files.h"
#include "store/structure.h"
#include "store/umagoto_rebuild.h"

namespace radadovur::steps {
namespace {

// What the cancellation took out of the week's files: the races by key, and the runners.
std::string CancelledText(const store::CancelledRecords& taken) {
  std::string races;
  for (const std::string& race : taken.races) races += (races.empty() ? "" : "、") + common::Shown(race);
  return "中止で除いたもの: レース " + std::to_string(taken.races.size()) + " 件" +
         (races.empty() ? std::string() : "（" + races + "）") + "、出走馬 " + std::to_string(taken.runners) + " 頭";
}

}  // namespace

common::StepFailures RunCancellationProcessing(const common::RunState& state, jvlink::JvLink& link, StepHost& host) {
  const std::string& app_path = state.AppPath;
  // The working copies and the horse list of step ②: without them nothing can be taken out.
  StepGate gate(state, host, WeekStep::kCancellation);
  if (!gate.Admit()) return std::move(gate.failures());
  const auto work = [&](GateRun& run) {
    host.SetStatus(StatusSlot::kChusiText1, std::string(kCancellationStartText));
    if (common::Status s = FetchRealtimeResults(app_path, link, host, run.failures); !s.ok()) {
      run.failures.Add(std::move(s));
      return;
    }
    store::CancelledRecords taken;
    if (common::Status s = store::ApplyCancellations(app_path, &taken); !s.ok()) {
      run.failures.Add(std::move(s));
      return;
    }
    host.SetStatus(StatusSlot::kChusiText1, CancelledText(taken));
    // The same merge as the structure processing: it keeps one version per run, so the first
    // stored version that a newer one replaces is also the only one.
    StepProgress progress(host);
    store::RebuildUmagotoFiles(app_path, progress, run.failures);
  };
  const auto report = [&](GateRun& run) {
    if (run.failures.empty()) {
      host.SetStatus(StatusSlot::kChusiText1, std::string(kCancellationEndText));
      return;
    }
    const common::FailureReport failed =
        common::MakeFailureReport(kCancellationFailedText, run.failures, RealtimeFileAdvice(run.failures));
    std::string line = failed.Text();
    for (char& c : line)
      if (c == '\n') c = ' ';
    host.SetStatus(StatusSlot::kChusiText1, line);
    host.FailureMessage(failed);
  };
  return gate.Run(work, report);
}

common::StepFailures CheckCancellationRecordings(const common::RunState& state, jvlink::JvLink& link, StepHost& host) {
  common::StepFailures failures;
  // The race days ② will leave in its race file, from ①'s as ② sorts it. A race file that cannot
  // be read is ②'s to name (it refuses or fails, and no cancellation follows).
  store::RecordBlock races;
  if (!store::ReadRecordBlock(state.AppPath, store::kRaThisWeek, races).ok()) return failures;
  const std::vector<std::string> dates = store::RealtimeDatesOf(store::StoredRaces(races));
  store::RealtimeRecords records;
  failures.Add(ReadRealtimeDays(dates, link, host, failures, records));
  if (failures.empty()) return failures;
  host.FailureMessage(
      common::MakeFailureReport(kCancellationRecordingsFailedText, failures, RealtimeFileAdvice(failures)));
  return failures;
}

}  // namespace radadovur::steps
