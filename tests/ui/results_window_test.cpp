// Button ⑥ on the demo week: a new results window per click, its race list, the main window's
// texts around the pass and its buttons disabled while the pass runs.
#include "ui/results/results_window.h"
#include "support/quoted_values.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <functional>

#include "common/names.h"
#include "common/text_file.h"
#include "jvlink/null_jv_link.h"
#include "steps/gate.h"
#include "steps/results.h"
#include "steps/week_record.h"
#include "support/program_folder.h"
#include "support/qt_app.h"
#include "support/recording_host.h"
#include "support/run_cli.h"
#include "support/step_hold.h"
#include "support/stopped_run.h"
#include "support/window_close.h"
#include "ui/main/workflow_steps.h"
#include "ui/quiet_main_window.h"
#include "ui/results/grid_table.h"

namespace radadovur::ui {
namespace {

namespace fs = std::filesystem;

// The main window noting every Text5 it shows while a step runs and whether any workflow button
// could be clicked then.
class WatchingMainWindow : public testing::HeldMainWindow {
 public:
  using HeldMainWindow::HeldMainWindow;
  void SetStatus(steps::StatusOf slot, const std::string& text) override {
    HeldMainWindow::SetStatus(slot, text);
    if (slot != steps::StatusOf::kResults || !StepRunning()) return;
    text5_shown.push_back(text);
    for (auto* button : findChildren<QAbstractButton*>())
      if (button->window() == this && button->isEnabled())
        enabled_while_running.push_back(button->objectName().toStdString());
  }
  void Click(const char* name) {
    findChild<QAbstractButton*>(name)->click();
    WaitForStepEnd(std::string(name) + "'s step ended");
  }
  std::vector<std::string> text5_shown;
  std::vector<std::string> enabled_while_running;
};

// Runs `shown` when the widget it watches is shown.
class OnShow : public QObject {
 public:
  OnShow(QWidget& watched, std::function<void()> shown) : shown_(std::move(shown)) { watched.installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) shown_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> shown_;
};

std::vector<ResultsWindow*> OpenResultsWindows(QWidget& main_window) {
  std::vector<ResultsWindow*> open;
  for (auto* w : main_window.findChildren<ResultsWindow*>(Qt::FindDirectChildrenOnly))
    if (w->isVisible()) open.push_back(w);
  return open;
}

TEST(ResultsWindow, ButtonSixMakesANewWindowWithTheWeeksRaceList) {
  testing::QtApp();
  const auto base = fs::temp_directory_path() / ("rdv_results_window_" + std::to_string(::getpid()));
  fs::remove_all(base);
  const std::string dir = (base / "week").string() + "/";
  ::setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
  ASSERT_EQ(testing::RunCli("demo '" + dir + "' --state monday").exit_code, 0);
  for (const std::string step : {"startup", "download", "structure", "daybefore", "predict"})
    ASSERT_EQ(testing::RunCli(step + " '" + dir + "'").exit_code, 0) << step;

  jvlink::NullJvLink link;
  WatchingMainWindow window(common::SystemEnv(), dir, link);
  ConnectWorkflowSteps(window);
  window.findChild<QAbstractButton*>("Option1")->click();
  // The window is made and readied (its native window made) while the pass runs, held here at its
  // first race, and is the one shown at the pass's end, with that same native window.
  window.HoldNextStepAt([](const testing::HeldHost::Shown& shown) {
    return shown.slot == steps::StatusOf::kResults && shown.text.ends_with("R予想中");
  });
  window.findChild<QAbstractButton*>("Command8")->click();
  ASSERT_TRUE(window.hold().WaitReached("⑥ at its first race"));
  QPointer<ResultsWindow> readied;
  ASSERT_TRUE(testing::RunUntil(
      [&] {
        readied = window.findChild<ResultsWindow*>();
        return readied && readied->windowHandle();
      },
      "the results window readied while the pass runs"));
  EXPECT_FALSE(readied->isVisible());
  const WId native = readied->internalWinId();
  // The pass's end gives the main window its buttons and end text back before the new window is
  // shown: the two are drawn apart, neither holding the window's thread for the other.
  std::string text5_when_shown;
  bool button_back_when_shown = false;
  const OnShow on_show(*readied, [&] {
    text5_when_shown = window.findChild<QLineEdit*>("Text5")->text().toStdString();
    button_back_when_shown = window.findChild<QAbstractButton*>("Command8")->isEnabled();
  });
  window.hold().Release();
  ASSERT_TRUE(window.WaitForStepEnd("⑥ ended"));
  EXPECT_EQ(text5_when_shown, "予想･結果終了");
  EXPECT_TRUE(button_back_when_shown);

  auto open = OpenResultsWindows(window);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0], readied.data());
  EXPECT_EQ(open[0]->internalWinId(), native);
  ResultsWindow& results = *open[0];
  EXPECT_EQ(results.objectName(), "YOSOKEKKATHISWEEKNAZ");
  EXPECT_EQ(results.windowTitle().toStdString(), "予想･結果 Ver.2024.8.12A");
  EXPECT_TRUE(results.failures().empty()) << results.failures().items[0].ToString();
  EXPECT_TRUE(window.messages.empty()) << window.messages.front();

