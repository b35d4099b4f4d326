// The nutrient component's day on its own, as the paddock drives it: start of day, excreta,
// plant uptake, plant litter and roots, environment, decay and transformations, mass balance.
// With urine patches every mineral step runs for two soil classes. The "allocs" counter is the
// number of heap allocations per simulated day (expected 0).

#include <benchmark/benchmark.h>

#include "CountingAllocator.hpp"
#include "model/EvDates.hpp"
#include "model/EvNutrient.hpp"
#include "model/EvNutrientScenario.hpp"

namespace veldra {
namespace {

void NutrientDay(benchmark::State& state) {
  const bool patches = state.range(0) != 0;
  TEvnutrient nu(2);
  TVDOptions o = nu.VDOptions();
  o.IncludePatches = patches;
  nu.SetVDOptions(o);
  nu.Init();
  TNuEnv env = testing::UniformEnv(nu.SoilParams(), 0.28f, 18.0f);
  env.Rain = 2.0f;
  env.ET = 4.0f;
  env.EvapSoil = 1.0f;
  TNuAnimalInputs cows;
  cows.an_ha = 2.5f;
  cows.anDung_in = {2.0f, 0.13f, 0.0f, 0.0f, 0.0f};
  cows.anUrine_in = {0.0f, 0.25f, 0.0f, 0.0f, 0.0f};
  cows.anUrine_events = 10.0f;
  cows.anUrine_area = 0.4f;
  TNuPlantInputs plants;
  plants.plWsh_in = {0.0006f, 0.00002f, 0.0f, 0.0f, 0.0f};
  plants.dig_Wsh_in = plants.dig_Wr_in = 0.5f;
  for (int L = 1; L <= 6; ++L) {
    plants.plWr_in[elC][L] = 0.0001f;
    plants.plWr_in[elN][L] = 0.0000025f;
  }
  TCSPatchLayerArrayS uptake{};
  for (int b = 1; b <= 2; ++b)
    for (int L = 1; L <= 8; ++L) uptake[b][csNO3][L] = uptake[b][csNH4][L] = 1e-6f;

  TDateTime day = EncodeDate(2001, 1, 1);
  const long allocs0 = bench::AllocationCount();
  for (auto _ : state) {
    nu.SetToday(day);
    if (patches) nu.SetAnimalInputs(cows);
    nu.RemovePlantUptake(uptake);
    nu.SetPlantInputs(plants);
    nu.SetEnv(env);
    nu.RunOneDay();
    nu.CalcMassBalance();
    benchmark::DoNotOptimize(nu.Vars().Balance);
    day += 1.0;
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocs0),
                                                benchmark::Counter::kAvgIterations);
  state.SetLabel(patches ? "grazed, urine patches" : "ungrazed, no patches");
}
BENCHMARK(NutrientDay)->Arg(0)->Arg(1);

}  // namespace
}  // namespace veldra
