#pragma once
// Writing the SILO "Standard including FAO56 Reference Evapotranspiration" text layout, which
// ReadSILOFile reads: 13 comment lines, the site's latitude (line 14) and elevation (line 15), a
// " *" line, two header lines, then one line per day. Numbers use "." whatever the locale.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace veldra {

struct TSiloSite {
  std::string Station;         // station number and name, as the site line shows them
  double Lat = 0.0;            // degrees, negative south
  std::optional<double> Long;  // degrees, when known
  int Elevation = 0;           // m
};

// One day's observations in the file's units: oC, mm, MJ/m2, hPa.
struct TSiloDayValues {
  int Year, Month, Day;
  double Tmax, Tmin, Rain, Radn, VP;
  std::optional<double> Evap;  // Class A pan evaporation, mm; estimated when absent
};

// Lines 1 to 18. comments are the texts of lines 1 to 13 (each written after " * "); fewer are
// padded with empty comment lines and more are left out.
void WriteSiloHeader(std::ostream& out, const std::vector<std::string>& comments, const TSiloSite& site);

// Appends one day's line, with its line break. Values with at most one decimal are written with
// one, in SILO's fixed columns; others with as many decimals as they need, so nothing is lost. The
// computed columns are RHmaxT = 100 VP/es(T.Min) and RHminT = 100 VP/es(T.Max), both capped at
// 100 %, FAO56 (u2 = 2 m/s), and, when the day has no Evap, FAO56/0.7; all to one decimal. The
// source-code columns are written as 0.
void AppendSiloLine(std::string& line, const TSiloSite& site, const TSiloDayValues& day);

// To one decimal, as SILO files write values; -0.0 becomes 0.0.
double RoundToTenth(double v);

}  // namespace veldra
