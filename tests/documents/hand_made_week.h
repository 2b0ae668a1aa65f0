/*
 * Supplies a fixed meeting day for the document tests, built in memory. Week owns the day's
 * PassData, the RaceAtHand `current` and the DayTallies; its constructor fills the course and race
 * tables, and Race01 or Race02 overwrite `current` with one race's runner texts, tickets and
 * payout record through the shared Runners, Tickets and RunnerRecord helpers. Tests load a race,
 * count its hits into `tallies`, then hand pass, current and tallies to a writer, repeating for
 * the next race. FileOf builds expected file contents in the same CP932 with CR LF.
 */
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "jvdata/layout_hr.h"
#include "results/day_tallies.h"
#include "results/pass_data.h"
#include "results/race_at_hand.h"
#include "support/record_builder.h"

namespace radadovur::documents::hand_made {

namespace hr = jvdata::hr;
using common::ToCp932;

// A hand-made meeting day, 2024-09-22 at 中山 (06), meeting 4, day 4: race 01 of three runners
// (registered "03", its payouts at hand) and race 02 of four (a jump race, registered "04",
// whose payout record at hand is race 03's).
struct Week {
  // Fills the course table's first row for 中山 and a race table of four rows whose slot 0 stays
  // empty: rows 1 and 2 describe this day's two races, and row 3 only names race 05 of another
  // racecourse, which a test selects when it moves to that course between races.
  Week() {
    pass.Codes.cells[0] = {"2001", "06", ToCp932("中山競馬場"), ToCp932("中"), ToCp932("中山"), ToCp932("中"), "", ""};
    pass.RaceTable.resize(4);
    pass.RaceTable[1] = {"202409220601",    "1", "1000",          "01",   "",   ToCp932("サラ系２歳"),
                         ToCp932("未勝利"), "",  ToCp932("芝右"), "1200", " 5", ToCp932("晴良")};
    pass.RaceTable[2] = {"202409220602",
                         "2",
                         "1030",
                         "02",
                         ToCp932("テスト特別"),
                         ToCp932("障害４歳以上"),
                         ToCp932("オープン"),
                         "",
                         ToCp932("障芝"),
                         "3000",
                         "12",
                         ToCp932("晴良")};
    pass.RaceTable[3] = {"202409220905", "5", "1200", "05", "", "", "", "", "", "", "", ""};
  }

  // Builds a zero-filled runner record of 24022 bytes holding only the race id in its first 16
  // bytes, the track code at offset 2701 and the toroku value at offset 2831; tests also call it
  // directly to put a race of another course at hand.
  static std::string RunnerRecord(const std::string& race_id, const std::string& track, const std::string& toroku) {
    std::string r(24022, '\0');
    r.replace(0, 16, race_id);
    r.replace(2701, 2, track);
    r.replace(2831, 2, toroku);
    return r;
  }

