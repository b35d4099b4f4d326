#pragma once
// One representative animal of a stock group (a sheep, a beef animal or a dairy cow), day by
// day: what it eats from pasture and supplements, how the energy of that food is shared among
// maintenance, activity, growth, pregnancy and milk, and what it returns as dung, urine,
// respired carbon and methane. Feed and excreta in kg C (or N) per animal per day, pasture on
// offer in kg C/ha, energy in MJ of metabolisable energy (ME) per day, body masses in kg.

#include <array>
#include <string>
#include <vector>

#include "model/EvClass.hpp"
#include "model/EvNutrient.hpp"

namespace veldra {

// Presets: 0 "System", 1 "*Sheep", 2 "*Cattle", 3 "*Dairy".
inline constexpr int kNoAnimalTypes = 4;
// Species slots a paddock can offer (1..5 pasture, 6..8 crop).
inline constexpr int kAnSpeciesSlots = 8;
// Most days an animal is grown for in one go, from birth towards maturity.
inline constexpr int kMaxGrowDays = 5001;

// Per species slot, index 1..8 (index 0 unused).
using TAnSpArrayS = std::array<float, kAnSpeciesSlots + 1>;
// [element][species slot 1..8], kg of the element per ha.
using TElArraySps = std::array<TAnSpArrayS, kNoElements>;

// A supplement's composition: fibre (NDF), protein and the rest (soluble) as fractions of dry
// matter, the digestibility of its fibre and its total digestibility.
struct TAnimalSupp {
  float fF = 0.0f;
  float fP = 0.0f;
  float fS = 0.0f;
  float digF = 0.0f;
  float digTot = 0.0f;

  bool operator==(const TAnimalSupp&) const = default;
};

// The composition a supplement is given by (fibre, protein, total digestibility) completed: the
// soluble part is what fibre and protein leave, and the fibre digestibility is what makes the
// parts' digestibilities (protein and soluble 85 %) add up to the total.
TAnimalSupp DeriveSupp(TAnimalSupp supp);

// A feeding plan: supplement amounts per animal per day (kg C) and the order of the feeding
// steps (1 pasture, 2 minimum concentrate, 3 concentrate to its maximum, 4 minimum mixed ration,
// 5 mixed ration to its maximum, 6 forage to its maximum).
struct TFeedMan_an {
  float Conc_an_mn = 0.0f, Conc_an_mx = 0.0f;
  float MR_an_mn = 0.0f, MR_an_mx = 0.0f;
  float Frg_an_mx = 0.0f;
  float Itot_mx = 0.0f;
  bool Implement_Itot_mx = false;
  std::array<int, 7> FeedOrder{0, 1, 2, 3, 4, 5, 6};  // 1..6

  bool operator==(const TFeedMan_an&) const = default;
};

// Live-weight (kg) and pasture (kg C/ha) thresholds that switch supplements on and off for dry
// mature animals.
struct TFeedMan_Wt_an {
  bool AlwaysAvailable = true;
  float W_an_start = 0.0f, W_an_stop = 0.0f;
  float W_pas_start = 0.0f, W_pas_stop = 0.0f;

