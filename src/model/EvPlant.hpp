#pragma once
// One plant species of a paddock: a pasture species, a crop or the tree overstorey. Each day
// it turns canopy photosynthesis into respiration and growth, partitions growth between leaf,
// sheath (non-leaf shoot), grain and root, moves tissue through three live leaf age categories
// to standing dead and litter, draws water and mineral nutrients from the soil layers its roots
// reach, and keeps its own carbon and nitrogen books.
//
// Masses are kg of the element per m2 (carbon for dry matter); element concentrations are
// element:C mass ratios; rates are per day. The species catalogue (names and parameter
// defaults) is in EvPlantCatalogue.cpp, roots and uptake in EvPlantRoots.cpp, the canopy
// integration in EvPlantCanopy.cpp, the removal events in EvPlantDefoliation.cpp, and sowing
// and the development of annual pastures and crops in EvPlantPhenology.cpp.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "climate/Climate.hpp"
#include "model/EvClass.hpp"
#include "model/EvLeaf.hpp"

namespace veldra {

// Protein fraction of dry matter per unit N:C (6.25 protein per N, 0.45 C per dry matter).
inline constexpr float kProteinPerN = 2.8125f;
// From kg C/m2 to t dry matter/ha: 10,000 m2/ha over 1,000 kg/t and 0.45 kg C per kg dry matter.
inline constexpr float kKgCm2ToTDMha = 22.2222222f;

// Canopy layers of 0.1 leaf area index, at most 100; light arrays hold layers 0..101.
inline constexpr int kMaxCanopyLayers = 100;
using TCanopyLayerArrayS = std::array<float, kMaxCanopyLayers + 2>;

// Tissue mass by element and age category: categories 1..3 live (youngest first), 4 dead.
inline constexpr int kLeafCategories = 4;
using TElCatArrayS = std::array<std::array<float, kLeafCategories + 1>, kNoElements>;  // [el][cat]

// Built-in species: pastures 0..16, crops 0..7 (0 is "System", the same as 1).
inline constexpr int kNoPastureTypes = 17;
inline constexpr int kNoCropTypes = 8;

struct TPlantParams {
  float Wsh_0 = 0.0f;
  float Wr_0 = 0.0f;
  float Wr_0_annual = 0.0f;
  float fLive_0 = 0.0f;
  float Wr_depth_mx = 0.0f;
  float Wr_depth_zh = 0.0f;
  float Wr_depth_q = 0.0f;
  float Wr_depth_0_annual = 0.0f;
  float gam_sheath_sf = 0.0f;
  float gam_Dead2litter = 0.0f;
  float gam_Root_ref = 0.0f;
  float rho_shoot_ref = 0.0f;
  float rho_leaf_ref = 0.0f;
  float rho_leaf_0 = 0.0f;
  float LAI_mn = 0.0f;
  float Yw = 0.0f;
  float Yp = 0.0f;
  float m_coeff_ref = 0.0f;
  float Nup_resp_coeff = 0.0f;
  float Nfix_resp_coeff = 0.0f;
  float al_Nfix = 0.0f;
  float sigma_ref = 0.0f;
  float k_light = 0.0f;
  float mu_ref = 0.0f;
  float th_r_coeff = 0.0f;
  float th_sat_coeff = 0.0f;
  float transp_comp_coeff = 0.0f;
  int transp_loops = 0;
  bool CutProRata = false;
  float NoLeaves = 0.0f;
  float Leaf_interval_ref = 0.0f;
  float LAR_Tmn = 0.0f;
  float LAR_Topt = 0.0f;
  float LAR_q = 0.0f;
  float gam_leaf_glfw_0 = 0.0f;
  float gam_leaf_glfw_mn = 0.0f;
  float gam_leaf_glfw_q = 0.0f;
  int mn_emergence = 0, dy_emergence = 0;
  int mn_anthesis = 0, dy_anthesis = 0;
  int days2maturity = 0;
  uint16_t dy_maturity = 0, mn_maturity = 0;
  int days2anthesis = 0;
  bool vernalize = false;
  float th_fc_frac_germ = 0.0f;
  int vernTcrit = 0;
  int vern_Tsum = 0;
  int verndays_req = 0;
  int days2emergence = 0;
  int Tsum_base = 0;
  int veg2se_Tsum = 0, se2b_Tsum = 0, b2a_Tsum = 0, a2sd_Tsum = 0, sd2m_Tsum = 0;
  int veg_Tsum = 0, rep_Tsum = 0;
  int veg2a_Tsum = 0, a2m_Tsum = 0;
  int dy_sow = 0, mn_sow = 0;
  float fN_ref = 0.0f;
  float T_ref = 0.0f;
  TElArrayS fNu_leaf_opt{};
  TElArrayS fNu_leaf_mx{};
  float fNq = 0.0f;
  float fNu_sheath_sf = 0.0f;
  float fNu_root_sf = 0.0f;
  TElArrayS fNu_sheath_opt{};
  TElArrayS fNu_sheath_mx{};
  TElArrayS fNu_root_opt{};
  TElArrayS fNu_root_mx{};
  TElArrayS fNu_remob{};
  float gamNu_dead = 0.0f;
  float ht_mx = 0.0f;
  float LAI_ht_h = 0.0f;
  float Temp_mn_low = 0.0f, Temp_mn_high = 0.0f;
  float Temp_mx_low = 0.0f, Temp_mx_high = 0.0f;
  float Low_temp_crit_Tsum = 0.0f, High_temp_crit_Tsum = 0.0f;
  bool Implement_low_temps = false, Implement_high_temps = false;
  TCSArrayS lam_nu{};
  float digF_live_GLFw1 = 0.0f;
  float digF_dead = 0.0f;
  float digP = 0.0f, digS = 0.0f;
  float fS_live = 0.0f, fS_dead = 0.0f;
  float GrazePref = 0.0f;
  float GrazePref_leaf = 0.0f;
  float GrazePref_live = 0.0f;

