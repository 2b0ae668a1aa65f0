/*
 * Replays recorded JV-Link data from a folder in place of the delivery service. JVOpen lists a
 * week dataspec's files and marks as pending every file whose saved size and time no longer match.
 * JVStatus then "downloads" one pending file per call. JVRead walks the files record by record,
 * giving a file boundary after each file and the end code after the last. JVRTOpen sets up a
 * request for one realtime file. request_ holds the open request and is replaced by every open and
 * by JVClose. downloaded_, repaired_ and resume_ outlive requests, and failure_ and current_file_
 * are what ErrorText explains the last code from.
 */
#include "jvlink/replay_jv_link.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "common/run_state.h"
#include "common/status.h"
#include "common/text_file.h"
#include "jvlink/error_text.h"
#include "jvlink/replay_codes.h"

namespace radadovur::jvlink {
namespace {

bool IsDownloadDataspec(std::string_view dataspec) {
  return dataspec == recording::kWeekRecords || dataspec == recording::kWeekOdds;
}

// A key names a file: printable ASCII without path separators.
bool IsSafeKey(std::string_view key) {
  // Bytes from 0x80 up fail one of the two bounds whether char is signed or not, so non-ASCII keys
  // are refused along with spaces and control characters.
  return std::all_of(key.begin(), key.end(), [](char c) { return c > ' ' && c < 0x7f && c != '/' && c != '\\'; });
}

// "YYYYMMDDhhmmss" of a modification time, local time.
std::string TimestampOf(int64_t modified_ns) {
  // Nanoseconds to whole seconds, e.g. 1700000000900000000 gives 1700000000; the fraction is
  // dropped.
  std::time_t t = static_cast<std::time_t>(modified_ns / 1000000000);
  std::tm tm{};
  // A time that cannot be converted gives an empty timestamp.
  if (!localtime_r(&t, &tm)) return {};
  char text[32];
  // Fourteen digits and the terminating NUL fit well within 32 bytes.
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &tm);
  return text;
}

}  // namespace

std::string ReplayJvLink::ErrorText(int32_t code) const {
  const std::string settings = "「設定」ボタンで記録フォルダを確かめて下さい。";
  // Where recordings are looked for, for a folder that is missing or holds none.
  const std::string rule =
      "記録フォルダは「設定」で選んだフォルダ（コマンドラインでは --recordings "
      "の指定が優先）、選んでいなければプログラムのフォルダの JVDATA で、"
      "TOKURACETCVNRCVN、TOKURACETCOVRCOV、0B30、0B12 のフォルダを持ちます。";
  switch (code) {
    case jvreplay::kNoRecordingFolder:
      // CheckFolder sets failure_ here only when the folder exists without any data-type folder;
      // an empty failure_ means the folder itself was not found.
      if (!failure_.empty())
        return "JV-Linkの記録フォルダ " + common::Shown(recording_folder()) + " に記録がありません（" + failure_ +
               "）。" + rule + settings;
      return "JV-Linkの記録フォルダがありません（探した場所: " + common::Shown(recording_folder()) + "）。" + rule +
             settings;
    case jvreplay::kUnknownDataspec:
      return "記録フォルダにこのデータ種別の記録がありません（" + common::Shown(recording_folder()) + "）。" + settings;
    case jvreplay::kUnreadableDataspecFolder:
      // failure_ is set by unreadable settings, an unreadable recording folder, or Refuse with a
      // non-damage status.
      if (!failure_.empty())
        return "JV-Linkの記録を読めません: " + failure_ + "。フォルダとファイルの権限を確かめて下さい。";
      return "記録フォルダの中のデータ種別のフォルダを読めません（" + common::Shown(recording_folder()) +
             "）。フォルダの権限を確かめて下さい。";
    case jvreplay::kDamagedRecording:
      return "記録ファイル " + common::Shown(current_file_) + " が壊れています" +
             (failure_.empty() ? std::string() : "（" + failure_ + "）") + "。記録フォルダ " +
             common::Shown(recording_folder()) + " の記録ファイルを確かめてから、もう一度取得して下さい。";
    case jvreplay::kBadKey:
      return "速報の指定（レースIDまたは日付）が正しくありません。今週のレース一覧を確かめて下さい。";
    case jvreplay::kNotOpen: return "データの取得が開始されていません。もう一度実行して下さい。";
    case jvreplay::kDownloadStopped: return "ダウンロードは中止されました。取得するには、もう一度実行して下さい。";
    case jvreplay::kNotDownloaded:
      return "ダウンロードが終わっていない記録ファイル " + common::Shown(current_file_) +
             " があります。もう一度取得して下さい。";
    case jvreplay::kUnreadableFile:
      return "記録ファイル " + common::Shown(current_file_) + " がなくなったか、読めません" +
             (failure_.empty() ? std::string() : "（" + failure_ + "）") + "。記録フォルダ " +
             common::Shown(recording_folder()) + " を確かめてから、もう一度取得して下さい。";
    case jvreplay::kBufferTooSmall:
      return "記録ファイル " + common::Shown(current_file_) +
             " に長すぎるレコードがあります。記録ファイルを確かめて下さい。";
    case jvreplay::kUnknownFile: return "削除しようとしたファイルは今回の取得にありません。もう一度取得して下さい。";
    case jvread::kBrokenFile402:
    case jvread::kBrokenFile403:
      // A broken-file code with no current file (e.g. from the fault switches) gets only the
      // service's own text.
      if (!current_file_.empty())
        return "記録ファイル " + common::Shown(current_file_) + " が壊れています。" + ServiceErrorText(code);
      break;
    default: break;
  }
  // The codes the fault switches give mean what the delivery service means by them.
  return ServiceErrorText(code);
}

