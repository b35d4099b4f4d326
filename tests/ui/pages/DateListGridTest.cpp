// The date-list grid: dates as users write them, Paste of spreadsheet rows, Clear.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "model/EvDates.hpp"
#include "ui/pages/DateListGrid.hpp"

namespace veldra::ui {
namespace {

TEST(DateListGrid, ReadsDatesAsUsersWriteThem) {
  struct TCase {
    const char* text;
    bool ok;
    int y, m, d;
  };
  const TCase cases[] = {
      {"1/3/2005", true, 2005, 3, 1},
      {"01/03/2005", true, 2005, 3, 1},
      {"29.2.2004", true, 2004, 2, 29},
      {"15-11-1999", true, 1999, 11, 15},
      {"2010-07-04", true, 2010, 7, 4},
      {"29/2/2005", false, 0, 0, 0},
      {"31/4/2005", false, 0, 0, 0},
      {"1/1/1900", false, 0, 0, 0},
      {"1/1/2100", false, 0, 0, 0},
      {"Date", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"3/2005", false, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    TDateTime date = -1.0;
    EXPECT_EQ(ParseDateText(c.text, date), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(date, EncodeDate(c.y, c.m, c.d)) << c.text;
      EXPECT_TRUE(ParseDateText(DateText(date), date)) << "the grid reads back what it shows";
      EXPECT_EQ(date, EncodeDate(c.y, c.m, c.d));
    }
  }
}

TEST(DateListGrid, PasteTakesSpreadsheetRowsInDateOrderAndClearEmptiesTheList) {
  TDateListGrid grid({"Head", "Amount"});
  grid.SetRows({{EncodeDate(2001, 1, 1), {5, 6}}});
  int changes = 0;
  QObject::connect(&grid, &TDateListGrid::Changed, [&changes] { ++changes; });
  grid.show();

  // A heading row, rows out of order, a short row, and a comma-decimal cell that is no number.
  QApplication::clipboard()->setText(
      "Date\tHead\tAmount\r\n20/5/2003\t40\t2.5\r\n1/2/2003\t30\r\nnot a "
      "date\t1\t1\r\n3/3/2003\t10\t1,5\r\n");
  QTest::mouseClick(grid.findChild<QPushButton*>("PasteButton"), Qt::LeftButton);
  const std::vector<TDateRow> expected{{EncodeDate(2003, 2, 1), {30, 0}},
                                       {EncodeDate(2003, 3, 3), {10, 0}},
                                       {EncodeDate(2003, 5, 20), {40, 2.5}}};
  EXPECT_EQ(grid.Rows(), expected);
  EXPECT_EQ(changes, 1);

  // Text without a single date leaves the list as it was.
  QApplication::clipboard()->setText("nothing\there\n");
  QTest::mouseClick(grid.findChild<QPushButton*>("PasteButton"), Qt::LeftButton);
  EXPECT_EQ(grid.Rows(), expected);
  EXPECT_EQ(changes, 1);

  // A date typed in a blank row joins the list; a cell that is no date is left out and marked.
  QTableWidget* table = grid.Table();
  table->setItem(3, 0, new QTableWidgetItem("1/1/2003"));
  table->setItem(4, 0, new QTableWidgetItem("31/2/2003"));
  EXPECT_EQ(grid.Rows().size(), 4u);
  EXPECT_EQ(grid.Rows().front().date, EncodeDate(2003, 1, 1));
  EXPECT_FALSE(table->item(4, 0)->toolTip().isEmpty());
  EXPECT_GE(table->rowCount(), 5 + 1) << "blank rows stay below the list";

  QTest::mouseClick(grid.findChild<QPushButton*>("ClearButton"), Qt::LeftButton);
  EXPECT_TRUE(grid.Rows().empty());
  EXPECT_GE(changes, 2);
}

}  // namespace
}  // namespace veldra::ui
