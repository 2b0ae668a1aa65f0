/*
 * Builds the three history windows from grids and texts that the history steps produce, and the
 * loaders that run those steps. NewGrid gives each table a named shape without Qt headers. Fill
 * then turns a history::Grid into that table cell by cell, colouring fixed rows and columns like
 * headers and widening each column to its widest text. The past results window lays out its named
 * grids empty at first and refills them by name in ShowDetail after each chosen day's load, which
 * runs through the step runner it was given. The load functions run on a step's thread and return
 * a maker that builds the window later on the window's thread, while MakePastRunsWindow reads
 * directly under a folder hold.
 */
#include "ui/history/history_windows.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

#include "common/failure_report.h"
#include "history/past_runs.h"
#include "results/code_table.h"
#include "steps/day_detail_load.h"
#include "steps/gate.h"
#include "steps/history.h"
#include "ui/cell_colours.h"
#include "ui/screen_fit.h"
#include "ui/window_run_state.h"

namespace radadovur::ui {
namespace {

// Takes the bytes with their length, so the view needs no terminating null and may point into a
// larger buffer.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Layout sizes are given in twips and turned into pixels by integer division by this factor: a row
// of 270 twips becomes 18 pixels, and a default column of 960 twips becomes 64.
constexpr int kTwipsPerPixel = 15;
constexpr int kRowHeightTwips = 270;
constexpr int kDefaultWidthTwips = 960;

// Room beside a cell's text: the cell's margins and its grid line.
constexpr int kCellMargin = 10;

// A text without the ASCII and full-width blanks that pad its field on the right.
QString WithoutPadding(const QString& text) {
  // Counts back from the end past trailing ASCII spaces and ideographic spaces (U+3000), so
  // leading and inner blanks stay. A text made only of blanks yields an empty string.
  qsizetype n = text.size();
  while (n > 0 && (text[n - 1] == QLatin1Char(' ') || text[n - 1] == QChar(0x3000))) --n;
  return text.left(n);
}

QFont GridFont() {
  QFont font;
  // The families are tried in order, and the later two serve where the first is not installed.
  font.setFamilies({QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic", "IPAGothic"});
  font.setPointSize(9);
  return font;
}

// A flex grid: every row and column are cells (fixed ones drawn like headers), no Qt headers.
QTableWidget* NewGrid(const QString& name, int rows, int columns) {
  // Fill later resets the row and column counts to the grid it is given, so these counts only
  // shape the table until its first fill.
  auto* grid = new QTableWidget(rows, columns);
  grid->setObjectName(name);
  grid->setFont(GridFont());
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->setVisible(false);
  grid->horizontalHeader()->setVisible(false);
  grid->setWordWrap(false);
  grid->verticalHeader()->setDefaultSectionSize(kRowHeightTwips / kTwipsPerPixel);
  grid->horizontalHeader()->setDefaultSectionSize(kDefaultWidthTwips / kTwipsPerPixel);
  return grid;
}

void Fill(QTableWidget& table, const history::Grid& grid) {
  // Rows and columns follow the grid, so a smaller grid drops the old cells and a larger one gains
  // rows before any item is set.
  table.setRowCount(grid.rows);
  table.setColumnCount(grid.columns);
  // Both colours are read once from the table's palette: button for fixed cells and base for the
  // rest, passed beside each cell's own colours.
  const QBrush fixed = table.palette().button();
  const QColor base = table.palette().base().color();
  // A column with no designed width gets the default of 960 twips, and every width is divided down
  // to pixels; for example, 1500 twips gives 100 pixels.
  for (int c = 0; c < grid.columns; ++c)
    table.setColumnWidth(c,
                         grid.column_width_twips[static_cast<size_t>(c)].value_or(kDefaultWidthTwips) / kTwipsPerPixel);
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.columns; ++c) {
      const history::GridCell& cell = grid.At(r, c);
      // Without the blanks that pad its field: they would count as text too wide for the cell and
      // cut it with "…" (a cell of blanks showed only "…").
      auto* item = new QTableWidgetItem(WithoutPadding(Q(cell.text)));
      item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
      // A cell is fixed when it lies in a leading fixed row or a leading fixed column, so with one
      // of each, the whole first row and the whole first column are drawn like headers.
      const bool is_fixed = r < grid.fixed_rows || c < grid.fixed_columns;
      SetCellColours(*item, cell.back, is_fixed ? fixed.color() : base, cell.fore);
      table.setItem(r, c, item);
    }
  // The designed widths suit the original's narrower font: a column widens to its widest text,
  // so that it never cuts a text and stays no wider.
  const QFontMetrics metrics(table.font());
  for (int c = 0; c < grid.columns; ++c) {
    int widest = 0;
    // Every cell got an item in the loop above, so each item read here exists.
    for (int r = 0; r < grid.rows; ++r) widest = std::max(widest, metrics.horizontalAdvance(table.item(r, c)->text()));
    // A width is only ever raised. For example, a 64-pixel column whose widest text measures 70
    // pixels becomes 80, while a 30-pixel text leaves it at 64.
    table.setColumnWidth(c, std::max(table.columnWidth(c), widest + kCellMargin));
  }
}

// The row labels of the fixed column 0 stay in view while the other columns scroll: they become
// the rows' headers, as wide as the column was, and the column itself is hidden.
void FreezeLabelColumn(QTableWidget& table) {
  QHeaderView& header = *table.verticalHeader();
  for (int r = 0; r < table.rowCount(); ++r) {
    // The label texts are copied out of column 0. The items stay in that column, which is only
    // hidden.
    auto* label = new QTableWidgetItem(table.item(r, 0)->text());
    label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table.setVerticalHeaderItem(r, label);
  }
  header.setFont(table.font());
  header.setHighlightSections(false);
  header.setSectionResizeMode(QHeaderView::Fixed);
  // The header measures only some of its sections: the widest label sets its width.
  header.setFixedWidth(table.columnWidth(0));
  header.setVisible(true);
  // The column is hidden only after its width has been taken for the header.
  table.setColumnHidden(0, true);
}

QPlainTextEdit* NewTextBox(const QString& name) {
  auto* box = new QPlainTextEdit;
  box->setObjectName(name);
  box->setReadOnly(true);
  return box;
}

// Names of the per-race widgets; for example, Indexed("TKFG", 3) gives "TKFG(3)". ShowDetail finds
// the widgets again by these same names.
QString Indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }

// The caption of race `race`'s tab on SSTab2: "1　R" .. "12　R".
QString RaceTabCaption(int race) { return Q(std::to_string(race) + "　R"); }

}  // namespace

PastResultsWindow::PastResultsWindow(FolderWorkRunner run_step, const std::vector<history::DayListItem>& days,
                                     QWidget* parent)
    : QWidget(parent), run_step_(std::move(run_step)) {
  // ShowDetail looks up the grids and text boxes built here by object name and uses each result
  // without a check, so every name here must match the one it asks for.
  setObjectName("KakoSeisekiAZ");
  setWindowTitle(Q("過去の予想成績 Ver.2024.8.12A"));
  list_ = new QListWidget;
  list_->setObjectName("List1");
  list_->setFont(GridFont());
  for (const auto& day : days) list_->addItem(Q(day.text));
  list_->setFixedWidth(390);

  auto* tabs = new QTabWidget;
  tabs->setObjectName("SSTab1");
  tabs->addTab(NewGrid("KakoSeiFG", 50, 8), Q("的中状況"));
  auto* rates = new QWidget;
  auto* rates_layout = new QVBoxLayout(rates);
  auto* text1 = NewTextBox("Text1");
  text1->setFixedHeight(110);
  rates_layout->addWidget(text1);
  rates_layout->addWidget(NewGrid("TekiKaiFG", 9, 7), 1);
  tabs->addTab(rates, Q("的中率・回収率"));
  auto* races = new QTabWidget;
  races->setObjectName("SSTab2");
  // Pages are numbered from 0 in names but from 1 in captions: page 0 holds Text2(0), TKFG(0) and
  // RACEFG(0) under the caption for race 1.
  for (int i = 0; i < history::kRaces; ++i) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* header = NewTextBox(Indexed("Text2", i));
    header->setFixedHeight(40);
    layout->addWidget(header);
    auto* hits = NewGrid(Indexed("TKFG", i), 8, 4);
    // Eight rows of 18 pixels plus 4 give 148 pixels, so the hits grid keeps a fixed height and
    // the runners' grid below takes the rest.
    hits->setFixedHeight(8 * kRowHeightTwips / kTwipsPerPixel + 4);
    layout->addWidget(hits);
    layout->addWidget(NewGrid(Indexed("RACEFG", i), 19, 14), 1);
    races->addTab(page, RaceTabCaption(i + 1));
  }
  tabs->addTab(races, Q("レース詳細"));
  auto* strategy = new QWidget;
  auto* strategy_layout = new QVBoxLayout(strategy);
  strategy_layout->addWidget(NewGrid("TanFukuFG", 38, 12), 3);
  strategy_layout->addWidget(NewGrid("TFTekiKaiFG", 7, 12), 1);
  tabs->addTab(strategy, Q("単複的中状況"));

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(tabs, 1);
  FitToScreen(*this, QSize(1200, 780));
  // The signal is connected only after the list was filled, so adding the day rows cannot start a
  // load; each later change of row starts one.
  connect(list_, &QListWidget::currentRowChanged, this, &PastResultsWindow::ShowDay);
}

