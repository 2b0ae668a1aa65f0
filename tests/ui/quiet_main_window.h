#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/step_hold.h"
#include "ui/main/main_window.h"

namespace radadovur::testing {

// The main window with its message boxes recorded instead of shown (a step's questions are still
// shown), and every status text written (also those the window replaces before it shows them).
class QuietMainWindow : public ui::MainWindow {
 public:
  using ui::MainWindow::MainWindow;
  void Message(const std::string& text) override { messages.push_back(text); }
  void FailureMessage(const common::FailureReport& report) override { Message(report.Text()); }
  void OpenBox(const ui::StepBox& box, std::function<void(bool)> answered) override {
    if (box.kind == ui::StepBox::Kind::kQuestion) return ui::MainWindow::OpenBox(box, std::move(answered));
    Message(box.kind == ui::StepBox::Kind::kFailures ? box.report.Text() : box.text);
    answered(false);
  }
  void SetStatus(steps::StatusOf slot, const std::string& text) override {
    statuses.push_back(text);
    ui::MainWindow::SetStatus(slot, text);
  }
  // Runs the event loop until no step runs and the windows its end made have been presented.
  bool WaitForStepEnd(const std::string& what, int seconds = 120) {
    return RunUntil([this] { return !StepRunning() && !PresentPending(); }, what, seconds);
  }
  std::vector<std::string> messages;
  std::vector<std::string> statuses;
};

// A quiet main window whose next step (a button's, or a step another window starts through it)
// is held at a point of its own progress until the test lets it go on (hold().Release()).
class HeldMainWindow : public QuietMainWindow {
 public:
  using QuietMainWindow::QuietMainWindow;
  // Holds the next step at the first bar value or text `at` names.
  void HoldNextStepAt(HeldHost::At at) {
    at_ = std::move(at);
    hold_ = std::make_unique<StepHold>();
  }
  StepHold& hold() { return *hold_; }
  ui::StepThread& StartStep(ui::StepWork work, std::function<void()> then = {},
                            ui::StepWindow* window = nullptr) override {
    if (!at_) return QuietMainWindow::StartStep(std::move(work), std::move(then), window);
    return QuietMainWindow::StartStep(
        [this, work = std::move(work), at = std::exchange(at_, {})](steps::StepHost& host, const common::Env& env) {
          HeldHost held(host, at, *hold_);
          work(held, env);
        },
        std::move(then), window);
  }

 protected:
  void EndProgram() override { ended = true; }

 public:
  bool ended = false;

 private:
  HeldHost::At at_;
  std::unique_ptr<StepHold> hold_ = std::make_unique<StepHold>();
};

}  // namespace radadovur::testing
