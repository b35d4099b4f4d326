#include "climate/WeatherGenerator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "climate/Fao56.hpp"
#include "climate/FileWrite.hpp"
#include "climate/SiloFileWrite.hpp"
#include "model/EvDates.hpp"

namespace veldra {

namespace {

constexpr double kPi = 3.141592653589793;

// Rain occurrence: a wet/dry Markov chain whose lag-1 autocorrelation, P(wet|wet) - P(wet|dry),
// is this; with the wet-day fraction p the chain's long-run wet fraction is p.
constexpr double kWetPersistence = 0.35;
// Rain beyond the 1 mm that makes a day wet: a mixture of a small-amount and a heavy exponential,
// both scaled to the month's mean excess so the monthly totals match the normals.
constexpr double kSmallShare = 0.6;
constexpr double kSmallMeanFraction = 0.45;

// Temperatures: standardised anomalies with day-to-day persistence, shared partly between Tmax and
// Tmin; wet days have cooler maxima and warmer minima, shifted so each month's mean is kept.
constexpr double kTempPersistence = 0.65;
constexpr double kTminTmaxCorrelation = 0.5;
constexpr double kTmaxSD = 2.5;           // oC
constexpr double kTminSD = 2.0;           // oC
constexpr double kWetCooling = 3.0;       // oC, dry-day minus wet-day Tmax
constexpr double kWetNightWarming = 1.0;  // oC, wet-day minus dry-day Tmin
constexpr double kMinTempRange = 1.0;     // oC, smallest Tmax - Tmin

// Radiation: persistent relative anomalies; a wet day gets this share of the month's mean and dry
// days make up the rest. Never above the clear-sky radiation, never below a small part of it.
constexpr double kRadnPersistence = 0.5;
constexpr double kRadnCV = 0.15;
constexpr double kWetDull = 0.7;
constexpr double kMinClearSkyShare = 0.05;

// Vapour pressure follows the saturation pressure at Tmin, scaled to the month's normal (the
// normals lie above saturation at the mean minimum: morning humidity after a cool night). It is
// kept below saturation at Tmin + kDewAboveTmin and below 95 % of saturation at the day's mean.
constexpr double kVPNoise = 0.05;
constexpr double kDewAboveTmin = 4.0;  // oC
constexpr double kMaxMeanHumidity = 0.95;

// Uniform, normal and exponential draws written out here, so every standard library gives the
// same numbers from the same seed.
class TWeatherRandom {
 public:
  explicit TWeatherRandom(uint64_t seed) : FEngine(seed) {}
  // [0, 1) from the top 53 bits.
  double Uniform() { return static_cast<double>(FEngine() >> 11) * 0x1.0p-53; }
  // Sum of twelve uniforms less six: mean 0, variance 1, tails cut at +-6. Additions only.
  double Normal() {
    double sum = 0.0;
    for (int k = 0; k < 12; ++k) sum += Uniform();
    return sum - 6.0;
  }
  double Exponential(double mean) { return -mean * std::log(1.0 - Uniform()); }

