#include "common/day_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/text_file.h"
#include "support/data_names.h"
#include "support/temp_folder.h"

namespace radadovur::common {
namespace {

class DayFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(folder_.path() + "/TEKICHU"); }
  std::string Day(const char* key) const {
    return ::radadovur::testing::NameOf(DayFilePath, app_, "TEKICHU/", key, "lupRCM.txt");
  }
  std::string Read(const std::string& path) const { return ReadWholeFile(SystemEnv(), path).value_or("<missing>"); }

  // The race keys a day file of these tests holds begin with its date and racecourse.
  std::string Races(const std::string& path) const { return path.substr(app_.size() + 8, 10); }

  radadovur::testing::TempFolder folder_{"rdv_dayfiles"};
  std::string app_ = folder_.app_path();
};

TEST_F(DayFilesTest, PathJoinsWithoutSeparators) {
  EXPECT_EQ(::radadovur::testing::NameOf(DayFilePath, "/p/", "TEKICHU/", "20240601050308", "lup.txt"),
            "/p/TEKICHU/20240601050308lup.txt");
}

// Every day of the pass is over: the pass's end.
void EndPass(DayFiles& pass, StepFailures& failures) {
  std::vector<KeptDayFile> kept;
  pass.EndPass({}, kept, failures);
  EXPECT_TRUE(kept.empty());
}

TEST_F(DayFilesTest, FirstBlockOfAPassReplacesTheFileLaterOnesAppend) {
  const std::string a = Day("20240601050308");
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), a, "from an earlier pass\r\n").ok());

  DayFiles pass(SystemEnv());
  EXPECT_TRUE(pass.Starts(a));
  ASSERT_TRUE(pass.Write(a, Races(a), "DY\r\nR1\r\n").ok());
  EXPECT_FALSE(pass.Starts(a));
  ASSERT_TRUE(pass.Write(a, Races(a), "R2\r\n").ok());
  StepFailures failures;
  EndPass(pass, failures);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(Read(a), "DY\r\nR1\r\nR2\r\n");

  // A new pass starts the day afresh.
  DayFiles next(SystemEnv());
  EXPECT_TRUE(next.Starts(a));
  ASSERT_TRUE(next.Write(a, Races(a), "DY\r\n").ok());
  EndPass(next, failures);
  EXPECT_EQ(Read(a), "DY\r\n");
}

TEST_F(DayFilesTest, ADayThatComesBackInThePassIsAppendedTo) {
  const std::string a = Day("20240601050308");
  const std::string b = Day("20240601090308");
  DayFiles pass(SystemEnv());
  ASSERT_TRUE(pass.Write(a, Races(a), "A1\r\n").ok());
  ASSERT_TRUE(pass.Write(b, Races(b), "B1\r\n").ok());
  EXPECT_FALSE(pass.Starts(a));
  ASSERT_TRUE(pass.Write(a, Races(a), "A2\r\n").ok());
  StepFailures failures;
  EndPass(pass, failures);
  EXPECT_EQ(Read(a), "A1\r\nA2\r\n");
  EXPECT_EQ(Read(b), "B1\r\n");
}

