// The prediction window VELTRANEXPDTHISWEEKNAZ on the demo week after ① and ②: its controls,
// steps ④ and ⑤ by their buttons, the model it loads, and the main window's button ③.
#include "ui/predict/predict_window.h"
#include "support/quoted_values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/names.h"
#include "common/text_file.h"
#include "engine/ex_record.h"
#include "jvlink/replay_jv_link.h"
#include "steps/predict.h"
#include "support/data_names.h"
#include "support/folder_free.h"
#include "support/loop_deadline.h"
#include "support/qt_app.h"
#include "support/run_cli.h"
#include "support/step_hold.h"
#include "support/stopped_run.h"
#include "support/week_record.h"
#include "support/window_close.h"
#include "ui/main/workflow_steps.h"
#include "ui/quiet_main_window.h"
#include "ui/stop_on_close.h"

namespace radadovur::ui {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The window with its message boxes recorded instead of shown (its steps' too).
class QuietPredictWindow : public PredictWindow {
 public:
  using PredictWindow::PredictWindow;
  void Message(const std::string& text) override { messages.push_back(text); }
  void FailureMessage(const common::FailureReport& report) override { Message(report.Text()); }
  void OpenBox(const StepBox& box, std::function<void(bool)> answered) override {
    Message(box.kind == StepBox::Kind::kFailures ? box.report.Text() : box.text);
    answered(false);
  }
  // Clicks a button and runs the event loop until its step has ended.
  void ClickAndWait(const char* name) {
    findChild<QPushButton*>(name)->click();
    testing::RunUntil([this] { return !StepRunning(); }, std::string(name) + "'s step ended");
  }
  std::vector<std::string> messages;
};

// Accepts every box of a step that comes up while it lives (the demo week's stale entry at ⑤'s
// end), not the question whether to stop.
class StepBoxCloser {
 public:
  StepBoxCloser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QMessageBox* box = testing::OpenBox();
      if (!box || box->text().toStdString() == kStopQuestion) return;
      texts.push_back(box->text().toStdString());
      box->accept();
    });
    timer_.start(5);
  }
  std::vector<std::string> texts;

 private:
  QTimer timer_;
};

bool QuestionUp() { return testing::OpenBox() && testing::OpenBox()->text().toStdString() == kStopQuestion; }

class PredictWindowTest : public ::testing::Test {
 protected:
  // One demo week after ① ② and ④ for every test of the suite.
  static void SetUpTestSuite() {
    base_ = std::filesystem::temp_directory_path() / ("rdv_predict_window_" + std::to_string(::getpid()));
    std::filesystem::remove_all(base_);
    ::setenv("XDG_CONFIG_HOME", (base_ / "config").c_str(), 1);
    app_ = (base_ / "week").string() + "/";
    for (const std::string step : {"demo", "startup", "download", "structure", "daybefore"})
      ASSERT_EQ(testing::RunCli(step + " '" + app_ + "'").exit_code, 0) << step;
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(base_); }
  void SetUp() override { testing::QtApp(); }

  static std::string Text(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(name)->text().toStdString(); }
  static int Bar(QWidget& w, const char* name) { return w.findChild<QProgressBar*>(name)->value(); }
  static QPushButton* Button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(name); }
  // The main window shown with the steps' buttons, and ③'s prediction window opened from it once
  // its model has loaded (null when it did not open).
  static PredictWindow* OpenPrediction(testing::HeldMainWindow& main_window) {
    ConnectWorkflowSteps(main_window);
    main_window.show();
    main_window.findChild<QAbstractButton*>("Command6")->click();
    if (!main_window.WaitForStepEnd("the window's model loaded")) return nullptr;
    return main_window.findChild<PredictWindow*>();
  }

  static inline std::filesystem::path base_;
  static inline std::string app_;
};