void PastResultsWindow::ShowDay(int row) {
  // A row of -1 (no current row) and any row past the end are ignored.
  if (row < 0 || row >= list_->count()) return;
  const std::string item = list_->item(row)->text().toStdString();
  // Both lambdas share this result: the work fills it on the step's thread and the follow-up reads
  // it on the window's thread, so it outlives this call. The window is held by QPointer, so if it
  // was deleted before the step ended, the follow-up does nothing.
  auto loaded = std::make_shared<steps::StepResult<history::DayDetail>>();
  run_step_([item, loaded](common::RunState& state, steps::StepHost& host,
                           const common::Env& env) { *loaded = steps::RunDayDetailLoad(env, state, host, item); },
            [window = QPointer<PastResultsWindow>(this), loaded] {
              // Refused: the grids stay as they were.
              if (window && !loaded->failures.refused) window->ShowDetail(loaded->value);
            });
}

void PastResultsWindow::ShowDetail(const history::DayDetail& view) {
  auto grid = [this](const QString& name) { return findChild<QTableWidget*>(name); };
  // Each Fill resizes its table to the loaded grid, so the shapes set in the constructor do not
  // limit what a day shows.
  Fill(*grid("KakoSeiFG"), view.tier_hits);
  Fill(*grid("TekiKaiFG"), view.tier_rates);
  Fill(*grid("TanFukuFG"), view.strategy_hits);
  Fill(*grid("TFTekiKaiFG"), view.strategy_rates);
  findChild<QPlainTextEdit*>("Text1")->setPlainText(Q(view.explanation));
  for (int i = 0; i < history::kRaces; ++i) {
    findChild<QPlainTextEdit*>(Indexed("Text2", i))->setPlainText(Q(view.race_headers[static_cast<size_t>(i)]));
    Fill(*grid(Indexed("TKFG", i)), view.race_hits[static_cast<size_t>(i)]);
    QTableWidget* runners = grid(Indexed("RACEFG", i));
    Fill(*runners, view.race_runners[static_cast<size_t>(i)]);
    // Set after Fill, because a refill would otherwise leave the default height: the first row of
    // each runners' grid gets 500 twips, which is 33 pixels.
    runners->setRowHeight(0, 500 / kTwipsPerPixel);
  }
}

