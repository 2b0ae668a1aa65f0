#pragma once
#include <string_view>

#include "common/run_state.h"
#include "history/day_detail.h"
#include "steps/step_context.h"
#include "steps/step_result.h"

// The past results window's choice of a day, run as the other steps run (in the windows on the
// step's thread; the window shows what it gives).
namespace radadovur::steps {

// The detail of the day of past-results list item `list_item`, read through `env` under a hold of the folder
// named kDayDetailName (⑥ rewrites the day's files: not beside a running step). Not held: refused,
// its message shown, nothing read. A day file that cannot be read leaves its cells empty and is
// told through `host` under kDayDetailFailureHeading, and is among the failures.
StepResult<history::DayDetail> RunDayDetailLoad(const common::Env& env, const common::RunState& state, StepHost& host,
                                                std::string_view list_item);

}  // namespace radadovur::steps
