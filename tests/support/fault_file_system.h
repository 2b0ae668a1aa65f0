#pragma once
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "support/unsynced_disk.h"

// The tests' file system: counts every call the program makes of it and, at the k-th call, fails
// it with a chosen error, makes a read or write short, ends the process there as a kill would
// (as SQLite's tests fail and crash their VFS), or as a power cut would: the disk is first put
// back to what was synced (UnsyncedDisk). Everything else goes to the system, but for the syncs,
// which are counted and, for the power cut, recorded: no test waits on a disk.
namespace radadovur::testing {

class FaultFileSystem final : public common::FileSystem {
 public:
  // kSignal: the process gets a signal there (as from a user or the system at that moment), and
  // the call goes on.
  // kHook: a function of the test runs there (a swap of a folder by someone else at that moment),
  // and the call goes on.
  enum class Fault { kNone, kFail, kShort, kCrash, kSignal, kPowerCut, kHook };
  explicit FaultFileSystem(common::FileSystem& base) : base_(base) {}

  // At call `k` (from 1): `fault`, with `error` for kFail and the signal's number for kSignal.
  // kShort makes a read or write of more than one byte do half (other calls run as they are).
  void Arm(uint64_t k, Fault fault, int error = 0) {
    at_ = k;
    fault_ = fault;
    error_ = error;
  }
  // The same at the first call named `call` ("Rename") whose path (a rename's source) ends in
  // `suffix`: a point of the run found by what it does rather than by its count.
  void ArmAt(std::string call, std::string suffix, Fault fault, int error = 0) {
    Arm(0, fault, error);
    at_call_ = std::move(call);
    at_suffix_ = std::move(suffix);
  }
  // At the first call named `call` whose path ends in `suffix`, `hook` runs before the call.
  void ArmHook(std::string call, std::string suffix, std::function<void()> hook) {
    ArmAt(std::move(call), std::move(suffix), Fault::kHook);
    hook_ = std::move(hook);
  }
  // Every open of a path that ends in `suffix` fails with `error`: EACCES, a file the user may
  // not read (whoever runs the test, root included); EROFS, a file on a read-only mount.
  void ArmUnreadable(const std::string& suffix, int error = EACCES) {
    unreadable_ = suffix;
    unreadable_error_ = error;
  }
  // Every look into a folder named `name` (an open, a look at or a listing of a path below it)
  // fails with EACCES, as a folder at mode 000 (whoever runs the test, root included).
  void ArmShutFolder(const std::string& name) { shut_folder_ = "/" + name + "/"; }
  // At call `k`, a call that changes the disk: the power cut, before the call. Every change and
  // sync before it is watched from now on.
  void ArmPowerCut(uint64_t k, UnsyncedDisk::NeverSynced never_synced) {
    Arm(k, Fault::kPowerCut);
    disk_ = std::make_unique<UnsyncedDisk>(never_synced);
  }
  // The power cut armed by ArmPowerCut, now and without ending the process (for the tests of the
  // cut itself): what it could not put back, "" when everything.
  std::string CutNow() { return disk_ ? disk_->Cut() : std::string(); }
  // With kFail: once the armed call failed, every later call of the same kind fails too (a disk
  // that stays full, a file system remounted read-only).
  void FailLater() { fail_later_ = true; }
  // Every call named `call` ("Rename", "Remove", ...) on a path that holds `part` fails with
  // `error` (a rename that fails however often it is tried). A rename's path is "<from> -> <to>".
  // With `nth` (1 for the first), only the nth such call fails (a file read again later in the
  // run that fails then alone).
  void ArmPath(const std::string& call, const std::string& part, int error, unsigned long long nth = 0) {
    path_call_ = call;
    path_part_ = part;
    path_error_ = error;
    path_nth_ = nth;
  }
  // Besides the armed fault: the process ends at call `k` as a kill would (a failure followed by
  // a kill at a later point of the same run).
  void CrashAt(uint64_t k) { crash_at_ = k; }
  // Called at the armed call of a kCrash, before the process ends (what a run reports of itself).
  void BeforeCrash(void (*hook)()) { before_crash_ = hook; }
  uint64_t calls() const { return calls_; }
  // The calls that may have changed what is on the disk (a write, a rename, a removal, an open
  // that may create or write, ...), in order: a run ended at any other call leaves the same
  // files as one ended at the call after the last change before it.
  const std::vector<uint64_t>& changes() const { return changes_; }
  // Whether the armed call came, and which it was (the call's name and path).
  bool fired() const { return fired_; }
  const std::string& armed_call() const { return armed_call_; }

