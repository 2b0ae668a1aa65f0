#pragma once
#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "steps/step_context.h"
#include "support/loop_deadline.h"

namespace radadovur::testing {

// Runs the window's event loop until `done` holds (a step ended, a box came up); after `seconds`
// the test fails with `what`. True when it held.
inline bool RunUntil(const std::function<bool()>& done, const std::string& what, int seconds = 120) {
  const LoopDeadline deadline(seconds, what);
  while (!done() && !deadline.expired) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return done();
}

// Holds a step's thread at a known point of its own progress until the test lets it go on; the
// window meanwhile handles its events as the user's clicks come.
class StepHold {
 public:
  // On the step's thread: the step is here; it waits until Release.
  void Reach() {
    std::unique_lock lock(mutex_);
    reached_ = true;
    // Wakes the window's loop, which may be waiting for this.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    changed_.wait(lock, [this] { return released_; });
  }
  // On the window's thread: runs the event loop until the step is here.
  bool WaitReached(const std::string& what, int seconds = 120) {
    return RunUntil(
        [this] {
          const std::lock_guard lock(mutex_);
          return reached_;
        },
        what, seconds);
  }
  void Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  ~StepHold() { Release(); }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool reached_ = false;
  bool released_ = false;
};

// A step's host that passes everything on to the step's own host and holds the step at the
// first bar value or status text `at` names (on the step's thread, before it goes on).
class HeldHost : public steps::StepHost {
 public:
  // What the step shows: a bar's value (`text` empty) or a status text (`value` -1).
  struct Shown {
    std::optional<steps::ProgressOf> bar;
    std::optional<steps::StatusOf> slot;
    int64_t value = -1;
    std::string text;
  };
  using At = std::function<bool(const Shown&)>;
  HeldHost(steps::StepHost& host, At at, StepHold& hold) : host_(host), at_(std::move(at)), hold_(hold) {}

  void SetStatus(steps::StatusOf slot, const std::string& utf8) override {
    HoldAt({std::nullopt, slot, -1, utf8});
    host_.SetStatus(slot, utf8);
  }
  void SetBackColour(steps::StatusOf slot, uint32_t bgr) override { host_.SetBackColour(slot, bgr); }
  void Message(const std::string& utf8) override { host_.Message(utf8); }
  void FailureMessage(const common::FailureReport& report) override { host_.FailureMessage(report); }
  bool Ask(const std::string& utf8) override { return host_.Ask(utf8); }
  void BeginProgress(steps::ProgressOf slot, int64_t total) override { host_.BeginProgress(slot, total); }
  void SetProgress(steps::ProgressOf slot, int64_t value) override {
    HoldAt({slot, std::nullopt, value, {}});
    host_.SetProgress(slot, value);
  }
  void EndProgress(steps::ProgressOf slot) override { host_.EndProgress(slot); }
  bool StopRequested() const override { return host_.StopRequested(); }
  void HoldingFolder() override { host_.HoldingFolder(); }

 private:
  void HoldAt(const Shown& shown) {
    if (held_ || !at_(shown)) return;
    held_ = true;
    hold_.Reach();
  }

  steps::StepHost& host_;
  At at_;
  StepHold& hold_;
  bool held_ = false;
};

}  // namespace radadovur::testing
