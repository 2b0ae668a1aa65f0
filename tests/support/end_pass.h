#pragma once
#include <initializer_list>
#include <vector>

#include "common/day_files.h"
#include "common/status.h"
#include "results/race_writer.h"

// The start and end of a results pass for writers a test drives race by race: their day files are
// kept in memory while the pass runs and written when their day is over; at the pass's end every
// day is.
namespace radadovur::testing {

inline void EndPass(std::initializer_list<common::DayFiles*> files, common::StepFailures& failures) {
  std::vector<common::KeptDayFile> kept;
  for (common::DayFiles* day : files) day->EndPass({}, kept, failures);
}

inline void EndPass(std::initializer_list<results::RaceWriter*> writers, common::StepFailures& failures) {
  std::vector<common::KeptDayFile> kept;
  for (results::RaceWriter* writer : writers)
    for (common::DayFiles* day : writer->DayFiles()) day->EndPass({}, kept, failures);
}

inline void EndPass(const results::RaceWriterList& writers, common::StepFailures& failures) {
  std::vector<common::KeptDayFile> kept;
  for (common::DayFiles* day : writers.AllDayFiles()) day->EndPass({}, kept, failures);
}

// A new pass, as the results pass begins one.
inline void BeginPass(std::initializer_list<results::RaceWriter*> writers) {
  for (results::RaceWriter* writer : writers) {
    for (common::DayFiles* day : writer->DayFiles()) *day = common::DayFiles(common::SystemEnv());
    writer->BeginPass();
  }
}

}  // namespace radadovur::testing
