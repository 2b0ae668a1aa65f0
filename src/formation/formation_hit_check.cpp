/*
 * Judges the rank-based strategy's bets for one race against its payout record and books the
 * result into the day's tallies. Win and place compare the horse of rank 1 or 2 with each paid
 * horse. The seven formation and box columns first get their leg ends from the registered count
 * and SD value. They then read the finishing mark of each ranked horse and either count marks or,
 * on a dead heat, match every paid combination against the column's tickets. Each column builds an
 * Outcome and commits it only when nothing in it failed, so a failing column keeps blank texts and
 * zero points.
 */
#include "formation/formation_hit_check.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "documents/formatters.h"
#include "documents/race_of_record.h"
#include "formation/dead_heat_tickets.h"
#include "formation/formation_legs.h"
#include "jvdata/layout_hr.h"

namespace radadovur::formation {
namespace {

using common::Status;
using results::PcColumn;

// The horse number of rank r as RankOrder holds it, read as a number.
Status HorseOfRank(const results::RaceAtHand& current, int r, long long* horse) {
  const std::string& entry = current.RankOrder[static_cast<size_t>(r)];
  // The number indexes PlaceMark and the other per-slot arrays, so it must be whole and within
  // 0..kFixedRunnerSlots-1; anything else is an error that names the rank and shows the entry.
  if (!documents::ReadWhole(entry, *horse) || *horse < 0 || *horse >= results::kFixedRunnerSlots)
    return Status::InvalidArgument("順位の馬",
                                   std::to_string(r) + " 位の馬 \"" + common::Shown(entry) + "\" は馬番ではありません");
  return Status::OK();
}

// The finishing marks of ranks 1..last ("01" to "05" or "**"); marks[r] for rank r.
Status MarksOfRanks(const results::RaceAtHand& current, int last, std::vector<std::string>* marks) {
  // Slot 0 stays empty so marks are indexed by rank directly; the first horse that does not read
  // stops the fill and its status is returned.
  marks->assign(static_cast<size_t>(last) + 1, "");
  for (int r = 1; r <= last; ++r) {
    long long horse = 0;
    if (Status s = HorseOfRank(current, r, &horse); !s.ok()) return s;
    (*marks)[static_cast<size_t>(r)] = current.PlaceMark[static_cast<size_t>(horse)];
  }
  return Status::OK();
}

// Counts ranks from..to whose mark is one of `wanted`; the upper bound is also clipped to the
// marks read, so a leg end beyond them counts only what exists.
int CountMarked(const std::vector<std::string>& marks, int from, int to,
                std::initializer_list<std::string_view> wanted) {
  int count = 0;
  for (int r = from; r <= to && r < static_cast<int>(marks.size()); ++r)
    if (std::find(wanted.begin(), wanted.end(), marks[static_cast<size_t>(r)]) != wanted.end()) ++count;
  return count;
}

// A 3連単 formation on the axis ranks lo and hi with partners from `first_partner` to e: the
// axes' marks name the place the partner needs, and exactly one partner must hold it.
bool TrifectaHit(const std::vector<std::string>& marks, int lo, int hi, int first_partner, int e) {
  // An axis rank past the marks read means the race has no such rank, so the column cannot hit.
  if (hi >= static_cast<int>(marks.size())) return false;
  const std::string code = marks[static_cast<size_t>(lo)] + marks[static_cast<size_t>(hi)];
  std::string_view needed;
  // The axes must hold two distinct places of the first three, in either order, since the column
  // holds every order of axes and partner (six tickets per partner, as FormationPoints counts);
  // e.g. marks "02" and "01" give "0201", so a partner must be third.
  if (code == "0102" || code == "0201") needed = "03";
  else if (code == "0203" || code == "0302") needed = "01";
  else if (code == "0103" || code == "0301") needed = "02";
  else return false;
  return CountMarked(marks, first_partner, e, {needed}) == 1;
}

bool Judge(PcColumn column, const std::vector<std::string>& marks, int e) {
  // a is the number of axis ranks, up to three; the marks always cover ranks 1..min(3, ranked)
  // even when the leg ends earlier.
  const int a = std::min(3, static_cast<int>(marks.size()) - 1);
  switch (column) {
    // 馬連F pairs any two axes, or one axis with a partner of ranks 4..e: two marked axes hit at
    // once, exactly one needs the other among the partners. E.g. "01" at rank 2 and "02" at rank 5
    // with e = 6 is a hit.
    case results::kPcUmarenF: {
      int count = CountMarked(marks, 1, a, {"01", "02"});
      if (count == 1) count += CountMarked(marks, 4, e, {"01", "02"});
      return count == 2;
    }
    case results::kPcUmarenB: return CountMarked(marks, 1, e, {"01", "02"}) == 2;
    // 馬単F puts an axis of ranks 1..a first and any other horse of 1..e second, so the winner must
    // be an axis and the second anywhere in 1..e.
    case results::kPcUmatanF: {
      int count = CountMarked(marks, 1, a, {"01"});
      if (count == 1) count += CountMarked(marks, 1, e, {"02"});
      return count == 2;
    }
    case results::kPcSanrenpukuB: return CountMarked(marks, 1, e, {"01", "02", "03"}) == 3;
    case results::kPcSanrentan12: return TrifectaHit(marks, 1, 2, 3, e);
    case results::kPcSanrentan23: return TrifectaHit(marks, 2, 3, 4, e);
    case results::kPcSanrentan13: return TrifectaHit(marks, 1, 3, 4, e);
    default: return false;
  }
}

// One formation column: its leg end as a pointer to a FormationLegs member, the payout record
// fields of its bet, and the formatter that turns a paid combination into the hit text.
struct FormationColumn {
  PcColumn column;
  const char* name;
  int FormationLegs::*leg;
  const jvdata::Field& combination;
  const jvdata::Field& payout;
  Status (*format)(std::string_view, std::string*);
};

// One column's outcome, committed to the tallies only when the whole column could be judged.
struct Outcome {
  bool hit = false;
  std::string hit_text, pay_text;
  // On a dead heat yen grows to the sum of every paid ticket, while hit_text and pay_text keep the
  // first ticket's.
  long long yen = 0;
};

// A formatter or payout failure returns before hit is set, so the caller reports it and commits
// nothing.
Status PaidEntry(std::string_view combination, std::string_view payout,
                 Status (*format)(std::string_view, std::string*), Outcome* out) {
  if (Status s = format(combination, &out->hit_text); !s.ok()) return s;
  if (!documents::ReadWhole(payout, out->yen))
    return Status::InvalidArgument("払戻金", "払戻金 \"" + common::Shown(payout) + "\" は数字ではありません");
  out->pay_text = std::to_string(out->yen);
  out->hit = true;
  return Status::OK();
}

// The predicted rank of `horse` among ranks 1..last, 0 when none of them is that horse.
int RankOfHorse(const results::RaceAtHand& current, long long horse, int last) {
  for (int r = 1; r <= last; ++r) {
    long long ranked = 0;
    // A rank whose horse does not read is skipped here; MarksOfRanks has already read the same
    // ranks and would have failed on it first.
    if (HorseOfRank(current, r, &ranked).ok() && ranked == horse) return r;
  }
  return 0;
}

// On a dead heat: every paid entry of the bet whose combination is one of the column's tickets.
// The first in record order shows the hit; the payouts of all of them are the race's return.
Status PaidTickets(const results::RaceAtHand& current, const FormationColumn& c, int e, int ranked, Outcome* out) {
  const std::string_view record = current.CurrentPayoutRecord;
  // The combination holds its horses as two characters each; an entry of any other length is
  // passed over.
  const size_t horses = c.combination.width / 2;
  for (uint32_t i = 0; i < c.combination.count; ++i) {
    const std::string_view combination = c.combination.Of(record, i);
    if (combination.size() != horses * 2) continue;
    std::vector<int> ranks;
    for (size_t h = 0; h < horses; ++h) {
      long long horse = 0;  // a blank or zero part is no paid combination
      if (!documents::ReadWhole(combination.substr(h * 2, 2), horse) || horse < 1) break;
      // Horses are looked up among the same ranks MarksOfRanks read, so an axis in the first three
      // is found even when the legs end before it.
      ranks.push_back(RankOfHorse(current, horse, std::max(e, std::min(3, ranked))));
    }
    // A blank or zero part breaks the loop above, leaving ranks short, so this check drops the
    // entry.
    if (ranks.size() != horses || !IsColumnTicket(c.column, ranks, e)) continue;
    Outcome entry;
    if (Status s = PaidEntry(combination, c.payout.Of(record, i), c.format, &entry); !s.ok()) return s;
    // The first matching entry supplies the shown texts and later ones only add their yen, so a
    // shared first paid in two 3連単 orders books one hit with both payouts.
    if (!out->hit) *out = entry;
    else out->yen += entry.yen;
  }
  return Status::OK();
}

// A hit sets the shown texts and adds one race and its yen, narrowed to int32, to the day's
// totals; each committed outcome adds one race.
void Commit(results::DayTallies& tallies, PcColumn column, const Outcome& o) {
  results::PcTallyBlock& block = tallies.PcTally[static_cast<size_t>(column)];
  if (!o.hit) return;
  block.HitText = o.hit_text;
  block.PayText = o.pay_text;
  block.HitRaces += 1;
  block.PayTotal += static_cast<int32_t>(o.yen);
}

void Report(common::StepFailures& failures, const char* name, const Status& status) {
  failures.Add(Status::InvalidArgument("フォーメーションの的中確認",
                                       "フォーメーションの的中確認 " + std::string(name) + ": " + status.ToString()));
}

}  // namespace

// e is the leg end clipped to 0..ranked and a the axes within it; e.g. leg_end 7 with 10 ranked
// gives 馬連F 3 + 3·4 = 15, 馬連B 21, 馬単F 3·6 = 18, 3連複B 35, 3連単12 30, 3連単23 and 3連単13 24.
int FormationPoints(PcColumn column, int leg_end, int ranked) {
  const int e = std::max(0, std::min(leg_end, ranked));
  const int a = std::min(3, e);
  switch (column) {
    case results::kPcUmarenF: return a * (a - 1) / 2 + a * (e - a);
    case results::kPcUmarenB: return e * (e - 1) / 2;
    case results::kPcUmatanF: return e >= 1 ? a * (e - 1) : 0;
    case results::kPcSanrenpukuB: return e * (e - 1) * (e - 2) / 6;
    case results::kPcSanrentan12: return 6 * std::max(0, e - 2);
    case results::kPcSanrentan23:
    case results::kPcSanrentan13: return 6 * std::max(0, e - 3);
    // Win and place are one ticket each, matching the fixed 1s of the table's points row.
    default: return 1;
  }
}

void CheckFormationHits(const results::PassData& pass, const results::RaceAtHand& current, results::DayTallies& tallies,
                        common::StepFailures& failures) {
  namespace hr = jvdata::hr;
  // Texts are cleared first, so a column without a hit, or one that fails, shows blanks rather
  // than an earlier race's.
  for (results::PcTallyBlock& block : tallies.PcTally) block.HitText.clear(), block.PayText.clear();
  const std::string_view record = current.CurrentPayoutRecord;
  const int ranked = RankedRunners(current.RunnerCount, current.RankOrder.size());

  // Win and place on ranks 1 and 2, in the table's order.
  struct WinPlace {
    PcColumn column;
    const char* name;
    int rank;
    const jvdata::Field& horse;
    const jvdata::Field& payout;
    uint32_t entries;
  };
  // Ranks 1 and 2 are searched among the first three 単勝 and the first five 複勝 entries.
  const WinPlace win_place[] = {
      {results::kPcTansho1, "単勝1", 1, hr::TanshoPayouts_Combination, hr::TanshoPayouts_Payout, 3},
      {results::kPcFukusho1, "複勝1", 1, hr::FukushoPayouts_Combination, hr::FukushoPayouts_Payout, 5},
      {results::kPcTansho2, "単勝2", 2, hr::TanshoPayouts_Combination, hr::TanshoPayouts_Payout, 3},
      {results::kPcFukusho2, "複勝2", 2, hr::FukushoPayouts_Combination, hr::FukushoPayouts_Payout, 5},
  };
  for (const WinPlace& c : win_place) {
    if (c.rank > ranked) continue;  // no such runner: nothing to hit
    long long horse = 0;
    Status status = HorseOfRank(current, c.rank, &horse);
    std::vector<Outcome> hits;
    for (uint32_t i = 0; i < c.entries && status.ok(); ++i) {
      long long paid_horse = 0;  // a blank horse number reads as 0 and matches no horse
      if (!documents::ReadWhole(c.horse.Of(record, i), paid_horse) || paid_horse != horse) continue;
      Outcome o;
      if (!documents::ReadWhole(c.payout.Of(record, i), o.yen)) {
        status = Status::InvalidArgument(
            "払戻金", "払戻金 \"" + common::Shown(c.payout.Of(record, i)) + "\" は数字ではありません");
        break;
      }
      o.hit = true;
      o.hit_text = current.RankOrder[static_cast<size_t>(c.rank)];
      o.pay_text = std::to_string(o.yen);
      hits.push_back(o);
    }
    // Hits are committed only after every entry was read, so a bad payout in any entry leaves the
    // column with no hit.
    if (!status.ok()) {
      Report(failures, c.name, status);
      continue;
    }
    for (const Outcome& o : hits) Commit(tallies, c.column, o);
  }

  // The formation and box columns.
  std::string sd;
  if (const std::optional<results::RaceTableRow> row = results::RaceRowOf(pass, current))
    sd = (*row)[results::kColSdValue];
  FormationLegs legs{};
  // A legs failure is carried into every formation column rather than reported once, so each
  // column reports it and counts nothing.
  const Status legs_status =
      FormationLegsOf(RegisteredCount(documents::RaceOf(current.CurrentRunnerRecord).toroku_tosu), sd, &legs);
  const FormationColumn columns[] = {
      {results::kPcUmarenF, "馬連F", &FormationLegs::pair_end, hr::UmarenPayouts_Combination, hr::UmarenPayouts_Payout,
       documents::FormatPair},
      {results::kPcUmarenB, "馬連B", &FormationLegs::box_end, hr::UmarenPayouts_Combination, hr::UmarenPayouts_Payout,
       documents::FormatPair},
      {results::kPcUmatanF, "馬単F", &FormationLegs::pair_end, hr::UmatanPayouts_Combination, hr::UmatanPayouts_Payout,
       documents::FormatPairOrdered},
      {results::kPcSanrenpukuB, "3連複B", &FormationLegs::box_end, hr::SanrenpukuPayouts_Combination,
       hr::SanrenpukuPayouts_Payout, documents::FormatTrio},
      {results::kPcSanrentan12, "3連単12", &FormationLegs::partner_end, hr::SanrentanPayouts_Combination,
       hr::SanrentanPayouts_Payout, documents::FormatTrioOrdered},
      {results::kPcSanrentan23, "3連単23", &FormationLegs::partner_end, hr::SanrentanPayouts_Combination,
       hr::SanrentanPayouts_Payout, documents::FormatTrioOrdered},
      {results::kPcSanrentan13, "3連単13", &FormationLegs::partner_end, hr::SanrentanPayouts_Combination,
       hr::SanrentanPayouts_Payout, documents::FormatTrioOrdered},
  };
  const bool dead_heat = DeadHeatAmongFirstThree(current.PlaceMark);
  for (const FormationColumn& c : columns) {
    // PcPoints holds only the formation columns, starting at kPcUmarenF; Points is reset first so
    // a failing column shows zero tickets.
    results::PcPointsBlock& points = tallies.PcPoints[static_cast<size_t>(c.column - results::kPcUmarenF)];
    points.Points = 0;
    Status status = legs_status;
    const int e = status.ok() ? std::min(legs.*c.leg, ranked) : 0;
    std::vector<std::string> marks;
    // Marks are read at least through rank 3 (or the last ranked), where the axes lie even when
    // the leg ends earlier; a dead heat still needs this read to succeed.
    if (status.ok()) status = MarksOfRanks(current, std::max(e, std::min(3, ranked)), &marks);
    Outcome o;
    if (status.ok() && dead_heat) status = PaidTickets(current, c, e, ranked, &o);
    // Otherwise only the first payout entry of the bet shows the hit.
    else if (status.ok() && Judge(c.column, marks, e))
      status = PaidEntry(c.combination.Of(record, 0), c.payout.Of(record, 0), c.format, &o);
    if (!status.ok()) {
      Report(failures, c.name, status);
      continue;
    }
    // FormationPoints clips the raw leg end to ranked itself, giving the same e as above.
    points.Points = static_cast<int16_t>(FormationPoints(c.column, legs.*c.leg, ranked));
    points.PointsTotal = static_cast<int16_t>(points.PointsTotal + points.Points);
    // A column without a hit still adds its tickets to PointsTotal; Commit then books nothing.
    Commit(tallies, c.column, o);
  }
}

void FormationHitCount::Count(const results::PassData& pass, const results::RaceAtHand& current,
                              results::DayTallies& tallies) {
  // Failures are reset for every race, so the document lists only this race's; a race that shows
  // no hits keeps an empty list.
  failures_ = common::StepFailures();
  if (documents::ShowsHits(pass, current)) CheckFormationHits(pass, current, tallies, failures_);
}

}  // namespace radadovur::formation
