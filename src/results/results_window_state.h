#pragma once
#include "common/day_files.h"
#include "results/day_tallies.h"
#include "results/pass_data.h"
#include "results/race_at_hand.h"

// Everything the results window's procedures share: the pass's data, the race at hand, the day's
// tallies and rate table files.
namespace radadovur::results {

struct ResultsWindowState {
  PassData Pass;
  RaceAtHand Race;
  // The day's rate tables as this pass wrote them: a meeting day with a race that failed gets
  // its earlier tables back.
  common::DayFiles RateTableFiles;
  // The day's tallies, which the hit checks add to and the rate tables read.
  DayTallies Tallies;
};

}  // namespace radadovur::results
