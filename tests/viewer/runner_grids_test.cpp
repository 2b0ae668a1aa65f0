// The runner grids: number forms, rank and popularity colours, times, the residual columns and
// the horse-name cell.
#include "viewer/runner_grids.h"

#include <gtest/gtest.h>

#include "common/cp932.h"
#include "results/runner_figures.h"
#include "viewer/runner_texts.h"
#include "viewer/viewer_fixture.h"

namespace radadovur::viewer {
namespace {

using testing::Runner;
using testing::RunnerRecord;

// Each Shown starts with both detail grids straight from their makers, so no text or colour
// carries over from one case to the next.
struct Shown {
  Grid g1 = MakeDetail1Grid();
  Grid g2 = MakeDetail2Grid();
};

// Prepares both grids for the runner's race key, then builds the record and shows it in row k. The
// reliability marks are read back from that same record. k defaults to 1, which is why most checks
// read row 1.
Shown Show(const Runner& runner, const std::string& rank, int k = 1) {
  Shown s;
  PrepareRunnerGrids(runner.key, s.g1, s.g2);
  const std::string record = RunnerRecord(runner);
  ShowRunner(k, record, rank, results::ReliabilityMarksOf(record), s.g1, s.g2);
  return s;
}

// Column 4 holds popularity minus rank: 05 and " 1" give 4, 02 and " 9" give -7, 04 and "18" give
// -14. Yellow for 4 but white for 3, and white for -6 but red for -7, pin the edges of the
// difference colour.
TEST(RunnerGrids, PopularityMinusRankAndTheColourScales) {
  struct Case {
    const char* popularity;
    const char* rank;
    const char* arrival;
    const char* difference;
    Colour difference_colour;
    const char* rank_text;
    Colour rank_colour, popularity_colour, arrival_colour;
  };
  const Colour W = Colour::kWhite;
  const Case cases[] = {
      {"05", " 1", "03", "4", Colour::kLightYellow, "01", Colour::kLightYellow, Colour::kLightMagenta,
       Colour::kLightGreen},
      {"02", " 9", "04", "-7", Colour::kLightRed, "09", W, Colour::kLightCyan, W},
      {"03", " 9", "01", "-6", W, "09", W, Colour::kLightGreen, Colour::kLightYellow},
      {"09", " 6", "02", "3", W, "06", W, W, Colour::kLightCyan},
      {"04", "18", "  ", "-14", Colour::kLightRed, "18", W, Colour::kLightBlue, W},
      // No rank in the sort file: no rank, no difference.
      {"05", "", "03", "", W, "", W, Colour::kLightMagenta, Colour::kLightGreen},
  };
  // A fresh default Runner per case keeps every other field fixed, so only popularity, arrival and
  // the rank text vary.
  for (const Case& c : cases) {
    Runner runner;
    runner.popularity = c.popularity;
    runner.arrival = c.arrival;
    const Shown s = Show(runner, c.rank);
    SCOPED_TRACE(std::string(c.popularity) + "/" + c.rank);
    EXPECT_EQ(s.g1.Text(1, 4), c.difference);
    EXPECT_EQ(s.g1.ColourAt(1, 4), c.difference_colour);
    // The rank text comes back padded to two digits: " 1" shows as "01" and " 9" as "09".
    EXPECT_EQ(s.g1.Text(1, 2), c.rank_text);
    EXPECT_EQ(s.g1.ColourAt(1, 2), c.rank_colour);
    EXPECT_EQ(s.g1.ColourAt(1, 3), c.popularity_colour);
    EXPECT_EQ(s.g1.ColourAt(1, 1), c.arrival_colour);
    EXPECT_EQ(s.g2.Text(1, 4), c.difference);
    EXPECT_EQ(s.g2.ColourAt(1, 4), W);  // column 4 of the second grid is never coloured
    EXPECT_EQ(s.g2.ColourAt(1, 2), c.rank_colour);
  }
  // A popularity of "**" takes no subtraction: the second grid's difference cell shows the two
  // stars as they are.
  Runner scratched;
  scratched.popularity = "**";
  EXPECT_EQ(Show(scratched, " 3").g2.Text(1, 4), "**");
}

// The first show has a zero run time and the default 60 km/h speeds. The second zeroes the speeds
// and gives a distance that is not a number, to show which cells fall back to empty or 0.
TEST(RunnerGrids, NumberFormsAndTimes) {
  Runner runner;
  runner.run_time = "0000";
  runner.odds = "0123";
  runner.last3f = "345";
  Shown s = Show(runner, " 1");
  // Column 0 joins waku "3" and umaban "05"; odds "0123" show as 12.3 and last 3F "345" as 34.5.
  // Column 14 is the agari factor weight 1.23456 cut to 1.234. Column 17 reads slot 23, which
  // RunnerRecord never writes, so it shows 0.
  const std::pair<int, const char*> g1[] = {
      {0, "3    05"},
      {5, "12.3"},
      {8, "0.00.00"},
      {9, "34.5"},
      {10, "1.35.99"},                    // 1600 m at 60 km/h: 1.5999999 minutes in single precision, cut
      {11, "36.00"},                      // 600 m at 60 km/h
      {12, "0.59.99"},                    // 1000 m at 60 km/h
      {7, "騎A・調A・父父A・母父A・生"},  // a negative count leaves no mark
      {14, "1.234"},
      {15, "-0.001"},
      {17, "0"},
  };
  for (const auto& [column, text] : g1) EXPECT_EQ(s.g1.Text(1, column), text) << column;
  // Only the first two characters are fixed: the jockey name from the record leads the cell,
  // counted in UTF-8 characters.
  EXPECT_EQ(common::Utf8Left(s.g1.Text(1, 13), 2), "騎手");
  EXPECT_EQ(s.g1.Text(0, 0), "202409220611");
  EXPECT_EQ(s.g1.Text(0, 15), "騎手ペース時速");
  EXPECT_EQ(s.g1.column_width[15], 1700);
  EXPECT_EQ(s.g1.row0_height, 500);

  // "1234" reads as 1 minute, 23 seconds and 4 tenths, hence 1.23.40. With zero speeds
  // SpeedToTimeText gives nullopt, so columns 10 to 12 are empty.
  runner.run_time = "1234";
  runner.speed = 0;
  runner.agari_speed = 0;
  runner.kyori = "ABCD";
  s = Show(runner, " 1");
  EXPECT_EQ(s.g1.Text(1, 8), "1.23.40");
  for (int column : {10, 11, 12}) EXPECT_EQ(s.g1.Text(1, column), "") << column;
  // The predicted speed is adjustment plus speed, here 0 + 0 = 0.
  EXPECT_EQ(s.g2.Text(1, 6), "0");
  EXPECT_EQ(s.g2.Text(1, 7), "");
}

// The weights show the single-precision product cut, as the factor viewer shows the same weights.
TEST(RunnerGrids, WeightsToThreeDecimalsOfTheSingleProduct) {
  // The cases pin the three-decimal text of the weight, including 60.12345 showing 60.123 and
  // -1.0001 showing -1.001.
  const std::pair<float, const char*> cases[] = {
      {-0.1f, "-0.1"},     {-0.05f, "-0.05"},     {0.7f, "0.7"},
      {55.391f, "55.391"}, {60.12345f, "60.123"}, {-1.0001f, "-1.001"},
  };
  for (const auto& [weight, text] : cases) {
    std::string record = RunnerRecord(Runner{});
    // Each weight goes both into the sire agari factor slot 23 and into the speed adjustment. The
    // two grids should therefore show the same number.
    testing::PutReal(record, results::rr::RunAgariFW, 23, 0, weight);
    testing::PutReal(record, results::rr::SpeedAdjust, 0, 0, weight);
    // RunnerRecord stores speed 60 in slot 6; zeroing it leaves the predicted speed equal to the
    // adjustment alone.
    testing::PutReal(record, results::rr::RunSpeedResults, 6, 0, 0);
    Shown s;
    PrepareRunnerGrids("202409220611", s.g1, s.g2);
    // ShowRunner is called directly, with no marks, because the record is edited after
    // RunnerRecord builds it.
    ShowRunner(1, record, " 1", {}, s.g1, s.g2);
    EXPECT_EQ(s.g1.Text(1, 17), text) << weight;  // 父馬上がり時速
    EXPECT_EQ(s.g2.Text(1, 6), text) << weight;   // predicted speed: adjustment plus 0
  }
}

TEST(RunnerGrids, ResidualsStandUnderTheirOwnHeadings) {
  Runner runner;
  runner.adjust = 0.25f;
  runner.speed = 59.75f;
  runner.runs = {{{"06", "17"}, {"11", "17"}, {"05", "24"}}};
  // k = 4 puts the runner in row 4, while the headings stay in row 0.
  Shown s = Show(runner, " 2", 4);
  EXPECT_EQ(s.g2.Text(0, 9), "実-合成(時速）");
  EXPECT_EQ(s.g2.Text(0, 11), "前0残差");
  EXPECT_EQ(s.g2.Text(0, 75), "前64残差");
  // 0.25 + 59.75 = 60.
  EXPECT_EQ(s.g2.Text(4, 6), "60");  // adjustment plus speed
  EXPECT_EQ(s.g2.Text(4, 9), "0.5");
  EXPECT_EQ(s.g2.Text(4, 10), "0.25");
  // Run j's residual sits in column 11 + j: 0.5, -1.25 and 2 are the Runner's defaults for runs 0
  // to 2, and run 64 falls in column 75.
  EXPECT_EQ(s.g2.Text(4, 11), "0.5");
  EXPECT_EQ(s.g2.Text(4, 12), "-1.25");
  EXPECT_EQ(s.g2.Text(4, 13), "2");
  EXPECT_EQ(s.g2.Text(4, 75), "0");                       // run 64: an empty slot reads 0
  EXPECT_EQ(s.g2.ColourAt(4, 11), Colour::kLightGreen);   // JRA, turf
  EXPECT_EQ(s.g2.ColourAt(4, 12), Colour::kWhite);        // venue 11: not JRA
  EXPECT_EQ(s.g2.ColourAt(4, 13), Colour::kLightYellow);  // JRA, dirt
  EXPECT_EQ(s.g2.ColourAt(4, 14), Colour::kWhite);        // a blank venue

  // Track codes 52 and 30 both paint cyan while 60 paints nothing, and this is checked in row 1
  // since k is back to 1.
  runner.runs = {{{"10", "52"}, {"01", "30"}, {"10", "60"}}};
  s = Show(runner, " 2");
  EXPECT_EQ(s.g2.ColourAt(1, 11), Colour::kLightCyan);
  EXPECT_EQ(s.g2.ColourAt(1, 12), Colour::kLightCyan);
  EXPECT_EQ(s.g2.ColourAt(1, 13), Colour::kWhite);
}

TEST(RunnerGrids, HorseNameCellEndsWithTheExpandedRecordFile) {
  Runner runner;
  runner.name = "テストホース";
  runner.ketto = "2021100001";
  const Shown s = Show(runner, " 1");
  const std::string cell = s.g1.Text(1, kDetail1NameColumn);
  // The name is padded to 18 characters, then come the ten-character ketto number and "EX.dat": 18
  // + 10 + 6 = 34 characters.
  EXPECT_EQ(common::Utf8Length(cell), 34u);
  EXPECT_EQ(cell, "テストホース            2021100001EX.dat");
  EXPECT_EQ(s.g2.Text(1, kDetail2NameColumn), cell);
}

TEST(RunnerTexts, SpeedToTimeTextCutsEachStep) {
  // Single precision and cutting make whole times fall short by a hundredth.
  EXPECT_EQ(results::SpeedToTimeText(60, "1600"), "1.35.99");
  // 2000 m at 62.5 km/h is 1.92 minutes, or 1.55.20 exactly, but it too is cut to 1.55.19.
  EXPECT_EQ(results::SpeedToTimeText(62.5f, "2000"), "1.55.19");
  // 1200 m at 64 km/h is 1.125 minutes, which single precision holds exactly, so 1.07.50 loses
  // nothing.
  EXPECT_EQ(results::SpeedToTimeText(64, "1200"), "1.07.50");
  // A zero speed gives no time at all rather than a division by zero.
  EXPECT_EQ(results::SpeedToTimeText(0, "1600"), std::nullopt);
  EXPECT_EQ(TwoDigits(7), "07");
}

}  // namespace
}  // namespace radadovur::viewer
