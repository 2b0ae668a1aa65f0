#include "steps/day_before.h"

#include "common/failure_report.h"
#include "common/names.h"
#include "engine/day_before.h"
#include "steps/gate.h"
#include "steps/step_progress.h"
#include "steps/week_record.h"

namespace radadovur::steps {

common::StepFailures RunDayBefore(const common::RunState& state, StepHost& host) {
  StepGate gate(state, host, WeekStep::kDayBefore);
  // The horse list and the race file come from step ②; once the results are final the payouts
  // from step ①.
  if (!gate.Admit()) return std::move(gate.failures());
  // Stopped: a store file or the week's record could not be read or written.
  bool stopped = true;
  bool worked_clean = false;
  const auto report = [&](GateRun& run) {
    if (run.failures.stopped) return;  // kept nothing: no end text
    if (run.failures.empty()) {
      host.SetStatus(StatusSlot::kPredictText1, std::string(kDayBeforeEndText));
      return;
    }
    if (worked_clean) stopped = true;  // the finished mark failed
    host.SetStatus(StatusSlot::kPredictText1, std::string(stopped ? kDayBeforeStoppedText : kDayBeforeFailedText));
    host.FailureMessage(common::MakeFailureReport(kDayBeforeFailureHeading, run.failures));
  };
  // Every file is read before the first is written: one that cannot be read leaves the entry
  // files, the race file and the week's record as they were.
  engine::DayBeforeInputs inputs;
  common::StepFailures damaged;
  host.BeginProgress(ProgressSlot::kPredictProgressBar1, 100);
  host.SetProgress(ProgressSlot::kPredictProgressBar1, 0);
  StepProgress progress(host);
  if (common::Status status = engine::ReadDayBeforeInputs(state.AppPath, progress, inputs, damaged); !status.ok()) {
    damaged.Add(std::move(status));
    return gate.NotStarted(std::move(damaged), report);
  }
  const auto work = [&](GateRun& run) {
    run.failures = std::move(damaged);
    common::Status status = engine::WriteDayBefore(state.AppPath, progress, inputs, run.failures);
    // Without a failure of its own, only the finished mark can fail after this.
    stopped = !status.ok();
    worked_clean = status.ok() && run.failures.empty();
    run.failures.Add(std::move(status));
  };
  return gate.Run(work, report);
}

}  // namespace radadovur::steps
