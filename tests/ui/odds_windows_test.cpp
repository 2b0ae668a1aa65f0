#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "common/names.h"
#include "common/text_file.h"
#include "jvlink/null_jv_link.h"
#include "steps/realtime_results.h"
#include "support/folder_free.h"
#include "support/loop_deadline.h"
#include "support/odds_record.h"
#include "support/qt_app.h"
#include "support/recording_host.h"
#include "support/scripted_jv_link.h"
#include "support/step_hold.h"
#include "support/stopped_run.h"
#include "support/temp_folder.h"
#include "support/week_record.h"
#include "support/window_close.h"
#include "ui/main/workflow_steps.h"
#include "ui/odds/odds_matrix_window.h"
#include "ui/odds/odds_window.h"
#include "ui/odds/realtime_menu_window.h"
#include "ui/odds/realtime_results_window.h"
#include "ui/qt_japanese.h"
#include "ui/quiet_main_window.h"
#include "ui/stop_on_close.h"

namespace radadovur::testing {
namespace {

namespace names = common::names;

// A window of its own step host with its message boxes recorded instead of shown (its steps'
// too; a step's question is still shown).
template <typename Window>
class Quiet : public Window {
 public:
  using Window::Window;
  void Message(const std::string& text) override { messages.push_back(text); }
  void FailureMessage(const common::FailureReport& report) override { Message(report.Text()); }
  void OpenBox(const ui::StepBox& box, std::function<void(bool)> answered) override {
    if (box.kind == ui::StepBox::Kind::kQuestion) return Window::OpenBox(box, std::move(answered));
    Message(box.kind == ui::StepBox::Kind::kFailures ? box.report.Text() : box.text);
    answered(false);
  }
  // Clicks a button and runs the event loop until the window's step has ended.
  void ClickAndWait(const char* name) {
    this->template findChild<QPushButton*>(name)->click();
    RunUntil([this] { return !this->StepRunning(); }, std::string(name) + "'s step ended");
  }
  std::vector<std::string> messages;
};

QString Text(QWidget& window, const char* name) { return window.findChild<QLineEdit*>(name)->text(); }
QPushButton* Button(QWidget& window, const char* name) { return window.findChild<QPushButton*>(name); }
bool QuestionUp() { return OpenBox() && OpenBox()->text().toStdString() == ui::kStopQuestion; }

// A scripted JV-Link whose download is held at its first status, the progress dialog open.
class HeldDownloadJvLink : public ScriptedJvLink {
 public:
  explicit HeldDownloadJvLink(StepHold& hold) : hold_(hold) {}
  int32_t JVStatus() override {
    if (!held_) {
      held_ = true;
      hold_.Reach();
    }
    return ScriptedJvLink::JVStatus();
  }

 private:
  StepHold& hold_;
  bool held_ = false;
};

class OddsWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { QtApp(); }
  TempFolder folder_{"rdv_odds_windows"};
  common::RunState state_ = common::RunStateFor(folder_.path());
};

TEST_F(OddsWindowsTest, TheOddsWindowFetchesWithItsOwnJvLinkAndShowsTheEndText) {
  auto link = std::make_unique<ScriptedJvLink>();
  ScriptedJvLink& jv = *link;
  jv.opens = {{0, 1, 1}};  // one file to download first: the window's own progress dialog
  jv.statuses = {1};
  const std::string o2 = OddsRecordBuilder(jvdata::RecordType::O2, "2024080305020101").Build();
  const std::string o6 = OddsRecordBuilder(jvdata::RecordType::O6, "2024080305020101").Build();
  jv.reads = {ScriptedJvLink::Record(o2), ScriptedJvLink::Record(o6)};
  Quiet<ui::OddsWindow> window(common::SystemEnv(), state_, std::move(link));
  EXPECT_EQ(window.objectName(), "VLTFOTHISWEEKNAZ");
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("今週のオッズ Ver.2024.8.12A"));
  EXPECT_EQ(Button(window, "Command1")->text(), QString::fromUtf8("設定ＯＤＤＳ"));
  EXPECT_EQ(Button(window, "Command2")->text(), QString::fromUtf8("今週のオッズ"));
  EXPECT_EQ(Button(window, "Command3")->text(), QString::fromUtf8("今週の3連単"));
  window.show();
  state_.OddsSource = 1;
  window.ClickAndWait("Command2");
  EXPECT_EQ(Text(window, "Text1"), QString::fromUtf8("オッズ取得完了"));
  EXPECT_EQ(window.DownloadState().DownloadCount, 1);
  EXPECT_EQ(state_.OddsSource, 0);
  EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(), folder_.app_path() + std::string(names::kO2ThisWeek)), o2);
  EXPECT_TRUE(window.messages.empty());
  EXPECT_TRUE(Button(window, "Command3")->isEnabled());
  EXPECT_TRUE(SaveScreenshot(window, "VLTFOTHISWEEKNAZ"));
  window.ClickAndWait("Command3");
  EXPECT_EQ(Text(window, "Text1"), QString::fromUtf8("3連単オッズ取得完了"));
}

