#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// How a long pass of the core tells where it is, in its own terms: which phase, how many of its
// items are through, the item at hand. The step that runs the pass decides what the user sees of
// it (src/steps). Texts are UTF-8.
namespace radadovur::common {

// The phases a pass reports, each with what its items are.
enum class Phase {
  kDayBeforeRaces,  // the day-before state: races of the race file set
  kDamIds,          // the prediction: ids of the dam list read
  kHorseIds,        // the prediction: the listed horses' expanded-record files emptied
  kHorseRecords,    // the prediction: horse master records loaded (at: breeding number and ancestor's name)
  kBuild,           // the prediction: horses' expanded records built
  kRuns,            // the prediction: runs of the horse at hand coded
  kCalculation,     // the prediction: horses calculated
  kRaces,           // the results pass: races begun (at: the race's progress text)
};

class Progress {
 public:
  virtual ~Progress() = default;

  // `done` of `total` items of `phase` are through (0 of `total`: the phase begins); `at` names the
  // item at hand where the phase has one, empty otherwise.
  virtual void Report(Phase phase, int64_t done, int64_t total, std::string_view at) = 0;
  // True once the user has asked to stop: the pass ends at its next boundary.
  virtual bool StopRequested() = 0;
  // A text the user reads before the pass goes on (a table it cannot use).
  virtual void Message(const std::string& utf8) = 0;
};

}  // namespace radadovur::common
