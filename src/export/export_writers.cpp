#include "export/export_writers.h"

#include "documents/document_writers.h"
#include "export/tansho_csv.h"

namespace radadovur::exports {

common::Status TanfukuPassWriter::Write(const std::string& app_path, const results::PassData& pass,
                                        const results::RaceAtHand& race, results::DayTallies& /*tallies*/) {
  common::StepFailures failures;
  csv_.Write(app_path, pass, race, failures);
  return documents::AsOneStatus(failures);
}

common::Status TanshoPassWriter::Write(const std::string& app_path, const results::PassData& pass,
                                       const results::RaceAtHand& race, results::DayTallies& /*tallies*/) {
  common::StepFailures failures;
  WriteTanshoList(app_path, pass, race, last_key_, failures);
  return documents::AsOneStatus(failures);
}

common::Status SokudoPassWriter::Write(const std::string& app_path, const results::PassData& pass,
                                       const results::RaceAtHand& race, results::DayTallies& /*tallies*/) {
  common::StepFailures failures;
  sokudo_.Write(app_path, pass, race, failures);
  return documents::AsOneStatus(failures);
}

}  // namespace radadovur::exports
