#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"
#include "common/status.h"

// The folder's list of the files the steps wrote ("FILESTHISWEEKN.txt"): for every file a commit
// moved in, its size and checksum with the step that wrote it. A later step reading such a file
// reads it as that step left it or not at all: a file cut, swapped, emptied or copied from another
// week is refused by name.
namespace radadovur::common {

inline constexpr std::string_view kWrittenFilesList = "FILESTHISWEEKN.txt";
// The line of the week's record ("STEPSTHISWEEKN.txt") that says the folder has a list: every
// commit that writes the record writes the list too. A folder whose record has it and no list
// lost its list; one with no record, or a record without the line, was last written by a build
// that kept none.
inline constexpr std::string_view kListKeptLine = "list FILESTHISWEEKN.txt";

// A file a step wrote, as the commit moved it in.
struct WrittenFile {
  uint64_t size = 0;
  uint32_t checksum = 0;
  std::string step;  // the step's name as the user knows it ("②構造体処理")
  bool operator==(const WrittenFile&) const = default;
};
// By path relative to the program folder.
using WrittenFiles = std::map<std::string, WrittenFile>;

// The folder's list of written files; a damaged one is a failure naming it, and so is a missing
// one where the week's record says there is a list. A missing list the record does not say is
// kept reads as empty.
Status ReadWrittenFiles(FileSystem& fs, const std::string& app_path, WrittenFiles& files);
// The list's text.
std::string WrittenFilesText(const WrittenFiles& files);

// Drops from `files` the entries under `folders` (relative to the program folder, "KAIME") whose
// file names carry a date (yyyymmdd, or yymmdd at the start) seven days or more before the newest
// such date among them: the files of earlier weeks. Other entries stay. The number dropped.
size_t DropEarlierWeeks(WrittenFiles& files, const std::vector<std::string_view>& folders);

}  // namespace radadovur::common
