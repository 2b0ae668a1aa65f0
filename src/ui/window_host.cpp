/*
 * Gives the window's own thread a step host that writes straight into named controls, and runs the
 * window's steps through an injected runner or on its own StepThread. The free helpers find a
 * slot's control by object names and put text, values or colours into whichever control type it
 * is. While a step runs the buttons are disabled; at its end the run is cleared, the follow-up
 * runs, the buttons return and StopOnClose may close the window.
 */
#include "ui/window_host.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>

#include "common/colour.h"
#include "ui/cell_colours.h"
#include "ui/download/download_progress_window.h"
#include "ui/message_box.h"

namespace radadovur::ui {

QWidget* SlotWidgetIn(const QWidget& window, const SlotControl& at) {
  const QString control = QString::fromUtf8(at.control);
  // When the window carries the named object name itself, the control is sought among its
  // descendants; otherwise the search runs from the end of findChildren's list, so the last
  // matching top-level widget wins.
  if (window.objectName() == QLatin1String(at.window)) return window.findChild<QWidget*>(control);
  const auto windows = window.findChildren<QWidget*>(QString::fromUtf8(at.window));
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if ((*it)->isWindow()) return (*it)->findChild<QWidget*>(control);
  return nullptr;
}

void ShowSlotText(QWidget* widget, const std::string& utf8) {
  const QString text = QString::fromStdString(utf8);
  if (auto* box = qobject_cast<QLineEdit*>(widget)) {
    box->setText(text);
    box->setCursorPosition(0);  // long texts show their beginning
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
  }
}

void ShowSlotValue(QWidget* widget, int64_t value) {
  if (auto* bar = qobject_cast<QProgressBar*>(widget)) bar->setValue(static_cast<int>(value));
}

void MakeStatusBox(QLineEdit& box) {
  box.setReadOnly(true);
  box.setFocusPolicy(Qt::ClickFocus);
}

void ShowSlotColour(QWidget* widget, uint32_t bgr) {
  if (!widget) return;
  // The colour comes packed as BGR: 0x0000FF gives red 255, green 0, blue 0.
  const QColor colour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  QPalette palette = widget->palette();
  // A line edit fills its Base role and other widgets their Window role; the text role gets a
  // colour readable against that background.
  const bool box = qobject_cast<QLineEdit*>(widget) != nullptr;
  palette.setColor(box ? QPalette::Base : QPalette::Window, colour);
  palette.setColor(box ? QPalette::Text : QPalette::WindowText, RgbColour(common::ReadableTextColour(RgbOf(colour))));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void WindowHost::RunOwnStep(StepWork work, std::function<void()> then) {
  running_ = true;
  SetButtonsEnabled(false);
  auto ended = [this, then = std::move(then)] {
    run_ = nullptr;
    running_ = false;
    if (then) then();
    SetButtonsEnabled(true);
    stop_.StepEnded();
  };
  if (step_runner_) {
    // An injected runner takes the work instead; the host it returns is the one asked to stop
    // later.
    run_ = &step_runner_(std::move(work), std::move(ended), *this);
    return;
  }
  own_run_ = std::make_unique<StepThread>(*this, env_, [this, ended = std::move(ended)] {
    // The StepThread is moved out before ended runs, so it is destroyed when this lambda returns,
    // after Ended has joined its thread.
    const std::unique_ptr<StepThread> done = std::move(own_run_);
    ended();
  });
  run_ = own_run_.get();
  run_->Start(std::move(work));
}

bool WindowHost::KeepOpenWhileRunning(QCloseEvent& event) {
  return stop_.HoldBack(event, [this](const std::string& question, std::function<void(bool)> answered) {
    OpenBox({StepBox::Kind::kQuestion, question, {}, true}, std::move(answered));
  });
}

// The steps' texts and values come paced from their thread (StepThread); here they show at once.
void WindowHost::SetStatus(steps::StatusOf slot, const std::string& utf8) {
  ShowSlotText(SlotWidgetIn(window_, ControlOf(slot)), utf8);
}

void WindowHost::SetBackColour(steps::StatusOf slot, uint32_t bgr) {
  ShowSlotColour(SlotWidgetIn(window_, ControlOf(slot)), bgr);
}

void WindowHost::OpenBox(const StepBox& box, std::function<void(bool)> answered) {
  OpenStepBox(window_, download_dialog_, box, std::move(answered));
}

// A box of the window's own thread blocks nothing either (see MainWindow::Message).
void WindowHost::Message(const std::string& utf8) {
  OpenBox({StepBox::Kind::kMessage, utf8, {}}, [](bool) {});
}

void WindowHost::FailureMessage(const common::FailureReport& report) {
  OpenBox({StepBox::Kind::kFailures, {}, report}, [](bool) {});
}

// No step asks on the window's thread: a question there waits for its answer, modal.
bool WindowHost::Ask(const std::string& utf8) {
  return NewMessageBox(&window_, utf8, QMessageBox::Yes | QMessageBox::No)->exec() == QMessageBox::Yes;
}

void WindowHost::BeginProgress(steps::ProgressOf slot, int64_t total) {
  // Ending first closes a dialog left from an earlier bar, so download_dialog_ holds only one.
  EndProgress(slot);  // shows what is kept
  download_dialog_ = new DownloadProgressWindow(total, &window_);
  QObject::connect(download_dialog_, &DownloadProgressWindow::StopAsked, &window_, [this] {
    // run_ is null once the step has ended, so a late click does nothing.
    if (run_) run_->RequestStop();
  });
  download_dialog_->show();
}

void WindowHost::SetProgress(steps::ProgressOf slot, int64_t value) {
  ShowSlotValue(SlotWidgetIn(window_, ControlOf(slot)), value);
}

void WindowHost::EndProgress(steps::ProgressOf) {
  if (!download_dialog_) return;
  download_dialog_->Finish();
  download_dialog_->deleteLater();
  // Clearing the pointer also drops the dialog's flag from StopRequested.
  download_dialog_ = nullptr;
}

// True if any of three sources asks to stop: the open download dialog, a Yes to the close
// question, or the optional outer check.
bool WindowHost::StopRequested() const {
  return (download_dialog_ && download_dialog_->stop_requested()) || stop_.Requested() ||
         (outer_stop_ && outer_stop_());
}

}  // namespace radadovur::ui
