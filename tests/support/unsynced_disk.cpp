/*
 * Records what each change is about to undo so that a simulated power cut can put the disk back to
 * its last synced state. The fault file system calls the Before… hooks before a change and the
 * Synced… hooks after a sync. Each file and folder gets a numeric identity from its device and
 * inode, so renames and reused inode numbers are told apart. The first hook after a sync keeps a
 * file's bytes in bytes_ or a folder's entries in entries_, and a sync drops or refreshes them.
 * Cut walks the topmost changed folders down, removing names made since and rewriting kept bytes,
 * then restores files changed in place elsewhere.
 */
#include "support/unsynced_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace radadovur::testing {
namespace {

// The path as one spelling: no "//", "." or trailing "/".
std::string Normal(const std::string& path) {
  // lexically_normal leaves a trailing "/", so it is popped: "a//b/./" becomes "a/b/" and then
  // "a/b"; an empty result becomes ".".
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal.empty() ? "." : normal;
}

// "/x" gives "/", "x" gives ".", and "a/b/" gives "a" because the path is normalized first.
std::string ParentOf(const std::string& path) {
  const std::string normal = Normal(path);
  const size_t slash = normal.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : normal.substr(0, slash);
}

// False only when the file cannot be opened; a read error ends the loop with the bytes read so
// far.
bool ReadAll(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char piece[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, piece, sizeof piece);
    if (n <= 0) break;
    bytes.append(piece, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

// O_NOFOLLOW keeps a link at `path` from redirecting the write. True only when every byte went
// out.
bool WriteAll(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
  ::close(fd);
  return at == bytes.size();
}

}  // namespace

// Returns 0 when lstat fails. Each folder's normalized path is stored under its id, so Cut can
// find where a changed folder lives.
uint64_t UnsyncedDisk::IdOf(const std::string& path, bool* folder, bool* other) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  if (folder) *folder = S_ISDIR(st.st_mode);
  if (other) *other = !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode);
  auto [it, made] = ids_.try_emplace({st.st_dev, st.st_ino}, next_id_);
  if (made) ++next_id_;
  if (S_ISDIR(st.st_mode)) folder_paths_[it->second] = Normal(path);
  return it->second;
}

// When lstat fails, going_known_ is false and Unlinked then erases nothing.
void UnsyncedDisk::WillGo(const std::string& path) {
  struct stat st {};
  going_known_ = ::lstat(path.c_str(), &st) == 0;
  going_ = {st.st_dev, st.st_ino};
}

// Dropping the mapping gives a later file that reuses this inode number a fresh identity.
void UnsyncedDisk::Unlinked() {
  if (going_known_) ids_.erase(going_);
  going_known_ = false;
}

// The first copy wins, so the bytes kept are those from before the first change since the last
// sync. A new Bytes counts as synced.
void UnsyncedDisk::KeepBytes(uint64_t id, const std::string& read_at, const std::string& path) {
  if (id == 0 || bytes_.count(id)) return;
  Bytes kept;
  kept.path = Normal(path);
  ReadAll(read_at, kept.bytes);
  bytes_[id] = std::move(kept);
}

// Names are gathered and the directory closed before IdOf's lstat calls. Names whose lstat fails
// get id 0 and are left out.
UnsyncedDisk::Entries UnsyncedDisk::ListNow(const std::string& folder) {
  Entries entries;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return entries;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
  ::closedir(dir);
  for (const std::string& name : names) {
    Entry entry;
    entry.id = IdOf(folder + "/" + name, &entry.folder, &entry.other);
    if (entry.id != 0) entries[name] = entry;
  }
  return entries;
}

void UnsyncedDisk::KeepEntries(const std::string& folder) {
  const uint64_t id = IdOf(folder);
  if (id != 0 && !entries_.count(id)) entries_[id] = ListNow(Normal(folder));
}

// An existing regular file keeps its bytes before an O_TRUNC or write. A missing path without
// O_CREAT creates nothing. One with it keeps the parent's entries and flags Opened to give a new
// identity.
void UnsyncedDisk::BeforeOpen(const std::string& path, int flags) {
  creating_ = false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) KeepBytes(IdOf(path), path, path);
    return;
  }
  if ((flags & O_CREAT) == 0) return;
  KeepEntries(ParentOf(path));
  creating_ = true;
}

