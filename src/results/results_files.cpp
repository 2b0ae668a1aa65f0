/*
 * Builds a race's file name from a checked race key, rewrites program-folder files atomically, and
 * reads store records, where a missing store file counts as having none.
 */
#include "results/results_files.h"

#include "common/data_name.h"
#include "common/text_file.h"

namespace radadovur::results {

common::Status RaceFileName(std::string_view folder, std::string_view race_key, std::string_view suffix,
                            std::string& name) {
  // The name is cleared first, so a rejected key leaves no earlier name behind.
  name.clear();
  if (common::Status status = common::CheckDataName(common::DataName::kRaceKey, race_key); !status.ok()) return status;
  name.append(folder).append(race_key).append(suffix);
  return common::Status::OK();
}

common::Status WriteWholeFile(const common::Env& env, const std::string& app_path, std::string_view name,
                              std::string_view bytes) {
  return common::WriteFileAtomic(env, app_path + std::string(name), bytes);
}

common::Status ReadStoreRecords(const common::Env& env, const std::string& app_path, const store::StoreFile& file,
                                store::RecordBlock& block) {
  common::Status status = store::ReadRecordBlock(env, app_path, file, block);
  // OK and every failure other than NotFound are returned unchanged.
  if (!status.IsNotFound()) return status;
  block.bytes.clear();
  return common::Status::OK();
}

}  // namespace radadovur::results
