#pragma once
// Reading a SILO daily climate text file (the "Standard including FAO56 Reference
// Evapotranspiration" layout) into the climate record.
//
// The file has the site's latitude on line 14 (a southern latitude, written with a "-"), its
// elevation on line 15 ("Elevation:  344m"), and then one line per day whose fields, split on
// blanks, are: 1 date YYYYMMDD, 4 T.Max (oC), 6 T.Min (oC), 8 Rain (mm), 12 Radn (MJ/m2),
// 14 VP (hPa). Days before 1 January 1901 are skipped.

#include <istream>
#include <string>
#include <string_view>

#include "climate/Climate.hpp"

namespace veldra {

// Results of a read.
inline constexpr int kSiloLoaded = 0;           // loaded, with a good climate summary
inline constexpr int kSiloLoadedNoSummary = 1;  // loaded, but too short for a summary
inline constexpr int kSiloFailed = 100;         // any error: the record was not changed

// Why days at the end of a file were left out of the record.
enum class TSiloCut {
  None,
  RecordFull,  // the record holds at most kClimateMaxDays days
  After2099,   // the summary tables stop at 2100, so dates after 2099 are ignored
};

// What a read found besides its result.
struct TSiloReadInfo {
  TSiloCut Cut = TSiloCut::None;
  TDateTime CutFrom = 0.0;  // the first date of the file that was not loaded, when cut
  int FaultLine = 0;        // 1-based line where the read failed; 0 when no single line is at fault
  std::string_view Fault;   // what was wrong (a text of Messages.hpp); empty after a good read
};

// Reads the file into climate: the current site parameters are kept except latitude and
// elevation, which come from the file, and constant wind speed and CO2, which a SILO file
// always uses. Then the daily series and the summary are derived (Init, CalcSummary).
// On failure (result kSiloFailed) the record is left exactly as it was.
int ReadSILOFile(TClimate& climate, const std::string& fileName, TSiloReadInfo* info = nullptr);
int ReadSILOStream(TClimate& climate, std::istream& in, TSiloReadInfo* info = nullptr);

}  // namespace veldra
