/*
 * Implements FileSystem as thin forwards to the POSIX calls, each returning the system's result
 * with errno as the system left it, and gives out one process-wide instance. Calls that open a
 * descriptor of their own close it before returning and put back the errno of the failure, so the
 * caller sees the cause, not the close. WriteAll and ReadOpened sit over any FileSystem and loop
 * over partial transfers and EINTR.
 */
#include "common/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace radadovur::common {
namespace {

class SystemFs final : public FileSystem {
 public:
  int Open(const std::string& path, int flags, mode_t mode) override {
    // O_CLOEXEC keeps the descriptor from passing into any program this process executes.
    return ::open(path.c_str(), flags | O_CLOEXEC, mode);
  }
  ssize_t Read(int fd, void* buf, size_t n) override { return ::read(fd, buf, n); }
  ssize_t PRead(int fd, void* buf, size_t n, off_t at) override { return ::pread(fd, buf, n, at); }
  ssize_t Write(int fd, const void* buf, size_t n) override { return ::write(fd, buf, n); }
  ssize_t PWrite(int fd, const void* buf, size_t n, off_t at) override { return ::pwrite(fd, buf, n, at); }
  int Truncate(int fd, off_t size) override { return ::ftruncate(fd, size); }
  int Close(int fd) override { return ::close(fd); }
  int FileInfo(int fd, struct stat* st) override { return ::fstat(fd, st); }
  int Info(const std::string& path, struct stat* st) override { return ::stat(path.c_str(), st); }
  int LinkInfo(const std::string& path, struct stat* st) override { return ::lstat(path.c_str(), st); }
  int Rename(const std::string& from, const std::string& to) override { return ::rename(from.c_str(), to.c_str()); }
  int Remove(const std::string& path) override { return ::unlink(path.c_str()); }
  int MakeFolder(const std::string& path, mode_t mode) override { return ::mkdir(path.c_str(), mode); }
  int RemoveFolder(const std::string& path) override { return ::rmdir(path.c_str()); }
  int List(const std::string& path, std::vector<std::string>& names) override {
    // An empty path names the working folder.
    DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
    if (!dir) return -1;
    return ListOpened(dir, names);
  }
  static int ListOpened(DIR* dir, std::vector<std::string>& names) {
    names.clear();
    // readdir returns null both at the end and on an error, so errno is cleared before each call
    // and only a nonzero errno afterwards means failure.
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
      errno = 0;
    }
    // Taken before closedir, which may change errno; the folder is closed on either outcome.
    const int error = errno;
    ::closedir(dir);
    if (error != 0) {
      errno = error;
      return -1;
    }
    return 0;
  }
  int Lock(int fd, int operation) override { return ::flock(fd, operation); }
  // Never through a link in the file's own place (chmod(2) would change what it points to): the
  // file is opened without following one, and only a regular file takes the mode.
  int SetMode(const std::string& path, mode_t mode) override {
    // O_NOFOLLOW makes a link in the path's place fail with ELOOP; O_NONBLOCK keeps opening a FIFO
    // from waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    int result = ::fstat(fd, &st);
    if (result == 0 && !S_ISREG(st.st_mode)) {
      errno = EINVAL;
      result = -1;
    }
    if (result == 0) result = ::fchmod(fd, mode);
    const int error = errno;
    ::close(fd);
    errno = error;
    return result;
  }
  int SetOwner(const std::string& path, uid_t owner, gid_t group) override {
    // lchown changes a link itself, not what it points to.
    return ::lchown(path.c_str(), owner, group);
  }
  int SetTimes(const std::string& path, const struct timespec times[2]) override {
    // AT_SYMLINK_NOFOLLOW: the times go on a link itself.
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
  int MayWrite(const std::string& path) override { return ::access(path.c_str(), W_OK); }
  int SyncData(int fd) override { return ::fdatasync(fd); }
  int SyncFolder(const std::string& path) override { return SyncOpened(path, false); }
  int SyncFileSystem(const std::string& path) override { return SyncOpened(path, true); }
  // Offset 0 with length 0 covers the file from its start to its end.
  int StartWriteBack(int fd) override { return ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }
  int OpenAt(int dir, const std::string& name, int flags, mode_t mode) override {
    return ::openat(dir, name.c_str(), flags | O_CLOEXEC, mode);
  }
  int LinkInfoAt(int dir, const std::string& name, struct stat* st) override {
    return ::fstatat(dir, name.c_str(), st, AT_SYMLINK_NOFOLLOW);
  }
  int RenameAt(int from_dir, const std::string& from, int to_dir, const std::string& to) override {
    return ::renameat(from_dir, from.c_str(), to_dir, to.c_str());
  }
  int RemoveAt(int dir, const std::string& name, bool folder) override {
    return ::unlinkat(dir, name.c_str(), folder ? AT_REMOVEDIR : 0);
  }
  int MakeFolderAt(int dir, const std::string& name, mode_t mode) override {
    return ::mkdirat(dir, name.c_str(), mode);
  }
  int ListAt(int dir, std::vector<std::string>& names) override {
    // A descriptor of its own for the listing: closedir closes it, `dir` stays open.
    const int own = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) return -1;
    DIR* listing = ::fdopendir(own);
    // On failure `own` is still ours and is closed; on success the DIR owns it and ListOpened's
    // closedir closes it.
    if (!listing) {
      const int error = errno;
      ::close(own);
      errno = error;
      return -1;
    }
    return ListOpened(listing, names);
  }
  int SyncFolderAt(int dir) override { return ::fsync(dir); }

