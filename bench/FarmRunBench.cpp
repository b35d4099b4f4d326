// A whole run of a single-paddock farm through the driver: ryegrass and white clover cut every
// month over 30 generated years (1990-2019), with the soil components off, with the soil
// water, and with the soil water and the soil carbon and nitrogen. Global allocation is
// counted over the daily loop: a run that allocates after Init fails.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "CountingAllocator.hpp"
#include "climate/SiloFile.hpp"
#include "climate/WeatherGenerator.hpp"
#include "model/EvSim.hpp"

namespace veldra {
namespace {

enum TSoil { kNoSoil = 0, kSoilWater = 1, kSoilWaterCN = 2 };

std::unique_ptr<TEvsim> SinglePaddockFarm(int soil) {
  auto sim = std::make_unique<TEvsim>(kModelMilvane);
  std::stringstream weather;
  TWeatherGenSettings settings;  // 30 years from 1990
  if (!WriteSyntheticWeather(weather, settings) || ReadSILOStream(sim->Climate(), weather) == kSiloFailed)
    std::abort();
  sim->SetDates({sim->Climate().Dates().dt_start, sim->Climate().Dates().dt_end});
  for (int pdk = 2; pdk <= kMaxPaddocks; ++pdk) sim->SetImplementPaddock(pdk, false);
  sim->SetManOption(0);  // monthly cut to the residual, cuttings removed
  TEvPaddock& p = sim->Paddock(1);
  const TEvPlant ryegrass(7, 0), clover(11, 0);
  p.Plant(1).Assign(&ryegrass);
  p.Plant(2).Assign(&clover);
  p.SetImplement_ps(true, 2);
  const TEvwater water(2);        // "*Medium"
  const TEvnutrient nutrient(2);  // "*Medium OM"
  p.Water().Assign(&water);
  p.Nutrient().Assign(&nutrient);
  TVDOptions o;
  o.IncludeSoilWater = soil >= kSoilWater;
  o.IncludeNutrient = soil >= kSoilWaterCN;
  sim->SetVDOptions(o);
  return sim;
}

void BM_SinglePaddockThirtyYears(benchmark::State& state) {
  auto sim = SinglePaddockFarm(static_cast<int>(state.range(0)));
  const TDateTime first = sim->Dates().dt_start, last = sim->Dates().dt_end;
  long long allocations = 0;
  for (auto _ : state) {
    sim->SetToday(first);
    sim->Init();
    const long long before = bench::AllocationCount();
    for (TDateTime d = first; d <= last; d += 1.0) {
      sim->SetToday(d);
      sim->RunOneDay();
    }
    allocations += bench::AllocationCount() - before;
    benchmark::DoNotOptimize(sim->Paddock(1).Vars().Wtot[0][elC]);
  }
  const double days = static_cast<double>(sim->SimDay());
  state.counters["days"] = benchmark::Counter(days);
  // Seconds per simulated day.
  state.counters["per_day"] = benchmark::Counter(days * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("the daily loop allocated");
}
BENCHMARK(BM_SinglePaddockThirtyYears)
    ->ArgName("soil")  // 0 off, 1 water, 2 water with carbon and nitrogen
    ->Arg(kNoSoil)
    ->Arg(kSoilWater)
    ->Arg(kSoilWaterCN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veldra
