#include "files/ExcelClimate.hpp"

#include <cmath>
#include <new>
#include <vector>

#include "climate/TextInput.hpp"
#include "messages/Messages.hpp"
#include "model/EvDates.hpp"

namespace veldra {

namespace {

constexpr int kStartSearchRows = 1000;  // the first date must lie in these rows
constexpr int kScanRows = 54900;        // rows of dates read from the first date on
constexpr int kMaxYears = 150;

// One climate quantity read from its column, in the record's units.
struct TQuantity {
  int Column;
  double Factor;
  void (TClimate::*Set)(float);
  std::vector<float> Values;
};

// Whole days: a date cell may carry a time of day.
TDateTime Day(const TCell& cell) { return std::floor(cell.Value); }

bool IsDateFrom1901(const TCell& cell) {
  return cell.Kind == TCellKind::Date && Day(cell) >= EncodeDate(1901, 1, 1);
}

// A number, or a text that reads as one (numbers typed into text cells, or pasted as text).
bool NumberOf(const TCell& cell, double& value) {
  if (cell.Kind == TCellKind::Number) {
    value = cell.Value;
    return true;
  }
  if (cell.Kind != TCellKind::Text) return false;
  return ParseDecimal(TrimBlanks(cell.Text), value);
}

class TExcelClimateReader {
 public:
  TExcelClimateReader(const TWorkbook& workbook, const TClimateFileParamsExcel& params,
                      TExcelClimateReadInfo& info)
      : FWorkbook(workbook), FParams(params), FInfo(info) {}

  int Read(TClimate& climate) {
    const TClimateParams& cp = climate.Params();
    std::vector<TQuantity> quantities{
        {FParams.col_rain, 1.0, &TClimate::SetRain, {}},
        {FParams.col_RS, 1e6, &TClimate::SetRS, {}},  // MJ/m2 -> J/m2
        {FParams.col_Tmn, 1.0, &TClimate::SetTmn, {}},
        {FParams.col_Tmx, 1.0, &TClimate::SetTmx, {}},
        {FParams.col_VP, FParams.vp_kPa ? 1000.0 : 100.0, &TClimate::SetVP, {}},  // kPa or hPa -> Pa
    };
    if (!cp.WS_const) quantities.push_back({FParams.col_WS, 1.0, &TClimate::SetWS, {}});
    if (!cp.CO2_const) quantities.push_back({FParams.col_CO2, 1.0, &TClimate::SetCO2, {}});
    if (!ValidColumn(FParams.col_dt)) return Fail(kExcelBadValue, msg::kExcelBadColumn);
    for (const TQuantity& q : quantities)
      if (!ValidColumn(q.Column)) return Fail(kExcelBadValue, msg::kExcelBadColumn);

    if (const int result = FindDates(); result != kExcelLoaded) return result;
    for (TQuantity& q : quantities)
      if (const int result = ReadValues(q); result != kExcelLoaded) return result;

    TClimateDates dates;
    dates.dt_start = FStart;
    dates.dt_end = FStart + (FDays - 1);
    climate.SetDates(dates);
    for (int j = 0; j < FDays; ++j) {
      climate.SetToday(FStart + j);
      for (const TQuantity& q : quantities) (climate.*q.Set)(q.Values[static_cast<std::size_t>(j)]);
    }
    climate.Init();
    climate.CalcSummary();
    return climate.Summary().GoodSummary ? kExcelLoaded : kExcelLoadedNoSummary;
  }

 private:
  static bool ValidColumn(int column) { return column >= 1 && column <= kColumnNameCount; }

  int Fail(int result, std::string_view fault, int row = 0, int column = 0) {
    FInfo.Fault = fault;
    FInfo.Cell = row > 0 ? CellName(row, column) : std::string();
    return result;
  }

  // Rows first..last of one column; false (with the result in result) when the sheet cannot be read.
  bool ReadColumn(int column, int first, int last, TCellTable& cells, int& result) {
    const std::string name = ColumnName(column);
    const TWorkbookStatus status = FWorkbook.ReadRange(FParams.ClimateWS, name + std::to_string(first),
                                                       name + std::to_string(last), cells);
    if (status.Ok()) return true;
    FInfo.Workbook = status;
    result = status.Fault == TWorkbookFault::NoSheet ? Fail(kExcelNoWorksheet, msg::kCantFindWorksheet)
                                                     : Fail(kExcelBadValue, msg::kExcelUnreadable);
    return false;
  }