  // List1 holds one item per listed race, in the list file's order, each ending in its key.
  QListWidget* list1 = results.findChild<QListWidget*>("List1");
  ASSERT_EQ(list1, results.list1());
  const auto keys = testing::ReadQuotedValues(dir + "RACETHISWEEKN.dat");
  ASSERT_GT(keys.size(), 20u);
  ASSERT_EQ(static_cast<size_t>(list1->count()), keys.size());
  for (int i = 0; i < list1->count(); ++i)
    EXPECT_TRUE(list1->item(i)->text().toStdString().ends_with("R          " + keys[i])) << i;
  EXPECT_EQ(list1->item(0)->text().left(11),
            QString::fromStdString(keys[0].substr(0, 4)) + QString::fromUtf8("年") +
                QString::fromStdString(keys[0].substr(4, 2)) + QString::fromUtf8("月") +
                QString::fromStdString(keys[0].substr(6, 2)) + QString::fromUtf8("日"));

  // Text5: the start text first (shown once the gate let the pass run), then progress texts of
  // the races in their order (the window shows only some of them, at most 25 a second), the end
  // text; no workflow button could be clicked meanwhile; Option1 is cleared afterwards.
  ASSERT_GE(window.text5_shown.size(), 2u);
  EXPECT_EQ(window.text5_shown[0], "予想･結果を開始しました。しばらくお待ちください。。数分かかります。");
  size_t shown = 0;  // the race whose progress text showed last: they show in race order
  for (size_t y = 1; y + 1 < window.text5_shown.size(); ++y) {
    const std::string& text = window.text5_shown[y];
    while (shown < keys.size() &&
           !(text.starts_with(keys[shown].substr(0, 8)) && text.ends_with(keys[shown].substr(10, 2) + "R予想中")))
      ++shown;
    EXPECT_LT(shown, keys.size()) << "text " << y << ": " << text;
  }
  EXPECT_TRUE(window.enabled_while_running.empty()) << window.enabled_while_running.front();
  EXPECT_EQ(window.findChild<QLineEdit*>("Text5")->text().toStdString(), "予想･結果終了");
  EXPECT_FALSE(window.findChild<QAbstractButton*>("Option1")->isChecked());
  EXPECT_TRUE(window.findChild<QAbstractButton*>("Command8")->isEnabled());

  results.resize(results.width(), 420);
  EXPECT_TRUE(testing::SaveScreenshot(results, "YOSOKEKKATHISWEEKNAZ"));

  // A second click makes a new window that replaces the first; a step that fails is counted in
  // Text5 and listed in a message.
  const int races = list1->count();
  QPointer<ResultsWindow> first = &results;
  fs::remove(dir + std::string(common::names::kCodeTableFile));
  window.Click("Command8");
  open = OpenResultsWindows(window);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_NE(open[0], first.data());
  EXPECT_EQ(open[0]->list1()->count(), races);
  EXPECT_EQ(open[0]->failures().items.size(), 1u);
  EXPECT_EQ(window.findChild<QLineEdit*>("Text5")->text().toStdString(), "予想･結果で 1 件の処理に失敗しました。");
  ASSERT_EQ(window.messages.size(), 2u);  // the code table's own message, then the failure list
  EXPECT_TRUE(window.messages[1].starts_with("予想･結果で次の処理ができませんでした。\n")) << window.messages[1];
  EXPECT_NE(window.messages[1].find("CodeTable.csv"), std::string::npos);

  for (auto* w : open) w->close();