ReplayJvLink::ReplayJvLink(const common::Env& env, std::string recording_folder)
    : env_(env), folder_(std::move(recording_folder)) {}

ReplayJvLink::ReplayJvLink(const common::Env& env, SettingsFolder folder)
    : env_(env), resolve_folder_(std::move(folder.resolve)) {}

// With a resolver the folder is looked up again at every call, so a change of settings takes
// effect at the next open.
std::string ReplayJvLink::recording_folder() const { return resolve_folder_ ? resolve_folder_().value() : folder_; }

// The folder resolved here is used for the whole request: checks, faults, listing and file paths
// all share it.
int32_t ReplayJvLink::OpenFolder(std::string& folder) {
  if (!resolve_folder_) {
    folder = folder_;
  } else {
    // Settings that cannot be read name themselves: replaying a folder they may not choose
    // would bring another week's records.
    auto resolved = resolve_folder_();
    if (!resolved.ok()) {
      failure_ = resolved.status().ToString();
      return jvreplay::kUnreadableDataspecFolder;
    }
    folder = std::move(*resolved);
  }
  return CheckFolder(folder);
}

int32_t ReplayJvLink::JVInit(const std::string& /*software_id*/) {
  // A new session: a pending recovery from a broken file does not carry over.
  resume_.reset();
  // Only init_error is taken; the parse errors are not reported here.
  const ReplayFaults faults = LoadFaults(env_, recording_folder()).faults;
  return faults.init_error.value_or(0);
}

int32_t ReplayJvLink::JVSetUIProperties() {
  if (!settings_dialog_) return 0;
  std::string folder = recording_folder();
  const int32_t result = settings_dialog_(folder);
  // A blank choice means the default folder, which only the settings know.
  if (result == 0 && !resolve_folder_ && !folder.empty()) folder_ = folder;
  return result;
}

int32_t ReplayJvLink::CheckFolder(const std::string& folder) {
  common::Status reason;
  switch (LookAtRecordingFolder(env_, folder, reason)) {
    case FolderLook::kRecordings: return 0;
    case FolderLook::kMissing: return jvreplay::kNoRecordingFolder;
    // failure_ is set here only, which is what lets ErrorText tell "no data-type folder" from "no
    // folder".
    case FolderLook::kEmpty: failure_ = "データ種別のフォルダがひとつもありません"; return jvreplay::kNoRecordingFolder;
    case FolderLook::kUnreadable: failure_ = reason.ToString(); return jvreplay::kUnreadableDataspecFolder;
  }
  // Reached only for a value outside the four enumerators.
  return jvreplay::kNoRecordingFolder;
}