 private:
  // A folder is synced through a descriptor of its own, opened for reading.
  static int SyncOpened(const std::string& path, bool whole_file_system) {
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int synced = whole_file_system ? ::syncfs(fd) : ::fsync(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
  }
};

}  // namespace

Status FileSystem::WhyRefused(const std::string& path, const char* action, int error) {
  return Status::FromErrno(action, path, error);
}

// A function-local static: built once on the first call, the same object for every caller.
FileSystem& SystemFileSystem() {
  static SystemFs fs;
  return fs;
}

bool WriteAll(int fd, std::string_view bytes, FileSystem& fs) {
  while (!bytes.empty()) {
    const ssize_t w = fs.Write(fd, bytes.data(), bytes.size());
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    // A write that takes nothing would loop forever, so it is reported as a full disk (ENOSPC).
    if (w == 0) {
      errno = ENOSPC;
      return false;
    }
    // A partial write moves on past what was taken: 10 bytes with 4 written leaves 6 for the next
    // call.
    bytes.remove_prefix(static_cast<size_t>(w));
  }
  return true;
}

bool ReadAll(FileSystem& fs, const std::string& path, std::string& bytes, bool& regular, ReadThrough through) {
  bytes.clear();
  regular = false;
  // O_NONBLOCK keeps opening a FIFO from hanging; with kOwn, O_NOFOLLOW refuses a link there with
  // ELOOP. ReadOpened closes fd from here on.
  const int fd = fs.Open(path, O_RDONLY | O_NONBLOCK | (through == ReadThrough::kOwn ? O_NOFOLLOW : 0), 0);
  if (fd < 0) return false;
  return ReadOpened(fs, fd, bytes, regular);
}

bool ReadOpened(FileSystem& fs, int fd, std::string& bytes, bool& regular) {
  bytes.clear();
  regular = false;
  struct stat st {};
  if (fs.FileInfo(fd, &st) != 0) {
    const int error = errno;
    fs.Close(fd);
    errno = error;
    return false;
  }
  regular = S_ISREG(st.st_mode);
  // A folder, device or FIFO is no failure: true with empty bytes and `regular` false.
  if (!regular) {
    fs.Close(fd);
    return true;
  }
  // The size from fstat bounds the read; bytes added after it are not read.
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t r = fs.Read(fd, bytes.data() + got, bytes.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      const int error = errno;
      fs.Close(fd);
      errno = error;
      return false;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  // Reading stops at end of file, so a file that shrank keeps what was there: st_size 100 with
  // reads of 60 then 0 leaves 60 bytes.
  bytes.resize(got);
  fs.Close(fd);
  return true;
}

}  // namespace radadovur::common
