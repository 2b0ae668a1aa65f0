#pragma once
#include <functional>

#include "common/env.h"
#include "common/run_state.h"
#include "steps/step_context.h"

namespace radadovur::ui {

// Work of a window on the folder run as a step (a day chosen in the past results window): it gets
// the run state, the host of the step it runs in and the program's Env, on the step's thread, and holds what it
// gives in its own result; `then` runs on the window's thread once it has returned and shows it.
using FolderWork = std::function<void(common::RunState&, steps::StepHost&, const common::Env&)>;
using FolderWorkRunner = std::function<void(FolderWork work, std::function<void()> then)>;

}  // namespace radadovur::ui