// A Corruption status can only be EmptyRecording, whose path becomes the file named in the damage
// message.
int32_t ReplayJvLink::Refuse(const common::Status& why) {
  failure_ = why.ToString();
  if (!why.IsCorruption()) return jvreplay::kUnreadableDataspecFolder;
  // The only damage found before a read: an empty file, named in the explanation.
  current_file_ = why.path();
  failure_ = kEmptyRecordingReason;
  return jvreplay::kDamagedRecording;
}

int32_t ReplayJvLink::JVOpen(const std::string& dataspec, const std::string& from_time, int32_t option,
                             int32_t& read_count, int32_t& download_count, std::string& last_file_timestamp) {
  // Any earlier request ends here, even when this open fails.
  JVClose();
  current_file_.clear();
  failure_.clear();
  read_count = 0;
  download_count = 0;
  // Stays from_time when there is no file or the last file's stamp cannot be read.
  last_file_timestamp = from_time;
  // A pending resume is used up by this open whether or not it matches.
  std::optional<Resume> resume = std::move(resume_);
  resume_.reset();
  if (!IsDownloadDataspec(dataspec)) return jvreplay::kUnknownDataspec;
  std::string folder;
  if (const int32_t rc = OpenFolder(folder); rc != 0) return rc;
  ReplayFaults faults = LoadFaults(env_, folder).faults;
  if (faults.open_error) return *faults.open_error;

  std::vector<RecordingFile> files;
  // With nothing_to_read the file list stays empty, so both counts are 0 and the first read gives
  // the end code.
  if (!faults.nothing_to_read) {
    if (common::Status s = ListDownloadFiles(env_, folder, dataspec, files); !s.ok()) return Refuse(s);
  }
  // The reopen after a deleted broken file goes on at that file.
  if (resume && resume->folder == folder && resume->dataspec == dataspec && resume->from_time == from_time &&
      resume->option == option) {
    auto at = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.name == resume->file_name; });
    if (at != files.end()) files.erase(files.begin(), at);
  }
  // The counts are returned as int32, so a list too long for that is read as empty.
  if (files.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) files.clear();

  Request r;
  r.kind = Kind::kDownload;
  r.folder = folder;
  r.dataspec = dataspec;
  r.from_time = from_time;
  r.option = option;
  r.faults = std::move(faults);
  r.files = std::move(files);
  for (size_t i = 0; i < r.files.size(); ++i)
    if (!IsDownloaded(r.files[i])) r.pending.push_back(i);
  r.download_count = static_cast<int32_t>(r.pending.size());
  request_ = std::move(r);

  // read_count counts every file of the request, download_count only the pending ones.
  read_count = static_cast<int32_t>(request_.files.size());
  download_count = request_.download_count;
  if (!request_.files.empty())
    if (auto stamp = StampOf(env_, request_.files.back().path); stamp.ok())
      last_file_timestamp = TimestampOf(stamp->modified_ns);
  return 0;
}

bool ReplayJvLink::IsDownloaded(const RecordingFile& file) const {
  auto it = downloaded_.find(file.path);
  if (it == downloaded_.end()) return false;
  // A file counts as downloaded only while its current stamp equals the one saved at its download.
  return StampOf(env_, file.path) == it->second;
}

void ReplayJvLink::Download(size_t index) {
  const RecordingFile& file = request_.files[index];
  // A file whose stamp cannot be read is taken off the pending list but is not remembered as
  // downloaded.
  if (auto stamp = StampOf(env_, file.path); stamp.ok()) downloaded_[file.path] = *stamp;
  auto it = std::find(request_.pending.begin(), request_.pending.end(), index);
  if (it != request_.pending.end()) {
    request_.pending.erase(it);
    ++request_.downloaded;
  }
}

