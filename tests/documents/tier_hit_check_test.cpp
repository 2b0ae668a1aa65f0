/*
 * Tests CheckTierHits, which compares a race's ticket positions with the entries of its HR payout
 * record. For each match in a tier it writes an AT line, adds the hit and its payout to that
 * tier's DayTallies block, and fills the HitSummary slot for the bet with a label and a "position
 * popularity" text. The Race fixture rebuilds the record from field values on each Check and
 * decodes the CP932 lines, so each case sets tickets and payouts first. The tests also cover dead
 * heats, matches outside the tiers and a blank payout.
 */
#include "documents/tier_hit_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/cp932.h"
#include "jvdata/layout_hr.h"
#include "support/record_builder.h"

namespace radadovur::documents {
namespace {

namespace hr = jvdata::hr;
using testing::FieldValue;

// A race with 30 pair and 40 triple positions whose tickets match nothing until a case puts a
// ticket at a position.
struct Race {
  // Each filler ticket is "90" or "9000" plus its position, so every position holds a distinct
  // ticket naming horse 90, which no case pays. Index 0 stays empty.
  Race() {
    current.PairCount = 30;
    current.TripleCount = 40;
    current.UmarenKaime.assign(31, "");
    current.UmatanKaime.assign(31, "");
    current.SanrenpukuKaime.assign(41, "");
    current.SanrentanKaime.assign(41, "");
    for (int p = 1; p <= 30; ++p) current.UmarenKaime[p] = current.UmatanKaime[p] = "90" + Two(p);
    for (int p = 1; p <= 40; ++p) current.SanrenpukuKaime[p] = current.SanrentanKaime[p] = "9000" + Two(p);
  }
  static std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
  // Payout entry i of a block: combination, payout, popularity.
  void Pay(const jvdata::Field& c, const jvdata::Field& p, const jvdata::Field& pop, uint32_t i, std::string comb,
           std::string yen, std::string popularity) {
    payouts.push_back({c, std::move(comb), i});
    payouts.push_back({p, std::move(yen), i});
    payouts.push_back({pop, std::move(popularity), i});
  }
  // The same tallies and summary take every call, so a case's expectations cover everything added
  // so far.
  std::vector<std::string> Check() {
    current.CurrentPayoutRecord = testing::MakeRecord(jvdata::RecordType::HR, payouts);
    std::vector<std::string> lines;
    CheckTierHits(current, tallies, summary, lines, failures);
    for (std::string& line : lines) line = common::DecodeCp932Lossy(line);
    return lines;
  }
  std::string Label(int entry) const { return common::DecodeCp932Lossy(summary[static_cast<size_t>(entry)].Label); }
  std::string Pos(int entry) const { return summary[static_cast<size_t>(entry)].Popularity; }

