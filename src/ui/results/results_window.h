#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/run_state.h"
#include "common/status.h"
#include "steps/step_context.h"
#include "viewer/race_viewer.h"

class QLineEdit;
class QListWidget;
class QTabWidget;

namespace radadovur::ui {
class GridTable;

// What ⑥ publishes for its window, made on the step's thread: the race list, what failed and
// the step's end text for the main window; `ran` false when the pass was refused.
struct ResultsPassLoad {
  std::vector<std::string> list1;
  common::StepFailures failures;
  std::string end_text;
  bool ran = false;
};
// Button ⑥ on the step's thread: the folder held from the gate to the pass's end, the gate, and
// the whole results pass, reporting through the main window's host.
ResultsPassLoad RunResultsPassForWindow(const common::Env& env, common::RunState& state, steps::StepHost& host);

// The results window "YOSOKEKKATHISWEEKNAZ": button ⑥ makes a new one on every click. Loading it
// runs the whole results pass, reporting through the main window; afterwards it shows the week's
// race list List1, and choosing a race (click or keys) shows it in the race viewer: Text1, the
// payout grid, the runner grids and the ticket grids, built from the pass's files.
class ResultsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ResultsWindow(QWidget* parent = nullptr);
  ~ResultsWindow() override;

  // Readies the window while it is hidden (made while ⑥'s pass runs), in short pieces a few
  // milliseconds apart: the first tab's grids made, its layout settled, its native window made
  // and its back store written once, an eighth at a time. A new store is otherwise first written
  // page by page during the window's first drawing, which then holds the window's thread for tens
  // of milliseconds.
  void Prepare();
  // The load: what the results pass published, then the race list. The run state must outlive
  // the window.
  void Load(const common::Env& env, common::RunState& state, steps::StepHost& main_window, ResultsPassLoad pass);
  // What a click on a runner cell does: `clicked` gets the cell's text (the horse the past-runs
  // window takes), with `open_past_runs` true on a horse name whose past runs can be shown.
  void SetRunnerCellClicked(std::function<void(const std::string& cell, bool open_past_runs)> clicked) {
    runner_cell_clicked_ = std::move(clicked);
  }

  QListWidget* list1() const { return list1_; }  // test hook
  const common::StepFailures& failures() const { return failures_; }
  // A test hook: what the last choice of a race could not read or write (the window shows it),
  // or its refusal.
  const common::StepFailures& viewer_failures() const { return viewer_failures_; }
  // A test hook: the race view the window shows.
  const viewer::RaceView& view() const { return *view_; }
  // The tabs of the viewer's grids, for showing one. The first tab's grids are made when the
  // window is readied, loaded or shown; another tab's when it is first shown or, tab by tab, once
  // the window has been drawn: until then findChild does not find them.
  QTabWidget* tabs() const { return tabs_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static constexpr int kRunnersTab = 0, kResidualsTab = 1, kPairsTab = 2, kTabs = 4;
  void MakeTab(int tab);
  void MakeNextTabLater();
  void PrepareNext();
  void ChooseRace(int item);
  void RunnerCellClicked(const GridTable& grid, int name_column, int row, int column);

  std::unique_ptr<viewer::RaceView> view_;
  std::optional<common::Env> env_;  // the Env of the load, for the choices made later
  common::RunState* run_ = nullptr;
  steps::StepHost* main_window_ = nullptr;  // shows what a choice of a race could not read
  std::function<void(const std::string&, bool)> runner_cell_clicked_;
  QListWidget* list1_;
  QLineEdit* text1_;
  QTabWidget* tabs_;
  GridTable* payout_ = nullptr;                           // made with its tab
  GridTable* detail1_ = nullptr;                          // made with its tab
  GridTable* detail2_ = nullptr;                          // made with its tab
  GridTable* tickets_[viewer::kTicketKinds] = {nullptr};  // made with their tabs
  bool made_[kTabs] = {false};
  bool shown_ = false;
  int prepared_ = 0;  // pieces of Prepare done
  common::StepFailures failures_;
  common::StepFailures viewer_failures_;
};

// What button ⑥ does for this window once the pass has ended: `made` (the window readied while
// the pass ran, or a new one when there is none), loaded (the main window shows it); nullptr, and
// no window, when the pass was refused or the user stopped it (`made` is then deleted).
ResultsWindow* MakeResultsWindow(const common::Env& env, common::RunState& state, steps::StepHost& main_window,
                                 ResultsPassLoad pass, ResultsWindow* made = nullptr);

}  // namespace radadovur::ui
