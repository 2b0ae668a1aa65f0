#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"
#include "common/status.h"

// The commit of a step's staging (as SQLite commits a transaction): the list of what to move in
// and what to remove ("STAGETHISWEEKN/COMMIT") is written (the commit point), then carried out,
// then the staging is removed. A kill between the two leaves the list, which the next command on
// the folder carries out first (RecoverFolder).
namespace radadovur::common {

inline constexpr std::string_view kStagingFolder = "STAGETHISWEEKN";
inline constexpr std::string_view kCommitList = "COMMIT";
inline constexpr std::string_view kFilesFolder = "files/";

// "<kind>\t<path>" lines; the first names the step.
struct CommitLine {
  char kind;  // 'd' a folder to make, 'f' a file to move in, 'r' a file to remove
  std::string rel;
};

// The list's lines as written; false when it is not a whole list.
bool ParseCommitList(std::string_view text, std::string& step, std::vector<CommitLine>& lines);

// Carries out a commit list; what was done already (a moved file, a removed one) is passed over,
// so that a list is carried out again after a kill or a failure part-way.
Status CarryOut(FileSystem& fs, const std::string& app_path, const std::string& files,
                const std::vector<CommitLine>& lines);

// Writes `bytes` as `path` through a temporary beside it; false with errno set. `on_disk`: the
// bytes synced before the rename and the folder after it, so that once this returns true the file
// is on the disk whatever a power cut takes back (the commit list: disk_order.h).
bool WriteReplacing(FileSystem& fs, const std::string& path, std::string_view bytes, bool on_disk = false);
// Removes a staging folder with everything in it.
bool RemoveTree(FileSystem& fs, const std::string& path);

// The next command on a folder, before anything else: a commit a kill interrupted is carried out
// (`completed` receives the step's name), a staging without its commit cleared. A failure names
// what could not be done; the command must not go on.
Status RecoverFolder(FileSystem& fs, const std::string& app_path, std::string& completed);

}  // namespace radadovur::common
