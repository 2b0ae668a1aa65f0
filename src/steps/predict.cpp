#include "steps/predict.h"

#include <vector>

#include "common/failure_report.h"
#include "common/names.h"
#include "engine/calculation_driver.h"
#include "engine/expand_week.h"
#include "engine/prediction_inputs.h"
#include "engine/stats_lookup.h"
#include "steps/gate.h"
#include "steps/model_package.h"
#include "steps/step_progress.h"
#include "steps/week_record.h"

namespace radadovur::steps {
namespace {

constexpr size_t kNamedInText = 5;  // ids named in ⑤'s status; the message names them all

std::string Joined(const std::vector<std::string>& ids, size_t limit) {
  std::string text;
  for (size_t i = 0; i < ids.size() && i < limit; ++i) text += (i ? " " : "") + common::Shown(ids[i]);
  if (ids.size() > limit) text += " ほか";
  return text;
}

}  // namespace

common::Status LoadPredictionModel(const StepContext& ctx, engine::ReferenceModel& model, ModelLoadFailure told) {
  // A missing program folder is said first, as every step says it, not as a missing model file.
  if (common::Status folder = common::CheckProgramFolder(ctx.env, ctx.run); !folder.ok()) {
    ctx.events.Message(folder.ToString());
    return folder;
  }
  const common::Status loaded = engine::LoadReferenceModel(ctx.env, ctx.run.AppPath, model);
  if (loaded.ok()) return common::Status::OK();
  const std::string error = loaded.ToString();
  common::Status status = common::Status::Corruption(ctx.run.AppPath + "OPTION1N", error);
  if (told == ModelLoadFailure::kUnpackAdvice)
    ctx.events.Message("予想因子ウエイトを読み込めないため、⑤計算を行いませんでした。\n" + error + "\n" +
                       PackageUnpackAdvice(ctx.run.AppPath, "predict"));
  else ctx.events.Message(std::string(kModelLoadFailedMessage) + "\n" + error);
  return status;
}

std::string PredictFailedText(const std::vector<std::string>& failed_horses, size_t failures) {
  if (failed_horses.empty())
    return "計算は終わりましたが、" + std::to_string(failures) + "件の処理ができませんでした。";
  return "計算は終わりましたが、" + std::to_string(failed_horses.size()) +
         "頭を処理できませんでした: " + Joined(failed_horses, kNamedInText);
}

common::StepFailures RunPrediction(const StepContext& ctx, const engine::ReferenceModel& reference) {
  const std::string& app_path = ctx.run.AppPath;
  // Without step ②'s horse list there is no horse to calculate: the expanded records stay. The
  // race and horse files are what the expanded records are built from.
  StepGate gate(ctx, WeekStep::kPredict);
  if (!gate.Admit()) return std::move(gate.failures());
  // From here on every file goes through the step's own Env: its writes are staged and commit
  // with the week's record.
  const common::Env& env = gate.context().env;
  engine::BuildReport build;
  std::vector<std::string> failed_horses;
  bool worked = false;
  // Every shared file and every listed horse's entry file is looked at before anything is
  // written: one that cannot be read leaves the expanded records, the extracts and the week's
  // record as they were.
  common::StepFailures unread = engine::CheckPredictionInputs(env, app_path);
  const auto work = [&](GateRun& run) {
    worked = true;
    ctx.events.SetStatus(StatusOf::kPredict, std::string(kPredictStartText));
    // Both bars from 0: kPredict follows the ids, the records, the builder and the
    // calculation, kPredictHorse the runs of the horse at hand.
    for (ProgressOf bar : {ProgressOf::kPredict, ProgressOf::kPredictHorse}) {
      ctx.events.BeginProgress(bar, 100);
      ctx.events.SetProgress(bar, 0);
    }
    StepProgress progress(ctx);
    // The builder keeps the records in memory and the calculation writes each file once.
    build =
        engine::ExpandThisWeek(env, app_path, progress, engine::BuildOutput::kMemory, engine::InputCheck::kDoneBefore);
    if (build.stopped) {
      run.failures = std::move(build.failures);
      return;
    }
    // The user stopped ⑤ between two horses: the record keeps it not finished, so ⑥ waits until
    // it runs again.
    if (build.failures.stopped) {
      run.failures = std::move(build.failures);
      return;
    }
    // A horse the builder failed has an empty (or, when it could not be emptied, a stale) file:
    // there is nothing of this week's to calculate.
    std::vector<std::string> horses;
    horses.reserve(build.horses.size());
    for (const auto& id : build.horses)
      if (!build.HasFailed(id)) horses.push_back(id);
    engine::StatsLookup stats(env, app_path);
    engine::CalculationReport calculation =
        engine::RunCalculation(env, app_path, horses, build.built, reference, stats, progress);
    failed_horses = build.failed_horses;
    failed_horses.insert(failed_horses.end(), calculation.failed_horses.begin(), calculation.failed_horses.end());
    for (auto& f : build.failures.items) run.failures.Add(std::move(f));
    for (auto& f : calculation.failures.items) run.failures.Add(std::move(f));
    if (calculation.failures.stopped) {
      run.failures.stopped = true;
      return;
    }
    // Horses that failed do not stop the step: the record names them for ⑥, which leaves their
    // races out. A failure of no single horse leaves the week's run unfinished.
    run.finished_despite_failures = !build.failed_outside_horses;
    // A shared file refused (the horse list, the race store) spoils every horse: nothing is kept.
    run.not_finished = build.failed_outside_horses;
    run.failed_horses = failed_horses;
  };
  const auto report = [&](GateRun& run) {
    if (run.failures.stopped) {  // no failure list
      ctx.events.SetStatus(StatusOf::kPredict, std::string(kPredictUserStoppedText));
      return;
    }
    // The week's record or a whole pass could not be written, or a file could not be written or
    // read: no horse failed for it, and the expanded records are as they were.
    if (!worked || build.stopped || !run.kept) {
      ctx.events.SetStatus(StatusOf::kPredict, std::string(kPredictStoppedText));
      ctx.events.FailureMessage(common::MakeFailureReport(kPredictFailureHeading, run.failures));
      return;
    }
    ctx.events.SetStatus(StatusOf::kPredict, run.failures.empty()
                                                 ? std::string(kPredictEndText)
                                                 : PredictFailedText(failed_horses, run.failures.items.size()));
    if (!run.failures.empty()) {
      common::FailureReport failed = common::MakeFailureReport(kPredictFailureHeading, run.failures);
      if (!build.stale_dropped.empty()) {
        // Two lists, each under its own heading: a failure must not read as one of the stale horses.
        failed.summary +=
            "\n今週の出走記録を除いた馬 " + std::to_string(build.stale_dropped.size()) + " 頭（一覧の最後に）。";
        failed.lines.insert(failed.lines.begin(), std::string(kPredictFailuresListHeading));
        failed.lines.push_back(std::string(kStaleDroppedHeading));
        failed.lines.insert(failed.lines.end(), build.stale_dropped.begin(), build.stale_dropped.end());
      }
      ctx.events.FailureMessage(failed);
    } else if (!build.stale_dropped.empty()) {
      ctx.events.Message(std::string(kStaleDroppedHeading) + "\n" +
                         Joined(build.stale_dropped, build.stale_dropped.size()));
    }
  };
  if (!unread.empty()) return gate.NotStarted(std::move(unread), report);
  return gate.Run(work, report);
}

}  // namespace radadovur::steps
