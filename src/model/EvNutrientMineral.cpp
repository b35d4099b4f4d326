// Mineral side of the soil nutrient component: nitrate and ammonium per layer in background
// soil (class 1) and urine-patch soil (class 2), their paddock average (class 0), adsorption,
// rain, urine and fertiliser inputs, plant uptake, the urine-patch area, nitrification,
// denitrification and volatilisation. Amounts of a class are per m2 of that class's own area.
//
// Bounds: every removal is capped by what the store holds, so no mineral amount goes negative;
// volatilised fractions of urine, fertiliser and soil ammonium are capped at 1; nitrification
// takes its N2O part from the ammonium as well, so the nitrified amount is capped at
// NH4 / (1 + k_DeNitr_nitrif).

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "model/EvMath.hpp"
#include "model/EvNutrient.hpp"

namespace veldra {

namespace {

// Below this area fraction the urine patches are returned to the background whole: the patch
// concentration grows as the area shrinks, and a vanishing area would overflow it.
constexpr double kPatchAreaMin = 1e-6;

// num / den where den > above, else +0. Written with bit masks in place of branches and float
// selects, which the compiler would turn into branches, so that the loops over layers that use
// it vectorise: the division runs by 1 where den is too small and its result is cleared.
float QuotientAbove(float num, float den, float above) {
  const std::uint32_t mask = den > above ? ~0u : 0u;
  const float divisor = std::bit_cast<float>((std::bit_cast<std::uint32_t>(den) & mask) |
                                             (std::bit_cast<std::uint32_t>(1.0f) & ~mask));
  return std::bit_cast<float>(std::bit_cast<std::uint32_t>(num / divisor) & mask);
}

// The paddock average of a quantity per layer, from its background and patch values.
void Average(const TLayerArrayS& background, const TLayerArrayS& patch, float w1, float w2, int nL,
             TLayerArrayS& average) {
  for (int L = 1; L <= nL; ++L) average[L] = w1 * background[L] + w2 * patch[L];
}

}  // namespace

// ---- Response functions ----

float TEvnutrient::fn_InitNuDistn(TChemSpecies cs, float z) const {
  const TNuParams& prm = FParams;
  const float zhq = std::pow(prm.Nu_zh[cs], prm.Nu_q[cs]);
  const float den = zhq + std::pow(std::max(z, 0.0f), prm.Nu_q[cs]);
  const float primary = den > 0.0f ? prm.Nu_top[cs] * zhq / den : 0.0f;
  float bulge = 0.0f;
  if (prm.Nu_sig[cs] > 0.0f) {
    const float x = (z - prm.Nu_d[cs]) / prm.Nu_sig[cs];
    bulge = prm.Nu_b[cs] * std::exp(-x * x);
  }
  return std::max(0.0f, primary + bulge);
}

float TEvnutrient::fnNuSorbd_vs_sol(TChemSpecies cs, float c_soln) const {
  const float M = FParams.NuAd_mx[cs];
  const float al = FParams.NuAd_al[cs];
  const float den = M + al * c_soln;
  return den > 0.0f ? M * al * c_soln / den : 0.0f;
}

float TEvnutrient::fn_nitr(float NH4_ppm) const {
  return QuotientAbove(FParams.vMx_Nitr * std::max(NH4_ppm, 0.0f), NH4_ppm + FParams.K_Nitr, 0.0f);
}

float TEvnutrient::fn_denitr(float NO3_ppm) const {
  return QuotientAbove(FParams.vMx_DeNitr * std::max(NO3_ppm, 0.0f), NO3_ppm + FParams.K_DeNitr, 0.0f);
}

float TEvnutrient::fn_water_denitr(float phi) const {
  const float mn = FParams.phi_mn_N2O;
  if (phi < mn || mn >= 1.0f) return 0.0f;
  // Past saturation the response stays at its peak instead of falling along the sine.
  const float x = std::min((phi - mn) / (1.0f - mn), 1.0f);
  return std::sin(std::numbers::pi_v<float> / 2.0f * std::pow(x, FParams.q_DeNitr));
}

float TEvnutrient::fn_water_denitrN2O(float phi) const {
  const float mn = FParams.phi_mn_N2;
  const float mx = FParams.phi_mx_N2O;
  if (phi < mn) return 1.0f;
  if (phi >= mx) return 0.0f;
  return (mx - phi) / (mx - mn);
}

// ---- Set-up ----

void TEvnutrient::InitMineralProfile() {
  const TSoilParams& sp = FSoilParams;
  TNuVars& v = FVars;
  for (int L = 1; L <= sp.NoSoilLayers; ++L) {
    for (TChemSpecies cs : {csNO3, csNH4}) {
      const float c = fn_InitNuDistn(cs, sp.zm[L]);
      for (int b = 0; b < kNoPatchClasses; ++b) {
        v.Inorg_ppm[b][cs][L] = c;
        v.WInorg[b][cs][L] = c * sp.ppm2kgm2[L];
      }
    }
  }
}

void TEvnutrient::CalcUrinePlacement() {
  const TSoilParams& sp = FSoilParams;
  const float depth = FParams.dUrine2soil;
  d2L_urine.fill(0.0f);
  TLayerArrayS w{};
  float S = 0.0f;
  for (int L = 1; L <= sp.NoSoilLayers; ++L) {
    if (depth > 0.0f && sp.zb[L] < depth * 1.0001f) {
      w[L] = 1.0f - sp.zm[L] / depth;
      S += sp.dz[L] * w[L];
    }
  }
  if (S > 0.0f) {
    for (int L = 1; L <= sp.NoSoilLayers; ++L) d2L_urine[L] = w[L] * sp.dz[L] / S;
  } else {
    // Incorporated shallower than the first layer: all urine N goes to the top layer.
    d2L_urine[1] = 1.0f;
  }
}

// ---- Derived quantities ----

void TEvnutrient::LayerQuotients(const TLayerArrayS& num, const TLayerArrayS& den, float above, int nL,
                                 TLayerArrayS& q) {
  for (int L = 1; L <= nL; ++L) q[L] = QuotientAbove(num[L], den[L], above);
}

float TEvnutrient::fn_NuSoln(int patch, TChemSpecies cs, int L) const {
  const float W = FVars.WInorg[patch][cs][L];
  if (cs == csNO3) return W;
  const double th = FEnv.th[L];
  if (th <= 0.0 || W <= 0.0f) return 0.0f;
  const TSoilParams& sp = FSoilParams;
  const double alpha = FParams.NuAd_al[cs];
  const double M = FParams.NuAd_mx[cs] * 1e-6;
  if (alpha <= 0.0 || M <= 0.0 || sp.dz[L] <= 0.0f) return W;
  const double Wv = W / sp.dz[L];  // kg/m3 of soil
  const double a = 1000.0 * th * alpha;
  const double g = (alpha * sp.BD[L] + 1000.0 * th) * M - alpha * Wv;
  const double disc = std::sqrt(g * g + 4.0 * a * M * Wv);
  // Positive root, in the form that does not cancel when g is large and positive.
  const double c = g > 0.0 ? 2.0 * M * Wv / (disc + g) : (disc - g) / (2.0 * a);
  return static_cast<float>(std::min(static_cast<double>(W), c * sp.dz[L] * th * 1000.0));
}

void TEvnutrient::CalcDerivedMineral() {
  TNuVars& v = FVars;
  const TSoilParams& sp = FSoilParams;
  const int nL = sp.NoSoilLayers;
  for (int b = 1; b <= p_mx; ++b)
    for (int cs = 0; cs < kNoChemSpecies; ++cs)
      if (Active(kSpeciesElement[cs]))
        LayerQuotients(v.WInorg[b][cs], sp.ppm2kgm2, 0.0f, nL, v.Inorg_ppm[b][cs]);
  if (p_mx < 2) v.fa_patch = 0.0f;
  const float w2 = v.fa_patch;
  const float w1 = 1.0f - w2;
  for (int cs : {csNO3, csNH4}) {
    Average(v.WInorg[1][cs], v.WInorg[2][cs], w1, w2, nL, v.WInorg[0][cs]);
    Average(v.Inorg_ppm[1][cs], v.Inorg_ppm[2][cs], w1, w2, nL, v.Inorg_ppm[0][cs]);
  }
  Average(v.WPbuffer[1], v.WPbuffer[2], w1, w2, nL, v.WPbuffer[0]);

  // Soil test: whole layers down to the test depth (at least the top layer).
  const float depth = FParams.SoilTestDepth;
  for (int b = 0; b <= p_mx; ++b) {
    float sum = 0.0f;
    float covered = 0.0f;
    for (int L = 1; L <= nL; ++L) {
      if (L > 1 && sp.zb[L] > depth * 1.0001f) break;
      sum += (v.Inorg_ppm[b][csNO3][L] + v.Inorg_ppm[b][csNH4][L]) * sp.dz[L];
      covered = sp.zb[L];
    }
    const float over = std::max(depth, covered);
    v.Inorg_ppm_test[b][elN] = over > 0.0f ? sum / over : 0.0f;
  }
}

void TEvnutrient::AverageDailyFluxes() {
  TNuVars& v = FVars;
  const float w2 = v.fa_patch;
  const float w1 = 1.0f - w2;
  v.Nmnz_30[0] = w1 * v.Nmnz_30[1] + w2 * v.Nmnz_30[2];
  v.SoilDeNitrN2O[0] = w1 * v.SoilDeNitrN2O[1] + w2 * v.SoilDeNitrN2O[2];
  v.SoilDeNitrN2[0] = w1 * v.SoilDeNitrN2[1] + w2 * v.SoilDeNitrN2[2];
  v.VolatSoil[0] = w1 * v.VolatSoil[1] + w2 * v.VolatSoil[2];
}

void TEvnutrient::CalcSolution() {
  if (!Active(elN)) return;
  TNuVars& v = FVars;
  const int nL = FSoilParams.NoSoilLayers;
  for (int b = 1; b <= p_mx; ++b) {
    for (int L = 1; L <= nL; ++L) {
      v.WInorgSoln[b][csNO3][L] = fn_NuSoln(b, csNO3, L);
      v.WInorgSoln[b][csNH4][L] = fn_NuSoln(b, csNH4, L);
    }
  }
  const float w2 = v.fa_patch;
  for (int cs : {csNO3, csNH4})
    Average(v.WInorgSoln[1][cs], v.WInorgSoln[2][cs], 1.0f - w2, w2, nL, v.WInorgSoln[0][cs]);
}

// ---- Inputs and removals ----

void TEvnutrient::AddAtmosphericInput() {
  if (!Active(elN)) return;
  TNuVars& v = FVars;
  const float x = FParams.Atm_N_input_coeff * std::max(FEnv.Rain, 0.0f);
  v.atm_N_input = x;
  BookInput(elN, x);
  for (int b = 1; b <= p_mx; ++b) v.WInorg[b][csNH4][1] += x;
}

void TEvnutrient::DecayPatches() {
  const TVDOptions& o = FVDOptions;
  TNuVars& v = FVars;
  if (!(o.IncludeNutrient && o.IncludeSoilWater && o.IncludePatches) || v.fa_patch <= 0.0f) return;
  const TSoilParams& sp = FSoilParams;
  const double lam = std::clamp(FParams.lam_p, 0.0f, 1.0f);
  const double fa = v.fa_patch;
  const double fa2 = fa * (1.0 - lam);
  for (TChemSpecies cs : {csNO3, csNH4}) {
    for (int L = 1; L <= sp.NoSoilLayers; ++L) {
      float& bg = v.WInorg[1][cs][L];
      float& patch = v.WInorg[2][cs][L];
      if (fa2 < kPatchAreaMin) {
        const double mean = (1.0 - fa) * bg + fa * patch;
        bg = patch = static_cast<float>(mean);
      } else {
        const double d = bg;
        const double e = std::max(0.0, patch - d);
        // What the shrinking area returns, never more than the patch holds.
        const double h = std::min((fa - fa2) * (d + e * lam), fa * patch);
        bg = 1.0 - fa2 > 0.0 ? static_cast<float>(((1.0 - fa) * d + h) / (1.0 - fa2)) : 0.0f;
        patch = static_cast<float>(std::max(0.0, (fa * patch - h) / fa2));
      }
    }
  }
  v.fa_patch = fa2 < kPatchAreaMin ? 0.0f : static_cast<float>(fa2);
}

void TEvnutrient::AddUrine(const TNuAnimalInputs& AnimalInputs, float n) {
  TNuVars& v = FVars;
  const TNuParams& prm = FParams;
  const TSoilParams& sp = FSoilParams;
  float U = std::max(AnimalInputs.anUrine_in[elN], 0.0f);  // kg N per animal
  const float demand = FEnv.ET - (FEnv.Rain + FEnv.Irrig);
  if (demand > 0.0f && prm.Evap_volat_ref > 0.0f) {
    const float frac = std::min(1.0f, demand / prm.Evap_volat_ref * prm.UreaVolat_frac);
    const float lost = frac * U;
    v.VolatUrine += n * lost;
    U -= lost;
  }
  const float urineN = n * U;  // kg N per m2 of paddock
  v.Urine_in[elN] += urineN;

  float faNew = 0.0f;
  if (p_mx == 2) {
    const float a = std::clamp(n * AnimalInputs.anUrine_events * AnimalInputs.anUrine_area, 0.0f, 1.0f);
    const float fa = v.fa_patch;
    if (v.fa_patch == 0.0f) v.fa_patch = a;
    faNew = v.fa_patch + (1.0f - v.fa_patch) * a;
    if (faNew > 0.0f) {
      // The patch class takes in the background soil it newly covers.
      for (TChemSpecies cs : {csNO3, csNH4})
        for (int L = 1; L <= sp.NoSoilLayers; ++L)
          v.WInorg[2][cs][L] = (fa * v.WInorg[2][cs][L] + (faNew - fa) * v.WInorg[1][cs][L]) / faNew;
    }
    v.fa_patch = faNew;
  }
  if (faNew > 0.0f) {
    // The urine N of the whole paddock is concentrated into the patch area.
    for (int L = 1; L <= sp.NoSoilLayers; ++L) v.WInorg[2][csNH4][L] += d2L_urine[L] * urineN / faNew;
  } else {
    for (int L = 1; L <= sp.NoSoilLayers; ++L) v.WInorg[1][csNH4][L] += d2L_urine[L] * urineN;
  }
}

void TEvnutrient::ApplyFert(const TCSArrayS& IOFertApp) {
  if (!Active(elN)) return;
  StoresChanged(false, false);
  TNuVars& v = FVars;
  const TNuParams& prm = FParams;
  const float F_NO3 = std::max(IOFertApp[csNO3], 0.0f);
  const float F_NH4 = std::max(IOFertApp[csNH4], 0.0f);
  const float demand = FEnv.ET - (FEnv.Rain + FEnv.Irrig);
  float V = 0.0f;
  if (demand > 0.0f && prm.Evap_volat_ref > 0.0f)
    V = std::min(1.0f, demand * prm.UreaVolat_frac / prm.Evap_volat_ref) * F_NH4;

  const float w2 = p_mx == 2 ? v.fa_patch : 0.0f;
  const int last = p_mx == 2 && !FBulkNuApp ? 2 : 1;
  float received = 0.0f;  // share of the paddock area that receives fertiliser
  for (int b = 1; b <= last; ++b) {
    const float w = b == 1 ? 1.0f - w2 : w2;
    v.WInorg[b][csNO3][1] += F_NO3;
    v.WInorg[b][csNH4][1] += F_NH4 - V;
    v.FertApp[elN] += w * (F_NO3 + F_NH4);
    BookInput(elN, static_cast<double>(w) * (static_cast<double>(F_NO3) + F_NH4));
    received += w;
  }
  v.VolatFert += received * V;
}

void TEvnutrient::RemovePlantUptake(std::span<const TCSPatchLayerArrayS* const> PlantUptakes) {
  if (!Active(elN) || PlantUptakes.empty()) return;
  StoresChanged(false, false);
  TNuVars& v = FVars;
  const int nL = FSoilParams.NoSoilLayers;
  const double w2 = PatchWeight();
  for (const TCSPatchLayerArrayS* PlantUptake : PlantUptakes) {
    std::array<double, kNoPatchClasses> removed{};
    for (int b = 1; b <= p_mx; ++b) {
      for (TChemSpecies cs : {csNO3, csNH4}) {
        TLayerArrayS& W = v.WInorg[b][cs];
        const TLayerArrayS& take = (*PlantUptake)[b][cs];
        // What is left in each layer, in a loop the compiler vectorises (min of max is the
        // clamp of the uptake to [0, W], written so as not to branch); the amount removed is
        // then summed layer by layer in double.
        TLayerArrayS left;
        for (int L = 1; L <= nL; ++L) {
          const float w = W[L];
          const float t = take[L];
          left[L] = w - std::min(std::max(t, 0.0f), std::max(w, 0.0f));
        }
        for (int L = 1; L <= nL; ++L) {
          removed[b] += static_cast<double>(W[L]) - left[L];
          W[L] = left[L];
        }
      }
    }
    BookOutput(elN, (1.0 - w2) * removed[1] + w2 * removed[2], false);
  }
  CalcDerived();
}

// ---- Mineralisation ----

double TEvnutrient::MineralNAvailable(int L) const {
  double avail = 0.0;
  for (int b = 1; b <= p_mx; ++b) {
    const double t = static_cast<double>(FVars.WInorg[b][csNO3][L]) + FVars.WInorg[b][csNH4][L];
    avail = b == 1 ? t : std::min(avail, t);
  }
  return avail;
}

void TEvnutrient::AddMineralN(int L, double m) {
  TNuVars& v = FVars;
  for (int b = 1; b <= p_mx; ++b) {
    float& NO3 = v.WInorg[b][csNO3][L];
    float& NH4 = v.WInorg[b][csNH4][L];
    if (m >= 0.0) {
      NH4 = static_cast<float>(NH4 + m);
    } else {
      const double T = static_cast<double>(NO3) + NH4;
      if (T > kTiny) {
        const double keep = std::max(0.0, 1.0 + m / T);
        NO3 = static_cast<float>(NO3 * keep);
        NH4 = static_cast<float>(NH4 * keep);
      }
    }
  }
}

void TEvnutrient::DistributeMineralisation(int L, double m) {
  AddMineralN(L, m);
  if (L <= FSoilParams.LB10[3])
    for (int b = 1; b <= p_mx; ++b) FVars.Nmnz_30[b] += static_cast<float>(m);
}

// ---- Transformations ----

void TEvnutrient::TransformInorganic() {
  if (!FIncludeInorg || !Active(elN)) return;
  TNuVars& v = FVars;
  const TNuParams& prm = FParams;
  const TSoilParams& sp = FSoilParams;
  const int nL = sp.NoSoilLayers;
  const float inhib = std::max(FEnv.NI_inhib, 0.0f);
  const float kN2O = std::max(prm.k_DeNitr_nitrif, 0.0f);

  // What depends on the layer alone, the same for every patch class: the carbon activity (fast
  // pool C relative to 5000 ppm, 0.5 % C) and the responses of denitrification to the
  // water-filled pore space (rather than to the water factor).
  TLayerArrayS A, fDenitr, fN2O;
  for (int L = 1; L <= nL; ++L) {
    A[L] = v.Cppm[Fast][L] / 5000.0f;
    const float phi = FEnv.thSat[L] > 0.0f ? FEnv.th[L] / FEnv.thSat[L] : 0.0f;
    fDenitr[L] = fn_water_denitr(phi);
    fN2O[L] = fn_water_denitrN2O(phi);
  }
  // Ammonia from the top layer when soil evaporation exceeds rain and irrigation.
  const float s =
      prm.Evap_volat_ref > 0.0f ? (FEnv.EvapSoil - (FEnv.Rain + FEnv.Irrig)) / prm.Evap_volat_ref : 0.0f;

  for (int b = 1; b <= p_mx; ++b) {
    // The layers in a loop the compiler vectorises: it reads the state and writes only local
    // rows (a min of a max is the clamp of a rate to [0, what the store holds], written so as
    // not to branch). The rows are then stored, and the class's N2O and N2 summed layer by layer.
    const TLayerArrayS& NH4 = v.WInorg[b][csNH4];
    const TLayerArrayS& NO3 = v.WInorg[b][csNO3];
    TLayerArrayS nh4, no3, nitrN2O, denitrN2O, denitrified;
    for (int L = 1; L <= nL; ++L) {
      // Nitrification; its N2O part also comes from the ammonium.
      const float P =
          fn_nitr(v.Inorg_ppm[b][csNH4][L]) * f_Temp * f_WaterL[L] * A[L] * inhib * sp.ppm2kgm2[L];
      const float nitrified = std::min(std::max(P, 0.0f), std::max(NH4[L], 0.0f) / (1.0f + kN2O));
      const float x = kN2O * nitrified;
      nh4[L] = std::max(0.0f, NH4[L] - (nitrified + x));
      const float no3Nitrified = NO3[L] + nitrified;

      // Denitrification.
      const float D = fn_denitr(v.Inorg_ppm[b][csNO3][L]) * fDenitr[L] * f_Temp * A[L] * sp.ppm2kgm2[L];
      const float denit = std::min(std::max(D, 0.0f), std::max(no3Nitrified, 0.0f));
      no3[L] = no3Nitrified - denit;
      nitrN2O[L] = x;
      denitrN2O[L] = fN2O[L] * denit;
      denitrified[L] = denit;
    }
    for (int L = 1; L <= nL; ++L) {
      v.WInorg[b][csNH4][L] = nh4[L];
      v.WInorg[b][csNO3][L] = no3[L];
      v.SoilDeNitrN2O[b] += nitrN2O[L];
      v.SoilDeNitrN2O[b] += denitrN2O[L];
      v.SoilDeNitrN2[b] += denitrified[L] - denitrN2O[L];
    }
    if (s > 0.0f) {
      float& topNH4 = v.WInorg[b][csNH4][1];
      v.VolatSoil[b] = std::min(1.0f, s * prm.K_volat) * std::max(topNH4, 0.0f);
      topNH4 -= v.VolatSoil[b];
    }
  }
}

}  // namespace veldra
