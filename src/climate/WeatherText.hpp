#pragma once
// Daily weather in the text files pasture and crop modellers keep, and their conversion to the
// SILO layout this program reads:
// - ".met" files: "key = value" lines (latitude, longitude, and elevation when given) and
//   "!" comments, a line naming the columns (year day radn maxt mint rain, optionally vp and
//   pan or evap; or date instead of year and day), an optional line of units in parentheses,
//   then one line a day with the values separated by blanks;
// - CSV files: a first line naming the columns (common names and spellings, with an optional
//   unit in parentheses: "Date", "Rain (mm)", "T.Max", "tmin", "Radiation (MJ/m2)",
//   "VP (kPa)"), then one line a day, separated by commas (or by semicolons when the first line
//   has no comma, as files with comma decimals are).
// Dates must run on day by day. Units are those of SILO files (oC, mm, MJ/m2, hPa); vapour
// pressure may also be in kPa.

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "climate/SiloFileWrite.hpp"
#include "model/EvTypes.hpp"

namespace veldra {

inline constexpr int kWeatherTextMaxDays = 100000;

struct TWeatherDay {
  TDateTime Date;
  double Tmax, Tmin, Rain, Radn;
  double VP;    // hPa; only when the file has vapour pressure
  double Evap;  // mm; only when the file has pan evaporation
};

struct TWeatherText {
  std::string Station;  // from a ".met" file's "!station name =" and "!station number =" comments
  std::optional<double> Lat, Long, Elevation;
  bool HasVP = false;
  bool HasEvap = false;
  std::vector<TWeatherDay> Days;
};

struct TWeatherTextFault {
  int Line = 0;           // 1-based; 0 when no single line is at fault
  std::string_view What;  // a text of Messages.hpp
  std::string Item;       // the column, unit or value at fault
};

bool ReadMetText(std::istream& in, TWeatherText& text, TWeatherTextFault& fault);
bool ReadWeatherCsv(std::istream& in, TWeatherText& text, TWeatherTextFault& fault);

// The SILO-layout file of the days: vapour pressure, when the file has none, is the saturation
// vapour pressure at the minimum temperature, to one decimal; pan evaporation, when it has none,
// is estimated from the reference evapotranspiration. comments go to lines 1 to 13.
void WriteWeatherTextAsSilo(std::ostream& out, const TWeatherText& text, const TSiloSite& site,
                            const std::vector<std::string>& comments);

}  // namespace veldra
