#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "common/status_or.h"

// The program's file operations in its own terms (as LevelDB's Env): each gives a Status or a
// StatusOr, the system's error turned into the failure the user reads once, here. Below it, a
// FileSystem speaks the system's conventions (-1 and errno): the layer a step's staging and the
// tests' faults replace, so that what goes through an Env is staged and can be failed.
//
// An Env is a small handle over one FileSystem, given to the code that does I/O: by the front end
// (the system's, or the tests' faults) to a step, by a step's gate as the Env of its staging to the
// step's work. Nothing finds an Env by itself.
namespace radadovur::common {

class FileSystem;
class StagedFileSystem;

// What stands at a path.
enum class PathKind { kMissing, kRegular, kFolder, kOther };

struct PathInfo {
  PathKind kind = PathKind::kMissing;
  int64_t size = 0;
  struct timespec modified {};
  struct timespec changed {};
  dev_t device = 0;
  ino_t inode = 0;

  bool missing() const { return kind == PathKind::kMissing; }
  bool regular() const { return kind == PathKind::kRegular; }
  bool folder() const { return kind == PathKind::kFolder; }
};

// Whether a look follows a symbolic link in the path's own place (links among the folders above
// it are always followed).
enum class Links { kFollow, kNoFollow };

// A regular file opened for reading through an Env; closed when it goes.
class ReadableFile {
 public:
  ReadableFile() = default;
  ReadableFile(ReadableFile&& other) noexcept;
  ReadableFile& operator=(ReadableFile&& other) noexcept;
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;
  ~ReadableFile();

  // What the open found (a regular file: its size, times and identity).
  const PathInfo& info() const { return info_; }
  // The whole file (read once, from the open); a file that shrank meanwhile gives what it still holds.
  Status ReadAll(std::string& bytes);

 private:
  friend class Env;
  ReadableFile(FileSystem& fs, int fd, std::string path, PathInfo info)
      : fs_(&fs), fd_(fd), path_(std::move(path)), info_(info) {}

  FileSystem* fs_ = nullptr;
  int fd_ = -1;
  std::string path_;
  PathInfo info_;
};

class Env {
 public:
  explicit Env(FileSystem& fs) : fs_(&fs) {}
  // The Env of a step's transaction: its writes go into the staging and commit at its end.
  explicit Env(StagedFileSystem& staging);

  // The step's staging this Env writes into; none outside a step.
  StagedFileSystem* staging() const { return staging_; }
  // The errno-level layer below, for common's own files (record files, the lock, the staging).
  FileSystem& fs() const { return *fs_; }

  // What stands at `path`: a missing one (nothing of that name) is a kind, not a failure; a look
  // the system refuses (no permission on the way, a file where a folder should be, a link loop)
  // is a failure naming the path.
  // `action` words the failure after the path.
  StatusOr<PathInfo> Look(const std::string& path, Links links = Links::kFollow,
                          std::string_view action = "を調べられません") const;
  // The names in a folder (without "." and ".."), in no particular order. `action` words a
  // failure after the folder's name.
  StatusOr<std::vector<std::string>> List(const std::string& folder, std::string_view action = "を読めません") const;
  // Makes `path` and the folders above it that are missing (mkdir -p); a folder there is no
  // failure, anything else of its name is.
  Status MakeFolders(const std::string& path) const;
  // Makes the one folder `path`; OK when a folder is there already. `action` words a failure.
  Status MakeFolder(const std::string& path, mode_t mode, std::string_view action) const;
  // Removes a file (never a folder); a missing one gives NotFound.
  Status Remove(const std::string& path) const;
  Status SetTimes(const std::string& path, const struct timespec times[2], std::string_view action) const;

  // Opens a regular file for reading (anything else in its place is a failure naming it; a
  // missing one NotFound). `action` words a failure ("を読めません").
  StatusOr<ReadableFile> OpenForReading(const std::string& path, const char* action = "を読めません") const;
  // Opens (creating when missing) a regular file and empties it in place.
  Status Empty(const std::string& path, const char* action) const;
  // The whole of a regular file; NotFound for a missing one.
  StatusOr<std::string> ReadWhole(const std::string& path) const;
  // Writes `bytes` to a new temporary file beside `path` and renames it over `path`.
  Status WriteAtomic(const std::string& path, std::string_view bytes) const;

 private:
  FileSystem* fs_;
  StagedFileSystem* staging_ = nullptr;
};

// The Env over the system's own file system (a front end's, outside any test).
Env SystemEnv();

// Nothing stands at the path looked at: missing, or a file where a folder on its way should be.
bool NothingThere(const StatusOr<PathInfo>& look);

}  // namespace radadovur::common
