#include "steps/odds_download.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/names.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "jvdata/layout_ra.h"
#include "jvdata/record.h"
#include "steps/delivered_record.h"
#include "steps/download_progress.h"
#include "steps/gate.h"
#include "steps/realtime_results_fetch.h"
#include "steps/unread_races.h"
#include "steps/week_record.h"
#include "store/record_block.h"

namespace radadovur::steps {
namespace {

namespace names = common::names;
using common::Status;
using jvdata::RecordType;

constexpr std::string_view kWeekOddsDataspec = "TOKURACETCOVRCOV";
constexpr std::string_view kFromTime = "00000000000000";
constexpr int32_t kOption = 2;
constexpr std::string_view kRealtimeDataspec = "0B30";
constexpr std::string_view kRealtimeSoftwareId = "SA730215/SD918342/VELTRAN/ver.2020.3.2";
constexpr std::string_view kRealtimeStartText = "速報オッズ取得を開始します。。。。。。";
constexpr std::string_view kRealtimeEndText = "速報オッズ取得完了";
constexpr std::string_view kRealtimeFailedText = "速報オッズ取得で失敗がありました。";
constexpr std::string_view kDamagedOddsHeading = "今週オッズ取得で壊れたレコードを取り込みませんでした。";
// Reads per race of a realtime request: its records come before the first -1.
constexpr int kRealtimeReadsPerRace = 6;
// A downloaded file reported broken this many times in one fetch is given up as a read error.
constexpr int kBrokenFileTries = 3;

// Where a fetch keeps each record type.
struct OddsFile {
  RecordType type;
  std::string_view name;
};

struct WeekFetch {
  std::string_view software_id;
  std::vector<OddsFile> files;  // in the order they are emptied
  std::string_view end_text;
  std::string_view failed_text;     // in place of the end text after any failure
  std::string_view stopped;         // the fetch as its end text names it after the user stopped it
  std::string_view failed_heading;  // the failure list's
};

WeekFetch FetchOf(ThisWeekOdds which) {
  if (which == ThisWeekOdds::kTrifecta)
    return {"UNKNOWN",
            {{RecordType::O6, names::kO6ThisWeek}},
            "3連単オッズ取得完了",
            "3連単オッズ取得で失敗がありました。",
            "3連単オッズ取得",
            "今週の3連単オッズ取得で次の処理ができませんでした。"};
  return {"SA730215/SD918342/ZEDORADERIDEROZE/ver.2020.3.2",
          {{RecordType::O2, names::kO2ThisWeek},
           {RecordType::O4, names::kO4ThisWeek},
           {RecordType::O5, names::kO5ThisWeek}},
          "オッズ取得完了",
          "オッズ取得で失敗がありました。",
          "オッズ取得",
          "今週オッズ取得で次の処理ができませんでした。"};
}

const std::vector<OddsFile> kRealtimeFiles = {{RecordType::O6, names::kO6Realtime},
                                              {RecordType::O5, names::kO5Realtime},
                                              {RecordType::O4, names::kO4Realtime},
                                              {RecordType::O2, names::kO2Realtime}};

// A JV-Link error: a failure of the step.
void JvFailure(common::StepFailures& failures, const std::string& message) {
  failures.Add(Status::IoError("JV-Link", message));
}

// The same, told at once (the realtime odds go on to the next race).
void JvError(const StepContext& ctx, common::StepFailures& failures, const std::string& message) {
  ctx.events.Message(message);
  JvFailure(failures, message);
}

// A failed file operation ends the fetch: a message naming the file, and a failure.
void FileError(const StepContext& ctx, common::StepFailures& failures, const Status& status) {
  ctx.events.Message("オッズファイルの書き込みに失敗したため、取得を中止しました。\n" + status.ToString());
  failures.Add(status);
}

// The records of one fetch, by file, gathered before any file changes: the files are replaced
// only when the fetch read everything, so that one recording that cannot be read keeps the odds
// of the last fetch whole.
class FetchedOdds {
 public:
  explicit FetchedOdds(const std::vector<OddsFile>& files) : files_(files), bytes_(files.size()) {}

  // Whether the fetch keeps records of the record's type.
  bool Wants(std::string_view record) const {
    const RecordType type = jvdata::TypeOf(record);
    return std::any_of(files_.begin(), files_.end(), [type](const OddsFile& f) { return f.type == type; });
  }

  // Records of other types are dropped.
  void Keep(std::string_view record) {
    const RecordType type = jvdata::TypeOf(record);
    for (size_t i = 0; i < files_.size(); ++i)
      if (files_[i].type == type) bytes_[i] += record;
  }

