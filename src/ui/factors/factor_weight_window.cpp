/*
 * Builds one surface's factor weight window from a loaded FactorView. Each item gets a page on an
 * outer tab with its grid and, where one is named, its explanation box. The age item's page
 * instead holds an inner tab with male and female line charts and the grid. A one-row legend grid
 * stands under the tabs. Every control takes its object name from factor_controls.
 * LoadFactorWeightWindow reads the model into a shared view and returns a function that builds the
 * window later, or an empty function after reporting a read failure. TabRows replaces the outer
 * tab bar with caption buttons in rows of five.
 */
#include "ui/factors/factor_weight_window.h"

#include <QBarCategoryAxis>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <memory>

#include "ui/cell_colours.h"
#include "ui/factors/factor_controls.h"
#include "ui/screen_fit.h"

namespace radadovur::ui {
namespace {

using factors::Grid;
using factors::ModelSurface;

// Converts from pointer and size, so a view that is not NUL-terminated still converts exactly.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Stored sizes are in twips and are turned into pixels by dividing by 15.
constexpr int kTwipsPerPixel = 15;
constexpr int kRowHeightTwips = 270;

QFont GridFont() {
  QFont font;
  font.setFamilies({QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic", "IPAGothic"});
  font.setPointSize(9);
  return font;
}

QTableWidget* NewGrid(std::string_view name) {
  auto* grid = new QTableWidget;
  grid->setObjectName(Q(name));
  grid->setFont(GridFont());
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->setVisible(false);
  // 270 / 15 gives rows of 18 pixels.
  grid->verticalHeader()->setDefaultSectionSize(kRowHeightTwips / kTwipsPerPixel);
  return grid;
}

// A grid's cells into a table widget. With `header_row`, a fixed row 0 becomes the column header
// (it stays in view while the rows scroll); cells of fixed columns are drawn like headers.
void Fill(QTableWidget& table, const Grid& grid, bool header_row) {
  // Row 0 becomes the header only when asked for and when the grid has a fixed row; otherwise
  // every row goes into the body and the header stays hidden.
  const int skip = header_row && grid.fixed_rows > 0 ? 1 : 0;
  table.setColumnCount(grid.columns);
  // A grid of 12 rows with a header row gives a table of 11 rows.
  table.setRowCount(grid.rows - skip);
  table.horizontalHeader()->setVisible(skip == 1);
  const QBrush fixed = table.palette().button();
  for (int c = 0; c < grid.columns; ++c) {
    // Only columns with a stored width are resized; 1200 twips gives 80 pixels, and the integer
    // division drops any remainder.
    if (const auto& w = grid.column_width_twips[static_cast<size_t>(c)]) table.setColumnWidth(c, *w / kTwipsPerPixel);
    if (skip) table.setHorizontalHeaderItem(c, new QTableWidgetItem(Q(grid.Cell(0, c))));
  }
  for (int r = skip; r < grid.rows; ++r)
    for (int c = 0; c < grid.columns; ++c) {
      auto* item = new QTableWidgetItem(Q(grid.Cell(r, c)));
      // Uses the grid's own row number, so with two fixed rows and the header taken out, grid row
      // 1 is still drawn as fixed.
      const bool is_fixed = c < grid.fixed_columns || r < grid.fixed_rows;
      // Passes the cell's stored colour together with the palette colour for its kind: button
      // colour for fixed cells, base colour for the others.
      SetCellColours(*item, grid.back_rgb[static_cast<size_t>(r)][static_cast<size_t>(c)],
                     is_fixed ? fixed.color() : table.palette().base().color());
      // Shifts the row back by the header row, so grid row 1 lands in table row 0.
      table.setItem(r - skip, c, item);
    }
}

QPlainTextEdit* NewTextBox(std::string_view name, std::string_view text) {
  auto* box = new QPlainTextEdit;
  box->setObjectName(Q(name));
  box->setReadOnly(true);
  // A fixed height keeps the grid above it taking the rest of the page's height.
  box->setFixedHeight(64);
  box->setPlainText(Q(text));
  return box;
}

QChartView* NewChart(std::string_view name, const factors::AgeChart& data) {
  auto* chart = new QChart;
  auto* categories = new QBarCategoryAxis;
  for (const std::string& label : data.row_labels) categories->append(Q(label));
  auto* values = new QValueAxis;
  values->setRange(data.axis_min, data.axis_max);
  // The axis has one tick more than its divisions: 4 divisions give 5 ticks.
  values->setTickCount(data.axis_divisions + 1);
  values->setLabelFormat("%.1f");
  chart->addAxis(categories, Qt::AlignBottom);
  chart->addAxis(values, Qt::AlignLeft);
  for (const factors::AgeSeries& s : data.series) {
    auto* line = new QLineSeries;
    line->setName(Q(s.label));
    line->setPen(QPen(RgbColour(s.rgb), 2));
    // Each point's x is its row index, so value r pairs with row_labels[r] on the category axis.
    for (size_t r = 0; r < s.values.size(); ++r) line->append(static_cast<qreal>(r), static_cast<qreal>(s.values[r]));
    chart->addSeries(line);
    // Attached after addSeries, since a series must belong to the chart before it can take the
    // chart's axes.
    line->attachAxis(categories);
    line->attachAxis(values);
  }
  chart->legend()->setVisible(true);
  chart->legend()->setAlignment(Qt::AlignBottom);
  auto* view = new QChartView(chart);
  view->setObjectName(Q(name));
  view->setRenderHint(QPainter::Antialiasing);
  return view;
}

// The tabs' captions in six rows of five above the pages; the tab control's own bar is hidden.
QWidget* TabRows(QTabWidget& tabs) {
  auto* rows = new QWidget;
  rows->setObjectName(tabs.objectName() + "Captions");
  auto* grid = new QGridLayout(rows);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(1);
  auto* group = new QButtonGroup(rows);
  // Button k goes to row k / 5 and column k % 5: tab 7 sits at row 1, column 2, and 30 tabs fill
  // six rows.
  for (int k = 0; k < tabs.count(); ++k) {
    auto* button = new QToolButton;
    button->setText(tabs.tabText(k));
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group->addButton(button, k);
    grid->addWidget(button, k / 5, k % 5);
  }
  // The two connections keep buttons and tabs in step whichever one changes.
  QObject::connect(group, &QButtonGroup::idClicked, &tabs, &QTabWidget::setCurrentIndex);
  QObject::connect(&tabs, &QTabWidget::currentChanged, group, [group](int k) {
    if (auto* b = group->button(k)) b->setChecked(true);
  });
  // Checks the button of whatever tab is current now; the constructor calls TabRows after choosing
  // the first tab, so that tab's button starts checked.
  if (auto* current = group->button(tabs.currentIndex())) current->setChecked(true);
  // Hidden last; the pages remain switchable through setCurrentIndex.
  tabs.tabBar()->hide();
  return rows;
}

}  // namespace

FactorWeightWindow::FactorWeightWindow(const factors::FactorView& view, QWidget* parent) : QWidget(parent) {
  const ModelSurface surface = view.surface;
  const FactorWindowControls& layout = FactorWindowControlsOf(surface);
  setObjectName(Q(layout.window));
  setWindowTitle(Q(layout.caption));

  auto* outer = new QTabWidget;
  outer->setObjectName(Q(layout.outer_tab));
  for (int k = 1; k <= factors::kFactorItems; ++k) {
    auto* grid = NewGrid(FactorItemGrid(surface, k));
    // view.items is indexed by item number, like kItems, so entry 0 is never shown.
    Fill(*grid, view.items[static_cast<size_t>(k)], true);
    const std::string_view box_name = FactorTextBox(surface, k);
    // An item without a named box gets no box at all; the empty name is not used as an object
    // name.
    QPlainTextEdit* box = box_name.empty() ? nullptr : NewTextBox(box_name, factors::ExplanationText(surface, k));
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    if (k != factors::kAgeItem) {
      column->addWidget(grid, 1);
      if (box) column->addWidget(box);
    } else {
      auto* inner = new QTabWidget;
      inner->setObjectName(Q(layout.inner_tab));
      inner->addTab(NewChart(layout.male_chart, view.male), Q(factors::SexName(factors::Sex::kMale)));
      inner->addTab(NewChart(layout.female_chart, view.female), Q(factors::SexName(factors::Sex::kFemale)));
      auto* grid_page = new QWidget;
      auto* grid_column = new QVBoxLayout(grid_page);
      grid_column->addWidget(grid, 1);
      // The hurdle window's age explanation stands under the grid, the others' under the charts.
      if (surface == ModelSurface::kHurdle && box) grid_column->addWidget(box);
      inner->addTab(grid_page, Q(layout.grid_page));
      // Index 2 is the grid page, the third tab added, so the age item opens on its grid rather
      // than on a chart.
      inner->setCurrentIndex(2);
      column->addWidget(inner, 1);
      if (surface != ModelSurface::kHurdle && box) column->addWidget(box);
    }
    outer->addTab(page, Q(factors::ItemName(surface, k)));
  }
  // first_tab counts items from 1 and tab indices from 0: item 2 becomes index 1.
  outer->setCurrentIndex(layout.first_tab - 1);

  auto* legend = NewGrid(layout.legend_grid);
  Fill(*legend, view.legend, false);
  legend->horizontalHeader()->setVisible(false);
  legend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  legend->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Sized to exactly one row plus its frame, with no scroll bars, so only the legend's first row
  // is ever visible.
  legend->setFixedHeight(legend->rowHeight(0) + 2 * legend->frameWidth());

  auto* column = new QVBoxLayout(this);
  column->addWidget(TabRows(*outer));
  column->addWidget(outer, 1);
  column->addWidget(legend);
  FitToScreen(*this, QSize(1000, 720));
}

std::function<QWidget*()> LoadFactorWeightWindow(const common::Env& env, const common::RunState& state,
                                                 factors::ModelSurface surface, steps::StepHost& host) {
  // Shared so that every copy of the returned std::function keeps the same loaded view alive until
  // the window is built.
  auto view = std::make_shared<factors::FactorView>();
  const common::Status loaded = factors::LoadFactorView(env, state.AppPath, surface, *view);
  if (!loaded.ok()) {
    host.Message("予想因子ウエイトのモデルを読み込めませんでした。\n" + loaded.ToString());
    // An empty function tells the caller to make no window; the message has already been shown
    // through the host.
    return {};
  }
  // The window is made only when the function is called, with no parent, so the caller owns it.
  return [view] { return new FactorWeightWindow(*view); };
}

}  // namespace radadovur::ui
