#include "jvlink/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/file_system.h"
#include "common/regular_file.h"
#include "common/run_state.h"

namespace radadovur::jvlink {

bool IsFolder(const std::string& path) { return !path.empty() && common::IsFolder(path); }

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (common::Fs().Info(path, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{static_cast<int64_t>(st.st_size),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

namespace {

constexpr const char* kCannotRead = "を読めません";

// The names in a folder; a failure names the folder with the system's reason.
common::Status ListNames(const std::string& dir, std::vector<std::string>& names) {
  std::vector<std::string> found;
  if (common::Fs().List(dir, found) != 0) return common::Status::FromErrno(kCannotRead, dir, errno);
  names.insert(names.end(), found.begin(), found.end());
  return common::Status::OK();
}

// A recording file the delivery will read: a regular file that opens for reading and holds
// something (every recording has records: an empty one was cut, never "no records").
common::Status CheckReadable(const std::string& path) {
  int fd = -1;
  struct stat st {};
  common::Status status = common::OpenRegularFile(path, O_RDONLY, 0, kCannotRead, fd, &st);
  if (fd >= 0) common::Fs().Close(fd);
  if (status.ok() && st.st_size == 0) return EmptyRecording(path);
  return status;
}

}  // namespace

common::Status EmptyRecording(const std::string& path) {
  return common::Status::Corruption(path, common::Shown(path) + " は" + std::string(kEmptyRecordingReason));
}

FolderLook LookAtRecordingFolder(const std::string& folder, common::Status& reason) {
  reason = common::Status::OK();
  if (!IsFolder(folder)) {
    struct stat st {};
    // Not there, or a file in its place: missing. Anything else (no permission on the way, a
    // link loop) is a folder that cannot be reached.
    if (folder.empty() || common::Fs().Info(folder, &st) == 0 || errno == ENOENT || errno == ENOTDIR)
      return FolderLook::kMissing;
    reason = common::Status::FromErrno(kCannotRead, folder, errno);
    return FolderLook::kUnreadable;
  }
  std::vector<std::string> names;
  if (reason = ListNames(folder, names); !reason.ok()) return FolderLook::kUnreadable;
  for (const std::string& name : names)
    if (std::find(std::begin(recording::kDataspecs), std::end(recording::kDataspecs), name) !=
        std::end(recording::kDataspecs))
      return FolderLook::kRecordings;
  return FolderLook::kEmpty;
}

common::Status ListDownloadFiles(const std::string& folder, std::string_view dataspec,
                                 std::vector<RecordingFile>& files) {
  files.clear();
  const std::string dir = common::WithTrailingSlash(folder) + std::string(dataspec);
  struct stat st {};
  if (common::Fs().LinkInfo(dir, &st) != 0) {
    if (errno == ENOENT) return common::Status::OK();  // this data type has no recordings
    return common::Status::FromErrno(kCannotRead, dir, errno);
  }
  std::vector<std::string> names;
  if (common::Status s = ListNames(dir, names); !s.ok()) return s;
  for (const std::string& name : names) {
    if (name.size() <= recording::kFileExtension.size() || !name.ends_with(recording::kFileExtension)) continue;
    const std::string path = dir + "/" + name;
    if (common::Status s = CheckReadable(path); !s.ok()) return s;
    files.push_back({name, path});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return common::Status::OK();
}

common::Status FindRealtimeFile(const std::string& folder, std::string_view dataspec, std::string_view key,
                                bool& found) {
  found = false;
  const std::string dir = common::WithTrailingSlash(folder) + std::string(dataspec);
  struct stat st {};
  if (common::Fs().LinkInfo(dir, &st) != 0) {
    if (errno == ENOENT) return common::Status::OK();
    return common::Status::FromErrno(kCannotRead, dir, errno);
  }
  // The folder must be one that can be looked into: a file or a closed folder in its place is
  // no "no recording".
  if (std::vector<std::string> names; common::Fs().List(dir, names) != 0)
    return common::Status::FromErrno(kCannotRead, dir, errno);
  const std::string path = RealtimeFilePath(folder, dataspec, key);
  if (common::Fs().LinkInfo(path, &st) != 0) {
    if (errno == ENOENT) return common::Status::OK();
    return common::Status::FromErrno(kCannotRead, path, errno);
  }
  found = true;
  return CheckReadable(path);
}

std::string RealtimeFilePath(const std::string& folder, std::string_view dataspec, std::string_view key) {
  return common::WithTrailingSlash(folder) + std::string(dataspec) + "/" + std::string(key) +
         std::string(recording::kFileExtension);
}

std::vector<std::string_view> SplitRecords(std::string_view bytes) {
  std::vector<std::string_view> records;
  while (!bytes.empty()) {
    size_t lf = bytes.find('\n');
    size_t length = lf == std::string_view::npos ? bytes.size() : lf + 1;
    std::string_view record = bytes.substr(0, length);
    if (record != "\r\n" && record != "\n") records.push_back(record);
    bytes.remove_prefix(length);
  }
  return records;
}

}  // namespace radadovur::jvlink
