/*
 * Exercises StagedFileSystem, where a named step's writes, folder creations and deletes go to a
 * staging area that the step reads back first, and only a commit moves them into the app folder. A
 * commit also records each file's size, CRC32C and writer step in the list of written files. Later
 * steps, and ReadAsWritten outside any step, check reads against that list and refuse a changed
 * file by naming the step that made it. RecoverFolder carries out a commit list left by a kill, or
 * drops a staging folder that has none. Each test works in its own TempFolder through the
 * fixture's Step helper.
 */
#include "common/staged_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "common/checked_list.h"
#include "common/checksum.h"
#include "common/commit_journal.h"
#include "common/env.h"
#include "common/record_file.h"
#include "common/step_writes.h"
#include "common/text_file.h"
#include "support/temp_folder.h"

namespace radadovur::common {
namespace {

namespace fs = std::filesystem;

class StagedFileSystemTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.app_path() + name; }
  std::string Bytes(const std::string& name, const Env& env = SystemEnv()) const {
    return ReadWholeFile(env, Path(name)).value_or("<none>");
  }
  WrittenFiles Written() const {
    WrittenFiles files;
    EXPECT_TRUE(ReadWrittenFiles(SystemFileSystem(), folder_.app_path(), files).ok());
    return files;
  }
  // A step named `step` that runs `work` on the folder and commits or drops what it staged.
  Status Step(const std::string& step, const std::function<void(const Env&)>& work, bool commit = true) {
    // The staging gets the written-files list as it is on disk at this moment, so each Step call
    // sees what earlier commits recorded; if Begin fails, the work never runs.
    StagedFileSystem staging(SystemFileSystem(), folder_.app_path(), step, Written());
    if (Status s = staging.Begin(); !s.ok()) return s;
    // The work only sees the folder through this Env, so every write, folder creation and delete
    // it makes goes to the staging and not to the app folder.
    work(Env(staging));
    // This is the dropped path: after Abort nothing has reached the folder and the staging folder
    // itself is gone, as the first test checks.
    if (!commit) {
      staging.Abort();
      return Status::OK();
    }
    return staging.Commit();
  }
  testing::TempFolder folder_{"staged_fs_"};
};

TEST_F(StagedFileSystemTest, AStepSeesWhatItStagedAndTheFolderOnlyWhatItKept) {
  // These two files are written straight to the folder, outside any step, so the written-files
  // list has no entries for them.
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), Path("old.txt"), "old").ok());
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), Path("gone.txt"), "gone").ok());
  const auto work = [&](const Env& env) {
    EXPECT_TRUE(WriteFileAtomic(env, Path("old.txt"), "new").ok());
    EXPECT_TRUE(env.MakeFolders(Path("SUB")).ok());
    EXPECT_TRUE(WriteFileAtomic(env, Path("SUB/made.txt"), "made").ok());
    EXPECT_TRUE(DeleteFile(env, Path("gone.txt")).ok());
    EXPECT_EQ(Bytes("old.txt", env), "new");  // the step reads what it wrote
    EXPECT_EQ(Bytes("gone.txt", env), "<none>");
    EXPECT_EQ(Bytes("SUB/made.txt", env), "made");
  };
  // Dropped: the folder as it was.
  ASSERT_TRUE(Step("一", work, /*commit=*/false).ok());
  EXPECT_EQ(Bytes("old.txt"), "old");
  EXPECT_EQ(Bytes("gone.txt"), "gone");
  EXPECT_FALSE(fs::exists(Path("SUB")));
  EXPECT_FALSE(fs::exists(Path(std::string(kStagingFolder))));
  // Committed: all of it, and the list of written files gives the files' bytes.
  ASSERT_TRUE(Step("一", work).ok());
  EXPECT_EQ(Bytes("old.txt"), "new");
  EXPECT_EQ(Bytes("SUB/made.txt"), "made");
  EXPECT_FALSE(fs::exists(Path("gone.txt")));
  EXPECT_FALSE(fs::exists(Path(std::string(kStagingFolder))));
  // Only the two files the step wrote are listed; the made SUB folder and the deleted gone.txt are
  // not. Each entry holds the byte count, the CRC32C of those bytes and the step name, so "new"
  // gives 3 and "made" gives 4.
  const WrittenFiles written = Written();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written.at("old.txt"), (WrittenFile{3, Crc32c("new"), "一"}));
  EXPECT_EQ(written.at("SUB/made.txt"), (WrittenFile{4, Crc32c("made"), "一"}));
}

