/*
 * Builds a twelve-row grid whose columns read and write simulation settings through each column's
 * accessor functions. Load fills every cell and, for number columns, remembers both the value it
 * read and the text it showed. Store writes every cell back, and passes the remembered value
 * unchanged wherever the text still matches, so rounding to the shown decimals never alters an
 * untouched number. User edits reach Changed through the table's itemChanged signal. Load and
 * CopyMonthToAll block that signal while they fill cells, so filling the grid does not count as an
 * edit.
 */
#include "ui/pages/MonthTable.hpp"

#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace veldra::ui {

QStringList MonthNames() {
  return {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

namespace {

// The C locale always writes "." as the decimal point, whatever the user's locale; Store parses
// with the same locale, so shown text reads back the same way.
QString NumberText(double value, int decimals) { return QLocale::c().toString(value, 'f', decimals); }

}  // namespace

TMonthTable::TMonthTable(std::vector<TColumn> columns, QWidget* parent)
    : QWidget(parent), FColumns(std::move(columns)), FTable(new QTableWidget(12, 0, this)) {
  FTable->setObjectName("MonthTable");
  FTable->setColumnCount(static_cast<int>(FColumns.size()));
  QStringList headings;
  for (const TColumn& c : FColumns) headings << c.heading;
  FTable->setHorizontalHeaderLabels(headings);
  FTable->setVerticalHeaderLabels(MonthNames());
  FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FTable->verticalHeader()->setDefaultSectionSize(22);
  // Twelve rows of 22 pixels plus 40 for the header and frame gives 304 pixels, so all months show
  // without scrolling.
  FTable->setMinimumHeight(12 * 22 + 40);
  // One array per column, indexed by month 1..12; element 0 stays unused.
  FLoaded.resize(FColumns.size());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTable);
  connect(FTable, &QTableWidget::itemChanged, this, &TMonthTable::Changed);
}

void TMonthTable::Load(const TEvsim& sim) {
  const QSignalBlocker quiet(FTable);
  for (size_t c = 0; c < FColumns.size(); ++c) {
    const TColumn& col = FColumns[c];
    for (int m = 1; m <= 12; ++m) {
      auto* item = new QTableWidgetItem;
      if (col.kind == TColumnKind::Number) {
        // Example: a held value of 0.123456 with scale 100 and 2 decimals is shown as "12.35".
        TLoadedCell& cell = FLoaded[c][m];
        cell.held = col.getNumber(sim, m);
        cell.shown = NumberText(cell.held * col.scale, col.decimals);
        item->setText(cell.shown);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      } else if (col.kind == TColumnKind::Tick) {
        // The flags leave out ItemIsEditable, so a tick cell changes only through its check box.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Any text other than "1" loads as unticked.
        item->setCheckState(col.getText(sim, m) == "1" ? Qt::Checked : Qt::Unchecked);
      } else {
        item->setText(col.getText(sim, m));
      }
      // setItem replaces whatever item the cell held, so a second Load rebuilds every cell.
      FTable->setItem(m - 1, static_cast<int>(c), item);
    }
  }
}

void TMonthTable::CopyMonthToAll(int month) {
  if (month < 1 || month > 12) return;
  {
    // The blocker is scoped to this block so the per-cell itemChanged signals are suppressed and
    // Changed is emitted once, after the copying.
    const QSignalBlocker quiet(FTable);
    for (int c = 0; c < FTable->columnCount(); ++c) {
      const QTableWidgetItem* source = FTable->item(month - 1, c);
      if (!source) continue;
      for (int r = 0; r < 12; ++r)
        if (r != month - 1) FTable->setItem(r, c, source->clone());
    }
  }
  emit Changed();
}

void TMonthTable::Store(TEvsim& sim) const {
  for (size_t c = 0; c < FColumns.size(); ++c) {
    const TColumn& col = FColumns[c];
    for (int m = 1; m <= 12; ++m) {
      const QTableWidgetItem* item = FTable->item(m - 1, static_cast<int>(c));
      if (!item) continue;
      if (col.kind == TColumnKind::Number) {
        const TLoadedCell& cell = FLoaded[c][m];
        // Unchanged text stores the held value exactly, e.g. 0.123456 rather than the 0.1235 its
        // text "12.35" would give.
        if (item->text() == cell.shown) {
          col.setNumber(sim, m, cell.held);
          continue;
        }
        bool ok = false;
        const double shown = QLocale::c().toDouble(item->text().trimmed(), &ok);
        // Text that does not parse keeps the loaded value; "12.50" with scale 100 stores 0.125.
        col.setNumber(sim, m, ok ? shown / col.scale : cell.held);
      } else if (col.kind == TColumnKind::Tick) {
        col.setText(sim, m, item->checkState() == Qt::Checked ? "1" : "0");
      } else {
        col.setText(sim, m, item->text());
      }
    }
  }
}

}  // namespace veldra::ui
