#include "common/commit_journal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/checked_list.h"
#include "common/checksum.h"
#include "common/disk_order.h"
#include "common/folder_lock.h"
#include "common/names.h"
#include "common/regular_file.h"
#include "common/staging_folder.h"

namespace radadovur::common {
namespace {

std::string StagingOf(const std::string& app_path) { return app_path + std::string(kStagingFolder); }
std::string JournalOf(const std::string& app_path) { return StagingOf(app_path) + "/" + std::string(kCommitList); }

std::string JournalText(const Journal& journal) {
  std::vector<std::string> lines{"step\t" + journal.step};
  for (const JournalEntry& e : journal.entries)
    lines.push_back(e.kind == 'f' ? "f\t" + std::to_string(e.size) + "\t" + ChecksumText(e.checksum) + "\t" + e.rel
                                  : std::string(1, e.kind) + "\t" + e.rel);
  return CheckedListText(kCommitList, lines);
}

// A path of the journal: one inside the program folder, never the lock file or the staging.
bool InsideFolder(std::string_view rel) {
  return !rel.empty() && rel.front() != '/' && rel.back() != '/' && rel.find("..") == std::string_view::npos &&
         rel.find("//") == std::string_view::npos && rel != kFolderLockFile && !rel.starts_with(kStagingFolder);
}

// The journal's entries; false when it does not check. `step` is taken from its first line even
// then, when that line is whole, so that a refusal can name the step.
bool ParseJournal(std::string_view text, Journal& journal) {
  journal = Journal{};
  if (text.starts_with(std::string(kCommitList) + "\t")) {
    // The step's line, for the refusal of a journal that does not check.
    const size_t first = text.find('\n');
    const size_t end = first == std::string_view::npos ? first : text.find('\n', first + 1);
    if (end != std::string_view::npos && text.substr(first + 1, 5) == "step\t")
      journal.step = std::string(text.substr(first + 6, end - first - 6));
  }
  std::vector<std::string_view> lines;
  if (!ParseCheckedList(text, kCommitList, lines) || lines.empty() || !lines[0].starts_with("step\t")) return false;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string line(lines[i]);
    if (line.size() < 3 || line[1] != '\t') return false;
    JournalEntry e{line[0], line.substr(2)};
    if (e.kind == 'f') {
      // f\t<size>\t<checksum>\t<path>
      const size_t a = e.rel.find('\t');
      if (a == std::string::npos || e.rel.size() < a + 11 || e.rel[a + 9] != '\t') return false;
      const std::string size = e.rel.substr(0, a);
      const std::string sum = e.rel.substr(a + 1, 8);
      if (size.empty() || size.find_first_not_of("0123456789") != std::string::npos ||
          sum.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
      e.size = std::strtoull(size.c_str(), nullptr, 10);
      e.checksum = static_cast<uint32_t>(std::strtoul(sum.c_str(), nullptr, 16));
      e.rel = e.rel.substr(a + 10);
    } else if (e.kind != 'd' && e.kind != 'r') {
      return false;
    }
    if (!InsideFolder(e.rel)) return false;
    journal.entries.push_back(std::move(e));
  }
  return true;
}

// `holds`: whether `name` in the folder open as `dir` is a regular file (never through a link)
// of `size` bytes with `checksum`. False with errno set when it could not be looked at or read.
bool Holds(FileSystem& fs, int dir, const std::string& name, uint64_t size, uint32_t checksum, bool& holds) {
  holds = false;
  struct stat st {};
  if (fs.LinkInfoAt(dir, name, &st) != 0) return false;
  if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) != size) return true;
  std::string bytes;
  bool regular = false;
  if (!ReadOwnFile(fs, dir, name, bytes, regular)) return false;
  holds = regular && bytes.size() == size && Crc32c(bytes) == checksum;
  return true;
}

// The refusal of a staging the program did not leave as it is (`what` of `path`): named, left as
// it is, with the step to run again once the user removed it.
Status Foreign(const std::string& app_path, const std::string& path, std::string_view what, std::string_view step) {
  const std::string redo = step.empty() ? std::string("最後の処理") : "「" + std::string(step) + "」";
  return Status::Corruption(path, Shown(path) + std::string(what) +
                                      "、前回中断された書き込みを完了できません。フォルダ " +
                                      Shown(StagingOf(app_path)) + " を削除してから、" + redo + "をやり直して下さい");
}

// A folder of the staging that could not be opened (errno): a link or another object in its
// place is refused by name; anything else is told as the system says it.
Status FolderRefused(const StagingFolder& staging, const std::string& path, std::string_view step) {
  if (errno == ELOOP || errno == ENOTDIR)
    return Foreign(staging.app_path(), path, " がこのプログラムの作ったフォルダではなく（リンクか別のもの）", step);
  return Status::FromErrno("を読めません", path, errno);
}

