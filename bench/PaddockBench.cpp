// One paddock day (SetToday, RunOneDay and the books) with 1, 3 and 5 pasture species, soil
// water and nutrients off. Global allocation is counted: after warm-up the daily loop must
// not allocate, and a benchmark that sees an allocation fails.

#include <benchmark/benchmark.h>

#include <memory>

#include "CountingAllocator.hpp"
#include "model/EvDates.hpp"
#include "model/EvPaddock.hpp"
#include "model/TestClimate.hpp"

namespace veldra {
namespace {

// Ryegrass, white clover, phalaris, tall fescue, chicory.
constexpr int kSpecies[] = {7, 11, 9, 10, 16};

struct BenchPaddock {
  explicit BenchPaddock(int noSpecies) {
    first = EncodeDate(1901, 1, 1);
    last = EncodeDate(1960, 12, 31);
    testing::FillSeasonalClimate(*climate, first, last);
    pdk->SetClimate(climate.get());
    pdk->SetImplement_ps(false, 1);
    for (int ps = 1; ps <= noSpecies; ++ps) {
      const TEvPlant plant(kSpecies[ps - 1], 0);
      pdk->Plant(ps).Assign(&plant);
      pdk->SetImplement_ps(true, ps);
    }
    TVDOptions o;
    o.IncludeSoilWater = false;
    o.IncludeNutrient = false;
    pdk->SetVDOptions(o);
    climate->SetToday(first);
    pdk->SetToday(first);
    pdk->Init();
    day = first;
  }
  void Day() {
    climate->SetToday(day);
    pdk->SetToday(day);
    pdk->RunOneDay();
    pdk->CalcMassBalance();
    day = day < last ? day + 1.0 : first;
  }

  std::unique_ptr<TClimate> climate = std::make_unique<TClimate>();
  std::unique_ptr<TEvPaddock> pdk = std::make_unique<TEvPaddock>();
  TDateTime first, last, day;
};

void BM_PaddockDay(benchmark::State& state) {
  BenchPaddock b(static_cast<int>(state.range(0)));
  for (int i = 0; i < 400; ++i) b.Day();  // warm-up: past the first 1 January
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    b.Day();
    benchmark::DoNotOptimize(b.pdk->Vars().Wtot[0][elC]);
  }
  const long long allocations = bench::AllocationCount() - before;
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("the paddock day allocated");
}
BENCHMARK(BM_PaddockDay)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

// Twenty years of paddock days with five species: not one allocation.
void BM_PaddockTwentyYearsAllocationFree(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    BenchPaddock b(5);
    for (int i = 0; i < 30; ++i) b.Day();
    state.ResumeTiming();
    const long long before = bench::AllocationCount();
    for (int i = 0; i < 20 * 365; ++i) b.Day();
    const long long allocations = bench::AllocationCount() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) {
      state.SkipWithError("the paddock day allocated");
      break;
    }
  }
}
BENCHMARK(BM_PaddockTwentyYearsAllocationFree)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veldra
