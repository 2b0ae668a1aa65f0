#pragma once
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/run_state.h"
#include "common/status.h"
#include "jvlink/jv_link.h"
#include "steps/step_context.h"
#include "ui/folder_work.h"
#include "ui/main/app_controller.h"
#include "ui/step_thread.h"
#include "ui/stop_on_close.h"

class QAbstractButton;
class QButtonGroup;
class QRadioButton;

namespace radadovur::ui {
class DownloadProgressWindow;
class WindowHost;

// The main window VLTF1THISWEEKNAZ: the program's start-up and its menu of workflow buttons,
// with the status boxes that the steps write. It owns the program's run state and its controller
// (AppController: the step runner, the windows, the program's end), and is the step host of
// every step it runs: a step runs on a worker thread (StartStep) and the window listens.
class MainWindow : public QWidget, public steps::StepHost, public StepWindow {
  Q_OBJECT
 public:
  // What a button does (button ①'s download, button ②'s structure and cancellation, button ⑥'s
  // results pass): it starts its step (StartStep) and makes its windows when the step has ended.
  using Action = std::function<void(MainWindow&)>;
  // Makes the window of the given name on the window's thread; the main window shows it.
  using WindowFactory = AppController::WindowFactory;
  // A window's load: it runs on a step's thread with the step's host and gives what makes the
  // window on the window's thread once the step has ended (nothing, or a null window: refused).
  using WindowMaker = AppController::WindowMaker;
  using WindowLoad = AppController::WindowLoad;

  // Its steps and its windows' go through `env` (the program's, made by main()).
  MainWindow(const common::Env& env, const std::string& app_path, jvlink::JvLink& jv_link, QWidget* parent = nullptr);

  // The window's load: the program's start-up, with the package's age counted to `today`, run
  // as a step (on its thread; the workflow buttons are off until it has ended).
  void Load(std::chrono::year_month_day today);

  void SetDownloadAction(Action action) { download_action_ = std::move(action); }
  void SetStructureAction(Action action) { structure_action_ = std::move(action); }
  void SetResultsAction(Action action) { results_action_ = std::move(action); }
  // Replaces the placeholder of a window that a button opens, e.g. "VELTRANODDSN" (and its load).
  void SetWindowFactory(const std::string& window_name, WindowFactory factory) {
    controller_.SetWindowFactory(window_name, std::move(factory));
  }
  // A window loaded on a step's thread before it is made (and instead of its factory).
  void SetWindowLoad(const std::string& window_name, WindowLoad load) {
    controller_.SetWindowLoad(window_name, std::move(load));
  }
  // A single window of the program: loaded on first use (or after it was closed), else shown again.
  // `shown` gets it (null: its load was refused) once it is there, after its load's step.
  void ShowSingle(const std::string& name, std::function<void(QWidget*)> shown = {}) {
    controller_.ShowSingle(name, std::move(shown));
  }
  // Shows a window made for a step, as a window of the program (closed with it, deleted on close);
  // after the user closed this window and chose to stop the step, or once the program is to end,
  // deletes it unshown instead.
  void Present(QWidget* window) { controller_.Present(window); }
  // Presents a window a step's end has made a moment later, in a turn of the event loop of its
  // own: this window's buttons and texts, back at the step's end, are drawn first, so that neither
  // drawing holds the thread for the other (nor waits for the window system to take the other in).
  void PresentSoon(QWidget* window) { controller_.PresentSoon(window); }
  // True while a window a step's end has made waits to be presented. A test hook: the tests and
  // the window bench take a step as ended once this is false too.
  bool PresentPending() const { return controller_.PresentPending(); }