  // Per-runner texts of horses 1..n; `order`: horse numbers by predicted rank.
  void Runners(const std::vector<std::string>& order, const std::vector<std::string>& marks) {
    // Every per-horse vector gets n + 1 entries so horse j sits at index j and slot 0 is unused;
    // marks must hold at least n entries, one per horse in number order.
    const int n = static_cast<int>(order.size());
    current.RunnerCount = n;
    auto fill = [n](std::vector<std::string>& v, const std::string& text) {
      v.assign(static_cast<size_t>(n) + 1, text);
    };
    fill(current.FutanText, "55.0");
    fill(current.KishuText, ToCp932("騎手太郎次"));
    fill(current.TrainerText, ToCp932("調教師花子"));
    fill(current.SexText, ToCp932("牡"));
    fill(current.AgeText, "3");
    fill(current.EstTimeText, "1.35.20");
    fill(current.EstL3FText, "34.50");
    fill(current.RealTimeText, "1.35.4");
    fill(current.RealL3FText, "34.8");
    fill(current.WakuText, "");
    fill(current.HorseNameText, "");
    // RankOrder gets its unused slot 0 here and is filled by predicted rank in the loop below.
    current.RankOrder.assign(1, "");
    // Speeds whose figures are 1008, " 998", 1016, " 966"; observed ones " 999".
    const float speeds[] = {60.5f, 59.9f, 61.0f, 58.0f};
    // Predicted speeds cycle through the four values by horse number, so a fifth horse would
    // repeat horse 1's.
    current.PredSpeed.assign(static_cast<size_t>(n) + 1, 0.0f);
    current.ObservedSpeed.assign(static_cast<size_t>(n) + 1, 60.0f);
    current.ReliabilityMarks.assign(static_cast<size_t>(n) + 1, {});
    current.ReliabilityMarks[1] = {"A", "", "A", "", ""};
    for (int j = 1; j <= n; ++j) {
      current.WakuText[j] = std::to_string(j);
      current.PredSpeed[j] = speeds[(j - 1) % 4];
      current.HorseNameText[j] = ToCp932(j == 1 ? "サンプルホースアルファ" : "ベータ" + std::to_string(j));
      // Horse j finishes in place j, and popularity runs backwards: with n = 3, horse 1 is third
      // favourite and horse 3 first.
      current.ArrivalText[j] = " " + std::to_string(j);
      current.PopularityText[j] = " " + std::to_string(n + 1 - j);
      current.PlaceMark[j] = marks[static_cast<size_t>(j - 1)];
    }
    // PredRank is indexed by horse number: order {"02","03","01"} gives horse 2 " 1", horse 3 " 2"
    // and horse 1 " 3".
    for (int r = 1; r <= n; ++r) {
      current.RankOrder.push_back(order[static_cast<size_t>(r - 1)]);
      current.PredRank[static_cast<size_t>(std::stoi(order[static_cast<size_t>(r - 1)]))] = " " + std::to_string(r);
    }
  }
  void Tickets(std::vector<std::string> umaren, std::vector<std::string> umatan, std::vector<std::string> trio,
               std::vector<std::string> trifecta) {
    // PairCount comes from the umaren list alone and TripleCount from the trio list alone; both
    // callers pass umatan and trifecta lists of the same lengths. Each list gains an empty slot 0
    // so ticket k sits at index k.
    current.PairCount = static_cast<int32_t>(umaren.size());
    current.TripleCount = static_cast<int32_t>(trio.size());
    current.UmarenKaime = {""};
    current.UmarenKaime.insert(current.UmarenKaime.end(), umaren.begin(), umaren.end());
    current.UmatanKaime = {""};
    current.UmatanKaime.insert(current.UmatanKaime.end(), umatan.begin(), umatan.end());
    current.SanrenpukuKaime = {""};
    current.SanrenpukuKaime.insert(current.SanrenpukuKaime.end(), trio.begin(), trio.end());
    current.SanrentanKaime = {""};
    current.SanrentanKaime.insert(current.SanrentanKaime.end(), trifecta.begin(), trifecta.end());
  }