// Each call downloads at most one file. For example, with three pending files and
// status_error_after=1, the first call returns 1 and every later call returns the fault code.
int32_t ReplayJvLink::JVStatus() {
  Request& r = request_;
  if (r.kind == Kind::kNone) return jvreplay::kNotOpen;
  if (r.download_stopped) return *r.download_stopped;
  // Once nothing is pending, the count equals download_count.
  if (r.pending.empty()) return r.downloaded;
  if (r.faults.status_error_after && r.downloaded >= *r.faults.status_error_after) {
    r.download_stopped = r.faults.status_error_code;
    return *r.download_stopped;
  }
  Download(r.pending.front());
  return r.downloaded;
}

int32_t ReplayJvLink::JVCancel() {
  Request& r = request_;
  if (r.kind == Kind::kNone) return jvreplay::kNotOpen;
  // Cancel changes nothing once all files are in, and it does not replace a fault code already
  // given.
  if (!r.pending.empty() && !r.download_stopped) r.download_stopped = jvreplay::kDownloadStopped;
  return 0;
}

int32_t ReplayJvLink::JVClose() {
  request_ = Request{};
  return 0;
}

int32_t ReplayJvLink::JVRTOpen(const std::string& dataspec, const std::string& key) {
  JVClose();
  current_file_.clear();
  failure_.clear();
  // A realtime open drops any pending resume of a download.
  resume_.reset();
  Kind kind;
  size_t key_length;
  if (dataspec == recording::kRealtimeOdds) {
    kind = Kind::kRealtimeOdds;
    key_length = recording::kRealtimeOddsKeyLength;
  } else if (dataspec == recording::kRealtimeResults) {
    kind = Kind::kRealtimeResults;
    key_length = recording::kRealtimeResultsKeyLength;
  } else {
    return jvreplay::kUnknownDataspec;
  }
  // The key length and characters are checked before the folder is looked at, since the key
  // becomes part of a file path.
  if (key.size() != key_length || !IsSafeKey(key)) return jvreplay::kBadKey;
  std::string folder;
  if (const int32_t rc = OpenFolder(folder); rc != 0) return rc;
  bool found = false;
  if (common::Status s = FindRealtimeFile(env_, folder, dataspec, key, found); !s.ok()) return Refuse(s);

  Request r;
  r.kind = kind;
  r.found = found;
  r.folder = folder;
  r.dataspec = dataspec;
  // open_error and nothing_to_read are not consulted for realtime requests; the read and
  // broken-file switches still are.
  r.faults = LoadFaults(env_, folder).faults;
  // The file entry is added even when no recording exists; found decides whether it is read.
  r.files.push_back({key + std::string(recording::kFileExtension), RealtimeFilePath(folder, dataspec, key)});
  request_ = std::move(r);
  return 0;
}

int32_t ReplayJvLink::JVRead(std::string& buffer, int32_t& size, std::string& file_name) {
  // Every code other than a record leaves the buffer empty.
  buffer.clear();
  switch (request_.kind) {
    case Kind::kNone: file_name.clear(); return jvreplay::kNotOpen;
    case Kind::kDownload: return ReadDownload(buffer, size, file_name);
    case Kind::kRealtimeOdds:
    case Kind::kRealtimeResults: return ReadRealtime(buffer, size, file_name);
  }
  return jvreplay::kNotOpen;
}

bool ReplayJvLink::IsBroken(const RecordingFile& file) const {
  const ReplayFaults& f = request_.faults;
  // repaired_ keys include the folder, so a repair holds only for the folder it was made in.
  return !f.broken_file.empty() && f.broken_file == request_.dataspec + "/" + file.name &&
         !repaired_.contains(request_.folder + "/" + f.broken_file);
}

int32_t ReplayJvLink::LoadCurrentFile() {
  Request& r = request_;
  std::string bytes;
  if (common::Status s = common::ReadWholeFile(env_, r.files[r.file].path, bytes); !s.ok()) {
    failure_ = s.ToString();
    return jvreplay::kUnreadableFile;
  }
  // Emptied since the request opened.
  if (bytes.empty()) {
    failure_ = kEmptyRecordingReason;
    return jvreplay::kDamagedRecording;
  }
  r.bytes = std::move(bytes);
  // The split runs after the move, since the records are views into r.bytes and must not point
  // into the local string.
  r.records = SplitRecords(r.bytes);
  r.next = 0;
  r.loaded = true;
  return 0;
}

