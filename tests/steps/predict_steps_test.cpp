// Steps ④ and ⑤ as the prediction window runs them: their end texts, and how they report what
// failed instead of ending as if all went well.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/text_file.h"
#include "steps/day_before.h"
#include "steps/predict.h"
#include "support/recording_host.h"
#include "support/store_fixture.h"
#include "support/week_record.h"

namespace radadovur::testing {
namespace {

using steps::StatusOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

using PredictSteps = StoreFolder;

TEST_F(PredictSteps, DayBeforeEndsWithItsTextOrStopsWithAMessage) {
  RecordingHost host;
  MarkStepsFinished(app_, steps::WeekStep::kStructure);
  EXPECT_TRUE(common::WriteQuotedLines(common::SystemEnv(), Path("KETTONUMTHISWEEKN.dat"), {}).ok());
  Put("RATHISWEEKNNEW.dat", {});
  EXPECT_TRUE(
      steps::RunDayBefore({common::RunStateFor(app_), host, common::SystemEnv()}).empty());  // nothing to fix yet
  EXPECT_EQ(host.TextsOf(StatusOf::kDayBefore), std::vector<std::string>{"前日固定終了"});
  EXPECT_TRUE(host.TextsOf(StatusOf::kPredict).empty());
  EXPECT_TRUE(host.Messages().empty());
  // ProgressBar1 starts at 0 of 100 before anything is read.
  EXPECT_EQ(host.TotalOf(steps::ProgressOf::kDayBefore), 100);
  EXPECT_EQ(host.ValuesOf(steps::ProgressOf::kDayBefore), std::vector<int64_t>{0});

  // The race file cannot be read: no end text, a message naming the file.
  std::filesystem::remove(Path("RATHISWEEKNNEW.dat"));
  std::filesystem::create_directory(Path("RATHISWEEKNNEW.dat"));
  RecordingHost failing;
  const auto failures = steps::RunDayBefore({common::RunStateFor(app_), failing, common::SystemEnv()});
  ASSERT_EQ(failures.items.size(), 1u);
  EXPECT_EQ(failing.TextsOf(StatusOf::kDayBefore), std::vector<std::string>{"前日固定を中断しました。"});
  ASSERT_EQ(failing.Messages().size(), 1u);
  EXPECT_THAT(failing.Messages()[0], StartsWith(std::string(steps::kDayBeforeFailureHeading)));
  EXPECT_THAT(failing.Messages()[0], HasSubstr("RATHISWEEKNNEW.dat"));
}

TEST_F(PredictSteps, PredictionNamesFailedAndStaleHorsesAndShowsTheEndTextOnlyWhenAllWereDone) {
  const engine::ReferenceModel model;
  RecordingHost empty_week;
  std::filesystem::create_directory(Path("OPTION1N"));  // the package, without statistics
  MarkStepsFinished(app_, steps::WeekStep::kDayBefore);
  Put("RATHISWEEKNNEW.dat", {});
  Put("UMTHISWEEKNNEW.dat", {});
  EXPECT_TRUE(common::WriteQuotedLines(common::SystemEnv(), Path("HAHAHANNUMTHISWEEKN.dat"), {}).ok());
  EXPECT_TRUE(common::WriteQuotedLines(common::SystemEnv(), Path("KETTONUMTHISWEEKN.dat"), {}).ok());
  EXPECT_TRUE(steps::RunPrediction({common::RunStateFor(app_), empty_week, common::SystemEnv()}, model).empty());
  EXPECT_EQ(empty_week.TextsOf(StatusOf::kPredict),
            (std::vector<std::string>{std::string(steps::kPredictStartText), "計算終了"}));
  EXPECT_EQ(empty_week.Messages(), std::vector<std::string>{});

  // S: this week's entry created before the run before it (dropped, named, not a failure).
  // F: its expanded-record file cannot be written (a folder in its place): not a failure of the
  // horse but of the run, which keeps nothing.
  const std::string S = "2019100003", F = "2019100006";
  Put("UMAGOTOTHISWEEKN/" + S + ".dat", {Entry({"7", "20240606", "20240601", "05", "01", "01", S, "OLD"}),
                                         Entry({"2", "20240530", "20240608", "05", "11", "01", S, "NEW"})});
  std::filesystem::create_directories(Path("UMAGOTOEXTHISWEEKN/" + F + "EX.dat"));
  EXPECT_TRUE(common::WriteQuotedLines(common::SystemEnv(), Path("KETTONUMTHISWEEKN.dat"), {S, F}).ok());
  RecordingHost host;
  const auto failures = steps::RunPrediction({common::RunStateFor(app_), host, common::SystemEnv()}, model);
  ASSERT_FALSE(failures.empty());
  EXPECT_EQ(host.LastText(StatusOf::kPredict), std::string(steps::kPredictStoppedText));
  ASSERT_EQ(host.Messages().size(), 1u);
  const std::string message = host.Messages()[0];
  EXPECT_THAT(message, StartsWith(std::string(steps::kPredictFailureHeading)));
  EXPECT_THAT(message, HasSubstr(F + "EX.dat"));
  // The first ⑤ made no expanded record yet; the extracts were there before it.
  EXPECT_THAT(
      message,
      HasSubstr(
          "計算のファイルはどれも書き換えませんでした（あったものは前回のまま、なかったものは作りませんでした）"));
  EXPECT_THAT(message, Not(HasSubstr("頭を処理できませんでした")));
  EXPECT_FALSE(std::filesystem::exists(Path("UMAGOTOEXTHISWEEKN/" + S + "EX.dat")));

  // Without F's folder, F fails from its data (it has no entries): the horse is named, under a
  // heading of its own before the stale horses' heading, and the others are kept.
  std::filesystem::remove(Path("UMAGOTOEXTHISWEEKN/" + F + "EX.dat"));
  RecordingHost again;
  EXPECT_FALSE(steps::RunPrediction({common::RunStateFor(app_), again, common::SystemEnv()}, model).empty());
  EXPECT_EQ(again.LastText(StatusOf::kPredict), "計算は終わりましたが、1頭を処理できませんでした: " + F);
  ASSERT_EQ(again.Messages().size(), 1u);
  const std::string listed = again.Messages()[0];
  EXPECT_THAT(listed, StartsWith(std::string(steps::kPredictFailureHeading)));
  EXPECT_THAT(listed, HasSubstr(std::string(steps::kStaleDroppedHeading) + "\n" + S));
  const size_t failures_heading = listed.find("\n" + std::string(steps::kPredictFailuresListHeading) + "\n");
  EXPECT_NE(failures_heading, std::string::npos) << listed;
  EXPECT_LT(listed.find(F, failures_heading), listed.find(std::string(steps::kStaleDroppedHeading))) << listed;
  EXPECT_EQ(std::filesystem::file_size(Path("UMAGOTOEXTHISWEEKN/" + S + "EX.dat")), 2603u);
}

TEST(PredictionModel, AMissingModelIsAMessageNamingTheFile) {
  TempFolder folder("predict_model_");
  RecordingHost host;
  engine::ReferenceModel model;
  EXPECT_FALSE(steps::LoadPredictionModel({common::RunStateFor(folder.path()), host, common::SystemEnv()}, model).ok());
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_THAT(host.Messages()[0], StartsWith(std::string(steps::kModelLoadFailedMessage) + "\n"));
  EXPECT_THAT(host.Messages()[0], HasSubstr("OPTION1N/QA1SibaTotalData"));
}

TEST(PredictionModel, AMissingProgramFolderIsSaidBeforeTheModel) {
  TempFolder folder("predict_model_");
  const std::string missing = folder.path() + "/gone/";
  RecordingHost host;
  engine::ReferenceModel model;
  const common::Status status =
      steps::LoadPredictionModel({common::RunStateFor(missing), host, common::SystemEnv()}, model);
  EXPECT_FALSE(status.ok());
  EXPECT_THAT(status.ToString(), HasSubstr("プログラムフォルダ "));
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_THAT(host.Messages()[0], HasSubstr("プログラムフォルダ "));
  EXPECT_THAT(host.Messages()[0], ::testing::Not(HasSubstr("OPTION1N")));
}

}  // namespace
}  // namespace radadovur::testing
