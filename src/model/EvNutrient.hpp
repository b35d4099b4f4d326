#pragma once
// Soil organic matter and mineral nutrients of one paddock.

#include "model/EvClass.hpp"

namespace veldra {

// Patch classes: 0 the area-weighted average, 1 background soil, 2 urine patches.
inline constexpr int kNoPatchClasses = 3;

using TElLayerArrayS = std::array<TLayerArrayS, kNoElements>;                      // [el][layer]
using TPoolElLayerArrayS = std::array<TElLayerArrayS, kNoOMPools>;                 // [pool][el][layer]
using TCSPatchLayerArrayS = std::array<std::array<TLayerArrayS, kNoChemSpecies>, kNoPatchClasses>;
using TElPatchArrayS = std::array<TElArrayS, kNoPatchClasses>;                     // [patch][el]

struct TNuVars_IC {
  TElArrayS WLitter{};
  TElArrayS WDung{};
  TPoolElLayerArrayS WOrg{};
  TCSPatchLayerArrayS WInorg{};
  TLayerArrayS kF{};
  float kLitter = 0.0f;
};

struct TNuEnv {
  TLayerArrayS th{}, thAD{}, thW{}, thFC{}, thSat{};
  float AirTemp = 0.0f;
  float Rain = 0.0f;
  float Irrig = 0.0f;
  float ET = 0.0f;
  float EvapSoil = 0.0f;
  float NI_inhib = 1.0f;
};

struct TNuVars {
  TElPatchArrayS Inorg_ppm_test{};
};

class TEvnutrient final : public TEvclass {
 public:
  explicit TEvnutrient(int Index = 0);

  void Assign(const TEvclass* source) override;
  void SetDefs() override;
  void SetVDOptions(const TVDOptions& value) override;
  void Init() override;
  void SetToday(TDateTime value) override;

  const TNuEnv& Env() const { return FEnv; }
  void SetEnv(const TNuEnv& value) { FEnv = value; }
  const TNuVars& Vars() const { return FVars; }
  const TNuVars_IC& Vars_IC() const { return FVars_IC; }
  void SetVars_IC(const TNuVars_IC& value) { FVars_IC = value; }
  // Starts the state from the stored initial conditions.
  void Implement_Vars_IC();
  bool BulkNuApp() const { return FBulkNuApp; }
  void SetBulkNuApp(bool value) { FBulkNuApp = value; }
  // Fertiliser applied today, kg/m2 per chemical species.
  void ApplyFert(const TCSArrayS& IOFertApp);

 private:
  int FNutrientType = 0;
  TNuEnv FEnv;
  TNuVars FVars;
  TNuVars_IC FVars_IC;
  bool FBulkNuApp = false;
};

}  // namespace veldra
