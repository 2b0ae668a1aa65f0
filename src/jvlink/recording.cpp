#include "jvlink/recording.h"

#include <algorithm>

#include "common/env.h"
#include "common/run_state.h"

namespace radadovur::jvlink {

namespace {

constexpr const char* kCannotRead = "を読めません";

}  // namespace

common::StatusOr<common::PathInfo> LookAtFolder(const common::Env& env, const std::string& path) {
  if (path.empty()) return common::PathInfo{};
  auto look = env.Look(path, common::Links::kFollow, kCannotRead);
  if (common::NothingThere(look)) return common::PathInfo{};
  return look;
}

common::StatusOr<FileStamp> StampOf(const common::Env& env, const std::string& path) {
  const auto look = env.Look(path);
  if (!look.ok()) return look.status();
  if (!look->regular()) return common::Status::NotFound(path);
  return FileStamp{look->size, static_cast<int64_t>(look->modified.tv_sec) * 1000000000 + look->modified.tv_nsec};
}

namespace {

// A recording file the delivery will read: a regular file that opens for reading and holds
// something (every recording has records: an empty one was cut, never "no records").
common::Status CheckReadable(const common::Env& env, const std::string& path) {
  const auto file = env.OpenForReading(path, kCannotRead);
  if (file.ok() && file->info().size == 0) return EmptyRecording(path);
  return file.status();
}

// Whether anything stands at `path` itself (a link is not followed).
common::StatusOr<bool> There(const common::Env& env, const std::string& path) {
  const auto look = env.Look(path, common::Links::kNoFollow, kCannotRead);
  if (!look.ok()) return look.status();
  return !look->missing();
}

}  // namespace

common::Status EmptyRecording(const std::string& path) {
  return common::Status::Corruption(path, common::Shown(path) + " は" + std::string(kEmptyRecordingReason));
}

FolderLook LookAtRecordingFolder(const common::Env& env, const std::string& folder, common::Status& reason) {
  reason = common::Status::OK();
  const auto look = LookAtFolder(env, folder);
  // Not there, or a file in its place: missing. Anything else (no permission on the way, a link
  // loop) is a folder that cannot be reached.
  if (reason = look.status(); !reason.ok()) return FolderLook::kUnreadable;
  if (!look->folder()) return FolderLook::kMissing;
  const auto names = env.List(folder, kCannotRead);
  if (reason = names.status(); !reason.ok()) return FolderLook::kUnreadable;
  for (const std::string& name : *names)
    if (std::find(std::begin(recording::kDataspecs), std::end(recording::kDataspecs), name) !=
        std::end(recording::kDataspecs))
      return FolderLook::kRecordings;
  return FolderLook::kEmpty;
}

common::Status ListDownloadFiles(const common::Env& env, const std::string& folder, std::string_view dataspec,
                                 std::vector<RecordingFile>& files) {
  files.clear();
  const std::string dir = common::WithTrailingSlash(folder) + std::string(dataspec);
  const auto there = There(env, dir);
  if (!there.ok() || !*there) return there.status();  // missing: this data type has no recordings
  const auto names = env.List(dir, kCannotRead);
  if (!names.ok()) return names.status();
  for (const std::string& name : *names) {
    if (name.size() <= recording::kFileExtension.size() || !name.ends_with(recording::kFileExtension)) continue;
    const std::string path = dir + "/" + name;
    if (common::Status s = CheckReadable(env, path); !s.ok()) return s;
    files.push_back({name, path});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return common::Status::OK();
}

common::Status FindRealtimeFile(const common::Env& env, const std::string& folder, std::string_view dataspec,
                                std::string_view key, bool& found) {
  found = false;
  const std::string dir = common::WithTrailingSlash(folder) + std::string(dataspec);
  const auto dir_there = There(env, dir);
  if (!dir_there.ok() || !*dir_there) return dir_there.status();
  // The folder must be one that can be looked into: a file or a closed folder in its place is
  // no "no recording".
  if (const auto names = env.List(dir, kCannotRead); !names.ok()) return names.status();
  const std::string path = RealtimeFilePath(folder, dataspec, key);
  const auto there = There(env, path);
  if (!there.ok() || !*there) return there.status();
  found = true;
  return CheckReadable(env, path);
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
