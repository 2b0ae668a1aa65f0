/*
 * Builds and writes the daily speed file. Write gates the race with RaceAtHand, SokudoLine builds
 * the race's one line from its ranks and speeds, and the DayFiles member adds that line to the
 * date's file. A race that yields no line adds nothing to the file, and its failures have already
 * been reported.
 */
#include "export/sokudo_day_csv.h"

#include <cmath>

#include "export/export_race.h"

namespace radadovur::exports {

std::optional<long long> SpeedInMetresPerHour(float kmh) {
  const float product = kmh * 1000.0f;
  // The 1e15 bound keeps the floored value far inside the range of long long, so the cast that
  // follows cannot overflow.
  if (!std::isfinite(product) || product < 0.0f || product >= 1e15f) return std::nullopt;
  return static_cast<long long>(std::floor(product));
}

std::optional<std::string> SokudoLine(const documents::RaceOfRecord& race, const results::RaceAtHand& current,
                                      common::StepFailures& failures) {
  const auto ranked = RankedHorses(current, failures);
  // RankedHorses leaves out every horse it reports, so a shorter list means a gap in the line: 20
  // runners give 18 entries and no line.
  if (ranked.size() != static_cast<size_t>(current.RunnerCount)) return std::nullopt;  // reported
  std::string line(race.race_id);
  for (const auto& [horse, rank] : ranked) {
    const size_t h = static_cast<size_t>(horse);
    const std::optional<long long> speed =
        h < current.PredSpeed.size() ? SpeedInMetresPerHour(current.PredSpeed[h]) : std::nullopt;
    if (!speed) {
      failures.Add(common::Status::InvalidArgument(
          "予想速度", "馬番 " + std::to_string(horse) + " の予想速度 " +
                          (h < current.PredSpeed.size() ? std::to_string(current.PredSpeed[h]) + " km/h" : "（なし）") +
                          " は書けません"));
      return std::nullopt;
    }
    line += "," + std::to_string(*speed) + "," + TwoDigits(rank);
  }
  return line + "\r\n";
}

void SokudoDayCsvWriter::Write(const std::string& app_path, const results::PassData& pass,
                               const results::RaceAtHand& current, common::StepFailures& failures) {
  documents::RaceOfRecord race;
  if (!RaceAtHand(pass, current, race, failures)) return;
  const std::optional<std::string> line = SokudoLine(race, current, failures);
  if (!line) return;
  // The year and month-day side by side form the date that names the file and keys its day.
  const std::string date = std::string(race.Year()) + std::string(race.MonthDay());
  failures.Add(files_.Write(app_path + "SOKUDO/HR" + date + ".csv", date, *line));
}

}  // namespace radadovur::exports
