#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"
#include "common/folder_lock.h"
#include "common/run_state.h"
#include "common/staged_file_system.h"
#include "common/status.h"
#include "steps/step_context.h"
#include "steps/step_inputs.h"
#include "steps/week_record.h"

// The gate every step passes, in one place: the program folder's check, the folder's lock, the
// files the step needs, the steps before it finished for the current download, the refusal, the
// start mark, the step's work, the finished mark. A refused step shows the refusal alone (none
// of its own texts) and changes nothing.
namespace radadovur::steps {

// Admit's first check, for work that reads the folder before its step's gate (⑤'s model): a
// folder that is missing or not the program's is refused as Admit refuses it (shown, and in
// `failures`) in the name of the step `name`. Takes no lock.
[[nodiscard]] bool AdmitProgramFolder(const StepContext& ctx, std::string_view name, common::StepFailures& failures);

// What a step's work tells the gate.
struct GateRun {
  common::StepFailures failures;
  // Failures that do not keep the step from finishing (⑤'s horses, which ⑥ leaves out).
  bool finished_despite_failures = false;
  // The step ended without its work (a download the user stopped): not finished. So is a step
  // the user stopped (`failures.stopped`).
  bool not_finished = false;
  // ① failed or was stopped before it changed the store: the record is put back as it was.
  bool store_unchanged = false;
  // The step's files make sense only together (the cancellation's store and the realtime files,
  // the past results' lists and speed files): a run with any failure keeps nothing.
  bool whole_or_nothing = false;
  // ⑤'s horses that failed, for the record.
  std::vector<std::string> failed_horses;
  // Set by the gate before `report` runs: the finished mark was written; what the step wrote was
  // committed (false: the folder is as it was before the step, but for the step's mark).
  bool finished = false;
  bool kept = false;
  // Set with `kept` by a gate that committed: the files the commit moved in, relative to the
  // program folder (the week's record and the written files' list among them).
  std::vector<std::string> moved_in;
};

class StepGate {
 public:
  // A step the week's record keeps.
  StepGate(const StepContext& ctx, WeekStep step);
  // A step outside the record (the odds, the matrices, the start-up, the history, the demo
  // week): the folder's check and its lock.
  StepGate(const StepContext& ctx, std::string_view name);

  // Whether the step may run: the folder, the lock, the table's files for the step and those of
  // `extra`, the steps before it (and `also_finished`, a step it needs finished besides those).
  // False when not: the refusal (or why the folder cannot be used) is shown, and failures() holds
  // it, `refused` set for a refusal. The lock stays held while the gate lives. The one check of
  // a step: a window that opens only for a step that ran learns it from the step's own failures
  // (`refused`: under a FolderHold of this run, which checked the folder, every "not" is one).
  [[nodiscard]] bool Admit(const std::function<void(MissingInputs&)>& extra = {},
                           std::optional<WeekStep> also_finished = std::nullopt);

  // After Admit: the start mark (with `due`, a step that reads this one marked as due too), the
  // work, the finished mark when the work wrote everything, then `report` with the run's
  // failures (the finished mark's own among them). The failures of the whole run.
  [[nodiscard]] common::StepFailures Run(const std::function<void(GateRun&)>& work,
                                         const std::function<void(GateRun&)>& report = {},
                                         std::optional<WeekStep> due = std::nullopt);

  // After Admit, in place of Run: the step found inputs it cannot read before it wrote anything.
  // `report` with `unread`; no mark is written, so the record stays as it was with every file.
  common::StepFailures NotStarted(common::StepFailures unread, const std::function<void(GateRun&)>& report);

  common::StepFailures& failures() { return failures_; }
  std::string_view name() const { return name_; }
  // The step's own context: after Admit, its Env is the step's staging, so that what the step
  // reads and writes through it is the step's transaction; once Run has committed or dropped the
  // staging (in the report), the front end's again.
  const StepContext& context() const { return ctx_; }

 private:
  // The staging committed or dropped: the context's Env is the one below it again.
  void EndStaging();

  StepContext ctx_;
  std::optional<WeekStep> step_;
  std::string_view name_;
  common::FolderLock own_lock_;
  common::StepFailures failures_;
  bool admitted_ = false;
  // The step's staging, from its admission to its end, so that what it reads before its work is
  // checked as what it reads during it; none for a step inside another's staging.
  std::unique_ptr<common::StagedFileSystem> staging_;
};

// The folder held by a front end over several steps, or for work outside the table (the
// viewer's choice of a race, the demo week into a folder), or by a window from its gate to the
// end of its load: the folder's check and its lock, the refusal shown when another run holds it,
// or when this process does (a step running in another window). While it lives, the steps run
// on `state` use it.
class FolderHold {
 public:
  // The folder is checked, locked and recovered through `env` (the front end's).
  FolderHold(const common::Env& env, common::RunState& state, StepEvents& events, std::string_view name);
  ~FolderHold();
  FolderHold(const FolderHold&) = delete;
  FolderHold& operator=(const FolderHold&) = delete;

  bool held() const { return held_; }
  // Why not: the refusal (`refused`), or why the folder cannot be used.
  common::StepFailures& failures() { return failures_; }

 private:
  common::RunState& state_;
  common::FolderLock lock_;
  common::StepFailures failures_;
  bool held_ = false;
};

}  // namespace radadovur::steps
