#include "steps/race_choice.h"

#include <optional>
#include <string>
#include <utility>

#include "steps/gate.h"
#include "steps/step_inputs.h"
#include "viewer/race_lookup.h"

namespace radadovur::steps {

StepResult<RaceShowing> ShowChosenRace(const common::Env& env, const common::RunState& front_state, StepHost& host,
                                       std::string_view key, int listing, viewer::RaceView& view) {
  StepResult<RaceShowing> result;
  // The hold is the choice's own, on a copy of the front end's run state.
  common::RunState run = front_state;
  common::StepFailures& failures = result.failures;
  // It reads what ⑥ writes and rewrites RACETHISWEEKN.dat: not beside a running step.
  FolderHold hold(env, run, host, viewer::kChooseRaceName);
  if (!hold.held()) {
    failures = std::move(hold.failures());
    return result;
  }
  result.value.reached = RaceReached::kRefused;
  // What ⑥ left; without it there is nothing to show.
  MissingInputs missing(env, run.AppPath);
  NeedResultsOutputs(missing, {});
  if (missing.Refuse(viewer::kChooseRaceName, host, failures)) return result;
  // The item as ⑥'s race list has it now (another run of ⑥ may have listed other races since a
  // window made its list).
  const auto listed = viewer::ListedRaceItem(env, run.AppPath, key, listing, failures);
  if (!listed.ok()) {
    // The race list cannot be read: whether the race is one of its races cannot be told.
    failures.Add(listed.status());
    result.value.reached = RaceReached::kListUnreadable;
    host.FailureMessage(viewer::ChooseRaceFailureReport(run.AppPath, failures));
    return result;
  }
  const std::optional<std::string>& item = *listed;
  if (!item) {
    // Not one of ⑥'s races: running ⑥ again would not help a race called off.
    result.value.reached = RaceReached::kNotListed;
    result.value.called_off = viewer::RaceCalledOff(env, run.AppPath, key, failures);
    return result;
  }
  MissingInputs runners(env, run.AppPath);
  NeedResultsOutputs(runners, key);
  if (runners.Refuse(viewer::kChooseRaceName, host, failures)) return result;
  common::StepFailures shown = viewer::ShowRace(env, run.AppPath, *item, listing, view);
  result.value.reached = RaceReached::kShown;
  // A race not shown whole (a missing code table's names included) is not chosen: the failure
  // changes nothing but what it names.
  if (failures.empty() && shown.empty()) {
    shown = viewer::ChooseRace(env, run.AppPath);
    result.value.chosen = shown.empty();
  }
  for (common::Status& failure : shown.items) failures.Add(std::move(failure));
  if (!failures.empty()) host.FailureMessage(viewer::ChooseRaceFailureReport(run.AppPath, failures));
  return result;
}

}  // namespace radadovur::steps
