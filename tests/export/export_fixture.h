/*
 * Sets up a throwaway program folder with the four export subfolders and one results pass whose
 * venue codes and race table are filled in by hand. Race then fills the race at hand the way the
 * pass leaves it for its writers. Payout and WritePayouts build payout records and load them into
 * the pass through the same reader the pass uses, so tests see the payouts the pass would see.
 * Race and WritePayouts overwrite their fields on each call, so a test sets one race, writes, then
 * sets the next.
 */
#pragma once
#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/text_file.h"
#include "jvdata/layout_hr.h"
#include "results/day_tallies.h"
#include "results/pass_data.h"
#include "results/race_at_hand.h"
#include "results/results_files.h"
#include "support/record_builder.h"
#include "support/temp_folder.h"

// A hand-filled results window for the exports: Sunday 2024-09-22, 中山 (06) meeting 4 day 8 and
// 阪神 (09) meeting 4 day 8, races set one at a time as the pass leaves them for its writers.
namespace radadovur::testing {

// Text is converted to CP932, so the fixture's strings are the same bytes the exporters read and
// write.
inline std::string Cp(const std::string& utf8) { return common::ToCp932(utf8); }

struct ExportDay {
  ExportDay() : folder("rdv_export_") {
    for (const char* name : {"TANFUKU", "TANFUKU2", "TANSHO", "SOKUDO"})
      std::filesystem::create_directory(folder.path() + "/" + name);
    // Table cells 0 and 1 hold venue codes 06 and 09, which are the two venues of the race ids
    // below.
    pass.Codes.cells[0] = {"2001", "06", Cp("中山競馬場"), Cp("中"), Cp("中山"), Cp("中"), "nakayama", ""};
    pass.Codes.cells[1] = {"2001", "09", Cp("阪神競馬場"), Cp("阪"), Cp("阪神"), Cp("阪"), "hanshin", ""};
    // Index 0 of the race table is left empty, so races are numbered 1 to 3, as `index` in Race
    // expects.
    pass.RaceTable.resize(4);
    pass.RaceTable[1] = {
        "202409220611", "11",     "1540", "11", Cp("オールカマー"), Cp("サラ系３歳以上"), Cp("オープン"),
        Cp("Ｇ２"),     Cp("芝"), "2200", " 4", Cp("晴良")};
    pass.RaceTable[2] = {"202409220901", "1", "0950",   "01",   "",   Cp("サラ系２歳"),
                         Cp("未勝利"),   "",  Cp("ダ"), "1400", " 0", Cp("曇稍")};
    pass.RaceTable[3] = {"202409220612",   "12", "1625",   "12",   "",   Cp("サラ系３歳以上"),
                         Cp("２勝クラス"), "",   Cp("ダ"), "1800", " 2", Cp("晴良")};
  }

  std::string app() const { return folder.app_path(); }

  // Race `index` of the table with one runner per speed (km/h); ranks follow the speeds, fastest
  // first. Horse h finishes `arrival[h-1]` ("" for " h"), popularity n+1-h.
  void Race(int index, const std::string& race_id, const std::vector<float>& speeds,
            const std::vector<std::string>& arrival = {}) {
    const size_t n = speeds.size();
    current.RaceIndex = index;
    current.RunnerCount = static_cast<int32_t>(n);
    // With no runners the record at hand is left as it was, so a runnerless race still carries the
    // previous race's record.
    if (n > 0) {
      // The record is all NUL bytes except the race id, which fills its first 16 characters.
      current.CurrentRunnerRecord.assign(24022, '\0');
      current.CurrentRunnerRecord.replace(0, 16, race_id);
    }
    // Each per-horse list gets n+1 entries, so horse h sits at index h and index 0 goes unused.
    auto fill = [n](std::vector<std::string>& v, const std::string& text) { v.assign(n + 1, text); };
    fill(current.WakuText, "");
    fill(current.HorseNameText, "");
    fill(current.KishuText, Cp("騎手太郎次"));
    fill(current.TrainerText, Cp("調教師花子"));
    fill(current.SexText, Cp("牝"));
    fill(current.AgeText, "03");
    current.PredSpeed.assign(n + 1, 0.0f);
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 1);
    // stable_sort keeps horses with equal speeds in horse-number order. For the speeds {58.1234,
    // 60, 57.3} the order is {2, 1, 3}.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return speeds[a - 1] > speeds[b - 1]; });
    for (size_t r = 0; r < n; ++r) {
      const std::string rank = std::to_string(r + 1);
      // Ranks are padded to two characters. With the order {2, 1, 3}, PredRank[2] is " 1",
      // PredRank[1] is " 2" and PredRank[3] is " 3".
      current.PredRank[order[r]] = (rank.size() == 1 ? " " : "") + rank;
    }
    for (size_t h = 1; h <= n; ++h) {
      current.PredSpeed[h] = speeds[h - 1];
      // Two horses share each frame: horses 1 and 2 are in frame 1, and horses 3 and 4 in frame 2.
      current.WakuText[h] = std::to_string((h + 1) / 2);
      current.HorseNameText[h] = Cp("ホース" + std::to_string(h) + "アルファベータガンマ");
      // An arrival not given defaults to the horse number, so finishing order equals horse order.
      const std::string a = h <= arrival.size() ? arrival[h - 1] : std::to_string(h);
      current.ArrivalText[h] = (a.size() == 1 ? " " : "") + a;
      // Popularity runs opposite to horse number: with 3 runners, horse 1 is " 3" and horse 3 is "
      // 1".
      const std::string p = std::to_string(n + 1 - h);
      current.PopularityText[h] = (p.size() == 1 ? " " : "") + p;
    }
  }

