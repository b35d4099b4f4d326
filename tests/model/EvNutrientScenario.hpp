#pragma once
// A stand-alone day driver for the soil nutrient component, used by its tests and benchmark
// while the paddock is not there: a bucket soil water that fills with rain and drains down the
// profile, a grazed pasture that drops shoot litter and dead roots and takes up mineral N, and
// a solute hand-over that moves dissolved N with the drainage and runoff the way the soil water
// component does. The daily order is the paddock's: SetToday, inputs, solute transport handed
// back through SetMovedSolutes, plant inputs, SetEnv, RunOneDay, CalcMassBalance.

#include <algorithm>
#include <cmath>

#include "climate/Climate.hpp"
#include "model/EvDates.hpp"
#include "model/EvNutrient.hpp"

namespace veldra::testing {

// Sets a state the way saved initial conditions do: litter, dung, organic pools and mineral N.
template <class Edit>
void EditState(TEvnutrient& nu, Edit edit) {
  TNuVars_IC ic = nu.GetVars_IC();
  edit(ic);
  nu.SetVars_IC(ic);
  nu.Implement_Vars_IC();
}

// Water contents of the default "System" soil and a cascading bucket model over its layers.
struct TBucketSoil {
  TLayerArrayS th{}, thAD{}, thW{}, thFC{}, thSat{};
  TLayerArrayS q{};     // water leaving the bottom of each layer today, m
  float runoff = 0.0f;  // m
  int nL = 0;

  void Init(const TSoilParams& sp) {
    nL = sp.NoSoilLayers;
    for (int L = 1; L <= nL; ++L) {
      thW[L] = 0.15f;
      thAD[L] = 0.8f * thW[L];
      thFC[L] = 0.30f;
      thSat[L] = 1.0f - sp.BD[L] / 2650.0f;
      th[L] = 0.25f;
    }
  }

  // rain and et in mm; dz the layer thicknesses.
  void Day(float rain, float et, const TLayerArrayS& dz) {
    q.fill(0.0f);
    runoff = 0.0f;
    float w = rain / 1000.0f;
    // Heavy rain runs off in part.
    if (rain > 30.0f) {
      runoff = 0.2f * (rain - 30.0f) / 1000.0f;
      w -= runoff;
    }
    // Fill from the top down to saturation; what is left drains through the profile.
    for (int L = 1; L <= nL && w > 0.0f; ++L) {
      const float room = (thSat[L] - th[L]) * dz[L];
      const float in = std::min(room, w);
      th[L] += in / dz[L];
      w -= in;
      q[L] = w;
    }
    // Water above field capacity drains by half each day into the layer below.
    for (int L = 1; L <= nL; ++L) {
      const float excess = std::max(0.0f, th[L] - thFC[L]) * dz[L];
      const float d = 0.5f * excess;
      th[L] -= d / dz[L];
      if (L < nL) th[L + 1] += d / dz[L + 1];
      q[L] += d;
    }
    // Evapotranspiration from the root zone, the top layers drying first.
    float demand = et / 1000.0f;
    for (int L = 1; L <= std::min(nL, 8) && demand > 0.0f; ++L) {
      const float avail = std::max(0.0f, th[L] - thAD[L]) * dz[L];
      const float take = std::min(avail * 0.3f, demand);
      th[L] -= take / dz[L];
      demand -= take;
    }
  }
};

// A uniform environment: every layer at water content th of the "System" soil (wilting point
// 0.15, field capacity 0.30, saturation 0.547), air at T, no rain and no evaporation.
inline TNuEnv UniformEnv(const TSoilParams& sp, float th = 0.3f, float T = 20.0f) {
  TNuEnv env;
  for (int L = 1; L <= sp.NoSoilLayers; ++L) {
    env.th[L] = th;
    env.thAD[L] = 0.12f;
    env.thW[L] = 0.15f;
    env.thFC[L] = 0.30f;
    env.thSat[L] = 1.0f - sp.BD[L] / 2650.0f;
  }
  env.AirTemp = T;
  return env;
}

struct TScenario {
  float an_ha = 1.0f;   // dairy cows per ha, every day
  float dung_C = 2.0f;  // kg C per cow per day
  float dung_N = 2.0f / 15.0f;
  float urine_N = 0.25f;  // kg N per cow per day
  float urine_C = 0.0f;
  float urine_events = 10.0f;
  float urine_area = 0.4f;    // m2
  float litter_C = 0.0007f;   // kg C/m2/day of shoot litter at full growth
  float root_C = 0.0007f;     // kg C/m2/day of dead roots at full growth
  float uptake_N = 0.00012f;  // kg N/m2/day at full growth
  float fert_NH4 = 0.0f;      // kg N/m2 applied on the 1st of each month (0: none)
  bool drainage = true;       // move dissolved N with the drainage water
  float irrigation = 25.0f;   // mm applied when the root zone falls below half its
                              // available water (0: dryland)
};

class TNutrientRun {
 public:
  TNutrientRun(TEvnutrient& nu, TClimate& climate, const TScenario& scenario)
      : FNu(nu), FClimate(climate), FScenario(scenario) {
    FSoil.Init(nu.SoilParams());
  }

