// The climate record's per-load work over the longest record it holds: 150 years of generated
// weather from 1 January 1901 (54,787 days).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "climate/Climate.hpp"
#include "climate/SiloFile.hpp"
#include "climate/WeatherGenerator.hpp"

namespace {

using namespace veldra;

// Writes 150 generated years from 1901 as SILO text; a failed write aborts the program, so no
// benchmark ever times an empty record.
std::string LongSiloText() {
  TWeatherGenSettings settings;
  settings.FirstYear = 1901;
  settings.Years = 150;
  std::ostringstream out;
  if (!WriteSyntheticWeather(out, settings)) std::abort();
  return out.str();
}

// Parsed once, on first call, and shared by the three Init and CalcSummary benchmarks, so their
// timings exclude parsing; any load result other than kSiloLoaded aborts.
TClimate& LongRecord() {
  static const std::unique_ptr<TClimate> climate = [] {
    auto c = std::make_unique<TClimate>();
    std::istringstream in(LongSiloText());
    if (ReadSILOStream(*c, in) != kSiloLoaded) std::abort();
    return c;
  }();
  return *climate;
}

void BM_ClimateInitAndCalcSummary(benchmark::State& state) {
  TClimate& c = LongRecord();
  for (auto _ : state) {
    c.Init();
    c.CalcSummary();
    benchmark::DoNotOptimize(c.Summary().yrRainStats[1]);
  }
  // Days of the record count as items, so the rate reads as days per second.
  state.SetItemsProcessed(state.iterations() * c.NoDays());
}
BENCHMARK(BM_ClimateInitAndCalcSummary)->Unit(benchmark::kMillisecond);

void BM_ClimateInit(benchmark::State& state) {
  TClimate& c = LongRecord();
  for (auto _ : state) {
    c.Init();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * c.NoDays());
}
BENCHMARK(BM_ClimateInit)->Unit(benchmark::kMillisecond);

void BM_ClimateCalcSummary(benchmark::State& state) {
  TClimate& c = LongRecord();
  for (auto _ : state) {
    c.CalcSummary();
    benchmark::DoNotOptimize(c.Summary().yrRainStats[1]);
  }
}
BENCHMARK(BM_ClimateCalcSummary)->Unit(benchmark::kMillisecond);

// Reading the 150-year SILO text (about 5.9 MB), including Init and CalcSummary.
void BM_ReadSILOStream(benchmark::State& state) {
  // The text and the climate object are built once, so each iteration times only making the stream
  // and parsing it into the same object.
  const std::string text = LongSiloText();
  auto c = std::make_unique<TClimate>();
  for (auto _ : state) {
    std::istringstream in(text);
    benchmark::DoNotOptimize(ReadSILOStream(*c, in));
  }
  // About 5.9 MB per iteration turns the timing into a read rate in bytes per second.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadSILOStream)->Unit(benchmark::kMillisecond);

}  // namespace