// A fetch stopped while its download dialog is up, by the dialog's キャンセル or by closing the
// window and answering Yes (one, two or five closes, the question asked once): the fetch ends
// there, says so instead of its end text, and leaves every file of the folder as the last fetch
// left it; the window closes only after Yes. A fetch run again then leaves what a fetch that
// nothing stopped leaves. Answered No (one, two or five closes), the fetch runs to its end and
// the window stays.
TEST_F(OddsWindowsTest, AFetchStoppedDuringItsDownloadSaysSoAndKeepsTheLastOdds) {
  const testing::QtJapanese japanese;
  enum class Stop { kCancelButton, kCloseYes, kCloseNo };
  const struct {
    Stop stop;
    int closes;
  } cases[] = {{Stop::kCancelButton, 0}, {Stop::kCloseYes, 1}, {Stop::kCloseYes, 2}, {Stop::kCloseYes, 5},
               {Stop::kCloseNo, 1},      {Stop::kCloseNo, 2},  {Stop::kCloseNo, 5}};
  const std::string o2 = OddsRecordBuilder(jvdata::RecordType::O2, "2024080305020101").Build();
  const std::string last = OddsRecordBuilder(jvdata::RecordType::O2, "2024080305020102").Build();
  // The fetch's JV-Link: one file to download, with the odds `o2`.
  const auto script = [&o2](ScriptedJvLink& link) {
    link.opens = {{0, 1, 1}};
    link.statuses = {1};
    link.reads = {ScriptedJvLink::Record(o2)};
  };
  // The files a fetch that nothing stops leaves in the folder of `state`.
  const auto fetch = [&script](common::RunState& state) {
    auto link = std::make_unique<ScriptedJvLink>();
    script(*link);
    Quiet<ui::OddsWindow> window(common::SystemEnv(), state, std::move(link));
    window.ClickAndWait("Command2");
    EXPECT_EQ(Text(window, "Text1").toStdString(), "オッズ取得完了");
    return FilesOf(state.AppPath);
  };
  const TempFolder copy{"rdv_odds_uninterrupted"};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.stop)) + ", " + std::to_string(c.closes) + " closes");
    ASSERT_TRUE(
        common::WriteFileAtomic(common::SystemEnv(), folder_.app_path() + std::string(names::kO2ThisWeek), last).ok());
    const FolderFiles before = FilesOf(folder_.app_path());
    std::filesystem::remove_all(copy.path());
    std::filesystem::copy(folder_.path(), copy.path(), std::filesystem::copy_options::recursive);
    common::RunState copy_state = common::RunStateFor(copy.path());
    const FolderFiles uninterrupted = fetch(copy_state);
    StepHold hold;
    auto link = std::make_unique<HeldDownloadJvLink>(hold);
    script(*link);
    const BoxesShown questions{std::string(ui::kStopQuestion)};
    auto* window = new Quiet<ui::OddsWindow>(common::SystemEnv(), state_, std::move(link));
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> alive = window;
    window->show();
    Button(*window, "Command2")->click();
    ASSERT_TRUE(hold.WaitReached("the download"));
    // The dialog opens once the window has handled what the step sent before it was held.
    ASSERT_TRUE(RunUntil(
        [&] {
          auto* open = window->findChild<QDialog*>("VLTF2THISWEEKNAZ");
          return open && open->isVisible();
        },
        "the download dialog"));
    auto* dialog = window->findChild<QDialog*>("VLTF2THISWEEKNAZ");
    if (c.stop == Stop::kCancelButton) {
      dialog->findChild<QPushButton*>("Command1")->click();
    } else {
      CloseAsTheUserDoes(*window);
      ASSERT_TRUE(RunUntil(QuestionUp, "the question"));
      QMessageBox* question = OpenBox();
      for (int k = 1; k < c.closes; ++k) CloseAsTheUserDoes(*window, CloseDelivery::kNow);
      EXPECT_TRUE(window->isVisible());
      question->button(c.stop == Stop::kCloseYes ? QMessageBox::Yes : QMessageBox::No)->click();
      if (c.stop == Stop::kCloseYes)
        for (int k = 1; k < c.closes; ++k) CloseAsTheUserDoes(*window, CloseDelivery::kNow);
    }
    hold.Release();
    ASSERT_TRUE(RunUntil([&] { return !alive || !window->StepRunning(); }, "the fetch ended"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(questions.count, c.stop == Stop::kCancelButton ? 0 : 1);
    const bool stopped = c.stop != Stop::kCloseNo;
    EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(), folder_.app_path() + std::string(names::kO2ThisWeek)),
              stopped ? last : o2);
    EXPECT_EQ(Differences(stopped ? before : uninterrupted, FilesOf(folder_.app_path())), "");
    EXPECT_EQ(bool(alive), c.stop != Stop::kCloseYes);
    if (stopped) {
      common::RunState again = common::RunStateFor(folder_.path());
      EXPECT_EQ(Differences(uninterrupted, fetch(again)), "");
    }
    if (!alive) continue;
    EXPECT_TRUE(window->isVisible());
    // The last fetch left the quinella odds alone: the other two files are said not made.
    EXPECT_EQ(Text(*window, "Text1").toStdString(),
              stopped ? "オッズ取得を取り消しました。前の取得のファイルはそのまま、なかったファイルは作りませんでした。"
                      : "オッズ取得完了");
    EXPECT_EQ(window->LastFailures().stopped, stopped);
    EXPECT_TRUE(window->messages.empty());
    delete window;
  }
}

