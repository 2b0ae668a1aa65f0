/*
 * Checks the two ranked single-and-place CSV writers, along with their payout lookup and title
 * line. A Pass drives both writers over the races of an ExportDay, ends them together and collects
 * every failure in one list. Expected files are compared byte for byte in code page 932 with CR
 * LF. Each file name carries the date, course code, meeting and day, for example 20240922, 06, 04
 * and 08 for 中山. Once results are final the name gains RCM. One file per day and rank is appended
 * to across that day's races, even when another day's race comes in between.
 */
#include "export/tanfuku_csv.h"

#include <gtest/gtest.h>

#include "export/export_fixture.h"
#include "support/end_pass.h"

namespace radadovur::exports {
namespace {

using testing::Cp;
using testing::ExportDay;

// The lines of a file, given as UTF-8 without their line ends, in code page 932 with CR LF.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  // Each line is converted on its own and gets its CR LF, so the expected text ends with a line
  // end as well.
  for (const std::string& line : lines) out += Cp(line) + "\r\n";
  return out;
}

// The title names the rank the file holds (1位 or 2位), then the date, meeting, course and day. The
// 阪神 title differs from the 中山 one only in the course.
const std::string kTitle1 = R"("単勝・複勝 数量化1位 2024年09月22日 第4回 中山 第8日")";
const std::string kTitle2 = R"("単勝・複勝 数量化2位 2024年09月22日 第4回 中山 第8日")";
const std::string kTitle2Hanshin = R"("単勝・複勝 数量化2位 2024年09月22日 第4回 阪神 第8日")";
// Before results there are 9 head columns. With the 8 tail items that makes the 17 items of the
// first test's name.
const std::string kHeaderBefore =
    R"("発走時刻","R番号","枠番","馬番","馬名","単勝配当","複勝配当","騎手名","調教師名")";
// Final results insert 人気 and 入線 after 馬番, giving 11 columns, or 19 items with the tail.
const std::string kHeaderFinal =
    R"("発走時刻","R番号","枠番","馬番","人気","入線","馬名","単勝配当","複勝配当","騎手名","調教師名")";
// The eight items each runner line of a race ends with. They are the same in the rank-1 and rank-2
// files.
const std::string kRace11Tail = R"("牝"," 3歳","オールカマー","サラ系３歳以上","オープン","Ｇ２","芝","2200ｍ")";
const std::string kRace12Tail = R"("牝"," 3歳","","サラ系３歳以上","２勝クラス","","ダ","1800ｍ")";

// Both writers share one failure list. Write is called after each Race, and End once when the pass
// closes.
struct Pass {
  explicit Pass(ExportDay& day) : day(day) {}
  void Write() {
    first.Write(day.app(), day.pass, day.current, failures);
    second.Write(day.app(), day.pass, day.current, failures);
  }
  void End() { testing::EndPass({&first.day_files(), &second.day_files()}, failures); }
  ExportDay& day;
  // first writes the rank-1 file (tnfk) and second the rank-2 file (tnfk2).
  TanfukuCsvWriter first{common::SystemEnv(), kTanfuku1}, second{common::SystemEnv(), kTanfuku2};
  common::StepFailures failures;
};

// 中山 race 11, 阪神 race 01 (one runner), then 中山 race 12: the 中山 files are started by race
// 11 and appended to by race 12 after the other day's race; 阪神's second file has no runner.
void RunDay(ExportDay& day, Pass& pass) {
  // Speed decides rank, so horse 2 (60.0) is first and horse 1 (58.1234) second. The strings are
  // the horses' arrivals: horse 2 came in 1st and horse 1 3rd.
  day.Race(1, testing::kNakayama11, {58.1234f, 60.0f, 57.3f}, {"3", "1", "2"});
  pass.Write();
  // A single runner gives only a rank 1, so 阪神's rank-2 file holds just its title and header.
  day.Race(2, testing::kHanshin01, {50.0f});
  pass.Write();
  // Horse 2 (51.0) ranks first, and both horses arrive 1st in a dead heat.
  day.Race(3, testing::kNakayama12, {49.0f, 51.0f}, {"1", "1"});
  pass.Write();
  pass.End();
}

TEST(TanfukuCsv, BeforeTheResults17ItemsWithoutPayoutsAndTheTrainerCutTo3) {
  ExportDay day;
  Pass pass(day);
  RunDay(day, pass);
  // Texts()[0] is streamed only when the expectation fails, which means at least one failure
  // exists.
  EXPECT_TRUE(pass.failures.empty()) << pass.failures.Texts()[0];

  // The race-12 line follows race 11 in the same file, although 阪神's race came between them.
  EXPECT_EQ(day.Read("TANFUKU/20240922060408tnfk.csv"),
            Lines({kTitle1, kHeaderBefore,
                   R"("1540","第11R","1"," 2","ホース2アルファベ","","","騎手太郎","調教師",)" + kRace11Tail,
                   R"("1625","第12R","1"," 2","ホース2アルファベ","","","騎手太郎","調教師",)" + kRace12Tail}));
  EXPECT_EQ(day.Read("TANFUKU2/20240922060408tnfk2.csv"),
            Lines({kTitle2, kHeaderBefore,
                   R"("1540","第11R","1"," 1","ホース1アルファベ","","","騎手太郎","調教師",)" + kRace11Tail,
                   R"("1625","第12R","1"," 1","ホース1アルファベ","","","騎手太郎","調教師",)" + kRace12Tail}));
  EXPECT_EQ(day.Read("TANFUKU2/20240922090408tnfk2.csv"), Lines({kTitle2Hanshin, kHeaderBefore}));
  // Without final results, no RCM file is made.
  EXPECT_FALSE(day.Exists("TANFUKU/20240922060408tnfkRCM.csv"));
}

// Payouts by horse number: race 11's place entries are listed by horse number, not by arrival;
// 阪神 race 01 has no payout record and shows none (not race 11's); race 12 has a dead heat for
// first, each horse paid its own win.
TEST(TanfukuCsv, OnceFinal19ItemsWithTheRunnersOwnPayoutsAndTheTrainerCutTo4) {
  ExportDay day;
  // A final pass switches to the RCM file names and the 19-item layout.
  day.pass.ResultsFinal = 1;
  // Each entry is a horse number and an amount. Race 11 pays horse 2 to win and horses 1 to 3 to
  // place; race 12 pays two winners.
  day.WritePayouts({ExportDay::Payout(testing::kNakayama11, {{"02", "000000250"}},
                                      {{"01", "000000130"}, {"02", "000000110"}, {"03", "000000180"}}),
                    ExportDay::Payout(testing::kNakayama12, {{"01", "000000300"}, {"02", "000000280"}},
                                      {{"01", "000000120"}, {"02", "000000110"}})});
  Pass pass(day);
  RunDay(day, pass);
  EXPECT_TRUE(pass.failures.empty()) << pass.failures.Texts()[0];

  EXPECT_EQ(
      day.Read("TANFUKU/20240922060408tnfkRCM.csv"),
      Lines({kTitle1, kHeaderFinal,
             R"("1540","第11R","1"," 2"," 2"," 1","ホース2アルファベ","000000250","000000110","騎手太郎","調教師花",)" +
                 kRace11Tail,
             R"("1625","第12R","1"," 2"," 1"," 1","ホース2アルファベ","000000280","000000110","騎手太郎","調教師花",)" +
                 kRace12Tail}));
  // Horse 1 arrived third, yet its place column holds the entry for horse 01 (000000130). Its win
  // column is empty because it did not win.
  EXPECT_EQ(
      day.Read("TANFUKU2/20240922060408tnfkRCM2.csv"),
      Lines({kTitle2, kHeaderFinal,
             R"("1540","第11R","1"," 1"," 3"," 3","ホース1アルファベ","","000000130","騎手太郎","調教師花",)" +
                 kRace11Tail,
             R"("1625","第12R","1"," 1"," 2"," 1","ホース1アルファベ","000000300","000000120","騎手太郎","調教師花",)" +
                 kRace12Tail}));
  const std::string hanshin = day.Read("TANFUKU/20240922090408tnfkRCM.csv");
  // A search instead of a whole-file compare, because only the 阪神 runner's empty payout columns
  // matter here.
  EXPECT_NE(hanshin.find(Cp(R"("ホース1アルファベ","","","騎手太郎")")), std::string::npos);
}

TEST(LookUpTanfukuPayouts, TheEntriesOfTheHorsesNumberInTheRacesLastRecord) {
  const std::string race_id = testing::kNakayama11;
  // The place list has four entries, as a dead heat for third gives: horses 05, 02, 07 and 11.
  const std::string dead_heat_third =
      ExportDay::Payout(race_id, {{"05", "000000410"}},
                        {{"05", "000000150"}, {"02", "000000230"}, {"07", "000000190"}, {"11", "000000210"}});
  const struct {
    const char* what;
    std::vector<std::string> records;
    int horse;
    std::string win, place;
  } cases[] = {
      {"winner", {dead_heat_third}, 5, "000000410", "000000150"},
      {"second", {dead_heat_third}, 2, "", "000000230"},
      {"dead heat for third, the later entry", {dead_heat_third}, 11, "", "000000210"},
      {"unplaced", {dead_heat_third}, 3, "", ""},
      {"another race's record", {ExportDay::Payout(testing::kNakayama12, {{"05", "000000999"}}, {})}, 5, "", ""},
      {"the last record of the race counts",
       {ExportDay::Payout(race_id, {{"05", "000000999"}}, {{"05", "000000999"}}), dead_heat_third,
        ExportDay::Payout(testing::kHanshin01, {{"05", "000000888"}}, {})},
       5,
       "000000410",
       "000000150"},
  };
  for (const auto& c : cases) {
    store::RecordBlock block;
    // The block's length is set to jvdata::hr::kLength, and its bytes are the case's records back
    // to back.
    block.length = jvdata::hr::kLength;
    for (const std::string& r : c.records) block.bytes += r;
    // Both outputs start non-empty, so every case with an empty expectation shows that the lookup
    // clears them.
    std::string win = "stale", place = "stale";
    LookUpTanfukuPayouts(block, documents::RaceOf(std::string(race_id)), c.horse, win, place);
    EXPECT_EQ(win, c.win) << c.what;
    EXPECT_EQ(place, c.place) << c.what;
  }
}

TEST(TanfukuTitleLine, MeetingAndDayWithoutLeadingZerosAndNoNameForAnUnknownCourse) {
  // Meeting 12 and day 03 appear as 第12回 and 第3日. The empty code table leaves the course name
  // blank, between two spaces.
  const std::string record = "2024090106120304";
  common::StepFailures failures;
  EXPECT_EQ(TanfukuTitleLine(kTanfuku1, documents::RaceOf(record), results::CodeTable{}, failures),
            Lines({R"("単勝・複勝 数量化1位 2024年09月01日 第12回  第3日")"}));
  EXPECT_TRUE(failures.empty());
}

// A line or a file that cannot be written is reported and the rest goes on; a day whose file
// could not be started is started by its next race.
TEST(TanfukuCsv, FailuresAreReportedAndTheRestIsWritten) {
  ExportDay day;
  // Without its folder, the rank-1 writer cannot start the day's file.
  std::filesystem::remove(day.app() + "TANFUKU");
  Pass pass(day);
  day.Race(1, testing::kNakayama11, {58.0f, 60.0f});
  // An age that is no number fails horse 1's line. Horse 1 is rank 2 here (58.0 against 60.0), so
  // the rank-2 file keeps only its title and header.
  day.current.AgeText[1] = "x";
  pass.Write();
  ASSERT_EQ(pass.failures.items.size(), 2u);  // TANFUKU missing, horse 1's age

  std::filesystem::create_directory(day.app() + "TANFUKU");
  // One runner, so only rank 1 is written, and this race starts the rank-1 file that race 11 could
  // not.
  day.Race(3, testing::kNakayama12, {49.0f});
  pass.Write();
  pass.End();
  EXPECT_EQ(day.Read("TANFUKU2/20240922060408tnfk2.csv"), Lines({kTitle2, kHeaderBefore}));
  const std::string first = day.Read("TANFUKU/20240922060408tnfk.csv");
  // rfind from position 0 checks that the file begins with the rank-1 title.
  EXPECT_EQ(first.rfind(Cp(kTitle1), 0), 0u) << first;
}

}  // namespace
}  // namespace radadovur::exports
