#pragma once
// Soil organic matter and mineral nutrients of one paddock: surface litter and dung, three
// organic matter pools in every layer, ammonium and nitrate in background and urine-patch
// soil, their transformations and losses, and the daily mass balance. Amounts in kg of the
// element per m2; concentrations in mg/kg soil (ppm).

#include <array>
#include <span>
#include <string>
#include <vector>

#include "model/EvClass.hpp"

namespace veldra {

// Presets: 0 "System", 1 "*Low OM", 2 "*Medium OM", 3 "*High OM".
inline constexpr int kNoNutrientTypes = 4;

using TOMPoolArrayS = std::array<float, kNoOMPools>;                // [pool]
using TOMPoolElArrayS = std::array<TElArrayS, kNoOMPools>;          // [pool][el]
using TPoolLayerArrayS = std::array<TLayerArrayS, kNoOMPools>;      // [pool][layer]
using TPoolElLayerArrayS = std::array<TElLayerArrayS, kNoOMPools>;  // [pool][el][layer]
using TPatchArrayS = std::array<float, kNoPatchClasses>;            // [patch]

// Parameters of organic matter and mineral nutrients. Defaults are those of a new "System"
// set: its fast and slow surface concentrations and depths of decline are zero until set.
struct TNuParams {
  float WLitter_0 = 0.045f;                                  // kg C/m2
  TElArrayS fNuLitter_0{0.0f, 0.05f, 0.005f, 0.005f, 0.0f};  // element:C
  float WDung_0 = 0.045f;                                    // kg C/m2
  TElArrayS fNuDung_0{0.0f, 1.0f / 15.0f, 1.0f / 150.0f, 1.0f / 150.0f, 0.0f};
  TOMPoolArrayS Cppm0_0{0.0f, 0.0f, 0.0f};     // surface C, ppm
  TOMPoolArrayS Cppm0_b{0.0f, 0.0f, 1500.0f};  // basal C, ppm
  TOMPoolArrayS Cppm0_zh{0.0f, 0.0f, 0.4f};    // depth of 50 % decline, m
  TOMPoolArrayS Cppm0_q{3.0f, 3.0f, 3.0f};
  TOMPoolElArrayS fNuOrg_0{{{0.0f, 1.0f / 12.0f, 1.0f / 120.0f, 1.0f / 120.0f, 0.0f},
                            {0.0f, 1.0f / 12.0f, 1.0f / 120.0f, 1.0f / 120.0f, 0.0f},
                            {0.0f, 1.0f / 30.0f, 1.0f / 300.0f, 1.0f / 300.0f, 0.0f}}};
  TElArrayS fNuBM{0.0f, 0.125f, 0.0125f, 0.0125f, 0.0f};  // microbial biomass element:C
  TCSArrayS Nu_top{0.0f, 10.0f, 100.0f, 5.0f, 100.0f};    // ppm
  TCSArrayS Nu_zh{0.2f, 0.2f, 0.05f, 0.0f, 0.0f};         // m
  TCSArrayS Nu_q{5.0f, 5.0f, 0.0f, 0.0f, 0.0f};
  TCSArrayS Nu_b{3.0f, 0.0f, 0.0f, 2.0f, 0.0f};    // ppm
  TCSArrayS Nu_d{0.5f, 0.5f, 0.0f, 1.0f, 0.0f};    // m
  TCSArrayS Nu_sig{0.3f, 0.3f, 0.0f, 0.0f, 0.0f};  // m
  float kLitter_ref = 0.01f;                       // per day
  float kDung = 0.005f;                            // per day
  float kFS = 0.0001f;                             // per day, at clay fraction 0.3
  float kF_ref = 0.001f;                           // per day
  float kS_ref = 0.00004f;                         // per day
  float digLitter_ref = 0.4f;
  float kLitter2soil = 0.005f;  // per day
  float kDung2soil = 0.005f;    // per day
  float dUrine2soil = 0.15f;    // m
  float Y_Litter = 0.6f;
  float Y_Dung = 0.6f;
  float Y_BM = 0.6f;
  float Y_fast_ref = 0.4f;
  float Y_slow = 0.3f;
  float th_sat_coeff = 0.5f;
  float th_q = 3.0f;
  float Temp_mn = 0.0f;    // deg C
  float Temp_opt = 20.0f;  // deg C
  float Temp_q = 2.0f;
  float SoilTestDepth = 0.15f;                              // m
  TCSArrayS NuAd_mx{0.0f, 500.0f, 500.0f, 100.0f, 100.0f};  // mg/kg
  TCSArrayS NuAd_al{0.0f, 1000.0f, 1000.0f, 1.0f, 1.0f};
  float vMx_Nitr = 1.0f;    // ppm/day
  float K_Nitr = 100.0f;    // ppm
  float vMx_DeNitr = 0.1f;  // ppm/day
  float K_DeNitr = 20.0f;   // ppm
  float q_DeNitr = 2.0f;
  float phi_mn_N2O = 0.6f;
  float phi_mn_N2 = 0.7f;
  float phi_mx_N2O = 0.9f;
  float k_DeNitr_nitrif = 0.02f;
  float UreaVolat_frac = 0.2f;
  float Evap_volat_ref = 5.0f;  // mm/day
  float K_volat = 0.01f;
  float k_Pab = 0.01f;
  float lam_Pbuffer = 1.0f / 9.0f;
  float lam_Pbuffer_0 = 3.0f / 17.0f;
  float Atm_N_input_coeff = 0.0000005f;  // kg/m2 per mm of rain
  float lam_p = 0.02f;                   // per day

