#include "steps/realtime_results.h"

#include "common/failure_report.h"
#include "common/names.h"
#include "common/text_file.h"
#include "jvdata/layout_ra.h"
#include "jvdata/record.h"
#include "steps/delivered_record.h"
#include "steps/gate.h"
#include "steps/odds_download.h"
#include "steps/realtime_results_fetch.h"
#include "steps/unread_races.h"
#include "steps/week_record.h"
#include "store/realtime_files.h"
#include "store/record_block.h"
#include "store/store_files.h"

namespace radadovur::steps {
namespace {

namespace names = common::names;
using common::Status;

constexpr std::string_view kWinOddsDataspec = "0B30";
constexpr std::string_view kFailedHeading = "速報着順等の取得と反映で次の処理ができませんでした。";

// The "0B30" reads of one race: at most six, up to the first -1; only a record (a positive
// result) whose type is O1 is added to `odds`, and a damaged record goes to `failures` instead.
// `read_error`: the first failed read's code, else 0.
void ReadRace(jvlink::JvLink& link, std::string& odds, int32_t& read_error, common::StepFailures& failures) {
  std::string buffer(jvlink::kJvReadBufferSize, '\0');
  std::string file_name;
  int64_t delivered = 0;
  for (int read = 0; read < kRealtimeWinOddsReads; ++read) {
    int32_t size = jvlink::kJvReadBufferSize;
    const int32_t rc = link.JVRead(buffer, size, file_name);
    if (rc == jvlink::jvread::kFileBoundary) break;
    if (rc < 0 && read_error == 0) read_error = rc;
    if (rc <= 0) continue;  // after anything but a record the buffer holds none
    const std::string_view record = std::string_view(buffer).substr(0, static_cast<size_t>(rc));
    if (Status s = CheckDeliveredRecord(kWinOddsDataspec, file_name, ++delivered, record); !s.ok()) {
      failures.Add(std::move(s));
      continue;
    }
    if (jvdata::TypeOf(record) == jvdata::RecordType::O1) odds += record;
  }
}

}  // namespace

Status ReadRealtimeWinOdds(const std::string& app_path, jvlink::JvLink& link, const StepContext& ctx,
                           common::StepFailures& failures, std::string& odds) {
  odds.clear();
  // A download that never ran leaves no race file: nothing to fetch.
  if (!common::FileExists(ctx.env, app_path + std::string(names::kRaThisWeek))) return Status::OK();
  store::RecordBlock races;
  if (Status s = store::ReadRecordBlock(ctx.env, app_path, store::kRaThisWeek, races); !s.ok()) return s;
  const int64_t n = static_cast<int64_t>(races.count());
  UnreadRaces unread;  // races whose request or reads failed
  for (int64_t i = n; i >= 1 && i > n - kRealtimeRaceWindow; --i) {
    const std::string race_id(races.Record(static_cast<size_t>(i - 1)).substr(11, 16));
    if (const int32_t rc = link.JVInit(std::string(kRealtimeResultsSoftwareId)); rc != 0) {
      const std::string message = jvlink::ErrorMessage(link, "JVInitエラー。RC=" + std::to_string(rc), rc);
      ctx.events.Message(message);
      failures.Add(Status::IoError("JV-Link", message));
    }
    if (const int32_t rc = link.JVRTOpen(std::string(kWinOddsDataspec), race_id); rc < 0) {
      unread.Add(link, race_id, "JVRTOpen", rc, i);
    } else {
      int32_t read_error = 0;
      ReadRace(link, odds, read_error, failures);
      if (read_error != 0) unread.Add(link, race_id, "JVRead", read_error, i);
    }
    link.JVClose();
  }
  for (Status& item : unread.Failures("速報単勝オッズ（" + std::string(kWinOddsDataspec) + "）"))
    failures.Add(std::move(item));
  return Status::OK();
}

StepResult<results::RealtimePatchCounts> LoadRealtimeResults(const StepContext& ctx, jvlink::JvLink& link) {
  const std::string& app_path = ctx.run.AppPath;
  StepResult<results::RealtimePatchCounts> result;
  // The patches go into the runner files of step ⑥.
  StepGate gate(ctx, WeekStep::kRealtimeResults);
  if (!gate.Admit()) {
    result.failures = std::move(gate.failures());
    return result;
  }
  bool patched = false;  // the runner files' patch ran
  // Inside the step every file goes through its own Env, the step's staging.
  const StepContext& step = gate.context();
  const auto work = [&](GateRun& run) {
    // The realtime files and the runner files patched from them are kept together or not at all.
    run.whole_or_nothing = true;
    step.events.SetStatus(StatusOf::kRealtime, std::string(kRealtimeResultsStartText));
    // Both fetches are read whole before any file changes: one recording that cannot be read or
    // is damaged leaves every realtime file as it was, and the runner files too (patched from the
    // realtime files of earlier fetches alone, they would change although nothing came).
    std::string odds;
    store::RealtimeRecords records;
    run.failures.Add(ReadRealtimeWinOdds(app_path, link, step, run.failures, odds));
    run.failures.Add(ReadRealtimeResults(app_path, link, step, run.failures, records));
    if (run.failures.empty()) {
      run.failures.Add(common::WriteFileAtomic(step.env, app_path + std::string(names::kO1Realtime), odds));
      if (run.failures.empty()) run.failures.Add(store::AppendRealtimeRecords(step.env, app_path, records));
    } else {
      std::vector<std::string_view> kept = {names::kO1Realtime};
      for (const std::string_view file : RealtimeResultFileNames()) kept.push_back(file);
      run.failures.Add(KeptAfterUnreadFetch(step.env, run.failures.items.front(), app_path, kept));
    }
    if (!run.failures.empty()) {
      run.failures.Add(
          Status::SkippedBecause(run.failures.items.front(),
                                 "速報の反映（RACE の出走馬ファイル）: "
                                 "速報を取得できなかったため行いませんでした。出走馬ファイルは前回のままです"));
      return;
    }
    result.value = results::PatchRunnerFilesFromRealtime(step.env, app_path, run.failures);
    patched = true;
  };
  // What the patch did is said once, and only when it ran: with the failures, else in a message of
  // its own when some runners could not be patched (a front end shows it otherwise).
  const auto shown = [&](GateRun& run) {
    if (run.failures.stopped) return;  // kept nothing: nothing to say of it
    // A patch whose files were not kept (the step failed and its staging was dropped) changed nothing.
    const std::string counts = patched && run.kept ? RealtimePatchCountsText(result.value) : std::string();
    if (!run.failures.empty()) {
      common::FailureReport failed = FetchFailureReport(kFailedHeading, run.failures);
      if (!counts.empty()) failed.summary += "\n" + counts;
      ctx.events.FailureMessage(failed);
    } else if (result.value.skipped() > 0) {
      ctx.events.Message(counts);
    }
  };
  result.failures = gate.Run(work, shown);
  return result;
}

std::string RealtimePatchCountsText(const results::RealtimePatchCounts& c) {
  std::string text = "速報の届いた出走馬レコード " + std::to_string(c.patched) + " 件のうち、速報で書き換えたもの " +
                     std::to_string(c.changed) + " 件";
  if (c.changed < c.patched)
    text += "（ほかの " + std::to_string(c.patched - c.changed) + " 件はすでに同じ内容でした）";
  // Only what there was is listed: a count of none names nothing left undone.
  std::string left;
  if (c.no_runner_file > 0)
    left = "出走馬ファイルのない " + std::to_string(c.no_runner_file) + " 件（" + std::to_string(c.races_without_file) +
           " レース）";
  if (c.no_runner > 0)
    left += (left.empty() ? "" : "、") + std::string("出走馬のない ") + std::to_string(c.no_runner) + " 件";
  return left.empty() ? text : text + "。直さなかったもの: " + left;
}

std::string RealtimeResultsMenuEndText(const common::StepFailures& failures) {
  if (failures.refused) return std::string(kRealtimeResultsRefusedText);
  if (failures.stopped) return "速報払戻等取得及び処理を中止しました。";
  return std::string(failures.empty() ? kRealtimeResultsEndText : kRealtimeResultsFailedText);
}

}  // namespace radadovur::steps
