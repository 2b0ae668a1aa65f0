#pragma once
#include <QWidget>
#include <functional>

#include "common/run_state.h"
#include "steps/odds_matrices.h"
#include "steps/step_context.h"
#include "store/odds_matrix.h"

class QPushButton;

namespace radadovur::ui {

// The odds-matrix window VELTRANODDSN. Its load builds the odds matrices of the odds files that
// the run state's OddsSource names, reporting through the main window; then it shows only its
// button "オッズセット終了", which closes it. The main window keeps it as a single window, so
// the matrices are built again only after it was closed.
class OddsMatrixWindow : public QWidget {
  Q_OBJECT
 public:
  // `report`: what the load built.
  explicit OddsMatrixWindow(steps::StepResult<store::OddsMatrixCounts> report = {}, QWidget* parent = nullptr);

  const steps::StepResult<store::OddsMatrixCounts>& Report() const { return report_; }
  QPushButton* command1() const { return command1_; }  // test hook

 private:
  QPushButton* command1_;
  steps::StepResult<store::OddsMatrixCounts> report_;
};

// The main window's box of the matrices of `odds_source`: Text2 for this week's odds (0), Text3
// for the realtime odds (1).
steps::StatusOf OddsMatrixSlot(int odds_source);

// The window's load on the step's thread: the folder held to the last matrix, the build with its
// gate the one check (a refusal shows its message and no start text), the start text in the box
// of the odds source once admitted, the matrices. What it gives makes the window once the step
// has ended; nothing when the build was refused.
std::function<QWidget*()> LoadOddsMatrixWindow(const common::Env& env, common::RunState& state, steps::StepHost& host);

}  // namespace radadovur::ui
