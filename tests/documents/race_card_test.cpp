/*
 * Tests the race-card writers through a whole day file and through their single-line helpers. A
 * hand-made Week is written through DayFileWriter once before and once after the results are
 * final. The test also covers speed-figure text, how many K and S ticket lines a registered count
 * fills, the 3連複 top seven, and the payout and hit lines built from an HR payout record.
 * RaceWithTickets and HitRace build a RaceAtHand directly. HitRace rebuilds the payout record from
 * field values each time a writer runs. Every case checks the CP932 text, and checks that
 * StepFailures stays empty unless the case damages a field.
 */
#include "documents/race_card.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "common/cp932.h"
#include "common/text_file.h"
#include "documents/hand_made_week.h"
#include "documents/race_card_hits.h"
#include "results/race_writer.h"
#include "support/end_pass.h"
#include "support/temp_folder.h"

namespace radadovur::documents {
namespace {

namespace hr = jvdata::hr;
using hand_made::FileOf;
using hand_made::Week;

// Race 01's payouts with a 3連単 result: 2→1→3 is order 2 of its base triple 02 03 01.
void WithTrifecta(Week& week) {
  // Each replace writes at a field's offset for entry 0: six characters of combination, then a
  // nine-digit payout that the CM line shows without leading zeros, as 12340円.
  week.current.CurrentPayoutRecord.replace(hr::SanrentanPayouts_Combination.At(0), 6, "020103");
  week.current.CurrentPayoutRecord.replace(hr::SanrentanPayouts_Payout.At(0), 9, "000012340");
}

// The same two races are written twice. Without ResultsFinal the file is mmk.txt. With
// ResultsFinal set it is mmkRCM.txt, and the lines change shape.
TEST(RaceCardTest, AMeetingDayByteForByte) {
  testing::TempFolder folder("rdv_mmk");
  std::filesystem::create_directories(folder.path() + "/SHUTSUBAHYO");
  const std::string day = folder.app_path() + "SHUTSUBAHYO/20240922060404";
  // An earlier mmk.txt already exists and the expected text does not contain it, so the writer
  // must replace the file rather than add to it.
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), day + "mmk.txt", "an earlier pass\r\n").ok());

  // The DY and PL lines appear once, at the head of the day file, before the first race block.
  const std::string head = FileOf({R"("DY","1","20240922")", R"("PL","1","4","中山","4","11")"});
  // Both races list their pairs on K1 alone, so K2, K3, S2 and S3 hold only placeholders: six per
  // K line and seven per S line.
  const std::string k_short = FileOf({R"("K2","1","  -  ","  -  ","  -  ","  -  ","  -  ","  -  ")",
                                      R"("K3","1","  -  ","  -  ","  -  ","  -  ","  -  ","  -  ")"});
  const std::string s_short =
      FileOf({R"("S2","1","  -  -  ","  -  -  ","  -  -  ","  -  -  ","  -  -  ","  -  -  ","  -  -  ")",
              R"("S3","1","  -  -  ","  -  -  ","  -  -  ","  -  -  ","  -  -  ","  -  -  ","  -  -  ")"});
  // Race 01 has three pairs, and three placeholders fill out its K1 line. Race 02's six pairs fill
  // its K1 line.
  const std::string k01 = FileOf({R"("K1","1"," 2- 3"," 2- 1"," 3- 1","  -  ","  -  ","  -  ")"}) + k_short;
  const std::string k02 = FileOf({R"("K1","1"," 4- 1"," 4- 3"," 1- 3"," 4- 2"," 1- 2"," 3- 2")"}) + k_short;

  // Before the results: mmk.txt, its triples in predicted order.
  {
    Week week;
    // Each Write appends the block for the race currently loaded in week.current, so every Race0N
    // call must come before its Write. The file is read only after EndPass has run over the
    // writer.
    results::DayFileWriter<ShutsubahyoDocumentWriter> writers{"card", common::SystemEnv()};
    week.Race01();
    ASSERT_TRUE(writers.Write(folder.app_path(), week.pass, week.current, week.tallies).ok());
    week.Race02();
    ASSERT_TRUE(writers.Write(folder.app_path(), week.pass, week.current, week.tallies).ok());
    common::StepFailures ended;
    ::radadovur::testing::EndPass({&writers}, ended);
    EXPECT_TRUE(ended.empty());
    // Before results, RC has twelve items and each HS line has sixteen items, ending with the
    // speed figure. S1 gives each triple in the predicted order held by the 3連単 list: 2-3-1, not
    // 1-2-3.
    const std::string expected =
        head + FileOf({R"("RC","1","1000","01","","サラ系２歳","未勝利","","芝右","1200"," 5","晴良")"}) + k01 +
        FileOf({
            R"("HS","1","1"," 1"," 3","牡"," 3","サンプルホースアル","55.0","A","","A","","騎手太郎","1.35.20","1008")",
            R"("HS","2","2"," 2"," 1","牡"," 3","ベータ2","55.0","","","","","騎手太郎","1.35.20"," 998")",
            R"("HS","3","3"," 3"," 2","牡"," 3","ベータ3","55.0","","","","","騎手太郎","1.35.20","1016")",
            R"("S1","1"," 2- 3- 1","  -  -  ","  -  -  ","  -  -  ","  -  -  ","  -  -  ","  -  -  ")",
        }) +
        s_short +
        FileOf({R"("RC","2","1030","02","テスト特別","障害４歳以上","オープン","","障芝","3000","12","晴良")"}) + k02 +
        FileOf({
            R"("HS","1","1"," 1"," 2","牡"," 3","サンプルホースアル","55.0","A","","A","","騎手太郎","1.35.20","1008")",
            R"("HS","2","2"," 2"," 4","牡"," 3","ベータ2","55.0","","","","","騎手太郎","1.35.20"," 998")",
            R"("HS","3","3"," 3"," 3","牡"," 3","ベータ3","55.0","","","","","騎手太郎","1.35.20","1016")",
            R"("HS","4","4"," 4"," 1","牡"," 3","ベータ4","55.0","","","","","騎手太郎","1.35.20"," 966")",
            R"("S1","1"," 4- 1- 3"," 4- 1- 2"," 4- 3- 2"," 1- 3- 2","  -  -  ","  -  -  ","  -  -  ")",
        }) +
        s_short;
    EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), day + "mmk.txt").value_or(""), expected);
  }

  // Once the results are final: mmkRCM.txt, with race 01's payouts and hits; race 02's payout
  // record is race 03's, so it has none, and its triples are the 3連複 tickets.
  Week week;
  week.pass.ResultsFinal = 1;
  results::DayFileWriter<ShutsubahyoDocumentWriter> writers{"card", common::SystemEnv()};
  week.Race01();
  // Only race 01 gets a 3連単 result, so the CM line appears in race 01's block alone.
  WithTrifecta(week);
  ASSERT_TRUE(writers.Write(folder.app_path(), week.pass, week.current, week.tallies).ok());
  week.Race02();
  ASSERT_TRUE(writers.Write(folder.app_path(), week.pass, week.current, week.tallies).ok());
  common::StepFailures ended;
  ::radadovur::testing::EndPass({&writers}, ended);
  EXPECT_TRUE(ended.empty());
  // With results final, RC gains a thirteenth item and each HS line gains three (the place, a time
  // and a second figure). Race 01 gains the KK, KS, AT and CM lines, and S1 turns to ascending 3連複
  // order, 1-2-3. Race 02's S1 shows 1-3-4 where it showed 4-1-3 before.
  const std::string expected =
      head + FileOf({R"("RC","1","1000","01","","サラ系２歳","未勝利","","芝右","1200"," 5","晴良","")"}) + k01 +
      FileOf({
          R"("KK","1"," 2","250","",""," 2","110"," 1","130","","","","","","","",""," 1- 2","350","",""," 1- 2","120"," 1- 3","200"," 2- 3","150","","","","")",
          R"("KS","1"," 2- 1","560","","","","","","","","","",""," 1- 2- 3","400","","","","")",
          R"("AT","1","1","本線2 的中"," 1- 2","350")",
          R"("AT","2","2","本線1 的中"," 2- 3","150")",
          R"("AT","3","3","本線2 的中"," 1- 2","120")",
          R"("AT","4","4","本線3 的中"," 1- 3","200")",
          R"("AT","5","5","本線正順的中"," 2- 1","560")",
          R"("AT","6","6","本線1 的中"," 1- 2- 3","400")",
          R"("CM","1","本線1第2順的中 2- 1- 3 12340円")",
          R"("HS","1","1"," 1"," 3"," 1","牡"," 3","サンプルホースアル","55.0","A","","A","","騎手太郎","1.35.20","1.35.4","1008"," 999")",
          R"("HS","2","2"," 2"," 1"," 2","牡"," 3","ベータ2","55.0","","","","","騎手太郎","1.35.20","1.35.4"," 998"," 999")",
          R"("HS","3","3"," 3"," 2"," 3","牡"," 3","ベータ3","55.0","","","","","騎手太郎","1.35.20","1.35.4","1016"," 999")",
          R"("S1","1"," 1- 2- 3","  -  -  ","  -  -  ","  -  -  ","  -  -  ","  -  -  ","  -  -  ")",
      }) +
      s_short +
      FileOf({R"("RC","2","1030","02","テスト特別","障害４歳以上","オープン","","障芝","3000","12","晴良","")"}) + k02 +
      FileOf({
          R"("HS","1","1"," 1"," 2"," 1","牡"," 3","サンプルホースアル","55.0","A","","A","","騎手太郎","1.35.20","1.35.4","1008"," 999")",
          R"("HS","2","2"," 2"," 4"," 2","牡"," 3","ベータ2","55.0","","","","","騎手太郎","1.35.20","1.35.4"," 998"," 999")",
          R"("HS","3","3"," 3"," 3"," 3","牡"," 3","ベータ3","55.0","","","","","騎手太郎","1.35.20","1.35.4","1016"," 999")",
          R"("HS","4","4"," 4"," 1"," 4","牡"," 3","ベータ4","55.0","","","","","騎手太郎","1.35.20","1.35.4"," 966"," 999")",
          R"("S1","1"," 1- 3- 4"," 1- 2- 4"," 2- 3- 4"," 1- 2- 3","  -  -  ","  -  -  ","  -  -  ")",
      }) +
      s_short;
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), day + "mmkRCM.txt").value_or(""), expected);
}

