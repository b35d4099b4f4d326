#pragma once
// A seeded daily weather generator for a temperate dairy site. It writes a SILO-layout text
// file that ReadSILOFile reads, so examples, tests and benchmarks can have long climate
// records without third-party data. The same seed gives the same bytes on every platform: the
// generator has its own engine (std::mt19937_64, whose output the standard fixes) and its own
// distributions, and never touches the model's shared random generator.

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

namespace veldra {

// Monthly climate normals, months 1..12 ([0] unused).
struct TMonthlyNormals {
  std::array<double, 13> Tmax;     // mean daily maximum temperature, oC
  std::array<double, 13> Tmin;     // mean daily minimum temperature, oC
  std::array<double, 13> Rain;     // mean rain, mm per month
  std::array<double, 13> WetDays;  // mean number of days with at least 1 mm of rain
  std::array<double, 13> Radn;     // mean daily solar radiation, MJ/m2
  std::array<double, 13> VP;       // mean vapour pressure, hPa
};

// A temperate dairy site: latitude -37.8, elevation 40 m.
inline constexpr double kDairySiteLat = -37.80;
inline constexpr double kDairySiteLong = 145.00;
inline constexpr int kDairySiteElevation = 40;
inline constexpr TMonthlyNormals kDairySiteNormals{
    {0, 24.6, 24.6, 23.3, 20.4, 17.2, 14.7, 14.0, 14.9, 16.5, 17.8, 20.0, 22.3},
    {0, 12.6, 13.0, 11.2, 9.0, 6.5, 5.1, 3.8, 4.7, 6.5, 7.8, 9.2, 11.9},
    {0, 80, 53, 65, 82, 110, 132, 116, 99, 97, 96, 66, 110},
    {0, 7.0, 6.1, 6.9, 8.5, 11.8, 13.7, 12.8, 13.3, 12.6, 11.6, 9.2, 10.7},
    {0, 23.4, 19.5, 16.4, 11.7, 8.1, 6.4, 7.3, 9.9, 13.3, 17.5, 21.0, 20.9},
    {0, 16.9, 17.5, 16.0, 14.2, 12.2, 10.7, 9.8, 10.5, 11.7, 12.4, 13.4, 15.8},
};

struct TWeatherGenSettings {
  uint64_t Seed = 1;
  int FirstYear = 1990;  // the record starts on 1 January of this year
  int Years = 30;        // whole calendar years written
  // The rain amounts against the site's normals (0.6: a drier site with the same wet days).
  double RainScale = 1.0;
};

// First and last calendar year a generated record may cover: the years a SILO file is read for.
inline constexpr int kWeatherGenFirstYear = 1901;
inline constexpr int kWeatherGenLastYear = 2099;

// The range of RainScale.
inline constexpr double kWeatherGenRainScaleMin = 0.1;
inline constexpr double kWeatherGenRainScaleMax = 3.0;

// Writes the SILO-layout text to out. Returns false, writing nothing, when the settings ask for
// years outside kWeatherGenFirstYear..kWeatherGenLastYear, for no years at all, or for a rain
// scale outside its range.
bool WriteSyntheticWeather(std::ostream& out, const TWeatherGenSettings& settings);

// The same, into a file that appears only when complete (see WriteFileSafely).
bool WriteSyntheticWeatherFile(const std::string& fileName, const TWeatherGenSettings& settings,
                               std::string* error);

}  // namespace veldra
