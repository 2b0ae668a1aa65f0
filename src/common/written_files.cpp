#include "common/written_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/checked_list.h"
#include "common/checksum.h"
#include "common/names.h"
#include "common/regular_file.h"

namespace radadovur::common {
namespace {

constexpr std::string_view kListName = "FILESTHISWEEKN";

Status Damaged(const std::string& path, std::string_view what) {
  return Status::Corruption(path, Shown(path) + std::string(what) + "（各処理が書いたファイルの一覧です）")
      .WithRemedy("①今週開催取得", Status::Redo::kFromStep);
}

// Whether the week's record says the folder has a list. A record that cannot be read is named; one
// that is no file says nothing here (the steps refuse it by name themselves).
Status RecordKeepsList(FileSystem& fs, const std::string& app_path, bool& kept) {
  kept = false;
  const std::string path = app_path + std::string(names::kWeekRecord);
  std::string text;
  bool regular = false;
  if (!ReadAll(fs, path, text, regular, ReadThrough::kOwn))
    return errno == ENOENT ? Status::OK() : Status::FromErrno("を読めません", path, errno);
  kept = regular && text.find("\r\n" + std::string(kListKeptLine) + "\r\n") != std::string::npos;
  return Status::OK();
}

}  // namespace

Status ReadWrittenFiles(FileSystem& fs, const std::string& app_path, WrittenFiles& files) {
  files.clear();
  const std::string path = app_path + std::string(kWrittenFilesList);
  std::string text;
  bool regular = false;
  if (!ReadAll(fs, path, text, regular, ReadThrough::kOwn)) {
    if (errno != ENOENT) return Status::FromErrno("を読めません", path, errno);
    bool kept = false;
    if (Status s = RecordKeepsList(fs, app_path, kept); !s.ok()) return s;
    return kept ? Damaged(path, " がありません") : Status::OK();
  }
  if (!regular) {
    // A folder or another object in the list's place is no list a step could write anew: named
    // as such, to be moved away.
    struct stat st {};
    return Status::FromErrno("を読めません", path, fs.LinkInfo(path, &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : ENXIO);
  }
  std::vector<std::string_view> lines;
  if (!ParseCheckedList(text, kListName, lines)) return Damaged(path, " が壊れています");
  auto damaged = [&] {
    files.clear();
    return Damaged(path, " が壊れています");
  };
  for (const std::string_view view : lines) {
    const std::string line(view);
    // <size>\t<checksum>\t<step>\t<path>
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    const size_t c = b == std::string::npos ? b : line.find('\t', b + 1);
    if (c == std::string::npos || c + 1 >= line.size() || b - a != 9) return damaged();
    WrittenFile file;
    char* stop = nullptr;
    const std::string size = line.substr(0, a);
    file.size = std::strtoull(size.c_str(), &stop, 10);
    if (size.empty() || *stop != '\0') return damaged();
    const std::string sum = line.substr(a + 1, 8);
    file.checksum = static_cast<uint32_t>(std::strtoul(sum.c_str(), &stop, 16));
    if (*stop != '\0') return damaged();
    file.step = line.substr(b + 1, c - b - 1);
    if (!files.emplace(line.substr(c + 1), std::move(file)).second) return damaged();
  }
  return Status::OK();
}

std::string WrittenFilesText(const WrittenFiles& files) {
  std::vector<std::string> lines;
  for (const auto& [rel, file] : files)
    lines.push_back(std::to_string(file.size) + "\t" + ChecksumText(file.checksum) + "\t" + file.step + "\t" + rel);
  return CheckedListText(kListName, lines);
}

}  // namespace radadovur::common
