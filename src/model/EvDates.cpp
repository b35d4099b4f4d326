/*
 * Converts between calendar dates and day counts through a proleptic Gregorian day number, and
 * builds the calendar tests on it. Decoding floors a date first, so time of day never matters; the
 * window and calendar-day tests clamp out-of-range days.
 */
#include "model/EvDates.hpp"

#include <algorithm>
#include <cmath>

namespace veldra {

namespace {

// Days from 1 January 1970 of a proleptic Gregorian date (H. Hinnant's civil algorithm).
long DaysFromCivil(long y, unsigned m, unsigned d) {
  // Counting years from March puts any leap day at the year's end, so the day of year needs no
  // leap test; 146097 is the days in one 400-year cycle.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

// 30 December 1899 counted from 1 January 1970.
constexpr long kDayZero = -25569;

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int MonthDays(int year, int month) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return IsLeapYear(year) ? 29 : 28;
    default: return 31;
  }
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= MonthDays(year, month);
}

TDateTime EncodeDate(int year, int month, int day) {
  // Shifted so day count 0 is 30 December 1899; e.g. 1 January 1970 gives 0 - (-25569) = 25569.
  return static_cast<TDateTime>(
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDayZero);
}

TDecodedDate DecodeDate(TDateTime date) {
  // Floor rather than truncation, so -0.5 falls on day -1.
  long z = static_cast<long>(std::floor(date)) + kDayZero + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long y = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

int DayNoInYear(TDateTime date) {
  const TDecodedDate dd = DecodeDate(date);
  return static_cast<int>(std::floor(date) - EncodeDate(dd.year, 1, 1)) + 1;
}

bool LastDayOfMonth(TDateTime date, TDecodedDate* decoded) {
  const TDecodedDate dd = DecodeDate(date);
  if (decoded) *decoded = dd;
  return dd.day == MonthDays(dd.year, dd.month);
}

TDateTime ShiftYears(int n, TDateTime date) {
  const TDecodedDate dd = DecodeDate(date);
  const int y = dd.year + n;
  if (dd.month == 2 && dd.day == 29 && !IsLeapYear(y)) return EncodeDate(y, 3, 1);
  return EncodeDate(y, dd.month, dd.day);
}

// No range check: dayNo 366 in a non-leap year gives 1 January of the next.
TDateTime DateOfDayNo(int dayNo, int year) { return EncodeDate(year, 1, 1) + dayNo - 1; }

bool InSeasonWindow(int dy_start, int mn_start, int dy_end, int mn_end, TDateTime date) {
  const TDecodedDate dd = DecodeDate(date);
  auto dayNo = [&](int day, int month) {
    month = std::clamp(month, 1, 12);
    return DayNoInYear(EncodeDate(dd.year, month, std::clamp(day, 1, MonthDays(dd.year, month))));
  };
  const int s = dayNo(dy_start, mn_start);
  const int e = dayNo(dy_end, mn_end);
  const int d = DayNoInYear(date);
  // A wrapped window runs from s to year end and from 1 January to e; e.g. 1 November to 31 March
  // in a non-leap year is s = 305, e = 90, which holds 10 January. Equal start and end fall here
  // and hold every day.
  if (s < e) return s <= d && d <= e;
  return d >= s || d <= e;
}

bool IsCalendarDay(int dy, int mn, TDateTime date) {
  const TDecodedDate dd = DecodeDate(date);
  if (mn != dd.month) return false;
  // e.g. dy = 31 with mn = 4 matches 30 April; dy below 1 matches day 1.
  return std::clamp(dy, 1, MonthDays(dd.year, dd.month)) == dd.day;
}

}  // namespace veldra
