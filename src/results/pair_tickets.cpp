/*
 * Builds every pair and triple ticket of a race from its per-horse speeds, then scores and sorts
 * them. BuildPairs and BuildTriples write the tickets to KaimeFile text in generation order, sort
 * them by score, and copy the sorted list into UmarenKaime or SanrenpukuKaime. ApplyExactaOrder
 * and ApplyTrifectaOrder must run after that copy, because they reorder the horses inside each
 * UmatanKaime or SanrentanKaime ticket by PredSpeed. CheckRunnerSpeeds should pass first, since
 * the builders index the speed arrays by horse numbers 1..RunnerCount.
 */
#include "results/pair_tickets.h"

#include <algorithm>

#include "common/text_file.h"
#include "results/ranking.h"

namespace radadovur::results {
namespace {

// Room for `count` tickets at positions 1..count in a list pair with its scores and sums (the
// runner-figures stage sizes them for every race; a state filled otherwise may lack them).
void EnsureRoom(size_t count, std::vector<std::string>& tickets, std::vector<std::string>& copies,
                std::vector<float>& scores, std::vector<float>& speed_sums, std::vector<float>& adjust_sums) {
  // Positions are 1-based, so index 0 is unused and count + 1 slots are needed; vectors that are
  // already large enough are never shrunk.
  const size_t size = count + 1;
  for (auto* texts : {&tickets, &copies})
    if (texts->size() < size) texts->resize(size);
  for (auto* numbers : {&scores, &speed_sums, &adjust_sums})
    if (numbers->size() < size) numbers->resize(size);
}

// A pair or triple line of the KaimeFile: the ticket in generation order with its three sums.
std::string KaimeTicketLine(std::string_view race_key, std::string_view word, std::string_view ticket, float score,
                            float speed_sum, float adjust_sum) {
  return common::CsvLine()
      .Text(race_key)
      .Text(word)
      .Text(ticket)
      .Number(score)
      .Number(speed_sum)
      .Number(adjust_sum)
      .Str();
}

float SpeedOf(const RaceAtHand& race, std::string_view ticket, size_t at) {
  return race.PredSpeed[static_cast<size_t>(HorseNumberAt(ticket, at))];
}

}  // namespace

std::string HorseNumberText(int number) {
  // Adding 100 forces two digits: 7 gives "107" and then "07", and 12 gives "112" and then "12".
  const std::string text = std::to_string(number + 100);
  return text.substr(text.size() - 2);
}

int HorseNumberAt(std::string_view ticket, size_t at) {
  // For "0712" at 2 this reads 12; fewer than two characters from `at` give 0.
  if (ticket.size() < at + 2) return 0;
  return (ticket[at] - '0') * 10 + (ticket[at + 1] - '0');
}

common::Status CheckRunnerSpeeds(const RaceAtHand& race) {
  const int32_t n = race.RunnerCount;
  if (n < 0 || n > kMaxRunners)
    return common::Status::InvalidArgument("RunnerCount",
                                           "出走頭数 " + std::to_string(n) + " は馬番の範囲を超えています");
  const size_t need = static_cast<size_t>(n) + 1;
  // Horse numbers index the speed arrays directly, so each array needs RunnerCount + 1 entries; a
  // race of 0 runners needs none.
  if (n > 0 && (race.CombinedSpeed.size() < need || race.SpeedAdjustCopy.size() < need || race.PredSpeed.size() < need))
    return common::Status::InvalidArgument("PredSpeed", "馬番 " + std::to_string(n) + " までの予想速度がありません");
  return common::Status::OK();
}

std::string BuildPairs(std::string_view race_key, RaceAtHand& race) {
  const int n = race.RunnerCount;
  // One slot per unordered pair: 18 runners give 18 * 17 / 2 = 153. Because j starts above i, each
  // ticket lists the lower horse number first.
  EnsureRoom(static_cast<size_t>(n * (n - 1) / 2), race.UmatanKaime, race.UmarenKaime, race.PairScore,
             race.PairSpeedSum, race.PairAdjustSum);

  std::string kaime;
  race.PairCount = 0;
  for (int i = 1; i <= n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      const size_t p = static_cast<size_t>(++race.PairCount);
      race.UmatanKaime[p] = HorseNumberText(i) + HorseNumberText(j);
      race.PairSpeedSum[p] = race.CombinedSpeed[i] + race.CombinedSpeed[j];
      race.PairAdjustSum[p] = race.SpeedAdjustCopy[i] + race.SpeedAdjustCopy[j];
      // Single-precision additions in this order: the score is the two PredSpeeds' sum.
      float score = race.CombinedSpeed[i] + race.SpeedAdjustCopy[i];
      score = score + race.CombinedSpeed[j];
      score = score + race.SpeedAdjustCopy[j];
      race.PairScore[p] = score;
      kaime += KaimeTicketLine(race_key, kKaimePairWord, race.UmatanKaime[p], score, race.PairSpeedSum[p],
                               race.PairAdjustSum[p]);
    }
  }
  // Only scores and tickets are reordered; PairSpeedSum and PairAdjustSum stay in generation
  // order.
  SortKeysDescending(race.PairScore, race.UmatanKaime, 1, race.PairCount);
  // UmarenKaime takes the sorted tickets before ApplyExactaOrder rewrites UmatanKaime, so 馬連 and
  // ワイド keep the lower number first.
  std::copy_n(race.UmatanKaime.begin() + 1, race.PairCount, race.UmarenKaime.begin() + 1);
  return kaime;
}

