#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/env.h"
#include "common/status.h"
#include "demo/demo_file.h"
#include "demo/demo_marker.h"
#include "demo/demo_world.h"

// The demo program folder: the JV-Link recordings of one generated week (under "JVDATA"), the
// code table and the model package (weight model and statistics files). The same options give the
// same bytes.
namespace radadovur::demo {

struct DemoSummary {
  int race_days = 0, races = 0, runners = 0, horses = 0, jockeys = 0;
  int past_races = 0, past_runs = 0, corrections = 0;
  std::map<std::string, int> records;       // delivered records of "TOKURACETCVNRCVN" per type
  std::map<std::string, int> odds_records;  // of "TOKURACETCOVRCOV"
  int files = 0;
  int64_t bytes = 0;
  std::string Text() const;  // a few lines for the command line
};

// The recording folder and its four dataspec folders, below the program folder.
inline constexpr const char* kRecordingFolder = "JVDATA";
inline constexpr const char* kWeekDataspec = "TOKURACETCVNRCVN";
inline constexpr const char* kOddsDataspec = "TOKURACETCOVRCOV";
inline constexpr const char* kRealtimeOdds = "0B30";
inline constexpr const char* kRealtimeResults = "0B12";

// The size's word on the command line ("small", "normal", "large") and its name in a line the
// user reads ("小さい週", ...).
const char* SizeOption(WeekSize size);
const char* SizeName(WeekSize size);

// Every file of the demo folder for the world, and the summary.
std::vector<DemoFile> BuildDemoFiles(const common::Env& env, const World& world, DemoSummary* summary);

// Whether the week of `options` may be written into `dir`: a folder that is missing, empty or an
// earlier demo's, and for a later week the demo folder of the week before, with week 1's size and
// seed; the week is the folder's last week again or the one after it. A refusal tells why,
// naming the folder, and that nothing was written. `mark`: the folder's mark (empty when none).
common::Status CheckDemoFits(const common::Env& env, const std::string& dir, const WeekOptions& options,
                             DemoMark& mark);

// Writes the folder `dir` when it is missing, empty or an earlier demo's (demo/demo_marker.h),
// and refuses any other: every file goes through a temporary file, the model files get a fixed
// date, and the recordings an earlier demo wrote that this week does not are removed; nothing
// else in the folder is touched. A later week (`options.week` > 1) needs the demo folder of the
// week before it and leaves its code table and model package as they are. A refusal or failure
// tells why (naming the folder or file) and what was not written.
common::Status WriteDemoFolder(const common::Env& env, const std::string& dir, const WeekOptions& options,
                               DemoSummary* summary);

}  // namespace radadovur::demo
