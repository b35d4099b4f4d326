// Canopy gross photosynthesis: the leaf model integrated over the canopy layers a species
// occupies, sunlit and shaded leaves separately, over the hours of sunshine and of diffuse
// light of the day.

#include <algorithm>
#include <cmath>

#include "model/EvMath.hpp"
#include "model/EvPlant.hpp"

namespace veldra {

// The day's leaf N: the live leaf's own N:C when nitrogen is simulated, else the optimum; a
// ratio above the species' maximum falls back to the optimum.
void TEvPlant::SetDayLeafN() {
  const float opt = FParams.fNu_leaf_opt[elN];
  float fN = opt;
  if (NutrientsSimulated() && FVars.Wleaf_live[elC] > kTiny)
    fN = FVars.Wleaf_live[elN] / FVars.Wleaf_live[elC];
  FPleaf.SetfN(fN);
  if (FPleaf.fN() > FParams.fNu_leaf_mx[elN]) FPleaf.SetfN(opt);
}

// A species in a mixed canopy: the paddock has given the sunlit fraction and the diffuse
// light of every canopy layer, and this species' layers and their thickness. Each layer's
// photosynthesis is worked out first, in a loop free of dependences between layers that the
// compiler vectorises (with the options the model library is compiled with), and the
// layers are then summed top down.
float TEvPlant::CalcPgCanopyMix() {
  SetDayLeafN();
  const TPleaf& leaf = FPleaf;
  const float k = FParams.k_light;
  const float DL = FEnv.DayLength;
  const float SS = std::clamp(FEnv.SunSecs, 0.0f, DL);
  const float Js = FEnv.JsPPF;
  const float dL = FdL;
  const int first = std::max(FLCanopyStart, 1);
  const int last = std::min(FLCanopyEnd, kMaxCanopyLayers);
  TCanopyLayerArrayS layer;
  for (int i = first; i <= last; ++i) {
    const float Jd = FCanopyLight.Jd[i];
    const float phi = FCanopyLight.phi_s[i];
    const float sun = leaf.Pg((Js + Jd) * k);
    const float shade = leaf.Pg(Jd * k);
    layer[i] = dL * (SS * (phi * sun + (1.0f - phi) * shade) + (DL - SS) * shade);
  }
  float sum = 0.0f;
  for (int i = first; i <= last; ++i) sum += layer[i];
  return sum * FVars.GLF_water;
}

// A species alone: its own layers of 0.1 leaf area index (at least its minimum leaf area),
// light falling off exponentially through them.
float TEvPlant::CalcPgCanopyMono() {
  SetDayLeafN();
  const float k = FParams.k_light;
  const float DL = FEnv.DayLength;
  const float SS = std::clamp(FEnv.SunSecs, 0.0f, DL);
  const float L = std::max(FParams.LAI_mn, FVars.LAI_live);
  const int n =
      static_cast<int>(std::clamp(std::nearbyint(L / 0.1f), 1.0f, static_cast<float>(kMaxCanopyLayers)));
  FLCanopyStart = 1;
  FLCanopyEnd = n;
  FdL = n < 2 ? L : L / static_cast<float>(n - 1);
  float x = 0.0f;
  float sum = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const float e = std::exp(-k * x);
    const float sun = FPleaf.Pg((e * FEnv.JdPPF + FEnv.JsPPF) * k);
    const float shade = FPleaf.Pg(e * k * FEnv.JdPPF);
    x += FdL;
    const float f = std::exp(-k * x);
    sum += FdL * (SS * (f * sun + (1.0f - f) * shade) + (DL - SS) * shade);
  }
  return sum * FVars.GLF_water;
}

}  // namespace veldra
