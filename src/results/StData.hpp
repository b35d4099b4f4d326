#pragma once
// Stored result quantities of a run. A series (TSt_data) is one quantity's daily values for
// every item (item 0 the farm, then the stored paddocks or stock groups in order) and sub-item
// (soil layer 1..32 for layer quantities, 0 otherwise), its annual totals, and its statistics
// over the run's complete calendar years. A cell is addressed (item, sub-item, day, year), with
// 367 day slots a year: day 1..366 is the day of the year (1 January = 1; 366 only in leap
// years) and day 0 the year's total once CalcTotals has run. Cells no day was written to are 0.
//
// The series of one kind (paddock, layer, stock-group or climate quantities) share one block
// (TSt_block) of 32-bit floats laid out [year][day][item][quantity][sub-item]: a simulated day
// of one paddock is one row of every quantity side by side, so storing a day is a straight
// copy into one short stretch of memory, and the totals read the block once in order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "model/EvTypes.hpp"

namespace veldra {

// The run's first and last day, their calendar years, and its complete calendar years.
struct TStorage_dates {
  TDateTime dt_start = 0.0;
  TDateTime dt_end = 0.0;
  uint16_t yr_start = 0;
  uint16_t yr_end = 0;
  uint16_t yr_start_full = 0;  // the first year the run covers from 1 January
  uint16_t yr_end_full = 0;    // the last year the run covers to 31 December
  int NoYrs_full = 0;          // complete years; 0 when the run holds none
};

// The dates record of a run from dt_start to dt_end (the whole days of both).
TStorage_dates StorageDates(TDateTime dt_start, TDateTime dt_end);

// The statistics GetStats_mn and GetStats_doy compute, by their argument i.
enum TStatistic : int { stMean = 0, stMax, stP95, stP90, stP75, stMedian, stP25, stP10, stP5, stMin };
inline constexpr int kNoStatistics = 10;
// Statistics need at least this many complete years; runs with fewer give 0.
inline constexpr int kMinYearsForStats = 10;
// Day slots per year: 0 the annual total, 1..366 the days of the year.
inline constexpr int kDaySlots = 367;

class TSt_block;

// One quantity's series: a view into its kind's block. Reads 0 (and writes nothing) when the
// block holds nothing or the quantity is not in it.
class TSt_data {
 public:
  TSt_data() = default;
  TSt_data(TSt_block* block, int q) : FBlock(block), FQ(q) {}

  const TStorage_dates& Dates() const;
  bool Allocated() const;
  int Item_mx() const;
  int SubItem_mx() const;

  // One cell; yr is the calendar year and doy 0 (the annual total) to 366. A cell outside the
  // block reads 0, and writing it does nothing.
  void Setx(int ItemNo, int SubItemNo, float value, int doy, int yr);
  float Getx(int ItemNo, int SubItemNo, int doy, int yr) const;

  // Statistic i (TStatistic) over the complete years of the run, of the sum of month mn (1..12)
  // or of the value on day doy (1..366). 0 when the run has fewer than kMinYearsForStats
  // complete years or an argument is out of range.
  double GetStats_mn(int ItemNo, int SubItemNo, int i, int mn) const;
  double GetStats_doy(int ItemNo, int SubItemNo, int i, int doy) const;

 private:
  // Statistic i of the values of one item over the complete years; value(year) gives each.
  template <class ValueOfYear>
  double FullYearStatistic(int i, ValueOfYear value) const;

  TSt_block* FBlock = nullptr;
  int FQ = 0;
};

// The series of one kind of quantity in one block.
class TSt_block {
 public:
  // Discards the values and makes room for quantities 0..Quantities-1, items 0..ItemNo and
  // sub-items 0..SubItemNo over the years of dates, all 0. False (holding nothing) when the
  // block cannot be had or the dates hold no year.
  bool Initx(const TStorage_dates& dates, int Quantities, int ItemNo, int SubItemNo);
  void Free();
  bool Allocated() const { return Fx != nullptr; }
  const TStorage_dates& Dates() const { return FDates; }
  int Quantities() const { return FQuantities; }
  int Item_mx() const { return FItem_mx; }
  int SubItem_mx() const { return FSubItem_mx; }
  // Bytes held by the block.
  std::size_t Bytes() const { return Fx ? Fx.get_deleter().bytes : 0; }
  // The series of quantity q.
  TSt_data Series(int q) { return TSt_data(this, q); }

  // One item's row of a day: every quantity's sub-items 0..SubItem_mx in turn (quantity q at
  // q x (SubItem_mx + 1)); nullptr outside the block.
  float* Row(int ItemNo, int doy, int yr);

  // Annual totals and the farm item, of every quantity. Day 0 of sub-item 0 of items
  // 1..Item_mx (item 0 alone when Item_mx is 0) becomes the sum of the year's days; then, when
  // Item_mx > 0, item 0 of sub-items 0..SubItem_mx becomes the sum of weights[k] x item k over
  // k = 1..Item_mx on every day slot, day 0 included, and its deeper sub-items 0. Running it
  // again gives the same values.
  void CalcTotals(int Item_mx, int SubItem_mx, std::span<const double> weights);

 private:
  friend class TSt_data;
  // Gives the block's pages back to the system.
  struct TUnmap {
    std::size_t bytes;
    void operator()(float* p) const;
  };

  int Years() const { return FDates.yr_end - FDates.yr_start + 1; }
  // Cells of one item's row and of one day.
  std::ptrdiff_t CellsPerItem() const { return static_cast<std::ptrdiff_t>(FQuantities) * (FSubItem_mx + 1); }
  std::ptrdiff_t CellsPerDay() const { return CellsPerItem() * (FItem_mx + 1); }
  // Index of a cell in the block, or -1 outside it.
  std::ptrdiff_t Cell(int q, int ItemNo, int SubItemNo, int doy, int yr) const;

  TStorage_dates FDates;
  int FQuantities = 0;
  int FItem_mx = -1;
  int FSubItem_mx = -1;
  std::unique_ptr<float[], TUnmap> Fx;
};

}  // namespace veldra
