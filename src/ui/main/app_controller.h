#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/status.h"
#include "steps/step_context.h"
#include "ui/folder_work.h"
#include "ui/step_thread.h"

namespace radadovur::ui {
class MainWindow;

// The program's controller, apart from the main window's widgets: the step runner (one step at a
// time on its worker, the workflow buttons off from its start to the end of its `then`), the
// registry of the program's windows (factories, loads, the single windows), the presentation of
// the windows a step's end made, and the program's end. The main window owns it and forwards its
// public calls to it; it reaches the main window only to start a step (MainWindow::StartStep,
// which tests hold), to turn the buttons, to read the close's stop and to end the program.
class AppController {
 public:
  using WindowFactory = std::function<QWidget*(MainWindow&)>;
  using WindowMaker = std::function<QWidget*()>;
  // On the step's thread: the run state, the step's host and the program's Env, nothing of a window.
  using WindowLoad = std::function<WindowMaker(common::RunState&, steps::StepHost&, const common::Env&)>;

  // Every step it starts, and every window's, goes through `env` (the program's: the system's, or a
  // test's faults).
  AppController(MainWindow& window, const common::Env& env) : window_(window), env_(env) {}

  const common::Env& env() const { return env_; }

  void SetWindowFactory(const std::string& window_name, WindowFactory factory);
  void SetWindowLoad(const std::string& window_name, WindowLoad load);
  void ShowSingle(const std::string& name, std::function<void(QWidget*)> shown);
  void Present(QWidget* window);
  void PresentSoon(QWidget* window);
  bool PresentPending() const { return present_pending_ > 0; }
  QWidget* OpenNew(const std::string& name);
  // What failed in the load of the single window `name` (see MainWindow).
  common::StepFailures SingleWindowFailures(const std::string& name) const;

  bool StepRunning() const { return step_depth_ > 0; }
  void RunStep(const std::function<void()>& work);
  // The step runner behind MainWindow::StartStep.
  StepThread& Start(StepWork work, std::function<void()> then, StepWindow& window);
  void RunFolderWork(common::RunState& state, FolderWork work, std::function<void()> then);
  // The running step is to stop at its next boundary (a close answered Yes, キャンセル).
  void RequestStop() {
    if (run_) run_->RequestStop();
  }
  void RequestEnd();
  // True once the running step is to stop for good: the user closed the main window and chose to
  // stop it, or the program is to end.
  bool Stopping() const;

 private:
  QWidget* MakeWindow(const std::string& name);
  // A step's end or a button's handler has returned: a stop the close asked for is done, or the
  // end asked for meanwhile comes now.
  void StepsEnded();

  MainWindow& window_;
  common::Env env_;
  std::unique_ptr<StepThread> run_;  // the step running on its worker
  std::map<std::string, WindowFactory> factories_;
  std::map<std::string, WindowLoad> loads_;
  std::map<std::string, QPointer<QWidget>> single_windows_;
  int step_depth_ = 0;
  int present_pending_ = 0;
  bool ending_ = false;  // the program ends once the running step has ended
};

}  // namespace radadovur::ui
