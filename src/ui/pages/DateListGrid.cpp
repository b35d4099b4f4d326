/*
 * Keeps an editable table of dated rows, each with a fixed number of numeric columns. SetRows and
 * PasteText fill the table with its signals blocked. User edits reach the itemChanged handler,
 * which tints an unreadable date cell and keeps ten empty rows at the bottom. Rows reads back only
 * the rows with a readable date, sorted by date, and DateText and ParseDateText are the one text
 * format used in both directions. Changed is emitted for user edits, a successful paste and Clear,
 * but not for SetRows.
 */
#include "ui/pages/DateListGrid.hpp"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "model/EvDates.hpp"

namespace veldra::ui {

namespace {

// Empty rows kept below the list so the user can type more dates.
constexpr int kBlankRows = 10;

}  // namespace

QString DateText(TDateTime date) {
  const TDecodedDate d = DecodeDate(date);
  // The day is unpadded and the month padded to two digits, so 5 March 2024 gives "5/03/2024",
  // which ParseDateText reads back.
  return QStringLiteral("%1/%2/%3").arg(d.day).arg(d.month, 2, 10, QChar('0')).arg(d.year);
}

bool ParseDateText(const QString& text, TDateTime& date) {
  // Both patterns are static so each is compiled once. The day-first form takes "/", "." or "-",
  // even mixed, with a four-digit year; "2024-03-05" fails it and is read by the year-first form.
  static const QRegularExpression dmy(R"(^\s*(\d{1,2})[/.\-](\d{1,2})[/.\-](\d{4})\s*$)");
  static const QRegularExpression ymd(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})\s*$)");
  int y = 0, m = 0, d = 0;
  if (const auto a = dmy.match(text); a.hasMatch()) {
    d = a.captured(1).toInt();
    m = a.captured(2).toInt();
    y = a.captured(3).toInt();
  } else if (const auto b = ymd.match(text); b.hasMatch()) {
    y = b.captured(1).toInt();
    m = b.captured(2).toInt();
    d = b.captured(3).toInt();
  } else {
    return false;
  }
  // Years outside 1901 to 2099 and impossible days such as 31/02/2024 are refused, and date is
  // left untouched whenever the result is false.
  if (y < 1901 || y > 2099 || !IsValidDate(y, m, d)) return false;
  date = EncodeDate(y, m, d);
  return true;
}

TDateListGrid::TDateListGrid(const QStringList& valueColumns, QWidget* parent)
    : QWidget(parent), FTable(new QTableWidget(this)), FValueColumns(static_cast<int>(valueColumns.size())) {
  FTable->setObjectName("DateListTable");
  FTable->setColumnCount(1 + FValueColumns);
  FTable->setHorizontalHeaderLabels(QStringList{tr("Date (d/m/yyyy)")} + valueColumns);
  FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FTable->horizontalHeader()->setMinimumSectionSize(90);
  FTable->verticalHeader()->setDefaultSectionSize(22);
  FTable->setMinimumHeight(180);
  auto* paste = new QPushButton(tr("Paste"), this);
  paste->setObjectName("PasteButton");
  auto* clear = new QPushButton(tr("Clear"), this);
  clear->setObjectName("ClearButton");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(paste);
  buttons->addWidget(clear);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTable);
  layout->addLayout(buttons);
  connect(paste, &QPushButton::clicked, this, &TDateListGrid::Paste);
  connect(clear, &QPushButton::clicked, this, [this] {
    Clear();
    emit Changed();
  });
  // Only the date column needs re-marking, but blank rows are rechecked on any edit because typing
  // into a blank row must add more blank rows below it.
  connect(FTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() == 0) MarkDateCell(item->row());
    EnsureBlankRows();
    emit Changed();
  });
  EnsureBlankRows();
}