TEST_F(PredictWindowTest, ControlsThenStepsFourAndFiveByTheirButtons) {
  const common::RunState state = common::RunStateFor(app_);
  QuietPredictWindow window(common::SystemEnv(), state);
  window.Load();
  ASSERT_TRUE(testing::RunUntil([&] { return !window.StepRunning(); }, "the model loaded"));
  EXPECT_TRUE(window.ModelLoaded());
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(window.objectName(), "VELTRANEXPDTHISWEEKNAZ");
  EXPECT_EQ(window.windowTitle().toStdString(), "拡大構造体展開　Ver.2024.8.12AZ");
  struct Control {
    const char* name;
    const char* kind;
    std::string text;
  } controls[] = {
      {"Command3", "QPushButton", "④　　　　　　　前日固定"},
      {"Command1", "QPushButton", "⑤　計算(約１0分）"},
      {"Command2", "QPushButton", "拡大構造体処理終了"},
      {"Text1", "QLineEdit", "Text1"},
      {"Text3", "QLineEdit", "Text3"},
      {"Text2", "QLineEdit", "Text2"},
      {"ProgressBar1", "QProgressBar", "0"},
      {"ProgressBar3", "QProgressBar", "0"},
      {"ProgressBar4", "QProgressBar", "0"},
      {"Label4", "QLabel", "拡大構造体にレース・騎手・繁殖馬・過去走の上がり･ペース･走破速度を組み込む"},
      {"Label2", "QLabel", "天候･馬場状態並びに馬体重が不明な場合、晴・良・前走馬体重、初440KGに設定"},
      {"Label1", "QLabel", ""},
  };
  for (const auto& c : controls) {
    QWidget* w = window.findChild<QWidget*>(c.name);
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_TRUE(w->inherits(c.kind)) << c.name;
    std::string text;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) text = l->text().toStdString();
    if (auto* p = qobject_cast<QProgressBar*>(w)) {
      text = std::to_string(p->value());
      EXPECT_EQ(p->maximum(), 100) << c.name;
    }
    EXPECT_EQ(text, c.text) << c.name;
  }

  window.ClickAndWait("Command3");
  EXPECT_EQ(Text(window, "Text1"), "前日固定終了");
  EXPECT_EQ(Text(window, "Text3"), "Text3");
  EXPECT_EQ(Bar(window, "ProgressBar1"), 100);

  window.ClickAndWait("Command1");
  EXPECT_EQ(Text(window, "Text3"), "計算終了");
  EXPECT_TRUE(window.LastFailures().empty());
  EXPECT_EQ(Bar(window, "ProgressBar3"), 100);
  EXPECT_EQ(Bar(window, "ProgressBar4"), 100);
  const auto horses = testing::ReadQuotedValues(app_ + std::string(common::names::kKettoNumList));
  ASSERT_FALSE(horses.empty());
  EXPECT_GT(std::filesystem::file_size(app_ + ::radadovur::testing::NameOf(engine::UmagotoExFileName, horses.front())),
            0u);
  for (QPushButton* b : window.findChildren<QPushButton*>())
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

  window.show();
  EXPECT_TRUE(testing::SaveScreenshot(window, "VELTRANEXPDTHISWEEKNAZ"));
  Button(window, "Command2")->click();
  EXPECT_FALSE(window.isVisible());
}

TEST_F(PredictWindowTest, WithoutTheModelFiveIsRefusedAndFourStillRuns) {
  const std::filesystem::path folder = base_ / "no_model";
  std::filesystem::create_directories(folder / "OPTION1N");
  const common::RunState state = common::RunStateFor(folder.string());
  QuietPredictWindow window(common::SystemEnv(), state);
  window.Load();
  ASSERT_TRUE(testing::RunUntil([&] { return !window.StepRunning(); }, "the model loaded"));
  EXPECT_FALSE(window.ModelLoaded());
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_THAT(window.messages[0], StartsWith(std::string(steps::kModelLoadFailedMessage)));
  EXPECT_THAT(window.messages[0], HasSubstr("OPTION1N/QA1SibaTotalData"));

  Button(window, "Command1")->click();
  ASSERT_EQ(window.messages.size(), 2u);
  EXPECT_THAT(window.messages[1], StartsWith(std::string(steps::kPredictRefusedMessage)));
  EXPECT_EQ(Text(window, "Text3"), "Text3");
  EXPECT_FALSE(std::filesystem::exists(folder / "OPTION1N" / "KYOSOBATHISWEEK.dat"));

  // ④ on step ②'s (empty) files.
  testing::MarkStepsFinished(state.AppPath, steps::WeekStep::kStructure);
  for (const char* name : {"KETTONUMTHISWEEKN.dat", "RATHISWEEKNNEW.dat"})
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), (folder / name).string(), "").ok());
  window.ClickAndWait("Command3");
  EXPECT_EQ(Text(window, "Text1"), "前日固定終了");
}

