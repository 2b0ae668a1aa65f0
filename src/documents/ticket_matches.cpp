/*
 * Implements the one walk that compares a race's ticket lists with the payout blocks of its
 * current payout record. A Block names, for one ticket kind, the record's combination, payout and
 * popularity fields and how many entries they hold. MatchOf copies entry i's fields and the
 * position's tier into a TicketMatch that goes to the visitor. The walk only reads RaceAtHand. Its
 * ticket lists are indexed from 1, and entry 0 is skipped. TierOf splits positions into three
 * tiers of the given size.
 */
#include "documents/ticket_matches.h"

#include <algorithm>
#include <string>
#include <vector>

#include "jvdata/layout_hr.h"

namespace radadovur::documents {
namespace {

namespace hr = jvdata::hr;

// Positions beyond kTiers * tier_size belong to no tier.
constexpr int kTiers = 3;

// Positions 1..count of a ticket list whose entry 0 is unused.
int Positions(const std::vector<std::string>& list, int count) {
  // Example: with count 18 and a list of size 13, only positions 1 to 12 are walked. An empty list
  // gives max(0, -1) = 0 positions.
  return std::max(0, std::min(count, static_cast<int>(list.size()) - 1));
}

// One payout block: its entries' fields and how many entries it has.
struct Block {
  // References to the layout's field descriptors; `entries` bounds the inner loop over each block.
  const jvdata::Field& combination;
  const jvdata::Field& payout;
  const jvdata::Field& popularity;
  uint32_t entries;
};
constexpr Block kUmaren{hr::UmarenPayouts_Combination, hr::UmarenPayouts_Payout, hr::UmarenPayouts_Popularity, 3};
constexpr Block kWide{hr::WidePayouts_Combination, hr::WidePayouts_Payout, hr::WidePayouts_Popularity, 7};
constexpr Block kUmatan{hr::UmatanPayouts_Combination, hr::UmatanPayouts_Payout, hr::UmatanPayouts_Popularity, 6};
constexpr Block kSanrenpuku{hr::SanrenpukuPayouts_Combination, hr::SanrenpukuPayouts_Payout,
                            hr::SanrenpukuPayouts_Popularity, 3};
constexpr Block kSanrentan{hr::SanrentanPayouts_Combination, hr::SanrentanPayouts_Payout,
                           hr::SanrentanPayouts_Popularity, 6};

// `tier` comes out nullopt for positions outside the three tiers, and the match is still reported.
TicketMatch MatchOf(TicketKind kind, int p, int tier_size, std::string_view record, const Block& block, uint32_t i) {
  TicketMatch m;
  m.kind = kind;
  m.position = p;
  m.tier = TierOf(p, tier_size);
  m.combination = block.combination.Of(record, i);
  m.payout = block.payout.Of(record, i);
  m.popularity = block.popularity.Of(record, i);
  return m;
}

// The six trifecta orders of a base triple x1 x2 x3, as starts of its 2-character parts.
constexpr size_t kOrders[6][3] = {{0, 2, 4}, {0, 4, 2}, {2, 0, 4}, {2, 4, 0}, {4, 0, 2}, {4, 2, 0}};

// Example: base "010203" with order {2, 0, 4} gives "020103". A base too short for a part leaves
// that part out, so the result can only equal a shorter combination.
std::string Reordered(std::string_view base, const size_t (&order)[3]) {
  std::string out;
  for (size_t start : order) out += start + 2 <= base.size() ? base.substr(start, 2) : std::string_view();
  return out;
}

// A pair combination with its two horses swapped; empty for anything shorter.
std::string Swapped(std::string_view pair) {
  // Example: "0103" becomes "0301".
  return pair.size() == 4 ? std::string(pair.substr(2, 2)) + std::string(pair.substr(0, 2)) : std::string();
}

bool Has(std::initializer_list<TicketKind> kinds, TicketKind kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

std::optional<TierPoint> TierOf(int position, int tier_size) {
  // Example with tier_size 6: position 13 gives tier 2, point 1, and position 19 gives nullopt.
  if (position < 1 || position > kTiers * tier_size) return std::nullopt;
  const int tier = (position - 1) / tier_size;
  return TierPoint{tier, position - tier * tier_size};
}

void WalkTicketMatches(const results::RaceAtHand& race, std::initializer_list<TicketKind> kinds,
                       const std::function<void(const TicketMatch&)>& visit) {
  // The matches' views point into this record, so they are only valid while `race` holds it.
  const std::string_view record = race.CurrentPayoutRecord;

  // `kinds` only selects which blocks run. The walking order is fixed by the order of these
  // blocks, whatever the order of `kinds`.
  if (Has(kinds, TicketKind::kUmaren))
    for (int p = 1, n = Positions(race.UmarenKaime, race.PairCount); p <= n; ++p)
      for (uint32_t i = 0; i < kUmaren.entries; ++i)
        if (race.UmarenKaime[p] == kUmaren.combination.Of(record, i))
          visit(MatchOf(TicketKind::kUmaren, p, kPairTierSize, record, kUmaren, i));

  if (Has(kinds, TicketKind::kWide)) {
    // The counter is shared by all positions and is incremented before each visit. The race's
    // first ワイド match therefore carries 2 and the third carries 4.
    int counter = 1;
    for (int p = 1, n = Positions(race.UmarenKaime, race.PairCount); p <= n; ++p)
      for (uint32_t i = 0; i < kWide.entries; ++i)
        if (race.UmarenKaime[p] == kWide.combination.Of(record, i)) {
          TicketMatch m = MatchOf(TicketKind::kWide, p, kPairTierSize, record, kWide, i);
          m.wide_counter = ++counter;
          visit(m);
        }
  }

  if (Has(kinds, TicketKind::kUmatan))
    for (int p = 1, n = Positions(race.UmatanKaime, race.PairCount); p <= n; ++p)
      for (uint32_t i = 0; i < kUmatan.entries; ++i) {
        const std::string& ticket = race.UmatanKaime[p];
        const std::string_view combination = kUmatan.combination.Of(record, i);
        const bool bought = ticket == combination;
        // Example: ticket "0301" against entry "0103" fails the exact test, but the swapped entry
        // matches, so the match is reported with reversed set. An entry of any other length only
        // matches exactly.
        if (!bought && (combination.size() != 4 || ticket != Swapped(combination))) continue;
        TicketMatch m = MatchOf(TicketKind::kUmatan, p, kPairTierSize, record, kUmatan, i);
        m.reversed = !bought;
        visit(m);
      }

  if (Has(kinds, TicketKind::kSanrenpuku))
    for (int p = 1, n = Positions(race.SanrenpukuKaime, race.TripleCount); p <= n; ++p)
      for (uint32_t i = 0; i < kSanrenpuku.entries; ++i)
        if (race.SanrenpukuKaime[p] == kSanrenpuku.combination.Of(record, i))
          visit(MatchOf(TicketKind::kSanrenpuku, p, kTripleTierSize, record, kSanrenpuku, i));

  if (Has(kinds, TicketKind::kSanrentan))
    for (int p = 1, n = Positions(race.SanrentanKaime, race.TripleCount); p <= n; ++p)
      for (uint32_t i = 0; i < kSanrentan.entries; ++i) {
        const std::string_view combination = kSanrentan.combination.Of(record, i);
        // An entry of "000000" stops the remaining entries for this position, and the next
        // position starts again from entry 0.
        if (combination == "000000") break;
        for (int order = 1; order <= 6; ++order) {
          // Each of the six orders is compared, and `order` records which one reproduced the
          // entry's finishing order.
          if (Reordered(race.SanrentanKaime[p], kOrders[order - 1]) != combination) continue;
          TicketMatch m = MatchOf(TicketKind::kSanrentan, p, kTripleTierSize, record, kSanrentan, i);
          m.order = order;
          visit(m);
        }
      }
}

}  // namespace radadovur::documents
