// A decided commit whose staging someone swaps for a link to a folder outside between the next
// command's look at the staging and its use of it (held there by the fault file system's hook,
// never by timing): the recovery works on the folders it looked at, through their descriptors,
// moves and reads nothing of the outside folder, and refuses the link by the staging's name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "common/commit_journal.h"
#include "common/staged_file_system.h"
#include "common/text_file.h"
#include "support/fault_file_system.h"
#include "support/temp_folder.h"

namespace radadovur::testing {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

Files Snapshot(const std::string& folder) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] =
          common::ReadWholeFile(common::SystemEnv(), entry.path().string()).value_or("");
  return files;
}

struct Swap {
  const char* name;
  const char* swapped;  // below the program folder: the staging, or its files folder
  const char* call;     // the call at which it is swapped, and the end of its path
  const char* suffix;
};

TEST(StagingSwap, ALinkPutInTheStagingAfterTheLookIsNeverFollowed) {
  const std::string staging(common::kStagingFolder);
  const Swap swaps[] = {
      {"the staging, as the journal is opened", "", "Open", "/COMMIT"},
      {"the files folder, at the first move", "/files", "Rename", "files/A.txt"},
  };
  for (const Swap& swap : swaps) {
    SCOPED_TRACE(swap.name);
    TempFolder temp("staging_swap");
    const std::string app = temp.path() + "/app/";
    fs::create_directories(app + "SUB");
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app + "A.txt", "old A").ok());
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app + "SUB/B.txt", "old B").ok());
    {
      // A step whose carry-out fails at every try of its first move: decided, nothing moved in.
      FaultFileSystem failing(common::SystemFileSystem());
      failing.ArmPath("Rename", "files/A.txt -> ", EIO);
      common::StagedFileSystem step(failing, app, "テスト", {});
      ASSERT_TRUE(step.Begin().ok());
      const common::Env env(step);
      ASSERT_TRUE(common::WriteFileAtomic(env, app + "A.txt", "new A").ok());
      ASSERT_TRUE(common::WriteFileAtomic(env, app + "SUB/B.txt", "new B").ok());
      EXPECT_FALSE(step.Commit().ok());
      ASSERT_EQ(step.state(), common::CommitState::kDecided);
    }
    // The outside folder: a copy of the staging as it is (its journal agrees with its files).
    const std::string outside = temp.path() + "/outside";
    fs::copy(app + staging, outside, fs::copy_options::recursive);
    const Files outside_before = Snapshot(outside);
    const Files app_before = Snapshot(app);

    FaultFileSystem watched(common::SystemFileSystem());
    const std::string swapped = app + staging + swap.swapped;
    const std::string aside = temp.path() + "/aside";
    watched.ArmHook(swap.call, swap.suffix, [&] {
      fs::rename(swapped, aside);
      fs::create_directory_symlink(outside + swap.swapped, swapped);
    });
    std::string completed;
    const common::Status s = common::RecoverFolder(watched, app, completed);
    ASSERT_TRUE(watched.fired());
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.ToString().find(staging), std::string::npos) << s.ToString();
    EXPECT_EQ(Snapshot(outside), outside_before);
    // The program folder holds the step's own files or the old ones, never a mixture with more.
    const Files now = Snapshot(app);
    for (const auto& [name, bytes] : now) {
      if (name.starts_with(staging)) continue;
      const bool known = (app_before.count(name) && app_before.at(name) == bytes) || bytes == "new A" ||
                         bytes == "new B" || name == std::string(common::kWrittenFilesList);
      EXPECT_TRUE(known) << name;
    }
    EXPECT_TRUE(fs::is_symlink(swapped));
  }
}

// A staged file that replaces one of another mode takes that mode at the decision: a link put in
// the staged file's place just before is refused, and the file it points to keeps its mode.
TEST(StagingSwap, ALinkInAStagedFilesPlaceDoesNotTakeItsMode) {
  TempFolder temp("staging_swap_mode");
  const std::string app = temp.path() + "/app/";
  fs::create_directories(app);
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app + "A.txt", "old A").ok());
  // A mode no process mask makes of the staged file's 0644.
  const auto odd = fs::perms(0604);
  fs::permissions(app + "A.txt", odd);
  const std::string outside = temp.path() + "/outside.txt";
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), outside, "outside").ok());
  fs::permissions(outside, fs::perms(0644));

  FaultFileSystem watched(common::SystemFileSystem());
  common::StagedFileSystem step(watched, app, "テスト", {});
  ASSERT_TRUE(step.Begin().ok());
  ASSERT_TRUE(common::WriteFileAtomic(common::Env(step), app + "A.txt", "new A").ok());
  watched.ArmHook("SetMode", "files/A.txt", [&] {
    const std::string staged = app + std::string(common::kStagingFolder) + "/files/A.txt";
    fs::remove(staged);
    fs::create_symlink(outside, staged);
  });
  EXPECT_FALSE(step.Commit().ok());
  ASSERT_TRUE(watched.fired());
  EXPECT_EQ(fs::status(outside).permissions() & fs::perms::all, fs::perms(0644));
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), outside).value_or(""), "outside");
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), app + "A.txt").value_or(""), "old A");
  EXPECT_EQ(fs::status(app + "A.txt").permissions() & fs::perms::all, odd);
}

}  // namespace
}  // namespace radadovur::testing
