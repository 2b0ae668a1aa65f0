// The ticket grids: rows from the ticket sort files, odds from the matrices, tier labels and
// note, and the hit colours and texts of each bet kind.
#include "viewer/ticket_grids.h"

#include <gtest/gtest.h>

#include "viewer/viewer_fixture.h"

namespace radadovur::viewer {
namespace {

namespace hr = jvdata::hr;
using testing::AllTickets;
using testing::PayoutRecord;

// The race key every file of these tests is written under; only the last hit checks use a payout
// of another race.
const std::string kKey = "202409220611";

// One TicketGrids object is refilled by each Fill call, so a test can check that a refill clears
// the texts and colours of an earlier one.
class TicketGridsTest : public ::testing::Test {
 protected:
  // All four sort files get every ascending pair or triple of n horses. The 馬単 and 3連単 files reuse
  // the ascending lists, so their rows are ascending too.
  void WriteRace(int n) {
    folder.Tickets(kKey, "UMARENSORT.dat", "Umaren", AllTickets(n, 2));
    folder.Tickets(kKey, "UMATANSORT.dat", "Umatan", AllTickets(n, 2));
    folder.Tickets(kKey, "SANRENSORT.dat", "Sanrenpuke", AllTickets(n, 3));
    folder.Tickets(kKey, "SANRENTANSORT.dat", "sanrentan", AllTickets(n, 3));
  }
  // An empty payout text means there is no payout record, so nothing is marked as a hit.
  void Fill(const std::string& payout) { FillTicketGrids(common::SystemEnv(), folder.app(), kKey, payout, grids); }
  // The kind's value is the index of its grid.
  const Grid& At(TicketKind kind) const { return grids.grids[static_cast<size_t>(kind)]; }

