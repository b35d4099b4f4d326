// Whole dairy farms run through a century of the generated temperate climate (written at build
// time by "veldra climate synth --years 100"): a rotation of 10 paddocks with 150 cows and one
// of 30 paddocks with 300 cows, perennial ryegrass and white clover over a medium soil, with
// soil water, soil carbon and nitrogen and urine patches, rotated by pasture mass with
// conservation cuts and nitrogen after each grazing. The counters give seconds per simulated
// century and per paddock-day; a daily loop that allocates fails the benchmark.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "CountingAllocator.hpp"
#include "climate/SiloFile.hpp"
#include "model/EvSim.hpp"
#include "model/WholeFarmKit.hpp"

namespace veldra {
namespace {

constexpr int kRyegrass = 7;
constexpr int kWhiteClover = 11;

std::unique_ptr<TEvsim> DairyRotation(int paddocks, int cows) {
  auto sim = std::make_unique<TEvsim>(kModelMilvane);
  if (ReadSILOFile(sim->Climate(), VELDRA_BENCH_CLIMATE) == kSiloFailed) std::abort();
  sim->SetDates({sim->Climate().Dates().dt_start, sim->Climate().Dates().dt_end});
  // About three cows to the hectare.
  testing::SetPaddocks(*sim, paddocks, 3.0f * static_cast<float>(cows) / 9.0f / static_cast<float>(paddocks),
                       {kRyegrass, kWhiteClover});
  testing::SoilOptions(*sim, true, true, true);
  sim->SetManOption(2);
  sim->SetNoAnimals_init(3, 1, cows);
  TFertParams fert = sim->Fertilizer(1).Params();
  fert.Implement = true;
  fert.FertOption = 3;  // after each grazing, 30 kg N/ha
  sim->Fertilizer(1).SetParams(fert);
  return sim;
}

void BM_DairyRotationCentury(benchmark::State& state) {
  const int paddocks = static_cast<int>(state.range(0));
  auto sim = DairyRotation(paddocks, static_cast<int>(state.range(1)));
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
    benchmark::DoNotOptimize(sim->FarmBooks().Year().Milk[elC]);
  }
  const double days = static_cast<double>(sim->SimDay());
  const double runs = static_cast<double>(state.iterations());
  state.counters["days"] = benchmark::Counter(days);
  state.counters["s_per_century"] =
      benchmark::Counter(runs * days / 36525.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["s_per_paddock_day"] =
      benchmark::Counter(runs * days * paddocks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("the daily loop allocated");
}
BENCHMARK(BM_DairyRotationCentury)
    ->ArgNames({"paddocks", "cows"})
    ->Args({10, 150})
    ->Args({30, 300})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace veldra
