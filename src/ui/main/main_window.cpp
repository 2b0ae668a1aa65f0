#include "ui/main/main_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>
#include <optional>
#include <string_view>

#include "results/results_pass.h"
#include "steps/gate.h"
#include "steps/history.h"
#include "steps/model_package.h"
#include "steps/odds_matrices.h"
#include "steps/results.h"
#include "steps/startup.h"
#include "steps/structure.h"
#include "ui/download/download_progress_window.h"
#include "ui/main/web_pages.h"
#include "ui/message_box.h"
#include "ui/odds/jvlink_settings_button.h"
#include "ui/odds/odds_matrix_window.h"
#include "ui/results/results_window.h"
#include "ui/status_slots.h"
#include "ui/window_host.h"

namespace radadovur::ui {
namespace {

using steps::ProgressOf;
using steps::StatusOf;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// What ③ did not do when the package cannot be read.
constexpr std::string_view kPredictionNotOpened = "拡大構造体展開の画面は開きませんでした。";

const char* const kCaption = "RADADOVUR 今週予想    Ver.2024.8.12A (2019.1.1-2024.7.29　BASE)";

// Picture1: a horseshoe on turf green.
QIcon HorseshoeIcon() {
  QPixmap pixmap(64, 64);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2e, 0x8b, 0x57));
  p.drawEllipse(QRectF(2, 2, 60, 60));
  QPen shoe(QColor(0xe8, 0xe8, 0xe8), 9, Qt::SolidLine, Qt::FlatCap);
  p.setPen(shoe);
  p.setBrush(Qt::NoBrush);
  QPainterPath path;
  path.moveTo(20, 50);
  path.lineTo(20, 30);
  path.arcTo(QRectF(20, 14, 24, 24), 180, -180);
  path.lineTo(44, 50);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x55, 0x55, 0x55));
  for (QPointF nail : {QPointF(20, 32), QPointF(20, 42), QPointF(44, 32), QPointF(44, 42)})
    p.drawEllipse(nail, 1.6, 1.6);
  return QIcon(pixmap);
}

QLineEdit* StatusBox(const char* name, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  MakeStatusBox(*box);
  // Wide enough for the longest status text of a step.
  box->setMinimumWidth(box->fontMetrics().horizontalAdvance(
                           QString::fromUtf8("予想･結果を開始しました。しばらくお待ちください。。数分かかります。")) +
                       16);
  return box;
}

}  // namespace

MainWindow::MainWindow(const common::Env& env, const std::string& app_path, jvlink::JvLink& jv_link, QWidget* parent)
    : QWidget(parent), state_(common::RunStateFor(app_path)), jv_link_(jv_link), controller_(*this, env) {
  state_.Front = common::StepFront::kWindow;
  setObjectName("VLTF1THISWEEKNAZ");
  setWindowTitle(Q(kCaption));
  download_action_ = [](MainWindow& w) {
    w.Message("「①　　今週開催取得」は今後のバージョンで使えるようになります。");
  };
  structure_action_ = [](MainWindow& w) {
    w.Message("「②　構造・中止処理」は今後のバージョンで使えるようになります。");
  };
  results_action_ = [](MainWindow& w) { w.ResultsEnded(w.OpenNew("YOSOKEKKATHISWEEKNAZ"), steps::ResultsEndText({})); };
  BuildControls();
}

QAbstractButton* MainWindow::Button(const char* name, const char* caption) {
  auto* button = new QPushButton(Q(caption), this);
  button->setObjectName(name);
  button->setMinimumHeight(30);
  return button;
}

