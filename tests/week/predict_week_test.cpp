// The demo week through ① ② ④ ⑤ on the command line: every listed horse's expanded records and
// this week's predictions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "common/names.h"
#include "common/text_file.h"
#include "engine/ex_record.h"
#include "engine/layout_ex.h"
#include "jvdata/layout_se.h"
#include "store/store_files.h"
#include "support/data_names.h"
#include "support/quoted_values.h"
#include "support/run_cli.h"

namespace radadovur {
namespace {

using testing::RunCli;
namespace ex = engine::ex;

// Parameterised by the demo state given to "demo --state"; the state is also part of the folder
// name, so the friday and monday instances never share files.
class PredictWeekTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir_ = (std::filesystem::temp_directory_path() / ("rdv_predict_" + std::to_string(::getpid()) + "_" + GetParam()))
               .string() +
           "/";
    // Clears any folder left by an earlier run with the same process id and state, so old files
    // cannot reach the steps.
    std::filesystem::remove_all(dir_);
    ::setenv("XDG_CONFIG_HOME", (dir_ + "config").c_str(), 1);  // no stand-in settings of the user
    // The steps run in this order, each on the folder the previous one wrote; only "demo" takes
    // the state.
    for (const std::string step : {"demo", "startup", "download", "structure", "daybefore", "predict"}) {
      const std::string args = step == "demo" ? "demo '" + dir_ + "' --state " + GetParam() : step + " '" + dir_ + "'";
      const auto r = RunCli(args);
      // A fatal failure here ends SetUp, so the later steps are not run and the test body is
      // skipped.
      ASSERT_EQ(r.exit_code, 0) << step << ":\n" << r.out;
      // Each step's output is kept by name, so the test can look for that step's closing message.
      outputs_[step] = r.out;
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
  std::map<std::string, std::string> outputs_;
};

TEST_P(PredictWeekTest, EveryHorseHasItsExpandedRecordsAndThisWeeksEntryAPlausibleSpeed) {
  EXPECT_NE(outputs_["daybefore"].find("④前日固定: 前日固定終了"), std::string::npos);
  EXPECT_NE(outputs_["predict"].find("⑤計算: 計算終了"), std::string::npos) << outputs_["predict"];

  const auto horses = testing::ReadQuotedValues(dir_ + std::string(common::names::kKettoNumList));
  ASSERT_FALSE(horses.empty());
  int flat_entries = 0;
  std::string implausible;
  for (const auto& id : horses) {
    const std::string path = dir_ + ::radadovur::testing::NameOf(engine::UmagotoExFileName, id);
    ASSERT_TRUE(common::FileExists(common::SystemEnv(), path)) << id;
    const auto ex_size = std::filesystem::file_size(path);
    const auto entry_size = std::filesystem::file_size(dir_ + ::radadovur::testing::NameOf(store::UmagotoFileName, id));
    EXPECT_EQ(ex_size % ex::kLength, 0u) << id;
    // For example, 5 expanded records against 6 entries passes: the stale rule dropped this week's
    // entry.
    const auto records = ex_size / ex::kLength, entries = entry_size / jvdata::se::kLength;
    // One record per run; the stale rule may drop this week's entry.
    EXPECT_TRUE(records == entries || records + 1 == entries) << id << ": " << records << " of " << entries;
    // When the entry was dropped or there are no records, the last record is not this week's, so
    // it is not checked.
    if (records == 0 || records != entries) continue;

    // This week's entry: the last record.
    const auto bytes = common::ReadWholeFile(common::SystemEnv(), path);
    ASSERT_TRUE(bytes.ok()) << bytes.status().ToString();
    // The offset is (records - 1) * kLength; with 3 records, reading starts at 2 * kLength.
    const auto read = engine::ExRecord::FromBytes(std::string_view(*bytes).substr((records - 1) * ex::kLength));
    ASSERT_TRUE(read) << id;
    const engine::ExRecord& entry = *read;
    EXPECT_EQ(entry.Text(ex::KettoNum), id);
    const std::string_view track = entry.Text(ex::TrackCode);
    // Comparing string_views lexicographically keeps only the flat track codes "10" through "29".
    if (track < "10" || track > "29") continue;
    ++flat_entries;
    const float soha = entry.Real(ex::SpeedResults, ex::kPredictedSohaCode);
    // The condition is negated so that NaN also counts as implausible, because every comparison
    // with NaN is false.
    if (!(soha >= 50.0f && soha <= 70.0f)) implausible += id + " " + std::to_string(soha) + "\n";
  }
  // Without this check the test would pass with nothing tested if every horse were skipped.
  ASSERT_GT(flat_entries, 0);
  EXPECT_EQ(implausible, "") << "flat whole-race predictions outside 50..70 km/h";
}

INSTANTIATE_TEST_SUITE_P(States, PredictWeekTest, ::testing::Values("friday", "monday"));

}  // namespace
}  // namespace radadovur
