#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The race the results pass is at: what its stages build and its writers read. Texts are CP932
// bytes, as in the files they come from; per-runner arrays are indexed by horse number (index 0
// unused), pairs and triples by position from 1.
namespace radadovur::results {

// Fixed per-runner arrays: horse numbers 0..18, never emptied between races.
inline constexpr int kFixedRunnerSlots = 19;
using FixedRunnerTexts = std::array<std::string, kFixedRunnerSlots>;

// The hit summary of one bet kind, filled by the tier hit check for the result document.
struct HitSummaryEntry {
  std::string Label;
  std::string Combination;
  std::string Payout;
  std::string Popularity;
};
// 馬連, ワイド (first, second, third hit), 馬単, 3連複, 3連単.
inline constexpr int kHitSummaryEntries = 7;

// The race at hand: its records, runners, figures, pairs and triples, built by the pass's stages
// and read by the writers.
struct RaceAtHand {
  int RaceIndex = 0;        // position of the race in PassData::RaceKeyList, 1..RaceCount
  int32_t RunnerCount = 0;  // records of its runner file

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
  // Fixed 0..18, kept across races (entries above RunnerCount hold an earlier race's values):
  FixedRunnerTexts ArrivalText, PopularityText, PlaceMark;
  FixedRunnerTexts PredRank;

  // ---- Pairs and triples (index = position 1..PairCount / TripleCount).
  int32_t PairCount = 0;
  int32_t TripleCount = 0;
  std::vector<std::string> UmarenKaime, UmatanKaime;
  std::vector<float> PairScore, PairSpeedSum, PairAdjustSum;
  std::vector<std::string> SanrenpukuKaime, SanrentanKaime;
  std::vector<float> TripleScore, TripleSpeedSum, TripleAdjustSum;

  // ---- Texts a writer leaves for a later one.
  std::array<std::string, 7> SanrenpukuTop7;
  std::array<std::string, 4> TanfukuPay;
  std::array<HitSummaryEntry, kHitSummaryEntries> HitSummary;
};

}  // namespace radadovur::results
