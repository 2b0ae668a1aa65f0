#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/day_files.h"
#include "common/status.h"
#include "engine/ex_record.h"
#include "results/code_table.h"
#include "results/day_tallies.h"
#include "store/record_block.h"

// Everything the results window's procedures share: the results pass fills it, the race viewer
// and the document, formation, export and page writers read it, and the writers' hit checks fill
// the day tallies that the pass turns into rate tables. One state per window, created empty with
// it; procedures take it by reference. Loop counters are not shared: a procedure that works on
// "the row at hand" takes that row as an argument.
//
// Texts taken from records or the code table are CP932 bytes, as in the files they come from.
// Per-runner arrays are indexed by horse number (index 0 unused), race arrays by list position
// 1..RaceCount (index 0 unused).
namespace radadovur::results {

// A RaceTable row: columns 0..11 as the race list wrote them, column 12 never filled.
inline constexpr int kRaceTableColumns = 13;
using RaceTableRow = std::array<std::string, kRaceTableColumns>;

// Columns of RaceTable.
enum RaceTableColumn : int {
  kColRaceKey = 0,
  kColRaceNumber = 1,  // without leading zeros
  kColPostTime = 2,
  kColRaceNum = 3,  // two characters
  kColRaceName = 4,
  kColRaceType = 5,
  kColCondition = 6,
  kColGrade = 7,
  kColTrack = 8,
  kColKyori = 9,
  kColSdValue = 10,  // "SD" until the runner figures replace it
  kColWeatherGoing = 11,
};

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

// What the pass builds once before its race loop and then only reads: the control values, the
// race list and race table, the code table, the payouts and the races and horses to leave out.
struct PassData {
  int RaceCount = 0;         // listed races
  int16_t ResultsFinal = 0;  // 1 when the last race record of the week has data category "7"

  // ---- What the pass must not trust. The horses (KettoNum) that step ⑤ failed this week, given
  // by the caller before the pass; the races the runs pass found with such a horse among their
  // runners, or one whose expanded records are damaged, missing or not this week's: such a race
  // gets nothing written (the files of an earlier pass for it are removed, the later steps pass
  // it over).
  std::set<std::string> PredictFailedHorses;
  std::set<std::string> UntrustedRaces;
  // Of UntrustedRaces, those left out only for horses that failed in ⑤ (which named them): each
  // race named with its horses (UTF-8). They leave the pass finished.
  std::vector<std::string> PredictLeftOutRaces;
  // The races whose runner file this pass could not write (or read back), with the failure: the
  // passes that read it leave the race's files as the earlier run wrote them.
  std::map<std::string, common::Status> UnwrittenRunnerFiles;
  // The races with a runner whose expanded records could not be read now (no permission, a read
  // error), with the failure: a failure of this run, not of the data, so nothing of the race is
  // written or removed, its runner file included.
  std::map<std::string, common::Status> UnreadRaces;
  // The week's payout records ("HRTHISWEEKN.dat"; none when it is not there), read once per pass,
  // and how that read went.
  store::RecordBlock Payouts;
  common::Status PayoutsRead;

  // ---- Race list, race table and code table.
  CodeTable Codes;
  std::vector<std::string> RaceKeyList;  // entry i = RaceKey of listed race i; entry 0 unused
  // Row i = texts of listed race i (any number); row 0 unused. The runner figures fill a race's
  // SD cell when they reach it.
  std::vector<RaceTableRow> RaceTable;
};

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

struct ResultsWindowState {
  PassData Pass;
  RaceAtHand Race;
  // The day's rate tables as this pass wrote them: a meeting day with a race that failed gets
  // its earlier tables back.
  common::DayFiles RateTableFiles;
  // The day's tallies, which the hit checks add to and the rate tables read.
  DayTallies Tallies;
};

}  // namespace radadovur::results