// Figures of four digits carry no padding, and shorter ones get one leading blank: 59.9 gives "
// 998" and 0 gives " 0". The last four cases are speeds that are not finite or that no int holds,
// and each must still give " 0".
TEST(RaceCardTest, SpeedFigures) {
  const std::pair<float, const char*> cases[] = {
      {60.5f, "1008"},
      {59.9f, " 998"},
      {0.0f, " 0"},
      {700.0f, "1666"},
      {6.0f, " 99"},
      // speeds of a damaged expanded record: no number, or none a whole number holds
      {4.0e30f, " 0"},
      {-4.0e30f, " 0"},
      {NAN, " 0"},
      {INFINITY, " 0"}};
  // Streaming kmh names the input of a failing case, since the table has no names.
  for (const auto& [kmh, figure] : cases) EXPECT_EQ(SpeedFigure(kmh), figure) << kmh;
}

// A race with `pairs` pair and `triples` triple tickets ("aabb" / "aabbcc" from horse numbers).
struct RaceWithTickets {
  RaceWithTickets(const std::string& registered, int pairs, int triples);
  results::PassData pass{common::SystemEnv()};
  results::RaceAtHand current;
};
// The ticket lists get a blank slot 0, so ticket p sits at index p. With pairs = 3 the 馬連 list is
// 0102, 0103, 0104. With triples = 2 the 3連複 list is 010203, 010204. A zero is prefixed only below
// 10, so p = 9 gives 0110.
RaceWithTickets::RaceWithTickets(const std::string& registered, int pairs, int triples) {
  pass.RaceTable.resize(2);
  current.RaceIndex = 1;
  current.CurrentRunnerRecord = Week::RunnerRecord("2024092206040401", "17", registered);
  current.PairCount = pairs;
  current.TripleCount = triples;
  current.UmarenKaime.assign(1, "");
  current.SanrenpukuKaime.assign(1, "");
  for (int p = 1; p <= pairs; ++p)
    current.UmarenKaime.push_back("01" + std::string(p + 1 < 10 ? "0" : "") + std::to_string(p + 1));
  for (int p = 1; p <= triples; ++p)
    current.SanrenpukuKaime.push_back("0102" + std::string(p + 2 < 10 ? "0" : "") + std::to_string(p + 2));
  // The 馬単 and 3連単 lists copy the unordered lists, so ordered and unordered tickets are the same
  // strings here.
  current.UmatanKaime = current.UmarenKaime;
  current.SanrentanKaime = current.SanrenpukuKaime;
}

