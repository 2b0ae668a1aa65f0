// Showing a race: the description from the race's detail line, where the payouts come from, the
// ticket grids of the chosen race, ranks that never carry over, the files as the steps left them,
// nothing written; choosing it: the race list file; the past-runs file of a name cell.
#include "viewer/race_viewer.h"

#include <gtest/gtest.h>

#include "common/checksum.h"
#include "common/commit_journal.h"
#include "common/text_file.h"
#include "common/written_files.h"
#include "support/fault_file_system.h"
#include "support/folder_snapshot.h"
#include "viewer/viewer_fixture.h"

namespace radadovur::viewer {
namespace {

namespace hr = jvdata::hr;
using testing::PayoutRecord;
using testing::RaceRecord;
using testing::Runner;

const std::string kA = "202409220611";
const std::string kB = "202409220612";
const std::string kItemA = "2024年09月22日06中山04回04日11R         " + kA;
const std::string kItemB = "2024年09月22日06中山04回04日12R         " + kB;

// A detail line of "RACETHISWEEKNSYOSAI.dat" as the results pass writes it (CP932).
std::string DetailLine(const std::string& key, const std::string& name, const std::string& weather) {
  std::string line = "\"" + key + "\",\"11\",\"1540\",\"11\"";
  for (const std::string& item :
       {name, std::string("サラ系３歳以上"), std::string("オープン"), std::string("G1"), std::string("芝")})
    line += ",\"" + common::ToCp932(item) + "\"";
  return line + ",\"2000\",\"SD\",\"" + common::ToCp932(weather) + "\"\r\n";
}

class RaceViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("RACETHISWEEKNSYOSAI.dat", DetailLine(kA, "テスト記念", "晴良"));
    folder.Tickets(kA, "UMARENSORT.dat", "Umaren", {"0307", "0103"});
    folder.Tickets(kB, "UMARENSORT.dat", "Umaren", {"0102"});
  }
  common::StepFailures Show(const std::string& item, int listing = 1) {
    return ShowRace(common::SystemEnv(), folder.app(), item, listing, view);
  }
  const Grid& Umaren() const { return view.tickets.grids[kUmaren]; }

  testing::ViewerFolder folder;
  RaceView view;
};

TEST_F(RaceViewerTest, StoredPayoutsOnceTheRaceCardsAreGone) {
  folder.Write("RATHISWEEKNNEW.dat", RaceRecord(kA, "7") + RaceRecord(kB, "7"));
  folder.Write("HRTHISWEEKN.dat",
               PayoutRecord(kB, {}) + PayoutRecord(kA, {{hr::UmarenPayouts_Combination, "0307", 0},
                                                        {hr::UmarenPayouts_Payout, "000001230", 0}}));
  folder.Runners(kA, std::vector<Runner>(2));
  EXPECT_TRUE(Show(kItemA).empty());

  // The spread of predicted speeds is the results pass's, from the runners, not the file's "SD".
  EXPECT_EQ(view.text1, kItemA + "テスト記念サラ系３歳以上オープンG1芝2000m SD= 0 晴良");
  EXPECT_EQ(view.text1_colour, Colour::kLightGreen);
  EXPECT_EQ(view.payout.Text(4, 1), "03-07");
  EXPECT_EQ(view.payout.Text(4, 2), "1230");
  EXPECT_EQ(Umaren().Text(1, 1), "03-07");
  EXPECT_EQ(Umaren().ColourAt(1, 1), Colour::kLightGreen);

  // A race without a payout record and without a detail line: empty payout rows, this race's
  // tickets without hits, an empty description tail.
  folder.Write("HRTHISWEEKN.dat", PayoutRecord(kA, {{hr::UmarenPayouts_Combination, "0307", 0},
                                                    {hr::UmarenPayouts_Payout, "000001230", 0}}));
  EXPECT_TRUE(Show(kItemB).empty());
  EXPECT_EQ(view.text1, kItemB + "m SD= 0 ");
  EXPECT_EQ(view.payout.Text(4, 1), "");
  EXPECT_EQ(view.payout.Text(4, 0), "馬連");
  EXPECT_EQ(Umaren().Text(1, 1), "01-02");
  EXPECT_EQ(Umaren().Text(2, 1), "");
  EXPECT_EQ(Umaren().ColourAt(1, 1), Colour::kWhite);
}

