// The demo week through every step of the command line: what the store holds afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "common/record_file.h"
#include "common/text_file.h"
#include "jvdata/layout_ra.h"
#include "jvdata/layout_se.h"
#include "jvdata/layout_um.h"
#include "store/store_files.h"
#include "store/store_keys.h"
#include "support/data_names.h"
#include "support/quoted_values.h"
#include "support/run_cli.h"

namespace radadovur {
namespace {

using testing::RunCli;

// Year and MonthDay of a runner record: the date of its race.
std::string RaceDate(std::string_view record) {
  return jvdata::se::Year.Str(record) + jvdata::se::MonthDay.Str(record);
}

// Reads every fixed-length record of the file, numbered from 1 to Count(). A file that fails to
// open gives an empty vector, and any record whose Read fails is skipped, so a missing file looks
// the same as an empty one.
std::vector<std::string> ReadAll(const std::string& path, size_t length) {
  std::vector<std::string> records;
  common::RecordFile f;
  if (!f.Open(common::SystemEnv(), path, length)) return records;
  std::string r;
  for (int64_t n = 1; n <= f.Count(); ++n)
    if (f.Read(n, r)) records.push_back(r);
  return records;
}

// Each test runs on a demo week in the state named by the parameter, in a temp folder named from
// the process id and that state, so the two states and parallel processes never share a folder.
class WeekTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir_ = (std::filesystem::temp_directory_path() / ("rdv_week_" + std::to_string(::getpid()) + "_" + GetParam()))
               .string() +
           "/";
    // Clears anything left in that folder by an earlier run, so the steps start from an empty
    // folder.
    std::filesystem::remove_all(dir_);
    ::setenv("XDG_CONFIG_HOME", (dir_ + "config").c_str(), 1);  // no stand-in settings of the user
    // The demo must come first to make the week, then startup, download and structure, in that
    // order. Each step must exit 0, and a failed ASSERT here skips the test body. Each step's
    // output is kept under its step name.
    for (const std::string step : {"demo", "startup", "download", "structure"}) {
      // Only the demo step takes the --state option; every step gets the folder wrapped in single
      // quotes for the shell.
      const std::string args = step == "demo" ? "demo '" + dir_ + "' --state " + GetParam() : step + " '" + dir_ + "'";
      const auto r = RunCli(args);
      ASSERT_EQ(r.exit_code, 0) << step << ":\n" << r.out;
      outputs_[step] = r.out;
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
  std::map<std::string, std::string> outputs_;
};

// EXPECT_LT between neighbours makes each order strict, so two records with the same sort key fail
// as well as records out of order.
TEST_P(WeekTest, StoreHoldsOneRecordPerKeyAndEveryHorseItsRuns) {
  const auto races = ReadAll(dir_ + std::string(common::names::kRaNew), jvdata::ra::kLength);
  ASSERT_FALSE(races.empty());
  for (size_t i = 1; i < races.size(); ++i)
    EXPECT_LT(store::RaceSortKey(races[i - 1]), store::RaceSortKey(races[i])) << i;
  // The file under kRaNewD must hold the same bytes as the file under kRaNew.
  EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(), dir_ + std::string(common::names::kRaNew)),
            *common::ReadWholeFile(common::SystemEnv(), dir_ + std::string(common::names::kRaNewD)));

  const auto entries = ReadAll(dir_ + std::string(common::names::kSeNew), jvdata::se::kLength);
  ASSERT_FALSE(entries.empty());
  for (size_t i = 1; i < entries.size(); ++i)
    EXPECT_LT(store::EntrySortKey(entries[i - 1]), store::EntrySortKey(entries[i])) << i;
  EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(), dir_ + std::string(common::names::kSeNew)),
            *common::ReadWholeFile(common::SystemEnv(), dir_ + std::string(common::names::kSeNewD)));
  for (const auto& e : entries) EXPECT_NE(jvdata::se::DataCategory.Of(e), "1");

  // The horse list: every distinct KettoNum of the horse records once, ascending, quoted, CR LF.
  std::set<std::string> horses;
  // The set drops repeated KettoNum values and keeps them sorted, matching the ascending order the
  // list file must have.
  for (const auto& h : ReadAll(dir_ + std::string(common::names::kUmThisWeek), jvdata::um::kLength))
    horses.insert(jvdata::um::KettoNum.Str(h));
  const auto list = testing::ReadQuotedValues(dir_ + std::string(common::names::kKettoNumList));
  EXPECT_EQ(std::vector<std::string>(horses.begin(), horses.end()), list);
  std::string expected_bytes;
  for (const auto& k : list) expected_bytes += common::QuotedLine(k);
  EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(), dir_ + std::string(common::names::kKettoNumList)),
            expected_bytes);

  // Every listed horse has its entry file, in date order, with no run twice.
  size_t with_runs = 0;
  for (const auto& k : list) {
    const std::string path = dir_ + ::radadovur::testing::NameOf(store::UmagotoFileName, k);
    ASSERT_TRUE(common::FileExists(common::SystemEnv(), path)) << k;
    const auto runs = ReadAll(path, jvdata::se::kLength);
    std::set<std::string> seen;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(jvdata::se::KettoNum.Str(runs[i]), k);
      // The first 8 characters of HorseRunKey are left out of the comparison. insert returns false
      // on a repeat, which marks a run stored twice.
      EXPECT_TRUE(seen.insert(store::HorseRunKey(runs[i]).substr(8)).second) << k << " run " << i + 1 << " twice";
      if (i > 0) {
        // EXPECT_LE allows two runs on the same date; only a run with an earlier date than the one
        // before it fails.
        EXPECT_LE(RaceDate(runs[i - 1]), RaceDate(runs[i])) << k;
      }
    }
    with_runs += runs.empty() ? 0 : 1;
  }
  // The integer division sets the bar: with 10 listed horses the limit is 5, so at least 6 of them
  // must have runs.
  EXPECT_GT(with_runs, list.size() / 2);

  const std::string last_category = jvdata::ra::DataCategory.Str(races.back());
  if (GetParam() == "monday") EXPECT_EQ(last_category, "7");
  else EXPECT_NE(last_category, "7");
}

// Runs the whole suite once for "friday" and once for "monday", each with its own SetUp and
// folder.
INSTANTIATE_TEST_SUITE_P(States, WeekTest, ::testing::Values("friday", "monday"));

}  // namespace
}  // namespace radadovur