  bool operator==(const TPlantParams&) const = default;
};

// Soil water contents the species works against, per layer: wilting point, onset of water
// stress, field capacity, saturation.
struct TPlant_WaterParams {
  TLayerArrayS thW{}, thR{}, thFC{}, thSat{};
};

// Set by the paddock: this species' share of the light the live canopy intercepts, and per
// layer its share of the layer's water and mineral nutrients (its share of the root mass).
struct TPlant_CanopyParams {
  float LI_live_frac = 0.0f;
  TLayerArrayS fWrcL{};
};

// The daily weather and soil water, set by the paddock. The light of the canopy layers and the
// soil's mineral nutrients are set apart (SetCanopyLight, SetSoilNu), each by the step of the
// paddock's morning that works them out, so the environment handed to every plant stays small.
struct TPlant_env {
  float JsPPF = 0.0f, JdPPF = 0.0f;  // direct and diffuse PPF above the canopy, umol/m2/s
  float DayLength = 0.0f;            // s
  float SunSecs = 0.0f;              // s of sunshine
  float JI = 0.0f;
  float Tmx = 0.0f, Tmn = 0.0f, Tmean = 0.0f, Tday = 0.0f, Tnight = 0.0f;
  float C = 0.0f;          // CO2, ppm
  TLayerArrayS th{};       // layer water contents; transpiration works on this copy
  float PotTransp = 0.0f;  // potential transpiration of the canopy, m/day
};

// The light in the canopy layers, from the paddock's light sharing.
struct TPlant_CanopyLight {
  TCanopyLayerArrayS phi_s{};  // sunlit leaf fraction of canopy layers 1..100
  TCanopyLayerArrayS Jd{};     // diffuse PPF below canopy layer i (0 = above the canopy)
};

// The soil's mineral nutrients as the plant finds them in the morning. Only what uptake reads
// is kept: the background soil and, when simulated, the urine patches (classes 1 and 2), for the
// chemical species of the simulated elements.
struct TPlant_SoilNu {
  TCSPatchLayerArrayS WInorg{};     // mineral nutrients, kg/m2
  TCSPatchLayerArrayS Inorg_ppm{};  // and their concentrations, ppm
  float fa_patch = 0.0f;            // area fraction of the urine patch
};

struct TPlantVars {
  TElCatArrayS Wleaf_ar{};
  TElCatArrayS Wsheath_ar{};
  TElArrayS Wleaf_live{}, Wsheath_live{}, Wleaf_dead{}, Wsheath_dead{};
  TElArrayS Wleaf{}, Wsheath{};
  TElArrayS Wshoot_live{}, Wshoot_dead{}, Wshoot{};
  TElArrayS Wroot{};
  TElArrayS Wgrain{};
  bool vswitch = false;
  float Wr_depth = 0.0f;
  TLayerArrayS Wr_L{}, fWr_L{};
  TElArrayS dWsh{}, dW_leaf{}, dW_sheath{}, dW_grain{}, dWr{};
  TElArrayS dWsh_net{}, dWr_net{};
  TElArrayS W_shoot2litter{};
  TElLayerArrayS W_root2soil{};
  float gam_dead = 0.0f;
  float LAI_live = 0.0f, LAI_dead = 0.0f, LAI_tot = 0.0f;
  float ht = 0.0f;
  // Gross and net photosynthesis and respiration, kg C/m2/day. Rd, the respiration charged, is
  // maintenance plus growth; the costs of nitrate uptake and fixation (RNup, RNfix) are
  // reported beside it, not charged.
  float Pg_day = 0.0f, Pn_day = 0.0f, Rm = 0.0f, Rg = 0.0f, RNup = 0.0f, RNfix = 0.0f, Rd = 0.0f;
  float CUE = 0.0f, CQY = 0.0f;
  float m_coeff = 0.0f;
  float Y_resp = 0.0f;
  float Leaf_rate = 0.0f, Leaf_interval = 0.0f;
  TLayerArrayS TranspL{};
  float TotalTransp = 0.0f;
  TElArrayS fNu_leaf_live{}, fNu_leaf_dead{}, fNu_sheath_live{}, fNu_sheath_dead{};
  TElArrayS fNu_shoot{}, fNu_shoot_live{}, fNu_shoot_dead{}, fNu_root{};
  float digF_live = 0.0f;
  TCSPatchLayerArrayS Nu_up{};
  TCSArrayS Nu_up_tot{};
  float Nfix = 0.0f;
  float GLF = 0.0f, GLF_water = 0.0f;
  TElArrayS GLF_Nu{};
  TElArrayS TotInputs{}, TotOutputs{}, Balance{};
};

// A crop harvest: grain (or storage organ), the shoot removed with it, and the harvest index.
struct TPlantCropYieldVars {
  TElArrayS Wgrain{};
  TElArrayS Wplant{};
  float HI = 0.0f;
};

// What grazing animals ate from one species today, per element, kg/m2.
struct TPlantGraze {
  TElArrayS Intake_live_leaf{};
  TElArrayS Intake_live_sheath{};
  TElArrayS Intake_dead_leaf{};
  TElArrayS Intake_dead_sheath{};
};

// Everything a species holds apart from its leaf model and its climate reference: identity,
// parameters, environment, state, development and the day's rates. Assign copies it whole, so
// a field added here is copied with the rest.
struct TPlantData {
  int FPlantKind = 0;
  int FCropKind = 0;
  int FPlantType = 1;
  std::vector<std::string> FNames;
  std::vector<std::string> FFullNames;
  std::string FNotes;
  TPlantVars FVars;
  float FLeafStage = 0.0f;
  // Temperature-stress tables over the climate record (index 0 the day before day 1); empty
  // until computed, which reads as no stress.
  std::vector<float> FTstress_low;
  std::vector<float> FTstress_high;
  TPlantParams FParams;
  TPlant_WaterParams FWaterParams;
  TPlant_CanopyParams FCanopyParams;
  TPlant_env FEnv;
  TPlant_CanopyLight FCanopyLight;
  TPlant_SoilNu FSoilNu;
  bool FC3 = true;
  bool FAnnual = false;
  bool FLegume = false;
  float Ffn_trample = 0.0f;
  int Fcount = 0;
  float FdL = 0.1f;
  int FLCanopyStart = 1;
  int FLCanopyEnd = 1;
  bool FImplementMono = false;
  bool FFirstDay = true;
  // Development.
  int FPhase = 0;
  int Fveg_day_count = 0;
  int Frep_day_count = 0;
  float FfVeg = 1.0f;
  float FfRep = 0.0f;
  int Fvern_day_count = 0;
  int Fgerm_day_count = 0;
  float Fvern_Tsum_count = 0.0f;
  float Fveg2se_Tsum_count = 0.0f;
  float Fse2b_Tsum_count = 0.0f;
  float Fb2a_Tsum_count = 0.0f;
  float Fa2sd_Tsum_count = 0.0f;
  float Fsd2m_Tsum_count = 0.0f;
  float Fveg2a_Tsum_count = 0.0f;
  float Fa2m_Tsum_count = 0.0f;
  // Shoot and roots let go at sowing or at an annual's emergence, returned to litter and soil
  // by the next RunOneDay. FRemainsHeld says whether any wait, so that most days skip them.
  TElArrayS FWsh_remains{};
  TElLayerArrayS FWr_remains{};
  bool FRemainsHeld = false;
  int FLmx_Wr = 1;
  // Daily coefficients.
  float Fgam_leaf = 0.0f;
  float Fgam_sheath = 0.0f;
  float Fgam_root = 0.0f;
  float Frho_shoot = 0.0f;
  float Frho_leaf = 0.0f;
  float Frho_sheath = 0.0f;
  float Frho_grain = 0.0f;
  float FfNu_grain_sf = 1.0f;
  // Daily fluxes.
  TElCatArrayS Fflux_leaf{};
  TElCatArrayS Fflux_sheath{};
  TElArrayS Fflux_root{};
  TElArrayS FNu_avail{};
  TElArrayS Fnu_remob_leaf{};
  TElArrayS Fnu_remob_sheath{};
  TElArrayS Fnu_remob_root{};
};

class TEvPlant final : public TEvclass, private TPlantData {
 public:
  // pk: 0 pasture, 1 crop; index: the species type of that kind.
  explicit TEvPlant(int index = 1, int pk = 0);

