// Light sharing among the species of a paddock. The canopy is cut into layers of 0.1 live
// leaf area index; each species spreads its leaf area evenly over the layers from the top of
// its own height down to the ground, so taller species shade shorter ones. Dead material and
// stems beneath the live canopy take a share of what passes it, and a tree overstorey cuts
// the light above the pasture by its cover.

#include <algorithm>
#include <cmath>

#include "model/EvMath.hpp"
#include "model/EvPaddock.hpp"

namespace veldra {

namespace {

// Phases in which a crop's canopy takes part in light sharing, and in which it keeps its
// minimum leaf area.
bool CropCanopyPhase(int phase) { return phase >= 2 && phase <= 6; }
bool MinimumLeafPhase(int phase) { return phase >= 2 && phase <= 4; }

}  // namespace

void TEvPaddock::CalcLIstuff() {
  TPaddockVars& v = FVars;
  v.LI_live = v.LI_live_frac = v.hsp = TSpArrayS{};
  v.LI_dead = v.LI_sheath = v.LI_tot = v.LI_tot_frac = 0.0f;
  const int n = static_cast<int>(
      std::clamp(std::nearbyint(v.LAI_live[0] / 0.1f), 1.0f, static_cast<float>(kMaxCanopyLayers)));
  if (FCropPdk && (FCurrentCropPlantID == 0 || !CropCanopyPhase(FPlant[FCurrentCropPlantID]->Phase())))
    return;

  std::array<int, kMaxPlantSlots> active{};
  int m = 0;
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps)
    if (ActivePlant(ps)) active[m++] = ps;
  if (m == 0) return;

  // Effective leaf area and height of each species; a young or sparse canopy keeps its
  // species' minimum leaf area, shared out by their present leaf area.
  FLeff = TSpArrayS{};
  for (int j = 0; j < m; ++j) {
    const int ps = active[j];
    const TEvPlant& p = *FPlant[ps];
    const float share = Share(v.LAI_live[ps], v.LAI_live[0]);
    const float Lmin = std::max(share, 1.0f / static_cast<float>(m)) * p.Params().LAI_mn;
    const bool keepsMinimum = p.PlantKind() == 0 || MinimumLeafPhase(p.Phase());
    FLeff[ps] = keepsMinimum ? std::max(v.LAI_live[ps], Lmin) : v.LAI_live[ps];
    v.hsp[ps] = p.fn_ht(FLeff[ps]);
    v.hsp[0] = std::max(v.hsp[0], v.hsp[ps]);
  }

  std::array<int, kMaxPlantSlots + 1> start{};
  TSpArrayS dL{}, kdL{};
  for (int j = 0; j < m; ++j) {
    const int ps = active[j];
    if (v.hsp[0] > 0.0f) {
      const float below = static_cast<float>(n) * (v.hsp[0] - v.hsp[ps]) / v.hsp[0];
      start[ps] = std::min(static_cast<int>(std::nearbyint(below)) + 1, n);
      dL[ps] = FLeff[ps] / static_cast<float>(n - start[ps] + 1);
    } else {
      start[ps] = 1;
    }
    kdL[ps] = FPlant[ps]->Params().k_light * dL[ps];
  }

  const float JsPPF = FPlantEnv.JsPPF, JdPPF = FPlantEnv.JdPPF;
  const float t = TreePresent() ? std::clamp(1.0f - FParams.TreeCover, 0.0f, 1.0f) : 1.0f;
  TCanopyLayerArrayS phi{}, Jd{};
  float Js = JsPPF * t;
  Jd[0] = JdPPF * t;
  for (int i = 1; i <= n; ++i) {
    float kL = 0.0f;
    for (int j = 0; j < m; ++j)
      if (start[active[j]] <= i) kL += kdL[active[j]];
    // A layer absorbs at most all the light reaching it; within that each species takes its
    // share k*dL.
    const float absorbed = std::min(kL, 1.0f);
    const float scale = kL > 0.0f ? absorbed / kL : 0.0f;
    // Sunlit fraction relative to the open sky: under a tree only the gaps are sunlit.
    phi[i] = JsPPF > 0.0f ? Js / JsPPF : 0.0f;
    for (int j = 0; j < m; ++j) {
      const int ps = active[j];
      if (start[ps] <= i) v.LI_live[ps] += (Js + Jd[i - 1]) * kdL[ps] * scale;
    }
    Js *= 1.0f - absorbed;
    Jd[i] = (1.0f - absorbed) * Jd[i - 1];
  }

  const float above = JsPPF + JdPPF;
  for (int j = 0; j < m; ++j) {
    const int ps = active[j];
    v.LI_live_frac[ps] = Share(v.LI_live[ps], above);
    v.LI_live[0] += v.LI_live[ps];
    v.LI_live_frac[0] += v.LI_live_frac[ps];
  }

  const float R = Js + Jd[n];
  const float Rdead = R * std::exp(-FParams.k_dead * (v.LAI_dead[0] + v.LAI_sheath));
  v.LI_dead = R - Rdead;
  v.LI_sheath = (1.0f - std::exp(-FParams.k_dead * v.LAI_sheath)) * Rdead;
  v.LI_tot = v.LI_live[0] + v.LI_dead + v.LI_sheath;
  v.LI_tot_frac = Share(v.LI_tot, above);

  for (int j = 0; j < m; ++j) {
    const int ps = active[j];
    TEvPlant& p = *FPlant[ps];
    p.SetCanopyLight(phi, Jd);
    p.SetCanopyLayers(start[ps], n, dL[ps]);
  }
}

}  // namespace veldra