void MainWindow::BuildControls() {
  auto* root = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  top->addWidget(Button("Command1", "設定"));
  top->addWidget(Button("Command14", "回収率・的中率の検証ブログ"));
  top->addWidget(Button("Command16", "最新予想因子ウエイトへの更新サイト"));
  top->addStretch(1);
  auto* picture = new QToolButton(this);
  picture->setObjectName("Picture1");
  picture->setIcon(HorseshoeIcon());
  picture->setIconSize(QSize(48, 48));
  picture->setAutoRaise(true);
  picture->setToolTip(Q("終了"));
  top->addWidget(picture);
  root->addLayout(top);

  auto* columns = new QHBoxLayout;
  root->addLayout(columns);

  // Left: the week's workflow and its status.
  auto* left = new QVBoxLayout;
  columns->addLayout(left, 1);
  auto* week = new QGroupBox(Q("今週の予想  (金曜12時以降）"), this);
  auto* week_layout = new QVBoxLayout(week);
  week_layout->addWidget(Button("Command2", "①　　今週開催取得"));
  week_layout->addWidget(Button("Command4", "②　構造・中止処理"));
  week_layout->addWidget(Button("Command6", "③ 拡大構造体展開"));
  auto* results_line = new QLabel(Q("今週の結果　(月曜14時以降）"), week);
  results_line->setObjectName("ResultsCaption");
  week_layout->addWidget(results_line);
  left->addWidget(week);
  option1_ = new QRadioButton(Q(" 中止処理を選択。通常は何もしないでください。"), this);
  option1_->setObjectName("Option1");
  // An exclusive group of one: a click selects it, and only button ⑥ clears it.
  option1_group_ = new QButtonGroup(this);
  option1_group_->addButton(option1_);
  left->addWidget(option1_);
  auto* predict = new QGroupBox(Q("予想"), this);
  auto* predict_layout = new QVBoxLayout(predict);
  predict_layout->addWidget(Button("Command8", "⑥　***　予想・結果　***"));
  left->addWidget(predict);
  left->addWidget(StatusBox("Text1", this));
  left->addWidget(StatusBox("Text4", this));
  auto* label1 = new QLabel(this);
  label1->setObjectName("Label1");
  label1->setWordWrap(true);
  label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label1->setMinimumHeight(110);
  label1->setFrameShape(QFrame::Panel);
  label1->setFrameShadow(QFrame::Sunken);
  label1->setMargin(4);
  left->addWidget(label1);
  left->addStretch(1);

  // Right: occasional viewers, realtime and odds steps, and the status of ⑥ and the history.
  auto* right = new QVBoxLayout;
  columns->addLayout(right, 1);
  auto* anytime = new QGroupBox(Q("随時  (予想支援の参考として使用）"), this);
  auto* anytime_layout = new QGridLayout(anytime);
  anytime_layout->addWidget(Button("Command11", "過去予想成績"), 0, 0);
  anytime_layout->addWidget(Button("Command15", "万馬券リスト"), 0, 1);
  anytime_layout->addWidget(Button("Command5", "芝予想因子ウエイト"), 1, 0);
  anytime_layout->addWidget(Button("Command9", "ダート予想因子ウエイト"), 1, 1);
  anytime_layout->addWidget(Button("Command10", "障害予想因子ウエイト"), 2, 0);
  right->addWidget(anytime);
  auto* realtime = new QGroupBox(Q("速報　（予想・結果表示後使用）"), this);
  auto* realtime_layout = new QVBoxLayout(realtime);
  realtime_layout->addWidget(Button("Command12", "Ⅰ　速報情報(一括）"));
  realtime_layout->addWidget(StatusBox("Text3", realtime));
  realtime_layout->addWidget(Button("Command13", "Ⅳ　速報処理(一括）"));
  right->addWidget(realtime);
  auto* odds = new QGroupBox(Q("今週のオッズ （月曜14時以降）"), this);
  auto* odds_layout = new QVBoxLayout(odds);
  odds_layout->addWidget(Button("Command3", "今週オッズ取得"));
  odds_layout->addWidget(StatusBox("Text2", odds));
  odds_layout->addWidget(Button("Command7", "オッズ処理"));
  auto* odds_note = new QLabel(Q("　注：オッズ情報が必要であれば行う"), odds);
  odds_note->setObjectName("OddsNote");
  odds_layout->addWidget(odds_note);
  right->addWidget(odds);
  right->addWidget(StatusBox("Text5", this));
  right->addWidget(StatusBox("Text6", this));
  right->addStretch(1);

  Connect("Command1", [this] { OnSettings(); });
  Connect("Command2", [this] { download_action_(*this); });
  Connect("Command3", [this] { ShowSingle("VLTFOTHISWEEKNAZ"); });
  Connect("Command4", [this] { OnStructure(); });
  Connect("Command5", [this] { ShowSingle("FactorTURFA"); });
  Connect("Command6", [this] { OnPrediction(); });
  // The odds matrices of this week's or the realtime odds, built by the window's load (its gate
  // first, so that a refusal shows its message and that the step was not done, never the start
  // text). Refused before those odds were fetched: no window (one whose build was refused after
  // all closes again, so the next click builds them). The box says 終了 only after a run without
  // failures.
  const auto odds_matrices = [this](int source) {
    state_.OddsSource = source;
    ShowSingle("VELTRANODDSN", [this, source](QWidget* window) {
      const common::StepFailures failures = SingleWindowFailures("VELTRANODDSN");
      if (failures.refused && window) window->close();
      SetStatus(OddsMatrixSlot(source), steps::OddsMatricesEndText(source, failures));
    });
  };
  Connect("Command7", [odds_matrices] { odds_matrices(0); });
  Connect("Command8", [this] { OnResults(); });
  Connect("Command9", [this] { ShowSingle("FactorDIRTA"); });
  Connect("Command10", [this] { ShowSingle("FactorHURDA"); });
  Connect("Command11", [this] {
    // The load writes its start text once the gate let it run.
    ShowSingle("KakoSeisekiAZ", [this](QWidget*) {
      SetStatus(steps::StatusOf::kHistory, steps::PastResultsEndText(SingleWindowFailures("KakoSeisekiAZ")));
    });
  });
  Connect("Command12", [this] { ShowSingle("VLTP2RIALTIME"); });
  Connect("Command13", [odds_matrices] { odds_matrices(1); });
  Connect("Command14", [this] { OpenWebPage(web_pages::kKaishuritsu); });
  Connect("Command15", [this] {
    ShowSingle("TekichuListAZ", [this](QWidget*) {
      SetStatus(steps::StatusOf::kHistory, steps::HitListEndText(SingleWindowFailures("TekichuListAZ")));
    });
  });
  Connect("Command16", [this] { OpenWebPage(web_pages::kWeights); });
  connect(picture, &QToolButton::clicked, this, [this] { RequestEnd(); });
  // Collected before any other window becomes a child of this one.
  for (auto* control : findChildren<QAbstractButton*>()) workflow_controls_.push_back(control);
}

