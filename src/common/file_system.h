#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "common/status.h"

// Every file-system call of the program goes through one FileSystem (as LevelDB's Env, SQLite's
// VFS): the calls keep the system's own conventions (a descriptor or -1, errno set), so that the
// code over them reads as before, while a step's writes can be staged and committed at its end,
// and the tests can fail or end the process at any single call.
namespace radadovur::common {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // open(2): `flags` as the system's; O_CLOEXEC is added.
  virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
  virtual ssize_t Read(int fd, void* buf, size_t n) = 0;
  virtual ssize_t PRead(int fd, void* buf, size_t n, off_t at) = 0;
  virtual ssize_t Write(int fd, const void* buf, size_t n) = 0;
  virtual ssize_t PWrite(int fd, const void* buf, size_t n, off_t at) = 0;
  virtual int Truncate(int fd, off_t size) = 0;
  virtual int Close(int fd) = 0;
  virtual int FileInfo(int fd, struct stat* st) = 0;
  // stat(2) follows a link in the path's own place, LinkInfo (lstat(2)) does not.
  virtual int Info(const std::string& path, struct stat* st) = 0;
  virtual int LinkInfo(const std::string& path, struct stat* st) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
  virtual int MakeFolder(const std::string& path, mode_t mode) = 0;
  virtual int RemoveFolder(const std::string& path) = 0;
  // The names in a folder (without "." and ".."), in no particular order.
  virtual int List(const std::string& path, std::vector<std::string>& names) = 0;
  // flock(2).
  virtual int Lock(int fd, int operation) = 0;
  // Sets a file's permission bits and, where the process may, its owner (-1 keeps either), and
  // its times: each on the path's own entry, never through a link there.
  virtual int SetMode(const std::string& path, mode_t mode) = 0;
  virtual int SetOwner(const std::string& path, uid_t owner, gid_t group) = 0;
  virtual int SetTimes(const std::string& path, const struct timespec times[2]) = 0;
  // access(2) for writing: whether this process may change the file or folder (the system's
  // answer, which also sees a file made immutable).
  virtual int MayWrite(const std::string& path) = 0;
  // What a commit needs on the disk before it goes on, where a power cut would otherwise lose it.
  // fdatasync(2): the file's bytes (not its times).
  virtual int SyncData(int fd) = 0;
  // fsync(2) of a folder: its entries as they are now (names made, renamed, removed).
  virtual int SyncFolder(const std::string& path) = 0;
  // syncfs(2) of the file system that holds the folder `path`: every file's bytes and every
  // folder's entries on it.
  virtual int SyncFileSystem(const std::string& path) = 0;
  // sync_file_range(2) with SYNC_FILE_RANGE_WRITE: the file's bytes start on their way to the
  // disk now, without waiting, so that a later sync waits less. A hint: it makes nothing durable.
  virtual int StartWriteBack(int fd) = 0;

  // The calls on a folder the program made itself (its staging), relative to a descriptor of a
  // folder (`dir`, open with O_DIRECTORY) so that nothing between a look and a use can put a link
  // in a name's place: openat(2); fstatat(2) without following a link in the name's own place;
  // renameat(2); unlinkat(2) (AT_REMOVEDIR for a `folder`); mkdirat(2); the names in the folder
  // open as `dir`; fsync(2) of it. `dir` may be AT_FDCWD.
  virtual int OpenAt(int dir, const std::string& name, int flags, mode_t mode) = 0;
  virtual int LinkInfoAt(int dir, const std::string& name, struct stat* st) = 0;
  virtual int RenameAt(int from_dir, const std::string& from, int to_dir, const std::string& to) = 0;
  virtual int RemoveAt(int dir, const std::string& name, bool folder) = 0;
  virtual int MakeFolderAt(int dir, const std::string& name, mode_t mode) = 0;
  virtual int ListAt(int dir, std::vector<std::string>& names) = 0;
  virtual int SyncFolderAt(int dir) = 0;

  // A failed open whose errno the system has no words for (a file that is not as the step that
  // wrote it left it): what to tell the user about `path`. Other failures are told by errno.
  virtual Status WhyRefused(const std::string& path, const char* action, int error);
};

// The file system of the process: the system's own calls.
FileSystem& SystemFileSystem();

// The errno-level helpers of the layers that work at this level (the Env, the staging, the
// commit's journal).
// Writes all of `bytes` at the descriptor's position through `fs`; false with errno set when the
// system refused.
bool WriteAll(int fd, std::string_view bytes, FileSystem& fs);
// The whole of `path` through `fs` into `bytes` (nothing for what is not a regular file, `regular`
// false); false with errno set. `kOwn`: a file of the program's own bookkeeping (the journal, the
// list of written files), never read through a link in its own place (ELOOP).
enum class ReadThrough { kLink, kOwn };
bool ReadAll(FileSystem& fs, const std::string& path, std::string& bytes, bool& regular,
             ReadThrough through = ReadThrough::kLink);
// The same of a file open for reading as `fd`, which it closes.
bool ReadOpened(FileSystem& fs, int fd, std::string& bytes, bool& regular);

}  // namespace radadovur::common
