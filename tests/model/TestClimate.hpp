#pragma once
// A small synthetic climate record for model tests: a smooth seasonal cycle with rain every
// fourth day, so runs over any period can be stepped without a climate file.

#include <cmath>

#include "climate/Climate.hpp"
#include "model/EvDates.hpp"

namespace veldra::testing {

inline void FillSeasonalClimate(TClimate& climate, TDateTime first, TDateTime last) {
  TClimateDates dates;
  dates.dt_start = first;
  dates.dt_end = last;
  climate.SetDates(dates);
  for (TDateTime d = first; d <= last; d += 1.0) {
    climate.SetToday(d);
    // Southern hemisphere: warmest around day 15, coolest around day 197.
    const float season = std::cos(2.0f * 3.14159265f * static_cast<float>(DayNoInYear(d) - 15) / 365.0f);
    climate.SetTmx(19.0f + 6.0f * season);
    climate.SetTmn(8.0f + 4.0f * season);
    climate.SetRS((14.0f + 8.0f * season) * 1e6f);
    climate.SetVP(1000.0f + 300.0f * season);
    climate.SetRain(static_cast<int>(d) % 4 == 0 ? 8.0f : 0.0f);
  }
  climate.Init();
}

}  // namespace veldra::testing
