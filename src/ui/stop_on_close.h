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
// The question is put after the close event has been handled, never inside it: while a close is
// being handled the window system takes any further close of the window as done and destroys the
// window, so a second click on the close box while the question is open would take the window
// away under its step. Closes that come while the question is open, or after Yes, ask nothing.
class StopOnClose {
 public:
  using Ask = std::function<bool(const std::string&)>;
  using Running = std::function<bool()>;

  // `window` is the window whose closes are held back; `running` tells whether its step runs.
  StopOnClose(QWidget& window, Running running) : window_(window), running_(std::move(running)) {}

  // For the window's closeEvent: false when no step runs (the close goes ahead); otherwise the
  // close is held back (true) and, unless a stop is already asked for or the question is open,
  // `ask` puts the question as soon as the close has been handled.
  bool HoldBack(QCloseEvent& event, Ask ask);
  // True once the user chose to stop the running step.
  bool Requested() const { return requested_; }
  // When the window's outermost step has ended: a stop asked for is done, and the window closes;
  // so does a close whose question had not come yet.
  void StepEnded();

 private:
  // Puts the question of a close held back, unless the step has ended meanwhile.
  void AskPending();

  QWidget& window_;
  Running running_;
  Ask ask_;
  bool pending_ = false;  // a close held back, its question not put yet
  bool asking_ = false;   // the question is open
  bool requested_ = false;
};

}  // namespace radadovur::ui
