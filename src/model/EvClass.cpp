/*
 * Shared component base: defaults, copying, and the soil profile's derived geometry. SetSoilParams
 * turns layer thicknesses into depths, spreads horizon values onto layers and sets the active
 * layer count; the depth lookups read dz and NoSoilLayers as last stored.
 */
#include "model/EvClass.hpp"

#include <algorithm>

#include "model/EvDates.hpp"

namespace veldra {

const std::string& NameOfType(const std::vector<std::string>& names, int type) {
  // Static, so an out-of-range type still returns a valid reference.
  static const std::string kNone;
  return type >= 0 && type < static_cast<int>(names.size()) ? names[static_cast<size_t>(type)] : kNone;
}

void SetNameOfType(std::vector<std::string>& names, int type, const std::string& value) {
  if (type >= 0 && type < static_cast<int>(names.size())) names[static_cast<size_t>(type)] = value;
}

void TEvclass::Assign(const TEvclass* source) {
  if (!source) return;
  FToday = source->FToday;
  FResetICs = source->FResetICs;
  FVDOptions = source->FVDOptions;
  FSoilParams = source->FSoilParams;
}

void TEvclass::SetDefs() {
  FToday = EncodeDate(2000, 1, 1);
  FResetICs = 0;
  FVDOptions = TVDOptions{};
  TSoilParams& sp = FSoilParams;
  sp = TSoilParams{};
  for (int i = 1; i <= kMaxLayers; ++i) sp.dz[i] = i <= 4 ? 0.05f : 0.1f;
  sp.Horizons = 3;
  sp.HorizonDepths = {0.0f, 0.5f, 1.0f, 2.0f};
  // LayerT and LayerB read the dz just set through sp; e.g. LB10[1] = LayerB(0.1) = 2, the layer
  // ending at 10 cm.
  for (int k = 1; k <= 5; ++k) {
    sp.LT10[k] = LayerT(static_cast<float>(k - 1) * 0.1f);
    sp.LB10[k] = LayerB(static_cast<float>(k) * 0.1f);
  }
  for (int h = 1; h <= kMaxHorizons; ++h) {
    sp.H_BD[h] = 1200.0f;
    sp.H_fClay[h] = 0.3f;
  }
  // A copy, since SetSoilParams first overwrites FSoilParams from its argument.
  const TSoilParams value = sp;
  SetSoilParams(value);
}

void TEvclass::SetVDOptions(const TVDOptions& value) { FVDOptions = value; }

void TEvclass::Init() {}

void TEvclass::SetToday(TDateTime value) { FToday = value; }

void TEvclass::SetSoilParams(const TSoilParams& value) {
  TSoilParams& sp = FSoilParams;
  sp = value;
  // The horizon count comes from a parameter file: at least one, at most the three held.
  sp.Horizons = std::clamp(sp.Horizons, 1, kMaxHorizons);
  sp.zt[1] = 0.0f;
  sp.zm[1] = sp.dz[1] / 2.0f;
  sp.zb[1] = sp.dz[1];
  for (int i = 2; i <= kMaxLayers; ++i) {
    sp.zt[i] = sp.zt[i - 1] + sp.dz[i - 1];
    sp.zb[i] = sp.zb[i - 1] + sp.dz[i];
    sp.zm[i] = (sp.zt[i] + sp.zb[i]) / 2.0f;
  }
  sp.NoSoilLayers = kMaxLayers;
  sp.SoilDepth = sp.zb[kMaxLayers];
  // After the depth loop, because spreading compares zb, and before ppm2kgm2, which needs BD.
  HorizonParamsToProfile(sp.H_BD, sp.BD);
  HorizonParamsToProfile(sp.H_fClay, sp.fClay);
  // Scanning upward, the last hit is the shallowest layer reaching the deepest horizon depth:
  // layer 22 for the default 2.0 m. If none reaches it, all layers stay active.
  for (int i = kMaxLayers; i >= 1; --i) {
    if (sp.zb[i] * 1.0001f > sp.HorizonDepths[sp.Horizons]) {
      sp.NoSoilLayers = i;
      sp.SoilDepth = sp.zb[i];
    }
    sp.ppm2kgm2[i] = sp.dz[i] * sp.BD[i] * 1e-6f;
  }
}

int TEvclass::LayerT(float z) const {
  float sum = 0.0f;
  int i = 0;
  while (i < kMaxLayers && sum < z) sum += FSoilParams.dz[++i];
  // The loop stopped once the summed thickness reached z: z = 0 gives layer 1, z = 0.1 gives layer
  // 3.
  return i + 1 > kMaxLayers ? kMaxLayers : i + 1;
}

int TEvclass::LayerB(float z) const {
  float sum = 0.0f;
  int i = 0;
  while (i < kMaxLayers && sum < z) sum += FSoilParams.dz[++i];
  // A depth below the whole grid has no layer: report one past the last.
  return sum < z ? kMaxLayers + 1 : i;
}

int TEvclass::LayerContaining(float z) const {
  return std::clamp(LayerB(z), 1, std::max(FSoilParams.NoSoilLayers, 1));
}

float TEvclass::LayerDepthB(int LB) const {
  float sum = 0.0f;
  for (int i = 1; i <= LB && i <= kMaxLayers; ++i) sum += FSoilParams.dz[i];
  return sum;
}

float TEvclass::LayerDepthT(int LT) const { return LT < 2 ? 0.0f : LayerDepthB(LT - 1); }

void TEvclass::HorizonParamsToProfile(const THorizonArrayS& HorizonParams,
                                      TLayerArrayS& ProfileParams) const {
  const TSoilParams& sp = FSoilParams;
  ProfileParams.fill(0.0f);
  int h = 1;
  for (int j = 1; j <= kMaxLayers; ++j) {
    // A layer moves on a horizon once its bottom passes the current horizon's depth (0.9999 keeps
    // an equal bottom above), never past the last; by default layers 1-7 take horizon 1.
    if (sp.zb[j] * 0.9999f > sp.HorizonDepths[h] && h < sp.Horizons) ++h;
    ProfileParams[j] = HorizonParams[h];
  }
}

}  // namespace veldra
