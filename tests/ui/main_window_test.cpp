#include "ui/main/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <stdexcept>

#include "common/names.h"
#include "jvlink/null_jv_link.h"
#include "steps/model_package.h"
#include "steps/startup.h"
#include "support/fault_file_system.h"
#include "support/loop_deadline.h"
#include "support/program_folder.h"
#include "support/qt_app.h"
#include "support/week_record.h"
#include "support/window_close.h"
#include "ui/qt_japanese.h"
#include "ui/quiet_main_window.h"
#include "ui/stop_on_close.h"

// Leak checking (sanitizer builds): fontconfig keeps a cache for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace radadovur::ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

QApplication& App() { return testing::QtApp(); }

class SettingsJvLink : public jvlink::NullJvLink {
 public:
  int32_t JVSetUIProperties() override { return result; }
  int32_t result = 0;
};

// The main window with its message boxes, the end of the program and the browser recorded.
class TestWindow : public testing::HeldMainWindow {
 public:
  using HeldMainWindow::HeldMainWindow;
  std::vector<std::string> pages;

 protected:
  void OpenWebPage(const char* address) override { pages.push_back(address); }
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    window_ = std::make_unique<TestWindow>(common::Env(fs_), app_path_, jv_link_);
  }
  void TearDown() override { window_.reset(); }
  // The window's file system: the system's, until a test arms a fault.
  testing::FaultFileSystem fs_{common::SystemFileSystem()};
  void Package() { folder_.Package(year_month_day{year(2024), month(7), day(29)}, 9, 5, 0); }
  // This week's and the realtime odds fetched, so that the matrices' gate lets them run.
  void OddsFetched() {
    folder_.Touch(std::string(common::names::kO2ThisWeek));
    folder_.Touch(std::string(common::names::kO2Realtime));
    testing::MarkStepsFinished(app_path_, steps::WeekStep::kRealtimeOdds);
  }
  QAbstractButton* Button(const char* name) {
    auto* button = window_->findChild<QAbstractButton*>(name);
    EXPECT_NE(button, nullptr) << name;
    return button;
  }
  QRadioButton* Option1() { return window_->findChild<QRadioButton*>("Option1"); }
  std::string Text(const char* name) {
    if (auto* box = window_->findChild<QLineEdit*>(name)) return box->text().toStdString();
    if (auto* label = window_->findChild<QLabel*>(name)) return label->text().toStdString();
    ADD_FAILURE() << "no control " << name;
    return {};
  }
  // Open windows (the main window's other windows) of the given name.
  int OpenWindows(const char* name) {
    int n = 0;
    for (auto* w : window_->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
      if (w->isWindow() && w->isVisible()) ++n;
    return n;
  }
  // A factory that counts its loads and keeps the order of events.
  MainWindow::WindowFactory Counting(const std::string& name, int& loads) {
    return [this, name, &loads](MainWindow&) {
      ++loads;
      order_.push_back(name);
      auto* w = new QWidget;
      w->setObjectName(QString::fromStdString(name));
      return w;
    };
  }
  static void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  testing::ProgramFolder folder_;
  const std::string app_path_ = folder_.app_path();
  SettingsJvLink jv_link_;
  std::unique_ptr<TestWindow> window_;
  std::vector<std::string> order_;
};

