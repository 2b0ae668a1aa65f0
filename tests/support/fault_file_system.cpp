/*
 * Implements each file-system call of FaultFileSystem as a count through Hit, followed, unless a
 * fault applies, by the same call on the wrapped file system. Hit first checks the extra crash
 * point, then the repeated-failure and path rules, then the single armed fault chosen by count or
 * by call name and path suffix. Calls that may change the disk are appended to changes_. When a
 * power cut is armed, the UnsyncedDisk is told of opens, writes, folder changes and syncs so it
 * can later put the disk back. Calls relative to a folder descriptor are counted under the by-path
 * names, with a path rebuilt from /proc.
 */
#include "support/fault_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string_view>
#include <vector>

namespace radadovur::testing {
namespace {

// The path of `name` in the folder open as `dir`, as the system has the folder now.
std::string PathAt(int dir, const std::string& name) {
  // A relative name with AT_FDCWD stays relative, since nothing here resolves the working folder.
  if (dir == AT_FDCWD || (!name.empty() && name.front() == '/')) return name;
  std::vector<char> target(4096);
  // readlink writes no terminating NUL, so `n` gives the length. When it fails, the folder shows
  // as "?", which only affects matching and reporting.
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(dir)).c_str(), target.data(), target.size());
  const std::string folder = n > 0 ? std::string(target.data(), static_cast<size_t>(n)) : "?";
  // An empty name or "." stands for the folder itself, as ListAt and SyncFolderAt pass it.
  return name.empty() || name == "." ? folder : folder + "/" + name;
}

}  // namespace

bool FaultFileSystem::Hit(const char* call, const std::string& path) {
  // Reset on every call, so a short read or write applies only to the call that fired it.
  short_now_ = false;
  ++calls_;
  // The extra crash point is checked before any failure, so with fail-crash:3:28:7 call 7 ends the
  // run even when it would have failed.
  if (crash_at_ != 0 && calls_ == crash_at_) {
    if (before_crash_) before_crash_();
    ::_exit(kCrashedStatus);
  }
  // failing_kind_ is set only after a FailLater failure fires. For the path rule, path_seen_
  // counts only calls matching both name and part. With path_nth_ 0 every match fails; with 2 only
  // the second does.
  if ((!failing_kind_.empty() && failing_kind_ == call) ||
      (!path_part_.empty() && path_call_ == call && path.find(path_part_) != std::string::npos &&
       (++path_seen_ == path_nth_ || path_nth_ == 0))) {
    // Only the first failure is recorded as the armed call.
    if (!fired_) armed_call_ = std::string(call) + " " + path;
    fired_ = true;
    // An empty failing_kind_ means the path rule fired, so its own error applies.
    errno = failing_kind_.empty() ? path_error_ : error_;
    return true;
  }
  // A rename's path is "from -> to": an armed path names its source.
  const bool at = at_call_.empty() ? calls_ == at_
                                   : !fired_ && at_call_ == call &&
                                         std::string_view(path).substr(0, path.find(" -> ")).ends_with(at_suffix_);
  // By count, at_ 0 never matches, since calls_ starts at 1. By name, "Rename /w/x.tmp -> /w/x"
  // matches the suffix ".tmp" because only the text before " -> " is checked. !fired_ limits a
  // named arm to once.
  if (!at || fault_ == Fault::kNone) return false;
  fired_ = true;
  // From here the call's name becomes failing_kind_, so each later call of that name fails at the
  // rule above.
  if (fail_later_ && fault_ == Fault::kFail) failing_kind_ = call;
  armed_call_ = std::string(call) + (path.empty() ? "" : " " + path);
  switch (fault_) {
    case Fault::kCrash:
      if (before_crash_) before_crash_();
      ::_exit(kCrashedStatus);
    case Fault::kPowerCut: {
      if (before_crash_) before_crash_();
      // Cut puts the disk back to what was synced and returns what it could not restore.
      const std::string missed = disk_->Cut();
      if (!missed.empty()) std::fprintf(stderr, "[power cut] not put back:\n%s", missed.c_str());
      // _exit does not flush stdio, so the report is flushed first.
      std::fflush(stderr);
      ::_exit(kCrashedStatus);
    }
    case Fault::kFail: errno = error_; return true;
    // The call goes on; Sized then halves its size.
    case Fault::kShort: short_now_ = true; return false;
    // raise delivers the signal before returning; if the process survives, the call goes on.
    case Fault::kSignal: ::raise(error_); return false;
    case Fault::kHook: hook_(); return false;
    case Fault::kNone: break;
  }
  return false;
}

ssize_t FaultFileSystem::Sized(const char* call, size_t n) {
  if (Hit(call, "")) return -1;
  // n = 10 passes 5, n = 1 stays 1, and n = 0 stays 0.
  return static_cast<ssize_t>(short_now_ && n > 1 ? n / 2 : n);
}

// Fails with -1 and Hit's errno, else passes the call through without recording it as a change.
#define FAULT_OR(name, path, call) \
  if (Hit(name, path)) return -1;  \
  return call
