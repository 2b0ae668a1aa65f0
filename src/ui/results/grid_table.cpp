#include "ui/results/grid_table.h"

#include <QFont>
#include <QHeaderView>
#include <algorithm>
#include <vector>

#include "engine/ex_record.h"
#include "ui/cell_colours.h"

namespace radadovur::ui {
namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kDefaultColumnTwips = 1000;
constexpr int kRowHeightTwips = 270;

// Where a cell keeps its whole text when it shows less.
constexpr int kWholeTextRole = Qt::UserRole;

// A horse-name cell without the "EX.dat" of the file it names; any other text as it is.
QString ShownName(const std::string& cell) {
  constexpr size_t kSuffix = 6;  // "EX.dat"
  if (engine::ExFileNameOfCell(cell).empty()) return QString::fromStdString(cell);
  return QString::fromStdString(cell.substr(0, cell.size() - kSuffix));
}

}  // namespace

GridTable::GridTable(const viewer::Grid& design, int name_column, QWidget* parent)
    : QTableWidget(parent), name_column_(name_column) {
  setObjectName(QString::fromStdString(design.name));
  QFont font;
  font.setFamilies({QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic", "IPAGothic"});
  font.setPointSize(9);
  setFont(font);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTextElideMode(Qt::ElideNone);
  setWordWrap(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(kRowHeightTwips / kTwipsPerPixel);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setDefaultSectionSize(kDefaultColumnTwips / kTwipsPerPixel);
  setColumnCount(design.columns);
  setRowCount(design.rows - 1);
  const QBrush fixed = palette().button();
  for (int c = 0; c < design.columns; ++c) setHorizontalHeaderItem(c, new QTableWidgetItem);
  // Only the fixed column's cells are made now; a cell of the others when it first holds a text
  // or a colour (Show): the ticket grids hold some 11,000 cells, most of them empty until a race
  // is chosen, and making them all held the window's thread for some 40 ms when ⑥ ended.
  for (int r = 1; r < design.rows; ++r) {
    auto* item = new QTableWidgetItem;
    item->setBackground(fixed);
    setItem(r - 1, 0, item);
  }
  Show(design);
}

void GridTable::Show(const viewer::Grid& grid) {
  setUpdatesEnabled(false);
  if (grid.row0_height != viewer::kDesignSize) horizontalHeader()->setFixedHeight(grid.row0_height / kTwipsPerPixel);
  // The columns with a text below their heading: only they are measured for their width.
  std::vector<bool> texts(static_cast<size_t>(std::max(grid.columns, 0)), false);
  for (int r = 1; r < grid.rows && r - 1 < rowCount(); ++r)
    for (int c = 0; c < grid.columns && c < columnCount(); ++c) {
      QTableWidgetItem* cell = item(r - 1, c);
      const std::string& whole = grid.Text(r, c);
      const viewer::Colour colour = grid.ColourAt(r, c);
      if (!whole.empty()) texts[static_cast<size_t>(c)] = true;
      if (!cell) {
        if (whole.empty() && colour == viewer::Colour::kWhite) continue;  // as an empty cell shows
        cell = new QTableWidgetItem;
        setItem(r - 1, c, cell);
      }
      const QString shown = c == name_column_ ? ShownName(whole) : QString::fromStdString(whole);
      if (cell->text() != shown) cell->setText(shown);
      if (c == name_column_) cell->setData(kWholeTextRole, QString::fromStdString(whole));
      if (c > 0) SetCellColours(*cell, viewer::ColourRgb(colour), QColor());
    }
  for (int c = 0; c < grid.columns && c < columnCount(); ++c)
    horizontalHeaderItem(c)->setText(QString::fromStdString(grid.Text(0, c)));
  for (int c = 0; c < grid.columns && c < columnCount(); ++c) {
    const int twips = grid.column_width[static_cast<size_t>(c)];
    const int width = (twips == viewer::kDesignSize ? kDefaultColumnTwips : twips) / kTwipsPerPixel;
    const int body = texts[static_cast<size_t>(c)] ? sizeHintForColumn(c) : 0;
    const int fit = std::max(body, horizontalHeader()->sectionSizeHint(c));
    setColumnWidth(c, std::max(width, fit));
  }
  setUpdatesEnabled(true);
}

QString GridTable::Text(int r, int c) const {
  if (r == 0) return c < columnCount() ? horizontalHeaderItem(c)->text() : QString();
  const QTableWidgetItem* cell = item(r - 1, c);
  if (!cell) return QString();
  const QVariant whole = cell->data(kWholeTextRole);
  return whole.isValid() ? whole.toString() : cell->text();
}

QColor GridTable::Background(int r, int c) const {
  if (r == 0) return palette().button().color();
  const QTableWidgetItem* cell = item(r - 1, c);
  // A cell not made yet is white, as the viewer's white cells are.
  return cell ? cell->background().color() : QColor(Qt::white);
}

}  // namespace radadovur::ui