  // A code table that is there but cannot be used: refused before anything is written, named in
  // one message, and no window opens.
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir + std::string(common::names::kCodeTableFile), "").ok());
  const size_t told = window.messages.size();
  window.Click("Command8");
  EXPECT_TRUE(OpenResultsWindows(window).empty());
  ASSERT_EQ(window.messages.size(), told + 1);
  EXPECT_NE(window.messages.back().find("CodeTable.csv は空です（0 バイト）"), std::string::npos)
      << window.messages.back();
  EXPECT_EQ(window.findChild<QLineEdit*>("Text5")->text().toStdString(), "予想･結果は行いませんでした。");
  fs::remove(dir + std::string(common::names::kCodeTableFile));

  // Closing the main window while the pass runs, answered Yes in the real box: the pass stops
  // before its next race, shows no failure list, opens no window, Text5 says to run ⑥ again, ⑥
  // is not finished, every other file is as the pass found it, and the main window closes. The
  // pass is held at its third race's text until the question has been answered. ⑥ run again
  // then leaves what it leaves when nothing stops it.
  window.show();
  const size_t messages = window.messages.size();
  const testing::FolderFiles before = testing::FilesOf(dir);
  const testing::FolderFiles uninterrupted =
      testing::UninterruptedRun(dir, (base / "uninterrupted").string() + "/", "results");
  const std::string third = keys[2];
  window.HoldNextStepAt([&](const testing::HeldHost::Shown& shown) {
    return shown.slot == steps::StatusOf::kResults && shown.text.ends_with(third.substr(10, 2) + "R予想中") &&
           shown.text.starts_with(third.substr(0, 8));
  });
  window.findChild<QAbstractButton*>("Command8")->click();
  ASSERT_TRUE(window.hold().WaitReached("⑥ at its third race"));
  testing::CloseAsTheUserDoes(window);
  ASSERT_TRUE(testing::RunUntil([] { return testing::OpenBox() != nullptr; }, "the question"));
  const std::string asked = testing::OpenBox()->text().toStdString();
  testing::OpenBox()->button(QMessageBox::Yes)->click();
  window.hold().Release();
  ASSERT_TRUE(window.WaitForStepEnd("⑥ ended after the close"));
  QApplication::processEvents();
  EXPECT_EQ(asked, "処理中です。中止しますか？");
  EXPECT_TRUE(OpenResultsWindows(window).empty());
  EXPECT_EQ(window.findChild<ResultsWindow*>(), nullptr);  // nor one readied while the pass ran
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.findChild<QLineEdit*>("Text5")->text().toStdString(),
            "予想･結果を中止しました。⑥予想･結果をもう一度実行して下さい。");
  ASSERT_EQ(window.messages.size(), messages + 1);  // the missing code table's own message only
  EXPECT_NE(window.messages.back().find("CodeTable.csv"), std::string::npos);
  steps::WeekRecord record;
  ASSERT_TRUE(steps::ReadWeekRecord(common::SystemEnv(), dir, record).ok());
  EXPECT_FALSE(record.Finished(steps::WeekStep::kResults));
  EXPECT_EQ(testing::Differences(testing::BesidesTheRecord(before), testing::BesidesTheRecord(testing::FilesOf(dir))),
            "");
  (void)testing::RunCli("results '" + dir + "'");  // fails as before for the missing code table
  EXPECT_EQ(testing::Differences(uninterrupted, testing::FilesOf(dir)), "");
  fs::remove_all(base);
}

