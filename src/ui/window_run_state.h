#pragma once
#include "common/run_state.h"

namespace radadovur::ui {

// The run state of work on a window's own thread that holds the folder (a race chosen in the
// results window, a day of the past results, a horse's past runs): the program folder and the
// front end of the main window's, with a hold of its own. The main window's run state belongs to
// the step running on its thread meanwhile, which writes its HeldLock; the window's thread never
// reads or writes that, and a step started after a window's hold never takes that hold for its
// own.
inline common::RunState WindowRunState(const common::RunState& state) {
  common::RunState own = common::RunStateFor(state.AppPath);
  own.Front = state.Front;
  return own;
}

}  // namespace radadovur::ui
