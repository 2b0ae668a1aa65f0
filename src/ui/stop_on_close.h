#pragma once
#include <functional>
#include <string>
#include <string_view>

class QCloseEvent;
class QWidget;

namespace radadovur::ui {

inline constexpr std::string_view kStopQuestion = "処理中です。中止しますか？";

// A window closed while one of its steps runs. The user is asked whether to stop the step: on No
// the step goes on and the window stays; on Yes the step is asked to stop (its host's
// StopRequested, which a long step reads between two horses or races and a download reads as
// its キャンセル button) and the window closes as soon as the step has ended. The close is never
// dropped without a word, and the window never goes away under a running step.
//
// The question blocks nothing (the step runs on its own thread and the window goes on handling
// its events): closes that come while it is open, or after Yes, ask nothing, so a later answer
// never overrides the first. A question still open when the step ends decides alone: Yes closes
// the window, No keeps it.
class StopOnClose {
 public:
  // Shows the question and returns at once; the answer (true for Yes) comes later.
  using Ask = std::function<void(const std::string&, std::function<void(bool)>)>;
  using Running = std::function<bool()>;

  // `window` is the window whose closes are held back; `running` tells whether its step runs;
  // `stop` tells the running step to stop (Yes).
  StopOnClose(QWidget& window, Running running, std::function<void()> stop = {})
      : window_(window), running_(std::move(running)), stop_(std::move(stop)) {}

  // For the window's closeEvent: false when no step runs and the question is not open (the close
  // goes ahead); otherwise the close is held back (true) and, unless a stop is already asked for
  // or the question is open, `ask` puts the question.
  bool HoldBack(QCloseEvent& event, const Ask& ask);
  // True once the user chose to stop the running step.
  bool Requested() const { return requested_; }
  // When the window's outermost step has ended: a stop asked for is done, and the window closes.
  void StepEnded();

 private:
  void Answered(bool yes);

  QWidget& window_;
  Running running_;
  std::function<void()> stop_;
  bool asking_ = false;  // the question is open
  bool requested_ = false;
};

}  // namespace radadovur::ui
