/*
 * Opens a workbook package and builds its list of worksheets, its date system and the table of
 * which cell formats show dates. Load follows the package relationships to the workbook part,
 * reads that part's relationships, then the workbook part and then the styles part, each streamed
 * through FPackage.Parse into one of the handlers below under the MaxPartBytes cap. The members
 * are set only once every part has been read, and Open clears the sheet list first, so a failure
 * leaves no sheets. The free functions turn stored day numbers and number formats into dates.
 */
#include "files/Workbook.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <unordered_map>

#include "climate/TextInput.hpp"
#include "messages/Messages.hpp"

namespace veldra {

namespace {

// Day counts of 1 January 1904 and of 31 December 9999, the last date a spreadsheet shows.
constexpr double kDate1904 = 1462.0;
constexpr double kLastSpreadsheetDate = 2958465.0;

struct TRelationship {
  std::string Id;
  std::string Type;  // the last segment of the type, such as "worksheet"
  std::string Target;
  bool External = false;
};

// The relationships of a part ("_rels/*.rels").
class TRelationshipsHandler : public TXmlHandler {
 public:
  void StartElement(std::string_view name, const char** attrs) override {
    if (name != "Relationship") return;
    TRelationship rel;
    rel.Id = XmlAttribute(attrs, "Id");
    const std::string_view type = XmlAttribute(attrs, "Type");
    // When the type holds no '/', rfind gives npos and npos + 1 wraps to 0, so the whole type is
    // kept.
    rel.Type = type.substr(type.rfind('/') + 1);
    rel.Target = XmlAttribute(attrs, "Target");
    // External targets lie outside the package; OfType and WithId both pass over them.
    rel.External = XmlAttribute(attrs, "TargetMode") == "External";
    Relationships.push_back(std::move(rel));
  }
  void EndElement(std::string_view) override {}

  const TRelationship* OfType(std::string_view type) const {
    for (const TRelationship& rel : Relationships)
      if (rel.Type == type && !rel.External) return &rel;
    return nullptr;
  }
  // By id, through an index made on first use: a workbook may have thousands of sheets.
  const TRelationship* WithId(const std::string& id) {
    // The map points into Relationships, so it is built only on the first lookup, after parsing
    // has finished. emplace keeps the first relationship when an id is repeated.
    if (FById.empty())
      for (const TRelationship& rel : Relationships)
        if (!rel.External) FById.emplace(rel.Id, &rel);
    const auto found = FById.find(id);
    return found == FById.end() ? nullptr : found->second;
  }

  std::vector<TRelationship> Relationships;

 private:
  std::unordered_map<std::string, const TRelationship*> FById;
};

struct TSheetEntry {
  std::string Name;
  std::string RelationshipId;
};

// The workbook part: its sheets in tab order and its date system.
class TWorkbookPartHandler : public TXmlHandler {
 public:
  explicit TWorkbookPartHandler(std::size_t maxSheets) : FMaxSheets(maxSheets) {}

  void StartElement(std::string_view name, const char** attrs) override {
    // The first element is the root; anything but "workbook" marks the part as not a workbook.
    if (!FRootSeen) {
      FRootSeen = true;
      if (name != "workbook") Fault = TWorkbookFault::NotAWorkbook;
      return;
    }
    if (name == "workbookPr") {
      const std::string_view v = XmlAttribute(attrs, "date1904");
      // The attribute is an XML boolean, so both "1" and "true" mean the 1904 system.
      Date1904 = v == "1" || v == "true";
    } else if (name == "sheet") {
      // At the cap the extra sheet is not kept and the fault is set.
      if (Sheets.size() == FMaxSheets) {
        Fault = TWorkbookFault::TooLarge;
        return;
      }
      Sheets.push_back({std::string(XmlAttribute(attrs, "name")), std::string(XmlAttribute(attrs, "id"))});
    }
  }
  void EndElement(std::string_view) override {}

  std::vector<TSheetEntry> Sheets;
  bool Date1904 = false;

 private:
  std::size_t FMaxSheets;
  bool FRootSeen = false;
};

// Gives -1 for anything but a whole non-negative decimal: "14" gives 14, while "14a", "", "-3" and
// values too large for int all give -1.
int ParseIndex(std::string_view s) {
  int v = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && ptr == s.data() + s.size() && v >= 0 ? v : -1;
}

// The styles part: which cell formats (the "s" index of a cell) show dates.
class TStylesHandler : public TXmlHandler {
 public:
  explicit TStylesHandler(std::size_t maxFormats) : FMaxFormats(maxFormats) {}