// Every control with its caption and its group; the picture is saved for a look.
TEST_F(MainWindowTest, ShowsEveryControlInItsGroup) {
  Package();
  window_->Load(year_month_day{year(2024), month(8), day(12)});
  ASSERT_TRUE(window_->WaitForStepEnd("the start-up ended"));  // on the step's thread
  struct Control {
    const char* name;
    const char* caption;
    const char* group;  // title of the frame it sits in; "" for none
  };
  const Control controls[] = {
      {"Command1", "設定", ""},
      {"Command14", "回収率・的中率の検証ブログ", ""},
      {"Command16", "最新予想因子ウエイトへの更新サイト", ""},
      {"Command2", "①　　今週開催取得", "今週の予想  (金曜12時以降）"},
      {"Command4", "②　構造・中止処理", "今週の予想  (金曜12時以降）"},
      {"Command6", "③ 拡大構造体展開", "今週の予想  (金曜12時以降）"},
      {"Command11", "過去予想成績", "随時  (予想支援の参考として使用）"},
      {"Command15", "万馬券リスト", "随時  (予想支援の参考として使用）"},
      {"Command5", "芝予想因子ウエイト", "随時  (予想支援の参考として使用）"},
      {"Command9", "ダート予想因子ウエイト", "随時  (予想支援の参考として使用）"},
      {"Command10", "障害予想因子ウエイト", "随時  (予想支援の参考として使用）"},
      {"Option1", " 中止処理を選択。通常は何もしないでください。", ""},
      {"Command8", "⑥　***　予想・結果　***", "予想"},
      {"Command12", "Ⅰ　速報情報(一括）", "速報　（予想・結果表示後使用）"},
      {"Command13", "Ⅳ　速報処理(一括）", "速報　（予想・結果表示後使用）"},
      {"Command3", "今週オッズ取得", "今週のオッズ （月曜14時以降）"},
      {"Command7", "オッズ処理", "今週のオッズ （月曜14時以降）"},
  };
  for (const auto& c : controls) {
    auto* button = Button(c.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text().toStdString(), c.caption) << c.name;
    auto* group = qobject_cast<QGroupBox*>(button->parentWidget());
    EXPECT_EQ(group ? group->title().toStdString() : std::string(), c.group) << c.name;
  }
  for (const char* box : {"Text1", "Text4", "Text5", "Text6"})
    EXPECT_EQ(qobject_cast<QGroupBox*>(window_->findChild<QLineEdit*>(box)->parentWidget()), nullptr) << box;
  EXPECT_EQ(qobject_cast<QGroupBox*>(window_->findChild<QLineEdit*>("Text3")->parentWidget())->title().toStdString(),
            "速報　（予想・結果表示後使用）");
  EXPECT_EQ(qobject_cast<QGroupBox*>(window_->findChild<QLineEdit*>("Text2")->parentWidget())->title().toStdString(),
            "今週のオッズ （月曜14時以降）");
  EXPECT_NE(window_->findChild<QWidget*>("Picture1"), nullptr);
  EXPECT_EQ(window_->objectName().toStdString(), "VLTF1THISWEEKNAZ");
  EXPECT_EQ(window_->windowTitle().toStdString(), "RADADOVUR 今週予想    Ver.2024.8.12A (2019.1.1-2024.7.29　BASE)");

  // The start-up wrote its texts into the window.
  EXPECT_EQ(Text("Label1"), steps::PackagePresentCaption("2024/07/29 9:05:00"));
  EXPECT_EQ(window_->findChild<QLabel*>("Label1")->palette().color(QPalette::Window), QColor(128, 255, 128));
  EXPECT_EQ(Text("Text2"), steps::kStartupReminder);
  EXPECT_TRUE(window_->messages.empty());
  EXPECT_TRUE(fs::is_directory(app_path_ + "KAIME"));

  window_->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(testing::SaveScreenshot(*window_, "VLTF1THISWEEKNAZ"));
}

