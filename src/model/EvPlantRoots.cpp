// Roots, water uptake and nutrient uptake of a species: the root distribution over the soil
// layers, the day's transpiration drawn layer by layer and the water growth-limiting factor,
// mineral nutrient uptake from every layer and soil patch, remobilisation from senescing
// tissue, the nitrogen growth-limiting factor and legume fixation.

#include <algorithm>
#include <cmath>

#include "model/EvMath.hpp"
#include "model/EvPlant.hpp"

namespace veldra {

void TEvPlant::SetWaterParams(const TPlant_WaterParams& value) {
  if (&value != &FWaterParams) FWaterParams = value;
  TPlant_WaterParams& w = FWaterParams;
  const int Lmx = LayerContaining(FParams.Wr_depth_mx);
  for (int L = 1; L <= Lmx; ++L) w.thR[L] = w.thW[L] + FParams.th_r_coeff * (w.thFC[L] - w.thW[L]);
}

// Relative root density at depth z: one half at the half-way depth, scaled down while the
// roots have not reached their full depth.
float TEvPlant::fn_RootDistn(float z) const {
  const TPlantParams& p = FParams;
  const float den = FVars.Wr_depth * p.Wr_depth_zh;
  if (den <= 0.0f) return z <= 0.0f ? 1.0f : 0.0f;
  return 1.0f / (1.0f + std::pow(std::max(0.0f, z * p.Wr_depth_mx / den), p.Wr_depth_q));
}

void TEvPlant::SetRootDistnArray() {
  TPlantVars& v = FVars;
  v.fWr_L = TLayerArrayS{};
  float sum = 0.0f;
  for (int L = 1; L <= FLmx_Wr; ++L) {
    v.fWr_L[L] = fn_RootDistn(FSoilParams.zm[L]);
    sum += v.fWr_L[L];
  }
  if (sum > 0.0f) {
    for (int L = 1; L <= FLmx_Wr; ++L) v.fWr_L[L] /= sum;
  } else {
    // Roots with no spread (no depth) sit in the top layer, so dead roots still reach the soil.
    v.fWr_L[1] = 1.0f;
  }
  SpreadRootMass();
}

// Relative ease of extraction from layer L at the species' working water content: nothing at
// or below wilting point, rising to full between wilting point and the onset of stress, and
// falling towards th_sat_coeff at saturation (waterlogging).
float TEvPlant::fn_TranspFactor(int L) const {
  const TPlant_WaterParams& w = FWaterParams;
  const float th = FEnv.th[L];
  if (th < w.thW[L]) return 0.0f;
  if (th < w.thR[L]) return LinearRamp(w.thW[L], w.thR[L], th);
  if (th < w.thFC[L]) return 1.0f;
  const float span = w.thSat[L] - w.thFC[L];
  if (span <= 0.0f) return FParams.th_sat_coeff;
  return std::max(0.0f, 1.0f - (1.0f - FParams.th_sat_coeff) * (th - w.thFC[L]) / span);
}

void TEvPlant::CalcTransp() {
  TPlantVars& v = FVars;
  const TLayerArrayS& dz = FSoilParams.dz;
  v.TranspL = TLayerArrayS{};
  v.TotalTransp = 0.0f;
  const float D = FCanopyParams.LI_live_frac * FEnv.PotTransp;

  TLayerArrayS A0{};
  for (int L = 1; L <= FLmx_Wr; ++L)
    A0[L] = std::max(0.0f, (FEnv.th[L] - FWaterParams.thW[L]) * dz[L]) * FCanopyParams.fWrcL[L];

  // Each pass asks the layers for the demand still unmet; drier layers give less next time.
  float R = D;
  for (int pass = 0; pass < FParams.transp_loops; ++pass) {
    for (int L = 1; L <= FLmx_Wr; ++L) {
      const float g = fn_TranspFactor(L) * v.fWr_L[L] * R;
      if (dz[L] > 0.0f) FEnv.th[L] -= g / dz[L];
      v.TranspL[L] += g;
      v.TotalTransp += g;
    }
    R = D - v.TotalTransp;
  }

  v.TotalTransp = 0.0f;
  for (int L = 1; L <= FLmx_Wr; ++L) {
    v.TranspL[L] = std::min(v.TranspL[L], A0[L]);
    v.TotalTransp += v.TranspL[L];
  }
  v.GLF_water = D > 0.0f ? std::min(1.0f, v.TotalTransp / D) : 1.0f;
}

// Potential uptake of chemical species cs from layer L of patch p: proportional to the
// concentration and to the roots in the layer (seedlings use the minimum root mass).
float TEvPlant::fn_NuUptake(int p, int cs, int L) const {
  const float r = std::max(FVars.Wroot[elC], FParams.Wr_0_annual) * FVars.fWr_L[L];
  return FParams.lam_nu[cs] * FEnv.Inorg_ppm[p][cs][L] * r;
}

void TEvPlant::CalcNuUptake() {
  const TPlantParams& par = FParams;
  TPlantVars& v = FVars;
  v.Nu_up = TCSPatchLayerArrayS{};
  v.RNup = v.RNfix = v.Nfix = 0.0f;

  // Nitrogen the day's growth needs at maximum concentrations; a legume fixes at least its
  // minimum share of it.
  float Dn = (par.fNu_leaf_mx[elN] * Frho_leaf + par.fNu_sheath_mx[elN] * (1.0f - Frho_leaf)) * v.dWsh[elC] +
             par.fNu_root_mx[elN] * v.dWr[elC];
  const float fixMin = FLegume ? par.al_Nfix * Dn : 0.0f;
  Dn -= fixMin;

  if (v.dWsh[elC] < kTiny) {
    // No shoot growth: nothing taken up, fixed or withdrawn from senescing tissue.
    Fnu_remob_leaf = Fnu_remob_sheath = Fnu_remob_root = TElArrayS{};
    FNu_avail = TElArrayS{};
    v.Nu_up_tot = TCSArrayS{};
    v.GLF_Nu[elN] = 1.0f;
    return;
  }
  v.Nfix = fixMin;

  const bool patches = FVDOptions.IncludePatches;
  const int pLast = patches ? 2 : 1;
  const float weight[kNoPatchClasses] = {0.0f, patches ? 1.0f - FEnv.fa_patch : 1.0f,
                                         patches ? FEnv.fa_patch : 0.0f};
  const int layers = std::clamp(FSoilParams.NoSoilLayers, 0, kMaxLayers);

  float U[kNoPatchClasses][kNoElements] = {};
  for (int L = 1; L <= layers; ++L)
    for (int cs = 0; cs < kNoChemSpecies; ++cs) {
      if (!FVDOptions.ElActive[kSpeciesElement[cs]]) continue;
      for (int p = 1; p <= pLast; ++p) {
        const float u = std::min(fn_NuUptake(p, cs, L), FEnv.WInorg[p][cs][L] * FCanopyParams.fWrcL[L]);
        v.Nu_up[p][cs][L] = std::max(0.0f, u);
        U[p][kSpeciesElement[cs]] += v.Nu_up[p][cs][L];
      }
    }

  // Nitrogen beyond the demand is not taken: each patch's uptake and remobilisation are
  // scaled to the demand, and remobilisation withdraws only what is needed.
  const float remobN = Fnu_remob_leaf[elN] + Fnu_remob_sheath[elN] + Fnu_remob_root[elN];
  float r[kNoPatchClasses] = {1.0f, 1.0f, 1.0f};
  float S = 0.0f;
  for (int p = 1; p <= pLast; ++p) {
    const float A = U[p][elN] + remobN;
    r[p] = A <= Dn || A <= kTiny ? 1.0f : Dn / A;
    S += weight[p] * r[p];
  }
  Fnu_remob_leaf[elN] *= S;
  Fnu_remob_sheath[elN] *= S;
  Fnu_remob_root[elN] *= S;

  for (int L = 1; L <= layers; ++L)
    for (int cs = 0; cs < kNoChemSpecies; ++cs) {
      if (!FVDOptions.ElActive[kSpeciesElement[cs]]) continue;
      for (int p = 1; p <= pLast; ++p) {
        if (cs == csNO3 || cs == csNH4) v.Nu_up[p][cs][L] *= r[p];
        v.Nu_up[0][cs][L] += weight[p] * v.Nu_up[p][cs][L];
      }
    }

  v.Nu_up_tot = TCSArrayS{};
  FNu_avail = TElArrayS{};
  for (int cs = 0; cs < kNoChemSpecies; ++cs) {
    const TElement el = kSpeciesElement[cs];
    if (!FVDOptions.ElActive[el]) continue;
    for (int L = 1; L <= layers; ++L) v.Nu_up_tot[cs] += v.Nu_up[0][cs][L];
    FNu_avail[el] += v.Nu_up_tot[cs];
    // Each element receives its remobilised amount once (nitrogen with ammonium).
    if (cs != csNO3) FNu_avail[el] += Fnu_remob_leaf[el] + Fnu_remob_sheath[el] + Fnu_remob_root[el];
  }
  v.RNup = par.Nup_resp_coeff * v.Nu_up_tot[csNO3];
  v.GLF_Nu[elN] = Dn <= 0.0f ? 1.0f : std::min(1.0f, FNu_avail[elN] / Dn);

  if (FLegume) {
    // Fixation makes up whatever the soil and remobilisation leave unmet.
    if (FNu_avail[elN] < Dn) v.Nfix += Dn - FNu_avail[elN];
    v.RNfix = par.Nfix_resp_coeff * v.Nfix;
    FNu_avail[elN] += v.Nfix;
  }
  v.TotInputs[elN] += v.Nu_up_tot[csNO3] + v.Nu_up_tot[csNH4] + v.Nfix;
}

}  // namespace veldra
