/*
 * Gates and reads the race at hand for every export: RaceAtHand fills the race's record and says
 * whether it is one to write, RankedHorses turns the predicted-rank texts into numbers, and
 * TwoDigits formats numbers for the files. Callers call RaceAtHand first and use the record only
 * when it returns true; each problem found goes into the caller's StepFailures instead of stopping
 * the pass.
 */
#include "export/export_race.h"

#include <algorithm>

#include "common/data_name.h"

namespace radadovur::exports {

bool RaceAtHand(const results::PassData& pass, const results::RaceAtHand& current, documents::RaceOfRecord& race,
                common::StepFailures& failures) {
  if (current.RunnerCount <= 0) return false;
  race = documents::RaceOf(current.CurrentRunnerRecord);
  // Another race than the listed one: its stages have said why; its files are not this race's.
  if (!documents::IsListedRace(pass, current, race)) return false;
  common::Status named = common::CheckDataName(common::DataName::kRaceId, race.race_id);
  if (named.ok()) return true;
  failures.Add(common::Status::InvalidArgument("出走馬レコード", "出走馬レコード: " + named.ToString()));
  return false;
}

std::vector<std::pair<int, long long>> RankedHorses(const results::RaceAtHand& current,
                                                    common::StepFailures& failures) {
  // At most 18 horses are read because PredRank has no entry past 18: RunnerCount 20 reads horses
  // 1 to 18 and adds one failure. A count of zero or less reads nothing and gives an empty list.
  const int runners = std::min(current.RunnerCount, kMaxHorse);
  if (current.RunnerCount > kMaxHorse)
    failures.Add(common::Status::InvalidArgument("出走頭数", "出走頭数 " + std::to_string(current.RunnerCount) +
                                                                 " 頭のうち、順位があるのは馬番 1〜18 だけです"));
  std::vector<std::pair<int, long long>> ranked;
  for (int h = 1; h <= runners; ++h) {
    const std::string& text = current.PredRank[static_cast<size_t>(h)];
    long long rank = 0;
    if (documents::ReadWhole(text, rank)) {
      ranked.emplace_back(h, rank);
    } else {
      failures.Add(common::Status::InvalidArgument("予想順位", "馬番 " + std::to_string(h) + " の予想順位 \"" +
                                                                   common::Shown(text) + "\" は数字ではありません"));
    }
  }
  return ranked;
}

std::string TwoDigits(long long number) {
  // Adding 100 after the remainder keeps a leading zero for the cut that follows: 7 gives "107",
  // cut to "07"; 123 gives 23 + 100, "123", cut to "23".
  const std::string text = std::to_string(number % 100 + 100);
  return text.substr(text.size() - 2);
}

}  // namespace radadovur::exports