// A model file with one damaged line (here a category code's opening quote lost): the window
// says so when it loads, naming the file and the line, and ⑤ is refused.
TEST_F(PredictWindowTest, ADamagedModelLineIsNamedWhenTheWindowLoads) {
  const std::string codes = app_ + "OPTION1N/SibaItemCategory201801N2024.dat";
  const std::string sound = common::ReadWholeFile(common::SystemEnv(), codes).value();
  const size_t third = sound.find('\n', sound.find('\n') + 1) + 1;
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), codes, std::string(sound).erase(third, 1)).ok());
  const common::RunState state = common::RunStateFor(app_);
  QuietPredictWindow window(common::SystemEnv(), state);
  window.Load();
  ASSERT_TRUE(testing::RunUntil([&] { return !window.StepRunning(); }, "the model loaded"));
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), codes, sound).ok());
  EXPECT_FALSE(window.ModelLoaded());
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_THAT(window.messages[0], StartsWith(std::string(steps::kModelLoadFailedMessage)));
  EXPECT_THAT(window.messages[0],
              HasSubstr(codes + " の 3 行目が壊れています: 1 番目の項目に対になっていない引用符があります"));
  Button(window, "Command1")->click();
  ASSERT_EQ(window.messages.size(), 2u);
  EXPECT_THAT(window.messages[1], StartsWith(std::string(steps::kPredictRefusedMessage)));
}

// Button ③ makes a new window on every click; while one runs a step, no button of the main
// window or of any prediction window can start another, and the running one does not close.
TEST_F(PredictWindowTest, ButtonThreeOpensANewWindowAndStepsLockTheOtherButtons) {
  jvlink::ReplayJvLink link(common::SystemEnv(), app_ + "JVDATA");
  testing::HeldMainWindow main_window(common::SystemEnv(), app_, link);
  ConnectWorkflowSteps(main_window);
  main_window.findChild<QAbstractButton*>("Command6")->click();
  ASSERT_TRUE(main_window.WaitForStepEnd("the window's model loaded"));
  main_window.findChild<QAbstractButton*>("Command6")->click();
  ASSERT_TRUE(main_window.WaitForStepEnd("the window's model loaded"));
  std::vector<PredictWindow*> windows;
  for (auto* w : main_window.findChildren<PredictWindow*>()) windows.push_back(w);
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_TRUE(windows[0]->isVisible());
  EXPECT_TRUE(windows[1]->isVisible());
  EXPECT_TRUE(windows[1]->ModelLoaded());
  EXPECT_TRUE(main_window.messages.empty());

  QPointer<PredictWindow> running = windows[1];
  main_window.HoldNextStepAt([](const testing::HeldHost::Shown& shown) { return shown.bar.has_value(); });
  Button(*running, "Command1")->click();
  ASSERT_TRUE(main_window.hold().WaitReached("⑤ at its first bar value"));
  std::map<std::string, bool> enabled;
  enabled["main Command2"] = main_window.findChild<QAbstractButton*>("Command2")->isEnabled();
  enabled["main Command6"] = main_window.findChild<QAbstractButton*>("Command6")->isEnabled();
  for (const char* name : {"Command1", "Command2", "Command3"}) {
    enabled[std::string("running ") + name] = Button(*running, name)->isEnabled();
    enabled[std::string("other ") + name] = Button(*windows[0], name)->isEnabled();
  }
  for (const auto& [control, on] : enabled) EXPECT_FALSE(on) << control;
  EXPECT_TRUE(running->StepRunning());
  running->close();  // asks; answered No, so the step goes on
  ASSERT_TRUE(testing::RunUntil(QuestionUp, "the question"));
  testing::OpenBox()->button(QMessageBox::No)->click();
  // The demo week's stale entry is named in a message box at the end of ⑤: read and close it.
  StepBoxCloser closer;
  main_window.hold().Release();
  ASSERT_TRUE(main_window.WaitForStepEnd("⑤ ended"));
  ASSERT_TRUE(testing::RunUntil([&] { return !closer.texts.empty(); }, "⑤'s end box read", 20));
  ASSERT_EQ(closer.texts.size(), 1u);
  EXPECT_THAT(closer.texts[0], HasSubstr(std::string(steps::kStaleDroppedHeading)));
  ASSERT_TRUE(running);
  EXPECT_TRUE(running->isVisible());
  EXPECT_EQ(Text(*running, "Text3"), "計算終了");
  EXPECT_EQ(Text(*windows[0], "Text3"), "Text3");
  EXPECT_TRUE(main_window.findChild<QAbstractButton*>("Command2")->isEnabled());
  for (PredictWindow* w : windows)
    for (const char* name : {"Command1", "Command2", "Command3"}) EXPECT_TRUE(Button(*w, name)->isEnabled()) << name;
  for (PredictWindow* w : windows) w->close();
}

