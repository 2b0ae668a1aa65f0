#pragma once
#include <fcntl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/commit_journal.h"
#include "common/file_system.h"
#include "common/staging_folder.h"
#include "common/status.h"
#include "common/written_files.h"

// A step's writes, staged and committed at once. While a step runs, every file it writes in the
// program folder is written into the staging folder ("STAGETHISWEEKN/files/") instead, and every
// file it removes is only marked; its own reads see what it staged, and its reads of the files
// other steps wrote are checked against the list of written files. At its end the step either
// commits (common/commit_journal.h) or drops the staging, which leaves the folder as it was.
namespace radadovur::common {

class StagedFileSystem final : public FileSystem {
 public:
  // `step`: the name the written files and a refusal name. `untracked`: files of the folder that
  // are staged but whose checksums are not kept (the week's record, which each step's start mark
  // rewrites in place of the commit).
  StagedFileSystem(FileSystem& base, std::string app_path, std::string step, WrittenFiles written,
                   std::set<std::string> untracked = {});
  ~StagedFileSystem() override;

  // Makes the staging folder. A leftover of it is cleared first, and a commit an earlier step of
  // this run left decided is carried out (RecoverFolder): never dropped.
  Status Begin();
  // In place of Begin, for a reader outside the steps: nothing is staged, the reads of files
  // the steps wrote are checked as a step's are, and every write into the folder is refused
  // (EROFS).
  void ReadOnly() { reads_only_ = true; }
  // The file system the staging writes through: the folder as it is.
  FileSystem& base() { return base_; }
  // Whether the step staged anything.
  bool Changed() const { return !entries_.empty(); }
  // The files the step staged to move in or to remove, relative to the program folder.
  std::vector<std::string> StagedFiles() const;
  // `path`, a file from outside that the step took whole as it is (the model package at start-up),
  // goes into the list of written files with the rest, so that a later step refuses it once it
  // changed.
  void KeepAsItIs(const std::string& path);
  // Moves everything staged in and removes what the step removed, with the list of written files
  // (commit_journal.h). Not OK: what failed, for the state the commit reached (state()).
  Status Commit();
  // Where the commit stands: staging until Commit decides it (or for a step that changed
  // nothing, cleaned).
  CommitState state() const { return state_; }
  // The files a commit that was carried out moved in, relative to the program folder (the written
  // files' list among them), so that a step can say what it wrote without looking at its folders.
  const std::vector<std::string>& MovedIn() const { return moved_in_; }
  // Drops the staging while it is only staged: the folder stays as it was before the step. A
  // decided commit is never dropped.
  void Abort();

  int Open(const std::string& path, int flags, mode_t mode) override;
  ssize_t Read(int fd, void* buf, size_t n) override { return base_.Read(fd, buf, n); }
  ssize_t PRead(int fd, void* buf, size_t n, off_t at) override { return base_.PRead(fd, buf, n, at); }
  ssize_t Write(int fd, const void* buf, size_t n) override;
  ssize_t PWrite(int fd, const void* buf, size_t n, off_t at) override;
  int Truncate(int fd, off_t size) override;
  int Close(int fd) override;
  int FileInfo(int fd, struct stat* st) override { return base_.FileInfo(fd, st); }
  int Info(const std::string& path, struct stat* st) override;
  int LinkInfo(const std::string& path, struct stat* st) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int MakeFolder(const std::string& path, mode_t mode) override;
  int RemoveFolder(const std::string& path) override;
  int List(const std::string& path, std::vector<std::string>& names) override;
  int Lock(int fd, int operation) override { return base_.Lock(fd, operation); }
  int SetMode(const std::string& path, mode_t mode) override;
  int SetOwner(const std::string& path, uid_t owner, gid_t group) override;
  int SetTimes(const std::string& path, const struct timespec times[2]) override;
  int MayWrite(const std::string& path) override;
  int SyncData(int fd) override { return base_.SyncData(fd); }
  int SyncFolder(const std::string& path) override;
  int SyncFileSystem(const std::string& path) override { return base_.SyncFileSystem(path); }
  int StartWriteBack(int fd) override { return base_.StartWriteBack(fd); }
  // Relative to the working folder, the calls by path above; relative to a folder a caller
  // opened itself, the folder as it is (the commit's own calls go to base() directly).
  int OpenAt(int dir, const std::string& name, int flags, mode_t mode) override {
    return dir == AT_FDCWD ? Open(name, flags, mode) : base_.OpenAt(dir, name, flags, mode);
  }
  int LinkInfoAt(int dir, const std::string& name, struct stat* st) override {
    return dir == AT_FDCWD ? LinkInfo(name, st) : base_.LinkInfoAt(dir, name, st);
  }
  int RenameAt(int from_dir, const std::string& from, int to_dir, const std::string& to) override {
    return from_dir == AT_FDCWD && to_dir == AT_FDCWD ? Rename(from, to) : base_.RenameAt(from_dir, from, to_dir, to);
  }
  int RemoveAt(int dir, const std::string& name, bool folder) override {
    if (dir != AT_FDCWD) return base_.RemoveAt(dir, name, folder);
    return folder ? RemoveFolder(name) : Remove(name);
  }
  int MakeFolderAt(int dir, const std::string& name, mode_t mode) override {
    return dir == AT_FDCWD ? MakeFolder(name, mode) : base_.MakeFolderAt(dir, name, mode);
  }
  int ListAt(int dir, std::vector<std::string>& names) override { return base_.ListAt(dir, names); }
  int SyncFolderAt(int dir) override { return base_.SyncFolderAt(dir); }
  Status WhyRefused(const std::string& path, const char* action, int error) override;

