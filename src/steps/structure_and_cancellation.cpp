#include "steps/structure_and_cancellation.h"

#include <string>
#include <utility>

#include "steps/cancellation.h"
#include "steps/gate.h"
#include "steps/structure.h"
#include "steps/week_record.h"

namespace radadovur::steps {
namespace {

// ② finished with failures that leave the store whole (runners without a horse record).
bool StructureFinished(const common::Env& env, const std::string& app_path) {
  WeekRecord record;
  return ReadWeekRecord(env, app_path, record).ok() && record.Finished(WeekStep::kStructure);
}

}  // namespace

common::StepFailures RunStructureAndCancellation(const MakeJvLink& make_link, const StepContext& outer,
                                                 const StructureFront& front) {
  // The hold is this step's own: its run state is a copy of the front end's, so that nothing of
  // the front end's changes while it runs.
  common::RunState state = outer.run;
  FolderHold hold(outer.env, state, outer.events, kStructureStepName);
  if (!hold.held()) return std::move(hold.failures());
  const StepContext ctx(state, outer.events, outer.stop, outer.env);
  std::unique_ptr<jvlink::JvLink> link;
  if (state.CancellationOption) {
    link = make_link();
    if (common::StepFailures unread = CheckCancellationRecordings(ctx, *link); !unread.empty()) return unread;
  }
  common::StepFailures failures = RunStructureProcessing(ctx);
  // The cancellation builds on a ② that finished; after a failed, refused or stopped one it stays
  // due. A stop asked for once ② had decided leaves the cancellation due and not begun: the
  // whole is stopped.
  if (failures.stopped || (!failures.empty() && !StructureFinished(ctx.env, state.AppPath))) return failures;
  if (ctx.StopRequested()) {
    failures.stopped = state.CancellationOption;
    return failures;
  }
  if (front.structure_finished) front.structure_finished();
  if (!state.CancellationOption) return failures;
  if (ctx.StopRequested()) {
    failures.stopped = true;
    return failures;
  }
  ctx.events.SetStatus(StatusOf::kStructureAndCancellation, std::string(kStructureWindowText));
  common::StepFailures cancelled = front.cancellation ? front.cancellation(ctx) : RunCancellationProcessing(ctx, *link);
  for (common::Status& failure : cancelled.items) failures.Add(std::move(failure));
  failures.stopped = cancelled.stopped;
  return failures;
}

}  // namespace radadovur::steps