  void StartElement(std::string_view name, const char** attrs) override {
    // FDepth counts open elements. FNumFmtsDepth and FCellXfsDepth hold the depth at which that
    // list opened, and 0 means the parser is outside it.
    ++FDepth;
    if (name == "numFmt" && FNumFmtsDepth > 0) {
      const int id = ParseIndex(XmlAttribute(attrs, "numFmtId"));
      // Definitions past the cap are dropped and then read as built-in formats.
      if (id >= 0 && FCustom.size() < FMaxFormats)
        FCustom.push_back({id, IsDateFormatCode(XmlAttribute(attrs, "formatCode"))});
    } else if (name == "xf" && FCellXfsDepth > 0 && FDepth == FCellXfsDepth + 1) {
      // A cell's "s" index is its position here, so every direct xf child is pushed, even one with
      // a bad numFmtId; that one is stored as -1, which is never a built-in date.
      if (FormatIds.size() < FMaxFormats) FormatIds.push_back(ParseIndex(XmlAttribute(attrs, "numFmtId")));
    } else if (name == "numFmts") {
      FNumFmtsDepth = FDepth;
    } else if (name == "cellXfs") {
      FCellXfsDepth = FDepth;
    }
  }
  void EndElement(std::string_view name) override {
    // The depth check makes only the closing tag of the list itself end it.
    if (name == "numFmts" && FDepth == FNumFmtsDepth) FNumFmtsDepth = 0;
    if (name == "cellXfs" && FDepth == FCellXfsDepth) FCellXfsDepth = 0;
    --FDepth;
  }

  // By cell format: whether its number format shows a date. A format defined in the part
  // takes the place of a built-in one of the same number.
  std::vector<bool> DateFormats() {
    // The last definition of a number counts.
    std::stable_sort(FCustom.begin(), FCustom.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<bool> dates(FormatIds.size(), false);
    for (std::size_t i = 0; i < FormatIds.size(); ++i) {
      const int id = FormatIds[i];
      // upper_bound finds the first definition with a higher number, so the one before it is the
      // last definition of id; the sort is stable. With {(164,false),(164,true)}, id 164 reads
      // true.
      const auto after = std::upper_bound(FCustom.begin(), FCustom.end(), id,
                                          [](int v, const std::pair<int, bool>& c) { return v < c.first; });
      // A number the part does not define falls back to the built-in table.
      dates[i] = after != FCustom.begin() && (after - 1)->first == id ? (after - 1)->second
                                                                      : IsBuiltInDateFormat(id);
    }
    return dates;
  }

  std::vector<int> FormatIds;

 private:
  std::size_t FMaxFormats;
  std::vector<std::pair<int, bool>> FCustom;
  int FDepth = 0;
  int FNumFmtsDepth = 0;
  int FCellXfsDepth = 0;
};

// "%20" and the like in a relationship target.
std::string PercentDecoded(std::string_view s) {
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Both digits must be hex, else the '%' is kept as it is: "a%20b" gives "a b", and "50%" stays
    // "50%". Backslashes become '/'.
    if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i] == '\\' ? '/' : s[i];
    }
  }
  return out;
}

// The part a relationship target names, from the folder of the part that holds the
// relationship ("xl/"). Targets may be relative ("worksheets/sheet1.xml", "../xl/styles.xml")
// or absolute ("/xl/worksheets/sheet1.xml", as some writers put them). Empty when the target
// leaves the package.
std::string ResolveTarget(std::string_view folder, std::string_view target) {
  const std::string decoded = PercentDecoded(target);
  // A leading '/' means the package root, so the folder is dropped; the empty first segment is
  // then skipped below.
  const std::string path =
      !decoded.empty() && decoded.front() == '/' ? decoded : std::string(folder) + decoded;
  std::vector<std::string_view> segments;
  std::string_view rest(path);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view seg = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      // A ".." above the root leaves the package, and callers treat the empty result as damage.
      // For "xl/" and "../xl/styles.xml", the segments xl, .., xl, styles.xml give
      // "xl/styles.xml".
      if (segments.empty()) return {};
      segments.pop_back();
    } else {
      segments.push_back(seg);
    }
  }
  std::string part;
  for (const std::string_view seg : segments) {
    if (!part.empty()) part += '/';
    part += seg;
  }
  return part;
}