// A box of the fetch (JV-Link refused the request, the failure list at its end) is a notice: the
// fetch has ended, and let go of the folder, while it is up. Closes then, once or three times, ask
// nothing: the window closes at once, its box with it. The odds of the last fetch stay. Every wait
// fails within seconds.
TEST_F(OddsWindowsTest, ClosesDuringAFetchsBoxAskNothingOnceTheFetchHasEnded) {
  constexpr int kDeadline = 20;
  const std::string last = OddsRecordBuilder(jvdata::RecordType::O2, "2024080305020102").Build();
  for (const int closes : {1, 3}) {
    SCOPED_TRACE(std::to_string(closes) + " closes");
    ASSERT_TRUE(
        common::WriteFileAtomic(common::SystemEnv(), folder_.app_path() + std::string(names::kO2ThisWeek), last).ok());
    auto link = std::make_unique<ScriptedJvLink>();
    link->opens = {{-1, 0, 0}};
    const BoxesShown questions{std::string(ui::kStopQuestion)};
    auto* window = new ui::OddsWindow(common::SystemEnv(), state_, std::move(link));  // its real boxes
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> alive = window;
    window->show();
    Button(*window, "Command2")->click();
    ASSERT_TRUE(RunUntil([] { return OpenBox() != nullptr; }, "the fetch's box", kDeadline));
    QPointer<QMessageBox> own_box = OpenBox();
    // The fetch's failure list: the error among the details.
    const std::string told = (own_box->text() + "\n" + own_box->detailedText()).toStdString();
    ASSERT_TRUE(RunUntil([&] { return !window->StepRunning(); }, "the fetch ended with its box up", kDeadline));
    EXPECT_TRUE(own_box && own_box->isVisible());
    EXPECT_TRUE(testing::FolderFree(folder_.app_path()));
    for (int k = 0; k < closes; ++k) CloseAsTheUserDoes(*window, CloseDelivery::kNow);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(questions.count, 0);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(own_box);
    EXPECT_NE(told.find("JVOpenエラー"), std::string::npos) << told;
    EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(), folder_.app_path() + std::string(names::kO2ThisWeek)), last);
    delete alive.data();
  }
}

