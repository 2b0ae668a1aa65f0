#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "results/pass_data.h"

// The race the results pass is at: what its stages build and its writers read. Texts are CP932
// bytes, as in the files they come from; per-runner arrays are indexed by horse number (index 0
// unused), pairs and triples by position from 1.
namespace radadovur::results {

// Fixed per-runner arrays: horse numbers 0..18.
inline constexpr int kFixedRunnerSlots = 19;
using FixedRunnerTexts = std::array<std::string, kFixedRunnerSlots>;

// The race at hand: its records, runners, figures, pairs and triples, built by the pass's stages
// and read by the writers. The pass starts each race with an empty one.
struct RaceAtHand {
  int RaceIndex = 0;        // position of the race in PassData::RaceKeyList, 1..RaceCount
  int32_t RunnerCount = 0;  // records of its runner file
  // The race's SD cell of the race table (kColSdValue) as its runner figures make it; empty until
  // they do, and the race table's own text stands.
  std::string SdCell;

  // ---- Record buffers (stored record bytes).
  std::string CurrentPayoutRecord;  // PayoutRecord, 719 bytes; empty when the race has none
  std::string CurrentRunnerRecord;  // RaceRunnerRecord, 24022 bytes; element 0 is this week's race

  // The race's ticket-folder file "KAIME/<RaceKey>.dat" as its first stage builds it (the runner
  // lines, then the pairs and triples), written whole once (WriteKaimeFile).
  std::string KaimeText;

  // ---- Per-runner values (index = horse number 1..RunnerCount).
  // Sized afresh for every race:
  std::vector<std::string> WakuText, HorseNameText, FutanText, KishuText, SexText, AgeText;
  std::vector<std::string> TrainerText;
  std::vector<std::string> RealTimeText, RealL3FText;
  std::vector<std::string> EstTimeText;
  std::vector<std::string> EstL3FText;
  std::vector<float> CombinedSpeed, SpeedAdjustCopy, PredSpeed, ObservedSpeed;  // km/h
  std::vector<std::array<std::string, 5>> ReliabilityMarks;                     // "A" or empty per sample count
  std::vector<float> RankKey;
  std::vector<std::string> RankOrder;  // RankOrder[r] = horse number of predicted rank r
  // Fixed 0..18; entries above RunnerCount stay empty:
  FixedRunnerTexts ArrivalText, PopularityText, PlaceMark;
  FixedRunnerTexts PredRank;

  // ---- Pairs and triples (index = position 1..PairCount / TripleCount).
  int32_t PairCount = 0;
  int32_t TripleCount = 0;
  std::vector<std::string> UmarenKaime, UmatanKaime;
  std::vector<float> PairScore, PairSpeedSum, PairAdjustSum;
  std::vector<std::string> SanrenpukuKaime, SanrentanKaime;
  std::vector<float> TripleScore, TripleSpeedSum, TripleAdjustSum;
};

// Row RaceIndex of the pass's race table as the race at hand shows it (its SD cell the race's
// own); nothing when the table has no such row.
inline std::optional<RaceTableRow> RaceRowOf(const PassData& pass, const RaceAtHand& race) {
  if (race.RaceIndex < 1 || static_cast<size_t>(race.RaceIndex) >= pass.RaceTable.size()) return std::nullopt;
  RaceTableRow row = pass.RaceTable[static_cast<size_t>(race.RaceIndex)];
  if (!race.SdCell.empty()) row[kColSdValue] = race.SdCell;
  return row;
}

}  // namespace radadovur::results
