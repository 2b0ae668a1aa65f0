#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/failure_report.h"
#include "common/status.h"
#include "jvlink/jv_link.h"
#include "steps/step_context.h"
#include "store/realtime_files.h"

// The "0B12" fetch of the realtime race, runner and payout records of the last race days (up to
// three), appended to "RARIALTIME.dat", "SERIALTIME.dat" and "HRRIALTIME.dat". The cancellation
// processing and the realtime results step both run it, each with its own JV-Link instance.
namespace radadovur::steps {

inline constexpr std::string_view kRealtimeResultsSoftwareId = "SA730215/SD918342/ZEDORADERIDEROZE/ver.2020.3.2";
inline constexpr std::string_view kRealtimeResultsDataspec = "0B12";
// Reads in a row that deliver no record (errors, file ends) before a day's read is given up.
inline constexpr int kRealtimeReadTries = 10;

// Reads every date of CollectRealtimeDates in its order into `records`, changing no file.
// JV-Link problems are shown as messages ("JVInitエラー。RC=", "JVReadエラー。 RC=") and added to
// `failures`, as is a damaged record (CheckDeliveredRecord, left out); the read goes on with the
// next date. A store file that cannot be read, or a request that does not open (the recordings
// missing or unreadable), ends it: that failure is returned (and not added). `dates` receives
// the dates asked for.
common::Status ReadRealtimeResults(const std::string& app_path, jvlink::JvLink& link, const StepContext& ctx,
                                   common::StepFailures& failures, store::RealtimeRecords& records,
                                   std::vector<std::string>* dates = nullptr);

// The same for the race days `dates`, without looking at the store.
common::Status ReadRealtimeDays(const std::vector<std::string>& dates, jvlink::JvLink& link, const StepContext& ctx,
                                common::StepFailures& failures, store::RealtimeRecords& records);

// ReadRealtimeResults, then the records appended to "RARIALTIME.dat", "SERIALTIME.dat" and
// "HRRIALTIME.dat" only when every date was read whole; otherwise nothing is appended and a
// Skipped status naming the files kept is returned. Any failure returned leaves the cancellation
// to change nothing.
common::Status FetchRealtimeResults(const std::string& app_path, jvlink::JvLink& link, const StepContext& ctx,
                                    common::StepFailures& failures, std::vector<std::string>* dates = nullptr);

// The realtime files the "0B12" fetch appends to, as a failure names them.
std::vector<std::string_view> RealtimeResultFileNames();

// What a step that fetches "0B12" tells the user to do when one of its failures is a damaged
// realtime file (store::kDamagedRealtimeFileRemedy), or when its first failure is JV-Link's (to
// check the recordings as its text says); empty otherwise, for the usual advice.
std::string_view RealtimeFileAdvice(const common::StepFailures& failures);

// The one message a fetch that failed ends with (this week's odds, the realtime results): under
// `heading`, what failed and the files it left as they were (KeptAfterUnreadFetch), listed apart
// as not done, with advice that sends the user to the recordings when a recording or a delivered
// record is at fault.
common::FailureReport FetchFailureReport(std::string_view heading, const common::StepFailures& failures);

}  // namespace radadovur::steps
