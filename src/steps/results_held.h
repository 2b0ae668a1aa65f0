#pragma once
#include "common/run_state.h"
#include "steps/results.h"
#include "steps/step_context.h"
#include "steps/step_result.h"

// Step ⑥ as both front ends run it: the command line's `results` and button ⑥.
namespace radadovur::steps {

// RunResultsStep through `env` under a FolderHold of `run` taken first. The hold checks the folder and takes its
// lock before the step's gate, so that the gate under it has only refusals left to give: a pass
// that did not run is always `refused` (its message said why, its end text says it was not done)
// and never reads as a pass that ran with a failure (a window made, files counted). The hold also
// refuses while this process holds the folder already (a step of another window), where the gate
// alone would run inside that step's hold.
StepResult<ResultsStepLists> RunResultsStepHeld(const common::Env& env, const common::RunState& run, StepHost& host);

}  // namespace radadovur::steps