// Where ⑤ is held, by the bar values it sets: a bar's value, and whether the calculation's bar
// (ProgressBar4) has moved, ⑤'s last phase.
using FivePoint = std::function<bool(steps::ProgressOf slot, int64_t value, bool calculating)>;
testing::HeldHost::At HoldFiveAt(FivePoint at) {
  auto calculating = std::make_shared<bool>(false);
  return [at = std::move(at), calculating](const testing::HeldHost::Shown& shown) {
    if (!shown.bar) return false;
    if (*shown.bar == steps::ProgressOf::kPredictHorse && shown.value > 0) *calculating = true;
    return at(*shown.bar, shown.value, *calculating);
  };
}

// Closing the main window or the prediction window while ⑤ runs asks at once, in a real box
// (answered Yes), ⑤ held at a known point meanwhile: before the first horse, half-way through
// building the expanded records, and in the calculation. Closes that come while the question is
// open (one, two or five closes in all) ask nothing more and leave the window where it is. ⑤
// then stops before its next horse, says so, is not finished in the week's record, leaves every
// other file as it found it, and the closed window closes. ⑤ run again then leaves what ⑤ leaves
// when nothing stops it.
TEST_F(PredictWindowTest, ClosingAWindowWhileFiveRunsAsksAndYesStopsFiveNotFinished) {
  using steps::ProgressOf;
  const testing::FolderFiles uninterrupted =
      testing::UninterruptedRun(app_, (base_ / "uninterrupted").string() + "/", "predict");
  const struct {
    const char* point;
    FivePoint at;
    bool calculating;
  } points[] = {
      {"before the first horse", [](ProgressOf s, int64_t v, bool) { return s == ProgressOf::kPredictHorse && v == 0; },
       false},
      {"half-way through the expanded records",
       [](ProgressOf s, int64_t v, bool calc) { return !calc && s == ProgressOf::kPredict && v == 50; }, false},
      {"in the calculation",
       [](ProgressOf s, int64_t v, bool calc) { return calc && s == ProgressOf::kPredict && v >= 50; }, true},
  };
  int run = 0;
  for (const auto& point : points) {
    for (const bool close_main : {true, false}) {
      const int closes = std::array{1, 2, 5}[run++ % 3];
      SCOPED_TRACE(std::string(point.point) + (close_main ? ", main window, " : ", prediction window, ") +
                   std::to_string(closes) + " closes");
      const testing::BoxesShown questions{std::string(kStopQuestion)};
      jvlink::ReplayJvLink link(common::SystemEnv(), app_ + "JVDATA");
      testing::HeldMainWindow main_window(common::SystemEnv(), app_, link);
      QPointer<PredictWindow> window = OpenPrediction(main_window);
      ASSERT_TRUE(window);
      const testing::FolderFiles before = testing::FilesOf(app_);
      main_window.HoldNextStepAt(HoldFiveAt(point.at));
      Button(*window, "Command1")->click();
      ASSERT_TRUE(main_window.hold().WaitReached("⑤ held"));
      QWidget& closed = close_main ? static_cast<QWidget&>(main_window) : *window;
      testing::CloseAsTheUserDoes(closed);
      ASSERT_TRUE(testing::RunUntil(QuestionUp, "the question"));
      QMessageBox* question = testing::OpenBox();
      for (int k = 1; k < closes; ++k) testing::CloseAsTheUserDoes(closed, testing::CloseDelivery::kNow);
      EXPECT_TRUE(closed.isVisible() && closed.windowHandle()->isVisible());
      // The window as it is in the middle of the calculation, behind the question.
      if (point.calculating && !close_main) testing::SaveScreenshot(*window, "VELTRANEXPDTHISWEEKNAZ_calculating");
      // What ⑤ last shows, also once the closed window has gone.
      std::string text3;
      QObject::connect(window->findChild<QLineEdit*>("Text3"), &QLineEdit::textChanged,
                       [&text3](const QString& text) { text3 = text.toStdString(); });
      bool stopped = false;
      bool shown_stopped = false;  // the prediction window says so, still open, at ⑤'s end
      QObject::connect(&main_window, &MainWindow::WorkflowEnabledChanged, [&](bool on) {
        if (!on || !window) return;
        stopped = window->LastFailures().stopped;
        shown_stopped = window->isVisible() && Text(*window, "Text3") == steps::kPredictUserStoppedText;
        if (close_main && !point.calculating) testing::SaveScreenshot(*window, "VELTRANEXPDTHISWEEKNAZ_stopped");
      });
      question->button(QMessageBox::Yes)->click();
      main_window.hold().Release();
      ASSERT_TRUE(main_window.WaitForStepEnd("⑤ ended after the close"));
      QCoreApplication::processEvents();
      EXPECT_EQ(questions.count, 1);
      EXPECT_EQ(main_window.isVisible(), !close_main);
      EXPECT_EQ(text3, steps::kPredictUserStoppedText);
      EXPECT_TRUE(stopped);
      EXPECT_TRUE(shown_stopped);
      // The closed prediction window has gone (it is deleted on close); the main window closed
      // takes it along and ends the program.
      EXPECT_FALSE(window);
      EXPECT_EQ(main_window.ended, close_main);
      EXPECT_TRUE(main_window.messages.empty());
      steps::WeekRecord record;
      ASSERT_TRUE(steps::ReadWeekRecord(common::SystemEnv(), app_, record).ok());
      EXPECT_FALSE(record.Finished(steps::WeekStep::kPredict));
      EXPECT_EQ(
          testing::Differences(testing::BesidesTheRecord(before), testing::BesidesTheRecord(testing::FilesOf(app_))),
          "");
      if (window) window->close();
    }
  }
  const testing::CliResult again = testing::RunCli("predict '" + app_ + "'");
  EXPECT_EQ(again.exit_code, 0) << again.out;
  EXPECT_EQ(testing::Differences(uninterrupted, testing::FilesOf(app_)), "");
}