  const std::string& AppPath() const { return state_.AppPath; }
  common::RunState& State() { return state_; }
  // The program's Env, for the windows it makes.
  const common::Env& env() const { return controller_.env(); }
  // The text of the race-viewer cell last clicked in a results window: the past-runs window takes
  // the horse from it.
  const std::string& SelectedHorseCell() const { return selected_horse_cell_; }
  void SetSelectedHorseCell(std::string cell) { selected_horse_cell_ = std::move(cell); }
  jvlink::JvLink& JVLink1() { return jv_link_; }
  // True while a button's step runs; the workflow buttons are disabled meanwhile.
  bool StepRunning() const { return controller_.StepRunning(); }
  // Runs a button's handler on the window's thread with the workflow buttons disabled; a step it
  // starts (StartStep) keeps them so until it has ended.
  void RunStep(const std::function<void()>& work) { controller_.RunStep(work); }
  // Starts a step on a worker thread and returns: `work` gets a host that forwards to `window`
  // (this window when null), `then` runs on this thread once the work has returned. The workflow
  // buttons of every window stay off from here to the end of `then`. Windows that run steps of
  // the week's workflow (the prediction window, the odds windows) start them through here too.
  virtual StepThread& StartStep(StepWork work, std::function<void()> then = {}, StepWindow* window = nullptr);
  // Runs a window's work on the folder (FolderWork) as a step on the main state. While a step
  // runs, it runs at once on this thread with a run state of its own instead (WindowRunState), so
  // that its hold of the folder is refused beside the running step as another run's would be.
  void RunFolderWork(FolderWork work, std::function<void()> then) {
    controller_.RunFolderWork(state_, std::move(work), std::move(then));
  }
  // Ends the program once no step runs (③'s box, a signal): a running step is asked to stop at
  // its next boundary, and the program ends when it has ended; every window closes with it.
  void RequestEnd() { controller_.RequestEnd(); }
  // The end of button ⑥: `window` made from what the pass published (null: none, the pass was
  // refused or stopped), and the pass's end text for Text5.
  void ResultsEnded(QWidget* window, const std::string& end_text);

  // StepWindow: what a step on the worker reaches.
  QWidget& Window() override { return *this; }
  steps::StepHost& Controls() override { return *this; }
  void OpenBox(const StepBox& box, std::function<void(bool)> answered) override;

  // StepHost.
  void SetStatus(steps::StatusOf slot, const std::string& text) override;
  void SetBackColour(steps::StatusOf slot, uint32_t bgr) override;
  void Message(const std::string& text) override;
  void FailureMessage(const common::FailureReport& report) override;
  bool Ask(const std::string& text) override;
  void BeginProgress(steps::ProgressOf slot, int64_t total) override;
  void SetProgress(steps::ProgressOf slot, int64_t value) override;
  void EndProgress(steps::ProgressOf slot) override;
  bool StopRequested() const override;

 signals:
  // The workflow buttons were turned off (a step started) or on again (it ended).
  void WorkflowEnabledChanged(bool enabled);

 protected:
  // Ends the program's event loop at once (no step runs: see RequestEnd).
  virtual void EndProgram();
  virtual void OpenWebPage(const char* address);
  // Closing the main window ends the program with every window of it, once no step runs.
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class AppController;

  void BuildControls();
  QAbstractButton* Button(const char* name, const char* caption);
  void Connect(const char* name, std::function<void()> handler);
  void SetWorkflowEnabled(bool enabled);

  // A window made anew on every click; nullptr when none could be made.
  QWidget* OpenNew(const std::string& name) { return controller_.OpenNew(name); }
  // Closes every window of the program but this one.
  void CloseOtherWindows();

  // The control of a slot, in this window or in a window it opened; nullptr when not open.
  QWidget* SlotWidget(const char* window, const char* control) const;
  void TakeCancellationOption();
  void ClearOption1();

  void OnSettings();
  void OnStructure();
  void OnPrediction();
  void OnResults();
  // What failed in the load of the single window `name` (none for a window that keeps none;
  // refused when its load built no window).
  common::StepFailures SingleWindowFailures(const std::string& name) const {
    return controller_.SingleWindowFailures(name);
  }

  common::RunState state_;
  std::string selected_horse_cell_;
  jvlink::JvLink& jv_link_;
  QPointer<DownloadProgressWindow> download_dialog_;
  Action download_action_;
  Action structure_action_;
  Action results_action_;
  QPointer<QWidget> results_window_;  // the window of the last ⑥
  QRadioButton* option1_ = nullptr;
  QButtonGroup* option1_group_ = nullptr;
  std::vector<QAbstractButton*> workflow_controls_;  // the buttons, Option1 and Picture1
  AppController controller_;
  StopOnClose stop_{*this, [this] { return StepRunning(); }, [this] { controller_.RequestStop(); }};
};

// Wires a window that runs steps of its own (prediction, odds, realtime menu) to the main window:
// its steps run as the main window's steps, so that no workflow button of any window can start a
// second step on the same files while one runs, and its buttons are off while any step of the
// program runs.
void AttachToMainWindow(WindowHost& window, MainWindow& main_window);

}  // namespace radadovur::ui
