#pragma once
#include <cstdint>
#include <string>

#include "common/env.h"
#include "common/failure_report.h"
#include "common/run_state.h"

// What a workflow step receives: the run state, where to tell the user how it goes and whether
// to stop (StepContext). A step speaks in its own terms, what a text or a bar is about; each
// front end places them: the windows in their controls (src/ui/status_slots), the command line
// in labelled lines (cli/console_host.h), the tests in a record. Texts are UTF-8. The core's
// passes see only common::Progress, which the step turns into these events (StepProgress).
//
// No Qt types and no assumption about the calling thread: the windows run a step on a worker
// thread behind events that forward to the window's thread (ui/step_thread.h).
namespace radadovur::steps {

// What a status text (or a colour) is about.
enum class StatusOf {
  kDownload,                  // step ①
  kStartupReminder,           // what start-up reminds of
  kOddsMatrices,              // the odds matrices from this week's odds
  kRealtimeOddsMatrices,      // the odds matrices from the realtime odds
  kStructure,                 // step ②
  kResults,                   // step ⑥ (the race at hand while it runs)
  kHistory,                   // the past results and the hit list
  kModelPackage,              // the model package: present, missing, being set up
  kStructureAndCancellation,  // ② with the cancellation after it
  kCancellation,              // the cancellation processing
  kCancelledRaces,            // what the cancellation processing took out
  kDownloadFile,              // step ①'s download: the file at hand
  kWeekOdds,                  // this week's odds fetch
  kRealtime,                  // the realtime fetches and their processing
  kDayBefore,                 // step ④
  kPredict,                   // step ⑤ (also the horse master record at hand)
};

// What a progress runs over.
enum class ProgressOf {
  kDownload,      // step ①'s download: its files
  kDayBefore,     // step ④: the races, in percent
  kPredict,       // step ⑤: the phase at hand, in percent
  kPredictHorse,  // step ⑤: the runs of the horse at hand, in percent
};

// How a step tells the user where it is. A front end implements it.
class StepEvents {
 public:
  virtual ~StepEvents() = default;

  // A status text.
  virtual void SetStatus(StatusOf what, const std::string& utf8) = 0;
  // The colour a status shows on, 0xBBGGRR as the window system gives colours (&H80FF80).
  virtual void SetBackColour(StatusOf what, uint32_t bgr) = 0;
  // A message the user reads (a box with an OK button).
  virtual void Message(const std::string& utf8) = 0;
  // A step's failures: the summary first, the whole list where it can be scrolled through.
  virtual void FailureMessage(const common::FailureReport& report) { Message(report.Text()); }
  // A question with Yes and No; true for Yes.
  virtual bool Ask(const std::string& utf8) = 0;

  // A progress runs from 0 to `total` (a window opens the dialog that holds it).
  virtual void BeginProgress(ProgressOf what, int64_t total) = 0;
  virtual void SetProgress(ProgressOf what, int64_t value) = 0;
  // The progress is no longer shown (the dialog that holds it closes).
  virtual void EndProgress(ProgressOf what) = 0;

  // The step holds the program folder now (its lock taken, nothing read yet). Nothing to do for
  // the program's own front ends; the tests' build of the command line keeps a step here,
  // holding the folder, to try a second run beside it.
  virtual void HoldingFolder() {}
};

// Whether the user has asked the running step to stop (a キャンセル button, a close box, a
// signal): the step reads it at its boundaries.
class StopToken {
 public:
  virtual ~StopToken() = default;
  virtual bool StopRequested() const = 0;
};

// A front end's side of a step: it hears the events and holds the stop.
class StepHost : public StepEvents, public StopToken {};

// The one object a step receives: the run state (read-only), its events, its stop and the Env its
// files go through: the front end's (the system's, or the tests' faults), and inside a step's
// gate the Env of the step's staging (StepGate::context()).
struct StepContext {
  StepContext(const common::RunState& run, StepEvents& events, const StopToken& stop, common::Env env)
      : run(run), events(events), stop(stop), env(env) {}
  StepContext(const common::RunState& run, StepHost& host, common::Env env) : StepContext(run, host, host, env) {}

  bool StopRequested() const { return stop.StopRequested(); }
  const std::string& AppPath() const { return run.AppPath; }

  const common::RunState& run;
  StepEvents& events;
  const StopToken& stop;
  common::Env env;
};

}  // namespace radadovur::steps
