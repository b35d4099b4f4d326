#pragma once
// Calendar helpers on day counts (whole part = days since 30 December 1899).
// Day arithmetic always takes the whole part of a date.

#include "model/EvTypes.hpp"

namespace veldra {

bool IsLeapYear(int year);

// 28..31.
int MonthDays(int year, int month);

// The day count of a calendar date. The date must be valid.
TDateTime EncodeDate(int year, int month, int day);

// Whether year/month/day is a real calendar date (years 1..9999).
bool IsValidDate(int year, int month, int day);

struct TDecodedDate {
  int year;
  int month;
  int day;
};
TDecodedDate DecodeDate(TDateTime date);

// Whole days since 1 January of the same year, plus 1: 1..366.
int DayNoInYear(TDateTime date);

// True when the date is the last day of its month; the decoded date is returned too.
bool LastDayOfMonth(TDateTime date, TDecodedDate* decoded = nullptr);

// The same day and month n years on; 29 February becomes 1 March in a year without it.
TDateTime ShiftYears(int n, TDateTime date);

// 1 January of the year plus dayNo - 1.
TDateTime DateOfDayNo(int dayNo, int year);

// Whether the date lies in the seasonal window from start to end (inclusive), taken in the
// date's own year; a window whose start is on or after its end wraps over the new year.
// A 29 February bound counts as 28 February in a year without it.
bool InSeasonWindow(int dy_start, int mn_start, int dy_end, int mn_end, TDateTime date);

// Whether the date falls on day dy of month mn of its year; a day past the end of the month
// (29 February in a year without it) counts as the month's last day. Every event set by day
// and month (sowing, the annual-pasture calendar, fertiliser dates, the inhibitor, fire, the
// rotation's phases, the stock calendar) is matched by this one rule.
bool IsCalendarDay(int dy, int mn, TDateTime date);

}  // namespace veldra
