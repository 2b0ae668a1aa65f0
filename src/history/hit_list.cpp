/*
 * Rebuilds the ATARILIST file and the big-payout grid rows from every meeting day that has a final
 * result document. LoadHitList finds the days and derives six CP932 day values from each key. It
 * reads each day's lupRCM.txt and passes it to ReadHitDay. ReadHitDay keeps race values from the
 * last RC line. Each AT line becomes a file line, and a grid row if its payout is big. After a 馬連
 * hit, KK lines are added until the 枠連 payout. All lines accumulate in one text that is written
 * atomically, and only when no day failed to be listed or read.
 */
#include "history/hit_list.h"

#include "common/convert.h"
#include "common/cp932.h"
#include "common/day_files.h"
#include "common/text_file.h"
#include "history/items.h"
#include "history/meeting_day_search.h"
#include "history/result_document.h"

namespace radadovur::history {
namespace {

// Values 1..19 of a hit line (CP932), as the file holds them.
using HitValues = std::array<std::string, 19>;

std::string Cp932(std::string_view utf8) { return common::ToCp932(utf8); }

// Wraps each value in double quotes, separates them with commas and ends the line with CRLF. For
// example, {a, b} gives "a","b" followed by CRLF.
std::string QuotedLine(const std::vector<std::string>& values) {
  std::string line;
  for (size_t i = 0; i < values.size(); ++i) line += (i ? ",\"" : "\"") + values[i] + "\"";
  return line + "\r\n";
}

// Only codes "1" to "3" have a name; any other code gives an empty text.
std::string PayoutKindName(std::string_view kind) {
  if (kind == "1") return "単勝";
  if (kind == "2") return "複勝";
  if (kind == "3") return "枠連";
  return std::string();
}

}  // namespace

void ReadHitDay(ItemStream& doc, const std::array<std::string, 6>& day, std::string& file, HitList& list) {
  HitValues values;
  for (size_t i = 0; i < 6; ++i) values[i] = day[i];
  bool umaren = false;
  std::string_view item;
  while (doc.Next(item)) {
    if (item == "RC") {
      std::array<std::string, 13> race;  // items 2..12 at their numbers
      // Values 6 to 14 describe the race. Value 6 is item 4 plus "R". Value 7 is item 5, or item 6
      // when item 5 is empty. Values 8 to 14 are items 6 to 12.
      for (int k = 2; k <= 12; ++k) race[static_cast<size_t>(k)] = std::string(doc.NextOr());
      doc.Skip(1);  // the first value of the next line
      values[6] = race[4] + "R";
      values[7] = race[5].empty() ? race[6] : race[5];
      for (int k = 6; k <= 12; ++k) values[static_cast<size_t>(k + 2)] = race[static_cast<size_t>(k)];
    } else if (item == "AT") {
      // The AT line's number item is skipped. Its code becomes value 15 as a CP932 bet name, and
      // items 4 to 6 become values 16 to 18, the payout last.
      doc.Skip(1);
      const std::string code(doc.NextOr());
      values[15] = Cp932(BetKindName(code));
      if (code == "1") umaren = true;
      for (size_t i = 16; i <= 18; ++i) values[i] = std::string(doc.NextOr());
      // Every AT line goes to the file, big payout or not, with the race values of the last RC
      // line.
      file += QuotedLine(std::vector<std::string>(values.begin(), values.end()));
      if (!IsBigPayout(values[18])) continue;
      ++list.big_hits;
      // A full grid still counts the big hit, so the running number in row[0] and row[19] can
      // exceed kHitListRows.
      if (list.rows.size() >= static_cast<size_t>(kHitListRows)) continue;
      const std::string r = std::to_string(list.big_hits);
      auto text = [&](size_t i) { return common::DisplayText(values[i]); };
      std::array<std::string, kHitListColumns> row;
      // Row layout: year with the running count, values 1 to 7, bet name, payout, values 16 and
      // 17, then the race values 8 to 14 in columns 12 to 18.
      row[0] = " " + text(0) + " " + r;
      for (size_t c = 1; c <= 6; ++c) row[c] = text(c);
      row[7] = text(7);
      row[8] = text(15);
      row[9] = text(18);
      row[10] = text(16);
      row[11] = " " + text(17);
      for (size_t c = 12; c <= 18; ++c) row[c] = text(c - 4);
      row[19] = r;
      list.rows.push_back(std::move(row));
    } else if (item == "KK" && umaren) {
      const std::string kind(doc.NextOr());
      std::vector<std::string> line(values.begin(), values.end());
      line.push_back(Cp932(PayoutKindName(kind)));
      line.emplace_back(doc.NextOr());
      line.emplace_back(doc.NextOr());
      doc.Skip(1);
      // The 枠連 payout line (kind "3") ends the run of payout lines that a 馬連 hit started.
      if (kind == "3") umaren = false;
      file += QuotedLine(line);
    }
  }
}

const std::array<std::string_view, kHitListColumns>& HitListHeaders() {
  static const std::array<std::string_view, kHitListColumns> headers = {
      "年  本数", "月",       "日",       "場所",     "回次", "日次", "R",       "レース名", "券種", "配当(円)",
      "的中状況", "当たり目", "馬齢条件", "収得条件", "G",    "芝ダ", "距離(m)", "SD",       "天場", "本数"};
  return headers;
}

const std::array<int, kHitListColumns>& HitListWidths() {
  static const std::array<int, kHitListColumns> widths = {1700, 600,  600,  600,  600, 600, 600, 2200, 0,   0,
                                                          1700, 1700, 1700, 1700, 600, 600, 0,   600,  600, 0};
  return widths;
}

std::string_view HitListNote() {
  return "的中目はタイム合計法（指数和）で求めています。馬連・馬単は6点区切り、3連複は7点区切り、3連単は42点区切りの3区"
         "分（本・準・伏）です。";
}

std::string_view BetKindName(std::string_view at_code) {
  static const std::string_view names[] = {"馬連", "ワイド1", "ワイド2", "ワイド3", "馬単", "３連複", "３連単"};
  // Only a single character from '1' to '7' names a kind; "10" or "0" gives an empty name.
  if (at_code.size() == 1 && at_code[0] >= '1' && at_code[0] <= '7') return names[at_code[0] - '1'];
  return {};
}

bool IsBigPayout(std::string_view payout) {
  // The comparison is strict: "10000" is not big and "10010" is.
  const auto value = common::WholeNumber(payout);
  return value && *value > kBigPayout;
}

HitList LoadHitList(const common::Env& env, const std::string& app_path, const results::CodeTable& table,
                    const std::function<void(std::string_view date)>& on_date, common::StepFailures& failures) {
  HitList list;
  std::string file;
  std::vector<std::string> keys;
  // A folder that cannot be listed would read as one without days.
  const common::Status listed = MeetingDaySearch(env, app_path, "lupRCM.txt", on_date, keys);
  bool unread = !listed.ok();
  failures.Add(listed);
  for (const std::string& key : keys) {
    // Key layout: year in characters 0 to 3, month 4 to 5, day 6 to 7, venue code 8 to 9 (looked
    // up in `table`), meeting 10 to 11 and day number 12 to 13.
    const std::array<std::string, 6> day = {
        Cp932(key.substr(0, 4) + "年"),  Cp932(key.substr(4, 2) + "月"),
        Cp932(key.substr(6, 2) + "日"),  results::LookupCodeTable(table, results::kCodeVenue, key.substr(8, 2), 4),
        Cp932(key.substr(10, 2) + "回"), Cp932(key.substr(12, 2) + "日"),
    };
    std::string path;
    if (common::Status named = common::DayFilePath(app_path, kTekichuFolder, key, "lupRCM.txt", path); !named.ok()) {
      failures.Add(std::move(named));
      continue;
    }
    ItemStream doc;
    // A day that cannot be read marks the load as unread, so the file keeps its bytes.
    if (common::Status s = ReadResultDocument(env, path, doc); !s.ok()) {
      failures.Add(std::move(s));
      unread = true;
      continue;
    }
    // One text gathers every day's lines in the order the search returned the keys.
    ReadHitDay(doc, day, file, list);
  }
  // A file without an unread day's hits would read as if that day had hit nothing.
  if (!unread) failures.Add(common::WriteFileAtomic(env, app_path + std::string(kAtariList), file));
  return list;
}

}  // namespace radadovur::history
