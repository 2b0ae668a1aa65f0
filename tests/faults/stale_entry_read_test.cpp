// ⑥ takes a horse's newest expanded record of another race than its last entry for this week's
// only when the stale rule dropped that entry, which it reads in the horse's entry file. An entry
// file it cannot read is a failure of the run: named, exit non-zero, nothing changed; never "not
// this week's expanded record", which would leave the race out and keep the rest of the pass.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/commit_journal.h"
#include "common/text_file.h"
#include "engine/layout_ex.h"
#include "jvdata/layout_se.h"
#include "jvdata/race_key.h"
#include "support/fault_folder.h"
#include "support/quoted_values.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace radadovur::testing {
namespace {

// The race key of the last whole record of `bytes`, records of `length` bytes; "" when none.
std::string LastRaceKey(const std::string& bytes, size_t length) {
  if (bytes.size() < length) return "";
  return jvdata::RaceKey(std::string_view(bytes).substr((bytes.size() / length - 1) * length, length));
}

TEST(StaleEntryRead, AnEntryFileTheResultsPassCannotReadFailsItNamedAndChangesNothing) {
  TempFolder temp("stale_entry_read");
  const std::string week = temp.path() + "/week/";
  ASSERT_TRUE(DemoWeekFromCache(week.substr(0, week.size() - 1), "--state monday --size small"));
  for (const char* step : {"startup", "download", "structure --cancel", "odds", "matrices", "realtime-odds",
                           "matrices --realtime", "daybefore", "predict"}) {
    const FaultRun r = RunProgram(CommandOn(RADADOVUR_CLI, week, step), {}, 600);
    ASSERT_EQ(r.exit_code, 0) << step << "\n" << r.out;
  }
  FaultFolder folder(week, temp.path() + "/work/");
  const std::string& dir = folder.dir();
  size_t failed = 0;
  for (const std::string& horse : ReadQuotedValues(dir + "KETTONUMTHISWEEKN.dat")) {
    // Only a horse whose newest expanded record is of another race than its last entry.
    const std::string entry_name = "UMAGOTOTHISWEEKN/" + horse + ".dat";
    const std::string runs =
        common::ReadWholeFile(common::SystemEnv(), dir + "UMAGOTOEXTHISWEEKN/" + horse + "EX.dat").value_or("");
    const std::string entries = common::ReadWholeFile(common::SystemEnv(), dir + entry_name).value_or("");
    const std::string newest = LastRaceKey(runs, engine::ex::kLength);
    if (newest.empty() || newest == LastRaceKey(entries, jvdata::se::kLength)) continue;
    SCOPED_TRACE(entry_name);
    const FaultRun r = RunProgram(CommandOn(RADADOVUR_HELD_CLI_PROGRAM, dir, "results"),
                                  {"RADADOVUR_TEST_FAULT=unreadable:/" + entry_name}, 600);
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : folder.Changed())
      if (name != "STEPSTHISWEEKN.txt" && name != "STEPSTHISWEEKN.lock" && name.rfind(common::kStagingFolder, 0) != 0)
        changed.push_back(name);
    folder.Restore();
    if (r.exit_code == 0) continue;  // a race ⑥ does not list
    ++failed;
    EXPECT_NE(r.out.find(entry_name), std::string::npos) << r.out;
    EXPECT_EQ(changed, std::vector<std::string>{}) << r.out;
  }
  // The small week has such a horse: otherwise this proves nothing.
  EXPECT_GT(failed, 0u);
}

}  // namespace
}  // namespace radadovur::testing
