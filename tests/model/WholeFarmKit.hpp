#pragma once
// Whole farms for tests and benchmarks: paddocks of one pasture over one soil, the soil
// components switched on, and the farm's carbon and nitrogen books checked day by day.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// The farm's books seen day by day: the stock's side closes every day and every year, and every
// paddock's annual books close. Tolerances are the rounding of float stores: a millionth of what
// the animals hold plus a ten-thousandth of what passed through them, and 2e-6 kg/m2 a year for
// the paddocks (their books close to 2e-7). Closed() reports the first books that did not close.
class FarmBooksWatch {
 public:
  void AfterDay(const TEvsim& sim) {
    const TFarmBooks& books = sim.FarmBooks();
    const TDecodedDate d = DecodeDate(sim.Today());
    Check(books.Day(), "day", d);
    if (d.month != 12 || d.day != 31) return;
    ++years;
    Check(books.Year(), "year", d);
    const double m2 = FarmArea(sim) * 1e4;
    for (int e : {elC, elN})
      if (std::fabs(books.Year().Paddocks[e]) > 2e-6 * m2)
        Fail("paddocks' year", e, d, books.Year().Paddocks[e]);
  }
  ::testing::AssertionResult Closed() const {
    if (failures == 0) return ::testing::AssertionSuccess() << years << " years";
    return ::testing::AssertionFailure() << failures << " books did not close; the first: " << first;
  }
  int years = 0;

 private:
  static double FarmArea(const TEvsim& sim) {
    double area = 0.0;
    for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk)
      if (sim.ImplementPaddock(pdk)) area += sim.Paddock(pdk).Params().area;
    return area;
  }
  void Check(const TFarmBookEntries& b, const char* what, const TDecodedDate& d) {
    for (int e : {elC, elN}) {
      const double held = b.Livestock_start[e] + b.Livestock_end[e];
      const double through = b.PastureRemoved[e] + b.Supplements[e] + b.LivestockIn[e] + b.LivestockOut[e];
      if (std::fabs(b.Balance[e]) > 1e-6 * held + 1e-4 * through + 1e-9) Fail(what, e, d, b.Balance[e]);
    }
  }
  void Fail(const char* what, int e, const TDecodedDate& d, double balance) {
    if (failures++ > 0) return;
    first = std::string(what) + " books, element " + std::to_string(e) + ", " + std::to_string(d.day) + "/" +
            std::to_string(d.month) + "/" + std::to_string(d.year) + ": " + std::to_string(balance) + " kg";
  }
  int failures = 0;
  std::string first;
};

}  // namespace veldra::testing