 private:
  enum class Kind { kFile, kRemoved, kFolder };
  // The path relative to the program folder when the step's writes to it are staged.
  bool Staged(const std::string& path, std::string& rel) const;
  // The path relative to the program folder when it is one of the folder's files (not the lock
  // file, the staging itself or a path that climbs out of the folder).
  bool InFolder(const std::string& path, std::string& rel) const;
  // A write into the folder of a reader (ReadOnly): true with errno EROFS.
  bool RefusedWrite(const std::string& path) const;
  std::string StagePath(const std::string& rel) const { return files_ + rel; }
  // The staging's folders down to `rel`'s.
  bool MakeStageFolders(const std::string& rel);
  // The staged file `rel` opened relative to its staged folder, never through a link.
  int OpenStaged(const std::string& rel, int flags, mode_t mode);
  // Whether the step may replace or remove the file `rel` (and make one in its folder): its
  // folder takes new files, the file is not read-only nor a link for an in-place write.
  // False with errno set and the reason kept for WhyRefused.
  bool MayChange(const std::string& rel, const std::string& path);
  // Whether a file an earlier step wrote, open for reading as `fd`, is as that step left it;
  // false with errno EBADMSG (or the read's).
  bool AsWritten(const std::string& rel, const std::string& path, int fd);
  // Opens a file of the folder for reading, checked as above.
  int OpenAsWritten(const std::string& rel, const std::string& path, int flags, mode_t mode);
  // lstat of the file in the folder, taken once per step: nothing but the commit changes the
  // folder's files while the step holds it.
  int LiveInfo(const std::string& rel, const std::string& path, struct stat* st);
  // Whether the file is in the folder (`live`); false when the look itself failed (anything but
  // a missing file, errno set): a file that could not be looked at is never taken for a missing
  // one, which a write would make anew, empty.
  bool LookAtLive(const std::string& rel, const std::string& path, struct stat& st, bool& live);
  bool CopyIn(const std::string& live, const std::string& rel);
  Kind* Find(const std::string& rel);
  // The journal of the commit, with the list of written files staged for it.
  Status StageJournal(Journal& journal);
  // Info or LinkInfo of what the step sees under `path`: its staged file or the folder's (ENOENT
  // for a file it removed).
  int Look(const std::string& path, struct stat* st, bool follow);

  FileSystem& base_;
  std::string app_path_;
  std::string step_;
  WrittenFiles written_;
  std::set<std::string> untracked_;
  std::string staging_;  // <AppPath>STAGETHISWEEKN/
  std::string files_;    // <staging>files/
  StagingFolder stage_;  // the staging, by its descriptors
  std::map<std::string, Kind> entries_;
  std::vector<std::string> moved_in_;
  std::set<std::string> kept_;
  // The checksum of a staged file made anew and written from its start to its end, taken as it
  // is written, so that the commit need not read it back; by descriptor while open, then by path.
  struct Summed {
    std::string rel;
    uint64_t size = 0;
    uint32_t checksum = 0;
    bool whole = true;
  };
  std::map<int, Summed> open_;
  std::set<int> staged_writes_;  // descriptors writing a staged file
  std::map<std::string, Summed> summed_;
  // The file in the folder as the step first looked at it (its mode and owner), or its absence.
  struct Live {
    bool exists = false;
    struct stat st {};
  };
  std::map<std::string, Live> live_;
  std::set<std::string> checked_;           // written files read as written
  std::set<std::string> writable_folders_;  // live folders that take new files
  std::map<std::string, Status> refusals_;  // by path: why a write or read was refused
  bool begun_ = false;
  bool reads_only_ = false;
  CommitState state_ = CommitState::kStaging;
};

}  // namespace radadovur::common
