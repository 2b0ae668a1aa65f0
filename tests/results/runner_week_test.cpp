// The demo week after ① ② ④ ⑤ through the results pass with the runner stages: every listed
// race's runner file, its figures and its two runner files of the ticket folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "common/names.h"
#include "common/run_state.h"
#include "common/text_file.h"
#include "engine/calculation_driver.h"
#include "engine/ex_record.h"
#include "engine/expand_week.h"
#include "engine/layout_ex.h"
#include "engine/stats_lookup.h"
#include "engine/weight_model.h"
#include "jvdata/layout_se.h"
#include "jvdata/race_key.h"
#include "results/race_writer.h"
#include "results/ranking.h"
#include "results/results_files.h"
#include "results/results_pass.h"
#include "results/runner_hooks.h"
#include "results/runner_record.h"
#include "steps/day_before.h"
#include "support/data_names.h"
#include "support/quoted_values.h"
#include "support/recording_host.h"
#include "support/run_cli.h"

namespace radadovur::results {
namespace {

namespace fs = std::filesystem;

// Every file below the folders, by name.
std::map<std::string, std::string> Snapshot(const std::string& app, std::initializer_list<const char*> folders) {
  // Keys are "folder/filename", so two snapshots compare equal only when the same names hold the
  // same bytes. A file that cannot be read shows as "<unreadable>" rather than failing the test.
  std::map<std::string, std::string> files;
  for (const char* folder : folders)
    for (const auto& e : fs::directory_iterator(app + folder))
      files[std::string(folder) + "/" + e.path().filename().string()] =
          common::ReadWholeFile(common::SystemEnv(), e.path().string()).value_or("<unreadable>");
  return files;
}

// Year and month-day are fixed-width digit strings, so "2024" + "0922" gives "20240922", and plain
// string comparison orders these dates correctly.
std::string RunDate(std::string_view runner, uint32_t e) {
  return rr::Year.Str(runner, e) + rr::MonthDay.Str(runner, e);
}
// Joins the same parts in the same order as a race id, so it can be compared with jvdata::RaceIdOf
// of an expanded record.
std::string RunRaceId(std::string_view runner, uint32_t e) {
  return RunDate(runner, e) + rr::VenueCode.Str(runner, e) + rr::Kaiji.Str(runner, e) + rr::Nichiji.Str(runner, e) +
         rr::RaceNum.Str(runner, e);
}

// Each parameter is a demo state. The folder name carries the pid and the state, so the two
// instances and concurrent runs never share a folder.
class RunnerWeekTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir_ = (fs::temp_directory_path() / ("rdv_runner_week_" + std::to_string(::getpid()) + "_" + GetParam())).string() +
           "/";
    // Clears leftovers from an earlier run with the same pid and state before the CLI steps build
    // the folder again.
    fs::remove_all(dir_);
    ::setenv("XDG_CONFIG_HOME", (dir_ + "config").c_str(), 1);
    // The CLI steps must run in this order and each must exit 0. A fatal assert here ends SetUp,
    // and gtest then skips the test body.
    for (const std::string step : {"demo", "startup", "download", "structure"}) {
      const std::string args = step == "demo" ? "demo '" + dir_ + "' --state " + GetParam() : step + " '" + dir_ + "'";
      const auto r = testing::RunCli(args);
      ASSERT_EQ(r.exit_code, 0) << step << ":\n" << r.out;
    }
    // ④ and ⑤.
    testing::RecordingHost host;
    // The in-process stages follow the CLI steps, each reading files the previous one left:
    // day-before, weekly expansion, reference model, stats, then the calculation over the horses
    // listed in the ketto list.
    const common::StepFailures day_before = steps::RunDayBefore({common::RunStateFor(dir_), host, common::SystemEnv()});
    ASSERT_TRUE(day_before.empty()) << day_before.Texts().front();
    const auto built = engine::ExpandThisWeek(common::SystemEnv(), dir_, host);
    ASSERT_TRUE(built.failures.empty()) << built.failures.Texts().front();
    engine::ReferenceModel reference;
    const common::Status loaded = engine::LoadReferenceModel(common::SystemEnv(), dir_, reference);
    ASSERT_TRUE(loaded.ok()) << loaded.ToString();
    engine::StatsLookup stats(common::SystemEnv(), dir_);
    const auto horses = testing::ReadQuotedValues(dir_ + std::string(common::names::kKettoNumList));
    const auto calculated = engine::RunCalculation(common::SystemEnv(), dir_, horses, reference, stats, host);
    ASSERT_TRUE(calculated.failures.empty()) << calculated.failures.Texts().front();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The pass's race list and each race's SD cell as the writers see them.
  struct SeenWriters {
    // Race i of the pass is keys[i], so the race count is keys.size() - 1.
    std::vector<std::string> keys;  // entry 0 unused
    std::map<int, std::string> sd;
  };
  // Records what the pass hands to writers instead of writing files. keys is overwritten on every
  // race, so the last call wins. sd gets a cell only for races that have a table row.
  class SeenWriter final : public RaceWriter {
   public:
    explicit SeenWriter(SeenWriters& seen) : seen_(seen) {}
    std::string_view Written() const override { return "seen"; }
    common::Status Write(const std::string&, const PassData& pass, const RaceAtHand& race, const DayTallies&) override {
      seen_.keys = pass.RaceKeyList;
      if (const std::optional<RaceTableRow> row = RaceRowOf(pass, race)) seen_.sd[race.RaceIndex] = (*row)[kColSdValue];
      return {};
    }

