/*
 * Joins the texts of every failure with "; " onto the first failure's status, so three failures
 * become one status of the first's kind carrying all three texts.
 */
#include "results/race_writer.h"

namespace radadovur::results {

common::Status AsOneStatus(const common::StepFailures& failures) {
  if (failures.empty()) return common::Status::OK();
  if (failures.items.size() == 1) return failures.items.front();
  const common::Status& first = failures.items.front();
  std::string text;
  for (const std::string& item : failures.Texts()) text += (text.empty() ? "" : "; ") + item;
  return first.WithDetail(std::move(text));
}

}  // namespace radadovur::results
