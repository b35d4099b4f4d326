#pragma once
// Names of worksheet columns and cells: the column choosers list "A".."Z", "AA".."ZZ", and cells
// are named by column letters and a 1-based row number ("F1234"), as in the spreadsheet itself.

#include <string>
#include <string_view>

namespace veldra {

// The columns a user can choose: "A" to "Z", then "AA" to "ZZ".
inline constexpr int kColumnNameCount = 702;
// The largest sheet a spreadsheet program makes: columns A to XFD, rows 1 to 1,048,576.
inline constexpr int kSheetMaxColumns = 16384;
inline constexpr int kSheetMaxRows = 1048576;

// The name of a 1-based column, 1..kColumnNameCount; empty for any other number.
std::string ColumnName(int column);

// The 1-based number of a column written in letters (either case), up to XFD; 0 when the text
// is not letters or names a column past the sheet's last.
int ColumnNumber(std::string_view letters);

// The name of a cell, such as "F1234"; empty when the column or row is outside the names above.
std::string CellName(int row, int column);

struct TCellAddress {
  int Row = 0;     // 1-based
  int Column = 0;  // 1-based
};

// Reads a cell name ("B7", "xfd1048576"); false when it is not letters and then digits naming a
// cell inside the sheet's bounds.
bool ParseCellName(std::string_view name, TCellAddress& cell);

}  // namespace veldra
