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

    if (const int result = ReadDays(quantities); result != kExcelLoaded) return result;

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

  // false, with the result, when the sheet cannot be read.
  bool SheetRead(const TWorkbookStatus& status, int& result) {
    if (status.Ok()) return true;
    FInfo.Workbook = status;
    result = status.Fault == TWorkbookFault::NoSheet ? Fail(kExcelNoWorksheet, msg::kCantFindWorksheet)
                                                     : Fail(kExcelBadValue, msg::kExcelUnreadable);
    return false;
  }

  static std::string CellOf(int column, int row) { return ColumnName(column) + std::to_string(row); }

  // The first date in 1901 or later, then the run of days below it and every quantity's values
  // beside them, read in one pass over the sheet.
  int ReadDays(std::vector<TQuantity>& quantities) {
    const int dateColumn = FParams.col_dt;
    TCellTable head;
    int result = kExcelLoaded;
    if (!SheetRead(FWorkbook.ReadRange(FParams.ClimateWS, CellOf(dateColumn, 1),
                                       CellOf(dateColumn, kStartSearchRows), head),
                   result))
      return result;
    int startRow = 0;
    for (int row = 1; row <= head.Rows() && startRow == 0; ++row)
      if (IsDateFrom1901(head.At(row, 1))) startRow = row;
    if (startRow == 0) return Fail(kExcelNoDates, msg::kExcelNoStartDate);
    const TDateTime start = Day(head.At(startRow, 1));

    const int lastRow = std::min(startRow + kScanRows - 1, kSheetMaxRows);
    // The first and last cell of each column, dates first; the requests refer to these texts.
    std::vector<std::string> names{CellOf(dateColumn, startRow), CellOf(dateColumn, lastRow)};
    for (const TQuantity& q : quantities) {
      names.push_back(CellOf(q.Column, startRow));
      names.push_back(CellOf(q.Column, lastRow));
    }
    TCellTable dates;
    std::vector<TCellTable> values(quantities.size());
    std::vector<TWorkbook::TRangeRequest> requests{{names[0], names[1], &dates}};
    for (std::size_t i = 0; i < quantities.size(); ++i)
      requests.push_back({names[2 * i + 2], names[2 * i + 3], &values[i]});
    if (!SheetRead(FWorkbook.ReadRanges(FParams.ClimateWS, requests), result)) return result;

    const TDateTime lastAllowed = std::min(ShiftYears(kMaxYears, start) - 1.0, EncodeDate(2099, 12, 31));
    int n = 0;
    while (n < dates.Rows() && IsDateFrom1901(dates.At(n + 1, 1)) && Day(dates.At(n + 1, 1)) <= lastAllowed)
      ++n;
    // Every date must be the day after the one above it.
    for (int k = 0; k < n; ++k)
      if (Day(dates.At(k + 1, 1)) != start + k)
        return Fail(kExcelNoDates, msg::kExcelDateSequence, startRow + k, dateColumn);
    if (n < 2) return Fail(kExcelNoDates, msg::kExcelTooFewDates, startRow, dateColumn);
    // Days the run goes on with past the last allowed date are left out, and said so.
    if (n < dates.Rows() && IsDateFrom1901(dates.At(n + 1, 1)) && Day(dates.At(n + 1, 1)) == start + n) {
      FInfo.Cut =
          lastAllowed == EncodeDate(2099, 12, 31) ? msg::kRecordCutAfter2099 : msg::kRecordCut150Years;
      FInfo.CutFrom = start + n;
    }

    for (std::size_t i = 0; i < quantities.size(); ++i) {
      TQuantity& q = quantities[i];
      q.Values.resize(static_cast<std::size_t>(n));
      for (int j = 0; j < n; ++j) {
        const TCell& cell = values[i].At(j + 1, 1);
        double v = 0.0;
        if (cell.Kind == TCellKind::Empty)
          return Fail(kExcelBadValue, msg::kExcelEmptyValue, startRow + j, q.Column);
        if (!NumberOf(cell, v)) return Fail(kExcelBadValue, msg::kExcelNotANumber, startRow + j, q.Column);
        // Converted in double before rounding to single precision: 20.3 hPa gives 2030 Pa.
        q.Values[static_cast<std::size_t>(j)] = static_cast<float>(v * q.Factor);
      }
    }
    FStart = start;
    FDays = n;
    return kExcelLoaded;
  }

  const TWorkbook& FWorkbook;
  const TClimateFileParamsExcel& FParams;
  TExcelClimateReadInfo& FInfo;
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
