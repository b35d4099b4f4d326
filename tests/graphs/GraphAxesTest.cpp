/*
 * Checks the graph axis helpers. NiceAxis turns a data range, a smallest span and a zero-origin
 * flag into rounded ends, a step, a flag for labelling every tick, and a decimal count.
 * CalcDateAxis rounds a date range out to whole months or whole years and picks a tick step.
 * DateAxisTick places those ticks and DateAxisLabel prints them. Each table row goes through one
 * call with every field compared, and SCOPED_TRACE names the row that fails.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphs/GraphAxes.hpp"
#include "model/EvDates.hpp"

namespace veldra {
namespace {

// One row: the input range mn..mx, the smallest span, whether zero must be on the axis, then the
// expected ends, step, label-every-tick flag and decimal places.
struct NiceAxisCase {
  const char* what;
  double mn, mx, span;
  bool zero;
  double wantMn, wantMx, wantIncr;
  bool wantShowAll;
  int wantPrec;
};

// Each row worked by hand from the scaling rules: the span brought between 10 and 100, the
// step by the scaled span, the ends rounded out to the step.
TEST(NiceAxis, RoundsRangesToStepsAReaderCanFollow) {
  // The constant rows show the smallest span at work: 5..5 widens to 5..5.1 in steps of 0.02,
  // while a zero origin makes 3..3 run from 0 to 3 instead.
  const NiceAxisCase cases[] = {
      {"6 to 12 increments label every other tick", 0, 37, 0.1, false, 0, 40, 5, false, 0},
      {"60 is still 12 increments of 5", 0, 60, 0.1, false, 0, 60, 5, false, 0},
      {"26 rounds up to 6 increments of 5", 0, 26, 0.1, false, 0, 30, 5, false, 0},
      {"up to 14 steps of 2, all labelled", 0, 14, 0.1, false, 0, 14, 2, true, 0},
      {"15 to 25 steps of 5", 0, 20, 0.1, false, 0, 20, 5, true, 0},
      {"over 60 steps of 20", 0, 100, 0.1, false, 0, 100, 20, true, 0},
      {"all-negative data end at 0", -37, -5, 0.1, false, -40, 0, 5, false, 0},
      {"positive data with a zero origin start at 0", 5, 37, 0.1, true, 0, 40, 5, false, 0},
      {"a constant series gets the smallest span", 5, 5, 0.1, false, 5, 5.1, 0.02, true, 3},
      {"an all-zero series spans 0 to the smallest span", 0, 0, 0.1, false, 0, 0.1, 0.02, true, 3},
      {"a constant series with a zero origin", 3, 3, 0.1, true, 0, 3, 0.5, false, 1},
      {"small negative data span the smallest span below 0", -0.05, -0.01, 0.1, false, -0.1, 0, 0.02, true,
       3},
      {"a span of 1 is scaled by 100", 0, 1, 0.1, false, 0, 1, 0.2, true, 2},
      {"ends round out to the step", 1.3, 7.9, 0.1, false, 0, 8, 2, true, 1},
      {"mixed signs round out both ends", -3, 7, 0.1, false, -4, 8, 2, true, 1},
      {"a value within 1e-4 of a step is that step", 0, 40.00001, 0.1, false, 0, 40, 5, false, 0},
      {"large values scale down", 0, 1234, 0.1, false, 0, 1400, 200, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TNiceAxis a = NiceAxis(c.mn, c.mx, c.span, c.zero);
    // Tolerances rather than exact equality, since scaled steps such as 0.02 need not come out as
    // the exact double written in the table.
    EXPECT_NEAR(a.mn, c.wantMn, 1e-9);
    EXPECT_NEAR(a.mx, c.wantMx, 1e-9);
    EXPECT_NEAR(a.incr, c.wantIncr, 1e-12);
    EXPECT_EQ(a.showAll, c.wantShowAll);
    EXPECT_EQ(a.prec, c.wantPrec);
  }
}

TEST(NiceAxis, NoSmallestSpanAndNoDataStillGivesAFiniteAxis) {
  // Only finiteness and a positive step are required here; the exact ends of this degenerate case
  // are left open.
  const TNiceAxis a = NiceAxis(0.0, 0.0, 0.0, false);
  EXPECT_TRUE(std::isfinite(a.mn) && std::isfinite(a.mx) && std::isfinite(a.incr));
  EXPECT_GT(a.incr, 0.0);
}

// Expected step counts months when wantMonths is true and years otherwise.
struct DateAxisCase {
  const char* what;
  TDateTime first, last;
  TDateTime wantMn, wantMx;
  double wantIncr;
  bool wantMonths;
};

TEST(CalcDateAxis, RoundsDateRangesToMonthsOrYears) {
  const DateAxisCase cases[] = {
      {"11 days: one month by months", EncodeDate(2000, 1, 10), EncodeDate(2000, 1, 20),
       EncodeDate(2000, 1, 1), EncodeDate(2000, 2, 1), 1, true},
      {"5 months: 2-month ticks, rounded up to 6 months", EncodeDate(2000, 3, 15), EncodeDate(2000, 7, 14),
       EncodeDate(2000, 3, 1), EncodeDate(2000, 9, 1), 2, true},
      {"a calendar year: 3-month ticks", EncodeDate(2000, 1, 1), EncodeDate(2000, 12, 31),
       EncodeDate(2000, 1, 1), EncodeDate(2001, 1, 1), 3, true},
      {"13 months: 3-month ticks over 15 months", EncodeDate(2000, 1, 1), EncodeDate(2001, 1, 31),
       EncodeDate(2000, 1, 1), EncodeDate(2001, 4, 1), 3, true},
      {"24 months: 6-month ticks", EncodeDate(2000, 1, 1), EncodeDate(2001, 12, 31), EncodeDate(2000, 1, 1),
       EncodeDate(2002, 1, 1), 6, true},
      {"34 months: 6-month ticks, rounded up to 36 months", EncodeDate(2000, 1, 1), EncodeDate(2002, 10, 31),
       EncodeDate(2000, 1, 1), EncodeDate(2003, 1, 1), 6, true},
      {"35 months switch to whole years", EncodeDate(2000, 1, 1), EncodeDate(2002, 11, 30),
       EncodeDate(2000, 1, 1), EncodeDate(2003, 1, 1), 1, false},
      {"36 months: yearly ticks", EncodeDate(2000, 1, 1), EncodeDate(2002, 12, 31), EncodeDate(2000, 1, 1),
       EncodeDate(2003, 1, 1), 1, false},
      {"a mid-year run: years from 1 January", EncodeDate(2000, 3, 15), EncodeDate(2005, 6, 10),
       EncodeDate(2000, 1, 1), EncodeDate(2006, 1, 1), 1, false},
      {"30 years: 5-year ticks", EncodeDate(1981, 1, 1), EncodeDate(2010, 12, 31), EncodeDate(1981, 1, 1),
       EncodeDate(2011, 1, 1), 5, false},
      {"a run ending in January keeps its last month on the axis", EncodeDate(2000, 1, 1),
       EncodeDate(2010, 1, 31), EncodeDate(2000, 1, 1), EncodeDate(2012, 1, 1), 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TDateAxis a = CalcDateAxis(c.first, c.last);
    EXPECT_EQ(a.mn, c.wantMn);
    EXPECT_EQ(a.mx, c.wantMx);
    EXPECT_EQ(a.incr, c.wantIncr);
    EXPECT_EQ(a.monthInc, c.wantMonths);
    // The end must lie strictly after the last date: in the January row, 2000 in 2-year steps
    // reaches 1 January 2010, which is before 31 January 2010, so the axis runs on to 2012.
    EXPECT_GT(a.mx, c.last);
  }
}

TEST(CalcDateAxis, TicksFallOnWholeMonthsAndYears) {
  TDateAxis months;
  months.mn = EncodeDate(2000, 11, 1);
  months.incr = 3;
  months.monthInc = true;
  // Tick i is mn plus i times incr months: tick 1 is November 2000 plus 3 months, February 2001;
  // tick 5 is 15 months on, February 2002.
  EXPECT_EQ(DateAxisTick(months, 0), EncodeDate(2000, 11, 1));
  EXPECT_EQ(DateAxisTick(months, 1), EncodeDate(2001, 2, 1));
  EXPECT_EQ(DateAxisTick(months, 5), EncodeDate(2002, 2, 1));
  TDateAxis years;
  years.mn = EncodeDate(1981, 1, 1);
  years.incr = 5;
  years.monthInc = false;
  // Year steps count whole years from mn: 1981 plus 2 × 5 is 1991.
  EXPECT_EQ(DateAxisTick(years, 2), EncodeDate(1991, 1, 1));
}

TEST(DateAxisLabel, DropsTheCenturyAndTheHiddenParts) {
  const TDateTime date = EncodeDate(2001, 3, 1);
  // The day has no leading zero, while the month and the two-digit year keep theirs. The first
  // flag drops the day and the second drops the year.
  EXPECT_EQ(DateAxisLabel(date, true, true), "1/03/01");
  EXPECT_EQ(DateAxisLabel(date, false, true), "1/03");
  EXPECT_EQ(DateAxisLabel(date, true, false), "03/01");
  EXPECT_EQ(DateAxisLabel(date, false, false), "03");
  EXPECT_EQ(DateAxisLabel(EncodeDate(1999, 12, 25), true, true), "25/12/99");
}

}  // namespace
}  // namespace veldra
