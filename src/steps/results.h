#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_state.h"
#include "results/race_steps.h"
#include "results/race_writer.h"
#include "results/results_pass.h"
#include "steps/step_context.h"
#include "steps/step_result.h"
#include "steps/week_steps.h"

// Step ⑥ of the week: the results pass that the results window runs when it loads. Shows its
// progress in the main window's Text5, one text per race, and makes its end text.
namespace radadovur::steps {

inline constexpr std::string_view kResultsStepName = RowOf(WeekStep::kResults).name;
inline constexpr std::string_view kResultsStartText =
    "予想･結果を開始しました。しばらくお待ちください。。数分かかります。";

// The later stages of the pass and its writers.
struct ResultsPassParts {
  results::RaceStepHooks hooks;
  results::RaceWriterList writers;
};

// The one place where the pass's stages and writers are put together; the writers' day files go
// through `env` (the step's).
ResultsPassParts AssembleResultsPassParts(const common::Env& env);

// ⑥'s own refusal, which its gate makes after the table's (StepGate::Admit): a
// code table that is there but cannot be used would rewrite every race's documents without their
// racecourse names. False then, the refusal shown and in `failures` (refused).
[[nodiscard]] bool AdmitResultsCodeTable(const StepContext& ctx, common::StepFailures& failures);

// The main window's Text5 once ⑥ has ended with `failures` ("予想･結果終了", how many of its
// steps failed, that it did not run, or, stopped, to run it again): the step's own (its value's
// end_text), and the window's when no step ran (the folder held by another run).
std::string ResultsEndText(const common::StepFailures& failures);

// What ⑥ makes for its front end besides its files: the results window's lists and the end text
// the main window shows.
struct ResultsStepLists : results::ResultsPassLists {
  std::string end_text;
  // The files the step's commit moved in (GateRun::moved_in): none when it kept nothing.
  std::vector<std::string> moved_in;
};

// The whole pass with the parts above; refused, with
// nothing changed, when step ②'s store, step ①'s payouts once the results are final, or step
// ⑤'s expanded records of this week are missing, or the code table cannot be used; a failure is
// skipped, the pass goes on, and a message at the end lists what failed. Stopped by the user
// between two races (failures.stopped), it stays not finished and shows no list. Its value holds
// the race list's items, the races left out and the end text (ResultsEndText of its failures, refused
// too).
//
// The horses (KettoNum) that step ⑤ failed in its last run come from the week's record of the
// steps: a race with one of them among its runners gets nothing written, the files an earlier
// run wrote for it are removed, and it is named with the horse at the end. Such races alone
// leave the step finished.
StepResult<ResultsStepLists> RunResultsStep(const StepContext& ctx);

}  // namespace radadovur::steps
