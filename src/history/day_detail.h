#pragma once
#include <array>
#include <string>
#include <string_view>

#include "common/env.h"
#include "common/status.h"
#include "history/grid.h"

// The meeting-day detail view of the past results window: what choosing a day shows, read from
// the day's five files under "TEKICHU" (hit table, tier rate table, strategy hit table, strategy
// rate table, result document). It reads and arranges texts and colours; it computes no figure
// and writes nothing. A value that cannot be read (a missing file, a read past the end) leaves
// its cell empty and uncoloured; a file that is there but cannot be read is a failure besides.
namespace radadovur::history {

// The races of a meeting day the view shows.
inline constexpr int kRaces = 12;

struct DayDetail {
  Grid tier_hits{50, 8, 2, 1};                   // "tekichu.txt"
  Grid tier_rates{9, 7, 2, 1};                   // "kaiteki.txt"
  Grid strategy_hits{38, 12, 2, 1};              // "tekichuPC.txt"
  Grid strategy_rates{7, 12, 1, 1};              // "kaitekiPC.txt"
  std::string explanation;                       // of the rates, fixed
  std::array<std::string, kRaces> race_headers;  // races 1..12
  std::array<Grid, kRaces> race_hits;            // each race's hits, 8 x 4
  std::array<Grid, kRaces> race_runners;         // each race's runners, 19 x 14
};

// The fixed explanation of the rates.
std::string_view RatesExplanation();

// The back colour of a tier hit cell for point number `points` in column `column` (1..7 of the
// hit table); bright white outside the tiers.
uint32_t TierColour(int column, long long points);

// Everything the view shows for the chosen list item (its last 14 characters are the day key,
// its first 20 the day title), its files read through `env`.
DayDetail LoadDayDetail(const common::Env& env, const std::string& app_path, std::string_view list_item,
                        common::StepFailures& failures);

}  // namespace radadovur::history
