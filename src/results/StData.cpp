#include "results/StData.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/EvDates.hpp"
#include "model/EvMath.hpp"

namespace veldra {

namespace {

// The percentile behind each statistic after the mean: the maximum is the 100th and the
// minimum the 1st, which the nearest-rank rule puts on the last and the first sorted value.
constexpr int kPercentileOf[kNoStatistics] = {0, 100, 95, 90, 75, 50, 25, 10, 5, 1};

int DaysInYear(int yr) { return IsLeapYear(yr) ? 366 : 365; }

}  // namespace

TStorage_dates StorageDates(TDateTime dt_start, TDateTime dt_end) {
  TStorage_dates d;
  d.dt_start = std::floor(dt_start);
  d.dt_end = std::floor(dt_end);
  const TDecodedDate first = DecodeDate(d.dt_start);
  const TDecodedDate last = DecodeDate(d.dt_end);
  d.yr_start = static_cast<uint16_t>(first.year);
  d.yr_end = static_cast<uint16_t>(last.year);
  d.yr_start_full = static_cast<uint16_t>(first.month == 1 && first.day == 1 ? first.year : first.year + 1);
  d.yr_end_full = static_cast<uint16_t>(last.month == 12 && last.day == 31 ? last.year : last.year - 1);
  d.NoYrs_full = std::max(d.yr_end_full - d.yr_start_full + 1, 0);
  return d;
}

bool TSt_data::Initx(int ItemNo, int SubItemNo) {
  Free();
  if (ItemNo < 0 || SubItemNo < 0 || Years() < 1) return false;
  const std::size_t cells = static_cast<std::size_t>(ItemNo + 1) * static_cast<std::size_t>(SubItemNo + 1) *
                            static_cast<std::size_t>(Years()) * kDaySlots;
  // calloc hands back zeroed pages the system fills only when they are first written, so the
  // days and layers a run never reaches cost no memory.
  Fx.reset(static_cast<float*>(std::calloc(cells, sizeof(float))));
  if (!Fx) return false;
  FItem_mx = ItemNo;
  FSubItem_mx = SubItemNo;
  return true;
}

void TSt_data::Free() {
  Fx.reset();
  FItem_mx = FSubItem_mx = -1;
}

std::size_t TSt_data::Bytes() const {
  if (!Fx) return 0;
  return static_cast<std::size_t>(FItem_mx + 1) * static_cast<std::size_t>(FSubItem_mx + 1) *
         static_cast<std::size_t>(Years()) * kDaySlots * sizeof(float);
}

std::ptrdiff_t TSt_data::Cell(int ItemNo, int SubItemNo, int doy, int yr) const {
  const int y = yr - FDates.yr_start;
  if (!Fx || ItemNo < 0 || ItemNo > FItem_mx || SubItemNo < 0 || SubItemNo > FSubItem_mx || y < 0 ||
      y >= Years() || doy < 0 || doy >= kDaySlots)
    return -1;
  return (static_cast<std::ptrdiff_t>(y) * kDaySlots + doy) * CellsPerDay() +
         static_cast<std::ptrdiff_t>(ItemNo) * (FSubItem_mx + 1) + SubItemNo;
}

void TSt_data::Setx(int ItemNo, int SubItemNo, float value, int doy, int yr) {
  const std::ptrdiff_t c = Cell(ItemNo, SubItemNo, doy, yr);
  if (c >= 0) Fx[c] = value;
}

float TSt_data::Getx(int ItemNo, int SubItemNo, int doy, int yr) const {
  const std::ptrdiff_t c = Cell(ItemNo, SubItemNo, doy, yr);
  return c >= 0 ? Fx[c] : 0.0f;
}

void TSt_data::CalcTotals(int Item_mx, int SubItem_mx, std::span<const double> weights) {
  if (!Fx) return;
  Item_mx = std::min(Item_mx, FItem_mx);
  SubItem_mx = std::min(SubItem_mx, FSubItem_mx);
  const std::ptrdiff_t perDay = CellsPerDay();
  const std::ptrdiff_t perItem = FSubItem_mx + 1;

  // Annual totals, summed in double so 366 single-precision days lose nothing.
  const int firstItem = Item_mx > 0 ? 1 : 0;
  std::vector<double> sums(static_cast<std::size_t>(Item_mx + 1));
  for (int yr = FDates.yr_start; yr <= FDates.yr_end; ++yr) {
    float* year = &Fx[Cell(0, 0, 0, yr)];
    std::fill(year, year + perDay, 0.0f);
    std::fill(sums.begin(), sums.end(), 0.0);
    for (int doy = 1; doy <= DaysInYear(yr); ++doy)
      for (int item = firstItem; item <= Item_mx; ++item) sums[item] += year[doy * perDay + item * perItem];
    for (int item = firstItem; item <= Item_mx; ++item) year[item * perItem] = static_cast<float>(sums[item]);
  }
  if (Item_mx <= 0) return;

  // The farm item: the weighted sum of the items, cell by cell, every cell from scratch.
  std::vector<double> w(static_cast<std::size_t>(Item_mx + 1), 0.0);
  for (int k = 1; k <= Item_mx && static_cast<std::size_t>(k) < weights.size(); ++k) w[k] = weights[k];
  std::vector<double> sum(static_cast<std::size_t>(FSubItem_mx + 1));
  for (int yr = FDates.yr_start; yr <= FDates.yr_end; ++yr) {
    for (int doy = 0; doy < kDaySlots; ++doy) {
      float* day = &Fx[Cell(0, 0, doy, yr)];
      std::fill(sum.begin(), sum.end(), 0.0);
      for (int k = 1; k <= Item_mx; ++k)
        for (int sub = 0; sub <= SubItem_mx; ++sub) sum[sub] += w[k] * day[k * perItem + sub];
      for (int sub = 0; sub <= FSubItem_mx; ++sub) day[sub] = static_cast<float>(sum[sub]);
    }
  }
}

template <class ValueOfYear>
double TSt_data::FullYearStatistic(int i, ValueOfYear value) const {
  if (!Fx || i < 0 || i >= kNoStatistics || FDates.NoYrs_full < kMinYearsForStats) return 0.0;
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(FDates.NoYrs_full));
  for (int yr = FDates.yr_start_full; yr <= FDates.yr_end_full; ++yr) values.push_back(value(yr));
  if (i == stMean) {
    double sum = 0.0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
  }
  return Percentile(values.data(), static_cast<int>(values.size()) - 1, kPercentileOf[i]);
}

double TSt_data::GetStats_mn(int ItemNo, int SubItemNo, int i, int mn) const {
  if (mn < 1 || mn > 12 || Cell(ItemNo, SubItemNo, 0, FDates.yr_start) < 0) return 0.0;
  return FullYearStatistic(i, [&](int yr) {
    const int first = DayNoInYear(EncodeDate(yr, mn, 1));
    const float* year = &Fx[Cell(ItemNo, SubItemNo, 0, yr)];
    double sum = 0.0;
    for (int doy = first; doy < first + MonthDays(yr, mn); ++doy) sum += year[doy * CellsPerDay()];
    return sum;
  });
}

double TSt_data::GetStats_doy(int ItemNo, int SubItemNo, int i, int doy) const {
  if (doy < 1 || doy >= kDaySlots || Cell(ItemNo, SubItemNo, 0, FDates.yr_start) < 0) return 0.0;
  return FullYearStatistic(i, [&](int yr) { return static_cast<double>(Getx(ItemNo, SubItemNo, doy, yr)); });
}

}  // namespace veldra
