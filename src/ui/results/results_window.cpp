#include "ui/results/results_window.h"

#include <QBackingStore>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

#include "common/colour.h"
#include "results/results_pass.h"
#include "steps/race_choice.h"
#include "steps/results_held.h"
#include "ui/results/grid_table.h"
#include "ui/screen_fit.h"
#include "ui/window_host.h"
#include "ui/window_run_state.h"

namespace radadovur::ui {
namespace {

QLabel* Note(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

// A style sheet's colour: the viewer's back colour, or the text colour that reads on it.
QString Rgb(uint32_t rgb) {
  return QString("rgb(%1,%2,%3)").arg((rgb >> 16) & 0xFF).arg((rgb >> 8) & 0xFF).arg(rgb & 0xFF);
}

// How far apart in time the pieces of readying a hidden window, and those after its tabs have been
// drawn (each tab made), come: the window's thread handles its other events between them.
constexpr std::chrono::milliseconds kPiecesApart(5);
// How long after the window is shown its tabs are drawn. The window system first takes in the
// window's first drawing (under load, tens of milliseconds); a drawing sent before it has would
// hold the window's thread until it has.
constexpr std::chrono::milliseconds kTabsAfterShown(50);

constexpr const char* kPastRunsNote = "馬名をクリックすればその馬の全過去走の予想因子詳細がご覧になれます。";

}  // namespace

ResultsWindow::ResultsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), view_(std::make_unique<viewer::RaceView>()) {
  setObjectName("YOSOKEKKATHISWEEKNAZ");
  setWindowTitle(QString::fromUtf8("予想･結果 Ver.2024.8.12A"));
  list1_ = new QListWidget(this);
  list1_->setObjectName("List1");
  // Every item is one line of the same form: its size is measured once, not item by item.
  list1_->setUniformItemSizes(true);
  // Wide enough for an item: the date, course, meeting, day and race, the spaces and the key.
  list1_->setFixedWidth(list1_->fontMetrics().horizontalAdvance(
                            QString::fromUtf8("2024年09月22日06中山04回04日11R          202409220611")) +
                        40);
  text1_ = new QLineEdit(this);
  text1_->setObjectName("Text1");
  MakeStatusBox(*text1_);

  // A tab's grids are made apart from the window, so that ⑥ hands the window's thread back in
  // short pieces: the first tab's when the window is readied, loaded or shown, whichever comes
  // first; the other tabs' once the window has first been drawn (one tab at a time, see
  // showEvent) or when their tab is shown first.
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("ViewerTabs");
  auto* runners = new QWidget;
  auto* runners_layout = new QVBoxLayout(runners);
  runners_layout->addWidget(Note("LabelPastRuns1", kPastRunsNote, runners));
  runners_layout->addWidget(
      Note("LabelReliability",
           "信頼度はサンプル数を表しAが一番多くFはゼロ、左端より騎手・調教師・父馬・母父馬・生産牧場の信頼度となります",
           runners));
  tabs_->addTab(runners, QString::fromUtf8("払戻・出走馬"));
  auto* residuals = new QWidget;
  auto* residuals_layout = new QVBoxLayout(residuals);
  residuals_layout->addWidget(Note("LabelPastRuns2", kPastRunsNote, residuals));
  tabs_->addTab(residuals, QString::fromUtf8("推定時速・残差"));
  for (const char* title : {"馬連・馬単", "３連複・３連単"}) tabs_->addTab(new QWidget, QString::fromUtf8(title));
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) { MakeTab(tab); });

  auto* right = new QVBoxLayout;
  right->addWidget(text1_);
  right->addWidget(tabs_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list1_);
  layout->addLayout(right, 1);
  FitToScreen(*this, QSize(1280, 760));

  connect(list1_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) ChooseRace(row);
  });
}

ResultsWindow::~ResultsWindow() = default;