// The same for a call that may change what is on the disk.
#define FAULT_OR_CHANGE(name, path, call) \
  if (Hit(name, path)) return -1;         \
  changes_.push_back(calls_);             \
  return call

bool FaultFileSystem::Shut(const std::string& path) {
  // A substring match on "/name/". The refused call is counted but skips Hit, so it never fires
  // the armed fault or the crash point and is not a change.
  if (shut_folder_.empty() || path.find(shut_folder_) == std::string::npos) return false;
  ++calls_;
  errno = EACCES;
  return true;
}

int FaultFileSystem::Open(const std::string& path, int flags, mode_t mode) {
  if (Shut(path)) return -1;
  if (!unreadable_.empty() && path.ends_with(unreadable_)) {
    ++calls_;
    errno = unreadable_error_;
    return -1;
  }
  // Any open for writing, or with O_CREAT or O_TRUNC, may change the disk. The disk is told before
  // the open so it can note the file's prior state, and is told of the descriptor only on success.
  if ((flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0) {
    if (Hit("Open", path)) return -1;
    changes_.push_back(calls_);
    if (disk_) disk_->BeforeOpen(path, flags);
    const int fd = base_.Open(path, flags, mode);
    if (disk_ && fd >= 0) disk_->Opened(fd, path, flags);
    return fd;
  }
  FAULT_OR("Open", path, base_.Open(path, flags, mode));
}
ssize_t FaultFileSystem::Read(int fd, void* buf, size_t n) {
  const ssize_t size = Sized("Read", n);
  return size < 0 ? -1 : base_.Read(fd, buf, static_cast<size_t>(size));
}
ssize_t FaultFileSystem::PRead(int fd, void* buf, size_t n, off_t at) {
  const ssize_t size = Sized("PRead", n);
  return size < 0 ? -1 : base_.PRead(fd, buf, static_cast<size_t>(size), at);
}
ssize_t FaultFileSystem::Write(int fd, const void* buf, size_t n) {
  const ssize_t size = Sized("Write", n);
  // A change is recorded only when the write goes on, and the disk is told before the bytes are
  // written.
  if (size >= 0) changes_.push_back(calls_);
  if (size >= 0 && disk_) disk_->BeforeWrite(fd);
  return size < 0 ? -1 : base_.Write(fd, buf, static_cast<size_t>(size));
}
ssize_t FaultFileSystem::PWrite(int fd, const void* buf, size_t n, off_t at) {
  const ssize_t size = Sized("PWrite", n);
  if (size >= 0) changes_.push_back(calls_);
  if (size >= 0 && disk_) disk_->BeforeWrite(fd);
  return size < 0 ? -1 : base_.PWrite(fd, buf, static_cast<size_t>(size), at);
}
int FaultFileSystem::Truncate(int fd, off_t size) {
  if (Hit("Truncate", "")) return -1;
  changes_.push_back(calls_);
  if (disk_) disk_->BeforeWrite(fd);
  return base_.Truncate(fd, size);
}
int FaultFileSystem::Close(int fd) {
  // The disk stops tracking the descriptor before Hit, so this happens even when the close is
  // failed.
  if (disk_) disk_->Closed(fd);
  // A close that fails has still released the descriptor, as the system's does.
  if (Hit("Close", "")) {
    // Saved because the real close may overwrite errno.
    const int error = errno;
    base_.Close(fd);
    errno = error;
    return -1;
  }
  return base_.Close(fd);
}
int FaultFileSystem::FileInfo(int fd, struct stat* st) { FAULT_OR("FileInfo", "", base_.FileInfo(fd, st)); }
int FaultFileSystem::Info(const std::string& path, struct stat* st) {
  if (Shut(path)) return -1;
  FAULT_OR("Info", path, base_.Info(path, st));
}
int FaultFileSystem::LinkInfo(const std::string& path, struct stat* st) {
  if (Shut(path)) return -1;
  FAULT_OR("LinkInfo", path, base_.LinkInfo(path, st));
}
// A call that changes a folder's entries, told to the power cut's watch before and after.
#define WATCHED_CHANGE(name, path, before, call, after) \
  if (Hit(name, path)) return -1;                       \
  changes_.push_back(calls_);                           \
  if (disk_) disk_->before;                             \
  const int done = call;                                \
  if (disk_ && done == 0) disk_->after;                 \
  return done

int FaultFileSystem::Rename(const std::string& from, const std::string& to) {
  // The joined "from -> to" is the path the named arm and the path rule match against.
  WATCHED_CHANGE("Rename", from + " -> " + to, BeforeRename(from, to), base_.Rename(from, to), Unlinked());
}
int FaultFileSystem::Remove(const std::string& path) {
  WATCHED_CHANGE("Remove", path, BeforeRemove(path), base_.Remove(path), Unlinked());
}
int FaultFileSystem::MakeFolder(const std::string& path, mode_t mode) {
  WATCHED_CHANGE("MakeFolder", path, BeforeMakeFolder(path), base_.MakeFolder(path, mode), MadeFolder(path));
}
int FaultFileSystem::RemoveFolder(const std::string& path) {
  WATCHED_CHANGE("RemoveFolder", path, BeforeRemoveFolder(path), base_.RemoveFolder(path), Unlinked());
}
int FaultFileSystem::List(const std::string& path, std::vector<std::string>& names) {
  // The added "/" lets a shut folder "/name/" match a listing of "/w/name" itself, not only paths
  // below it.
  if (Shut(path + "/")) return -1;
  FAULT_OR("List", path, base_.List(path, names));
}
int FaultFileSystem::Lock(int fd, int operation) { FAULT_OR("Lock", "", base_.Lock(fd, operation)); }
int FaultFileSystem::SetMode(const std::string& path, mode_t mode) {
  FAULT_OR_CHANGE("SetMode", path, base_.SetMode(path, mode));
}
int FaultFileSystem::SetOwner(const std::string& path, uid_t owner, gid_t group) {
  FAULT_OR_CHANGE("SetOwner", path, base_.SetOwner(path, owner, group));
}
int FaultFileSystem::SetTimes(const std::string& path, const struct timespec times[2]) {
  FAULT_OR_CHANGE("SetTimes", path, base_.SetTimes(path, times));
}
int FaultFileSystem::MayWrite(const std::string& path) { FAULT_OR("MayWrite", path, base_.MayWrite(path)); }

// A sync is recorded, not made: what the power cut keeps is what was synced.
#define RECORDED_SYNC(name, path, synced) \
  if (Hit(name, path)) return -1;         \
  changes_.push_back(calls_);             \
  if (disk_) disk_->synced;               \
  return 0

// Nothing is synced; the call returns 0 once counted and recorded.
int FaultFileSystem::SyncData(int fd) { RECORDED_SYNC("SyncData", "", SyncedData(fd)); }
int FaultFileSystem::SyncFolder(const std::string& path) { RECORDED_SYNC("SyncFolder", path, SyncedFolder(path)); }
int FaultFileSystem::SyncFileSystem(const std::string& path) { RECORDED_SYNC("SyncFileSystem", path, SyncedAll()); }
// Starting the write-back keeps nothing from a power cut, so the disk is not told.
int FaultFileSystem::StartWriteBack(int) {
  // Counted and can be failed, but is not recorded in changes_.
  if (Hit("StartWriteBack", "")) return -1;
  return 0;
}

int FaultFileSystem::OpenAt(int dir, const std::string& name, int flags, mode_t mode) {
  // The rebuilt path is what Shut, Hit and the disk see, so arms written for by-path opens match
  // here too.
  const std::string path = PathAt(dir, name);
  if (Shut(path)) return -1;
  if ((flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0) {
    if (Hit("Open", path)) return -1;
    changes_.push_back(calls_);
    if (disk_) disk_->BeforeOpen(path, flags);
    const int fd = base_.OpenAt(dir, name, flags, mode);
    if (disk_ && fd >= 0) disk_->Opened(fd, path, flags);
    return fd;
  }
  FAULT_OR("Open", path, base_.OpenAt(dir, name, flags, mode));
}
int FaultFileSystem::LinkInfoAt(int dir, const std::string& name, struct stat* st) {
  const std::string path = PathAt(dir, name);
  if (Shut(path)) return -1;
  FAULT_OR("LinkInfo", path, base_.LinkInfoAt(dir, name, st));
}
int FaultFileSystem::RenameAt(int from_dir, const std::string& from, int to_dir, const std::string& to) {
  const std::string from_path = PathAt(from_dir, from);
  const std::string to_path = PathAt(to_dir, to);
  WATCHED_CHANGE("Rename", from_path + " -> " + to_path, BeforeRename(from_path, to_path),
                 base_.RenameAt(from_dir, from, to_dir, to), Unlinked());
}
int FaultFileSystem::RemoveAt(int dir, const std::string& name, bool folder) {
  const std::string path = PathAt(dir, name);
  // The macro returns, so a folder removal never reaches the "Remove" case below.
  if (folder) {
    WATCHED_CHANGE("RemoveFolder", path, BeforeRemoveFolder(path), base_.RemoveAt(dir, name, true), Unlinked());
  }
  WATCHED_CHANGE("Remove", path, BeforeRemove(path), base_.RemoveAt(dir, name, false), Unlinked());
}
int FaultFileSystem::MakeFolderAt(int dir, const std::string& name, mode_t mode) {
  const std::string path = PathAt(dir, name);
  WATCHED_CHANGE("MakeFolder", path, BeforeMakeFolder(path), base_.MakeFolderAt(dir, name, mode), MadeFolder(path));
}
int FaultFileSystem::ListAt(int dir, std::vector<std::string>& names) {
  // An empty name gives the folder's own path.
  const std::string path = PathAt(dir, "");
  if (Shut(path + "/")) return -1;
  FAULT_OR("List", path, base_.ListAt(dir, names));
}
int FaultFileSystem::SyncFolderAt(int dir) {
  const std::string path = PathAt(dir, "");
  RECORDED_SYNC("SyncFolder", path, SyncedFolder(path));
}

#undef FAULT_OR
#undef WATCHED_CHANGE
#undef RECORDED_SYNC
#undef FAULT_OR_CHANGE

}  // namespace radadovur::testing
