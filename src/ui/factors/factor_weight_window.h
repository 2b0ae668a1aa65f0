#pragma once
#include <QWidget>
#include <functional>

#include "common/run_state.h"
#include "factors/factor_view.h"
#include "steps/step_context.h"

class QTabWidget;

namespace radadovur::ui {

// A factor weight window (FactorTURFA, FactorDIRTA, FactorHURDA): the 30 item grids on the tabs
// of SSTab1 in six rows of five, the age charts and item 12's grid on the inner tabs of tab 12,
// the legend grid below. Display only: it has no buttons and writes nothing.
class FactorWeightWindow : public QWidget {
  Q_OBJECT
 public:
  explicit FactorWeightWindow(const factors::FactorView& view, QWidget* parent = nullptr);
};

// The window's load, on a step's thread: reads the surface's model; what it gives makes the
// window on the window's thread. When the model does not load it says so through `host` (naming
// the file) and gives nothing: no window.
std::function<QWidget*()> LoadFactorWeightWindow(const common::Env& env, const common::RunState& state,
                                                 factors::ModelSurface surface, steps::StepHost& host);

}  // namespace radadovur::ui
