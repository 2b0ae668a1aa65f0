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

void MakeStatusBox(QLineEdit& box) {
  box.setReadOnly(true);
  box.setFocusPolicy(Qt::ClickFocus);
}

void ShowSlotColour(QWidget* widget, uint32_t bgr) {
  if (!widget) return;
  const QColor colour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  QPalette palette = widget->palette();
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
    run_ = &step_runner_(std::move(work), std::move(ended), *this);
    return;
  }
  own_run_ = std::make_unique<StepThread>(*this, [this, ended = std::move(ended)] {
    const std::unique_ptr<StepThread> done = std::move(own_run_);
    ended();
  });
  run_ = own_run_.get();
  run_->Start(std::move(work));
}

bool WindowHost::AnyStepRunning() const { return running_ || (outer_running_ && outer_running_()); }

bool WindowHost::KeepOpenWhileRunning(QCloseEvent& event) {
  return stop_.HoldBack(event, [this](const std::string& question, std::function<void(bool)> answered) {
    OpenBox({StepBox::Kind::kQuestion, question, {}}, std::move(answered));
  });
}

void WindowHost::SetStatus(steps::StatusSlot slot, const std::string& utf8) { pacer_.SetStatus(slot, utf8); }

void WindowHost::SetBackColour(steps::StatusSlot slot, uint32_t bgr) {
  pacer_.ShowKept();
  ShowSlotColour(SlotWidgetIn(window_, ControlOf(slot)), bgr);
}

int WindowHost::Answer(QMessageBox& box) {
  pacer_.ShowKept();
  KeepClearOf(box, download_dialog_);
  return WaitForAnswer(box, AnyStepRunning());
}

void WindowHost::OpenBox(const StepBox& box, std::function<void(bool)> answered) {
  pacer_.ShowKept();
  OpenStepBox(window_, download_dialog_, box, std::move(answered));
}

void WindowHost::Message(const std::string& utf8) { Answer(*NewMessageBox(&window_, utf8)); }

void WindowHost::FailureMessage(const common::FailureReport& report) { Answer(*NewFailureBox(&window_, report)); }

bool WindowHost::Ask(const std::string& utf8) {
  return Answer(*NewMessageBox(&window_, utf8, QMessageBox::Yes | QMessageBox::No)) == QMessageBox::Yes;
}

void WindowHost::BeginProgress(steps::ProgressSlot slot, int64_t total) {
  EndProgress(slot);  // shows what is kept
  download_dialog_ = new DownloadProgressWindow(total, &window_);
  QObject::connect(download_dialog_, &DownloadProgressWindow::StopAsked, &window_, [this] {
    if (run_) run_->RequestStop();
  });
  download_dialog_->show();
}

void WindowHost::SetProgress(steps::ProgressSlot slot, int64_t value) { pacer_.SetProgress(slot, value); }

void WindowHost::EndProgress(steps::ProgressSlot) {
  pacer_.ShowKept();
  if (!download_dialog_) return;
  download_dialog_->Finish();
  download_dialog_->deleteLater();
  download_dialog_ = nullptr;
}

bool WindowHost::StopRequested() {
  return (download_dialog_ && download_dialog_->stop_requested()) || stop_.Requested() ||
         (outer_stop_ && outer_stop_());
}

void WindowHost::Yield() { pacer_.Yield(); }

}  // namespace radadovur::ui
