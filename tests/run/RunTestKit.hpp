#pragma once
// Farms for run tests, and an observer that records what a run reports.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/EvSim.hpp"
#include "run/RunControl.hpp"

namespace veldra::testing {

inline const std::string kDalbySilo = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000_silo.txt";

constexpr int kRyegrass = 7, kPhalaris = 9, kWhiteClover = 11, kKikuyu = 13, kPlantain = 15;
constexpr int kLightSoil = 1;  // "*Light"
constexpr int kMediumOM = 2;   // "*Medium OM"

// Puts built-in species into slots 1.. of a paddock (and no other) on a built-in soil.
inline void Pasture(TEvPaddock& p, const std::vector<int>& species, float area, int waterType = kLightSoil) {
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) p.SetImplement_ps(false, ps);
  for (std::size_t k = 0; k < species.size(); ++k) {
    const TEvPlant plant(species[k], 0);
    const int ps = static_cast<int>(k) + 1;
    p.Plant(ps).Assign(&plant);
    p.SetImplement_ps(true, ps);
  }
  const TEvwater water(waterType);
  p.Water().Assign(&water);
  const TEvnutrient nutrient(kMediumOM);
  p.Nutrient().Assign(&nutrient);
  TPaddockParams params = p.Params();
  params.area = area;
  p.SetParams(params);
}

// A dairy farm in rotation: paddocks 1..areas.size() of ryegrass and white clover with those
// areas (ha), stock groups 1..herds.size() with those head counts, soil water and soil carbon
// and nitrogen with urine patches.
inline std::unique_ptr<TEvsim> DairyRotation(const std::vector<float>& areas, const std::vector<int>& herds) {
  auto sim = std::make_unique<TEvsim>(kModelMilvane);
  sim->SetManOption(2);
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    const bool in = pdk <= static_cast<int>(areas.size());
    sim->SetImplementPaddock(pdk, in);
    if (in) Pasture(sim->Paddock(pdk), {kRyegrass, kWhiteClover}, areas[pdk - 1]);
  }
  for (int id = 1; id <= kMaxAnimals; ++id) {
    const bool in = id <= static_cast<int>(herds.size());
    sim->SetImplementAnimalSysNo(3, id, in);
    sim->SetNoAnimals_init(3, id, in ? herds[id - 1] : 0);
  }
  sim->SetVDOptions(TVDOptions{});  // soil water, soil C and N, urine patches
  return sim;
}

// The ten-paddock dairy farm of the whole-farm tests, from first to last: paddocks of these
// areas in rotation, two herds of these head counts, soil water, soil carbon and nitrogen with
// urine patches; paddock 1 holds five species (ryegrass, white clover, phalaris, kikuyu,
// plantain), paddock 2 lies on a heavy soil that runs off in Dalby's storms; fertiliser and
// irrigation strategy 1 are on, and a fire burns every 1 March.
inline const std::vector<float> kTenPaddockAreas = {1.2f, 0.8f, 2.5f, 1.0f, 3.0f,
                                                    0.6f, 1.5f, 2.0f, 0.9f, 1.7f};
inline constexpr int kTenPaddockHerd1 = 150, kTenPaddockHerd2 = 50;
constexpr int kHeavySoil = 3;  // "*Heavy"

inline std::unique_ptr<TEvsim> TenPaddockDairyFarm(TDateTime first, TDateTime last) {
  auto sim = DairyRotation(kTenPaddockAreas, {kTenPaddockHerd1, kTenPaddockHerd2});
  Pasture(sim->Paddock(1), {kRyegrass, kWhiteClover, kPhalaris, kKikuyu, kPlantain}, kTenPaddockAreas[0]);
  Pasture(sim->Paddock(2), {kRyegrass, kWhiteClover}, kTenPaddockAreas[1], kHeavySoil);
  sim->SetVDOptions(sim->VDOptions());
  sim->SetDates({first, last});
  TFertParams fert = sim->Fertilizer(1).Params();
  fert.Implement = true;
  sim->Fertilizer(1).SetParams(fert);
  TIrrigParams irrig = sim->Irrigation(1).Params();
  irrig.Implement = true;
  sim->Irrigation(1).SetParams(irrig);
  TFireParams fire = sim->FireParams();
  fire.ImplementFire = true;
  fire.FireFreq = 1;
  fire.Fire_dy = 1;
  fire.Fire_mn = 3;
  sim->SetFireParams(fire);
  return sim;
}

// A climate already in the record, as a read Excel workbook leaves it.
inline TClimateSource ExcelClimate() {
  TClimateSource c;
  c.ExcelLoaded = true;
  c.ExcelRead = true;
  c.SourceIsSilo = false;
  return c;
}

inline TClimateSource SiloClimate(const std::string& file) {
  TClimateSource c;
  c.SiloLoaded = true;
  c.SourceIsSilo = true;
  c.SiloFileName = file;
  return c;
}

// Records progress and years; after every simulated day calls AfterDay and asks StopAt.
struct Recorder : TRunObserver {
  std::vector<int> progress;
  std::vector<int> years;
  long long days = 0;
  long long stopAfter = -1;  // stop after this many simulated days
  std::function<void()> AfterDay;

  void Progress(int percent) override { progress.push_back(percent); }
  void Year(int year) override { years.push_back(year); }
  bool StopRequested() override {
    ++days;
    if (AfterDay) AfterDay();
    return days == stopAfter;
  }
};

}  // namespace veldra::testing
