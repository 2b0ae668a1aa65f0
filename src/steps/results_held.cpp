#include "steps/results_held.h"

#include <utility>

#include "steps/gate.h"

namespace radadovur::steps {

StepResult<ResultsStepLists> RunResultsStepHeld(const common::Env& env, common::RunState& run, StepHost& host) {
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
