/*
 * Checks the per-race single-win list. Its file name is built from the date, the course name or
 * code, and the race. Its text lists the two top-ranked horses. WriteTanshoList writes one file
 * per race and keeps the key of the last race it wrote, so a repeat of that race is skipped.
 * Failures, such as a missing folder, go to StepFailures, and the key is then left unchanged.
 */
#include "export/tansho_csv.h"

#include <gtest/gtest.h>

#include "export/export_fixture.h"
#include "support/data_names.h"

namespace radadovur::exports {
namespace {

using testing::ExportDay;

TEST(TanshoFileName, YearMonthDayCourseRaceOrTheCodeWhenTheTableHasNoName) {
  ExportDay day;
  day.Race(1, testing::kNakayama11, {50.0f});
  const auto race = documents::RaceOf(day.current.CurrentRunnerRecord);
  EXPECT_EQ(::radadovur::testing::NameOf(TanshoFileName, race, day.pass.Codes), "TANSHO/240922中山11R.csv");
  // An empty code table puts the course code 06 where the course name would go.
  EXPECT_EQ(::radadovur::testing::NameOf(TanshoFileName, race, results::CodeTable{}), "TANSHO/2409220611R.csv");
}

// Rank 1 first, then rank 2, whatever their horse numbers; one runner gives one line.
TEST(TanshoCsvText, TheTwoTopRankedHorsesInRankOrder) {
  ExportDay day;
  // Twelve equal speeds, so only the two raised horses decide the top two ranks.
  std::vector<float> speeds(12, 50.0f);
  speeds[2] = 55.0f;   // horse 3: rank 2
  speeds[11] = 56.0f;  // horse 12: rank 1
  day.Race(1, testing::kNakayama11, speeds);
  common::StepFailures failures;
  const auto race = documents::RaceOf(day.current.CurrentRunnerRecord);
  // Horse 12 comes first, as rank 1, even though its number is higher than horse 3's.
  EXPECT_EQ(TanshoCsvText(race, day.current, failures),
            "20240922,06,11,01,12,100\r\n"
            "20240922,06,11,01,03,100\r\n");
  day.Race(1, testing::kNakayama11, {50.0f});
  EXPECT_EQ(TanshoCsvText(documents::RaceOf(day.current.CurrentRunnerRecord), day.current, failures),
            "20240922,06,11,01,01,100\r\n");
  EXPECT_TRUE(failures.empty());
}

// A pass replaces an earlier pass's list; the same race twice in a row is written once; a race
// without runners writes nothing.
TEST(WriteTanshoList, PerRaceFileReplacedOncePerPass) {
  ExportDay day;
  const std::string name = "TANSHO/240922中山11R.csv";
  // An older file exists, so the test shows that it is replaced rather than appended to.
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), day.app() + name, "old\r\n").ok());
  common::StepFailures failures;
  std::string last_key;
  day.Race(1, testing::kNakayama11, {50.0f, 52.0f});
  WriteTanshoList(day.app(), day.pass, day.current, last_key, failures);
  EXPECT_EQ(day.Read(name), "20240922,06,11,01,02,100\r\n20240922,06,11,01,01,100\r\n");
  // The key joins the date, course and race: 20240922, 06 and 11.
  EXPECT_EQ(last_key, "202409220611");

  // The file is removed, so its absence shows that the repeat call for the same key writes
  // nothing.
  std::filesystem::remove(day.app() + name);
  WriteTanshoList(day.app(), day.pass, day.current, last_key, failures);
  EXPECT_FALSE(day.Exists(name));

  // A race without runners writes no file of its own and does not recreate the 中山 file.
  day.Race(2, testing::kHanshin01, {});
  WriteTanshoList(day.app(), day.pass, day.current, last_key, failures);
  EXPECT_FALSE(day.Exists(name));
  EXPECT_FALSE(day.Exists("TANSHO/240922阪神01R.csv"));
  EXPECT_TRUE(failures.empty());
}

TEST(WriteTanshoList, AMissingFolderIsReportedAndTheKeyNotTaken) {
  ExportDay day;
  std::filesystem::remove(day.app() + "TANSHO");
  common::StepFailures failures;
  std::string last_key;
  day.Race(1, testing::kNakayama11, {50.0f});
  WriteTanshoList(day.app(), day.pass, day.current, last_key, failures);
  EXPECT_EQ(failures.items.size(), 1u);
  // The key stays empty, so this race is not counted as written.
  EXPECT_EQ(last_key, "");
}

}  // namespace
}  // namespace radadovur::exports
