#pragma once
// A single species stepped day by day under an environment the test controls, without a
// paddock: its own single-species canopy, soil water and nutrients switched as asked.

#include "model/EvDates.hpp"
#include "model/EvPlant.hpp"

namespace veldra::testing {

struct PlantDay {
  explicit PlantDay(int type = 7, int kind = 0, bool soilWater = false, bool nutrients = false)
      : p(type, kind) {
    TVDOptions o;
    o.IncludeSoilWater = soilWater;
    o.IncludeNutrient = nutrients;
    o.IncludePatches = false;
    p.SetVDOptions(o);
    p.SetImplementMono(true);
    TPlant_env e = p.Env();
    e.JsPPF = 500.0f;
    e.JdPPF = 200.0f;
    e.DayLength = 43200.0f;
    e.SunSecs = 30000.0f;
    e.Tmx = 22.0f;
    e.Tmn = 8.0f;
    e.Tmean = 15.0f;
    e.Tday = 18.0f;
    e.Tnight = 10.0f;
    e.C = 380.0f;
    p.SetEnv(e);
    p.Init(1);
    // Soil at field capacity, this species alone in every layer.
    TPlant_WaterParams w;
    for (int L = 1; L <= kMaxLayers; ++L) {
      w.thW[L] = 0.15f;
      w.thFC[L] = 0.30f;
      w.thSat[L] = 0.45f;
    }
    p.SetWaterParams(w);
    TPlant_CanopyParams c;
    c.LI_live_frac = 0.9f;
    c.fWrcL.fill(1.0f);
    p.SetCanopyParams(c);
  }

  TPlant_env Env() const { return p.Env(); }
  void SetEnv(const TPlant_env& e) { p.SetEnv(e); }
  void SetWater(float th, float PotTransp) {
    TPlant_env e = p.Env();
    e.th.fill(th);
    e.PotTransp = PotTransp;
    p.SetEnv(e);
  }
  // Mineral N of the same concentration in every layer of the background soil (patch 1).
  void SetSoilN(float ppm) {
    TPlant_SoilNu s = p.SoilNu();
    for (int L = 1; L <= kMaxLayers; ++L)
      for (int cs : {csNO3, csNH4}) {
        s.Inorg_ppm[1][cs][L] = ppm;
        s.WInorg[1][cs][L] = ppm * p.SoilParams().ppm2kgm2[L];
      }
    p.SetSoilNu(s.WInorg, s.Inorg_ppm, s.fa_patch);
  }

  // One day: coefficients, growth, then the plant's books.
  void Day() {
    p.SetToday(date);
    date += 1.0;
    p.RunOneDay();
    p.CalcMassBalance();
  }

  TEvPlant p;
  TDateTime date = EncodeDate(2001, 1, 1);
};

}  // namespace veldra::testing
