#pragma once
#include <initializer_list>
#include <vector>

#include "common/day_files.h"
#include "common/status.h"
#include "results/race_steps.h"

// The end of a results pass for writers a test drives race by race: their day files are kept in
// memory while the pass runs and written when their day is over; at the pass's end every day is.
namespace radadovur::testing {

inline void EndPass(std::initializer_list<common::DayFiles*> files, common::StepFailures& failures) {
  std::vector<common::KeptDayFile> kept;
  for (common::DayFiles* day : files) day->EndPass({}, kept, failures);
}

inline void EndPass(results::RaceWriters& writers, common::StepFailures& failures) {
  std::vector<common::KeptDayFile> kept;
  writers.EndPass({}, kept, failures);
}

}  // namespace radadovur::testing