TEST_F(MainWindowTest, ResultsClearOption1AndTheNextStructureRunSkipsCancellation) {
  int results = 0, structure = 0;
  window_->SetWindowFactory("YOSOKEKKATHISWEEKNAZ", [&](MainWindow& w) {
    ++results;
    EXPECT_EQ(w.State().CancellationOption, results == 1);  // only the first run has Option1 selected
    auto* made = new QWidget;
    made->setObjectName("YOSOKEKKATHISWEEKNAZ");
    return made;
  });
  window_->SetStructureAction([&](MainWindow&) { ++structure; });

  Option1()->click();
  ASSERT_TRUE(Option1()->isChecked());
  Option1()->click();  // a second click keeps it selected
  ASSERT_TRUE(Option1()->isChecked());
  Button("Command8")->click();
  EXPECT_EQ(results, 1);
  EXPECT_EQ(Text("Text5"), "予想･結果終了");
  EXPECT_FALSE(Option1()->isChecked());

  Button("Command4")->click();
  EXPECT_EQ(structure, 1);
  EXPECT_FALSE(window_->State().CancellationOption);
  Button("Command8")->click();
  EXPECT_EQ(results, 2);  // a new results window on every click, which replaces the one before
  EXPECT_EQ(OpenWindows("YOSOKEKKATHISWEEKNAZ"), 1);
}

TEST_F(MainWindowTest, StructureTakesOption1AndOpensNoCancellationWindowOfItsOwn) {
  window_->SetStructureAction([&](MainWindow&) { order_.push_back("KOUZOUTAIAZ"); });
  Button("Command4")->click();
  EXPECT_EQ(order_, std::vector<std::string>{"KOUZOUTAIAZ"});
  EXPECT_EQ(OpenWindows("CHUSIRIALTIME"), 0);

  // The structure action gets the option; it opens the cancellation window only after a ② that
  // finished (the main window opens none of its own, not even a placeholder).
  Option1()->click();
  Button("Command4")->click();
  EXPECT_TRUE(window_->State().CancellationOption);
  EXPECT_EQ(order_, (std::vector<std::string>{"KOUZOUTAIAZ", "KOUZOUTAIAZ"}));
  EXPECT_EQ(OpenWindows("CHUSIRIALTIME"), 0);
  EXPECT_TRUE(Option1()->isChecked());
}

// While a step runs on its thread the user can start no other one nor end the program: every
// workflow control is off until the step has ended, also one that ended with an exception.
TEST_F(MainWindowTest, WorkflowControlsAreDisabledWhileAStepRuns) {
  const char* controls[] = {"Command1",  "Command2",  "Command3",  "Command4",  "Command5",  "Command6",
                            "Command7",  "Command8",  "Command9",  "Command10", "Command11", "Command12",
                            "Command13", "Command14", "Command15", "Command16", "Option1",   "Picture1"};
  bool throws = false;
  std::atomic<int> runs = 0;
  window_->SetDownloadAction([&](MainWindow& w) {
    w.StartStep([&](steps::StepHost& host, const common::Env&) {
      ++runs;
      host.SetProgress(steps::ProgressOf::kDownload, 1);  // held here
      if (throws) throw std::runtime_error("disk full");
    });
  });
  for (const bool with_exception : {false, true}) {
    SCOPED_TRACE(with_exception ? "exception" : "no exception");
    throws = with_exception;
    window_->HoldNextStepAt([](const testing::HeldHost::Shown& shown) { return shown.bar.has_value(); });
    Button("Command2")->click();
    ASSERT_TRUE(window_->hold().WaitReached("the step held"));
    EXPECT_TRUE(window_->StepRunning());
    for (const char* name : controls) EXPECT_FALSE(Button(name)->isEnabled()) << name;
    Button("Command2")->click();  // ignored: disabled
    window_->hold().Release();
    ASSERT_TRUE(window_->WaitForStepEnd("the step ended"));
    EXPECT_EQ(runs, with_exception ? 2 : 1);
    for (const char* name : controls) EXPECT_TRUE(Button(name)->isEnabled()) << name;
  }
  ASSERT_EQ(window_->messages.size(), 1u);
  EXPECT_NE(window_->messages[0].find("disk full"), std::string::npos);
}

