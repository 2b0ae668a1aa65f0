/*
 * Builds the odds matrices for the run state's OddsSource on a step's thread while the program
 * folder is held, then hands back a maker for a window that shows only a close button. The load
 * returns an empty function when the hold is not taken or the build is refused, so no window is
 * made. Otherwise the result sits in a shared holder, and the maker moves it into the window once
 * the step has ended.
 */
#include "ui/odds/odds_matrix_window.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "steps/gate.h"
#include "steps/odds_matrices.h"

namespace radadovur::ui {
namespace {
QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
}  // namespace

OddsMatrixWindow::OddsMatrixWindow(steps::StepResult<store::OddsMatrixCounts> report, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)) {
  setObjectName("VELTRANODDSN");
  setWindowTitle(Q(steps::kOddsMatrixCaption));
  command1_ = new QPushButton(Q(steps::kOddsMatrixCloseCaption), this);
  command1_->setObjectName("Command1");
  command1_->setMinimumHeight(36);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(command1_);
  resize(280, 80);
  connect(command1_, &QPushButton::clicked, this, &QWidget::close);
}

// OddsSource 1 picks the realtime box; any other value, 0 included, picks this week's box.
steps::StatusOf OddsMatrixSlot(int odds_source) {
  return odds_source == 1 ? steps::StatusOf::kRealtimeOddsMatrices : steps::StatusOf::kOddsMatrices;
}

std::function<QWidget*()> LoadOddsMatrixWindow(const common::Env& env, common::RunState& state, steps::StepHost& host) {
  const int source = state.OddsSource;
  // The hold lives until this function returns, so the folder stays held through the last matrix.
  steps::FolderHold hold(env, state, host, steps::OddsMatrixStepName(source));
  if (!hold.held()) return {};
  // The start text once the build's gate let it run: a refusal shows its message alone.
  auto report =
      std::make_shared<steps::StepResult<store::OddsMatrixCounts>>(steps::RunOddsMatrices({state, host, env}, [&] {
        host.SetStatus(OddsMatrixSlot(source),
                       source == 1 ? "速報オッズ処理を開始しました。しばらくお待ちください。。。。。。"
                                   : "今週のオッズ処理を開始しました。しばらくお待ちください。。。。。。。。");
      }));
  // Refused (no odds yet): no window.
  if (report->failures.refused) return {};
  return [report] { return new OddsMatrixWindow(std::move(*report)); };
}

}  // namespace radadovur::ui
