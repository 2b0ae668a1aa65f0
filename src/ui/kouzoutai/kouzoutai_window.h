#pragma once
#include <QWidget>
#include <string>

#include "common/run_state.h"
#include "common/status.h"
#include "common/step_host.h"

class QLineEdit;
class QPushButton;

namespace radadovur::ui {

// The structure window "KOUZOUTAIAZ": created anew by every click of button ② whose structure
// processing finished; it only shows its own text until Command1 closes it.
class KouzoutaiWindow : public QWidget {
  Q_OBJECT

 public:
  explicit KouzoutaiWindow(QWidget* parent = nullptr);

  // The window's own text once the processing finished.
  void ShowFinished();

  QLineEdit* text1() const { return text1_; }
  QPushButton* command1() const { return command1_; }  // test hook

 private:
  QLineEdit* text1_;
  QPushButton* command1_;
};

// What button ② does on the step's thread: asks the gate and runs the structure processing
// (reporting through the main window). True when the window is to open: not when the processing
// was refused or failed, nor when the user closed the main window during it and chose to stop.
bool RunStructureForWindow(const common::RunState& state, common::StepHost& main_window);
// Once the step has ended: a new window (deleted when closed), shown. An earlier window stays
// open beside it.
KouzoutaiWindow* OpenKouzoutaiWindow(QWidget* parent);

}  // namespace radadovur::ui
