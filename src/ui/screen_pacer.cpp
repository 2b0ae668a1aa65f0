#include "ui/screen_pacer.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QWidget>

#include "ui/status_slots.h"
#include "ui/window_host.h"

namespace radadovur::ui {

ScreenPacer::ScreenPacer(const QWidget& window, Now now) : window_(window), now_(std::move(now)) {}

bool ScreenPacer::Due(std::optional<Clock::time_point>& last) {
  if (steps_ == 0) return true;
  const Clock::time_point now = now_();
  if (last && now - *last < kInterval) return false;
  last = now;
  return true;
}

void ScreenPacer::SetStatus(steps::StatusSlot slot, const std::string& utf8) {
  texts_[slot] = utf8;
  if (Due(shown_)) Show();
}

void ScreenPacer::SetProgress(steps::ProgressSlot slot, int64_t value) {
  values_[slot] = value;
  if (Due(shown_)) Show();
}

void ScreenPacer::Yield() {
  if (!Due(handled_)) return;
  shown_ = handled_;
  Show();
  QCoreApplication::processEvents();  // paints what changed since the last yield
  // What those events left to do next, at once: a close's question to stop the step.
  QCoreApplication::sendPostedEvents();
}

void ScreenPacer::ShowKept() { Show(); }

// The controls only take their new texts and values: they paint at the next yield (or when the
// caller returns to the event loop), together, never one synchronous repaint per control.
void ScreenPacer::Show() {
  for (const auto& [slot, text] : texts_) ShowSlotText(SlotWidgetIn(window_, ControlOf(slot)), text);
  for (const auto& [slot, value] : values_)
    if (auto* bar = qobject_cast<QProgressBar*>(SlotWidgetIn(window_, ControlOf(slot))))
      bar->setValue(static_cast<int>(value));
  texts_.clear();
  values_.clear();
}

ScreenPacer::Step::Step(ScreenPacer& pacer) : pacer_(pacer) {
  if (pacer_.steps_++ == 0) pacer_.shown_ = pacer_.handled_ = std::nullopt;
}

ScreenPacer::Step::~Step() {
  if (--pacer_.steps_ == 0) pacer_.ShowKept();
}

}  // namespace radadovur::ui
