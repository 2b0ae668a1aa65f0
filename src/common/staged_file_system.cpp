#include "common/staged_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/checksum.h"
#include "common/commit_journal.h"
#include "common/folder_lock.h"
#include "common/regular_file.h"

namespace radadovur::common {
namespace {

bool Writes(int flags) { return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0; }

std::string ParentOf(const std::string& rel) {
  const size_t slash = rel.rfind('/');
  return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

}  // namespace

StagedFileSystem::StagedFileSystem(FileSystem& base, std::string app_path, std::string step, WrittenFiles written,
                                   std::set<std::string> untracked)
    : base_(base),
      app_path_(std::move(app_path)),
      step_(std::move(step)),
      written_(std::move(written)),
      untracked_(std::move(untracked)),
      staging_(app_path_ + std::string(kStagingFolder) + "/"),
      files_(staging_ + std::string(kFilesFolder)),
      stage_(base_, app_path_) {}

StagedFileSystem::~StagedFileSystem() {
  if (begun_) Abort();
}

Status StagedFileSystem::Begin() {
  // What an earlier step of this run under the same hold left decided goes in first.
  std::string completed;
  if (Status s = RecoverFolder(base_, app_path_, completed); !s.ok()) return s;
  // The list of written files the caller read came before that commit went in: read again.
  if (!completed.empty())
    if (Status s = ReadWrittenFiles(base_, app_path_, written_); !s.ok()) return s;
  const std::string folder = app_path_ + std::string(kStagingFolder);
  bool exists = false;
  if (!stage_.Open(exists) || exists) return Status::FromErrno("を作れません", folder, exists ? EEXIST : errno);
  if (!stage_.Make()) {
    const Status failed = Status::FromErrno("を作れません", folder, errno);
    begun_ = stage_.staging() >= 0;  // made here: removed again
    Abort();
    return failed;
  }
  begun_ = true;
  return Status::OK();
}

void StagedFileSystem::Abort() {
  if (state_ != CommitState::kStaging) return;
  if (!begun_) return;
  begun_ = false;
  entries_.clear();
  stage_.Forget();
  (void)RemoveTree(base_, stage_.app(), std::string(kStagingFolder));
}

bool StagedFileSystem::Staged(const std::string& path, std::string& rel) const { return begun_ && InFolder(path, rel); }

bool StagedFileSystem::InFolder(const std::string& path, std::string& rel) const {
  if (path.size() <= app_path_.size() || path.compare(0, app_path_.size(), app_path_) != 0) return false;
  rel = path.substr(app_path_.size());
  while (!rel.empty() && rel.back() == '/') rel.pop_back();
  if (rel.empty() || rel == kFolderLockFile || rel.find('/') == 0) return false;
  // The staging itself, and any path that climbs out of the folder, pass through.
  if (rel.compare(0, kStagingFolder.size(), kStagingFolder) == 0) return false;
  return rel.find("..") == std::string::npos;
}

StagedFileSystem::Kind* StagedFileSystem::Find(const std::string& rel) {
  const auto it = entries_.find(rel);
  return it == entries_.end() ? nullptr : &it->second;
}

bool StagedFileSystem::MakeStageFolders(const std::string& rel) {
  return stage_.FilesFolder(ParentOf(rel), /*make=*/true) >= 0;
}

int StagedFileSystem::OpenStaged(const std::string& rel, int flags, mode_t mode) {
  std::string name;
  const int dir = stage_.FolderOfFile(rel, name);
  return dir < 0 ? -1 : base_.OpenAt(dir, name, flags | O_NOFOLLOW, mode);
}

bool StagedFileSystem::MayChange(const std::string& rel, const std::string& path) {
  // The live folder must take the file at the commit: a folder closed to the step (its mode,
  // immutable) fails now, as the write itself did before staging.
  const std::string parent = ParentOf(rel);
  if (!writable_folders_.count(parent)) {
    const std::string folder = parent.empty() ? app_path_ : app_path_ + parent;
    const Kind* made = Find(parent);
    if (!(made && *made == Kind::kFolder)) {
      struct stat st {};
      if (base_.Info(folder, &st) != 0) return false;
      if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
      }
      if (base_.MayWrite(folder) != 0) return false;
    }
    writable_folders_.insert(parent);
  }
  struct stat st {};
  if (LiveInfo(rel, path, &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (S_ISREG(st.st_mode)) {
    // A file the user made read-only keeps its bytes: the step names it instead of replacing it.
    if ((st.st_mode & S_IWUSR) == 0 || base_.MayWrite(path) != 0) {
      const int error = (st.st_mode & S_IWUSR) == 0 ? EACCES : errno;
      refusals_[path] =
          Status::FromErrno("に書き込めません", path, error)
              .WithDetail("ファイル " + Shown(path) +
                          " は読み取り専用です。そのままにしました。書き換えてよければ書き込みを許可して下さい");
      errno = error;
      return false;
    }
  }
  return true;
}

int StagedFileSystem::LiveInfo(const std::string& rel, const std::string& path, struct stat* st) {
  if (const auto it = live_.find(rel); it != live_.end()) {
    if (!it->second.exists) {
      errno = ENOENT;
      return -1;
    }
    *st = it->second.st;
    return 0;
  }
  if (base_.LinkInfo(path, st) == 0) {
    live_[rel] = Live{true, *st};
    return 0;
  }
  if (errno == ENOENT) live_[rel] = Live{};
  return -1;
}

bool StagedFileSystem::LookAtLive(const std::string& rel, const std::string& path, struct stat& st, bool& live) {
  live = LiveInfo(rel, path, &st) == 0;
  return live || errno == ENOENT;
}

bool StagedFileSystem::AsWritten(const std::string& rel, const std::string& path, int fd) {
  const auto it = written_.find(rel);
  // A file the step makes itself (an earlier run's, which it keeps or replaces) is its own to
  // judge; what it reads from the step that makes it is checked.
  if (it == written_.end() || it->second.step == step_ || checked_.count(rel)) return true;
  // Read through the reader's own descriptor, from its start, leaving its offset where it is.
  struct stat st {};
  if (base_.FileInfo(fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) return true;  // something not a file in its place: the opener names it
  // In pieces: the shipped statistics run to megabytes.
  char piece[1 << 16];
  uint64_t got = 0;
  uint32_t checksum = 0;
  for (;;) {
    const ssize_t r = base_.PRead(fd, piece, sizeof piece, static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;  // told as the system says it
    if (r == 0) break;
    checksum = Crc32c(std::string_view(piece, static_cast<size_t>(r)), checksum);
    got += static_cast<uint64_t>(r);
  }
  if (got == it->second.size && checksum == it->second.checksum) {
    checked_.insert(rel);
    return true;
  }
  const std::string what = got != it->second.size
                               ? "大きさが変わっています（今 " + std::to_string(got) + " バイト、そのときは " +
                                     std::to_string(it->second.size) + " バイト）"
                               : "中身が変わっています";
  refusals_[path] =
      Status::Corruption(path, Shown(path) + " は" + it->second.step + "の後で" + what).WithRemedy(it->second.step);
  errno = EBADMSG;
  return false;
}

int StagedFileSystem::OpenAsWritten(const std::string& rel, const std::string& path, int flags, mode_t mode) {
  const int fd = base_.Open(path, flags, mode);
  // What a front end shows of the steps' files (the race viewer) is what the steps wrote: a file
  // the list has as a step's, gone since, is no "none" to show. (A step's own reads keep their
  // rules for a missing file: a horse without its entry file fails in ⑤, as it always has.)
  if (fd < 0 && errno == ENOENT && reads_only_) {
    const auto it = written_.find(rel);
    if (it != written_.end() && it->second.step != step_) {
      refusals_[path] = Status::Corruption(path, Shown(path) + " は" + it->second.step + "の後でなくなっています")
                            .WithRemedy(it->second.step);
      errno = EBADMSG;
    }
    return -1;
  }
  if (fd >= 0 && !AsWritten(rel, path, fd)) {
    const int error = errno;
    base_.Close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool StagedFileSystem::CopyIn(const std::string& live, const std::string& rel) {
  std::string bytes;
  bool regular = false;
  if (!ReadAll(base_, live, bytes, regular)) return errno == ENOENT;
  if (!regular) {
    errno = ENXIO;
    return false;
  }
  const int fd = OpenStaged(rel, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes, base_);
  const int error = errno;
  if (base_.Close(fd) != 0) ok = false;
  else errno = error;
  return ok;
}

bool StagedFileSystem::RefusedWrite(const std::string& path) const {
  std::string rel;
  if (!reads_only_ || !InFolder(path, rel)) return false;
  errno = EROFS;
  return true;
}

int StagedFileSystem::Open(const std::string& path, int flags, mode_t mode) {
  std::string rel;
  if (reads_only_ && InFolder(path, rel)) {
    if (Writes(flags)) {
      errno = EROFS;
      return -1;
    }
    return OpenAsWritten(rel, path, flags, mode);
  }
  if (!Staged(path, rel)) return base_.Open(path, flags, mode);
  Kind* kind = Find(rel);
  if (!Writes(flags)) {
    if (kind && *kind == Kind::kRemoved) {
      errno = ENOENT;
      return -1;
    }
    if (kind) return OpenStaged(rel, flags, mode);
    return OpenAsWritten(rel, path, flags, mode);
  }
  if (kind && *kind != Kind::kRemoved) {
    summed_.erase(rel);  // written again through another descriptor: read back at the commit
    const int fd = OpenStaged(rel, flags, mode);
    if (fd >= 0) staged_writes_.insert(fd);
    return fd;
  }
  // The step's first write of the file: it must be able to replace it at the commit.
  if (!MayChange(rel, path)) return -1;
  const bool fresh = (flags & (O_TRUNC | O_EXCL)) != 0 || (kind && *kind == Kind::kRemoved);
  struct stat st {};
  bool live = false;
  if (!fresh && !LookAtLive(rel, path, st, live)) return -1;
  if (live && S_ISLNK(st.st_mode)) {  // never written through: the opener names the link
    errno = ELOOP;
    return -1;
  }
  if (live && S_ISREG(st.st_mode) && st.st_nlink > 1) {
    errno = EMLINK;
    return -1;
  }
  if (live && (flags & O_CREAT) == 0 && !S_ISREG(st.st_mode)) return base_.Open(path, flags, mode);
  if (!MakeStageFolders(rel)) return -1;
  if (live && !CopyIn(path, rel)) return -1;
  if (!live && (flags & O_CREAT) == 0) {
    errno = ENOENT;
    return -1;
  }
  const int fd = OpenStaged(rel, flags, mode);
  if (fd >= 0) {
    staged_writes_.insert(fd);
    entries_[rel] = Kind::kFile;
    summed_.erase(rel);
    // Made anew: its checksum can follow its writes.
    if (!live && (flags & O_APPEND) == 0) open_[fd] = Summed{rel};
  }
  return fd;
}

ssize_t StagedFileSystem::Write(int fd, const void* buf, size_t n) {
  const ssize_t w = base_.Write(fd, buf, n);
  if (const auto it = open_.find(fd); it != open_.end() && w > 0) {
    it->second.checksum =
        Crc32c(std::string_view(static_cast<const char*>(buf), static_cast<size_t>(w)), it->second.checksum);
    it->second.size += static_cast<uint64_t>(w);
  }
  return w;
}

ssize_t StagedFileSystem::PWrite(int fd, const void* buf, size_t n, off_t at) {
  const ssize_t w = base_.PWrite(fd, buf, n, at);
  if (const auto it = open_.find(fd); it != open_.end() && w > 0) {
    if (static_cast<uint64_t>(at) != it->second.size) it->second.whole = false;  // not one run from the start
    it->second.checksum =
        Crc32c(std::string_view(static_cast<const char*>(buf), static_cast<size_t>(w)), it->second.checksum);
    it->second.size += static_cast<uint64_t>(w);
  }
  return w;
}

int StagedFileSystem::Truncate(int fd, off_t size) {
  if (const auto it = open_.find(fd); it != open_.end() && static_cast<uint64_t>(size) != it->second.size)
    it->second.whole = false;
  return base_.Truncate(fd, size);
}

int StagedFileSystem::Close(int fd) {
  if (const auto it = open_.find(fd); it != open_.end()) {
    if (it->second.whole) summed_[it->second.rel] = it->second;
    open_.erase(it);
  }
  // The file's bytes start for the disk now, so that the commit's sync of the staging waits less.
  if (staged_writes_.erase(fd) > 0) (void)base_.StartWriteBack(fd);
  return base_.Close(fd);
}

int StagedFileSystem::Look(const std::string& path, struct stat* st, bool follow) {
  std::string rel;
  const Kind* kind = Staged(path, rel) ? Find(rel) : nullptr;
  if (!kind) return follow ? base_.Info(path, st) : base_.LinkInfo(path, st);
  if (*kind == Kind::kRemoved) {
    errno = ENOENT;
    return -1;
  }
  // What the step staged is its own file or folder, never a link to follow.
  std::string name;
  const int dir = stage_.FolderOfFile(rel, name);
  return dir < 0 ? -1 : base_.LinkInfoAt(dir, name, st);
}

int StagedFileSystem::Info(const std::string& path, struct stat* st) { return Look(path, st, true); }

int StagedFileSystem::LinkInfo(const std::string& path, struct stat* st) { return Look(path, st, false); }

int StagedFileSystem::Rename(const std::string& from, const std::string& to) {
  if (RefusedWrite(from) || RefusedWrite(to)) return -1;
  std::string from_rel;
  std::string to_rel;
  const bool from_staged = Staged(from, from_rel);
  if (!Staged(to, to_rel) || !from_staged) {
    if (!from_staged && !Staged(to, to_rel)) return base_.Rename(from, to);
    errno = EXDEV;  // into or out of the folder: not done by a step
    return -1;
  }
  Kind* from_kind = Find(from_rel);
  if (from_kind && *from_kind == Kind::kRemoved) {
    errno = ENOENT;
    return -1;
  }
  if (Kind* to_kind = Find(to_rel); !(to_kind && *to_kind == Kind::kFile) && !MayChange(to_rel, to)) return -1;
  if (!MakeStageFolders(to_rel)) return -1;
  if (from_kind) {
    std::string from_name, to_name;
    const int from_dir = stage_.FolderOfFile(from_rel, from_name);
    const int to_dir = stage_.FolderOfFile(to_rel, to_name);
    if (from_dir < 0 || to_dir < 0 || base_.RenameAt(from_dir, from_name, to_dir, to_name) != 0) return -1;
  } else {
    // A file of the folder renamed: copied into the staging, its old name removed at the commit.
    if (!MayChange(from_rel, from)) return -1;
    struct stat st {};
    if (LiveInfo(from_rel, from, &st) != 0) return -1;
    if (!CopyIn(from, to_rel)) return -1;
  }
  struct stat st {};
  bool from_live = false;
  if (!LookAtLive(from_rel, from, st, from_live)) return -1;
  if (from_live) entries_[from_rel] = Kind::kRemoved;
  else entries_.erase(from_rel);
  entries_[to_rel] = Kind::kFile;
  summed_.erase(to_rel);
  if (const auto it = summed_.find(from_rel); it != summed_.end()) {
    if (from_kind) summed_[to_rel] = it->second;
    summed_.erase(from_rel);
  }
  return 0;
}

int StagedFileSystem::Remove(const std::string& path) {
  if (RefusedWrite(path)) return -1;
  std::string rel;
  if (!Staged(path, rel)) return base_.Remove(path);
  Kind* kind = Find(rel);
  if (kind && *kind == Kind::kRemoved) {
    errno = ENOENT;
    return -1;
  }
  if (kind && *kind == Kind::kFolder) {
    errno = EISDIR;
    return -1;
  }
  struct stat st {};
  bool live = false;
  if (!LookAtLive(rel, path, st, live)) return -1;
  if (live && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return -1;
  }
  if (kind) {
    std::string name;
    const int dir = stage_.FolderOfFile(rel, name);
    if (dir < 0 || base_.RemoveAt(dir, name, false) != 0) return -1;
    summed_.erase(rel);
    if (live) entries_[rel] = Kind::kRemoved;
    else entries_.erase(rel);
    return 0;
  }
  if (!live) {
    errno = ENOENT;
    return -1;
  }
  // Removing needs the folder only: a read-only file may go, as rm lets it.
  const std::string parent = ParentOf(rel);
  const std::string folder = parent.empty() ? app_path_ : app_path_ + parent;
  if (base_.MayWrite(folder) != 0) return -1;
  entries_[rel] = Kind::kRemoved;
  return 0;
}

int StagedFileSystem::MakeFolder(const std::string& path, mode_t mode) {
  if (RefusedWrite(path)) return -1;
  std::string rel;
  if (!Staged(path, rel)) return base_.MakeFolder(path, mode);
  struct stat st {};
  bool live = false;
  if (!Find(rel) && !LookAtLive(rel, path, st, live)) return -1;
  if (Find(rel) || live) {
    errno = EEXIST;
    return -1;
  }
  const std::string parent = ParentOf(rel);
  if (!parent.empty() && !Find(parent)) {
    if (base_.Info(app_path_ + parent, &st) != 0) return -1;
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return -1;
    }
  }
  if (!MayChange(rel, path)) return -1;
  if (!MakeStageFolders(rel + "/x")) return -1;
  entries_[rel] = Kind::kFolder;
  return 0;
}

int StagedFileSystem::RemoveFolder(const std::string& path) {
  if (RefusedWrite(path)) return -1;
  std::string rel;
  if (!Staged(path, rel)) return base_.RemoveFolder(path);
  errno = EPERM;  // no step removes a folder of the program folder
  return -1;
}

int StagedFileSystem::List(const std::string& path, std::vector<std::string>& names) {
  std::string rel;
  if (!Staged(path, rel)) return base_.List(path, names);
  names.clear();
  const Kind* kind = Find(rel);
  if (kind && *kind == Kind::kRemoved) {
    errno = ENOENT;
    return -1;
  }
  if (!(kind && *kind == Kind::kFolder) && base_.List(path, names) != 0) return -1;
  const std::string prefix = rel + "/";
  std::set<std::string> listed(names.begin(), names.end());
  for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it) {
    const std::string name = it->first.substr(prefix.size());
    if (name.find('/') != std::string::npos) continue;
    if (it->second == Kind::kRemoved) listed.erase(name);
    else listed.insert(name);
  }
  names.assign(listed.begin(), listed.end());
  return 0;
}

int StagedFileSystem::SetMode(const std::string& path, mode_t mode) {
  std::string rel;
  if (Staged(path, rel) && Find(rel)) return base_.SetMode(StagePath(rel), mode);
  return base_.SetMode(path, mode);
}

int StagedFileSystem::SetOwner(const std::string& path, uid_t owner, gid_t group) {
  std::string rel;
  if (Staged(path, rel) && Find(rel)) return base_.SetOwner(StagePath(rel), owner, group);
  return base_.SetOwner(path, owner, group);
}

int StagedFileSystem::SetTimes(const std::string& path, const struct timespec times[2]) {
  std::string rel;
  if (Staged(path, rel) && Find(rel)) return base_.SetTimes(StagePath(rel), times);
  return base_.SetTimes(path, times);
}

int StagedFileSystem::MayWrite(const std::string& path) {
  std::string rel;
  if (Staged(path, rel) && Find(rel)) return 0;
  return base_.MayWrite(path);
}

int StagedFileSystem::SyncFolder(const std::string& path) {
  std::string rel;
  // A folder's entries the step changed are the staging's, which the commit puts on the disk.
  if (Staged(path, rel) || (begun_ && path == app_path_)) return 0;
  return base_.SyncFolder(path);
}

Status StagedFileSystem::WhyRefused(const std::string& path, const char* action, int error) {
  if (const auto it = refusals_.find(path); it != refusals_.end()) return it->second;
  return FileSystem::WhyRefused(path, action, error);
}

Status StagedFileSystem::StageJournal(Journal& journal) {
  journal = Journal{step_, {}};
  auto file = [&](const std::string& rel, uint64_t size, uint32_t checksum) {
    journal.entries.push_back(JournalEntry{'f', rel, size, checksum});
  };
  // The staged file's size and checksum: summed as it was written, or read back.
  auto summed = [&](const std::string& rel, uint64_t& size, uint32_t& checksum) {
    if (const auto sum = summed_.find(rel); sum != summed_.end()) {
      size = sum->second.size;
      checksum = sum->second.checksum;
      return true;
    }
    std::string bytes;
    bool regular = false;
    std::string name;
    const int dir = stage_.FolderOfFile(rel, name);
    if (dir < 0 || !ReadOwnFile(base_, dir, name, bytes, regular)) return false;
    size = bytes.size();
    checksum = Crc32c(bytes);
    return true;
  };
  // The folders to make first, then the files to move in, then those to remove; then the list
  // of written files and last the files kept apart (the week's record, whose "done" is true
  // only once everything else is in).
  for (const auto& [rel, kind] : entries_)
    if (kind == Kind::kFolder) journal.entries.push_back(JournalEntry{'d', rel});
  std::vector<std::string> last;
  for (const auto& [rel, kind] : entries_) {
    if (kind != Kind::kFile) continue;
    const std::string staged = StagePath(rel);
    const std::string live = app_path_ + rel;
    uint64_t size = 0;
    uint32_t checksum = 0;
    if (!summed(rel, size, checksum)) return Status::FromErrno("に書き込めません", live, errno);
    // The step that makes the file is the one to name: a step that rewrites what it reads (② the
    // runner file of ①, ④ the entry files of ②) keeps the maker's name.
    if (untracked_.count(rel) == 0) {
      const auto was = written_.find(rel);
      const std::string maker = was == written_.end() ? step_ : was->second.step;
      written_[rel] = WrittenFile{size, checksum, maker};
    }
    // A replaced file keeps its permissions and, where the process may give it, its owner.
    struct stat st {};
    if (LiveInfo(rel, live, &st) == 0 && S_ISREG(st.st_mode)) {
      // Files are made 0644 less the process's mask: only another mode needs setting.
      static const mode_t made = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0644 & ~mask);
      }();
      if ((st.st_mode & 07777) != made && base_.SetMode(staged, st.st_mode & 07777) != 0)
        return Status::FromErrno("に書き込めません", live, errno);
      if (::geteuid() == 0) (void)base_.SetOwner(staged, st.st_uid, st.st_gid);
    }
    if (untracked_.count(rel)) last.push_back(rel);
    else file(rel, size, checksum);
  }
  for (const auto& [rel, kind] : entries_) {
    if (kind != Kind::kRemoved) continue;
    written_.erase(rel);
    journal.entries.push_back(JournalEntry{'r', rel});
  }
  for (const std::string& rel : kept_) {
    const auto it = written_.find(rel);
    if (Find(rel) || (it != written_.end() && it->second.step != step_)) continue;  // another step's file
    std::string bytes;
    bool regular = false;
    if (!ReadAll(base_, app_path_ + rel, bytes, regular))
      return Status::FromErrno("を読めません", app_path_ + rel, errno);
    if (regular) written_[rel] = WrittenFile{bytes.size(), Crc32c(bytes), step_};
  }
  // The list of written files is staged before the journal names it.
  const std::string list(kWrittenFilesList);
  const std::string text = WrittenFilesText(written_);
  if (const int files = stage_.FilesFolder(""); files < 0 || !WriteReplacing(base_, files, list, text))
    return Status::FromErrno("に書き込めません", app_path_ + list, errno);
  file(list, text.size(), Crc32c(text));
  for (const std::string& rel : last) {
    uint64_t size = 0;
    uint32_t checksum = 0;
    if (!summed(rel, size, checksum)) return Status::FromErrno("に書き込めません", app_path_ + rel, errno);
    file(rel, size, checksum);
  }
  return Status::OK();
}

Status StagedFileSystem::Commit() {
  if (!begun_ || state_ != CommitState::kStaging) return Status::OK();
  // A step that changed nothing leaves the folder as it is.
  if (entries_.empty() && kept_.empty()) {
    Abort();
    state_ = CommitState::kCleaned;
    return Status::OK();
  }
  Journal journal;
  if (Status s = StageJournal(journal); !s.ok()) return s;
  // From the decision on, the staging is the commit's: never dropped.
  const Status committed = CommitStaging(base_, stage_, journal, state_);
  if (state_ != CommitState::kStaging) {
    begun_ = false;
    entries_.clear();
  }
  if (state_ == CommitState::kCarriedOut || state_ == CommitState::kCleaned)
    for (const JournalEntry& entry : journal.entries)
      if (entry.kind == 'f') moved_in_.push_back(entry.rel);
  return committed;
}

std::vector<std::string> StagedFileSystem::StagedFiles() const {
  std::vector<std::string> files;
  for (const auto& [rel, kind] : entries_)
    if (kind != Kind::kFolder) files.push_back(rel);
  return files;
}

void StagedFileSystem::KeepAsItIs(const std::string& path) {
  std::string rel;
  if (Staged(path, rel)) kept_.insert(rel);
}

}  // namespace radadovur::common
