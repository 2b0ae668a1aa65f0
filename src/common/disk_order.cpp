#include "common/disk_order.h"

#include <algorithm>
#include <cerrno>
#include <set>

namespace radadovur::common {
namespace {

std::string Folder(const std::string& path) { return path.empty() ? "." : path; }

// The folders a carry-out of `lines` changed, deepest first and the program folder last.
std::vector<std::string> ChangedFolders(const std::string& app_path, const std::vector<CommitLine>& lines) {
  std::set<std::string> folders;
  for (const CommitLine& line : lines) {
    const size_t slash = line.rel.rfind('/');
    folders.insert(slash == std::string::npos ? std::string() : line.rel.substr(0, slash));
  }
  std::vector<std::string> order(folders.begin(), folders.end());
  std::stable_sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
    const auto depth = [](const std::string& rel) {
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

Status CarryOutOnDisk(FileSystem& fs, const std::string& app_path, const std::string& files,
                      const std::vector<CommitLine>& lines) {
  if (Status s = CarryOut(fs, app_path, files, lines); !s.ok()) return s;
  for (const std::string& folder : ChangedFolders(app_path, lines))
    if (fs.SyncFolder(folder) != 0) return Status::FromErrno("をディスクに書き込めません", folder, errno);
  return Status::OK();
}

}  // namespace radadovur::common
