#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a run wrote into some folders of the program folder: the files' stamps (inode, size and
// modification time) before and after it. A file the run replaced through a temporary file has a
// new inode, a file it wrote in place a new time or size, a new file no stamp before.
namespace radadovur::common {

struct FileStamp {
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The regular files directly in each of `folders` (relative to `app_path`, "" for the program
// folder itself), by their names relative to `app_path`. A folder that cannot be listed gives none.
std::map<std::string, FileStamp> StampFiles(const std::string& app_path, const std::vector<std::string_view>& folders);

// For each of `folders` in order, how many of its files are new or changed in `after`; folders
// without such files are left out.
std::vector<std::pair<std::string, size_t>> ChangedFiles(const std::map<std::string, FileStamp>& before,
                                                         const std::map<std::string, FileStamp>& after,
                                                         const std::vector<std::string_view>& folders);

}  // namespace radadovur::common