// A tab's grids, made from what the viewer holds now (the design, or the race chosen meanwhile).
void ResultsWindow::MakeTab(int tab) {
  if (tab < 0 || tab >= kTabs || made_[tab]) return;
  made_[tab] = true;
  QWidget* page = tabs_->widget(tab);
  if (tab == kRunnersTab) {
    // The payout grid above the two notes, the runner grid below them taking what height is left.
    payout_ = new GridTable(view_->payout);
    payout_->setFixedHeight(payout_->horizontalHeader()->height() +
                            10 * payout_->verticalHeader()->defaultSectionSize() + 4);
    detail1_ = new GridTable(view_->detail1, viewer::kDetail1NameColumn);
    auto* layout = static_cast<QBoxLayout*>(page->layout());
    layout->insertWidget(0, payout_);
    layout->addWidget(detail1_, 1);
    connect(detail1_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { RunnerCellClicked(*detail1_, viewer::kDetail1NameColumn, row + 1, column); });
    return;
  }
  if (tab == kResidualsTab) {
    detail2_ = new GridTable(view_->detail2, viewer::kDetail2NameColumn);
    static_cast<QBoxLayout*>(page->layout())->addWidget(detail2_, 1);
    connect(detail2_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { RunnerCellClicked(*detail2_, viewer::kDetail2NameColumn, row + 1, column); });
    return;
  }
  const bool pairs = tab == kPairsTab;
  const viewer::TicketKind left = pairs ? viewer::kUmaren : viewer::kSanren;
  const viewer::TicketKind right = pairs ? viewer::kUmatan : viewer::kSantan;
  auto* layout = new QHBoxLayout(page);
  for (const auto& [kind, stretch] : {std::pair{left, 2}, std::pair{right, 3}}) {
    tickets_[kind] = new GridTable(view_->tickets.grids[static_cast<size_t>(kind)]);
    layout->addWidget(tickets_[kind], stretch);
  }
}

void ResultsWindow::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    MakeTab(kRunnersTab);
    // The first drawing comes in two: the race list now, the tabs a moment later.
    tabs_->setUpdatesEnabled(false);
    QTimer::singleShot(kTabsAfterShown, this, [this] {
      tabs_->setUpdatesEnabled(true);
      MakeNextTabLater();
    });
  }
  QWidget::showEvent(event);
}

// After the tabs have been drawn, the tabs not shown yet are made one at a time (a tab shown first
// meanwhile has been made then).
void ResultsWindow::MakeNextTabLater() {
  QTimer::singleShot(kPiecesApart, this, [this] {
    const bool* next = std::find(std::begin(made_), std::end(made_), false);
    if (next == std::end(made_)) return;
    MakeTab(static_cast<int>(next - std::begin(made_)));
    MakeNextTabLater();
  });
}

ResultsPassLoad RunResultsPassForWindow(const common::Env& env, common::RunState& state, steps::StepHost& host) {
  ResultsPassLoad pass;
  auto outcome = steps::RunResultsStepHeld(env, state, host);
  // A refused pass changes nothing and its message said what to run first: no window.
  if (outcome.failures.refused) return pass;
  pass.ran = true;
  pass.failures = std::move(outcome.failures);
  pass.list1 = std::move(outcome.value.RaceListItems);
  pass.end_text = std::move(outcome.value.end_text);
  return pass;
}

void ResultsWindow::Load(const common::Env& env, common::RunState& state, steps::StepHost& main_window,
                         ResultsPassLoad pass) {
  env_ = env;
  run_ = &state;
  main_window_ = &main_window;
  failures_ = std::move(pass.failures);
  MakeTab(kRunnersTab);
  list1_->clear();
  for (const auto& item : pass.list1) list1_->addItem(QString::fromStdString(item));
  // Its items laid out before the window is first drawn, not in a second drawing.
  list1_->doItemsLayout();
}

void ResultsWindow::Prepare() {
  prepared_ = 0;
  PrepareNext();
}

