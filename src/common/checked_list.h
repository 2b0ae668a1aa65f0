#pragma once
#include <string>
#include <string_view>
#include <vector>

// A list the program keeps of its own bookkeeping (the commit's journal, the list of written
// files) that checks itself, as LevelDB's log records and SQLite's journal header do: a header
// line "<name>\t<version>\t<lines>\t<CRC-32C of the lines>", the lines, and an end line "end". A
// list cut, emptied, edited or with a line removed does not check.
namespace radadovur::common {

// The list's text.
std::string CheckedListText(std::string_view name, const std::vector<std::string>& lines);
// The lines of a list that checks; false when it does not (another name or version included).
bool ParseCheckedList(std::string_view text, std::string_view name, std::vector<std::string_view>& lines);

}  // namespace radadovur::common
