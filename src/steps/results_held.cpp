#include "steps/results_held.h"

#include <utility>

#include "steps/gate.h"

namespace radadovur::steps {

StepResult<ResultsStepLists> RunResultsStepHeld(common::RunState& run, StepHost& host) {
  FolderHold hold(common::CurrentEnv(), run, host, kResultsStepName);
  if (!hold.held()) {
    StepResult<ResultsStepLists> result;
    result.failures = std::move(hold.failures());
    // Not run: the folder could not be taken, and nothing changed.
    result.failures.refused = true;
    result.value.end_text = ResultsEndText(result.failures);
    return result;
  }
  return RunResultsStep({run, host});
}

}  // namespace radadovur::steps
