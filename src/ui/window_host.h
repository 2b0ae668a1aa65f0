#pragma once
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "steps/step_context.h"
#include "ui/status_slots.h"
#include "ui/step_thread.h"
#include "ui/stop_on_close.h"

class QCloseEvent;
class QLineEdit;

namespace radadovur::ui {
class DownloadProgressWindow;

// The control of a slot: in `window` itself when it has the slot's window name, else in the
// newest open window of that name among its children (a dialog or a window it opened).
QWidget* SlotWidgetIn(const QWidget& window, const SlotControl& at);
// Shows a status text in a text box, label or button.
void ShowSlotText(QWidget* widget, const std::string& utf8);
// Shows a value on a progress bar.
void ShowSlotValue(QWidget* widget, int64_t value);
// Gives a control a back colour, 0xBBGGRR.
void ShowSlotColour(QWidget* widget, uint32_t bgr);
// Makes `box` a read-only status box. Tab never moves into it: a step turns its window's buttons
// off, which moved the focus from the clicked button into a box and selected all its text, and
// the highlight stayed after the step. A click still selects, to copy a text.
void MakeStatusBox(QLineEdit& box);

// The step host of a window that runs steps itself (the prediction window, the odds window, the
// realtime menu): status texts go to its controls, messages are boxes over it, and a download's
// progress dialog is its own. The window's steps run on a worker thread (RunOwnStep) and reach
// the window through a forwarding host; its buttons are off meanwhile. The window derives from
// QWidget and from this, in that order.
class WindowHost : public steps::StepHost, public StepWindow {
 public:
  // Starts a step on a worker thread, e.g. through the main window so that the workflow buttons
  // of every window are off meanwhile (MainWindow::StartStep); without one the window starts it.
  using StepRunner = std::function<StepThread&(StepWork, std::function<void()>, StepWindow&)>;

  // The window's steps go through `env` (the program's) when it starts them itself.
  WindowHost(QWidget& window, const common::Env& env)
      : window_(window),
        env_(env),
        stop_(
            window, [this] { return running_; },
            [this] {
              if (run_) run_->RequestStop();
            }) {}

  void SetStepRunner(StepRunner runner) { step_runner_ = std::move(runner); }
  // Where else a stop of the running step may be asked for (the main window's close).
  void SetOuterStop(std::function<bool()> requested) { outer_stop_ = std::move(requested); }
  bool StepRunning() const { return running_; }
  // The window's buttons that start steps (off while a step of this or any other window runs).
  virtual void SetButtonsEnabled(bool enabled) = 0;
  QWidget& HostWindow() { return window_; }

  void SetStatus(steps::StatusOf slot, const std::string& utf8) override;
  void SetBackColour(steps::StatusOf slot, uint32_t bgr) override;
  void Message(const std::string& utf8) override;
  void FailureMessage(const common::FailureReport& report) override;
  bool Ask(const std::string& utf8) override;
  void BeginProgress(steps::ProgressOf slot, int64_t total) override;
  void SetProgress(steps::ProgressOf slot, int64_t value) override;
  void EndProgress(steps::ProgressOf slot) override;
  bool StopRequested() const override;

  // StepWindow: what the window's step on the worker reaches.
  QWidget& Window() override { return window_; }
  steps::StepHost& Controls() override { return *this; }
  void OpenBox(const StepBox& box, std::function<void(bool)> answered) override;

 protected:
  // Starts one of the window's steps on a worker thread, through the step runner: its buttons
  // off until `then` (on the window's thread, once the work has returned) has run.
  void RunOwnStep(StepWork work, std::function<void()> then = {});
  // For the window's closeEvent: while a step runs the close is held back (true), since the
  // window's state is the step's; the user is asked whether to stop the step, and on Yes the
  // window closes when it has ended (StopOnClose).
  bool KeepOpenWhileRunning(QCloseEvent& event);

 private:
  QWidget& window_;
  common::Env env_;
  StepRunner step_runner_;
  std::unique_ptr<StepThread> own_run_;  // a step started without a step runner
  StepThread* run_ = nullptr;            // the window's running step
  bool running_ = false;
  StopOnClose stop_;
  std::function<bool()> outer_stop_;
  QPointer<DownloadProgressWindow> download_dialog_;
};

}  // namespace radadovur::ui
