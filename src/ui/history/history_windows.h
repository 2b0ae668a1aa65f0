#pragma once
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_state.h"
#include "history/day_detail.h"
#include "history/hit_list.h"
#include "history/past_results.h"
#include "steps/step_context.h"
#include "ui/folder_work.h"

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
  // A chosen day is read by steps::RunDayDetailLoad, run by `run_step` (the main window's).
  PastResultsWindow(FolderWorkRunner run_step, const std::vector<history::DayListItem>& days,
                    QWidget* parent = nullptr);
  // List1_Click: shows the day of list row `row` once its load has ended; not while a step runs on
  // the folder (the refusal says so, the grids stay as they were), and a day file that cannot be
  // read is named.
  void ShowDay(int row);
  // What failed in the window's load: the main window's Text6 says so at its end.
  void SetLoadFailures(common::StepFailures failures) { load_failures_ = std::move(failures); }
  const common::StepFailures& LoadFailures() const { return load_failures_; }

 private:
  void ShowDetail(const history::DayDetail& view);

  common::StepFailures load_failures_;
  FolderWorkRunner run_step_;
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

// The windows' loads on a step's thread with its host `host`: the past results window's (search,
// lists, speed files; progress in the main window's Text6) and the hit list's. What they give
// makes the window on the window's thread once the step has ended; nothing when the load was
// refused (another step holds the folder: its message said so). The past results window runs the
// load of a chosen day through `run_step`.
std::function<QWidget*()> LoadPastResultsWindow(const common::Env& env, const common::RunState& state,
                                                FolderWorkRunner run_step, steps::StepHost& host);
std::function<QWidget*()> LoadHitListWindow(const common::Env& env, const common::RunState& state,
                                            steps::StepHost& host);
// The past runs' window, on the window's thread: the horse named by `horse_cell` (the text of a
// race-viewer cell), read under the folder's lock; what could not be read is told in a message.
QWidget* MakePastRunsWindow(const common::Env& env, const common::RunState& state, std::string_view horse_cell,
                            steps::StepHost& host);

}  // namespace radadovur::ui
