#include "steps/structure_and_cancellation.h"

#include <string>
#include <utility>

#include "steps/cancellation.h"
#include "steps/gate.h"
#include "steps/structure.h"

namespace radadovur::steps {

common::StepFailures RunStructureAndCancellation(common::RunState& state, const MakeJvLink& make_link, StepHost& host,
                                                 const StructureFront& front) {
  FolderHold hold(state, host, kStructureStepName);
  if (!hold.held()) return std::move(hold.failures());
  std::unique_ptr<jvlink::JvLink> link;
  if (state.CancellationOption) {
    link = make_link();
    if (common::StepFailures unread = CheckCancellationRecordings(state, *link, host); !unread.empty()) return unread;
  }
  common::StepFailures failures = RunStructureProcessing(state, host);
  // The cancellation builds on a ② that finished; after a failed or refused one it stays due.
  if (!failures.empty() || host.StopRequested()) return failures;
  if (front.structure_finished) front.structure_finished();
  if (!state.CancellationOption || host.StopRequested()) return failures;
  host.SetStatus(StatusSlot::kKouzoutaiText1, std::string(kStructureWindowText));
  common::StepFailures cancelled =
      front.cancellation ? front.cancellation() : RunCancellationProcessing(state, *link, host);
  for (common::Status& failure : cancelled.items) failures.Add(std::move(failure));
  return failures;
}

}  // namespace radadovur::steps