// A race listed twice (under two race records before the results are final) shows the detail
// line of the listing chosen; a listing beyond the race's lines shows its last one.
TEST_F(RaceViewerTest, EachListingOfARaceShowsItsOwnDetailLine) {
  folder.Write("RACETHISWEEKNSYOSAI.dat",
               DetailLine(kB, "別", "雨重") + DetailLine(kA, "一", "晴良") + DetailLine(kA, "二", "曇稍"));
  const std::pair<int, std::string> cases[] = {{1, "一サラ"}, {2, "二サラ"}, {3, "二サラ"}};
  for (const auto& [listing, shown] : cases) {
    Show(kItemA, listing);
    EXPECT_TRUE(view.text1.starts_with(kItemA + shown)) << listing << " " << view.text1;
  }
}

TEST_F(RaceViewerTest, RealtimePayoutsWhileRaceCardsRemain) {
  folder.Write("RATHISWEEKNNEW.dat", RaceRecord(kA, "2") + RaceRecord(kB, "2") + RaceRecord(kA, "7"));
  // The stored record of the race is not used while the realtime file holds the race.
  folder.Write("HRTHISWEEKN.dat", PayoutRecord(kA, {{hr::UmarenPayouts_Combination, "0103", 0},
                                                    {hr::UmarenPayouts_Payout, "000000999", 0}}));
  folder.Write("HRRIALTIME.dat", PayoutRecord(kA, {{hr::TanshoPayouts_Combination, "03", 0},
                                                   {hr::TanshoPayouts_Payout, "000000300", 0}}) +
                                     PayoutRecord(kB, {}) +
                                     PayoutRecord(kA, {{hr::TanshoPayouts_Combination, "07", 0},
                                                       {hr::TanshoPayouts_Payout, "000000700", 0},
                                                       {hr::WidePayouts_Combination, "0307", 0},
                                                       {hr::WidePayouts_Payout, "000000200", 0}}));
  EXPECT_TRUE(Show(kItemA).empty());
  EXPECT_EQ(view.text1_colour, Colour::kLightYellow);
  EXPECT_EQ(view.payout.Text(1, 1), "07");  // the later record stays on display
  EXPECT_EQ(view.payout.Text(4, 1), "");
  EXPECT_EQ(Umaren().ColourAt(1, 1), Colour::kLightYellow);
  EXPECT_EQ(Umaren().ColourAt(2, 1), Colour::kWhite);

  // Without a realtime record: the stored payouts, Text1 light green.
  folder.Write("HRRIALTIME.dat", PayoutRecord(kB, {}));
  Show(kItemA);
  EXPECT_EQ(view.text1_colour, Colour::kLightGreen);
  EXPECT_EQ(view.payout.Text(4, 1), "01-03");
  EXPECT_EQ(Umaren().ColourAt(2, 1), Colour::kLightGreen);
}