HitListWindow::HitListWindow(const history::HitList& list, QWidget* parent) : QWidget(parent) {
  setObjectName("TekichuListAZ");
  setWindowTitle(Q("万馬券的中リスト　Ver.2024.8.12A"));
  auto* label = new QLabel(Q(history::HitListNote()));
  label->setObjectName("Label1");
  label->setWordWrap(true);
  // The extra row holds the column headers above the list's rows.
  history::Grid grid(history::kHitListRows + 1, history::kHitListColumns, 1, 1);
  for (int c = 0; c < history::kHitListColumns; ++c) {
    grid.Put(0, c, std::string(history::HitListHeaders()[static_cast<size_t>(c)]));
    // A width of 0 sets no designed width, so Fill gives that column the default of 960 twips.
    if (const int w = history::HitListWidths()[static_cast<size_t>(c)]) grid.SetWidth(c, w);
  }
  // Each list row is written one row lower, below the header row.
  for (size_t r = 0; r < list.rows.size(); ++r)
    for (int c = 0; c < history::kHitListColumns; ++c)
      grid.Put(static_cast<int>(r) + 1, c, list.rows[r][static_cast<size_t>(c)]);
  auto* table = NewGrid("tekichuFG", grid.rows, grid.columns);
  Fill(*table, grid);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(table, 1);
  FitToScreen(*this, QSize(1200, 700));
}

