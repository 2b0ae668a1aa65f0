#include "engine/prediction_inputs.h"

#include "common/names.h"
#include "common/record_file.h"
#include "engine/stats_layout.h"
#include "engine/stats_lookup.h"
#include "engine/week_files.h"
#include "store/store_files.h"

namespace radadovur::engine {

common::StepFailures CheckPredictionInputs(const common::Env& env, const std::string& app_path) {
  common::StepFailures failures;
  std::string bytes;
  const std::pair<std::string, jvdata::RecordType> store_files[] = {
      {app_path + std::string(common::names::kUmNew), jvdata::RecordType::UM},
      {app_path + std::string(common::names::kKsThisWeek), jvdata::RecordType::KS},
      {app_path + std::string(common::names::kRaNew), jvdata::RecordType::RA},
      {StatsFilePath(env, app_path, stats_files::kJockeyMaster), jvdata::RecordType::KS},
  };
  for (const auto& [path, type] : store_files) {
    failures.Add(ReadRecordFileBytes(env, path, type, bytes));
  }
  // Step ②'s horse and dam lists, line by line: a damaged line would drop a horse in silence.
  std::vector<std::string> ids, dams;
  failures.Add(ReadIdList(env, app_path + std::string(common::names::kKettoNumList), IdList::kHorses, ids));
  failures.Add(ReadIdList(env, app_path + std::string(common::names::kDamNumList), IdList::kDams, dams));
  // Each listed horse's entry file opens for reading: the step empties the horses' expanded
  // records before it reads them. A missing one fails its horse only, as a damaged one does.
  for (const std::string& id : ids) {
    std::string name;
    if (!store::UmagotoFileName(id, name).ok()) continue;  // names no file: the builder fails the horse
    const common::Status status = env.OpenForReading(app_path + name).status();
    if (!status.IsNotFound()) failures.Add(status);
  }
  CheckPackageStatistics(env, app_path, failures);
  return failures;
}

void CheckPackageStatistics(const common::Env& env, const std::string& app_path, common::StepFailures& failures) {
  std::string bytes;
  // The shipped statistics files; the two extracts are rewritten by step ⑤ itself.
  for (std::string_view name : {stats_files::kStallion, stats_files::kHahauma, stats_files::kKyosoba,
                                stats_files::kKishuSeisei, stats_files::kChokyoSeisei, stats_files::kHnsk}) {
    const StatsFileKind& kind = *StatsFileByName(name);
    const std::string path = StatsFilePath(env, app_path, name);
    common::Status status = ReadRecordFileBytes(env, path, kind.length, bytes);
    // Missing, a file holds no records; there with 0 bytes, it is one cut short (no package
    // ships an empty statistics file), damaged like a cut record.
    if (status.ok() && bytes.empty() && common::FileExists(env, path))
      status = common::Status::Corruption(path, common::Shown(path) + " は空です（0 バイト）");
    if (status.ok()) status = CheckStatsKeys(path, bytes, kind);  // a key that can never be looked up
    failures.Add(std::move(status));
  }
}

}  // namespace radadovur::engine