// Tickets (not placeholders) on each of the lines K1-K3 or S1-S3 of a block.
std::vector<int> TicketsPerLine(const std::string& block, char tag, size_t items, std::string_view placeholder) {
  std::vector<int> out;
  for (int t = 1; t <= 3; ++t) {
    const std::string start = "\"" + std::string(1, tag) + std::to_string(t) + "\",\"1\"";
    const size_t at = block.find(start);
    if (at == std::string::npos) return {};
    const std::string line = block.substr(at, block.find("\r\n", at) - at);
    int placeholders = 0;
    // The placeholder is matched with its quotes, so the K form "  -  " never counts inside an S
    // placeholder "  -  -  ". Starting the next search at p + 1 counts each placeholder once.
    for (size_t p = line.find(placeholder); p != std::string::npos; p = line.find(placeholder, p + 1)) ++placeholders;
    out.push_back(static_cast<int>(items) - placeholders);
  }
  return out;
}

// Each line holds at most six pairs or seven triples. "05" fills one line. "04" limits the triples
// to four. "06" fills two lines. "16", a blank count and "7" fill all three. When the race has
// fewer tickets than the count allows, the rest of each line is placeholders.
TEST(RaceCardTest, TicketLinesByTheRegisteredCount) {
  struct Case {
    const char* registered;
    int pairs, triples;  // tickets of the race's lists
    std::vector<int> k, s;
  };
  const Case cases[] = {
      {"05", 10, 10, {6, 0, 0}, {7, 0, 0}},
      {"04", 6, 4, {6, 0, 0}, {4, 0, 0}},
      {"00", 30, 30, {6, 0, 0}, {4, 0, 0}},
      {"06", 15, 20, {6, 6, 0}, {7, 7, 0}},
      {"16", 120, 560, {6, 6, 6}, {7, 7, 7}},
      {"  ", 30, 30, {6, 6, 6}, {7, 7, 7}},  // blank and one-digit counts compare below "00"
      {"7", 30, 30, {6, 6, 6}, {7, 7, 7}},
      {"16", 3, 1, {3, 0, 0}, {1, 0, 0}},  // fewer runners than registered: placeholders
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.registered + "\" with " + std::to_string(c.pairs) + " pairs");
    const RaceWithTickets race(c.registered, c.pairs, c.triples);
    common::StepFailures failures;
    const std::string block = ShutsubahyoRaceBlock(race.pass, race.current, failures);
    // No case is malformed, so each block must be built without any recorded failure.
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(TicketsPerLine(block, 'K', 6, "\"  -  \""), c.k);
    EXPECT_EQ(TicketsPerLine(block, 'S', 7, "\"  -  -  \""), c.s);
  }
}

