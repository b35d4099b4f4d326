// The result store beside the model. A dairy rotation of 10 or 30 paddocks (ryegrass and white
// clover, soil water, soil carbon and nitrogen with urine patches, 300 cows) runs day by day
// over 5 generated years; each day's model step (RunOneDay) and the store's copy of the day
// (SetStData) are timed apart, in the process's CPU time so that other work on the machine does
// not count, and reported per paddock-day with the store's share of the run (first writes to
// the store's fresh pages included).
// Then the memory of a 30-paddock, 17-group, 100-year store written on every day of the run:
// the bytes it reserves and the resident memory it comes to.

#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "CountingAllocator.hpp"
#include "climate/SiloFile.hpp"
#include "climate/WeatherGenerator.hpp"
#include "model/EvDates.hpp"
#include "results/EvSimStorage.hpp"
#include "run/RunTestKit.hpp"

namespace veldra {
namespace {

// CPU seconds this process has used.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void StoreEverything(const TEvsim& sim, TStorage& store) {
  store.SetstIJsim(&sim);
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) store.SetIncludePdk(pdk, sim.ImplementPaddock(pdk));
  for (int id = 1; id <= kMaxAnimals; ++id) store.SetIncludeAn(id, sim.ImplementAnimalSysNo(3, id));
  if (!store.Init()) std::abort();
}

void BM_StoreBesideTheModel(benchmark::State& state) {
  const int paddocks = static_cast<int>(state.range(0));
  auto sim = testing::DairyRotation(std::vector<float>(paddocks, 1.0f), {300});
  std::stringstream weather;
  TWeatherGenSettings settings;
  settings.Years = 5;
  if (!WriteSyntheticWeather(weather, settings) || ReadSILOStream(sim->Climate(), weather) == kSiloFailed)
    std::abort();
  const TDateTime first = sim->Climate().Dates().dt_start, last = sim->Climate().Dates().dt_end;
  sim->SetDates({first, last});
  TStorage store;
  double model = 0.0, storing = 0.0;
  long long allocations = 0;
  for (auto _ : state) {
    sim->SetToday(first);
    sim->Init();
    StoreEverything(*sim, store);
    const long long before = bench::AllocationCount();
    for (TDateTime d = first; d <= last; d += 1.0) {
      const double t0 = CpuSeconds();
      sim->SetToday(d);
      sim->RunOneDay();
      const double t1 = CpuSeconds();
      store.SetStData();
      const double t2 = CpuSeconds();
      model += t1 - t0;
      storing += t2 - t1;
    }
    allocations += bench::AllocationCount() - before;
  }
  const double pdkDays = static_cast<double>(state.iterations()) * (last - first + 1.0) * paddocks;
  state.counters["model_per_pdk_day_us"] = model / pdkDays * 1e6;
  state.counters["store_per_pdk_day_us"] = storing / pdkDays * 1e6;
  state.counters["store_share_pc"] = storing / model * 100.0;
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("the daily loop allocated");
}
BENCHMARK(BM_StoreBesideTheModel)->ArgName("paddocks")->Arg(10)->Arg(30)->Unit(benchmark::kSecond);

// A figure from /proc/self/status, in bytes.
double ProcStatus(const char* key) {
  double kB = 0.0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, key, std::strlen(key)) == 0) kB = std::atof(line + std::strlen(key));
    std::fclose(f);
  }
  return kB * 1024.0;
}

void BM_CenturyStoreMemory(benchmark::State& state) {
  auto sim =
      testing::DairyRotation(std::vector<float>(kMaxPaddocks, 1.0f), std::vector<int>(kMaxAnimals, 20));
  const TDateTime first = EncodeDate(1901, 1, 1), last = EncodeDate(2000, 12, 31);
  sim->SetDates({first, last});
  sim->SetToday(first);
  sim->Init();
  for (auto _ : state) {
    const double rss0 = ProcStatus("VmRSS:");
    TStorage store;
    StoreEverything(*sim, store);
    // Every cell a run writes, written: the model state stays that of the first day.
    const double t0 = CpuSeconds();
    for (TDateTime d = first; d <= last; d += 1.0) {
      sim->SetToday(d);
      store.SetStData();
    }
    const double t1 = CpuSeconds();
    store.CalcTotals();
    const double t2 = CpuSeconds();
    state.counters["reserved_GB"] = static_cast<double>(store.Bytes()) / 1e9;
    state.counters["resident_GB"] = (ProcStatus("VmRSS:") - rss0) / 1e9;
    state.counters["peak_resident_GB"] = ProcStatus("VmHWM:") / 1e9;
    state.counters["store_per_pdk_day_us"] = (t1 - t0) / ((last - first + 1.0) * kMaxPaddocks) * 1e6;
    state.counters["CalcTotals_cpu_s"] = t2 - t1;
  }
}
BENCHMARK(BM_CenturyStoreMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace veldra