  bool operator==(const TNuParams&) const = default;
};

struct TNuEnv {
  TLayerArrayS th{}, thAD{}, thW{}, thFC{}, thSat{};
  float AirTemp = 0.0f;   // deg C
  float Rain = 0.0f;      // mm
  float Irrig = 0.0f;     // mm
  float ET = 0.0f;        // mm
  float EvapSoil = 0.0f;  // mm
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
  std::array<TElArrayS, 6> WOrg_d{};  // 10 cm intervals 1..5
  std::array<float, 6> Cppm_d{};      // 10 cm intervals 1..5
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
  TCSPatchLayerArrayS WInorgSoln{};  // nitrate and ammonium in solution, set by CalcSolution
  std::array<TLayerArrayS, kNoPatchClasses> WPbuffer{};
  TCSPatchLayerArrayS Inorg_ppm{};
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

  bool operator==(const TNuVars_IC&) const = default;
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

// Double-precision totals per element: the daily books are kept in double so that the mass
// balance of float stores closes to rounding of the stores themselves.
using TElArrayD = std::array<double, kNoElements>;

class TEvnutrient final : public TEvclass {
 public:
  // Index: a preset, 0..3 (any other number is "System").
  explicit TEvnutrient(int Index = 0);

  void Assign(const TEvclass* source) override;
  void SetDefs() override;
  void SetVDOptions(const TVDOptions& value) override;
  void Init() override;
  void SetToday(TDateTime value) override;
  void SetSoilParams(const TSoilParams& value) override;

  int NutrientType() const { return FNutrientType; }
  const std::vector<std::string>& Names() const { return FNames; }
  const std::string& Name() const { return NameOfType(FNames, FNutrientType); }
  void SetName(const std::string& value) { SetNameOfType(FNames, FNutrientType, value); }
  const TNuParams& Params() const { return FParams; }
  // Stores the parameters and recomputes the urine placement over the layers.
  void SetParams(const TNuParams& value);
  const TNuEnv& Env() const { return FEnv; }
  // Stores today's environment; its temperature and soil water factors are taken when the day runs.
  void SetEnv(const TNuEnv& value);
  const TNuVars& Vars() const { return FVars; }
  // Computes the nitrate and ammonium in solution (WInorgSoln) from the present amounts and
  // water contents. Only the solute move reads them, so they are computed for it alone.
  void CalcSolution();
  // Takes back the nitrate and ammonium after the soil water has moved them, with the day's
  // leaching and runoff per patch class.
  void SetMovedSolutes(const TCSPatchLayerArrayS& WInorg, const TCSPatchArrayS& leach,
                       const TCSPatchArrayS& runoff);
  const TNuVars_IC& Vars_IC() const { return FVars_IC; }
  void SetVars_IC(const TNuVars_IC& value) { FVars_IC = value; }
  // The current state as initial conditions.
  TNuVars_IC GetVars_IC();
  // Starts the state from the stored initial conditions.
  void Implement_Vars_IC();
  bool IncludeInorg() const { return FIncludeInorg; }
  void SetIncludeInorg(bool value) { FIncludeInorg = value; }
  float Soil_sf() const { return FSoil_sf; }
  void SetSoil_sf(float value) { FSoil_sf = value; }
  bool BulkNuApp() const { return FBulkNuApp; }
  void SetBulkNuApp(bool value) { FBulkNuApp = value; }

  // The day's inputs, before RunOneDay.
  void SetPlantInputs(const TNuPlantInputs& PlantInputs);
  void SetAnimalInputs(const TNuAnimalInputs& AnimalInputs);
  void ApplyFert(const TCSArrayS& IOFertApp);
  // Takes each plant's uptake from the mineral pools in turn (never more than a pool holds).
  void RemovePlantUptake(std::span<const TCSPatchLayerArrayS* const> PlantUptakes);
  void RemovePlantUptake(const TCSPatchLayerArrayS& PlantUptake) {
    const TCSPatchLayerArrayS* one[] = {&PlantUptake};
    RemovePlantUptake(one);
  }
  // Burns the fraction eps_fire of the litter; burnt returns what the fire took.
  void Burn(TElArrayS& burnt, float eps_fire);
  void AddAsh(const TElArrayS& Ash);

