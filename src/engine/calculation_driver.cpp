/*
 * Calculates each horse's expanded run records in three passes and writes them back to the horse's
 * file. CodeRuns gives the last up to four runs their observed speed codes and factor codes, or
 * blanks them. IndexRuns and PredictRuns then fill category indices and predicted speeds for every
 * run. Both fetch surface models through WorkingModels, which tries each surface once per walk and
 * keeps its status. CalculateHorses walks the horse ids and gets each horse's bytes from its file
 * or from a map of built records. It stops on a stop request, a statistics failure or a system
 * failure; any other failure marks that horse and moves on.
 */
#include "engine/calculation_driver.h"

#include "common/convert.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "engine/coder_support.h"
#include "engine/factor_coders.h"
#include "engine/layout_ex.h"
#include "engine/observed_speeds.h"
#include "engine/predicted_speeds.h"
#include "engine/week_files.h"

namespace radadovur::engine {
namespace {

using common::Status;

// Compared with Year followed by MonthDay read as one number. Example: "2010" and "1231" give
// 20101231, which is earlier, so that run is blanked.
constexpr int64_t kFirstCodedDate = 20110101;

// The same failure with `prefix` before its text.
common::Status Prefixed(const common::Status& status, const std::string& prefix) {
  // Keeps the status's kind and replaces its detail with the prefixed text.
  return status.WithDetail(prefix + status.ToString());
}

std::string RunPrefix(int run) { return "過去走 " + std::to_string(run) + ": "; }

// Compared as two-character text, so only "01" to "10" pass.
bool AtTenVenues(const ExRecord& run) {
  const std::string_view venue = run.Text(ex::VenueCode);
  return venue >= "01" && venue <= "10";
}

// The observed speeds and the 30 factor codes of a run that is not coded: spaces.
void BlankCodes(ExRecord& run) {
  // Blanks the observed speed entries kObservedAgariCode to kObservedSohaCode and every factor
  // item.
  for (uint32_t k = ex::kObservedAgariCode; k <= ex::kObservedSohaCode; ++k) run.SetText(ex::SpeedCodes, "", k);
  for (int item = 1; item <= ex::kFactorItems; ++item) run.SetFactorCode(item, "");
}

using ObservedSpeed = common::StatusOr<std::string> (*)(const ExRecord&);

common::Status CodeRun(std::vector<ExRecord>& runs, CoderContext& context) {
  // context.current counts runs from 1.
  ExRecord& run = runs[static_cast<size_t>(context.current - 1)];
  static constexpr std::pair<ObservedSpeed, const char*> kObserved[] = {{ObservedAgariSpeed, "上がり3Fの実速度"},
                                                                        {ObservedPaceSpeed, "ペースの実速度"},
                                                                        {ObservedSohaSpeed, "走破の実速度"}};
  // The three speeds go to consecutive entries from kObservedAgariCode. The first failure returns
  // at once, so no factor code is written and any speed already set stays.
  for (uint32_t k = 0; k < 3; ++k) {
    const auto code = kObserved[k].first(run);
    if (!code.ok()) return CoderFailure(context, context.current, kObserved[k].second, code.status().ToString());
    run.SetText(ex::SpeedCodes, *code, ex::kObservedAgariCode + k);
  }
  const auto& coders = FactorCoders();
  for (int item = 1; item <= ex::kFactorItems; ++item) {
    std::string code;
    // The coders are indexed by item from 1 and read the run through context.current, which
    // CodeRuns set before calling.
    const common::Status status = coders[static_cast<size_t>(item)](context, code);
    if (!status.ok()) return Prefixed(status, "因子 " + std::to_string(item) + ": ");
    run.SetFactorCode(item, code);
  }
  return common::Status::OK();
}

// Pass 1: the last four runs.
common::Status CodeRuns(std::vector<ExRecord>& runs, CoderContext& context, common::Progress& progress) {
  const int n = static_cast<int>(runs.size());
  // Example: 6 runs code runs 3 to 6, and 2 runs code runs 1 and 2. Earlier runs keep whatever
  // codes they hold.
  for (int current = n <= 3 ? 1 : n - 3; current <= n; ++current) {
    context.current = current;
    ExRecord& run = runs[static_cast<size_t>(current - 1)];
    std::string date(run.Text(ex::Year));
    date += run.Text(ex::MonthDay);
    int64_t date_number = 0;
    RADADOVUR_RETURN_IF_ERROR(WholeNumberOfText(context, current, "レース日付", date, date_number));
    // The continue skips the progress report, so only runs from kFirstCodedDate on are reported.
    if (date_number < kFirstCodedDate) {
      BlankCodes(run);
      continue;
    }
    const std::string_view track = run.Text(ex::TrackCode);
    // Track codes pass only from "10" to "59" as text; any other run is blanked instead of coded.
    if (!AtTenVenues(run) || track < "10" || track > "59") {
      BlankCodes(run);
    } else {
      RADADOVUR_RETURN_IF_ERROR(CodeRun(runs, context));
    }
    progress.Report(common::Phase::kRuns, current, n, {});
  }
  return common::Status::OK();
}

// Pass 2: every run's category indices in its surface's model.
common::Status IndexRuns(std::vector<ExRecord>& runs, WorkingModels& models) {
  for (size_t k = 0; k < runs.size(); ++k) {
    ExRecord& run = runs[k];
    const auto surface = SurfaceOfTrackCode(run.Text(ex::TrackCode));
    // Runs failing the venue or surface test get empty indices. Unlike pass 1, every run is
    // covered here.
    if (!AtTenVenues(run) || !surface) {
      for (uint32_t i = 1; i <= ex::kFactorItems; ++i) run.SetText(ex::FactorCategoryIndex, "", i);
      continue;
    }
    const SurfaceModel* model = nullptr;
    const common::Status status = models.Get(*surface, model);
    if (!status.ok()) return Prefixed(status, RunPrefix(static_cast<int>(k + 1)));
    // The factor codes are read from the raw bytes as one block starting at FactorCode1, which
    // pass 1 wrote for the last runs.
    const auto block = std::string_view(run.bytes()).substr(ex::FactorCode1.offset, ex::kFactorBlockWidth);
    const auto indices = CategoryIndices(*model, FactorCodesOf(block));
    for (uint32_t i = 1; i <= ex::kFactorItems; ++i)
      run.SetText(ex::FactorCategoryIndex, std::to_string(indices[i]), i);
  }
  return common::Status::OK();
}

// Pass 3: every run's predicted speeds.
common::Status PredictRuns(std::vector<ExRecord>& runs, WorkingModels& models) {
  for (size_t k = 0; k < runs.size(); ++k) {
    ExRecord& run = runs[k];
    const auto surface = SurfaceOfTrackCode(run.Text(ex::TrackCode));
    if (!AtTenVenues(run) || !surface) {
      // Skipped runs get five blank sample-count entries and zero weights for every item.
      for (uint32_t e = ex::kSampleCounts; e < ex::kSampleCounts + 5; ++e) run.SetText(ex::SpeedCodes, "", e);
      for (uint32_t i = 1; i <= ex::kFactorItems; ++i) {
        run.SetReal(ex::AgariFW, i, 0.0f);
        run.SetReal(ex::PaceFW, i, 0.0f);
        run.SetReal(ex::SohaFW, i, 0.0f);
      }
      continue;
    }
    const SurfaceModel* model = nullptr;
    common::Status status = models.Get(*surface, model);
    if (status.ok()) status = PredictSpeeds(run, *model);
    if (!status.ok()) return Prefixed(status, RunPrefix(static_cast<int>(k + 1)));
  }
  return common::Status::OK();
}

}  // namespace

common::Status WorkingModels::Get(ModelSurface surface, const SurfaceModel*& model) {
  Slot& slot = slots_[static_cast<int>(surface)];
  // `tried` is set before loading, so a failed load is not retried: later calls return the same
  // kept status.
  if (!slot.tried) {
    slot.tried = true;
    if (const common::Status loaded = LoadSurfaceModel(env_, app_path_, surface, kModelAll, slot.model); loaded.ok()) {
      FillItemOneGaps(slot.model);
    } else if (loaded.SystemFailure()) {
      slot.status = loaded;  // the run's failure, told as the system said it
    } else {
      slot.status =
          common::Status::Corruption(std::string(SurfaceName(surface)), loaded.ToString()).WithRemedyOf(loaded);
    }
  }
  // The pointer is set even on failure, so callers must check the status before using the model.
  model = &slot.model;
  return slot.status;
}

common::Status CodeLastRuns(std::vector<ExRecord>& runs, const ReferenceModel& reference, StatsLookup& stats,
                            common::Progress& progress) {
  if (runs.empty()) return common::Status::OK();
  // current starts at 0, and CodeRuns sets it for each run it codes.
  CoderContext context{runs, 0, stats, reference};
  return CodeRuns(runs, context, progress);
}

common::Status CalculateHorse(std::vector<ExRecord>& runs, const ReferenceModel& reference, StatsLookup& stats,
                              WorkingModels& models, common::Progress& progress) {
  if (runs.empty()) return common::Status::OK();
  // The order matters because IndexRuns reads the factor code block that CodeLastRuns has just
  // filled.
  RADADOVUR_RETURN_IF_ERROR(CodeLastRuns(runs, reference, stats, progress));
  RADADOVUR_RETURN_IF_ERROR(IndexRuns(runs, models));
  return PredictRuns(runs, models);
}

namespace {

// One horse of the calculation from its expanded records `bytes` (as its file holds them): the
// runs calculated and the file written once, with whatever was complete on a failure. A horse
// without a whole record has nothing to do and its file is left as it is.
common::Status CalculateAndWrite(const common::Env& env, const std::string& path, const std::string& bytes,
                                 const ReferenceModel& reference, StatsLookup& stats, WorkingModels& models,
                                 common::Progress& progress) {
  // With less than one record there is nothing to do, and the file is not rewritten.
  if (bytes.size() < ex::kLength) return common::Status::OK();
  // Example: 2.5 records' worth of bytes gives n = 2, and the trailing half record is appended
  // unchanged after the two rewritten runs.
  const size_t n = bytes.size() / ex::kLength;
  std::vector<ExRecord> runs;
  runs.reserve(n);
  for (size_t r = 0; r < n; ++r)
    runs.push_back(*ExRecord::FromBytes(std::string_view(bytes).substr(r * ex::kLength, ex::kLength)));
  common::Status status = CalculateHorse(runs, reference, stats, models, progress);
  // Whatever was complete is kept, also when the horse failed part way.
  std::string out;
  out.reserve(bytes.size());
  // Runs are written back whatever the calculation status, so complete parts of a failed horse are
  // kept.
  for (const ExRecord& run : runs) out += run.bytes();
  out.append(bytes, n * ex::kLength, std::string::npos);
  if (const common::Status write = ReplaceFile(env, path, out); !write.ok())
    status = status.ok() ? write : Prefixed(status, write.ToString() + "; ");
  return status;
}

// The walk over the horses, the records of each from `records_of`.
template <typename RecordsOf>
CalculationReport CalculateHorses(const common::Env& env, const std::string& app_path,
                                  const std::vector<std::string>& horse_ids, RecordsOf records_of,
                                  const ReferenceModel& reference, StatsLookup& stats, common::Progress& progress) {
  CalculationReport report;
  // One WorkingModels for the whole walk, so each surface model is loaded at most once across all
  // horses.
  WorkingModels models(env, app_path);
  // Nothing rewrites the statistics extracts while the horses are calculated.
  const StatsLookupHold hold(stats);
  const int64_t count = static_cast<int64_t>(horse_ids.size());
  // The buffer is reused for every horse, and records_of refills it each time.
  std::string bytes;
  for (int64_t k = 1; k <= count; ++k) {
    // Stopped between two horses: every file written so far is whole, the rest stay as they were.
    if (progress.StopRequested()) {
      report.failures.stopped = true;
      break;
    }
    const std::string& id = horse_ids[static_cast<size_t>(k - 1)];
    std::string name;
    common::Status status = UmagotoExFileName(id, name);
    const std::string path = app_path + name;
    if (status.ok()) status = records_of(id, path, bytes);
    if (status.ok()) status = CalculateAndWrite(env, path, bytes, reference, stats, models, progress);
    // Counted whether or not the horse succeeded.
    ++report.horses;
    // A file of the package that could not be read is no fault of the horse: the run fails as
    // a whole, and keeps nothing it calculated.
    if (!stats.failure().ok() || status.SystemFailure()) {
      // A statistics failure is reported in preference to the horse's own status.
      report.failures.Add(stats.failure().ok() ? status : stats.failure());
      break;
    }
    if (!status.ok()) {
      report.failed_horses.push_back(id);
      report.failures.Add(Prefixed(status, common::Shown(id) + ": "));
    }
    // Reached only by horses that did not end the walk.
    progress.Report(common::Phase::kCalculation, k, count, id);
  }
  return report;
}

}  // namespace

CalculationReport RunCalculation(const common::Env& env, const std::string& app_path,
                                 const std::vector<std::string>& horse_ids, const ReferenceModel& reference,
                                 StatsLookup& stats, common::Progress& progress) {
  // Reads the horse's file at its path; the id is not used.
  auto read = [&env](const std::string&, const std::string& path, std::string& bytes) {
    return ReadRecordFileBytes(env, path, ex::kLength, bytes);  // a horse without a file has nothing to do
  };
  return CalculateHorses(env, app_path, horse_ids, read, reference, stats, progress);
}

CalculationReport RunCalculation(const common::Env& env, const std::string& app_path,
                                 const std::vector<std::string>& horse_ids,
                                 std::unordered_map<std::string, std::string>& built, const ReferenceModel& reference,
                                 StatsLookup& stats, common::Progress& progress) {
  // Moves the horse's bytes out of `built` and erases the entry, so each entry is used once. An id
  // without an entry gives empty bytes, and CalculateAndWrite then writes nothing.
  auto take = [&built](const std::string& id, const std::string&, std::string& bytes) {
    bytes.clear();
    if (auto it = built.find(id); it != built.end()) {
      bytes = std::move(it->second);
      built.erase(it);
    }
    return common::Status::OK();
  };
  return CalculateHorses(env, app_path, horse_ids, take, reference, stats, progress);
}

}  // namespace radadovur::engine
