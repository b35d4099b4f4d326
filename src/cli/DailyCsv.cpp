/*
 * Writes a climate record as one CSV table: a header, then one row per day with the date, the
 * quantities of kColumns and 24 sub-day rain values. Each row first moves the record to that day
 * with SetToday and then calls its accessors, which give the current day's values. The record is
 * left on the last day written.
 */
#include "cli/DailyCsv.hpp"

#include <charconv>
#include <string>

#include "cli/CsvText.hpp"

namespace veldra::cli {

namespace {

// Pairs a header name with a function that reads that quantity for the current day. The lambdas
// capture nothing, so they convert to plain function pointers in a constexpr table.
struct TColumn {
  const char* name;
  double (*value)(const TClimate&);
};

// In the order of the file's columns; the 24 hourly rain columns follow these.
constexpr TColumn kColumns[] = {
    {"Rain", [](const TClimate& c) -> double { return c.Rain(); }},
    {"RS", [](const TClimate& c) -> double { return c.RS(); }},
    {"Tmn", [](const TClimate& c) -> double { return c.Tmn(); }},
    {"Tmx", [](const TClimate& c) -> double { return c.Tmx(); }},
    {"Tmean", [](const TClimate& c) -> double { return c.Tmean(); }},
    {"Tday", [](const TClimate& c) -> double { return c.Tday(); }},
    {"Tnight", [](const TClimate& c) -> double { return c.Tnight(); }},
    {"VP", [](const TClimate& c) -> double { return c.VP(); }},
    {"WS", [](const TClimate& c) -> double { return c.WS(); }},
    {"CO2", [](const TClimate& c) -> double { return c.CO2(); }},
    {"FAO56", [](const TClimate& c) -> double { return c.FAO56(); }},
    {"dvp_day", [](const TClimate& c) -> double { return c.dvp_day(); }},
    {"dvp_night", [](const TClimate& c) -> double { return c.dvp_night(); }},
    {"JsPPF", [](const TClimate& c) -> double { return c.JsPPF(); }},
    {"JdPPF", [](const TClimate& c) -> double { return c.JdPPF(); }},
    {"EvapDay", [](const TClimate& c) -> double { return c.EvapDay(); }},
    {"EvapNight", [](const TClimate& c) -> double { return c.EvapNight(); }},
    {"TranspC3", [](const TClimate& c) -> double { return c.TranspC3(); }},
    {"TranspC4", [](const TClimate& c) -> double { return c.TranspC4(); }},
    {"SunSecs", [](const TClimate& c) -> double { return c.SunSecs(); }},
    {"RHmn", [](const TClimate& c) -> double { return c.RHmn(); }},
    {"RHmx", [](const TClimate& c) -> double { return c.RHmx(); }},
    {"DayLength", [](const TClimate& c) -> double { return c.DayLength(); }},
    {"SinSolarElevation", [](const TClimate& c) -> double { return c.SinSolarElevation(); }},
    {"RSclear", [](const TClimate& c) -> double { return c.RSclear(); }},
};

// Single-precision values and whole numbers are exact in double, so 9 significant digits of
// the double are those of the value itself.
void AppendNumber(std::string& row, double v) {
  char buf[32];
  // For example, a float 0.1 held in a double is 0.100000001490116..., which is written
  // "0.100000001". A whole 365 is written "365", because the general format drops trailing zeros.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 9);
  row.append(buf, r.ptr);
}

}  // namespace

bool WriteDailyCsv(TClimate& climate, std::ostream& out) {
  std::string row = "date";
  for (const TColumn& col : kColumns) row += std::string(",") + col.name;
  // The names RainSubDay1 to RainSubDay24 match the indices 1 to 24 read from RainSubDay() below;
  // index 0 is never written.
  for (int h = 1; h <= 24; ++h) row += ",RainSubDay" + std::to_string(h);
  row += '\n';
  out.write(row.data(), static_cast<std::streamsize>(row.size()));

  const TDateTime start = climate.Dates().dt_start;
  // The loop ends as soon as a write fails, and the stream's final state is what the function
  // returns.
  for (int i = 0; i < climate.NoDays() && out; ++i) {
    climate.SetToday(start + i);
    row.clear();
    AppendIsoDate(row, start + i);
    for (const TColumn& col : kColumns) {
      row += ',';
      AppendNumber(row, col.value(climate));
    }
    for (int h = 1; h <= 24; ++h) {
      row += ',';
      AppendNumber(row, climate.RainSubDay()[h]);
    }
    row += '\n';
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
  return static_cast<bool>(out);
}

}  // namespace veldra::cli
