#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "model/EvDates.hpp"
#include "results/StData.hpp"

namespace veldra {
namespace {

struct DatesCase {
  TDecodedDate start, end;
  int yr_start_full, yr_end_full, NoYrs_full;
};

TEST(StorageDates, FullYearsOfMidYearStartsAndEnds) {
  const DatesCase cases[] = {
      {{2000, 3, 15}, {2010, 12, 31}, 2001, 2010, 10}, {{2000, 3, 15}, {2010, 12, 30}, 2001, 2009, 9},
      {{2000, 1, 1}, {2000, 12, 31}, 2000, 2000, 1},   {{1990, 7, 2}, {1992, 7, 1}, 1991, 1991, 1},
      {{2000, 7, 1}, {2001, 6, 30}, 2001, 2000, 0},  // no complete year
      {{2000, 3, 1}, {2000, 3, 1}, 2001, 1999, 0},   // a single day
      {{1901, 1, 1}, {2000, 12, 31}, 1901, 2000, 100},
  };
  for (const DatesCase& c : cases) {
    const TStorage_dates d = StorageDates(EncodeDate(c.start.year, c.start.month, c.start.day) + 0.5,
                                          EncodeDate(c.end.year, c.end.month, c.end.day) + 0.25);
    SCOPED_TRACE(c.start.year * 10000 + c.start.month * 100 + c.start.day);
    EXPECT_EQ(d.dt_start, EncodeDate(c.start.year, c.start.month, c.start.day));  // whole days
    EXPECT_EQ(d.dt_end, EncodeDate(c.end.year, c.end.month, c.end.day));
    EXPECT_EQ(d.yr_start, c.start.year);
    EXPECT_EQ(d.yr_end, c.end.year);
    EXPECT_EQ(d.yr_start_full, c.yr_start_full);
    EXPECT_EQ(d.yr_end_full, c.yr_end_full);
    EXPECT_EQ(d.NoYrs_full, c.NoYrs_full);
  }
}

TStorage_dates Dates(TDecodedDate start, TDecodedDate end) {
  return StorageDates(EncodeDate(start.year, start.month, start.day),
                      EncodeDate(end.year, end.month, end.day));
}

// A block of the given quantities, items and sub-items, all 0.
TSt_block Block(TDecodedDate start, TDecodedDate end, int quantities, int items, int subItems) {
  TSt_block b;
  EXPECT_TRUE(b.Initx(Dates(start, end), quantities, items, subItems));
  return b;
}

TEST(StData, CellsOutsideTheSeriesReadZeroAndIgnoreWrites) {
  TSt_block b = Block({2000, 3, 15}, {2001, 6, 30}, 2, 2, 0);
  EXPECT_EQ(b.Bytes(), 2u * 3u * 1u * 2u * 367u * sizeof(float));
  TSt_data s = b.Series(1);
  s.Setx(1, 0, 4.0f, 200, 2001);
  EXPECT_EQ(s.Getx(1, 0, 200, 2001), 4.0f);
  EXPECT_EQ(s.Getx(2, 0, 200, 2001), 0.0f);            // never written
  EXPECT_EQ(b.Series(0).Getx(1, 0, 200, 2001), 0.0f);  // nor the other quantity's cell
  for (auto [item, sub, doy, yr] :
       {std::array{3, 0, 1, 2000}, std::array{1, 1, 1, 2000}, std::array{1, 0, 367, 2000},
        std::array{1, 0, -1, 2000}, std::array{1, 0, 1, 1999}, std::array{1, 0, 1, 2002},
        std::array{-1, 0, 1, 2000}}) {
    s.Setx(item, sub, 9.0f, doy, yr);
    EXPECT_EQ(s.Getx(item, sub, doy, yr), 0.0f) << item << " " << sub << " " << doy << " " << yr;
  }
  // A quantity the block does not hold.
  TSt_data beyond = b.Series(2);
  EXPECT_FALSE(beyond.Allocated());
  beyond.Setx(1, 0, 9.0f, 200, 2001);
  EXPECT_EQ(beyond.Getx(1, 0, 200, 2001), 0.0f);
  EXPECT_EQ(s.Getx(1, 0, 200, 2001), 4.0f);
  // A run that ends before it starts has no year to hold.
  TSt_block none;
  EXPECT_FALSE(none.Initx(Dates({2001, 1, 1}, {1999, 12, 31}), 1, 1, 0));
  EXPECT_FALSE(none.Allocated());
  EXPECT_EQ(none.Bytes(), 0u);
  EXPECT_EQ(none.Series(0).Getx(0, 0, 1, 2000), 0.0f);
  EXPECT_EQ(none.Row(0, 1, 2000), nullptr);
}

TEST(StData, ARowHoldsEveryQuantityOfOneItemOnOneDay) {
  // Three quantities of three layers (sub-items 0..3) for two items.
  TSt_block b = Block({2000, 1, 1}, {2001, 12, 31}, 3, 2, 3);
  for (int item = 0; item <= 2; ++item)
    for (int q = 0; q < 3; ++q)
      for (int sub = 0; sub <= 3; ++sub)
        b.Series(q).Setx(item, sub, item * 100.0f + q * 10.0f + sub, 59, 2001);
  for (int item = 0; item <= 2; ++item) {
    const float* row = b.Row(item, 59, 2001);
    ASSERT_NE(row, nullptr);
    for (int c = 0; c < 3 * 4; ++c)
      EXPECT_EQ(row[c], item * 100.0f + (c / 4) * 10.0f + c % 4) << item << " " << c;
  }
  // Writing a row is writing the series; the day before and after keep their 0.
  b.Row(2, 60, 2001)[2 * 4 + 3] = 7.0f;
  EXPECT_EQ(b.Series(2).Getx(2, 3, 60, 2001), 7.0f);
  EXPECT_EQ(b.Series(2).Getx(2, 3, 61, 2001), 0.0f);
  EXPECT_EQ(b.Series(2).Getx(2, 3, 59, 2001), 200.0f + 20.0f + 3.0f);
  for (auto [item, doy, yr] : {std::array{3, 1, 2000}, std::array{0, 367, 2000}, std::array{0, 1, 2002}})
    EXPECT_EQ(b.Row(item, doy, yr), nullptr) << item << " " << doy << " " << yr;
}

TEST(StData, AnnualTotalsSumTheYearsOwnDays) {
  TSt_block b = Block({2003, 7, 1}, {2004, 12, 31}, 1, 0, 0);
  TSt_data s = b.Series(0);
  for (TDateTime d = s.Dates().dt_start; d <= s.Dates().dt_end; d += 1.0)
    s.Setx(0, 0, 0.5f + static_cast<float>(DayNoInYear(d) % 7), DayNoInYear(d), DecodeDate(d).year);
  s.Setx(0, 0, 1000.0f, 366, 2003);  // day 366 of a year without it is not a day
  b.CalcTotals(0, 0, {});
  double sum2003 = 0.0, sum2004 = 0.0;
  for (int doy = DayNoInYear(EncodeDate(2003, 7, 1)); doy <= 365; ++doy) sum2003 += 0.5 + doy % 7;
  for (int doy = 1; doy <= 366; ++doy) sum2004 += 0.5 + doy % 7;
  EXPECT_EQ(s.Getx(0, 0, 0, 2003), static_cast<float>(sum2003));  // a partial year: its simulated days
  EXPECT_EQ(s.Getx(0, 0, 0, 2004), static_cast<float>(sum2004));  // a leap year: 366 days
}

TEST(StData, FarmItemIsTheWeightedSumOfTheItemsOnEveryDaySlot) {
  // Two quantities of two items over two layers (sub-items 1 and 2) and a third layer left out
  // of the totals; the quantities differ so that one cannot stand in for the other.
  TSt_block b = Block({2001, 1, 1}, {2002, 12, 31}, 2, 2, 3);
  for (int q = 0; q < 2; ++q)
    for (int yr : {2001, 2002})
      for (int doy = 1; doy <= 365; ++doy)
        for (int sub = 0; sub <= 3; ++sub) {
          b.Series(q).Setx(1, sub, static_cast<float>(doy + sub + 500 * q), doy, yr);
          b.Series(q).Setx(2, sub, static_cast<float>(1000 - doy + 10 * sub + yr - 7 * q), doy, yr);
        }
  const std::array<double, 3> weights{0.0, 0.75, 0.25};
  b.CalcTotals(2, 2, weights);
  const auto check = [&] {
    for (int q = 0; q < 2; ++q) {
      const TSt_data s = b.Series(q);
      for (int yr : {2001, 2002}) {
        for (int doy = 0; doy <= 366; ++doy) {
          for (int sub = 0; sub <= 2; ++sub) {
            const double expected = 0.75 * s.Getx(1, sub, doy, yr) + 0.25 * s.Getx(2, sub, doy, yr);
            ASSERT_EQ(s.Getx(0, sub, doy, yr), static_cast<float>(expected))
                << q << " " << yr << " " << doy << " " << sub;
          }
          ASSERT_EQ(s.Getx(0, 3, doy, yr), 0.0f);  // beyond the layers totalled
        }
      }
    }
  };
  check();
  // Annual totals of the items (sub-item 0), and of the farm item through the weights.
  for (int q = 0; q < 2; ++q) {
    double total1 = 0.0;
    for (int doy = 1; doy <= 365; ++doy) total1 += doy + 500 * q;
    EXPECT_EQ(b.Series(q).Getx(1, 0, 0, 2001), static_cast<float>(total1)) << q;
    EXPECT_EQ(b.Series(q).Getx(1, 1, 0, 2001), 0.0f);  // layers have no annual totals
    EXPECT_NE(b.Series(q).Getx(0, 0, 0, 2001), 0.0f);
  }

  // Running the totals again recomputes the same values from the items.
  b.CalcTotals(2, 2, weights);
  check();
}

// Ten and thirty values in scrambled order, so the statistics must sort them: value = rank.
std::vector<float> Ranks(int n) {
  std::vector<float> v;
  for (int k = 0; k < n; ++k) v.push_back(static_cast<float>((k * 7) % n + 1));
  return v;
}

TEST(StData, StatisticsOverFullYearsWorkedByHand) {
  // The nearest-rank index round(h (p - 1) / 99): with h = 9 and 29 no statistic's index lands
  // on a half, so each is the nearest rank, rounding up as readily as down (8.55 -> 9).
  struct Case {
    int years;
    std::array<double, kNoStatistics> expected;  // stMean .. stMin, as ranks
  };
  const Case cases[] = {
      // n = 10, h = 9: 95th 8.55 -> 10th; 90th 8.09 -> 9th; 75th 6.73 -> 8th; median 4.45 -> 5th;
      // 25th 2.18 -> 3rd; 10th 0.82 -> 2nd; 5th 0.36 -> 1st.
      {10, {5.5, 10, 10, 9, 8, 5, 3, 2, 1, 1}},
      // n = 30, h = 29: 95th 27.54 -> 29th; 90th 26.07 -> 27th; 75th 21.68 -> 23rd; median
      // 14.35 -> 15th; 25th 7.03 -> 8th; 10th 2.64 -> 4th; 5th 1.17 -> 2nd.
      {30, {15.5, 30, 29, 27, 23, 15, 8, 4, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.years);
    // A run from mid-1990 to the end of the last full year: the part year is left out.
    TSt_block b = Block({1990, 6, 1}, {1990 + c.years, 12, 31}, 1, 1, 0);
    TSt_data s = b.Series(0);
    const std::vector<float> ranks = Ranks(c.years);
    for (int y = 0; y < c.years; ++y) {
      const int yr = 1991 + y;
      s.Setx(1, 0, ranks[y], 45, yr);         // 14 February
      s.Setx(1, 0, 2.0f * ranks[y], 60, yr);  // 29 February or 1 March
    }
    s.Setx(1, 0, 1e6f, 45, 1990);  // in the part year
    // February's sums: 14 February, plus 29 February in leap years (day 60 is 1 March otherwise).
    std::vector<double> feb;
    for (int y = 0; y < c.years; ++y) feb.push_back(ranks[y] * (IsLeapYear(1991 + y) ? 3.0 : 1.0));
    std::sort(feb.begin(), feb.end());
    for (int i = 0; i < kNoStatistics; ++i) {
      EXPECT_DOUBLE_EQ(s.GetStats_doy(1, 0, i, 45), c.expected[i]) << "statistic " << i;
      if (i != stMean) {
        EXPECT_DOUBLE_EQ(s.GetStats_mn(1, 0, i, 2), feb[static_cast<int>(c.expected[i]) - 1]) << i;
      }
    }
  }
}

TEST(StData, MonthSumsFollowTheCalendarOfEachYear) {
  TSt_block b = Block({2001, 1, 1}, {2010, 12, 31}, 1, 0, 0);
  TSt_data s = b.Series(0);
  for (TDateTime d = s.Dates().dt_start; d <= s.Dates().dt_end; d += 1.0)
    s.Setx(0, 0, 1.0f, DayNoInYear(d), DecodeDate(d).year);
  // February has 29 days in 2004 and 2008 only; March always 31.
  EXPECT_DOUBLE_EQ(s.GetStats_mn(0, 0, stMean, 2), 28.2);
  EXPECT_DOUBLE_EQ(s.GetStats_mn(0, 0, stMax, 2), 29.0);
  EXPECT_DOUBLE_EQ(s.GetStats_mn(0, 0, stP90, 2), 29.0);  // 9th of 10
  EXPECT_DOUBLE_EQ(s.GetStats_mn(0, 0, stP75, 2), 28.0);  // 8th of 10
  EXPECT_DOUBLE_EQ(s.GetStats_mn(0, 0, stMin, 2), 28.0);
  for (int mn = 1; mn <= 12; ++mn)
    EXPECT_DOUBLE_EQ(s.GetStats_mn(0, 0, stMedian, mn), mn == 2 ? 28.0 : MonthDays(2001, mn)) << mn;
  // Out of range: 0.
  EXPECT_EQ(s.GetStats_mn(0, 0, stMean, 13), 0.0);
  EXPECT_EQ(s.GetStats_mn(0, 0, kNoStatistics, 1), 0.0);
  EXPECT_EQ(s.GetStats_doy(0, 0, stMean, 0), 0.0);
  EXPECT_EQ(s.GetStats_doy(1, 0, stMean, 10), 0.0);
}

TEST(StData, StatisticsNeedTenFullYears) {
  for (auto [endDay, available] : {std::pair{31, true}, std::pair{30, false}}) {
    TSt_block b = Block({2000, 3, 15}, {2010, 12, endDay}, 1, 0, 0);
    TSt_data s = b.Series(0);
    for (int yr = 2000; yr <= 2010; ++yr) s.Setx(0, 0, 3.0f, 100, yr);
    EXPECT_EQ(s.GetStats_doy(0, 0, stMean, 100), available ? 3.0 : 0.0) << endDay;
    EXPECT_EQ(s.GetStats_mn(0, 0, stMax, 4), available ? 3.0 : 0.0) << endDay;
  }
}

}  // namespace
}  // namespace veldra
