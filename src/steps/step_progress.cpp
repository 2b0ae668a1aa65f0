#include "steps/step_progress.h"

#include <algorithm>

namespace radadovur::steps {
namespace {

// `done` of `total` in percent; a phase without items shows 0.
int64_t Percent(int64_t done, int64_t total) { return total > 0 ? done * 100 / total : 0; }

// While the ids of a list are read the bar counts them against 2000: the list's length is not
// known before the last id.
constexpr int64_t kIdsShownFull = 2000;

}  // namespace

void StepProgress::Report(common::Phase phase, int64_t done, int64_t total, std::string_view at) {
  using common::Phase;
  switch (phase) {
    case Phase::kDayBeforeRaces: return ShowBar(ProgressOf::kDayBefore, Percent(done, total));
    case Phase::kDamIds:
    case Phase::kHorseIds: return ShowBar(ProgressOf::kPredict, std::min<int64_t>(100, Percent(done, kIdsShownFull)));
    case Phase::kHorseRecords:
      events_.SetStatus(StatusOf::kPredict, std::to_string(done) + " " + std::string(at));
      return ShowBar(ProgressOf::kPredict, Percent(done, total));
    case Phase::kBuild:
    case Phase::kCalculation: return ShowBar(ProgressOf::kPredict, Percent(done, total));
    case Phase::kRuns: return ShowBar(ProgressOf::kPredictHorse, Percent(done, total));
    case Phase::kRaces: return events_.SetStatus(StatusOf::kResults, std::string(at));
  }
}

void StepProgress::ShowBar(ProgressOf bar, int64_t value) {
  int64_t& shown = shown_[static_cast<size_t>(bar)];
  if (value == shown) return;
  events_.SetProgress(bar, shown = value);
}

}  // namespace radadovur::steps
