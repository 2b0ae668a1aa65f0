#include "export/export_writers.h"

#include "documents/document_writers.h"
#include "export/tansho_csv.h"

namespace radadovur::exports {

common::Status ExportWriters::WriteTanfukuCsv(const std::string& app_path, const results::PassData& pass,
                                              const results::RaceAtHand& race) {
  common::StepFailures failures;
  tanfuku_.Write(app_path, pass, race, failures);
  return documents::AsOneStatus(failures);
}

common::Status ExportWriters::WriteTanfuku2Csv(const std::string& app_path, const results::PassData& pass,
                                               const results::RaceAtHand& race) {
  common::StepFailures failures;
  tanfuku2_.Write(app_path, pass, race, failures);
  return documents::AsOneStatus(failures);
}

common::Status ExportWriters::WriteTanshoCsv(const std::string& app_path, const results::PassData& pass,
                                             const results::RaceAtHand& race) {
  common::StepFailures failures;
  WriteTanshoList(app_path, pass, race, last_tansho_key_, failures);
  return documents::AsOneStatus(failures);
}

common::Status ExportWriters::WriteSokudoDayCsv(const std::string& app_path, const results::PassData& pass,
                                                const results::RaceAtHand& race) {
  common::StepFailures failures;
  sokudo_.Write(app_path, pass, race, failures);
  return documents::AsOneStatus(failures);
}

}  // namespace radadovur::exports
