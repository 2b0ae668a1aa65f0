#include "steps/day_before.h"

#include "common/failure_report.h"
#include "common/names.h"
#include "engine/day_before.h"
#include "steps/gate.h"
#include "steps/step_progress.h"
#include "steps/week_record.h"

namespace radadovur::steps {

common::StepFailures RunDayBefore(const StepContext& ctx) {
  StepGate gate(ctx, WeekStep::kDayBefore);
  // The horse list and the race file come from step ②; once the results are final the payouts
  // from step ①.
  if (!gate.Admit()) return std::move(gate.failures());
  // Stopped: a store file or the week's record could not be read or written.
  bool stopped = true;
  bool worked_clean = false;
  const auto report = [&](GateRun& run) {
    if (run.failures.stopped) return;  // kept nothing: no end text
    if (run.failures.empty()) {
      ctx.events.SetStatus(StatusOf::kDayBefore, std::string(kDayBeforeEndText));
      return;
    }
    if (worked_clean) stopped = true;  // the finished mark failed
    ctx.events.SetStatus(StatusOf::kDayBefore, std::string(stopped ? kDayBeforeStoppedText : kDayBeforeFailedText));
    ctx.events.FailureMessage(common::MakeFailureReport(kDayBeforeFailureHeading, run.failures));
  };
  // Every file is read before the first is written: one that cannot be read leaves the entry
  // files, the race file and the week's record as they were.
  engine::DayBeforeInputs inputs;
  common::StepFailures damaged;
  ctx.events.BeginProgress(ProgressOf::kDayBefore, 100);
  ctx.events.SetProgress(ProgressOf::kDayBefore, 0);
  StepProgress progress(ctx);
  if (common::Status status = engine::ReadDayBeforeInputs(gate.context().env, ctx.run.AppPath, inputs, damaged);
      !status.ok()) {
    damaged.Add(std::move(status));
    return gate.NotStarted(std::move(damaged), report);
  }
  const auto work = [&](GateRun& run) {
    run.failures = std::move(damaged);
    common::Status status = engine::WriteDayBefore(gate.context().env, ctx.run.AppPath, progress, inputs, run.failures);
    // Without a failure of its own, only the finished mark can fail after this.
    stopped = !status.ok();
    worked_clean = status.ok() && run.failures.empty();
    run.failures.Add(std::move(status));
  };
  return gate.Run(work, report);
}

}  // namespace radadovur::steps
