#include "common/commit_journal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "common/disk_order.h"
#include "common/regular_file.h"

namespace radadovur::common {

bool WriteReplacing(FileSystem& fs, const std::string& path, std::string_view bytes, bool on_disk) {
  const std::string temp = path + ".new~";
  (void)fs.Remove(temp);
  const int fd = fs.Open(temp, O_WRONLY | O_CREAT | O_EXCL, 0644);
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

bool ParseCommitList(std::string_view text, std::string& step, std::vector<CommitLine>& lines) {
  lines.clear();
  size_t at = 0;
  bool first = true;
  bool ended = false;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (first) {
      if (line.substr(0, 5) != "step\t") return false;
      step = std::string(line.substr(5));
      first = false;
      continue;
    }
    if (line == "end") {
      ended = true;
      break;
    }
    if (line.size() < 3 || line[1] != '\t' || (line[0] != 'd' && line[0] != 'f' && line[0] != 'r')) return false;
    const std::string_view rel = line.substr(2);
    if (rel.find("..") != std::string_view::npos || rel.front() == '/') return false;
    lines.push_back({line[0], std::string(rel)});
  }
  return ended && at == text.size();
}

Status CarryOut(FileSystem& fs, const std::string& app_path, const std::string& files,
                const std::vector<CommitLine>& lines) {
  for (const CommitLine& line : lines) {
    const std::string live = app_path + line.rel;
    struct stat st {};
    switch (line.kind) {
      case 'd':
        if (fs.MakeFolder(live, 0755) != 0 && errno != EEXIST) return Status::FromErrno("を作れません", live, errno);
        break;
      case 'f':
        if (fs.Rename(files + line.rel, live) == 0) break;
        // Moved in already (the folders above it were made first), or refused.
        if (errno == ENOENT && fs.LinkInfo(files + line.rel, &st) != 0 && errno == ENOENT) break;
        return Status::FromErrno("を置き換えられません", live, errno);
      default:
        if (fs.Remove(live) != 0 && errno != ENOENT) return Status::FromErrno("を削除できません", live, errno);
        break;
    }
  }
  return Status::OK();
}

Status RecoverFolder(FileSystem& fs, const std::string& app_path, std::string& completed) {
  completed.clear();
  const std::string folder = app_path + std::string(kStagingFolder);
  const std::string list_path = folder + "/" + std::string(kCommitList);
  std::string text;
  bool regular = false;
  if (ReadAll(fs, list_path, text, regular)) {
    std::string step;
    std::vector<CommitLine> lines;
    if (!regular || !ParseCommitList(text, step, lines))
      return Status::Corruption(list_path, Shown(list_path) +
                                               " が壊れていて、前回中断された書き込みを完了できません。フォルダ " +
                                               Shown(folder) + " を削除してから、最後の処理をやり直して下さい");
    if (Status s = CarryOutOnDisk(fs, app_path, folder + "/" + std::string(kFilesFolder), lines); !s.ok()) return s;
    completed = step.empty() ? std::string("前回の処理") : step;
  } else if (errno != ENOENT) {
    return Status::FromErrno("を読めません", list_path, errno);
  }
  if (!RemoveTree(fs, folder)) return Status::FromErrno("を削除できません", folder, errno);
  // The temporary file of a write the steps make in place (the week's record), left by a kill.
  const std::string temporary = ReplacementPathOf("");
  std::vector<std::string> names;
  if (fs.List(app_path, names) == 0)
    for (const std::string& name : names) {
      struct stat st {};
      if (name.size() > temporary.size() && name.ends_with(temporary) && fs.LinkInfo(app_path + name, &st) == 0 &&
          !S_ISDIR(st.st_mode))
        (void)fs.Remove(app_path + name);
    }
  return Status::OK();
}

}  // namespace radadovur::common
