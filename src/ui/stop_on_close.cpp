#include "ui/stop_on_close.h"

#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

namespace radadovur::ui {

bool StopOnClose::HoldBack(QCloseEvent& event, const Ask& ask) {
  // While the question is open its answer decides, also when the step has ended meanwhile.
  if (!asking_ && !running_()) return false;
  event.ignore();
  if (requested_ || asking_) return true;
  asking_ = true;
  ask(std::string(kStopQuestion), [this, alive = QPointer<QWidget>(&window_)](bool yes) {
    if (alive) Answered(yes);
  });
  return true;
}

void StopOnClose::Answered(bool yes) {
  asking_ = false;
  if (!yes) return;
  // The step ended while the question was open: the user's close goes ahead.
  if (!running_()) {
    window_.close();
    return;
  }
  requested_ = true;
  if (stop_) stop_();
}

void StopOnClose::StepEnded() {
  if (!requested_) return;
  requested_ = false;
  window_.close();
}

}  // namespace radadovur::ui
