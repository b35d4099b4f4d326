// Drawing one graph of 10 curves of 1,001 points into an image, as a line graph over dates (a
// daily series) and as a numeric line graph, at the control's size and at a file size.
// Drawing the nine summary graphs of the default layout (the options' "Cut trial") after a
// 30-year run of the ten-paddock dairy farm, each filled from the result store and drawn into
// an image at the control's size: what a user waits for after every run.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "CountingAllocator.hpp"
#include "climate/SiloFile.hpp"
#include "climate/WeatherGenerator.hpp"
#include "files/VDFrmOptions.hpp"
#include "graphs/EvGraphCore.hpp"
#include "graphs/ResultGraph.hpp"
#include "graphs/VDGrStuff.hpp"
#include "model/EvDates.hpp"
#include "run/RunTestKit.hpp"

namespace {

using namespace veldra;

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "GraphBench";
  static char* argv[] = {name, nullptr};
  static const std::unique_ptr<QGuiApplication> app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
}

std::unique_ptr<TEvGraphCore> TenCurves(bool dates, int width, int height) {
  EnsureApplication();
  auto g = std::make_unique<TEvGraphCore>();
  g->SetSize(width, height);
  g->SetNoCurves(10);
  g->SetNoPts(1000);
  g->SetDateGraph(dates);
  const double start = EncodeDate(1981, 1, 1);
  for (int cn = 1; cn <= 10; ++cn) {
    for (int p = 0; p <= 1000; ++p) {
      g->x[cn][p] = static_cast<float>(dates ? start + 11 * p : p);
      g->y[cn][p] = static_cast<float>(10 * cn + 8 * std::sin(p * 0.07 + cn));
    }
  }
  return g;
}

void BM_DrawTenCurvesIntoImage(benchmark::State& state) {
  const auto g =
      TenCurves(state.range(0) != 0, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    QImage image = g->DrawImage();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["allocs/graph"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawTenCurvesIntoImage)
    ->ArgNames({"dates", "w", "h"})
    ->Args({0, 350, 300})
    ->Args({1, 350, 300})
    ->Args({1, 1200, 800})
    ->Unit(benchmark::kMillisecond);

// The ten-paddock dairy farm over 30 generated years (1990-2019), run once, with its store and
// the catalogue built for it.
struct TThirtyYearRun {
  std::unique_ptr<TEvsim> sim;
  TStorage store;
  TGrStuff catalogue;

  TThirtyYearRun() {
    EnsureApplication();
    std::stringstream weather;
    const TWeatherGenSettings settings;  // 30 years from 1990
    sim = testing::TenPaddockDairyFarm(EncodeDate(1990, 1, 1), EncodeDate(2019, 12, 31));
    if (!WriteSyntheticWeather(weather, settings) || ReadSILOStream(sim->Climate(), weather) == kSiloFailed)
      std::abort();
    testing::Recorder recorder;
    if (!TRunControl(*sim, store, nullptr).Run(testing::ExcelClimate(), recorder).Finished()) std::abort();
    catalogue.IJsim = sim.get();
    catalogue.Init();
  }
};

void BM_DrawCutTrialLayoutAfterThirtyYears(benchmark::State& state) {
  static TThirtyYearRun run;
  const TVDFrmLayout cutTrial;  // the default layout
  std::unique_ptr<TEvGraphCore> graphs[9];
  for (auto& g : graphs) g = std::make_unique<TEvGraphCore>();  // the window's nine controls
  const TGrView view{static_cast<int>(state.range(0)), 0, 2005, 200};
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    for (int k = 0; k < 9; ++k) {
      FillResultGraph(*graphs[k], run.catalogue, cutTrial.Getgr_id(k / 3 + 1, k % 3 + 1), run.store, view);
      QImage image = graphs[k]->DrawImage();
      benchmark::DoNotOptimize(image.constBits());
    }
  }
  state.counters["allocs/layout"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawCutTrialLayoutAfterThirtyYears)
    ->ArgName("paddock")  // 0 the whole farm
    ->Arg(0)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
