#pragma once
// The water of one paddock's soil profile: the water content of every layer, water ponded on
// the surface and held on the canopy and in the litter. Each day it takes rain and irrigation,
// intercepts, infiltrates and redistributes water, drains, runs surplus off, evaporates,
// removes the transpiration the plants drew per layer, and carries dissolved nitrate and
// ammonium with draining water and runoff. Amounts and depths in m, contents m3/m3,
// conductivities m/day.

#include <array>
#include <string>
#include <vector>

#include "model/EvClass.hpp"

namespace veldra {

// Built-in soils: 0 "System", 1 "*Light", 2 "*Medium", 3 "*Heavy", 4 "*Duplex".
inline constexpr int kNoWaterTypes = 5;

struct TWaterParams {
  THorizonArrayS H_th_ad{}, H_th_w{}, H_th_fc{}, H_th_sat{}, H_Ksat{}, H_sigma{};
  float q_fc = 0.0001f;
  TLayerArrayS th_ad{}, th_w{}, th_fc{}, th_sat{}, Ksat{};
  float th_top = 0.0f, th_base = 0.0f, th_zh = 0.0f, th_q = 5.0f;
  float zh_evap = 0.05f;
  float m_surface_bare = 0.005f;
  float m_LAI_mx = 0.0005f;
  float m_litter_mx = 0.02222222f;
  float Wlitter_evap_h = 0.045f;
  float drip_rate = 0.5f;
  float runoff_lam_0 = 5.0f;
  float runoff_lam_mx = 1.0f;
  float inclination = 0.01f;
  float LatFlowLength = 100.0f;
  float disp_coeff = 0.5f;

  bool operator==(const TWaterParams&) const = default;
};

struct TWaterVars {
  TLayerArrayS th{};
  float m_surface = 0.0f, m_LAI = 0.0f, m_litter = 0.0f;
  float TotalSoilWater = 0.0f, SWC_W2sat = 0.0f, SWC_W2fc = 0.0f, TotalWater = 0.0f, PAWfrac = 0.0f;
  float Transp = 0.0f, Evap_canopy = 0.0f, Evap_soil = 0.0f, Evap = 0.0f, Runoff = 0.0f, Drainage = 0.0f,
        Irrig = 0.0f, Balance = 0.0f;
};

// A stored water state, portable between soils: per layer a band (0 below air-dry, 1 below
// wilting point, 2 below field capacity, 3 above) and the position within it.
struct TWaterVars_IC {
  float m_surface = 0.0f;
  float m_litter = 0.0f;
  TLayerArrayI th_sf_coeff{};
  TLayerArrayS th_sf{};

  bool operator==(const TWaterVars_IC&) const = default;
};

// What the paddock tells the soil water of its plants before each day.
struct TWaterPlantInfo {
  float LI_tot_frac = 0.0f;
  float LAI_tot = 0.0f;
  float W_litter = 0.0f;   // kg C/m2
  float RootDepth = 0.0f;  // m
  TLayerArrayS TranspL{};  // water the plants took from each layer today, m
};

struct TWater_Env {
  float Rain = 0.0f;                   // m
  float fday = 0.0f;                   // daylight fraction of the day
  std::array<float, 25> RainSubDay{};  // hours 1..24, m
  float PotEvap = 0.0f;                // m
};

// Dissolved mineral nitrogen handed to the soil water for transport; patch classes as in
// the nutrient component, species NO3 and NH4.
struct TWaterNuVars {
  TCSPatchLayerArrayS Nu_W{};       // total mineral nutrient per layer
  TCSPatchLayerArrayS Nu_W_soln{};  // the part in solution
  TCSPatchArrayS Nu_leach{};        // leached below the profile today
  float fa_urine = 0.0f;
  float Nu_runoff_frac = 0.0f;
  TCSPatchArrayS Nu_runoff{};  // lost in runoff today
};

using TLayerArrayD = std::array<double, kMaxLayers + 1>;  // layers 1..32

// Nitrate and ammonium of the background (lanes 0, 1) and urine-patch (lanes 2, 3) soil per
// layer 1..32: lane 2 (patch class - 1) + (0 nitrate, 1 ammonium).
inline constexpr int kSoluteLanes = 4;
using TSoluteLanes = std::array<float, kSoluteLanes>;
using TSoluteLayers = std::array<TSoluteLanes, kMaxLayers + 1>;

// The conserved water stores of a soil profile. Layer contents and the surface, canopy and litter stores are
// kept in double so that a day's books close to far below a millimetre; Vars holds their
// single-precision copy for every reader.
struct TWaterStores {
  TLayerArrayD th{};
  double m_surface = 0.0, m_LAI = 0.0, m_litter = 0.0;
};
// The day's flows, summed in double from the very amounts moved between the stores.
struct TWaterDayFlows {
  double StartStore = 0.0, Rain = 0.0, Irrig = 0.0, Transp = 0.0, Evap_canopy = 0.0, Evap_soil = 0.0,
         Runoff = 0.0, Drainage = 0.0;
};

// Everything the soil water holds: identity, parameters, environment, state, the derived
// layer values and the day's working amounts. Assign copies it whole, so a field added here is
// copied with the rest.
struct TWaterData {
  int FWaterType = 0;
  std::vector<std::string> FNames;
  TWaterVars FVars;
  TWaterVars_IC FVars_IC;
  TWaterParams FParams;
  TWaterPlantInfo FPlantInfo;
  TWater_Env FEnv;
  bool FUsePMeqn = true;
  TWaterNuVars FWaterNuVars;

