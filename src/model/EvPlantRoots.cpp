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
  const float D = FCanopyParams.LI_live_frac * FEnv.PotTransp;

  TLayerArrayS A0{};
  for (int L = 1; L <= FLmx_Wr; ++L)
    A0[L] = std::max(0.0f, (FEnv.th[L] - FWaterParams.thW[L]) * dz[L]) * FCanopyParams.fWrcL[L];

  // Each pass asks the layers for the demand still unmet; drier layers give less next time.
  float R = D;
  float drawn = 0.0f;
  for (int pass = 0; pass < FParams.transp_loops; ++pass) {
    for (int L = 1; L <= FLmx_Wr; ++L) {
      const float g = fn_TranspFactor(L) * v.fWr_L[L] * R;
      if (dz[L] > 0.0f) FEnv.th[L] -= g / dz[L];
      v.TranspL[L] += g;
      drawn += g;
    }
    R = D - drawn;
  }

  float total = 0.0f;
  for (int L = 1; L <= FLmx_Wr; ++L) {
    v.TranspL[L] = std::min(v.TranspL[L], A0[L]);
    total += v.TranspL[L];
  }
  v.TotalTransp = total;
  v.GLF_water = D > 0.0f ? std::min(1.0f, total / D) : 1.0f;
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
  const float weight[kNoPatchClasses] = {0.0f, patches ? 1.0f - FSoilNu.fa_patch : 1.0f,
                                         patches ? FSoilNu.fa_patch : 0.0f};
  const int layers = std::clamp(FSoilParams.NoSoilLayers, 0, kMaxLayers);
  std::array<int, kNoChemSpecies> species{};
  int nSpecies = 0;
  for (int cs = 0; cs < kNoChemSpecies; ++cs)
    if (FVDOptions.ElActive[kSpeciesElement[cs]]) species[nSpecies++] = cs;

  // Potential uptake, proportional to the concentration and to the roots in the layer (seedlings
  // use the minimum root mass), at most the species' share of what the layer holds. The roots
  // and the share are copied out of the plant first: the compiler then sees that the uptake
  // written does not overlap them, and vectorises the loops over layers.
  const float Wr = std::max(v.Wroot[elC], par.Wr_0_annual);
  TLayerArrayS roots, share;
  for (int L = 1; L <= layers; ++L) {
    roots[L] = Wr * v.fWr_L[L];
    share[L] = FCanopyParams.fWrcL[L];
  }
  for (int k = 0; k < nSpecies; ++k) {
    const int cs = species[k];
    const float lam = par.lam_nu[cs];
    for (int p = 1; p <= pLast; ++p) {
      const TLayerArrayS& ppm = FSoilNu.Inorg_ppm[p][cs];
      const TLayerArrayS& W = FSoilNu.WInorg[p][cs];
      TLayerArrayS& up = v.Nu_up[p][cs];
      for (int L = 1; L <= layers; ++L)
        up[L] = std::max(0.0f, std::min(lam * ppm[L] * roots[L], W[L] * share[L]));
    }
  }
  // Each patch's nitrogen uptake, nitrate then ammonium layer by layer.
  float UN[kNoPatchClasses] = {};
  if (FVDOptions.ElActive[elN])
    for (int p = 1; p <= pLast; ++p) {
      float sum = 0.0f;
      for (int L = 1; L <= layers; ++L) {
        sum += v.Nu_up[p][csNO3][L];
        sum += v.Nu_up[p][csNH4][L];
      }
      UN[p] = sum;
    }

  // Nitrogen beyond the demand is not taken: each patch's uptake and remobilisation are
  // scaled to the demand, and remobilisation withdraws only what is needed.
  const float remobN = Fnu_remob_leaf[elN] + Fnu_remob_sheath[elN] + Fnu_remob_root[elN];
  float r[kNoPatchClasses] = {1.0f, 1.0f, 1.0f};
  float S = 0.0f;
  for (int p = 1; p <= pLast; ++p) {
    const float A = UN[p] + remobN;
    r[p] = A <= Dn || A <= kTiny ? 1.0f : Dn / A;
    S += weight[p] * r[p];
  }
  Fnu_remob_leaf[elN] *= S;
  Fnu_remob_sheath[elN] *= S;
  Fnu_remob_root[elN] *= S;

  v.Nu_up_tot = TCSArrayS{};
  FNu_avail = TElArrayS{};
  for (int k = 0; k < nSpecies; ++k) {
    const int cs = species[k];
    const TElement el = kSpeciesElement[cs];
    const bool nitrogen = cs == csNO3 || cs == csNH4;
    TLayerArrayS& mean = v.Nu_up[0][cs];
    for (int p = 1; p <= pLast; ++p) {
      TLayerArrayS& up = v.Nu_up[p][cs];
      const float scale = nitrogen ? r[p] : 1.0f;
      for (int L = 1; L <= layers; ++L) {
        up[L] *= scale;
        mean[L] += weight[p] * up[L];
      }
    }
    float total = 0.0f;
    for (int L = 1; L <= layers; ++L) total += mean[L];
    v.Nu_up_tot[cs] = total;
    FNu_avail[el] += total;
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
