// Buttons ① and ② (with and without the cancellation option) of the main window on the demo
// week: the same store as the command line.
#include "ui/main/workflow_steps.h"
#include "support/quoted_values.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <filesystem>

#include "common/names.h"
#include "common/text_file.h"
#include "jvlink/replay_jv_link.h"
#include "steps/structure.h"
#include "steps/week_record.h"
#include "store/store_files.h"
#include "support/data_names.h"
#include "support/folder_snapshot.h"
#include "support/held_run.h"
#include "support/loop_deadline.h"
#include "support/qt_app.h"
#include "support/run_cli.h"
#include "support/step_hold.h"
#include "support/stopped_run.h"
#include "support/window_close.h"
#include "ui/main/main_window.h"
#include "ui/quiet_main_window.h"
#include "ui/stop_on_close.h"

namespace radadovur::ui {
namespace {

using RecordingWindow = testing::HeldMainWindow;

// Clicks a button of `window` (the main window or one of its windows) and runs the event loop
// until the step it started, if any, has ended.
void Click(QWidget& window, const char* button, testing::QuietMainWindow& main) {
  window.findChild<QAbstractButton*>(button)->click();
  main.WaitForStepEnd(std::string(button) + "'s step ended");
}

TEST(WorkflowSteps, ButtonsOneAndTwoBuildTheSameStoreAsTheCommandLine) {
  testing::QtApp();
  const auto base = std::filesystem::temp_directory_path() / ("rdv_steps_" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  const std::string window_dir = (base / "window").string() + "/";
  const std::string cli_dir = (base / "cli").string() + "/";
  ::setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
  for (const auto& dir : {window_dir, cli_dir})
    ASSERT_EQ(testing::RunCli("demo '" + dir + "' --state monday").exit_code, 0);
  for (const std::string step : {"startup", "download", "structure"})
    ASSERT_EQ(testing::RunCli(step + " '" + cli_dir + "'").exit_code, 0) << step;

  jvlink::ReplayJvLink link(common::SystemEnv(), window_dir + "JVDATA");
  RecordingWindow window(common::SystemEnv(), window_dir, link);
  ConnectWorkflowSteps(window);
  window.Load(std::chrono::year_month_day{std::chrono::year(2024), std::chrono::month(8), std::chrono::day(5)});
  ASSERT_TRUE(window.WaitForStepEnd("the start-up ended"));
  Click(window, "Command2", window);  // the progress dialog closes by itself
  EXPECT_EQ(window.findChild<QLineEdit*>("Text1")->text().toStdString(), "今週開催取得終了");
  EXPECT_EQ(window.State().DownloadCount, 11);
  Click(window, "Command4", window);
  EXPECT_EQ(window.findChild<QLineEdit*>("Text4")->text().toStdString(), "構造体処理終了  1030");
  EXPECT_TRUE(window.messages.empty()) << window.messages.front();

  for (std::string_view name :
       {common::names::kRaThisWeek, common::names::kSeThisWeek, common::names::kKsThisWeek, common::names::kRaNew,
        common::names::kSeNew, common::names::kUmNew, common::names::kKettoNumList, common::names::kDamNumList}) {
    const auto from_window = common::ReadWholeFile(common::SystemEnv(), window_dir + std::string(name));
    ASSERT_TRUE(from_window.ok()) << from_window.status().ToString();
    EXPECT_EQ(*from_window, *common::ReadWholeFile(common::SystemEnv(), cli_dir + std::string(name))) << name;
  }
  const std::string first_horse =
      testing::ReadQuotedValues(cli_dir + std::string(common::names::kKettoNumList)).front();
  EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(),
                                   window_dir + ::radadovur::testing::NameOf(store::UmagotoFileName, first_horse)),
            *common::ReadWholeFile(common::SystemEnv(),
                                   cli_dir + ::radadovur::testing::NameOf(store::UmagotoFileName, first_horse)));

