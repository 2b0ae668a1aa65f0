#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/env.h"
#include "common/status.h"
#include "results/code_table.h"
#include "store/record_block.h"

// What the results pass builds before its race loop: the race list and race table, the code table,
// the payouts and what the pass must not trust. Texts are CP932 bytes, as in the files they come
// from; race arrays are indexed by list position 1..RaceCount (index 0 unused).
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
  kColSdValue = 10,  // "SD"; the race at hand's own once its runner figures are made
  kColWeatherGoing = 11,
};

// What the pass builds once before its race loop and then only reads: the control values, the
// race list and race table, the code table, the payouts and the races and horses to leave out.
struct PassData {
  explicit PassData(const common::Env& env) : env(env) {}

  // What every stage and writer reads and writes through: the step's Env.
  common::Env env;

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
  // Row i = texts of listed race i (any number); row 0 unused. Column 11 holds the weather and
  // going the runs pass found; a race's SD cell is the race at hand's (RaceRowOf).
  std::vector<RaceTableRow> RaceTable;
};

}  // namespace radadovur::results
