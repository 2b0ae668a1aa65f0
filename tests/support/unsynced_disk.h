#pragma once
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

// What a power cut would take back (as LevelDB's FaultInjectionTestEnv drops unsynced file data
// and the files made since a folder's last sync): the fault file system tells it every change
// before it is made and every sync, and at the cut it puts the disk back to what was synced.
// Every file goes back to its bytes at its last sync (a file never synced is empty, or garbage
// of its size), and every folder to its entries at its last sync: a name made, renamed or
// removed there since is taken back. What was on the disk when the process started counts as
// synced. Files and folders are known by their identity, not their names, so that a file renamed
// or a folder removed and made again is told apart; only modes, owners and times are not kept.
namespace radadovur::testing {

class UnsyncedDisk {
 public:
  enum class NeverSynced { kEmpty, kGarbage };
  explicit UnsyncedDisk(NeverSynced never_synced) : never_synced_(never_synced) {}

  // Before the call: an open that may write or create `path`; after it, the descriptor it gave.
  void BeforeOpen(const std::string& path, int flags);
  void Opened(int fd, const std::string& path, int flags);
  // Before a write or a truncation through `fd`.
  void BeforeWrite(int fd);
  void Closed(int fd) { open_.erase(fd); }
  void BeforeRename(const std::string& from, const std::string& to);
  void BeforeRemove(const std::string& path);
  void BeforeRemoveFolder(const std::string& path);
  // After a rename or a removal that was made: what it unlinked is gone.
  void Unlinked();
  void BeforeMakeFolder(const std::string& path);
  void MadeFolder(const std::string& path);

  void SyncedData(int fd);
  void SyncedFolder(const std::string& path);
  void SyncedAll();

  // The power cut: the disk as it would be found after it. Returns what it could not put back
  // ("" when everything).
  std::string Cut();

 private:
  struct Entry {
    bool folder = false;
    uint64_t id = 0;
    bool other = false;  // neither a file nor a folder (a link): left as it is
  };
  using Entries = std::map<std::string, Entry>;
  struct Bytes {
    bool synced = true;  // false: never synced since it was made
    std::string bytes;
    std::string path;  // where it was last seen, for a file changed in place
  };

  // The identity of what `path` names now (made up on first sight); 0 when nothing is there.
  uint64_t IdOf(const std::string& path, bool* folder = nullptr, bool* other = nullptr);
  // The inode a call is about to unlink (by a removal, or a rename over it): once it is gone its
  // identity is never given to a later file or folder that gets the same inode number.
  void WillGo(const std::string& path);
  // Keeps the bytes the file has now (read through `read_at`) as its synced ones, unless kept
  // already; `path` is where it is.
  void KeepBytes(uint64_t id, const std::string& read_at, const std::string& path);
  // Keeps the folder's entries as its synced ones, unless kept already.
  void KeepEntries(const std::string& folder);
  Entries ListNow(const std::string& folder);
  // Puts `path` back as the folder `id`; `handled` receives the files it rewrote or kept.
  void PutBack(uint64_t id, const std::string& path, std::map<uint64_t, bool>& handled, std::string& missed);
  // The bytes a file that was never synced holds after the cut.
  std::string NeverSyncedBytes(uint64_t id, const std::string& path) const;

  NeverSynced never_synced_;
  std::map<std::pair<dev_t, ino_t>, uint64_t> ids_;
  uint64_t next_id_ = 1;
  std::map<uint64_t, Bytes> bytes_;      // files changed since their last sync
  std::map<uint64_t, Entries> entries_;  // folders changed since their last sync
  std::map<uint64_t, std::string> folder_paths_;
  std::map<int, std::pair<uint64_t, std::string>> open_;  // descriptors open for writing
  bool creating_ = false;                                 // the open under way makes its file
  std::pair<dev_t, ino_t> going_{};                       // the inode a call is about to unlink
  bool going_known_ = false;
};

}  // namespace radadovur::testing