std::string FolderOf(const std::string& rel) {
  const size_t slash = rel.rfind('/');
  return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

// Whether the staging agrees with its journal: each file to move in is staged as the journal
// has it or is in its place already as it has it. A journal made before its files were staged,
// or a staged file swapped, is no commit to carry out.
Status Agrees(FileSystem& fs, StagingFolder& staging, const Journal& journal) {
  const std::string path = JournalOf(staging.app_path());
  for (const JournalEntry& e : journal.entries) {
    if (e.kind != 'f') continue;
    bool holds = false;
    bool staged = false;
    std::string name;
    const int dir = staging.FolderOfFile(e.rel, name);
    if (dir < 0 && errno != ENOENT) return FolderRefused(staging, staging.StagedPath(FolderOf(e.rel)), journal.step);
    if (dir >= 0) {
      if (!Holds(fs, dir, name, e.size, e.checksum, holds) && errno != ENOENT)
        return Status::FromErrno("を読めません", staging.StagedPath(e.rel), errno);
      if (holds) continue;
      struct stat st {};
      staged = fs.LinkInfoAt(dir, name, &st) == 0 || errno != ENOENT;  // but not as the journal has it
    }
    if (!staged) {
      if (!Holds(fs, staging.app(), e.rel, e.size, e.checksum, holds) && errno != ENOENT)
        return Status::FromErrno("を読めません", staging.app_path() + e.rel, errno);
      if (holds) continue;  // moved in already
    }
    return Foreign(staging.app_path(), path,
                   " がファイル " + Shown(staging.app_path() + e.rel) + " について作業用のフォルダの中身と合わず",
                   journal.step);
  }
  return Status::OK();
}

// The answer of a commit that stays decided after `failed`: the rest is for the next command.
Status LeftDecided(const Status& failed, const std::string& step) {
  return failed.WithDetail(failed.ToString() + "。" + step +
                           "の書き込みは決まっていますが、まだ一部のファイルが置かれていません。残りは、このフォルダで"
                           "次に処理を実行するときに、その初めに行います");
}

// Removes everything in the folder open as `dir`.
bool EmptyFolder(FileSystem& fs, int dir) {
  std::vector<std::string> names;
  if (fs.ListAt(dir, names) != 0) return false;
  for (const std::string& name : names)
    if (!RemoveTree(fs, dir, name)) return false;
  return true;
}

}  // namespace

bool WriteReplacing(FileSystem& fs, int dir, const std::string& name, std::string_view bytes, bool on_disk) {
  const std::string temp = ReplacementPathOf(name);
  (void)fs.RemoveAt(dir, temp, false);
  const int fd = fs.OpenAt(dir, temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes, fs) && (!on_disk || fs.SyncData(fd) == 0);
  int error = errno;
  if (fs.Close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && (fs.RenameAt(dir, temp, dir, name) != 0 || (on_disk && fs.SyncFolderAt(dir) != 0))) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    (void)fs.RemoveAt(dir, temp, false);
    errno = error;
  }
  return ok;
}

bool RemoveTree(FileSystem& fs, int dir, const std::string& name) {
  struct stat st {};
  if (fs.LinkInfoAt(dir, name, &st) != 0) return errno == ENOENT;
  if (S_ISREG(st.st_mode)) return fs.RemoveAt(dir, name, false) == 0 || errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) {
    errno = ELOOP;
    return false;
  }
  const int folder = OpenOwnFolder(fs, dir, name);
  if (folder < 0) return errno == ENOENT;
  const bool emptied = EmptyFolder(fs, folder);
  const int error = errno;
  fs.Close(folder);
  errno = error;
  return emptied && (fs.RemoveAt(dir, name, true) == 0 || errno == ENOENT);
}

Status Decide(FileSystem& fs, StagingFolder& staging, const Journal& journal) {
  // What the journal names is on the disk before the journal is.
  if (Status s = StagingOnDisk(fs, staging.app_path()); !s.ok()) return s;
  if (!WriteReplacing(fs, staging.staging(), std::string(kCommitList), JournalText(journal), /*on_disk=*/true))
    return Status::FromErrno("に書き込めません", staging.StagingPath(), errno);
  return Status::OK();
}

Status CarryOut(FileSystem& fs, StagingFolder& staging, const Journal& journal, size_t* moved) {
  size_t done = 0;
  const int app = staging.app();
  for (const JournalEntry& e : journal.entries) {
    const std::string live = staging.app_path() + e.rel;
    switch (e.kind) {
      case 'd':
        if (fs.MakeFolderAt(app, e.rel, 0755) == 0) ++done;
        else if (errno != EEXIST) return Status::FromErrno("を作れません", live, errno);
        break;
      case 'f': {
        std::string name;
        const int from = staging.FolderOfFile(e.rel, name);
        // Its staged folder gone: moved in already, with the folder's other files.
        if (from < 0 && errno == ENOENT) break;
        if (from < 0) return FolderRefused(staging, staging.StagedPath(FolderOf(e.rel)), journal.step);
        if (fs.RenameAt(from, name, app, e.rel) == 0) {
          ++done;
          break;
        }
        // Moved in already (the folders above it were made first), or refused.
        struct stat st {};
        if (errno == ENOENT && fs.LinkInfoAt(from, name, &st) != 0 && errno == ENOENT) break;
        return Status::FromErrno("を置き換えられません", live, errno);
      }
      default:
        if (fs.RemoveAt(app, e.rel, false) == 0) ++done;
        else if (errno != ENOENT) return Status::FromErrno("を削除できません", live, errno);
        break;
    }
  }
  if (moved) *moved = done;
  // On the disk before the journal may go (also when this pass found everything in place: a
  // power cut may have taken back moves a kill's pass made).
  return EntriesOnDisk(fs, staging.app_path(), journal);
}

