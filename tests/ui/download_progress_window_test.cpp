// The download progress dialog VLTF2THISWEEKNAZ as the main window shows it while step ①
// waits for files: opened by the step's progress, driven by its polls, stopped by the user.
#include "ui/download/download_progress_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "jvlink/null_jv_link.h"
#include "steps/download_progress.h"
#include "support/loop_deadline.h"
#include "support/qt_app.h"
#include "support/scripted_jv_link.h"
#include "support/step_hold.h"
#include "support/window_close.h"
#include "ui/quiet_main_window.h"
#include "ui/stop_on_close.h"

namespace radadovur::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ScriptedJvLink;

// Remembers whether the dialog was still polling (a JVStatus came after the message) and
// whether it was open when a message was shown.
class WatchingMainWindow : public testing::HeldMainWindow {
 public:
  using HeldMainWindow::HeldMainWindow;
  ScriptedJvLink* link = nullptr;
  int status_calls_at_message = -1;
  void Message(const std::string& text) override {
    if (link) status_calls_at_message = link->status_calls;
    QuietMainWindow::Message(text);
  }
};

class DownloadProgressWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::QtApp();
    window_ = std::make_unique<WatchingMainWindow>(common::SystemEnv(), "/nonexistent/", main_link_);
    window_->link = &link_;
  }

  // Runs the step's wait on its thread with the main window as its host, and the window's loop
  // until it has ended; `during` runs once the dialog is up and shows the first poll.
  int Wait(int64_t count, std::function<void(DownloadProgressWindow&)> during = {}) {
    std::atomic<int> result = -2;
    window_->StartStep([&](steps::StepHost& host, const common::Env& env) {
      result = steps::WaitForDownload(link_, count, {common::RunState(), host, env}, std::chrono::milliseconds(10));
    });
    if (during &&
        testing::RunUntil([this] { return Dialog() && !Dialog()->findChild<QLabel*>("Label1")->text().isEmpty(); },
                          "the dialog's first poll"))
      during(*Dialog());
    EXPECT_TRUE(window_->WaitForStepEnd("the download ended"));
    return result;
  }
  DownloadProgressWindow* Dialog() const { return window_->findChild<DownloadProgressWindow*>("VLTF2THISWEEKNAZ"); }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(link_.calls.begin(), link_.calls.end(), call));
  }

  ScriptedJvLink link_;
  jvlink::NullJvLink main_link_;
  std::unique_ptr<WatchingMainWindow> window_;  // made once the application is there
};

// A download held at its first poll, the dialog up; then every file comes.
class HeldDownload : public ScriptedJvLink {
 public:
  explicit HeldDownload(testing::StepHold& hold) : hold_(hold) {}
  int32_t JVStatus() override {
    if (status_calls == 0) hold_.Reach();
    return ScriptedJvLink::JVStatus();
  }

 private:
  testing::StepHold& hold_;
};

TEST_F(DownloadProgressWindowTest, ClosesWhenEveryFileIsThere) {
  testing::StepHold hold;
  HeldDownload link(hold);
  link.statuses = {0, 1, 1, 2, 3, 3};
  std::atomic<int> result = -2;
  window_->StartStep([&](steps::StepHost& host, const common::Env& env) {
    result = steps::WaitForDownload(link, 3, {common::RunState(), host, env}, std::chrono::milliseconds(10));
  });
  ASSERT_TRUE(hold.WaitReached("the first poll"));
  ASSERT_TRUE(testing::RunUntil([this] { return Dialog() != nullptr; }, "the dialog"));
  auto* dialog = Dialog();
  EXPECT_EQ(dialog->windowTitle().toStdString(), "VLTF2THISWEEKN:ダウンロード 2024.8.12A");
  auto* bar = dialog->findChild<QProgressBar*>("ProgressBar1");
  auto* label = dialog->findChild<QLabel*>("Label1");
  auto* button = dialog->findChild<QPushButton*>("Command1");
  ASSERT_TRUE(bar && label && button);
  EXPECT_EQ(button->text().toStdString(), "キャンセル");
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 3);
  hold.Release();
  ASSERT_TRUE(window_->WaitForStepEnd("the download ended"));
  EXPECT_EQ(result, common::kDownloadDone);
  EXPECT_EQ(link.status_calls, 5);
  EXPECT_THAT(link.calls, IsEmpty());
  EXPECT_THAT(window_->messages, IsEmpty());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Dialog(), nullptr);  // closed and gone
}

TEST_F(DownloadProgressWindowTest, StopButtonAndCloseBoxStopTheDownload) {
  const std::vector<std::pair<const char*, std::function<void(DownloadProgressWindow&)>>> ways = {
      {"button", [](DownloadProgressWindow& d) { d.findChild<QPushButton*>("Command1")->click(); }},
      {"close box", [](DownloadProgressWindow& d) { d.close(); }},
  };
  for (const auto& [name, stop] : ways) {
    SCOPED_TRACE(name);
    link_ = ScriptedJvLink{};
    link_.statuses = {1};
    std::string label_at_stop;
    const auto stop_and_look = [&, stop = stop](DownloadProgressWindow& d) {
      label_at_stop = d.findChild<QLabel*>("Label1")->text().toStdString();
      stop(d);
    };

    EXPECT_EQ(Wait(3, stop_and_look), common::kDownloadStopped);

    EXPECT_THAT(link_.calls, ElementsAre("JVCancel"));
    EXPECT_EQ(label_at_stop, "1 / 3");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Dialog(), nullptr);
  }
  EXPECT_THAT(window_->messages, IsEmpty());
}

