/*
 * Exercises the calendar helpers on day counts where 30 December 1899 is day 0. The tests cover
 * encode and decode round trips, month lengths under the century leap rule, day-of-year numbers
 * and year shifts. They also check whether a date falls in a day/month window that may wrap the
 * year end.
 */
#include <gtest/gtest.h>

#include "model/EvDates.hpp"

namespace veldra {
namespace {

TEST(Dates, DayCountsFollowTheThirtiethOfDecember1899Epoch) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
  EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
  // The range crosses day 0 into negative counts and includes 1900, which is not a leap year, and
  // 2000, which is.
  for (TDateTime d = EncodeDate(1899, 1, 1); d < EncodeDate(2101, 1, 1); d += 1.0) {
    const TDecodedDate dd = DecodeDate(d);
    ASSERT_EQ(EncodeDate(dd.year, dd.month, dd.day), d);
  }
  // The fraction of a day does not change the calendar day.
  EXPECT_EQ(DecodeDate(EncodeDate(2001, 3, 4) + 0.75).day, 4);
}

TEST(Dates, MonthLengthsAndLeapYears) {
  EXPECT_EQ(MonthDays(2001, 1), 31);
  EXPECT_EQ(MonthDays(2001, 4), 30);
  EXPECT_EQ(MonthDays(2001, 2), 28);
  EXPECT_EQ(MonthDays(2004, 2), 29);
  EXPECT_EQ(MonthDays(1900, 2), 28);
  EXPECT_EQ(MonthDays(2000, 2), 29);
  EXPECT_TRUE(LastDayOfMonth(EncodeDate(2004, 2, 29)));
  EXPECT_FALSE(LastDayOfMonth(EncodeDate(2004, 2, 28)));
  TDecodedDate dd{};
  // When given, the second argument receives the decoded date.
  EXPECT_TRUE(LastDayOfMonth(EncodeDate(2003, 2, 28), &dd));
  EXPECT_EQ(dd.year, 2003);
  EXPECT_EQ(dd.month, 2);
}

TEST(Dates, DayNumbersAndShifts) {
  EXPECT_EQ(DayNoInYear(EncodeDate(2001, 1, 1)), 1);
  EXPECT_EQ(DayNoInYear(EncodeDate(2001, 12, 31)), 365);
  EXPECT_EQ(DayNoInYear(EncodeDate(2004, 12, 31)), 366);
  EXPECT_EQ(DayNoInYear(EncodeDate(2004, 3, 1)), 61);
  // Day 60 is 31 + 29 in a leap year, so it falls on 29 February; in 2003 it is 1 March.
  EXPECT_EQ(DateOfDayNo(60, 2004), EncodeDate(2004, 2, 29));
  EXPECT_EQ(DateOfDayNo(60, 2003), EncodeDate(2003, 3, 1));
  // A 29 February moved into a year without one becomes 1 March, while a shift of four years keeps
  // it.
  EXPECT_EQ(ShiftYears(1, EncodeDate(2004, 2, 29)), EncodeDate(2005, 3, 1));
  EXPECT_EQ(ShiftYears(4, EncodeDate(2004, 2, 29)), EncodeDate(2008, 2, 29));
  EXPECT_EQ(ShiftYears(-3, EncodeDate(2004, 7, 15)), EncodeDate(2001, 7, 15));
}

TEST(Dates, SeasonWindows) {
  struct Case {
    int ds, ms, de, me;
    int y, m, d;
    bool in;
  };
  // Each case gives the start day and month, the end day and month, the date to test, and whether
  // that date lies inside. An end before the start wraps through the new year.
  const Case cases[] = {
      {1, 10, 30, 4, 2001, 1, 15, true},  // wraps the new year
      {1, 10, 30, 4, 2001, 6, 15, false},
      {1, 10, 30, 4, 2001, 10, 1, true},  // bounds are inside
      {1, 10, 30, 4, 2001, 4, 30, true},
      {1, 10, 30, 4, 2001, 5, 1, false},
      {1, 4, 30, 11, 2001, 12, 15, false},  // plain window
      {1, 4, 30, 11, 2001, 6, 15, true},
      {5, 5, 5, 5, 2001, 5, 5, true},  // equal bounds: the whole year
      {5, 5, 5, 5, 2001, 9, 9, true},
      // 29 February as a bound counts as 28 February in a year without it.
      {29, 2, 31, 5, 2001, 2, 28, true},
      {29, 2, 31, 5, 2001, 2, 27, false},
      {29, 2, 31, 5, 2004, 2, 28, false},
      {1, 12, 29, 2, 2001, 2, 28, true},
      {1, 12, 29, 2, 2001, 3, 1, false},
      {1, 12, 29, 2, 2004, 2, 29, true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(InSeasonWindow(k.ds, k.ms, k.de, k.me, EncodeDate(k.y, k.m, k.d)), k.in)
        << k.ds << "/" << k.ms << "-" << k.de << "/" << k.me << " on " << k.d << "/" << k.m << "/" << k.y;
  }
}

}  // namespace
}  // namespace veldra
