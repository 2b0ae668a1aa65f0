/*
 * Writes and reads a self-checking list. CheckedListText joins the lines with newlines, prefixes a
 * header of name, kVersion, line count and the body's CRC-32C, and appends kEnd. ParseCheckedList
 * accepts the text only when every part matches, and its lines are views into `text`, valid only
 * while that text lives.
 */
#include "common/checked_list.h"

#include <cstdio>
#include <cstdlib>

#include "common/checksum.h"

namespace radadovur::common {
namespace {

constexpr std::string_view kVersion = "1";
constexpr std::string_view kEnd = "end\n";

}  // namespace

std::string CheckedListText(std::string_view name, const std::vector<std::string>& lines) {
  std::string body;
  for (const std::string& line : lines) body += line + "\n";
  return std::string(name) + "\t" + std::string(kVersion) + "\t" + std::to_string(lines.size()) + "\t" +
         ChecksumText(Crc32c(body)) + "\n" + body + std::string(kEnd);
}

bool ParseCheckedList(std::string_view text, std::string_view name, std::vector<std::string_view>& lines) {
  lines.clear();
  const size_t header_end = text.find('\n');
  if (header_end == std::string_view::npos || !text.ends_with(kEnd)) return false;
  const std::string header(text.substr(0, header_end));
  const std::string prefix = std::string(name) + "\t" + std::string(kVersion) + "\t";
  if (header.compare(0, prefix.size(), prefix) != 0) return false;
  // "<lines>\t<8 hex digits>"
  const size_t tab = header.find('\t', prefix.size());
  // The count needs at least one digit and the sum exactly eight characters. For
  // "log\t1\t2\t0123abcd", the prefix "log\t1\t" has length 6, the tab is at 7, and the header is
  // 16 = 7 + 9 long.
  if (tab == std::string::npos || tab == prefix.size() || header.size() != tab + 9) return false;
  char* stop = nullptr;
  const std::string count_text = header.substr(prefix.size(), tab - prefix.size());
  if (count_text.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long long count = std::strtoull(count_text.c_str(), &stop, 10);
  const std::string sum_text = header.substr(tab + 1);
  if (sum_text.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
  const uint32_t sum = static_cast<uint32_t>(std::strtoul(sum_text.c_str(), &stop, 16));
  if (text.size() < header_end + 1 + kEnd.size()) return false;
  const std::string_view body = text.substr(header_end + 1, text.size() - header_end - 1 - kEnd.size());
  if (Crc32c(body) != sum) return false;
  // Each line must end in a newline, so the lines are exactly those CheckedListText joined, and
  // their number is then compared with the header's count.
  for (size_t at = 0; at < body.size();) {
    const size_t end = body.find('\n', at);
    if (end == std::string_view::npos) return false;
    lines.push_back(body.substr(at, end - at));
    at = end + 1;
  }
  return lines.size() == count;
}

}  // namespace radadovur::common
