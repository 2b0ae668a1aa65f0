#include "ui/stop_on_close.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

namespace radadovur::ui {

bool StopOnClose::HoldBack(QCloseEvent& event, Ask ask) {
  if (!running_()) return false;
  event.ignore();
  if (requested_ || pending_ || asking_) return true;
  pending_ = true;
  ask_ = std::move(ask);
  QTimer::singleShot(0, &window_, [this] { AskPending(); });
  return true;
}

void StopOnClose::AskPending() {
  if (!pending_) return;
  pending_ = false;
  // The step ended before the question could be put: the user's close goes ahead.
  if (!running_()) {
    window_.close();
    return;
  }
  asking_ = true;
  requested_ = ask_(std::string(kStopQuestion));
  asking_ = false;
}

void StopOnClose::StepEnded() {
  if (!pending_ && !requested_) return;
  pending_ = requested_ = false;
  window_.close();
}

}  // namespace radadovur::ui
