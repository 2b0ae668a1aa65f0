#include "common/written_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "common/checked_list.h"
#include "common/checksum.h"
#include "common/convert.h"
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

// The day number of the date a file's name carries: its first run of digits, yyyymmdd when it
// is eight or more long and starts with "20", 20yymmdd when it is six long and starts the name.
std::optional<int64_t> DayInName(std::string_view name) {
  const size_t from = name.find_first_of("0123456789");
  if (from == std::string_view::npos) return std::nullopt;
  const size_t to = std::min(name.find_first_not_of("0123456789", from), name.size());
  std::string digits(name.substr(from, to - from));
  if (digits.size() == 6 && from == 0) digits = "20" + digits;
  else if (digits.size() < 8 || !digits.starts_with("20")) return std::nullopt;
  return DayNumber(digits.substr(0, 8));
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

size_t DropEarlierWeeks(WrittenFiles& files, const std::vector<std::string_view>& folders) {
  std::vector<std::pair<WrittenFiles::iterator, int64_t>> dated;
  std::optional<int64_t> newest;
  for (auto it = files.begin(); it != files.end(); ++it) {
    const size_t slash = it->first.find('/');
    if (slash == std::string::npos || it->first.find('/', slash + 1) != std::string::npos) continue;
    const std::string_view folder = std::string_view(it->first).substr(0, slash);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) continue;
    const std::optional<int64_t> day = DayInName(std::string_view(it->first).substr(slash + 1));
    if (!day) continue;
    dated.emplace_back(it, *day);
    if (!newest || *day > *newest) newest = day;
  }
  size_t dropped = 0;
  for (const auto& [it, day] : dated) {
    if (day > *newest - 7) continue;
    files.erase(it);
    ++dropped;
  }
  return dropped;
}

}  // namespace radadovur::common