  void Assign(const TEvclass* source) override;
  void SetDefs() override;
  void SetToday(TDateTime value) override;

  // ---- identity ----
  int PlantKind() const { return FPlantKind; }
  int CropKind() const { return FCropKind; }
  // 0 cereal, 1 turnip, 2 leafy brassica.
  void SetCropKind(int value) { FCropKind = value; }
  int PlantType() const { return FPlantType; }
  const std::vector<std::string>& Names() const { return FNames; }
  const std::vector<std::string>& FullNames() const { return FFullNames; }
  const std::string& Name() const { return NameOfType(FNames, FPlantType); }
  void SetName(const std::string& value) { SetNameOfType(FNames, FPlantType, value); }
  const std::string& Notes() const { return FNotes; }
  void SetNotes(const std::string& value) { FNotes = value; }
  bool C3() const { return FC3; }
  // Replaces the leaf model by a new one of the type, with that type's defaults.
  void SetC3(bool value);
  bool Annual() const { return FAnnual; }
  void SetAnnual(bool value) { FAnnual = value; }
  bool Legume() const { return FLegume; }
  void SetLegume(bool value) { FLegume = value; }

  // ---- parameters, environment, state ----
  const TPlantParams& Params() const { return FParams; }
  void SetParams(const TPlantParams& value);
  const TPlant_WaterParams& WaterParams() const { return FWaterParams; }
  void SetWaterParams(const TPlant_WaterParams& value);
  const TPlant_CanopyParams& CanopyParams() const { return FCanopyParams; }
  void SetCanopyParams(const TPlant_CanopyParams& value) { FCanopyParams = value; }
  const TPlant_env& Env() const { return FEnv; }
  void SetEnv(const TPlant_env& value);
  void SetDefEnv();
  // The light of the canopy layers and this species' place among them (set by the paddock).
  const TPlant_CanopyLight& CanopyLight() const { return FCanopyLight; }
  void SetCanopyLight(const TCanopyLayerArrayS& phi_s, const TCanopyLayerArrayS& Jd);
  // The soil's mineral nutrients the plant takes up from (set by the paddock; the plant keeps
  // the classes and species it takes up, by its present options).
  const TPlant_SoilNu& SoilNu() const { return FSoilNu; }
  void SetSoilNu(const TCSPatchLayerArrayS& WInorg, const TCSPatchLayerArrayS& Inorg_ppm, float fa_patch);
  void SetCanopyLayers(int LCanopyStart, int LCanopyEnd, float dL);
  float dL() const { return FdL; }
  int LCanopyStart() const { return FLCanopyStart; }
  int LCanopyEnd() const { return FLCanopyEnd; }
  bool ImplementMono() const { return FImplementMono; }
  void SetImplementMono(bool value) { FImplementMono = value; }
  const TPlantVars& Vars() const { return FVars; }
  const TPleaf& Pleaf() const { return FPleaf; }
  TPleaf& Pleaf() { return FPleaf; }
  // The climate record the species reads; set by its owner (the paddock), never copied by
  // Assign, so a copied species reads its new owner's record.
  const TClimate* Climate() const { return FClimate; }
  void SetClimate(const TClimate* value) { FClimate = value; }
  float LeafStage() const { return FLeafStage; }
  void SetLeafStage(float value) { FLeafStage = value; }
  float fn_trample() const { return Ffn_trample; }
  void Setfn_trample(float value) { Ffn_trample = value; }
  int count() const { return Fcount; }
  // Development: phase (0 waiting, 1 sown, 2 and above growth stages by kind), day counts,
  // fractions of vegetative and reproductive development, and the Tsum accumulators (degC d).
  int Phase() const { return FPhase; }
  float fVeg() const { return FfVeg; }
  float fRep() const { return FfRep; }
  int veg_day_count() const { return Fveg_day_count; }
  int rep_day_count() const { return Frep_day_count; }
  int germ_day_count() const { return Fgerm_day_count; }
  float vern_Tsum_count() const { return Fvern_Tsum_count; }
  float veg2se_Tsum_count() const { return Fveg2se_Tsum_count; }
  float se2b_Tsum_count() const { return Fse2b_Tsum_count; }
  float b2a_Tsum_count() const { return Fb2a_Tsum_count; }
  float a2sd_Tsum_count() const { return Fa2sd_Tsum_count; }
  float sd2m_Tsum_count() const { return Fsd2m_Tsum_count; }
  float veg2a_Tsum_count() const { return Fveg2a_Tsum_count; }
  float a2m_Tsum_count() const { return Fa2m_Tsum_count; }
  int Lmx_Wr() const { return FLmx_Wr; }