void ResultsWindow::PrepareNext() {
  // Shown meanwhile: showing has done what was left.
  if (isVisible()) return;
  constexpr int kStorePieces = 8;
  const int piece = prepared_++;
  if (piece == 0) {
    MakeTab(kRunnersTab);
  } else if (piece == 1) {
    ensurePolished();
    // A drawing of nothing sends the resize events a hidden window keeps back, so its layout
    // settles now.
    QImage nothing(1, 1, QImage::Format_RGB32);
    QPainter painter(&nothing);
    render(&painter, QPoint(), QRegion(0, 0, 1, 1));
  } else if (piece == 2) {
    create();
  } else if (QBackingStore* store = backingStore(); store && piece < 3 + kStorePieces) {
    if (store->size() != size()) store->resize(size());
    const int height = (size().height() + kStorePieces - 1) / kStorePieces;
    const QRect part(0, (piece - 3) * height, size().width(), height);
    store->beginPaint(part);
    {
      QPainter painter(store->paintDevice());
      painter.fillRect(part, palette().window());
    }
    store->endPaint();
  } else {
    return;
  }
  QTimer::singleShot(kPiecesApart, this, [this] { PrepareNext(); });
}

void ResultsWindow::ChooseRace(int item) {
  if (!run_ || !main_window_) return;
  // Refused, the window shows what it showed. The window's own hold: the main window's run state
  // is its running step's (see WindowRunState).
  common::RunState own = WindowRunState(*run_);
  const std::string key = viewer::RaceKeyOfItem(list1_->item(item)->text().toStdString());
  // A race listed twice (under two race records before the results are final) shows the detail
  // line of its own listing.
  int listing = 1;
  for (int i = 0; i < item; ++i)
    if (viewer::RaceKeyOfItem(list1_->item(i)->text().toStdString()) == key) ++listing;
  auto showing = steps::ShowChosenRace(*env_, own, *main_window_, key, listing, *view_);
  viewer_failures_ = std::move(showing.failures);
  if (showing.value.reached == steps::RaceReached::kNotListed) {
    // ⑥ has run again since this window's list was made (or the race was called off meanwhile).
    main_window_->Message("レース " + key + " は" +
                          (showing.value.called_off
                               ? "中止になったため、⑥予想･結果の対象ではありません。"
                               : "今週のレースの一覧にありません。⑥予想･結果をもう一度実行して下さい。"));
  }
  if (showing.value.reached != steps::RaceReached::kShown) return;
  text1_->setText(QString::fromStdString(view_->text1));
  text1_->setCursorPosition(0);
  const uint32_t back = viewer::ColourRgb(view_->text1_colour);
  text1_->setStyleSheet("QLineEdit#Text1 { background-color: " + Rgb(back) +
                        "; color: " + Rgb(common::ReadableTextColour(back)) + "; }");
  // The grids made so far; a tab made later shows the view as it is then.
  payout_->Show(view_->payout);
  detail1_->Show(view_->detail1);
  if (detail2_) detail2_->Show(view_->detail2);
  for (int k = 0; k < viewer::kTicketKinds; ++k)
    if (tickets_[k]) tickets_[k]->Show(view_->tickets.grids[static_cast<size_t>(k)]);
}

// Any clicked cell's text becomes the selected horse cell; only a horse name whose expanded-record
// file exists shows its past runs (any other cell would open an empty window).
void ResultsWindow::RunnerCellClicked(const GridTable& grid, int name_column, int row, int column) {
  if (!run_ || !runner_cell_clicked_) return;
  const std::string cell = grid.Text(row, column).toStdString();
  runner_cell_clicked_(cell, column == name_column && viewer::PastRunsFile(*env_, run_->AppPath, cell));
}

ResultsWindow* MakeResultsWindow(const common::Env& env, common::RunState& state, steps::StepHost& main_window,
                                 ResultsPassLoad pass, ResultsWindow* made) {
  // A pass the user stopped (closing the main window) is not finished, and one refused (a code
  // table it cannot use) wrote nothing: no window.
  if (!pass.ran || pass.failures.stopped || pass.failures.refused) {
    delete made;
    return nullptr;
  }
  ResultsWindow* window = made ? made : new ResultsWindow;
  window->Load(env, state, main_window, std::move(pass));
  return window;
}

}  // namespace radadovur::ui
