/*
 * Builds the prediction window, whose buttons run step ④ (RunDayBefore) and step ⑤ (RunPrediction)
 * through RunOwnStep and keep each run's failures. Load reads a ReferenceModel on a step's thread.
 * Once that step ends, the window keeps either the model or its error text, and ⑤ is refused until
 * a model has been kept. Progress for the three slots of ④ and ⑤ fills this window's own bars;
 * every other slot goes to WindowHost.
 */
#include "ui/predict/predict_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "steps/day_before.h"
#include "steps/predict.h"
#include "ui/main/main_window.h"

namespace radadovur::ui {
namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// The box's object name is also its first text, e.g. "Text1".
QLineEdit* TextBox(const char* name, QWidget* parent) {
  auto* box = new QLineEdit(Q(name), parent);
  box->setObjectName(name);
  MakeStatusBox(*box);
  return box;
}

// The range starts at 0–100 until BeginProgress sets it to the step's total.
QProgressBar* Bar(const char* name, QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

QLabel* Label(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(Q(text), parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

// These three slots are drawn by this window's bars; progress for any other slot is passed to
// WindowHost.
bool IsOwnBar(steps::ProgressOf slot) {
  return slot == steps::ProgressOf::kDayBefore || slot == steps::ProgressOf::kPredict ||
         slot == steps::ProgressOf::kPredictHorse;
}

}  // namespace

PredictWindow::PredictWindow(const common::Env& env, const common::RunState& state, QWidget* parent)
    : QWidget(parent, Qt::Window), WindowHost(static_cast<QWidget&>(*this), env), state_(state) {
  setObjectName("VELTRANEXPDTHISWEEKNAZ");
  setWindowTitle(Q("拡大構造体展開　Ver.2024.8.12AZ"));
  // ④ is command3 and ⑤ is command1, made in that order.
  command3_ = new QPushButton(Q("④　　　　　　　前日固定"), this);
  command3_->setObjectName("Command3");
  command1_ = new QPushButton(Q("⑤　計算(約１0分）"), this);
  command1_->setObjectName("Command1");
  command2_ = new QPushButton(Q("拡大構造体処理終了"), this);
  command2_->setObjectName("Command2");
  for (QPushButton* b : {command1_, command2_, command3_}) b->setMinimumHeight(30);

  // Ten grid rows, one under another: ④ and its bar, then ⑤ with its two bars, then Text2, Label1
  // and the close button. Only column 1 stretches.
  auto* layout = new QGridLayout(this);
  layout->addWidget(Label("Label2", "天候･馬場状態並びに馬体重が不明な場合、晴・良・前走馬体重、初440KGに設定", this),
                    0, 0, 1, 2);
  layout->addWidget(command3_, 1, 0);
  layout->addWidget(TextBox("Text1", this), 1, 1);
  layout->addWidget(Bar("ProgressBar1", this), 2, 0, 1, 2);
  layout->addWidget(Label("Label4", "拡大構造体にレース・騎手・繁殖馬・過去走の上がり･ペース･走破速度を組み込む", this),
                    3, 0, 1, 2);
  layout->addWidget(command1_, 4, 0);
  layout->addWidget(TextBox("Text3", this), 4, 1);
  layout->addWidget(Bar("ProgressBar3", this), 5, 0, 1, 2);
  layout->addWidget(Bar("ProgressBar4", this), 6, 0, 1, 2);
  layout->addWidget(TextBox("Text2", this), 7, 1);
  layout->addWidget(Label("Label1", "", this), 8, 0, 1, 2);
  layout->addWidget(command2_, 9, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  resize(620, 360);

  connect(command3_, &QPushButton::clicked, this, [this] { OnDayBefore(); });
  connect(command1_, &QPushButton::clicked, this, [this] { OnPrediction(); });
  connect(command2_, &QPushButton::clicked, this, &QWidget::close);
}

PredictWindow::~PredictWindow() = default;

void PredictWindow::Load() {
  struct Loaded {
    // The model is made before the step so that the step fills it in place.
    std::unique_ptr<engine::ReferenceModel> model = std::make_unique<engine::ReferenceModel>();
    common::Status status;
  };
  // Shared by both lambdas, so the model lives until the finishing lambda has run.
  auto loaded = std::make_shared<Loaded>();
  RunOwnStep(
      [this, loaded](steps::StepHost& host, const common::Env& env) {
        loaded->status = steps::LoadPredictionModel({state_, host, env}, *loaded->model);
      },
      [this, loaded] {
        // The model is moved only when the read succeeded, so a partly filled model is dropped.
        model_loaded_ = loaded->status.ok();
        if (model_loaded_) model_ = std::move(loaded->model);
        else model_error_ = loaded->status.ToString();
      });
}

void PredictWindow::SetButtonsEnabled(bool enabled) {
  for (QPushButton* b : {command1_, command2_, command3_}) b->setEnabled(enabled);
}

void PredictWindow::OnDayBefore() {
  RunOwnStep([this](steps::StepHost& host, const common::Env& env) {
    failures_ = steps::RunDayBefore({state_, host, env});
  });
}

void PredictWindow::OnPrediction() {
  // Refused without starting a step; the message appends the load's error text.
  if (!model_loaded_) {
    Message(std::string(steps::kPredictRefusedMessage) + "\n" + model_error_);
    return;
  }
  RunOwnStep([this](steps::StepHost& host, const common::Env& env) {
    // model_ is set here, because model_loaded_ is true only after the model was moved in.
    failures_ = steps::RunPrediction({state_, host, env}, *model_);
  });
}

void PredictWindow::BeginProgress(steps::ProgressOf slot, int64_t total) {
  if (!IsOwnBar(slot)) return WindowHost::BeginProgress(slot, total);
  // If the slot's control is not a QProgressBar, nothing is changed.
  if (auto* bar = qobject_cast<QProgressBar*>(SlotWidgetIn(*this, ControlOf(slot)))) {
    bar->setRange(0, static_cast<int>(total));
    bar->setValue(0);
  }
}

void PredictWindow::EndProgress(steps::ProgressOf slot) {
  // Own bars are left at their last value when the step ends.
  if (!IsOwnBar(slot)) WindowHost::EndProgress(slot);
}

void PredictWindow::closeEvent(QCloseEvent* event) {
  // When KeepOpenWhileRunning returns true, the base handler is skipped.
  if (KeepOpenWhileRunning(*event)) return;
  QWidget::closeEvent(event);
}

}  // namespace radadovur::ui
