/*
 * Checks that ReadExcelClimate turns a worksheet into a TClimate record. A real workbook is
 * compared with the SILO text file of the same site, and small workbooks are built in memory with
 * the workbook test kit. ClimateSheet lays out the default columns. Read wraps a sheet in a
 * one-sheet workbook named Site and returns the result code with the TExcelClimateReadInfo, whose
 * Fault, Cell and Cut fields the tests inspect. The cases cover how dates bound the record, the
 * cuts after 2099 and at 150 years, unit and constant options, custom column mappings, and that a
 * failed read keeps the record it had.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WorkbookTestKit.hpp"
#include "climate/SiloFile.hpp"
#include "files/ExcelClimate.hpp"
#include "messages/Messages.hpp"
#include "model/EvDates.hpp"

namespace veldra {
namespace {

const std::string kDalbyWorkbook = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000.xlsx";
const std::string kDalbySilo = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000_silo.txt";

// A worksheet "Site" in the default column layout: a header row, then one row a day from start.
testkit::TSheet ClimateSheet(TDateTime start, int days, int firstRow = 2) {
  testkit::TSheet sheet;
  // The header text goes in column 1 of the row above the first data row.
  sheet.String(firstRow - 1, 1, "Date");
  for (int i = 0; i < days; ++i) {
    const int row = firstRow + i;
    sheet.Date(row, 1, start + i);
    // Rain cycles through 1 to 7, so row offset i has 1 + i % 7; offset 3 gives 4, which the units
    // test reads back.
    sheet.Number(row, 2, 1.0 + i % 7);  // rain
    sheet.Number(row, 3, 8.5);          // Tmin
    sheet.Number(row, 4, 21.0);         // Tmax
    sheet.Number(row, 5, 15.0);         // radiation
    // The units test overwrites this column with a value in hPa or kPa.
    sheet.Number(row, 6, 12.0);         // vapour pressure
    sheet.Number(row, 7, 3.0);          // wind
    sheet.Number(row, 8, 400.0);        // CO2
  }
  return sheet;
}

// The result code and the read info of one ReadExcelClimate call.
struct TRead {
  int Result;
  TExcelClimateReadInfo Info;
};

TRead Read(TClimate& climate, const testkit::TSheet& sheet, const TClimateFileParamsExcel& params = {}) {
  TWorkbook book;
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(book.OpenBuffer(testkit::MakeWorkbook({{"Site", sheet.SheetData()}})).Ok());
  TRead r;
  // Info is filled through the pointer, so Fault, Cell and Cut are there for failures as well as
  // successes.
  r.Result = ReadExcelClimate(climate, book, params, &r.Info);
  return r;
}

TEST(ExcelClimate, DalbyFromTheWorkbookIsDalbyFromTheSiloFile) {
  auto silo = std::make_unique<TClimate>();
  ASSERT_EQ(ReadSILOFile(*silo, kDalbySilo), kSiloLoaded);
  auto excel = std::make_unique<TClimate>();
  // The site comes from the Location page for Excel files; give it the SILO file's.
  TClimateParams p = excel->Params();
  p.lat = silo->Params().lat;
  p.elevation = silo->Params().elevation;
  excel->SetParams(p);
  TWorkbook book;
  ASSERT_TRUE(book.Open(kDalbyWorkbook).Ok());
  TExcelClimateReadInfo info;
  // The full code kExcelLoaded is expected here, unlike the 20-day sheets below, which give
  // kExcelLoadedNoSummary; GoodSummary is checked below.
  ASSERT_EQ(ReadExcelClimate(*excel, book, TClimateFileParamsExcel{}, &info), kExcelLoaded) << info.Fault;
  EXPECT_TRUE(info.Cut.empty());

  EXPECT_EQ(excel->Dates().dt_start, silo->Dates().dt_start);
  EXPECT_EQ(excel->Dates().dt_end, silo->Dates().dt_end);
  EXPECT_EQ(excel->Dates().yr_start, silo->Dates().yr_start);
  EXPECT_EQ(excel->Dates().yr_end, silo->Dates().yr_end);
  // The loop below walks each of the days in both records by its offset from dt_start.
  ASSERT_EQ(excel->NoDays(), 6210);
  // Both files hold the same one-decimal values, read in double and converted alike, so the
  // days agree exactly, and so does everything derived from them.
  int differing = 0;
  for (int i = 0; i < silo->NoDays(); ++i) {
    silo->SetToday(silo->Dates().dt_start + i);
    excel->SetToday(excel->Dates().dt_start + i);
    const bool same = excel->Rain() == silo->Rain() && excel->RS() == silo->RS() &&
                      excel->Tmn() == silo->Tmn() && excel->Tmx() == silo->Tmx() &&
                      excel->VP() == silo->VP() && excel->WS() == silo->WS() && excel->CO2() == silo->CO2() &&
                      excel->FAO56() == silo->FAO56();
    // Names at most the first three differing days; the count covers the rest.
    if (!same && ++differing <= 3) ADD_FAILURE() << "day " << i + 1 << " differs";
  }
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(excel->Summary().GoodSummary);
  EXPECT_EQ(excel->Summary().yrRainStats, silo->Summary().yrRainStats);
  EXPECT_EQ(excel->Summary().yrRain, silo->Summary().yrRain);
}

TEST(ExcelClimate, DatesDecideTheRecord) {
  const TDateTime d1990 = EncodeDate(1990, 1, 1);
  struct Case {
    std::string name;
    testkit::TSheet sheet;
    int result;
    TDateTime start, end;
    // The expected message id from msg; empty when the read succeeds.
    std::string_view fault;
    // The fault's cell in A1 form; empty when no cell is named.
    std::string cell;
  };
  // Data starts in row 2, so row 12 is offset 10. Writing offset 11 there skips a day, and offset
  // 9 repeats one; both faults are placed at A12. A 30-day sheet that starts 12 days before 1901
  // keeps only its last 18 days.
  const std::vector<Case> cases = {
      {"header row, dates from row 2",
       ClimateSheet(d1990, 20),
       kExcelLoadedNoSummary,
       d1990,
       d1990 + 19,
       {},
       ""},
      {"one missing day", ClimateSheet(d1990, 20).Date(12, 1, d1990 + 11), kExcelNoDates, 0, 0,
       msg::kExcelDateSequence, "A12"},
      {"a repeated day", ClimateSheet(d1990, 20).Date(12, 1, d1990 + 9), kExcelNoDates, 0, 0,
       msg::kExcelDateSequence, "A12"},
      // Dates before 1901 are passed over; the record starts on the first day of 1901.
      {"dates from 1900",
       ClimateSheet(EncodeDate(1900, 12, 20), 30),
       kExcelLoadedNoSummary,
       EncodeDate(1901, 1, 1),
       EncodeDate(1901, 1, 18),
       {},
       ""},
      // The first text cell below the dates ends them.
      {"a note below the dates",
       ClimateSheet(d1990, 20).String(15, 1, "end"),
       kExcelLoadedNoSummary,
       d1990,
       d1990 + 12,
       {},
       ""},
      {"no dates", testkit::TSheet().Number(1, 1, 30000).String(2, 1, "1/01/1990"), kExcelNoDates, 0, 0,
       msg::kExcelNoStartDate, ""},
      {"first date after row 1000", ClimateSheet(d1990, 5, 1001), kExcelNoDates, 0, 0, msg::kExcelNoStartDate,
       ""},
      {"a single day", ClimateSheet(d1990, 1), kExcelNoDates, 0, 0, msg::kExcelTooFewDates, "A2"},
      {"an empty value", ClimateSheet(d1990, 20).Put(9, 3, "", ""), kExcelBadValue, 0, 0,
       msg::kExcelEmptyValue, "C9"},
      {"a text value", ClimateSheet(d1990, 20).String(9, 5, "n/a"), kExcelBadValue, 0, 0,
       msg::kExcelNotANumber, "E9"},
      {"a number typed as text",
       ClimateSheet(d1990, 20).String(9, 5, " 15,5 "),
       kExcelLoadedNoSummary,
       d1990,
       d1990 + 19,
       {},
       ""},
  };
  // A note in row 15 ends the dates after 13 rows, so the record ends 12 days after its start.
  // When the first date is in row 1001, no start date is found. A number stored as text with
  // spaces and a comma decimal is still read.
  for (const Case& c : cases) {
    auto climate = std::make_unique<TClimate>();
    const TRead r = Read(*climate, c.sheet);
    EXPECT_EQ(r.Result, c.result) << c.name;
    EXPECT_EQ(r.Info.Fault, c.fault) << c.name;
    EXPECT_EQ(r.Info.Cell, c.cell) << c.name;
    // Codes at or below kExcelLoadedNoSummary count as loaded, so the dates are checked; any
    // higher code must leave the record unset.
    if (c.result <= kExcelLoadedNoSummary) {
      EXPECT_EQ(climate->Dates().dt_start, c.start) << c.name;
      EXPECT_EQ(climate->Dates().dt_end, c.end) << c.name;
    } else {
      EXPECT_FALSE(climate->ClimateSet()) << c.name;
    }
  }
}

TEST(ExcelClimate, DatesPast2099AreCutAndSaidToBe) {
  auto climate = std::make_unique<TClimate>();
  // Of the 62 days, only those through 2099 are kept. CutFrom is the first day dropped, and the
  // result code stays a success.
  const TRead r = Read(*climate, ClimateSheet(EncodeDate(2099, 12, 1), 62));
  ASSERT_EQ(r.Result, kExcelLoadedNoSummary);
  EXPECT_EQ(climate->Dates().dt_end, EncodeDate(2099, 12, 31));
  EXPECT_EQ(r.Info.Cut, msg::kRecordCutAfter2099);
  EXPECT_EQ(r.Info.CutFrom, EncodeDate(2100, 1, 1));
}

TEST(ExcelClimate, ASheetIsReadForAtMost150Years) {
  const TDateTime start = EncodeDate(1901, 1, 1);
  // Days through the end of 2051, 151 years from 1901; the read keeps 150, ending with 2050.
  const int days = static_cast<int>(EncodeDate(2052, 1, 1) - start);
  auto climate = std::make_unique<TClimate>();
  const TRead r = Read(*climate, ClimateSheet(start, days));
  // The 150-year cut still gives kExcelLoaded; the cut is reported only in Info.
  ASSERT_EQ(r.Result, kExcelLoaded) << r.Info.Fault;
  EXPECT_EQ(climate->Dates().dt_end, EncodeDate(2050, 12, 31));
  EXPECT_EQ(r.Info.Cut, msg::kRecordCut150Years);
  EXPECT_EQ(r.Info.CutFrom, EncodeDate(2051, 1, 1));
  EXPECT_EQ(climate->Dates().yr_end, 2050);
}

TEST(ExcelClimate, UnitsAndTheConstantWindAndCO2Options) {
  const TDateTime start = EncodeDate(1990, 1, 1);
  struct Case {
    std::string name;
    bool kPa, windConst, co2Const;
    double vp;
    int result;
    float vpPa, wind, co2;
  };
  // With WS_const and CO2_const set, the sheet's wind 3 and CO2 400 are replaced by 2 and 380.
  // Vapour pressure is taken as hPa unless vp_kPa is set, so 15 hPa and 1.5 kPa both give 1500 Pa.
  for (const Case& c : {Case{"hPa", false, true, true, 15.0, kExcelLoadedNoSummary, 1500.0f, 2.0f, 380.0f},
                        Case{"kPa", true, true, true, 1.5, kExcelLoadedNoSummary, 1500.0f, 2.0f, 380.0f},
                        Case{"wind and CO2 from the sheet", false, false, false, 15.0, kExcelLoadedNoSummary,
                             1500.0f, 3.0f, 400.0f},
                        Case{"text in the wind column while it is constant", false, true, true, 15.0,
                             kExcelLoadedNoSummary, 1500.0f, 2.0f, 380.0f},
                        Case{"text in the wind column while it is read", false, false, true, 15.0,
                             kExcelBadValue, 0, 0, 0}}) {
    testkit::TSheet sheet = ClimateSheet(start, 20);
    for (int row = 2; row <= 21; ++row) sheet.Number(row, 6, c.vp);
    // Text in the wind column at row 5 is ignored while wind is constant, and reported at G5 as a
    // bad value when wind is read.
    if (c.name.find("text") != std::string::npos) sheet.String(5, 7, "calm");
    auto climate = std::make_unique<TClimate>();
    TClimateParams p = climate->Params();
    p.WS_const = c.windConst;
    p.CO2_const = c.co2Const;
    climate->SetParams(p);
    TClimateFileParamsExcel mapping;
    mapping.vp_kPa = c.kPa;
    const TRead r = Read(*climate, sheet, mapping);
    ASSERT_EQ(r.Result, c.result) << c.name;
    if (r.Result == kExcelBadValue) {
      EXPECT_EQ(r.Info.Cell, "G5") << c.name;
      continue;
    }
    // Offset 3 has rain 1 + 3 % 7 = 4; the sheet's radiation of 15 comes back as 15e6.
    climate->SetToday(start + 3);
    EXPECT_EQ(climate->VP(), c.vpPa) << c.name;
    EXPECT_EQ(climate->WS(), c.wind) << c.name;
    EXPECT_EQ(climate->CO2(), c.co2) << c.name;
    EXPECT_EQ(climate->RS(), 15e6f) << c.name;
    EXPECT_EQ(climate->Rain(), 4.0f) << c.name;
  }
}

TEST(ExcelClimate, AMappingElsewhereReadsItsOwnColumns) {
  // The date in column C and the values in columns AA to AE of a sheet named "Weather".
  testkit::TSheet sheet;
  const TDateTime start = EncodeDate(2001, 3, 1);
  for (int i = 0; i < 10; ++i) {
    sheet.Date(3 + i, 3, start + i);
    // Column k of AA to AE holds 10(k+1) + i. Offset 4 gives rain 14, Tmn 24, Tmx 34 and radiation
    // 44, read as 44e6, and vapour pressure 54 hPa, read as 5400 Pa.
    for (int k = 0; k < 5; ++k) sheet.Number(3 + i, 27 + k, 10.0 * (k + 1) + i);
  }
  TWorkbook book;
  // A first sheet named Other shows the worksheet is found by name, not by position.
  ASSERT_TRUE(
      book.OpenBuffer(testkit::MakeWorkbook({{"Other", "<sheetData/>"}, {"Weather", sheet.SheetData()}}))
          .Ok());
  TClimateFileParamsExcel m;
  m.ClimateWS = "Weather";
  m.col_dt = 3;
  m.col_rain = 27;
  m.col_Tmn = 28;
  m.col_Tmx = 29;
  m.col_RS = 30;
  m.col_VP = 31;
  auto climate = std::make_unique<TClimate>();
  ASSERT_EQ(ReadExcelClimate(*climate, book, m), kExcelLoadedNoSummary);
  climate->SetToday(start + 4);
  EXPECT_EQ(climate->Rain(), 14.0f);
  EXPECT_EQ(climate->Tmn(), 24.0f);
  EXPECT_EQ(climate->Tmx(), 34.0f);
  EXPECT_EQ(climate->RS(), 44e6f);
  EXPECT_EQ(climate->VP(), 5400.0f);
}

TEST(ExcelClimate, AFailedReadLeavesTheRecordAsItWas) {
  auto climate = std::make_unique<TClimate>();
  const TDateTime start = EncodeDate(1990, 1, 1);
  // A good first read sets the record that every failing case below must keep.
  ASSERT_EQ(Read(*climate, ClimateSheet(start, 20)).Result, kExcelLoadedNoSummary);
  climate->SetToday(start);
  const float rain = climate->Rain();

  TClimateFileParamsExcel elsewhere;
  elsewhere.ClimateWS = "Weather";
  TClimateFileParamsExcel badColumn;
  // 26 + 26·26 = 702 is ZZ, so column 703 lies past it, and the read fails with a bad value.
  badColumn.col_VP = 703;
  struct Case {
    std::string name;
    testkit::TSheet sheet;
    TClimateFileParamsExcel mapping;
    int result;
  };
  for (const Case& c : {Case{"no such worksheet", ClimateSheet(start, 30), elsewhere, kExcelNoWorksheet},
                        Case{"a column past ZZ", ClimateSheet(start, 30), badColumn, kExcelBadValue},
                        Case{"a gap", ClimateSheet(start + 5, 30).Date(20, 1, start), {}, kExcelNoDates},
                        Case{"a value missing on the last day",
                             ClimateSheet(start + 5, 30).Put(31, 4, "", ""),
                             {},
                             kExcelBadValue}}) {
    const TRead r = Read(*climate, c.sheet, c.mapping);
    EXPECT_EQ(r.Result, c.result) << c.name;
    // Each failure must leave the 20-day record and its first day's rain as they were.
    EXPECT_EQ(climate->Dates().dt_start, start) << c.name;
    EXPECT_EQ(climate->Dates().dt_end, start + 19) << c.name;
    climate->SetToday(start);
    EXPECT_EQ(climate->Rain(), rain) << c.name;
  }
}

TEST(ExcelClimate, ADamagedSheetIsAReadErrorNotAMissingSheet) {
  TWorkbook book;
  ASSERT_TRUE(
      book.OpenBuffer(testkit::MakeWorkbook({{"Site", "<sheetData><row r=\"2\"/><row r=\"1\"/>"}})).Ok());
  auto climate = std::make_unique<TClimate>();
  TExcelClimateReadInfo info;
  EXPECT_EQ(ReadExcelClimate(*climate, book, TClimateFileParamsExcel{}, &info), kExcelBadValue);
  EXPECT_EQ(info.Fault, msg::kExcelUnreadable);
  EXPECT_EQ(info.Workbook.Fault, TWorkbookFault::Damaged);
}

}  // namespace
}  // namespace veldra