  void RunOneDay();
  void CalcMassBalance();

  // Everything this object holds, per element: litter, dung, organic pools and the mineral
  // forms (area-weighted over background and urine patches when patches are on).
  void fn_Wnu_tot(TElArrayD& totals) const;

  // Response functions, also used by the parameter editor's illustrations.
  float fn_Cppm0(TOMPool pool, float z) const;
  float fn_InitNuDistn(TChemSpecies cs, float z) const;
  float fn_temp(float T) const;
  float fn_water(int L) const;
  float fnNuSorbd_vs_sol(TChemSpecies cs, float c_soln) const;
  float fn_nitr(float NH4_ppm) const;
  float fn_denitr(float NO3_ppm) const;
  float fn_water_denitrN2O(float phi) const;
  float fn_water_denitr(float phi) const;

 private:
  // Start of the day: clears the daily fields, takes the start-of-day totals, rain N, patches.
  void InitDay();
  // Recomputes the derived values whose stores changed (organic) and the mineral
  // concentrations, averages and soil test (always: they are cheap and change with most calls).
  void CalcDerived();
  void CalcDerivedSurface();
  void CalcDerivedPools();
  void CalcDerivedMineral();
  // The paddock average (class 0) of the day's fluxes of each patch class.
  void AverageDailyFluxes();
  // q[L] = num[L] / den[L] where den[L] > above, else 0, over layers 1..nL.
  static void LayerQuotients(const TLayerArrayS& num, const TLayerArrayS& den, float above, int nL,
                             TLayerArrayS& q);
  // Every change of the stores passes here: the totals kept for the next day's books no longer
  // hold, and the organic values derived from the surface stores (litter, dung) or from the
  // organic pools are recomputed at the next CalcDerived.
  void StoresChanged(bool surface, bool pools);
  void DecayLitter();
  void DecayDung();
  void SolutesMoved();
  void BookSurfaceDecay(float C, float N, double startC, double startN, float& Cresp);
  void DecomposeSurface(float& C, float& N, float k, float Yref, float fN);
  void DecaySoilOM();
  void TransformInorganic();
  void CalcDailyTotals();
  // Mineral side.
  void InitMineralProfile();
  void CalcUrinePlacement();
  void AddAtmosphericInput();
  void DecayPatches();
  void AddUrine(const TNuAnimalInputs& AnimalInputs, float n);
  // Adds m of mineral N to every computed patch class of layer L: to ammonium when positive,
  // taken from nitrate and ammonium in proportion when negative (never below zero).
  void AddMineralN(int L, double m);
  void DistributeMineralisation(int L, double m);
  float fn_NuSoln(int patch, TChemSpecies cs, int L) const;
  // Lowest mineral N (NO3 + NH4) over the computed patch classes in layer L.
  double MineralNAvailable(int L) const;
  // Weight of the urine patch in the paddock average (0 with patches off).
  double PatchWeight() const { return p_mx == 2 ? static_cast<double>(FVars.fa_patch) : 0.0; }
  bool Active(TElement el) const { return FVDOptions.ElActive[el]; }
  // Books an input or an output of the day, in double and in the float mirror of the state
  // record; a loss from the paddock also goes to PdkOutputs.
  void BookInput(TElement el, double amount);
  void BookOutput(TElement el, double amount, bool paddockLoss);

  int FNutrientType = 0;
  std::vector<std::string> FNames;
  TNuEnv FEnv;
  TNuVars FVars;
  TNuVars_IC FVars_IC;
  TNuParams FParams;
  bool FIncludeInorg = true;
  float FSoil_sf = 1.0f;
  bool FBulkNuApp = false;
  TLayerArrayS d2L_urine{};
  int p_mx = 2;
  // The surface stores or the organic pools (or what their derived values depend on) changed
  // since the organic values derived from them were last computed.
  bool FSurfaceChanged = true;
  bool FPoolsChanged = true;
  // The totals of the stores the books took at the end of the day; the next day's books start
  // from them while no store has changed since.
  TElArrayD FEndTotals{};
  bool FEndTotalsKnown = false;
  // The day's temperature and soil water factors, set when the day runs.
  float f_Temp = 0.0f;
  TLayerArrayS f_WaterL{};
  TLayerArrayS HL_F{};
  TLayerArrayS HL_S{};
  // The day's books in double: start-of-day totals, inputs and outputs.
  TElArrayD FBalance0{};
  TElArrayD FTotInputs{};
  TElArrayD FTotOutputs{};
};

}  // namespace veldra
