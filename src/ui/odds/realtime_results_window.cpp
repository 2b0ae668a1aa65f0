/*
 * Builds the realtime results window and its load in two phases. LoadRealtimeResultsWindow runs on
 * a step's thread: it holds the folder, makes a JV-Link with MakeReplayJvLink and loads the
 * results into a report. MakeRealtimeResultsWindow runs once the step has ended and turns that
 * load into a window that owns the JV-Link and the report. It returns nullptr when the load has no
 * JV-Link.
 */
#include "ui/odds/realtime_results_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "jvlink/jvlink_settings.h"
#include "steps/gate.h"

namespace radadovur::ui {

RealtimeResultsWindow::RealtimeResultsWindow(std::unique_ptr<jvlink::JvLink> jv_link,
                                             steps::StepResult<results::RealtimePatchCounts> report, QWidget* parent)
    : QWidget(parent, Qt::Window), jv_link_(std::move(jv_link)), report_(std::move(report)) {
  setObjectName("VLTHRRIALTIME");
  setWindowTitle(QStringLiteral("2024.6.29Z"));
  label1_ = new QLabel(QString::fromUtf8("速報払戻・単勝･着順取得"), this);
  label1_->setObjectName("Label1");
  label1_->setAlignment(Qt::AlignCenter);
  command1_ = new QPushButton(QString::fromUtf8("速報払戻単勝着順所得完了"), this);
  command1_->setObjectName("Command1");
  command1_->setMinimumHeight(30);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label1_);
  layout->addWidget(command1_);
  resize(360, 110);
  connect(command1_, &QPushButton::clicked, this, &QWidget::close);
}

RealtimeResultsWindow::~RealtimeResultsWindow() = default;

RealtimeResultsLoad LoadRealtimeResultsWindow(const common::Env& env, common::RunState& state, steps::StepHost& host) {
  // Held from the gate to the end of the load: no other run takes the folder in between.
  steps::FolderHold hold(env, state, host, steps::RowOf(steps::WeekStep::kRealtimeResults).name);
  // The gate did not let the load run. The empty load has no JV-Link, so MakeRealtimeResultsWindow
  // gives nullptr.
  if (!hold.held()) return {};
  RealtimeResultsLoad load{jvlink::MakeReplayJvLink(env, state.AppPath), {}};
  // The JV-Link is made first because the load reads through it.
  load.report = steps::LoadRealtimeResults({state, host, env}, *load.jv_link);
  // A refused load changed nothing and its message said what to run first: no window.
  if (load.report.failures.refused) return {};
  return load;
}

RealtimeResultsWindow* MakeRealtimeResultsWindow(RealtimeResultsLoad load) {
  // An empty load comes from a gate refusal or a refused load.
  if (!load.jv_link) return nullptr;
  return new RealtimeResultsWindow(std::move(load.jv_link), std::move(load.report));
}

}  // namespace radadovur::ui
