#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The tallies of one meeting day in the results pass: the result document's tier hit check and
// the formation hit check add each race's hits to them, and the rate tables turn them into the
// day's rates. Their counting fields start again at each day's race "01"; the rates stay.
namespace radadovur::results {

// The bet kinds of TierTally and TierRate, in their stored order.
enum TierKind : int { kTierUmaren, kTierWide, kTierUmatanOmote, kTierUmatanUra, kTierSanrenpuku, kTierSanrentan };
inline constexpr int kTierKinds = 6;
inline constexpr int kTiers = 3;  // 本線, 準本線, 伏兵

struct TierTallyBlock {
  std::array<int32_t, kTiers> Hits{};
  // Payout combinations of the kind found in the full ticket lists this day; for 馬連 the rate
  // step stores the race number over it.
  int32_t Races = 0;
  std::array<int64_t, kTiers> PayTotal{};  // yen per 100-yen ticket
};

// Rates in percent with one decimal; empty until first computed (written as an empty item).
struct TierRateBlock {
  std::array<std::optional<double>, kTiers> HitRate;
  std::array<std::optional<double>, kTiers> ReturnRate;
};

// The columns of the rank-based strategy, in their stored order.
enum PcColumn : int {
  kPcTansho1,
  kPcTansho2,
  kPcFukusho1,
  kPcFukusho2,
  kPcUmarenF,
  kPcUmarenB,
  kPcUmatanF,
  kPcSanrenpukuB,
  kPcSanrentan12,
  kPcSanrentan23,
  kPcSanrentan13,
};
inline constexpr int kPcColumns = 11;
inline constexpr int kPcFormationColumns = 7;  // kPcUmarenF .. kPcSanrentan13

struct PcTallyBlock {
  std::string HitText;  // this race's hit combination
  std::string PayText;  // this race's payout
  int32_t HitRaces = 0;
  int32_t PayTotal = 0;  // yen
  std::optional<double> HitRate;
  std::optional<double> ReturnRate;
};

struct PcPointsBlock {
  int16_t Points = 0;       // tickets bought in this race
  int16_t PointsTotal = 0;  // tickets bought this day
};

struct DayTallies {
  std::array<TierTallyBlock, kTierKinds> TierTally;
  std::array<TierRateBlock, kTierKinds> TierRate;
  std::array<PcTallyBlock, kPcColumns> PcTally;
  std::array<PcPointsBlock, kPcFormationColumns> PcPoints;
};

// Sets the counting fields to 0: hits, races and payout totals of TierTally, HitRaces and
// PayTotal of PcTally, PointsTotal of PcPoints. Rates, the per-race hit and payout texts and the
// per-race points stay.
inline void RestartDayTallies(DayTallies& tallies) {
  for (auto& block : tallies.TierTally) block = TierTallyBlock{};
  for (auto& column : tallies.PcTally) {
    column.HitRaces = 0;
    column.PayTotal = 0;
  }
  for (auto& points : tallies.PcPoints) points.PointsTotal = 0;
}

}  // namespace radadovur::results
