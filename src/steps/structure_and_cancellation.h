#pragma once
#include <functional>
#include <memory>

#include "common/run_state.h"
#include "common/status.h"
#include "jvlink/jv_link.h"
#include "steps/step_context.h"

// Button ② of the main window (`radadovur-cli structure [--cancel]`): step ② and, with the
// cancellation option, the cancellation processing after it, as one step of both front ends.
namespace radadovur::steps {

// What a front end shows of the two beyond the host's texts. The windows open the structure
// window after a ② that finished and run the cancellation in a window of its own; the command
// line leaves both empty.
struct StructureFront {
  // After a ② that finished, the user not having stopped it: the structure window opens.
  std::function<void()> structure_finished;
  // The cancellation processing as the front end runs it (in its window, on a JV-Link of its
  // own) on the context it is given, which holds the folder; its failures. Empty:
  // RunCancellationProcessing on the host and the step's JV-Link.
  std::function<common::StepFailures(const StepContext&)> cancellation;
};

// Step ② and, when the run state's CancellationOption is set, the cancellation processing, under one hold
// of the folder: nothing runs between them. The cancellation's recordings are read before ②
// changes anything, through the JV-Link `make_link` makes once the folder is held: one that cannot be read leaves every
// file as it was. The cancellation follows only a ② that finished and that the user did not stop, announced by the
// structure window's text (kStructureWindowText, StatusOf::kStructureAndCancellation). The
// failures of every part run (the folder held by another run: its refusal). The hold is the
// step's own, on a copy of `ctx`'s run state: the front end's stays as it was.
using MakeJvLink = std::function<std::unique_ptr<jvlink::JvLink>()>;
[[nodiscard]] common::StepFailures RunStructureAndCancellation(const MakeJvLink& make_link, const StepContext& ctx,
                                                               const StructureFront& front = {});

}  // namespace radadovur::steps