int32_t ReplayJvLink::Deliver(std::string& buffer, int32_t size, std::string& file_name) {
  Request& r = request_;
  file_name = r.files[r.file].name;
  // delivered counts records over the whole request, across files. With read_error_at=3, reads
  // give records 1 and 2, then the code, then record 3. read_error_given makes this happen once
  // per request; 0 never matches.
  if (r.faults.read_error_at == r.delivered + 1 && !r.read_error_given) {
    r.read_error_given = true;
    return r.faults.read_error_code;
  }
  std::string_view record = r.records[r.next];
  // The record is not consumed, so a retry with a larger size gets the same record.
  if (size <= 0 || record.size() > static_cast<size_t>(size)) return jvreplay::kBufferTooSmall;
  buffer.assign(record);
  ++r.next;
  ++r.delivered;
  // The length includes the record's own CR LF.
  return static_cast<int32_t>(record.size());
}

int32_t ReplayJvLink::ReadDownload(std::string& buffer, int32_t size, std::string& file_name) {
  Request& r = request_;
  // Past the last file every read gives the end code.
  if (r.file >= r.files.size()) {
    file_name.clear();
    return jvread::kEnd;
  }
  const RecordingFile& file = r.files[r.file];
  file_name = file.name;
  current_file_ = file.path;
  if (!r.loaded) {
    if (!IsDownloaded(file)) {
      if (r.download_stopped) return jvreplay::kNotDownloaded;
      Download(r.file);  // the read waits for the file's download
    }
    // Checked on each first read of the file, so the code repeats until JVFiledelete repairs it.
    // broken_name tells JVFiledelete which file to repair.
    if (IsBroken(file)) {
      r.broken_name = file.name;
      return r.faults.broken_code;
    }
    if (int32_t rc = LoadCurrentFile(); rc != 0) return rc;
  }
  if (r.next < r.records.size()) return Deliver(buffer, size, file_name);
  // After a file's last record comes one boundary. For example, two files of two records each read
  // as: record, record, boundary, record, record, boundary, end.
  ++r.file;
  r.loaded = false;
  r.bytes.clear();
  r.records.clear();
  return jvread::kFileBoundary;
}

int32_t ReplayJvLink::ReadRealtime(std::string& buffer, int32_t size, std::string& file_name) {
  Request& r = request_;
  file_name = r.files.front().name;
  current_file_ = r.files.front().path;
  if (!r.loaded) {
    // A key without a recording has no records.
    if (r.found) {
      if (int32_t rc = LoadCurrentFile(); rc != 0) return rc;
    } else {
      r.loaded = true;
    }
  }
  if (r.next < r.records.size()) return Deliver(buffer, size, file_name);
  // Realtime results give kRealtimeEnd after the records on every call. Odds give one boundary,
  // then the end code.
  if (r.kind == Kind::kRealtimeResults) return jvread::kRealtimeEnd;
  if (r.end_given) return jvread::kEnd;
  r.end_given = true;
  return jvread::kFileBoundary;
}

int32_t ReplayJvLink::JVFiledelete(const std::string& file_name) {
  Request& r = request_;
  if (r.kind == Kind::kNone) return jvreplay::kNotOpen;
  if (r.kind != Kind::kDownload) return jvreplay::kUnknownFile;
  auto it = std::find_if(r.files.begin(), r.files.end(), [&](const auto& f) { return f.name == file_name; });
  if (it == r.files.end()) return jvreplay::kUnknownFile;
  // Dropping the download mark makes the next request download this file again.
  downloaded_.erase(it->path);
  // Deleting the reported broken file repairs it for this folder and lets the next matching JVOpen
  // go on from it.
  if (!r.broken_name.empty() && file_name == r.broken_name) {
    repaired_.insert(r.folder + "/" + r.faults.broken_file);
    resume_ = Resume{r.folder, r.dataspec, r.from_time, r.option, file_name};
  }
  return 0;
}

}  // namespace radadovur::jvlink
