#pragma once
// Reading a workbook file (.xlsx, as Excel, LibreOffice and Python tools write it): the names of
// its worksheets in tab order, and any rectangular range of a worksheet as a table of typed cells
// (numbers, dates, texts, booleans, errors and empty cells), as the spreadsheet's own range value
// gives them.
//
// Reading is bounded by what the caller asks for: a range is read by streaming the sheet up to
// the range's last row, only the range's cells are kept, and only the shared strings those cells
// use. Every part is read against a cap on its inflated size (TWorkbookLimits).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/CellNames.hpp"
#include "files/WorkbookPackage.hpp"
#include "model/EvTypes.hpp"

namespace veldra {

enum class TCellKind { Empty, Number, Date, Text, Boolean, Error };

struct TCell {
  TCellKind Kind = TCellKind::Empty;
  // Number: the value. Date: the date (day count since 30 December 1899, the time of day as
  // the fraction). Boolean: 1 or 0.
  double Value = 0.0;
  std::string Text;  // Text: the text. Error: the error's name, such as "#N/A".
};

// The cells of a range by 1-based row and column within the range, as the range value of the
// spreadsheet numbers them.
class TCellTable {
 public:
  TCellTable() = default;
  TCellTable(int rows, int columns);
  int Rows() const { return FRows; }
  int Columns() const { return FColumns; }
  const TCell& At(int row, int column) const { return FCells[Index(row, column)]; }
  TCell& At(int row, int column) { return FCells[Index(row, column)]; }

 private:
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(FColumns) +
           static_cast<std::size_t>(column - 1);
  }
  int FRows = 0;
  int FColumns = 0;
  std::vector<TCell> FCells;
};

struct TWorkbookLimits {
  // Inflated size of the sheet and shared-string parts, which are streamed and may be large.
  uint64_t MaxSheetPartBytes = uint64_t{1} << 30;
  // Inflated size of every other part (package and workbook relationships, workbook, styles).
  uint64_t MaxPartBytes = uint64_t{64} << 20;
  // Text kept for one range: its texts, shared strings and error names together.
  uint64_t MaxRangeTextBytes = uint64_t{64} << 20;
  // Cells in one range.
  uint64_t MaxRangeCells = uint64_t{1} << 22;
  // Worksheets and cell formats a workbook may declare.
  std::size_t MaxSheets = 10000;
  std::size_t MaxCellFormats = 1 << 20;
};

class TWorkbook {
 public:
  explicit TWorkbook(TWorkbookLimits limits = {});

  // Opens a workbook and reads its list of worksheets, date system and cell formats; the file
  // stays open for reading ranges. On failure the workbook is empty.
  TWorkbookStatus Open(const std::string& fileName);
  TWorkbookStatus OpenBuffer(std::string bytes);

  // Worksheet names in tab order (chart sheets are not worksheets and are left out).
  const std::vector<std::string>& SheetNames() const { return FSheetNames; }
  // Whether dates count from 1 January 1904 (a workbook option) rather than from 1900.
  bool Date1904() const { return FDate1904; }

  // Reads the range from firstCell to lastCell ("A1", "H6211") of the named worksheet. The sheet
  // is found by its exact name, else by the name without regard to case (as the spreadsheet
  // finds it). On failure table is left as it was.
  TWorkbookStatus ReadRange(std::string_view sheet, std::string_view firstCell, std::string_view lastCell,
                            TCellTable& table) const;

  // One range of several read in one pass over the worksheet.
  struct TRangeRequest {
    std::string_view FirstCell, LastCell;
    TCellTable* Table;
  };
  // Reads each range into its table as ReadRange would, in one pass over the sheet; the limits on
  // cells and text hold for all of them together. On failure no table is changed.
  TWorkbookStatus ReadRanges(std::string_view sheet, std::span<const TRangeRequest> ranges) const;

 private:
  struct TSheet {
    std::string Name;
    std::string Part;  // its part in the package, such as "xl/worksheets/sheet1.xml"
  };

  TWorkbookStatus Load();
  const TSheet* FindSheet(std::string_view name) const;

  TWorkbookLimits FLimits;
  TWorkbookPackage FPackage;
  std::vector<TSheet> FSheets;
  std::vector<std::string> FSheetNames;
  std::string FSharedStringsPart;  // empty when the workbook has none
  std::vector<bool> FDateFormat;   // by cell format (style) index: whether it shows a date
  bool FDate1904 = false;
};

// The message of a fault (a text of Messages.hpp); where it happened follows it.
std::string_view WorkbookFaultText(TWorkbookFault fault);

// The date a spreadsheet shows for a stored day number, or false when it is not one (negative
// or past 31 December 9999). The 1900 system counts a 29 February 1900 that never was, so its
// day numbers before 1 March 1900 are one higher than the day counts of this program.
bool SpreadsheetDate(double serial, bool date1904, TDateTime& date);

// Whether a number format shows a date or time: the built-in formats 14 to 22 and 45 to 47,
// or a format code with day, month, year, hour or second parts outside quoted text and
// bracketed colour or locale sections.
bool IsDateFormatCode(std::string_view code);
bool IsBuiltInDateFormat(int numFmtId);

}  // namespace veldra
