// One animal-day (InitDay + RunOneDay) of each preset grazing a ryegrass-clover sward with a
// supplement plan, and the once-a-run reference intake table. The daily step must not allocate:
// every heap allocation made inside the timed loop is counted and fails the benchmark.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "CountingAllocator.hpp"
#include "model/Evanimal.hpp"
#include "model/EvanimalTestSupport.hpp"

namespace {

using veldra::TEvanimal;
using veldra::TFeedMan_an;

// A mature animal of the preset on pasture with concentrate before grazing and forage after;
// dairy cows in their seventh week of lactation.
void SetUpAnimal(TEvanimal& a) {
  a.Init();
  a.DoMaturity();
  const bool sheep = a.CoreAnimalType() == 1;
  veldra::testing::PutOnPasture(a, sheep ? 10.0f : 2.0f);
  TFeedMan_an plan;
  plan.FeedOrder = {0, 2, 1, 6, 3, 4, 5};
  plan.Conc_an_mn = sheep ? 0.1f : 1.0f;
  plan.Frg_an_mx = sheep ? 0.05f : 0.5f;
  a.SetFeedMan_Mature(plan);
  a.SetFeedMan_Lact(plan);
  if (a.CoreAnimalType() == 3) a.SetLact(true);
  for (int d = 0; d < 45; ++d)
    veldra::testing::GrazeDay(a, veldra::testing::RyegrassClover(1800.0f), 36526.0 + d);
}

void BM_AnimalDay(benchmark::State& state) {
  TEvanimal a(static_cast<int>(state.range(0)));
  SetUpAnimal(a);
  a.SetPastureInputs(veldra::testing::RyegrassClover(1800.0f));
  const long long before = veldra::bench::AllocationCount();
  for (auto _ : state) {
    a.InitDay();
    a.RunOneDay();
    benchmark::DoNotOptimize(a.Outputs().Resp_CH4);
  }
  const long long allocations = veldra::bench::AllocationCount() - before;
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["milk_L"] = a.Vars().Milk;
  state.counters["intake_kgC"] = a.Intake().Intake_tot_an[veldra::elC];
  state.SetLabel(a.Names()[static_cast<std::size_t>(state.range(0))]);
  if (allocations != 0) state.SkipWithError("the daily step allocated");
}
BENCHMARK(BM_AnimalDay)->DenseRange(0, 3);

void BM_AnimalInit(benchmark::State& state) {
  TEvanimal a(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    a.Init();
    benchmark::DoNotOptimize(a.I_Wref().Imx_pas_ref);
  }
  state.SetLabel(a.Names()[static_cast<std::size_t>(state.range(0))]);
}
BENCHMARK(BM_AnimalInit)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
