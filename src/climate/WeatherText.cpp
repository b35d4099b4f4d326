/*
 * Reads two weather text layouts into TWeatherText and writes a TWeatherText out as SILO.
 * ReadMetText and ReadWeatherCsv both feed each line to a lambda through ForEachLine. The header
 * line goes through MapColumns, which matches column names against kAliases and records positions
 * and unit factors in TColumns. Each later data line goes through AddDay, which parses the date
 * and values and requires consecutive dates. The first fault fills TWeatherTextFault and stops the
 * read, and Finish requires a header and at least one day. WriteWeatherTextAsSilo hands each day
 * to AppendSiloLine.
 */
#include "climate/WeatherText.hpp"

#include <array>
#include <charconv>
#include <utility>

#include "climate/Fao56.hpp"
#include "climate/TextInput.hpp"
#include "messages/Messages.hpp"
#include "model/EvDates.hpp"

namespace veldra {

namespace {

// What a column holds.
enum TRole { rDate, rYear, rMonth, rDay, rDayOfYear, rTmax, rTmin, rRain, rRadn, rVP, rEvap, kRoleCount };

// Column names as files spell them, lower case and without blanks, "_", "." or "-".
struct TAlias {
  std::string_view Name;
  TRole Role;
};
// Compared with names after Squeezed, so "Max_Temp" matches "maxtemp". Several aliases share a
// role, but MapColumns takes only one column per role.
constexpr TAlias kAliases[] = {
    {"date", rDate},
    {"year", rYear},
    {"yr", rYear},
    {"month", rMonth},
    {"day", rDay},
    {"doy", rDayOfYear},
    {"dayofyear", rDayOfYear},
    {"jday", rDayOfYear},
    {"julianday", rDayOfYear},
    {"maxt", rTmax},
    {"tmax", rTmax},
    {"maxtemp", rTmax},
    {"maxtemperature", rTmax},
    {"tempmax", rTmax},
    {"tx", rTmax},
    {"mint", rTmin},
    {"tmin", rTmin},
    {"mintemp", rTmin},
    {"mintemperature", rTmin},
    {"tempmin", rTmin},
    {"tn", rTmin},
    {"rain", rRain},
    {"rainfall", rRain},
    {"precip", rRain},
    {"precipitation", rRain},
    {"prcp", rRain},
    {"radn", rRadn},
    {"radiation", rRadn},
    {"rad", rRadn},
    {"srad", rRadn},
    {"solar", rRadn},
    {"solarradiation", rRadn},
    {"rs", rRadn},
    {"vp", rVP},
    {"vapourpressure", rVP},
    {"vaporpressure", rVP},
    {"vapr", rVP},
    {"pan", rEvap},
    {"evap", rEvap},
    {"evaporation", rEvap},
    {"panevaporation", rEvap},
};

// Indexed by TRole, so the order must follow the enum; these texts are the names used in fault
// messages.
constexpr std::string_view kRoleNames[kRoleCount] = {
    "date", "year", "month", "day", "day of the year", "maxt",
    "mint", "rain", "radn",  "vp",  "pan evaporation"};

// Drops blanks, "_", ".", "-", quotes and every non-ASCII byte, then lower-cases. For example,
// "°C" becomes "c" and "Max_Temp" becomes "maxtemp".
std::string Squeezed(std::string_view s) {
  std::string out;
  for (const char c : s) {
    if (c == ' ' || c == '\t' || c == '_' || c == '.' || c == '-' || c == '"') continue;
    if (static_cast<unsigned char>(c) >= 0x80) continue;  // "°" and other signs
    out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

// factor is the multiplier to the file's units; only kPa, with 10, differs from 1. An empty unit
// is accepted, and date roles accept any unit. Rain and evap accept anything starting "mm" (e.g.
// "mm/day"), and radiation anything starting "mj".
bool UnitFactor(TRole role, std::string_view unitText, double& factor) {
  const std::string unit = Squeezed(unitText);
  factor = 1.0;
  if (unit.empty()) return true;
  switch (role) {
    case rTmax:
    case rTmin:
      return unit == "c" || unit == "oc" || unit == "degc" || unit == "degreesc" || unit == "celsius";
    case rRain:
    case rEvap: return unit.rfind("mm", 0) == 0;
    case rRadn: return unit.rfind("mj", 0) == 0;
    case rVP:
      if (unit == "kpa") factor = 10.0;
      return unit == "hpa" || unit == "mb" || unit == "mbar" || unit == "kpa";
    default: return true;
  }
}

// Where each quantity is, and its unit's factor to the file's units.
struct TColumns {
  std::array<int, kRoleCount> At;
  std::array<double, kRoleCount> Factor;
  // Rises to the last matched index plus one, so AddDay can index every mapped field.
  std::size_t Needed = 0;  // fields a data line must have
  TColumns() {
    At.fill(-1);
    Factor.fill(1.0);
  }
};

// Always returns false, so callers can return it directly.
bool Fail(TWeatherTextFault& fault, int line, std::string_view what, std::string_view item = {}) {
  fault.Line = line;
  fault.What = what;
  fault.Item = item;
  return false;
}

// Takes names[i] (and units[i], when given) as the columns of the file.
bool MapColumns(const std::vector<std::string_view>& names, const std::vector<std::string_view>& units,
                TColumns& columns, int line, TWeatherTextFault& fault) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name = Squeezed(names[i]);
    for (const TAlias& alias : kAliases) {
      if (alias.Name != name) continue;
      // A second column for a role already taken is a fault, not an override.
      if (columns.At[alias.Role] >= 0) return Fail(fault, line, msg::kWeatherTextRepeatedColumn, names[i]);
      columns.At[alias.Role] = static_cast<int>(i);
      if (i < units.size() && !UnitFactor(alias.Role, units[i], columns.Factor[alias.Role]))
        return Fail(fault, line, msg::kWeatherTextBadUnit, units[i]);
      // i only grows, so Needed ends as the last matched column plus one.
      columns.Needed = i + 1;
    }
  }
  // "day" is the day of the month beside a month, else the day of the year.
  if (columns.At[rMonth] < 0 && columns.At[rDay] >= 0) {
    // With no month, "day" would become the day of the year, which is already taken by another
    // column.
    if (columns.At[rDayOfYear] >= 0) return Fail(fault, line, msg::kWeatherTextRepeatedColumn, "day");
    columns.At[rDayOfYear] = std::exchange(columns.At[rDay], -1);
  }
  // The date comes from one date column, from year with day of year, or from year, month and day.
  const bool dated = columns.At[rDate] >= 0 || (columns.At[rYear] >= 0 && columns.At[rDayOfYear] >= 0) ||
                     (columns.At[rYear] >= 0 && columns.At[rMonth] >= 0 && columns.At[rDay] >= 0);
  if (!dated) return Fail(fault, line, msg::kWeatherTextMissingColumn, "date (or year and day)");
  // T.Max, T.Min, rain and radiation are required; VP and evaporation are optional.
  for (const TRole role : {rTmax, rTmin, rRain, rRadn})
    if (columns.At[role] < 0) return Fail(fault, line, msg::kWeatherTextMissingColumn, kRoleNames[role]);
  return true;
}

// The whole trimmed field must be an integer; an empty field is refused, and a leading "-" is
// taken.
bool ParseWhole(std::string_view s, int& v) {
  s = TrimBlanks(s);
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

bool MakeDate(int y, int m, int d, TDateTime& date) {
  // Only four-digit years are accepted.
  if (y < 1000 || y > 9999 || !IsValidDate(y, m, d)) return false;
  date = EncodeDate(y, m, d);
  return true;
}

// "2024-01-31" (a time after it is left out), "20240131", or day first, "31/01/2024".
bool ParseDateText(std::string_view s, TDateTime& date) {
  s = TrimBlanks(s);
  // "2024-01-31T09:00" and "2024-01-31 09:00" both become "2024-01-31".
  if (s.size() > 10 && (s[10] == 'T' || s[10] == ' ')) s = s.substr(0, 10);
  int y = 0, m = 0, d = 0;
  if (s.size() == 10 && s[4] == '-' && s[7] == '-')
    return ParseWhole(s.substr(0, 4), y) && ParseWhole(s.substr(5, 2), m) && ParseWhole(s.substr(8, 2), d) &&
           MakeDate(y, m, d, date);
  if (s.size() == 8 && s.find_first_not_of("0123456789") == std::string_view::npos)
    return ParseWhole(s.substr(0, 4), y) && ParseWhole(s.substr(4, 2), m) && ParseWhole(s.substr(6, 2), d) &&
           MakeDate(y, m, d, date);
  // b is searched after a; when a is npos, b is npos as well.
  const std::size_t a = s.find('/'), b = s.find('/', a == std::string_view::npos ? a : a + 1);
  if (a == std::string_view::npos || b == std::string_view::npos) return false;
  // Day first: "31/01/2024" gives d = 31, m = 1, y = 2024. The year must be exactly four
  // characters, so "1/2/24" fails.
  return ParseWhole(s.substr(0, a), d) && ParseWhole(s.substr(a + 1, b - a - 1), m) &&
         s.size() - b - 1 == 4 && ParseWhole(s.substr(b + 1), y) && MakeDate(y, m, d, date);
}

// One data line's fields into a day of text, checking it follows the day before.
bool AddDay(const std::vector<std::string_view>& fields, const TColumns& c, int line, TWeatherText& text,
            TWeatherTextFault& fault) {
  if (fields.size() < c.Needed)
    return Fail(fault, line, msg::kWeatherTextBadValue, "the line has too few values");
  auto field = [&](TRole role) { return TrimBlanks(fields[static_cast<std::size_t>(c.At[role])]); };
  TDateTime date = 0.0;
  if (c.At[rDate] >= 0) {
    if (!ParseDateText(field(rDate), date)) return Fail(fault, line, msg::kWeatherTextBadDate, field(rDate));
  } else {
    int y = 0, m = 0, d = 0;
    // On the day-of-year path, MakeDate with 1 January only checks the year; d is bounded by 365
    // or 366, and the date itself is set further on.
    const bool ok = c.At[rDayOfYear] >= 0
                        ? ParseWhole(field(rYear), y) && ParseWhole(field(rDayOfYear), d) && d >= 1 &&
                              MakeDate(y, 1, 1, date) && d <= (IsLeapYear(y) ? 366 : 365)
                        : ParseWhole(field(rYear), y) && ParseWhole(field(rMonth), m) &&
                              ParseWhole(field(rDay), d) && MakeDate(y, m, d, date);
    if (!ok)
      return Fail(fault, line, msg::kWeatherTextBadDate,
                  std::string(field(rYear)) + " " + std::string(field(rDayOfYear >= 0 ? rDayOfYear : rDay)));
    if (c.At[rDayOfYear] >= 0) date = DateOfDayNo(d, y);
  }
  // Each day must be the previous day plus one, so a gap, a repeat or a step back stops the read.
  if (!text.Days.empty() && date != text.Days.back().Date + 1.0)
    return Fail(fault, line, msg::kWeatherTextDateSequence);
  // Checked before the push, so Days never exceeds kWeatherTextMaxDays.
  if (text.Days.size() == static_cast<std::size_t>(kWeatherTextMaxDays))
    return Fail(fault, line, msg::kWeatherTextTooManyDays);

  // Optional columns the file lacks stay 0.
  TWeatherDay day{date, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  struct TTarget {
    TRole Role;
    double* Value;
  };
  // Each value is scaled by its unit factor, so VP "1.5" in kPa is stored as 15 hPa.
  for (const TTarget& t : {TTarget{rTmax, &day.Tmax}, TTarget{rTmin, &day.Tmin}, TTarget{rRain, &day.Rain},
                           TTarget{rRadn, &day.Radn}, TTarget{rVP, &day.VP}, TTarget{rEvap, &day.Evap}}) {
    if (c.At[t.Role] < 0) continue;
    double v = 0.0;
    if (!ParseDecimal(field(t.Role), v))
      return Fail(fault, line, msg::kWeatherTextBadValue, kRoleNames[t.Role]);
    *t.Value = v * c.Factor[t.Role];
  }
  text.Days.push_back(day);
  return true;
}

// Keeps empty fields (",," gives ""), trims each field, and strips one pair of enclosing quotes.
std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t at = s.find(separator);
    std::string_view f = TrimBlanks(s.substr(0, at));
    if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
    out.push_back(f);
    if (at == std::string_view::npos) return out;
    s.remove_prefix(at + 1);
  }
}

// Runs of spaces and tabs act as one separator, so no field is empty.
std::vector<std::string_view> SplitBlanks(std::string_view s) {
  std::vector<std::string_view> out;
  s = TrimBlanks(s);
  while (!s.empty()) {
    std::size_t n = 0;
    while (n < s.size() && s[n] != ' ' && s[n] != '\t') ++n;
    out.push_back(s.substr(0, n));
    s = TrimBlanks(s.substr(n));
  }
  return out;
}

// Reads the file line by line into handle(line, lineNo); stops at the first false.
template <typename Handle>
bool ForEachLine(std::istream& in, TWeatherTextFault& fault, Handle handle) {
  std::streambuf* sb = in.rdbuf();
  if (!in.good() || sb == nullptr) return Fail(fault, 0, msg::kWeatherTextCannotOpen);
  std::string line;
  // Counts every line, blank and comment lines too, so fault lines match the file.
  for (int lineNo = 1;; ++lineNo) {
    const TLineRead read = ReadTextLine(*sb, line);
    if (read == TLineRead::End) return true;
    if (read == TLineRead::TooLong) return Fail(fault, lineNo, msg::kWeatherTextLineTooLong);
    if (!handle(std::string_view(line), lineNo)) return false;
  }
}

bool Finish(TWeatherText& text, TWeatherTextFault& fault, bool headerSeen, std::string_view noHeader) {
  if (!headerSeen) return Fail(fault, 0, noHeader);
  if (text.Days.empty()) return Fail(fault, 0, msg::kWeatherTextNoData);
  return true;
}

}  // namespace

bool ReadMetText(std::istream& in, TWeatherText& text, TWeatherTextFault& fault) {
  // Both outputs are reset first, so nothing from an earlier call remains.
  text = TWeatherText{};
  fault = TWeatherTextFault{};
  TColumns columns;
  bool headerSeen = false, unitsMayFollow = false;
  std::string stationName, stationNumber;
  const bool read = ForEachLine(in, fault, [&](std::string_view line, int lineNo) {
    std::string_view t = TrimBlanks(line);
    if (t.empty()) return true;
    // Among "!" lines, only the station name and station number keys are read; every other "!"
    // line is skipped.
    if (t.front() == '!') {
      // "!station name = DALBY POST OFFICE", "!station number = 041023"
      const std::size_t eq = t.find('=');
      const std::string key = Squeezed(t.substr(1, eq == std::string_view::npos ? 0 : eq - 1));
      if (eq != std::string_view::npos && key == "stationname") stationName = TrimBlanks(t.substr(eq + 1));
      if (eq != std::string_view::npos && key == "stationnumber")
        stationNumber = TrimBlanks(t.substr(eq + 1));
      return true;
    }
    // Cuts a trailing "!" comment; lines starting "[" are skipped.
    t = TrimBlanks(t.substr(0, t.find('!')));
    if (t.empty() || t.front() == '[') return true;
    if (!headerSeen) {
      // Before the header, "key = value" lines give the site. Latitude must lie within 90,
      // longitude within 180, and elevation within 9000 in size.
      if (const std::size_t eq = t.find('='); eq != std::string_view::npos) {
        const std::string key = LowerAscii(TrimBlanks(t.substr(0, eq)));
        const std::vector<std::string_view> words = SplitBlanks(t.substr(eq + 1));
        std::optional<double>* target = key == "latitude" || key == "lat"         ? &text.Lat
                                        : key == "longitude" || key == "long"     ? &text.Long
                                        : key == "elevation" || key == "altitude" ? &text.Elevation
                                                                                  : nullptr;
        if (!target) return true;  // tav, amp and the like
        double v = 0.0;
        const double limit = target == &text.Elevation ? 9000.0 : target == &text.Lat ? 90.0 : 180.0;
        if (words.empty() || !ParseDecimal(words.front(), v) || v < -limit || v > limit)
          return Fail(fault, lineNo, msg::kWeatherTextBadSite, key);
        *target = v;
        return true;
      }
      // The first line without "=" is the column header.
      headerSeen = unitsMayFollow = true;
      return MapColumns(SplitBlanks(t), {}, columns, lineNo, fault);
    }
    // Only the line right after the header may hold units, one "(unit)" per column, matched by
    // position.
    if (unitsMayFollow && t.front() == '(') {
      unitsMayFollow = false;
      const std::vector<std::string_view> units = SplitBlanks(t);
      for (int role = 0; role < kRoleCount; ++role) {
        const int at = columns.At[static_cast<std::size_t>(role)];
        if (at < 0 || static_cast<std::size_t>(at) >= units.size()) continue;
        std::string_view unit = units[static_cast<std::size_t>(at)];
        // "(oC)" becomes "oC", and "(mm" without its ")" becomes "mm".
        unit = unit.substr(1, unit.size() >= 2 && unit.back() == ')' ? unit.size() - 2 : unit.size() - 1);
        if (!UnitFactor(static_cast<TRole>(role), unit, columns.Factor[static_cast<std::size_t>(role)]))
          return Fail(fault, lineNo, msg::kWeatherTextBadUnit, unit);
      }
      return true;
    }
    // After any other line, a later "(" line is read as data.
    unitsMayFollow = false;
    return AddDay(SplitBlanks(t), columns, lineNo, text, fault);
  });
  if (!read) return false;
  // Trimmed, so a missing number or name leaves no stray blank.
  text.Station = TrimBlanks(stationNumber + " " + stationName);
  text.HasVP = columns.At[rVP] >= 0;
  text.HasEvap = columns.At[rEvap] >= 0;
  return Finish(text, fault, headerSeen, msg::kMetNoHeader);
}

bool ReadWeatherCsv(std::istream& in, TWeatherText& text, TWeatherTextFault& fault) {
  text = TWeatherText{};
  fault = TWeatherTextFault{};
  TColumns columns;
  bool headerSeen = false;
  char separator = ',';
  const bool read = ForEachLine(in, fault, [&](std::string_view line, int lineNo) {
    const std::string_view t = TrimBlanks(line);
    if (t.empty() || t.front() == '#') return true;
    if (headerSeen) return AddDay(Split(t, separator), columns, lineNo, text, fault);
    headerSeen = true;
    // ";" is used only when the header has ";" and no ",", as in files that write decimals as
    // "12,5".
    if (t.find(',') == std::string_view::npos && t.find(';') != std::string_view::npos) separator = ';';
    // "Rain (mm)": the name, and the unit in parentheses or brackets.
    std::vector<std::string_view> names, units;
    for (const std::string_view cell : Split(t, separator)) {
      // "Rain (mm)" gives the name "Rain " and the unit "mm"; Squeezed later drops the blank.
      const std::size_t open = cell.find_first_of("([");
      const std::size_t close = cell.find_first_of(")]", open == std::string_view::npos ? 0 : open);
      names.push_back(cell.substr(0, open));
      // With no bracket pair, the unit is empty, which UnitFactor accepts with factor 1.
      units.push_back(open == std::string_view::npos || close == std::string_view::npos
                          ? std::string_view()
                          : cell.substr(open + 1, close - open - 1));
    }
    return MapColumns(names, units, columns, lineNo, fault);
  });
  if (!read) return false;
  text.HasVP = columns.At[rVP] >= 0;
  text.HasEvap = columns.At[rEvap] >= 0;
  return Finish(text, fault, headerSeen, msg::kCsvNoHeader);
}

void WriteWeatherTextAsSilo(std::ostream& out, const TWeatherText& text, const TSiloSite& site,
                            const std::vector<std::string>& comments) {
  WriteSiloHeader(out, comments, site);
  std::string line;
  for (const TWeatherDay& day : text.Days) {
    const TDecodedDate d = DecodeDate(day.Date);
    // Without a VP column, VP is taken as the saturation pressure at T.Min, to one decimal.
    const double vp = text.HasVP ? day.VP : RoundToTenth(SatVPhPa(day.Tmin));
    line.clear();
    AppendSiloLine(line, site,
                   {d.year, d.month, d.day, day.Tmax, day.Tmin, day.Rain, day.Radn, vp,
                    text.HasEvap ? std::optional<double>(day.Evap) : std::nullopt});
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
}

}  // namespace veldra
