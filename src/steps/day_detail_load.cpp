#include "steps/day_detail_load.h"

#include <utility>

#include "common/failure_report.h"
#include "steps/gate.h"
#include "steps/history.h"

namespace radadovur::steps {

StepResult<history::DayDetail> RunDayDetailLoad(const common::Env& env, const common::RunState& front_state,
                                                StepHost& host, std::string_view list_item) {
  StepResult<history::DayDetail> result;
  // The hold is the load's own, on a copy of the front end's run state.
  common::RunState state = front_state;
  FolderHold hold(env, state, host, kDayDetailName);
  if (!hold.held()) {
    result.failures = std::move(hold.failures());
    result.failures.refused = true;  // nothing read: the window shows what it showed
    return result;
  }
  result.value = history::LoadDayDetail(env, state.AppPath, list_item, result.failures);
  // The grids show what could be read; the user is told what could not.
  if (!result.failures.empty())
    host.FailureMessage(common::MakeFailureReport(kDayDetailFailureHeading, result.failures));
  return result;
}

}  // namespace radadovur::steps