// Closing the window as the user does while a step runs, once, twice or five times: one question
// however many closes come (while it is open, and after Yes, so that a later No can never undo
// the user's Yes), and the window never goes away meanwhile. No: the step runs to its end and the
// window stays; a close after No while the step still runs asks again. Yes: the step is told to
// stop (it ends at its next look between two items) and the window closes once the step has
// ended. The step is held at its second item until the question has been answered, and also while
// a box of its own is up.
TEST_F(MainWindowTest, ClosesWhileAStepRunsAskOnceAndOnlyYesClosesTheWindowAfterTheStep) {
  const testing::QtJapanese japanese;  // the box's buttons as the program shows them
  constexpr int kDeadline = 20;        // a broken close fails within seconds, never hangs
  struct Case {
    QMessageBox::StandardButton answer;
    int closes;
    bool during_box;     // the closes come while the step's own box is up
    bool again = false;  // after No, one more close while the step runs, answered No too
  };
  std::atomic<int> done = 0;
  std::atomic<bool> during_box = false;
  window_->SetDownloadAction([&](MainWindow& w) {
    w.StartStep([&](steps::StepHost& host, const common::Env&) {
      for (int item = 1; item <= 5 && !host.StopRequested(); ++item) {
        ++done;
        host.SetProgress(steps::ProgressOf::kDownload, item);  // held at item 2
        if (item == 2 && during_box) host.Ask("続けますか？");
      }
    });
  });
  for (const Case c :
       {Case{QMessageBox::No, 1, false}, Case{QMessageBox::No, 2, false}, Case{QMessageBox::No, 5, false},
        Case{QMessageBox::Yes, 1, false}, Case{QMessageBox::Yes, 2, false}, Case{QMessageBox::Yes, 5, false},
        Case{QMessageBox::No, 2, true}, Case{QMessageBox::Yes, 2, true}, Case{QMessageBox::No, 1, false, true},
        Case{QMessageBox::No, 2, true, true}}) {
    const bool yes = c.answer == QMessageBox::Yes;
    SCOPED_TRACE(std::string(yes ? "Yes, " : "No, ") + std::to_string(c.closes) + " closes" +
                 (c.during_box ? ", during a box" : "") + (c.again ? ", a close after No" : ""));
    window_->show();
    const testing::BoxesShown questions{std::string(kStopQuestion)};
    done = 0;
    during_box = c.during_box;
    window_->HoldNextStepAt([&](const testing::HeldHost::Shown& shown) { return shown.value == 2; });
    Button("Command2")->click();
    ASSERT_TRUE(window_->hold().WaitReached("the step at its second item", kDeadline));
    if (c.during_box) {  // the step's own box up, the step waiting for its answer
      window_->hold().Release();
      ASSERT_TRUE(testing::RunUntil([] { return testing::OpenBox() != nullptr; }, "the step's box", kDeadline));
    }
    QPointer<QMessageBox> own_box = testing::OpenBox();
    testing::CloseAsTheUserDoes(*window_);
    ASSERT_TRUE(testing::RunUntil(
        [] { return testing::OpenBox() && testing::OpenBox()->text().toStdString() == kStopQuestion; }, "the question",
        kDeadline));
    QMessageBox* question = testing::OpenBox();
    for (int k = 1; k < c.closes; ++k) testing::CloseAsTheUserDoes(*window_, testing::CloseDelivery::kNow);
    EXPECT_TRUE(window_->isVisible() && window_->windowHandle() && window_->windowHandle()->isVisible());
    if (c.closes == 5 && !yes && !c.during_box) testing::SaveScreenshot(*question, "StopQuestion");
    question->button(c.answer)->click();
    // After Yes the user has decided: more closes ask nothing.
    if (yes)
      for (int k = 1; k < c.closes; ++k) testing::CloseAsTheUserDoes(*window_, testing::CloseDelivery::kNow);
    if (c.again) {
      testing::CloseAsTheUserDoes(*window_);
      ASSERT_TRUE(testing::RunUntil(
          [] { return testing::OpenBox() && testing::OpenBox()->text().toStdString() == kStopQuestion; },
          "the question again", kDeadline));
      EXPECT_TRUE(window_->isVisible() && window_->windowHandle()->isVisible());
      testing::OpenBox()->button(QMessageBox::No)->click();
    }
    if (own_box) own_box->button(QMessageBox::Yes)->click();
    window_->hold().Release();
    ASSERT_TRUE(window_->WaitForStepEnd("the step ended", kDeadline));
    QCoreApplication::processEvents();
    EXPECT_EQ(questions.count, c.again ? 2 : 1);
    EXPECT_EQ(done, yes ? 2 : 5);
    EXPECT_EQ(window_->isVisible(), !yes);
    EXPECT_FALSE(window_->StopRequested());  // the next step is not stopped
  }
  // Without a step the window closes at once, with no question.
  window_->show();
  window_->close();
  EXPECT_FALSE(window_->isVisible());
}

