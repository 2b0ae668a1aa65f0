#pragma once
#include <string>
#include <vector>

#include "common/commit_journal.h"
#include "common/file_system.h"
#include "common/status.h"

// Order on the disk for the commit. A kill leaves what the calls before it did; a power cut may
// also lose what was written but not yet synced, and bring back names made, renamed or removed
// in a folder not synced since. So the commit syncs at three points: the staging whole (every
// staged file's bytes, every staging folder's entries, the staging's own entry) before the list
// is written; the list, its bytes and then its name, before the first move; and every folder
// the moves changed, the program folder last (the week's record with its "done" and the list of
// written files), before the list is removed. A kill sees none of it: the calls are the same.
// (The list itself: WriteReplacing's `on_disk`.)
namespace radadovur::common {

// Everything staged on the disk: one syncfs of the program folder's file system, which costs
// less than a sync of each staged file and folder (bench/commit_sync_bench.cpp).
Status StagingOnDisk(FileSystem& fs, const std::string& app_path);

// Carries out a decided list (CarryOut) and syncs every folder it changed, deepest first and the
// program folder last: once this returns OK, the staging may go.
Status CarryOutOnDisk(FileSystem& fs, const std::string& app_path, const std::string& files,
                      const std::vector<CommitLine>& lines);

}  // namespace radadovur::common
