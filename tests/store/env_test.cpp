// Every pass of the store reads and writes through the Env it is given, never through whatever
// file system the thread has: over an Env whose file system refuses one file each pass fails on
// it, and the same folder through the system's Env is whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "common/file_system.h"
#include "store/cancellation.h"
#include "store/odds_matrix.h"
#include "store/realtime_files.h"
#include "store/structure.h"
#include "store/umagoto_rebuild.h"
#include "support/fault_file_system.h"
#include "support/store_fixture.h"

namespace radadovur::testing {
namespace {

using StoreEnv = StoreFolder;

TEST_F(StoreEnv, EveryPassGoesThroughTheEnvItIsGiven) {
  for (const char* name : {"RATHISWEEKNNEW.dat", "RATHISWEEKNNEWd.dat", "SETHISWEEKNNEW.dat", "SETHISWEEKNNEWd.dat",
                           "KETTONUMTHISWEEKN.dat", "O6THISWEEKN.dat"})
    Put(name, {});
  const std::string race = Race({"7", "20240803", "20240803", "05", "01", "a"});
  using Pass = std::function<bool(const common::Env&)>;
  struct Case {
    const char* name;
    const char* unreadable;  // a file the Env's file system will not open
    const char* unrenamed;   // or a file it will not put in place
    Pass run;                // true when the pass went through
  };
  const Case cases[] = {
      {"structure inputs", "UMTHISWEEKN.dat", nullptr,
       [&](const common::Env& env) {
         store::StructureInputs inputs;
         common::StepFailures failures;
         return store::ReadStructureInputs(env, app_, inputs, failures);
       }},
      {"race files", nullptr, "RATHISWEEKNNEWd.dat",
       [&](const common::Env& env) {
         common::StepFailures failures;
         return store::BuildRaceFiles(env, app_, store::RecordBlock{}, failures);
       }},
      {"horse files", nullptr, "KETTONUMTHISWEEKN.dat",
       [&](const common::Env& env) {
         int64_t horses = 0;
         common::StepFailures failures;
         return store::BuildHorseFiles(env, app_, store::RecordBlock{}, horses, failures);
       }},
      {"umagoto rebuild", "KETTONUMTHISWEEKN.dat", nullptr,
       [&](const common::Env& env) {
         common::StepFailures failures;
         store::RebuildUmagotoFiles(env, app_, failures);
         return failures.empty();
       }},
      {"cancellations", "SETHISWEEKNNEWd.dat", nullptr,
       [&](const common::Env& env) { return store::ApplyCancellations(env, app_).ok(); }},
      {"realtime dates", "RATHISWEEKNNEW.dat", nullptr,
       [&](const common::Env& env) {
         std::vector<std::string> dates;
         return store::CollectRealtimeDates(env, app_, dates).ok();
       }},
      {"realtime records", nullptr, "RARIALTIME.dat",
       [&](const common::Env& env) {
         store::RealtimeRecords records;
         records.races = {race};
         return store::AppendRealtimeRecords(env, app_, records).ok();
       }},
      {"odds matrices", "O6THISWEEKN.dat", nullptr,
       [&](const common::Env& env) { return store::BuildOddsMatrices(env, app_, 0).failures.empty(); }},
  };
  for (const Case& c : cases) {
    FaultFileSystem fs(common::SystemFileSystem());
    if (c.unreadable) fs.ArmUnreadable(c.unreadable, EIO);
    if (c.unrenamed) fs.ArmPath("Rename", std::string("> ") + app_ + c.unrenamed, EIO);
    EXPECT_FALSE(c.run(common::Env(fs))) << c.name;
    EXPECT_GT(fs.calls(), 0u) << c.name;
    EXPECT_TRUE(c.run(common::SystemEnv())) << c.name;
  }
}

}  // namespace
}  // namespace radadovur::testing
