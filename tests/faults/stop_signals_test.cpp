// Ctrl-C, SIGTERM and SIGPIPE meet ⑥ of the command line at a known point of its run (the tests'
// file system raises the signal at a chosen call, and the call goes on): before the step's
// decision it stops, keeps nothing, leaves the week's record saying it did not finish, says so
// and exits 130; after the decision (in the carry-out) the step finishes, says so and exits 0
// with every file of a clean run. A closed output pipe stops the step the same way, never
// silently.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "steps/week_record.h"
#include "support/fault_folder.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace radadovur::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// What the command line says of a step it stopped.
std::string StoppedLine(const std::string& command) {
  return "radadovur-cli " + command + ": 中止しました。この処理は終わっていません（もう一度実行できます）。";
}
constexpr int kSeconds = 600;

class StopSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    week_ = temp_.path() + "/week/";
    ASSERT_TRUE(DemoWeekFromCache(week_.substr(0, week_.size() - 1), "--state monday --size small"));
    for (const char* step : {"startup", "download", "structure --cancel", "odds", "matrices", "daybefore", "predict"}) {
      const FaultRun r = Cli(week_, step);
      ASSERT_EQ(r.exit_code, 0) << step << "\n" << r.out;
    }
    folder_.emplace(week_, temp_.path() + "/run/");
  }

  FaultRun Cli(const std::string& dir, const std::string& args, const std::string& fault = "",
               bool output_read = true) {
    std::vector<std::string> env;
    if (!fault.empty()) env = {"RADADOVUR_TEST_FAULT=" + fault, "RADADOVUR_TEST_FAULT_COUNT=" + count_file()};
    return RunProgram(CommandOn(RADADOVUR_HELD_CLI_PROGRAM, dir, args), env, kSeconds, output_read);
  }
  std::string count_file() const { return temp_.path() + "/count"; }
  // Whether the armed call came (the count file's second field).
  bool Fired() const {
    unsigned long long calls = 0;
    int fired = 0;
    const std::string text = common::ReadWholeFile(common::SystemEnv(), count_file()).value_or("");
    return std::sscanf(text.c_str(), "%llu %d", &calls, &fired) == 2 && fired != 0;
  }
  uint64_t Calls() const {
    unsigned long long calls = 0;
    const std::string text = common::ReadWholeFile(common::SystemEnv(), count_file()).value_or("");
    return std::sscanf(text.c_str(), "%llu", &calls) == 1 ? calls : 0;
  }
  bool Finished(steps::WeekStep step) const {
    steps::WeekRecord record;
    return steps::ReadWeekRecord(common::SystemEnv(), folder_->dir(), record).ok() && record.Finished(step);
  }
  // The files the run changed, the gate's own bookkeeping (the lock, the week's record) left
  // out: their names, and the files with their bytes.
  FaultFolder::Changes Changed() {
    FaultFolder::Changes changes = folder_->Changed();
    changes.erase("STEPSTHISWEEKN.lock");
    changes.erase(std::string(steps::kWeekRecordFile));
    return changes;
  }
  static std::vector<std::string> Names(const FaultFolder::Changes& changes) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : changes) names.push_back(name);
    return names;
  }

  TempFolder temp_{"stop_signals"};
  std::string week_;
  std::optional<FaultFolder> folder_;
};

TEST_F(StopSignals, BeforeTheDecisionTheStepStopsAfterItTheStepFinishes) {
  const FaultRun clean = Cli(folder_->dir(), "results", "count");
  ASSERT_EQ(clean.exit_code, 0) << clean.out;
  const uint64_t calls = Calls();
  const FaultFolder::Changes written = Changed();
  ASSERT_FALSE(written.empty());
  folder_->Restore();

  // The carry-out moves the list of written files in with the step's files: the decision is
  // made by then.
  const std::string carry_out = "Rename:STAGETHISWEEKN/files/FILESTHISWEEKN.txt";
  const auto at_call = [](uint64_t k, int signal) {
    return "signal:" + std::to_string(k) + ":" + std::to_string(signal);
  };
  const auto at = [](int signal, const std::string& where) {
    return "signal-at:" + std::to_string(signal) + ":" + where;
  };
  const struct {
    const char* when;
    const char* step;
    std::string fault;
    bool finished;
  } cases[] = {
      {"Ctrl-C in the pass", "results", at_call(calls / 2, SIGINT), false},
      {"SIGTERM in the pass", "results", at_call(calls / 2, SIGTERM), false},
      {"SIGPIPE in the pass", "results", at_call(calls / 2, SIGPIPE), false},
      // ⑤ done before; the folder held and the list of written files read, the start mark not yet
      // written: the record must not keep "done" for a step that says it did not finish.
      {"Ctrl-C before the start mark", "predict", at(SIGINT, "Open:FILESTHISWEEKN.txt"), false},
      {"Ctrl-C in the carry-out", "results", at(SIGINT, carry_out), true},
      {"SIGTERM in the carry-out", "results", at(SIGTERM, carry_out), true},
      {"SIGPIPE in the carry-out", "results", at(SIGPIPE, carry_out), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    const steps::WeekStep step =
        std::string(c.step) == "predict" ? steps::WeekStep::kPredict : steps::WeekStep::kResults;
    const FaultRun r = Cli(folder_->dir(), c.step, c.fault);
    EXPECT_TRUE(Fired()) << r.out;  // the signal came (a run it ended writes no count)
    if (c.finished) {
      EXPECT_EQ(r.exit_code, 0) << r.out;
      EXPECT_THAT(r.out, HasSubstr("予想･結果終了"));
      EXPECT_THAT(r.out, Not(HasSubstr("中止")));
      EXPECT_TRUE(Finished(step));
      const FaultFolder::Changes changes = Changed();
      EXPECT_EQ(Names(changes), Names(written));
      EXPECT_TRUE(changes == written);
    } else {
      EXPECT_EQ(r.exit_code, 130) << r.out;
      EXPECT_THAT(r.out, HasSubstr(StoppedLine(c.step)));
      EXPECT_THAT(r.out, Not(HasSubstr("終了")));
      EXPECT_FALSE(Finished(step));
      EXPECT_EQ(Names(Changed()), std::vector<std::string>{});
    }
    folder_->Restore();
  }
}

// `results D | head -1`: the reader has gone before the step prints; the step stops at its next
// race, keeps nothing and says so on standard error.
TEST_F(StopSignals, AClosedOutputPipeStopsTheStepAndSaysSo) {
  const FaultRun r = Cli(folder_->dir(), "results", "", /*output_read=*/false);
  EXPECT_EQ(r.exit_code, 130) << r.out;
  EXPECT_THAT(r.out, HasSubstr(StoppedLine("results")));
  EXPECT_FALSE(Finished(steps::WeekStep::kResults));
  EXPECT_EQ(Names(Changed()), std::vector<std::string>{});
}

}  // namespace
}  // namespace radadovur::testing
