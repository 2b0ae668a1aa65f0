/*
 * Adapts the race card writer and the result document writer to the results pass's RaceWriter
 * interface. Each writer's collected failures are folded into the one status the pass records.
 */
#include "documents/document_writers.h"

namespace radadovur::documents {

common::Status AsOneStatus(const common::StepFailures& failures) {
  if (failures.empty()) return common::Status::OK();
  if (failures.items.size() == 1) return failures.items.front();
  const common::Status& first = failures.items.front();
  std::string text;
  // Texts are joined with "; ", so failures A, B and C give A's status with the detail "a; b; c".
  for (const std::string& item : failures.Texts()) text += (text.empty() ? "" : "; ") + item;
  return first.WithDetail(std::move(text));
}

common::Status RaceCardPassWriter::Write(const std::string& app_path, const results::PassData& pass,
                                         const results::RaceAtHand& race, results::DayTallies& /*tallies*/) {
  common::StepFailures failures;
  card_.Write(app_path, pass, race, failures);
  return AsOneStatus(failures);
}

common::Status LupPassWriter::Write(const std::string& app_path, const results::PassData& pass,
                                    const results::RaceAtHand& race, results::DayTallies& tallies) {
  common::StepFailures failures;
  // Only the result document receives the tallies, matching CountsHits in the header.
  lup_.Write(app_path, pass, race, tallies, failures);
  return AsOneStatus(failures);
}

}  // namespace radadovur::documents
