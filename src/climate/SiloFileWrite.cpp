/*
 * Formats text in the SILO daily layout. WriteSiloHeader writes the comment block, the site and
 * elevation lines, and the two column headings once. AppendSiloLine is then called for each day.
 * It builds fixed-width fields through PutText and its wrappers, and derives the day of year,
 * FAO56 reference ET, both humidities and, when Evap is absent, pan evaporation. Every number is
 * written with std::to_chars, so the text does not change with the locale.
 */
#include "climate/SiloFileWrite.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "climate/Fao56.hpp"
#include "model/EvDates.hpp"

namespace veldra {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kCommentLines = 13;
constexpr double kPanCoefficient = 0.7;  // reference evapotranspiration / pan evaporation

// Right-aligns text in width. Text as long as width or longer is appended whole with no blank, and
// a width of 0 just appends.
void PutText(std::string& line, std::string_view text, std::size_t width) {
  if (text.size() < width) line.append(width - text.size(), ' ');
  line.append(text);
}

void PutInt(std::string& line, long value, std::size_t width) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  PutText(line, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), width);
}

void PutFixed(std::string& line, double value, std::size_t width, int decimals = 1) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  PutText(line, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), width);
}

// One decimal when that is the value, else the shortest text that reads back as it; always after
// at least one blank, which separates the fields.
void PutValue(std::string& line, double value, std::size_t width) {
  char buf[32];
  const auto r = RoundToTenth(value) == value
                     ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1)
                     : std::to_chars(buf, buf + sizeof buf, value);
  const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  // PutText pads only shorter text, so a value that fills its width gets one blank to stay split
  // from the field before. For example, "-123.45" in width 6 becomes " -123.45".
  if (text.size() >= width) line += ' ';
  PutText(line, text, width);
}

}  // namespace

// Adding 0.0 turns -0.0 into 0.0. For example, -0.04 gives nearbyint(-0.4) = -0.0, then -0.0 / 10
// = -0.0, which becomes 0.0.
double RoundToTenth(double v) { return std::nearbyint(v * 10.0) / 10.0 + 0.0; }

void WriteSiloHeader(std::ostream& out, const std::vector<std::string>& comments, const TSiloSite& site) {
  for (int i = 0; i < kCommentLines; ++i)
    out << " * "
        << (static_cast<std::size_t>(i) < comments.size() ? comments[static_cast<std::size_t>(i)] : "")
        << '\n';
  std::string line = " * Patched Point data for station: " + site.Station;
  line.append(20, ' ');
  line += "Lat: ";
  // The reader finds the latitude by its "-": the equator is written "-0.00".
  if (site.Lat == 0.0) line += '-';
  // Width 0 appends with no padding and two decimals, so -37.8 is written "-37.80".
  PutFixed(line, site.Lat, 0, 2);
  if (site.Long) {
    line += " Long: ";
    PutFixed(line, *site.Long, 0, 2);
  }
  out << line << '\n';
  out << " * Elevation:  " << site.Elevation << "m\n";
  out << " *\n";
  out << "Date       Day Date2      T.Max Smx T.Min Smn Rain   Srn  Evap Sev Radn   Ssl VP    Svp "
         "RHmaxT RHminT  FAO56\n";
  out << "(yyyymmdd)  () (ddmmyyyy)  (oC)  ()  (oC)  ()   (mm)  ()  (mm)  () (MJ/m2) () (hPa)  ()   "
         "(%)    (%)    (mm)\n";
}

void AppendSiloLine(std::string& line, const TSiloSite& site, const TSiloDayValues& d) {
  const int doy = DayNoInYear(EncodeDate(d.Year, d.Month, d.Day));
  // Latitude goes to radians; the day of year from the line before picks the point in the year.
  const double ra = ExtraterrestrialRadiation(site.Lat * kPi / 180.0, doy);
  // Rounded first, so the FAO56 column and the Evap estimate both come from the written value. For
  // example, 3.5 gives Evap 3.5 / 0.7 = 5.0.
  const double fao56 = RoundToTenth(ReferenceET(d.Tmax, d.Tmin, d.Radn, d.VP, ra, site.Elevation));
  // YYYYMMDD as one number: 2024, 3, 7 becomes 20240307.
  PutInt(line, (static_cast<long>(d.Year) * 100 + d.Month) * 100 + d.Day, 8);
  PutInt(line, doy, 6);
  // Date2 has no padding on the day but a zero-padded month, e.g. "7-03-2024", right-aligned in
  // 11.
  PutText(line,
          std::to_string(d.Day) + (d.Month < 10 ? "-0" : "-") + std::to_string(d.Month) + "-" +
              std::to_string(d.Year),
          11);
  PutValue(line, d.Tmax, 6);
  // Each value is followed by its source-code column, always 0.
  PutInt(line, 0, 4);
  PutValue(line, d.Tmin, 6);
  PutInt(line, 0, 4);
  PutValue(line, d.Rain, 7);
  PutInt(line, 0, 4);
  if (d.Evap)
    PutValue(line, *d.Evap, 6);
  else
    PutFixed(line, RoundToTenth(fao56 / kPanCoefficient), 6);
  PutInt(line, 0, 4);
  PutValue(line, d.Radn, 6);
  PutInt(line, 0, 4);
  PutValue(line, d.VP, 6);
  PutInt(line, 0, 4);
  // RHmaxT uses T.Min. For example, VP 12 hPa with es(T.Min) = 10 hPa gives 120, which is capped
  // to 100.0.
  PutFixed(line, RoundToTenth(std::min(100.0 * d.VP / SatVPhPa(d.Tmin), 100.0)), 7);
  PutFixed(line, RoundToTenth(std::min(100.0 * d.VP / SatVPhPa(d.Tmax), 100.0)), 7);
  PutFixed(line, fao56, 7);
  line += '\n';
}

}  // namespace veldra
