#pragma once
// Soil organic matter and mineral nutrients of one paddock: surface litter and dung, three
// organic matter pools in every layer, ammonium and nitrate in background and urine-patch
// soil, their transformations and losses, and the daily mass balance. Amounts in kg of the
// element per m2; concentrations in mg/kg soil (ppm).

#include <array>
#include <string>
#include <vector>

#include "model/EvClass.hpp"

namespace veldra {

// Presets: 0 "System", 1 "*Low OM", 2 "*Medium OM", 3 "*High OM".
inline constexpr int kNoNutrientTypes = 4;

using TOMPoolArrayS = std::array<float, kNoOMPools>;                   // [pool]
using TOMPoolElArrayS = std::array<TElArrayS, kNoOMPools>;             // [pool][el]
using TPoolLayerArrayS = std::array<TLayerArrayS, kNoOMPools>;         // [pool][layer]
using TPoolElLayerArrayS = std::array<TElLayerArrayS, kNoOMPools>;     // [pool][el][layer]
using TPatchArrayS = std::array<float, kNoPatchClasses>;               // [patch]

struct TNuEnv {
  TLayerArrayS th{}, thAD{}, thW{}, thFC{}, thSat{};
  float AirTemp = 0.0f;  // deg C
  float Rain = 0.0f;     // mm
  float Irrig = 0.0f;    // mm
  float ET = 0.0f;       // mm
  float EvapSoil = 0.0f; // mm
  float NI_inhib = 1.0f;
};

struct TNuVars {
  TElArrayS WLitter{};
  TElArrayS fNuLitter{};
  TElArrayS fNuDung{};
  TElArrayS WDung{};
  TPoolElLayerArrayS WOrg{};
  TElLayerArrayS WOrgTotL{};
  TPoolLayerArrayS Cppm{};
  TLayerArrayS CppmTot{};
  TPoolElLayerArrayS fNuOrg{};
  TElLayerArrayS fNuOrgTot{};
  std::array<TElArrayS, 6> WOrg_d{};   // 10 cm intervals 1..5
  std::array<float, 6> Cppm_d{};       // 10 cm intervals 1..5
  TElArrayS WOrg_Tot_30{};
  TOMPoolElArrayS WOrg_pool_30{};
  TElArrayS WOrg_Tot{};
  TOMPoolElArrayS WOrg_pool_Tot{};
  float Cppm_30 = 0.0f;
  TOMPoolArrayS Cppm_pool_30{};
  float C2N_30Tot = 0.0f;
  float C2N_30FS = 0.0f;
  TOMPoolArrayS C2N_30pool{};
  TCSPatchLayerArrayS WInorg{};
  TCSPatchLayerArrayS WInorgSoln{};
  std::array<TLayerArrayS, kNoPatchClasses> WPbuffer{};
  TCSPatchLayerArrayS Inorg_ppm{};
  TCSPatchLayerArrayS InorgSoln_ppm{};
  float fa_patch = 0.0f;
  TElPatchArrayS Inorg_ppm_test{};
  TLayerArrayS kF{};
  TLayerArrayS kS{};
  float kLitter = 0.0f;
  float HL_30F = 0.0f;
  float HL_30S = 0.0f;
  TPatchArrayS Nmnz_30{};
  float Cresp_litter = 0.0f;
  float Cresp_dung = 0.0f;
  TLayerArrayS Cresp{};
  float Cresp_soil = 0.0f;
  float Cresp_tot = 0.0f;
  TElLayerArrayS WInorg_mnz{};
  TElArrayS WInorg_mnz_tot{};
  TCSPatchArrayS WInorg_leach{};
  TCSPatchArrayS WInorg_runoff{};
  float atm_N_input = 0.0f;
  TPatchArrayS SoilDeNitrN2O{};
  TPatchArrayS SoilDeNitrN2{};
  TPatchArrayS VolatSoil{};
  float VolatFert = 0.0f;
  float VolatUrine = 0.0f;
  float VolatTot = 0.0f;
  TElArrayS Wsh_in{};
  TElLayerArrayS Wr_in{};
  TElArrayS Dung_in{};
  TElArrayS Urine_in{};
  TElArrayS FertApp{};
  TElArrayS PdkInputs{};
  TElArrayS PdkOutputs{};
  TElArrayS TotInputs{};
  TElArrayS TotOutputs{};
  TElArrayS Balance{};
};

struct TNuVars_IC {
  TElArrayS WLitter{};
  TElArrayS WDung{};
  TPoolElLayerArrayS WOrg{};
  TCSPatchLayerArrayS WInorg{};
  TLayerArrayS kF{};
  float kLitter = 0.0f;
};

// Litter and dead roots handed in once a day by the paddock, summed over its plants.
struct TNuPlantInputs {
  TElArrayS plWsh_in{};
  float dig_Wsh_in = 0.0f;
  TElLayerArrayS plWr_in{};
  float dig_Wr_in = 0.0f;
};

// Excreta and respiration of one stock group on the paddock, per animal.
struct TNuAnimalInputs {
  float an_ha = 0.0f;
  TElArrayS anDung_in{};
  TElArrayS anUrine_in{};
  float anUrine_area = 0.0f;
  float anUrine_events = 0.0f;
  float anResp_C = 0.0f;
  float anResp_CO2 = 0.0f;
  float anResp_CH4 = 0.0f;
};

class TEvnutrient final : public TEvclass {
 public:
  explicit TEvnutrient(int Index = 0);

  void Assign(const TEvclass* source) override;
  void SetDefs() override;
  void SetVDOptions(const TVDOptions& value) override;
  void Init() override;
  void SetToday(TDateTime value) override;

  int NutrientType() const { return FNutrientType; }
  const TNuEnv& Env() const { return FEnv; }
  void SetEnv(const TNuEnv& value);
  const TNuVars& Vars() const { return FVars; }
  // Takes back the state after the soil water has moved the solutes.
  void SetVars(const TNuVars& value);
  const TNuVars_IC& Vars_IC() const { return FVars_IC; }
  void SetVars_IC(const TNuVars_IC& value) { FVars_IC = value; }
  // The current state as initial conditions.
  TNuVars_IC GetVars_IC();
  // Starts the state from the stored initial conditions.
  void Implement_Vars_IC();
  bool BulkNuApp() const { return FBulkNuApp; }
  void SetBulkNuApp(bool value) { FBulkNuApp = value; }

  // The day's inputs, before RunOneDay.
  void SetPlantInputs(const TNuPlantInputs& PlantInputs);
  void SetAnimalInputs(const TNuAnimalInputs& AnimalInputs);
  void ApplyFert(const TCSArrayS& IOFertApp);
  void RemovePlantUptake(const TCSPatchLayerArrayS& PlantUptake);
  void Burn(TElArrayS& burnt, float eps_fire);
  void AddAsh(const TElArrayS& Ash);

  void RunOneDay();
  void CalcMassBalance();

 private:
  int FNutrientType = 0;
  std::vector<std::string> FNames;
  TNuEnv FEnv;
  TNuVars FVars;
  TNuVars_IC FVars_IC;
  bool FBulkNuApp = false;
};

}  // namespace veldra