// The second close, and every one after it, sent at every turn of the event loop from the moment
// the question is up, through the step's end (the question still open) and well after it: the
// window stays each time, and only the answer decides. No keeps it; Yes closes it (the step has
// ended by then). One question in all. Every wait fails within seconds.
TEST_F(MainWindowTest, EveryCloseAfterTheFirstKeepsTheWindowAtAnyPointOfTheQuestion) {
  constexpr int kDeadline = 20;
  window_->SetDownloadAction([](MainWindow& w) {
    w.StartStep([](steps::StepHost& host, const common::Env&) {
      for (int item = 1; item <= 5 && !host.StopRequested(); ++item)
        host.SetProgress(steps::ProgressOf::kDownload, item);  // held at item 2
    });
  });
  for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
    const bool yes = answer == QMessageBox::Yes;
    SCOPED_TRACE(yes ? "Yes" : "No");
    window_->show();
    const testing::BoxesShown questions{std::string(kStopQuestion)};
    window_->HoldNextStepAt([](const testing::HeldHost::Shown& shown) { return shown.value == 2; });
    Button("Command2")->click();
    ASSERT_TRUE(window_->hold().WaitReached("the step at its second item", kDeadline));
    testing::CloseAsTheUserDoes(*window_);
    ASSERT_TRUE(testing::RunUntil(
        [] { return testing::OpenBox() && testing::OpenBox()->text().toStdString() == kStopQuestion; }, "the question",
        kDeadline));
    QPointer<QMessageBox> question = testing::OpenBox();
    window_->hold().Release();
    int kept = 0;
    for (int after_end = 0; after_end < 20; after_end += window_->StepRunning() ? 0 : 1) {
      testing::CloseAsTheUserDoes(*window_, testing::CloseDelivery::kNow);
      if (!window_->isVisible()) break;
      ++kept;
      QCoreApplication::processEvents();
      ASSERT_LT(kept, 100000) << "the step did not end";
    }
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(window_->StepRunning());
    ASSERT_TRUE(question && question->isVisible());
    question->button(answer)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(questions.count, 1);
    EXPECT_EQ(window_->isVisible(), !yes);
    EXPECT_EQ(window_->ended, yes);
    window_->ended = false;
  }
}

// A step that ends while the close's question is open (②) presents its window; Yes then closes the
// main window and that window with it, and ends the program: no window of a step stays alone.
TEST_F(MainWindowTest, YesAfterTheStepEndedClosesTheWindowsItPresented) {
  constexpr int kDeadline = 20;
  QPointer<QWidget> made;
  window_->SetStructureAction([&made](MainWindow& w) {
    w.StartStep([](steps::StepHost& host, const common::Env&) { host.SetProgress(steps::ProgressOf::kDownload, 1); },
                [&made, &w] {
                  made = new QWidget;
                  made->setObjectName("KOUZOUTAI");
                  w.Present(made);
                });
  });
  window_->show();
  window_->HoldNextStepAt([](const testing::HeldHost::Shown& shown) { return shown.value == 1; });
  Button("Command4")->click();
  ASSERT_TRUE(window_->hold().WaitReached("② held", kDeadline));
  testing::CloseAsTheUserDoes(*window_);
  ASSERT_TRUE(
      testing::RunUntil([] { return testing::OpenBox() && testing::OpenBox()->text().toStdString() == kStopQuestion; },
                        "the question", kDeadline));
  QPointer<QMessageBox> question = testing::OpenBox();
  window_->hold().Release();
  ASSERT_TRUE(window_->WaitForStepEnd("② ended", kDeadline));
  ASSERT_TRUE(made && made->isVisible());
  EXPECT_EQ(QApplication::activeWindow(), question.data());  // the question keeps the focus
  question->button(QMessageBox::Yes)->click();
  DeleteClosed();
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(made);  // closed with the main window (deleted on close)
  EXPECT_TRUE(window_->ended);
}