void ApplyExactaOrder(RaceAtHand& race) {
  for (size_t p = 1; p <= static_cast<size_t>(race.PairCount); ++p) {
    const std::string horse_a = race.UmatanKaime[p].substr(0, 2);
    const std::string horse_b = race.UmatanKaime[p].substr(2, 2);
    // The horse with the higher PredSpeed goes first, and a tie keeps the lower number first.
    // "0307" becomes "0703" when horse 7 is faster. The ticket's position in the list does not
    // change.
    if (SpeedOf(race, horse_b, 0) > SpeedOf(race, horse_a, 0)) race.UmatanKaime[p] = horse_b + horse_a;
  }
}

std::string BuildTriples(std::string_view race_key, RaceAtHand& race) {
  const int n = race.RunnerCount;
  // 18 runners give 18 * 17 * 16 / 6 = 816 triples.
  EnsureRoom(static_cast<size_t>(n * (n - 1) * (n - 2) / 6), race.SanrentanKaime, race.SanrenpukuKaime,
             race.TripleScore, race.TripleSpeedSum, race.TripleAdjustSum);

  std::string kaime;
  race.TripleCount = 0;
  for (int i = 1; i <= n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      for (int k = j + 1; k <= n; ++k) {
        const size_t t = static_cast<size_t>(++race.TripleCount);
        race.SanrentanKaime[t] = HorseNumberText(i) + HorseNumberText(j) + HorseNumberText(k);
        float speed = race.CombinedSpeed[i] + race.CombinedSpeed[j];
        speed = speed + race.CombinedSpeed[k];
        float adjust = race.SpeedAdjustCopy[i] + race.SpeedAdjustCopy[j];
        adjust = adjust + race.SpeedAdjustCopy[k];
        race.TripleSpeedSum[t] = speed;
        race.TripleAdjustSum[t] = adjust;
        // Unlike a pair's score, the combined speeds and the adjustments are summed separately and
        // then added, which can round differently in single precision.
        race.TripleScore[t] = speed + adjust;
        kaime +=
            KaimeTicketLine(race_key, kKaimeTripleWord, race.SanrentanKaime[t], race.TripleScore[t], speed, adjust);
      }
    }
  }
  SortKeysDescending(race.TripleScore, race.SanrentanKaime, 1, race.TripleCount);
  std::copy_n(race.SanrentanKaime.begin() + 1, race.TripleCount, race.SanrenpukuKaime.begin() + 1);
  return kaime;
}

std::string OrderTrioByScore(const RaceAtHand& race, int32_t position) {
  const std::string& ticket = race.SanrentanKaime[static_cast<size_t>(position)];
  std::string a = ticket.substr(0, 2);
  std::string b = ticket.substr(2, 2);
  std::string c = ticket.substr(4, 2);
  // Three compare-swaps sort the trio by PredSpeed, fastest first, and swap only on a strict
  // less-than, so ties keep their order. With PredSpeeds 50, 70 and 60 for horses 01, 02 and 03,
  // the steps give no swap, then 02 01 03, then 02 03 01.
  if (SpeedOf(race, b, 0) < SpeedOf(race, c, 0)) std::swap(b, c);
  if (SpeedOf(race, a, 0) < SpeedOf(race, b, 0)) std::swap(a, b);
  if (SpeedOf(race, b, 0) < SpeedOf(race, c, 0)) std::swap(b, c);
  return a + b + c;
}

void ApplyTrifectaOrder(RaceAtHand& race) {
  for (int32_t t = 1; t <= race.TripleCount; ++t) {
    // SanrenpukuKaime was copied before this runs, so 3連複 keeps the ascending horse order.
    race.SanrentanKaime[static_cast<size_t>(t)] = OrderTrioByScore(race, t);
  }
}

std::string TicketSortFileText(std::string_view race_key, std::string_view kind_word,
                               const std::vector<std::string>& tickets, const std::vector<float>& scores,
                               int32_t count) {
  std::string text;
  // `count` must not exceed the last index of either vector. One line is written per position from
  // 1, in the lists' current order.
  for (size_t p = 1; p <= static_cast<size_t>(count); ++p)
    text += common::CsvLine().Text(race_key).Text(kind_word).Text(tickets[p]).Number(scores[p]).Str();
  return text;
}

}  // namespace radadovur::results
