#include "climate/SiloFile.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <vector>

#include "climate/TextInput.hpp"
#include "messages/Messages.hpp"
#include "model/EvDates.hpp"

namespace veldra {

namespace {

constexpr long kBeforeFirstDate = 19010100;  // data lines are dated after this YYYYMMDD
constexpr int kLatitudeLine = 14;
constexpr int kElevationLine = 15;
constexpr int kMinElevation = -500;  // metres; beyond these the air pressure formula breaks down
constexpr int kMaxElevation = 9000;

// The weather of one day in the record's units.
struct TSiloDay {
  float Tmx, Tmn, Rain, RS, VP;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text up to the first blank.
std::string_view FirstWord(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && !IsBlank(s[n])) ++n;
  return s.substr(0, n);
}

bool ParseInt(std::string_view s, int& value) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// Line 14: from the character before the first "-" to the next blank. When the line labels
// the latitude ("Lat:"), that "-" must be the latitude's own sign; otherwise the site is in the
// northern hemisphere and the first "-" belongs to something else, such as a western longitude.
bool ParseLatitude(std::string_view line, float& lat) {
  const std::size_t dash = line.find('-');
  if (dash == std::string_view::npos) return false;
  if (const std::size_t label = line.find("Lat:"); label != std::string_view::npos) {
    std::size_t p = label + 4;
    while (p < line.size() && IsBlank(line[p])) ++p;
    if (p != dash) return false;
  }
  const std::string_view text = FirstWord(TrimBlanks(line.substr(dash == 0 ? 0 : dash - 1)));
  double value = 0.0;
  if (!ParseDecimal(text, value) || value < -90.0 || value > 0.0) return false;
  lat = static_cast<float>(value);
  return true;
}

// Line 15: the text after the first ":", trimmed, up to the first "m", as whole metres.
bool ParseElevation(std::string_view line, int& elevation) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view rest = TrimBlanks(line.substr(colon + 1));
  const std::size_t m = rest.find('m');
  if (m == std::string_view::npos) return false;
  return ParseInt(TrimBlanks(rest.substr(0, m)), elevation) && elevation >= kMinElevation &&
         elevation <= kMaxElevation;
}

// The YYYYMMDD number formed by the line's first 8 characters, or -1 when they are not digits.
long DateCode(std::string_view line) {
  if (line.size() < 8) return -1;
  long code = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    if (line[i] < '0' || line[i] > '9') return -1;
    code = code * 10 + (line[i] - '0');
  }
  return code;
}

// Fields 4, 6, 8, 12 and 14 of a data line (fields are separated by runs of blanks). Values are
// read in double precision so that unit conversions (hPa to Pa, MJ to J) are made before the value
// is rounded to single precision: "20.3" hPa gives 2030 Pa, not 2029.9999.
bool ParseDay(std::string_view line, TSiloDay& day) {
  std::array<std::string_view, 15> field{};  // 1-based
  int n = 0;
  std::string_view rest = TrimBlanks(line);
  while (!rest.empty() && n < 14) {
    field[++n] = FirstWord(rest);
    rest = TrimBlanks(rest.substr(field[n].size()));
  }
  if (n < 14) return false;
  double tmx = 0.0, tmn = 0.0, rain = 0.0, radiation = 0.0, vapourPressure = 0.0;
  if (!ParseDecimal(field[4], tmx) || !ParseDecimal(field[6], tmn) || !ParseDecimal(field[8], rain) ||
      !ParseDecimal(field[12], radiation) || !ParseDecimal(field[14], vapourPressure))
    return false;
  day.Tmx = static_cast<float>(tmx);
  day.Tmn = static_cast<float>(tmn);
  day.Rain = static_cast<float>(rain);
  day.RS = static_cast<float>(radiation * 1e6);         // MJ/m2 -> J/m2
  day.VP = static_cast<float>(vapourPressure * 100.0);  // hPa -> Pa
  return true;
}

bool IsBlankLine(std::string_view line) { return TrimBlanks(line).empty(); }

// The whole file, checked and converted, before anything reaches the record.
struct TSiloContent {
  float lat = 0.0f;
  int elevation = 0;
  TDateTime start = 0.0;
  std::vector<TSiloDay> days;
};

bool Fail(TSiloReadInfo& info, std::string_view fault, int line) {
  info.Fault = fault;
  info.FaultLine = line;
  return false;
}

