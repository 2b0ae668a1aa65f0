#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/env.h"
#include "common/status.h"
#include "store/record_block.h"

// The passes of the structure processing over the raw record files of the download: each sorts
// one file, keeps one record per key and writes the store's files. The raw files are all read
// and checked before any pass writes (ReadStructureInputs), so that one that cannot be read
// leaves every output as it was. A failing file is added to `failures`; each pass returns
// whether all its outputs were written, so that the passes reading them can be stopped.
namespace radadovur::store {

// The download's race, runner and horse files, as the passes read them.
struct StructureInputs {
  RecordBlock races;    // "RATHISWEEKN.dat"
  RecordBlock entries;  // "SETHISWEEKN.dat"
  RecordBlock horses;   // "UMTHISWEEKN.dat"
};

// Reads the three files whole; each that is missing, cannot be read or is not whole sound
// records is added to `failures`. False when any could not be read.
bool ReadStructureInputs(const common::Env& env, const std::string& app_path, StructureInputs& inputs,
                         common::StepFailures& failures);

// The race records as "RATHISWEEKNNEW.dat" holds them after the pass: one per race, in order.
// They point into `races`.
std::vector<std::string_view> StoredRaces(const RecordBlock& races);

// "RATHISWEEKNNEW.dat" and "RATHISWEEKNNEWd.dat": the race records, one per race.
bool BuildRaceFiles(const common::Env& env, const std::string& app_path, const RecordBlock& races,
                    common::StepFailures& failures);

// Runner records of category "1" leave the store here, in "SETHISWEEKN.dat" itself; `kept`
// receives the others and points into `raw`. False when the file could not be rewritten.
bool DropCategoryOne(const common::Env& env, const std::string& app_path, const RecordBlock& raw,
                     std::vector<std::string_view>& kept, common::StepFailures& failures);

// "SETHISWEEKNNEW.dat" and "SETHISWEEKNNEWd.dat" from the runner records: one per runner.
bool BuildEntryFiles(const common::Env& env, const std::string& app_path, const std::vector<std::string_view>& entries,
                     common::StepFailures& failures);

// The horse file, the horse list and the dam list; `horse_records` receives the number of horse
// records read. A KettoNum that is not ten digits (or a DamNum neither ten digits nor blank)
// names no horse: it is left out of its list and reported.
bool BuildHorseFiles(const common::Env& env, const std::string& app_path, const RecordBlock& horses,
                     int64_t& horse_records, common::StepFailures& failures);

// The runners of the week whose horse has no horse record: their runs go into no entry file, so
// no later step can predict their races. Each such horse once, by its newest runner record (the
// week's entry), in runner-file order. The week is the last seven days of race dates that
// `entries` holds: the older runs of the download are other horses' past races.
std::vector<std::string> RunnersWithoutHorse(const std::vector<std::string_view>& entries, const RecordBlock& horses);

}  // namespace radadovur::store