  // Race 01's payouts hit umaren 0102 as its second ticket, umatan 0201 as its second, trio 010203
  // as its first, and the wide pairs 0203, 0102 and 0103 as umaren tickets 1, 2 and 3; its wide
  // payouts sum to 150 + 120 + 200 = 470.
  void Race01() {
    current.RaceIndex = 1;
    current.CurrentRunnerRecord = RunnerRecord("2024092206040401", "17", "03");
    Runners({"02", "03", "01"}, {"02", "01", "03"});
    Tickets({"0203", "0102", "0103"}, {"0203", "0201", "0301"}, {"010203"}, {"020301"});
    // Entries with a trailing 1 or 2 fill the second and third repeat of a payout field; the
    // trifecta combination "000000" is one TrifectaHasResult reads as no result, so race 01 shows
    // no trifecta hit.
    current.CurrentPayoutRecord =
        testing::MakeRecord(jvdata::RecordType::HR, {{hr::Year, "2024"},
                                                     {hr::MonthDay, "0922"},
                                                     {hr::VenueCode, "06"},
                                                     {hr::Kaiji, "04"},
                                                     {hr::Nichiji, "04"},
                                                     {hr::RaceNum, "01"},
                                                     {hr::TanshoPayouts_Combination, "02"},
                                                     {hr::TanshoPayouts_Payout, "000000250"},
                                                     {hr::TanshoPayouts_Popularity, "01"},
                                                     {hr::FukushoPayouts_Combination, "02"},
                                                     {hr::FukushoPayouts_Payout, "000000110"},
                                                     {hr::FukushoPayouts_Popularity, "01"},
                                                     {hr::FukushoPayouts_Combination, "01", 1},
                                                     {hr::FukushoPayouts_Payout, "000000130", 1},
                                                     {hr::FukushoPayouts_Popularity, "02", 1},
                                                     {hr::UmarenPayouts_Combination, "0102"},
                                                     {hr::UmarenPayouts_Payout, "000000350"},
                                                     {hr::UmarenPayouts_Popularity, "001"},
                                                     {hr::WidePayouts_Combination, "0102"},
                                                     {hr::WidePayouts_Payout, "000000120"},
                                                     {hr::WidePayouts_Popularity, "001"},
                                                     {hr::WidePayouts_Combination, "0103", 1},
                                                     {hr::WidePayouts_Payout, "000000200", 1},
                                                     {hr::WidePayouts_Popularity, "003", 1},
                                                     {hr::WidePayouts_Combination, "0203", 2},
                                                     {hr::WidePayouts_Payout, "000000150", 2},
                                                     {hr::WidePayouts_Popularity, "002", 2},
                                                     {hr::UmatanPayouts_Combination, "0201"},
                                                     {hr::UmatanPayouts_Payout, "000000560"},
                                                     {hr::UmatanPayouts_Popularity, "002"},
                                                     {hr::SanrenpukuPayouts_Combination, "010203"},
                                                     {hr::SanrenpukuPayouts_Payout, "000000400"},
                                                     {hr::SanrenpukuPayouts_Popularity, "001"},
                                                     {hr::SanrentanPayouts_Combination, "000000"}});
  }
  // Race 02 is the jump race, with four runners and a "**" mark for horse 2; its payout record
  // leaves out kaiji and nichiji, and the expected documents hold no hit or payout lines for it,
  // although its first umaren ticket is 0104, the combination that record pays.
  void Race02() {
    current.RaceIndex = 2;
    current.CurrentRunnerRecord = RunnerRecord("2024092206040402", "55", "04");
    Runners({"04", "01", "03", "02"}, {"02", "**", "01", "03"});
    Tickets({"0104", "0304", "0103", "0204", "0102", "0203"}, {"0401", "0403", "0103", "0402", "0102", "0302"},
            {"010304", "010204", "020304", "010203"}, {"040103", "040102", "040302", "010302"});
    current.CurrentPayoutRecord = testing::MakeRecord(jvdata::RecordType::HR, {{hr::Year, "2024"},
                                                                               {hr::MonthDay, "0922"},
                                                                               {hr::VenueCode, "06"},
                                                                               {hr::RaceNum, "03"},
                                                                               {hr::UmarenPayouts_Combination, "0104"},
                                                                               {hr::UmarenPayouts_Payout, "000000100"},
                                                                               {hr::UmarenPayouts_Popularity, "001"}});
  }

  // Holds the day's tables and the ResultsFinal flag that tests set to choose which documents are
  // written.
  results::PassData pass{common::SystemEnv()};

  results::RaceAtHand current;

  // Race01 and Race02 leave tallies untouched, so counts from earlier races stay.
  results::DayTallies tallies;
};

// UTF-8 lines to the CP932 bytes of a file, CR LF after each.
inline std::string FileOf(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& line : lines) out += ToCp932(line) + "\r\n";
  return out;
}

}  // namespace radadovur::documents::hand_made