TEST_F(StagedFileSystemTest, AFileNotAsItsMakerLeftItIsRefusedToAnotherStepByName) {
  // The maker step records 6 bytes. The loop below then overwrites the file outside any step with
  // a shorter copy, a same-size copy whose last byte differs, and an empty file, so both a size
  // mismatch and a checksum-only mismatch are covered.
  ASSERT_TRUE(Step("作る処理", [&](const Env& env) {
                EXPECT_TRUE(WriteFileAtomic(env, Path("list.txt"), "abcdef").ok());
              }).ok());
  for (const std::string& damaged : {std::string("abc"), std::string("abcdeX"), std::string()}) {
    ASSERT_TRUE(WriteFileAtomic(SystemEnv(), Path("list.txt"), damaged).ok());
    ASSERT_TRUE(Step("読む処理", [&](const Env& env) {
                  std::string bytes;
                  const Status read = ReadWholeFile(env, Path("list.txt"), bytes);
                  EXPECT_TRUE(read.IsCorruption()) << damaged;
                  // The refusal names both the file and the maker step, and tells the user to run
                  // that step again.
                  EXPECT_NE(read.ToString().find("list.txt は作る処理の後で"), std::string::npos) << read.ToString();
                  EXPECT_NE(read.ToString().find("作る処理をやり直して下さい"), std::string::npos);
                }).ok());
  }
  // The maker itself takes its own file as it is; a sound file reads.
  ASSERT_TRUE(Step("作る処理", [&](const Env& env) { EXPECT_TRUE(ReadWholeFile(env, Path("list.txt")).ok()); }).ok());
  // Writing the recorded 6 bytes back makes the file match its entry again, so another step can
  // read it without error.
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), Path("list.txt"), "abcdef").ok());
  ASSERT_TRUE(Step("読む処理", [&](const Env& env) {
                EXPECT_EQ(ReadWholeFile(env, Path("list.txt")).value_or(""), "abcdef");
              }).ok());
}

// A reader outside the steps is checked as a step's reads are, and writes nothing at all: no
// file, no staging folder, not even where it would replace a file of its own name.
TEST_F(StagedFileSystemTest, AReaderOutsideTheStepsIsCheckedAndWritesNothing) {
  ASSERT_TRUE(Step("作る処理", [&](const Env& env) {
                EXPECT_TRUE(WriteFileAtomic(env, Path("list.txt"), "abcdef").ok());
              }).ok());
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), Path("other.txt"), "other").ok());
  // The folder's modification time is saved so the end of the test can show that no entry was
  // created or removed in it, not even a temporary file or the staging folder.
  const auto before = fs::last_write_time(folder_.app_path());
  bool ran = false;
  ASSERT_TRUE(ReadAsWritten(SystemEnv(), folder_.app_path(), "見る処理", [&](const Env& env) {
                ran = true;
                EXPECT_EQ(ReadWholeFile(env, Path("list.txt")).value_or(""), "abcdef");
                EXPECT_EQ(ReadWholeFile(env, Path("other.txt")).value_or(""), "other");  // no step wrote it
                const Status write = WriteFileAtomic(env, Path("other.txt"), "changed");
                // Writes fail with EROFS, as they would on a read-only file system, and deletes
                // fail too; the checks after the call confirm that both files still hold their old
                // bytes.
                EXPECT_EQ(write.error_number(), EROFS) << write.ToString();
                EXPECT_FALSE(DeleteFile(env, Path("list.txt")).ok());
              }).ok());
  EXPECT_TRUE(ran);
  EXPECT_EQ(Bytes("other.txt"), "other");
  EXPECT_EQ(Bytes("list.txt"), "abcdef");
  EXPECT_FALSE(fs::exists(Path(std::string(kStagingFolder))));
  EXPECT_EQ(fs::last_write_time(folder_.app_path()), before);

  // A same-size copy with one changed byte is caught outside the steps just as it is inside one,
  // which shows the checksum is compared and not only the size.
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), Path("list.txt"), "abcdeX").ok());
  ASSERT_TRUE(ReadAsWritten(SystemEnv(), folder_.app_path(), "見る処理", [&](const Env& env) {
                const Status read = ReadWholeFile(env, Path("list.txt")).status();
                EXPECT_TRUE(read.IsCorruption());
                EXPECT_NE(read.ToString().find("list.txt は作る処理の後で中身が変わっています"), std::string::npos)
                    << read.ToString();
              }).ok());
  // A damaged list of written files: nothing is read.
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), Path(std::string(kWrittenFilesList)), "garbage\n").ok());
  // The list can no longer be read, so ReadAsWritten must fail before it calls the function; ran
  // staying false proves the function never ran.
  ran = false;
  EXPECT_FALSE(ReadAsWritten(SystemEnv(), folder_.app_path(), "見る処理", [&](const Env&) { ran = true; }).ok());
  EXPECT_FALSE(ran);
}