void TDateListGrid::MarkDateCell(int row) {
  QTableWidgetItem* item = FTable->item(row, 0);
  if (!item) return;
  // Setting the colour and tooltip would emit itemChanged again and re-enter the handler in the
  // constructor; blocking the table's signals stops that loop and a spurious Changed.
  const QSignalBlocker quiet(FTable);
  TDateTime date = 0.0;
  // An empty date cell is not marked; it simply yields no row in Rows.
  const bool bad = !item->text().trimmed().isEmpty() && !ParseDateText(item->text(), date);
  item->setBackground(bad ? QColor(255, 200, 200) : QColor(Qt::white));
  item->setToolTip(bad ? tr("Not a date: write day/month/year, 1901 to 2099") : QString());
}

void TDateListGrid::EnsureBlankRows() {
  // Finds the last row with any non-blank cell, then sets the row count to that row plus ten: with
  // rows 0 to 2 filled the table has 13 rows, and typing into row 12 grows it to 23. Surplus
  // trailing blank rows are removed the same way.
  int last = FTable->rowCount() - 1;
  auto blank = [this](int r) {
    for (int c = 0; c < FTable->columnCount(); ++c)
      if (const QTableWidgetItem* it = FTable->item(r, c); it && !it->text().trimmed().isEmpty())
        return false;
    return true;
  };
  while (last >= 0 && blank(last)) --last;
  const QSignalBlocker quiet(FTable);
  FTable->setRowCount(last + 1 + kBlankRows);
}

void TDateListGrid::SetRows(const std::vector<TDateRow>& rows) {
  {
    const QSignalBlocker quiet(FTable);
    // A row with fewer values than value columns shows 0 in the missing cells; numbers are written
    // with up to six significant digits.
    FTable->clearContents();
    FTable->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      FTable->setItem(r, 0, new QTableWidgetItem(DateText(rows[r].date)));
      for (int c = 0; c < FValueColumns; ++c) {
        const double v = c < static_cast<int>(rows[r].values.size()) ? rows[r].values[c] : 0.0;
        FTable->setItem(r, c + 1, new QTableWidgetItem(QString::number(v, 'g', 6)));
      }
    }
  }
  EnsureBlankRows();
}

std::vector<TDateRow> TDateListGrid::Rows() const {
  std::vector<TDateRow> rows;
  for (int r = 0; r < FTable->rowCount(); ++r) {
    const QTableWidgetItem* d = FTable->item(r, 0);
    TDateRow row;
    // A row with an empty or unreadable date is left out even if values were typed beside it.
    // Values are read in the C locale, so "1,5" fails and reads as 0.
    if (!d || !ParseDateText(d->text(), row.date)) continue;
    for (int c = 0; c < FValueColumns; ++c) {
      const QTableWidgetItem* v = FTable->item(r, c + 1);
      bool ok = false;
      const double value = v ? QLocale::c().toDouble(v->text().trimmed(), &ok) : 0.0;
      row.values.push_back(ok ? value : 0.0);
    }
    rows.push_back(std::move(row));
  }
  // stable_sort keeps rows that share a date in their grid order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TDateRow& a, const TDateRow& b) { return a.date < b.date; });
  return rows;
}

bool TDateListGrid::PasteText(const QString& text) {
  std::vector<TDateRow> rows;
  // Any run of CR and LF characters ends a line, so both line-end styles and blank lines are
  // handled; cells missing from a short line read as empty and give 0.
  for (const QString& line : text.split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts)) {
    const QStringList cells = line.split('\t');
    TDateRow row;
    if (!ParseDateText(cells.value(0), row.date)) continue;  // headings and stray lines
    for (int c = 0; c < FValueColumns; ++c) {
      bool ok = false;
      const double value = QLocale::c().toDouble(cells.value(c + 1).trimmed(), &ok);
      row.values.push_back(ok ? value : 0.0);
    }
    rows.push_back(std::move(row));
  }
  if (rows.empty()) return false;
  SetRows(rows);
  return true;
}

void TDateListGrid::Paste() {
  if (PasteText(QApplication::clipboard()->text())) emit Changed();
}

// Leaves only the ten blank rows.
void TDateListGrid::Clear() { SetRows({}); }

}  // namespace veldra::ui