  // Today's rate coefficients (SetToday) and fluxes (RunOneDay).
  float gam_leaf() const { return Fgam_leaf; }
  float gam_sheath() const { return Fgam_sheath; }
  float gam_root() const { return Fgam_root; }
  float rho_shoot() const { return Frho_shoot; }
  float rho_leaf() const { return Frho_leaf; }
  float rho_sheath() const { return Frho_sheath; }
  float rho_grain() const { return Frho_grain; }
  const TElCatArrayS& flux_leaf() const { return Fflux_leaf; }
  const TElCatArrayS& flux_sheath() const { return Fflux_sheath; }
  const TElArrayS& flux_root() const { return Fflux_root; }
  const TElArrayS& Nu_avail() const { return FNu_avail; }
  const TElArrayS& nu_remob_leaf() const { return Fnu_remob_leaf; }
  const TElArrayS& nu_remob_sheath() const { return Fnu_remob_sheath; }
  const TElArrayS& nu_remob_root() const { return Fnu_remob_root; }

  // Daily temperature-stress multipliers by climate-record index (1 = first day, 0 the day
  // before); 1 wherever no table has been computed.
  float Tstress_low(int i) const;
  float Tstress_high(int i) const;

  // ---- life cycle and the day ----
  // NoSp: the number of species sharing the paddock's initial biomass.
  void Init(int NoSp);
  void RunOneDay();
  void CalcMassBalance();
  // Fills the temperature-stress tables over the whole climate record; false when there is no
  // climate or no stress is applied (the multipliers are then all 1).
  bool CalcTempStress();