  TBucketSoil& Soil() { return FSoil; }

  void Day(TDateTime d) {
    FClimate.SetToday(d);
    const TSoilParams& sp = FNu.SoilParams();
    const float rain = FClimate.Rain();
    const float et = std::max(FClimate.FAO56(), 0.0f);

    FNu.SetToday(d);
    const float growth = Growth();
    if (FScenario.an_ha > 0.0f) {
      TNuAnimalInputs an;
      an.an_ha = FScenario.an_ha;
      an.anDung_in[elC] = FScenario.dung_C;
      an.anDung_in[elN] = FScenario.dung_N;
      an.anUrine_in[elC] = FScenario.urine_C;
      an.anUrine_in[elN] = FScenario.urine_N;
      an.anUrine_events = FScenario.urine_events;
      an.anUrine_area = FScenario.urine_area;
      FNu.SetAnimalInputs(an);
    }
    if (FScenario.fert_NH4 > 0.0f && DecodeDate(d).day == 1) {
      TCSArrayS app{};
      app[csNH4] = FScenario.fert_NH4;
      FNu.ApplyFert(app);
    }
    FNu.RemovePlantUptake(Uptake(growth));

    const float irrig = FScenario.irrigation > 0.0f && RootZoneWater() < 0.5f ? FScenario.irrigation : 0.0f;
    FSoil.Day(rain + irrig, et, sp.dz);
    if (FScenario.drainage) MoveSolutes();

    TNuPlantInputs pl;
    pl.plWsh_in[elC] = FScenario.litter_C * growth;
    pl.plWsh_in[elN] = pl.plWsh_in[elC] / 30.0f;
    pl.dig_Wsh_in = pl.dig_Wr_in = 0.5f;
    float rootSum = 0.0f;
    for (int L = 1; L <= 6; ++L) rootSum += std::exp(-sp.zm[L] / 0.15f) * sp.dz[L];
    for (int L = 1; L <= 6; ++L) {
      pl.plWr_in[elC][L] = FScenario.root_C * growth * std::exp(-sp.zm[L] / 0.15f) * sp.dz[L] / rootSum;
      pl.plWr_in[elN][L] = pl.plWr_in[elC][L] / 40.0f;
    }
    FNu.SetPlantInputs(pl);

    TNuEnv env = FNu.Env();
    env.th = FSoil.th;
    env.thAD = FSoil.thAD;
    env.thW = FSoil.thW;
    env.thFC = FSoil.thFC;
    env.thSat = FSoil.thSat;
    env.AirTemp = FClimate.Tmean();
    env.Rain = rain;
    env.Irrig = irrig;
    env.ET = et * 0.8f;
    env.EvapSoil = et * 0.2f;
    env.NI_inhib = FNI_inhib;
    FNu.SetEnv(env);
    FNu.RunOneDay();
    FNu.CalcMassBalance();
  }

