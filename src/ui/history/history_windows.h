#pragma once
#include <QWidget>
#include <string>
#include <vector>

#include "common/run_state.h"
#include "history/day_detail.h"
#include "history/hit_list.h"
#include "history/past_results.h"
#include "steps/step_host.h"

class QListWidget;
class QPlainTextEdit;
class QTableWidget;

namespace radadovur::ui {

// The past results window KakoSeisekiAZ: the list of past meeting days (List1) and, for the
// chosen day, the detail view on the tabs of SSTab1 (tier hits, tier rates, the races on SSTab2,
// the strategy hits and rates).
class PastResultsWindow : public QWidget {
  Q_OBJECT
 public:
  // `state` and `host` (the main window) outlive the window: a chosen day is read under the
  // folder's lock, and what could not be read is told through the host.
  PastResultsWindow(common::RunState& state, steps::StepHost& host, const std::vector<history::DayListItem>& days,
                    QWidget* parent = nullptr);
  // List1_Click: shows the day of list row `row`; not while a step runs on the folder (the
  // refusal says so, the grids stay as they were), and a day file that cannot be read is named.
  void ShowDay(int row);
  // What failed in the window's load: the main window's Text6 says so at its end.
  void SetLoadFailures(common::StepFailures failures) { load_failures_ = std::move(failures); }
  const common::StepFailures& LoadFailures() const { return load_failures_; }

 private:
  common::StepFailures load_failures_;
  common::RunState& state_;
  steps::StepHost& host_;
  QListWidget* list_ = nullptr;
};

// The big-payout hit list TekichuListAZ: Label1 and the grid tekichuFG.
class HitListWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HitListWindow(const history::HitList& list, QWidget* parent = nullptr);
  void SetLoadFailures(common::StepFailures failures) { load_failures_ = std::move(failures); }
  const common::StepFailures& LoadFailures() const { return load_failures_; }

 private:
  common::StepFailures load_failures_;
};

// The past runs of one horse Kakoso: Command1 (closes the window) and the grid EXFG1.
class PastRunsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit PastRunsWindow(const history::Grid& runs, QWidget* parent = nullptr);
};

// The windows' loads: the past results window's (search, lists, speed files; progress in the
// main window's Text6), the hit list's (yielding once per searched date) and the past runs'
// (the horse named by the run state's SelectedHorseCell, read under the folder's lock; what
// could not be read is told in a message).
QWidget* MakePastResultsWindow(common::RunState& state, steps::StepHost& host);
QWidget* MakeHitListWindow(const common::RunState& state, steps::StepHost& host);
QWidget* MakePastRunsWindow(common::RunState& state, steps::StepHost& host);

}  // namespace radadovur::ui
