// The stock calendar's daily cost, class by class: a farm with no paddocks (so only the driver
// and the calendar run) over a century of days, with every slot of the class's layout simulated.
// Births and imports rebuild an animal's reference intake, so those days are the dear ones.
// Heap allocations inside the daily loop are counted and fail the benchmark.

#include <benchmark/benchmark.h>

#include <memory>

#include "CountingAllocator.hpp"
#include "model/EvDates.hpp"
#include "model/EvSim.hpp"
#include "model/TestClimate.hpp"

namespace veldra {
namespace {

struct TClassLayout {
  int model;
  int stockClass;
  int firstSlot, lastSlot;
};

// 1 imported weaners (sheep, slots 2-4), 2 dams with young (sheep, 5-12), 3 dairy herds (1-12),
// 4 replacement flock (sheep, 13-17).
constexpr TClassLayout kLayouts[] = {
    {kModelWend, 1, 2, 4}, {kModelWend, 2, 5, 12}, {kModelMilvane, 3, 1, 12}, {kModelWend, 4, 13, 17}};

void BM_StockCalendarCentury(benchmark::State& state) {
  const TClassLayout& layout = kLayouts[state.range(0)];
  auto sim = std::make_unique<TEvsim>(layout.model);
  const int cat = sim->AnimalCategory();
  const TDateTime first = EncodeDate(1901, 1, 1);
  const TDateTime last = EncodeDate(2000, 12, 31);
  testing::FillSeasonalClimate(sim->Climate(), first, last);
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) sim->SetImplementPaddock(pdk, false);
  sim->SetManOption_stock(cat, layout.stockClass);
  for (int id = 1; id <= kMaxAnimals; ++id)
    sim->SetImplementAnimalSysNo(cat, id, id >= layout.firstSlot && id <= layout.lastSlot);
  sim->SetDates({first, last});
  long long allocations = 0;
  int events = 0;
  for (auto _ : state) {
    sim->SetToday(first);
    sim->Init();
    const long long before = bench::AllocationCount();
    for (TDateTime d = first; d <= last; d += 1.0) {
      sim->SetToday(d);
      sim->RunOneDay();
      events += sim->StockArrivals()[elC] > 0.0f ? 1 : 0;
    }
    allocations += bench::AllocationCount() - before;
    benchmark::DoNotOptimize(sim->an_no_tot());
  }
  state.SetLabel("class " + std::to_string(layout.stockClass));
  state.counters["arrival days"] = static_cast<double>(events) / static_cast<double>(state.iterations());
  state.counters["ns/day"] =
      benchmark::Counter(static_cast<double>(sim->SimDay()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("the daily loop allocated");
}
BENCHMARK(BM_StockCalendarCentury)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veldra