TEST_F(OddsWindowsTest, TheRealtimeMenuFetchesAndShowsOneRealtimeResultsWindow) {
  Quiet<ui::RealtimeMenuWindow> menu(common::SystemEnv(), state_, std::make_unique<ScriptedJvLink>());
  EXPECT_EQ(menu.objectName(), "VLTP2RIALTIME");
  EXPECT_EQ(menu.windowTitle(), QString::fromUtf8("速報 Ver.2024.7.8"));
  EXPECT_EQ(Button(menu, "Command1")->text(), QString::fromUtf8("Ⅱ　速報オッズ情報"));
  EXPECT_EQ(Button(menu, "Command2")->text(), QString::fromUtf8("Ⅲ　速報着順等情報"));
  EXPECT_EQ(Button(menu, "Command3")->text(), QString::fromUtf8("設定ODDS"));
  menu.show();
  // The week's steps through ⑥ finished, on an empty week.
  MarkStepsFinished(folder_.app_path(), steps::WeekStep::kResults);
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), folder_.app_path() + std::string(names::kRaNew), "").ok());
  menu.ClickAndWait("Command1");  // no race in the race file: nothing to fetch
  EXPECT_EQ(Text(menu, "Text1"), QString::fromUtf8("速報オッズ取得完了"));
  EXPECT_EQ(*common::ReadWholeFile(common::SystemEnv(), folder_.app_path() + std::string(names::kO6Realtime)), "");

  // The realtime results window loads with a scripted JV-Link of its own.
  int loads = 0;
  menu.SetResultsWindowFactory([&](steps::StepHost& host, const common::Env& env) -> std::function<QWidget*()> {
    ++loads;
    auto load = std::make_shared<ui::RealtimeResultsLoad>();
    load->jv_link = std::make_unique<ScriptedJvLink>();
    load->report = steps::LoadRealtimeResults({state_, host, env}, *load->jv_link);
    return [load] { return ui::MakeRealtimeResultsWindow(std::move(*load)); };
  });
  state_.OddsSource = 0;
  ASSERT_TRUE(
      common::WriteFileAtomic(common::SystemEnv(), state_.AppPath + "RACETHISWEEKNSYOSAI.dat", "").ok());  // ⑥ has run
  std::filesystem::create_directories(state_.AppPath + "RACE");  // the start-up's folder of its runner files
  menu.ClickAndWait("Command2");
  QPointer<QWidget> results = menu.ResultsWindow();
  ASSERT_TRUE(results);
  EXPECT_EQ(results->objectName(), "VLTHRRIALTIME");
  EXPECT_EQ(results->windowTitle(), "2024.6.29Z");
  EXPECT_EQ(Text(menu, "Text1"), QString::fromUtf8("速報払戻等取得及び処理完了"));
  EXPECT_EQ(state_.OddsSource, 1);
  Button(menu, "Command2")->click();
  EXPECT_EQ(menu.ResultsWindow(), results.data());  // shown again, not made again
  EXPECT_TRUE(SaveScreenshot(menu, "VLTP2RIALTIME"));
  results->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  menu.ClickAndWait("Command2");
  EXPECT_TRUE(menu.ResultsWindow());
  EXPECT_NE(menu.ResultsWindow(), results.data());
  EXPECT_EQ(loads, 2);
  EXPECT_TRUE(menu.messages.empty());
}