  int Open(const std::string& path, int flags, mode_t mode) override;
  ssize_t Read(int fd, void* buf, size_t n) override;
  ssize_t PRead(int fd, void* buf, size_t n, off_t at) override;
  ssize_t Write(int fd, const void* buf, size_t n) override;
  ssize_t PWrite(int fd, const void* buf, size_t n, off_t at) override;
  int Truncate(int fd, off_t size) override;
  int Close(int fd) override;
  int FileInfo(int fd, struct stat* st) override;
  int Info(const std::string& path, struct stat* st) override;
  int LinkInfo(const std::string& path, struct stat* st) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int MakeFolder(const std::string& path, mode_t mode) override;
  int RemoveFolder(const std::string& path) override;
  int List(const std::string& path, std::vector<std::string>& names) override;
  int Lock(int fd, int operation) override;
  int SetMode(const std::string& path, mode_t mode) override;
  int SetOwner(const std::string& path, uid_t owner, gid_t group) override;
  int SetTimes(const std::string& path, const struct timespec times[2]) override;
  int MayWrite(const std::string& path) override;
  // A sync is counted as a change and recorded, never passed on: the tests never wait on a disk.
  int SyncData(int fd) override;
  int SyncFolder(const std::string& path) override;
  int SyncFileSystem(const std::string& path) override;
  int StartWriteBack(int fd) override;
  // The calls relative to a folder's descriptor are counted, failed and watched as the same calls
  // by path ("Open", "Rename", ...), their path the folder's as the system has it now with the name.
  int OpenAt(int dir, const std::string& name, int flags, mode_t mode) override;
  int LinkInfoAt(int dir, const std::string& name, struct stat* st) override;
  int RenameAt(int from_dir, const std::string& from, int to_dir, const std::string& to) override;
  int RemoveAt(int dir, const std::string& name, bool folder) override;
  int MakeFolderAt(int dir, const std::string& name, mode_t mode) override;
  int ListAt(int dir, std::vector<std::string>& names) override;
  int SyncFolderAt(int dir) override;

 private:
  // Counts the call; true when it must fail (errno set). Ends the process for kCrash.
  bool Hit(const char* call, const std::string& path);
  // For reads and writes: the size to pass on (half for kShort), or -1 when the call fails.
  ssize_t Sized(const char* call, size_t n);

  common::FileSystem& base_;
  uint64_t calls_ = 0;
  uint64_t at_ = 0;
  uint64_t crash_at_ = 0;
  Fault fault_ = Fault::kNone;
  int error_ = 0;
  bool fired_ = false;
  bool short_now_ = false;
  std::string armed_call_;
  std::string at_call_;
  std::string at_suffix_;
  std::string unreadable_;
  std::string shut_folder_;
  // A call on `path` that the shut folder refuses (counted, errno set).
  bool Shut(const std::string& path);
  bool fail_later_ = false;
  std::string failing_kind_;  // once fired with FailLater: the call every later one of fails
  std::string path_call_;
  std::string path_part_;
  int path_error_ = 0;
  unsigned long long path_nth_ = 0;
  unsigned long long path_seen_ = 0;
  int unreadable_error_ = 0;
  std::vector<uint64_t> changes_;
  void (*before_crash_)() = nullptr;
  std::function<void()> hook_;
  std::unique_ptr<UnsyncedDisk> disk_;  // with a power cut armed
};

// The exit status of a process the fault file system ended.
inline constexpr int kCrashedStatus = 86;

}  // namespace radadovur::testing