void UnsyncedDisk::Opened(int fd, const std::string& path, int flags) {
  (void)flags;
  struct stat st {};
  // Only regular files are tracked for writing.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  uint64_t id = 0;
  if (creating_) {
    // A new file: a new identity whatever its inode number was before, and nothing synced.
    id = next_id_++;
    // Overwrites any stale identity left for a reused inode number.
    ids_[{st.st_dev, st.st_ino}] = id;
    bytes_[id] = Bytes{false, "", Normal(path)};
  } else {
    id = IdOf(path);
  }
  creating_ = false;
  open_[fd] = {id, Normal(path)};
}

// Reading through /proc/self/fd keeps the bytes even when the file's name has since been renamed
// or removed.
void UnsyncedDisk::BeforeWrite(int fd) {
  const auto it = open_.find(fd);
  if (it != open_.end()) KeepBytes(it->second.first, "/proc/self/fd/" + std::to_string(fd), it->second.second);
}

// Both parents' entries are kept, since the rename takes a name from one and adds one to the
// other.
void UnsyncedDisk::BeforeRename(const std::string& from, const std::string& to) {
  KeepEntries(ParentOf(from));
  KeepEntries(ParentOf(to));
  bool folder = false;
  const uint64_t moved = IdOf(from, &folder);
  if (moved != 0 && !folder) {
    KeepBytes(moved, from, from);
    // The kept bytes follow the file to its new name, so an in-place restore writes where it now
    // is.
    bytes_[moved].path = Normal(to);
  }
  bool to_folder = false;
  const uint64_t replaced = IdOf(to, &to_folder);
  // Reset first, so a rename onto nothing or onto the same file makes Unlinked erase nothing.
  going_known_ = false;
  if (replaced != 0 && replaced != moved) {
    if (!to_folder) KeepBytes(replaced, to, to);
    WillGo(to);
  }
}

void UnsyncedDisk::BeforeRemove(const std::string& path) {
  KeepEntries(ParentOf(path));
  const uint64_t id = IdOf(path);
  KeepBytes(id, path, path);
  WillGo(path);
}

void UnsyncedDisk::BeforeRemoveFolder(const std::string& path) {
  KeepEntries(ParentOf(path));
  KeepEntries(path);  // empty now, or as it was synced
  WillGo(path);
}

void UnsyncedDisk::BeforeMakeFolder(const std::string& path) { KeepEntries(ParentOf(path)); }

// The folder gets a new identity even on a reused inode. Its kept entries are empty, so a cut
// before its sync empties it.
void UnsyncedDisk::MadeFolder(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return;
  const uint64_t id = next_id_++;
  ids_[{st.st_dev, st.st_ino}] = id;
  folder_paths_[id] = Normal(path);
  entries_[id] = {};  // never synced: no entries
}

// A file not in bytes_ is unchanged since its last sync, so nothing is kept. Otherwise its current
// bytes become the synced ones.
void UnsyncedDisk::SyncedData(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  const auto id = ids_.find({st.st_dev, st.st_ino});
  if (id == ids_.end()) return;
  const auto it = bytes_.find(id->second);
  if (it == bytes_.end()) return;
  it->second.synced = true;
  ReadAll("/proc/self/fd/" + std::to_string(fd), it->second.bytes);
}

// Its entries now count as synced. The next change keeps them again.
void UnsyncedDisk::SyncedFolder(const std::string& path) { entries_.erase(IdOf(path)); }

void UnsyncedDisk::SyncedAll() {
  entries_.clear();
  bytes_.clear();
}

