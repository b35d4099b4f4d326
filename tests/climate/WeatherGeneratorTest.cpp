#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <sstream>
#include <vector>

#include "climate/SiloFile.hpp"
#include "climate/WeatherGenerator.hpp"
#include "model/EvDates.hpp"

namespace veldra {
namespace {

std::string Generate(uint64_t seed, int years, int firstYear = 1990) {
  TWeatherGenSettings s;
  s.Seed = seed;
  s.Years = years;
  s.FirstYear = firstYear;
  std::ostringstream out;
  EXPECT_TRUE(WriteSyntheticWeather(out, s));
  return out.str();
}

// A locale that writes numbers with a decimal comma, as some users' systems do.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(WeatherGenerator, TheSameSeedGivesTheSameBytesInAnyLocale) {
  const std::string a = Generate(7, 3);
  EXPECT_EQ(Generate(7, 3), a);
  EXPECT_NE(Generate(8, 3), a);
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const std::string inCommaLocale = Generate(7, 3);
  std::locale::global(previous);
  EXPECT_EQ(inCommaLocale, a);
}

TEST(WeatherGenerator, RefusesYearsOutsideTheReadableRange) {
  std::ostringstream out;
  TWeatherGenSettings s;
  s.Years = 0;
  EXPECT_FALSE(WriteSyntheticWeather(out, s));
  s.Years = 111;  // 1990 + 110 years ends in 2099
  EXPECT_FALSE(WriteSyntheticWeather(out, s));
  s.Years = 2;
  s.FirstYear = 1900;
  EXPECT_FALSE(WriteSyntheticWeather(out, s));
  EXPECT_TRUE(out.str().empty());
}

// A scaled record keeps the wet days and the other quantities of the same seed; only the rain
// amounts follow the scale, and a scale outside its range writes nothing.
TEST(WeatherGenerator, RainScaleChangesTheAmountsAlone) {
  auto rainOf = [](double scale, std::vector<std::string>* others) {
    TWeatherGenSettings s;
    s.Years = 10;
    s.RainScale = scale;
    std::ostringstream out;
    EXPECT_TRUE(WriteSyntheticWeather(out, s)) << scale;
    auto c = std::make_unique<TClimate>();
    std::istringstream in(out.str());
    EXPECT_EQ(ReadSILOStream(*c, in), kSiloLoaded);
    std::vector<double> rain;
    for (int i = 1; i <= c->NoDays(); ++i) {
      c->SetToday(c->Dates().dt_start + i - 1);
      rain.push_back(c->Rain());
      if (others) others->push_back(std::to_string(c->Tmx()) + " " + std::to_string(c->Tmn()) + " " + std::to_string(c->RS()));
    }
    return rain;
  };
  std::vector<std::string> asNormal, asDry;
  const std::vector<double> normal = rainOf(1.0, &asNormal), dry = rainOf(0.6, &asDry);
  EXPECT_EQ(asDry, asNormal);
  ASSERT_EQ(dry.size(), normal.size());
  double sumNormal = 0.0, sumDry = 0.0;
  for (size_t d = 0; d < normal.size(); ++d) {
    EXPECT_EQ(dry[d] > 0.0, normal[d] > 0.0) << "day " << d;
    sumNormal += normal[d];
    sumDry += dry[d];
  }
  EXPECT_NEAR(sumDry / sumNormal, 0.6, 0.1);
  EXPECT_EQ(Generate(1, 3), [] {
    std::ostringstream out;
    TWeatherGenSettings s;
    s.Years = 3;
    WriteSyntheticWeather(out, s);
    return out.str();
  }()) << "the default scale writes the file of old";

  for (double outside : {0.05, 3.5}) {
    TWeatherGenSettings s;
    s.RainScale = outside;
    std::ostringstream out;
    EXPECT_FALSE(WriteSyntheticWeather(out, s)) << outside;
    EXPECT_TRUE(out.str().empty());
  }
}

TEST(WeatherGenerator, FileAppearsWholeWithTheStreamsBytes) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("veldra_weather_generator_test_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "synth.txt").string();
  TWeatherGenSettings s;
  s.Seed = 3;
  s.Years = 2;
  std::string error;
  ASSERT_TRUE(WriteSyntheticWeatherFile(file, s, &error)) << error;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, Generate(3, 2));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
            1);

  s.Years = 0;  // refused: the earlier file stays as it was
  EXPECT_FALSE(WriteSyntheticWeatherFile(file, s, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(std::filesystem::file_size(file), bytes.size());
  EXPECT_FALSE(
      WriteSyntheticWeatherFile((dir / "no_such_folder" / "x.txt").string(), TWeatherGenSettings{}, &error));
  std::filesystem::remove_all(dir);
}

TEST(WeatherGenerator, ReadsBackAsASiloFile) {
  auto c = std::make_unique<TClimate>();
  std::istringstream ten(Generate(1, 10));
  TSiloReadInfo info;
  ASSERT_EQ(ReadSILOStream(*c, ten, &info), kSiloLoaded) << info.Fault << " line " << info.FaultLine;
  EXPECT_FLOAT_EQ(c->Params().lat, -37.8f);
  EXPECT_EQ(c->Params().elevation, 40.0f);
  EXPECT_EQ(c->Dates().dt_start, EncodeDate(1990, 1, 1));
  EXPECT_EQ(c->Dates().dt_end, EncodeDate(1999, 12, 31));
  EXPECT_TRUE(c->Summary().GoodSummary);

  std::istringstream nine(Generate(1, 9));
  EXPECT_EQ(ReadSILOStream(*c, nine), kSiloLoadedNoSummary);

  // The longest record: 150 years from 1901 still fits in the record.
  std::istringstream longest(Generate(1, 150, 1901));
  ASSERT_EQ(ReadSILOStream(*c, longest, &info), kSiloLoaded);
  EXPECT_EQ(info.Cut, TSiloCut::None);
  EXPECT_EQ(c->Dates().yr_end, 2050);
}

double Mean(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s += x;
  return s / static_cast<double>(v.size());
}

// Standard error of the mean of v.
double StdError(const std::vector<double>& v) {
  const double m = Mean(v);
  double ss = 0.0;
  for (double x : v) ss += (x - m) * (x - m);
  return std::sqrt(ss / static_cast<double>(v.size() - 1) / static_cast<double>(v.size()));
}

// Over 30 years each month's mean lies within four standard errors (from the 30 yearly values)
// of its normal, plus the 0.05 of the file's one-decimal rounding. A bias of that size would
// show whatever the seed; the standard errors themselves are bounded, so a generator with wild
// variability cannot pass by widening them.
TEST(WeatherGenerator, ThirtyYearsMatchTheMonthlyNormals) {
  constexpr int kYears = 30;
  auto c = std::make_unique<TClimate>();
  std::istringstream in(Generate(1, kYears));
  ASSERT_EQ(ReadSILOStream(*c, in), kSiloLoaded);

  enum Quantity { kTmax, kTmin, kRain, kWetDays, kRadn, kVP, kQuantities };
  const char* const names[] = {"Tmax", "Tmin", "rain", "wet days", "radiation", "vapour pressure"};
  // [quantity][month] -> one value per year: monthly mean (or total, or count).
  std::vector<double> yearly[kQuantities][13];
  std::vector<double> wetTmax, dryTmax, wetRS, dryRS, wetAmounts;
  int afterWet = 0, wetAfterWet = 0, afterDry = 0, wetAfterDry = 0;
  bool wasWet = false;
  for (int year = 1990; year < 1990 + kYears; ++year) {
    for (int month = 1; month <= 12; ++month) {
      double sums[kQuantities] = {};
      const int days = MonthDays(year, month);
      for (int day = 1; day <= days; ++day) {
        c->SetToday(EncodeDate(year, month, day));
        const bool wet = c->Rain() >= 1.0f;
        sums[kTmax] += c->Tmx() / days;
        sums[kTmin] += c->Tmn() / days;
        sums[kRain] += c->Rain();
        sums[kWetDays] += wet ? 1.0 : 0.0;
        sums[kRadn] += c->RS() / 1e6 / days;
        sums[kVP] += c->VP() / 100.0 / days;
        ASSERT_GE(c->Tmx() - c->Tmn(), 0.99f);
        ASSERT_TRUE(c->Rain() == 0.0f || wet);  // a day is dry or has at least 1 mm
        (wet ? wetTmax : dryTmax).push_back(c->Tmx());
        (wet ? wetRS : dryRS).push_back(c->RS());
        if (wet) wetAmounts.push_back(c->Rain());
        (wasWet ? afterWet : afterDry) += 1;
        if (wet) (wasWet ? wetAfterWet : wetAfterDry) += 1;
        wasWet = wet;
      }
      for (int q = 0; q < kQuantities; ++q) yearly[q][month].push_back(sums[q]);
    }
  }

  const TMonthlyNormals& n = kDairySiteNormals;
  const std::array<double, 13>* normals[] = {&n.Tmax, &n.Tmin, &n.Rain, &n.WetDays, &n.Radn, &n.VP};
  // Largest acceptable standard error, as a fraction of the normal (temperatures: in oC).
  const double maxError[] = {0.5, 0.5, 0.2, 0.15, 0.1, 0.1};
  for (int q = 0; q < kQuantities; ++q) {
    for (int month = 1; month <= 12; ++month) {
      const double normal = (*normals[q])[month];
      const double se = StdError(yearly[q][month]);
      const bool absolute = q == kTmax || q == kTmin;
      EXPECT_LT(se, absolute ? maxError[q] : maxError[q] * normal) << names[q] << " month " << month;
      EXPECT_NEAR(Mean(yearly[q][month]), normal, 4.0 * se + 0.05) << names[q] << " month " << month;
    }
  }

  // Wet days come in spells, are cooler and duller, and their amounts are skewed.
  EXPECT_GT(static_cast<double>(wetAfterWet) / afterWet, static_cast<double>(wetAfterDry) / afterDry + 0.2);
  EXPECT_LT(Mean(wetTmax), Mean(dryTmax) - 1.5);
  EXPECT_LT(Mean(wetRS), 0.85 * Mean(dryRS));
  std::sort(wetAmounts.begin(), wetAmounts.end());
  EXPECT_GT(Mean(wetAmounts), 1.2 * wetAmounts[wetAmounts.size() / 2]);
  EXPECT_GT(wetAmounts.back(), 40.0);
}

}  // namespace
}  // namespace veldra