  // ---- responses used by the paddock and the editor ----
  void CalcLAI();
  // Canopy height (cm) at leaf area index L, never below 1.
  float fn_ht(float L) const;
  float CalcLIkL(float L, float k) const;
  float fn_LAR_T(float T) const;
  float fn_LAR_GLFwater(float GLFwater) const;
  // Today's canopy gross photosynthesis, umol CO2/m2 ground/day, water-limited.
  float CalcPgCanopyMix();
  float CalcPgCanopyMono();

  // ---- roots, water and nutrient uptake ----
  float fn_RootDistn(float z) const;
  void SetRootDistnArray();
  float fn_TranspFactor(int L) const;
  void CalcTransp();
  void CalcNuUptake();

  // ---- removals ----
  // Removes all grain and cuts leaf and sheath down to residual (kg C/m2); the removal by
  // element goes to result.
  void Cut(TElArrayS& result, float residual);
  void Graze(const TPlantGraze& PlantGraze);
  // Takes the grain (or storage root) and cuts the shoot to residual; the crop is then out of
  // the ground (phase 0).
  void DoHarvest(TPlantCropYieldVars& result, float residual);

  // ---- sowing and development (EvPlantPhenology.cpp) ----
  // Starts a crop: phase 1, empty pools. What the slot still held goes to litter and soil
  // with the day's turnover.
  void DoSowing();
  // Lets go of everything the plant holds (shoot with its grain, roots by layer, and remains not
  // yet returned) at once, booked as the plant's outputs; the owner hands it to the soil.
  void ClearOut(TElArrayS& shoot, TElLayerArrayS& roots);
  void ReSetCropTsumCountParams();