  bool operator==(const TFeedMan_Wt_an&) const = default;
};

// Reference intake of the growing animal at 101 points from birth (0) to mature protein (100).
struct TAnimalI_Wref {
  float phi_ref = 0.0f;                    // ME per kg C of the reference pasture
  std::array<float, 101> arrWP{};          // protein mass, kg
  std::array<float, 101> arrW{};           // live weight, kg
  std::array<float, 101> arr_I_pas_ref{};  // reference pasture intake, kg C/day
  float Imx_pas_ref = 0.0f;                // of a mature animal that may still grow
};

// Pasture on offer today, per component and species slot; the species' preferences and the
// composition of each component.
struct TAnimalPastureInputs {
  int NoSp = 0;  // species slots 1..NoSp are offered, pastures and crops alike (at most 8)
  TElArraySps Wpasture_live_leaf{}, Wpasture_live_sheath{};
  TElArraySps Wpasture_dead_leaf{}, Wpasture_dead_sheath{};
  TAnSpArrayS pref_sp{}, pref_sp_live{}, pref_sp_leaf{};
  TAnSpArrayS fF_leaf_live{}, fF_leaf_dead{}, fF_sheath_live{}, fF_sheath_dead{};
  TAnSpArrayS fP_leaf_live{}, fP_leaf_dead{}, fP_sheath_live{}, fP_sheath_dead{};
  TAnSpArrayS fS_leaf_live{}, fS_leaf_dead{}, fS_sheath_live{}, fS_sheath_dead{};
  TAnSpArrayS digF_pas_live{}, digF_pas_dead{};
  float Wpasture_tot = 0.0f;  // kg C/ha
  float dig_pas_tot = 0.0f;   // digestibility of the grazed diet (derived)
};

// Today's intakes: "_ha" per ha of paddock, "_an" per animal; element arrays hold kg of C and N.
struct TAnimalIntake {
  TElArraySps Intake_live_leaf_ha{}, Intake_live_sheath_ha{};
  TElArraySps Intake_dead_leaf_ha{}, Intake_dead_sheath_ha{};
  float Intake_pas_an_mx = 0.0f;
  TElArrayS Intake_pas_ha{}, Intake_pas_an{};
  float ME_intake_pas_an = 0.0f;
  TElArrayS Intake_frg_ha{}, Intake_frg_an{};
  float ME_intake_frg_an = 0.0f;
  TElArrayS Intake_conc_ha{}, Intake_conc_an{};
  std::array<float, 2> ME_intake_conc_an{};
  TElArrayS Intake_MR_ha{}, Intake_MR_an{};
  std::array<float, 2> ME_intake_MR_an{};
  float Intake_milk = 0.0f;      // L/day, offered by the driver after InitDay
  float Intake_milk_req = 0.0f;  // L/day the young could use
  TElArrayS Intake_milk_an{}, Intake_milk_ha{};
  float ME_intake_milk_an = 0.0f;
  TElArrayS Intake_tot_ha{}, Intake_tot_an{};
  float ME_intake_an = 0.0f;
  float Intake_pas_frac = 0.0f;
};

// Parameters of the animal; the derived ones are recomputed whenever the record is written.
struct TAnimalParams {
  float Wb = 0.0f, Wmx_opt = 0.0f, fFmn = 0.0f, fFmx_opt = 0.0f, fFmx_mx = 0.0f, W_H2P = 0.0f;
  float W_Pb = 0.0f, W_Fb = 0.0f, W_Hb = 0.0f;                          // derived
  float W_Pmx = 0.0f, W_Fmx_opt = 0.0f, W_Fmx_mx = 0.0f, W_Hmx = 0.0f;  // derived
  float dW_F_mx_mature = 0.0f;
  float mu_Pg = 0.0f;
  float D_Pg = 0.0f;  // derived
  float k_P = 0.0f, k_Fd = 0.0f, k_Fg = 0.0f, al_travel = 0.0f;
  float E_P = 0.0f, E_F = 0.0f, Y_Pg = 0.0f, Y_Fg = 0.0f, Y_Pd = 0.0f, Y_Fd = 0.0f;
  float E_UN = 0.0f, E_D = 0.0f, muB = 0.0f, lamCH4ref = 0.0f, fF_pas_CH4_ref = 0.0f, fBN = 0.0f;
  int Urine_events = 0;
  float Urine_area = 0.0f;
  float W_kid_b = 0.0f;  // derived
  int tau_Preg = 0;
  float lam_Preg = 0.0f;
  float preg_E_fac = 0.0f, k_foetus = 0.0f;  // derived
  float gam_Preg = 0.0f;
  int n_foetus = 0;
  float E_Lactose = 0.0f, Y_L = 0.0f;
  bool Implement_milk_mx = false;
  float Ilact_al_1 = 0.0f, Ilact_al_2 = 0.0f;
  int Ilact_dymx = 0;
  float Ilact_mx_sf = 0.0f;
  int Flact_dy0 = 0;
  float dWfd_lact_mx = 0.0f;
  int lact_days = 0;
  float fProtein_milk = 0.0f, fFat_milk = 0.0f, fLactose_milk = 0.0f;
  float E_milk_L = 0.0f, E_milk_solids = 0.0f;  // derived
  float rho_milk = 0.0f;
  float fMilkSolids = 0.0f;  // derived
  TElArrayS fNu_milk{};      // derived: kg C and N per L
  float dig_milk = 0.0f;
  float fP_crit = 0.0f, fS_pas_ref = 0.0f;
  float dig_ref = 0.0f, dig_h = 0.0f, q_dig_I = 0.0f;
  int intake_days_mx = 0;
  float intake_days_sf = 0.0f;
  float Wpas_ref_I = 0.0f, Wpas_h_I = 0.0f, q_pas_I = 0.0f;
  float fn_Ipas_mx = 0.0f, fn_Idig_mx = 0.0f;  // derived
  float gam_sub = 0.0f, fF_mn = 0.0f;
  int tf_sd_1 = 0, tf_sd_2 = 0;
  float tf_f_1 = 0.0f, tf_f_2 = 0.0f;

