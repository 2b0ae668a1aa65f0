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

float SpeedOf(const ResultsWindowState& state, std::string_view ticket, size_t at) {
  return state.Race.PredSpeed[static_cast<size_t>(HorseNumberAt(ticket, at))];
}

}  // namespace

std::string HorseNumberText(int number) {
  const std::string text = std::to_string(number + 100);
  return text.substr(text.size() - 2);
}

int HorseNumberAt(std::string_view ticket, size_t at) {
  if (ticket.size() < at + 2) return 0;
  return (ticket[at] - '0') * 10 + (ticket[at + 1] - '0');
}

common::Status CheckRunnerSpeeds(const ResultsWindowState& state) {
  const int32_t n = state.Race.RunnerCount;
  if (n < 0 || n > kMaxRunners)
    return common::Status::InvalidArgument("RunnerCount",
                                           "出走頭数 " + std::to_string(n) + " は馬番の範囲を超えています");
  const size_t need = static_cast<size_t>(n) + 1;
  if (n > 0 && (state.Race.CombinedSpeed.size() < need || state.Race.SpeedAdjustCopy.size() < need ||
                state.Race.PredSpeed.size() < need))
    return common::Status::InvalidArgument("PredSpeed", "馬番 " + std::to_string(n) + " までの予想速度がありません");
  return common::Status::OK();
}

std::string BuildPairs(std::string_view race_key, ResultsWindowState& s) {
  const int n = s.Race.RunnerCount;
  EnsureRoom(static_cast<size_t>(n * (n - 1) / 2), s.Race.UmatanKaime, s.Race.UmarenKaime, s.Race.PairScore,
             s.Race.PairSpeedSum, s.Race.PairAdjustSum);

  std::string kaime;
  s.Race.PairCount = 0;
  for (int i = 1; i <= n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      const size_t p = static_cast<size_t>(++s.Race.PairCount);
      s.Race.UmatanKaime[p] = HorseNumberText(i) + HorseNumberText(j);
      s.Race.PairSpeedSum[p] = s.Race.CombinedSpeed[i] + s.Race.CombinedSpeed[j];
      s.Race.PairAdjustSum[p] = s.Race.SpeedAdjustCopy[i] + s.Race.SpeedAdjustCopy[j];
      // Single-precision additions in this order: the score is the two PredSpeeds' sum.
      float score = s.Race.CombinedSpeed[i] + s.Race.SpeedAdjustCopy[i];
      score = score + s.Race.CombinedSpeed[j];
      score = score + s.Race.SpeedAdjustCopy[j];
      s.Race.PairScore[p] = score;
      kaime += KaimeTicketLine(race_key, kKaimePairWord, s.Race.UmatanKaime[p], score, s.Race.PairSpeedSum[p],
                               s.Race.PairAdjustSum[p]);
    }
  }
  SortKeysDescending(s.Race.PairScore, s.Race.UmatanKaime, 1, s.Race.PairCount);
  std::copy_n(s.Race.UmatanKaime.begin() + 1, s.Race.PairCount, s.Race.UmarenKaime.begin() + 1);
  return kaime;
}

void ApplyExactaOrder(ResultsWindowState& s) {
  for (size_t p = 1; p <= static_cast<size_t>(s.Race.PairCount); ++p) {
    const std::string horse_a = s.Race.UmatanKaime[p].substr(0, 2);
    const std::string horse_b = s.Race.UmatanKaime[p].substr(2, 2);
    if (SpeedOf(s, horse_b, 0) > SpeedOf(s, horse_a, 0)) s.Race.UmatanKaime[p] = horse_b + horse_a;
  }
}

std::string BuildTriples(std::string_view race_key, ResultsWindowState& s) {
  const int n = s.Race.RunnerCount;
  EnsureRoom(static_cast<size_t>(n * (n - 1) * (n - 2) / 6), s.Race.SanrentanKaime, s.Race.SanrenpukuKaime,
             s.Race.TripleScore, s.Race.TripleSpeedSum, s.Race.TripleAdjustSum);

  std::string kaime;
  s.Race.TripleCount = 0;
  for (int i = 1; i <= n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      for (int k = j + 1; k <= n; ++k) {
        const size_t t = static_cast<size_t>(++s.Race.TripleCount);
        s.Race.SanrentanKaime[t] = HorseNumberText(i) + HorseNumberText(j) + HorseNumberText(k);
        float speed = s.Race.CombinedSpeed[i] + s.Race.CombinedSpeed[j];
        speed = speed + s.Race.CombinedSpeed[k];
        float adjust = s.Race.SpeedAdjustCopy[i] + s.Race.SpeedAdjustCopy[j];
        adjust = adjust + s.Race.SpeedAdjustCopy[k];
        s.Race.TripleSpeedSum[t] = speed;
        s.Race.TripleAdjustSum[t] = adjust;
        s.Race.TripleScore[t] = speed + adjust;
        kaime +=
            KaimeTicketLine(race_key, kKaimeTripleWord, s.Race.SanrentanKaime[t], s.Race.TripleScore[t], speed, adjust);
      }
    }
  }
  SortKeysDescending(s.Race.TripleScore, s.Race.SanrentanKaime, 1, s.Race.TripleCount);
  std::copy_n(s.Race.SanrentanKaime.begin() + 1, s.Race.TripleCount, s.Race.SanrenpukuKaime.begin() + 1);
  return kaime;
}

std::string OrderTrioByScore(const ResultsWindowState& s, int32_t position) {
  const std::string& ticket = s.Race.SanrentanKaime[static_cast<size_t>(position)];
  std::string a = ticket.substr(0, 2);
  std::string b = ticket.substr(2, 2);
  std::string c = ticket.substr(4, 2);
  if (SpeedOf(s, b, 0) < SpeedOf(s, c, 0)) std::swap(b, c);
  if (SpeedOf(s, a, 0) < SpeedOf(s, b, 0)) std::swap(a, b);
  if (SpeedOf(s, b, 0) < SpeedOf(s, c, 0)) std::swap(b, c);
  return a + b + c;
}

void ApplyTrifectaOrder(ResultsWindowState& s) {
  for (int32_t t = 1; t <= s.Race.TripleCount; ++t) {
    s.Race.SanrentanKaime[static_cast<size_t>(t)] = OrderTrioByScore(s, t);
  }
}

std::string TicketSortFileText(std::string_view race_key, std::string_view kind_word,
                               const std::vector<std::string>& tickets, const std::vector<float>& scores,
                               int32_t count) {
  std::string text;
  for (size_t p = 1; p <= static_cast<size_t>(count); ++p)
    text += common::CsvLine().Text(race_key).Text(kind_word).Text(tickets[p]).Number(scores[p]).Str();
  return text;
}

}  // namespace radadovur::results