  testing::ViewerFolder folder;
  TicketGrids grids;
};

TEST_F(TicketGridsTest, TenRunnersFillTheirRowsUnderTheTierLabels) {
  WriteRace(10);
  folder.Matrix(kKey, "UMARENODDS.dat", 2, {{1 * 19 + 2, "12.3"}});
  folder.Matrix(kKey, "UMATANODDS.dat", 2, {{1 * 19 + 2, "1234.5"}, {2 * 19 + 1, "5"}});
  folder.Matrix(kKey, "SANRENODDS.dat", 3, {{1 * 361 + 2 * 19 + 3, "88.8"}});
  // No 3連単 matrix: every odds cell of that grid reads 0.
  Fill("");

  EXPECT_EQ(At(kUmaren).Text(0, 0), "馬連");
  EXPECT_EQ(At(kUmatan).Text(0, 3), "逆順オッズ");
  EXPECT_EQ(At(kSantan).Text(0, 7), "第6順Odds");
  EXPECT_EQ(At(kUmatan).column_width[1], 1500);
  EXPECT_EQ(At(kUmaren).Text(1, 1), "01-02");
  EXPECT_EQ(At(kUmaren).Text(1, 2), "12.3");
  // Row 2 is pair 01-03, whose matrix line is never set, so it reads the file's 0.
  EXPECT_EQ(At(kUmaren).Text(2, 2), "0");
  EXPECT_EQ(At(kUmatan).Text(1, 1), "01→02");
  EXPECT_EQ(At(kUmatan).Text(1, 2), "1234.5");
  EXPECT_EQ(At(kUmatan).Text(1, 3), "5");
  EXPECT_EQ(At(kSanren).Text(1, 1), "01-02-03");
  EXPECT_EQ(At(kSanren).Text(1, 2), "88.8");
  EXPECT_EQ(At(kSantan).Text(1, 1), "01→02→03");
  // Columns 2 to 7 are the six 3連単 odds columns, from 第1順 to 第6順.
  for (int c = 2; c <= 7; ++c) EXPECT_EQ(At(kSantan).Text(120, c), "0");

  // 45 pairs and 120 triples; the rows after them are empty and white.
  EXPECT_EQ(At(kUmaren).Text(45, 1), "09-10");
  // Ten horses give 10·9/2 = 45 pairs and 10·9·8/6 = 120 triples, so rows 46 and 121 are the first
  // empty rows.
  EXPECT_EQ(At(kUmaren).Text(46, 1), "");
  EXPECT_EQ(At(kSantan).Text(120, 1), "08→09→10");
  EXPECT_EQ(At(kSantan).Text(121, 1), "");
  EXPECT_EQ(At(kSantan).Text(121, 2), "");

  // Tier labels and the note stand in column 0 of the first rows.
  EXPECT_EQ(At(kUmaren).Text(1, 0), "本線　1 点目");
  // The tier rows differ by kind: row 9 is the third 準本線 ticket in 馬単 but the second in 3連複, and
  // 3連複's 伏兵 starts at row 15.
  EXPECT_EQ(At(kUmatan).Text(9, 0), "準本線 3 点目");
  EXPECT_EQ(At(kUmaren).Text(18, 0), "伏兵　6 点目");
  // The note goes on down column 0 after the tier labels: 馬連's note is over before row 23, while
  // 3連単's reaches row 25.
  EXPECT_EQ(At(kUmaren).Text(21, 0), "るには本線の");
  EXPECT_EQ(At(kUmaren).Text(23, 0), "");
  EXPECT_EQ(At(kSanren).Text(9, 0), "準本線 2 点目");
  EXPECT_EQ(At(kSanren).Text(15, 0), "伏兵　1 点目");
  EXPECT_EQ(At(kSantan).Text(24, 0), "るのは本線の");
  EXPECT_EQ(At(kSantan).Text(25, 0), "みです。");
}

// Eighteen horses give 153 pairs and 816 triples, and these rows hold the last ticket of each
// grid.
TEST_F(TicketGridsTest, EighteenRunnersFillEveryRow) {
  WriteRace(18);
  Fill("");
  EXPECT_EQ(At(kUmaren).Text(153, 1), "17-18");
  EXPECT_EQ(At(kUmatan).Text(153, 1), "17→18");
  EXPECT_EQ(At(kSanren).Text(816, 1), "16-17-18");
  EXPECT_EQ(At(kSantan).Text(816, 1), "16→17→18");
}

// Five horses give 10 pairs and 10 triples, so row 10 holds the last ticket of both grids.
TEST_F(TicketGridsTest, AFewRunnersShowEveryTicket) {
  WriteRace(5);
  Fill("");
  EXPECT_EQ(At(kUmaren).Text(10, 1), "04-05");
  EXPECT_EQ(At(kSanren).Text(10, 1), "03-04-05");
}

// Each payout entry is a field, a combination and an entry index, and an entry need not be the
// first: ワイド 0109 is entry 2 and 馬単 0906 entry 4.
TEST_F(TicketGridsTest, HitsOfEachBetKind) {
  folder.Tickets(kKey, "UMARENSORT.dat", "Umaren", {"0307", "0109", "0204"});
  folder.Tickets(kKey, "UMATANSORT.dat", "Umatan", {"0502", "0307", "0906"});
  folder.Tickets(kKey, "SANRENSORT.dat", "Sanrenpuke", {"010509", "020304"});
  folder.Tickets(kKey, "SANRENTANSORT.dat", "sanrentan", {"010509", "030102", "040506"});
  const std::string payout =
      PayoutRecord(kKey, {{hr::UmarenPayouts_Combination, "0307", 0},
                          {hr::WidePayouts_Combination, "0307", 0},
                          {hr::WidePayouts_Combination, "0109", 2},
                          {hr::UmatanPayouts_Combination, "0205", 0},
                          {hr::UmatanPayouts_Combination, "0906", 4},  // a dead heat's fifth entry
                          {hr::SanrenpukuPayouts_Combination, "010509", 0},
                          {hr::SanrentanPayouts_Combination, "090105", 0},
                          {hr::SanrentanPayouts_Combination, "030102", 1}});
  Fill(payout);

  struct Case {
    TicketKind kind;
    int row;
    const char* text;                             // column 1
    std::vector<std::pair<int, Colour>> colours;  // columns 1.. in order
  };
  const Colour W = Colour::kWhite, G = Colour::kLightGreen, Y = Colour::kLightYellow, M = Colour::kLightMagenta;
  // 馬単 ticket 05→02 against payout 0205 is a hit in reverse order: it is marked 逆順 and painted
  // magenta in the 逆順 column 3. 3連単 order n paints column n + 1, so 第5順 paints column 6 and 第1順
  // column 2.
  const Case cases[] = {
      {kUmaren, 1, "03-07", {{1, G}, {2, G}}},  // 馬連 and ワイド: green wins
      {kUmaren, 2, "01-09", {{1, Y}, {2, Y}}},  // ワイド only
      {kUmaren, 3, "02-04", {{1, W}, {2, W}}},
      {kUmatan, 1, "　　逆順　　05→02", {{1, M}, {2, W}, {3, M}}},
      {kUmatan, 2, "03→07", {{1, W}, {2, W}, {3, W}}},
      {kUmatan, 3, "　　正順　　09→06", {{1, G}, {2, G}, {3, W}}},
      {kSanren, 1, "01-05-09", {{1, G}, {2, G}}},
      {kSanren, 2, "02-03-04", {{1, W}, {2, W}}},
      {kSantan, 1, " 第5順01→05→09", {{1, M}, {2, W}, {5, W}, {6, M}, {7, W}}},  // finish 9, 1, 5: C A B
      {kSantan, 2, " 第1順03→01→02", {{1, G}, {2, G}, {3, W}}},
      {kSantan, 3, "04→05→06", {{1, W}, {2, W}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(At(c.kind).Text(c.row, 1), c.text) << At(c.kind).name << " row " << c.row;
    for (const auto& [column, colour] : c.colours)
      EXPECT_EQ(At(c.kind).ColourAt(c.row, column), colour)
          << At(c.kind).name << " row " << c.row << " column " << column;
  }

  // The same payouts of another race mark nothing; a call without a payout record neither.
  const std::string other = PayoutRecord(
      "202409220612", {{hr::UmarenPayouts_Combination, "0307", 0}, {hr::SanrentanPayouts_Combination, "090105", 0}});
  // Neither another race's payout nor an empty one paints a cell, and the 3連単 text loses its 第5順
  // prefix, so each refill rewrites both text and colour.
  for (const std::string& p : {other, std::string()}) {
    Fill(p);
    EXPECT_EQ(At(kUmaren).ColourAt(1, 1), W);
    EXPECT_EQ(At(kSantan).Text(1, 1), "01→05→09");
    EXPECT_EQ(At(kSantan).ColourAt(1, 6), W);
  }
}

TEST_F(TicketGridsTest, MissingFilesLeaveLabelsAndEmptyRows) {
  // A reference into the same grids object, so the results of later Fill calls are read through
  // it.
  Grid& umaren = grids.grids[kUmaren];
  // Preloaded text and colour show that a Fill with no sort file clears the ticket cells but
  // rebuilds the labels and headings.
  umaren.Set(1, 1, "old");
  umaren.Paint(1, 1, Colour::kLightGreen);
  Fill("");
  EXPECT_EQ(umaren.Text(1, 1), "");
  EXPECT_EQ(umaren.ColourAt(1, 1), Colour::kWhite);
  EXPECT_EQ(umaren.Text(1, 0), "本線　1 点目");
  EXPECT_EQ(umaren.Text(0, 2), "実オッズ");

  // A ticket text that is not horse numbers shows no odds; a short matrix file reads 0 after its end.
  folder.Tickets(kKey, "UMARENSORT.dat", "Umaren", {"01xx", "0102"});
  folder.Write("KAIME/" + kKey + "UMARENODDS.dat", "1\r\n2\r\n");
  Fill("");
  // The ticket text is split into two-character horses as it is, even when they are not digits,
  // and no odds are looked up for it.
  EXPECT_EQ(umaren.Text(1, 1), "01-xx");
  EXPECT_EQ(umaren.Text(1, 2), "");
  EXPECT_EQ(umaren.Text(2, 2), "0");
}

}  // namespace
}  // namespace radadovur::viewer
