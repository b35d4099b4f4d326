// Material taken off a species: cutting to a residual, grazing, and the harvest of a crop.
// Every removal is booked as an output of the plant, so its daily balance still closes.

#include <algorithm>

#include "model/EvMath.hpp"
#include "model/EvPlant.hpp"

namespace veldra {

namespace {

// Removes the fraction f (at most all) of every category of one element's tissue; returns
// the amount removed.
float RemoveFraction(std::array<float, kLeafCategories + 1>& W, float f) {
  const float frac = std::clamp(f, 0.0f, 1.0f);
  float removed = 0.0f;
  for (int c = 1; c <= kLeafCategories; ++c) {
    const float r = frac * W[c];
    W[c] -= r;
    removed += r;
  }
  return removed;
}

}  // namespace

// Any cut takes all the grain, and cuts leaf and sheath down to the residual. Pro rata every
// category loses the same fraction; otherwise leaf goes first, the more so the more of the
// leaf and sheath is leaf. The grain is part of the shoot, so it is taken once: the leaf and
// sheath left are exactly the residual whenever they held at least that much.
void TEvPlant::Cut(TElArrayS& result, float residual) {
  result = TElArrayS{};
  TPlantVars& v = FVars;
  const float W = v.Wshoot[elC];
  if (!(residual <= W && W >= kTiny)) return;

  const float L = v.Wleaf[elC];
  const float S = v.Wsheath[elC];
  const float Wcut = L + S;
  const float R = std::max(0.0f, Wcut - std::max(residual, 0.0f));
  float fLeaf = 0.0f, fSheath = 0.0f;
  if (Wcut > kTiny) {
    if (FParams.CutProRata) {
      fLeaf = fSheath = R / Wcut;
    } else {
      const float A = std::min(L, (1.0f - (1.0f - L / Wcut) * R / Wcut) * R);
      fLeaf = L > kTiny ? A / L : 0.0f;
      fSheath = S > kTiny ? (R - A) / S : 0.0f;
    }
  }

  const int last = NutrientsSimulated() ? elN : elC;
  for (int e = elC; e <= last; ++e) {
    result[e] = RemoveFraction(v.Wleaf_ar[e], fLeaf) + RemoveFraction(v.Wsheath_ar[e], fSheath) + v.Wgrain[e];
    v.Wgrain[e] = 0.0f;
    v.TotOutputs[e] += result[e];
  }
  CalcTotals();
}

// Removes what the animals ate: live tissue from the three live categories in proportion to
// their mass, dead from the dead category. Intake beyond what a pool holds empties it, a
// negative intake removes nothing, and only what was actually removed is booked.
void TEvPlant::Graze(const TPlantGraze& PlantGraze) {
  TPlantVars& v = FVars;
  const int last = NutrientsSimulated() ? elN : elC;
  for (int e = elC; e <= last; ++e) {
    auto grazeLive = [&](std::array<float, kLeafCategories + 1>& W, float live, float intake) {
      float removed = 0.0f;
      if (live <= 0.0f || intake <= 0.0f) return removed;
      for (int c = 1; c < kLeafCategories; ++c) {
        const float r = std::min(W[c], intake * W[c] / live);
        W[c] -= r;
        removed += r;
      }
      return removed;
    };
    auto grazeDead = [](std::array<float, kLeafCategories + 1>& W, float intake) {
      const float r = std::clamp(intake, 0.0f, W[kLeafCategories]);
      W[kLeafCategories] -= r;
      return r;
    };
    const float removed = grazeLive(v.Wleaf_ar[e], v.Wleaf_live[e], PlantGraze.Intake_live_leaf[e]) +
                          grazeLive(v.Wsheath_ar[e], v.Wsheath_live[e], PlantGraze.Intake_live_sheath[e]) +
                          grazeDead(v.Wleaf_ar[e], PlantGraze.Intake_dead_leaf[e]) +
                          grazeDead(v.Wsheath_ar[e], PlantGraze.Intake_dead_sheath[e]);
    v.TotOutputs[e] += removed;
  }
  CalcTotals();
}

void TEvPlant::DoHarvest(TPlantCropYieldVars& result, float residual) {
  result = TPlantCropYieldVars{};
  TPlantVars& v = FVars;
  result.Wgrain = v.Wgrain;
  result.HI =
      (FCropKind == 0 || FCropKind == 1) && v.Wshoot[elC] > kTiny ? v.Wgrain[elC] / v.Wshoot[elC] : 0.0f;
  v.Wgrain = TElArrayS{};
  CalcTotals();
  Cut(result.Wplant, residual);
  v.TotOutputs[elC] += result.Wgrain[elC];
  if (NutrientsSimulated()) v.TotOutputs[elN] += result.Wgrain[elN];
  FPhase = 0;
  ReSetCropTsumCountParams();
}

}  // namespace veldra
