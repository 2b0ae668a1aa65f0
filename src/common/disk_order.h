#pragma once
#include <string>

#include "common/commit_journal.h"
#include "common/file_system.h"
#include "common/status.h"

// Order on the disk for the commit's transitions (commit_journal.h). A kill leaves what the
// calls before it did; a power cut may also lose what was written but not yet synced, and bring
// back names made, renamed or removed in a folder not synced since. So the commit syncs at three
// points: the staging whole (every staged file's bytes, every staging folder's entries, the
// staging's own entry) before `Decide` writes the journal; the journal, its bytes and then its
// folder, before the first move (`WriteReplacing`'s `on_disk`); and, at the end of `CarryOut`,
// every folder the moves changed, the program folder last (the week's record with its "done" and
// the list of written files), so that `Clean` removes the journal only once what it names is on
// the disk. A kill sees none of it: the calls are the same.
namespace radadovur::common {

// Everything staged on the disk: one syncfs of the program folder's file system, which costs
// less than a sync of each staged file and folder (bench/commit_sync_bench.cpp).
Status StagingOnDisk(FileSystem& fs, const std::string& app_path);

// Every folder that received an entry of `journal` synced, deepest first and the program folder
// last.
Status EntriesOnDisk(FileSystem& fs, const std::string& app_path, const Journal& journal);

}  // namespace radadovur::common