  int Lmx_Wr = 1;
  std::array<float, 25> FIrrigSubDay{};
  int p_mx = 1;
  bool LocalDefsSet = false;
  int Fdt_steps_wetday = 24;
  int Fdt_steps = 24;
  TLayerArrayS sigma{};
  // Reciprocals fixed by the soil, so the sub-daily steps multiply instead of dividing: of the
  // layer thickness (a depth of water into a content) and of the range from air-dry to field
  // capacity that soil evaporation wets over.
  TLayerArrayD per_dz{};
  TLayerArrayD per_wet_range{};
  TLayerArrayS EvapDepthL{};  // fn_EvapDepth at each layer's mid-depth
  float PotEvap_dt = 0.0f;
  float inc_coeff = 0.0f;
  // The mobile solutes (nitrate and ammonium of each patch class) side by side in each layer,
  // so the sub-daily transport moves all of them in one vector operation per layer.
  TSoluteLayers Nu_W_Soln_free{};
  TSoluteLayers Nu_W_Soln_inert{};
  TSoluteLayers Nu_W_adsorbed{};
  // The share of the litter that lets the day's evaporation demand through (its mass is fixed
  // for the day).
  float LitterEvapFrac = 0.0f;

  TWaterStores FStores;
  TWaterDayFlows FDay;
};

class TEvwater final : public TEvclass, private TWaterData {
 public:
  // Index: a built-in soil, 0..6 (any other number is "System").
  explicit TEvwater(int Index = 0);

  void Assign(const TEvclass* source) override;
  void SetDefs() override;
  void SetVDOptions(const TVDOptions& value) override;
  void Init() override;
  void SetToday(TDateTime value) override;
  void SetSoilParams(const TSoilParams& value) override;

  int WaterType() const { return FWaterType; }
  const std::vector<std::string>& Names() const { return FNames; }
  const std::string& Name() const { return NameOfType(FNames, FWaterType); }
  void SetName(const std::string& value) { SetNameOfType(FNames, FWaterType, value); }
  const TWaterParams& Params() const { return FParams; }
  void SetParams(const TWaterParams& value);
  const TWaterVars& Vars() const { return FVars; }
  const TWaterPlantInfo& PlantInfo() const { return FPlantInfo; }
  void SetPlantInfo(const TWaterPlantInfo& value) { FPlantInfo = value; }
  const TWater_Env& Env() const { return FEnv; }
  void SetEnv(const TWater_Env& value) { FEnv = value; }

  // Stored initial state, and the current state expressed as one.
  const TWaterVars_IC& Vars_IC() const { return FVars_IC; }
  void SetVars_IC(const TWaterVars_IC& value) { FVars_IC = value; }
  TWaterVars_IC GetVars_IC() const;
  // Restarts the water contents from the parameters (ResetICs 0) or the stored state (1).
  void InitSWC();
  // Adds Amount mm of irrigation between the two hours of the day.
  void ApplyIrrig(int hour_start, int hour_end, float Amount);
  // Dissolved nitrogen in before the day's run, and out (with leaching and runoff) after it.
  void SetNuVars(const TWaterNuVars& vars);
  const TWaterNuVars& GetNuVars();
  // The day's water balance.
  void RunOneDay();

  void CalcTotalWater();
  float fnWater2Depth(float z) const;
  float fn_q_th(float sigma, float th_sat, float Ksat, float th) const;
  float fn_EvapDepth(float z) const;
  float fn_LitterEvap(float W) const;
  float fnRunoffSpeed(float LI, float m) const;

  // Carried with the parameter set; the balance does not use it.
  bool UsePMeqn() const { return FUsePMeqn; }
  void SetUsePMeqn(bool value) { FUsePMeqn = value; }
  // Sub-daily steps of a wet day, and of the last day run.
  int dt_steps_wetday() const { return Fdt_steps_wetday; }
  int dt_steps() const { return Fdt_steps; }
  // Today's irrigation per hour of the day (hours 1..24), m.
  const std::array<float, 25>& IrrigSubDay() const { return FIrrigSubDay; }

 private:
  using THourArrayD = std::array<double, 25>;

  int NoLayers() const { return FSoilParams.NoSoilLayers; }
  double StoredWater() const;
  void PublishStores();
  static int StepsRoundedUp(float steps);
  void CalcDtStepsWetday();
  int DryDaySteps() const;
  void HourlyInputs(int n, THourArrayD& input_step) const;
  void Intercept(double& w, bool last_step);
  void VerticalFlow(int n, bool move_solutes, bool first_step);
  void Evaporate();
  void Transpire(int n_day);
  void Drip(int n);
  void RunOff(int n);
  void RunOffSolutes(double S0);
  bool SolutesMoved() const;
};

}  // namespace veldra
