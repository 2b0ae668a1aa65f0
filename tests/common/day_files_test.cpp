#include "common/day_files.h"

#include <gtest/gtest.h>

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
  std::string Read(const std::string& path) const { return ReadWholeFile(path).value_or("<missing>"); }

  // The race keys a day file of these tests holds begin with its date and racecourse.
  std::string Races(const std::string& path) const { return path.substr(app_.size() + 8, 10); }

  radadovur::testing::TempFolder folder_{"rdv_dayfiles"};
  std::string app_ = folder_.app_path();
};

TEST_F(DayFilesTest, PathJoinsWithoutSeparators) {
  EXPECT_EQ(::radadovur::testing::NameOf(DayFilePath, "/p/", "TEKICHU/", "20240601050308", "lup.txt"),
            "/p/TEKICHU/20240601050308lup.txt");
}

TEST_F(DayFilesTest, FirstBlockOfAPassReplacesTheFileLaterOnesAppend) {
  const std::string a = Day("20240601050308");
  ASSERT_TRUE(WriteFileAtomic(a, "from an earlier pass\r\n").ok());

  DayFiles pass;
  EXPECT_TRUE(pass.Starts(a));
  ASSERT_TRUE(pass.Write(a, Races(a), "DY\r\nR1\r\n").ok());
  EXPECT_FALSE(pass.Starts(a));
  ASSERT_TRUE(pass.Write(a, Races(a), "R2\r\n").ok());
  EXPECT_EQ(Read(a), "DY\r\nR1\r\nR2\r\n");

  // A new pass starts the day afresh.
  DayFiles next;
  EXPECT_TRUE(next.Starts(a));
  ASSERT_TRUE(next.Write(a, Races(a), "DY\r\n").ok());
  EXPECT_EQ(Read(a), "DY\r\n");
}

TEST_F(DayFilesTest, ADayThatComesBackInThePassIsAppendedTo) {
  const std::string a = Day("20240601050308");
  const std::string b = Day("20240601090308");
  DayFiles pass;
  ASSERT_TRUE(pass.Write(a, Races(a), "A1\r\n").ok());
  ASSERT_TRUE(pass.Write(b, Races(b), "B1\r\n").ok());
  EXPECT_FALSE(pass.Starts(a));
  ASSERT_TRUE(pass.Write(a, Races(a), "A2\r\n").ok());
  EXPECT_EQ(Read(a), "A1\r\nA2\r\n");
  EXPECT_EQ(Read(b), "B1\r\n");
}

// Writes fail while a directory stands where the temporary file goes.
TEST_F(DayFilesTest, AFailedWriteLeavesTheFileAsItWasAndUnstarted) {
  const std::string a = Day("20240601050308");
  const std::filesystem::path blocker = a + ".new~";
  ASSERT_TRUE(WriteFileAtomic(a, "earlier\r\n").ok());
  DayFiles pass;
  std::filesystem::create_directory(blocker);
  const Status failed = pass.Write(a, Races(a), "DY\r\n");
  EXPECT_TRUE(failed.IsIoError()) << failed.ToString();
  EXPECT_TRUE(pass.Starts(a));
  EXPECT_EQ(Read(a), "earlier\r\n");

  std::filesystem::remove(blocker);
  ASSERT_TRUE(pass.Write(a, Races(a), "DY\r\n").ok());
  ASSERT_TRUE(pass.Write(a, Races(a), "R1\r\n").ok());
  std::filesystem::create_directory(blocker);
  EXPECT_FALSE(pass.Write(a, Races(a), "R2\r\n").ok());
  EXPECT_FALSE(pass.Starts(a));
  EXPECT_EQ(Read(a), "DY\r\nR1\r\n");
}

TEST_F(DayFilesTest, AStartedFileThatCannotBeReadBackIsNotReplaced) {
  const std::string a = Day("20240601050308");
  DayFiles pass;
  ASSERT_TRUE(pass.Write(a, Races(a), "DY\r\n").ok());
  std::filesystem::remove(a);
  std::filesystem::create_directory(a);  // something that is no file stands in its place
  EXPECT_TRUE(pass.Write(a, Races(a), "R2\r\n").IsIoError());
  EXPECT_TRUE(std::filesystem::is_directory(a));
}

// A day with a race that failed gets back the bytes it had before the pass (a file that was not
// there is removed again); the other days keep what the pass wrote.
TEST_F(DayFilesTest, TheDaysOfFailedRacesGoBackToTheirEarlierBytes) {
  const std::string a = Day("20240601050308");
  const std::string b = Day("20240601090308");
  const std::string c = Day("20240602050309");
  ASSERT_TRUE(WriteFileAtomic(a, "earlier a\r\n").ok());
  ASSERT_TRUE(WriteFileAtomic(b, "earlier b\r\n").ok());
  DayFiles pass;
  ASSERT_TRUE(pass.Write(a, Races(a), "A1\r\n").ok());
  ASSERT_TRUE(pass.Write(a, Races(a), "A2\r\n").ok());
  ASSERT_TRUE(pass.Rewrite(b, Races(b), "B table\r\n").ok());
  ASSERT_TRUE(pass.Write(c, Races(c), "C1\r\n").ok());

  const Status cause = Status::IoError(a, "race 05 of the day could not be written");
  std::vector<KeptDayFile> kept;
  StepFailures failures;
  pass.KeepDaysOf({{"202406010505", cause}, {"202406020509", cause}}, kept, failures);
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
