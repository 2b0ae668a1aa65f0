#pragma once
#include <QWidget>
#include <memory>

#include "common/run_state.h"
#include "jvlink/jv_link.h"
#include "steps/realtime_results.h"
#include "steps/step_context.h"

class QLabel;
class QPushButton;

namespace radadovur::ui {

// The realtime results window VLTHRRIALTIME, shown by the realtime menu's "Ⅲ　速報着順等情報".
// Its load fetches the realtime win odds and results with its own JV-Link and patches this
// week's entry of the per-race runner files; Command1 closes it, so the next showing loads again.
class RealtimeResultsWindow : public QWidget {
  Q_OBJECT

 public:
  // `jv_link` and `report`: the window's load, made on the step's thread.
  RealtimeResultsWindow(std::unique_ptr<jvlink::JvLink> jv_link, steps::StepResult<results::RealtimePatchCounts> report,
                        QWidget* parent = nullptr);
  ~RealtimeResultsWindow() override;

  jvlink::JvLink& JVLink1() { return *jv_link_; }
  const steps::StepResult<results::RealtimePatchCounts>& report() const { return report_; }

 private:
  std::unique_ptr<jvlink::JvLink> jv_link_;
  QLabel* label1_;
  QPushButton* command1_;
  steps::StepResult<results::RealtimePatchCounts> report_;
};

// The window's load, on the step's thread: a JV-Link instance of its own (the stand-in on the
// recordings its settings name) and what the load did, the folder held from the gate to the end
// of the load; no JV-Link when the load was refused (its message said what to run first).
struct RealtimeResultsLoad {
  std::unique_ptr<jvlink::JvLink> jv_link;
  steps::StepResult<results::RealtimePatchCounts> report;
};
RealtimeResultsLoad LoadRealtimeResultsWindow(const common::Env& env, common::RunState& state, steps::StepHost& host);
// What the realtime menu shows once the load has ended: a new window made from it; nullptr, and
// no window, when the load was refused.
RealtimeResultsWindow* MakeRealtimeResultsWindow(RealtimeResultsLoad load);

}  // namespace radadovur::ui
