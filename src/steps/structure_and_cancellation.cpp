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
bool StructureFinished(const std::string& app_path) {
  WeekRecord record;
  return ReadWeekRecord(app_path, record).ok() && record.Finished(WeekStep::kStructure);
}

}  // namespace

common::StepFailures RunStructureAndCancellation(common::RunState& state, const MakeJvLink& make_link,
                                                 const StepContext& ctx, const StructureFront& front) {
  FolderHold hold(state, ctx.events, kStructureStepName);
  if (!hold.held()) return std::move(hold.failures());
  std::unique_ptr<jvlink::JvLink> link;
  if (state.CancellationOption) {
    link = make_link();
    if (common::StepFailures unread = CheckCancellationRecordings(ctx, *link); !unread.empty()) return unread;
  }
  common::StepFailures failures = RunStructureProcessing(ctx);
  // The cancellation builds on a ② that finished; after a failed, refused or stopped one it stays
  // due. A stop asked for once ② had decided leaves the cancellation due and not begun: the
  // whole is stopped.
  if (failures.stopped || (!failures.empty() && !StructureFinished(state.AppPath))) return failures;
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
  common::StepFailures cancelled = front.cancellation ? front.cancellation() : RunCancellationProcessing(ctx, *link);
  for (common::Status& failure : cancelled.items) failures.Add(std::move(failure));
  failures.stopped = cancelled.stopped;
  return failures;
}

}  // namespace radadovur::steps
