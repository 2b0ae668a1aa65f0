#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "common/folder_lock.h"
#include "common/record_file.h"
#include "common/regular_file.h"
#include "common/text_file.h"
#include "support/fault_file_system.h"
#include "support/file_size_limit.h"
#include "support/quoted_values.h"
#include "support/temp_folder.h"

namespace radadovur {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  size_t EntryCount() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }
  testing::TempFolder folder_{"rdv_files_"};
  std::filesystem::path dir_ = folder_.path();
};

TEST_F(FilesTest, RecordFileNumbersFromOneAndCreatesMissingFiles) {
  common::RecordFile f;
  ASSERT_TRUE(f.Open(common::SystemEnv(), Path("A.dat"), 4));
  EXPECT_EQ(f.Count(), 0);
  EXPECT_TRUE(common::FileExists(common::SystemEnv(), Path("A.dat")));
  ASSERT_TRUE(f.Append("aaa\n"));
  ASSERT_TRUE(f.Append("bbb\n"));
  ASSERT_TRUE(f.Write(1, "AAA\n"));  // in place, after buffered appends
  ASSERT_TRUE(f.Write(4, "ddd\n"));  // past the end extends the file
  EXPECT_EQ(f.Count(), 4);
  std::string r;
  ASSERT_TRUE(f.Read(1, r));
  EXPECT_EQ(r, "AAA\n");
  ASSERT_TRUE(f.Read(2, r));
  EXPECT_EQ(r, "bbb\n");
  EXPECT_FALSE(f.Read(0, r));
  EXPECT_FALSE(f.Read(5, r));
  EXPECT_FALSE(f.Write(1, "toolong\n"));
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(std::filesystem::file_size(Path("A.dat")), 16u);
}

TEST_F(FilesTest, RecordCountIgnoresATrailingPartialRecord) {
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("B.dat"), "1234567").ok());
  common::RecordFile f;
  ASSERT_TRUE(f.Open(common::SystemEnv(), Path("B.dat"), 3));
  EXPECT_EQ(f.Count(), 2);
}

TEST_F(FilesTest, ReplacingKeepsTheOldFileUntilCommit) {
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("C.dat"), "old!").ok());
  {
    common::RecordFile f;
    ASSERT_TRUE(f.OpenReplacing(common::SystemEnv(), Path("C.dat"), 4));
    ASSERT_TRUE(f.Append("new!"));
    // abandoned: destructor without Commit
  }
  EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(), Path("C.dat")), "old!");
  EXPECT_EQ(EntryCount(), 1u);  // no temporary left behind
  common::RecordFile f;
  ASSERT_TRUE(f.OpenReplacing(common::SystemEnv(), Path("C.dat"), 4));
  ASSERT_TRUE(f.Append("new!"));
  ASSERT_TRUE(f.Append("two!"));
  ASSERT_TRUE(f.Commit());
  EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(), Path("C.dat")), "new!two!");
  EXPECT_EQ(EntryCount(), 1u);
}

// The disk refuses writes past 10 records (a file size limit stands in for a full disk).
class DiskFullTest : public FilesTest {
 protected:
  void SetUp() override { limit_.emplace(10 * 100); }
  void TearDown() override { limit_.reset(); }
  // Appends 25 records of 100 bytes to a replaced file and commits it.
  bool WriteTwentyFive(common::RecordFile::AfterFailure after, int64_t& dropped) {
    common::RecordFile f;
    EXPECT_TRUE(f.OpenReplacing(common::SystemEnv(), Path("R.dat"), 100));
    for (int i = 0; i < 25; ++i) f.Append(std::string(100, static_cast<char>('a' + i)));
    const bool ok = f.Commit(after);
    dropped = f.dropped_records();
    EXPECT_FALSE(f.status().ok());
    return ok;
  }
  std::optional<testing::FileSizeLimit> limit_;
};