// The close's question stands above a box the step shows after it (its end's message, which
// comes while the question is open): the box lies beside the question, not over it, and the
// question keeps the focus.
TEST_F(MainWindowTest, TheCloseQuestionStandsAboveAStepsLaterBoxWithTheFocus) {
  constexpr int kDeadline = 20;
  MainWindow window(common::SystemEnv(), app_path_, jv_link_);  // its real boxes
  testing::StepHold hold;
  window.SetDownloadAction([&hold](MainWindow& w) {
    w.StartStep([&hold](steps::StepHost& host, const common::Env&) {
      hold.Reach();
      host.Message("取得の終わりに、次のファイルを読めませんでした。\nRACETHISWEEKN.dat\nUMATHISWEEKN.dat");
    });
  });
  window.show();
  window.activateWindow();
  window.findChild<QAbstractButton*>("Command2")->click();
  ASSERT_TRUE(hold.WaitReached("the step held", kDeadline));
  testing::CloseAsTheUserDoes(window);
  ASSERT_TRUE(
      testing::RunUntil([] { return testing::OpenBox() && testing::OpenBox()->text().toStdString() == kStopQuestion; },
                        "the question", kDeadline));
  QPointer<QMessageBox> question = testing::OpenBox();
  hold.Release();
  QPointer<QMessageBox> later;
  ASSERT_TRUE(testing::RunUntil(
      [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* box = qobject_cast<QMessageBox*>(w); box && box != question && box->isVisible()) later = box;
        return later && !window.StepRunning();
      },
      "the step's box after the question", kDeadline));
  QCoreApplication::processEvents();
  ASSERT_TRUE(question);
  EXPECT_FALSE(later->frameGeometry().intersects(question->frameGeometry()))
      << later->frameGeometry().x() << "," << later->frameGeometry().y() << " over " << question->frameGeometry().x()
      << "," << question->frameGeometry().y();
  EXPECT_TRUE(testing::RunUntil([&] { return QApplication::activeWindow() == question.data(); }, "the question active",
                                kDeadline));
  testing::SaveScreen("StopQuestionBesideALaterBox");  // on a real X server: the boxes as they lie
  question->button(QMessageBox::No)->click();
  later->accept();
  EXPECT_TRUE(window.isVisible());
}