  // Replaces every file with what was fetched (empty when nothing came). The first file that
  // cannot be written ends it (reported).
  bool Write(const common::Env& env, const std::string& app_path, const StepContext& ctx,
             common::StepFailures& failures) const {
    for (size_t i = 0; i < files_.size(); ++i) {
      if (Status s = common::WriteFileAtomic(env, app_path + std::string(files_[i].name), bytes_[i]); !s.ok()) {
        FileError(ctx, failures, s);
        return false;
      }
    }
    return true;
  }

  // What the failure list says of files left as they were because of `cause`.
  Status Kept(const common::Env& env, const Status& cause, const std::string& app_path) const {
    return KeptAfterUnreadFetch(env, cause, app_path, Names());
  }
  std::vector<std::string_view> Names() const {
    std::vector<std::string_view> names;
    for (const OddsFile& f : files_) names.push_back(f.name);
    return names;
  }

 private:
  const std::vector<OddsFile>& files_;
  std::vector<std::string> bytes_;
};

// The races of the week ① fetched (its race file), against which this week's odds are checked: a
// recording of another week (another program folder's recordings) would give odds of races that
// are not this week's. No race file (① never ran) knows no week: every race is taken.
struct WeekRaces {
  bool known = false;
  std::set<std::string, std::less<>> ids;
  // Odds records of other races, left out, and those races once each in the order met.
  int64_t left_out = 0;
  std::vector<std::string> other_races;

  bool Takes(std::string_view record) {
    const std::string_view race = record.substr(11, 16);
    if (!known || ids.count(race) != 0) return true;
    ++left_out;
    if (std::find(other_races.begin(), other_races.end(), race) == other_races.end()) other_races.emplace_back(race);
    return false;
  }

