#pragma once
#include <array>
#include <string>

#include "common/day_files.h"
#include "common/status.h"
#include "results/pass_data.h"
#include "results/race_at_hand.h"

// The race card of a meeting day, "SHUTSUBAHYO/<MeetingDayKey>mmk.txt" before the week's results
// are final and "mmkRCM.txt" after: per race the header (RC), the 18 best pair tickets six per
// tier (K1 to K3), in results mode with the race's own payout record the payouts and hits (KK,
// KS, AT, CM), one line per horse in horse-number order (HS) and the 21 best triple tickets seven
// per tier (S1 to S3). Nothing reads it back.
namespace radadovur::documents {

// Metres per minute of a speed in km/h, as the race card shows it: the whole part of
// speed × 16.666 after one blank, cut to its last four characters (60.5 gives "1008", 59.9 " 998");
// " 0" for a speed that is no number or beyond any whole number.
std::string SpeedFigure(float kmh);

// The race's seven best trio tickets for the race page: entries 1 to 7 of SanrenpukuKaime as
// they stand ("aabbcc"), a slot without a ticket empty.
std::array<std::string, 7> SanrenpukuTop7(const results::RaceAtHand& current);

// The race's block, without the day's DY and PL lines (those of the result document). In results
// mode with the race's own payout record it holds the payout and hit lines. A line that cannot
// be made is left out and reported; the other lines are written.
std::string ShutsubahyoRaceBlock(const results::PassData& pass, const results::RaceAtHand& current,
                                 common::StepFailures& failures);

// Writes the race cards of one results pass, race by race, with the day-file rule of the result
// document: a day's file is started afresh by the pass's first race of that day and appended to
// by every later one. One writer serves one pass.
class ShutsubahyoDocumentWriter {
 public:
  // Its day files go through `env` (the pass's).
  explicit ShutsubahyoDocumentWriter(const common::Env& env) : files_(env) {}

  // Appends the current race's block; every line or file that failed is in `failures`. A race
  // without runners writes nothing.
  void Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& current,
             common::StepFailures& failures);
  // The day files this pass wrote: the pass puts back the days of races that failed.
  common::DayFiles& day_files() { return files_; }

 private:
  common::DayFiles files_;
};

}  // namespace radadovur::documents