TEST_F(DiskFullTest, RecordsThatReachedTheDiskAreKeptWholeOrTheOldFileStays) {
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("R.dat"), std::string(100, 'o')).ok());
  int64_t dropped = 0;
  EXPECT_FALSE(WriteTwentyFive(common::RecordFile::AfterFailure::kDiscard, dropped));
  EXPECT_EQ(dropped, 15);
  EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(), Path("R.dat")), std::string(100, 'o'));
  EXPECT_EQ(EntryCount(), 1u);

  EXPECT_FALSE(WriteTwentyFive(common::RecordFile::AfterFailure::kKeepWritten, dropped));
  EXPECT_EQ(dropped, 15);
  const std::string kept = *common::ReadWholeFile(common::SystemEnv(), Path("R.dat"));
  ASSERT_EQ(kept.size(), 1000u);
  EXPECT_EQ(kept.substr(900), std::string(100, 'j'));
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FilesTest, FailuresAreReportedNotHidden) {
  common::RecordFile f;
  EXPECT_FALSE(f.Open(common::SystemEnv(), Path("no/such/folder/D.dat"), 4));
  EXPECT_TRUE(f.status().IsNotFound()) << f.status().ToString();
  const common::Status written = common::WriteFileAtomic(common::SystemEnv(), Path("no/such/E.txt"), "x");
  EXPECT_TRUE(written.IsNotFound());
  EXPECT_NE(written.ToString().find("（ありません）"), std::string::npos) << written.ToString();
  std::string bytes;
  EXPECT_TRUE(common::ReadWholeFile(common::SystemEnv(), Path("missing.txt"), bytes).IsNotFound());
  EXPECT_TRUE(common::ReadWholeFile(common::SystemEnv(), dir_.string(), bytes).IsIoError());  // a folder is no file
  EXPECT_TRUE(common::ReadWholeFile(common::SystemEnv(), Path("missing.txt")).status().IsNotFound());
  EXPECT_TRUE(common::ReadWholeFile(common::SystemEnv(), dir_.string()).status().IsIoError());
}

TEST_F(FilesTest, LinesHaveNoLengthLimit) {
  const std::string long_line(83283, 'x');
  auto lines = common::SplitLines(long_line + "\r\nsecond\r\nthird");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 83283u);
  EXPECT_EQ(lines[1], "second");
  EXPECT_EQ(lines[2], "third");
  EXPECT_TRUE(common::SplitLines("").empty());
}

TEST_F(FilesTest, QuotedLinesRoundTrip) {
  const std::vector<std::string> values = {"2019104567", "", "  blanks  ", "2020101234"};
  ASSERT_TRUE(common::WriteQuotedLines(common::SystemEnv(), Path("K.dat"), values).ok());
  EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(), Path("K.dat")),
            "\"2019104567\"\r\n\"\"\r\n\"  blanks  \"\r\n\"2020101234\"\r\n");
  EXPECT_EQ(testing::ReadQuotedValues(Path("K.dat")), values);
  EXPECT_TRUE(testing::ReadQuotedValues(Path("missing.dat")).empty());
}

TEST_F(FilesTest, CommaSeparatedItemsQuoteTextsOnly) {
  const std::string line = common::CsvLine().Text("RC").Whole(3).Number(12.5).Number(0.1f).Text("").Str();
  EXPECT_EQ(line, "\"RC\",3,12.5,0.1,\"\"\r\n");
  common::CsvItemReader reader(line + "\"a,b\", 7 \r\n");
  std::vector<std::string> items;
  std::string item;
  while (reader.Next(item)) items.push_back(item);
  EXPECT_EQ(items, (std::vector<std::string>{"RC", "3", "12.5", "0.1", "", "a,b", "7"}));
}

TEST_F(FilesTest, ItemsAreOneStreamWhereACommaBeforeALineEndLeavesAnEmptyItem) {
  const struct {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"\"2009\",\"10\",,\r\n\"x\"", {"2009", "10", "", "", "x"}},
      {"a,\nb,\r\n,c", {"a", "", "b", "", "", "c"}},
      {"a\r\n\r\n\nb\r\n", {"a", "b"}},  // blank lines separate, they hold no item
      {"a, \"q\" ,\r\n", {"a", "q", ""}},
      {"", {}},
  };
  for (const auto& c : cases) {
    common::CsvItemReader reader(c.text);
    std::vector<std::string> items;
    std::string item;
    while (reader.Next(item)) items.push_back(item);
    EXPECT_EQ(items, c.items) << c.text;
  }
}

}  // namespace
}  // namespace radadovur