  // With Option1, ② is followed by the cancellation window, as structure --cancel.
  const testing::CliResult cli_cancel = testing::RunCli("structure '" + cli_dir + "' --cancel");
  ASSERT_EQ(cli_cancel.exit_code, 0);
  window.findChild<QAbstractButton*>("Option1")->click();
  Click(window, "Command4", window);
  QWidget* cancellation = window.findChild<QWidget*>("CHUSIRIALTIME");
  ASSERT_NE(cancellation, nullptr);
  EXPECT_TRUE(cancellation->isVisible());
  EXPECT_EQ(cancellation->findChild<QLineEdit*>("Text1")->text().toStdString(),
            "中止処理終了コマンドボタンはソフトを完全に終了する時まではクリックしないで下さい。");
  // Both say which race and how many runners the cancellation took out, in the same words.
  const std::string taken = "中止で除いたもの: レース 1 件（2024年08月03日 札幌 12R）、出走馬 19 頭";
  const struct {
    const char* front;
    std::string shown, expected;
  } lines[] = {
      {"the cancellation window's Text2", cancellation->findChild<QLineEdit*>("Text2")->text().toStdString(), taken},
      {"structure --cancel", cli_cancel.out, "\n中止処理: " + taken + "\n中止処理: 中止処理終了\n"}};
  for (const auto& line : lines) EXPECT_NE(line.shown.find(line.expected), std::string::npos) << line.front;
  EXPECT_TRUE(window.messages.empty()) << window.messages.front();
  for (std::string_view name :
       {common::names::kRaNew, common::names::kRaNewD, common::names::kSeNew, common::names::kSeNewD,
        common::names::kRaRealtime, common::names::kSeRealtime, common::names::kHrRealtime}) {
    EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(), window_dir + std::string(name)),
              *common::ReadWholeFile(common::SystemEnv(), cli_dir + std::string(name)))
        << name;
  }
  for (const auto& horse : testing::ReadQuotedValues(cli_dir + std::string(common::names::kKettoNumList)))
    ASSERT_EQ(*common::ReadWholeFile(common::SystemEnv(),
                                     window_dir + ::radadovur::testing::NameOf(store::UmagotoFileName, horse)),
              *common::ReadWholeFile(common::SystemEnv(),
                                     cli_dir + ::radadovur::testing::NameOf(store::UmagotoFileName, horse)))
        << horse;
  std::filesystem::remove_all(base);
}

