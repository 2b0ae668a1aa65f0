#pragma once
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "steps/step_host.h"
#include "ui/screen_pacer.h"
#include "ui/status_slots.h"
#include "ui/stop_on_close.h"

class QCloseEvent;
class QLineEdit;
class QMessageBox;

namespace radadovur::ui {
class DownloadProgressWindow;

// The control of a slot: in `window` itself when it has the slot's window name, else in the
// newest open window of that name among its children (a dialog or a window it opened).
QWidget* SlotWidgetIn(const QWidget& window, const SlotControl& at);
// Shows a status text in a text box, label or button.
void ShowSlotText(QWidget* widget, const std::string& utf8);
// Gives a control a back colour, 0xBBGGRR.
void ShowSlotColour(QWidget* widget, uint32_t bgr);
// Makes `box` a read-only status box. Tab never moves into it: a step turns its window's buttons
// off, which moved the focus from the clicked button into a box and selected all its text, and
// the highlight stayed after the step. A click still selects, to copy a text.
void MakeStatusBox(QLineEdit& box);

// The step host of a window that runs steps itself (the prediction window, the odds window, the
// realtime menu): status texts go to its controls, messages are boxes over it, and a download's
// progress dialog is its own. While the window runs a step (RunOwnStep), its buttons are off and
// texts, bar values and yields are paced. The window derives from QWidget and from this, in that
// order.
class WindowHost : public steps::StepHost {
 public:
  // Runs a step's work, e.g. through the main window so that the workflow buttons of every window
  // are off meanwhile; without one the work runs directly.
  using StepRunner = std::function<void(const std::function<void()>&)>;

  // `now` is the clock that paces what the window's steps show.
  explicit WindowHost(QWidget& window, ScreenPacer::Now now = ScreenPacer::Clock::now)
      : window_(window), pacer_(window, std::move(now)), stop_(window, [this] { return running_; }) {}

  void SetStepRunner(StepRunner runner) { step_runner_ = std::move(runner); }
  // Where else a stop of the running step may be asked for (the main window's close).
  void SetOuterStop(std::function<bool()> requested) { outer_stop_ = std::move(requested); }
  // Whether a step runs elsewhere (the main window's), as when the window is loaded by a button.
  void SetOuterRunning(std::function<bool()> running) { outer_running_ = std::move(running); }
  bool StepRunning() const { return running_; }
  // The window's buttons that start steps (off while a step of this or any other window runs).
  virtual void SetButtonsEnabled(bool enabled) = 0;
  QWidget& HostWindow() { return window_; }

  void SetStatus(steps::StatusSlot slot, const std::string& utf8) override;
  void SetBackColour(steps::StatusSlot slot, uint32_t bgr) override;
  void Message(const std::string& utf8) override;
  void FailureMessage(const common::FailureReport& report) override;
  bool Ask(const std::string& utf8) override;
  void BeginProgress(steps::ProgressSlot slot, int64_t total) override;
  void SetProgress(steps::ProgressSlot slot, int64_t value) override;
  void EndProgress(steps::ProgressSlot slot) override;
  bool StopRequested() override;
  void Yield() override;

 protected:
  ScreenPacer& pacer() { return pacer_; }
  // Runs one of the window's steps: its buttons off and what it shows paced meanwhile, through
  // the step runner.
  void RunOwnStep(const std::function<void()>& work);
  // For the window's closeEvent: while a step runs the close is held back (true), since the
  // window would be deleted under the step at its next yield; the user is asked whether to stop
  // the step, and on Yes the window closes when it has ended (StopOnClose).
  bool KeepOpenWhileRunning(QCloseEvent& event);
  // This window's step or another window's: the boxes block no window meanwhile (WaitForAnswer).
  bool AnyStepRunning() const;
  // Shows a box of a step (beside the download dialog when that is open) and waits for its answer.
  int Answer(QMessageBox& box);

 private:
  QWidget& window_;
  ScreenPacer pacer_;
  StepRunner step_runner_;
  bool running_ = false;
  StopOnClose stop_;
  std::function<bool()> outer_stop_;
  std::function<bool()> outer_running_;
  QPointer<DownloadProgressWindow> download_dialog_;
};

}  // namespace radadovur::ui