// The top seven are list positions 1 to 7: with 560 tickets, slot 0 is 010203 and slot 6 is
// 010209.
TEST(RaceCardTest, SanrenpukuTop7HoldsTheBestSevenTrioTickets) {
  // A full field: positions 1 to 7, never the 伏兵 tier's.
  RaceWithTickets full("16", 120, 560);
  // RaceWithTickets leaves RunnerCount unset, and SanrenpukuTop7 reads it, so each race sets it
  // before the call.
  full.current.RunnerCount = 16;
  const std::array<std::string, 7> top = SanrenpukuTop7(full.current);
  EXPECT_EQ(top[0], "010203");
  EXPECT_EQ(top[6], "010209");
  // Then a field of four: its four tickets, and no earlier race's in slots 5 to 7.
  RaceWithTickets small("04", 6, 4);
  small.current.RunnerCount = 4;
  // Slots past the race's own tickets must be empty strings.
  EXPECT_EQ(SanrenpukuTop7(small.current),
            (std::array<std::string, 7>{"010203", "010204", "010205", "010206", "", "", ""}));
}

// A race whose only tickets are those a case puts at a position, with its own payout record.
struct HitRace {
  // Every slot, including index 0, starts as the same filler, which no case's payout entries name.
  // 31 and 41 slots give positions 1 to 30 and 1 to 40.
  HitRace() {
    current.PairCount = 30;
    current.TripleCount = 40;
    current.UmarenKaime.assign(31, "9099");
    current.UmatanKaime.assign(31, "9099");
    current.SanrenpukuKaime.assign(41, "909999");
    current.SanrentanKaime.assign(41, "909999");
  }
  // Adds two field values for payout entry i, the combination and the nine-digit payout, to the
  // list that Lines turns into an HR record.
  void Pay(const jvdata::Field& c, const jvdata::Field& p, uint32_t i, std::string comb, std::string yen) {
    payouts.push_back({c, std::move(comb), i});
    payouts.push_back({p, std::move(yen), i});
  }
  void Trifecta(uint32_t i, std::string comb, std::string yen = "000123450") {
    Pay(hr::SanrentanPayouts_Combination, hr::SanrentanPayouts_Payout, i, std::move(comb), std::move(yen));
  }
  // Rebuilds the payout record from every value added so far, runs the writer, decodes CP932 and
  // keeps the lines whose first item is the quoted tag. Failures accumulate across calls, so a
  // later call sees the earlier ones.
  std::vector<std::string> Lines(std::string (*write)(const results::RaceAtHand&, common::StepFailures&),
                                 const char* tag) {
    current.CurrentPayoutRecord = testing::MakeRecord(jvdata::RecordType::HR, payouts);
    std::vector<std::string> out;
    const std::string text = common::DecodeCp932Lossy(write(current, failures));
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find("\r\n", at);
      const std::string line = text.substr(at, end - at);
      // rfind with position 0 is a prefix test; it cannot match the tag later in the line.
      if (line.rfind(std::string("\"") + tag + "\"", 0) == 0) out.push_back(line);
      at = end + 2;
    }
    return out;
  }
  results::PassData pass{common::SystemEnv()};
  results::RaceAtHand current;
  results::DayTallies tallies;
  std::vector<testing::FieldValue> payouts;
  common::StepFailures failures;
};

