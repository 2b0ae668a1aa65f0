#pragma once
#include "steps/step_context.h"

// Where each slot of the step host is in the windows: the window's and the control's object
// names, as the windows name them.
namespace radadovur::ui {

struct SlotControl {
  const char* window;   // "VLTF1THISWEEKNAZ", ...
  const char* control;  // "Text1", ...
};

SlotControl ControlOf(steps::StatusOf slot);
SlotControl ControlOf(steps::ProgressOf slot);

}  // namespace radadovur::ui
