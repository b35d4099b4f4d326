/*
 * Exercises the workbook reader. A TWorkbook opens a file or a byte buffer, and ReadRange or
 * ReadRanges then fill TCellTable grids with typed cells from a named sheet, counting rows and
 * columns from 1. Test workbooks come from the data folder, from libxlsxwriter, and from testkit
 * helpers that zip hand-written XML parts, so damaged, oversized or unusual packages can be built
 * byte by byte. Opening checks the package and the workbook part; a sheet's own faults, such as a
 * failed checksum or an oversized part, show up only when a range is read. Show turns each cell
 * into one comparable string, and the last tests cover the day-number, format-code and cell-name
 * helpers.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "WorkbookTestKit.hpp"
#include "files/Workbook.hpp"
#include "model/EvDates.hpp"

namespace veldra {
namespace {

// An absolute path to the bundled climate workbook, used where a real, long sheet is needed.
const std::string kDalbyWorkbook = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000.xlsx";
const std::string kData = VELDRA_TEST_DATA_DIR;

// Reads the whole file as bytes, so a test can cut it short.
std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A cell as "kind:value", so a whole expected table reads as one line per cell.
std::string Show(const TCell& c) {
  // Seventeen significant digits print each double exactly enough to tell neighbours apart. So
  // 20.3 shows as 20.300000000000001, and a near miss cannot pass.
  std::ostringstream s;
  s.precision(17);
  switch (c.Kind) {
    case TCellKind::Empty: return "empty";
    case TCellKind::Number: s << "number:" << c.Value; break;
    case TCellKind::Date: s << "date:" << c.Value; break;
    // A boolean prints its Value, so true shows as 1.
    case TCellKind::Boolean: s << "boolean:" << c.Value; break;
    case TCellKind::Text: s << "text:" << c.Text; break;
    case TCellKind::Error: s << "error:" << c.Text; break;
  }
  return s.str();
}

// The range; when it cannot be read, a table of empty cells of its size, so the test's checks
// fail one by one instead of reading past the table.
TCellTable Range(const TWorkbook& book, std::string_view sheet, std::string_view first,
                 std::string_view last) {
  TCellAddress a, b;
  TCellTable t;
  if (ParseCellName(first, a) && ParseCellName(last, b))
    t = TCellTable(std::abs(b.Row - a.Row) + 1, std::abs(b.Column - a.Column) + 1);
  // ReadRange leaves t unchanged on failure, so the pre-sized table of empty cells is what comes
  // back.
  const TWorkbookStatus status = book.ReadRange(sheet, first, last, t);
  EXPECT_TRUE(status.Ok()) << WorkbookFaultText(status.Fault) << " " << status.Where;
  return t;
}

// Only the fault is kept, because these callers check only how opening fails.
TWorkbookFault OpenBytes(std::string bytes, TWorkbookLimits limits = {}) {
  TWorkbook book(limits);
  return book.OpenBuffer(std::move(bytes)).Fault;
}

// The same sheet written by three programs reads as the same cells.
class WrittenBy : public ::testing::TestWithParam<const char*> {};

TEST_P(WrittenBy, ReadsEveryKindOfCellAndTheWorksheetsInTabOrder) {
  TWorkbook book;
  // The three files hold the same cells, so one expected list serves all of them.
  const TWorkbookStatus status = book.Open(kData + "/" + GetParam());
  ASSERT_TRUE(status.Ok()) << WorkbookFaultText(status.Fault) << " " << status.Where;
  // The hidden sheet is still listed, in its tab position.
  EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Cells", "Second", "Hidden"}));
  EXPECT_FALSE(book.Date1904());

  const TCellTable t = Range(book, "Cells", "A1", "E2");
  ASSERT_EQ(t.Rows(), 2);
  ASSERT_EQ(t.Columns(), 5);
  // The expectations run row by row through A1:E2. A date cell holds the day number that
  // EncodeDate gives. A time under h:mm has no day part, but it is still a Date holding only the
  // fraction 0.25.
  const std::vector<std::string> expected = {
      "text:Text",
      "number:12.5",
      "date:" + std::to_string(static_cast<int>(EncodeDate(1984, 1, 1))),  // d/mm/yyyy
      "boolean:1",
      "error:#N/A",
      "date:" + std::to_string(static_cast<int>(EncodeDate(2099, 12, 31))),  // built-in format 14
      "number:3.25",                                                         // 0.00
      "date:0.25",                                                           // h:mm, a time of day
      "number:7",                                                            // "day" 0
      "text:Ünïcødé ☀",
  };
  // The flat index is (r-1)*5 + c-1. For r = 2, c = 3 it is 7, which is the h:mm cell C2.
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 5; ++c)
      EXPECT_EQ(Show(t.At(r, c)), expected[static_cast<std::size_t>((r - 1) * 5 + c - 1)]) << r << "," << c;

  // Built-in format 22 (date and time) keeps the time of day.
  const TCell g1 = Range(book, "Cells", "G1", "G1").At(1, 1);
  // G1 holds both a day and a quarter of a day, so the time is added to the day number.
  EXPECT_EQ(g1.Kind, TCellKind::Date);
  EXPECT_EQ(g1.Value, EncodeDate(2000, 2, 29) + 0.25);
  // The last named column, and cells the sheet does not have, which read as empty.
  const TCellTable far = Range(book, "Cells", "ZZ1", "ZZ4");
  // ZZ is the last column with a two-letter name. Only ZZ3 holds a value; rows 1 and 4 are not in
  // the file and read as empty.
  EXPECT_EQ(Show(far.At(3, 1)), "text:far");
  EXPECT_EQ(Show(far.At(1, 1)), "empty");
  EXPECT_EQ(Show(far.At(4, 1)), "empty");
  // A hidden sheet reads like any other.
  EXPECT_EQ(Show(Range(book, "Hidden", "A1", "A1").At(1, 1)), "number:3");
}

INSTANTIATE_TEST_SUITE_P(Workbook, WrittenBy,
                         ::testing::Values("openpyxl_cells.xlsx", "libreoffice_cells.xlsx",
                                           "excel_cells.xlsx"));

// The workbooks the project's export writes (with libxlsxwriter) read back sheet by sheet.
TEST(Workbook, ReadsWhatTheExportWriterWrites) {
  // The process id keeps parallel runs from sharing one file.
  const auto file =
      std::filesystem::temp_directory_path() / ("veldra_export_" + std::to_string(getpid()) + ".xlsx");
  lxw_workbook* wb = workbook_new(file.c_str());
  lxw_format* date = workbook_add_format(wb);
  format_set_num_format(date, "d/mm/yyyy");
  const char* names[] = {"Information", "GHG", "Paddock 1"};
  for (int s = 0; s < 3; ++s) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, names[s]);
    worksheet_write_string(ws, 0, 0, names[s], nullptr);
    // Each sheet gets a different day, 1 to 3 January 1984, so a mix-up between sheets would show.
    lxw_datetime day = {1984, 1, 1 + s, 0, 0, 0};
    worksheet_write_datetime(ws, 1, 0, &day, date);
    worksheet_write_number(ws, 1, 1, 0.25 * (s + 1), nullptr);
    worksheet_write_boolean(ws, 1, 2, 1, nullptr);
    // The formula carries a stored result of 0.5*(s+1), and D2 must read as that value.
    worksheet_write_formula_num(ws, 1, 3, "=B2*2", nullptr, 0.5 * (s + 1));
    // libxlsxwriter counts rows and columns from 0, so (1000, 701) is ZZ1001 and (1, 0) is A2.
    worksheet_write_string(ws, 1000, 701, "last", nullptr);
  }
  // Closing is what writes the file to disk.
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

  TWorkbook book;
  ASSERT_TRUE(book.Open(file.string()).Ok());
  EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Information", "GHG", "Paddock 1"}));
  for (int s = 0; s < 3; ++s) {
    const TCellTable t = Range(book, names[s], "A1", "D2");
    EXPECT_EQ(Show(t.At(1, 1)), std::string("text:") + names[s]);
    EXPECT_EQ(t.At(2, 1).Kind, TCellKind::Date);
    EXPECT_EQ(t.At(2, 1).Value, EncodeDate(1984, 1, 1 + s));
    EXPECT_EQ(t.At(2, 2).Value, 0.25 * (s + 1));
    EXPECT_EQ(Show(t.At(2, 3)), "boolean:1");
    EXPECT_EQ(t.At(2, 4).Value, 0.5 * (s + 1));
    EXPECT_EQ(Show(Range(book, names[s], "ZZ1001", "ZZ1001").At(1, 1)), "text:last");
  }
  std::filesystem::remove(file);
}

TEST(Workbook, ExcelShapedPartsGiveCachedFormulaValuesRichTextAndEscapedCharacters) {
  TWorkbook book;
  ASSERT_TRUE(book.Open(kData + "/excel_cells.xlsx").Ok());
  // Columns F to H make up the table, so At(1, 3) is H1 and At(2, 2) is G2.
  const TCellTable t = Range(book, "Cells", "F1", "H2");
  EXPECT_EQ(Show(t.At(1, 1)), "empty");       // a styled cell without a value
  EXPECT_EQ(Show(t.At(1, 3)), "number:25");   // a formula's cached value
  EXPECT_EQ(Show(t.At(2, 1)), "text:Text!");  // a formula's cached text
  // The carriage return inside the text survives reading.
  EXPECT_EQ(Show(t.At(2, 2)), "text:two\rlines");
}

TEST(Workbook, The1904DateSystemShiftsDatesButNotNumbers) {
  TWorkbook book;
  ASSERT_TRUE(book.Open(kData + "/openpyxl_1904.xlsx").Ok());
  // In the 1904 system, date cells still map to the true calendar day, while plain numbers are
  // left as they are.
  EXPECT_TRUE(book.Date1904());
  const TCellTable t = Range(book, "Dates", "A1", "A2");
  EXPECT_EQ(t.At(1, 1).Kind, TCellKind::Date);
  EXPECT_EQ(t.At(1, 1).Value, EncodeDate(1984, 1, 1));
  EXPECT_EQ(Show(t.At(2, 1)), "number:5.5");
}

TEST(Workbook, ReadsTheDalbyWorkbookWhoseRelationshipTargetsAreAbsolute) {
  TWorkbook book;
  // This workbook's relationships part names its targets from the package root, with a leading
  // slash.
  ASSERT_TRUE(book.Open(kDalbyWorkbook).Ok());
  EXPECT_EQ(book.SheetNames(), std::vector<std::string>{"Site"});
  const TCellTable t = Range(book, "Site", "A1", "H2");
  EXPECT_EQ(Show(t.At(1, 1)), "text:Date");
  EXPECT_EQ(Show(t.At(1, 8)), "text:CO2 (ppm)");
  EXPECT_EQ(t.At(2, 1).Kind, TCellKind::Date);
  EXPECT_EQ(t.At(2, 1).Value, EncodeDate(1984, 1, 1));
  EXPECT_EQ(Show(t.At(2, 6)), "number:20.300000000000001");
  // The last row, and the sheet found without regard to case.
  const TCellTable last = Range(book, "SITE", "A6211", "B6211");
  EXPECT_EQ(last.At(1, 1).Value, EncodeDate(2000, 12, 31));
}

TEST(Workbook, EitherPairOfCornersNamesTheSameRange) {
  TWorkbook book;
  ASSERT_TRUE(book.Open(kDalbyWorkbook).Ok());
  // Both calls name B3 to C10; the second has the columns swapped.
  const TCellTable a = Range(book, "Site", "B3", "C10"), b = Range(book, "Site", "C3", "B10");
  ASSERT_EQ(a.Rows(), 8);
  ASSERT_EQ(b.Rows(), 8);
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 2; ++c) EXPECT_EQ(Show(a.At(r, c)), Show(b.At(r, c)));
}

TEST(Workbook, SeveralRangesReadInOnePassAreTheRangesReadOneByOne) {
  TWorkbook book;
  ASSERT_TRUE(book.Open(kData + "/libreoffice_cells.xlsx").Ok());
  TCellTable a, b, c;
  // The second request has crossed corners and the third lies far to the right, so the single pass
  // must put each cell into every table that covers it.
  const std::vector<TWorkbook::TRangeRequest> requests{
      {"A1", "C2", &a}, {"B2", "E1", &b}, {"ZZ3", "ZZ3", &c}};
  ASSERT_TRUE(book.ReadRanges("Cells", requests).Ok());
  for (const auto& r : requests) {
    const TCellTable alone = Range(book, "Cells", r.FirstCell, r.LastCell);
    ASSERT_EQ(r.Table->Rows(), alone.Rows());
    ASSERT_EQ(r.Table->Columns(), alone.Columns());
    for (int i = 1; i <= alone.Rows(); ++i)
      for (int j = 1; j <= alone.Columns(); ++j) EXPECT_EQ(Show(r.Table->At(i, j)), Show(alone.At(i, j)));
  }
  EXPECT_EQ(Show(b.At(2, 4)), "text:Ünïcødé ☀");  // a shared string in two ranges at once
  EXPECT_EQ(Show(a.At(1, 1)), "text:Text");
  // One bad range and none is read.
  TCellTable untouched = a;
  const std::vector<TWorkbook::TRangeRequest> bad{{"A1", "A1", &untouched}, {"A1", "B", &b}};
  EXPECT_EQ(book.ReadRanges("Cells", bad).Fault, TWorkbookFault::BadRange);
  EXPECT_EQ(untouched.Rows(), 2);
}

TEST(Workbook, ARangeThatCannotBeReadLeavesTheTableAsItWas) {
  TWorkbook book;
  ASSERT_TRUE(book.Open(kDalbyWorkbook).Ok());
  // t starts as the single cell A1, "Date", and every failed read below must leave it that way.
  TCellTable t = Range(book, "Site", "A1", "A1");
  struct Case {
    const char *sheet, *first, *last;
    TWorkbookFault fault;
  };
  // XFE is one column past XFD and 1048577 one row past the last, so both are bad names. ZZ1048576
  // is a valid range, but at 702 by 1048576 cells it is larger than a read will fill.
  for (const Case& c : {Case{"Climate", "A1", "A2", TWorkbookFault::NoSheet},
                        Case{"Site", "A0", "A2", TWorkbookFault::BadRange},
                        Case{"Site", "1A", "A2", TWorkbookFault::BadRange},
                        Case{"Site", "A1", "XFE1", TWorkbookFault::BadRange},
                        Case{"Site", "A1", "A1048577", TWorkbookFault::BadRange},
                        Case{"Site", "A1", "ZZ1048576", TWorkbookFault::TooLarge}}) {
    EXPECT_EQ(book.ReadRange(c.sheet, c.first, c.last, t).Fault, c.fault)
        << c.sheet << " " << c.first << ":" << c.last;
    EXPECT_EQ(Show(t.At(1, 1)), "text:Date");
  }
}

TEST(Workbook, FilesThatAreNotWorkbooksSaySoWithoutCrashing) {
  const std::string dalby = Slurp(kDalbyWorkbook);
  std::string badChecksum = testkit::ZipParts(testkit::WorkbookParts({{"Site", "<sheetData/>"}}), false);
  // XOR with 0x20 flips the case of one letter, which keeps the part's length but breaks its
  // checksum.
  badChecksum[badChecksum.find("<sheetData/>") + 3] ^= 0x20;  // stored, so the part's bytes are visible
  struct Case {
    std::string name, bytes;
    TWorkbookFault fault;
  };
  // Opening sorts failures into kinds: bytes that are no package at all, an older binary format, a
  // damaged package, or a package holding another kind of document.
  const std::vector<Case> cases = {
      {"empty", "", TWorkbookFault::NotAWorkbook},
      {"text", "Date,Rain\n1/01/1984,0\n", TWorkbookFault::NotAWorkbook},
      {"binary workbook", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'),
       TWorkbookFault::OldFormat},
      {"truncated", dalby.substr(0, dalby.size() / 2), TWorkbookFault::Damaged},
      {"zip of other files", testkit::ZipParts({{"notes.txt", "hello"}}), TWorkbookFault::NotAWorkbook},
      {"document, not workbook",
       testkit::ZipParts(
           {{"_rels/.rels", std::string("<Relationships><Relationship Id=\"r\" Type=\"") + testkit::kRelType +
                                "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
            {"word/document.xml", "<w:document xmlns:w=\"urn:w\"/>"}}),
       TWorkbookFault::NotAWorkbook},
      {"malformed workbook part",
       [] {
         // Half of the workbook part is cut away, leaving XML that cannot be parsed.
         auto parts = testkit::WorkbookParts({{"Site", "<sheetData/>"}});
         for (auto& p : parts)
           if (p.Name == "xl/workbook.xml") p.Content.resize(p.Content.size() / 2);
         return testkit::ZipParts(parts);
       }(),
       TWorkbookFault::Damaged},
      {"entity declarations",
       [] {
         // A DOCTYPE with entity declarations ahead of the workbook part makes that part count as
         // damaged.
         auto parts = testkit::WorkbookParts({{"Site", "<sheetData/>"}});
         for (auto& p : parts)
           if (p.Name == "xl/workbook.xml")
             p.Content =
                 "<!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>" + p.Content;
         return testkit::ZipParts(parts);
       }(),
       TWorkbookFault::Damaged},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenBytes(c.bytes), c.fault) << c.name;

  TWorkbook book;
  // A path that does not exist fails as CannotOpen, not as NotAWorkbook.
  EXPECT_EQ(book.Open(kData + "/no such file.xlsx").Fault, TWorkbookFault::CannotOpen);
  // A part that fails its checksum is found when it is read.
  ASSERT_TRUE(book.OpenBuffer(badChecksum).Ok());
  TCellTable t;
  EXPECT_EQ(book.ReadRange("Site", "A1", "A1", t).Fault, TWorkbookFault::Damaged);
}

TEST(Workbook, APartThatInflatesPastItsCapIsRefused) {
  // 66 MB of blanks deflate to well under 1 MB; a part other than a sheet may inflate to 64 MB.
  auto parts = testkit::WorkbookParts({{"Site", "<sheetData/>"}});
  for (auto& p : parts)
    if (p.Name == "xl/styles.xml") p.Content.insert(p.Content.find("<cellXfs"), std::string(66 << 20, ' '));
  const std::string bomb = testkit::ZipParts(parts);
  // The package stays under 1 MiB, so the refusal comes from the inflated size and not from the
  // file size.
  EXPECT_LT(bomb.size(), 1u << 20);
  EXPECT_EQ(OpenBytes(bomb), TWorkbookFault::TooLarge);

  // The same for a sheet, at a smaller cap.
  TWorkbookLimits limits;
  // The sheet cap is lowered to 1 MiB so that a 2 MiB sheet is enough to exceed it. Opening still
  // succeeds because a sheet is inflated only when it is read.
  limits.MaxSheetPartBytes = 1 << 20;
  TWorkbook book(limits);
  ASSERT_TRUE(book.OpenBuffer(testkit::MakeWorkbook(
                                  {{"Site", "<sheetData>" + std::string(2 << 20, ' ') + "</sheetData>"}}))
                  .Ok());
  TCellTable t;
  EXPECT_EQ(book.ReadRange("Site", "A1", "A1", t).Fault, TWorkbookFault::TooLarge);
}

TEST(Workbook, EndlessNestingOrAnEndlessTagIsRefusedWithoutFillingMemory) {
  std::string nested = "<sheetData>";
  // This adds 100,000 elements that are never closed.
  for (int i = 0; i < 100000; ++i) nested += "<a>";
  // A single attribute value of 20 MiB means the tag never ends within the default limits.
  std::string endless = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"" + std::string(20 << 20, 'x') + "\"/>";
  struct Case {
    std::string name, sheetData;
    TWorkbookFault fault;
  };
  // Deep nesting counts as damage, while an overlong tag counts as too large.
  for (const Case& c : {Case{"nesting", nested, TWorkbookFault::Damaged},
                        Case{"one tag", endless, TWorkbookFault::TooLarge}}) {
    TWorkbook book;
    ASSERT_TRUE(book.OpenBuffer(testkit::MakeWorkbook({{"S", c.sheetData}})).Ok()) << c.name;
    TCellTable t;
    EXPECT_EQ(book.ReadRange("S", "A1", "A1", t).Fault, c.fault) << c.name;
  }
}

TEST(Workbook, AMillionRowSheetIsStreamedAndStopsAtTheRangesLastRow) {
  std::string data = "<sheetData>";
  // Room for all the rows is reserved up front, so the string is not grown again and again.
  data.reserve(40u << 20);
  for (int r = 1; r <= kSheetMaxRows; ++r) {
    const std::string n = std::to_string(r);
    data += "<row r=\"" + n + "\"><c r=\"B" + n + "\"><v>" + n + "</v></c></row>";
  }
  data += "</sheetData>";
  // The part is stored without compression, so its size in the package equals the sheet's size,
  // far above the 1 MiB cap used below.
  const std::string bytes = testkit::ZipParts(testkit::WorkbookParts({{"Big", data}}), false);
  // A cap below the sheet's size shows the read of the first rows stops early.
  TWorkbookLimits limits;
  limits.MaxSheetPartBytes = 1 << 20;
  TWorkbook capped(limits);
  ASSERT_TRUE(capped.OpenBuffer(bytes).Ok());
  // Rows 1 to 1000 lie early in the part, so the read stops at the range's last row before it
  // reaches the cap.
  const TCellTable first = Range(capped, "Big", "A1", "B1000");
  EXPECT_EQ(Show(first.At(1000, 2)), "number:1000");
  TCellTable t;
  // The last row lies past the first 1 MiB, so the same cap now stops the read.
  EXPECT_EQ(capped.ReadRange("Big", "B1048576", "B1048576", t).Fault, TWorkbookFault::TooLarge);

  TWorkbook book;
  ASSERT_TRUE(book.OpenBuffer(bytes).Ok());
  // Without the lowered cap, the sheet is read through to row 1048576.
  EXPECT_EQ(Show(Range(book, "Big", "B1048575", "B1048576").At(2, 1)), "number:1048576");
}

TEST(Workbook, CellsAndRowsOutOfOrderOrOutOfBoundsAreDamage) {
  // In order, the cases are: rows going backwards, cells going backwards, a cell whose row differs
  // from its row element, a row past the last row, a row number too long for any integer, a column
  // past XFD, and a cell outside any row.
  for (const std::string& data : {
           std::string("<sheetData><row r=\"2\"/><row r=\"1\"/></sheetData>"),
           std::string("<sheetData><row r=\"1\"><c r=\"B1\"/><c r=\"A1\"/></row></sheetData>"),
           std::string("<sheetData><row r=\"1\"><c r=\"A2\"/></row></sheetData>"),
           std::string("<sheetData><row r=\"1048577\"/></sheetData>"),
           std::string("<sheetData><row r=\"99999999999999999999\"/></sheetData>"),
           std::string("<sheetData><row r=\"1\"><c r=\"XFE1\"/></row></sheetData>"),
           std::string("<sheetData><c r=\"A1\"/></sheetData>"),
       }) {
    TWorkbook book;
    ASSERT_TRUE(book.OpenBuffer(testkit::MakeWorkbook({{"S", data}})).Ok());
    TCellTable t;
    EXPECT_EQ(book.ReadRange("S", "A1", "C3", t).Fault, TWorkbookFault::Damaged) << data;
  }
}

TEST(Workbook, CellsWithoutNamesFollowTheCellBefore) {
  TWorkbook book;
  // A row without r follows the row before it, starting at 1, and a cell without r takes the next
  // column. So row 1's cells are A1 and B1, and the unnamed cell after C2 is D2.
  ASSERT_TRUE(
      book.OpenBuffer(testkit::MakeWorkbook({{"S",
                                              "<sheetData><row><c><v>1</v></c><c><v>2</v></c></row><row>"
                                              "<c r=\"C2\"><v>3</v></c><c><v>4</v></c></row></sheetData>"}}))
          .Ok());
  const TCellTable t = Range(book, "S", "A1", "D2");
  EXPECT_EQ(Show(t.At(1, 2)), "number:2");
  EXPECT_EQ(Show(t.At(2, 4)), "number:4");
}

TEST(Workbook, UnreadableValuesBecomeErrorCells) {
  // Each cell probes one case. A1 is not a number, B1 is a boolean other than 0 or 1, C1 names
  // shared string 7 when there are only two, E1 is 30 February, G1 has an unknown type and H1
  // overflows a double. D1 and F1 are valid.
  auto parts = testkit::WorkbookParts(
      {{"S",
        "<sheetData><row r=\"1\"><c r=\"A1\"><v>1.5x</v></c><c r=\"B1\" t=\"b\"><v>2</v></c>"
        "<c r=\"C1\" t=\"s\"><v>7</v></c><c r=\"D1\" t=\"s\"><v>1</v></c><c r=\"E1\" t=\"d\">"
        "<v>2024-02-30</v></c><c r=\"F1\" t=\"d\"><v>2024-02-29T18:00:00Z</v></c>"
        "<c r=\"G1\" t=\"zz\"><v>1</v></c><c r=\"H1\"><v>1e999</v></c></row></sheetData>"}});
  // Shared strings need both their own part and a relationship from the workbook; the relationship
  // is added next.
  parts.push_back({"xl/sharedStrings.xml", std::string("<sst ") + testkit::kMainNs +
                                               "><si><t>zero</t></si><si><t>one</t></si></sst>"});
  for (auto& p : parts)
    if (p.Name == "xl/_rels/workbook.xml.rels")
      p.Content.insert(p.Content.find("</Relationships>"),
                       std::string("<Relationship Id=\"s\" Type=\"") + testkit::kRelType +
                           "sharedStrings\" Target=\"sharedStrings.xml\"/>");
  TWorkbook book;
  ASSERT_TRUE(book.OpenBuffer(testkit::ZipParts(parts)).Ok());
  const TCellTable t = Range(book, "S", "A1", "H1");
  // F1, 29 February 2024 at 18:00, reads as that day number plus 0.75.
  const std::vector<std::string> expected = {"error:#VALUE!", "error:#VALUE!", "error:#VALUE!",
                                             "text:one",      "error:#VALUE!", "date:45351.75",
                                             "error:#VALUE!", "error:#VALUE!"};
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(Show(t.At(1, c)), expected[static_cast<std::size_t>(c - 1)]) << c;
}

TEST(Workbook, RelationshipTargetsResolveFromTheirPartsFolder) {
  struct Case {
    std::string target, part;
    bool readable;
  };
  // Percent escapes are decoded, "." and ".." are resolved from the xl folder, and a leading slash
  // starts at the package root. Climbing above the root makes the workbook fail to open.
  for (const Case& c : {Case{"my%20sheets/sheet%201.xml", "xl/my sheets/sheet 1.xml", true},
                        Case{"../xl/./ws/s.xml", "xl/ws/s.xml", true},
                        Case{"/xl/abs/s.xml", "xl/abs/s.xml", true}, Case{"../../s.xml", "s.xml", false}}) {
    auto parts =
        testkit::WorkbookParts({{"S", "<sheetData><row r=\"1\"><c r=\"A1\"><v>9</v></c></row></sheetData>"}});
    for (auto& p : parts) {
      // The sheet part is renamed, and the workbook's relationship is rewritten to point at it
      // through the new target.
      if (p.Name == "xl/worksheets/sheet1.xml") p.Name = c.part;
      if (p.Name == "xl/_rels/workbook.xml.rels") {
        const std::size_t at = p.Content.find("worksheets/sheet1.xml");
        p.Content.replace(at, std::string("worksheets/sheet1.xml").size(), c.target);
      }
    }
    TWorkbook book;
    const TWorkbookStatus status = book.OpenBuffer(testkit::ZipParts(parts));
    EXPECT_EQ(status.Ok(), c.readable) << c.target;
    if (status.Ok()) {
      EXPECT_EQ(Show(Range(book, "S", "A1", "A1").At(1, 1)), "number:9") << c.target;
    }
  }
}

TEST(Workbook, DateFormatsAreToldFromOtherNumberFormats) {
  // Elapsed hours in [h] and a locale prefix still count as dates. A d inside quotes, an escaped
  // m, a colour tag, padding codes and the text format do not.
  for (const auto& [code, isDate] : std::vector<std::pair<std::string, bool>>{{"d/mm/yyyy", true},
                                                                              {"yyyy-mm-dd h:mm:ss", true},
                                                                              {"[h]:mm", true},
                                                                              {"[$-409]h:mm AM/PM;@", true},
                                                                              {"mmm-yy", true},
                                                                              {"General", false},
                                                                              {"0.00", false},
                                                                              {"0.0E+00", false},
                                                                              {"\"day\" 0", false},
                                                                              {"#,##0\\ \\m", false},
                                                                              {"[Red]0.00", false},
                                                                              {"_(* #,##0_)", false},
                                                                              {"@", false}}) {
    EXPECT_EQ(IsDateFormatCode(code), isDate) << code;
  }
  // Of the built-in format ids below 200, only 14 to 22 and 45 to 47 are dates.
  for (int id = 0; id < 200; ++id)
    EXPECT_EQ(IsBuiltInDateFormat(id), (id >= 14 && id <= 22) || (id >= 45 && id <= 47)) << id;
}

TEST(Workbook, SpreadsheetDayNumbersBecomeTheDatesTheSpreadsheetShows) {
  struct Case {
    double serial;
    bool date1904, isDate;
    TDateTime date;
  };
  // Day 60 is the 29 February 1900 that spreadsheets count although that year had none; it maps to
  // 1 March, as 61 does, while 59 stays 28 February. In the 1904 system, day 0 is 1 January 1904.
  // 2958465 is 31 December 9999, the last accepted day; beyond it, or below zero, the call fails.
  for (const Case& c :
       {Case{1, false, true, EncodeDate(1900, 1, 1)}, Case{59, false, true, EncodeDate(1900, 2, 28)},
        Case{60, false, true, EncodeDate(1900, 3, 1)}, Case{61, false, true, EncodeDate(1900, 3, 1)},
        Case{30682, false, true, EncodeDate(1984, 1, 1)}, Case{0.25, false, true, 0.25},
        Case{0, true, true, EncodeDate(1904, 1, 1)}, Case{28855, true, true, EncodeDate(1983, 1, 1)},
        Case{2958465, false, true, EncodeDate(9999, 12, 31)}, Case{2958466, false, false, 0},
        Case{-1, false, false, 0}}) {
    // Preset to a value no case expects; it is compared only when the call succeeds.
    TDateTime d = -99;
    EXPECT_EQ(SpreadsheetDate(c.serial, c.date1904, d), c.isDate) << c.serial;
    if (c.isDate) {
      EXPECT_EQ(d, c.date) << c.serial;
    }
  }
}

TEST(CellNames, ColumnNamesRunFromAToZZAndReadBack) {
  EXPECT_EQ(ColumnName(1), "A");
  EXPECT_EQ(ColumnName(26), "Z");
  EXPECT_EQ(ColumnName(27), "AA");
  // 53 is 2*26 + 1, so its name is BA.
  EXPECT_EQ(ColumnName(53), "BA");
  EXPECT_EQ(ColumnName(702), "ZZ");
  // Names exist only for columns 1 to 702, A to ZZ.
  EXPECT_EQ(ColumnName(0), "");
  EXPECT_EQ(ColumnName(703), "");
  for (int c = 1; c <= kColumnNameCount; ++c) EXPECT_EQ(ColumnNumber(ColumnName(c)), c);
  // ColumnNumber reaches further, up to XFD, and ignores letter case.
  EXPECT_EQ(ColumnNumber("xfd"), kSheetMaxColumns);
  for (const char* bad : {"", "XFE", "AAAA", "A1", "-"}) EXPECT_EQ(ColumnNumber(bad), 0) << bad;
  // CellName takes the row first, then the column.
  EXPECT_EQ(CellName(1234, 6), "F1234");
  TCellAddress cell;
  ASSERT_TRUE(ParseCellName("zz1048576", cell));
  EXPECT_EQ(cell.Row, kSheetMaxRows);
  EXPECT_EQ(cell.Column, 702);
  // A cell name must have both a column and a row. The row may have no leading zero, no sign and
  // no $, there may be no trailing space, and the row must be within the row limit.
  for (const char* bad : {"A", "1", "A01", "A1 ", "A-1", "$A$1", "A99999999"})
    EXPECT_FALSE(ParseCellName(bad, cell)) << bad;
}

}  // namespace
}  // namespace veldra