void MainWindow::Connect(const char* name, std::function<void()> handler) {
  auto* button = findChild<QAbstractButton*>(name);
  connect(button, &QAbstractButton::clicked, this, [this, handler = std::move(handler)] { RunStep(handler); });
}

void MainWindow::Load(std::chrono::year_month_day today) {
  // What start-up could not do it shows through this window itself.
  StartStep([this, today](steps::StepHost& host, const common::Env& env) {
    (void)steps::RunStartup({state_, host, env}, today);
  });
}

// --- StepHost ---------------------------------------------------------------------------------

QWidget* MainWindow::SlotWidget(const char* window, const char* control) const {
  return SlotWidgetIn(*this, {window, control});
}

// The steps' texts and values come paced from their thread (StepThread); here they show at once.
void MainWindow::SetStatus(steps::StatusOf slot, const std::string& text) {
  const SlotControl at = ControlOf(slot);
  ShowSlotText(SlotWidget(at.window, at.control), text);
}

void MainWindow::SetBackColour(steps::StatusOf slot, uint32_t bgr) {
  const SlotControl at = ControlOf(slot);
  ShowSlotColour(SlotWidget(at.window, at.control), bgr);
}

// A box of work on the window's thread (a race chosen, a day shown) blocks nothing either: the
// work has returned, and its hold of the folder ended, before the user reads it.
void MainWindow::Message(const std::string& text) {
  OpenBox({StepBox::Kind::kMessage, text, {}}, [](bool) {});
}

void MainWindow::OpenBox(const StepBox& box, std::function<void(bool)> answered) {
  OpenStepBox(*this, download_dialog_, box, std::move(answered));
}

void MainWindow::FailureMessage(const common::FailureReport& report) {
  OpenBox({StepBox::Kind::kFailures, {}, report}, [](bool) {});
}

// No step asks on the window's thread: a question there waits for its answer, modal.
bool MainWindow::Ask(const std::string& text) {
  return NewMessageBox(this, text, QMessageBox::Yes | QMessageBox::No)->exec() == QMessageBox::Yes;
}

void MainWindow::BeginProgress(steps::ProgressOf slot, int64_t total) {
  switch (slot) {
    case steps::ProgressOf::kDownload:
      EndProgress(slot);
      download_dialog_ = new DownloadProgressWindow(total, this);
      connect(download_dialog_, &DownloadProgressWindow::StopAsked, this, [this] { controller_.RequestStop(); });
      download_dialog_->show();
      break;
    // The prediction window's bars live in that window, which shows them itself.
    case steps::ProgressOf::kDayBefore:
    case steps::ProgressOf::kPredict:
    case steps::ProgressOf::kPredictHorse: break;
  }
}

void MainWindow::SetProgress(steps::ProgressOf slot, int64_t value) {
  const SlotControl at = ControlOf(slot);
  ShowSlotValue(SlotWidget(at.window, at.control), value);
}

void MainWindow::EndProgress(steps::ProgressOf slot) {
  switch (slot) {
    case steps::ProgressOf::kDownload:
      if (download_dialog_) {
        download_dialog_->Finish();
        download_dialog_->deleteLater();
        download_dialog_ = nullptr;
      }
      break;
    case steps::ProgressOf::kDayBefore:
    case steps::ProgressOf::kPredict:
    case steps::ProgressOf::kPredictHorse: break;
  }
}