namespace radadovur {
namespace {

// Nothing that is not a regular file is read or written as one: a FIFO would block for ever,
// a device gives nothing, and the reason is the real one.
TEST_F(FilesTest, OnlyRegularFilesAreOpened) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/null", Path("null"));
  for (const char* name : {"fifo", "null"}) {
    std::string bytes;
    const common::Status read = common::ReadWholeFile(common::SystemEnv(), Path(name), bytes);
    EXPECT_TRUE(read.IsIoError()) << name;
    EXPECT_THAT(read.ToString(), ::testing::HasSubstr("通常のファイルではありません")) << name;
    // A link in the file's place is refused for writing before its kind is looked at.
    const char* why = std::string(name) == "fifo" ? "通常のファイルではありません" : "シンボリックリンク";
    common::RecordFile f;
    EXPECT_FALSE(f.Open(common::SystemEnv(), Path(name), 4)) << name;
    EXPECT_THAT(f.status().ToString(), ::testing::HasSubstr(why)) << name;
  }
  // Nor is a stale temporary file of a replacement waited on: it is removed and made anew.
  ASSERT_EQ(::mkfifo(Path("R.dat.new~").c_str(), 0644), 0);
  EXPECT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("R.dat"), "bytes").ok());
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), Path("R.dat")), "bytes");
  ASSERT_EQ(::mkfifo(Path("S.dat.new~").c_str(), 0644), 0);
  common::RecordFile replacing;
  ASSERT_TRUE(replacing.OpenReplacing(common::SystemEnv(), Path("S.dat"), 4));
  EXPECT_TRUE(replacing.Append("abcd") && replacing.Commit());
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), Path("S.dat")), "abcd");
}

// No write goes through a symbolic link put into the folder: a temporary file's name taken by
// a link is removed and made anew, a final name that is a link is replaced by the file (the link
// goes, its target stays), and a file appended to or opened for writing in place that is a link
// is a failure naming it. Links among the folders above are followed as usual.
TEST_F(FilesTest, NoWriteGoesThroughALink) {
  const std::string victim = Path("victim");
  const auto link = [&](const std::string& target, const std::string& name) {
    std::filesystem::create_symlink(target, Path(name));
  };
  const auto replace_records = [&](const std::string& name) {
    common::RecordFile f;
    const bool ok = f.OpenReplacing(common::SystemEnv(), Path(name), 4) && f.Append("abcd") && f.Commit();
    return ok ? common::Status::OK() : f.status();
  };
  const auto open_records = [&](const std::string& name) {
    common::RecordFile f;
    const bool ok = f.Open(common::SystemEnv(), Path(name), 4) && f.Append("abcd") && f.Close();
    return ok ? common::Status::OK() : f.status();
  };
  struct Case {
    const char* what;
    std::function<void()> put;              // the links put in place
    std::function<common::Status()> write;  // the write tried
    std::optional<std::string> bytes;       // what R.dat holds after; nullopt: the write fails
  };
  const Case cases[] = {
      {"temporary a link", [&] { link(victim, "R.dat.new~"); },
       [&] { return common::WriteFileAtomic(common::SystemEnv(), Path("R.dat"), "new"); }, "new"},
      {"record temporary a link", [&] { link(victim, "R.dat.new~"); }, [&] { return replace_records("R.dat"); },
       "abcd"},
      {"temporary a dangling link", [&] { link(Path("made"), "R.dat.new~"); },
       [&] { return common::WriteFileAtomic(common::SystemEnv(), Path("R.dat"), "new"); }, "new"},
      {"target a link", [&] { link(victim, "R.dat"); },
       [&] { return common::WriteFileAtomic(common::SystemEnv(), Path("R.dat"), "new"); }, "new"},
      {"record target a link", [&] { link(victim, "R.dat"); }, [&] { return replace_records("R.dat"); }, "abcd"},
      {"quoted lines, both links",
       [&] {
         link(victim, "R.dat");
         link(victim, "R.dat.new~");
       },
       [&] { return common::WriteQuotedLines(common::SystemEnv(), Path("R.dat"), {"x"}); }, "\"x\"\r\n"},
      {"record file in place a link", [&] { link(victim, "R.dat"); }, [&] { return open_records("R.dat"); },
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"R.dat", "R.dat.new~", "made"}) std::filesystem::remove(Path(name));
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), victim, "victim").ok());
    c.put();
    const common::Status status = c.write();
    EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), victim), "victim");
    EXPECT_FALSE(std::filesystem::exists(Path("made")));
    if (c.bytes) {
      EXPECT_TRUE(status.ok()) << status.ToString();
      EXPECT_FALSE(std::filesystem::is_symlink(Path("R.dat")));
      EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), Path("R.dat")), *c.bytes);
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Path("R.dat.new~"))));
    } else {
      EXPECT_FALSE(status.ok());
      EXPECT_THAT(status.ToString(), ::testing::HasSubstr(Path("R.dat")));
      EXPECT_THAT(status.ToString(), ::testing::HasSubstr("シンボリックリンク"));
      EXPECT_TRUE(std::filesystem::is_symlink(Path("R.dat")));
    }
  }

  // A program folder that is itself a link, with a linked working folder inside: every writer works.
  std::filesystem::create_directories(Path("real/store"));
  std::filesystem::create_directories(Path("elsewhere"));
  link(Path("real"), "app");
  std::filesystem::create_symlink(Path("elsewhere"), Path("real/linked"));
  for (const std::string folder : {"app/store/", "app/linked/"}) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path(folder + "T.txt"), "t").ok());
    EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), Path(folder + "T.txt")), "t");
    EXPECT_TRUE(replace_records(folder + "R.dat").ok());
    EXPECT_TRUE(open_records(folder + "R.dat").ok());
    EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), Path(folder + "R.dat")), "abcdabcd");
  }
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), Path("elsewhere/T.txt")), "t");
}

