#pragma once
#include <QPointer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/env.h"
#include "common/failure_report.h"
#include "steps/step_context.h"

class QObject;
class QWidget;

namespace radadovur::ui {

// A box a running step asks its window for.
struct StepBox {
  enum class Kind { kMessage, kQuestion, kFailures };
  Kind kind = Kind::kMessage;
  std::string text;
  common::FailureReport report;  // kFailures
  // The close's question: it stands above every other box of the program and takes the focus.
  bool above_all = false;
};

// What a step on a worker thread reaches in its window, always on the window's thread. The
// texts, colours and bars go to the window's own step host (nothing there waits); a box is shown
// blocking nothing and answers through `answered` (true for Yes) once the user has closed it.
class StepWindow {
 public:
  virtual ~StepWindow() = default;
  virtual QWidget& Window() = 0;
  virtual steps::StepHost& Controls() = 0;
  virtual void OpenBox(const StepBox& box, std::function<void(bool)> answered) = 0;
};

// The step's work: it gets the forwarding host and the Env the program's files go through (the
// front end's), and runs wholly on the worker thread; the steps it runs are given that Env.
using StepWork = std::function<void(steps::StepHost&, const common::Env&)>;

// Runs one step on a worker thread behind a forwarding step host: the window only listens. Texts
// and bar values are kept and sent to the window at most 25 times a second (what is kept goes
// first before a box, a bar's start or end, a colour and the step's end); a question is shown by
// the window while the step's thread waits for the answer, and a message is a notice the step
// does not wait for, so that a step's hold of the folder ends with its work, not with the user's
// reading; a stop the window asks for (a close answered Yes, the download dialog's キャンセル) is
// a flag the step reads at its boundaries. The window handles its events in its own loop
// meanwhile.
class StepThread final : public steps::StepHost {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kInterval = std::chrono::milliseconds(40);

  // `ended` runs on the window's thread once the work has returned and the thread is joined. The
  // work is given `env`.
  StepThread(StepWindow& window, const common::Env& env, std::function<void()> ended);
  // Gone before its step ended (its window goes): the step is asked to stop and a question it
  // waits on is answered No, so that the join ends.
  ~StepThread() override;
  StepThread(const StepThread&) = delete;
  StepThread& operator=(const StepThread&) = delete;

  // On the window's thread: starts `work` on the worker.
  void Start(StepWork work);
  // On the window's thread: the step is to stop at its next boundary.
  void RequestStop() { stop_ = true; }

  // The forwarding host, called on the worker.
  void SetStatus(steps::StatusOf slot, const std::string& utf8) override;
  void SetBackColour(steps::StatusOf slot, uint32_t bgr) override;
  void Message(const std::string& utf8) override;
  void FailureMessage(const common::FailureReport& report) override;
  bool Ask(const std::string& utf8) override;
  void BeginProgress(steps::ProgressOf slot, int64_t total) override;
  void SetProgress(steps::ProgressOf slot, int64_t value) override;
  void EndProgress(steps::ProgressOf slot) override;
  bool StopRequested() const override { return stop_; }

 private:
  struct Kept {
    std::map<steps::StatusOf, std::string> texts;
    std::map<steps::ProgressOf, int64_t> values;
  };
  // Sends what is kept now (`due`: only when an interval has passed since it last did).
  void SendKept(bool due);
  // Runs `call` on the window's thread after what was sent before it.
  void Post(std::function<void(steps::StepHost&)> call);
  // Shows `box` through the window and waits for the answer.
  bool WaitForBox(StepBox box);
  // Shows `box` through the window and goes on.
  void Notify(StepBox box);
  // On the window's thread: the work has returned.
  void Ended();

  StepWindow& window_;
  common::Env env_;
  QPointer<QWidget> receiver_;
  std::function<void()> ended_;
  std::thread thread_;
  std::atomic<bool> stop_{false};

  // The worker's side.
  Kept kept_;
  std::optional<Clock::time_point> sent_;

  // The answer to the question the step waits on: shared with its box, which may outlive this.
  struct Answer {
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<bool> yes;
    bool abandoned = false;  // this goes: every wait ends as No
  };
  std::shared_ptr<Answer> answer_ = std::make_shared<Answer>();
};

}  // namespace radadovur::ui