// The realtime menu and the odds window run their steps as the main window's: while one runs no
// workflow button of any window can start a second step on the same files, and the running
// window does not close: five closes as the user closes it ask once, and No keeps the step
// running and the window open; two closes answered Yes stop the step, and the window closes
// once it has ended.
TEST_F(OddsWindowsTest, TheirStepsLockEveryWorkflowButtonAndKeepTheirWindowOpen) {
  ScriptedJvLink main_link;
  QuietMainWindow main_window(common::SystemEnv(), folder_.app_path(), main_link);
  auto* menu = new Quiet<ui::RealtimeMenuWindow>(common::SystemEnv(), state_, std::make_unique<ScriptedJvLink>());
  menu->setAttribute(Qt::WA_DeleteOnClose);  // as the main window shows it
  Quiet<ui::OddsWindow> odds(common::SystemEnv(), state_, std::make_unique<ScriptedJvLink>());
  ui::AttachToMainWindow(*menu, main_window);
  ui::AttachToMainWindow(odds, main_window);
  main_window.show();
  menu->show();
  odds.show();
  const auto main_button = [&](const char* name) { return main_window.findChild<QAbstractButton*>(name); };

  QPointer<QWidget> alive = menu;
  const BoxesShown questions{std::string(ui::kStopQuestion)};
  std::unique_ptr<StepHold> hold;
  std::atomic<bool> stop_seen = false;
  menu->SetResultsWindowFactory([&](steps::StepHost& host, const common::Env&) -> std::function<QWidget*()> {
    hold->Reach();  // the results window's load: the step's work, held here
    stop_seen = host.StopRequested();
    return [] { return nullptr; };
  });
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes, two closes" : "No, five closes");
    hold = std::make_unique<StepHold>();
    Button(*menu, "Command2")->click();
    ASSERT_TRUE(hold->WaitReached("the load"));
    EXPECT_TRUE(main_window.StepRunning());
    for (QAbstractButton* b :
         {main_button("Command8"), main_button("Command13"), static_cast<QAbstractButton*>(Button(*menu, "Command1")),
          static_cast<QAbstractButton*>(Button(odds, "Command2"))})
      EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    CloseAsTheUserDoes(*menu);
    ASSERT_TRUE(RunUntil(QuestionUp, "the question"));
    QMessageBox* question = OpenBox();
    for (int k = 1; k < (yes ? 2 : 5); ++k) CloseAsTheUserDoes(*menu, CloseDelivery::kNow);
    EXPECT_TRUE(menu->isVisible() && menu->windowHandle()->isVisible());
    question->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    hold->Release();
    ASSERT_TRUE(RunUntil([&] { return !main_window.StepRunning(); }, "the load ended"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(questions.count, yes ? 2 : 1);
    EXPECT_EQ(stop_seen, yes);
    EXPECT_EQ(bool(alive), !yes);
    EXPECT_TRUE(main_button("Command8")->isEnabled());
    if (yes) break;
    EXPECT_TRUE(Button(*menu, "Command2")->isEnabled());
    // A step of the main window turns both windows' buttons off.
    main_window.RunStep([&] {
      EXPECT_FALSE(Button(*menu, "Command2")->isEnabled());
      EXPECT_FALSE(Button(odds, "Command3")->isEnabled());
    });
    EXPECT_TRUE(Button(odds, "Command3")->isEnabled());
  }
  EXPECT_TRUE(main_window.isVisible());
}

TEST_F(OddsWindowsTest, TheRealtimeResultsWindowLoadsWithItsOwnJvLinkAndSaysWhatFailed) {
  Quiet<ui::RealtimeMenuWindow> menu(common::SystemEnv(), state_, std::make_unique<ScriptedJvLink>());
  menu.show();
  // No race file of ② (⑥ has run and its race details are there): the results fetch cannot
  // find its days, which the menu's text and a message over the menu say.
  MarkStepsFinished(state_.AppPath, steps::WeekStep::kResults);
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), state_.AppPath + "RACETHISWEEKNSYOSAI.dat", "").ok());
  std::filesystem::create_directories(state_.AppPath + "RACE");
  menu.ClickAndWait("Command2");
  auto* window = qobject_cast<ui::RealtimeResultsWindow*>(menu.ResultsWindow());
  ASSERT_TRUE(window);
  EXPECT_EQ(window->objectName(), "VLTHRRIALTIME");
  EXPECT_EQ(window->windowTitle(), "2024.6.29Z");
  EXPECT_EQ(window->findChild<QLabel*>("Label1")->text(), QString::fromUtf8("速報払戻・単勝･着順取得"));
  EXPECT_EQ(Button(*window, "Command1")->text(), QString::fromUtf8("速報払戻単勝着順所得完了"));
  EXPECT_FALSE(window->report().failures.empty());
  EXPECT_EQ(Text(menu, "Text1"), QString::fromUtf8("速報払戻等取得及び処理で失敗がありました。"));
  ASSERT_EQ(menu.messages.size(), 1u);
  EXPECT_NE(menu.messages[0].find("RATHISWEEKNNEW.dat"), std::string::npos);
  EXPECT_TRUE(SaveScreenshot(*window, "VLTHRRIALTIME"));
  QPointer<QWidget> closed = window;
  Button(*window, "Command1")->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(closed);
}