 private:
  std::mt19937_64 FEngine;
};

std::string DateText(int year, int month, int day) {
  static constexpr const char* kMonths[] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string s = day < 10 ? "0" : "";
  s += std::to_string(day) + " " + kMonths[month] + " " + std::to_string(year);
  return s;
}

const TSiloSite kDairySite{"000000 SYNTHETIC TEMPERATE DAIRY SITE", kDairySiteLat, kDairySiteLong,
                           kDairySiteElevation};

// Said only when the rain is scaled, so the files of unscaled settings stay as they were.
std::string RainScaleNote(double scale) {
  if (scale == 1.0) return {};
  char text[64];
  std::snprintf(text, sizeof text, " Rain amounts scaled by %.2f.", scale);
  return text;
}

void WriteHeader(std::ostream& out, const TWeatherGenSettings& settings) {
  const int lastYear = settings.FirstYear + settings.Years - 1;
  const long days =
      static_cast<long>(EncodeDate(lastYear, 12, 31) - EncodeDate(settings.FirstYear, 1, 1)) + 1;
  WriteSiloHeader(
      out,
      {
          "Synthetic daily weather for a temperate dairy site, " + DateText(settings.FirstYear, 1, 1) +
              " to " + DateText(lastYear, 12, 31) + ", " + std::to_string(days) + " days.",
          "Made by the Veldra weather generator with seed " + std::to_string(settings.Seed) +
              "; no observed data." + RainScaleNote(settings.RainScale),
          "Rain: a two-state (wet/dry) Markov chain gives the days with at least 1 mm, and",
          "mixed-exponential amounts match the monthly normals. T.Max, T.Min and Radn vary about",
          "the monthly normals with day-to-day persistence; wet days are cooler and duller.",
          "VP follows the saturation vapour pressure at T.Min, scaled to the monthly normals.",
          "Computed: RHmaxT = 100*VP/es(T.Min), RHminT = 100*VP/es(T.Max), both capped at 100 (%);",
          "FAO56 = FAO-56 Penman-Monteith reference ET with u2 = 2 m/s; Evap = FAO56/0.7.",
          "The source codes Smx Smn Srn Sev Ssl Svp are all 0.",
          "Units: temperature oC, rain/evap/FAO56 mm per day, radiation MJ/m2 per day, vapour pressure hPa, "
          "RH %.",
      },
      kDairySite);
}

bool SettingsValid(const TWeatherGenSettings& settings) {
  return settings.Years >= 1 && settings.FirstYear >= kWeatherGenFirstYear &&
         settings.FirstYear <= kWeatherGenLastYear - settings.Years + 1 &&
         settings.RainScale >= kWeatherGenRainScaleMin && settings.RainScale <= kWeatherGenRainScaleMax;
}

}  // namespace

bool WriteSyntheticWeather(std::ostream& out, const TWeatherGenSettings& settings) {
  if (!SettingsValid(settings)) return false;
  WriteHeader(out, settings);

  const TMonthlyNormals& n = kDairySiteNormals;
  const double lat = kDairySiteLat * kPi / 180.0;
  const double clearSkyShare = 0.75 + 2e-5 * kDairySiteElevation;
  const double tempInnovation = std::sqrt(1.0 - kTempPersistence * kTempPersistence);
  const double radnInnovation = std::sqrt(1.0 - kRadnPersistence * kRadnPersistence);
  const double ownTmin = std::sqrt(1.0 - kTminTmaxCorrelation * kTminTmaxCorrelation);
  TWeatherRandom rng(settings.Seed);
  bool wet = false;
  double aTmax = 0.0, aTmin = 0.0, aRadn = 0.0;  // standardised anomalies
  std::string line;
  line.reserve(128);

  for (int year = settings.FirstYear; year < settings.FirstYear + settings.Years; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const int monthDays = MonthDays(year, month);
      const double pWet = std::clamp(n.WetDays[month] / monthDays, 0.01, 0.95);
      const double pWetAfterDry = pWet * (1.0 - kWetPersistence);
      const double pWetAfterWet = pWetAfterDry + kWetPersistence;
      const double meanExcess = std::max(settings.RainScale * n.Rain[month] / n.WetDays[month] - 1.0, 0.1);
      const double heavyMean = meanExcess * (1.0 - kSmallShare * kSmallMeanFraction) / (1.0 - kSmallShare);
      const double dryRadn = (1.0 - pWet * kWetDull) / (1.0 - pWet);
      const double vpRatio = n.VP[month] / SatVPhPa(n.Tmin[month]);

      for (int day = 1; day <= monthDays; ++day) {
        const int doy = DayNoInYear(EncodeDate(year, month, day));
        wet = rng.Uniform() < (wet ? pWetAfterWet : pWetAfterDry);
        double rain = 0.0;
        if (wet) {
          const bool small = rng.Uniform() < kSmallShare;
          rain = 1.0 + rng.Exponential(small ? meanExcess * kSmallMeanFraction : heavyMean);
        }

        const double z1 = rng.Normal(), z2 = rng.Normal(), z3 = rng.Normal(), z4 = rng.Normal();
        aTmax = kTempPersistence * aTmax + tempInnovation * z1;
        aTmin = kTempPersistence * aTmin + tempInnovation * (kTminTmaxCorrelation * z1 + ownTmin * z2);
        aRadn = kRadnPersistence * aRadn + radnInnovation * z3;

        double tx = n.Tmax[month] + (wet ? -(1.0 - pWet) : pWet) * kWetCooling + kTmaxSD * aTmax;
        double tn = n.Tmin[month] + (wet ? (1.0 - pWet) : -pWet) * kWetNightWarming + kTminSD * aTmin;
        if (tx - tn < kMinTempRange) {
          const double mid = (tx + tn) / 2.0;
          tx = mid + kMinTempRange / 2.0;
          tn = mid - kMinTempRange / 2.0;
        }
        tx = RoundToTenth(tx);
        tn = RoundToTenth(tn);

        const double ra = ExtraterrestrialRadiation(lat, doy);
        const double rso = clearSkyShare * ra;
        const double radn = n.Radn[month] * (wet ? kWetDull : dryRadn) * (1.0 + kRadnCV * aRadn);
        const double rs = RoundToTenth(std::clamp(radn, kMinClearSkyShare * rso, rso));

        const double vpCap =
            std::min(SatVPhPa(tn + kDewAboveTmin), kMaxMeanHumidity * SatVPhPa((tx + tn) / 2.0));
        const double vp = RoundToTenth(std::min(vpRatio * SatVPhPa(tn) * (1.0 + kVPNoise * z4), vpCap));
        rain = RoundToTenth(rain);

        line.clear();
        AppendSiloLine(line, kDairySite, {year, month, day, tx, tn, rain, rs, vp, std::nullopt});
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
      }
    }
  }
  return static_cast<bool>(out);
}

bool WriteSyntheticWeatherFile(const std::string& fileName, const TWeatherGenSettings& settings,
                               std::string* error) {
  if (!SettingsValid(settings)) {
    if (error)
      *error = "the years must lie within " + std::to_string(kWeatherGenFirstYear) + " to " +
               std::to_string(kWeatherGenLastYear) + " and the rain scale within 0.1 to 3";
    return false;
  }
  return WriteFileSafely(
      fileName, [&](std::ostream& out) { return WriteSyntheticWeather(out, settings); }, error);
}

}  // namespace veldra
