#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/env.h"
#include "common/progress.h"
#include "common/status.h"

// Step ④: this week's entries and races put into their day-before state. Values only the race
// day brings give way to defaults: the body weight of the run before (440 kg for a first start),
// the jockey and weight carried as before an announced change, no time difference, and fine
// weather and good going. Both passes work on the store files in place, each file rewritten
// whole through a temporary file; running them twice gives the same files as running them once.
// Every file is read and written through the Env given (the step's).
namespace radadovur::engine {

// The races with results, one quoted RaceKey per payout record, written when the results are final.
inline constexpr std::string_view kRaceThisWeek = "RACETHISWEEKN.dat";

// The last race record of "RATHISWEEKNNEW.dat" (its record file bytes) has DataCategory "7":
// the week's results are final. A file without records is not final.
bool ResultsFinal(std::string_view race_records);

// Reads "RATHISWEEKNNEW.dat" and tells whether the results are final.
common::Status ReadResultsFinal(const common::Env& env, const std::string& app_path, bool& final);

// The last record of one entry file's bytes put into its day-before state (nothing to do for a
// file without records). Bytes after the last whole record stay as they are.
void FixPreviousDayEntry(std::string& entry_records);

// Everything step ④ reads, read before it writes anything: the race records and, once the
// results are final, the payout records; the horse list; the day-before bytes of every entry
// file that changes.
struct DayBeforeInputs {
  struct Entry {
    std::string path;
    std::string bytes;
  };
  std::string races, payouts;
  bool final = false;
  std::vector<Entry> entries;
  int64_t horses = 0;
};

// Step ④'s reading: the race and payout files, then every entry file
// (a damaged one fails its horse, in `damaged`). The first file that cannot be read is returned
// (with what stays as it was in `damaged`); nothing has been written.
common::Status ReadDayBeforeInputs(const common::Env& env, const std::string& app_path, DayBeforeInputs& inputs,
                                   common::StepFailures& damaged);

// Step ④'s writing from what ReadDayBeforeInputs read: the entry files, then the races (each
// reported, Phase::kDayBeforeRaces). The first file that cannot be written ends it and is returned.
common::Status WriteDayBefore(const common::Env& env, const std::string& app_path, common::Progress& progress,
                              const DayBeforeInputs& inputs, common::StepFailures& damaged);

}  // namespace radadovur::engine
