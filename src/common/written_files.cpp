#include "common/written_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/regular_file.h"

namespace radadovur::common {
namespace {

std::string Hex(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

}  // namespace

Status ReadWrittenFiles(FileSystem& fs, const std::string& app_path, WrittenFiles& files) {
  files.clear();
  const std::string path = app_path + std::string(kWrittenFilesList);
  std::string text;
  bool regular = false;
  if (!ReadAll(fs, path, text, regular)) {
    if (errno == ENOENT) return Status::OK();
    return Status::FromErrno("を読めません", path, errno);
  }
  auto damaged = [&] {
    files.clear();
    return Status::Corruption(path, Shown(path) + " が壊れています（各処理が書いたファイルの一覧です）")
        .WithRemedy("①今週開催取得", Status::Redo::kFromStep);
  };
  if (!regular) return damaged();
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return damaged();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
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
  std::string text;
  for (const auto& [rel, file] : files)
    text += std::to_string(file.size) + "\t" + Hex(file.checksum) + "\t" + file.step + "\t" + rel + "\n";
  return text;
}

}  // namespace radadovur::common
