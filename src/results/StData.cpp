#include "results/StData.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/EvDates.hpp"
#include "model/EvMath.hpp"

namespace veldra {

namespace {

// The percentile behind each statistic after the mean: the maximum is the 100th and the
// minimum the 1st, which the nearest-rank rule puts on the last and the first sorted value.
constexpr int kPercentileOf[kNoStatistics] = {0, 100, 95, 90, 75, 50, 25, 10, 5, 1};

int DaysInYear(int yr) { return IsLeapYear(yr) ? 366 : 365; }

// The dates of a series that has no block.
const TStorage_dates kNoDates;

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// Fresh anonymous pages, zero until first written, so the days a run never reaches cost no
// memory. The block starts on a 2 MB boundary and asks for huge pages, so filling a century
// faults about 800 times instead of 400 000; it ends at its last 4 kB page, and the stretch past
// its last whole 2 MB stays in small pages, so it never holds more memory than small pages would.
float* MapZeroed(std::size_t bytes) {
  const std::size_t length = RoundUp(bytes, kPage);
  void* reserved =
      mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (reserved == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(reserved);
  const std::uintptr_t aligned = RoundUp(start, kHugePage);
  if (aligned > start) munmap(reserved, aligned - start);
  munmap(reinterpret_cast<void*>(aligned + length), start + kHugePage - aligned);
  madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
  return reinterpret_cast<float*>(aligned);
}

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

void TSt_block::TUnmap::operator()(float* p) const { munmap(p, RoundUp(bytes, kPage)); }

bool TSt_block::Initx(const TStorage_dates& dates, int Quantities, int ItemNo, int SubItemNo) {
  Free();
  FDates = dates;
  if (Quantities < 1 || ItemNo < 0 || SubItemNo < 0 || Years() < 1) return false;
  const std::size_t cells = static_cast<std::size_t>(Quantities) * static_cast<std::size_t>(ItemNo + 1) *
                            static_cast<std::size_t>(SubItemNo + 1) * static_cast<std::size_t>(Years()) *
                            kDaySlots;
  const std::size_t bytes = cells * sizeof(float);
  float* block = MapZeroed(bytes);
  if (!block) return false;
  Fx = std::unique_ptr<float[], TUnmap>(block, TUnmap{bytes});
  FQuantities = Quantities;
  FItem_mx = ItemNo;
  FSubItem_mx = SubItemNo;
  return true;
}

void TSt_block::Free() {
  Fx.reset();
  FQuantities = 0;
  FItem_mx = FSubItem_mx = -1;
}

std::ptrdiff_t TSt_block::Cell(int q, int ItemNo, int SubItemNo, int doy, int yr) const {
  const int y = yr - FDates.yr_start;
  if (!Fx || q < 0 || q >= FQuantities || ItemNo < 0 || ItemNo > FItem_mx || SubItemNo < 0 ||
      SubItemNo > FSubItem_mx || y < 0 || y >= Years() || doy < 0 || doy >= kDaySlots)
    return -1;
  return (static_cast<std::ptrdiff_t>(y) * kDaySlots + doy) * CellsPerDay() + ItemNo * CellsPerItem() +
         static_cast<std::ptrdiff_t>(q) * (FSubItem_mx + 1) + SubItemNo;
}

float* TSt_block::Row(int ItemNo, int doy, int yr) {
  const std::ptrdiff_t c = Cell(0, ItemNo, 0, doy, yr);
  return c >= 0 ? &Fx[c] : nullptr;
}

void TSt_block::CalcTotals(int Item_mx, int SubItem_mx, std::span<const double> weights) {
  if (!Fx) return;
  Item_mx = std::min(Item_mx, FItem_mx);
  SubItem_mx = std::min(SubItem_mx, FSubItem_mx);
  const std::ptrdiff_t perItem = CellsPerItem();
  const std::ptrdiff_t perDay = CellsPerDay();
  const int perQ = FSubItem_mx + 1;
  const int firstItem = Item_mx > 0 ? 1 : 0;
  std::vector<double> w(static_cast<std::size_t>(Item_mx + 1), 0.0);
  for (int k = 1; k <= Item_mx && static_cast<std::size_t>(k) < weights.size(); ++k) w[k] = weights[k];
  // Annual totals of each item's quantities, summed in double so 366 single-precision days lose
  // nothing; and one row of the farm item's sums.
  std::vector<double> sums(static_cast<std::size_t>((Item_mx + 1) * FQuantities));
  std::vector<double> farm(static_cast<std::size_t>(perItem));

  // The farm item of one day: the weighted sum of the items, cell by cell, from scratch; the
  // sub-items past those totalled are 0.
  const auto farmItem = [&](float* day) {
    std::fill(farm.begin(), farm.end(), 0.0);
    for (int k = 1; k <= Item_mx; ++k) {
      const double wk = w[k];
      const float* item = day + k * perItem;
      for (std::ptrdiff_t c = 0; c < perItem; ++c) farm[c] += wk * item[c];
    }
    for (std::ptrdiff_t c = 0; c < perItem; ++c) day[c] = static_cast<float>(farm[c]);
    if (SubItem_mx < FSubItem_mx)
      for (int q = 0; q < FQuantities; ++q)
        std::fill(day + q * perQ + SubItem_mx + 1, day + (q + 1) * perQ, 0.0f);
  };

  // Year by year, each day once: its items into the totals, then its farm item.
  for (int yr = FDates.yr_start; yr <= FDates.yr_end; ++yr) {
    float* year = &Fx[Cell(0, 0, 0, 0, yr)];
    std::fill(sums.begin(), sums.end(), 0.0);
    const int days = DaysInYear(yr);
    for (int doy = 1; doy < kDaySlots; ++doy) {
      float* day = year + doy * perDay;
      if (doy <= days)
        for (int item = firstItem; item <= Item_mx; ++item)
          for (int q = 0; q < FQuantities; ++q)
            sums[item * FQuantities + q] += day[item * perItem + q * perQ];
      if (Item_mx > 0) farmItem(day);
    }
    std::fill(year, year + perDay, 0.0f);
    for (int item = firstItem; item <= Item_mx; ++item)
      for (int q = 0; q < FQuantities; ++q)
        year[item * perItem + q * perQ] = static_cast<float>(sums[item * FQuantities + q]);
    if (Item_mx > 0) farmItem(year);
  }
}

const TStorage_dates& TSt_data::Dates() const { return FBlock ? FBlock->Dates() : kNoDates; }

bool TSt_data::Allocated() const { return FBlock && FBlock->Allocated() && FQ < FBlock->Quantities(); }

int TSt_data::Item_mx() const { return Allocated() ? FBlock->Item_mx() : -1; }

int TSt_data::SubItem_mx() const { return Allocated() ? FBlock->SubItem_mx() : -1; }

void TSt_data::Setx(int ItemNo, int SubItemNo, float value, int doy, int yr) {
  const std::ptrdiff_t c = FBlock ? FBlock->Cell(FQ, ItemNo, SubItemNo, doy, yr) : -1;
  if (c >= 0) FBlock->Fx[c] = value;
}

float TSt_data::Getx(int ItemNo, int SubItemNo, int doy, int yr) const {
  const std::ptrdiff_t c = FBlock ? FBlock->Cell(FQ, ItemNo, SubItemNo, doy, yr) : -1;
  return c >= 0 ? FBlock->Fx[c] : 0.0f;
}

template <class ValueOfYear>
double TSt_data::FullYearStatistic(int i, ValueOfYear value) const {
  const TStorage_dates& dates = Dates();
  if (!Allocated() || i < 0 || i >= kNoStatistics || dates.NoYrs_full < kMinYearsForStats) return 0.0;
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(dates.NoYrs_full));
  for (int yr = dates.yr_start_full; yr <= dates.yr_end_full; ++yr) values.push_back(value(yr));
  if (i == stMean) {
    double sum = 0.0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
  }
  return Percentile(values.data(), static_cast<int>(values.size()) - 1, kPercentileOf[i]);
}

double TSt_data::GetStats_mn(int ItemNo, int SubItemNo, int i, int mn) const {
  if (mn < 1 || mn > 12 || !FBlock || FBlock->Cell(FQ, ItemNo, SubItemNo, 0, Dates().yr_start) < 0)
    return 0.0;
  const std::ptrdiff_t perDay = FBlock->CellsPerDay();
  return FullYearStatistic(i, [&](int yr) {
    const int first = DayNoInYear(EncodeDate(yr, mn, 1));
    const float* year = &FBlock->Fx[FBlock->Cell(FQ, ItemNo, SubItemNo, 0, yr)];
    double sum = 0.0;
    for (int doy = first; doy < first + MonthDays(yr, mn); ++doy) sum += year[doy * perDay];
    return sum;
  });
}

double TSt_data::GetStats_doy(int ItemNo, int SubItemNo, int i, int doy) const {
  if (doy < 1 || doy >= kDaySlots || !FBlock || FBlock->Cell(FQ, ItemNo, SubItemNo, 0, Dates().yr_start) < 0)
    return 0.0;
  return FullYearStatistic(i, [&](int yr) { return static_cast<double>(Getx(ItemNo, SubItemNo, doy, yr)); });
}

}  // namespace veldra
