// Drawing one graph of 10 curves of 1,001 points into an image, as a line graph over dates (a
// daily series) and as a numeric line graph, at the control's size and at a file size.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <memory>

#include "CountingAllocator.hpp"
#include "graphs/EvGraphCore.hpp"
#include "model/EvDates.hpp"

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

}  // namespace
