#include "steps/results.h"
#include "steps/gate.h"
#include "steps/results_held.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/names.h"
#include "common/text_file.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"
#include "support/week_record.h"

namespace radadovur {
namespace {

// Without its program folder the pass creates nothing (no list files, no folder) and says why.
TEST(ResultsStep, MissingProgramFolderIsOneFailureAndNothingIsWritten) {
  testing::TempFolder base("rdv_results_step_");
  const std::string missing = base.path() + "/gone/";
  testing::RecordingHost host;
  const auto outcome = steps::RunResultsStep({common::RunStateFor(missing), host, common::SystemEnv()});
  ASSERT_EQ(outcome.failures.items.size(), 1u);
  EXPECT_TRUE(outcome.failures.items[0].IsNotFound()) << outcome.failures.items[0].ToString();
  EXPECT_TRUE(outcome.value.RaceListItems.empty());
  EXPECT_EQ(host.Messages(), std::vector<std::string>{outcome.failures.items[0].ToString()});
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(steps::ResultsEndText(outcome.failures), "予想･結果で 1 件の処理に失敗しました。");
  EXPECT_EQ(outcome.value.end_text, "予想･結果で 1 件の処理に失敗しました。");
}

// As the front ends run it, under a hold taken before the gate: a pass that could not take the
// folder did not run and says so (refused, "not done"), never "1 failure" of a pass that ran; and
// while this process holds the folder (a step of another window) it is refused, not run inside it.
TEST(ResultsStep, TheFrontEndsPassThatCannotTakeTheFolderIsRefused) {
  testing::TempFolder base("rdv_results_step_");
  const std::string missing = base.path() + "/gone/";
  testing::RecordingHost host;
  common::RunState gone = common::RunStateFor(missing);
  const auto outcome = steps::RunResultsStepHeld(common::SystemEnv(), gone, host);
  EXPECT_TRUE(outcome.failures.refused);
  ASSERT_EQ(outcome.failures.items.size(), 1u);
  EXPECT_TRUE(outcome.failures.items[0].IsNotFound()) << outcome.failures.items[0].ToString();
  EXPECT_EQ(host.Messages(), std::vector<std::string>{outcome.failures.items[0].ToString()});
  EXPECT_EQ(outcome.value.end_text, "予想･結果は行いませんでした。");
  EXPECT_FALSE(std::filesystem::exists(missing));

  const std::string app = base.path() + "/";
  testing::MarkStepsFinished(app, steps::WeekStep::kPredict);
  common::RunState run = common::RunStateFor(app);
  testing::RecordingHost holder;
  steps::FolderHold other(common::SystemEnv(), run, holder, "ほかの処理");
  ASSERT_TRUE(other.held());
  testing::RecordingHost second;
  const auto beside = steps::RunResultsStepHeld(common::SystemEnv(), run, second);
  EXPECT_TRUE(beside.failures.refused);
  ASSERT_EQ(second.Messages().size(), 1u);
  EXPECT_NE(second.Messages()[0].find("別の処理が実行中です"), std::string::npos) << second.Messages()[0];
  EXPECT_FALSE(std::filesystem::exists(app + "RACETHISWEEKN.dat"));
}

// A code table that is there but cannot be used is ⑥'s own refusal, made by its gate: one
// message naming the table, the step's end text says it did not run, and nothing is written.
TEST(ResultsStep, AnUnusableCodeTableIsRefusedByTheGate) {
  testing::TempFolder base("rdv_results_step_");
  const std::string app = base.path() + "/";
  testing::MarkStepsFinished(app, steps::WeekStep::kPredict);
  for (const std::string_view folder : common::names::kWorkingFolders)
    std::filesystem::create_directories(app + std::string(folder));
  for (std::string_view file : {common::names::kRaNew, common::names::kSeNew, common::names::kCodeTableFile}) {
    std::filesystem::create_directories(std::filesystem::path(app + std::string(file)).parent_path());
    ASSERT_TRUE(
        common::WriteFileAtomic(common::SystemEnv(), app + std::string(file), "").ok());  // the code table empty
  }

  testing::RecordingHost host;
  const auto outcome = steps::RunResultsStep({common::RunStateFor(app), host, common::SystemEnv()});
  EXPECT_TRUE(outcome.failures.refused);
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_NE(host.Messages()[0].find("CodeTable.csv"), std::string::npos) << host.Messages()[0];
  EXPECT_EQ(outcome.value.end_text, "予想･結果は行いませんでした。");
  EXPECT_FALSE(std::filesystem::exists(app + "RACETHISWEEKN.dat"));
}

// The end text of each way the step ends; it counts the failures as the list does: the passes left
// out because of them are listed apart and are not failures of their own.
TEST(ResultsStep, EndTextSaysHowTheStepEnded) {
  const auto cause = common::Status::IoError("RACE/202408030101.dat", "cannot write");
  common::StepFailures failed;
  failed.Add(cause);
  failed.Add(common::Status::SkippedBecause(cause, "KAIME"));
  failed.Add(common::Status::SkippedBecause(cause, "SHUTSUBAHYO"));
  common::StepFailures refused = failed;
  refused.refused = true;
  common::StepFailures stopped;
  stopped.stopped = true;
  const struct {
    common::StepFailures failures;
    std::string text;
  } cases[] = {
      {{}, "予想･結果終了"},
      {failed, "予想･結果で 1 件の処理に失敗しました。"},
      {refused, "予想･結果は行いませんでした。"},
      {stopped, "予想･結果を中止しました。⑥予想･結果をもう一度実行して下さい。"},
  };
  for (const auto& c : cases) EXPECT_EQ(steps::ResultsEndText(c.failures), c.text);
}

}  // namespace
}  // namespace radadovur
