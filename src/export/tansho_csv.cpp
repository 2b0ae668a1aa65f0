/*
 * Names, builds and writes a race's win-bet list. WriteTanshoList gates the race with RaceAtHand
 * and skips a race whose key matches the last one written. It then names the file through the bet
 * lists' rule and replaces the file atomically with the lines of TanshoCsvText.
 */
#include "export/tansho_csv.h"

#include "common/text_file.h"
#include "export/export_race.h"
#include "results/bet_lists.h"

namespace radadovur::exports {

common::Status TanshoFileName(const documents::RaceOfRecord& race, const results::CodeTable& table, std::string& name) {
  // The bet lists' rule: "<folder>/<yymmdd><course><RR>R.csv".
  const std::string race_key = std::string(race.Year()) + std::string(race.MonthDay()) + std::string(race.VenueCode()) +
                               std::string(race.RaceNum());
  return results::BetListFileName(results::BetKind::kTansho, race_key, table, name);
}

std::string TanshoCsvText(const documents::RaceOfRecord& race, const results::RaceAtHand& current,
                          common::StepFailures& failures) {
  const std::string head = std::string(race.Year()) + std::string(race.MonthDay()) + "," +
                           std::string(race.VenueCode()) + "," + std::string(race.RaceNum()) + ",01,";
  const auto ranked = RankedHorses(current, failures);
  std::string text;
  // Horses sharing a rank each get a line. A race with neither rank gives an empty text, and that
  // empty text is still written as the file.
  for (long long wanted : {1, 2})
    for (const auto& [horse, rank] : ranked)
      if (rank == wanted) text += head + TwoDigits(horse) + ",100\r\n";
  return text;
}

void WriteTanshoList(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& current,
                     std::string& last_key, common::StepFailures& failures) {
  documents::RaceOfRecord race;
  if (!RaceAtHand(pass, current, race, failures)) return;
  const std::string key = std::string(race.Year()) + std::string(race.MonthDay()) + std::string(race.VenueCode()) +
                          std::string(race.RaceNum());
  if (key == last_key) return;
  std::string name;
  common::Status status = TanshoFileName(race, pass.Codes, name);
  // Failures met while building the text are reported, but the file is still written with the
  // lines that could be built.
  if (status.ok()) status = common::WriteFileAtomic(pass.env, app_path + name, TanshoCsvText(race, current, failures));
  if (status.ok()) {
    // The key is kept only after a successful write, so a race whose list failed is tried again
    // the next time it comes.
    last_key = key;
  } else {
    failures.Add(std::move(status));
  }
}

}  // namespace radadovur::exports