  results::RaceAtHand current;
  results::DayTallies tallies;
  HitSummary summary;
  std::vector<FieldValue> payouts;
  common::StepFailures failures;
};

// Ten blanks: the label a summary slot keeps when no match falls in a tier.
const std::string kTen(10, ' ');

// The position text drops the popularity's leading zeros, so "005" at position 9 becomes "9 5". A
// match outside the tiers writes no line and no label but still sets the position text. In a dead
// heat each entry is checked, and the summary keeps the later one.
TEST(TierHitCheckTest, UmarenTiersAndMatchesOutsideThem) {
  struct Case {
    const char* name;
    std::vector<int> positions;  // where the winning pair stands among the tickets (one entry each)
    std::vector<std::string> lines;
    const char* label;
    const char* position_and_popularity;
    std::array<int, 3> hits;
  };
  const Case cases[] = {
      {"position 9 is 準本線 point 3",
       {9},
       {"\"AT\",\"1\",\"1\",\"準本線3点目 的中\",\" 3- 7\",\"1230\"\r\n"},
       "準本3点目",
       "9 5",
       {0, 1, 0}},
      {"position 20 is outside the tiers", {20}, {}, "", "20 5", {0, 0, 0}},
      {"dead heat: positions 3 and 25; the summary keeps the later",
       {3, 25},
       {"\"AT\",\"1\",\"1\",\"本線3点目 的中\",\" 3- 7\",\"1230\"\r\n"},
       "",
       "25 6",
       {1, 0, 0}},
      {"dead heat: both paid pairs bought in the tiers count, each with its payout",
       {3, 9},
       {"\"AT\",\"1\",\"1\",\"本線3点目 的中\",\" 3- 7\",\"1230\"\r\n",
        "\"AT\",\"2\",\"1\",\"準本線3点目 的中\",\" 4- 8\",\"1230\"\r\n"},
       "準本3点目",
       "9 6",
       {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Race race;
    const char* combos[] = {"0307", "0408"};
    for (size_t k = 0; k < c.positions.size(); ++k) {
      race.current.UmarenKaime[c.positions[k]] = combos[k];
      race.Pay(hr::UmarenPayouts_Combination, hr::UmarenPayouts_Payout, hr::UmarenPayouts_Popularity,
               static_cast<uint32_t>(k), combos[k], "000001230", k == 0 ? "005" : "006");
    }
    EXPECT_EQ(race.Check(), c.lines);
    EXPECT_EQ(race.Label(kSumUmaren), *c.label ? std::string(c.label) : kTen);
    EXPECT_EQ(race.Pos(kSumUmaren), c.position_and_popularity);
    const auto& block = race.tallies.TierTally[results::kTierUmaren];
    EXPECT_EQ(block.Hits, c.hits);
    // Every entry pays 1230, so the three tiers' totals must add up to 1230 times the hits.
    EXPECT_EQ(block.PayTotal[0] + block.PayTotal[1] + block.PayTotal[2], 1230 * (c.hits[0] + c.hits[1] + c.hits[2]));
    EXPECT_TRUE(race.failures.empty());
  }
}

// The 馬連 match at position 20 uses line number 1 without a line, so the ワイド line is numbered 2,
// with code 2.
TEST(TierHitCheckTest, HitNumberCountsMatchesOutsideTheTiersToo) {
  Race race;
  race.current.UmarenKaime[20] = "0307";  // 馬連 outside the tiers: no line, but number 1
  race.current.UmarenKaime[2] = "0108";   // ワイド hit
  race.Pay(hr::UmarenPayouts_Combination, hr::UmarenPayouts_Payout, hr::UmarenPayouts_Popularity, 0, "0307",
           "000001230", "005");
  race.Pay(hr::WidePayouts_Combination, hr::WidePayouts_Payout, hr::WidePayouts_Popularity, 0, "0108", "000000450",
           "003");
  EXPECT_EQ(race.Check(), std::vector<std::string>{"\"AT\",\"2\",\"2\",\"本線2点目 的中\",\" 1- 8\",\"450\"\r\n"});
}

TEST(TierHitCheckTest, WideCounterColumnsAndAFourthMatch) {
  Race race;
  const std::pair<int, const char*> tickets[] = {{2, "0102"}, {5, "0103"}, {30, "0203"}, {7, "0104"}};
  uint32_t i = 0;
  for (const auto& [p, comb] : tickets) {
    race.current.UmarenKaime[p] = comb;
    race.Pay(hr::WidePayouts_Combination, hr::WidePayouts_Payout, hr::WidePayouts_Popularity, i++, comb, "000000200",
             "001");
  }
  // In list order: 2 (code 2), 5 (code 3), 7 (code 4), 30 (outside, the fourth match: no column).
  EXPECT_EQ(race.Check(), (std::vector<std::string>{
                              "\"AT\",\"1\",\"2\",\"本線2点目 的中\",\" 1- 2\",\"200\"\r\n",
                              "\"AT\",\"2\",\"3\",\"本線5点目 的中\",\" 1- 3\",\"200\"\r\n",
                              "\"AT\",\"3\",\"4\",\"準本線1点目 的中\",\" 1- 4\",\"200\"\r\n",
                          }));
  EXPECT_EQ(race.Label(kSumWide1), "本線2点目");
  EXPECT_EQ(race.Label(kSumWide3), "準本1点目");
  EXPECT_EQ(race.Pos(kSumWide3), "7 1");
  // Positions 2 and 5 fall in the first tier and position 7 in the second. The match at 30 adds
  // nothing.
  EXPECT_EQ(race.tallies.TierTally[results::kTierWide].Hits, (std::array<int, 3>{2, 1, 0}));
}

// All four matches fall in the first tier. Only three ワイド codes exist, so the fourth match writes
// no line but still counts: four hits and 4 × 200 = 800.
TEST(TierHitCheckTest, AFourthWideHitCountsButHasNoLine) {
  Race race;
  const std::pair<int, const char*> tickets[] = {{1, "0102"}, {2, "0103"}, {3, "0203"}, {4, "0104"}};
  uint32_t i = 0;
  for (const auto& [p, comb] : tickets) {
    race.current.UmarenKaime[p] = comb;
    race.Pay(hr::WidePayouts_Combination, hr::WidePayouts_Payout, hr::WidePayouts_Popularity, i++, comb, "000000200",
             "001");
  }
  const auto lines = race.Check();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "\"AT\",\"3\",\"4\",\"本線3点目 的中\",\" 2- 3\",\"200\"\r\n");
  EXPECT_EQ(race.tallies.TierTally[results::kTierWide].Hits[0], 4);
  EXPECT_EQ(race.tallies.TierTally[results::kTierWide].PayTotal[0], 800);
}

// Against the result 0703, the ticket 0703 is 正順 and counts in the Omote block. The ticket 0307 is
// 逆順 and counts in Ura. The position text counts both orders: position p gives 2p − 1 for 正順 and
// 2p for 逆順, so position 4 gives 7 or 8 and position 20 gives 39 or 40.
TEST(TierHitCheckTest, UmatanOrders) {
  struct Case {
    const char* ticket;  // at position 4 (or 20)
    int position;
    const char* line;  // nullptr: none
    const char* label;
    const char* pos;
    results::TierKind block;
  };
  const Case cases[] = {
      {"0307", 4, "\"AT\",\"1\",\"5\",\"本線4逆順 的中\",\" 7→ 3\",\"2500\"\r\n", "本線4点目裏", "8 2",
       results::kTierUmatanUra},
      {"0703", 4, "\"AT\",\"1\",\"5\",\"本線4正順 的中\",\" 7→ 3\",\"2500\"\r\n", "本線4点目表", "7 2",
       results::kTierUmatanOmote},
      {"0703", 20, nullptr, "           ", "39 2", results::kTierUmatanOmote},  // eleven blanks
      {"0307", 20, nullptr, "          ", "40 2", results::kTierUmatanUra},     // ten
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ticket) + " at " + std::to_string(c.position));
    Race race;
    race.current.UmatanKaime[c.position] = c.ticket;
    race.Pay(hr::UmatanPayouts_Combination, hr::UmatanPayouts_Payout, hr::UmatanPayouts_Popularity, 0, "0703",
             "000002500", "002");
    const auto lines = race.Check();
    EXPECT_EQ(lines, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    EXPECT_EQ(race.Label(kSumUmatan), c.label);
    EXPECT_EQ(race.Pos(kSumUmatan), c.pos);
    EXPECT_EQ(race.tallies.TierTally[c.block].Hits[0], c.line ? 1 : 0);
  }
}

// The position text counts six orders for each triple: (p − 1) × 6 + order. Position 5 in order 3
// gives 27, position 10 gives 57 and position 30 gives 177. When entry 1 is all zeros, no later
// entry is checked, the text stays empty and Races stays 0.
TEST(TierHitCheckTest, TrifectaOrdersLabelsAndTheEntryWithoutResult) {
  struct Case {
    int position;
    const char* first_entry;  // before the winning one
    const char* line;
    const char* label;
    const char* pos;
    int races;
  };
  // Base triple 05 14 08; the result 14→05→08 is order 3 (b a c).
  const Case cases[] = {
      {5, nullptr, "\"AT\",\"1\",\"7\",\"本線5第3順的中 \",\"14→ 5→ 8\",\"98760\"\r\n", "本線5第3順目", "27 120", 1},
      {10, nullptr, "\"AT\",\"1\",\"7\",\"準本線3第3順 的中\",\"14→ 5→ 8\",\"98760\"\r\n", "準本3第3順目", "57 120", 1},
      {30, nullptr, nullptr, "          ", "177 120", 1},
      {5, "000000", nullptr, "          ", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    Race race;
    race.current.SanrentanKaime[c.position] = "051408";
    uint32_t i = 0;
    if (c.first_entry)
      race.Pay(hr::SanrentanPayouts_Combination, hr::SanrentanPayouts_Payout, hr::SanrentanPayouts_Popularity, i++,
               c.first_entry, "000000000", "0000");
    race.Pay(hr::SanrentanPayouts_Combination, hr::SanrentanPayouts_Payout, hr::SanrentanPayouts_Popularity, i,
             "140508", "000098760", "0120");
    EXPECT_EQ(race.Check(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    EXPECT_EQ(race.Label(kSumSanrentan), c.label);
    EXPECT_EQ(race.Pos(kSumSanrentan), c.pos);
    EXPECT_EQ(race.tallies.TierTally[results::kTierSanrentan].Races, c.races);
  }
}

TEST(TierHitCheckTest, TrioAndFiveRunnerPairs) {
  Race race;
  // Position 8 falls in the second tier, as it does with 30 pairs.
  race.current.PairCount = 10;  // 5 runners: position 8 is still 準本線 point 2
  race.current.UmarenKaime[8] = "0204";
  race.current.SanrenpukuKaime[15] = "010203";
  race.Pay(hr::UmarenPayouts_Combination, hr::UmarenPayouts_Payout, hr::UmarenPayouts_Popularity, 0, "0204",
           "000000990", "004");
  race.Pay(hr::SanrenpukuPayouts_Combination, hr::SanrenpukuPayouts_Payout, hr::SanrenpukuPayouts_Popularity, 0,
           "010203", "000003330", "011");
  EXPECT_EQ(race.Check(),
            (std::vector<std::string>{"\"AT\",\"1\",\"1\",\"準本線2点目 的中\",\" 2- 4\",\"990\"\r\n",
                                      "\"AT\",\"2\",\"6\",\"伏兵1点目 的中\",\" 1- 2- 3\",\"3330\"\r\n"}));
  // The 3連複 match at position 15 is the first of the third tier. Its hit and its 3330 payout go to
  // index 2, and the race counts once.
  EXPECT_EQ(race.tallies.TierTally[results::kTierSanrenpuku].Hits[2], 1);
  EXPECT_EQ(race.tallies.TierTally[results::kTierSanrenpuku].PayTotal[2], 3330);
  EXPECT_EQ(race.tallies.TierTally[results::kTierSanrenpuku].Races, 1);
}

TEST(TierHitCheckTest, ABlankPayoutOnAMatchSkipsThatMatchAlone) {
  Race race;
  race.current.UmarenKaime[1] = "0102";
  race.current.UmarenKaime[2] = "0103";
  race.Pay(hr::UmarenPayouts_Combination, hr::UmarenPayouts_Payout, hr::UmarenPayouts_Popularity, 0, "0102", "", "001");
  race.Pay(hr::WidePayouts_Combination, hr::WidePayouts_Payout, hr::WidePayouts_Popularity, 0, "0103", "000000150",
           "002");
  EXPECT_EQ(race.Check(), std::vector<std::string>{"\"AT\",\"2\",\"2\",\"本線2点目 的中\",\" 1- 3\",\"150\"\r\n"});
  EXPECT_EQ(race.failures.items.size(), 1u);
  EXPECT_EQ(race.tallies.TierTally[results::kTierUmaren].Hits[0], 0);
  EXPECT_EQ(race.Label(kSumUmaren), kTen);
  EXPECT_EQ(race.tallies.TierTally[results::kTierWide].Hits[0], 1);
}

}  // namespace
}  // namespace radadovur::documents
