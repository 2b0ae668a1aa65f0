#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "common/env.h"
#include "common/progress.h"
#include "common/status.h"
#include "engine/ex_record.h"
#include "engine/stats_lookup.h"
#include "engine/weight_model.h"

// The last stage of step ⑤: horse by horse, three passes over the horse's expanded records.
// Pass 1 codes the observed speeds and the 30 factor items of the last four runs, pass 2 finds
// every run's categories in its surface's model, pass 3 predicts every run's speeds.
namespace radadovur::engine {

// The weight models the driver predicts from: each surface read whole from the package's files
// at most once per calculation, when the first run on it needs it, with item 1's gaps filled,
// through `env`.
class WorkingModels {
 public:
  WorkingModels(const common::Env& env, std::string app_path) : env_(env), app_path_(std::move(app_path)) {}
  // The surface's model, or the failure to read it (kept, so every horse on it reports it).
  common::Status Get(ModelSurface surface, const SurfaceModel*& model);

 private:
  struct Slot {
    bool tried = false;
    SurfaceModel model;
    common::Status status;
  };
  common::Env env_;
  std::string app_path_;
  Slot slots_[3];
};

// Pass 1 alone: the observed speeds and the 30 factor codes of the horse's last four runs (a run
// that fails the date, venue or track filter gets blanks), in place. Each run coded is reported
// (Phase::kRuns).
common::Status CodeLastRuns(std::vector<ExRecord>& runs, const ReferenceModel& reference, StatsLookup& stats,
                            common::Progress& progress);

// Codes, indexes and predicts the runs of one horse in place (runs[k - 1] is record k). On a
// failure the runs keep what was complete, the failing run the fields set before the failure,
// and the rest is left as it was. `progress` receives the runs coded.
common::Status CalculateHorse(std::vector<ExRecord>& runs, const ReferenceModel& reference, StatsLookup& stats,
                              WorkingModels& models, common::Progress& progress);

struct CalculationReport {
  int horses = 0;                          // horses walked
  std::vector<std::string> failed_horses;  // the KettoNums of the failed horses, in list order
  common::StepFailures failures;           // one per failed horse, naming it and the reason
};

// Runs the calculation over every horse of `horse_ids` (KettoNums, in list order), reading and
// rewriting "UMAGOTOEXTHISWEEKN/<id>EX.dat" below `app_path` (through a temporary file, never
// half written; bytes after the last whole record stay), through `env`. The working models are read from the
// package at most once per call; `reference` is the model loaded before the prediction began,
// read by the coders. A horse that fails is written with what was complete and named in
// the report; the run goes on with the next horse. A stop the user asks for ends the walk before
// the next horse (failures.stopped). Horse k is reported after it is done (Phase::kCalculation).
CalculationReport RunCalculation(const common::Env& env, const std::string& app_path,
                                 const std::vector<std::string>& horse_ids, const ReferenceModel& reference,
                                 StatsLookup& stats, common::Progress& progress);

// The same over the records the builder kept in memory (BuildOutput::kMemory): `built` maps a
// KettoNum to its expanded records and is consumed; each horse's file is written once. A horse
// without records in `built` keeps its file as it is (emptied by the builder's step).
CalculationReport RunCalculation(const common::Env& env, const std::string& app_path,
                                 const std::vector<std::string>& horse_ids,
                                 std::unordered_map<std::string, std::string>& built, const ReferenceModel& reference,
                                 StatsLookup& stats, common::Progress& progress);

}  // namespace radadovur::engine
