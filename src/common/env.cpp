/*
 * Turns FileSystem's -1 and errno results into Status failures that name the path. ReadableFile
 * owns one descriptor from OpenRegularFile; it can be moved but not copied, and its destructor
 * closes the descriptor. WriteAtomic writes a replacement file beside the target and renames it
 * over the target. An Env built over a StagedFileSystem sends the same calls into the staging.
 */
#include "common/env.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "common/file_system.h"
#include "common/regular_file.h"
#include "common/staged_file_system.h"

namespace radadovur::common {
namespace {

PathInfo InfoOf(const struct stat& st) {
  PathInfo info;
  // Through LinkInfo, a symbolic link in the path's own place is neither regular nor a folder, so
  // it is kOther.
  info.kind = S_ISREG(st.st_mode) ? PathKind::kRegular : S_ISDIR(st.st_mode) ? PathKind::kFolder : PathKind::kOther;
  info.size = static_cast<int64_t>(st.st_size);
  info.modified = st.st_mtim;
  info.changed = st.st_ctim;
  info.device = st.st_dev;
  info.inode = st.st_ino;
  return info;
}

}  // namespace

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fs_(other.fs_), fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), info_(other.info_) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
  if (this != &other) {
    // The descriptor held now is closed before the other's is taken, so none leaks.
    if (fd_ >= 0) fs_->Close(fd_);
    fs_ = other.fs_;
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    info_ = other.info_;
  }
  return *this;
}

ReadableFile::~ReadableFile() {
  if (fd_ >= 0) fs_->Close(fd_);  // read only: nothing of the file depends on the close
}

Status ReadableFile::ReadAll(std::string& bytes) {
  // One read straight into a buffer of the file's size (record files run to megabytes).
  bytes.assign(static_cast<size_t>(info_.size), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t r = fs_->Read(fd_, bytes.data() + got, bytes.size() - got);
    // An interrupted read is retried from the same offset.
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      bytes.clear();
      return Status::FromErrno("を読めません", path_, errno);
    }
    if (r == 0) break;  // the file shrank meanwhile
    got += static_cast<size_t>(r);
  }
  // After an early end, the buffer is cut to the bytes actually read.
  bytes.resize(got);
  return Status::OK();
}

StatusOr<PathInfo> Env::Look(const std::string& path, Links links, std::string_view action) const {
  struct stat st {};
  const int looked = links == Links::kFollow ? fs_->Info(path, &st) : fs_->LinkInfo(path, &st);
  if (looked == 0) return InfoOf(st);
  // ENOENT gives the default PathInfo, whose kind is kMissing.
  if (errno == ENOENT) return PathInfo{};
  return Status::FromErrno(action, path, errno);
}

StatusOr<std::vector<std::string>> Env::List(const std::string& folder, std::string_view action) const {
  std::vector<std::string> names;
  if (fs_->List(folder, names) != 0) return Status::FromErrno(action, folder, errno);
  return names;
}

Status Env::MakeFolders(const std::string& path) const {
  size_t at = 0;
  // Each prefix up to a slash is made in turn: "a/b/c" makes "a", "a/b", "a/b/c". A leading "/"
  // gives an empty prefix, and a doubled or trailing slash gives one ending in '/'; both are
  // skipped.
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    const std::string so_far = path.substr(0, slash);
    at = slash + 1;
    if (so_far.empty() || so_far.back() == '/') continue;
    if (Status made = MakeFolder(so_far, 0755, "を作れません"); !made.ok()) return made;
  }
  return Status::OK();
}

Status Env::MakeFolder(const std::string& path, mode_t mode, std::string_view action) const {
  struct stat st {};
  // Info follows links, so a link to a folder is accepted as the folder.
  if (fs_->Info(path, &st) == 0 && S_ISDIR(st.st_mode)) return Status::OK();
  if (fs_->MakeFolder(path, mode) == 0) return Status::OK();
  const int error = errno;
  // If a folder appears between the check and the mkdir, EEXIST is still OK once it is seen as a
  // folder.
  if (error == EEXIST && fs_->Info(path, &st) == 0 && S_ISDIR(st.st_mode)) return Status::OK();
  // Something that is not a folder has the folder's name: told as such, with its remedy.
  return Status::FromErrno(action, path, error == EEXIST ? ENOTDIR : error);
}

Status Env::Remove(const std::string& path) const {
  if (fs_->Remove(path) == 0) return Status::OK();
  return Status::FromErrno("を削除できません", path, errno);
}

Status Env::SetTimes(const std::string& path, const struct timespec times[2], std::string_view action) const {
  if (fs_->SetTimes(path, times) == 0) return Status::OK();
  return Status::FromErrno(action, path, errno);
}

StatusOr<ReadableFile> Env::OpenForReading(const std::string& path, const char* action) const {
  int fd = -1;
  struct stat st {};
  if (Status s = OpenRegularFile(*fs_, path, O_RDONLY, 0, action, fd, &st); !s.ok()) return s;
  return ReadableFile(*fs_, fd, path, InfoOf(st));
}

Status Env::Empty(const std::string& path, const char* action) const {
  int fd = -1;
  // O_TRUNC empties the existing file in place, so its identity is kept.
  if (Status s = OpenRegularFile(*fs_, path, O_WRONLY | O_CREAT | O_TRUNC, 0666, action, fd); !s.ok()) return s;
  if (fs_->Close(fd) != 0) return Status::FromErrno(action, path, errno);
  return Status::OK();
}

StatusOr<std::string> Env::ReadWhole(const std::string& path) const {
  StatusOr<ReadableFile> file = OpenForReading(path);
  if (!file.ok()) return file.status();
  std::string bytes;
  if (Status s = file->ReadAll(bytes); !s.ok()) return s;
  return bytes;
}

Status Env::WriteAtomic(const std::string& path, std::string_view bytes) const {
  const std::string temp = ReplacementPathOf(path);
  int fd = -1;
  if (Status s = CreateReplacementFile(*fs_, path, O_WRONLY, fd); !s.ok()) return s;
  // Failures name the file the user knows, not the temporary one.
  Status status;
  // errno is read right after the failed write, before Close can change it.
  if (!WriteAll(fd, bytes, *fs_)) status = Status::FromErrno("に書き込めません", path, errno);
  // A close failure is reported only when the write succeeded, so the first cause is kept.
  if (fs_->Close(fd) != 0 && status.ok()) status = Status::FromErrno("を閉じられません", path, errno);
  if (status.ok() && fs_->Rename(temp, path) != 0) status = fs_->WhyRefused(path, "を置き換えられません", errno);
  // On any failure the temporary goes, and the file at path keeps its old bytes.
  if (!status.ok()) fs_->Remove(temp);
  return status;
}

bool NothingThere(const StatusOr<PathInfo>& look) {
  // A failed look with ENOTDIR (a file where a folder on the way should be) also means nothing is
  // there.
  return look.ok() ? look->missing() : look.status().error_number() == ENOTDIR;
}

// Only this constructor sets staging_, so staging() is null for any other Env.
Env::Env(StagedFileSystem& staging) : fs_(&staging), staging_(&staging) {}

Env SystemEnv() { return Env(SystemFileSystem()); }

}  // namespace radadovur::common
