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

namespace radadovur::common {
namespace {

std::string StagingOf(const std::string& app_path) { return app_path + std::string(kStagingFolder); }
std::string JournalOf(const std::string& app_path) { return StagingOf(app_path) + "/" + std::string(kCommitList); }
std::string StagedOf(const std::string& app_path, const std::string& rel) {
  return StagingOf(app_path) + "/" + std::string(kFilesFolder) + rel;
}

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

// `holds`: whether `path` is a regular file (never through a link) of `size` bytes with
// `checksum`. False with errno set when it could not be looked at or read.
bool Holds(FileSystem& fs, const std::string& path, uint64_t size, uint32_t checksum, bool& holds) {
  holds = false;
  struct stat st {};
  if (fs.LinkInfo(path, &st) != 0) return false;
  if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) != size) return true;
  std::string bytes;
  bool regular = false;
  if (!ReadAll(fs, path, bytes, regular, ReadThrough::kOwn)) return false;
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

// Whether the staging agrees with its journal: each file to move in is staged as the journal
// has it or is in its place already as it has it. A journal made before its files were staged,
// or a staged file swapped, is no commit to carry out.
Status Agrees(FileSystem& fs, const std::string& app_path, const Journal& journal) {
  const std::string path = JournalOf(app_path);
  for (const JournalEntry& e : journal.entries) {
    if (e.kind != 'f') continue;
    bool holds = false;
    const std::string staged = StagedOf(app_path, e.rel);
    if (!Holds(fs, staged, e.size, e.checksum, holds) && errno != ENOENT)
      return Status::FromErrno("を読めません", staged, errno);
    if (holds) continue;
    struct stat st {};
    if (fs.LinkInfo(staged, &st) == 0 || errno != ENOENT) {
      // Staged, but not as the journal has it.
    } else if (!Holds(fs, app_path + e.rel, e.size, e.checksum, holds) && errno != ENOENT) {
      return Status::FromErrno("を読めません", app_path + e.rel, errno);
    } else if (holds) {
      continue;  // moved in already
    }
    return Foreign(app_path, path, " がファイル " + Shown(app_path + e.rel) + " について作業用のフォルダの中身と合わず",
                   journal.step);
  }
  return Status::OK();
}

// A folder of the staging as the steps make it: a folder, never a link to one.
bool RealFolder(FileSystem& fs, const std::string& path, bool& exists) {
  struct stat st {};
  exists = fs.LinkInfo(path, &st) == 0;
  if (!exists) return errno == ENOENT;
  return S_ISDIR(st.st_mode);
}

// The answer of a commit that stays decided after `failed`: the rest is for the next command.
Status LeftDecided(const Status& failed, const std::string& step) {
  return failed.WithDetail(failed.ToString() + "。" + step +
                           "の書き込みは決まっていますが、まだ一部のファイルが置かれていません。残りは、このフォルダで"
                           "次に処理を実行するときに、その初めに行います");
}

}  // namespace

bool WriteReplacing(FileSystem& fs, const std::string& path, std::string_view bytes, bool on_disk) {
  const std::string temp = ReplacementPathOf(path);
  (void)fs.Remove(temp);
  const int fd = fs.Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes, fs) && (!on_disk || fs.SyncData(fd) == 0);
  int error = errno;
  if (fs.Close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  if (ok && (fs.Rename(temp, path) != 0 || (on_disk && fs.SyncFolder(folder.empty() ? "." : folder) != 0))) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    (void)fs.Remove(temp);
    errno = error;
  }
  return ok;
}

