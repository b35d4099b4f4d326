// Reading ranges of a worksheet: the sheet part is streamed up to the ranges' last row and only
// the ranges' cells are kept; texts the cells hold as shared strings are then looked up in one
// pass over the shared-string part, keeping only those strings.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>

#include "files/Workbook.hpp"
#include "model/EvDates.hpp"

namespace veldra {

namespace {

// The name a cell with an unreadable value gets, as a formula with a wrong value gets it.
constexpr std::string_view kValueError = "#VALUE!";

// Strips spaces, tabs, CR and LF from both ends, so "  12\r\n" gives "12"; text made only of these
// gives an empty view.
std::string_view Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A single leading '+' is dropped because from_chars does not accept one. The whole text must be
// consumed, so "3.5kg" fails. isfinite rejects the "inf" and "nan" that from_chars would parse,
// and an out-of-range exponent such as "1e999" fails through ec.
bool ParseDouble(std::string_view s, double& v) {
  s = Trimmed(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(v);
}

// Takes no whitespace, and overflow fails through ec. from_chars accepts a leading '-', so callers
// that need a positive value check it themselves.
bool ParseDigits(std::string_view s, int& v) {
  if (s.empty()) return false;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && ptr == s.data() + s.size();
}

// An ISO 8601 date with an optional time ("2024-01-31", "2024-01-31T06:30:00Z"), as cells of
// type "d" hold them.
bool ParseIsoDate(std::string_view s, TDateTime& date) {
  // Fields are taken by fixed position, so the year must be exactly four digits and month and day
  // exactly two.
  s = Trimmed(s);
  int y = 0, m = 0, d = 0;
  if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !ParseDigits(s.substr(0, 4), y) ||
      !ParseDigits(s.substr(5, 2), m) || !ParseDigits(s.substr(8, 2), d) || !IsValidDate(y, m, d))
    return false;
  date = EncodeDate(y, m, d);
  // A bare date stands for midnight of that day.
  if (s.size() == 10) return true;
  int hh = 0, mm = 0;
  double ss = 0.0;
  if (s[10] != 'T' || s.size() < 16 || s[13] != ':' || !ParseDigits(s.substr(11, 2), hh) ||
      !ParseDigits(s.substr(14, 2), mm) || hh > 23 || mm > 59)
    return false;
  // Example "2024-01-31T06:30:00Z": rest is ":00Z", the scan stops at 'Z' with n = 3, ss = 0 and
  // rest becomes "Z".
  std::string_view rest = s.substr(16);
  if (!rest.empty() && rest.front() == ':') {
    std::size_t n = 1;
    while (n < rest.size() && ((rest[n] >= '0' && rest[n] <= '9') || rest[n] == '.')) ++n;
    // Seconds may carry a fraction. Values up to just under 61 are allowed, which leaves room for
    // a leap second.
    if (!ParseDouble(rest.substr(1, n - 1), ss) || ss < 0.0 || ss >= 61.0) return false;
    rest.remove_prefix(n);
  }
  // A zone ("Z", "+10:00") is left as written: the sheet's dates are local dates.
  if (!rest.empty() && rest.front() != 'Z' && rest.front() != '+' && rest.front() != '-') return false;
  // The time of day is a fraction of one day: 06:30:00 adds (21600 + 1800) / 86400 = 0.2708.
  date += (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
  return true;
}

// Texts in a workbook write characters XML cannot carry as "_xHHHH_" ("_x000D_" for a carriage
// return); "_x005F_" escapes a literal underscore.
std::string Unescaped(std::string text) {
  // Text without "_x" is returned unchanged, with no second copy made.
  if (text.find("_x") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned code = 0;
    // The whole seven-character escape, positions i through i+6, must fit in the text and end in
    // '_'; otherwise the underscore is copied as an ordinary character.
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
      const auto [ptr, ec] = std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16);
      if (ec == std::errc() && ptr == text.data() + i + 6) {
        // The code point is written as UTF-8 in one, two or three bytes. Four hex digits never
        // exceed 0xFFFF, so three bytes always suffice. Example: 0x00E9 becomes 0xC3 0xA9.
        if (code < 0x80) {
          out += static_cast<char>(code);
        } else if (code < 0x800) {
          out += static_cast<char>(0xC0 | (code >> 6));
          out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
          out += static_cast<char>(0xE0 | (code >> 12));
          out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (code & 0x3F));
        }
        // Together with the loop's own increment this skips all seven characters of the escape.
        i += 6;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// One range being read: where it lies and its cells.
struct TRangeTarget {
  // The corners are 1-based and inclusive, with First never after Last (ReadRanges orders them).
  // Cells has one entry for each row and column between them.
  int FirstRow, FirstColumn, LastRow, LastColumn;
  TCellTable Cells;
  bool Holds(int row, int column) const {
    return row >= FirstRow && row <= LastRow && column >= FirstColumn && column <= LastColumn;
  }
};

// Text kept for one range, against its cap.
class TTextBudget {
 public:
  // One budget serves both the sheet pass and the shared-string pass of a read, so the cap covers
  // all text kept. A Take that fails deducts nothing.
  explicit TTextBudget(uint64_t max) : FLeft(max) {}
  bool Take(std::size_t bytes) {
    if (bytes > FLeft) return false;
    FLeft -= bytes;
    return true;
  }

 private:
  uint64_t FLeft;
};

// Cell points into a range's table. These pointers are used only before ReadRanges moves the
// tables out to the callers.
struct TSharedRef {
  uint32_t StringIndex;
  TCell* Cell;
};

// Streams a sheet part and fills the ranges' cells.
class TSheetRangeHandler : public TXmlHandler {
 public:
  TSheetRangeHandler(std::vector<TRangeTarget>& targets, const std::vector<bool>& dateFormats, bool date1904,
                     TTextBudget& budget)
      : FTargets(targets), FDateFormats(dateFormats), FDate1904(date1904), FBudget(budget) {
    // Streaming stops at the first row past the lowest last row of all ranges.
    for (const TRangeTarget& t : targets) FLastRow = std::max(FLastRow, t.LastRow);
  }

  void StartElement(std::string_view name, const char** attrs) override {
    // Everything before sheetData, such as views and column widths, is ignored.
    if (!FInSheetData) {
      FInSheetData = name == "sheetData";
      return;
    }
    if (name == "row") {
      StartRow(XmlAttribute(attrs, "r"));
    } else if (name == "c") {
      StartCell(attrs);
    } else if (FInCell && FInRange) {
      if (name == "v") {
        FInV = true;
        FHasValue = true;
      } else if (name == "is") {
        FInInline = true;
        FHasValue = true;
      } else if (name == "t" && FInInline) {
        FInT = true;
      } else if (name == "rPh") {
        ++FPhoneticDepth;  // reading aids for East Asian text, not part of the text
      }
    }
  }

  void EndElement(std::string_view name) override {
    if (!FInSheetData) return;
    if (name == "sheetData") {
      // Stops the parse, so the parts of the sheet after its cells are never read.
      Finished = true;
    } else if (name == "c") {
      if (FInCell && FInRange) StoreCell();
      FInCell = false;
    } else if (name == "v") {
      FInV = false;
    } else if (name == "t") {
      FInT = false;
    } else if (name == "is") {
      FInInline = false;
    } else if (name == "rPh" && FPhoneticDepth > 0) {
      --FPhoneticDepth;
    }
  }

  void Text(std::string_view text) override {
    // Only text inside v, or inside an inline string's t outside phonetic runs, is kept. The
    // parser may deliver one value in several pieces, which is why they are appended.
    if (!FInCell || !FInRange || !(FInV || (FInT && FPhoneticDepth == 0))) return;
    if (!FBudget.Take(text.size())) {
      // This fault makes the parse stop, and Parse then returns TooLarge.
      Fault = TWorkbookFault::TooLarge;
      return;
    }
    FValue.append(text);
  }

  std::vector<TSharedRef> SharedRefs;

 private:
  // Rows come in ascending order; a row without a number follows the previous one.
  void StartRow(std::string_view r) {
    // A row with no "r" is numbered one past the previous row; after row 3 it becomes row 4.
    int row = FRow + 1;
    if (!r.empty() && (!ParseDigits(r, row) || row < 1)) {
      Fault = TWorkbookFault::Damaged;
      return;
    }
    // A repeated or descending row number is refused. The stop at FLastRow relies on this order,
    // because a later row could otherwise still hold range cells.
    if (row <= FRow || row > kSheetMaxRows) {
      Fault = TWorkbookFault::Damaged;
      return;
    }
    if (row > FLastRow) {
      // Finished with no fault makes Parse report success.
      Finished = true;
      return;
    }
    FRow = row;
    FColumn = 0;
  }

  // Cells come in ascending column order within their row; a cell without a name follows the
  // previous one.
  void StartCell(const char** attrs) {
    // A cell outside any row has no row to belong to.
    if (FRow == 0) {
      Fault = TWorkbookFault::Damaged;
      return;
    }
    const std::string_view ref = XmlAttribute(attrs, "r");
    int column = FColumn + 1;
    if (!ref.empty()) {
      TCellAddress cell;
      // A cell's name must give the same row as its enclosing row element.
      if (!ParseCellName(ref, cell) || cell.Row != FRow) {
        Fault = TWorkbookFault::Damaged;
        return;
      }
      column = cell.Column;
    }
    if (column <= FColumn || column > kSheetMaxColumns) {
      Fault = TWorkbookFault::Damaged;
      return;
    }
    FColumn = column;
    FInCell = true;
    FInRange = false;
    // Ranges may overlap, so a cell is read if any one of them holds it.
    for (const TRangeTarget& t : FTargets) FInRange = FInRange || t.Holds(FRow, column);
    if (!FInRange) return;
    FType = XmlAttribute(attrs, "t");
    // When "s" is absent or not a number the style is -1, which never counts as a date format.
    const int style = [&] {
      int s = 0;
      return ParseDigits(XmlAttribute(attrs, "s"), s) ? s : -1;
    }();
    // FDateFormats holds one flag per style index telling whether that style shows a date. An
    // index past its end counts as not a date.
    FShowsDate = style >= 0 && static_cast<std::size_t>(style) < FDateFormats.size() &&
                 FDateFormats[static_cast<std::size_t>(style)];
    FValue.clear();
    // Per-cell state is reset only for cells that are read. A skipped cell's children are ignored
    // through FInRange, so stale values cannot leak into it.
    FHasValue = FInV = FInInline = FInT = false;
    FPhoneticDepth = 0;
  }

  // The cell into every range that holds it.
  void StoreCell() {
    TCell cell;
    bool shared = false;
    uint32_t stringIndex = 0;
    // The value is read once, then copied into every range that holds the cell.
    ReadValue(cell, shared, stringIndex);
    for (TRangeTarget& t : FTargets) {
      if (!t.Holds(FRow, FColumn)) continue;
      // The position is relative to the range. For range B2:D5, cell C3 goes to At(3-2+1, 3-2+1),
      // which is At(2,2).
      TCell& target = t.Cells.At(FRow - t.FirstRow + 1, FColumn - t.FirstColumn + 1);
      target = cell;
      // Each copy needs its own ref so that every range receives the looked-up text.
      if (shared) SharedRefs.push_back({stringIndex, &target});
    }
  }

  // The value by the cell's type; a shared string is looked up later, by its index.
  void ReadValue(TCell& cell, bool& shared, uint32_t& sharedIndex) {
    // A cell with neither v nor is keeps the default TCell.
    if (!FHasValue) return;
    auto valueError = [&] {
      cell.Kind = TCellKind::Error;
      cell.Text = kValueError;
    };
    if (FType == "s") {
      int stringIndex = 0;
      // The value of an "s" cell is an index into the shared strings; the text is filled in later
      // by TSharedStringsHandler.
      if (!ParseDigits(Trimmed(FValue), stringIndex) || stringIndex < 0) return valueError();
      cell.Kind = TCellKind::Text;
      shared = true;
      sharedIndex = static_cast<uint32_t>(stringIndex);
    } else if (FType == "inlineStr" || FType == "str") {
      cell.Kind = TCellKind::Text;
      cell.Text = Unescaped(std::move(FValue));
    } else if (FType == "e") {
      cell.Kind = TCellKind::Error;
      // An error cell keeps its code as written, trimmed.
      cell.Text = Trimmed(FValue);
    } else if (FType == "b") {
      const std::string_view v = Trimmed(FValue);
      if (v != "1" && v != "0" && v != "true" && v != "false") return valueError();
      cell.Kind = TCellKind::Boolean;
      cell.Value = v == "1" || v == "true" ? 1.0 : 0.0;
    } else if (FType == "d") {
      if (!ParseIsoDate(FValue, cell.Value)) return valueError();
      cell.Kind = TCellKind::Date;
    } else if (FType.empty() || FType == "n") {
      double v = 0.0;
      if (!ParseDouble(FValue, v)) return valueError();
      // A number shown in a date style becomes a Date only if SpreadsheetDate accepts it.
      // Otherwise the raw number is kept as a Number.
      cell.Kind =
          FShowsDate && SpreadsheetDate(v, FDate1904, cell.Value) ? TCellKind::Date : TCellKind::Number;
      if (cell.Kind == TCellKind::Number) cell.Value = v;
    } else {
      // A type not listed above makes the cell a #VALUE! error.
      valueError();
    }
  }

  std::vector<TRangeTarget>& FTargets;
  int FLastRow = 0;
  const std::vector<bool>& FDateFormats;
  bool FDate1904;
  TTextBudget& FBudget;

  bool FInSheetData = false;
  int FRow = 0;
  int FColumn = 0;
  bool FInCell = false;
  bool FInRange = false;
  std::string FType;
  bool FShowsDate = false;
  bool FHasValue = false;
  bool FInV = false;
  bool FInInline = false;
  bool FInT = false;
  int FPhoneticDepth = 0;
  // The text gathered for the current cell. It is cleared at the start of each cell in a range.
  std::string FValue;
};

// One pass over the shared strings, keeping the ones refs name. refs are sorted by string index.
class TSharedStringsHandler : public TXmlHandler {
 public:
  TSharedStringsHandler(const std::vector<TSharedRef>& refs, TTextBudget& budget)
      : FRefs(refs), FBudget(budget) {}

  void StartElement(std::string_view name, const char**) override {
    if (name == "si") {
      ++FIndex;
      // refs are sorted by index, so the only index still wanted is the one at FNext, and a single
      // comparison decides whether to keep this string.
      FKeep = FNext < FRefs.size() && FRefs[FNext].StringIndex == FIndex;
      FText.clear();
      FPhoneticDepth = 0;
    } else if (name == "t" && FPhoneticDepth == 0) {
      FInT = true;
    } else if (name == "rPh") {
      ++FPhoneticDepth;
    }
  }

  void EndElement(std::string_view name) override {
    if (name == "t") {
      FInT = false;
    } else if (name == "rPh" && FPhoneticDepth > 0) {
      --FPhoneticDepth;
    } else if (name == "si" && FKeep) {
      const std::string text = Unescaped(std::move(FText));
      // Several refs can name the same string, when it appears in several cells or ranges, and
      // each of them gets the text.
      for (; FNext < FRefs.size() && FRefs[FNext].StringIndex == FIndex; ++FNext)
        FRefs[FNext].Cell->Text = text;
      FKeep = false;
      // Once every ref is served, the rest of the part is not parsed.
      Finished = FNext == FRefs.size();
    }
  }

  void Text(std::string_view text) override {
    if (!FKeep || !FInT || FPhoneticDepth > 0) return;
    if (!FBudget.Take(text.size())) {
      Fault = TWorkbookFault::TooLarge;
      return;
    }
    FText.append(text);
  }

  // Cells whose string the part does not have.
  void MarkMissing() {
    // This serves refs whose index is past the part's last "si", or every ref when there is no
    // shared-string part. After a finished pass FNext equals the ref count and nothing changes.
    for (; FNext < FRefs.size(); ++FNext) {
      FRefs[FNext].Cell->Kind = TCellKind::Error;
      FRefs[FNext].Cell->Text = kValueError;
    }
  }

 private:
  const std::vector<TSharedRef>& FRefs;
  TTextBudget& FBudget;
  std::size_t FNext = 0;
  // Unsigned wrap-around makes the first increment give 0.
  uint32_t FIndex = UINT32_MAX;  // the first "si" is string 0
  bool FKeep = false;
  bool FInT = false;
  int FPhoneticDepth = 0;
  std::string FText;
};

}  // namespace

TWorkbookStatus TWorkbook::ReadRange(std::string_view sheet, std::string_view firstCell,
                                     std::string_view lastCell, TCellTable& table) const {
  const TRangeRequest request{firstCell, lastCell, &table};
  return ReadRanges(sheet, std::span(&request, 1));
}

TWorkbookStatus TWorkbook::ReadRanges(std::string_view sheet, std::span<const TRangeRequest> requests) const {
  // A missing sheet is reported under the name that was asked for.
  const TSheet* found = FindSheet(sheet);
  if (!found) return {TWorkbookFault::NoSheet, std::string(sheet)};
  try {
    std::vector<TRangeTarget> targets;
    uint64_t cells = 0;
    for (const TRangeRequest& r : requests) {
      const std::string rangeName = std::string(r.FirstCell) + ":" + std::string(r.LastCell);
      TCellAddress a, b;
      if (!ParseCellName(r.FirstCell, a) || !ParseCellName(r.LastCell, b))
        return {TWorkbookFault::BadRange, rangeName};
      // Either pair of opposite corners names the same range.
      TRangeTarget t{std::min(a.Row, b.Row),
                     std::min(a.Column, b.Column),
                     std::max(a.Row, b.Row),
                     std::max(a.Column, b.Column),
                     {}};
      // The count accumulates over all requests, so the cap applies to the total. A1:C10 and E1:E5
      // give 30 + 5 = 35 cells. The check comes before any table is allocated.
      const uint64_t rows = static_cast<uint64_t>(t.LastRow - t.FirstRow + 1);
      const uint64_t columns = static_cast<uint64_t>(t.LastColumn - t.FirstColumn + 1);
      cells += rows * columns;
      if (cells > FLimits.MaxRangeCells) return {TWorkbookFault::TooLarge, rangeName};
      t.Cells = TCellTable(static_cast<int>(rows), static_cast<int>(columns));
      targets.push_back(std::move(t));
    }
    // The budget is shared with the shared-string pass below.
    TTextBudget budget(FLimits.MaxRangeTextBytes);
    TSheetRangeHandler sheetCells(targets, FDateFormat, FDate1904, budget);
    if (const TWorkbookFault fault = FPackage.Parse(found->Part, FLimits.MaxSheetPartBytes, sheetCells);
        fault != TWorkbookFault::None)
      return {fault, found->Part};

    if (std::vector<TSharedRef>& refs = sheetCells.SharedRefs; !refs.empty()) {
      // Sorting lets the shared strings be read in one forward pass.
      std::stable_sort(refs.begin(), refs.end(), [](const TSharedRef& x, const TSharedRef& y) {
        return x.StringIndex < y.StringIndex;
      });
      TSharedStringsHandler strings(refs, budget);
      // Without a shared-string part nothing is parsed, and MarkMissing turns every ref into
      // #VALUE!.
      if (FPackage.Has(FSharedStringsPart)) {
        if (const TWorkbookFault fault =
                FPackage.Parse(FSharedStringsPart, FLimits.MaxSheetPartBytes, strings);
            fault != TWorkbookFault::None)
          return {fault, FSharedStringsPart};
      }
      strings.MarkMissing();
    }
    // targets were built in request order, so index i matches request i.
    for (std::size_t i = 0; i < requests.size(); ++i) *requests[i].Table = std::move(targets[i].Cells);
    return {};
  } catch (const std::bad_alloc&) {
    // A failed allocation is reported as TooLarge for the sheet rather than escaping as an
    // exception.
    return {TWorkbookFault::TooLarge, std::string(sheet)};
  }
}

}  // namespace veldra
