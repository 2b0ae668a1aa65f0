/*
 * Tests for the race list and its detail lines: a race record becomes a twelve-field CP932 detail
 * line, a list-box item or a label, and BuildRaceList and LoadRaceTable build the list files and
 * pass_.RaceTable. Before the results, the list comes from the race records; once ResultsFinal is
 * set, it comes from the payout records. The fixture loads a small code table into pass_.Codes
 * before each test, and the racecourse names depend on it. Build runs the list step and then the
 * table step, as the pass does, and fails the test on any failure either one reports.
 */
#include "results/race_list.h"

#include <filesystem>

#include "common/names.h"
#include "jvdata/race_key.h"
#include "results_fixture.h"

namespace radadovur::results {
namespace {

using testing::PayoutRec;
using testing::RaceRec;
using testing::RaceSpec;

// The gap between an item's text and its race key is nine spaces for items made from race records
// and ten for items made from payout records.
const std::string kNine(9, ' ');
const std::string kTen(10, ' ');

class RaceListTest : public testing::ResultsFolder {
 protected:
  void SetUp() override {
    ResultsFolder::SetUp();
    Put("JRACODE/CodeTable.csv", testing::SmallCodeTable());
    // A failed load stops the test here, before any name lookup could return empty strings.
    ASSERT_TRUE(LoadCodeTable(common::SystemEnv(), app_, pass_.Codes).ok());
  }
  std::vector<std::string> Build() {
    common::StepFailures failures;
    auto items = BuildRaceList(app_, pass_, failures);
    LoadRaceTable(app_, pass_, failures);
    // The streamed text is built only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(failures.empty()) << failures.Texts().front();
    return items;
  }
  // Tests read rows from 1, in step with RaceKeyList, whose index 0 holds an empty string.
  std::string Column(int row, int column) const { return common::DecodeCp932Lossy(pass_.RaceTable.at(row)[column]); }
  std::string Detail(const RaceSpec& spec) const {
    return common::DecodeCp932Lossy(RaceDetailLine(RaceRec(spec), pass_.Codes));
  }

