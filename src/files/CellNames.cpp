/*
 * Converts between 1-based column and row numbers and spreadsheet-style cell names. ColumnName
 * only produces one- and two-letter names. ColumnNumber accepts up to three letters, limited by
 * kSheetMaxColumns. CellName is built on ColumnName and ParseCellName on ColumnNumber, so a name
 * that parses can lie past what CellName would write.
 */
#include "files/CellNames.hpp"

namespace veldra {

std::string ColumnName(int column) {
  if (column < 1 || column > kColumnNameCount) return {};
  if (column <= 26) return std::string(1, static_cast<char>('A' + column - 1));
  // Example: column 28 gives rest 1, so the letters are 'A'+0 and 'A'+1, "AB"; column 702 gives
  // rest 675, so 25 and 25, "ZZ".
  const int rest = column - 27;  // 0-based among the two-letter names
  return {static_cast<char>('A' + rest / 26), static_cast<char>('A' + rest % 26)};
}

int ColumnNumber(std::string_view letters) {
  // At most three letters keeps n no larger than 18278, so the sum cannot overflow before the
  // bound check.
  if (letters.empty() || letters.size() > 3) return 0;
  int n = 0;
  for (const char c : letters) {
    int v = 0;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A' + 1;
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 1;
    else
      return 0;
    // Each letter counts 1 to 26, with no zero digit: "AB" is 1*26+2 = 28, and "XFD" is
    // (24*26+6)*26+4 = 16384.
    n = n * 26 + v;
  }
  return n <= kSheetMaxColumns ? n : 0;
}

std::string CellName(int row, int column) {
  if (row < 1 || row > kSheetMaxRows) return {};
  std::string name = ColumnName(column);
  // An empty column name stays empty rather than becoming a bare row number.
  return name.empty() ? name : name + std::to_string(row);
}

bool ParseCellName(std::string_view name, TCellAddress& cell) {
  std::size_t letters = 0;
  while (letters < name.size() &&
         ((name[letters] >= 'A' && name[letters] <= 'Z') || (name[letters] >= 'a' && name[letters] <= 'z')))
    ++letters;
  const int column = ColumnNumber(name.substr(0, letters));
  const std::string_view digits = name.substr(letters);
  // A leading zero rejects "A0" and "A01". Seven digits at most keeps the row within int before
  // the check against kSheetMaxRows.
  if (column == 0 || digits.empty() || digits.size() > 7 || digits.front() == '0') return false;
  int row = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    row = row * 10 + (c - '0');
  }
  if (row > kSheetMaxRows) return false;
  // The cell is written only on success; on any false return it keeps its old value.
  cell.Row = row;
  cell.Column = column;
  return true;
}

}  // namespace veldra