// The odds buttons on the demo week after ② give the command line's odds files and matrices.
// A step refused because a step before it has not run changes nothing and opens no window of its
// own: its message says what to run first.
TEST(WorkflowSteps, RefusedStepsOpenNoWindowOfTheirOwn) {
  testing::QtApp();
  const auto base = std::filesystem::temp_directory_path() / ("rdv_refused_" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  const std::string dir = (base / "week").string() + "/";
  ::setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
  ASSERT_EQ(testing::RunCli("demo '" + dir + "' --state monday").exit_code, 0);
  ASSERT_EQ(testing::RunCli("startup '" + dir + "'").exit_code, 0);
  jvlink::ReplayJvLink link(common::SystemEnv(), dir + "JVDATA");
  RecordingWindow window(common::SystemEnv(), dir, link);
  ConnectWorkflowSteps(window);
  const auto windows_named = [&](const char* name) {
    int n = 0;
    for (QWidget* w : window.findChildren<QWidget*>(name))
      if (w->isWindow()) ++n;
    return n;
  };

  window.findChild<QAbstractButton*>("Option1")->click();
  Click(window, "Command4", window);  // ② before ①
  // One message for one click: a refused ② starts no cancellation, which would refuse too.
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_NE(window.messages[0].find("先に①今週開催取得を実行して下さい。"), std::string::npos) << window.messages[0];
  EXPECT_EQ(windows_named("KOUZOUTAIAZ"), 0);
  EXPECT_EQ(windows_named("CHUSIRIALTIME"), 0);
  EXPECT_EQ(window.findChild<QLineEdit*>("Text4")->text().toStdString().find("構造体処理終了"), std::string::npos);

  // ⑥ on a folder where ① never ran sends the user to ①, the earliest step.
  Click(window, "Command8", window);
  ASSERT_EQ(window.messages.size(), 2u);
  EXPECT_NE(window.messages[1].find("先に①今週開催取得を実行して下さい。"), std::string::npos) << window.messages[1];
  EXPECT_EQ(windows_named("YOSOKEKKATHISWEEKNAZ"), 0);
  EXPECT_EQ(window.findChild<QLineEdit*>("Text5")->text().toStdString(), "予想･結果は行いませんでした。");
  EXPECT_FALSE(std::filesystem::exists(dir + "RATHISWEEKNNEW.dat"));

  std::filesystem::remove_all(base);
}

// A button while a command-line step runs on the folder: refused at once with the busy message,
// no window of its own; the command line's step then finishes as it would alone.
TEST(WorkflowSteps, AButtonWhileACommandLineStepRunsIsRefused) {
  testing::QtApp();
  const auto base = std::filesystem::temp_directory_path() / ("rdv_busy_ui_" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  const std::string dir = (base / "week").string() + "/";
  const std::string alone = (base / "alone").string() + "/";
  ::setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
  ASSERT_EQ(testing::RunCli("demo '" + dir + "' --state monday").exit_code, 0);
  for (const std::string step : {"startup", "download"})
    ASSERT_EQ(testing::RunCli(step + " '" + dir + "'").exit_code, 0);
  std::filesystem::copy(dir, alone, std::filesystem::copy_options::recursive);
  jvlink::ReplayJvLink link(common::SystemEnv(), dir + "JVDATA");
  RecordingWindow window(common::SystemEnv(), dir, link);
  ConnectWorkflowSteps(window);

  testing::HeldRun structure((base / "hold.fifo").string(), "structure '" + dir + "'");
  ASSERT_TRUE(structure.Held()) << structure.Failure();
  const auto before = testing::Snapshot(dir);
  window.findChild<QAbstractButton*>("Option1")->click();
  // ② (with the cancellation), ⑥, ①, the odds matrices of both kinds, the past results and the
  // hit list: the refusal before any text of the step (no start text shown, even for a moment).
  for (const char* button : {"Command4", "Command8", "Command2", "Command7", "Command13", "Command11", "Command15"}) {
    window.messages.clear();
    window.statuses.clear();
    Click(window, button, window);
    ASSERT_EQ(window.messages.size(), 1u) << button;
    EXPECT_NE(window.messages[0].find("では別の処理が実行中です（コマンドラインの「構造体処理」"), std::string::npos)
        << window.messages[0];
    for (const std::string& text : window.statuses)
      EXPECT_EQ(text.find("開始"), std::string::npos) << button << ": " << text;
  }
  for (const char* name :
       {"KOUZOUTAIAZ", "CHUSIRIALTIME", "YOSOKEKKATHISWEEKNAZ", "VELTRANODDSN", "KakoSeisekiAZ", "TekichuListAZ"})
    EXPECT_EQ(window.findChild<QWidget*>(name), nullptr) << name;
  EXPECT_EQ(testing::Snapshot(dir), before);
  const auto finished = structure.Release();
  EXPECT_EQ(finished.exit_code, 0) << finished.out;

  ASSERT_EQ(testing::RunCli("structure '" + alone + "'").exit_code, 0);
  EXPECT_EQ(testing::Snapshot(dir), testing::Snapshot(alone));
  std::filesystem::remove_all(base);
}

// Yes to the close's question during ① stops the download as its キャンセル button does: not
// finished, no store file written. During ② (which runs to its decision and stops there, keeping
// nothing) neither the structure window nor the cancellation opens: no step window is left once
// the main window has gone. Each step is held at its start text until the question has been
// answered.
TEST(WorkflowSteps, YesToTheCloseStopsOneAndOpensNoWindowOfTwo) {
  testing::QtApp();
  const auto base = std::filesystem::temp_directory_path() / ("rdv_close_yes_" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  const std::string dir = (base / "week").string() + "/";
  ::setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
  ASSERT_EQ(testing::RunCli("demo '" + dir + "' --state monday").exit_code, 0);
  ASSERT_EQ(testing::RunCli("startup '" + dir + "'").exit_code, 0);
  jvlink::ReplayJvLink link(common::SystemEnv(), dir + "JVDATA");
  RecordingWindow window(common::SystemEnv(), dir, link);
  ConnectWorkflowSteps(window);
  const auto open_windows = [&](const char* name) {
    int n = 0;
    for (QWidget* w : window.findChildren<QWidget*>(name))
      if (w->isWindow() && w->isVisible()) ++n;
    return n;
  };
  // Holds the next step at `text`, closes the window as the user does there and answers Yes.
  const auto close_at = [&](const std::string& text, const char* button) {
    window.HoldNextStepAt([text](const testing::HeldHost::Shown& shown) { return shown.text == text; });
    window.findChild<QAbstractButton*>(button)->click();
    ASSERT_TRUE(window.hold().WaitReached(text));
    testing::CloseAsTheUserDoes(window);
    ASSERT_TRUE(testing::RunUntil(
        [] { return testing::OpenBox() && testing::OpenBox()->text().toStdString() == kStopQuestion; },
        "the question"));
    testing::OpenBox()->button(QMessageBox::Yes)->click();
    window.hold().Release();
    ASSERT_TRUE(window.WaitForStepEnd("the step ended after the close"));
    QApplication::processEvents();
  };

  window.show();
  close_at("今週開催取得開始しました。しばらくお待ち下さい。。。。。", "Command2");
  // The folder's first download: there are no files of a download before it to keep.
  EXPECT_EQ(window.findChild<QLineEdit*>("Text1")->text().toStdString(),
            "今週開催取得を取り消しました。前の取得がないため、ファイルは作りませんでした。");
  EXPECT_FALSE(std::filesystem::exists(dir + std::string(common::names::kRaThisWeek)));
  steps::WeekRecord record;
  ASSERT_TRUE(steps::ReadWeekRecord(common::SystemEnv(), dir, record).ok());
  EXPECT_FALSE(record.Finished(steps::WeekStep::kDownload));
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.messages.empty()) << window.messages.front();

  ASSERT_EQ(testing::RunCli("download '" + dir + "'").exit_code, 0);
  window.show();
  window.findChild<QAbstractButton*>("Option1")->click();
  close_at(std::string(steps::kStructureStartText), "Command4");
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(open_windows("KOUZOUTAIAZ"), 0);
  EXPECT_EQ(open_windows("CHUSIRIALTIME"), 0);
  ASSERT_TRUE(steps::ReadWeekRecord(common::SystemEnv(), dir, record).ok());
  EXPECT_FALSE(record.Finished(steps::WeekStep::kStructure));  // ② stopped at its decision: nothing kept
  EXPECT_FALSE(std::filesystem::exists(dir + std::string(common::names::kRaRealtime)));  // no cancellation ran

  // Yes once ② has finished and the cancellation follows: neither window opens either.
  window.show();
  ASSERT_TRUE(window.findChild<QAbstractButton*>("Option1")->isChecked());
  close_at(std::string(steps::kStructureWindowText), "Command4");
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(open_windows("KOUZOUTAIAZ"), 0);
  EXPECT_EQ(open_windows("CHUSIRIALTIME"), 0);
  std::filesystem::remove_all(base);
}

// Closing the main window while ①'s download dialog is up (the download held at its first file),
// two or five times: one question, and the window and the dialog stay while it is open. No: the
// download runs to its end and leaves what ① leaves when nothing stops it. Yes: it stops as the
// dialog's キャンセル does, every file of the folder (the store and the week's record too) stays
// as it was, and the window closes; ① clicked again then leaves what an uninterrupted ① leaves.
TEST(WorkflowSteps, ClosesDuringTheDownloadDialogOfOneAskOnce) {
  testing::QtApp();
  const auto base = std::filesystem::temp_directory_path() / ("rdv_close_dialog_" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  const std::string dir = (base / "week").string() + "/";
  const std::string copy = (base / "uninterrupted").string() + "/";
  ::setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
  ASSERT_EQ(testing::RunCli("demo '" + dir + "' --state monday").exit_code, 0);
  ASSERT_EQ(testing::RunCli("startup '" + dir + "'").exit_code, 0);
  for (const auto& [answer, closes] : {std::pair{QMessageBox::No, 2}, std::pair{QMessageBox::Yes, 5}}) {
    const bool yes = answer == QMessageBox::Yes;
    SCOPED_TRACE(std::string(yes ? "Yes, " : "No, ") + std::to_string(closes) + " closes");
    const testing::FolderFiles before = testing::FilesOf(dir);
    const testing::FolderFiles uninterrupted = testing::UninterruptedRun(dir, copy, "download");
    jvlink::ReplayJvLink link(common::SystemEnv(), dir + "JVDATA");  // a new instance downloads every file again
    RecordingWindow window(common::SystemEnv(), dir, link);
    ConnectWorkflowSteps(window);
    window.show();
    const testing::BoxesShown questions{std::string(kStopQuestion)};
    window.HoldNextStepAt(
        [](const testing::HeldHost::Shown& shown) { return shown.bar == steps::ProgressOf::kDownload; });
    window.findChild<QAbstractButton*>("Command2")->click();
    ASSERT_TRUE(window.hold().WaitReached("① at its first downloaded file"));
    const auto dialog = [&window] { return window.findChild<QDialog*>("VLTF2THISWEEKNAZ"); };
    ASSERT_TRUE(testing::RunUntil([&] { return dialog() && dialog()->isVisible(); }, "the download dialog"));
    testing::CloseAsTheUserDoes(window);
    ASSERT_TRUE(testing::RunUntil(
        [] { return testing::OpenBox() && testing::OpenBox()->text().toStdString() == kStopQuestion; },
        "the question"));
    QMessageBox* question = testing::OpenBox();
    for (int k = 1; k < closes; ++k) testing::CloseAsTheUserDoes(window, testing::CloseDelivery::kNow);
    EXPECT_TRUE(window.isVisible() && dialog() && dialog()->isVisible());
    question->button(answer)->click();
    window.hold().Release();
    ASSERT_TRUE(window.WaitForStepEnd("① ended after the close"));
    QApplication::processEvents();
    EXPECT_EQ(questions.count, 1);
    EXPECT_EQ(window.isVisible(), !yes);
    if (yes) {
      EXPECT_EQ(window.findChild<QLineEdit*>("Text1")->text().toStdString(),
                "今週開催取得を取り消しました。ファイルは前の取得のままです。");
      EXPECT_EQ(testing::Differences(before, testing::FilesOf(dir)), "");
      Click(window, "Command2", window);  // again, with nothing to stop it
    }
    EXPECT_EQ(window.findChild<QLineEdit*>("Text1")->text().toStdString(), "今週開催取得終了");
    EXPECT_EQ(testing::Differences(uninterrupted, testing::FilesOf(dir)), "");
    EXPECT_TRUE(window.messages.empty()) << window.messages.front();
  }
  std::filesystem::remove_all(base);
}

TEST(WorkflowSteps, OddsWindowsWriteWhatTheCommandLineWrites) {
  testing::QtApp();
  const auto base = std::filesystem::temp_directory_path() / ("rdv_odds_steps_" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  const std::string window_dir = (base / "window").string() + "/";
  const std::string cli_dir = (base / "cli").string() + "/";
  ::setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
  for (const auto& dir : {window_dir, cli_dir}) {
    ASSERT_EQ(testing::RunCli("demo '" + dir + "' --state monday").exit_code, 0);
    for (const std::string step : {"startup", "download", "structure"})
      ASSERT_EQ(testing::RunCli(step + " '" + dir + "'").exit_code, 0) << step;
  }
  ASSERT_EQ(testing::RunCli("odds '" + cli_dir + "'").exit_code, 0);
  ASSERT_EQ(testing::RunCli("matrices '" + cli_dir + "'").exit_code, 0);

  jvlink::ReplayJvLink link(common::SystemEnv(), window_dir + "JVDATA");
  RecordingWindow window(common::SystemEnv(), window_dir, link);
  ConnectWorkflowSteps(window);
  window.Load(std::chrono::year_month_day{std::chrono::year(2024), std::chrono::month(8), std::chrono::day(5)});
  ASSERT_TRUE(window.WaitForStepEnd("the start-up ended"));
  Click(window, "Command3", window);
  auto* odds = window.findChild<QWidget*>("VLTFOTHISWEEKNAZ");
  ASSERT_TRUE(odds);
  Click(*odds, "Command2", window);  // the window's progress dialog closes by itself
  Click(*odds, "Command3", window);
  EXPECT_EQ(odds->findChild<QLineEdit*>("Text1")->text().toStdString(), "3連単オッズ取得完了");
  Click(window, "Command7", window);
  EXPECT_EQ(window.findChild<QLineEdit*>("Text2")->text().toStdString(), "今週のオッズ処理終了");
  EXPECT_TRUE(window.findChild<QWidget*>("VELTRANODDSN"));
  EXPECT_TRUE(window.messages.empty()) << window.messages.front();
  for (std::string_view name :
       {common::names::kO2ThisWeek, common::names::kO4ThisWeek, common::names::kO5ThisWeek, common::names::kO6ThisWeek})
    EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(), window_dir + std::string(name)),
              *common::ReadWholeFile(common::SystemEnv(), cli_dir + std::string(name)))
        << name;
  size_t matrices = 0;
  for (const auto& e : std::filesystem::directory_iterator(cli_dir + "KAIME")) {
    const std::string name = e.path().filename().string();
    EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), window_dir + "KAIME/" + name),
              common::ReadWholeFile(common::SystemEnv(), e.path().string()))
        << name;
    ++matrices;
  }
  EXPECT_EQ(matrices, 288u);

  // The realtime menu's odds, then "Ⅳ　速報処理(一括）".
  Click(window, "Command12", window);
  auto* menu = window.findChild<QWidget*>("VLTP2RIALTIME");
  ASSERT_TRUE(menu);
  Click(*menu, "Command1", window);
  EXPECT_GT(std::filesystem::file_size(window_dir + std::string(common::names::kO6Realtime)), 0u);
  window.findChild<QWidget*>("VELTRANODDSN")->close();
  Click(window, "Command13", window);
  EXPECT_EQ(window.findChild<QLineEdit*>("Text3")->text().toStdString(), "速報オッズ処理終了");
  EXPECT_EQ(window.State().OddsSource, 1);
  EXPECT_TRUE(window.messages.empty()) << window.messages.front();
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace radadovur::ui
