/*
 * Thin wrappers over Env for whole-file reads and atomic writes, plus a writer of quoted lines, a
 * reader of comma-separated items and a builder of one such line. ReadFileOrEmpty builds on
 * ReadWholeFile, and WriteQuotedLines checks every value before any byte reaches WriteAtomic.
 * CsvItemReader keeps a position in its text and whether the last item ended a line. CsvLine puts
 * commas between items and adds CR LF only in Str.
 */
#include "common/text_file.h"

#include <cstring>

#include "common/convert.h"
#include "common/env.h"
#include "common/line_items.h"

namespace radadovur::common {
Status ReadWholeFile(const Env& env, const std::string& path, std::string& bytes) {
  StatusOr<std::string> read = env.ReadWhole(path);
  bytes = std::move(read).value();
  return read.status();
}

Status ReadFileOrEmpty(const Env& env, const std::string& path, std::string& bytes) {
  Status status = ReadWholeFile(env, path, bytes);
  // Only NotFound is forgiven; any other failure still comes back as it is.
  return status.IsNotFound() ? Status::OK() : status;
}

StatusOr<std::string> ReadWholeFile(const Env& env, const std::string& path) { return env.ReadWhole(path); }

Status WriteFileAtomic(const Env& env, const std::string& path, std::string_view bytes) {
  return env.WriteAtomic(path, bytes);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  for (const TextLine& line : LinesOf(text)) lines.emplace_back(line.text);
  return lines;
}

std::string QuotedLine(std::string_view value) {
  std::string line;
  // Room for the value, its two quotes and CR LF.
  line.reserve(value.size() + 4);
  line += '"';
  line += value;
  line += "\"\r\n";
  return line;
}

bool QuotableValue(std::string_view value) { return value.find_first_of("\"\r\n") == std::string_view::npos; }

Status WriteQuotedLines(const Env& env, const std::string& path, const std::vector<std::string>& values) {
  std::string bytes;
  for (const auto& v : values) {
    // A quote or a line end would read back as other values: nothing is written.
    if (!QuotableValue(v))
      return Status::InvalidArgument(
          path, Shown(path) + " に書き込めません（値 \"" + Shown(v) + "\" は引用符の行に入りません）");
    bytes += QuotedLine(v);
  }
  return env.WriteAtomic(path, bytes);
}

bool CsvItemReader::AtEnd() {
  // Line ends are skipped only when the last item ended its line, so after a trailing comma the
  // empty last item is still read.
  if (line_start_)
    while (pos_ < text_.size() && (text_[pos_] == '\r' || text_[pos_] == '\n')) ++pos_;
  return pos_ >= text_.size();
}

bool CsvItemReader::Next(std::string_view& item) {
  if (AtEnd()) return false;
  const std::string_view all(text_);
  const auto separator = [&](char c) { return c == ',' || c == '\r' || c == '\n'; };
  while (pos_ < all.size() && (all[pos_] == ' ' || all[pos_] == '\t')) ++pos_;
  // A quoted item runs to its closing quote, or to the end of the text when there is none: for
  // `"x" y,z` the item is x, and the ` y` is passed over.
  if (pos_ < all.size() && all[pos_] == '"') {
    size_t close = all.find('"', pos_ + 1);
    if (close == std::string_view::npos) close = all.size();
    item = all.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close < all.size() ? close + 1 : close;
    // Anything up to the separator after a quoted item is dropped.
    while (pos_ < all.size() && !separator(all[pos_])) ++pos_;
  } else {
    const size_t start = pos_;
    while (pos_ < all.size() && !separator(all[pos_])) ++pos_;
    item = all.substr(start, pos_ - start);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
  }
  // After a comma an item is due even when the line ends first.
  line_start_ = pos_ >= all.size() || all[pos_] != ',';
  if (pos_ < all.size() && all[pos_] == ',') ++pos_;
  return true;
}

bool CsvItemReader::Next(std::string& item) {
  std::string_view view;
  if (!Next(view)) return false;
  item.assign(view);
  return true;
}

void CsvLine::Sep() {
  // The first item gets no comma in front of it.
  if (!first_) line_ += ',';
  first_ = false;
}
CsvLine& CsvLine::Text(std::string_view value) {
  Sep();
  line_ += '"';
  line_ += value;
  line_ += '"';
  return *this;
}
CsvLine& CsvLine::Number(double value) {
  Sep();
  line_ += NumberText(value, Precision::Double);
  return *this;
}
CsvLine& CsvLine::Number(float value) {
  Sep();
  line_ += NumberText(value);
  return *this;
}
CsvLine& CsvLine::Whole(long long value) {
  Sep();
  line_ += std::to_string(value);
  return *this;
}

}  // namespace radadovur::common
