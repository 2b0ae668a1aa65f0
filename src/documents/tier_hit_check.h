#pragma once
#include <string>
#include <vector>

#include "common/status.h"
#include "documents/hit_table.h"
#include "documents/ticket_matches.h"
#include "results/day_tallies.h"
#include "results/race_at_hand.h"
#include "results/race_writer.h"

// The tier hit check of a race whose results are final: every pair and triple ticket of the race
// (the whole lists, not only the listed positions) against the race's official payouts. Pair
// positions 1-6, 7-12, 13-18 and triple positions 1-7, 8-14, 15-21 are the tiers 本線, 準本線,
// 伏兵. A match in a tier is a hit: an AT line of the result document and an addition to the
// day's TierTally. Every match, tiered or not, fills its kind's HitSummary entry for the hit
// table.
namespace radadovur::documents {

// HitSummary entries, in their stored order.
enum HitSummaryIndex : int { kSumUmaren, kSumWide1, kSumWide2, kSumWide3, kSumUmatan, kSumSanrenpuku, kSumSanrentan };

// The AT line's label of a match in a tier, UTF-8: the tier word, the point and the kind's suffix
// ("本線3点目 的中", "準本線2逆順 的中", "本線4第3順的中 "); empty outside the tiers.
std::string TierHitLabel(const TicketMatch& match);
// The matched entry's combination in the kind's form (FormatPair, FormatPairOrdered, FormatTrio,
// FormatTrioOrdered).
common::Status FormatMatchCombination(const TicketMatch& match, std::string* out);

// Compares the ticket lists of the race at hand with its CurrentPayoutRecord (the caller has
// checked that it is the race's own). Appends the AT lines (CP932, CR LF) to `lines`, sets
// `summary` afresh and adds the race's hits to the day's TierTally.
//
// A matched entry whose payout or popularity is no number is left out (no line, no summary, no
// tally) and reported; the check goes on with the next entry. A fourth or later ワイド match
// (dead heats) counts in the tally when it is a hit but gets no AT line and no summary column:
// the documents' readers know the codes "2" to "4" for ワイド and take "5" for 馬単.
void CheckTierHits(const results::RaceAtHand& current, results::DayTallies& tallies, HitSummary& summary,
                   std::vector<std::string>& lines, common::StepFailures& failures);

// The pass's tier hit check (run per race before the writers): CheckTierHits for a race whose
// result document shows hits (ShowsHits), its AT lines, summary and failures kept for that
// document; no lines, no failures and a blank summary for any other race.
class TierHitCount final : public results::HitCheck {
 public:
  void Count(const results::PassData& pass, const results::RaceAtHand& current, results::DayTallies& tallies) override;
  const std::vector<std::string>& lines() const { return lines_; }
  const HitSummary& summary() const { return summary_; }
  const common::StepFailures& failures() const { return failures_; }

 private:
  std::vector<std::string> lines_;
  HitSummary summary_ = BlankHitSummary();
  common::StepFailures failures_;
};

}  // namespace radadovur::documents