  // ---- catalogue (EvPlantCatalogue.cpp) ----
  // The tree overstorey: deep roots and a root mass in proportion to the cover.
  void SetDefs_Tree(float cover);

 private:
  // Catalogue.
  void SetPastureNames();
  void SetCropNames();
  void SetDefsPasture();
  void SetDefsCrop();
  void SetDefs_C3_P();
  void SetDefs_C3_P_L();
  void SetDefs_C4_P();
  void SetNativePastureDefs();
  void SetDefs_C3native_P();
  void SetDefs_C4native_P();
  void SetDefs_C4native_P_poor();
  void SetDefs_Ryegrass_P();
  void SetDefs_Ryegrass_A();
  void SetDefs_Phalaris();
  void SetDefs_TallFescue();
  void SetDefs_WhiteClover();
  void SetDefs_SubClover();
  void SetDefs_Kikuyu();
  void SetDefs_Rhodes();
  void SetDefs_Plantain();
  void SetDefs_Chicory();
  void SetDefs_WinterWheat();
  void SetDefs_SpringWheat();
  void SetDefs_Barley();
  void SetDefs_Maize();
  void SetDefs_Turnip();
  void SetDefs_Kale();
  void SetDefs_Rape();
  // Sets the optimum and maximum leaf N of the species.
  void SetLeafN(float opt, float mx);

  // Development.
  void CalcPhenology();
  void CalcPhenologyAnnualPasture();
  void CalcPhenologyCereal();
  void CalcPhenologyTurnip();
  void CalcPhenologyBrassica();
  // Turnip and leafy brassica; a turnip keeps its storage root in the grain pool.
  void CalcPhenologyBrassicaCrop(bool storageRoot);
  void DoEmergence();
  void DoAnthesis();
  void DoMaturity();
  // The rules shared by the vegetative days of every crop kind; returns the day's Tsum.
  float CropVegetativeDay();
  // The day's Tsum: degrees above Tsum_base, once any vernalisation is complete.
  float CropThermalTime() const;
  bool TopLayerMoistForGermination() const;
  // Moves what the plant still holds (shoot, and roots by layer) to the remains that the
  // day's turnover returns to litter and soil.
  void ReleaseShoot();
  void ReleaseRoots();
  void ReturnRemains();
  // Empties the remains once they have left the plant's books.
  void ForgetRemains();
  float RemainsHeld(int e) const;

  // Growth.
  void InitPerennial(int NoSp);
  void InitAnnual();
  void InitConcentrations();
  void CalcAnnualPastureCalendar();
  bool Growing() const;
  void SetDayLeafN();
  void CalcPhys();
  void CalcTurnover();
  void UpdatePools();
  void CalcTotals();
  void SumTissues();
  void CalcConcentrations();
  void SpreadRootMass();
  float TissueRatio(float W_el, float W_C, float fallback) const;
  bool NutrientsSimulated() const { return FVDOptions.IncludeNutrient; }

  // The leaf model and the climate reference are the only fields outside TPlantData.
  TPleaf FPleaf{true};
  const TClimate* FClimate = nullptr;
};

}  // namespace veldra
