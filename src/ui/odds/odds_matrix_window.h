#pragma once
#include <QWidget>

#include "common/run_state.h"
#include "steps/odds_matrices.h"
#include "steps/step_host.h"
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
  explicit OddsMatrixWindow(QWidget* parent = nullptr);

  void Load(const common::RunState& state, steps::StepHost& main_window);
  const steps::StepResult<store::OddsMatrixCounts>& Report() const { return report_; }
  QPushButton* command1() const { return command1_; }  // test hook

 private:
  QPushButton* command1_;
  steps::StepResult<store::OddsMatrixCounts> report_;
};

}  // namespace radadovur::ui