  bool operator==(const TAnimalParams&) const = default;
};

// Body state and the day's energy terms (MJ ME/day, masses kg, rates kg/day).
struct TAnimalVars {
  float W_P = 0.0f, W_F = 0.0f, W_H = 0.0f;
  float W = 0.0f;  // live weight: protein + fat + water, plus the foetus when pregnant
  float W_foetus = 0.0f;
  float dW_P_pot = 0.0f, dW_P_decay = 0.0f, dW_P_net = 0.0f;
  float dW_F_opt = 0.0f, dW_F_mx = 0.0f, dW_F_net = 0.0f;
  float dW_foetus_net = 0.0f;
  float ME_P_growth = 0.0f, ME_P_growth_req = 0.0f;
  float ME_P_decay = 0.0f;
  float ME_P_maint = 0.0f, ME_P_maint_req = 0.0f;
  float ME_P_maint_net_req = 0.0f, ME_P_maint_net = 0.0f;
  float ME_F_growth_mx_req = 0.0f, ME_F_growth_opt_req = 0.0f;
  float ME_F = 0.0f;  // into fat; negative when fat is mobilised
  float ME_lact_mx_req = 0.0f;
  float ME_travel = 0.0f, ME_travel_req = 0.0f;
  float ME_preg = 0.0f, ME_preg_req = 0.0f;
  float ME_lact = 0.0f;
  float Milk = 0.0f;         // L/day
  float Milk_mx = 0.0f;      // L/day, set by the driver for a dam with young
  float Milk_solids = 0.0f;  // kg/day
  float ME_intake_opt_req = 0.0f, ME_intake_mx_req = 0.0f;
  float ME_intake_maint_net_req = 0.0f;
  float dig_tot = 0.0f;
  TElArrayS Balance{};  // today's body C and N books: inputs less outputs less change, kg
};

// Today's excreta, products and gases per animal, kg of the element per day.
struct TAnimalOutputs {
  TElArrayS Nu_dung{};
  TElArrayS Nu_urine{};  // urine N (urine C is 0)
  float Resp_C = 0.0f;   // C respired, as CO2 plus CH4
  float Resp_CO2 = 0.0f;
  float Resp_CH4 = 0.0f;
  TElArrayS Nu_milk{};    // C and N leaving in milk
  TElArrayS Nu_foetus{};  // C and N laid down in the foetuses
};

class TEvanimal final : public TEvclass {
 public:
  // AnimalType: 0 "System", 1 "*Sheep", 2 "*Cattle", 3 "*Dairy"; any other number is "System".
  explicit TEvanimal(int AnimalType = 0);

