#include "steps/gate.h"

#include <filesystem>
#include <system_error>

#include "common/names.h"
#include "steps/startup.h"

namespace radadovur::steps {
namespace {

// A refusal's failure: shown once, the step changed nothing.
void Refused(common::StepHost& host, common::StepFailures& failures, common::Status why, std::string_view name) {
  std::string text = why.ToString();
  if (text.size() < 3 || text.compare(text.size() - 3, 3, "。") != 0) text += "。";
  host.Message(text + std::string(name) + "は行いませんでした。");
  failures.Add(std::move(why));
  failures.refused = true;
}

// A folder the steps may lock: an empty one (its only entry may be a lock file), or one holding
// a name of the program's own: the model package, the recordings, the code table, a working
// folder, the program itself (the folder `radadovur` works on without DIR), or a file of the week (the store, the odds,
// the realtime files, the week's record, the lock file). Any other folder (a home folder, a mistyped neighbour) gets no
// lock file: the step is refused before it.
bool IsProgramFolder(const std::string& app_path) {
  std::error_code ec;
  std::filesystem::directory_iterator it(app_path, ec);
  if (ec) return true;  // the lock's own open names what is wrong with the folder
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find("THISWEEKN") != std::string::npos || name.find("RIALTIME") != std::string::npos ||
        name == common::kFolderLockFile || name == common::names::kCodeTableFolder || name == common::names::kTemporary)
      return true;
    for (const std::string_view folder : common::names::kWorkingFolders)
      if (name == folder) return true;
    for (const std::string_view program : common::names::kPrograms)
      if (name == program) return true;
  }
  return !ec && LooksLikeProgramFolder(app_path);
}

// How a taker of the folder treats a lock this process holds already (RunState::HeldLock).
enum class HeldByThisRun { kUse, kRefuse };

// The folder's check and its lock, taken into `lock` unless `state` holds it already and `held`
// says to use that. False when the step may not run (shown, and in `failures`).
bool TakeFolder(const common::RunState& state, common::StepHost& host, std::string_view name, common::FolderLock& lock,
                common::StepFailures& failures, HeldByThisRun held = HeldByThisRun::kUse) {
  if (common::Status s = common::CheckProgramFolder(state); !s.ok()) {
    host.Message(s.ToString());
    failures.Add(std::move(s));
    return false;
  }
  if (held == HeldByThisRun::kUse && state.HeldLock && state.HeldLock->held()) return true;
  if (!IsProgramFolder(state.AppPath)) {
    Refused(host, failures,
            common::Status::InvalidArgument(
                state.AppPath,
                "フォルダ " + common::Shown(state.AppPath) +
                    " はプログラムのフォルダではないようです（OPTION1N も JVDATA "
                    "も、このプログラムのファイルもなく、空でもありません）。フォルダの名前を確かめて下さい"),
            name);
    return false;
  }
  // Taken before anything of the folder is read, held until the last mark is written. A lock
  // of another run, or of another step of this one (a held folder taken again), is busy.
  // Busy, or a lock file that cannot be used: the step ran nothing and changed nothing.
  if (common::Status s = lock.Take(state.AppPath, state.Front, name); !s.ok()) {
    Refused(host, failures, std::move(s), name);
    return false;
  }
  if (lock.unguarded()) host.Message(common::UnguardedFolderText(state.AppPath));
  host.HoldingFolder();
  return true;
}

}  // namespace

StepGate::StepGate(const common::RunState& state, common::StepHost& host, WeekStep step)
    : state_(state), host_(host), step_(step), name_(RowOf(step).name) {}

StepGate::StepGate(const common::RunState& state, common::StepHost& host, std::string_view name)
    : state_(state), host_(host), name_(name) {}

bool StepGate::Admit(const std::function<void(MissingInputs&)>& extra, std::optional<WeekStep> also_finished) {
  if (!TakeFolder(state_, host_, name_, own_lock_, failures_)) return false;
  MissingInputs missing(state_.AppPath);
  if (step_) NeedStepInputs(missing, *step_);
  if (extra) extra(missing);
  if (step_) NeedFinished(missing, *step_);
  if (also_finished) NeedFinished(missing, *also_finished, /*itself=*/true);
  if (missing.Refuse(name_, host_, failures_)) return false;
  admitted_ = true;
  return true;
}

common::StepFailures StepGate::Run(const std::function<void(GateRun&)>& work,
                                   const std::function<void(GateRun&)>& report, std::optional<WeekStep> due) {
  if (!admitted_) return failures_;
  GateRun run;
  if (!step_) {
    work(run);
    if (report) report(run);
    return std::move(run.failures);
  }
  const WeekStep step = *step_;
  RecordBefore before;
  if (step == WeekStep::kDownload) {
    // A damaged or unreadable record is named; the new download writes it anew.
    WeekRecord record;
    if (common::Status s = ReadWeekRecord(state_.AppPath, record); !s.ok())
      host_.Message(s.ToString() + "。" + std::string(name_) + "で新しく書き直します。");
    (void)ReadRecordBefore(state_.AppPath, before);  // an unreadable one is not put back
  }
  uint64_t download = 0;
  if (common::Status s = MarkStepStarted(state_.AppPath, step, download, due); !s.ok()) {
    // The step's report tells it, among its failures; without one the gate does.
    if (!report) host_.Message(s.ToString());
    run.failures.Add(std::move(s));
    if (report) report(run);
    return std::move(run.failures);
  }
  work(run);
  if (run.store_unchanged) {
    run.failures.Add(RestoreRecord(state_.AppPath, step, download, before));
  } else if (!run.not_finished && !run.failures.stopped && (run.failures.empty() || run.finished_despite_failures)) {
    const common::Status mark = MarkStepFinished(state_.AppPath, step, download, run.failed_horses);
    run.finished = mark.ok();
    run.failures.Add(mark);
  }
  if (report) report(run);
  return std::move(run.failures);
}

common::StepFailures StepGate::NotStarted(common::StepFailures unread, const std::function<void(GateRun&)>& report) {
  GateRun run;
  run.failures = std::move(unread);
  if (admitted_ && report) report(run);
  return std::move(run.failures);
}

common::StepFailures MayRun(const common::RunState& state, common::StepHost& host, WeekStep step) {
  StepGate gate(state, host, step);
  (void)gate.Admit();
  return std::move(gate.failures());
}

FolderHold::FolderHold(common::RunState& state, common::StepHost& host, std::string_view name) : state_(state) {
  // A folder this process holds already is held by a running step: this work waits its turn.
  held_ = TakeFolder(state, host, name, lock_, failures_, HeldByThisRun::kRefuse);
  if (held_ && lock_.held()) state_.HeldLock = &lock_;
}

FolderHold::~FolderHold() {
  if (state_.HeldLock == &lock_) state_.HeldLock = nullptr;
}

}  // namespace radadovur::steps
