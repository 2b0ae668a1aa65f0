#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"
#include "common/staging_folder.h"
#include "common/status.h"

// The commit of a step's staging (as SQLite commits a transaction), one state machine:
//   staging     the step's files are in "STAGETHISWEEKN/files/" only; dropping the staging leaves
//               the folder as it was;
//   decided     the journal "STAGETHISWEEKN/COMMIT" is written: what to make, move in and
//               remove, each moved file with its size and checksum. From here nothing undoes
//               the commit, in this process or the next: what is not yet in goes in at the
//               next command on the folder (RecoverFolder);
//   carried out every file is in its place (the week's record last, so that its "done" says it);
//   cleaned     the journal and the staging are gone.
// Each transition is one function below. Every one of them reaches the staging through its
// descriptors (staging_folder.h), never by its path.
namespace radadovur::common {

inline constexpr std::string_view kStagingFolder = "STAGETHISWEEKN";
inline constexpr std::string_view kCommitList = "COMMIT";
inline constexpr std::string_view kFilesFolder = "files/";

enum class CommitState { kStaging, kDecided, kCarriedOut, kCleaned };

// One line of the journal.
struct JournalEntry {
  char kind;  // 'd' a folder to make, 'f' a file to move in, 'r' a file to remove
  std::string rel;
  uint64_t size = 0;  // of a file to move in, as staged
  uint32_t checksum = 0;
};
struct Journal {
  std::string step;                   // the step's name as the user knows it
  std::vector<JournalEntry> entries;  // in the order they are carried out
};

// staging → decided: the staging put on the disk, then the journal written through a temporary,
// synced, renamed into place and its folder synced (disk_order.h). Not OK: still staging, unless
// the journal is in its place already (its folder's sync failed), which is decided.
Status Decide(FileSystem& fs, StagingFolder& staging, const Journal& journal);
// decided → carried out. What was done already (a moved file, a removed one) is passed over, so
// that a journal is carried out again after a kill or a failure part-way; `moved` (when given)
// counts what this pass changed. OK once every folder that received an entry is synced.
Status CarryOut(FileSystem& fs, StagingFolder& staging, const Journal& journal, size_t* moved = nullptr);
// carried out → cleaned: the journal first (once it is gone nothing is left to redo), then the
// staging. A link or another object put in the staging is refused, never followed.
Status Clean(FileSystem& fs, StagingFolder& staging);
// A step's commit from its staging: decided, carried out (tried twice), cleaned (tried twice).
// `state` is where the commit stands after it; a failure says what it is for that state.
Status CommitStaging(FileSystem& fs, StagingFolder& staging, const Journal& journal, CommitState& state);

// Writes `bytes` as `name` in the folder open as `dir` through a temporary beside it; false with
// errno set. `on_disk`: the bytes synced before the rename and the folder after it, so that once
// this returns true the file is on the disk whatever a power cut takes back (the journal:
// disk_order.h).
bool WriteReplacing(FileSystem& fs, int dir, const std::string& name, std::string_view bytes, bool on_disk = false);
// Removes `name` in the folder open as `dir`, a folder of the staging with everything in it.
// False with errno set; ELOOP for a link or another object that is neither a file nor a folder,
// which is left as it is (nothing but the steps makes anything in the staging).
bool RemoveTree(FileSystem& fs, int dir, const std::string& name);

// The next command on a folder, before anything else: a commit a kill or a failure left decided
// is carried out (`completed` receives the step's name when anything was still to move in), a
// staging without its journal cleared. A staging that is not the program's own (a link, a
// journal that does not check or does not agree with the staged files) is refused by name and
// left as it is. A failure names what could not be done; the command must not go on.
Status RecoverFolder(FileSystem& fs, const std::string& app_path, std::string& completed);

}  // namespace radadovur::common