// Reads and checks the whole file; on a fault, says what and where in info and returns false.
bool Parse(std::istream& in, TSiloContent& content, TSiloReadInfo& info) {
  std::streambuf* sb = in.rdbuf();
  if (!in.good() || sb == nullptr) return Fail(info, msg::kSiloUnreadable, 0);
  const TDateTime lastDate = EncodeDate(2099, 12, 31);
  std::string line;
  int lineNo = 0;
  bool inData = false;
  int blankLine = 0;  // first blank line seen inside the data; only trailing ones are allowed
  for (;;) {
    const TLineRead read = ReadTextLine(*sb, line);
    if (read == TLineRead::End) break;
    ++lineNo;
    if (read == TLineRead::TooLong) return Fail(info, msg::kSiloLineTooLong, lineNo);
    if (lineNo == kLatitudeLine && !ParseLatitude(line, content.lat))
      return Fail(info, msg::kSiloNoLatitude, lineNo);
    if (lineNo == kElevationLine && !ParseElevation(line, content.elevation))
      return Fail(info, msg::kSiloNoElevation, lineNo);

    if (!inData) {
      inData = DateCode(line) > kBeforeFirstDate;
      if (!inData) continue;
    }
    if (IsBlankLine(line)) {
      if (blankLine == 0) blankLine = lineNo;
      continue;
    }
    if (blankLine != 0) return Fail(info, msg::kSiloBlankLine, blankLine);

    const long code = DateCode(line);
    const int y = static_cast<int>(code / 10000), m = static_cast<int>(code / 100 % 100),
              d = static_cast<int>(code % 100);
    if (code < 0 || (line.size() > 8 && !IsBlank(line[8])) || !IsValidDate(y, m, d))
      return Fail(info, msg::kSiloBadDate, lineNo);
    const TDateTime date = EncodeDate(y, m, d);
    if (!content.days.empty() && date != content.start + static_cast<double>(content.days.size()))
      return Fail(info, msg::kSiloDateSequence, lineNo);
    if (date > lastDate || content.days.size() == static_cast<std::size_t>(kClimateMaxDays)) {
      info.Cut = date > lastDate ? TSiloCut::After2099 : TSiloCut::RecordFull;
      info.CutFrom = date;
      break;
    }
    TSiloDay day{};
    if (!ParseDay(line, day)) return Fail(info, msg::kSiloBadValue, lineNo);
    if (content.days.empty()) {
      content.start = date;
      content.days.reserve(kClimateMaxDays);
    }
    content.days.push_back(day);
  }
  if (lineNo < kElevationLine) return Fail(info, msg::kSiloTooShort, 0);
  if (content.days.empty()) {
    info.Cut = TSiloCut::None;
    return Fail(info, msg::kSiloNoData, 0);
  }
  return true;
}

// Hands the checked content to the record in the record's loading order.
int Load(TClimate& climate, const TSiloContent& content) {
  TClimateParams params = climate.Params();
  params.lat = content.lat;
  params.elevation = static_cast<float>(content.elevation);
  params.WS_const = true;
  params.CO2_const = true;
  climate.SetParams(params);

  const int n = static_cast<int>(content.days.size());
  TClimateDates dates;
  dates.dt_start = content.start;
  dates.dt_end = content.start + (n - 1);
  climate.SetDates(dates);
  for (int i = 0; i < n; ++i) {
    const TSiloDay& day = content.days[static_cast<std::size_t>(i)];
    climate.SetToday(content.start + i);
    climate.SetTmx(day.Tmx);
    climate.SetTmn(day.Tmn);
    climate.SetRain(day.Rain);
    climate.SetRS(day.RS);
    climate.SetVP(day.VP);
  }
  climate.Init();
  climate.CalcSummary();
  return climate.Summary().GoodSummary ? kSiloLoaded : kSiloLoadedNoSummary;
}

}  // namespace

int ReadSILOStream(TClimate& climate, std::istream& in, TSiloReadInfo* info) {
  TSiloReadInfo local;
  TSiloReadInfo& out = info ? *info : local;
  out = TSiloReadInfo{};
  try {
    TSiloContent content;
    if (!Parse(in, content, out)) return kSiloFailed;
    return Load(climate, content);
  } catch (...) {
    // Out of memory or a stream that throws, both while parsing: the record has not been touched.
    out.Cut = TSiloCut::None;
    Fail(out, msg::kSiloUnreadable, 0);
    return kSiloFailed;
  }
}

int ReadSILOFile(TClimate& climate, const std::string& fileName, TSiloReadInfo* info) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    if (info) {
      *info = TSiloReadInfo{};
      Fail(*info, msg::kSiloCannotOpen, 0);
    }
    return kSiloFailed;
  }
  return ReadSILOStream(climate, in, info);
}

}  // namespace veldra
