/*
 * Adapts three web exports to the results pass's RaceWriter interface. Each Write starts an empty
 * failure list, hands the race to its page writer and folds whatever was recorded into one status
 * with AsOneStatus. None of the three uses the day tallies.
 */
#include "export/web_writers.h"

#include "documents/document_writers.h"
#include "export/web_yosou_page.h"

namespace radadovur::exports {

// last_key_ makes a second call for the race just written a no-op. BeginPass clears it, so each
// pass starts afresh.
common::Status YosouPassWriter::Write(const std::string& app_path, const results::PassData& pass,
                                      const results::RaceAtHand& race, results::DayTallies& /*tallies*/) {
  common::StepFailures failures;
  WriteYosouPage(app_path, pass, race, last_key_, failures);
  return documents::AsOneStatus(failures);
}

void YosouPassWriter::AddRaceFiles(const std::string& app_path, std::string_view race_key,
                                   const results::CodeTable& codes, std::vector<std::string>& paths) {
  // An empty path means the key, or its course word, names no page, so nothing is added.
  if (std::string page = YosouPagePathOfRace(app_path, race_key, codes); !page.empty())
    paths.push_back(std::move(page));
}

common::Status WpPassWriter::Write(const std::string& app_path, const results::PassData& pass,
                                   const results::RaceAtHand& race, results::DayTallies& /*tallies*/) {
  common::StepFailures failures;
  wp_.Write(app_path, pass, race, failures);
  return documents::AsOneStatus(failures);
}

common::Status PdfPassWriter::Write(const std::string& app_path, const results::PassData& pass,
                                    const results::RaceAtHand& race, results::DayTallies& /*tallies*/) {
  common::StepFailures failures;
  pdf_.Write(app_path, pass, race, failures);
  return documents::AsOneStatus(failures);
}

}  // namespace radadovur::exports
