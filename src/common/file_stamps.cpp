/*
 * Takes the inode, size and nanosecond modification time of each regular file directly inside
 * given folders, so that maps taken before and after a run can be compared by ChangedFiles into
 * per-folder counts of new or changed files.
 */
#include "common/file_stamps.h"

#include <sys/stat.h>

#include <vector>

#include "common/file_system.h"

namespace radadovur::common {

std::map<std::string, FileStamp> StampFiles(const std::string& app_path, const std::vector<std::string_view>& folders) {
  std::map<std::string, FileStamp> stamps;
  for (const std::string_view folder : folders) {
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    std::vector<std::string> entries;
    (void)Fs().List(app_path + prefix, entries);  // a folder that cannot be listed has nothing to count
    for (const std::string& entry : entries) {
      const std::string name = prefix + entry;
      struct stat st {};
      // lstat judges a link as itself, so links are skipped as not regular, as is an entry gone
      // since the listing.
      if (Fs().LinkInfo(app_path + name, &st) != 0 || !S_ISREG(st.st_mode)) continue;
      stamps[name] = {static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
                      static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
  }
  return stamps;
}

std::vector<std::pair<std::string, size_t>> ChangedFiles(const std::map<std::string, FileStamp>& before,
                                                         const std::map<std::string, FileStamp>& after,
                                                         const std::vector<std::string_view>& folders) {
  std::map<std::string, size_t> by_folder;
  for (const auto& [name, stamp] : after) {
    const auto was = before.find(name);
    // Only names in `after` are looked at, so a removed file is counted nowhere.
    if (was != before.end() && was->second == stamp) continue;
    const size_t slash = name.rfind('/');
    // Names without a slash belong to the program folder, key "".
    ++by_folder[slash == std::string::npos ? std::string() : name.substr(0, slash)];
  }
  std::vector<std::pair<std::string, size_t>> changed;
  for (const std::string_view folder : folders)
    if (const auto it = by_folder.find(std::string(folder)); it != by_folder.end()) changed.emplace_back(*it);
  return changed;
}

}  // namespace radadovur::common