Status Clean(FileSystem& fs, StagingFolder& staging) {
  if (fs.RemoveAt(staging.staging(), std::string(kCommitList), false) != 0 && errno != ENOENT)
    return Status::FromErrno("を削除できません", JournalOf(staging.app_path()), errno);
  // The staging emptied through its own descriptor, then its name: a link put in its place is
  // refused, never followed.
  const std::string folder = staging.StagingPath();
  if (!EmptyFolder(fs, staging.staging())) return Status::FromErrno("を削除できません", folder, errno);
  staging.Forget();
  if (fs.RemoveAt(staging.app(), std::string(kStagingFolder), true) != 0 && errno != ENOENT) {
    if (errno == ENOTDIR) errno = ELOOP;
    return Status::FromErrno("を削除できません", folder, errno);
  }
  return Status::OK();
}

Status CommitStaging(FileSystem& fs, StagingFolder& staging, const Journal& journal, CommitState& state) {
  state = CommitState::kStaging;
  Status decided = Decide(fs, staging, journal);
  // A journal in its place whose folder could not be synced is decided all the same, as after a
  // kill there: the next command carries it out.
  struct stat st {};
  const bool in_place = !decided.ok() && fs.LinkInfoAt(staging.staging(), std::string(kCommitList), &st) == 0;
  if (!decided.ok() && !in_place) return decided;
  state = CommitState::kDecided;
  if (in_place) return LeftDecided(decided, journal.step);
  Status carried = CarryOut(fs, staging, journal);
  // Once more: a single refusal of the system part-way is not the end of a decided commit.
  if (!carried.ok()) carried = CarryOut(fs, staging, journal);
  if (!carried.ok()) return LeftDecided(carried, journal.step);
  state = CommitState::kCarriedOut;
  Status cleaned = Clean(fs, staging);
  if (!cleaned.ok()) cleaned = Clean(fs, staging);
  if (!cleaned.ok())
    return cleaned.WithDetail(journal.step + "のファイルはすべて書き込みました。作業用のフォルダ " +
                              Shown(staging.StagingPath()) + " が残っています（" + cleaned.ToString() +
                              "）。このフォルダで次に処理を実行するときに、その初めに削除します");
  state = CommitState::kCleaned;
  return Status::OK();
}

Status RecoverFolder(FileSystem& fs, const std::string& app_path, std::string& completed) {
  completed.clear();
  const std::string folder = StagingOf(app_path);
  StagingFolder staging(fs, app_path);
  bool exists = false;
  if (!staging.Open(exists)) {
    if (exists) return Foreign(app_path, folder, " がこのプログラムの作ったフォルダではなく（リンクか別のもの）", "");
    return Status::FromErrno("を読めません", staging.app() < 0 ? app_path : folder, errno);
  }
  if (exists) {
    const std::string list_path = JournalOf(app_path);
    const std::string list(kCommitList);
    struct stat st {};
    if (fs.LinkInfoAt(staging.staging(), list, &st) == 0) {
      Journal journal;
      std::string text;
      bool regular = false;
      if (!S_ISREG(st.st_mode)) return Foreign(app_path, list_path, " がファイルではなく（リンクか別のもの）", "");
      if (!ReadOwnFile(fs, staging.staging(), list, text, regular))
        return Status::FromErrno("を読めません", list_path, errno);
      if (!regular || !ParseJournal(text, journal)) return Foreign(app_path, list_path, " が壊れていて", journal.step);
      if (staging.FilesFolder("") < 0 && errno != ENOENT)
        return FolderRefused(staging, staging.FilesPath(), journal.step);
      if (Status s = Agrees(fs, staging, journal); !s.ok()) return s;
      size_t moved = 0;
      if (Status s = CarryOut(fs, staging, journal, &moved); !s.ok()) return s;
      if (moved > 0) completed = journal.step.empty() ? std::string("前回の処理") : journal.step;
    } else if (errno != ENOENT) {
      return Status::FromErrno("を読めません", list_path, errno);
    }
    if (Status s = Clean(fs, staging); !s.ok()) return s;
  }
  // The temporary file of the one write the steps make in place, the week's record, left by a
  // kill (every other write is staged). Only that name: a user's own "*.new~" stays.
  const std::string temporary = ReplacementPathOf(app_path + std::string(names::kWeekRecord));
  struct stat st {};
  if (fs.LinkInfo(temporary, &st) == 0 && !S_ISDIR(st.st_mode)) (void)fs.Remove(temporary);
  return Status::OK();
}

}  // namespace radadovur::common
