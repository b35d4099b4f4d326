#pragma once
// One field of the farm: up to five pasture species and three crops over one layered soil, an
// optional tree overstorey, the soil water and the soil organic matter and nutrients.

#include <array>
#include <memory>

#include "climate/Climate.hpp"
#include "model/EvClass.hpp"
#include "model/EvNutrient.hpp"
#include "model/EvPlant.hpp"
#include "model/Evwater.hpp"
#include "model/ManagementParams.hpp"

namespace veldra {

inline constexpr int kMaxPlantSlots = 8;  // 1..5 pasture, 6..8 crop
inline constexpr int kMaxPastureSlots = 5;

// Per species: index 0 the paddock total, 1..8 the species slots.
using TSpArrayS = std::array<float, kMaxPlantSlots + 1>;
using TSpElArrayS = std::array<TElArrayS, kMaxPlantSlots + 1>;

struct TPaddockParams {
  float area = 1.0f;
  float k_dead = 0.5f;
  float inclination = 0.01f;
  float LatFlowLength = 100.0f;
  float TreeCover = 0.0f;
  bool ImplementTree = false;
};

struct TPaddockVars {
  TSpElArrayS Wtot{};
  TSpArrayS GLF_water{};
  TSpElArrayS fNu_shoot_live{};
  TSpElArrayS fNu_shoot_live_opt{};
};

class TEvPaddock final : public TEvclass {
 public:
  TEvPaddock();

  void Assign(const TEvclass* source) override;
  void SetDefs() override;
  void SetVDOptions(const TVDOptions& value) override;
  void SetToday(TDateTime value) override;
  void Init() override;
  void RunOneDay();
  void CalcMassBalance();

  void Cut(float residual, bool return2litter);
  void Harvest(float residual);
  void Burn(const TFireParams& FireParams);
  // Clears the animal intakes and excreta booked on the paddock for the day.
  void ClearAnimalInputs();

  void SetClimate(const TClimate* value) { FClimate = value; }
  const TPaddockParams& Params() const { return FParams; }
  void SetParams(const TPaddockParams& value) { FParams = value; }
  const TPaddockVars& Vars() const { return FVars; }

  bool GetImplement_ps(int ps) const { return FImplement_ps[ps]; }
  void SetImplement_ps(bool value, int ps);
  bool CropPdk() const { return FCropPdk; }
  void SetCropPdk(bool value) { FCropPdk = value; }
  float NI_inhib() const { return FNI_inhib; }
  void SetNI_inhib(float value) { FNI_inhib = value; }
  float SD() const { return FSD; }
  void SetSD(float value) { FSD = value; }
  int NoSoilLayers() const { return FSoilParams.NoSoilLayers; }

  TEvPlant& Plant(int ps) { return *FPlant[ps]; }
  TEvwater& Water() { return *FWater; }
  const TEvwater& Water() const { return *FWater; }
  TEvnutrient& Nutrient() { return *FNutrient; }
  const TEvnutrient& Nutrient() const { return *FNutrient; }

 private:
  TPaddockParams FParams;
  TPaddockVars FVars;
  std::array<bool, kMaxPlantSlots + 1> FImplement_ps{};
  std::array<bool, kMaxPlantSlots + 1> FSpeciesUsed_ps{};
  int FNoPlantSpecies = 0;
  bool FCropPdk = false;
  float FAnIntake_pas = 0.0f, FAnIntake_frg = 0.0f, FAnIntake_conc = 0.0f, FAnIntake_MR = 0.0f;
  float FNI_inhib = 1.0f;
  float FSD = 0.0f;
  const TClimate* FClimate = nullptr;
  std::array<std::unique_ptr<TEvPlant>, kMaxPlantSlots + 1> FPlant;  // slots 1..8
  std::unique_ptr<TEvPlant> FTree;
  std::unique_ptr<TEvwater> FWater;
  std::unique_ptr<TEvnutrient> FNutrient;
};

}  // namespace veldra
