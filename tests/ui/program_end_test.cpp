// When the program ends, with the real event loop running.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTimer>
#include <atomic>
#include <csignal>

#include "jvlink/null_jv_link.h"
#include "support/program_folder.h"
#include "support/qt_app.h"
#include "ui/end_on_signal.h"
#include "ui/main/main_window.h"
#include "ui/quiet_main_window.h"

namespace radadovur::ui {
namespace {

using QuietWindow = testing::QuietMainWindow;

// Runs the event loop until the program ends (0) or a few seconds pass (1). The time limit ends
// with the loop: left pending, it would end the application's loops later, and every box that
// a later test opens would close at once.
int RunEventLoop() {
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  limit.start(3000);
  return QCoreApplication::exec();
}

TEST(ProgramEnd, ButtonThreeWithoutThePackageEndsTheProgramAfterItsMessage) {
  testing::QtApp();
  testing::ProgramFolder folder;
  jvlink::NullJvLink link;
  QuietWindow window(common::SystemEnv(), folder.app_path(), link);
  window.show();
  QTimer::singleShot(0, [&] { window.findChild<QAbstractButton*>("Command6")->click(); });
  EXPECT_EQ(RunEventLoop(), 0);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(
      window.messages[0],
      folder.app_path() + "に参照場所(展開フォルダ）に初回予想因子ウエイトが有りませんので、ソフトを終了します。");
}

// Closing the main window closes every window of the program with it and ends the program: no
// window is left without its main window.
TEST(ProgramEnd, ClosingTheMainWindowClosesEveryWindowAndEndsTheProgram) {
  QApplication& app = testing::QtApp();
  testing::ProgramFolder folder;
  jvlink::NullJvLink link;
  QuietWindow window(common::SystemEnv(), folder.app_path(), link);
  app.setQuitOnLastWindowClosed(false);
  window.show();
  window.findChild<QAbstractButton*>("Command11")->click();  // 過去予想成績
  ASSERT_TRUE(window.WaitForStepEnd("the past results loaded", 20));
  QPointer<QWidget> history = window.findChild<QWidget*>("KakoSeisekiAZ");
  ASSERT_TRUE(history && history->isVisible());
  QTimer::singleShot(0, [&] { window.close(); });
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_FALSE(history && history->isVisible());
  app.setQuitOnLastWindowClosed(true);
}

// A main window whose step ("①") counts its items and stops at its boundary between two, held at
// its second item; the boxes of its own thread (③'s) wait until the test answers them.
class EndingWindow : public testing::HeldMainWindow {
 public:
  EndingWindow(const common::Env& env, const std::string& app_path, jvlink::JvLink& link)
      : HeldMainWindow(env, app_path, link) {
    SetDownloadAction([this](MainWindow& w) {
      w.StartStep([this](steps::StepHost& host, const common::Env&) {
        for (int item = 1; item <= 5 && !host.StopRequested(); ++item) {
          ++done;
          host.SetProgress(steps::ProgressOf::kDownload, item);
        }
      });
    });
  }
  void OpenBox(const StepBox& box, std::function<void(bool)> answered) override {
    if (box.kind == StepBox::Kind::kQuestion) return HeldMainWindow::OpenBox(box, std::move(answered));
    messages.push_back(box.text);
    pending = std::move(answered);
  }
  // Starts the step and holds it at its second item.
  bool StartHeldStep() {
    HoldNextStepAt([](const testing::HeldHost::Shown& shown) { return shown.value == 2; });
    findChild<QAbstractButton*>("Command2")->click();
    return hold().WaitReached("the step at its second item", 20);
  }
  std::function<void(bool)> pending;
  std::atomic<int> done = 0;
};

// ③'s box that says the program ends blocks no button: a step started while it is open (②, ①)
// is asked to stop once the box is answered, and the program ends only when it has stopped at its
// boundary.
TEST(ProgramEnd, ButtonThreesBoxDuringAStepEndsTheProgramOnlyOnceTheStepHasStopped) {
  testing::QtApp();
  testing::ProgramFolder folder;
  jvlink::NullJvLink link;
  EndingWindow window(common::SystemEnv(), folder.app_path(), link);
  window.show();
  window.findChild<QAbstractButton*>("Command6")->click();
  ASSERT_TRUE(window.pending);  // ③'s box is up
  ASSERT_TRUE(window.StartHeldStep());
  std::exchange(window.pending, {})(false);
  EXPECT_FALSE(window.ended);
  EXPECT_TRUE(window.StepRunning());
  window.hold().Release();
  ASSERT_TRUE(window.WaitForStepEnd("the step stopped", 20));
  EXPECT_TRUE(window.ended);
  EXPECT_EQ(window.done, 2);
}

// A signal to end the program (SIGTERM, SIGINT, SIGHUP) during a step asks the step to stop at its
// boundary, and the program ends once it has; without a step it ends at once.
TEST(ProgramEnd, ASignalDuringAStepEndsTheProgramOnceTheStepHasStopped) {
  testing::QtApp();
  testing::ProgramFolder folder;
  jvlink::NullJvLink link;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    EndingWindow window(common::SystemEnv(), folder.app_path(), link);
    ASSERT_TRUE(EndOnSignals(window));
    window.show();
    ASSERT_TRUE(window.StartHeldStep());
    ASSERT_EQ(::raise(signal), 0);
    ASSERT_TRUE(testing::RunUntil([&] { return window.StopRequested(); }, "the step asked to stop", 20));
    EXPECT_FALSE(window.ended);
    window.hold().Release();
    ASSERT_TRUE(window.WaitForStepEnd("the step stopped", 20));
    EXPECT_TRUE(window.ended);
    EXPECT_EQ(window.done, 2);
    window.ended = false;
    window.show();
    ASSERT_EQ(::raise(signal), 0);
    ASSERT_TRUE(testing::RunUntil([&] { return window.ended; }, "the end without a step", 20));
    EXPECT_FALSE(window.isVisible());
  }
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
}

}  // namespace
}  // namespace radadovur::ui
