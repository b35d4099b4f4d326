// The example dairy farm (ten paddocks, 200 cows, soil carbon and nitrogen with urine patches)
// as "veldra run" handles it: opening its file (with the 30-year climate file it names),
// saving it, and the whole run end to end (open, 30 years through the run control, summary),
// each part timed alone so it shows that the run itself dominates. Allocations are counted over
// the run control's day loop of the whole-run benchmark: the loop must make none.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "CountingAllocator.hpp"
#include "cli/RunSummary.hpp"
#include "files/SimulationFile.hpp"
#include "run/RunControl.hpp"

namespace veldra {
namespace {

namespace fs = std::filesystem;
const std::string kDairyFarm = std::string(VELDRA_EXAMPLES_DIR) + "/dairy_farm.mvsx";

// The options with the settings and the library in a folder of this process, read as the
// programs read them (library code that runs before the model is part of what is measured).
TVDFrmOptions& Options() {
  static TVDFrmOptions options = [] {
    const fs::path home = fs::temp_directory_path() / ("veldra_simfile_bench_" + std::to_string(getpid()));
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    TVDFrmOptions read(kModelMilvane);
    read.ReadFromReg();
    return read;
  }();
  return options;
}

struct TOpened {
  std::unique_ptr<TEvsim> sim;
  TClimateSource climate;
};

TOpened Open() {
  TOpened o;
  if (!OpenSimulationFile(kDairyFarm, Options(), o.sim, o.climate).Ok || !o.climate.SiloLoaded) std::abort();
  return o;
}

void BM_OpenDairyFarm(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Open().sim.get());
}
BENCHMARK(BM_OpenDairyFarm)->Unit(benchmark::kMillisecond);

void BM_SaveDairyFarm(benchmark::State& state) {
  TOpened o = Open();
  const std::string file =
      (fs::temp_directory_path() / ("veldra_bench_" + std::to_string(getpid()) + ".mvsx")).string();
  for (auto _ : state)
    if (!SaveSimulationFile(file, Options(), *o.sim, o.climate).Ok) state.SkipWithError("not saved");
  state.counters["bytes"] = static_cast<double>(fs::file_size(file));
  fs::remove(file);
}
BENCHMARK(BM_SaveDairyFarm)->Unit(benchmark::kMillisecond);

// Counts the allocations made between the first and the last simulated day.
struct TAllocationWatch final : TRunObserver {
  long long first = -1, last = 0;
  void Progress(int) override {}
  void Year(int) override {}
  bool StopRequested() override {
    last = bench::AllocationCount();
    if (first < 0) first = last;
    return false;
  }
};

void BM_RunDairyFarmThirtyYears(benchmark::State& state) {
  long long allocations = 0;
  for (auto _ : state) {
    TOpened o = Open();
    TStorage store;
    TAllocationWatch watch;
    if (!TRunControl(*o.sim, store, nullptr).Run(o.climate, watch).Finished()) state.SkipWithError("not run");
    allocations += watch.last - watch.first;
    std::ostringstream summary;
    cli::WriteRunSummary(summary, store, {kDairyFarm, o.climate.SiloFileName, 1}, false);
    benchmark::DoNotOptimize(summary.str().size());
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("the day loop allocated");
}
BENCHMARK(BM_RunDairyFarmThirtyYears)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace veldra