PastRunsWindow::PastRunsWindow(const history::Grid& runs, QWidget* parent) : QWidget(parent) {
  setObjectName("Kakoso");
  setWindowTitle(Q("全過去走詳細  Ver.2024.6.29Z"));
  auto* close = new QPushButton(Q("別の競走馬の全過去走を表示させたい場合、一旦終了（ここをクリック）させて下さい。"));
  close->setObjectName("Command1");
  auto* table = NewGrid("EXFG1", runs.rows, runs.columns);
  Fill(*table, runs);
  // Only a grid with at least one column and a fixed column gets its labels frozen, since
  // FreezeLabelColumn reads column 0 of every row.
  if (runs.columns > 0 && runs.fixed_columns > 0) FreezeLabelColumn(*table);
  auto* layout = new QVBoxLayout(this);
  // Margins of 480 and 120 twips give 32 and 8 pixels.
  layout->setContentsMargins(480 / kTwipsPerPixel, 120 / kTwipsPerPixel, 480 / kTwipsPerPixel, 120 / kTwipsPerPixel);
  layout->addWidget(close);
  layout->addWidget(table, 1);
  // A preferred size of 940 by 670 pixels is passed to FitToScreen.
  FitToScreen(*this, QSize(14100 / kTwipsPerPixel, 10050 / kTwipsPerPixel));
  connect(close, &QPushButton::clicked, this, &QWidget::close);
}

std::function<QWidget*()> LoadPastResultsWindow(const common::Env& env, const common::RunState& state,
                                                FolderWorkRunner run_step, steps::StepHost& host) {
  // No message of the failures, as the window always has; Text6 says they happened.
  auto loaded = std::make_shared<steps::StepResult<std::vector<history::DayListItem>>>(
      steps::RunPastResultsLoad({state, host, env}));
  // A refused load gives an empty function, which ShowSingle in the controller takes as no window.
  if (loaded->failures.refused) return {};
  // The maker holds the shared result, so the day list and its failures stay alive until the
  // window is built. The failures are moved into that window.
  return [run_step = std::move(run_step), loaded] {
    auto* window = new PastResultsWindow(run_step, loaded->value);
    window->SetLoadFailures(std::move(loaded->failures));
    return window;
  };
}

std::function<QWidget*()> LoadHitListWindow(const common::Env& env, const common::RunState& state,
                                            steps::StepHost& host) {
  // Works the same way as the past results load: it runs now, and a refusal returns an empty
  // function.
  auto loaded = std::make_shared<steps::StepResult<history::HitList>>(steps::RunHitListLoad({state, host, env}));
  if (loaded->failures.refused) return {};
  return [loaded] {
    auto* window = new HitListWindow(loaded->value);
    window->SetLoadFailures(std::move(loaded->failures));
    return window;
  };
}

QWidget* MakePastRunsWindow(const common::Env& env, const common::RunState& state, std::string_view horse_cell,
                            steps::StepHost& host) {
  // The expanded records are rewritten by ⑤: not read beside a running step. The window's own
  // hold: the main window's run state is its steps' (see WindowRunState).
  common::RunState own = WindowRunState(state);
  // The hold is taken with the window's own run state; when it is not held, no window is made and
  // nullptr is returned.
  steps::FolderHold hold(env, own, host, steps::kPastRunsName);
  if (!hold.held()) return nullptr;
  // Collects what LoadPastRuns could not read. The window is built from whatever was read, and a
  // report goes through the host only when something failed.
  common::StepFailures unread;
  auto* window = new PastRunsWindow(history::LoadPastRuns(env, state.AppPath, horse_cell, unread));
  if (!unread.empty())
    host.FailureMessage(common::MakeFailureReport(steps::kPastRunsFailureHeading, unread,
                                                  results::MissingCodeTableAdvice(unread, state.AppPath)));
  return window;
}

}  // namespace radadovur::ui