   private:
    SeenWriters& seen_;
  };

  // The pass runs with the real runner hooks and this recording writer as its only writer. Each
  // call has its own host, so a second pass starts with no recorded texts.
  ResultsPassOutcome Pass(SeenWriters& seen) {
    testing::RecordingHost host;
    RaceWriterList writers;
    writers.Add(std::make_unique<SeenWriter>(seen));
    return RunResultsPass(common::SystemEnv(), common::RunStateFor(dir_), host, RunnerHooks(), writers);
  }

  std::string dir_;
};

TEST_P(RunnerWeekTest, EveryListedRaceGetsItsRunnerFileAndSortFiles) {
  SeenWriters seen;
  const auto outcome = Pass(seen);
  ASSERT_TRUE(outcome.failures.empty()) << outcome.failures.Texts().front();
  const int race_count = static_cast<int>(seen.keys.size()) - 1;
  ASSERT_GT(race_count, 0);

  // This week's entries by race.
  std::map<std::string, std::vector<std::string>> entries;
  // The SE file is a run of fixed-length records. The loop stops at the last whole record, and the
  // records are grouped by their race key.
  const std::string se_bytes = *common::ReadWholeFile(common::SystemEnv(), dir_ + std::string(common::names::kSeNew));
  for (size_t at = 0; at + jvdata::se::kLength <= se_bytes.size(); at += jvdata::se::kLength) {
    const std::string entry = se_bytes.substr(at, jvdata::se::kLength);
    entries[jvdata::RaceKey(entry)].push_back(entry);
  }

  // Each horse's newest expanded record: this week's entry, which entry 0 of every runner
  // record of the horse holds, also where the list names one of the horse's past races.
  std::map<std::string, std::string> newest;
  // Caches, per ketto number, the race id of the last ex::kLength bytes of the horse's expanded
  // file. A missing or short file caches an empty id. The returned reference stays valid because
  // std::map insertions never move existing elements.
  const auto newest_race_id = [&](const std::string& ketto) -> const std::string& {
    auto it = newest.find(ketto);
    if (it != newest.end()) return it->second;
    const std::string bytes = common::ReadWholeFile(common::SystemEnv(), dir_ + ::radadovur::testing::NameOf(
                                                                                    engine::UmagotoExFileName, ketto))
                                  .value_or("");
    std::string id;
    if (bytes.size() >= engine::ex::kLength) id = jvdata::RaceIdOf(bytes.substr(bytes.size() - engine::ex::kLength));
    return newest[ketto] = id;
  };

  int with_past_runs = 0, this_weeks = 0;
  for (int i = 1; i <= race_count; ++i) {
    const std::string& key = seen.keys[static_cast<size_t>(i)];
    SCOPED_TRACE(key);
    const auto& race_entries = entries[key];
    ASSERT_FALSE(race_entries.empty());
    int64_t highest = 0;
    // The runner file has one record per horse number up to the highest. Entries 01, 02 and 05
    // would give five records, with empty ones at 3 and 4.
    for (const auto& e : race_entries) highest = std::max<int64_t>(highest, std::stoi(jvdata::se::Umaban.Str(e)));

    const std::string file =
        *common::ReadWholeFile(common::SystemEnv(), dir_ + ::radadovur::testing::NameOf(RaceRunnerFileName, key));
    ASSERT_EQ(file.size(), static_cast<size_t>(highest) * rr::kLength);
    for (const auto& entry : race_entries) {
      const auto number = static_cast<size_t>(std::stoi(jvdata::se::Umaban.Str(entry)));
      // Horse number n sits at byte offset (n - 1) * rr::kLength.
      const std::string runner = file.substr((number - 1) * rr::kLength, rr::kLength);
      // Entry 0 is this week's race of this horse.
      EXPECT_EQ(rr::KettoNum.Str(runner, 0), jvdata::se::KettoNum.Str(entry)) << number;
      const std::string& this_week = newest_race_id(jvdata::se::KettoNum.Str(entry));
      EXPECT_EQ(RunRaceId(runner, 0), this_week) << number;
      // Counts runners whose newest expanded record is this very race.
      if (this_week == jvdata::RaceIdOf(entry)) ++this_weeks;
      EXPECT_EQ(rr::LineEnd.Str(runner), "\r\n");
      // Past runs newest first (the demo has a run delivered twice), without holes.
      uint32_t runs = 1;
      while (runs < rr::kRuns && rr::Year.Of(runner, runs) != std::string(4, '\0')) ++runs;
      for (uint32_t e = 1; e < runs; ++e)
        EXPECT_GE(RunDate(runner, e - 1), RunDate(runner, e)) << number << " run " << e;
      // Every entry after the first empty one must also be empty, so filled runs are contiguous.
      for (uint32_t e = runs; e < rr::kRuns; ++e) EXPECT_EQ(rr::KettoNum.Of(runner, e), std::string(10, '\0'));
      if (runs > 1) ++with_past_runs;
    }
    // Both sort files must have one line per horse number up to the highest, matching the runner
    // file's record count.
    for (const std::string& name :
         {::radadovur::testing::NameOf(RunnerSortFileName, key), ::radadovur::testing::NameOf(LupSortFileName, key)}) {
      const auto lines = common::SplitLines(*common::ReadWholeFile(common::SystemEnv(), dir_ + name));
      EXPECT_EQ(lines.size(), static_cast<size_t>(highest)) << name;
    }
    // The SD cell must be neither empty nor the literal text "SD". A race with no row leaves
    // seen.sd[i] to be created here as an empty string, so the second check fails for it.
    EXPECT_NE(seen.sd[i], "SD");
    EXPECT_FALSE(seen.sd[i].empty());
  }
  // The demo week must exercise both cases: horses with past runs, and horses whose newest record
  // is this week's race.
  EXPECT_GT(with_past_runs, 0);
  EXPECT_GT(this_weeks, 0);

  // A second pass writes the same files.
  const auto first = Snapshot(dir_, {"RACE", "KAIME"});
  SeenWriters again;
  EXPECT_TRUE(Pass(again).failures.empty());
  EXPECT_EQ(Snapshot(dir_, {"RACE", "KAIME"}), first);
}

// Runs the whole suite once with the "friday" demo state and once with "monday".
INSTANTIATE_TEST_SUITE_P(States, RunnerWeekTest, ::testing::Values("friday", "monday"));

}  // namespace
}  // namespace radadovur::results