TEST_F(StagedFileSystemTest, AReplacedFileKeepsItsModeAndAReadOnlyOneIsRefused) {
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), Path("private.txt"), "a").ok());
  ASSERT_EQ(::chmod(Path("private.txt").c_str(), 0600), 0);
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), Path("fixed.txt"), "b").ok());
  ASSERT_EQ(::chmod(Path("fixed.txt").c_str(), 0444), 0);
  // A staged write that replaces private.txt must keep its 0600 mode and not take the mode of a
  // newly made file, while fixed.txt, made read-only with 0444, must be refused rather than
  // replaced.
  ASSERT_TRUE(Step("一", [&](const Env& env) {
                EXPECT_TRUE(WriteFileAtomic(env, Path("private.txt"), "A").ok());
                const Status refused = WriteFileAtomic(env, Path("fixed.txt"), "B");
                EXPECT_FALSE(refused.ok());
                EXPECT_NE(refused.ToString().find("読み取り専用"), std::string::npos) << refused.ToString();
              }).ok());
  struct stat st {};
  ASSERT_EQ(::stat(Path("private.txt").c_str(), &st), 0);
  // The 07777 mask keeps the permission bits plus the setuid, setgid and sticky bits, and drops
  // the file-type bits.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(Bytes("private.txt"), "A");
  EXPECT_EQ(Bytes("fixed.txt"), "b");
}

// The setup builds by hand what a commit killed partway would leave: a staging folder holding
// files/a.txt, and a COMMIT list naming step 二 with two file entries and one removal.
TEST_F(StagedFileSystemTest, ACommitListAKillLeftIsCarriedOutByTheNextCommand) {
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), Path("a.txt"), "old").ok());
  const std::string staging = Path(std::string(kStagingFolder));
  fs::create_directories(staging + "/files");
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), staging + "/files/a.txt", "new").ok());
  // The list as the commit writes it, a.txt moved in already (b.txt's rename was done).
  auto moved_in = [](std::string_view bytes, const std::string& rel) {
    // Each file entry is "f" followed by tab-separated byte count, checksum text and relative
    // path, so "new" for a.txt gives "f", 3, the checksum of "new", then a.txt.
    return "f\t" + std::to_string(bytes.size()) + "\t" + ChecksumText(Crc32c(bytes)) + "\t" + rel;
  };
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), staging + "/COMMIT",
                              CheckedListText(kCommitList, {"step\t二", moved_in("new", "a.txt"),
                                                            moved_in("moved", "b.txt"), "r\tc.txt"}))
                  .ok());
  // b.txt already holds its listed bytes in the folder and has no staged copy, so recovery must
  // accept it as already moved and leave it as it is.
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), Path("b.txt"), "moved").ok());
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), Path("c.txt"), "to go").ok());
  std::string completed;
  // completed receives the step named in the list's step line, so the next command knows that step
  // 二 finished.
  ASSERT_TRUE(RecoverFolder(SystemFileSystem(), folder_.app_path(), completed).ok());
  EXPECT_EQ(completed, "二");
  EXPECT_EQ(Bytes("a.txt"), "new");
  EXPECT_EQ(Bytes("b.txt"), "moved");
  EXPECT_FALSE(fs::exists(Path("c.txt")));
  EXPECT_FALSE(fs::exists(staging));
  // A staging without its list is dropped, the folder left as it is.
  fs::create_directories(staging + "/files");
  // This staging has files but no COMMIT list, so recovery drops it: completed comes back empty
  // and a.txt keeps "new" instead of "half".
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), staging + "/files/a.txt", "half").ok());
  ASSERT_TRUE(RecoverFolder(SystemFileSystem(), folder_.app_path(), completed).ok());
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(Bytes("a.txt"), "new");
  EXPECT_FALSE(fs::exists(staging));
}

}  // namespace
}  // namespace radadovur::common
