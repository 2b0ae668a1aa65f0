// The power cut of the tests' file system: what was synced stays, the rest goes back.
#include <fcntl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/env.h"
#include "common/file_system.h"
#include "common/text_file.h"
#include "support/fault_file_system.h"
#include "support/temp_folder.h"

namespace radadovur::testing {
namespace {

using NeverSynced = UnsyncedDisk::NeverSynced;

// One scenario: the changes run through the fault file system once the cut is armed, what a file's
// never-synced bytes become at the cut, and what must be on disk once CutNow has run.
struct Case {
  const char* name;
  // Changes made through the fault file system on a folder holding "old.txt" ("old") and an
  // empty "sub/"; then the cut.
  void (*change)(common::FileSystem& fs, const std::string& dir);
  // kEmpty leaves a never-synced file empty, while kGarbage leaves its size with other bytes; the
  // first two cases make the same change and differ only in this mode.
  NeverSynced mode;
  // The files after the cut, "<name>=<bytes>" ("<name>=#N": N bytes, none of them the written
  // ones), and those gone.
  std::vector<std::string> there;
  std::vector<std::string> gone;
};

// Opens with truncation, writes every byte, syncs the file's data only when asked, then closes; a
// failing call ends this helper with a fatal failure. Syncing the data does not sync the folder's
// entry for the file, which the third case relies on.
void Write(common::FileSystem& fs, const std::string& path, const std::string& bytes, bool sync) {
  const int fd = fs.Open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(common::WriteAll(fd, bytes, fs));
  if (sync) {
    ASSERT_EQ(fs.SyncData(fd), 0);
  }
  ASSERT_EQ(fs.Close(fd), 0);
}

const Case kCases[] = {
    {"new file, its folder synced, its bytes not: empty",
     [](common::FileSystem& fs, const std::string& dir) {
       // Only the folder is synced, so the entry for new.txt survives the cut but its bytes do
       // not.
       Write(fs, dir + "new.txt", "new bytes", false);
       fs.SyncFolder(dir);
     },
     NeverSynced::kEmpty,
     {"new.txt=", "old.txt=old"},
     {}},
    {"the same in the second mode: garbage of its size",
     [](common::FileSystem& fs, const std::string& dir) {
       Write(fs, dir + "new.txt", "new bytes", false);
       fs.SyncFolder(dir);
     },
     NeverSynced::kGarbage,
     {"new.txt=#9"},
     {}},
    {"new file synced, its folder not: gone",
     [](common::FileSystem& fs, const std::string& dir) { Write(fs, dir + "new.txt", "new bytes", true); },
     NeverSynced::kEmpty,
     {"old.txt=old"},
     {"new.txt"}},
    {"replaced through a temporary, nothing synced: the old bytes",
     [](common::FileSystem& fs, const std::string& dir) {
       // Neither the temporary's bytes nor the folder were synced, so the cut undoes the rename
       // and drops the temporary, and old.txt keeps "old".
       Write(fs, dir + "old.txt.new~", "replaced", false);
       fs.Rename(dir + "old.txt.new~", dir + "old.txt");
     },
     NeverSynced::kGarbage,
     {"old.txt=old"},
     {"old.txt.new~"}},
    {"replaced, the temporary synced and then the folder: the new bytes",
     [](common::FileSystem& fs, const std::string& dir) {
       // The temporary's data is synced before the rename and the folder after it; this order is
       // what lets the replacement survive the cut.
       Write(fs, dir + "old.txt.new~", "replaced", true);
       fs.Rename(dir + "old.txt.new~", dir + "old.txt");
       fs.SyncFolder(dir);
     },
     NeverSynced::kEmpty,
     {"old.txt=replaced"},
     {"old.txt.new~"}},
    {"rewritten in place, not synced: the old bytes",
     [](common::FileSystem& fs, const std::string& dir) { Write(fs, dir + "old.txt", "rewritten", false); },
     NeverSynced::kEmpty,
     {"old.txt=old"},
     {}},
    {"removed, its folder not synced: back",
     [](common::FileSystem& fs, const std::string& dir) { fs.Remove(dir + "old.txt"); },
     NeverSynced::kEmpty,
     {"old.txt=old"},
     {}},
    {"moved into a folder made since, that folder synced but not the one above it: back where it was",
     [](common::FileSystem& fs, const std::string& dir) {
       // Syncing sub/made keeps nothing of the entry for sub/made in sub/ or of the rename out of
       // dir, so old.txt comes back and sub/made is gone.
       fs.MakeFolder(dir + "sub/made", 0755);
       fs.Rename(dir + "old.txt", dir + "sub/made/old.txt");
       fs.SyncFolder(dir + "sub/made");
     },
     NeverSynced::kEmpty,
     {"old.txt=old"},
     {"sub/made"}},
    {"the file system synced: everything stays",
     [](common::FileSystem& fs, const std::string& dir) {
       Write(fs, dir + "sub/new.txt", "new bytes", false);
       fs.Remove(dir + "old.txt");
       fs.SyncFileSystem(dir);
     },
     NeverSynced::kGarbage,
     {"sub/new.txt=new bytes"},
     {"old.txt"}},
};

TEST(UnsyncedDisk, APowerCutKeepsWhatWasSyncedAndTakesBackTheRest) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolder temp("unsynced_disk");
    const std::string dir = temp.path() + "/";
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir + "old.txt", "old").ok());
    ASSERT_TRUE(common::SystemEnv().MakeFolders(dir + "sub").ok());
    FaultFileSystem fs(common::SystemFileSystem());
    // The call number given is the largest uint64_t, and the cut itself is taken by CutNow after
    // the changes.
    fs.ArmPowerCut(~uint64_t{0}, c.mode);
    c.change(fs, dir);
    // The test takes an empty result as a cut that went through.
    EXPECT_EQ(fs.CutNow(), "");
    for (const std::string& there : c.there) {
      // Each entry splits at its first '='. A value starting with '#' checks a length only:
      // "new.txt=#9" wants 9 bytes, the size of "new bytes", that are not "new bytes".
      const size_t eq = there.find('=');
      const auto bytes = common::ReadWholeFile(common::SystemEnv(), dir + there.substr(0, eq));
      ASSERT_TRUE(bytes.ok()) << there;
      const std::string want = there.substr(eq + 1);
      if (!want.empty() && want[0] == '#') {
        EXPECT_EQ(bytes->size(), std::stoul(want.substr(1))) << there;
        EXPECT_NE(*bytes, "new bytes") << there;
      } else {
        EXPECT_EQ(*bytes, want) << there;
      }
    }
    // A path counts as gone only when Look reports it missing; a failed Look becomes a kOther
    // info, so it is not read as missing.
    for (const std::string& gone : c.gone)
      EXPECT_TRUE(common::SystemEnv().Look(dir + gone).value_or(common::PathInfo{common::PathKind::kOther}).missing())
          << gone;
  }
}

}  // namespace
}  // namespace radadovur::testing
