/*
 * Tests the climate record: its day length against a double-precision sunrise-hour-angle reference
 * and at the poles, its derived daily series, how it spreads each day's rain over hours, and its
 * multi-year summary. Fill loads a record in three steps: SetDates, then SetToday plus the weather
 * setters for each day, then Init, which derives the series. Each test then moves the record to a
 * date with SetToday and reads values back. The rain hours come from the shared random generator.
 * Init reseeds that generator, so every Init draws the same hours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "climate/Climate.hpp"
#include "model/EvDates.hpp"
#include "model/EvMath.hpp"
#include "model/EvRandom.hpp"

namespace veldra {
namespace {

// Defaults give a mild, dry day, so a test overrides only the fields it varies. RS and VP use the
// record's stored units, which the SILO reader's loaded values show to be J/m2 and Pa.
struct Weather {
  float Tmn = 8.0f, Tmx = 18.0f, Rain = 0.0f, RS = 12e6f, VP = 1000.0f;
};

// Fills the record from start to end (inclusive) with the weather that day() gives each date,
// in the readers' loading order, then derives the series.
void Fill(
    TClimate& c, TDateTime start, TDateTime end,
    const std::function<Weather(TDateTime)>& day = [](TDateTime) { return Weather{}; }) {
  // The span is set before any day is written, so each SetToday in the loop falls inside it.
  TClimateDates dates;
  dates.dt_start = start;
  dates.dt_end = end;
  c.SetDates(dates);
  // Dates are whole day counts, so stepping by 1.0 visits each date once, end date included.
  for (TDateTime d = start; d <= end; d += 1.0) {
    const Weather w = day(d);
    c.SetToday(d);
    c.SetTmn(w.Tmn);
    c.SetTmx(w.Tmx);
    c.SetRain(w.Rain);
    c.SetRS(w.RS);
    c.SetVP(w.VP);
  }
  // Init runs only after the last day is stored, because the derived series draw on the complete
  // record.
  c.Init();
}

// Copies all params, changes only the latitude and writes them back, so the other site values keep
// what they had.
void SetLatitude(TClimate& c, float lat) {
  TClimateParams p = c.Params();
  p.lat = lat;
  c.SetParams(p);
}

// Day of the year d, taken in the leap year 2004 so that 366 exists.
TDateTime DateOfDoy(int d) { return DateOfDayNo(d, 2004); }

// Day length from the sunrise hour angle, worked in double precision.
double ReferenceDayLength(double latDeg, int d) {
  const double pi = 3.14159265358979323846;
  const double delta = 0.4084070449666731 * std::sin(0.01721420632103996 * (d - 81));
  // x is the cosine of the sunrise hour angle. Clamping it to [-1, 1] makes acos give pi when the
  // sun never sets and 0 when it never rises, where an unclamped value would give NaN.
  const double x = -std::tan(delta) * std::tan(latDeg * pi / 180.0);
  // The hour angle runs from sunrise to noon, so 86400 * angle / pi is the day in seconds; x = 0
  // gives acos 0 = pi/2 and so 43,200 s.
  return 86400.0 * std::acos(std::fmax(-1.0, std::fmin(1.0, x))) / pi;
}

TEST(ClimateDayLength, FollowsTheSunriseHourAngleAtEveryLatitude) {
  TClimate c;
  for (float lat : {-60.0f, -37.0f, -10.0f, 0.0f, 23.4f, 45.0f, 60.0f}) {
    SetLatitude(c, lat);
    for (int d = 1; d <= 365; ++d) {
      c.SetToday(DateOfDoy(d));
      // A 3 s tolerance lets the record's single-precision arithmetic differ slightly from the
      // double reference on every one of 365 days at seven latitudes.
      ASSERT_NEAR(c.DayLength(), ReferenceDayLength(lat, d), 3.0) << "lat " << lat << " day " << d;
    }
  }
  SetLatitude(c, -37.0f);
  c.SetToday(DateOfDoy(172));
  EXPECT_NEAR(c.DayLength() / 3600.0, 9.46, 0.02);  // midwinter in the south: about 9.5 h
}

// At latitude 0, tan(0) is zero, so x is 0 and the day is exactly 43,200 s. The check is exact
// equality on all 366 days.
TEST(ClimateDayLength, IsTwelveHoursEveryDayAtTheEquator) {
  TClimate c;
  SetLatitude(c, 0.0f);
  for (int d = 1; d <= 366; ++d) {
    c.SetToday(DateOfDoy(d));
    ASSERT_EQ(c.DayLength(), 43200) << d;
  }
}

// Beyond the polar circles the sun neither rises (0 s) nor sets (86,400 s) around the
// solstices; midsummer is day 355 in the south and day 172 in the north.
TEST(ClimateDayLength, PolarDayAndNightFallInTheRightSeason) {
  TClimate c;
  for (float lat : {-70.0f, -80.0f, -90.0f, 70.0f, 80.0f, 90.0f}) {
    SetLatitude(c, lat);
    const int summer = lat < 0 ? 355 : 172, winter = lat < 0 ? 172 : 355;
    c.SetToday(DateOfDoy(summer));
    EXPECT_EQ(c.DayLength(), 86400) << lat;
    // Under all-day sun, clear-sky radiation must be positive; on a day with no sunrise it must be
    // exactly zero.
    EXPECT_GT(c.RSclear(), 0.0f) << lat;
    c.SetToday(DateOfDoy(winter));
    EXPECT_EQ(c.DayLength(), 0) << lat;
    EXPECT_EQ(c.RSclear(), 0.0f) << lat;
  }
}

// Rain on every fifth day of the year and constant radiation over two years, leap 2004 included,
// push every derived series through days of 0 and 86,400 s.
TEST(ClimateDerived, PolarLatitudesGiveFiniteSeriesAndNoLightInPolarNight) {
  TClimate c;
  for (float lat : {-90.0f, -80.0f, -70.0f, 70.0f, 80.0f, 90.0f}) {
    SetLatitude(c, lat);
    Fill(c, EncodeDate(2003, 1, 1), EncodeDate(2004, 12, 31), [](TDateTime d) {
      Weather w;
      w.Rain = DayNoInYear(d) % 5 == 0 ? 4.0f : 0.0f;
      w.RS = 5e6f;
      return w;
    });
    for (TDateTime d = c.Dates().dt_start; d <= c.Dates().dt_end; d += 1.0) {
      c.SetToday(d);
      const float values[] = {c.Tmean(),
                              c.Tday(),
                              c.Tnight(),
                              c.FAO56(),
                              c.dvp_day(),
                              c.dvp_night(),
                              c.JsPPF(),
                              c.JdPPF(),
                              c.EvapDay(),
                              c.EvapNight(),
                              c.TranspC3(),
                              c.TranspC4(),
                              c.RHmn(),
                              c.RHmx(),
                              c.IpNoon(),
                              c.IpMean(),
                              c.RSclear(),
                              c.SinSolarElevation(),
                              static_cast<float>(c.SunSecs())};
      for (float v : values) ASSERT_TRUE(std::isfinite(v)) << "lat " << lat << " date " << d;
      // RainSubDay is read at indices 1..24, one for each hour of the day.
      for (int h = 1; h <= 24; ++h) ASSERT_TRUE(std::isfinite(c.RainSubDay()[h]));
      ASSERT_GE(c.DayLength(), 0);
      ASSERT_LE(c.DayLength(), 86400);
      // On a day with no sunrise every light-driven value must be exactly zero, not merely small.
      if (c.DayLength() == 0) {
        EXPECT_EQ(c.JsPPF(), 0.0f);
        EXPECT_EQ(c.JdPPF(), 0.0f);
        EXPECT_EQ(c.SunSecs(), 0);
        EXPECT_EQ(c.RSclear(), 0.0f);
      }
    }
  }
}

TEST(ClimateDerived, BrightDaysAreCappedAtFullSunshine) {
  TClimate c;
  SetLatitude(c, -37.0f);
  // RSclear depends here only on latitude and date, so clear-sky radiation for 10 January is known
  // before any weather is loaded.
  c.SetToday(EncodeDate(2001, 1, 10));
  const float clear = c.RSclear();
  // The same day of the year in three years: just above clear sky, far above it, half of it.
  const float rs[] = {1.01f * clear, 3.0f * clear, 0.5f * clear};
  Fill(c, EncodeDate(2001, 1, 1), EncodeDate(2003, 12, 31), [&](TDateTime d) {
    Weather w;
    // Day 10 of each year takes its own multiple of clear sky, indexed by years since 2001 (0..2).
    // Every other day keeps 12e6.
    w.RS = DayNoInYear(d) == 10 ? rs[DecodeDate(d).year - 2001] : 12e6f;
    return w;
  });
  c.SetToday(EncodeDate(2001, 1, 10));
  // Radiation just above clear sky already gives the whole day as sunshine. Triple it in 2002
  // gives the same sunshine and the same diffuse PPF, and half of it in 2003 halves both.
  EXPECT_EQ(c.SunSecs(), c.DayLength());
  const float fullDiffuse = c.JdPPF();
  c.SetToday(EncodeDate(2002, 1, 10));
  EXPECT_EQ(c.SunSecs(), c.DayLength());
  EXPECT_EQ(c.JdPPF(), fullDiffuse);
  c.SetToday(EncodeDate(2003, 1, 10));
  EXPECT_NEAR(c.SunSecs(), c.DayLength() / 2, 1);
  EXPECT_NEAR(c.JdPPF(), fullDiffuse / 2, fullDiffuse * 1e-5f);
}

struct RainHoursCase {
  const char* name;
  bool fixed;
  int hours;  // hours when fixed; when by month, month m gets RainHours[m] = m + 2
};

TEST(ClimateRainHours, RainFallsOverConsecutiveHoursAndSumsToTheDay) {
  const RainHoursCase cases[] = {
      {"fixed 24 h", true, 24}, {"fixed 1 h", true, 1}, {"fixed 6 h", true, 6}, {"by month", false, 0}};
  for (const RainHoursCase& rc : cases) {
    SCOPED_TRACE(rc.name);
    TClimate c;
    TClimateParams p = c.Params();
    p.RainHoursFixed = rc.fixed;
    // RainHours[0] holds the fixed count and indices 1..12 the monthly counts. The months are
    // filled in every case, so the fixed cases also show that the months are ignored.
    p.RainHours[0] = rc.hours;
    for (int m = 1; m <= 12; ++m) p.RainHours[m] = m + 2;
    c.SetParams(p);
    Fill(c, EncodeDate(2001, 1, 1), EncodeDate(2002, 12, 31), [](TDateTime d) {
      Weather w;
      // Every day gets at least 0.7 mm, so every day has wet hours to check. The amount cycles
      // through 13 values over the year.
      w.Rain = 0.7f + static_cast<float>(DayNoInYear(d) % 13);
      return w;
    });
    // The minimum starts above any real hour and the maximum below any, so the first day sets
    // both.
    int firstStart = 25, lastStart = 0;
    for (TDateTime d = c.Dates().dt_start; d <= c.Dates().dt_end; d += 1.0) {
      c.SetToday(d);
      const int h = rc.fixed ? rc.hours : DecodeDate(d).month + 2;
      int start = 0, wetHours = 0;
      double sum = 0.0;
      for (int k = 1; k <= 24; ++k) {
        const float v = c.RainSubDay()[k];
        sum += v;
        if (v == 0.0f) continue;
        if (wetHours == 0) start = k;
        // A wet hour must directly follow the previous wet one, so the hours form one unbroken
        // window.
        ASSERT_EQ(k, start + wetHours) << "hours are not consecutive on " << d;
        // Each wet hour carries an equal share; for example, 6.7 mm over a fixed 6 hours gives 6.7
        // / 6 mm in each.
        ASSERT_FLOAT_EQ(v, c.Rain() / static_cast<float>(h));
        ++wetHours;
      }
      ASSERT_EQ(wetHours, h) << d;
      ASSERT_NEAR(sum, c.Rain(), 1e-4);
      firstStart = std::min(firstStart, start);
      lastStart = std::max(lastStart, start);
    }
    // Over two years of draws the window reaches both ends of the day.
    EXPECT_EQ(firstStart, 1);
    if (rc.fixed) {
      // A window of h hours can start no later than hour 25 - h (hour 19 for 6 hours), so reaching
      // that start shows the draws cover the latest position.
      EXPECT_EQ(lastStart, 25 - rc.hours);
    }
  }
}

// Draws made between two Init calls, here 17 uniform numbers, must not change the hours the second
// Init places.
TEST(ClimateRainHours, InitReseedsTheSharedGeneratorSoEveryInitDrawsTheSameHours) {
  TClimate c;
  c.SetParams([] {
    TClimateParams p;
    p.RainHours[0] = 3;
    return p;
  }());
  Fill(c, EncodeDate(2001, 1, 1), EncodeDate(2001, 12, 31), [](TDateTime) {
    Weather w;
    w.Rain = 6.0f;
    return w;
  });
  std::vector<TClimate::SubDay> first;
  for (TDateTime d = c.Dates().dt_start; d <= c.Dates().dt_end; d += 1.0) {
    c.SetToday(d);
    first.push_back(c.RainSubDay());
  }
  // The seed right after the Init inside Fill; the second Init must restore exactly this value.
  const uint32_t seedAfterInit = RandSeed();
  for (int k = 0; k < 17; ++k) RandomUniform();  // the simulation draws in between
  c.Init();
  EXPECT_EQ(RandSeed(), seedAfterInit);
  for (std::size_t i = 0; i < first.size(); ++i) {
    c.SetToday(c.Dates().dt_start + static_cast<double>(i));
    ASSERT_EQ(c.RainSubDay(), first[i]) << i;
  }
}

// A vapour pressure of 5000 lies above saturation at these temperatures, so both deficits must
// clamp to 0 and both humidities to 1 instead of going negative or above 1.
TEST(ClimateDerived, VapourPressureAboveSaturationGivesNoDeficitAndFullHumidity) {
  TClimate c;
  Fill(c, EncodeDate(2001, 1, 1), EncodeDate(2001, 1, 2), [](TDateTime d) {
    Weather w;
    w.Tmn = 10.0f;
    w.Tmx = 20.0f;
    w.VP = d == EncodeDate(2001, 1, 1) ? 5000.0f : 1000.0f;
    return w;
  });
  c.SetToday(EncodeDate(2001, 1, 1));
  EXPECT_EQ(c.dvp_day(), 0.0f);
  EXPECT_EQ(c.RHmn(), 1.0f);
  EXPECT_EQ(c.dvp_night(), 0.0f);
  EXPECT_EQ(c.RHmx(), 1.0f);
  c.SetToday(EncodeDate(2001, 1, 2));  // a dry day keeps its deficit: Tday 17.5, Tnight 12.5
  // The day deficit is saturation at Tday minus the actual pressure. RHmn divides the actual
  // pressure by saturation at Tday, and RHmx by saturation at Tnight.
  EXPECT_FLOAT_EQ(c.dvp_day(), SatVapourPressure(17.5f) - 1000.0f);
  EXPECT_FLOAT_EQ(c.RHmn(), 1000.0f / SatVapourPressure(17.5f));
  EXPECT_FLOAT_EQ(c.RHmx(), 1000.0f / SatVapourPressure(12.5f));
}

struct SummaryYearsCase {
  TDateTime start, end;
  int yrStart, yrEnd;
  bool good;
};

TEST(ClimateSummary, NeedsTenCompleteCalendarYears) {
  // Only whole calendar years inside the span count. The third case trims partial 2001 and 2012 to
  // leave 2002..2011, while the fourth trims 2001 and 2011 to leave nine years.
  const SummaryYearsCase cases[] = {
      {EncodeDate(2001, 1, 1), EncodeDate(2009, 12, 31), 2001, 2009, false},  // 9 years
      {EncodeDate(2001, 1, 1), EncodeDate(2010, 12, 31), 2001, 2010, true},   // 10 years
      {EncodeDate(2001, 3, 15), EncodeDate(2012, 10, 20), 2002, 2011, true},  // partial ends
      {EncodeDate(2001, 1, 2), EncodeDate(2011, 12, 30), 2002, 2010, false},  // 9 after trimming
  };
  for (const SummaryYearsCase& sc : cases) {
    TClimate c;
    // Every day of year y rains (y - 2000) mm, so each year's total says which days were walked.
    Fill(c, sc.start, sc.end, [](TDateTime d) {
      Weather w;
      w.Rain = static_cast<float>(DecodeDate(d).year - 2000);
      return w;
    });
    // Besides the summary, CalcSummary sets yr_start and yr_end on the record's dates.
    c.CalcSummary();
    EXPECT_EQ(c.Dates().yr_start, sc.yrStart);
    EXPECT_EQ(c.Dates().yr_end, sc.yrEnd);
    const TClimateSummary& s = c.Summary();
    ASSERT_EQ(s.GoodSummary, sc.good) << sc.yrStart << ".." << sc.yrEnd;
    if (!sc.good) continue;
    double total = 0.0;
    for (int y = sc.yrStart; y <= sc.yrEnd; ++y) {
      const double expected = (y - 2000) * (IsLeapYear(y) ? 366.0 : 365.0);
      // Daily rain of (y - 2000) mm makes a year's total that times its day count; for example,
      // 2004 gives 4 * 366 = 1464. Index 2 of mnthRain is February, checked the same way.
      EXPECT_NEAR(s.yrRain[y - kSummaryFirstYear], expected, 1e-3) << y;
      EXPECT_NEAR(s.mnthRain[y - kSummaryFirstYear][2], (y - 2000) * MonthDays(y, 2), 1e-3) << y;
      total += expected;
    }
    EXPECT_EQ(s.yrRain[sc.yrStart - 1 - kSummaryFirstYear], 0.0f);  // partial years stay out
    EXPECT_EQ(s.yrRain[sc.yrEnd + 1 - kSummaryFirstYear], 0.0f);
    // The stats are whole millimetres; index 1 holds the mean of the good years' totals, rounded.
    EXPECT_EQ(s.yrRainStats[1], std::nearbyint(total / (sc.yrEnd - sc.yrStart + 1)));
    EXPECT_EQ(s.yrRainStats[2], (sc.yrStart - 2000) * 365.0f);  // the first year is the driest
    // Index 10 holds the wettest year, here the last one, since the rain grows with the year.
    EXPECT_EQ(s.yrRainStats[10], std::nearbyint(s.yrRain[sc.yrEnd - kSummaryFirstYear]));
  }
}

TEST(ClimateSummary, TheLeapDayShiftsTheDayNumbersAndTheYearsLastDayIsLeftOut) {
  TClimate c;
  // 31 December of a leap year is its 366th day; 29 February is day 60 of a leap year, where
  // common years have 1 March.
  Fill(c, EncodeDate(2001, 1, 1), EncodeDate(2010, 12, 31), [](TDateTime d) {
    Weather w;
    const TDecodedDate dd = DecodeDate(d);
    if (dd.month == 12 && dd.day == 31 && IsLeapYear(dd.year)) w.Tmx = 50.0f;
    if (dd.month == 2 && dd.day == 29) w.Tmx = 45.0f;
    if (dd.month == 12 && dd.day == 31) w.Rain = 100.0f;
    return w;
  });
  c.CalcSummary();
  const TClimateSummary& s = c.Summary();
  ASSERT_TRUE(s.GoodSummary);
  // mxTmx is indexed by day of year up to 365, so a leap year's day 366, with its 50 degrees,
  // never shows, and index 365 keeps the default 18.
  EXPECT_EQ(s.mxTmx[365], 18.0f);
  // The 45 degrees of 29 February appear at index 60 only, with indices 59 and 61 untouched, so
  // the leap day does not spill into its neighbours.
  EXPECT_EQ(s.mxTmx[60], 45.0f);
  EXPECT_EQ(s.mxTmx[59], 18.0f);
  EXPECT_EQ(s.mxTmx[61], 18.0f);
  // The left-out day still counts in its year's rain.
  EXPECT_EQ(s.yrRain[2004 - kSummaryFirstYear], 100.0f);
  EXPECT_EQ(s.yrRain[2005 - kSummaryFirstYear], 100.0f);
}

}  // namespace
}  // namespace veldra