  // What the failure list says of the records left out.
  Status LeftOut() const {
    constexpr size_t kRacesNamed = 5;
    std::string text = "今週オッズ（" + std::string(kWeekOddsDataspec) + "）: 今週のレースではないオッズ " +
                       std::to_string(left_out) + " 件を取り込みませんでした（" + std::to_string(other_races.size()) +
                       " レース: ";
    for (size_t i = 0; i < other_races.size() && i < kRacesNamed; ++i)
      text += (i ? ", " : "") + common::Shown(other_races[i]);
    if (other_races.size() > kRacesNamed)
      text += " ほか " + std::to_string(other_races.size() - kRacesNamed) + " レース";
    return Status::InvalidArgument("JV-Link", text + "）。「設定」ボタンで記録フォルダを確かめて下さい。");
  }
};

// The week's races from ①'s race file; a file there that cannot be read is a failure.
Status ReadWeekRaces(const common::Env& env, const std::string& app_path, WeekRaces& week) {
  store::RecordBlock races;
  const Status read = store::ReadRecordBlock(env, app_path, store::kRaThisWeek, races);
  if (read.IsNotFound()) return Status::OK();
  if (!read.ok()) return read;
  week.known = true;
  for (size_t i = 0; i < races.count(); ++i) week.ids.emplace(races.Record(i).substr(11, 16));
  return Status::OK();
}

// This week's read loop: until the end or a read error. Only -403 is a broken file to download
// again; -402 is a read error here. A damaged record is left out (kept, it would shift the odds
// file it goes to) and added to `damaged`, named by its recording file and its place in it.
// False when the user stopped the fetch (read before each record, as the dialog's キャンセル).
bool ReadWeekOdds(FetchedOdds& fetched, WeekRaces& week, jvlink::JvLink& link, const StepContext& ctx,
                  common::StepFailures& failures, std::vector<Status>& damaged) {
  std::string buffer(jvlink::kJvReadBufferSize, '\0');
  int32_t size = jvlink::kJvReadBufferSize;
  std::string file_name;
  std::string counted_file;  // the recording file `records` counts in
  int64_t records = 0;
  std::map<std::string, int> broken_reports;  // by file name
  for (;;) {
    if (ctx.StopRequested()) return false;
    size = jvlink::kJvReadBufferSize;
    const int32_t rc = link.JVRead(buffer, size, file_name);
    if (rc > 0) {
      const std::string_view record = std::string_view(buffer).substr(0, static_cast<size_t>(rc));
      if (file_name != counted_file) {
        counted_file = file_name;
        records = 0;
      }
      if (Status s = CheckDeliveredRecord(kWeekOddsDataspec, file_name, ++records, record); !s.ok()) {
        damaged.push_back(std::move(s));
        continue;
      }
      if (fetched.Wants(record) && week.Takes(record)) fetched.Keep(record);
      continue;
    }
    if (rc == jvlink::jvread::kFileBoundary) continue;
    if (rc == jvlink::jvread::kEnd) return true;
    // The same broken file delivered again and again would never end.
    if (rc == jvlink::jvread::kBrokenFile403 && ++broken_reports[file_name] < kBrokenFileTries) {
      link.JVFiledelete(file_name);
      link.JVClose();
      counted_file.clear();  // the file comes again from its first record
      int32_t read_count = 0;
      int32_t download_count = 0;
      std::string last_file_timestamp;
      link.JVOpen(std::string(kWeekOddsDataspec), std::string(kFromTime), kOption, read_count, download_count,
                  last_file_timestamp);
      continue;
    }
    JvFailure(failures, jvlink::ErrorMessage(link, "JVReadエラー。 RC=" + std::to_string(rc), rc));
    return true;
  }
}

}  // namespace

void KeepOddsSource(const OddsFetched& fetched, common::RunState& state) {
  if (fetched.odds_source) state.OddsSource = *fetched.odds_source;
}

StepResult<OddsFetched> RunThisWeekOdds(ThisWeekOdds which, const OddsWindowState& window_before, jvlink::JvLink& link,
                                        const StepContext& ctx, std::chrono::milliseconds poll_interval) {
  const WeekFetch fetch = FetchOf(which);
  const std::string& app_path = ctx.AppPath();
  StepResult<OddsFetched> result;
  result.value.window = window_before;
  OddsWindowState& window = result.value.window;
  StepGate gate(ctx, which == ThisWeekOdds::kTrifecta ? "今週の3連単オッズ取得" : "今週オッズ取得");
  if (!gate.Admit()) {
    result.failures = std::move(gate.failures());
    return result;
  }
  const auto work = [&](GateRun& run) {
    common::StepFailures& failures = run.failures;
    std::vector<Status> damaged;  // delivered records left out
    result.value.odds_source = 0;
    if (const int32_t rc = link.JVInit(std::string(fetch.software_id)); rc != 0)
      JvFailure(failures, jvlink::ErrorMessage(link, "JVInitエラー。RC=" + std::to_string(rc), rc));
    int32_t read_count = 0;
    int32_t download_count = 0;
    std::string last_file_timestamp;
    const int32_t rc = link.JVOpen(std::string(kWeekOddsDataspec), std::string(kFromTime), kOption, read_count,
                                   download_count, last_file_timestamp);
    window.DownloadCount = download_count;
    // The odds files are replaced only by a fetch that read everything: recordings that are
    // missing, cannot be read or are damaged, or a download the user stopped, leave the files of the last
    // fetch as they were. "No data" empties them.
    FetchedOdds fetched(fetch.files);
    WeekRaces week;
    failures.Add(ReadWeekRaces(gate.context().env, app_path, week));
    bool complete = false;
    if (!failures.empty()) {
      // Without the week's races nothing fetched can be told this week's.
    } else if (rc < 0) {
      JvFailure(failures, jvlink::ErrorMessage(link, "JVOpenエラー。RC=" + std::to_string(rc), rc));
    } else if (read_count == 0) {
      ctx.events.Message("該当するデータがありません。");
      complete = true;
    } else {
      bool read = true;
      if (window.DownloadCount != 0) {
        window.DialogResult = common::kDownloadDone;
        window.DialogResult = WaitForDownload(link, window.DownloadCount, ctx, poll_interval);
        read = window.DialogResult != common::kDownloadStopped;
      }
      if (read) read = ReadWeekOdds(fetched, week, link, ctx, failures, damaged);
      if (read && week.left_out > 0) failures.Add(week.LeftOut());
      // A fetch the user stopped keeps nothing it read: the files of the last fetch stay.
      failures.stopped = !read;
      if (failures.stopped) damaged.clear();
      complete = read && failures.empty() && damaged.empty();
    }
    link.JVClose();
    const bool only_damaged = failures.empty() && !damaged.empty();
    for (Status& record : damaged) failures.Add(std::move(record));
    if (complete) {
      fetched.Write(gate.context().env, app_path, ctx, failures);
    } else if (!failures.empty()) {
      // One message: what failed (JV-Link's codes, the records left out) and the files kept.
      failures.Add(fetched.Kept(gate.context().env, failures.items.front(), app_path));
      ctx.events.FailureMessage(
          FetchFailureReport(only_damaged ? kDamagedOddsHeading : fetch.failed_heading, failures));
    }
  };
  // Said once the gate has decided: a stop that came after the last record keeps nothing either.
  const auto report = [&](GateRun& run) {
    const common::StepFailures& failures = run.failures;
    ctx.events.SetStatus(StatusOf::kWeekOdds, !failures.empty() ? std::string(fetch.failed_text)
                                              : failures.stopped
                                                  ? StoppedFetchText(gate.context().env, fetch.stopped, app_path,
                                                                     FetchedOdds(fetch.files).Names())
                                                  : std::string(fetch.end_text));
  };
  result.failures = gate.Run(work, report);
  return result;
}

StepResult<OddsFetched> RunRealtimeOdds(jvlink::JvLink& link, const StepContext& ctx) {
  const std::string& app_path = ctx.AppPath();
  StepResult<OddsFetched> result;
  // The races come from step ②'s race file.
  StepGate gate(ctx, WeekStep::kRealtimeOdds);
  if (!gate.Admit()) {
    result.failures = std::move(gate.failures());
    return result;
  }
  result.value.odds_source = 1;
  UnreadRaces unread;           // races whose request or reads failed
  std::vector<Status> damaged;  // delivered records left out
  bool worked = false;
  const auto work = [&](GateRun& run) {
    worked = true;
    const common::Env& env = gate.context().env;
    common::StepFailures& failures = run.failures;
    ctx.events.SetStatus(StatusOf::kRealtime, std::string(kRealtimeStartText));
    const std::string race_path = app_path + std::string(names::kRaNew);
    common::RecordFile races;
    if (!races.Open(env, race_path, jvdata::ra::kLength)) {
      FileError(ctx, failures, races.status());
      return;
    }
    const int64_t n = races.is_open() ? races.Count() : 0;
    // The files are replaced only when every race was read: recordings that are missing, cannot
    // be read or are damaged leave the odds of the last fetch as they were, every race's.
    FetchedOdds fetched(kRealtimeFiles);
    std::string buffer;
    std::string record;
    std::string file_name;
    for (int64_t r = n; r >= 1 && r > n - kRealtimeRaceWindow; --r) {
      if (!races.Read(r, record)) {
        FileError(ctx, failures, races.status());
        break;
      }
      const std::string race_id = record.substr(11, 16);
      if (const int32_t rc = link.JVInit(std::string(kRealtimeSoftwareId)); rc != 0)
        JvError(ctx, failures, jvlink::ErrorMessage(link, "JVInitエラー。RC=" + std::to_string(rc), rc));
      if (const int32_t rc = link.JVRTOpen(std::string(kRealtimeDataspec), race_id); rc < 0) {
        unread.Add(link, race_id, "JVRTOpen", rc, r);
      } else {
        buffer.assign(jvlink::kJvReadBufferSize, '\0');
        int32_t size = jvlink::kJvReadBufferSize;
        int64_t records = 0;
        for (int read = 0; read < kRealtimeReadsPerRace; ++read) {
          size = jvlink::kJvReadBufferSize;
          const int32_t rc = link.JVRead(buffer, size, file_name);
          if (rc == jvlink::jvread::kFileBoundary) break;
          // Only a record is kept: after any other result the buffer holds none.
          if (rc > 0) {
            const std::string_view delivered = std::string_view(buffer).substr(0, static_cast<size_t>(rc));
            // A damaged record is left out: kept, it would shift the odds file it goes to.
            if (Status s = CheckDeliveredRecord(kRealtimeDataspec, file_name, ++records, delivered); !s.ok()) {
              damaged.push_back(std::move(s));
              continue;
            }
            fetched.Keep(delivered);
          } else if (rc < 0) {
            unread.Add(link, race_id, "JVRead", rc, r);
          }
        }
      }
      link.JVClose();
    }
    races.Close();
    // Races not read and records left out are failures: the odds are not all there.
    std::string message;
    for (Status& item : unread.Failures("速報オッズ（" + std::string(kRealtimeDataspec) + "）")) {
      message += "\n" + item.ToString();
      failures.Add(std::move(item));
    }
    for (Status& left_out : damaged) {
      message += "\n" + left_out.ToString();
      failures.Add(std::move(left_out));
    }
    if (failures.empty()) {
      fetched.Write(env, app_path, ctx, failures);  // no race: the files are emptied, nothing to keep
      return;
    }
    Status kept = fetched.Kept(env, failures.items.front(), app_path);
    if (!message.empty())
      ctx.events.Message("速報オッズ取得で次のレースの取得に失敗しました。" + message + "\n" + kept.ToString());
    failures.Add(std::move(kept));
  };
  const auto report = [&](GateRun& run) {
    if (run.failures.stopped) return;  // kept nothing: no end text
    // The week's record could not be written: the fetch did not start.
    if (!worked && !run.failures.empty()) ctx.events.Message(run.failures.items[0].ToString());
    ctx.events.SetStatus(StatusOf::kRealtime,
                         std::string(run.failures.empty() ? kRealtimeEndText : kRealtimeFailedText));
  };
  result.failures = gate.Run(work, report);
  return result;
}

}  // namespace radadovur::steps