// The size comes from the file at `path` now, and 0 when nothing is there.
std::string UnsyncedDisk::NeverSyncedBytes(uint64_t id, const std::string& path) const {
  if (never_synced_ == NeverSynced::kEmpty) return "";
  // Garbage of the size the file has now, as blocks allocated but never written would read.
  struct stat st {};
  const size_t size = ::lstat(path.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
  std::string bytes(size, '\0');
  // Seeded from the id, so each file gets the same garbage on every cut. Each byte is the top byte
  // of the next value.
  uint64_t x = id * 6364136223846793005ULL + 1442695040888963407ULL;
  for (char& c : bytes) {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    c = static_cast<char>(x >> 56);
  }
  return bytes;
}

void UnsyncedDisk::PutBack(uint64_t id, const std::string& path, std::map<uint64_t, bool>& handled,
                           std::string& missed) {
  const auto kept = entries_.find(id);
  struct stat st {};
  // Anything at `path` that is not a folder is replaced by an empty one.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
    ::mkdir(path.c_str(), 0755);
  }
  const Entries now = ListNow(path);
  // With no kept entries the folder is unchanged since its sync, so its current entries are
  // wanted, and subfolders are still visited.
  const Entries wanted = kept != entries_.end() ? kept->second : now;
  // A name not wanted, of another kind, or naming another file is removed. A same-named folder
  // stays and is recursed into.
  for (const auto& [name, entry] : now) {
    const auto want = wanted.find(name);
    if (want == wanted.end() || want->second.folder != entry.folder || want->second.other != entry.other ||
        (!entry.folder && want->second.id != entry.id)) {
      std::error_code error;
      std::filesystem::remove_all(path + "/" + name, error);
    }
  }
  for (const auto& [name, want] : wanted) {
    const std::string child = path + "/" + name;
    if (want.other) continue;
    if (want.folder) {
      PutBack(want.id, child, handled, missed);
      continue;
    }
    const auto was = now.find(name);
    const bool same = was != now.end() && !was->second.folder && was->second.id == want.id;
    const auto bytes = bytes_.find(want.id);
    handled[want.id] = true;
    // Without kept bytes, a file still there under its name is untouched since its sync and is
    // left alone. Any other is reported.
    if (bytes == bytes_.end()) {
      if (!same) missed += child + " (its bytes were not kept)\n";
      continue;
    }
    const std::string content =
        bytes->second.synced ? bytes->second.bytes : NeverSyncedBytes(want.id, same ? child : bytes->second.path);
    if (!WriteAll(child, content)) missed += child + "\n";
  }
}

std::string UnsyncedDisk::Cut() {
  std::string missed;
  std::map<uint64_t, bool> handled;
  // From the highest folders changed since their sync down: a folder below another is put back
  // with it.
  std::vector<std::pair<uint64_t, std::string>> tops;
  // A folder below another changed folder is skipped, since the upper PutBack recurses into it.
  // With "/a" and "/a/b" changed only "/a" is a top, and the appended "/" keeps "/ab" from
  // counting as below "/a".
  for (const auto& [id, entries] : entries_) {
    const auto at = folder_paths_.find(id);
    if (at == folder_paths_.end()) continue;
    bool below = false;
    for (const auto& [other, other_entries] : entries_) {
      const auto other_at = folder_paths_.find(other);
      if (other != id && other_at != folder_paths_.end() &&
          at->second.compare(0, other_at->second.size() + 1, other_at->second + "/") == 0)
        below = true;
    }
    if (!below) tops.emplace_back(id, at->second);
  }
  // Files changed in place in folders that were not changed (a lock file's text), looked for
  // before anything is put back: a file the cut writes may get the inode number of one it removed.
  std::vector<uint64_t> in_place;
  for (const auto& [id, bytes] : bytes_) {
    bool below = false;
    // Files below a top are rewritten by PutBack. The rest are restored only when their last path
    // still names the same identity.
    for (const auto& [top, path] : tops) below = below || bytes.path.compare(0, path.size() + 1, path + "/") == 0;
    if (!below && IdOf(bytes.path) == id) in_place.push_back(id);
  }
  for (const auto& [id, path] : tops) PutBack(id, path, handled, missed);
  for (const uint64_t id : in_place) {
    const Bytes& bytes = bytes_.at(id);
    if (!WriteAll(bytes.path, bytes.synced ? bytes.bytes : NeverSyncedBytes(id, bytes.path)))
      missed += bytes.path + "\n";
  }
  return missed;
}

}  // namespace radadovur::testing
