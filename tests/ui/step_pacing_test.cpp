// The pacing of what a step on its thread shows: the main window and a window of its own steps
// running a step that writes as fast as it can, for the last text and value and the boxes.
#include "ui/step_thread.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <functional>
#include <string>

#include "jvlink/null_jv_link.h"
#include "support/qt_app.h"
#include "support/step_hold.h"
#include "ui/main/main_window.h"
#include "ui/quiet_main_window.h"
#include "ui/window_host.h"

namespace radadovur::ui {
namespace {

using steps::ProgressOf;
using steps::StatusOf;

// A step on its thread that writes a text and a value for each of 20000 items, on the
// real clock: the window gets far fewer of them, and shows the last of each once the step has
// ended.
TEST(StepPacing, AStepOfTheMainWindowEndsWithItsLastTextAndValueShown) {
  testing::QtApp();
  jvlink::NullJvLink link;
  testing::QuietMainWindow window(common::SystemEnv(), "/nonexistent/", link);
  window.show();
  QWidget prediction(&window, Qt::Window);  // the bars of ⑤ are a prediction window's
  prediction.setObjectName("VELTRANEXPDTHISWEEKNAZ");
  auto* bar = new QProgressBar(&prediction);
  bar->setObjectName("ProgressBar4");
  bar->setRange(0, 20000);
  prediction.show();
  int shown = 0;
  QObject::connect(window.findChild<QLineEdit*>("Text1"), &QLineEdit::textChanged, [&shown] { ++shown; });
  window.SetDownloadAction([&](MainWindow& w) {
    w.StartStep([](steps::StepHost& host, const common::Env&) {
      for (int i = 1; i <= 20000; ++i) {
        host.SetStatus(StatusOf::kDownload, std::to_string(i) + " horse");
        host.SetProgress(ProgressOf::kPredictHorse, i);
      }
    });
  });
  window.findChild<QAbstractButton*>("Command2")->click();
  ASSERT_TRUE(testing::RunUntil([&] { return !window.StepRunning(); }, "the step ended"));
  EXPECT_EQ(window.findChild<QLineEdit*>("Text1")->text().toStdString(), "20000 horse");
  EXPECT_EQ(bar->value(), 20000);
  EXPECT_GE(shown, 1);
  EXPECT_LT(shown, 20000);  // held back, unless each item took an interval
}

// Closes the next message box of the program once it is up, after `seen` has looked at the
// windows behind it. The real boxes are used: a window that records its messages instead would
// not show whether the kept texts reached the screen before the box.
class NextBox {
 public:
  explicit NextBox(std::function<void()> seen) : seen_(std::move(seen)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QMessageBox* box = testing::OpenBox();
      if (!box) return;
      timer_.stop();
      seen_();
      ++closed;
      box->done(QMessageBox::Yes);
    });
    timer_.start(5);
  }
  int closed = 0;

 private:
  std::function<void()> seen_;
  QTimer timer_;
};

// A window that runs its own steps, as the odds window does, with its status box Text1.
class OwnStepsWindow : public QWidget, public WindowHost {
 public:
  OwnStepsWindow() : WindowHost(static_cast<QWidget&>(*this), common::SystemEnv()) {
    setObjectName("VLTFOTHISWEEKNAZ");
    text = new QLineEdit(this);
    text->setObjectName("Text1");
  }
  void SetButtonsEnabled(bool) override {}
  // Runs `work` as the window's step and waits until it has ended.
  void Run(StepWork work) {
    RunOwnStep(std::move(work));
    testing::RunUntil([this] { return !StepRunning(); }, "the window's step ended");
  }
  QLineEdit* text;
};

// The boxes a step shows, each called on the host with a text.
const std::pair<const char*, std::function<void(steps::StepHost&)>> kBoxes[] = {
    {"message", [](steps::StepHost& h) { h.Message("box"); }},
    {"failure list", [](steps::StepHost& h) { h.FailureMessage(common::MakeFailureReport("box", {})); }},
    {"question", [](steps::StepHost& h) { h.Ask("box?"); }},
};

// A step sets two texts at once (the second is kept back) and then shows a box: the box comes
// up over the second text, in the main window and in a window that runs its own steps (a
// question while the step waits, a message also when the step has ended meanwhile).
TEST(StepPacing, ABoxShowsOverTheStepsLastText) {
  testing::QtApp();
  jvlink::NullJvLink link;
  MainWindow main(common::SystemEnv(), "/nonexistent/", link);
  main.show();
  auto* main_text = main.findChild<QLineEdit*>("Text1");
  OwnStepsWindow own;
  own.show();
  for (const auto& entry : kBoxes) {
    // Named copies: clang 14 lambdas cannot capture structured bindings.
    const char* what = entry.first;
    const auto& box = entry.second;
    SCOPED_TRACE(what);
    std::string behind;
    NextBox next([&] { behind = main_text->text().toStdString(); });
    main.StartStep([&](steps::StepHost& host, const common::Env&) {
      host.SetStatus(steps::StatusOf::kDownload, std::string("start ") + what);
      host.SetStatus(steps::StatusOf::kDownload, std::string("before ") + what);
      box(host);
    });
    // A message is a notice the step does not wait for: the step may end before the box is read.
    testing::RunUntil([&] { return !main.StepRunning() && next.closed > 0; }, "the step ended, its box read", 20);
    EXPECT_EQ(next.closed, 1);
    EXPECT_EQ(behind, std::string("before ") + what);

    NextBox own_next([&] { behind = own.text->text().toStdString(); });
    own.Run([&](steps::StepHost& host, const common::Env&) {
      host.SetStatus(steps::StatusOf::kWeekOdds, std::string("start ") + what);
      host.SetStatus(steps::StatusOf::kWeekOdds, std::string("before ") + what);
      box(host);
    });
    testing::RunUntil([&] { return own_next.closed > 0; }, "the window's box read", 20);
    EXPECT_EQ(own_next.closed, 1);
    EXPECT_EQ(behind, std::string("before ") + what);
  }
}

// A window that runs its own steps through the main window paces what its step shows and shows
// the step's last text when the step ends.
TEST(StepPacing, AWindowsOwnStepEndsWithItsLastTextShown) {
  testing::QtApp();
  jvlink::NullJvLink link;
  MainWindow main(common::SystemEnv(), "/nonexistent/", link);
  OwnStepsWindow own;
  own.SetStepRunner([&main](StepWork work, std::function<void()> then, StepWindow& window) -> StepThread& {
    return main.StartStep(std::move(work), std::move(then), &window);
  });
  own.show();
  int shown = 0;
  QObject::connect(own.text, &QLineEdit::textChanged, [&shown] { ++shown; });
  own.Run([](steps::StepHost& host, const common::Env&) {
    for (int i = 1; i <= 1000; ++i) host.SetStatus(steps::StatusOf::kWeekOdds, std::to_string(i));
  });
  EXPECT_EQ(own.text->text().toStdString(), "1000");
  EXPECT_LT(shown, 1000);  // held back, unless each text took an interval
}

}  // namespace
}  // namespace radadovur::ui