// The end of ⑥ hands the window's thread back in short pieces: a new results window makes no
// grid; a tab's grids are made when the tab is first shown, the first tab's also when the window is
// loaded, readied or shown, and the others' once it has been drawn, a tab at a time; each grid in
// its place on its tab. The tabs are drawn a moment after the race list, and every part of the
// window is drawn in the end.
TEST(ResultsWindow, MakesTheGridsOfTheTabsNotShownOnceItHasBeenDrawn) {
  testing::QtApp();
  const auto made = [](const ResultsWindow& results, const char* name) {
    return results.findChild<GridTable*>(name) != nullptr;
  };
  {
    ResultsWindow results;
    for (const char* later : {"HAITOGrid1", "RACEDETAILGrid1", "RACEDETAILGrid2", "UMARENGrid1", "UMATANGrid2",
                              "SANRENGrid3", "SANTANGrid4"})
      EXPECT_FALSE(made(results, later)) << later;
    results.tabs()->setCurrentIndex(3);
    EXPECT_TRUE(made(results, "SANRENGrid3") && made(results, "SANTANGrid4"));
    EXPECT_FALSE(made(results, "UMARENGrid1") || made(results, "HAITOGrid1"));
    results.tabs()->setCurrentIndex(0);
    EXPECT_TRUE(made(results, "HAITOGrid1") && made(results, "RACEDETAILGrid1"));
  }
  {
    ResultsWindow results;
    results.Prepare();  // its first piece makes the first tab's grids
    EXPECT_TRUE(made(results, "HAITOGrid1") && made(results, "RACEDETAILGrid1"));
  }
  ResultsWindow results;
  results.show();
  EXPECT_TRUE(made(results, "HAITOGrid1") && made(results, "RACEDETAILGrid1"));
  EXPECT_FALSE(results.tabs()->updatesEnabled());  // drawn a moment after the race list
  const auto all_drawn = [&results] {
    for (const QWidget* part : results.findChildren<QWidget*>())
      if (!part->updatesEnabled()) return false;
    return true;
  };
  ASSERT_TRUE(testing::RunUntil(
      [&] {
        return all_drawn() && made(results, "RACEDETAILGrid2") && made(results, "UMARENGrid1") &&
               made(results, "SANTANGrid4");
      },
      "every part drawn and the other tabs' grids made once the window was drawn"));
  // Each grid where the window always had it: its tab's box, its place and its share of the width.
  struct Place {
    int tab, item;
    const char* name;
    int stretch;
  };
  for (const Place& at :
       {Place{0, 0, "HAITOGrid1", 0}, Place{0, 3, "RACEDETAILGrid1", 1}, Place{1, 1, "RACEDETAILGrid2", 1},
        Place{2, 0, "UMARENGrid1", 2}, Place{2, 1, "UMATANGrid2", 3}, Place{3, 0, "SANRENGrid3", 2},
        Place{3, 1, "SANTANGrid4", 3}}) {
    SCOPED_TRACE(at.name);
    auto* layout = qobject_cast<QBoxLayout*>(results.tabs()->widget(at.tab)->layout());
    ASSERT_NE(layout, nullptr);
    ASSERT_GT(layout->count(), at.item);
    EXPECT_EQ(layout->itemAt(at.item)->widget()->objectName().toStdString(), at.name);
    EXPECT_EQ(layout->stretch(at.item), at.stretch);
  }
}

// The main window with its real boxes, a step's and the window's own.
class BoxMainWindow : public MainWindow {
 public:
  using MainWindow::MainWindow;

 protected:
  void EndProgram() override {}
};

// A step's host that notes whether its gate took the folder's lock itself.
class HoldingHost : public testing::RecordingHost {
 public:
  void HoldingFolder() override { holding = true; }
  bool holding = false;
};

// A race chosen in a results window holds the folder with a run state of its own: a step whose
// gate comes while that hold lasts (here while the choice's refusal is up) never takes the
// window's hold for its own: its gate holds the folder itself, or is refused.
TEST(ResultsWindow, AStepNeverRunsOnTheHoldOfARaceChosenInTheWindow) {
  testing::QtApp();
  testing::ProgramFolder folder;
  jvlink::NullJvLink link;
  BoxMainWindow main(common::SystemEnv(), folder.app_path(), link);
  main.show();
  ResultsWindow results;
  ResultsPassLoad pass;
  pass.list1 = {"2024年08月03日01札幌01回01日01R          202408030101"};
  results.Load(common::SystemEnv(), main.State(), main, std::move(pass));
  results.show();

  testing::StepHold before_gate;
  std::atomic<bool> gate_done = false, admitted = false, holding = false;
  main.StartStep([&](steps::StepHost&, const common::Env& env) {
    before_gate.Reach();
    HoldingHost host;
    steps::StepGate gate({main.State(), host, env}, "テストの処理");
    admitted = gate.Admit();
    holding = host.holding;
    gate_done = true;
  });
  ASSERT_TRUE(before_gate.WaitReached("the step before its gate"));
  std::string told;
  const testing::AnswerWhenUp answer(QMessageBox::Ok, told, [&] {
    before_gate.Release();  // the step's gate runs while the choice's refusal is up
    testing::RunUntil([&] { return gate_done.load(); }, "the step's gate");
  });
  results.list1()->setCurrentRow(0);  // refused: ⑥ left no files of the race
  ASSERT_TRUE(testing::RunUntil([&] { return !main.StepRunning() && !told.empty(); }, "the step ended"));
  EXPECT_TRUE(admitted);
  EXPECT_TRUE(holding) << "the step ran on the results window's hold of the folder";
}

}  // namespace
}  // namespace radadovur::ui
