/*
 * Runs this week's odds fetches through the window's own JV-Link as the window's own steps, and
 * opens JV-Link's settings. Each fetch runs on the step's thread with a copy of the download state
 * taken at the click, and its result comes back through a shared holder. The ending callback then
 * writes the odds source into the shared run state and replaces the download state, both on the
 * window's thread.
 */
#include "ui/odds/odds_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "ui/odds/jvlink_settings_button.h"

namespace radadovur::ui {

OddsWindow::OddsWindow(const common::Env& env, common::RunState& state, std::unique_ptr<jvlink::JvLink> jv_link,
                       QWidget* parent)
    : QWidget(parent, Qt::Window),
      WindowHost(static_cast<QWidget&>(*this), env),
      state_(state),
      jv_link_(std::move(jv_link)) {
  setObjectName("VLTFOTHISWEEKNAZ");
  setWindowTitle(QString::fromUtf8("今週のオッズ Ver.2024.8.12A"));
  command1_ = new QPushButton(QString::fromUtf8("設定ＯＤＤＳ"), this);
  command1_->setObjectName("Command1");
  command2_ = new QPushButton(QString::fromUtf8("今週のオッズ"), this);
  command2_->setObjectName("Command2");
  command3_ = new QPushButton(QString::fromUtf8("今週の3連単"), this);
  command3_->setObjectName("Command3");
  text1_ = new QLineEdit(this);
  text1_->setObjectName("Text1");
  MakeStatusBox(*text1_);
  for (QPushButton* b : {command1_, command2_, command3_}) b->setMinimumHeight(30);

  auto* layout = new QVBoxLayout(this);
  auto* fetches = new QHBoxLayout;
  fetches->addWidget(command2_);
  fetches->addWidget(command3_);
  layout->addLayout(fetches);
  layout->addWidget(text1_);
  layout->addWidget(command1_);
  resize(420, 140);

  connect(command1_, &QPushButton::clicked, this, [this] { ShowJvLinkSettings(*jv_link_, *this); });
  connect(command2_, &QPushButton::clicked, this, [this] { Fetch(steps::ThisWeekOdds::kPairsAndTrio); });
  connect(command3_, &QPushButton::clicked, this, [this] { Fetch(steps::ThisWeekOdds::kTrifecta); });
}

OddsWindow::~OddsWindow() = default;

// All three buttons go off, settings included, so the settings dialog cannot be opened while a
// step runs.
void OddsWindow::SetButtonsEnabled(bool enabled) {
  for (QPushButton* b : {command1_, command2_, command3_}) b->setEnabled(enabled);
}

void OddsWindow::Fetch(steps::ThisWeekOdds which) {
  // What the fetch leaves (the odds source, the window's download variables) is kept here, on
  // the window's thread, once it has ended.
  auto fetched = std::make_shared<steps::OddsFetched>();
  // The step body writes failures_ itself on the step's thread, while the odds source and the new
  // download state wait in `fetched` until the ending callback.
  RunOwnStep(
      [this, which, fetched, window = download_](steps::StepHost& host, const common::Env& env) {
        auto result = steps::RunThisWeekOdds(which, window, *jv_link_, {state_, host, env});
        failures_ = std::move(result.failures);
        *fetched = result.value;
      },
      [this, fetched] {
        steps::KeepOddsSource(*fetched, state_);
        download_ = fetched->window;
      });
}

void OddsWindow::closeEvent(QCloseEvent* event) {
  // KeepOpenWhileRunning handles the event when a step runs; the default close is done only when
  // it does not.
  if (KeepOpenWhileRunning(*event)) return;
  QWidget::closeEvent(event);
}

}  // namespace radadovur::ui
