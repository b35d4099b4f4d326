#pragma once
// Axis scaling of the graph control, free of any drawing: a numeric range is widened to whole
// steps a reader can follow, and a date range to whole months or whole years.

#include <string>

#include "model/EvTypes.hpp"

namespace veldra {

// A numeric axis after NiceAxis: its ends are whole multiples of the increment.
struct TNiceAxis {
  double mn = 0.0;
  double mx = 0.0;
  double incr = 0.0;
  bool showAll = true;  // label every tick; otherwise every other tick, starting with the first
  int prec = 0;         // decimals of the labels
};

// Widens [mn, mx] to at least the smallest span, starting at 0 for positive data with a zero
// origin and ending at 0 for data that are all negative, then rounds the ends out to a step
// of 2, 5, 20 or 50 times a power of ten.
TNiceAxis NiceAxis(double mn, double mx, double smallestSpan, bool zeroOrigin);

// A date axis after CalcDateAxis.
struct TDateAxis {
  TDateTime mn = 0.0;  // the first day of the data's first month
  TDateTime mx = 0.0;
  double incr = 1.0;     // months when monthInc, else years
  bool monthInc = true;  // ticks every incr months (spans under 35 months), else every incr years
};

// Month increment of a date axis spanning n months (n < 35).
int DateAxisMonthIncrement(int n);

// Rounds the data range [dataMn, dataMx] out to whole months (short spans) or whole
// years from 1 January.
TDateAxis CalcDateAxis(TDateTime dataMn, TDateTime dataMx);

// The date of tick `count` (0 = the axis start): count * incr months or years after the
// start, the day limited to the month's length.
TDateTime DateAxisTick(const TDateAxis& axis, int count);

// The label of a date-axis tick: day/month/year with a two-digit year ("1/03/01"); without
// the year the day and month ("1/03"); without the day the month and year ("03/01").
std::string DateAxisLabel(TDateTime date, bool showYear, bool showDay);

// Dates the date axis can label: 1 January of year 1 to 31 December 9999.
inline constexpr TDateTime kFirstAxisDate = -693593.0;
inline constexpr TDateTime kLastAxisDate = 2958465.0;

}  // namespace veldra