  void Assign(const TEvclass* source) override;
  void SetDefs() override;
  void SetVDOptions(const TVDOptions& value) override;
  // Builds the reference intake table and the mature requirements by growing the animal from
  // birth; leaves the body of the last grown day.
  void Init() override;
  // Counts the days of pregnancy and lactation and clears the pasture on offer.
  void SetToday(TDateTime value) override;

  // The start of the day, after the pasture on offer and the stocking are set: body state
  // kept, the rest cleared, the feeding plan chosen, requirements and intake limits.
  void InitDay();
  // Intake, energy use and growth, excreta and gases of the day.
  void RunOneDay();
  void DoBirth();
  void DoMaturity();
  // One day of growth with the energy intake set by MEintakeStrategy.
  void GrowSimple();

  // Runs the feeding sequence; returns the pasture eaten, kg C per animal.
  float CalcIntake();
  // Splits the pasture eaten over species and components, per ha.
  void CalcIntakePastureComponents();

  // The excreta and gases of this group as the soil nutrient component takes them: share is
  // the group's share of the animals on the paddock, NuRemoved the share of dung and urine
  // taken off the paddock.
  TNuAnimalInputs NuAnimalInputs(float share, float NuRemoved) const;

  // Feed quality and response functions, also drawn by the parameter editor.
  // ME per kg C of a feed; also returns its digestibility and methane energy (MJ/kg DM).
  float fn_Iphi(float& dig, float& ECH4_coeff, float fS, float fP, float digF, float fF) const;
  float fn_ECH4_coeff(float fF, float dig) const;
  float fn_Iage(int days) const;
  float fn_IWref(float WP) const;
  float fn_I_dig_sf(float dig) const;
  float fn_I_Wpas_sf(float Wpasture) const;
  float fn_ILact(int dy) const;
  float fn_FLact(int dy) const;
  // Daily fraction of standing dead pasture trampled into litter.
  float fn_trample() const;
  float CalcMEtravel(float W) const;
  // Gompertz potential protein growth, kg/day.
  float Calc_dW_P_pot(float W_P) const;
  int AnimalType() const { return FAnimalType; }
  // 1 sheep, 2 cattle, 3 dairy.
  int CoreAnimalType() const { return FCoreAnimalType; }
  void SetCoreAnimalType(int value) { FCoreAnimalType = value; }
  const std::vector<std::string>& Names() const { return FNames; }
  const std::string& Name() const { return NameOfType(FNames, FAnimalType); }
  void SetName(const std::string& value) { SetNameOfType(FNames, FAnimalType, value); }
  const TAnimalParams& Params() const { return FParams; }
  void SetParams(const TAnimalParams& value);
  const TAnimalVars& Vars() const { return FVars; }
  void SetVars(const TAnimalVars& value) { FVars = value; }
  float SD() const { return FSD; }
  void SetSD(float value) { FSD = value; }
  float SD_tot() const { return FSD_tot; }
  void SetSD_tot(float value) { FSD_tot = value; }
  int Age() const { return FAge; }
  void SetAge(int value) { FAge = value; }
  const TAnimalIntake& Intake() const { return FIntake; }
  void SetIntake(const TAnimalIntake& value) { FIntake = value; }
  const TAnimalI_Wref& I_Wref() const { return FI_Wref; }
  const TAnimalOutputs& Outputs() const { return FOutputs; }
  bool OnPdk() const { return FOnPdk; }
  void SetOnPdk(bool value) { FOnPdk = value; }
  const TAnimalPastureInputs& PastureInputs() const { return FPasInputs; }
  void SetPastureInputs(const TAnimalPastureInputs& value);
  float WPasResidual() const { return FWPasResidual; }
  void SetWPasResidual(float value) { FWPasResidual = value; }

