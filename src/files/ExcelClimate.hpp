#pragma once
// Reading the daily climate from a worksheet whose columns the user maps
// (TClimateFileParamsExcel) into the climate record.
//
// The date column decides the days: the first date in 1901 or later in rows 1 to 1000 starts the
// record, and the dates below it must run on day by day. They are read up to the first cell that
// is not such a date, for at most 150 years and not past 31 December 2099. Rain, radiation
// (MJ/m2/d), minimum and maximum temperature and vapour pressure (hPa, or kPa) are then read from
// their columns over the same rows, and wind speed and CO2 only when the climate parameters do
// not hold them constant. The record is changed only once everything has been read and checked.

#include <string>
#include <string_view>

#include "climate/Climate.hpp"
#include "files/ClimateFileParamsExcel.hpp"
#include "files/Workbook.hpp"

namespace veldra {

// Results of a read.
inline constexpr int kExcelLoaded = 0;           // loaded, with a good climate summary
inline constexpr int kExcelLoadedNoSummary = 1;  // loaded, but too short for a summary
inline constexpr int kExcelNoWorksheet = 2;      // no worksheet of the mapped name
inline constexpr int kExcelNoDates = 3;          // no run of dates found
inline constexpr int kExcelBadValue = 4;         // a value could not be read

// What a read found besides its result.
struct TExcelClimateReadInfo {
  std::string_view Cut;      // why the last dates were left out (a text of Messages.hpp); empty if none were
  TDateTime CutFrom = 0.0;   // the first date left out, when cut
  std::string_view Fault;    // what was wrong (a text of Messages.hpp); empty after a good read
  std::string Cell;          // the cell at fault, such as "F1234"; empty when no single cell is
  TWorkbookStatus Workbook;  // the workbook's own failure, when reading the sheet failed
};

// Reads the mapped worksheet of the open workbook into climate. Site parameters (latitude,
// elevation) and the constant wind speed and CO2 options are the climate's own and are kept.
int ReadExcelClimate(TClimate& climate, const TWorkbook& workbook, const TClimateFileParamsExcel& params,
                     TExcelClimateReadInfo* info = nullptr);

}  // namespace veldra