std::string FolderOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  // The folder keeps its slash: "xl/workbook.xml" gives "xl/", and a part without one gives "".
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// "xl/workbook.xml" has its relationships in "xl/_rels/workbook.xml.rels".
std::string RelationshipsPartOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? part : part.substr(slash + 1);
  return FolderOf(part) + "_rels/" + std::string(name) + ".rels";
}

}  // namespace

// The cell count is multiplied in size_t so that large ranges do not overflow int.
TCellTable::TCellTable(int rows, int columns)
    : FRows(rows),
      FColumns(columns),
      FCells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {}

TWorkbook::TWorkbook(TWorkbookLimits limits) : FLimits(limits) {}

TWorkbookStatus TWorkbook::Open(const std::string& fileName) {
  // Cleared before opening so that a failed open leaves no sheets behind.
  FSheets.clear();
  FSheetNames.clear();
  const TWorkbookFault fault = FPackage.Open(fileName);
  if (fault != TWorkbookFault::None) return {fault, {}};
  return Load();
}

TWorkbookStatus TWorkbook::OpenBuffer(std::string bytes) {
  FSheets.clear();
  FSheetNames.clear();
  const TWorkbookFault fault = FPackage.OpenBuffer(std::move(bytes));
  if (fault != TWorkbookFault::None) return {fault, {}};
  return Load();
}

TWorkbookStatus TWorkbook::Load() {
  TWorkbookStatus status;
  try {
    // A failing parse records its fault and the part it happened in, which each caller below
    // returns.
    auto parse = [&](const std::string& part, TXmlHandler& handler) {
      const TWorkbookFault fault = FPackage.Parse(part, FLimits.MaxPartBytes, handler);
      if (fault != TWorkbookFault::None) status = {fault, part};
      return fault == TWorkbookFault::None;
    };

    // The package's relationships name the workbook part; a package without them is taken to
    // have it where every writer puts it.
    std::string workbookPart = "xl/workbook.xml";
    if (FPackage.Has("_rels/.rels")) {
      TRelationshipsHandler root;
      if (!parse("_rels/.rels", root)) return status;
      // Root relationships are relative to the package root, hence the empty folder.
      if (const TRelationship* rel = root.OfType("officeDocument"))
        workbookPart = ResolveTarget("", rel->Target);
    }
    if (!FPackage.Has(workbookPart)) return {TWorkbookFault::NotAWorkbook, {}};

    TRelationshipsHandler rels;
    // Without a relationships part, rels stays empty and any declared sheet then fails at the
    // lookup below as damaged.
    if (const std::string relsPart = RelationshipsPartOf(workbookPart); FPackage.Has(relsPart))
      if (!parse(relsPart, rels)) return status;
    TWorkbookPartHandler book(FLimits.MaxSheets);
    if (!parse(workbookPart, book)) {
      // A root that is not a workbook is reported with no part named, as in the check above.
      if (status.Fault == TWorkbookFault::NotAWorkbook) status.Where.clear();
      return status;
    }

    const std::string folder = FolderOf(workbookPart);
    std::vector<TSheet> sheets;
    for (const TSheetEntry& entry : book.Sheets) {
      const TRelationship* rel = rels.WithId(entry.RelationshipId);
      if (!rel) return {TWorkbookFault::Damaged, workbookPart};
      // Sheets of other types are skipped, so they appear in neither FSheets nor SheetNames.
      if (rel->Type != "worksheet") continue;  // chart, dialog and macro sheets are not worksheets
      std::string part = ResolveTarget(folder, rel->Target);
      if (part.empty()) return {TWorkbookFault::Damaged, workbookPart};
      sheets.push_back({entry.Name, std::move(part)});
    }

    std::vector<bool> dateFormats;
    // With no styles part dateFormats stays empty.
    if (const TRelationship* rel = rels.OfType("styles")) {
      const std::string part = ResolveTarget(folder, rel->Target);
      TStylesHandler styles(FLimits.MaxCellFormats);
      if (!parse(part, styles)) return status;
      dateFormats = styles.DateFormats();
    }
    // Only the name of the shared-strings part is kept here; its strings are not read.
    const TRelationship* strings = rels.OfType("sharedStrings");

    FSheets = std::move(sheets);
    for (const TSheet& sheet : FSheets) FSheetNames.push_back(sheet.Name);
    FDateFormat = std::move(dateFormats);
    FSharedStringsPart = strings ? ResolveTarget(folder, strings->Target) : std::string();
    FDate1904 = book.Date1904;
    return {};
  } catch (const std::bad_alloc&) {
    FSheets.clear();
    FSheetNames.clear();
    return {TWorkbookFault::TooLarge, {}};
  }
}