  void SetNI_inhib(float value) { FNI_inhib = value; }

 private:
  // Fraction of the available water held in the root zone (top 8 layers, 0.7 m).
  float RootZoneWater() const {
    float paw = 0.0f, cap = 0.0f;
    for (int L = 1; L <= kRootLayers; ++L) {
      paw += std::max(0.0f, FSoil.th[L] - FSoil.thW[L]);
      cap += FSoil.thFC[L] - FSoil.thW[L];
    }
    return std::clamp(paw / cap, 0.0f, 1.0f);
  }

  // Pasture growth index 0..1 from temperature and root-zone water.
  float Growth() const {
    const float fT = std::clamp((FClimate.Tmean() - 5.0f) / 15.0f, 0.0f, 1.0f);
    return fT * RootZoneWater();
  }

  // The day's N demand spread over the root zone by the mineral N each layer holds, at most a
  // tenth of a layer's N a day, for each patch class separately.
  TCSPatchLayerArrayS Uptake(float growth) const {
    TCSPatchLayerArrayS up{};
    const TNuVars& v = FNu.Vars();
    const float demand = FScenario.uptake_N * growth;
    for (int b = 1; b <= 2; ++b) {
      float total = 0.0f;
      for (int L = 1; L <= kRootLayers; ++L) total += v.WInorg[b][csNO3][L] + v.WInorg[b][csNH4][L];
      if (total <= 0.0f) continue;
      for (int cs : {csNO3, csNH4})
        for (int L = 1; L <= kRootLayers; ++L)
          up[b][cs][L] = std::min(0.1f * v.WInorg[b][cs][L], demand * v.WInorg[b][cs][L] / total);
    }
    return up;
  }

  // Dissolved N moves down with the water leaving each layer; what leaves the last layer is
  // leached, and runoff takes its share of the top layer's solution.
  void MoveSolutes() {
    FNu.CalcSolution();
    const TNuVars& v = FNu.Vars();
    TCSPatchLayerArrayS W = v.WInorg;
    TCSPatchArrayS leach = v.WInorg_leach, runoff = v.WInorg_runoff;
    const TSoilParams& sp = FNu.SoilParams();
    const int nL = sp.NoSoilLayers;
    const float rain = FClimate.Rain();
    for (int b = 1; b <= 2; ++b) {
      for (int cs : {csNO3, csNH4}) {
        TLayerArrayS moved{};
        for (int L = 1; L <= nL; ++L) {
          const float water = FSoil.th[L] * sp.dz[L] + FSoil.q[L];
          const float f = water > 0.0f ? FSoil.q[L] / water : 0.0f;
          moved[L] = std::min(v.WInorgSoln[b][cs][L] * f, W[b][cs][L]);
        }
        if (FSoil.runoff > 0.0f && rain > 0.0f) {
          const float r =
              std::min(v.WInorgSoln[b][cs][1] * FSoil.runoff / (rain / 1000.0f), W[b][cs][1] - moved[1]);
          W[b][cs][1] -= r;
          runoff[b][cs] = r;
        }
        for (int L = 1; L <= nL; ++L) {
          W[b][cs][L] -= moved[L];
          if (L < nL) W[b][cs][L + 1] += moved[L];
        }
        leach[b][cs] = moved[nL];
      }
    }
    FNu.SetMovedSolutes(W, leach, runoff);
  }

  static constexpr int kRootLayers = 8;

  TEvnutrient& FNu;
  TClimate& FClimate;
  TScenario FScenario;
  TBucketSoil FSoil;
  float FNI_inhib = 1.0f;
};

}  // namespace veldra::testing
