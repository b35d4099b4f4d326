#pragma once
// Whole farms for tests and benchmarks: paddocks of one pasture mix over one soil, and the soil
// components switched on.

#include <initializer_list>
#include <string>

#include "model/EvDates.hpp"
#include "model/EvSim.hpp"

namespace veldra::testing {

inline const std::string kDalbySilo = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000_silo.txt";

// Catalogue numbers used by the farms.
inline constexpr int kKikuyu = 13;
inline constexpr int kRhodes = 14;
inline constexpr int kMediumSoil = 2;    // "*Medium"
inline constexpr int kMediumOMSoil = 2;  // "*Medium OM"

// Paddocks 1..n are the farm, each of the area (ha) with the pastures in slots 1, 2, ... over a
// medium soil; every other paddock is off.
inline void SetPaddocks(TEvsim& sim, int n, float area, std::initializer_list<int> pastures) {
  const TEvwater water(kMediumSoil);
  const TEvnutrient nutrient(kMediumOMSoil);
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    sim.SetImplementPaddock(pdk, pdk <= n);
    if (pdk > n) continue;
    TEvPaddock& p = sim.Paddock(pdk);
    int slot = 1;
    for (int type : pastures) {
      const TEvPlant plant(type, 0);
      p.Plant(slot).Assign(&plant);
      p.SetImplement_ps(true, slot++);
    }
    p.Water().Assign(&water);
    p.Nutrient().Assign(&nutrient);
    TPaddockParams params = p.Params();
    params.area = area;
    p.SetParams(params);
  }
}

inline void SoilOptions(TEvsim& sim, bool water, bool nutrient, bool patches) {
  TVDOptions o = sim.VDOptions();
  o.IncludeSoilWater = water;
  o.IncludeNutrient = nutrient;
  o.IncludePatches = patches;
  sim.SetVDOptions(o);
}

}  // namespace veldra::testing