// The blocks stay in memory while the day runs: the file keeps its earlier bytes until its day is
// over, and is then written once, whole; the days still running are not touched.
TEST_F(DayFilesTest, AFileIsWrittenOnceWhenItsDayIsOver) {
  const std::string a = Day("20240601050308");
  const std::string b = Day("20240601090308");
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), a, "earlier a\r\n").ok());
  DayFiles pass(SystemEnv());
  StepFailures failures;
  const auto over = [](std::string over_races) {
    return [over_races](std::string_view races) { return races == over_races; };
  };
  ASSERT_TRUE(pass.Write(a, Races(a), "A1\r\n").ok());
  ASSERT_TRUE(pass.Write(b, Races(b), "B1\r\n").ok());
  pass.Finish(over("none"), {}, failures);
  ASSERT_TRUE(pass.Write(a, Races(a), "A2\r\n").ok());
  EXPECT_EQ(Read(a), "earlier a\r\n");

  pass.Finish(over(Races(a)), {}, failures);
  EXPECT_EQ(Read(a), "A1\r\nA2\r\n");
  EXPECT_EQ(Read(b), "<missing>");
  struct stat before {};
  ASSERT_EQ(::stat(a.c_str(), &before), 0);
  // A day finished is not written again, neither by a later Finish nor at the pass's end.
  pass.Finish(over(Races(a)), {}, failures);
  EndPass(pass, failures);
  struct stat after {};
  ASSERT_EQ(::stat(a.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(Read(b), "B1\r\n");
  EXPECT_TRUE(failures.empty());
}

// The first block checks that the file can be replaced (a directory stands where the temporary
// file goes): the failure is the race's, the file stays as it was and unstarted. A file that
// cannot be written at its day's end keeps its bytes and is named.
TEST_F(DayFilesTest, AFileThatCannotBeWrittenKeepsItsBytesAndIsNamed) {
  const std::string a = Day("20240601050308");
  const std::filesystem::path blocker = a + ".new~";
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), a, "earlier\r\n").ok());
  DayFiles pass(SystemEnv());
  std::filesystem::create_directory(blocker);
  const Status failed = pass.Write(a, Races(a), "DY\r\n");
  EXPECT_TRUE(failed.IsIoError()) << failed.ToString();
  EXPECT_TRUE(pass.Starts(a));
  EXPECT_EQ(Read(a), "earlier\r\n");

  std::filesystem::remove(blocker);
  ASSERT_TRUE(pass.Write(a, Races(a), "DY\r\n").ok());
  ASSERT_TRUE(pass.Write(a, Races(a), "R1\r\n").ok());
  std::filesystem::create_directory(blocker);
  StepFailures failures;
  std::vector<KeptDayFile> kept;
  pass.EndPass({}, kept, failures);
  ASSERT_EQ(failures.items.size(), 1u);
  EXPECT_EQ(failures.items[0].path(), a);
  EXPECT_EQ(Read(a), "earlier\r\n");
}

TEST_F(DayFilesTest, SomethingThatIsNoFileInItsPlaceIsNotReplaced) {
  const std::string a = Day("20240601050308");
  std::filesystem::create_directory(a);
  DayFiles pass(SystemEnv());
  EXPECT_TRUE(pass.Write(a, Races(a), "DY\r\n").IsIoError());
  EXPECT_TRUE(pass.Starts(a));
  StepFailures failures;
  EndPass(pass, failures);
  EXPECT_TRUE(std::filesystem::is_directory(a));
}

// A day with a race that failed is not written and keeps the bytes it had before the pass (a file
// that was not there is not made); the other days are written.
TEST_F(DayFilesTest, TheDaysOfFailedRacesKeepTheirEarlierBytes) {
  const std::string a = Day("20240601050308");
  const std::string b = Day("20240601090308");
  const std::string c = Day("20240602050309");
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), a, "earlier a\r\n").ok());
  ASSERT_TRUE(WriteFileAtomic(SystemEnv(), b, "earlier b\r\n").ok());
  DayFiles pass(SystemEnv());
  ASSERT_TRUE(pass.Write(a, Races(a), "A1\r\n").ok());
  ASSERT_TRUE(pass.Write(a, Races(a), "A2\r\n").ok());
  ASSERT_TRUE(pass.Rewrite(b, Races(b), "B first\r\n").ok());
  ASSERT_TRUE(pass.Rewrite(b, Races(b), "B table\r\n").ok());
  ASSERT_TRUE(pass.Write(c, Races(c), "C1\r\n").ok());

  const Status cause = Status::IoError(a, "race 05 of the day could not be written");
  std::vector<KeptDayFile> kept;
  StepFailures failures;
  pass.EndPass({{"202406010505", cause}, {"202406020509", cause}}, kept, failures);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(Read(a), "earlier a\r\n");
  EXPECT_EQ(Read(b), "B table\r\n");
  EXPECT_FALSE(std::filesystem::exists(c));
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].path, a);
  EXPECT_EQ(kept[0].race_key, "202406010505");
  EXPECT_TRUE(kept[0].existed);
  EXPECT_EQ(kept[1].path, c);
  EXPECT_FALSE(kept[1].existed);  // not there before, not there now: not "as before"
}

}  // namespace
}  // namespace radadovur::common
