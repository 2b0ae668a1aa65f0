#include "steps/results_held.h"

#include <utility>

#include "steps/gate.h"

namespace radadovur::steps {

StepResult<ResultsStepLists> RunResultsStepHeld(const common::Env& env, const common::RunState& front_state,
                                                StepHost& host) {
  // The hold is the step's own: it holds a copy of the front end's run state, which stays as it was.
  common::RunState run = front_state;
  FolderHold hold(env, run, host, kResultsStepName);
  if (!hold.held()) {
    StepResult<ResultsStepLists> result;
    result.failures = std::move(hold.failures());
    // Not run: the folder could not be taken, and nothing changed.
    result.failures.refused = true;
    result.value.end_text = ResultsEndText(result.failures);
    return result;
  }
  return RunResultsStep({run, host, env});
}

}  // namespace radadovur::steps
