// The soil water day alone: a month of dry days (24 sub-daily steps each) and a month of wet
// days (the soil's wet-day step count), each month started from the same initial profile.

#include <benchmark/benchmark.h>

#include <cmath>

#include "model/Evwater.hpp"

namespace veldra {
namespace {

constexpr int kDaysPerSpell = 30;

TWaterPlantInfo Sward(const TEvwater& water) {
  TWaterPlantInfo plant;
  plant.LAI_tot = 2.5f;
  plant.LI_tot_frac = 1.0f - std::exp(-0.6f * plant.LAI_tot);
  plant.W_litter = 0.06f;
  plant.RootDepth = 0.8f;
  const TSoilParams& sp = water.SoilParams();
  for (int L = 1; sp.zt[L] < plant.RootDepth; ++L) plant.TranspL[L] = 0.0004f * std::exp2(-sp.zm[L] / 0.2f);
  return plant;
}

// A day of 25 mm falling over 6 hours from 10 o'clock, or no rain at all.
TWater_Env Day(bool wet) {
  TWater_Env env;
  env.fday = 0.5f;
  env.PotEvap = 0.005f;
  if (wet) {
    env.Rain = 0.025f;
    for (int h = 11; h <= 16; ++h) env.RainSubDay[h] = env.Rain / 6.0f;
  }
  return env;
}

void RunSpell(benchmark::State& state, bool wet) {
  TEvwater water(static_cast<int>(state.range(0)));
  water.Init();
  const TWater_Env env = Day(wet);
  const TWaterPlantInfo plant = Sward(water);
  TWaterNuVars nu;
  for (int L = 1; L <= water.SoilParams().NoSoilLayers; ++L) {
    for (int pc = 1; pc <= 2; ++pc) {
      nu.Nu_W[pc][csNO3][L] = nu.Nu_W_soln[pc][csNO3][L] = 0.001f;
      nu.Nu_W[pc][csNH4][L] = 0.0005f;
      nu.Nu_W_soln[pc][csNH4][L] = 0.0001f;
    }
  }
  long steps = 0;
  for (auto _ : state) {
    water.InitSWC();
    for (int d = 0; d < kDaysPerSpell; ++d) {
      water.SetToday(36526.0 + d);
      water.SetEnv(env);
      water.SetPlantInfo(plant);
      water.SetNuVars(nu);
      water.RunOneDay();
      benchmark::DoNotOptimize(water.GetNuVars());
      steps += water.dt_steps();
    }
  }
  const double days = static_cast<double>(state.iterations()) * kDaysPerSpell;
  state.counters["ns/day"] =
      benchmark::Counter(days, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["steps/day"] = static_cast<double>(steps) / days;
}

void BM_WaterDryDay(benchmark::State& state) { RunSpell(state, false); }
void BM_WaterWetDay(benchmark::State& state) { RunSpell(state, true); }

// Soil types: 2 Medium (24 steps on a wet day), 1 Light (144 steps on a wet day).
BENCHMARK(BM_WaterDryDay)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaterWetDay)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veldra
