#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/progress.h"
#include "steps/step_context.h"

// What the user sees of a core pass: each phase it reports as the step's events by meaning.
namespace radadovur::steps {

// The core's progress as the step's events: step ④'s races (ProgressOf::kDayBefore); step ⑤'s id
// lists (counted against 2000, longer lists keep the bar full), horse master records (also
// counted in StatusOf::kPredict, with the record's breeding number and ancestor), builder and
// calculation (ProgressOf::kPredict) and the runs of the horse at hand (kPredictHorse); step ⑥'s
// race at hand (StatusOf::kResults). A bar is set only when its value changes. The
// stop and a message go to the step's context as they are.
class StepProgress : public common::Progress {
 public:
  explicit StepProgress(const StepContext& ctx) : events_(ctx.events), stop_(ctx.stop) {}

  void Report(common::Phase phase, int64_t done, int64_t total, std::string_view at) override;
  bool StopRequested() override { return stop_.StopRequested(); }
  void Message(const std::string& utf8) override { events_.Message(utf8); }

 private:
  void ShowBar(ProgressOf bar, int64_t value);

  StepEvents& events_;
  const StopToken& stop_;
  // The value each bar shows (ProgressOf order); -1 before it is set here.
  std::array<int64_t, 4> shown_{-1, -1, -1, -1};
};

}  // namespace radadovur::steps
