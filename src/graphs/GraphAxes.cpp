#include "graphs/GraphAxes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/EvDates.hpp"

namespace veldra {

namespace {

// v * 10^b, exact for whole v whichever the sign of b.
double Shift10(double v, int b) { return b >= 0 ? v * std::pow(10.0, b) : v / std::pow(10.0, -b); }

// Rounds v out to a multiple of step: up for the maximum, down for the minimum. A value within
// 1e-4 of a multiple is that multiple, so a range already on the grid is not widened.
double RoundToStep(double v, double step, bool up) {
  if (v == 0.0) return 0.0;
  const double k = std::round(v / step);
  if (std::fabs(v - k * step) < 1e-4) return k * step;
  return (up ? std::ceil(v / step) : std::floor(v / step)) * step;
}

TDateTime AddMonths(TDateTime date, int months) {
  const TDecodedDate d = DecodeDate(date);
  const int index = d.year * 12 + (d.month - 1) + months;
  const int year = index / 12;
  const int month = index % 12 + 1;
  return EncodeDate(year, month, std::min(d.day, MonthDays(year, month)));
}

}  // namespace

TNiceAxis NiceAxis(double mn, double mx, double smallestSpan, bool zeroOrigin) {
  TNiceAxis a;
  if (zeroOrigin && mn > 0.0) mn = 0.0;
  if (mx <= 0.0) mx = 0.0;
  if (mx - mn < smallestSpan) {
    if (mx <= 1e-6 && mn < -1e-5) {
      mx = 0.0;
      mn = -smallestSpan;
    } else if (zeroOrigin) {
      mx = smallestSpan;
    } else {
      mx = mn + smallestSpan;
    }
  }
  // b brings the span between 10 and 100.
  const double span = 0.999 * std::max(mx - mn, smallestSpan);
  const int b = span > 0.0 ? 1 - static_cast<int>(std::floor(std::log10(span))) : 1;
  double smn = Shift10(mn, b);
  double smx = Shift10(mx, b);
  const double d = smx - smn;
  double step = 50.0;
  if (d <= 14.000014) {
    step = 2.0;
  } else if (d <= 25.000025) {
    step = 5.0;
  } else if (d <= 60.00006) {
    step = 5.0;
    a.showAll = false;
  } else if (d <= 120.00012) {
    step = 20.0;
  }
  smx = RoundToStep(smx, step, true);
  smn = RoundToStep(smn, step, false);
  a.mn = Shift10(smn, -b);
  a.mx = Shift10(smx, -b);
  a.incr = Shift10(step, -b);
  a.prec = std::max(b, 0);
  return a;
}

int DateAxisMonthIncrement(int n) {
  if (n <= 4) return 1;
  if (n <= 8) return 2;
  if (n <= 15) return 3;
  return 6;  // 16 to 24 months, and 25 to 34 months, which the month table leaves open
}

TDateAxis CalcDateAxis(TDateTime dataMn, TDateTime dataMx) {
  TDateAxis a;
  const TDecodedDate start = DecodeDate(dataMn);
  a.mn = EncodeDate(start.year, start.month, 1);
  // The axis ends on the first day of the month after the last day of data.
  TDecodedDate end = DecodeDate(std::max(a.mn + 1.0, dataMx) + 1.0);
  if (end.day > 1) {
    end.day = 1;
    if (++end.month > 12) {
      end.month = 1;
      ++end.year;
    }
  }
  const int months = (12 * end.year + end.month) - (12 * start.year + start.month);
  if (months < 35) {
    a.monthInc = true;
    const int k = DateAxisMonthIncrement(months);
    a.incr = k;
    a.mx = std::max(a.mn + 1.0, AddMonths(a.mn, ((months - 1) / k + 1) * k));
    return a;
  }
  // Whole years from 1 January; a year only begun counts as a year.
  a.monthInc = false;
  const int years = end.year - start.year + (end.month > 1 ? 1 : 0);
  const TNiceAxis y = NiceAxis(0.0, years, 1.0, true);
  a.incr = std::max(1.0, y.incr);
  a.mn = EncodeDate(start.year, 1, 1);
  a.mx = EncodeDate(start.year + static_cast<int>(std::lround(y.mx)), 1, 1);
  return a;
}

TDateTime DateAxisTick(const TDateAxis& axis, int count) {
  const int steps = static_cast<int>(std::lround(count * axis.incr));
  return AddMonths(axis.mn, axis.monthInc ? steps : 12 * steps);
}

std::string DateAxisLabel(TDateTime date, bool showYear, bool showDay) {
  const TDecodedDate d = DecodeDate(date);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d/%02d/%04d", d.day, d.month, d.year);
  std::string s = buf;
  if (showYear) {
    s.erase(s.size() - 4, 2);  // the century
  } else {
    s.erase(s.rfind('/'));
  }
  if (!showDay) s.erase(0, s.find('/') + 1);
  return s;
}

}  // namespace veldra