// One, two or five closes of either window half-way through ⑤, answered No: one question, the
// window stays (also on the screen), and ⑤ runs to its end, finished in the week's record with
// the files it leaves when nothing stops it.
TEST_F(PredictWindowTest, ClosesWhileFiveRunsAnsweredNoLeaveTheWindowAndFiveFinishes) {
  const testing::FolderFiles uninterrupted =
      testing::UninterruptedRun(app_, (base_ / "uninterrupted").string() + "/", "predict");
  const struct {
    bool close_main;
    int closes;
  } cases[] = {{true, 5}, {false, 1}, {false, 2}, {false, 5}};
  for (const auto& c : cases) {
    const bool close_main = c.close_main;
    SCOPED_TRACE(std::string(close_main ? "main window, " : "prediction window, ") + std::to_string(c.closes) +
                 " closes");
    jvlink::ReplayJvLink link(common::SystemEnv(), app_ + "JVDATA");
    testing::HeldMainWindow main_window(common::SystemEnv(), app_, link);
    const testing::BoxesShown questions{std::string(kStopQuestion)};
    QPointer<PredictWindow> window = OpenPrediction(main_window);
    ASSERT_TRUE(window);
    main_window.HoldNextStepAt(HoldFiveAt([](steps::ProgressOf s, int64_t v, bool calc) {
      return !calc && s == steps::ProgressOf::kPredict && v == 50;
    }));
    Button(*window, "Command1")->click();
    ASSERT_TRUE(main_window.hold().WaitReached("⑤ half-way"));
    QWidget& closed = close_main ? static_cast<QWidget&>(main_window) : *window;
    testing::CloseAsTheUserDoes(closed);
    ASSERT_TRUE(testing::RunUntil(QuestionUp, "the question"));
    QMessageBox* question = testing::OpenBox();
    for (int k = 1; k < c.closes; ++k) testing::CloseAsTheUserDoes(closed, testing::CloseDelivery::kNow);
    EXPECT_TRUE(closed.isVisible() && closed.windowHandle()->isVisible());
    question->button(QMessageBox::No)->click();
    // ⑤'s message at its end (the demo week's stale entry) is read and closed.
    StepBoxCloser closer;
    main_window.hold().Release();
    ASSERT_TRUE(main_window.WaitForStepEnd("⑤ ended after the closes"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(window);
    EXPECT_EQ(questions.count, 1);
    EXPECT_TRUE(main_window.isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Text(*window, "Text3"), "計算終了");
    steps::WeekRecord record;
    ASSERT_TRUE(steps::ReadWeekRecord(common::SystemEnv(), app_, record).ok());
    EXPECT_TRUE(record.Finished(steps::WeekStep::kPredict));
    EXPECT_EQ(testing::Differences(uninterrupted, testing::FilesOf(app_)), "");
    window->close();
  }
}

// ⑤'s message box at its end (the demo week's stale entries) is a notice: ⑤ has ended, and let go
// of the folder, while it is up. A close of either window then asks nothing and closes it; the
// main window takes the prediction window and the box along and ends the program. The files are
// those of a ⑤ that nothing stopped.
TEST_F(PredictWindowTest, ClosingTheWindowWhileFivesEndBoxIsUpClosesAtOnce) {
  const testing::FolderFiles uninterrupted =
      testing::UninterruptedRun(app_, (base_ / "uninterrupted").string() + "/", "predict");
  for (const bool close_main : {true, false}) {
    SCOPED_TRACE(close_main ? "main window" : "prediction window");
    jvlink::ReplayJvLink link(common::SystemEnv(), app_ + "JVDATA");
    testing::HeldMainWindow main_window(common::SystemEnv(), app_, link);
    QPointer<PredictWindow> window = OpenPrediction(main_window);
    ASSERT_TRUE(window);
    const testing::BoxesShown questions{std::string(kStopQuestion)};
    Button(*window, "Command1")->click();
    ASSERT_TRUE(testing::RunUntil([] { return testing::OpenBox() != nullptr; }, "⑤'s end box", 60));
    QPointer<QMessageBox> end = testing::OpenBox();
    EXPECT_THAT(end->text().toStdString(), HasSubstr(std::string(steps::kStaleDroppedHeading)));
    ASSERT_TRUE(main_window.WaitForStepEnd("⑤ ended with its box up"));
    EXPECT_TRUE(end && end->isVisible());
    EXPECT_TRUE(testing::FolderFree(app_));
    QWidget& closed = close_main ? static_cast<QWidget&>(main_window) : *window;
    testing::CloseAsTheUserDoes(closed, testing::CloseDelivery::kNow);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(questions.count, 0);
    EXPECT_EQ(main_window.isVisible(), !close_main);
    EXPECT_EQ(main_window.ended, close_main);
    EXPECT_FALSE(window);  // deleted on close
    EXPECT_FALSE(end && end->isVisible());
    EXPECT_EQ(testing::Differences(uninterrupted, testing::FilesOf(app_)), "");
  }
}

}  // namespace
}  // namespace radadovur::ui