bool MainWindow::StopRequested() const {
  return (download_dialog_ && download_dialog_->stop_requested()) || controller_.Stopping();
}

// --- Steps ------------------------------------------------------------------------------------

void MainWindow::SetWorkflowEnabled(bool enabled) {
  for (auto* control : workflow_controls_) control->setEnabled(enabled);
  emit WorkflowEnabledChanged(enabled);
}

StepThread& MainWindow::StartStep(StepWork work, std::function<void()> then, StepWindow* window) {
  return controller_.Start(std::move(work), std::move(then), window ? *window : *this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing in the middle of a step would end the program during a write: the step is asked to
  // stop first.
  const auto ask = [this](const std::string& question, std::function<void(bool)> answered) {
    OpenBox({StepBox::Kind::kQuestion, question, {}, true}, std::move(answered));
  };
  if (stop_.HoldBack(*event, ask)) return;
  QWidget::closeEvent(event);
  // No window of a step stays without the main window.
  CloseOtherWindows();
  EndProgram();
}

void MainWindow::CloseOtherWindows() {
  for (QWidget* w : findChildren<QWidget*>())
    if (w->isWindow() && w->isVisible()) w->close();
}

// exit, not quit: quit would first ask every window to close again. No step runs here.
void MainWindow::EndProgram() { QCoreApplication::exit(0); }

// Without a browser the user still gets the address, to open it elsewhere.
void MainWindow::OpenWebPage(const char* address) {
  if (QDesktopServices::openUrl(QUrl(Q(address)))) return;
  Message(std::string("ブラウザを開けませんでした。次のアドレスをブラウザで開いて下さい。\n") + address);
}

// --- Buttons ----------------------------------------------------------------------------------

void MainWindow::TakeCancellationOption() { state_.CancellationOption = option1_->isChecked(); }

void MainWindow::ClearOption1() {
  option1_group_->setExclusive(false);
  option1_->setChecked(false);
  option1_group_->setExclusive(true);
}

void MainWindow::OnSettings() { ShowJvLinkSettings(jv_link_, *this); }

void MainWindow::OnStructure() {
  // ② and the cancellation after it hold the folder together (steps::RunStructureAndCancellation).
  TakeCancellationOption();
  structure_action_(*this);
}

void MainWindow::OnPrediction() {
  std::optional<std::string> date;
  // A package that is there but cannot be read is no missing one: it is named, and the program
  // goes on.
  if (const common::Status s = steps::ShowPackagePresent(env(), state_.AppPath, *this, date); !s.ok()) {
    Message(steps::PackageUnreadableMessage(state_.AppPath, s, std::string(kPredictionNotOpened)));
    return;
  }
  // The program ends after the box, once no step runs (another button's, clicked meanwhile).
  if (!date) {
    OpenBox({StepBox::Kind::kMessage, state_.AppPath + std::string(steps::kPackageMissingEndMessage), {}},
            [this](bool) { RequestEnd(); });
    return;
  }
  OpenNew("VELTRANEXPDTHISWEEKNAZ");
}

void MainWindow::OnResults() {
  TakeCancellationOption();
  results_action_(*this);
}

void MainWindow::ResultsEnded(QWidget* window, const std::string& end_text) {
  // The cancellation option is forgotten once ⑥ has run, also when its window failed.
  ClearOption1();
  // No window: the pass was refused (its message said what to run first), or the user stopped it
  // by closing this window.
  if (!window) {
    common::StepFailures none;
    none.stopped = controller_.Stopping();
    none.refused = !none.stopped;
    SetStatus(steps::StatusOf::kResults, steps::ResultsEndText(none));
    return;
  }
  // The new results window replaces the one a ⑥ before opened.
  if (results_window_ && results_window_ != window) results_window_->close();
  results_window_ = window;
  SetStatus(steps::StatusOf::kResults, end_text);
}

void AttachToMainWindow(WindowHost& window, MainWindow& main_window) {
  window.SetStepRunner(
      [&main_window](StepWork work, std::function<void()> then, StepWindow& step_window) -> StepThread& {
        return main_window.StartStep(std::move(work), std::move(then), &step_window);
      });
  // Closing the main window stops the window's running step too.
  window.SetOuterStop([&main_window] { return main_window.StopRequested(); });
  QObject::connect(&main_window, &MainWindow::WorkflowEnabledChanged, &window.HostWindow(),
                   [&window](bool enabled) { window.SetButtonsEnabled(enabled); });
}

}  // namespace radadovur::ui
