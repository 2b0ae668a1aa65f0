#pragma once
#include <QWidget>
#include <memory>
#include <string>

#include "common/run_state.h"
#include "common/status.h"
#include "jvlink/jv_link.h"
#include "steps/step_context.h"

class QLineEdit;
class QPushButton;

namespace radadovur::ui {

// The cancellation window's load, made on the step's thread: the whole cancellation processing
// with the window's own JV-Link instance, the last texts for its Text1 and Text2 and what failed.
struct CancellationLoad {
  std::unique_ptr<jvlink::JvLink> jv_link;  // JVLink1
  std::string text1;
  std::string text2;  // what the processing took out; empty when it took nothing out that stays
  common::StepFailures failures;
};
// The processing with `jv_link`: its texts for Text1 and Text2 kept, everything else through the
// main window's host.
CancellationLoad LoadCancellation(const common::Env& env, const common::RunState& state,
                                  std::unique_ptr<jvlink::JvLink> jv_link, steps::StepHost& main_window);

// The cancellation window "CHUSIRIALTIME": button ② makes a new one after the structure window
// when the cancellation option is selected, from the processing's load; it shows its texts until
// Command1 closes it: Text1 the processing's end, Text2 which races and runners it took out.
class ChusiRialtimeWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ChusiRialtimeWindow(CancellationLoad load, QWidget* parent = nullptr);
  ~ChusiRialtimeWindow() override;

  QLineEdit* text1() const { return text1_; }
  QLineEdit* text2() const { return text2_; }
  QPushButton* command1() const { return command1_; }  // test hook
  const common::StepFailures& failures() const { return failures_; }

 private:
  std::unique_ptr<jvlink::JvLink> jv_link_;  // JVLink1
  QLineEdit* text1_;
  QLineEdit* text2_;
  QPushButton* command1_;
  common::StepFailures failures_;
};

// What button ② does for this window on the step's thread: the load with a JV-Link instance of
// its own, its gate the one check; no JV-Link when the processing was refused.
CancellationLoad RunCancellationForWindow(const common::Env& env, const common::RunState& state,
                                          steps::StepHost& main_window);
// Once the step has ended: a new window from the load (the main window shows it); nullptr, and no
// window, when the processing was refused.
ChusiRialtimeWindow* MakeChusiRialtimeWindow(CancellationLoad load);

}  // namespace radadovur::ui