bool RemoveTree(FileSystem& fs, const std::string& path) {
  struct stat st {};
  if (fs.LinkInfo(path, &st) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return fs.Remove(path) == 0 || errno == ENOENT;
  std::vector<std::string> names;
  if (fs.List(path, names) != 0) return false;
  for (const std::string& name : names)
    if (!RemoveTree(fs, path + "/" + name)) return false;
  return fs.RemoveFolder(path) == 0 || errno == ENOENT;
}

Status Decide(FileSystem& fs, const std::string& app_path, const Journal& journal) {
  // What the journal names is on the disk before the journal is.
  if (Status s = StagingOnDisk(fs, app_path); !s.ok()) return s;
  if (!WriteReplacing(fs, JournalOf(app_path), JournalText(journal), /*on_disk=*/true))
    return Status::FromErrno("に書き込めません", StagingOf(app_path), errno);
  return Status::OK();
}

Status CarryOut(FileSystem& fs, const std::string& app_path, const Journal& journal, size_t* moved) {
  size_t done = 0;
  for (const JournalEntry& e : journal.entries) {
    const std::string live = app_path + e.rel;
    struct stat st {};
    switch (e.kind) {
      case 'd':
        if (fs.MakeFolder(live, 0755) == 0) ++done;
        else if (errno != EEXIST) return Status::FromErrno("を作れません", live, errno);
        break;
      case 'f': {
        const std::string staged = StagedOf(app_path, e.rel);
        if (fs.Rename(staged, live) == 0) {
          ++done;
          break;
        }
        // Moved in already (the folders above it were made first), or refused.
        if (errno == ENOENT && fs.LinkInfo(staged, &st) != 0 && errno == ENOENT) break;
        return Status::FromErrno("を置き換えられません", live, errno);
      }
      default:
        if (fs.Remove(live) == 0) ++done;
        else if (errno != ENOENT) return Status::FromErrno("を削除できません", live, errno);
        break;
    }
  }
  if (moved) *moved = done;
  // On the disk before the journal may go (also when this pass found everything in place: a
  // power cut may have taken back moves a kill's pass made).
  return EntriesOnDisk(fs, app_path, journal);
}

Status Clean(FileSystem& fs, const std::string& app_path) {
  const std::string journal = JournalOf(app_path);
  if (fs.Remove(journal) != 0 && errno != ENOENT) return Status::FromErrno("を削除できません", journal, errno);
  const std::string folder = StagingOf(app_path);
  if (!RemoveTree(fs, folder)) return Status::FromErrno("を削除できません", folder, errno);
  return Status::OK();
}

Status CommitStaging(FileSystem& fs, const std::string& app_path, const Journal& journal, CommitState& state) {
  state = CommitState::kStaging;
  Status decided = Decide(fs, app_path, journal);
  // A journal in its place whose folder could not be synced is decided all the same, as after a
  // kill there: the next command carries it out.
  struct stat st {};
  const bool in_place = !decided.ok() && fs.LinkInfo(JournalOf(app_path), &st) == 0;
  if (!decided.ok() && !in_place) return decided;
  state = CommitState::kDecided;
  if (in_place) return LeftDecided(decided, journal.step);
  Status carried = CarryOut(fs, app_path, journal);
  // Once more: a single refusal of the system part-way is not the end of a decided commit.
  if (!carried.ok()) carried = CarryOut(fs, app_path, journal);
  if (!carried.ok()) return LeftDecided(carried, journal.step);
  state = CommitState::kCarriedOut;
  Status cleaned = Clean(fs, app_path);
  if (!cleaned.ok()) cleaned = Clean(fs, app_path);
  if (!cleaned.ok())
    return cleaned.WithDetail(journal.step + "のファイルはすべて書き込みました。作業用のフォルダ " +
                              Shown(StagingOf(app_path)) + " が残っています（" + cleaned.ToString() +
                              "）。このフォルダで次に処理を実行するときに、その初めに削除します");
  state = CommitState::kCleaned;
  return Status::OK();
}

Status RecoverFolder(FileSystem& fs, const std::string& app_path, std::string& completed) {
  completed.clear();
  const std::string folder = StagingOf(app_path);
  bool exists = false;
  if (!RealFolder(fs, folder, exists)) {
    if (exists) return Foreign(app_path, folder, " がこのプログラムの作ったフォルダではなく（リンクか別のもの）", "");
    return Status::FromErrno("を読めません", folder, errno);
  }
  if (exists) {
    const std::string list_path = JournalOf(app_path);
    struct stat st {};
    if (fs.LinkInfo(list_path, &st) == 0) {
      Journal journal;
      std::string text;
      bool regular = false;
      if (!S_ISREG(st.st_mode)) return Foreign(app_path, list_path, " がファイルではなく（リンクか別のもの）", "");
      if (!ReadAll(fs, list_path, text, regular, ReadThrough::kOwn))
        return Status::FromErrno("を読めません", list_path, errno);
      if (!regular || !ParseJournal(text, journal)) return Foreign(app_path, list_path, " が壊れていて", journal.step);
      bool files_exist = false;
      const std::string files = folder + "/" + std::string(kFilesFolder.substr(0, kFilesFolder.size() - 1));
      if (!RealFolder(fs, files, files_exist) && files_exist)
        return Foreign(app_path, files, " がこのプログラムの作ったフォルダではなく（リンクか別のもの）", journal.step);
      if (Status s = Agrees(fs, app_path, journal); !s.ok()) return s;
      size_t moved = 0;
      if (Status s = CarryOut(fs, app_path, journal, &moved); !s.ok()) return s;
      if (moved > 0) completed = journal.step.empty() ? std::string("前回の処理") : journal.step;
    } else if (errno != ENOENT) {
      return Status::FromErrno("を読めません", list_path, errno);
    }
    if (Status s = Clean(fs, app_path); !s.ok()) return s;
  }
  // The temporary file of the one write the steps make in place, the week's record, left by a
  // kill (every other write is staged). Only that name: a user's own "*.new~" stays.
  const std::string temporary = ReplacementPathOf(app_path + std::string(names::kWeekRecord));
  struct stat st {};
  if (fs.LinkInfo(temporary, &st) == 0 && !S_ISDIR(st.st_mode)) (void)fs.Remove(temporary);
  return Status::OK();
}

}  // namespace radadovur::common