// Triple positions 1 to 7 are 本線, 8 to 14 are 準本線 (10 is 準本線3) and 15 is 伏兵1. The order number
// comes from base triple a b c: order 1 is a b c, 3 is b a c, 5 is c a b and 6 is c b a. 07 03 12
// against 03 07 12 is therefore order 3.
TEST(RaceCardTest, TrifectaHitLines) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> tickets;  // base triples at positions
    std::vector<const char*> entries;                  // 3連単 combinations, entry 1 first
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"entry 1 without a result", {{3, "030712"}}, {"000000", "030712"}, {}},
      {"a blank entry 1: no result either", {{3, "030712"}}, {"      "}, {}},
      {"the winner at position 3 in order 1",
       {{3, "030712"}},
       {"030712"},
       {R"("CM","1","本線3第1順的中 3- 7-12 123450円")"}},
      {"order 3 at position 5", {{5, "030712"}}, {"070312"}, {R"("CM","1","本線5第3順的中 7- 3-12 123450円")"}},
      {"order 3 at position 10", {{10, "030712"}}, {"070312"}, {R"("CM","1","準本線3第3順 的中 7- 3-12 123450円")"}},
      {"order 6 at position 9", {{9, "030712"}}, {"120703"}, {R"("CM","1","準本線2第6順 的中12- 7- 3 123450円")"}},
      {"order 5 at position 9", {{9, "030712"}}, {"120307"}, {R"("CM","1","準本線2第5順 的中12- 3- 7 123450円")"}},
      {"order 1 at position 15 keeps its blank",
       {{15, "030712"}},
       {"030712"},
       {R"("CM","1","伏兵1第1順的中  3- 7-12 123450円")"}},
      {"a dead heat: by position, then entry",
       {{4, "010203"}, {2, "010302"}},
       {"010203", "010302"},
       {R"("CM","1","本線2第2順的中 1- 2- 3 123450円")", R"("CM","1","本線2第1順的中 1- 3- 2 123450円")",
        R"("CM","1","本線4第1順的中 1- 2- 3 123450円")", R"("CM","1","本線4第2順的中 1- 3- 2 123450円")"}},
      {"entry 2 ends the comparison",
       {{2, "010203"}},
       {"040506", "000000", "010203"},
       {R"("CM","1"," 4- 5- 6 123450円")"}},
      {"no match anywhere", {}, {"040506"}, {R"("CM","1"," 4- 5- 6 123450円")"}},
      {"the only match at position 30", {{30, "040506"}}, {"040506"}, {}},
  };
  // In the dead-heat case each matched triple is checked against each entry. At position 2, base
  // 01 03 02 gives 1-2-3 as order 2 and 1-3-2 as order 1. The lines come in position order, then
  // entry order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitRace race;
    // The outer loop writes only the positions a case names, so every other position keeps
    // HitRace's filler.
    for (const auto& [p, triple] : c.tickets) race.current.SanrentanKaime[p] = triple;
    for (size_t i = 0; i < c.entries.size(); ++i) race.Trifecta(static_cast<uint32_t>(i), c.entries[i]);
    EXPECT_EQ(race.Lines(TrifectaHitLines, "CM"), c.lines);
    EXPECT_TRUE(race.failures.empty());
  }
}