// A step turns the buttons off while it runs, the clicked one too: the focus it had must not move
// into a status box and leave that box's text selected once the step has ended.
TEST_F(MainWindowTest, AStepLeavesNoStatusBoxSelected) {
  window_->show();
  window_->activateWindow();
  QApplication::processEvents();
  const auto boxes = window_->findChildren<QLineEdit*>();
  ASSERT_FALSE(boxes.isEmpty());
  for (QLineEdit* box : boxes) box->setText(QString::fromUtf8("前の手順の表示"));
  window_->SetDownloadAction([](MainWindow& w) {
    w.StartStep([](steps::StepHost& host, const common::Env&) {
      host.SetStatus(steps::StatusOf::kDownload, "今週開催取得終了");
    });
  });
  for (const char* name : {"Command2", "Command4"}) {
    SCOPED_TRACE(name);
    Button(name)->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(Button(name)->hasFocus());
    Button(name)->click();
    ASSERT_TRUE(window_->WaitForStepEnd("the step ended"));
    QApplication::processEvents();
    for (QLineEdit* box : boxes) EXPECT_FALSE(box->hasSelectedText()) << box->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, SingleWindowsLoadOnceWhileOpenAndAgainAfterClosing) {
  int loads = 0;
  window_->SetWindowFactory("KakoSeisekiAZ", [&](MainWindow&) {
    ++loads;
    // The load writes its start text once past its own gate; the button writes none before it.
    EXPECT_EQ(Text("Text6").find("開始しました"), std::string::npos);
    auto* w = new QWidget;
    w->setObjectName("KakoSeisekiAZ");
    return w;
  });
  Button("Command11")->click();
  EXPECT_EQ(Text("Text6"), "過去の予想成績終了");
  window_->SetStatus(steps::StatusOf::kHistory, "");
  Button("Command11")->click();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(Text("Text6"), "過去の予想成績終了");
  EXPECT_EQ(OpenWindows("KakoSeisekiAZ"), 1);

  window_->findChild<QWidget*>("KakoSeisekiAZ")->close();
  DeleteClosed();
  Button("Command11")->click();
  EXPECT_EQ(loads, 2);

  // Both odds buttons share the odds-matrix window and set the odds source before it.
  int matrix = 0;
  OddsFetched();
  window_->SetWindowFactory("VELTRANODDSN", Counting("VELTRANODDSN", matrix));
  Button("Command13")->click();
  EXPECT_EQ(window_->State().OddsSource, 1);
  EXPECT_EQ(Text("Text3"), "速報オッズ処理終了");
  Button("Command7")->click();
  EXPECT_EQ(window_->State().OddsSource, 0);
  EXPECT_EQ(Text("Text2"), "今週のオッズ処理終了");
  EXPECT_EQ(matrix, 1);
}

TEST_F(MainWindowTest, ARefusedHistoryLoadEndsWithoutTheFinishedText) {
  // A load refused (another step holds the folder) builds no window and must not read as done.
  window_->SetWindowFactory("KakoSeisekiAZ", [](MainWindow&) -> QWidget* { return nullptr; });
  window_->SetWindowFactory("TekichuListAZ", [](MainWindow&) -> QWidget* { return nullptr; });
  Button("Command11")->click();
  EXPECT_EQ(Text("Text6"), "過去予想成績は行いませんでした。");
  Button("Command15")->click();
  EXPECT_EQ(Text("Text6"), "万馬券リストは行いませんでした。");
}

TEST_F(MainWindowTest, PlaceholderWindowsCarryTheirCaptions) {
  OddsFetched();
  struct Case {
    const char* button;
    const char* window;
    const char* caption;
  };
  for (const Case& c :
       {Case{"Command11", "KakoSeisekiAZ", "過去の予想成績 Ver.2024.8.12A"},
        Case{"Command15", "TekichuListAZ", "万馬券的中リスト　Ver.2024.8.12A"},
        Case{"Command5", "FactorTURFA", "芝予想因子 Ver.2020.7.21  202001-202407"},
        Case{"Command9", "FactorDIRTA", "ダート予想因子　Ver.2020.7.21 202001-202407"},
        Case{"Command10", "FactorHURDA", "障害予想因子　Ver.2020.7.21 202001-202407"},
        Case{"Command3", "VLTFOTHISWEEKNAZ", "VLTFOTHISWEEKNAZ"}, Case{"Command12", "VLTP2RIALTIME", "VLTP2RIALTIME"},
        Case{"Command7", "VELTRANODDSN", "VELTRANODDSN"},
        Case{"Command8", "YOSOKEKKATHISWEEKNAZ", "YOSOKEKKATHISWEEKNAZ"}}) {
    Button(c.button)->click();
    auto* w = window_->findChild<QWidget*>(c.window, Qt::FindDirectChildrenOnly);
    ASSERT_NE(w, nullptr) << c.window;
    EXPECT_TRUE(w->isWindow() && w->isVisible()) << c.window;
    EXPECT_EQ(w->windowTitle().toStdString(), c.caption);
  }
  EXPECT_EQ(Text("Text6"), "過去の的中リスト終了");
}

TEST_F(MainWindowTest, PredictionChecksThePackageFirst) {
  int predictions = 0;
  window_->SetWindowFactory("VELTRANEXPDTHISWEEKNAZ", Counting("VELTRANEXPDTHISWEEKNAZ", predictions));
  Button("Command6")->click();
  ASSERT_EQ(window_->messages.size(), 1u);
  EXPECT_EQ(window_->messages[0],
            app_path_ + "に参照場所(展開フォルダ）に初回予想因子ウエイトが有りませんので、ソフトを終了します。");
  EXPECT_TRUE(window_->ended);
  EXPECT_EQ(predictions, 0);

  window_->ended = false;
  Package();
  Button("Command6")->click();
  Button("Command6")->click();
  EXPECT_FALSE(window_->ended);
  EXPECT_EQ(predictions, 2);
  EXPECT_EQ(Text("Label1"), steps::PackagePresentCaption("2024/07/29 9:05:00"));
}

// A window that goes while its step waits for the answer to a question answers it No: the step
// goes on to its end and the window's destruction (which joins the step's thread) ends.
TEST_F(MainWindowTest, AStepsQuestionIsAnsweredNoWhenItsWindowGoes) {
  std::atomic<int> answer = -1;
  auto window = std::make_unique<MainWindow>(common::SystemEnv(), app_path_, jv_link_);  // its real boxes
  window->SetDownloadAction([&answer](MainWindow& w) {
    w.StartStep([&answer](steps::StepHost& host, const common::Env&) { answer = host.Ask("続けますか？") ? 1 : 0; });
  });
  window->show();
  window->findChild<QAbstractButton*>("Command2")->click();
  ASSERT_TRUE(testing::RunUntil([] { return testing::OpenBox() != nullptr; }, "the step's question", 20));
  window.reset();
  EXPECT_EQ(answer, 0);
}

// A package there that cannot be read (its folder shut) is named with its reason by ③, which
// then opens no window and does not end the program.
TEST_F(MainWindowTest, ButtonThreeNamesAnUnreadablePackageAndGoesOn) {
  int predictions = 0;
  window_->SetWindowFactory("VELTRANEXPDTHISWEEKNAZ", Counting("VELTRANEXPDTHISWEEKNAZ", predictions));
  Package();
  fs_.ArmShutFolder("OPTION1N");
  Button("Command6")->click();
  ASSERT_EQ(window_->messages.size(), 1u);
  EXPECT_EQ(window_->messages[0].rfind("予想因子ウエイトを読めません。", 0), 0u) << window_->messages[0];
  EXPECT_NE(window_->messages[0].find("KYOSOBA.dat"), std::string::npos) << window_->messages[0];
  EXPECT_EQ(window_->messages[0].find(steps::kPackageMissingEndMessage), std::string::npos);
  EXPECT_FALSE(window_->ended);
  EXPECT_EQ(predictions, 0);
}

TEST_F(MainWindowTest, SettingsWebPagesAndThePicture) {
  jv_link_.result = 0;
  Button("Command1")->click();
  EXPECT_TRUE(window_->messages.empty());
  jv_link_.result = -1;
  Button("Command1")->click();
  EXPECT_EQ(window_->messages, std::vector<std::string>{"エラーのためJV-Linkの設定に失敗しました。"});

  Button("Command14")->click();
  Button("Command16")->click();
  ASSERT_EQ(window_->pages.size(), 2u);
  EXPECT_NE(window_->pages[0], window_->pages[1]);

  EXPECT_FALSE(window_->ended);
  Button("Picture1")->click();
  EXPECT_TRUE(window_->ended);
}

}  // namespace
}  // namespace radadovur::ui
