/*
 * Makes the commit's writes reach the disk: one file-system sync for the staging, then one sync
 * for each folder a journal's entries touched, deepest first, with the program folder last.
 */
#include "common/disk_order.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <vector>

namespace radadovur::common {
namespace {

// An empty program path means the current folder.
std::string Folder(const std::string& path) { return path.empty() ? "." : path; }

// The folders the entries of `journal` change, deepest first and the program folder last.
std::vector<std::string> ChangedFolders(const std::string& app_path, const Journal& journal) {
  std::set<std::string> folders;
  for (const JournalEntry& e : journal.entries) {
    const size_t slash = e.rel.rfind('/');
    // "KAIME/1.txt" gives the folder "KAIME"; a bare name gives "", the program folder itself.
    folders.insert(slash == std::string::npos ? std::string() : e.rel.substr(0, slash));
  }
  std::vector<std::string> order(folders.begin(), folders.end());
  std::stable_sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
    const auto depth = [](const std::string& rel) {
      // The program folder gets depth -1 so it sorts after top-level folders: "A/B" (1), then "A"
      // (0), then "" (-1).
      return rel.empty() ? -1 : std::count(rel.begin(), rel.end(), '/');
    };
    return depth(a) > depth(b);
  });
  for (std::string& folder : order) folder = Folder(app_path + folder);
  return order;
}

}  // namespace

Status StagingOnDisk(FileSystem& fs, const std::string& app_path) {
  if (fs.SyncFileSystem(Folder(app_path)) != 0)
    return Status::FromErrno("をディスクに書き込めません", app_path + std::string(kStagingFolder), errno);
  return Status::OK();
}

Status EntriesOnDisk(FileSystem& fs, const std::string& app_path, const Journal& journal) {
  for (const std::string& folder : ChangedFolders(app_path, journal))
    if (fs.SyncFolder(folder) != 0) return Status::FromErrno("をディスクに書き込めません", folder, errno);
  return Status::OK();
}

}  // namespace radadovur::common
