// The two century runs the model is held to, over 100 generated years of the temperate climate
// (written at build time by "veldra climate synth --years 100"):
// - one grazed paddock of perennial ryegrass and white clover (1 ha, 3 cows set stocked) with
//   soil water, soil carbon and nitrogen and urine patches, the model alone;
// - the 30-paddock dairy rotation with 300 cows, soil water, soil carbon and nitrogen and urine
//   patches, nitrogen after each grazing, with every paddock and group stored in the result
//   store as a run does.
// Both report wall seconds per century; a daily loop that allocates fails the benchmark. The
// rotation runs with its paddocks spread over 1 and over 2 threads.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "CountingAllocator.hpp"
#include "climate/SiloFile.hpp"
#include "model/EvSim.hpp"
#include "model/WholeFarmKit.hpp"
#include "results/EvSimStorage.hpp"

namespace veldra {
namespace {

constexpr int kRyegrass = 7;
constexpr int kWhiteClover = 11;

std::unique_ptr<TEvsim> CenturyFarm(int paddocks, float area, int cows, int manOption) {
  auto sim = std::make_unique<TEvsim>(kModelMilvane);
  if (ReadSILOFile(sim->Climate(), VELDRA_BENCH_CLIMATE) == kSiloFailed) std::abort();
  sim->SetDates({sim->Climate().Dates().dt_start, sim->Climate().Dates().dt_end});
  testing::SetPaddocks(*sim, paddocks, area, {kRyegrass, kWhiteClover});
  testing::SoilOptions(*sim, true, true, true);
  sim->SetManOption(manOption);
  sim->SetNoAnimals_init(3, 1, cows);
  return sim;
}

// Runs the century once; the store (when given) takes every day as a run's last loop does.
long long RunCentury(TEvsim& sim, TStorage* store) {
  const TDateTime first = sim.Dates().dt_start, last = sim.Dates().dt_end;
  sim.SetToday(first);
  sim.Init();
  if (store) {
    store->SetstIJsim(&sim);
    for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) store->SetIncludePdk(pdk, sim.ImplementPaddock(pdk));
    for (int id = 1; id <= kMaxAnimals; ++id) store->SetIncludeAn(id, sim.ImplementAnimalSysNo(3, id));
    if (!store->Init()) std::abort();
  }
  const long long before = bench::AllocationCount();
  for (TDateTime d = first; d <= last; d += 1.0) {
    sim.SetToday(d);
    sim.RunOneDay();
    if (store) store->SetStData();
  }
  const long long allocations = bench::AllocationCount() - before;
  if (store) store->CalcTotals();
  return allocations;
}

void Report(benchmark::State& state, const TEvsim& sim, long long allocations) {
  const double days = static_cast<double>(sim.SimDay());
  state.counters["s_per_century"] = benchmark::Counter(static_cast<double>(state.iterations()) * days / 36525.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("the daily loop allocated");
}

void BM_GrazedPaddockCentury(benchmark::State& state) {
  auto sim = CenturyFarm(1, 1.0f, 3, 1);
  sim->SetThreads(1);
  long long allocations = 0;
  for (auto _ : state) {
    allocations += RunCentury(*sim, nullptr);
    benchmark::DoNotOptimize(sim->Paddock(1).Vars().Wtot[0][elC]);
  }
  Report(state, *sim, allocations);
}
BENCHMARK(BM_GrazedPaddockCentury)->Unit(benchmark::kSecond)->UseRealTime();

void BM_DairyRotationCenturyStored(benchmark::State& state) {
  // About three cows to the hectare.
  auto sim = CenturyFarm(30, 3.0f * 300.0f / 9.0f / 30.0f, 300, 2);
  sim->SetThreads(static_cast<int>(state.range(0)));
  TFertParams fert = sim->Fertilizer(1).Params();
  fert.Implement = true;
  fert.FertOption = 3;  // after each grazing, 30 kg N/ha
  sim->Fertilizer(1).SetParams(fert);
  TStorage store;
  long long allocations = 0;
  for (auto _ : state) {
    allocations += RunCentury(*sim, &store);
    benchmark::DoNotOptimize(store.St_pdk(0).Getx(0, 0, 0, store.Dates().yr_end));
  }
  Report(state, *sim, allocations);
}
BENCHMARK(BM_DairyRotationCenturyStored)->ArgName("threads")->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace veldra