  // The first date in 1901 or later and the run of days below it.
  int FindDates() {
    const int column = FParams.col_dt;
    TCellTable head;
    int result = kExcelLoaded;
    if (!ReadColumn(column, 1, kStartSearchRows, head, result)) return result;
    for (int row = 1; row <= head.Rows() && FStartRow == 0; ++row)
      if (IsDateFrom1901(head.At(row, 1))) FStartRow = row;
    if (FStartRow == 0) return Fail(kExcelNoDates, msg::kExcelNoStartDate);
    FStart = Day(head.At(FStartRow, 1));

    const TDateTime lastAllowed = std::min(ShiftYears(kMaxYears, FStart) - 1.0, EncodeDate(2099, 12, 31));
    TCellTable dates;
    const int lastRow = std::min(FStartRow + kScanRows - 1, kSheetMaxRows);
    if (!ReadColumn(column, FStartRow, lastRow, dates, result)) return result;
    int n = 0;
    while (n < dates.Rows() && IsDateFrom1901(dates.At(n + 1, 1)) && Day(dates.At(n + 1, 1)) <= lastAllowed)
      ++n;
    // Every date must be the day after the one above it.
    for (int k = 0; k < n; ++k)
      if (Day(dates.At(k + 1, 1)) != FStart + k)
        return Fail(kExcelNoDates, msg::kExcelDateSequence, FStartRow + k, column);
    if (n < 2) return Fail(kExcelNoDates, msg::kExcelTooFewDates, FStartRow, column);
    // Days the run goes on with past the last allowed date are left out, and said so.
    if (n < dates.Rows() && IsDateFrom1901(dates.At(n + 1, 1)) && Day(dates.At(n + 1, 1)) == FStart + n) {
      FInfo.Cut =
          lastAllowed == EncodeDate(2099, 12, 31) ? msg::kRecordCutAfter2099 : msg::kRecordCut150Years;
      FInfo.CutFrom = FStart + n;
    }
    FDays = n;
    return kExcelLoaded;
  }

  int ReadValues(TQuantity& q) {
    TCellTable cells;
    int result = kExcelLoaded;
    if (!ReadColumn(q.Column, FStartRow, FStartRow + FDays - 1, cells, result)) return result;
    q.Values.resize(static_cast<std::size_t>(FDays));
    for (int j = 0; j < FDays; ++j) {
      const TCell& cell = cells.At(j + 1, 1);
      double v = 0.0;
      if (cell.Kind == TCellKind::Empty)
        return Fail(kExcelBadValue, msg::kExcelEmptyValue, FStartRow + j, q.Column);
      if (!NumberOf(cell, v)) return Fail(kExcelBadValue, msg::kExcelNotANumber, FStartRow + j, q.Column);
      // Converted in double before rounding to single precision: 20.3 hPa gives 2030 Pa.
      q.Values[static_cast<std::size_t>(j)] = static_cast<float>(v * q.Factor);
    }
    return kExcelLoaded;
  }

  const TWorkbook& FWorkbook;
  const TClimateFileParamsExcel& FParams;
  TExcelClimateReadInfo& FInfo;
  int FStartRow = 0;
  TDateTime FStart = 0.0;
  int FDays = 0;
};

}  // namespace

int ReadExcelClimate(TClimate& climate, const TWorkbook& workbook, const TClimateFileParamsExcel& params,
                     TExcelClimateReadInfo* info) {
  TExcelClimateReadInfo local;
  TExcelClimateReadInfo& out = info ? *info : local;
  out = TExcelClimateReadInfo{};
  try {
    return TExcelClimateReader(workbook, params, out).Read(climate);
  } catch (const std::bad_alloc&) {
    out.Fault = msg::kExcelUnreadable;
    out.Workbook = {TWorkbookFault::TooLarge, {}};
    return kExcelBadValue;
  }
}

}  // namespace veldra
