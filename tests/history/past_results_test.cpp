// The past results window's load on hand-made meeting days: which days are listed and in which
// order, the day key list, the race id list and the speed files with their gap rule.
#include "history/past_results.h"

#include <gtest/gtest.h>

#include "common/text_file.h"
#include "history/meeting_day_search.h"
#include "support/history_fixture.h"
#include "support/temp_folder.h"

namespace radadovur::history {
namespace {

using testing::HistoryLine;
using testing::WriteDayFile;

// These are the title fields of the 22nd's hit table. The same title under a 2023 key shows that
// the key, not the title, decides which years are searched.
const std::vector<std::string> kTitle22 = {"2024年", "09月", "22日", "4回", "中山", "7日目"};

// The "<missing>" text lets a check tell an absent file from an empty one.
std::string Read(const std::string& path) {
  return common::ReadWholeFile(common::SystemEnv(), path).value_or("<missing>");
}

// A key is 14 digits: a year from 2024 to 2028, a month from 01 to 12 and a day from 01 to 31 with
// no calendar check (February 31 passes), then three two-digit parts. The rejected keys show 11,
// 08 and 13 out of range in those parts, and a short or non-digit key fails.
TEST(MeetingDaySearchTest, CandidateKeys) {
  for (const char* key : {"20240922060407", "20281231100712", "20240231010101"})
    EXPECT_TRUE(IsCandidateKey(key)) << key;
  for (const char* key : {"20230922060407", "20290101010101", "20241322060407", "20240900060407", "20240922110407",
                          "20240922060807", "20240922060413", "2024092206040", "2024092206040x"})
    EXPECT_FALSE(IsCandidateKey(key)) << key;
}

// Only days whose hit table title carries a year are listed. The 2023 key lies outside the search,
// the 15th's title has a blank year, and the 14th has no hit table at all. Within the 22nd,
// racecourse 06 sorts before 09.
TEST(PastResultsTest, ListsDaysNewestFirstAndRacecourseAscendingWithinADate) {
  testing::TempFolder folder("rdv_history");
  const std::string app = folder.app_path();
  WriteDayFile(app, "20240921060406", "tekichu.txt",
               testing::HitTable({"2024年", "09月", "21日", "4回", "中山", "6日目"}, 1));
  WriteDayFile(app, "20240922090407", "tekichu.txt",
               testing::HitTable({"2024年", "09月", "22日", "4回", "阪神", "7日目"}, 1));
  WriteDayFile(app, "20240922060407", "tekichu.txt", testing::HitTable(kTitle22, 1));
  WriteDayFile(app, "20230922060407", "tekichu.txt", testing::HitTable(kTitle22, 1));  // before the years searched
  WriteDayFile(app, "20240915060401", "tekichu.txt", HistoryLine({"", "09月", "15日", "4回", "中山", "1日目"}));
  WriteDayFile(app, "20240914060401", "lupRCM.txt", "");  // no hit table

  std::vector<std::string> dates;
  common::StepFailures failures;
  const auto days = ListPastDays(
      common::SystemEnv(), app, [&](std::string_view d) { dates.emplace_back(d); }, failures);
  EXPECT_TRUE(failures.empty());
  ASSERT_EQ(days.size(), 3u);
  // The display text joins the title's six fields, pads them with 18 blanks and ends with the key.
  EXPECT_EQ(days[0].text, "2024年09月22日4回中山7日目" + std::string(18, ' ') + "20240922060407");
  EXPECT_EQ(days[1].key, "20240922090407");
  EXPECT_EQ(days[2].key, "20240921060406");
  // The key list file holds the keys in the listed order, each ended by CRLF.
  EXPECT_EQ(Read(app + "TEKICHU/RACEIDYMDLKN.txt"), "20240922060407\r\n20240922090407\r\n20240921060406\r\n");
  // The search runs from 2028-12-31 back to 2024-01-01, counting 31 days in every month: 5 × 12 ×
  // 31 = 1860 callbacks.
  ASSERT_EQ(dates.size(), 1860u);
  EXPECT_EQ(dates.front(), "20281231");
  EXPECT_EQ(dates.back(), "20240101");
  EXPECT_EQ(SearchDateText(dates.front()), "2028年12月31日検索中");
}

// With nothing to list, the key list file is written empty. Writing speed files for no keys
// empties RACEID.txt and leaves it the only file in SOKUDO.
TEST(PastResultsTest, NoHitTableAnywhereGivesEmptyListsAndNoSpeedFile) {
  testing::TempFolder folder("rdv_history");
  const std::string app = folder.app_path();
  std::filesystem::create_directories(app + "TEKICHU");
  std::filesystem::create_directories(app + "SOKUDO");
  EXPECT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app + "SOKUDO/RACEID.txt", "2024080401020112\r\n").ok());
  common::StepFailures failures;
  EXPECT_TRUE(ListPastDays(common::SystemEnv(), app, nullptr, failures).empty());
  WriteSpeedFiles(common::SystemEnv(), app, {}, nullptr, failures);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(Read(app + "TEKICHU/RACEIDYMDLKN.txt"), "");
  EXPECT_EQ(Read(app + "SOKUDO/RACEID.txt"), "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(app + "SOKUDO"), {}), 1);
}

// A time is minutes.seconds.hundredths, so 2.01.50 gives 2 × 60 + 1.50 = 121.5. A zero time, a
// missing part or a non-digit part gives no value. The second check compares exactly, so the
// result must equal the float sum 60 + 35.24.
TEST(PastResultsTest, PredictedSeconds) {
  EXPECT_FLOAT_EQ(*PredictedSeconds("2.01.50"), 121.5f);
  EXPECT_EQ(*PredictedSeconds("1.35.24"), 60.0f + 35.24f);
  for (const char* bad : {"", "1.3", "x.35.24", "1.35.2x", "0.00.00"}) EXPECT_FALSE(PredictedSeconds(bad)) << bad;
}

TEST(PastResultsTest, SpeedSlots) {
  // 3600 x 1600 / 95.24 = 60478.79...; the rank in two digits.
  EXPECT_EQ(SpeedSlot(int16_t{1600}, "1.35.24", " 1"), "60478,01");
  // Here 3600 × 2000 / 121.5 = 59259.26…, which is cut to 59259; the 60478.79 case above shows the
  // value is cut, not rounded. The rank "12" is kept as it is, while a blank rank, a bad time or
  // no distance give no slot.
  EXPECT_EQ(SpeedSlot(int16_t{2000}, "2.01.50", "12"), "59259,12");
  EXPECT_FALSE(SpeedSlot(std::nullopt, "1.35.24", " 1"));
  EXPECT_FALSE(SpeedSlot(int16_t{1600}, "1.35.x4", " 1"));
  EXPECT_FALSE(SpeedSlot(int16_t{1600}, "1.35.24", "  "));
}

// One HR file per date gathers both racecourses, with 06's races before 09's, and it replaces the
// stale file. Every race of a listed day reaches the callback and RACEID.txt, 7 here, even those
// that give no line. A key with no day file (the 20th) makes no HR file and no failure.
TEST(PastResultsTest, SpeedFilesOfTwoCoursesOnADateAndTheDayBefore) {
  testing::TempFolder folder("rdv_history");
  const std::string app = folder.app_path();
  std::filesystem::create_directories(app + "SOKUDO");
  EXPECT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app + "SOKUDO/HR20240922.csv", "stale\r\n").ok());

  testing::HistoryRace gap = testing::PlainRace(1, 12);  // horse 9 missing: the line ends at 8
  gap.runners.erase(gap.runners.begin() + 8);
  testing::HistoryRace no_one = testing::PlainRace(2, 5);  // no horse 1: no line
  no_one.runners.erase(no_one.runners.begin());
  testing::HistoryRace bad_distance = testing::PlainRace(3, 4);
  bad_distance.distance = "千六百";
  testing::HistoryRace bad_time = testing::PlainRace(4, 4);
  bad_time.runners[2].time = "1.3x.00";  // runner 3: the line ends at 2
  testing::HistoryRace no_q1 = testing::PlainRace(5, 3);
  no_q1.q1 = false;
  WriteDayFile(app, "20240922060407", "lupRCM.txt", testing::LupDocument({gap, no_one, bad_distance, bad_time, no_q1}));
  WriteDayFile(app, "20240922090407", "lupRCM.txt", testing::LupDocument({testing::PlainRace(11, 2)}));
  WriteDayFile(app, "20240921060406", "lupRCM.txt", testing::LupDocument({testing::PlainRace(1, 1)}));

  std::vector<std::string> races;
  common::StepFailures failures;
  WriteSpeedFiles(
      common::SystemEnv(), app, {"20240922060407", "20240922090407", "20240921060406", "20240920060405"},
      [&](std::string_view id) { races.emplace_back(id); }, failures);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(races.size(), 7u);
  EXPECT_EQ(Read(app + "SOKUDO/RACEID.txt"),
            "2024092206040701\r\n2024092206040702\r\n2024092206040703\r\n2024092206040704\r\n2024092206040705\r\n"
            "2024092209040711\r\n2024092106040601\r\n");
  const std::string hr22 = Read(app + "SOKUDO/HR20240922.csv");
  const std::vector<std::string> lines = common::SplitLines(hr22);
  ASSERT_EQ(lines.size(), 4u) << hr22;
  EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ','), 16);  // 8 runners, speed and rank each
  EXPECT_EQ(lines[0].substr(0, 26), "2024092206040701,60478,01,");
  // Runner 3's bad time stops race 4's line after two runners: 2 slots × 2 commas = 4.
  EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ','), 4);
  EXPECT_EQ(lines[1].substr(0, 16), "2024092206040704");
  EXPECT_EQ(lines[2].substr(0, 16), "2024092206040705");  // without "Q1" the runners still count
  EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), ','), 6);
  EXPECT_EQ(lines[3].substr(0, 16), "2024092209040711");
  EXPECT_EQ(Read(app + "SOKUDO/HR20240921.csv"), "2024092106040601,60478,01\r\n");
  EXPECT_FALSE(std::filesystem::exists(app + "SOKUDO/HR20240920.csv"));
}

// A missing SOKUDO folder is reported as a failure even when there are no keys to write.
TEST(PastResultsTest, MissingSokudoFolderIsReported) {
  testing::TempFolder folder("rdv_history");
  common::StepFailures failures;
  WriteSpeedFiles(common::SystemEnv(), folder.app_path(), {}, nullptr, failures);
  EXPECT_FALSE(failures.empty());
}

}  // namespace
}  // namespace radadovur::history