// Nor through a second name: a file written in place (appended to, opened as records, emptied
// or the folder's lock) that has another hard link is refused like a symbolic link, the other
// name's bytes untouched; a replacing write puts a file of its own in the name's place.
TEST_F(FilesTest, NoWriteGoesThroughAHardLink) {
  const std::string victim = Path("victim");
  const auto empty_it = [&] {
    int fd = -1;
    const common::Status s = common::OpenRegularFile(common::SystemFileSystem(), Path("R.dat"),
                                                     O_WRONLY | O_CREAT | O_TRUNC, 0644, "を空にできません", fd);
    if (fd >= 0) ::close(fd);
    return s;
  };
  const auto open_records = [&] {
    common::RecordFile f;
    const bool ok = f.Open(common::SystemEnv(), Path("R.dat"), 4) && f.Append("abcd") && f.Close();
    return ok ? common::Status::OK() : f.status();
  };
  const auto lock = [&] {
    common::FolderLock folder_lock;
    return folder_lock.Take(common::SystemEnv(), Path(""), common::StepFront::kCommandLine, "構造体処理");
  };
  struct Case {
    const char* what;
    const char* name;
    std::function<common::Status()> write;
  };
  const Case refused[] = {
      {"record file in place", "R.dat", open_records},
      {"emptied", "R.dat", empty_it},
      {"the folder's lock", "STEPSTHISWEEKN.lock", lock},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Path(c.name));
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), victim, "victim").ok());
    std::filesystem::create_hard_link(victim, Path(c.name));
    const common::Status status = c.write();
    EXPECT_FALSE(status.ok());
    EXPECT_THAT(status.ToString(), ::testing::HasSubstr(Path(c.name)));
    EXPECT_THAT(status.ToString(), ::testing::HasSubstr("ハードリンク"));
    EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), victim), "victim");
    std::filesystem::remove(Path(c.name));
  }
  std::filesystem::create_hard_link(victim, Path("R.dat"));
  EXPECT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("R.dat"), "new").ok());
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), victim), "victim");
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), Path("R.dat")), "new");
}

