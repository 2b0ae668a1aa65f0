#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "common/env.h"
#include "common/status.h"

// The realtime results' patches of the per-race runner files "RACE/<RaceKey>.dat": entry 0 (this
// week's race) of the arrival order, time, popularity, win odds and last three furlongs from the
// realtime runner records of "SERIALTIME.dat", then popularity and win odds from the realtime win
// odds of "O1RIALTIME.dat". Every value is copied as the same fixed-width text; nothing else of a
// runner record changes.
//
// Only runner files that the results pass made and records it wrote for an entry are patched: a
// race without a runner file, or a horse number with no runner (beyond the file's records, or a
// record without an entry), is skipped and counted, never created.
namespace radadovur::results {

// What the patches did, for the step's report.
// Every count is of runners (a race and a horse number), each once however many realtime records
// name it: the realtime files grow with every fetch, the runners do not.
struct RealtimePatchCounts {
  int64_t patched = 0;             // runner records the realtime data reached
  int64_t changed = 0;             // of those, the records whose bytes it changed
  int64_t no_runner_file = 0;      // runners of a race without a runner file
  int64_t no_runner = 0;           // horse numbers without a runner in their race's file
  int64_t races_without_file = 0;  // races of those `no_runner_file` runners
  int64_t skipped() const { return no_runner_file + no_runner; }
};

// Runner files read once and written back once, so that both patches of a run see each other's
// changes and a file is rewritten whole (through a temporary file) only at the end.
class RunnerFilePatches {
 public:
  RunnerFilePatches(const common::Env& env, std::string app_path) : env_(env), app_path_(std::move(app_path)) {}

  // Applies `edit` to the runner record of horse `umaban` of race `race_key`; notes the runner
  // as skipped when the race has no runner file or the file no runner of that number. A file that
  // cannot be read is a failure (and counts as no file).
  void Patch(const std::string& race_key, int64_t umaban, const std::function<void(std::string&)>& edit,
             common::StepFailures& failures);
  // Writes every file whose bytes changed; each failure is added.
  void WriteBack(common::StepFailures& failures);
  // The runners patched, changed and skipped so far.
  RealtimePatchCounts Counts() const;

 private:
  struct File {
    bool present = false;
    std::string before;  // as read
    std::string bytes;   // with the patches
    std::set<int64_t> patched, no_runner;
  };
  File& Load(const std::string& race_key, common::StepFailures& failures);

  common::Env env_;
  std::string app_path_;
  std::map<std::string, File> files_;
  std::map<std::string, std::set<int64_t>> without_file_;  // race -> horse numbers
};

// The first patch: each record of "SERIALTIME.dat" in record order puts its five fields into
// entry 0 of its runner. A horse number that is not a number is a failure; that record is skipped.
void PatchRunnersFromRealtimeEntries(const common::Env& env, const std::string& app_path, RunnerFilePatches& files,
                                     common::StepFailures& failures);

// The second patch, over the first: each line of "O1RIALTIME.dat" puts, for each of its 28 win
// entries whose horse number is not 0 (blank), the entry's popularity and odds into entry 0 of
// that runner.
void PatchRunnersFromRealtimeWinOdds(const common::Env& env, const std::string& app_path, RunnerFilePatches& files,
                                     common::StepFailures& failures);

// Both patches in order, then the files written back, every file through `env`.
RealtimePatchCounts PatchRunnerFilesFromRealtime(const common::Env& env, const std::string& app_path,
                                                 common::StepFailures& failures);

// The five fields of a realtime runner record (SE) into entry 0 of a runner record.
void PutRealtimeEntry(std::string_view entry, std::string& runner);
// Popularity and odds of win entry k (0..27) of a win odds record (O1) into entry 0.
void PutRealtimeWinOdds(std::string_view win_odds, uint32_t k, std::string& runner);

}  // namespace radadovur::results
