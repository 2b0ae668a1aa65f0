#include "common/written_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/checked_list.h"
#include "common/checksum.h"
#include "common/regular_file.h"

namespace radadovur::common {
namespace {

constexpr std::string_view kListName = "FILESTHISWEEKN";

Status Damaged(const std::string& path, std::string_view what) {
  return Status::Corruption(path, Shown(path) + std::string(what) + "（各処理が書いたファイルの一覧です）")
      .WithRemedy("①今週開催取得", Status::Redo::kFromStep);
}

}  // namespace

Status ReadWrittenFiles(FileSystem& fs, const std::string& app_path, WrittenFiles& files) {
  files.clear();
  const std::string path = app_path + std::string(kWrittenFilesList);
  std::string text;
  bool regular = false;
  if (!ReadAll(fs, path, text, regular, ReadThrough::kOwn)) {
    if (errno == ENOENT) return Status::OK();
    return Status::FromErrno("を読めません", path, errno);
  }
  std::vector<std::string_view> lines;
  if (!regular || !ParseCheckedList(text, kListName, lines)) return Damaged(path, " が壊れています");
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