// The dialog blocks no window: a close of the main window while it is up (the download held at
// its first poll) asks whether to stop, once however many closes come while the question is open,
// and the window stays meanwhile. Yes stops the download as the dialog's キャンセル does and the
// window closes afterwards; No lets the download end and the window stays.
TEST_F(DownloadProgressWindowTest, ClosingTheWindowBehindTheDialogAsksOnceAndYesStops) {
  for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
    for (const int closes : {1, 2, 5}) {
      SCOPED_TRACE((answer == QMessageBox::Yes ? "Yes, " : "No, ") + std::to_string(closes) + " closes");
      window_->show();
      const testing::BoxesShown questions{std::string(kStopQuestion)};
      testing::StepHold hold;
      HeldDownload link(hold);
      // At 1 of 3 until the question was answered No, then every file is there.
      link.statuses = {1, answer == QMessageBox::No ? 3 : 1};
      std::atomic<int> result = -2;
      window_->StartStep([&](steps::StepHost& host, const common::Env& env) {
        result = steps::WaitForDownload(link, 3, {common::RunState(), host, env}, std::chrono::milliseconds(1));
      });
      ASSERT_TRUE(hold.WaitReached("the first poll"));
      ASSERT_TRUE(testing::RunUntil([this] { return Dialog() != nullptr; }, "the dialog"));
      testing::CloseAsTheUserDoes(*window_);
      ASSERT_TRUE(testing::RunUntil(
          [] { return testing::OpenBox() && testing::OpenBox()->text().toStdString() == kStopQuestion; },
          "the question"));
      QMessageBox* question = testing::OpenBox();
      for (int k = 1; k < closes; ++k) testing::CloseAsTheUserDoes(*window_, testing::CloseDelivery::kNow);
      EXPECT_TRUE(window_->isVisible() && window_->windowHandle()->isVisible() && Dialog());
      question->button(answer)->click();
      hold.Release();
      ASSERT_TRUE(window_->WaitForStepEnd("the download ended after the main window's close"));
      QApplication::processEvents();
      EXPECT_EQ(questions.count, 1);
      if (answer == QMessageBox::Yes) {
        EXPECT_EQ(result, common::kDownloadStopped);
        EXPECT_THAT(link.calls, ElementsAre("JVCancel"));
        EXPECT_FALSE(window_->isVisible());
      } else {
        EXPECT_EQ(result, common::kDownloadDone);
        EXPECT_THAT(link.calls, IsEmpty());
        EXPECT_TRUE(window_->isVisible());
      }
    }
  }
}

TEST_F(DownloadProgressWindowTest, FailedDownloadIsToldAndLeavesTheResultDone) {
  link_.statuses = {0, 1, -1};

  EXPECT_EQ(Wait(3), common::kDownloadDone);

  EXPECT_THAT(window_->messages, ElementsAre("ダウンロード失敗。RC=-1"));
  EXPECT_EQ(window_->status_calls_at_message, 3);  // no poll while the message is up
  EXPECT_EQ(link_.status_calls, 3);
  EXPECT_EQ(Count("JVCancel"), 0);
}

// The main window of the program with its real boxes.
class ShowingMainWindow : public MainWindow {
 public:
  using MainWindow::MainWindow;

 protected:
  void EndProgram() override {}
};

// A failure told while the download dialog is up stands beside the dialog, never over it.
TEST_F(DownloadProgressWindowTest, AFailureBoxLeavesTheDialogInSight) {
  ShowingMainWindow window(common::SystemEnv(), "/nonexistent/", main_link_);
  window.show();
  link_.statuses = {1, -1};
  std::string told;
  QRect dialog_at, box_at;
  const testing::AnswerWhenUp answer(QMessageBox::Ok, told, [&] {
    box_at = testing::OpenBox()->frameGeometry();
    if (auto* dialog = window.findChild<DownloadProgressWindow*>("VLTF2THISWEEKNAZ")) {
      dialog_at = dialog->frameGeometry();
      QApplication::processEvents();  // the box painted for the picture
      testing::SaveScreen("VLTF2THISWEEKNAZ_failed");
    }
  });
  window.StartStep([&](steps::StepHost& host, const common::Env& env) {
    (void)steps::WaitForDownload(link_, 3, {common::RunState(), host, env}, std::chrono::milliseconds(1));
  });
  ASSERT_TRUE(testing::RunUntil([&] { return !window.StepRunning() && !told.empty(); }, "the failure box answered"));
  EXPECT_EQ(told, "ダウンロード失敗。RC=-1");
  ASSERT_FALSE(dialog_at.isEmpty());
  EXPECT_FALSE(box_at.intersects(dialog_at))
      << box_at.x() << "," << box_at.y() << " " << dialog_at.x() << "," << dialog_at.y();
}

TEST_F(DownloadProgressWindowTest, ANewDialogForEachDownload) {
  link_.statuses = {2};
  EXPECT_EQ(Wait(2), common::kDownloadDone);
  link_ = ScriptedJvLink{};
  link_.statuses = {4, 5};
  EXPECT_EQ(Wait(5), common::kDownloadDone);
  EXPECT_EQ(link_.status_calls, 2);
}

// Renders the dialog part way through a download, for a look at its texts.
TEST_F(DownloadProgressWindowTest, RendersPartWayThrough) {
  link_.statuses = {7};
  bool rendered = false;
  Wait(12, [&](DownloadProgressWindow& dialog) {
    EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text().toStdString(), "7 / 12");
    EXPECT_FALSE(dialog.grab().toImage().isNull());
    EXPECT_TRUE(testing::SaveScreenshot(dialog, "VLTF2THISWEEKNAZ"));
    rendered = true;
    dialog.reject();
  });
  EXPECT_TRUE(rendered);
}

}  // namespace
}  // namespace radadovur::ui
