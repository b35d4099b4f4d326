/*
 * Simulates one plant species: carbon, and nitrogen when nutrients are simulated, held in leaf and
 * sheath age categories 1 to 4 (4 being standing dead), in roots and in grain. SetParams derives
 * stage sums and tissue concentration limits and passes them on to the water, environment and leaf
 * settings. Each day SetToday fixes allocation and turnover rates, runs phenology and records the
 * opening stock in Balance. RunOneDay then runs transpiration and photosynthesis when growing,
 * turnover, uptake, pool ageing, remains and totals. Canopy light and layer bounds come in through
 * SetCanopyLight and SetCanopyLayers, and temperature-stress series are built once by
 * CalcTempStress.
 */
#include "model/EvPlant.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "model/EvDates.hpp"
#include "model/EvMath.hpp"

namespace veldra {

namespace {

// 1 umol CO2 holds 1e-6 mol C, and 1e-6 mol times 12 g/mol is 1.2e-5 g, or 1.2e-8 kg.
constexpr float kMolCO2ToKgC = 1.2e-8f;  // 12 g C per mol, umol -> kg

// Crop kind 0 counts as past vegetative after phase 4, and every other crop kind after phase 2.
bool CropPastVegetative(int cropKind, int phase) { return cropKind == 0 ? phase > 4 : phase > 2; }

// The thermal time of several stages together; absurd stage lengths from a parameter file
// saturate instead of overflowing.
int StagesTsum(std::initializer_list<int> stages) {
  // The sum is taken in 64 bits and then clamped, so two stages of INT_MAX give INT_MAX instead of
  // wrapping negative.
  int64_t sum = 0;
  for (int s : stages) sum += s;
  return static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Kind 1 is a crop and any other value a pasture; a type index outside the kind's range falls back
// to 1.
TEvPlant::TEvPlant(int index, int pk) {
  FPlantKind = pk == 1 ? 1 : 0;
  const int types = FPlantKind == 1 ? kNoCropTypes : kNoPastureTypes;
  FPlantType = index >= 0 && index < types ? index : 1;
  if (FPlantKind == 1)
    SetCropNames();
  else
    SetPastureNames();
  // The leaf model must exist before SetDefEnv, because SetEnv writes the day temperature and CO2
  // into it.
  FPleaf = TPleaf(FC3);
  SetDefEnv();
  SetDefs();
  // Empty stress series make Tstress_low and Tstress_high return 1, which means no stress.
  FTstress_low.clear();
  FTstress_high.clear();
  FVDOptions.IncludeSoilWater = false;
  FVDOptions.IncludeNutrient = false;
  Init(1);
}

void TEvPlant::Assign(const TEvclass* source) {
  TEvclass::Assign(source);
  // A source that is not a plant, or is this plant, gets only the base-class copy.
  const auto* s = dynamic_cast<const TEvPlant*>(source);
  if (!s || s == this) return;
  static_cast<TPlantData&>(*this) = static_cast<const TPlantData&>(*s);
  FPleaf.Assign(&s->FPleaf);
}

void TEvPlant::SetDefs() {
  TEvclass::SetDefs();
  FdL = 0.1f;
  FImplementMono = false;
  if (FPlantKind == 1)
    SetDefsCrop();
  else
    SetDefsPasture();
  // A copy of the defaults goes back through SetParams so that the derived fields follow them.
  const TPlantParams p = FParams;
  SetParams(p);
}

void TEvPlant::SetC3(bool value) {
  FC3 = value;
  // A fresh leaf model replaces the old one, so leaf settings made by SetParams and SetEnv are
  // lost until those run again.
  FPleaf = TPleaf(value);
}

// ---- parameters and environment ----------------------------------------------------------

void TEvPlant::SetParams(const TPlantParams& value) {
  FParams = value;
  TPlantParams& p = FParams;
  // The calendar is fixed before anything else because it rewrites days2maturity and the maturity
  // date in FParams.
  CalcAnnualPastureCalendar();
  p.veg_Tsum = StagesTsum({p.veg2se_Tsum, p.se2b_Tsum, p.b2a_Tsum});
  p.rep_Tsum = StagesTsum({p.a2sd_Tsum, p.sd2m_Tsum});
  // A carbon-to-carbon ratio is 1. For the other elements, sheath and root limits scale the leaf
  // limits: a leaf optimum N of 0.04 with fNu_sheath_sf 0.5 gives a sheath optimum of 0.02.
  p.fNu_sheath_opt[elC] = p.fNu_sheath_mx[elC] = p.fNu_root_opt[elC] = p.fNu_root_mx[elC] = 1.0f;
  for (int e = elN; e < kNoElements; ++e) {
    p.fNu_sheath_opt[e] = p.fNu_leaf_opt[e] * p.fNu_sheath_sf;
    p.fNu_sheath_mx[e] = p.fNu_leaf_mx[e] * p.fNu_sheath_sf;
    p.fNu_root_opt[e] = p.fNu_leaf_opt[e] * p.fNu_root_sf;
    p.fNu_root_mx[e] = p.fNu_leaf_mx[e] * p.fNu_root_sf;
  }
  // The root depth is reset to its maximum, and FLmx_Wr becomes the soil layer holding that depth.
  FVars.Wr_depth = p.Wr_depth_mx;
  FLmx_Wr = LayerContaining(p.Wr_depth_mx);
  // Water and environment are passed back through their setters so that the values depending on
  // them are recomputed.
  const TPlant_WaterParams water = FWaterParams;
  SetWaterParams(water);
  const TPlant_env env = FEnv;
  SetEnv(env);
  TPleaf_Params leaf = FPleaf.Params();
  // The leaf model's photosynthesis nitrogen ceiling is tied to the leaf's optimum N.
  leaf.fN_Pm_mx = p.fNu_leaf_opt[elN];
  FPleaf.SetParams(leaf);
}

// The calendar of an annual pasture in a year without 29 February: anthesis after emergence
// (the next year when its date comes earlier), at most 360 days on, and maturity at most 365
// days after emergence.
void TEvPlant::CalcAnnualPastureCalendar() {
  TPlantParams& p = FParams;
  // 1901 is not a leap year, so 29 February never occurs, and a day past a month's end is clamped
  // to its last day.
  constexpr int kYear = 1901;
  auto dateOf = [](int month, int day) {
    const int m = std::clamp(month, 1, 12);
    return EncodeDate(kYear, m, std::clamp(day, 1, MonthDays(kYear, m)));
  };
  const TDateTime de = dateOf(p.mn_emergence, p.dy_emergence);
  TDateTime da = dateOf(p.mn_anthesis, p.dy_anthesis);
  // An emergence on 1 May with anthesis on 1 March puts anthesis on 1 March of the next year, 304
  // days on.
  if (da < de) da = ShiftYears(1, da);
  da = std::min(da, de + 360.0);
  p.days2anthesis = static_cast<int>(da - de);
  // days2maturity is read as the gap after anthesis and replaced by the clamped gap: with 304 days
  // to anthesis and 90 to maturity, maturity falls at emergence plus 365 and days2maturity becomes
  // 61.
  const TDateTime dm = std::min(da + p.days2maturity, de + 365.0);
  p.days2maturity = static_cast<int>(dm - da);
  const TDecodedDate m = DecodeDate(dm);
  p.mn_maturity = static_cast<uint16_t>(m.month);
  p.dy_maturity = static_cast<uint16_t>(m.day);
}

void TEvPlant::SetDefEnv() {
  // 50400 s is a 14-hour day, and the night is set 10 degrees below the day.
  FEnv.DayLength = 50400.0f;
  FEnv.JsPPF = 525.0f;
  FEnv.JdPPF = 225.0f;
  FEnv.Tday = 22.0f;
  FEnv.Tnight = FEnv.Tday - 10.0f;
  FEnv.C = 380.0f;
  const TPlant_env env = FEnv;
  SetEnv(env);
}

void TEvPlant::SetEnv(const TPlant_env& value) {
  // The guard skips self-assignment when SetEnv is passed FEnv itself; totals are recomputed only
  // before the first day has run.
  if (&value != &FEnv) FEnv = value;
  TPleaf_env leaf = FPleaf.Env();
  leaf.T = FEnv.Tday;
  leaf.C = FEnv.C;
  FPleaf.SetEnv(leaf);
  if (FFirstDay) CalcTotals();
}

void TEvPlant::SetCanopyLight(const TCanopyLayerArrayS& phi_s, const TCanopyLayerArrayS& Jd) {
  FCanopyLight.phi_s = phi_s;
  FCanopyLight.Jd = Jd;
}

void TEvPlant::SetSoilNu(const TCSPatchLayerArrayS& WInorg, const TCSPatchLayerArrayS& Inorg_ppm,
                         float fa_patch) {
  // The second patch is read only when patches are simulated, and chemical species of inactive
  // elements keep their earlier values.
  const int pLast = FVDOptions.IncludePatches ? 2 : 1;
  for (int p = 1; p <= pLast; ++p)
    for (int cs = 0; cs < kNoChemSpecies; ++cs) {
      if (!FVDOptions.ElActive[kSpeciesElement[cs]]) continue;
      FSoilNu.WInorg[p][cs] = WInorg[p][cs];
      FSoilNu.Inorg_ppm[p][cs] = Inorg_ppm[p][cs];
    }
  FSoilNu.fa_patch = fa_patch;
}

void TEvPlant::SetCanopyLayers(int LCanopyStart, int LCanopyEnd, float dL) {
  FLCanopyStart = LCanopyStart;
  FLCanopyEnd = LCanopyEnd;
  FdL = dL;
}

// Any index outside the series, including every index of an empty series, gives 1.
float TEvPlant::Tstress_low(int i) const {
  return i >= 0 && i < static_cast<int>(FTstress_low.size()) ? FTstress_low[i] : 1.0f;
}

float TEvPlant::Tstress_high(int i) const {
  return i >= 0 && i < static_cast<int>(FTstress_high.size()) ? FTstress_high[i] : 1.0f;
}

// ---- initialisation ----------------------------------------------------------------------

void TEvPlant::Init(int NoSp) {
  Ffn_trample = 0.0f;
  ForgetRemains();
  // An annual is cleared and set up by InitAnnual, which sets phase 2, and is then put back to
  // phase 0; a perennial starts in phase 2 through InitPerennial.
  if (FAnnual) {
    FVars = TPlantVars{};
    InitAnnual();
    FPhase = 0;
  } else {
    InitPerennial(std::max(NoSp, 1));
  }
  // FFirstDay lets SetEnv recompute totals until the first RunOneDay clears it.
  FFirstDay = true;
}

// Nitrogen of the pools at the default concentrations: live tissue at the optimum, standing
// dead at half of it, roots at the root optimum.
void TEvPlant::InitConcentrations() {
  const TPlantParams& p = FParams;
  TPlantVars& v = FVars;
  for (int c = 1; c <= kLeafCategories; ++c) {
    // Live categories 1 to 3 sit at the optimum and dead category 4 at half of it: a leaf optimum
    // of 0.04 gives dead leaf 0.02.
    const float f = c < kLeafCategories ? 1.0f : 0.5f;
    v.Wleaf_ar[elN][c] = v.Wleaf_ar[elC][c] * p.fNu_leaf_opt[elN] * f;
    v.Wsheath_ar[elN][c] = v.Wsheath_ar[elC][c] * p.fNu_sheath_opt[elN] * f;
  }
  v.Wroot[elN] = v.Wroot[elC] * p.fNu_root_opt[elN];
}

void TEvPlant::InitPerennial(int NoSp) {
  const TPlantParams& p = FParams;
  FVars = TPlantVars{};
  TPlantVars& v = FVars;
  FPhase = 2;
  ReSetCropTsumCountParams();
  Fveg_day_count = Frep_day_count = 0;
  FfVeg = 1.0f;
  FfRep = 0.0f;
  Frho_leaf = p.rho_leaf_0;
  Frho_sheath = 1.0f - Frho_leaf;
  Frho_grain = 0.0f;
  FLeafStage = 3.0f;

  const float n = static_cast<float>(NoSp);
  // The initial shoot and root are shared equally among NoSp species. With Wsh_0 3000, fLive_0 0.6
  // and two species, each gets 900 live, split into thirds over categories 1 to 3, and 600 dead.
  const float live = p.Wsh_0 * p.fLive_0 / n;
  const float dead = p.Wsh_0 / n - live;
  v.Wroot[elC] = p.Wr_0 / n;
  for (int c = 1; c < kLeafCategories; ++c) {
    v.Wleaf_ar[elC][c] = Frho_leaf * live / 3.0f;
    v.Wsheath_ar[elC][c] = (1.0f - Frho_leaf) * live / 3.0f;
  }
  v.Wleaf_ar[elC][kLeafCategories] = Frho_leaf * dead;
  v.Wsheath_ar[elC][kLeafCategories] = (1.0f - Frho_leaf) * dead;
  InitConcentrations();

  v.Wr_depth = p.Wr_depth_mx;
  FLmx_Wr = LayerContaining(v.Wr_depth);
  v.GLF = v.GLF_water = v.GLF_Nu[elN] = 1.0f;
  Frho_shoot = p.rho_shoot_ref;
  CalcTotals();
  SetRootDistnArray();
}

void TEvPlant::InitAnnual() {
  const TPlantParams& p = FParams;
  TPlantVars& v = FVars;
  FPhase = 2;
  Fveg_day_count = Frep_day_count = Fgerm_day_count = Fvern_day_count = 0;
  FfVeg = 1.0f;
  FfRep = 0.0f;
  Frho_leaf = p.rho_leaf_0;
  Frho_sheath = 1.0f - Frho_leaf;
  Frho_grain = 0.0f;
  FLeafStage = 3.0f;
  // Standing shoot (an annual pasture's stubble at emergence) keeps its own nutrients.
  v.Wroot[elC] = v.Wroot[elN] = 0.0f;
  v.Wr_depth = p.Wr_depth_0_annual;
  FLmx_Wr = LayerContaining(v.Wr_depth);
  v.GLF = v.GLF_water = v.GLF_Nu[elN] = 1.0f;
  Frho_shoot = p.rho_shoot_ref;
  v.TotInputs = v.TotOutputs = v.Balance = TElArrayS{};
  CalcTotals();
  SetRootDistnArray();
}

// ---- the day -----------------------------------------------------------------------------

float TEvPlant::fn_LAR_T(float T) const {
  const TPlantParams& p = FParams;
  // A non-positive reference leaf interval gives no leaf appearance and avoids a division by zero.
  if (p.Leaf_interval_ref <= 0.0f) return 0.0f;
  return TempResponse(p.LAR_q, p.LAR_Topt, p.LAR_Topt, p.LAR_Tmn, T) / p.Leaf_interval_ref;
}

float TEvPlant::fn_LAR_GLFwater(float GLFwater) const {
  const TPlantParams& p = FParams;
  // The multiplier equals gam_leaf_glfw_0 where the response is 0 and 1 where the response is 1.
  return p.gam_leaf_glfw_0 -
         TempResponse(p.gam_leaf_glfw_q, p.gam_leaf_glfw_mn, p.gam_leaf_glfw_mn, 0.0f, GLFwater) *
             (p.gam_leaf_glfw_0 - 1.0f);
}

void TEvPlant::SetToday(TDateTime value) {
  TEvclass::SetToday(value);
  const TPlantParams& p = FParams;
  TPlantVars& v = FVars;
  // Fcount is the climate day index used to read the temperature-stress series.
  Fcount = FClimate ? FClimate->Count() : 0;
  v.TotInputs = TElArrayS{};
  v.TotOutputs = TElArrayS{};
  Ffn_trample = 0.0f;

  // Water-stressed plants (and nitrogen-stressed non-legumes) put more of their growth into
  // roots; a legume does not, since it can fix what the soil does not supply.
  const float G = FLegume ? v.GLF_water : v.GLF;
  // The square root softens the shift: a G of 0.25 halves the shoot share of growth.
  Frho_shoot = G > 0.0f ? p.rho_shoot_ref * std::sqrt(G) : 0.0f;

  const float LAR = fn_LAR_T(FEnv.Tmean) * fn_LAR_GLFwater(v.GLF_water);
  // Leaf turnover is three times the leaf appearance rate over the number of live leaves, capped
  // at 1: LAR 0.1 with NoLeaves 3 gives 0.1 per day.
  Fgam_leaf = p.NoLeaves > 0.0f ? std::min(1.0f, 3.0f * LAR / p.NoLeaves) : 1.0f;
  Fgam_sheath = p.gam_sheath_sf * Fgam_leaf;
  Fgam_root = p.gam_Root_ref;
  FLeafStage += LAR;
  // In an annual's phases 2 and 3, root turnover scales with the square root of FfVeg.
  if (FAnnual && (FPhase == 2 || FPhase == 3))
    Fgam_root = FfVeg > 0.0f ? p.gam_Root_ref * std::sqrt(FfVeg) : 0.0f;

  // Allocation is reset to its reference values before CalcPhenology, which may change it for the
  // day.
  Frho_leaf = p.rho_leaf_ref;
  Frho_sheath = 1.0f - Frho_leaf;
  Frho_grain = 0.0f;
  FfNu_grain_sf = 1.0f;
  CalcPhenology();

  // Start-of-day stock, with any remains let go this morning that the day will return.
  v.Balance = TElArrayS{};
  // Balance opens the day as the stock, so CalcMassBalance after the day leaves only the
  // unexplained residual.
  v.Balance[elC] = v.Wshoot[elC] + v.Wroot[elC] + RemainsHeld(elC);
  if (NutrientsSimulated()) v.Balance[elN] = v.Wshoot[elN] + v.Wroot[elN] + RemainsHeld(elN);
}

bool TEvPlant::Growing() const {
  // A perennial pasture always grows and an annual pasture only in phases 2 and 3; crop kind 0
  // grows in phases 2 to 6, and other crops in phases 2 and 3.
  if (FPlantKind == 0) return !FAnnual || FPhase == 2 || FPhase == 3;
  if (FCropKind == 0) return FPhase >= 2 && FPhase <= 6;
  return FPhase == 2 || FPhase == 3;
}

void TEvPlant::RunOneDay() {
  TPlantVars& v = FVars;
  // Day fluxes are zeroed so that a day without growth adds nothing, while turnover, uptake and
  // pool ageing still run.
  v.dWsh = v.dW_leaf = v.dW_sheath = v.dW_grain = v.dWr = TElArrayS{};
  v.dWsh_net = v.dWr_net = v.W_shoot2litter = TElArrayS{};
  v.W_root2soil = TElLayerArrayS{};
  v.TranspL = TLayerArrayS{};
  v.TotalTransp = 0.0f;
  v.Pg_day = v.Pn_day = v.Rm = v.Rg = v.RNup = v.RNfix = v.Rd = 0.0f;

  if (Growing()) {
    if (FVDOptions.IncludeSoilWater) {
      CalcTransp();
      // Without soil water the limitation factor is 1, so nitrogen stress is ignored as well.
      v.GLF = v.GLF_water * v.GLF_Nu[elN];
    } else {
      v.GLF = 1.0f;
    }
    CalcPhys();
  }
  CalcTurnover();
  if (NutrientsSimulated()) CalcNuUptake();
  UpdatePools();
  ReturnRemains();
  CalcTotals();
  FFirstDay = false;
}

void TEvPlant::CalcPhys() {
  TPlantParams& p = FParams;
  TPlantVars& v = FVars;
  float Pg = (FImplementMono ? CalcPgCanopyMono() : CalcPgCanopyMix()) * kMolCO2ToKgC;
  // Stress multipliers are read for the day index Fcount set in SetToday.
  if (p.Implement_low_temps) Pg *= Tstress_low(Fcount);
  if (p.Implement_high_temps) Pg *= Tstress_high(Fcount);
  v.Pg_day = Pg;
  // The respiration of nitrate uptake and fixation (RNup, RNfix) is computed by the uptake step
  // after this balance and reported, not charged: the species' parameters were set that way.
  const float P = Pg;

  const float Tspan = p.T_ref - p.LAR_Tmn;
  // The maintenance coefficient rises linearly from 0 at LAR_Tmn to m_coeff_ref at T_ref: with
  // LAR_Tmn 0, T_ref 20 and Tmean 10 it is half the reference.
  v.m_coeff = Tspan != 0.0f ? p.m_coeff_ref * std::max(0.0f, (FEnv.Tmean - p.LAR_Tmn) / Tspan) : 0.0f;
  // Concentrations are capped at their optima, so luxury nitrogen does not raise maintenance.
  const float nL = std::min(v.fNu_leaf_live[elN], p.fNu_leaf_opt[elN]);
  const float nS = std::min(v.fNu_sheath_live[elN], p.fNu_sheath_opt[elN]);
  const float nR = std::min(v.fNu_root[elN], p.fNu_root_opt[elN]);
  const float Rm = p.fN_ref > 0.0f ? (v.Wleaf_live[elC] * nL + v.Wsheath_live[elC] * nS + v.Wroot[elC] * nR) *
                                         v.m_coeff / p.fN_ref
                                   : 0.0f;
  // Maintenance cannot exceed gross photosynthesis, which keeps the assimilate A at zero or above.
  v.Rm = std::min(Rm, P);
  const float A = std::max(0.0f, P - v.Rm);

  // fp is the protein share of new tissue, weighted by shoot and root allocation.
  const float fp = kProteinPerN * (((Frho_leaf + Frho_grain) * nL + Frho_sheath * nS) * Frho_shoot +
                                   (1.0f - Frho_shoot) * nR);
  const float wall = p.Yw > 0.0f ? (1.0f - fp) * (1.0f - p.Yw) / p.Yw : 0.0f;
  const float protein = p.Yp > 0.0f ? fp * (1.0f - p.Yp) / p.Yp : 0.0f;
  // With Yw 0.8 and no protein, wall is 0.25 and the growth efficiency Y_resp is 0.8.
  v.Y_resp = 1.0f / (1.0f + wall + protein);

  p.mu_ref = 1.0f;
  const float G = p.mu_ref * v.Y_resp * A;
  // G plus Rg equals mu_ref times A, so growth and its respiration together use the assimilate.
  v.Rg = (1.0f - v.Y_resp) * G / v.Y_resp;
  v.Rd = v.Rm + v.Rg;

  v.dWsh[elC] = Frho_shoot * G;
  v.dW_leaf[elC] = Frho_leaf * v.dWsh[elC];
  v.dW_sheath[elC] = Frho_sheath * v.dWsh[elC];
  v.dW_grain[elC] = Frho_grain * v.dWsh[elC];
  v.dWr[elC] = (1.0f - Frho_shoot) * G;

  v.Pn_day = v.Pg_day - v.Rg - v.Rm;
  v.TotInputs[elC] += v.Pn_day;
}

void TEvPlant::CalcTurnover() {
  const TPlantParams& p = FParams;
  TPlantVars& v = FVars;
  Fflux_leaf = Fflux_sheath = TElCatArrayS{};
  Fflux_root = Fnu_remob_leaf = Fnu_remob_sheath = Fnu_remob_root = TElArrayS{};

  // Dead-tissue turnover grows with water status and trampling and is capped at half the pool per
  // day.
  v.gam_dead = std::min(0.5f, v.GLF_water * p.gam_Dead2litter + Ffn_trample);
  // Standing crop stems are held as the crop matures.
  float gam_dead_sheath = v.gam_dead;
  // Once a crop is past its vegetative phase, turnover of dead sheath is cut by a response to
  // FfRep.
  if (FPlantKind == 1 && CropPastVegetative(FCropKind, FPhase))
    gam_dead_sheath = (1.0f - TempResponse(2.0f, 1.0f, 1.0f, 0.0f, FfRep)) * v.gam_dead;

  const int last = NutrientsSimulated() ? elN : elC;
  for (int e = elC; e <= last; ++e) {
    auto outflux = [&](const std::array<float, kLeafCategories + 1>& W,
                       std::array<float, kLeafCategories + 1>& f, float gam, float gam_dead) {
      // Category 1 passes on at twice the rate, at most all of it; categories 2 and 3 pass on at
      // gam, and category 4 goes to litter at gam_dead.
      f[1] = std::min(1.0f, 2.0f * gam) * W[1];
      f[2] = gam * W[2];
      f[3] = gam * W[3];
      f[4] = gam_dead * W[4];
    };
    outflux(v.Wleaf_ar[e], Fflux_leaf[e], Fgam_leaf, v.gam_dead);
    outflux(v.Wsheath_ar[e], Fflux_sheath[e], Fgam_sheath, gam_dead_sheath);
    Fflux_root[e] = Fgam_root * v.Wroot[e];
    // Carbon is not withdrawn from senescing tissue, only nutrients.
    if (e != elC) {
      // Only the flux leaving category 3 and the dying roots give up nutrients for reuse.
      Fnu_remob_leaf[e] = Fflux_leaf[e][3] * p.fNu_remob[e];
      Fnu_remob_sheath[e] = Fflux_sheath[e][3] * p.fNu_remob[e];
      Fnu_remob_root[e] = Fflux_root[e] * p.fNu_remob[e];
    }
  }
}

void TEvPlant::UpdatePools() {
  const TPlantParams& p = FParams;
  TPlantVars& v = FVars;
  v.dWsh_net = v.dWsh;
  if (NutrientsSimulated()) {
    // Available N is shared in proportion to each tissue's carbon growth times its concentration
    // scale, with leaf scale 1: with equal leaf and sheath growth and sheath scale 0.5, the leaf
    // gets two thirds.
    const float D = v.dW_leaf[elC] + v.dW_sheath[elC] * p.fNu_sheath_sf + v.dW_grain[elC] * FfNu_grain_sf +
                    v.dWr[elC] * p.fNu_root_sf;
    // When there is no weighted demand, nitrogen growth stays at the zero set by RunOneDay.
    if (D > kTiny) {
      const float N = FNu_avail[elN];
      v.dW_leaf[elN] = N * v.dW_leaf[elC] / D;
      v.dW_sheath[elN] = N * v.dW_sheath[elC] * p.fNu_sheath_sf / D;
      v.dW_grain[elN] = N * v.dW_grain[elC] * FfNu_grain_sf / D;
      v.dWr[elN] = N * v.dWr[elC] * p.fNu_root_sf / D;
      v.dWsh[elN] = v.dW_leaf[elN] + v.dW_sheath[elN] + v.dW_grain[elN];
      v.dWsh_net[elN] = v.dWsh[elN];
    }
  }

  const int last = NutrientsSimulated() ? elN : elC;
  for (int e = elC; e <= last; ++e) {
    auto age = [](std::array<float, kLeafCategories + 1>& W, const std::array<float, kLeafCategories + 1>& f,
                  float growth, float remob) {
      // Each category gains the outflux of the one before and loses its own, floored at zero;
      // remobilised nutrient is then taken from category 4.
      W[1] = std::max(0.0f, W[1] + growth - f[1]);
      W[2] = std::max(0.0f, W[2] + f[1] - f[2]);
      W[3] = std::max(0.0f, W[3] + f[2] - f[3]);
      W[4] = std::max(0.0f, W[4] + f[3] - f[4]);
      W[4] = std::max(0.0f, W[4] - remob);
    };
    age(v.Wleaf_ar[e], Fflux_leaf[e], v.dW_leaf[e], Fnu_remob_leaf[e]);
    age(v.Wsheath_ar[e], Fflux_sheath[e], v.dW_sheath[e], Fnu_remob_sheath[e]);
    // Only category-4 outflux leaves the plant as litter.
    v.W_shoot2litter[e] = Fflux_leaf[e][4] + Fflux_sheath[e][4];
    v.dWsh_net[e] -= v.W_shoot2litter[e];
    v.Wgrain[e] += v.dW_grain[e];

    v.Wroot[e] += v.dWr[e] - Fflux_root[e];
    v.dWr_net[e] = v.dWr[e] - Fflux_root[e];
    // Dying root less its remobilised share goes to the soil layers in the present root
    // distribution.
    const float dead = Fflux_root[e] - Fnu_remob_root[e];
    float toSoil = 0.0f;
    for (int L = 1; L <= kMaxLayers; ++L) {
      v.W_root2soil[e][L] = dead * v.fWr_L[L];
      toSoil += v.W_root2soil[e][L];
    }
    v.TotOutputs[e] += v.W_shoot2litter[e] + toSoil;
  }
}

// A carbon pool at or below kTiny gives the fallback ratio instead of a division by near zero.
float TEvPlant::TissueRatio(float W_el, float W_C, float fallback) const {
  return W_C > kTiny ? W_el / W_C : fallback;
}

// The day's totals: tissue masses, concentrations, the root mass per layer and leaf area.
void TEvPlant::CalcTotals() {
  // Tissues are summed first because the concentrations and leaf area read those sums.
  SumTissues();
  CalcConcentrations();
  FVars.digF_live = FParams.digF_live_GLFw1;
  SpreadRootMass();
  CalcLAI();
}

// Live, dead and whole leaf, sheath and shoot from the age categories (shoot with the grain).
void TEvPlant::SumTissues() {
  TPlantVars& v = FVars;
  const int last = NutrientsSimulated() ? elN : elC;
  for (int e = elC; e <= last; ++e) {
    v.Wleaf_live[e] = v.Wleaf_ar[e][1] + v.Wleaf_ar[e][2] + v.Wleaf_ar[e][3];
    v.Wleaf_dead[e] = v.Wleaf_ar[e][4];
    v.Wsheath_live[e] = v.Wsheath_ar[e][1] + v.Wsheath_ar[e][2] + v.Wsheath_ar[e][3];
    v.Wsheath_dead[e] = v.Wsheath_ar[e][4];
    v.Wleaf[e] = v.Wleaf_live[e] + v.Wleaf_dead[e];
    v.Wsheath[e] = v.Wsheath_live[e] + v.Wsheath_dead[e];
    v.Wshoot_live[e] = v.Wleaf_live[e] + v.Wsheath_live[e];
    v.Wshoot_dead[e] = v.Wleaf_dead[e] + v.Wsheath_dead[e];
    v.Wshoot[e] = v.Wshoot_live[e] + v.Wshoot_dead[e] + v.Wgrain[e];
  }
}

// Element to carbon ratios of the pools; an empty pool takes the default of its kind.
void TEvPlant::CalcConcentrations() {
  const TPlantParams& p = FParams;
  TPlantVars& v = FVars;
  if (NutrientsSimulated()) {
    for (int e = elN; e < kNoElements; ++e) {
      if (!FVDOptions.ElActive[e]) continue;
      const float opt = p.fNu_leaf_opt[e];
      v.fNu_leaf_live[e] = TissueRatio(v.Wleaf_live[e], v.Wleaf_live[elC], opt);
      v.fNu_leaf_dead[e] = TissueRatio(v.Wleaf_dead[e], v.Wleaf_dead[elC], 0.5f * opt);
      v.fNu_sheath_live[e] = TissueRatio(v.Wsheath_live[e], v.Wsheath_live[elC], p.fNu_sheath_opt[e]);
      v.fNu_sheath_dead[e] = TissueRatio(v.Wsheath_dead[e], v.Wsheath_dead[elC], 0.5f * p.fNu_sheath_opt[e]);
      v.fNu_shoot_live[e] = TissueRatio(v.Wshoot_live[e], v.Wshoot_live[elC], opt);
      v.fNu_shoot_dead[e] = TissueRatio(v.Wshoot_dead[e], v.Wshoot_dead[elC], 0.5f * opt);
      // An empty shoot takes three quarters of the leaf optimum, and an empty root takes 0.
      v.fNu_shoot[e] =
          v.Wshoot[e] > kTiny ? TissueRatio(v.Wshoot[e], v.Wshoot[elC], 0.75f * opt) : 0.75f * opt;
      v.fNu_root[e] = TissueRatio(v.Wroot[e], v.Wroot[elC], 0.0f);
    }
  } else {
    // Nitrogen not simulated: the plant holds its optimum concentrations, so maintenance and
    // the protein share of growth are those of a well-supplied plant.
    const float leaf = p.fNu_leaf_opt[elN], sheath = p.fNu_sheath_opt[elN];
    v.fNu_leaf_live[elN] = leaf;
    v.fNu_leaf_dead[elN] = 0.5f * leaf;
    v.fNu_sheath_live[elN] = sheath;
    v.fNu_sheath_dead[elN] = 0.5f * sheath;
    // Live shoot N is the leaf and sheath optima weighted by their carbon, and dead material is at
    // half of that.
    const float live =
        TissueRatio(leaf * v.Wleaf_live[elC] + sheath * v.Wsheath_live[elC], v.Wshoot_live[elC], leaf);
    const float dead = TissueRatio(0.5f * (leaf * v.Wleaf_dead[elC] + sheath * v.Wsheath_dead[elC]),
                                   v.Wshoot_dead[elC], 0.5f * leaf);
    v.fNu_shoot_live[elN] = live;
    v.fNu_shoot_dead[elN] = dead;
    v.fNu_shoot[elN] = TissueRatio(live * v.Wshoot_live[elC] + dead * v.Wshoot_dead[elC],
                                   v.Wshoot_live[elC] + v.Wshoot_dead[elC], 0.75f * leaf);
    v.fNu_root[elN] = p.fNu_root_opt[elN];
  }
}

// The root mass in each layer: the day's root mass (at least the seedling minimum) over the
// present distribution.
void TEvPlant::SpreadRootMass() {
  TPlantVars& v = FVars;
  // Roots never spread less than the seedling minimum Wr_0_annual over the layers.
  const float Wr = std::max(v.Wroot[elC], FParams.Wr_0_annual);
  for (int L = 1; L <= kMaxLayers; ++L) v.Wr_L[L] = Wr * v.fWr_L[L];
}

void TEvPlant::CalcLAI() {
  TPlantVars& v = FVars;
  const float fC = FPleaf.fC();
  // Specific leaf area scales with one over the square root of the leaf model's fC.
  const float sigma = fC > 0.0f ? FParams.sigma_ref / std::sqrt(fC) : FParams.sigma_ref;
  v.LAI_live = sigma * (v.Wleaf_ar[elC][1] + v.Wleaf_ar[elC][2] + v.Wleaf_ar[elC][3]);
  v.LAI_dead = sigma * v.Wleaf_ar[elC][4];
  v.LAI_tot = v.LAI_live + v.LAI_dead;
}

float TEvPlant::fn_ht(float L) const {
  const float hmx = FParams.ht_mx;
  // alpha is the initial slope of the hyperbola, and height is never below 1.
  const float alpha = FParams.LAI_ht_h > 0.0f ? 1.1f * hmx / (2.0f * FParams.LAI_ht_h) : 0.0f;
  return std::max(1.0f, NRHyperbola(0.9f, hmx, alpha, L));
}

// The fraction of light passing leaf area L with extinction coefficient k.
float TEvPlant::CalcLIkL(float L, float k) const { return std::exp(-k * L); }

void TEvPlant::CalcMassBalance() {
  TPlantVars& v = FVars;
  const int last = NutrientsSimulated() ? elN : elC;
  for (int e = elC; e <= last; ++e)
    v.Balance[e] = v.Balance[e] + v.TotInputs[e] - v.TotOutputs[e] - v.Wshoot[e] - v.Wroot[e];
}

namespace {

// One day of a temperature-stress multiplier. On a day clear of the stress a stressed plant
// recovers by the day's recovery degrees over the recovery Tsum (at once when there is none);
// on a stressful day the multiplier shrinks to its position in the ramp (0 at its far end).
float StressDay(float prev, bool clear, float recoveryDegrees, float recoveryTsum, float rampPos,
                float rampSpan) {
  if (clear) {
    if (prev >= 1.0f) return 1.0f;
    // Recovery from 0.5 with 10 recovery degrees over a Tsum of 100 gives 0.6.
    return recoveryTsum > 0.0f ? std::min(1.0f, prev + std::max(0.0f, recoveryDegrees / recoveryTsum)) : 1.0f;
  }
  // A stressful day with the ramp position halfway gives 0.5 times the previous value, so
  // consecutive stressful days compound.
  return rampSpan > 0.0f ? prev * std::clamp(rampPos / rampSpan, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

bool TEvPlant::CalcTempStress() {
  FTstress_low.clear();
  FTstress_high.clear();
  const TPlantParams& p = FParams;
  if (!FClimate || !FClimate->ClimateSet() || FClimate->NoDays() == 0) return false;
  if (!p.Implement_low_temps && !p.Implement_high_temps) return false;
  const int n = FClimate->NoDays();
  // Before the first day the low series is free of stress and the high series fully stressed.
  FTstress_low.assign(static_cast<size_t>(n) + 1, 1.0f);
  FTstress_high.assign(static_cast<size_t>(n) + 1, 0.0f);
  const float lowSpan = p.Temp_mn_high - p.Temp_mn_low;
  const float highSpan = p.Temp_mx_high - p.Temp_mx_low;
  for (int d = 1; d <= n; ++d) {
    const float Tmn = FClimate->TmnAt(d);
    const float Tmx = FClimate->TmxAt(d);
    const float Tmean = FClimate->TmeanAt(d);
    if (p.Implement_low_temps)
      FTstress_low[d] = StressDay(FTstress_low[d - 1], Tmn >= p.Temp_mn_high, Tmean, p.Low_temp_crit_Tsum,
                                  Tmn - p.Temp_mn_low, lowSpan);
    if (p.Implement_high_temps)
      FTstress_high[d] = StressDay(FTstress_high[d - 1], Tmx <= p.Temp_mx_low, 25.0f - Tmean,
                                   p.High_temp_crit_Tsum, p.Temp_mx_high - Tmx, highSpan);
  }
  // On a false return both series are left empty, so the multipliers read as 1.
  return true;
}

}  // namespace veldra