// A replacing write that fails names the file the user knows, never its temporary file, with
// the system's reason.
TEST_F(FilesTest, FailuresNameTheFileTheyConcern) {
  std::filesystem::create_directory(Path("R.dat.new~"));  // the temporary file cannot be made
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("KAIME"), "").ok());  // a file where a folder belongs
  struct Case {
    std::string file;
    std::string why;
  } cases[] = {
      {"R.dat", "（同じフォルダに、書き込みの途中に使う名前のフォルダがあります）"},
      {"KAIME/R.dat", "（途中にフォルダでないものがあります）"},
  };
  for (const Case& c : cases) {
    common::RecordFile f;
    EXPECT_FALSE(f.OpenReplacing(common::SystemEnv(), Path(c.file), 4));
    const common::Status written = common::WriteFileAtomic(common::SystemEnv(), Path(c.file), "bytes");
    for (const common::Status& s : {f.status(), written}) {
      EXPECT_EQ(s.path(), Path(c.file));
      EXPECT_EQ(s.ToString(), Path(c.file) + " に書き込めません" + c.why);
    }
  }
  // A failure text shows control bytes instead of being cut at them.
  EXPECT_EQ(common::Shown(std::string("a\0b\r\n", 5)), "a\\x00b\\x0D\\x0A");
}

// A quoted line holds a value only when reading it back gives that value again.
TEST_F(FilesTest, QuotedLinesRefuseValuesThatWouldReadBackAsOthers) {
  ASSERT_TRUE(common::WriteQuotedLines(common::SystemEnv(), Path("K.dat"), {"2019104567"}).ok());
  for (const std::string bad : {"20191\"4567", "2019\r\n4567"}) {
    const common::Status s = common::WriteQuotedLines(common::SystemEnv(), Path("K.dat"), {"2019100001", bad});
    EXPECT_TRUE(s.IsInvalidArgument()) << bad;
    EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(), Path("K.dat")), "\"2019104567\"\r\n")
        << "nothing written for " << bad;
  }
}

// A busy folder's message names the folder from the root, also when it was typed relative to the
// working folder ("rr/", "./rr/").
TEST(FolderLockTest, TheBusyMessageNamesTheFolderFromTheRoot) {
  const testing::TempFolder parent("rdv_lock_name");
  std::filesystem::create_directory(parent.path() + "/rr");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(parent.path());
  common::FolderLock held;
  ASSERT_TRUE(
      held.Take(common::SystemEnv(), parent.path() + "/rr/", common::StepFront::kCommandLine, "構造体処理").ok());
  for (const std::string typed : {"rr/", "./rr/"}) {
    SCOPED_TRACE(typed);
    common::FolderLock second;
    const common::Status busy = second.Take(common::SystemEnv(), typed, common::StepFront::kWindow, "前日固定");
    EXPECT_FALSE(busy.ok());
    EXPECT_THAT(busy.ToString(),
                ::testing::HasSubstr("このフォルダ " + parent.path() + "/rr/ では別の処理が実行中です"));
  }
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace radadovur

namespace radadovur {
namespace {

// A folder on a read-only mount: the refusal names the folder and the mount, not its lock file as
// if that file alone were read-only.
TEST(FolderLockOnAReadOnlyMount, NamesTheFolderNotItsLockFile) {
  testing::TempFolder temp("lock_read_only_");
  testing::FaultFileSystem read_only(common::SystemFileSystem());
  read_only.ArmUnreadable(std::string(common::kFolderLockFile), EROFS);
  common::FolderLock lock;
  const common::Status status =
      lock.Take(common::Env(read_only), temp.app_path(), common::StepFront::kCommandLine, "構造体処理");
  ASSERT_FALSE(status.ok());
  EXPECT_THAT(status.ToString(), ::testing::HasSubstr("フォルダ " + temp.app_path() + " は読み取り専用の場所"));
  EXPECT_THAT(status.ToString(), ::testing::Not(::testing::HasSubstr("STEPSTHISWEEKN.lock")));
}

}  // namespace
}  // namespace radadovur
