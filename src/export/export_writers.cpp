/*
 * Fits the race-file exports to the results pass's RaceWriter interface. Each Write gathers the
 * failures of one race into a fresh list and folds them into one status with AsOneStatus. The
 * member last_key_, cleared by BeginPass, is handed to the export on every call. The day tallies
 * are not used here.
 */
#include "export/export_writers.h"

#include "export/tansho_csv.h"
#include "export/web_yosou_page.h"

namespace radadovur::exports {

common::Status TanshoPassWriter::Write(const std::string& app_path, const results::PassData& pass,
                                       const results::RaceAtHand& race, const results::DayTallies& /*tallies*/) {
  common::StepFailures failures;
  WriteTanshoList(app_path, pass, race, last_key_, failures);
  return results::AsOneStatus(failures);
}

common::Status YosouPassWriter::Write(const std::string& app_path, const results::PassData& pass,
                                      const results::RaceAtHand& race, const results::DayTallies& /*tallies*/) {
  common::StepFailures failures;
  WriteYosouPage(app_path, pass, race, last_key_, failures);
  return results::AsOneStatus(failures);
}

void YosouPassWriter::AddRaceFiles(const std::string& app_path, std::string_view race_key,
                                   const results::CodeTable& codes, std::vector<std::string>& paths) {
  // The page's path is added only when YosouPagePathOfRace gives a non-empty one.
  if (std::string page = YosouPagePathOfRace(app_path, race_key, codes); !page.empty())
    paths.push_back(std::move(page));
}

}  // namespace radadovur::exports
