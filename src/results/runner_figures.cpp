/*
 * Turns a race's runner file into the per-runner figures and texts that later stages read.
 * SizeRaceArrays resets every race array. RunnerFigures then reads each fixed-length runner record
 * and fills the speeds, display texts and reliability marks, plus the CSV lines kept in KaimeText.
 * WriteKaimeFile writes only the KaimeText that RunnerFigures left, so it must run after it. The
 * spread of predicted speeds becomes SdCell through PredSpeedSpread and SdCellText, and
 * RaceSdCellText applies the same steps to a raw runner file.
 */
#include "results/runner_figures.h"

#include <cmath>
#include <limits>

#include "common/convert.h"
#include "common/text_file.h"
#include "engine/layout_ex.h"
#include "results/code_table.h"
#include "results/results_files.h"
#include "results/runner_record.h"
#include "results/text_cut.h"

namespace radadovur::results {
namespace {

// Last `n` characters of an ASCII text.
std::string Right(const std::string& text, size_t n) { return text.size() > n ? text.substr(text.size() - n) : text; }

// Characters `from` (1-based) to `from + count - 1` of an ASCII text, as far as it reaches.
std::string Mid(const std::string& text, size_t from, size_t count) {
  // The start is 1-based, so Mid("0550", 2, 2) is "55". A start past the end gives an empty text,
  // and substr cuts short a count that runs over.
  return from - 1 < text.size() ? text.substr(from - 1, count) : std::string();
}

// Two digits of a whole number below 100: the last two of value + 100.
std::string TwoDigits(int64_t value) { return Right(std::to_string(value + 100), 2); }

// Flat races: track codes "00" to "49", compared as text.
bool IsFlat(std::string_view track) { return track >= "00" && track <= "49"; }

// A number right-aligned in two: the last two characters of " " & the whole number of `text`;
// two blanks when the text is not a whole number.
std::string RightAlignedWhole(std::string_view text) {
  // A text that WholeNumber rejects gives two blanks. "3" gives " 3", and "123" keeps only "23".
  const auto value = common::WholeNumber(text);
  if (!value) return "  ";
  return Right(" " + std::to_string(*value), 2);
}

// The bands of the sample counts, bounds included; a count in any band is marked.
struct Band {
  double low, high;
};
constexpr double kAbove = std::numeric_limits<double>::infinity();
// For whole counts these bands leave no gap from 0 upward, so InBand misses only negative or
// fractional counts such as 5.5.
constexpr Band kCommonBands[] = {{0, 0}, {1, 5}, {6, 10}, {11, 20}, {21, kAbove}};
// Sample count 1 on a flat track uses these wider bands, so a count of 30 falls in 6 to 50.
constexpr Band kFlatCount1Bands[] = {{0, 0}, {1, 5}, {6, 50}, {51, 100}, {101, kAbove}};

bool InBand(double c, const Band (&bands)[5]) {
  for (const Band& b : bands)
    if (c >= b.low && c <= b.high) return true;
  return false;
}

// Whole part toward zero of a value that fits in 64 bits; nullopt for anything else.
std::optional<int64_t> WholePart(double value) {
  // 9.2e18 is below the int64 limit of about 9.22e18, so the cast stays in range; NaN and
  // infinities give nullopt.
  if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return std::nullopt;
  return static_cast<int64_t>(std::trunc(value));
}

// Entry 0 of the record is the listed race (a gap or a horse without expanded records leaves it
// zero bytes; a horse whose entry for this week was dropped by the stale-record rule holds its
// last past run there).
bool HoldsThisWeeksRace(std::string_view runner, std::string_view race_key) {
  // The four entry-0 fields run together must equal the whole race key, and an empty key never
  // matches.
  const std::string key = rr::Text(runner, rr::Year, 0) + rr::Text(runner, rr::MonthDay, 0) +
                          rr::Text(runner, rr::VenueCode, 0) + rr::Text(runner, rr::RaceNum, 0);
  return !race_key.empty() && key == race_key;
}

}  // namespace

void SizeRaceArrays(RaceAtHand& race, int32_t n) {
  // Runner arrays get n + 1 slots so that runners index from 1. For n = 3 that is 4 runner slots,
  // 3×2+1 = 7 pairs and 3×2×1+1 = 7 triples; for n = 0 each pair and triple array gets one slot.
  const auto runners = static_cast<size_t>(std::max(n, 0)) + 1;
  const size_t m = runners - 1;
  const size_t pairs = m * (m > 0 ? m - 1 : 0) + 1;
  const size_t triples = m * (m > 0 ? m - 1 : 0) * (m > 1 ? m - 2 : 0) + 1;
  const auto texts = [](std::vector<std::string>& v, size_t size) { v.assign(size, std::string()); };
  const auto reals = [](std::vector<float>& v, size_t size) { v.assign(size, 0.0f); };

  texts(race.UmatanKaime, pairs);
  texts(race.UmarenKaime, pairs);
  texts(race.SanrentanKaime, triples);
  texts(race.SanrenpukuKaime, triples);
  reals(race.PairSpeedSum, pairs);
  reals(race.TripleSpeedSum, triples);
  reals(race.PairAdjustSum, pairs);
  reals(race.TripleAdjustSum, triples);
  reals(race.PairScore, pairs);
  reals(race.TripleScore, triples);
  reals(race.CombinedSpeed, runners);
  reals(race.SpeedAdjustCopy, runners);
  reals(race.PredSpeed, runners);
  texts(race.RealTimeText, runners);
  reals(race.RankKey, runners);
  texts(race.RankOrder, runners);
  race.ReliabilityMarks.assign(runners, {});
  for (auto* v : {&race.EstTimeText, &race.WakuText, &race.AgeText, &race.HorseNameText, &race.FutanText,
                  &race.KishuText, &race.SexText})
    texts(*v, runners);
  reals(race.ObservedSpeed, runners);
  texts(race.EstL3FText, runners);
  texts(race.TrainerText, runners);
  texts(race.RealL3FText, runners);
  race.PairCount = 0;
  race.TripleCount = 0;
}

ReliabilityMarkTexts ReliabilityMarksOf(std::string_view runner) {
  ReliabilityMarkTexts marks;
  // The track code of entry 0 decides whether count 1 is judged by the flat-race bands.
  const bool flat = IsFlat(rr::Text(runner, rr::TrackCode, 0));
  for (uint32_t k = 0; k < rr::kSampleCounts; ++k) {
    const double c = common::TextValue(rr::Text(runner, rr::RunnerSampleCounts, k));
    const auto& bands = (k == 1 && flat) ? kFlatCount1Bands : kCommonBands;
    // A count of 0 is marked directly, and TextValue's reading of the text decides the rest; an
    // unmarked count leaves its mark text as constructed.
    if (c == 0 || InBand(c, bands)) marks[k] = "A";
  }
  return marks;
}

void SetReliabilityMarks(RaceAtHand& race, int32_t row) {
  // A row outside the sized marks is ignored. Only non-empty marks overwrite, so an existing mark
  // is never cleared here.
  if (row < 0 || static_cast<size_t>(row) >= race.ReliabilityMarks.size()) return;
  const ReliabilityMarkTexts marks = ReliabilityMarksOf(race.CurrentRunnerRecord);
  for (size_t k = 0; k < marks.size(); ++k)
    if (!marks[k].empty()) race.ReliabilityMarks[static_cast<size_t>(row)][k] = marks[k];
}

std::optional<std::string> SpeedToTimeText(float speed, std::string_view distance) {
  // Zero speed gives no text, and so does any step whose value does not fit 64 bits.
  if (speed == 0) return std::nullopt;
  // distance / speed × 60 / 1000 is split into minutes, then the fraction × 60 into seconds, then
  // that fraction × 100 into hundredths. Distance "1200" at speed 48 gives 25 × 0.06 = 1.5, so the
  // text is "1.30.00".
  float m = static_cast<float>(common::TextValue(distance) / static_cast<double>(speed));
  m = static_cast<float>(static_cast<double>(m) * 60 / 1000);
  const auto minutes = WholePart(m);
  if (!minutes) return std::nullopt;
  std::string text = std::to_string(*minutes) + ".";
  m = static_cast<float>(static_cast<double>(m) - static_cast<double>(*minutes));
  m = static_cast<float>(static_cast<double>(m) * 60);
  const auto seconds = WholePart(m);
  if (!seconds) return std::nullopt;
  text += TwoDigits(*seconds) + ".";
  m = static_cast<float>(static_cast<double>(m) - static_cast<double>(*seconds));
  m = static_cast<float>(static_cast<double>(m) * 100);
  const auto hundredths = WholePart(m);
  if (!hundredths) return std::nullopt;
  return text + TwoDigits(*hundredths);
}

std::optional<double> PopulationStdDev(const std::vector<float>& values, int32_t count) {
  // The sums are kept in float as they grow, over entries 1 to count, stopping at the end of
  // values.
  float sum = 0, squares = 0;
  int16_t counted = 0;
  for (int32_t k = 1; k <= count && static_cast<size_t>(k) < values.size(); ++k) {
    const double v = values[static_cast<size_t>(k)];
    sum = static_cast<float>(static_cast<double>(sum) + v);
    squares = static_cast<float>(static_cast<double>(squares) + v * v);
    ++counted;
  }
  if (counted == 0) return std::nullopt;
  const float mean = static_cast<float>(static_cast<double>(sum) / counted);
  const double variance =
      static_cast<double>(squares) / counted - static_cast<double>(mean) * static_cast<double>(mean);
  // Equal speeds can leave a tiny negative variance: their spread is 0.
  return std::sqrt(std::max(variance, 0.0));
}

std::string EstimatedLastFurlongsText(float speed, std::string_view track_code) {
  if (speed == 0) return std::string();
  // Flat tracks use 216000 and others use 72000. Speed 600 on a flat track gives 216000/600 = 360,
  // shown as "36.0"; speed 60 gives 3600, shown as "36.00". The split goes by digit count, not by
  // value.
  const double furlongs = IsFlat(track_code) ? 216000.0 : 72000.0;
  const auto t = WholePart(furlongs / static_cast<double>(speed));
  if (!t) return std::string();
  const std::string digits = std::to_string(*t);
  return Mid(digits, 1, 2) + "." + Mid(digits, 3, 2);
}

void RunnerFigures(const std::string& app_path, const PassData& pass, RaceAtHand& race,
                   common::StepFailures& failures) {
  // A negative runner count acts as zero: the arrays get one slot each and the loop below does not
  // run.
  const int32_t n = std::max(race.RunnerCount, 0);
  SizeRaceArrays(race, n);
  race.SdCell.clear();
  // A RaceIndex outside RaceKeyList leaves the key empty, and HoldsThisWeeksRace then matches no
  // runner.
  const std::string race_key = race.RaceIndex >= 0 && static_cast<size_t>(race.RaceIndex) < pass.RaceKeyList.size()
                                   ? pass.RaceKeyList[static_cast<size_t>(race.RaceIndex)]
                                   : std::string();

  race.KaimeText.clear();
  std::string file, runner_name;
  if (n > 0) {
    // A bad name returns at once, leaving the arrays at their reset values and KaimeText and
    // SdCell empty.
    if (common::Status named = RaceRunnerFileName(race_key, runner_name); !named.ok()) {
      failures.Add(std::move(named));
      return;
    }
    common::Status read = common::ReadWholeFile(pass.env, app_path + runner_name, file);
    if (read.ok()) read = rr::CheckRunnerFile(app_path + runner_name, file);
    if (!read.ok()) {
      // Figures from a shifted record would be another horse's: the race is left without them.
      failures.Add(std::move(read));
      // With the file cleared, the loop still runs n times and each runner reads rr::EmptyRecord.
      file.clear();
    }
  }

  std::string kaime_lines;
  std::string race_record;  // the last runner record that holds this week's race
  for (int32_t i = 1; i <= n; ++i) {
    const auto at = static_cast<size_t>(i - 1) * rr::kLength;
    // Runner i starts at (i − 1) × kLength. A file shorter than n records gives empty records to
    // the runners past its end.
    race.CurrentRunnerRecord = at + rr::kLength <= file.size() ? file.substr(at, rr::kLength) : rr::EmptyRecord();
    const std::string& runner = race.CurrentRunnerRecord;
    const auto x = static_cast<size_t>(i);
    const bool gap = rr::IsGap(runner);

    const float combined = rr::Real(runner, rr::RunSpeedResults, engine::ex::kCombinedSoha, 0);
    const float adjust = rr::Real(runner, rr::SpeedAdjust, 0);
    race.CombinedSpeed[x] = combined;
    race.SpeedAdjustCopy[x] = adjust;
    // The predicted speed is the combined speed plus the speed adjustment; gaps get these values
    // too.
    race.PredSpeed[x] = combined + adjust;
    race.ObservedSpeed[x] = rr::Real(runner, rr::RunSpeedResults, engine::ex::kObservedSohaCode, 0);
    const float last_furlongs = rr::Real(runner, rr::RunSpeedResults, engine::ex::kPredictedAgariCode, 0);

    const std::string track = rr::Text(runner, rr::TrackCode, 0);
    if (!gap) {
      const std::string run_time = rr::Text(runner, rr::RunTime, 0);
      // A run time of "1234" becomes "1.23.4 ", and blanks or "0000" become four blanks.
      race.RealTimeText[x] = (run_time == "    " || run_time == "0000")
                                 ? "    "
                                 : Mid(run_time, 1, 1) + "." + Mid(run_time, 2, 2) + "." + Mid(run_time, 4, 1) + " ";
      const std::string last3f = rr::Text(runner, rr::Last3F, 0);
      // A last 3F of "345" becomes "34.5 ", and the futan below turns "550" into "55.0".
      race.RealL3FText[x] = Mid(last3f, 1, 2) + "." + Mid(last3f, 3, 1) + " ";
      race.WakuText[x] = rr::Text(runner, rr::Wakuban, 0);
      race.HorseNameText[x] = rr::Text(runner, rr::HorseName);
      race.TrainerText[x] = rr::Text(runner, rr::TrainerName, 0);
      race.KishuText[x] = rr::Text(runner, rr::KishuName, 0);
      const std::string futan = rr::Text(runner, rr::Futanjuryou);
      race.FutanText[x] = Mid(futan, 1, 2) + "." + Mid(futan, 3, 1);
      // The sex text is the first character, taken by Cp932Left, of the code table's name for the
      // runner's sex code.
      race.SexText[x] = std::string(Cp932Left(LookupCodeTable(pass.Codes, kCodeSex, rr::SexCode.Of(runner), 2), 1));
      race.AgeText[x] = rr::Text(runner, rr::RunnerAge);
      SetReliabilityMarks(race, i);
      race.EstL3FText[x] = EstimatedLastFurlongsText(last_furlongs, track);
      race.EstTimeText[x] = SpeedToTimeText(race.PredSpeed[x], rr::Text(runner, rr::Kyori, 0)).value_or(std::string());
    }

    // Only slots below kFixedRunnerSlots get arrival, place and popularity texts, and gaps get
    // them too.
    if (x < kFixedRunnerSlots) {
      race.ArrivalText[x] = RightAlignedWhole(rr::Text(runner, rr::ArrivalOrder, 0));
      const std::string final_order = rr::Text(runner, rr::FinalOrder, 0);
      // The order is compared as text, so only "01" to "05" are kept.
      race.PlaceMark[x] = (final_order >= "01" && final_order <= "05") ? final_order : "**";
      race.PopularityText[x] = RightAlignedWhole(rr::Text(runner, rr::WinPopularity, 0));
    }

    // Each runner gets one CSV line, gaps included: race key, runner number, then predicted,
    // combined and adjustment speed.
    common::CsvLine line;
    line.Text(race_key)
        .Whole(i)
        .Number(race.PredSpeed[x])
        .Number(race.CombinedSpeed[x])
        .Number(race.SpeedAdjustCopy[x]);
    kaime_lines += line.Str();
    if (HoldsThisWeeksRace(runner, race_key)) race_record = runner;
  }
  // The writers take the race's id, track and registered count from CurrentRunnerRecord: a gap,
  // a horse without expanded records or a stale one as the last runner would give them zero
  // bytes or another race's.
  if (!race_record.empty()) race.CurrentRunnerRecord = std::move(race_record);
  race.KaimeText = std::move(kaime_lines);

  const float pred_speed_sd = PredSpeedSpread(race.PredSpeed, n);
  race.SdCell = SdCellText(pred_speed_sd);
}

void WriteKaimeFile(const std::string& app_path, const PassData& pass, const RaceAtHand& race,
                    common::StepFailures& failures) {
  const std::string race_key = race.RaceIndex >= 0 && static_cast<size_t>(race.RaceIndex) < pass.RaceKeyList.size()
                                   ? pass.RaceKeyList[static_cast<size_t>(race.RaceIndex)]
                                   : std::string();
  std::string name;
  // The name check and the write share one status, which is added to failures whichever of them
  // ends it.
  common::Status status = KaimeFileName(race_key, name);
  if (status.ok()) status = WriteWholeFile(pass.env, app_path, name, race.KaimeText);
  failures.Add(std::move(status));
}

float PredSpeedSpread(const std::vector<float>& pred_speed, int32_t n) {
  // The spread of the predicted speeds in metres per minute.
  const auto sd = static_cast<float>(PopulationStdDev(pred_speed, n).value_or(0.0));
  // The deviation × 16.666 is cut to its whole part, so a deviation of 3 gives 49.998 and then 49.
  return static_cast<float>(WholePart(static_cast<double>(sd) * 16.666).value_or(0));
}

// The value is right-aligned in two characters: 7 gives " 7" and 123 gives "23".
std::string SdCellText(float spread) { return Right(" " + std::to_string(static_cast<int64_t>(spread)), 2); }

std::string RaceSdCellText(std::string_view runner_file) {
  // n counts whole records only, so a partial tail is ignored; no record check runs here.
  const auto n = static_cast<int32_t>(runner_file.size() / rr::kLength);
  std::vector<float> pred_speed(static_cast<size_t>(n) + 1, 0.0f);
  for (int32_t i = 1; i <= n; ++i) {
    const std::string_view runner = runner_file.substr(static_cast<size_t>(i - 1) * rr::kLength, rr::kLength);
    // This is the same predicted speed RunnerFigures computes, so the cell matches the SdCell it
    // sets for the same file.
    pred_speed[static_cast<size_t>(i)] =
        rr::Real(runner, rr::RunSpeedResults, engine::ex::kCombinedSoha, 0) + rr::Real(runner, rr::SpeedAdjust, 0);
  }
  return SdCellText(PredSpeedSpread(pred_speed, n));
}

}  // namespace radadovur::results
