// Organic side of the soil nutrient component: set-up, surface litter and dung, the three
// organic matter pools per layer, their decay and the day's books. The mineral side is in
// EvNutrientMineral.cpp.
//
// Precision: the state is float. Every flux that leaves or enters the large stores (litter,
// dung, organic pools) is booked as the change those float stores actually made, taken in
// double (the difference of two floats is exact in double). Respiration and mineralisation
// therefore carry the rounding of the stores (about 1e-8 kg/m2 on a pool of 1 kg/m2), and the
// day's books (start totals, inputs, outputs) are summed in double, so the balance closes to
// the rounding of the small mineral stores.

#include "model/EvNutrient.hpp"

#include <algorithm>
#include <cmath>

#include "model/EvDates.hpp"
#include "model/EvMath.hpp"

namespace veldra {

namespace {

// Sets a float store to value and returns the change the store actually made.
double SetStore(float& store, double value) {
  const float old = store;
  store = static_cast<float>(value);
  return static_cast<double>(store) - static_cast<double>(old);
}

struct TOMPreset {
  float fast, slow, zh;
};
// Surface C (ppm) of the fast and slow pools and their depth of 50 % decline (m), by preset.
constexpr std::array<TOMPreset, kNoNutrientTypes> kOMPresets{{
    {0.0f, 0.0f, 0.0f},  // "System": taken from a parameter file
    {5000.0f, 15000.0f, 0.15f},
    {7000.0f, 21000.0f, 0.2f},
    {10000.0f, 30000.0f, 0.2f},
}};

}  // namespace

TEvnutrient::TEvnutrient(int Index)
    : FNutrientType(Index >= 0 && Index < kNoNutrientTypes ? Index : 0),
      FNames{"System", "*Low OM", "*Medium OM", "*High OM"} {
  SetDefs();
}

void TEvnutrient::Assign(const TEvclass* source) {
  TEvclass::Assign(source);
  const auto* s = dynamic_cast<const TEvnutrient*>(source);
  if (!s) return;
  FNutrientType = s->FNutrientType;
  FNames = s->FNames;
  FVars = s->FVars;
  StoresChanged(true, true);
  FIncludeInorg = s->FIncludeInorg;
  FSoil_sf = s->FSoil_sf;
  // The options came with the base copy; the patch classes follow them.
  p_mx = FVDOptions.IncludePatches ? 2 : 1;
  SetParams(s->FParams);
}

void TEvnutrient::SetDefs() {
  TEvclass::SetDefs();
  p_mx = FVDOptions.IncludePatches ? 2 : 1;
  StoresChanged(true, true);
  FIncludeInorg = true;
  TNuParams prm;
  if (FNutrientType >= 1) {
    const TOMPreset& preset = kOMPresets[FNutrientType];
    prm.Cppm0_0[Fast] = preset.fast;
    prm.Cppm0_0[Slow] = preset.slow;
    prm.Cppm0_zh[Fast] = preset.zh;
    prm.Cppm0_zh[Slow] = preset.zh;
  }
  if (FNutrientType == 1) {
    for (int p : {Fast, Slow}) {
      prm.fNuOrg_0[p][elN] = 1.0f / 18.0f;
      prm.fNuOrg_0[p][elP] = prm.fNuOrg_0[p][elS] = 1.0f / 180.0f;
    }
  }
  SetParams(prm);
}

void TEvnutrient::SetVDOptions(const TVDOptions& value) {
  TEvclass::SetVDOptions(value);
  p_mx = value.IncludePatches ? 2 : 1;
  StoresChanged(true, true);
}

void TEvnutrient::SetSoilParams(const TSoilParams& value) {
  TEvclass::SetSoilParams(value);
  StoresChanged(false, true);
}

void TEvnutrient::SetParams(const TNuParams& value) {
  FParams = value;
  CalcUrinePlacement();
}

void TEvnutrient::SetEnv(const TNuEnv& value) { FEnv = value; }

void TEvnutrient::SetMovedSolutes(const TCSPatchLayerArrayS& WInorg, const TCSPatchArrayS& leach,
                                  const TCSPatchArrayS& runoff) {
  for (int p = 0; p < kNoPatchClasses; ++p)
    for (int cs : {csNO3, csNH4}) {
      FVars.WInorg[p][cs] = WInorg[p][cs];
      FVars.WInorg_leach[p][cs] = leach[p][cs];
      FVars.WInorg_runoff[p][cs] = runoff[p][cs];
    }
  StoresChanged(false, false);
  SolutesMoved();
}

// The state after a solute move: derived values, and the average class of leaching and runoff.
void TEvnutrient::SolutesMoved() {
  CalcDerived();
  const float fa = FVars.fa_patch;
  for (int cs : {csNO3, csNH4}) {
    FVars.WInorg_leach[0][cs] = (1.0f - fa) * FVars.WInorg_leach[1][cs] + fa * FVars.WInorg_leach[2][cs];
    FVars.WInorg_runoff[0][cs] = (1.0f - fa) * FVars.WInorg_runoff[1][cs] + fa * FVars.WInorg_runoff[2][cs];
  }
}

TNuVars_IC TEvnutrient::GetVars_IC() {
  FVars_IC = TNuVars_IC{};
  FVars_IC.WLitter = FVars.WLitter;
  FVars_IC.WDung = FVars.WDung;
  FVars_IC.WOrg = FVars.WOrg;
  FVars_IC.WInorg = FVars.WInorg;
  FVars_IC.kF = FVars.kF;
  FVars_IC.kLitter = FVars.kLitter;
  return FVars_IC;
}

void TEvnutrient::Implement_Vars_IC() {
  FVars.WLitter = FVars_IC.WLitter;
  FVars.WDung = FVars_IC.WDung;
  FVars.WOrg = FVars_IC.WOrg;
  FVars.WInorg = FVars_IC.WInorg;
  FVars.kF = FVars_IC.kF;
  FVars.kLitter = FVars_IC.kLitter;
  StoresChanged(true, true);
  CalcDerived();
}

void TEvnutrient::Init() {
  TEvclass::Init();
  const TSoilParams& sp = FSoilParams;
  const TNuParams& prm = FParams;
  TNuVars& v = FVars;
  v = TNuVars{};
  StoresChanged(true, true);
  HL_F.fill(0.0f);
  HL_S.fill(0.0f);
  FBalance0.fill(0.0);
  FTotInputs.fill(0.0);
  FTotOutputs.fill(0.0);
  // The layer grid may have changed since the parameters were set.
  CalcUrinePlacement();

  for (int L = 1; L <= sp.NoSoilLayers; ++L) {
    for (int p = 0; p < kNoOMPools; ++p) {
      const float c = fn_Cppm0(static_cast<TOMPool>(p), sp.zm[L]);
      v.Cppm[p][L] = c;
      v.CppmTot[L] += c;
      v.WOrg[p][elC][L] = c * sp.ppm2kgm2[L];
      v.WOrg[p][elN][L] = prm.fNuOrg_0[p][elN] * v.WOrg[p][elC][L];
    }
  }
  v.fa_patch = 0.0f;
  InitMineralProfile();
  v.WLitter[elC] = prm.WLitter_0;
  v.WLitter[elN] = prm.fNuLitter_0[elN] * prm.WLitter_0;
  v.WDung[elC] = prm.WDung_0;
  v.WDung[elN] = prm.fNuDung_0[elN] * prm.WDung_0;
  for (int L = 1; L <= sp.NoSoilLayers; ++L) {
    v.kF[L] = prm.kF_ref;
    // The slow pool decays from the first day, with or without plant inputs.
    v.kS[L] = prm.kS_ref;
  }
  v.kLitter = prm.kLitter_ref;
  CalcDerived();
  GetVars_IC();
}

void TEvnutrient::SetToday(TDateTime value) {
  TEvclass::SetToday(value);
  InitDay();
  if (DayNoInYear(value) == 1) {
    HL_F.fill(0.0f);
    HL_S.fill(0.0f);
  }
  FVars.FertApp.fill(0.0f);
}

void TEvnutrient::InitDay() {
  TNuVars& v = FVars;
  v.Cresp_litter = v.Cresp_dung = v.Cresp_soil = v.Cresp_tot = 0.0f;
  v.Cresp.fill(0.0f);
  for (auto& el : v.WInorg_mnz) el.fill(0.0f);
  v.WInorg_mnz_tot.fill(0.0f);
  for (auto& patch : v.WInorg_leach) patch.fill(0.0f);
  for (auto& patch : v.WInorg_runoff) patch.fill(0.0f);
  v.SoilDeNitrN2O.fill(0.0f);
  v.SoilDeNitrN2.fill(0.0f);
  v.VolatSoil.fill(0.0f);
  v.VolatFert = v.VolatUrine = v.VolatTot = 0.0f;
  v.atm_N_input = 0.0f;
  v.Nmnz_30.fill(0.0f);
  v.Wsh_in.fill(0.0f);
  for (auto& el : v.Wr_in) el.fill(0.0f);
  v.Dung_in.fill(0.0f);
  v.Urine_in.fill(0.0f);
  v.TotInputs.fill(0.0f);
  v.TotOutputs.fill(0.0f);
  v.PdkInputs.fill(0.0f);
  v.PdkOutputs.fill(0.0f);
  FTotInputs.fill(0.0);
  FTotOutputs.fill(0.0);
  if (!FEndTotalsKnown) fn_Wnu_tot(FEndTotals);
  FBalance0 = FEndTotals;
  for (int el = 0; el < kNoElements; ++el) v.Balance[el] = static_cast<float>(FBalance0[el]);
  StoresChanged(false, false);
  AddAtmosphericInput();
  DecayPatches();
  CalcDerived();
}

void TEvnutrient::BookInput(TElement el, double amount) {
  FTotInputs[el] += amount;
  FVars.TotInputs[el] = static_cast<float>(FTotInputs[el]);
}

void TEvnutrient::BookOutput(TElement el, double amount, bool paddockLoss) {
  FTotOutputs[el] += amount;
  FVars.TotOutputs[el] = static_cast<float>(FTotOutputs[el]);
  if (paddockLoss) FVars.PdkOutputs[el] += static_cast<float>(amount);
}

void TEvnutrient::fn_Wnu_tot(TElArrayD& totals) const {
  const TNuVars& v = FVars;
  const int nL = FSoilParams.NoSoilLayers;
  for (int el = 0; el < kNoElements; ++el) {
    double t = static_cast<double>(v.WLitter[el]) + static_cast<double>(v.WDung[el]);
    for (int p = 0; p < kNoOMPools; ++p)
      for (int L = 1; L <= nL; ++L) t += v.WOrg[p][el][L];
    totals[el] = t;
  }
  const double w2 = PatchWeight();
  const double w1 = 1.0 - w2;
  const auto mineral = [&](int cs, int L) { return w1 * v.WInorg[1][cs][L] + w2 * v.WInorg[2][cs][L]; };
  for (int L = 1; L <= nL; ++L) {
    totals[elN] += mineral(csNO3, L) + mineral(csNH4, L);
    totals[elP] += mineral(csPO4, L) + w1 * v.WPbuffer[1][L] + w2 * v.WPbuffer[2][L];
    totals[elS] += mineral(csSO4, L);
    totals[elK] += mineral(csK, L);
  }
}

void TEvnutrient::StoresChanged(bool surface, bool pools) {
  FEndTotalsKnown = false;
  FSurfaceChanged = FSurfaceChanged || surface;
  FPoolsChanged = FPoolsChanged || pools;
}

void TEvnutrient::CalcMassBalance() {
  fn_Wnu_tot(FEndTotals);
  FEndTotalsKnown = true;
  for (int el = 0; el < kNoElements; ++el)
    FVars.Balance[el] = static_cast<float>(FBalance0[el] - FEndTotals[el] + FTotInputs[el] - FTotOutputs[el]);
}

// ---- Response functions ----

float TEvnutrient::fn_Cppm0(TOMPool pool, float z) const {
  const float top = FParams.Cppm0_0[pool];
  const float base = FParams.Cppm0_b[pool];
  const float zh = FParams.Cppm0_zh[pool];
  // Without a depth of decline the profile steps from the surface value to the basal one.
  if (zh <= 0.0f) return z > 0.0f ? base : top;
  return base + (top - base) / (1.0f + std::pow(std::max(z, 0.0f) / zh, FParams.Cppm0_q[pool]));
}

float TEvnutrient::fn_temp(float T) const {
  return TempResponse(FParams.Temp_q, FParams.Temp_opt, 20.0f, FParams.Temp_mn, T);
}

float TEvnutrient::fn_water(int L) const {
  if (L < 1 || L > kMaxLayers) return 0.0f;
  const float mid = (FEnv.thFC[L] + FEnv.thW[L]) / 2.0f;
  if (FEnv.th[L] >= mid) return 1.0f;
  return BetaTempResponse(FParams.th_q, mid, FEnv.thFC[L], 0.0f, FEnv.th[L]);
}

// ---- Derived quantities ----

// The organic values depend on the litter and dung or on the organic pools alone, which change
// far less often than the mineral ones: each part is recomputed only after its stores changed.
void TEvnutrient::CalcDerived() {
  if (FSurfaceChanged) CalcDerivedSurface();
  if (FPoolsChanged) CalcDerivedPools();
  FSurfaceChanged = FPoolsChanged = false;
  CalcDerivedMineral();
}

void TEvnutrient::CalcDerivedSurface() {
  TNuVars& v = FVars;
  v.fNuDung.fill(0.0f);
  v.fNuLitter.fill(0.0f);
  if (!FVDOptions.IncludeNutrient) return;
  if (v.WDung[elC] > kTiny) v.fNuDung[elN] = v.WDung[elN] / v.WDung[elC];
  if (v.WLitter[elC] > kTiny) v.fNuLitter[elN] = v.WLitter[elN] / v.WLitter[elC];
}

// Every float total adds its terms in one fixed order: over the layers from the top and, within
// a layer, over the pools in order.
void TEvnutrient::CalcDerivedPools() {
  TNuVars& v = FVars;
  const TSoilParams& sp = FSoilParams;
  const int nL = sp.NoSoilLayers;
  const bool nu = FVDOptions.IncludeNutrient;
  // Per layer, in rows over the layers: concentrations, layer totals and N:C ratios (only the
  // nitrogen rows of the ratios are ever set; the other rows stay 0).
  for (auto& p : v.Cppm) p.fill(0.0f);
  v.CppmTot.fill(0.0f);
  for (auto& p : v.fNuOrg) p[elN].fill(0.0f);
  v.fNuOrgTot[elN].fill(0.0f);
  for (auto& el : v.WOrgTotL) el.fill(0.0f);
  for (int p = 0; p < kNoOMPools; ++p) {
    LayerQuotients(v.WOrg[p][elC], sp.ppm2kgm2, 0.0f, nL, v.Cppm[p]);
    LayerQuotients(v.WOrg[p][elN], v.WOrg[p][elC], kTiny, nL, v.fNuOrg[p][elN]);
    for (int L = 1; L <= nL; ++L) {
      v.CppmTot[L] += v.Cppm[p][L];
      v.WOrgTotL[elC][L] += v.WOrg[p][elC][L];
      v.WOrgTotL[elN][L] += v.WOrg[p][elN][L];
    }
  }
  LayerQuotients(v.WOrgTotL[elN], v.WOrgTotL[elC], kTiny, nL, v.fNuOrgTot[elN]);

  // Profile totals.
  v.WOrg_Tot.fill(0.0f);
  for (auto& p : v.WOrg_pool_Tot) p.fill(0.0f);
  for (int L = 1; L <= nL; ++L) {
    for (int p = 0; p < kNoOMPools; ++p) {
      v.WOrg_pool_Tot[p][elC] += v.WOrg[p][elC][L];
      v.WOrg_Tot[elC] += v.WOrg[p][elC][L];
      if (nu) {
        v.WOrg_pool_Tot[p][elN] += v.WOrg[p][elN][L];
        v.WOrg_Tot[elN] += v.WOrg[p][elN][L];
      }
    }
  }

  // 10 cm slices.
  for (auto& k : v.WOrg_d) k.fill(0.0f);
  v.Cppm_d.fill(0.0f);
  for (int k = 1; k <= 5; ++k) {
    for (int L = std::max(sp.LT10[k], 1); L <= std::min(sp.LB10[k], nL); ++L) {
      for (int p = 0; p < kNoOMPools; ++p) {
        v.WOrg_d[k][elC] += v.WOrg[p][elC][L];
        v.Cppm_d[k] += v.Cppm[p][L] * sp.dz[L] / 0.1f;
      }
    }
  }

  // The top 30 cm.
  v.WOrg_Tot_30.fill(0.0f);
  for (auto& p : v.WOrg_pool_30) p.fill(0.0f);
  v.Cppm_30 = 0.0f;
  v.Cppm_pool_30.fill(0.0f);
  v.C2N_30Tot = v.C2N_30FS = 0.0f;
  v.C2N_30pool.fill(0.0f);
  const int L30 = sp.LB10[3];
  for (int L = 1; L <= std::min(L30, nL); ++L) {
    for (int p = 0; p < kNoOMPools; ++p) {
      for (int el : {elC, elN}) {
        v.WOrg_pool_30[p][el] += v.WOrg[p][el][L];
        v.WOrg_Tot_30[el] += v.WOrg[p][el][L];
      }
      const float share = v.Cppm[p][L] * sp.dz[L] / 0.3f;
      v.Cppm_pool_30[p] += share;
      v.Cppm_30 += share;
    }
  }
  if (L30 < 1 || L30 > nL) return;
  for (int p = 0; p < kNoOMPools; ++p)
    if (v.WOrg_pool_30[p][elN] > 0.0f) v.C2N_30pool[p] = v.WOrg_pool_30[p][elC] / v.WOrg_pool_30[p][elN];
  if (v.WOrg_Tot_30[elN] > 0.0f) v.C2N_30Tot = v.WOrg_Tot_30[elC] / v.WOrg_Tot_30[elN];
  const float fsN = v.WOrg_pool_30[Fast][elN] + v.WOrg_pool_30[Slow][elN];
  if (fsN > 0.0f) v.C2N_30FS = (v.WOrg_pool_30[Fast][elC] + v.WOrg_pool_30[Slow][elC]) / fsN;
}

// ---- Inputs ----

void TEvnutrient::SetPlantInputs(const TNuPlantInputs& PlantInputs) {
  TNuVars& v = FVars;
  const TNuParams& prm = FParams;
  const float digRef = prm.digLitter_ref > 0.0f ? prm.digLitter_ref : 1.0f;
  StoresChanged(true, true);

  const float W0 = v.WLitter[elC];
  for (TElement el : {elC, elN}) {
    if (!Active(el)) continue;
    const float in = std::max(PlantInputs.plWsh_in[el], 0.0f);
    BookInput(el, SetStore(v.WLitter[el], static_cast<double>(v.WLitter[el]) + in));
    v.Wsh_in[el] += in;
  }
  // Carbon-weighted mean of the old rate and the rate of this input.
  const float kin = prm.kLitter_ref * PlantInputs.dig_Wsh_in / digRef;
  if (v.WLitter[elC] <= 0.0f)
    v.kLitter = kin;
  else
    v.kLitter = (kin * std::max(PlantInputs.plWsh_in[elC], 0.0f) + v.kLitter * W0) / v.WLitter[elC];

  const float kinF = prm.kF_ref * PlantInputs.dig_Wr_in / digRef;
  for (int L = 1; L <= FSoilParams.NoSoilLayers; ++L) {
    const float F0 = v.WOrg[Fast][elC][L];
    for (TElement el : {elC, elN}) {
      if (!Active(el)) continue;
      const float in = std::max(PlantInputs.plWr_in[el][L], 0.0f);
      BookInput(el, SetStore(v.WOrg[Fast][el][L], static_cast<double>(v.WOrg[Fast][el][L]) + in));
      v.Wr_in[el][L] += in;
    }
    const float FC = v.WOrg[Fast][elC][L];
    if (FC <= kTiny)
      v.kF[L] = kinF;
    else
      v.kF[L] = (kinF * std::max(PlantInputs.plWr_in[elC][L], 0.0f) + v.kF[L] * F0) / FC;
    v.kS[L] = prm.kS_ref;
  }
}

void TEvnutrient::SetAnimalInputs(const TNuAnimalInputs& AnimalInputs) {
  if (AnimalInputs.an_ha <= 0.0f) return;
  StoresChanged(true, false);
  TNuVars& v = FVars;
  const float n = AnimalInputs.an_ha * 0.0001f;  // animals per m2
  for (TElement el : {elC, elN}) {
    if (!Active(el)) continue;
    const float dung = n * std::max(AnimalInputs.anDung_in[el], 0.0f);
    const float urine = n * std::max(AnimalInputs.anUrine_in[el], 0.0f);
    const double added = SetStore(v.WDung[el], static_cast<double>(v.WDung[el]) + dung);
    v.Dung_in[el] += dung;
    BookInput(el, added + urine);
  }
  // Urine carbon (urea) is hydrolysed to CO2 on the day it lands and enters no pool.
  if (Active(elC)) BookOutput(elC, n * std::max(AnimalInputs.anUrine_in[elC], 0.0f), true);
  if (Active(elN)) AddUrine(AnimalInputs, n);
  CalcDerived();
}

void TEvnutrient::Burn(TElArrayS& burnt, float eps_fire) {
  // eps_fire is the fraction burnt, as for the standing shoot.
  const double survive = 1.0 - std::clamp(eps_fire, 0.0f, 1.0f);
  burnt.fill(0.0f);
  StoresChanged(true, false);
  for (TElement el : {elC, elN}) {
    float& W = FVars.WLitter[el];
    const double lost = -SetStore(W, static_cast<double>(W) * survive);
    burnt[el] = static_cast<float>(lost);
    BookOutput(el, lost, false);
  }
}

void TEvnutrient::AddAsh(const TElArrayS& Ash) {
  StoresChanged(false, true);
  for (TElement el : {elC, elN}) {
    float& W = FVars.WOrg[Inert][el][1];
    BookInput(el, SetStore(W, static_cast<double>(W) + std::max(Ash[el], 0.0f)));
  }
  CalcDerived();
}

// ---- Decay ----

void TEvnutrient::RunOneDay() {
  StoresChanged(true, true);
  // The environment is set several times a day; its factors are needed only here.
  for (int L = 1; L <= FSoilParams.NoSoilLayers; ++L) f_WaterL[L] = fn_water(L);
  f_Temp = fn_temp(FEnv.AirTemp);
  DecayLitter();
  DecayDung();
  DecaySoilOM();
  TransformInorganic();
  CalcDailyTotals();
}

// A share k of a surface store (litter or dung) decomposes into the top layer's fast pool: the
// efficiency Y of its carbon is kept and the rest respired, and the nitrogen the microbial
// biomass does not need is released. Y is capped at the store's N:C over the biomass N:C, which
// keeps that release >= 0; a store too poor in N to feed the biomass does not decompose.
void TEvnutrient::DecomposeSurface(float& C, float& N, float k, float Yref, float fN) {
  const TNuParams& prm = FParams;
  float& FC = FVars.WOrg[Fast][elC][1];
  float& FN = FVars.WOrg[Fast][elN][1];
  const float Y = prm.fNuBM[elN] > 0.0f ? std::min(Yref, fN / prm.fNuBM[elN]) : 0.0f;
  if (Y < 0.001f || k <= 0.0f) return;
  const float share = std::min(k, 1.0f);
  const float DC = share * C;
  C -= DC;
  FC += Y * DC;
  if (Active(elN)) {
    const float DN = share * N;
    const float M = (1.0f - Y * prm.fNuBM[elN] / fN) * DN;
    N -= DN;
    FN += DN - M;
  }
}

void TEvnutrient::DecayLitter() {
  TNuVars& v = FVars;
  const TNuParams& prm = FParams;
  float& LC = v.WLitter[elC];
  float& LN = v.WLitter[elN];
  const double startC = static_cast<double>(LC) + v.WOrg[Fast][elC][1];
  const double startN = static_cast<double>(LN) + v.WOrg[Fast][elN][1];

  // Incorporation into the top layer's fast pool.
  for (TElement el : {elC, elN}) {
    if (!Active(el)) continue;
    const float T = prm.kLitter2soil * v.WLitter[el];
    v.WOrg[Fast][el][1] += T;
    v.WLitter[el] -= T;
  }
  DecomposeSurface(LC, LN, f_Temp * f_WaterL[1] * v.kLitter, prm.Y_Litter, v.fNuLitter[elN]);
  BookSurfaceDecay(LC, LN, startC, startN, v.Cresp_litter);
}

void TEvnutrient::DecayDung() {
  TNuVars& v = FVars;
  const TNuParams& prm = FParams;
  float& DCs = v.WDung[elC];
  float& DNs = v.WDung[elN];
  float& FC = v.WOrg[Fast][elC][1];
  float& FN = v.WOrg[Fast][elN][1];
  const double startC = static_cast<double>(DCs) + FC;
  const double startN = static_cast<double>(DNs) + FN;
  const bool nActive = Active(elN);

  // Only dung nitrogen is incorporated; dung carbon stays on the surface until it decays.
  if (nActive) {
    const float T = prm.kDung2soil * DNs;
    FN += T;
    DNs -= T;
  }
  DecomposeSurface(DCs, DNs, f_Temp * f_WaterL[1] * prm.kDung, prm.Y_Dung, v.fNuDung[elN]);
  BookSurfaceDecay(DCs, DNs, startC, startN, v.Cresp_dung);
}

// Books a surface store's day as the change of the store and the top fast pool together: the
// carbon respired, and the nitrogen released to the top layer's mineral pools.
void TEvnutrient::BookSurfaceDecay(float C, float N, double startC, double startN, float& Cresp) {
  TNuVars& v = FVars;
  const double resp = startC - (static_cast<double>(C) + v.WOrg[Fast][elC][1]);
  Cresp = static_cast<float>(resp);
  v.Cresp_tot += Cresp;
  BookOutput(elC, resp, true);
  if (Active(elN)) AddMineralN(1, startN - (static_cast<double>(N) + v.WOrg[Fast][elN][1]));
}

void TEvnutrient::DecaySoilOM() {
  TNuVars& v = FVars;
  const TNuParams& prm = FParams;
  const TSoilParams& sp = FSoilParams;
  const bool nActive = Active(elN);
  const float bmN = prm.fNuBM[elN];
  std::array<double, kMaxLayers + 1> released{};

  for (int L = 1; L <= sp.NoSoilLayers; ++L) {
    const float a = FSoil_sf * f_Temp * f_WaterL[L];
    const float r = prm.kF_ref > 0.0f ? v.kF[L] / prm.kF_ref : 0.0f;
    // An efficiency above 1 would create carbon.
    const float YF = std::min(prm.Y_fast_ref * r, 1.0f);
    HL_F[L] += v.kF[L] * a;
    HL_S[L] += v.kS[L] * a;

    float& FC = v.WOrg[Fast][elC][L];
    float& SC = v.WOrg[Slow][elC][L];
    float& FN = v.WOrg[Fast][elN][L];
    float& SN = v.WOrg[Slow][elN][L];
    const float DFC = v.kF[L] * a * FC;
    const float DSC = v.kS[L] * a * SC;
    const float TFSC = (sp.fClay[L] / 0.3f) * prm.kFS * a * FC;

    // Nitrogen released by each pool's decay (negative: taken up by the microbes).
    float MF = (v.fNuOrg[Fast][elN][L] - YF * bmN) * DFC;
    float MS = (v.fNuOrg[Slow][elN][L] - prm.Y_slow * bmN) * DSC;
    float DSN = v.kS[L] * a * SN;
    if (MF + MS < 0.0f) {
      // Immobilisation is limited by the mineral N of the poorest patch class in the layer.
      const double demand = -(static_cast<double>(MF) + MS);
      const double avail = MineralNAvailable(L);
      const float lim = avail <= 0.0 ? 0.0f : static_cast<float>(std::min(1.0, avail / demand));
      MF *= lim;
      MS *= lim;
      DSN *= lim;
    }

    const double startC = static_cast<double>(FC) + SC;
    FC = std::max(0.0f, FC - TFSC - (1.0f - YF) * DFC + prm.Y_slow * DSC);
    SC = std::max(0.0f, SC + TFSC - DSC);
    const double resp = startC - (static_cast<double>(FC) + SC);
    v.Cresp[L] = static_cast<float>(resp);
    v.Cresp_soil += v.Cresp[L];
    BookOutput(elC, resp, true);

    if (nActive) {
      const double startN = static_cast<double>(FN) + SN;
      const float TFSN = TFSC * v.fNuOrg[Fast][elN][L];
      FN = std::max(0.0f, FN - (TFSN + (MF + MS) - DSN));
      SN = std::max(0.0f, SN + TFSN - DSN);
      released[L] = startN - (static_cast<double>(FN) + SN);
      v.WInorg_mnz[elN][L] = static_cast<float>(released[L]);
      v.WInorg_mnz_tot[elN] += v.WInorg_mnz[elN][L];
    }
  }
  v.Cresp_tot += v.Cresp_soil;
  if (nActive)
    for (int L = 1; L <= sp.NoSoilLayers; ++L) DistributeMineralisation(L, released[L]);
}

void TEvnutrient::CalcDailyTotals() {
  CalcDerived();
  AverageDailyFluxes();
  TNuVars& v = FVars;
  const TSoilParams& sp = FSoilParams;
  v.VolatTot = v.VolatUrine + v.VolatFert + v.VolatSoil[0];
  // The day's nitrogen losses, averaged over the patch classes in double as the totals are.
  const double w2 = PatchWeight();
  const double w1 = 1.0 - w2;
  double lossN = static_cast<double>(v.VolatUrine) + v.VolatFert;
  for (int b = 1; b <= 2; ++b) {
    const double w = b == 1 ? w1 : w2;
    double classLoss = static_cast<double>(v.VolatSoil[b]) + v.SoilDeNitrN2O[b] + v.SoilDeNitrN2[b];
    for (int cs : {csNO3, csNH4})
      classLoss += static_cast<double>(v.WInorg_leach[b][cs]) + v.WInorg_runoff[b][cs];
    lossN += w * classLoss;
  }
  if (Active(elN)) BookOutput(elN, lossN, true);

  v.HL_30F = v.HL_30S = 0.0f;
  const TDecodedDate d = DecodeDate(FToday);
  if (d.month == 12 && d.day == 31) {
    float SF = 0.0f, SS = 0.0f;
    for (int L = 1; L <= sp.LB10[3] && L <= sp.NoSoilLayers; ++L) {
      SF += HL_F[L] * sp.dz[L] / 0.3f;
      SS += HL_S[L] * sp.dz[L] / 0.3f;
    }
    const float ln2 = std::log(2.0f);
    v.HL_30F = SF > 0.0f ? ln2 / SF : 1000.0f;
    v.HL_30S = SS > 0.0f ? ln2 / SS : 1000.0f;
  }
}

}  // namespace veldra
