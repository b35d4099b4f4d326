/*
 * Defines the soil water editor. A static table binds each horizon, initial-water and surface
 * parameter to either the soil part S or the water part P of a TWaterEdit. ReadWorking and
 * WriteWorking move values between that record and the working TEvwater FWater. Every set that is
 * loaded or created passes through Adopt, which copies it and clears IncludeNutrient in the copy's
 * options. DrawGraphs plots the layer water limits and the starting water content against depth,
 * using a copy of FWater.
 */
#include "ui/editors/FrmWater.hpp"

#include "files/EvSimFileHandling.hpp"
#include "graphs/EvGraph2.hpp"
#include "messages/Messages.hpp"
#include "ui/editors/EditorGraphs.hpp"

namespace veldra::ui {

namespace {

using Def = TParamDef<TWaterEdit>;

// S_ points into the soil parameters and P_ into the water parameters; H_ROWS takes one of them as
// src. H_ROWS binds only horizon entries 1 to 3, with keys such as H_BD_2.
#define S_(field) [](TWaterEdit& r) -> TParamRef { return &r.S.field; }
#define P_(field) [](TWaterEdit& r) -> TParamRef { return &r.P.field; }
// One row per horizon of a horizon array.
#define H_ROWS(src, field, label, unit, scale, mn, mx, inc)                                                 \
  Def{"Soil horizons", #field "_1", label "|Horizon 1", unit, scale, mn, mx, inc, src(field[1])},           \
      Def{"Soil horizons", #field "_2", label "|Horizon 2", unit, scale, mn, mx, inc, src(field[2])}, Def { \
    "Soil horizons", #field "_3", label "|Horizon 3", unit, scale, mn, mx, inc, src(field[3])               \
  }

// Shown: depths in cm, water contents in % by volume, conductivity in cm/day, bulk density in
// g/cm3, water held in mm, litter in t DM/ha.
const std::vector<Def>& WaterTable() {
  // The scale of 100 on the depth and water rows matches DrawGraphs, which also multiplies depths
  // in metres and water fractions by 100.
  static const std::vector<Def> table = {
      H_ROWS(S_, HorizonDepths, "Bottom depth", "cm", 100, 0, 320, 5),
      H_ROWS(S_, H_BD, "Bulk density", "g/cm3", 0.001f, 0.5f, 2.5f, 0.01f),
      H_ROWS(S_, H_fClay, "Clay", "fraction", 1, 0, 1, 0.01f),
      H_ROWS(P_, H_th_w, "Wilting point", "%v", 100, 0, 100, 0.5f),
      H_ROWS(P_, H_th_fc, "Field capacity", "%v", 100, 0, 100, 0.5f),
      H_ROWS(P_, H_th_sat, "Saturation", "%v", 100, 0, 100, 0.5f),
      H_ROWS(P_, H_Ksat, "Saturated conductivity", "cm/day", 100, 0, 10000, 0.1f),
      {"Initial water", "th_top", "Water content at the surface", "%v", 100, 0, 100, 0.5f, P_(th_top)},
      {"Initial water", "th_base", "Water content at depth", "%v", 100, 0, 100, 0.5f, P_(th_base)},
      {"Initial water", "th_zh", "Depth half-way between the two", "cm", 100, 0, 320, 5, P_(th_zh)},
      {"Initial water", "th_q", "Shape of the change with depth", "", 1, 0, 50, 0.5f, P_(th_q)},
      {"Surface and drainage", "q_fc", "Drainage at field capacity", "mm/day", 1000, 0, 100, 0.01f, P_(q_fc)},
      {"Surface and drainage", "zh_evap", "Depth of half the soil evaporation", "cm", 100, 0, 100, 0.5f,
       P_(zh_evap)},
      {"Surface and drainage", "m_surface_bare", "Water ponded on bare soil before runoff", "mm", 1000, 0,
       200, 0.5f, P_(m_surface_bare)},
      {"Surface and drainage", "m_LAI_mx", "Water held by the canopy per unit leaf area", "mm", 1000, 0, 20,
       0.05f, P_(m_LAI_mx)},
      {"Surface and drainage", "m_Litter_mx", "Water held by the litter at most", "mm", 1000, 0, 200, 0.5f,
       P_(m_litter_mx)},
      {"Surface and drainage", "Wlitter_evap_h", "Litter for half the litter evaporation", "t DM/ha",
       22.2222222f, 0, 50, 0.1f, P_(Wlitter_evap_h)},
      {"Surface and drainage", "drip_rate", "Drip from canopy and litter", "per hour", 1, 0, 1, 0.01f,
       P_(drip_rate)},
      {"Surface and drainage", "runoff_lam_0", "Runoff rate coefficient, bare ground", "", 1, 0, 100, 0.1f,
       P_(runoff_lam_0)},
      {"Surface and drainage", "runoff_lam_mx", "Runoff rate coefficient, full cover", "", 1, 0, 100, 0.1f,
       P_(runoff_lam_mx)},
      {"Surface and drainage", "inclination", "Slope", "m/m", 1, 0, 1, 0.005f, P_(inclination)},
      {"Surface and drainage", "LatFlowLength", "Length of lateral flow", "m", 1, 0, 10000, 5,
       P_(LatFlowLength)},
      {"Surface and drainage", "disp_coeff", "Dispersion of dissolved nitrogen", "", 1, 0, 10, 0.05f,
       P_(disp_coeff)},
  };
  return table;
}

#undef S_
#undef P_
#undef H_ROWS

}  // namespace

TFrmWater::TFrmWater(TVDFrmOptions& options, QWidget* parent)
    : TFrmParamEditor(options, TLibraryKind::Water, parent) {
  setObjectName("FrmWater");
  setWindowTitle("Soil water parameters");
  AddParamPages(BindFields(WaterTable(), FEdit));
  // Kept as a member, so DrawGraphs draws on it without a lookup by name.
  FProfile = NewResponseGraph("grProfile", "Soil water profile", "Depth, cm", "Water content, %v");
  AddPage("Profile", GraphPage({FProfile}));
  AddComparePage();
  Open();
}

// Each new FWater passes through here, so the cleared IncludeNutrient applies to every loaded or
// created set.
void TFrmWater::Adopt(const TEvwater& source) {
  FWater.Assign(&source);
  TVDOptions options = FWater.VDOptions();
  options.IncludeNutrient = false;
  FWater.SetVDOptions(options);
}

// Built-in soils 1 to 4 ("*Light" to "*Duplex"); "System" is the starting point of new sets.
int TFrmWater::SystemSetCount() const { return static_cast<int>(FWater.Names().size()) - 1; }
// Position 0 reads Names()[1], matching the index + 1 set number in LoadSystemSet.
std::string TFrmWater::SystemSetName(int index) const {
  return FWater.Names()[static_cast<size_t>(index) + 1];
}

// The temporary is copied by Adopt before it is destroyed.
void TFrmWater::LoadSystemSet(int index) { Adopt(TEvwater(index + 1)); }

bool TFrmWater::LoadSetFile(const std::string& file, TFileProps& props) {
  // Read into a user set, so that the file's name never lands on a built-in soil's entry.
  TEvwater loaded(0);
  // On failure FWater is left unchanged.
  if (!LoadWaterFile(file, ModuleName(), props, loaded)) return false;
  Adopt(loaded);
  return true;
}

bool TFrmWater::SaveSetFile(const std::string& file, const TFileProps& props, std::string* error) {
  return SaveWaterFile(file, props, FWater, error);
}

// The soil parameters are set before the water parameters, so the copied water parameters,
// including saturation, overwrite any saturation that the soil change recomputes.
void TFrmWater::MakeUserSet(const std::string& name) {
  TEvwater user(0);
  user.SetSoilParams(FWater.SoilParams());
  user.SetParams(FWater.Params());
  user.SetName(name);
  Adopt(user);
}

void TFrmWater::ReadWorking() {
  FEdit.S = FWater.SoilParams();
  FEdit.P = FWater.Params();
}

void TFrmWater::WriteWorking() {
  // Only a changed profile is applied, so editing water rows alone keeps the user's saturation
  // values.
  if (!(FEdit.S == FWater.SoilParams())) {
    // A new profile recomputes saturation from bulk density; that value is the one kept.
    FWater.SetSoilParams(FEdit.S);
    // Taking the recomputed saturation into FEdit keeps the next line from writing the old values
    // back; saturation edits made in the same round as a profile change are lost.
    FEdit.P.H_th_sat = FWater.Params().H_th_sat;
  }
  FWater.SetParams(FEdit.P);
}

// Works on a copy, so setting the initial conditions here does not change FWater.
void TFrmWater::DrawGraphs() {
  TEvwater probe;
  probe.Assign(&FWater);
  probe.SetResetICs(0);
  probe.InitSWC();
  const TWaterParams& p = probe.Params();
  const TEvwater& w = probe;
  // Builds a step function of depth. For example, 25 cm becomes 0.25 m, the value is taken from
  // the layer that contains that depth, and it is multiplied by 100 to give %v.
  auto layerValue = [&w](const TLayerArrayS& values) {
    return [&w, &values](float depthCm) {
      return 100.0f * values[static_cast<size_t>(w.LayerContaining(depthCm / 100.0f))];
    };
  };
  // SoilDepth is in metres; the axis is in cm.
  const float depth = 100.0f * w.SoilParams().SoilDepth;
  DrawResponse(*FProfile, {0.0f, depth, 100},
               {{"Wilting point", layerValue(p.th_w)},
                {"Field capacity", layerValue(p.th_fc)},
                {"Saturation", layerValue(p.th_sat)},
                {"Initial water", layerValue(w.Vars().th)}});
}

// Message text for deleting a water set.
std::string_view TFrmWater::DeleteQuestionTail() const { return msg::kDeleteWaterSetTail; }

std::string_view TFrmWater::LoadError() const { return msg::kErrorOpeningWaterFile; }

// File filter for importing water sets.
std::string_view TFrmWater::ImportFilter() const { return msg::kWaterFilter; }

}  // namespace veldra::ui
