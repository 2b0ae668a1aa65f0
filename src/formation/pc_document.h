#pragma once
#include <string>

#include "common/day_files.h"
#include "common/status.h"
#include "formation/formation_hit_check.h"
#include "results/day_tallies.h"
#include "results/pass_data.h"
#include "results/race_at_hand.h"

// The documents of the rank-based strategy for a meeting day: "TEKICHU/<MeetingDayKey>lupPC.txt"
// before the week's results are final and "lupRCMPC.txt" after (per race the header RC, the
// headings RR, one runner line HS per predicted rank and the fifteen formation lines), and, once
// final, the formation hit table "tekichuPC.txt": a title, a header of the eleven columns and per
// race, when the payout record at hand is the race's, a points row, a hit row and a payout row.
namespace radadovur::formation {

// Writes the formation documents of one results pass, race by race. A day's files are started
// afresh by the pass's first race of that day and appended to by every later one, also when the
// day comes back after other days' races. One writer serves one pass.
class PcDocumentWriter {
 public:
  // It shows the race's hits the rate tables are made of (results::RaceWriter::ShowsHits).
  static constexpr bool kShowsHits = true;

  // Its day files go through `env` (the pass's); the race's hits are those `hits` counted for it
  // into the day's tallies.
  PcDocumentWriter(const common::Env& env, const FormationHitCount& hits) : files_(env), hits_(hits) {}

  // Appends the current race's block (and table rows, from the race's hits in the day's `tallies`);
  // every line, column or file that failed is in `failures`, and the rest is written. A race
  // without runners writes nothing.
  void Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& current,
             const results::DayTallies& tallies, common::StepFailures& failures);
  // The day files this pass wrote: the pass puts back the days of races that failed.
  common::DayFiles& day_files() { return files_; }

 private:
  common::DayFiles files_;
  const FormationHitCount& hits_;
};

// The race's points, hit and payout rows of the formation hit table, from PcTally and PcPoints.
std::string PcTableRows(const results::DayTallies& tallies, std::string_view race_num);

}  // namespace radadovur::formation