// The AT items are the line number, a bet code, the label, the combination and the payout without
// leading zeros. Here 馬連 is 1, the ワイド matches are 2 to 4, 馬単 is 5 and 3連複 is 6. Pair positions 1
// to 6 are 本線 and 7 to 12 are 準本. Position 14 is 伏兵, and a match at position 20 gives no line.
TEST(RaceCardTest, PayoutAndHitLines) {
  struct Case {
    const char* name;
    std::function<void(HitRace&)> setup;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"馬連 at position 9",
       [](HitRace& r) {
         r.current.UmarenKaime[9] = "0307";
         r.Pay(hr::UmarenPayouts_Combination, hr::UmarenPayouts_Payout, 0, "0307", "000001230");
       },
       {R"("AT","1","1","準本3 的中"," 3- 7","1230")"}},
      {"馬連 at position 20 counts, so the next line shows a gap",
       [](HitRace& r) {
         r.current.UmarenKaime[20] = "0307";
         r.current.UmarenKaime[2] = "0108";
         r.Pay(hr::UmarenPayouts_Combination, hr::UmarenPayouts_Payout, 0, "0307", "000001230");
         // The 馬連 match at position 20 takes line number 1 without writing a line, so the ワイド hit
         // is numbered 2.
         r.Pay(hr::WidePayouts_Combination, hr::WidePayouts_Payout, 0, "0108", "000000450");
       },
       {R"("AT","2","2","本線2 的中"," 1- 8","450")"}},
      {"馬単 reversed",
       [](HitRace& r) {
         r.current.UmatanKaime[4] = "0307";
         // The ticket 0307 against the result 0703 is the reversed order, 逆順. The ticket 0703 is
         // the straight order, 正順.
         r.Pay(hr::UmatanPayouts_Combination, hr::UmatanPayouts_Payout, 0, "0703", "000002500");
       },
       {R"("AT","1","5","本線逆順的中"," 7- 3","2500")"}},
      {"馬単 as bought, 伏兵",
       [](HitRace& r) {
         r.current.UmatanKaime[14] = "0703";
         r.Pay(hr::UmatanPayouts_Combination, hr::UmatanPayouts_Payout, 0, "0703", "000002500");
       },
       {R"("AT","1","5","伏兵正順的中"," 7- 3","2500")"}},
      {"ワイド at positions 2, 5 and 30",
       [](HitRace& r) {
         const std::pair<int, const char*> tickets[] = {{30, "0203"}, {2, "0102"}, {5, "0103"}};
         uint32_t i = 0;
         // The payout entries list positions 30, 2 and 5. The lines follow position order, and the
         // match outside the tiers, at 30, gets neither a line nor a code.
         for (const auto& [p, comb] : tickets) {
           r.current.UmarenKaime[p] = comb;
           r.Pay(hr::WidePayouts_Combination, hr::WidePayouts_Payout, i++, comb, "000000200");
         }
       },
       {R"("AT","1","2","本線2 的中"," 1- 2","200")", R"("AT","2","3","本線5 的中"," 1- 3","200")"}},
      {"3連複 at position 15",
       [](HitRace& r) {
         r.current.SanrenpukuKaime[15] = "010203";
         r.Pay(hr::SanrenpukuPayouts_Combination, hr::SanrenpukuPayouts_Payout, 0, "010203", "000003330");
       },
       {R"("AT","1","6","伏兵1 的中"," 1- 2- 3","3330")"}},
      {"no hit", [](HitRace&) {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitRace race;
    c.setup(race);
    EXPECT_EQ(race.Lines(RaceCardPayoutAndHitLines, "AT"), c.lines);
    // KK and KS keep their item counts whatever the record holds.
    const auto kk = race.Lines(RaceCardPayoutAndHitLines, "KK");
    const auto ks = race.Lines(RaceCardPayoutAndHitLines, "KS");
    ASSERT_EQ(kk.size(), 1u);
    ASSERT_EQ(ks.size(), 1u);
    // KK must always have 32 items and KS 20 (31 and 19 commas), so its columns stay fixed even
    // when no entry has a hit.
    EXPECT_EQ(std::count(kk[0].begin(), kk[0].end(), ','), 31);
    EXPECT_EQ(std::count(ks[0].begin(), ks[0].end(), ','), 19);
    EXPECT_TRUE(race.failures.empty());
  }
}

// A letter in the 単勝 payout and another in the 3連単 payout must each record one failure and drop
// only their own line, KK or CM. KS, the last AT line, the HS lines and S3 must still be written.
TEST(RaceCardTest, AFailingPayoutLineLeavesTheRestOfTheBlock) {
  Week week;
  week.pass.ResultsFinal = 1;
  week.Race01();
  WithTrifecta(week);
  week.current.CurrentPayoutRecord.replace(hr::TanshoPayouts_Payout.At(0), 9, "00000A250");     // KK fails
  week.current.CurrentPayoutRecord.replace(hr::SanrentanPayouts_Payout.At(0), 9, "0000x2340");  // CM fails
  common::StepFailures failures;
  const std::string block = common::DecodeCp932Lossy(ShutsubahyoRaceBlock(week.pass, week.current, failures));
  EXPECT_EQ(failures.items.size(), 2u);
  EXPECT_EQ(block.find("\"KK\""), std::string::npos);
  EXPECT_EQ(block.find("\"CM\""), std::string::npos);
  EXPECT_NE(block.find("\"KS\",\"1\""), std::string::npos);
  EXPECT_NE(block.find("\"AT\",\"6\""), std::string::npos);
  EXPECT_NE(block.find("\"HS\",\"3\""), std::string::npos);
  EXPECT_NE(block.find("\"S3\""), std::string::npos);
}

}  // namespace
}  // namespace radadovur::documents
