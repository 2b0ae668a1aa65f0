/*
 * Runs the cancellation processing on the step's thread with a JvLink of its own, then builds the
 * window that shows the two texts it produced. LoadCancellation wraps the main window's host in
 * TextsForwardingHost, so the processing's two cancellation status slots land in the load's text1
 * and text2 while every other event reaches the main window. RunCancellationForWindow turns a
 * refused processing into an empty load. MakeChusiRialtimeWindow turns an empty load, one without
 * a JvLink, into no window. Otherwise the window takes over the load's JvLink and failures and
 * copies its texts into its line edits.
 */
#include "ui/chusi/chusi_rialtime_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "jvlink/jvlink_settings.h"
#include "steps/cancellation.h"

namespace radadovur::ui {
namespace {

// The step's events: the cancellation's texts kept for the window's own text boxes, everything
// else forwarded to the main window (not a ui::WindowHost: the window has no progress of its own).
class TextsForwardingHost : public steps::StepEvents {
 public:
  // Holds references only: the load and the main window must outlive the host, which
  // LoadCancellation keeps in scope for the whole processing.
  TextsForwardingHost(CancellationLoad& load, steps::StepEvents& main_window) : load_(load), main_(main_window) {}
  void SetStatus(steps::StatusOf slot, const std::string& text) override {
    // A later status on the same slot overwrites the earlier one, so the load ends with the last
    // text of each slot.
    if (slot == steps::StatusOf::kCancellation) load_.text1 = text;
    else if (slot == steps::StatusOf::kCancelledRaces) load_.text2 = text;
    else main_.SetStatus(slot, text);
  }
  void SetBackColour(steps::StatusOf slot, uint32_t bgr) override { main_.SetBackColour(slot, bgr); }
  void Message(const std::string& text) override { main_.Message(text); }
  void FailureMessage(const common::FailureReport& report) override { main_.FailureMessage(report); }
  bool Ask(const std::string& text) override { return main_.Ask(text); }
  void BeginProgress(steps::ProgressOf slot, int64_t total) override { main_.BeginProgress(slot, total); }
  void SetProgress(steps::ProgressOf slot, int64_t value) override { main_.SetProgress(slot, value); }
  void EndProgress(steps::ProgressOf slot) override { main_.EndProgress(slot); }

 private:
  CancellationLoad& load_;
  steps::StepEvents& main_;
};

}  // namespace

CancellationLoad LoadCancellation(const common::Env& env, const common::RunState& state,
                                  std::unique_ptr<jvlink::JvLink> jv_link, steps::StepHost& main_window) {
  // Text1 starts as "Text1" and Text2 as empty, so a slot the processing never sets keeps that
  // starting text in the window.
  CancellationLoad load{std::move(jv_link), "Text1", "", {}};
  TextsForwardingHost host(load, main_window);
  // The JvLink stays owned by the load and is only borrowed here; the main window serves both as
  // the step host and as the forwarding host's fallback.
  load.failures = steps::RunCancellationProcessing({state, host, main_window, env}, *load.jv_link);
  return load;
}

ChusiRialtimeWindow::ChusiRialtimeWindow(CancellationLoad load, QWidget* parent)
    : QWidget(parent, Qt::Window), jv_link_(std::move(load.jv_link)), failures_(std::move(load.failures)) {
  setObjectName("CHUSIRIALTIME");
  setWindowTitle(QString::fromUtf8("中止処理 Ver.2024.6.29Z"));
  text1_ = new QLineEdit(QString::fromStdString(load.text1), this);
  text1_->setObjectName("Text1");
  // Puts the cursor at the start so a text longer than the box shows its beginning.
  text1_->setCursorPosition(0);
  text2_ = new QLineEdit(QString::fromStdString(load.text2), this);
  text2_->setObjectName("Text2");
  // Only Text2 is read-only; Text1 stays editable.
  text2_->setReadOnly(true);
  text2_->setCursorPosition(0);
  command1_ = new QPushButton(QString::fromUtf8("触れないで"), this);
  command1_->setObjectName("Command1");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text1_);
  layout->addWidget(text2_);
  layout->addWidget(command1_);
  resize(640, 140);
  // Closes this window only: the files of other windows' steps stay theirs.
  connect(command1_, &QPushButton::clicked, this, &QWidget::close);
}

ChusiRialtimeWindow::~ChusiRialtimeWindow() = default;

CancellationLoad RunCancellationForWindow(const common::Env& env, const common::RunState& state,
                                          steps::StepHost& main_window) {
  // Each call makes a new replay JvLink over the app path, so every window gets its own instance.
  CancellationLoad load = LoadCancellation(env, state, jvlink::MakeReplayJvLink(env, state.AppPath), main_window);
  // A refused processing changed nothing and its message said what to run first: no window.
  if (load.failures.refused) return {};
  return load;
}

ChusiRialtimeWindow* MakeChusiRialtimeWindow(CancellationLoad load) {
  // An empty load, as RunCancellationForWindow returns on refusal, has no JvLink, and this check
  // is how that refusal becomes nullptr.
  if (!load.jv_link) return nullptr;
  // Made without a parent, so the caller owns the returned top-level window.
  return new ChusiRialtimeWindow(std::move(load));
}

}  // namespace radadovur::ui