TEST_F(OddsWindowsTest, TheMatrixWindowBuildsWhileLoadingAndItsButtonCloses) {
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), folder_.app_path() + std::string(names::kO2ThisWeek),
                                      OddsRecordBuilder(jvdata::RecordType::O2, "2024080305020101").Build())
                  .ok());
  RecordingHost main_window;
  const std::function<QWidget*()> make = ui::LoadOddsMatrixWindow(common::SystemEnv(), state_, main_window);
  ASSERT_TRUE(make);
  EXPECT_EQ(main_window.LastText(steps::StatusOf::kOddsMatrices),
            "今週のオッズ処理を開始しました。しばらくお待ちください。。。。。。。。");
  auto* window = qobject_cast<ui::OddsMatrixWindow*>(make());
  ASSERT_TRUE(window);
  QPointer<ui::OddsMatrixWindow> alive = window;
  window->setAttribute(Qt::WA_DeleteOnClose);
  EXPECT_EQ(window->objectName(), "VELTRANODDSN");
  EXPECT_EQ(window->windowTitle(), "2024.6.29Z");
  EXPECT_EQ(window->command1()->text(), QString::fromUtf8("オッズセット終了"));
  EXPECT_EQ(window->Report().value.files_written, 1);
  // The three missing files in one message.
  ASSERT_EQ(main_window.Messages().size(), 1u);
  EXPECT_EQ(main_window.Messages()[0],
            "次のオッズファイルがないため、オッズなしとして処理しました。\nO6THISWEEKN.dat\nO5THISWEEKN."
            "dat\nO4THISWEEKN.dat");
  window->show();
  EXPECT_TRUE(SaveScreenshot(*window, "VELTRANODDSN"));
  window->command1()->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

// オッズ処理 and 速報処理 before their odds were fetched: a message that names the fetch to run
// first, nothing written, no 終了 text, and no window left open, so the next click builds.
TEST_F(OddsWindowsTest, OddsProcessingBeforeTheFetchSaysWhichFetchComesFirst) {
  jvlink::NullJvLink link;
  QuietMainWindow main(common::SystemEnv(), folder_.path(), link);
  ui::ConnectWorkflowSteps(main);  // the program's own odds-matrix window
  main.show();
  const auto open = [&main] {
    for (auto* w : main.findChildren<QWidget*>("VELTRANODDSN"))
      if (w->isVisible()) return true;
    return false;
  };
  const auto matrix_files = [this] {
    const std::string kaime = folder_.app_path() + "KAIME";
    if (!std::filesystem::exists(kaime)) return 0;
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(kaime)) ++n;
    return n;
  };
  struct Case {
    const char* button;
    const char* box;
    std::string_view file;
    const char* message;
    const char* refused;
    const char* done;
  } cases[] = {
      {"Command7", "Text2", names::kO2ThisWeek,
       "今週のオッズファイルがありません。先に今週オッズ取得を実行して下さい。今週のオッズ処理は行いませんでした。\n"
       "O6THISWEEKN.dat、O5THISWEEKN.dat、O4THISWEEKN.dat、O2THISWEEKN.dat",
       "今週のオッズ処理は行いませんでした。", "今週のオッズ処理終了"},
      {"Command13", "Text3", names::kO2Realtime,
       "速報オッズのファイルがありません。先にⅠ　速報情報(一括）の「Ⅱ　速報オッズ情報」を実行して下さい。"
       "速報オッズ処理は行いませんでした。\nO6RIALTIME.dat、O5RIALTIME.dat、O4RIALTIME.dat、O2RIALTIME.dat",
       "速報オッズ処理は行いませんでした。", "速報オッズ処理終了"},
  };
  // The realtime matrices also need a realtime odds fetch that finished: the record says so here.
  testing::MarkStepsFinished(folder_.app_path(), steps::WeekStep::kRealtimeOdds);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    main.messages.clear();
    Button(main, c.button)->click();
    ASSERT_TRUE(RunUntil([&main] { return !main.StepRunning(); }, "the load ended"));
    // A refused load builds no window (none built and closed again).
    EXPECT_TRUE(main.findChildren<QWidget*>("VELTRANODDSN").isEmpty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(main.messages.size(), 1u);
    EXPECT_EQ(main.messages[0], c.message);
    EXPECT_EQ(Text(main, c.box), QString::fromUtf8(c.refused));
    EXPECT_FALSE(open());
    EXPECT_EQ(matrix_files(), 0);

    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), folder_.app_path() + std::string(c.file),
                                        OddsRecordBuilder(jvdata::RecordType::O2, "2024080305020101").Build())
                    .ok());
    Button(main, c.button)->click();
    ASSERT_TRUE(RunUntil([&main] { return !main.StepRunning(); }, "the matrices built"));
    EXPECT_EQ(Text(main, c.box), QString::fromUtf8(c.done));
    EXPECT_TRUE(open());
    EXPECT_EQ(matrix_files(), 1);
    for (auto* w : main.findChildren<QWidget*>("VELTRANODDSN")) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::filesystem::remove_all(folder_.app_path() + "KAIME");
    std::filesystem::create_directories(folder_.app_path() + "KAIME");
  }
}

}  // namespace
}  // namespace radadovur::testing
