/*
 * Adapts the formation document and hit report writers to the results pass's RaceWriter interface,
 * gathering each writer's failures into one status per race.
 */
#include "formation/formation_writers.h"

#include "documents/document_writers.h"

namespace radadovur::formation {

common::Status PcPassWriter::Write(const std::string& app_path, const results::PassData& pass,
                                   const results::RaceAtHand& race, results::DayTallies& tallies) {
  common::StepFailures failures;
  pc_.Write(app_path, pass, race, tallies, failures);
  return documents::AsOneStatus(failures);
}

common::Status TwiPassWriter::Write(const std::string& app_path, const results::PassData& pass,
                                    const results::RaceAtHand& race, results::DayTallies& /*tallies*/) {
  common::StepFailures failures;
  twi_.Write(app_path, pass, race, failures);
  return documents::AsOneStatus(failures);
}

}  // namespace radadovur::formation
