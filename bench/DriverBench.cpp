// The driver's own daily cost: a farm with no paddocks stepped over a century of days.

#include <benchmark/benchmark.h>

#include <memory>

#include "model/EvDates.hpp"
#include "model/EvSim.hpp"
#include "model/TestClimate.hpp"

namespace veldra {
namespace {

void BM_EmptyFarmCentury(benchmark::State& state) {
  auto sim = std::make_unique<TEvsim>(kModelMilvane);
  const TDateTime first = EncodeDate(1901, 1, 1);
  const TDateTime last = EncodeDate(2000, 12, 31);
  testing::FillSeasonalClimate(sim->Climate(), first, last);
  // Switching off every paddock from 1 to kMaxPaddocks leaves only the driver's own daily work to
  // be timed.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) sim->SetImplementPaddock(pdk, false);
  sim->SetDates({first, last});
  for (auto _ : state) {
    // Setting the first day before Init restarts the century each iteration, so every iteration
    // runs the same 36,525 days from 1901 to 2000.
    sim->SetToday(first);
    sim->Init();
    for (TDateTime d = first; d <= last; d += 1.0) {
      sim->SetToday(d);
      sim->RunOneDay();
    }
    benchmark::DoNotOptimize(sim->SimDay());
  }
  state.counters["days"] = benchmark::Counter(static_cast<double>(sim->SimDay()));
  // kIsRate with kInvert turns days times iterations into seconds per day; for example, one
  // iteration of 0.5 s over 36,525 days reports about 13.7 µs per day.
  state.counters["ns/day"] =
      benchmark::Counter(static_cast<double>(sim->SimDay()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyFarmCentury)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veldra
