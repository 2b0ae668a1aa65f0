#include "steps/gate.h"

#include "common/commit_journal.h"
#include "common/env.h"
#include "common/file_system.h"
#include "common/names.h"
#include "common/staged_file_system.h"
#include "common/written_files.h"
#include "steps/results.h"
#include "steps/startup.h"

namespace radadovur::steps {
namespace {

// A refusal's failure: shown once, the step changed nothing.
void Refused(StepEvents& events, common::StepFailures& failures, common::Status why, std::string_view name) {
  std::string text = why.ToString();
  if (text.size() < 3 || text.compare(text.size() - 3, 3, "。") != 0) text += "。";
  events.Message(text + std::string(name) + "は行いませんでした。");
  failures.Add(std::move(why));
  failures.refused = true;
}

// A folder the steps may lock: an empty one (its only entry may be a lock file), or one holding
// a name of the program's own: the model package, the recordings, the code table, a working
// folder, the program itself (the folder `radadovur` works on without DIR), or a file of the week (the store, the odds,
// the realtime files, the week's record, the lock file). Any other folder (a home folder, a mistyped neighbour) gets no
// lock file: the step is refused before it.
bool IsProgramFolder(const common::Env& env, const std::string& app_path) {
  const auto names = env.List(app_path);
  if (!names.ok()) return true;  // the lock's own open names what is wrong with the folder
  for (const std::string& name : *names) {
    if (name.find("THISWEEKN") != std::string::npos || name.find("RIALTIME") != std::string::npos ||
        name == common::kFolderLockFile || name == common::names::kCodeTableFolder || name == common::names::kTemporary)
      return true;
    for (const std::string_view folder : common::names::kWorkingFolders)
      if (name == folder) return true;
    for (const std::string_view program : common::names::kPrograms)
      if (name == program) return true;
  }
  return LooksLikeProgramFolder(env, app_path);
}

// AdmitProgramFolder on the Env, the run state and the events of whoever takes the folder.
bool AdmitFolder(const common::Env& env, const common::RunState& state, StepEvents& events, std::string_view name,
                 common::StepFailures& failures) {
  if (common::Status s = common::CheckProgramFolder(env, state); !s.ok()) {
    events.Message(s.ToString());
    failures.Add(std::move(s));
    return false;
  }
  if (IsProgramFolder(env, state.AppPath)) return true;
  Refused(
      events, failures,
      common::Status::InvalidArgument(
          state.AppPath, "フォルダ " + common::Shown(state.AppPath) +
                             " はプログラムのフォルダではないようです（OPTION1N も JVDATA "
                             "も、このプログラムのファイルもなく、空でもありません）。フォルダの名前を確かめて下さい"),
      name);
  return false;
}

// How a taker of the folder treats a lock this process holds already (RunState::HeldLock).
enum class HeldByThisRun { kUse, kRefuse };

// The folder's check and its lock, taken into `lock` unless `state` holds it already and `held`
// says to use that. False when the step may not run (shown, and in `failures`).
bool TakeFolder(const common::Env& env, const common::RunState& state, StepEvents& events, std::string_view name,
                common::FolderLock& lock, common::StepFailures& failures, HeldByThisRun held = HeldByThisRun::kUse) {
  // A folder this run holds was checked when the hold took it: a step under the hold is stopped
  // only by its refusals, which its window reads from the step's failures.
  if (held == HeldByThisRun::kUse && state.HeldLock && state.HeldLock->held()) return true;
  if (!AdmitFolder(env, state, events, name, failures)) return false;
  // Taken before anything of the folder is read, held until the last mark is written. A lock
  // of another run, or of another step of this one (a held folder taken again), is busy.
  // Busy, or a lock file that cannot be used: the step ran nothing and changed nothing.
  if (common::Status s = lock.Take(env, state.AppPath, state.Front, name); !s.ok()) {
    Refused(events, failures, std::move(s), name);
    return false;
  }
  if (lock.unguarded()) events.Message(common::UnguardedFolderText(state.AppPath));
  // What the last step on the folder left: a commit a kill interrupted is completed, a staging
  // without its commit dropped, before this step reads anything.
  std::string completed;
  if (common::Status s = common::RecoverFolder(env.fs(), state.AppPath, completed); !s.ok()) {
    lock.Release();
    Refused(events, failures, std::move(s), name);
    return false;
  }
  if (!completed.empty())
    events.Message("前回途中で終わった「" + completed + "」の書き込みを、この処理の前に最後まで行いました。");
  events.HoldingFolder();
  return true;
}

// Whether the run keeps what it staged: not when the user stopped it, when it ended without its
// work or failed as a whole, or when the system refused it something (a Status says so where the
// failure was made). A failure of the data keeps the step's own rules for its items.
// ⑥'s folders whose files of earlier weeks no step reads: the viewer and the realtime results
// read this week's races only (KAIME, RACE, ...), SOKUDO is written for the outside tool (the past
// results write it, never read it). TEKICHU is left out: the past results, the hit list and a
// day's detail read the documents of every past meeting day, so their entries stay.
std::vector<std::string_view> PastWeeksUnread() {
  std::vector<std::string_view> folders;
  for (const std::string_view folder : kResultsFolders)
    if (folder != "TEKICHU") folders.push_back(folder);
  return folders;
}

bool Keeps(const GateRun& run) {
  if (run.failures.stopped || run.not_finished || run.store_unchanged) return false;
  if (run.whole_or_nothing && !run.failures.empty()) return false;
  for (const common::Status& s : run.failures.items)
    if (s.SystemFailure()) return false;
  return true;
}

// What a dropped staging left of the files it held (`staged`, relative to `app_path`): those the
// folder had are as they were, those it did not have were not made.
std::string NoneWrittenText(const common::Env& live, const std::string& app_path,
                            const std::vector<std::string>& staged) {
  size_t there = 0;
  for (const std::string& rel : staged)
    if (const auto look = live.Look(app_path + rel, common::Links::kNoFollow); look.ok() && !look->missing()) ++there;
  if (there == staged.size()) return "どれも書き換えませんでした（すべて前回のままです）";
  if (there == 0) return "どれも作りませんでした（前回のファイルもありません）";
  return "どれも書き換えませんでした（あったものは前回のまま、なかったものは作りませんでした）";
}

}  // namespace

bool AdmitProgramFolder(const StepContext& ctx, std::string_view name, common::StepFailures& failures) {
  return AdmitFolder(ctx.env, ctx.run, ctx.events, name, failures);
}

StepGate::StepGate(const StepContext& ctx, WeekStep step) : ctx_(ctx), step_(step), name_(RowOf(step).name) {}

StepGate::StepGate(const StepContext& ctx, std::string_view name) : ctx_(ctx), name_(name) {}

bool StepGate::Admit(const std::function<void(MissingInputs&)>& extra, std::optional<WeekStep> also_finished) {
  if (!TakeFolder(ctx_.env, ctx_.run, ctx_.events, name_, own_lock_, failures_)) return false;
  MissingInputs missing(ctx_.env, ctx_.AppPath());
  if (step_) NeedStepInputs(missing, *step_);
  if (extra) extra(missing);
  if (step_) NeedFinished(missing, *step_);
  if (also_finished) NeedFinished(missing, *also_finished, /*itself=*/true);
  if (missing.Refuse(name_, ctx_.events, failures_)) return false;
  // A step inside another's staging is part of it.
  if (!ctx_.env.staging()) {
    // The files the week's steps wrote, for the reads of this one. ① starts a new week's list
    // over a damaged or lost one, as it does the record; a list it cannot read, or a link or a
    // folder in its place, it could not write anew either.
    common::WrittenFiles written;
    if (common::Status s = common::ReadWrittenFiles(ctx_.env.fs(), ctx_.AppPath(), written); !s.ok()) {
      if (step_ != WeekStep::kDownload || !s.IsCorruption()) {
        Refused(ctx_.events, failures_, std::move(s), name_);
        return false;
      }
      ctx_.events.Message(s.ToString() + "。" + std::string(name_) + "で新しく書き直します。");
      written.clear();
    }
    // ① starts a new week: the entries of earlier weeks' files that no step reads again go, so
    // that the list every command reads stays the size of a week or two.
    if (step_ == WeekStep::kDownload) common::DropEarlierWeeks(written, PastWeeksUnread());
    staging_ = std::make_unique<common::StagedFileSystem>(ctx_.env.fs(), ctx_.AppPath(), std::string(name_),
                                                          std::move(written),
                                                          std::set<std::string>{std::string(kWeekRecordFile)});
    if (common::Status s = staging_->Begin(); !s.ok()) {
      staging_.reset();
      Refused(ctx_.events, failures_, std::move(s), name_);
      return false;
    }
    ctx_.env = common::Env(*staging_);
  }
  // A step's own refusal beyond the table, written once for its window's check and its run.
  if (step_ == WeekStep::kResults && !AdmitResultsCodeTable(ctx_, failures_)) {
    EndStaging();
    return false;
  }
  admitted_ = true;
  return true;
}

common::StepFailures StepGate::Run(const std::function<void(GateRun&)>& work,
                                   const std::function<void(GateRun&)>& report, std::optional<WeekStep> due) {
  if (!admitted_) return failures_;
  GateRun run;
  auto fail = [&](common::Status s) {
    // The step's report tells it, among its failures; without one the gate does.
    if (!report) ctx_.events.Message(s.ToString());
    run.failures.Add(std::move(s));
    if (report) report(run);
    return std::move(run.failures);
  };
  // The week's record is written in place: its start mark says "not finished" whatever becomes
  // of the step's staging. (A step inside another's staging writes it into that one.)
  const common::Env live = staging_ ? common::Env(staging_->base()) : ctx_.env;
  RecordBefore before;
  uint64_t download = 0;
  if (step_) {
    if (*step_ == WeekStep::kDownload) {
      // A damaged or unreadable record is named; the new download writes it anew.
      WeekRecord record;
      if (common::Status s = ReadWeekRecord(live, ctx_.AppPath(), record); !s.ok())
        ctx_.events.Message(s.ToString() + "。" + std::string(name_) + "で新しく書き直します。");
      (void)ReadRecordBefore(live, ctx_.AppPath(), before);  // an unreadable one is not put back
    }
    if (common::Status s = MarkStepStarted(live, ctx_.AppPath(), *step_, download, due); !s.ok())
      return fail(std::move(s));
  }
  work(run);
  // The decision: a stop asked for before it (a close answered Yes, Ctrl-C, a closed output) stops
  // the step, whatever its work had reached, and it keeps nothing; one asked for after it changes
  // nothing of the run, which ends as it would have.
  if (!run.failures.stopped && ctx_.StopRequested()) run.failures.stopped = true;
  if (step_ && Keeps(run) && (run.failures.empty() || run.finished_despite_failures)) {
    const common::Status mark = MarkStepFinished(ctx_.env, ctx_.AppPath(), *step_, download, run.failed_horses);
    run.finished = mark.ok();
    run.failures.Add(mark);
  }
  if (!staging_) {  // part of another step's staging, which decides
    run.kept = Keeps(run);
    if (report) report(run);
    return std::move(run.failures);
  }
  if (Keeps(run)) {
    common::Status committed = staging_->Commit();
    switch (staging_->state()) {
      case common::CommitState::kStaging:  // not decided: dropped, as the failure says
        run.finished = false;
        staging_->Abort();
        break;
      case common::CommitState::kDecided:  // decided, not all in: the next command completes it
        run.finished = false;
        run.kept = true;
        break;
      case common::CommitState::kCarriedOut:  // every file in; the staging left over is named
      case common::CommitState::kCleaned:
        run.kept = true;
        run.moved_in = staging_->MovedIn();
        break;
    }
    run.failures.Add(std::move(committed));
  } else {
    if (staging_->Changed() && !run.failures.stopped && !run.not_finished && !run.store_unchanged)
      run.failures.Add(common::Status::Skipped(
          ctx_.AppPath(), "書き込めないか読めないファイルがあったため、" + std::string(name_) + "のファイルは" +
                              NoneWrittenText(live, ctx_.AppPath(), staging_->StagedFiles())));
    staging_->Abort();
    if (run.store_unchanged) run.failures.Add(RestoreRecord(live, ctx_.AppPath(), *step_, download, before));
  }
  EndStaging();
  if (report) report(run);
  return std::move(run.failures);
}

void StepGate::EndStaging() {
  if (!staging_) return;
  // What the step's report reads, the staging committed or dropped, is the folder as it is now.
  ctx_.env = common::Env(staging_->base());
  staging_.reset();
}

common::StepFailures StepGate::NotStarted(common::StepFailures unread, const std::function<void(GateRun&)>& report) {
  GateRun run;
  run.failures = std::move(unread);
  if (admitted_ && report) report(run);
  return std::move(run.failures);
}

FolderHold::FolderHold(const common::Env& env, common::RunState& state, StepEvents& events, std::string_view name)
    : state_(state) {
  // A folder this process holds already is held by a running step: this work waits its turn.
  held_ = TakeFolder(env, state, events, name, lock_, failures_, HeldByThisRun::kRefuse);
  if (held_ && lock_.held()) state_.HeldLock = &lock_;
}

FolderHold::~FolderHold() {
  if (state_.HeldLock == &lock_) state_.HeldLock = nullptr;
}

}  // namespace radadovur::steps
