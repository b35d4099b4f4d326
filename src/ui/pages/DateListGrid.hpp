#pragma once
// A list of dates with values beside each (cutting dates, grazing dates with head counts,
// fertiliser dates with amounts), edited in a grid. "Paste" takes rows copied from a
// spreadsheet (date, then the values, separated by tabs); "Clear" empties the list.
// Dates read day/month/year (also with "." or "-", or year-month-day); the rows come back in
// date order, and a row whose date cannot be read is marked and left out.

#include <QStringList>
#include <QWidget>
#include <vector>

#include "model/EvTypes.hpp"

class QTableWidget;
class QPushButton;

namespace veldra::ui {

struct TDateRow {
  TDateTime date = 0.0;
  std::vector<double> values;  // one per value column
  bool operator==(const TDateRow&) const = default;
};

class TDateListGrid : public QWidget {
  Q_OBJECT

 public:
  // valueColumns: the headings of the columns after "Date".
  explicit TDateListGrid(const QStringList& valueColumns, QWidget* parent = nullptr);

  void SetRows(const std::vector<TDateRow>& rows);
  // The rows with a readable date, in date order; an empty value cell reads 0.
  std::vector<TDateRow> Rows() const;

  // Replaces the list by tab-separated lines; false (list unchanged) when no line has a date.
  bool PasteText(const QString& text);
  void Clear();

  QTableWidget* Table() const { return FTable; }

 signals:
  void Changed();

 private:
  void Paste();
  void MarkDateCell(int row);
  void EnsureBlankRows();

  QTableWidget* FTable;
  int FValueColumns;
};

// The text a grid shows for a date, and the date of a cell's text (false when it is none).
QString DateText(TDateTime date);
bool ParseDateText(const QString& text, TDateTime& date);

}  // namespace veldra::ui