const TWorkbook::TSheet* TWorkbook::FindSheet(std::string_view name) const {
  // Exact names are tried first, then ASCII case is ignored: "climate" finds "Climate" unless some
  // sheet is named exactly "climate", and the first match in tab order wins.
  for (const TSheet& sheet : FSheets)
    if (sheet.Name == name) return &sheet;
  const std::string lowerName = LowerAscii(name);
  for (const TSheet& sheet : FSheets)
    if (LowerAscii(sheet.Name) == lowerName) return &sheet;
  return nullptr;
}

std::string_view WorkbookFaultText(TWorkbookFault fault) {
  switch (fault) {
    case TWorkbookFault::None: return {};
    case TWorkbookFault::CannotOpen: return msg::kWorkbookCannotOpen;
    case TWorkbookFault::NotAWorkbook: return msg::kWorkbookNotAWorkbook;
    case TWorkbookFault::OldFormat: return msg::kWorkbookOldFormat;
    case TWorkbookFault::Damaged: return msg::kWorkbookDamaged;
    case TWorkbookFault::TooLarge: return msg::kWorkbookTooLarge;
    case TWorkbookFault::NoSheet: return msg::kCantFindWorksheet;
    case TWorkbookFault::BadRange: return msg::kWorkbookBadRange;
  }
  // Reached only by a value outside the enumeration.
  return {};
}

bool SpreadsheetDate(double serial, bool date1904, TDateTime& date) {
  // NaN, infinities and negatives are not day numbers.
  if (!std::isfinite(serial) || serial < 0.0) return false;
  if (date1904) {
    // In the 1904 system the limit is 2958465 - 1462 = 2957003, so adding 1462 never goes past 31
    // December 9999.
    if (serial > kLastSpreadsheetDate - kDate1904) return false;
    date = serial + kDate1904;
    return true;
  }
  // Any time on the last day is accepted, up to but not including 2958466.
  if (serial >= kLastSpreadsheetDate + 1.0) return false;
  // A time of day alone and every date from 1 March 1900 on are the same numbers in both counts;
  // in between, "29 February 1900" reads as 1 March 1900.
  date = serial < 1.0 || serial >= 61.0 ? serial : serial + 1.0;
  return true;
}

bool IsBuiltInDateFormat(int numFmtId) {
  return (numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 45 && numFmtId <= 47);
}

bool IsDateFormatCode(std::string_view code) {
  // The first date letter outside quotes and brackets decides: "dd/mm/yyyy" and "[h]:mm" are
  // dates, while "0.00", "[Red]0" and 0 "days" with the word quoted are not.
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    switch (c) {
      case '"': {  // quoted text
        const std::size_t close = code.find('"', i + 1);
        // An unclosed quote or bracket means the code is not read as a date.
        if (close == std::string_view::npos) return false;
        i = close;
        break;
      }
      case '\\':  // an escaped character
      case '_':   // space the width of the next character
      case '*':   // repeat the next character
        // The character that follows is skipped, so in "\d" or "_m" that letter does not count as
        // a date part.
        ++i;
        break;
      case '[': {  // colour, locale or condition; but [h], [mm], [ss] are elapsed times
        const std::size_t close = code.find(']', i + 1);
        if (close == std::string_view::npos) return false;
        const std::string_view inside = code.substr(i + 1, close - i - 1);
        if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos) return true;
        i = close;
        break;
      }
      case 'd':
      case 'D':
      case 'm':
      case 'M':
      case 'y':
      case 'Y':
      case 'h':
      case 'H':
      case 's':
      case 'S': return true;
      default: break;
    }
  }
  return false;
}

}  // namespace veldra