  void SetConc(const TAnimalSupp& value);
  void SetMR(const TAnimalSupp& value);
  void SetForage(const TAnimalSupp& value);
  const TAnimalSupp& Conc() const { return FConc; }
  const TAnimalSupp& MR() const { return FMR; }
  const TAnimalSupp& Forage() const { return FForage; }

  const TFeedMan_an& FeedMan_Lact() const { return FFeedMan_Lact; }
  void SetFeedMan_Lact(const TFeedMan_an& value) { FFeedMan_Lact = value; }
  const TFeedMan_an& FeedMan_Preg() const { return FFeedMan_Preg; }
  void SetFeedMan_Preg(const TFeedMan_an& value) { FFeedMan_Preg = value; }
  const TFeedMan_an& FeedMan_Growing() const { return FFeedMan_Growing; }
  void SetFeedMan_Growing(const TFeedMan_an& value) { FFeedMan_Growing = value; }
  const TFeedMan_an& FeedMan_Mature() const { return FFeedMan_Mature; }
  void SetFeedMan_Mature(const TFeedMan_an& value) { FFeedMan_Mature = value; }
  const TFeedMan_Wt_an& FeedMan_wt() const { return FFeedMan_wt; }
  void SetFeedMan_wt(const TFeedMan_Wt_an& value) { FFeedMan_wt = value; }
  const TFeedMan_an& FeedMan_an() const { return FFeedMan_an; }
  // The plan today's state calls for: growing, lactating, pregnant or other mature.
  const TFeedMan_an& TodaysFeedPlan() const;
  // Supplements may be fed today (the weight and pasture thresholds give it memory).
  bool FeedSupplements() const { return FeedSupp; }
  // The body's C and N, kg (protein and fat; water carries neither, the foetus is not counted).
  TElArrayS BodyNu() const;

  int MEintakeStrategy() const { return FMEintakeStrategy; }
  void SetMEintakeStrategy(int value) { FMEintakeStrategy = value; }
  float MEintake_sf() const { return FMEintake_sf; }
  void SetMEintake_sf(float value) { FMEintake_sf = value; }
  bool Mature() const { return FMature; }
  void SetMature(bool value) { FMature = value; }
  float MEintakeMature_req() const { return FMEintakeMature_req; }
  void SetMEintakeMature_req(float value) { FMEintakeMature_req = value; }
  float MEintakePregMx_req() const { return FMEintakePregMx_req; }
  void SetMEintakePregMx_req(float value) { FMEintakePregMx_req = value; }
  bool IncludeGrowth() const { return FIncludeGrowth; }
  void SetIncludeGrowth(bool value) { FIncludeGrowth = value; }
  bool Preg() const { return FPreg; }
  void SetPreg(bool value);
  int PregDay() const { return FPregDay; }
  bool Lact() const { return FLact; }
  void SetLact(bool value);
  int LactDay() const { return FLactDay; }
  // Remaining intake capacity for pasture, kg C/day.
  float I_an_WPref() const { return FI_an_WPref; }

  // ME per kg C of today's pasture and of each supplement.
  float phi_pas() const { return phi_pas_ME; }
  float phi_conc() const { return phi_conc_ME; }
  float phi_MR() const { return phi_MR_ME; }
  float phi_frg() const { return phi_frg_ME; }
  // Composition of today's grazed diet.
  float fF_pas() const { return fF_pas_net; }
  float fP_pas() const { return fP_pas_net; }
  float fS_pas() const { return fS_pas_net; }
  // Fat limits of today's body, kg.
  float WFmn() const { return WF_mn; }
  float WFmx() const { return WF_mx; }
  float WFopt() const { return WF_opt; }

