/*
 * Runs a step's work on its own thread and forwards each host call to the window's thread as a
 * queued call on the receiver. Texts and bar values collect in kept_ and go as one batch paced by
 * sent_; every other call flushes the batch first, so order holds. A question blocks the worker on
 * the shared Answer until the box's callback or the destructor fills it. When the work returns,
 * Ended joins the thread on the window's thread and runs the ended callback.
 */
#include "ui/step_thread.h"

#include <QWidget>
#include <exception>
#include <utility>

namespace radadovur::ui {

StepThread::StepThread(StepWindow& window, const common::Env& env, std::function<void()> ended)
    : window_(window), env_(env), receiver_(&window.Window()), ended_(std::move(ended)) {}

StepThread::~StepThread() {
  if (!thread_.joinable()) return;
  // The flag and abandoned are set before the join: a worker blocked in WaitForBox wakes and
  // returns No, so the join cannot hang.
  stop_ = true;
  {
    const std::lock_guard lock(answer_->mutex);
    answer_->abandoned = true;
    answer_->answered.notify_all();
  }
  thread_.join();
}

void StepThread::Start(StepWork work) {
  thread_ = std::thread([this, work = std::move(work)] {
    try {
      work(*this, env_);
    } catch (const std::exception& e) {
      // An escaping exception becomes a notice, so the thread still reaches its end and the window
      // hears of it.
      Message(std::string("処理を続けられませんでした: ") + e.what());
    } catch (...) {
      Message("処理を続けられませんでした。");
    }
    // The last batch is sent regardless of pacing, ahead of the end call, so the final texts reach
    // the screen.
    SendKept(false);
    QMetaObject::invokeMethod(
        receiver_.data(), [this] { Ended(); }, Qt::QueuedConnection);
  });
}

void StepThread::Ended() {
  thread_.join();
  // The callback is moved to a local first because it may destroy this object; nothing of this is
  // touched after it.
  const std::function<void()> ended = std::move(ended_);
  ended();  // may delete this
}

void StepThread::Post(std::function<void(steps::StepHost&)> call) {
  QMetaObject::invokeMethod(
      receiver_.data(), [this, call = std::move(call)] { call(window_.Controls()); }, Qt::QueuedConnection);
}

void StepThread::SendKept(bool due) {
  if (kept_.texts.empty() && kept_.values.empty()) return;
  const Clock::time_point now = Clock::now();
  // Example: a text set 10 ms after the last send stays kept until a later call finds 40 ms passed
  // or a flush sends it.
  if (due && sent_ && now - *sent_ < kInterval) return;
  sent_ = now;
  Post([kept = std::exchange(kept_, {})](steps::StepHost& controls) {
    for (const auto& [slot, text] : kept.texts) controls.SetStatus(slot, text);
    for (const auto& [slot, value] : kept.values) controls.SetProgress(slot, value);
  });
}

void StepThread::SetStatus(steps::StatusOf slot, const std::string& utf8) {
  kept_.texts[slot] = utf8;
  SendKept(true);
}

void StepThread::SetProgress(steps::ProgressOf slot, int64_t value) {
  kept_.values[slot] = value;
  SendKept(true);
}

void StepThread::SetBackColour(steps::StatusOf slot, uint32_t bgr) {
  SendKept(false);
  Post([slot, bgr](steps::StepHost& controls) { controls.SetBackColour(slot, bgr); });
}

void StepThread::BeginProgress(steps::ProgressOf slot, int64_t total) {
  SendKept(false);
  Post([slot, total](steps::StepHost& controls) { controls.BeginProgress(slot, total); });
}

void StepThread::EndProgress(steps::ProgressOf slot) {
  SendKept(false);
  Post([slot](steps::StepHost& controls) { controls.EndProgress(slot); });
}

bool StepThread::WaitForBox(StepBox box) {
  SendKept(false);
  {
    const std::lock_guard lock(answer_->mutex);
    if (answer_->abandoned) return false;
    // Clears an earlier answer so the wait below is for this question only.
    answer_->yes.reset();
  }
  const bool posted = QMetaObject::invokeMethod(
      receiver_.data(),
      [&window = window_, answer = answer_, box = std::move(box)] {
        window.OpenBox(box, [answer](bool yes) {
          const std::lock_guard lock(answer->mutex);
          answer->yes = yes;
          answer->answered.notify_all();
        });
      },
      Qt::QueuedConnection);
  if (!posted) return false;  // the window has gone
  std::unique_lock lock(answer_->mutex);
  answer_->answered.wait(lock, [this] { return answer_->yes.has_value() || answer_->abandoned; });
  return answer_->yes.value_or(false);
}

void StepThread::Notify(StepBox box) {
  SendKept(false);
  QMetaObject::invokeMethod(
      receiver_.data(), [&window = window_, box = std::move(box)] { window.OpenBox(box, [](bool) {}); },
      Qt::QueuedConnection);
}

void StepThread::Message(const std::string& utf8) { Notify({StepBox::Kind::kMessage, utf8, {}}); }

void StepThread::FailureMessage(const common::FailureReport& report) { Notify({StepBox::Kind::kFailures, {}, report}); }

bool StepThread::Ask(const std::string& utf8) { return WaitForBox({StepBox::Kind::kQuestion, utf8, {}}); }

}  // namespace radadovur::ui