TEST_F(RaceViewerTest, RunnersRanksAndAFieldAboveEighteen) {
  folder.Ranks(kA, {" 2", " 1", " 3"});
  std::vector<Runner> runners(3);
  for (int i = 0; i < 3; ++i) runners[static_cast<size_t>(i)].umaban = testing::TwoDigit(i + 1);
  folder.Runners(kA, runners);
  Show(kItemA);
  EXPECT_EQ(view.detail1.Text(0, 0), kA);
  EXPECT_EQ(view.detail1.Text(2, 2), "01");
  EXPECT_EQ(view.detail1.Text(3, 2), "03");
  EXPECT_EQ(view.detail2.Text(3, 5).substr(0, 18), "テストホース");
  EXPECT_EQ(view.detail1.Text(3, 7).substr(0, 4), "騎A");  // the reliability marks of each runner
  EXPECT_EQ(view.detail1.Text(4, 1), "");

  // The next race's sort file names two horses: horse 3 has no rank, not the earlier race's.
  folder.Ranks(kB, {" 1", " 2"});
  for (auto& r : runners) r.key = kB;
  folder.Runners(kB, runners);
  Show(kItemB);
  EXPECT_EQ(view.detail1.Text(3, 2), "");
  EXPECT_EQ(view.detail1.Text(3, 4), "");
  EXPECT_EQ(view.detail1.Text(0, 0), kB);

  // Nineteen runner records: eighteen rows shown; no sort file: no ranks. A race with fewer
  // runners after it leaves the rows below its last runner empty and white.
  std::vector<Runner> field(19);
  folder.Runners(kA, field);
  std::filesystem::remove(folder.app() + "KAIME/" + kA + "SORT.dat");
  Show(kItemA);
  EXPECT_EQ(view.detail1.Text(18, 1), "03");
  EXPECT_EQ(view.detail1.Text(18, 2), "");
  Show(kItemB);
  for (int r = 4; r <= 18; ++r) {
    EXPECT_EQ(view.detail1.Text(r, 1), "") << r;
    EXPECT_EQ(view.detail2.ColourAt(r, 11), Colour::kWhite) << r;
  }

  // A race without a runner file: both grids empty below their headings.
  std::filesystem::remove(folder.app() + "RACE/" + kB + ".dat");
  Show(kItemB);
  EXPECT_EQ(view.detail1.Text(1, 6), "");
  EXPECT_EQ(view.detail1.Text(0, 0), kB);
}

// Showing reads and writes nothing of the folder, whatever it reads; choosing lists the store's
// race-card records, duplicates included, as a step of its own that the list of written files
// names; nothing else changes.
TEST_F(RaceViewerTest, ShowingWritesNothingAndChoosingWritesTheRaceList) {
  folder.Write("RATHISWEEKNNEW.dat", RaceRecord(kB, "2") + RaceRecord(kA, "7") + RaceRecord(kA, "2") +
                                         RaceRecord(kB, "2") + RaceRecord(kA, "9"));
  folder.Write("HRRIALTIME.dat", PayoutRecord(kA, {}));
  folder.Runners(kA, std::vector<Runner>(3));
  folder.Write("RACETHISWEEKN.dat", "\"" + kA + "\"\r\n");
  folder.Write(std::string(common::kWrittenFilesList), common::WrittenFilesText({}));
  const auto before = testing::Snapshot(folder.app());
  EXPECT_TRUE(Show(kItemA).empty());
  EXPECT_EQ(testing::Snapshot(folder.app()), before);
  EXPECT_FALSE(std::filesystem::exists(folder.app() + std::string(common::kStagingFolder)));

  EXPECT_TRUE(ChooseRace(common::SystemEnv(), folder.app()).empty());
  auto after = testing::Snapshot(folder.app());
  EXPECT_EQ(after["RACETHISWEEKN.dat"], "\"" + kB + "\"\r\n\"" + kA + "\"\r\n\"" + kB + "\"\r\n");
  common::WrittenFiles written;
  ASSERT_TRUE(common::ReadWrittenFiles(common::SystemFileSystem(), folder.app(), written).ok());
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written.begin()->first, "RACETHISWEEKN.dat");
  EXPECT_EQ(written.begin()->second.step, std::string(kRaceChoiceName));
  after.erase("RACETHISWEEKN.dat");
  after.erase(std::string(common::kWrittenFilesList));
  auto kept = before;
  kept.erase("RACETHISWEEKN.dat");
  kept.erase(std::string(common::kWrittenFilesList));
  EXPECT_EQ(after, kept);

  // No race-card record left in the store: an empty list.
  folder.Write("RATHISWEEKNNEW.dat", RaceRecord(kA, "7"));
  EXPECT_TRUE(ChooseRace(common::SystemEnv(), folder.app()).empty());
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), folder.app() + "RACETHISWEEKN.dat"), "");
}

