/*
 * Turns each match from WalkTicketMatches into the result document's output. HandlingOf maps a
 * match to its formatter, AT code, label suffixes, HitSummary slot, shown list position and tally
 * block. Checker::Handle formats and checks the matched fields. For a match in a tier it then
 * writes an AT line and adds to the tally. It counts races for triple kinds and fills the kind's
 * summary entry. CheckTierHits resets the summary and walks all five kinds. TierHitCount::Count
 * clears what it kept and runs the check only when ShowsHits holds.
 */
#include "documents/tier_hit_check.h"

#include <optional>

#include "common/cp932.h"
#include "common/tagged_line.h"
#include "documents/formatters.h"
#include "documents/race_of_record.h"
#include "documents/ticket_matches.h"

namespace radadovur::documents {
namespace {

using common::Status;
using results::TierKind;

// Both tables are indexed by TierPoint::tier 0 to 2. The short names fill the summary label and
// the long names the AT label.
constexpr const char* kTierNames[results::kTiers] = {"本線", "準本線", "伏兵"};
constexpr const char* kTierShortNames[results::kTiers] = {"本線", "準本", "伏兵"};

using Formatter = Status (*)(std::string_view, std::string*);

// What a kind's match writes, fills and adds.
struct Handling {
  Formatter format;
  std::string at_code;         // empty: no AT line (a fourth or later ワイド match)
  std::string at_suffix;       // "点目 的中", ...; may depend on the tier (3連単)
  std::string summary_suffix;  // "点目", ...
  // An index into HitSummary, or -1 to leave the summary alone.
  int summary;                 // HitSummary entry, -1: none
  int list_position;           // what PositionAndPopularity shows
  TierKind block;
  bool counts_races;        // 3連複 and 3連単
  // The width of the blank summary label; the 馬単 bought case passes 11.
  size_t blank_label = 10;  // a match outside the tiers
};

Handling HandlingOf(const TicketMatch& m) {
  const int p = m.position;
  switch (m.kind) {
    case TicketKind::kUmaren: return {FormatPair, "1", "点目 的中", "点目", kSumUmaren, p, results::kTierUmaren, false};
    case TicketKind::kWide: {
      // Example: counters 2, 3 and 4 get AT codes "2" to "4" and summary slots kSumWide1 to
      // kSumWide3 through the offset of 2. Counter 5 gets no code and summary -1.
      const bool column = m.wide_counter <= 4;
      return {FormatPair,
              column ? std::to_string(m.wide_counter) : std::string(),
              "点目 的中",
              "点目",
              column ? kSumWide1 + m.wide_counter - 2 : -1,
              p,
              results::kTierWide,
              false};
    }
    case TicketKind::kUmatan:
      if (m.reversed)
        return {FormatPairOrdered, "5", "逆順 的中", "点目裏", kSumUmatan, 2 * p, results::kTierUmatanUra, false};
      return {FormatPairOrdered,         "5",   "正順 的中", "点目表", kSumUmatan, 2 * p - 1,
              results::kTierUmatanOmote, false, 11};
    case TicketKind::kSanrenpuku:
      return {FormatTrio, "6", "点目 的中", "点目", kSumSanrenpuku, p, results::kTierSanrenpuku, true};
    case TicketKind::kSanrentan: {
      const std::string order = "第" + std::to_string(m.order) + "順";
      // 本線 orders 3 to 6 carry the blank after 的中, not before it.
      const bool main_late = m.tier && m.tier->tier == 0 && m.order >= 3;
      // The shown place numbers six orders per position. Example: position 2, order 3 shows 6 * 1
      // + 3 = 9.
      return {FormatTrioOrdered,
              "7",
              order + (main_late ? "的中 " : " 的中"),
              order + "目",
              kSumSanrentan,
              6 * (p - 1) + m.order,
              results::kTierSanrentan,
              true};
    }
  }
  return {};
}

class Checker {
 public:
  Checker(results::DayTallies& tallies, HitSummary& summary, std::vector<std::string>& lines,
          common::StepFailures& failures)
      : tallies_(tallies), summary_(summary), lines_(lines), failures_(failures) {}