  // A payout record of the race with 単勝 and 複勝 entries (combination, payout) in the given order.
  static std::string Payout(const std::string& race_id, const std::vector<std::pair<std::string, std::string>>& win,
                            const std::vector<std::pair<std::string, std::string>>& place) {
    namespace hr = jvdata::hr;
    // The record's key fields are sliced from the 16-character race id: year, month-day, venue,
    // Kaiji, Nichiji and race number.
    std::vector<FieldValue> values = {{hr::Year, race_id.substr(0, 4)},      {hr::MonthDay, race_id.substr(4, 4)},
                                      {hr::VenueCode, race_id.substr(8, 2)}, {hr::Kaiji, race_id.substr(10, 2)},
                                      {hr::Nichiji, race_id.substr(12, 2)},  {hr::RaceNum, race_id.substr(14, 2)}};
    // Every slot of the record is filled, and slots past the given entries get a "00" combination
    // and a zero payout.
    for (uint32_t i = 0; i < hr::TanshoPayouts_Combination.count; ++i) {
      const bool used = i < win.size();
      values.push_back({hr::TanshoPayouts_Combination, used ? win[i].first : "00", i});
      values.push_back({hr::TanshoPayouts_Payout, used ? win[i].second : "000000000", i});
    }
    for (uint32_t i = 0; i < hr::FukushoPayouts_Combination.count; ++i) {
      const bool used = i < place.size();
      values.push_back({hr::FukushoPayouts_Combination, used ? place[i].first : "00", i});
      values.push_back({hr::FukushoPayouts_Payout, used ? place[i].second : "000000000", i});
    }
    // The 単勝 and 複勝 slots are filled in separate loops, and the record is built from them
    // together.
    return MakeRecord(jvdata::RecordType::HR, values);
  }

  // The records are written back to back as one file. The pass's payout block is then reset and
  // read again, so nothing from an earlier call stays.
  void WritePayouts(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r;
    (void)common::WriteFileAtomic(common::SystemEnv(), app() + "HRTHISWEEKN.dat", bytes);
    // As the pass reads them, once.
    pass.Payouts = store::RecordBlock();
    // The result of the read is kept in the pass, just as the pass keeps its own.
    pass.PayoutsRead = results::ReadStoreRecords(common::SystemEnv(), app(), store::kHrThisWeek, pass.Payouts);
  }

  std::string Read(const std::string& name) const {
    return common::ReadWholeFile(common::SystemEnv(), app() + name).value_or("<none>");
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(app() + name); }

  // `folder` is declared before the pass fields, so it exists before they are built and is removed
  // only after them.
  TempFolder folder;
  results::PassData pass{common::SystemEnv()};
  results::RaceAtHand current;
  results::DayTallies tallies;
};

// Each id is laid out as Payout slices it: the date, then the venue, meeting, day and race, each
// in two digits.
inline constexpr const char* kNakayama11 = "2024092206040811";
inline constexpr const char* kHanshin01 = "2024092209040801";
inline constexpr const char* kNakayama12 = "2024092206040812";

}  // namespace radadovur::testing
