#include "steps/realtime_results_fetch.h"

#include "common/names.h"
#include "jvdata/record.h"
#include "steps/delivered_record.h"
#include "steps/unread_races.h"
#include "store/realtime_files.h"

namespace radadovur::steps {
namespace {

// What a JV-Link failure is filed under (its text says the rest).
constexpr std::string_view kJvLinkFailure = "JV-Link";
constexpr std::string_view kJvLinkAdvice = "JV-Linkの記録を、下の説明のとおりに確かめて下さい。";
constexpr std::string_view kDamagedDeliveryAdvice =
    "届いたデータに壊れたレコードがあります。名前の出ている届いたファイル（JV-Linkの記録ファイル）を確かめ、"
    "取り直してから、もう一度実行して下さい。";

// Reads one day's records until the service says it is done. The service reports "read again"
// results that may repeat for ever (a missing recording, a request that did not open), so the
// read gives up after kRealtimeReadTries of them in a row.
void ReadDay(jvlink::JvLink& link, const std::string& date, const StepContext& ctx, store::RealtimeRecords& records,
             common::StepFailures& failures) {
  std::string buffer(jvlink::kJvReadBufferSize, '\0');
  int32_t size = jvlink::kJvReadBufferSize;
  std::string file_name;
  int without_record = 0;
  int64_t delivered = 0;
  for (;;) {
    const int32_t rc = link.JVRead(buffer, size, file_name);
    if (rc > 0) {
      without_record = 0;
      const std::string_view record = std::string_view(buffer).substr(0, static_cast<size_t>(rc));
      // A damaged record is left out: kept, it would shift the realtime file it goes to.
      if (common::Status s = CheckDeliveredRecord(kRealtimeResultsDataspec, file_name, ++delivered, record); !s.ok()) {
        failures.Add(std::move(s));
        continue;
      }
      const jvdata::RecordType type = jvdata::TypeOf(record);
      switch (type) {
        case jvdata::RecordType::RA: records.races.push_back(jvdata::StoredForm(type, record)); break;
        case jvdata::RecordType::SE: records.entries.push_back(jvdata::StoredForm(type, record)); break;
        case jvdata::RecordType::HR: records.payouts.push_back(jvdata::StoredForm(type, record)); break;
        default: break;  // the realtime results keep no other record type
      }
      continue;
    }
    if (rc == jvlink::jvread::kEnd || rc == jvlink::jvread::kRealtimeEnd) return;
    if (++without_record < kRealtimeReadTries) continue;
    const std::string message =
        jvlink::ErrorMessage(link,
                             "JVReadエラー。 RC=" + std::to_string(rc) + "（" + std::string(kRealtimeResultsDataspec) +
                                 " " + common::Shown(date) + " の読み込みを打ち切りました）",
                             rc);
    ctx.events.Message(message);
    failures.Add(common::Status::IoError("JV-Link", message));
    return;
  }
}

}  // namespace

std::string_view RealtimeFileAdvice(const common::StepFailures& failures) {
  for (const common::Status& status : failures.items)
    if (store::IsDamagedRealtimeFile(status)) return store::kDamagedRealtimeFileRemedy;
  // A JV-Link failure tells what to do in its own text: the advice for files (disk space,
  // running again) would send the user the wrong way when the recordings are missing.
  for (const common::Status& status : failures.items) {
    if (status.IsSkipped()) continue;
    if (status.path() == kJvLinkFailure) return kJvLinkAdvice;
    break;
  }
  return {};
}

common::FailureReport FetchFailureReport(std::string_view heading, const common::StepFailures& failures) {
  std::string_view advice = RealtimeFileAdvice(failures);
  // A record left out was damaged on its way: the advice about the store's data (①) would not
  // mend it.
  if (advice.empty())
    for (const common::Status& status : failures.items)
      if (!status.IsSkipped()) {
        if (IsDamagedDelivery(status)) advice = kDamagedDeliveryAdvice;
        break;
      }
  return common::MakeFailureReport(heading, failures, advice);
}

std::vector<std::string_view> RealtimeResultFileNames() {
  return {common::names::kRaRealtime, common::names::kSeRealtime, common::names::kHrRealtime};
}

common::Status ReadRealtimeResults(const std::string& app_path, jvlink::JvLink& link, const StepContext& ctx,
                                   common::StepFailures& failures, store::RealtimeRecords& records,
                                   std::vector<std::string>* dates_asked) {
  std::vector<std::string> dates;
  if (common::Status s = store::CollectRealtimeDates(ctx.env, app_path, dates); !s.ok()) return s;
  if (dates_asked) *dates_asked = dates;
  return ReadRealtimeDays(dates, link, ctx, failures, records);
}

common::Status ReadRealtimeDays(const std::vector<std::string>& dates, jvlink::JvLink& link, const StepContext& ctx,
                                common::StepFailures& failures, store::RealtimeRecords& records) {
  for (const std::string& date : dates) {
    if (const int32_t rc = link.JVInit(std::string(kRealtimeResultsSoftwareId)); rc != 0) {
      const std::string message = jvlink::ErrorMessage(link, "JVInitエラー。RC=" + std::to_string(rc), rc);
      ctx.events.Message(message);
      failures.Add(common::Status::IoError("JV-Link", message));
    }
    // A request that does not open (the recording folder missing or unreadable, a bad date) has
    // no reads to retry, and the next day would meet the same: its cause is told once.
    if (const int32_t rc = link.JVRTOpen(std::string(kRealtimeResultsDataspec), date); rc < 0) {
      link.JVClose();
      return common::Status::IoError(
          "JV-Link", jvlink::ErrorMessage(link,
                                          "速報着順等（" + std::string(kRealtimeResultsDataspec) + " " +
                                              common::Shown(date) + "）: JVRTOpenエラー。RC=" + std::to_string(rc),
                                          rc));
    }
    ReadDay(link, date, ctx, records, failures);
    link.JVClose();
  }
  return common::Status::OK();
}

common::Status FetchRealtimeResults(const std::string& app_path, jvlink::JvLink& link, const StepContext& ctx,
                                    common::StepFailures& failures, std::vector<std::string>* dates) {
  const size_t failed_before = failures.items.size();
  store::RealtimeRecords records;
  if (common::Status s = ReadRealtimeResults(app_path, link, ctx, failures, records, dates); !s.ok()) return s;
  // A day that could not be read or brought a damaged record leaves the realtime files as they
  // were: appended in part, they would hold a day's races without their runners or payouts.
  if (failures.items.size() != failed_before)
    return KeptAfterUnreadFetch(ctx.env, failures.items[failed_before], app_path, RealtimeResultFileNames());
  return store::AppendRealtimeRecords(ctx.env, app_path, records);
}

}  // namespace radadovur::steps
