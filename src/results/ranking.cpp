/*
 * Ranks a race's runners by predicted speed and writes the two runner files of the race.
 * RankRunners fills RankKey and RankOrder from index 1, sorts them together, then stores each
 * horse's rank in PredRank. Head prints that rank in both files. WriteRunnerSortFiles builds one
 * line per horse number and writes both files.
 */
#include "results/ranking.h"

#include <cmath>
#include <utility>

#include "common/convert.h"
#include "common/text_file.h"
#include "results/results_files.h"
#include "results/runner_figures.h"
#include "results/text_cut.h"

namespace radadovur::results {
namespace {

// Keeps the last n bytes, or the whole text when it is shorter: Right("107", 2) is "07", and
// Right(" 7", 2) is " 7".
std::string Right(const std::string& text, size_t n) { return text.size() > n ? text.substr(text.size() - n) : text; }

// An out-of-range index reads as a blank field rather than faulting.
const std::string& At(const std::vector<std::string>& v, int32_t i) {
  static const std::string kNone;
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : kNone;
}

const std::string& RankOf(const RaceAtHand& race, int32_t i) {
  static const std::string kNone;
  return i >= 0 && i < kFixedRunnerSlots ? race.PredRank[static_cast<size_t>(i)] : kNone;
}

// Age right-aligned in two: the last two characters of two blanks & the whole number of the text.
std::string AgeField(const std::string& age) {
  // Age "5" gives "  5", then " 5"; an age that is not a whole number leaves the field blank.
  const auto value = common::WholeNumber(age);
  return value ? Right("  " + std::to_string(*value), 2) : std::string();
}

// Metres per minute right-aligned in four.
std::string SpeedField(float speed) {
  const double mpm = static_cast<double>(speed) * 16.666;
  // Casting a NaN, an infinite value or an out-of-range double to int64 is undefined, so those
  // give a blank field. Speed 60 gives 999.96, which is written as " 999".
  if (!std::isfinite(mpm) || std::fabs(mpm) >= 9.2e18) return std::string();
  return Right(" " + std::to_string(static_cast<int64_t>(std::trunc(mpm))), 4);
}

// Fields 1 to 8, shared by both files.
common::CsvLine Head(const RaceAtHand& race, int32_t i) {
  common::CsvLine line;
  line.Whole(i);
  // Field order: runner index, WakuText, horse number right-aligned in two (" 3", "12"), then
  // predicted rank.
  line.Text(At(race.WakuText, i)).Text(Right(" " + std::to_string(i), 2)).Text(RankOf(race, i));
  line.Text(At(race.SexText, i)).Text(AgeField(At(race.AgeText, i)));
  line.Text(Cp932Left(At(race.HorseNameText, i), 9)).Text(At(race.FutanText, i));
  return line;
}

}  // namespace

void SortKeysDescending(std::vector<float>& keys, std::vector<std::string>& items, int lo, int hi) {
  // An empty or reversed range, or a hi past either vector, returns with nothing changed.
  if (hi < lo || lo < 0 || static_cast<size_t>(hi) >= keys.size() || static_cast<size_t>(hi) >= items.size()) return;
  const auto k = [&](int at) -> float& { return keys[static_cast<size_t>(at)]; };
  // Uses the middle key as pivot and scans from both ends. Keys 3,5,4 take pivot 5 and swap to
  // 5,3,4; the right part 3,4 then swaps to 5,4,3.
  const float pivot = k((lo + hi) / 2);
  int i = lo, j = hi;
  while (true) {
    while (k(i) > pivot) ++i;
    while (k(j) < pivot) --j;
    if (i >= j) break;
    // Items move with their keys, so RankOrder follows RankKey.
    std::swap(k(i), k(j));
    std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
    ++i;
    --j;
  }
  if (lo < i - 1) SortKeysDescending(keys, items, lo, i - 1);
  if (j + 1 < hi) SortKeysDescending(keys, items, j + 1, hi);
}

void RankRunners(RaceAtHand& race, common::StepFailures& failures) {
  // A negative RunnerCount counts as no runners; index 0 stays unused.
  const int32_t n = std::max(race.RunnerCount, 0);
  race.RankKey.resize(static_cast<size_t>(n) + 1);
  race.RankOrder.resize(static_cast<size_t>(n) + 1);
  for (int32_t i = 1; i <= n; ++i) {
    const auto x = static_cast<size_t>(i);
    // Gives the horse number as two digits: 7 + 100 is "107", kept as "07". A missing PredSpeed
    // ranks as 0.
    race.RankOrder[x] = Right(std::to_string(i + 100), 2);
    race.RankKey[x] = x < race.PredSpeed.size() ? race.PredSpeed[x] : 0.0f;
  }
  SortKeysDescending(race.RankKey, race.RankOrder, 1, n);
  for (int32_t r = 1; r <= n; ++r) {
    const std::string& horse = race.RankOrder[static_cast<size_t>(r)];
    const auto number = common::WholeNumber(horse);
    // RankOrder text "07" parses to 7. A number outside PredRank's slots is reported and left
    // without a rank.
    if (!number || *number < 0 || *number >= kFixedRunnerSlots) {
      failures.Add(
          common::Status::InvalidArgument("PredRank", "馬番 " + horse + " は18を超えるため予想順位を持てません"));
      continue;
    }
    // Rank 3 is stored as " 3", rank 12 as "12".
    race.PredRank[static_cast<size_t>(*number)] = Right(" " + std::to_string(r), 2);
  }
}

std::string RunnerSortLine(const RaceAtHand& race, int32_t i) {
  common::CsvLine line = Head(race, i);
  const auto x = static_cast<size_t>(i);
  const bool gap = IsGapRunner(race, i);
  for (size_t k = 0; k < 4; ++k)
    line.Text(x < race.ReliabilityMarks.size() ? race.ReliabilityMarks[x][k] : std::string());
  line.Text(Cp932Left(At(race.KishuText, i), 4)).Text(At(race.EstTimeText, i));
  // A gap runner, or one without a PredSpeed entry, gets a blank speed field.
  line.Text(gap || x >= race.PredSpeed.size() ? std::string() : SpeedField(race.PredSpeed[x]));
  return line.Str();
}

std::string LupSortLine(const RaceAtHand& race, int32_t i) {
  common::CsvLine line = Head(race, i);
  line.Text(Cp932Left(At(race.KishuText, i), 4)).Text(Cp932Left(At(race.TrainerText, i), 4));
  line.Text(At(race.EstTimeText, i)).Text(At(race.EstL3FText, i));
  return line.Str();
}

void WriteRunnerSortFiles(const std::string& app_path, const PassData& pass, const RaceAtHand& race,
                          common::StepFailures& failures) {
  const std::string& key = At(pass.RaceKeyList, race.RaceIndex);
  std::string sort, lup;
  for (int32_t i = 1; i <= race.RunnerCount; ++i) {
    sort += RunnerSortLine(race, i);
    lup += LupSortLine(race, i);
  }
  std::string sort_name, lup_name;
  // Both names are formed before either file is written, so a bad race key writes neither file.
  common::Status named = RunnerSortFileName(key, sort_name);
  if (named.ok()) named = LupSortFileName(key, lup_name);
  if (!named.ok()) {
    failures.Add(std::move(named));
    return;
  }
  failures.Add(WriteWholeFile(pass.env, app_path, sort_name, sort));
  failures.Add(WriteWholeFile(pass.env, app_path, lup_name, lup));
}

}  // namespace radadovur::results