 private:
  void SetPreset();
  // The reference intake table of Init.
  int DaysToMaturity();
  void BuildReferenceIntake(int days);
  // Completes a supplement's parts and returns its ME per kg C, with its methane coefficient.
  float SuppFeedValue(TAnimalSupp& supp, float& ECH4_coeff) const;
  void ChooseFeedPlan();
  void CalcRequirements();
  float fn_WF_opt() const;
  void CalcIntakeLimits();
  void ReduceIntakeCapacity(float x);
  float fn_Itot_excess();
  float fn_ME_intake() const;
  // The ME above the day's maximum requirement when that cap applies, else 0.
  float EnergyExcess() const;
  void FeedPasture();
  // A supplement step: planned amount, remaining capacity, ME per kg C; books into the
  // amount and ME slots given.
  void FeedSupplement(float planned, float capacity, float phi, float& amount, float& ME);
  void FeedConcMin();
  void FeedConcMax();
  void FeedMRMin();
  void FeedMRMax();
  void FeedForage();
  void FeedMilk();
  void CalcSuppIntakes();
  void CalcIntakeTotals();
  bool GrowLact();
  void Grow();
  // Steps shared by both growth routines once protein and fat changes are set.
  void UpdateBody(float dW_P, float dW_F);
  void CalcDynamics();

  int FAnimalType = 0;
  int FCoreAnimalType = 1;
  std::vector<std::string> FNames;
  TAnimalParams FParams;
  TAnimalVars FVars;
  float FSD = 0.0f;
  float FSD_tot = 0.0f;
  int FAge = 0;
  TAnimalIntake FIntake;
  TAnimalOutputs FOutputs;
  bool FOnPdk = false;
  TAnimalI_Wref FI_Wref;
  TAnimalPastureInputs FPasInputs;
  float FWPasResidual = 0.0f;
  int FMEintakeStrategy = 0;
  bool FIncludeGrowth = true;
  float FMEintake_sf = 1.0f;
  bool FMature = false;
  float FMEintakeMature_req = 0.0f;
  float FMEintakePregMx_req = 0.0f;
  bool FPreg = false;
  int FPregDay = 0;
  bool FLact = false;
  int FLactDay = 0;
  TAnimalSupp FConc, FMR, FForage;
  TFeedMan_an FFeedMan_Lact, FFeedMan_Preg, FFeedMan_Growing, FFeedMan_Mature;
  TFeedMan_Wt_an FFeedMan_wt;
  TFeedMan_an FFeedMan_an;
  bool RunningGrowSimple = false;
  float WF_mn = 0.0f, WF_mx = 0.0f, WF_opt = 0.0f;
  float ME_fat_avail = 0.0f;
  bool FeedSupp = true;
  float pref_sum = 0.0f;
  float FI_an_WPref = 0.0f;
  float I_an_WPref_0 = 0.0f;  // pasture capacity of the day before any feed
  bool StopFeeding = false;
  std::array<float, 2> I_an_conc{};
  float I_an_conc_mx = 0.0f;
  std::array<float, 2> I_an_MR{};
  float I_an_MR_mx = 0.0f;
  float I_an_frg = 0.0f, I_an_frg_mx = 0.0f;
  float I_supp_tot = 0.0f;
  float I_an_pas = 0.0f;
  float I_an_tot = 0.0f;
  float fn_ILact_sf = 1.0f;
  float fF_pas_net = 0.0f, fP_pas_net = 0.0f, fS_pas_net = 0.0f;
  float phi_pas_ME = 0.0f, phi_conc_ME = 0.0f, phi_MR_ME = 0.0f, phi_frg_ME = 0.0f;
  float ECH4_coeff_pas = 0.0f, ECH4_coeff_conc = 0.0f, ECH4_coeff_MR = 0.0f, ECH4_coeff_frg = 0.0f;
  float ME_milk_L = 0.0f;  // ME cost of one litre of milk, net of the urine energy it saves
  TElArrayS W_start{};
};

}  // namespace veldra