  void Handle(const TicketMatch& match) {
    // The number rises before the fields are checked, so a rejected match still uses one. Example:
    // if the second match fails, the AT lines are numbered 1 and 3.
    ++hit_number_;
    const Handling m = HandlingOf(match);
    std::string combination, payout;
    long long yen = 0, popularity = 0;
    // Each check runs only if the earlier ones passed, so only the first failure is reported. The
    // payout is read as a number only after FormatPayout has shaped it.
    Status status = m.format(match.combination, &combination);
    if (status.ok()) status = FormatPayout(match.payout, &payout);
    if (status.ok() && !ReadWhole(payout, yen))
      status = Status::InvalidArgument("払戻金", "払戻金 \"" + common::Shown(match.payout) + "\" は数字ではありません");
    if (status.ok() && !ReadWhole(match.popularity, popularity))
      status = Status::InvalidArgument("人気", "人気 \"" + common::Shown(match.popularity) + "\" は数字ではありません");
    if (!status.ok()) {
      failures_.Add(Status::InvalidArgument(
          "段の的中確認", "段の的中確認: 組番 " + common::Shown(match.combination) + ": " + status.ToString()));
      return;
    }

    const std::optional<TierPoint>& tier = match.tier;
    // The block follows the kind, with bought and reversed 馬単 kept in separate blocks.
    results::TierTallyBlock& block = tallies_.TierTally[static_cast<size_t>(m.block)];
    if (tier) {
      if (!m.at_code.empty()) {
        // Example: tier 1, point 2, reversed 馬単 gives "準本線2逆順 的中".
        const std::string label = std::string(kTierNames[tier->tier]) + std::to_string(tier->point) + m.at_suffix;
        lines_.push_back(common::TaggedLine("AT")
                             .Text(std::to_string(hit_number_))
                             .Text(m.at_code)
                             .Label(label)
                             .Text(combination)
                             .Text(payout)
                             .Str());
      }
      // Hits and yen are added only for matches inside a tier.
      block.Hits[static_cast<size_t>(tier->tier)] += 1;
      block.PayTotal[static_cast<size_t>(tier->tier)] += yen;
    }
    // Races grows by one for every 3連複 or 3連単 match, inside or outside the tiers.
    if (m.counts_races) block.Races += 1;
    if (m.summary >= 0) {
      // A later match of the same slot overwrites this entry, so each slot keeps the last match in
      // walking order.
      HitSummaryEntry& entry = summary_[static_cast<size_t>(m.summary)];
      // A tiered label is converted to CP932. An untiered match gets blank_label spaces: 10, or 11
      // for a bought 馬単.
      entry.Label = tier ? common::ToCp932(std::string(kTierShortNames[tier->tier]) + std::to_string(tier->point) +
                                           m.summary_suffix)
                         : std::string(m.blank_label, ' ');
      entry.Combination = combination;
      entry.Payout = payout;
      // Example: shown place 5 and popularity 3 give "5 3".
      entry.Popularity = std::to_string(m.list_position) + " " + std::to_string(popularity);
    }
  }

 private:
  results::DayTallies& tallies_;
  HitSummary& summary_;
  std::vector<std::string>& lines_;
  common::StepFailures& failures_;
  int hit_number_ = 0;
};

}  // namespace

std::string TierHitLabel(const TicketMatch& m) {
  if (!m.tier) return {};
  // Uses the same suffix table as the AT lines, so this label matches the AT line's label.
  return std::string(kTierNames[m.tier->tier]) + std::to_string(m.tier->point) + HandlingOf(m).at_suffix;
}

Status FormatMatchCombination(const TicketMatch& m, std::string* out) {
  return HandlingOf(m).format(m.combination, out);
}

void CheckTierHits(const results::RaceAtHand& current, results::DayTallies& tallies, HitSummary& summary,
                   std::vector<std::string>& lines, common::StepFailures& failures) {
  // Reset first, so no entry from an earlier race survives into this one.
  summary = BlankHitSummary();
  Checker check(tallies, summary, lines, failures);
  // The walk reads the lists and the record; the checker writes only the summary and the tallies.
  WalkTicketMatches(
      current,
      {TicketKind::kUmaren, TicketKind::kWide, TicketKind::kUmatan, TicketKind::kSanrenpuku, TicketKind::kSanrentan},
      [&check](const TicketMatch& m) { check.Handle(m); });
}

void TierHitCount::Count(const results::PassData& pass, const results::RaceAtHand& current,
                         results::DayTallies& tallies) {
  // Cleared on every race, so a race without shown hits keeps no lines, summary or failures from
  // the race before.
  lines_.clear();
  summary_ = BlankHitSummary();
  failures_ = common::StepFailures();
  if (ShowsHits(pass, current)) CheckTierHits(current, tallies, summary_, lines_, failures_);
}

}  // namespace radadovur::documents
