#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/progress.h"
#include "steps/step_host.h"

// What the user sees of a core pass: each phase it reports on the controls that show it.
namespace radadovur::steps {

// The core's progress shown through a step host: step ④'s races on the prediction window's
// ProgressBar1; step ⑤'s id lists (counted against 2000, longer lists keep the bar full), horse
// master records (also counted in Text3, with the record's breeding number and ancestor),
// builder and calculation on ProgressBar3 and the runs of the horse at hand on ProgressBar4; step
// ⑥'s race at hand in the main window's Text5. A bar is set only when its value changes. The
// stop, the yield and a message go to the host as they are.
class StepProgress : public common::Progress {
 public:
  explicit StepProgress(StepHost& host) : host_(host) {}

  void Report(common::Phase phase, int64_t done, int64_t total, std::string_view at) override;
  bool StopRequested() override { return host_.StopRequested(); }
  void Yield() override { host_.Yield(); }
  void Message(const std::string& utf8) override { host_.Message(utf8); }

 private:
  void ShowBar(ProgressSlot bar, int64_t value);

  StepHost& host_;
  // The value each bar shows (ProgressSlot order); -1 before it is set here.
  std::array<int64_t, 4> shown_{-1, -1, -1, -1};
};

}  // namespace radadovur::steps
