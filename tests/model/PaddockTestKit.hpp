#pragma once
// A paddock over a climate record, started and stepped the way the driver does it, with the
// soil water and nutrients switched off unless a test asks for them.

#include <memory>
#include <utility>

#include "TestClimate.hpp"
#include "model/EvPaddock.hpp"

namespace veldra::testing {

struct PaddockRun {
  // Over a synthetic seasonal record.
  PaddockRun(TDateTime firstDay, TDateTime lastDay)
      : climate(std::make_unique<TClimate>()), first(firstDay), last(lastDay) {
    FillSeasonalClimate(*climate, first, last);
    Connect();
  }
  // Over a record already loaded.
  explicit PaddockRun(std::unique_ptr<TClimate> loaded)
      : climate(std::move(loaded)), first(climate->Dates().dt_start), last(climate->Dates().dt_end) {
    Connect();
  }

  TClimate& Climate() { return *climate; }

  // Puts a built-in species into a slot and uses it.
  void Species(int ps, int type, int kind = 0) {
    const TEvPlant plant(type, kind);
    pdk->Plant(ps).Assign(&plant);
    pdk->SetImplement_ps(true, ps);
  }
  void Options(bool soilWater, bool nutrients) {
    TVDOptions o;
    o.IncludeSoilWater = soilWater;
    o.IncludeNutrient = nutrients;
    pdk->SetVDOptions(o);
  }
  void Start() {
    Climate().SetToday(first);
    pdk->SetToday(first);
    pdk->Init();
    next = first;
  }
  // The morning of the next day: environment and light sharing.
  void Morning() {
    Climate().SetToday(next);
    pdk->SetToday(next);
  }
  // The rest of the day: growth and the books.
  void Evening() {
    pdk->RunOneDay();
    pdk->CalcMassBalance();
    next += 1.0;
  }
  void Day() {
    Morning();
    Evening();
  }

  std::unique_ptr<TClimate> climate;
  std::unique_ptr<TEvPaddock> pdk = std::make_unique<TEvPaddock>();
  TDateTime first, last, next = 0.0;

 private:
  void Connect() {
    pdk->SetClimate(&Climate());
    pdk->SetImplement_ps(false, 1);
    Options(false, false);
  }
};

}  // namespace veldra::testing
