#pragma once
#include <QWidget>
#include <string>

#include "common/run_state.h"
#include "common/status.h"
#include "steps/step_context.h"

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

// What button ② shows after a structure processing that finished (steps::StructureFront), once
// the step has ended: a new window with the finished text, for the main window to show
// (MainWindow::Present, which shows none once the user closed the main window and chose to stop).
// After a refused or failed one the step makes none. An earlier window stays open beside it.
KouzoutaiWindow* MakeKouzoutaiWindow();

}  // namespace radadovur::ui