  results::PassData pass_{common::SystemEnv()};
};

TEST_F(RaceListTest, DetailLineHasTheTwelveTextsOfTheRace) {
  RaceSpec spec;
  // The name is nine characters followed by ideographic spaces; the expected field keeps the first
  // twelve characters, which are those nine plus three spaces.
  spec.name = "産経賞オールカマー　　　　　　　　　　　　　　　　　　　　　";
  EXPECT_EQ(Detail(spec),
            "\"202409220611\",\"11\",\"1540\",\"11\",\"産経賞オールカマー　　　\",\"サラ系３歳以上\",\"オープン\","
            "\"Ｇ１レー\",\"芝\",\"2500\",\"SD\",\"晴良\"\r\n");

  struct NameCase {
    std::string name, expected;
  } names[] = {
      {"一二三四五六七八九十壱弐参四", "一二三四五六七八九十壱弐"},  // 14 characters keep 12
      {std::string(), std::string()},                                // blanks stay blanks
      {"　　　　　　　　　　　　　　　", ""},                        // 12 ideographic spaces: no name
  };
  for (const auto& c : names) {
    spec.name = c.name;
    const std::string line = Detail(spec);
    // An empty name is expected as twelve ASCII spaces, while twelve ideographic spaces give an
    // empty field.
    const std::string expected = c.name.empty() ? std::string(12, ' ') : c.expected;
    // The name field comes after the fourth field, "11"; the second field is also "11" but is
    // followed by "1540", so the search cannot match there.
    EXPECT_NE(line.find(",\"11\",\"" + expected + "\","), std::string::npos) << line;
  }
}

TEST_F(RaceListTest, GoingFollowsTheTrack) {
  struct Case {
    std::string track, turf, dirt, expected;
  } cases[] = {
      {"17", "1", "2", "晴良"},                              // turf
      {"24", "1", "2", "晴稍重"},                            // dirt
      {"29", "1", "2", "晴稍重"}, {"55", "1", "2", "晴良"},  // jump races: the turf going
      {"10", "9", "2", "晴"},                                // a going the table lacks: the weather alone
  };
  for (const auto& c : cases) {
    RaceSpec spec;
    spec.track = c.track;
    spec.turf = c.turf;
    spec.dirt = c.dirt;
    const std::string line = Detail(spec);
    // The last field is the weather followed by the going, e.g. 晴 and 良 give "晴良".
    EXPECT_EQ(line.substr(line.rfind(",\"") + 2), c.expected + "\"\r\n") << c.track;
  }
}

TEST_F(RaceListTest, ListBoxItemEndsInTheRaceKeyAfterNineOrTenSpaces) {
  const std::string race = RaceRec(RaceSpec{});
  EXPECT_EQ(RaceListItem(race, pass_.Codes, ListSource::kRaceRecords),
            "2024年09月22日06中山04回04日11R" + kNine + "202409220611");
  EXPECT_EQ(RaceListItem(PayoutRec("20240922", "06", "11"), pass_.Codes, ListSource::kPayoutRecords),
            "2024年09月22日06中山04回04日11R" + kTen + "202409220611");
}

// A race named for the user: the list box's date and number around the racecourse's name; the
// key alone when the table does not name the racecourse.
TEST_F(RaceListTest, RaceLabelNamesTheRacecourseOrGivesTheKey) {
  // An empty table names no racecourse, so every key is labelled by itself.
  const CodeTable none;
  const struct {
    std::string key;
    const CodeTable& table;
    std::string label;
  } cases[] = {
      {"202409220611", pass_.Codes, "2024年09月22日 中山 11R"},
      {"202408030501", pass_.Codes, "2024年08月03日 東京 01R"},
      {"202408030112", pass_.Codes, "202408030112"},  // a racecourse the table lacks
      {"202409220611", none, "202409220611"},         // no table
      {"2024092206", pass_.Codes, "2024092206"},      // not a whole key
  };
  for (const auto& c : cases) EXPECT_EQ(RaceLabel(c.key, c.table), c.label) << c.key;
}

TEST_F(RaceListTest, BeforeTheResultsListsEveryRaceRecordNotYetFinal) {
  auto race = [](const std::string& category, const std::string& number, const std::string& name) {
    RaceSpec s;
    s.category = category;
    s.race = number;
    s.name = name;
    return RaceRec(s);
  };
  // Of the categories 1, 2, 7, 9, 6 and 3, only the records with 2, 6 and 3 are listed (r2, r5,
  // r6).
  PutRecords(std::string(common::names::kRaNew), {race("1", "01", "r1"), race("2", "02", "r2"), race("7", "03", "r3"),
                                                  race("9", "04", "r4"), race("6", "05", "r5"), race("3", "02", "r6")});
  // These files hold stale contents: the list file must be replaced, and the runner file must stay
  // as it is.
  Put("RACE/202409220602.dat", "old runners");
  Put("RACETHISWEEKN.dat", "\"old\"\r\n");

  const auto items = Build();
  ASSERT_EQ(pass_.RaceCount, 3);
  // Index 0 is empty; race 02 appears twice because two records carry it.
  EXPECT_EQ(pass_.RaceKeyList, (std::vector<std::string>{"", "202409220602", "202409220605", "202409220602"}));
  EXPECT_EQ(items, (std::vector<std::string>{"2024年09月22日06中山04回04日02R" + kNine + "202409220602",
                                             "2024年09月22日06中山04回04日05R" + kNine + "202409220605",
                                             "2024年09月22日06中山04回04日02R" + kNine + "202409220602"}));
  EXPECT_EQ(Text("RACETHISWEEKN.dat"), "\"202409220602\"\r\n\"202409220605\"\r\n\"202409220602\"\r\n");
  // Each race id is the key's date and racecourse, then the meeting and day shown in the item (04,
  // 04), then the race number.
  EXPECT_EQ(Text("SOKUDO/RACEID.txt"), "2024092206040402\r\n2024092206040405\r\n2024092206040402\r\n");
  // The runner files are the entry pass's.
  EXPECT_EQ(Text("RACE/202409220602.dat"), "old runners");
  EXPECT_FALSE(Exists("RACE/202409220605.dat"));
  // A race listed twice takes its detail lines in list order.
  EXPECT_EQ(Column(1, kColRaceName).substr(0, 2), "r2");
  EXPECT_EQ(Column(2, kColRaceName).substr(0, 2), "r5");
  EXPECT_EQ(Column(3, kColRaceName).substr(0, 2), "r6");
  EXPECT_EQ(Column(3, kColRaceNumber), "2");
  EXPECT_EQ(Column(3, kColSdValue), "SD");
}

TEST_F(RaceListTest, ResultsListFollowsThePayoutsAndTheTableFollowsTheKeys) {
  // With ResultsFinal set, the list follows the four payout records in their order, duplicates and
  // the race without a record included.
  pass_.ResultsFinal = 1;
  auto race = [](const std::string& number, const std::string& category) {
    RaceSpec s;
    s.race = number;
    s.category = category;
    s.name = "race" + number;
    return RaceRec(s);
  };
  // The race file in another order than the payouts; 12 has no race record; 11 paid twice.
  PutRecords(std::string(common::names::kRaNew), {race("01", "7"), race("11", "1")});
  PutRecords(std::string(common::names::kHrThisWeek),
             {PayoutRec("20240922", "06", "11"), PayoutRec("20240922", "06", "01"), PayoutRec("20240922", "06", "12"),
              PayoutRec("20240922", "06", "11")});

  const auto items = Build();
  ASSERT_EQ(pass_.RaceCount, 4);
  EXPECT_EQ(items[0], "2024年09月22日06中山04回04日11R" + kTen + "202409220611");
  EXPECT_EQ(Text("RACETHISWEEKN.dat"),
            "\"202409220611\"\r\n\"202409220601\"\r\n\"202409220612\"\r\n\"202409220611\"\r\n");
  // The race ids and details follow the race file: one line per race record and listing.
  EXPECT_EQ(Text("SOKUDO/RACEID.txt"), "2024092206040401\r\n2024092206040411\r\n2024092206040411\r\n");
  // The detail file starts with race 01, the race file's first record, not with 11, the first
  // payout.
  EXPECT_EQ(Text("RACETHISWEEKNSYOSAI.dat").substr(0, 15), "\"202409220601\",");
  // Every row describes its own listed race.
  EXPECT_EQ(Column(1, kColRaceKey), "202409220611");
  EXPECT_EQ(Column(1, kColRaceName).substr(0, 6), "race11");
  EXPECT_EQ(Column(2, kColRaceName).substr(0, 6), "race01");
  // Row 3 is race 12, which has no race record, so its key column stays empty.
  EXPECT_EQ(Column(3, kColRaceKey), "");
  EXPECT_EQ(Column(4, kColRaceName).substr(0, 6), "race11");
}

TEST_F(RaceListTest, TheTableHasARowForEveryListedRace) {
  // Three days at three racecourses: 108 races.
  std::vector<std::string> races;
  // 3 dates × 3 racecourses × 12 races = 108 rows. Row 97 is (2×3+2)×12+1, the first race of the
  // last date and racecourse.
  for (const char* date : {"20240921", "20240922", "20240923"})
    for (const char* venue : {"05", "06", "09"})
      for (int r = 1; r <= 12; ++r) {
        RaceSpec s;
        s.date = date;
        s.venue = venue;
        s.race = (r < 10 ? "0" : "") + std::to_string(r);
        races.push_back(RaceRec(s));
      }
  PutRecords(std::string(common::names::kRaNew), races);
  Build();
  ASSERT_EQ(pass_.RaceCount, 108);
  EXPECT_EQ(Column(97, kColRaceKey), "202409230901");
  EXPECT_EQ(Column(108, kColRaceKey), "202409230912");
}

// Neither mode finds any records; the list file is still written, but empty.
TEST_F(RaceListTest, NoRecordsListNothing) {
  const auto before = Build();
  EXPECT_TRUE(before.empty());
  pass_.ResultsFinal = 1;
  EXPECT_TRUE(Build().empty());
  EXPECT_EQ(pass_.RaceCount, 0);
  EXPECT_EQ(Text("RACETHISWEEKN.dat"), "");
}

// A list made without the race or payout records would replace the earlier one with a part of
// it: the list files keep their bytes and the failure names the records.
TEST_F(RaceListTest, UnreadableRecordsLeaveTheListFilesAsTheyWere) {
  // Each mode makes unreadable the records it lists from: payouts once the results are final, race
  // records before.
  for (const bool final : {false, true}) {
    SCOPED_TRACE(final ? "results" : "before the results");
    pass_.ResultsFinal = final ? 1 : 0;
    PutRecords(std::string(common::names::kRaNew), {RaceRec(RaceSpec{})});
    PutRecords(std::string(common::names::kHrThisWeek), {PayoutRec("20240922", "06", "11")});
    const std::string unreadable(final ? common::names::kHrThisWeek : common::names::kRaNew);
    std::filesystem::remove(app_ + unreadable);
    // A folder under the record file's name makes the read fail while the name still exists.
    std::filesystem::create_directory(app_ + unreadable);
    for (const char* name : {"RACETHISWEEKN.dat", "RACETHISWEEKNSYOSAI.dat", "SOKUDO/RACEID.txt"})
      Put(name, "earlier list");

    common::StepFailures failures;
    BuildRaceList(app_, pass_, failures);
    ASSERT_FALSE(failures.empty());
    EXPECT_NE(failures.Texts()[0].find(unreadable), std::string::npos) << failures.Texts()[0];
    for (const char* name : {"RACETHISWEEKN.dat", "RACETHISWEEKNSYOSAI.dat", "SOKUDO/RACEID.txt"})
      EXPECT_EQ(Text(name), "earlier list") << name;
    // The folder is removed so the next round can write the record file again.
    std::filesystem::remove(app_ + unreadable);
  }
}

}  // namespace
}  // namespace radadovur::results