// A file a step wrote that changed since is named with the step to run again, and the rest of
// the race is shown.
TEST_F(RaceViewerTest, AFileChangedSinceItsStepIsNamedAndTheRestShown) {
  folder.Write("HRTHISWEEKN.dat", PayoutRecord(kA, {{hr::UmarenPayouts_Combination, "0307", 0},
                                                    {hr::UmarenPayouts_Payout, "000001230", 0}}));
  folder.Runners(kA, std::vector<Runner>(3));
  const std::string runners = "RACE/" + kA + ".dat";
  const std::string bytes = *common::ReadWholeFile(common::SystemEnv(), folder.app() + runners);
  common::WrittenFiles written;
  written[runners] = {bytes.size(), common::Crc32c(bytes), "⑥予想･結果"};
  folder.Write(std::string(common::kWrittenFilesList), common::WrittenFilesText(written));
  EXPECT_TRUE(Show(kItemA).empty());
  EXPECT_EQ(view.detail1.Text(3, 1), "03");

  folder.Runners(kA, std::vector<Runner>(2));
  const common::StepFailures failures = Show(kItemA);
  ASSERT_EQ(failures.items.size(), 1u);
  EXPECT_NE(failures.items[0].ToString().find(folder.app() + runners + " は⑥予想･結果の後で"), std::string::npos)
      << failures.items[0].ToString();
  EXPECT_EQ(view.detail1.Text(1, 1), "");
  EXPECT_EQ(view.payout.Text(4, 1), "03-07");
  EXPECT_EQ(Umaren().Text(1, 1), "03-07");
}

TEST_F(RaceViewerTest, OnlyANameCellOfTheStoreNamesAPastRunsFile) {
  folder.Write("UMAGOTOEXTHISWEEKN/2021100001EX.dat", std::string(2603, ' '));
  std::filesystem::create_directories(folder.app() + "UMAGOTOEXTHISWEEKN/2021100003EX.dat");
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"テストホース            2021100001EX.dat", "UMAGOTOEXTHISWEEKN/2021100001EX.dat"},
      {"テストホース            2021100002EX.dat", std::nullopt},  // no such file: none is made
      {"テストホース            2021100003EX.dat", std::nullopt},  // a folder
      {"../../../../etc/passwdEX.dat", std::nullopt},
      {"2021100001EX.dat/../x", std::nullopt},
      {"1.36.00", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [cell, file] : cases) EXPECT_EQ(PastRunsFile(common::SystemEnv(), folder.app(), cell), file) << cell;
  EXPECT_FALSE(std::filesystem::exists(folder.app() + "UMAGOTOEXTHISWEEKN/2021100002EX.dat"));
  // A folder closed to the program is no "no file": the name is given, and its read names why.
  testing::FaultFileSystem fs(common::SystemFileSystem());
  fs.ArmShutFolder("UMAGOTOEXTHISWEEKN");
  EXPECT_EQ(PastRunsFile(common::Env(fs), folder.app(), cases[0].first), cases[0].second);
}

TEST_F(RaceViewerTest, ADamagedStoreFileIsReportedAndTheListFileKept) {
  folder.Write("RATHISWEEKNNEW.dat", "garbage");
  folder.Write("RACETHISWEEKN.dat", "\"kept\"\r\n");
  EXPECT_TRUE(Show(kItemA).empty());  // the view reads no race record
  EXPECT_EQ(Umaren().Text(1, 1), "03-07");
  const common::StepFailures failures = ChooseRace(common::SystemEnv(), folder.app());
  ASSERT_EQ(failures.items.size(), 1u);
  EXPECT_NE(failures.items[0].ToString().find("RATHISWEEKNNEW.dat"), std::string::npos);
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), folder.app() + "RACETHISWEEKN.dat"), "\"kept\"\r\n");
}

}  // namespace
}  // namespace radadovur::viewer
