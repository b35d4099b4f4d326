/*
 * Defines the soil organic matter and nutrient editor. Its parameter table uses macros that expand
 * pool, element and chemical-species arrays into one row per entry, and the class supplies the
 * shared editor's hooks for built-in sets, set files and user sets. Built-in sets are listed from
 * the working object's type names, skipping entry 0. The carbon, mineral and temperature graphs
 * read the working set directly, while the water graph works on a copy whose environment it
 * changes at each point.
 */
#include "ui/editors/FrmNutrient.hpp"

#include "files/EvSimFileHandling.hpp"
#include "graphs/EvGraph2.hpp"
#include "messages/Messages.hpp"
#include "ui/editors/EditorGraphs.hpp"

namespace veldra::ui {

namespace {

using Def = TParamDef<TNuParams>;

// Works as the animal table's accessor does: the lambda gives the member's address in the record
// it is handed. The argument can also be an array element such as field[Fast].
#define P_(field) [](TNuParams& r) -> TParamRef { return &r.field; }
// The fast, slow and inert pool entries of a pool array.
#define POOL_ROWS(page, field, label, unit, scale, mx, inc)                                     \
  Def{page, #field "_Fast", label "|Fast", unit, scale, 0, mx, inc, P_(field[Fast])},           \
      Def{page, #field "_Slow", label "|Slow", unit, scale, 0, mx, inc, P_(field[Slow])}, Def { \
    page, #field "_Inert", label "|Inert", unit, scale, 0, mx, inc, P_(field[Inert])            \
  }
// The N, P and S entries of an element array (ratios to C), under a key.
#define EL_ROWS_K(page, key, field, label)                                           \
  Def{page, key "_N", label "|N:C", "", 1, 0, 1, 0.001f, P_(field[elN])},            \
      Def{page, key "_P", label "|P:C", "", 1, 0, 1, 0.0001f, P_(field[elP])}, Def { \
    page, key "_S", label "|S:C", "", 1, 0, 1, 0.0001f, P_(field[elS])               \
  }
// Uses the field's own spelling as the key, so EL_ROWS(page, fNuBM, ...) gives keys fNuBM_N,
// fNuBM_P and fNuBM_S. EL_ROWS_K takes an explicit key for array elements such as fNuOrg_0[Fast],
// whose spelling has brackets; it gives keys such as fNuOrg_0_Fast_N.
#define EL_ROWS(page, field, label) EL_ROWS_K(page, #field, field, label)
// The entries of a chemical-species array.
#define CS_ROWS(page, field, label, unit, scale, mx, inc)                                           \
  Def{page, #field "_NO3", label "|Nitrate", unit, scale, 0, mx, inc, P_(field[csNO3])},            \
      Def{page, #field "_NH4", label "|Ammonium", unit, scale, 0, mx, inc, P_(field[csNH4])},       \
      Def{page, #field "_PO4", label "|Phosphate", unit, scale, 0, mx, inc, P_(field[csPO4])},      \
      Def{page, #field "_SO4", label "|Sulphate", unit, scale, 0, mx, inc, P_(field[csSO4])}, Def { \
    page, #field "_K", label "|Potassium", unit, scale, 0, mx, inc, P_(field[csK])                  \
  }

// Each row, whether written out or produced by a macro, holds the page name, key, label, unit,
// scale, lowest and highest value, step and field. POOL_ROWS writes three rows keyed _Fast, _Slow
// and _Inert, and CS_ROWS writes five keyed _NO3, _NH4, _PO4, _SO4 and _K. Each macro row is
// labelled with the shared label, a bar and the part, and starts at 0. Only Temp_mn can go below
// zero, down to -20. The table is built on the first call.
const std::vector<Def>& NutrientTable() {
  static const std::vector<Def> table = {
      {"Litter and dung", "WLitter_0", "Initial surface litter", "t DM/ha", 22.2222222f, 0, 100, 0.1f,
       P_(WLitter_0)},
      EL_ROWS("Litter and dung", fNuLitter_0, "Initial litter"),
      {"Litter and dung", "WDung_0", "Initial dung", "t DM/ha", 22.2222222f, 0, 100, 0.1f, P_(WDung_0)},
      EL_ROWS("Litter and dung", fNuDung_0, "Initial dung"),
      {"Litter and dung", "kLitter_ref", "Litter decay rate", "per day", 1, 0, 1, 0.001f, P_(kLitter_ref)},
      {"Litter and dung", "kDung", "Dung decay rate", "per day", 1, 0, 1, 0.001f, P_(kDung)},
      {"Litter and dung", "digLitter_ref", "Digestibility of litter", "", 1, 0, 1, 0.01f, P_(digLitter_ref)},
      {"Litter and dung", "kLitter2soil", "Litter moved into the soil", "per day", 1, 0, 1, 0.001f,
       P_(kLitter2soil)},
      {"Litter and dung", "kDung2soil", "Dung moved into the soil", "per day", 1, 0, 1, 0.001f,
       P_(kDung2soil)},
      {"Litter and dung", "dUrine2soil", "Depth urine reaches", "cm", 100, 0, 100, 1, P_(dUrine2soil)},
      {"Litter and dung", "Y_Litter", "Efficiency of litter decay", "", 1, 0, 1, 0.01f, P_(Y_Litter)},
      {"Litter and dung", "Y_Dung", "Efficiency of dung decay", "", 1, 0, 1, 0.01f, P_(Y_Dung)},
      POOL_ROWS("Organic matter profile", Cppm0_0, "Carbon at the surface", "ppm", 1, 200000, 100),
      POOL_ROWS("Organic matter profile", Cppm0_b, "Carbon at depth", "ppm", 1, 200000, 100),
      POOL_ROWS("Organic matter profile", Cppm0_zh, "Depth of half the decline", "cm", 100, 320, 1),
      POOL_ROWS("Organic matter profile", Cppm0_q, "Shape of the decline", "", 1, 50, 0.1f),
      EL_ROWS_K("Organic matter composition", "fNuOrg_0_Fast", fNuOrg_0[Fast], "Fast pool"),
      EL_ROWS_K("Organic matter composition", "fNuOrg_0_Slow", fNuOrg_0[Slow], "Slow pool"),
      EL_ROWS_K("Organic matter composition", "fNuOrg_0_Inert", fNuOrg_0[Inert], "Inert pool"),
      EL_ROWS("Organic matter composition", fNuBM, "Microbial biomass"),
      {"Decomposition", "kFS", "Fast to slow pool at 30 % clay", "per day", 1, 0, 1, 0.00001f, P_(kFS)},
      {"Decomposition", "kF_ref", "Fast pool decay rate", "per day", 1, 0, 1, 0.0001f, P_(kF_ref)},
      {"Decomposition", "kS_ref", "Slow pool decay rate", "per day", 1, 0, 1, 0.00001f, P_(kS_ref)},
      {"Decomposition", "Y_BM", "Efficiency of microbial growth", "", 1, 0, 1, 0.01f, P_(Y_BM)},
      {"Decomposition", "Y_fast_ref", "Efficiency of fast pool decay", "", 1, 0, 1, 0.01f, P_(Y_fast_ref)},
      {"Decomposition", "Y_slow", "Efficiency of slow pool decay", "", 1, 0, 1, 0.01f, P_(Y_slow)},
      {"Decomposition", "Temp_mn", "Minimum temperature for decomposition", "C", 1, -20, 40, 0.5f,
       P_(Temp_mn)},
      {"Decomposition", "Temp_opt", "Optimum temperature for decomposition", "C", 1, 0, 60, 0.5f,
       P_(Temp_opt)},
      {"Decomposition", "Temp_q", "Curvature of the temperature response", "", 1, 0, 20, 0.1f, P_(Temp_q)},
      {"Decomposition", "th_sat_coeff", "Relative decomposition at saturation", "", 1, 0, 1, 0.01f,
       P_(th_sat_coeff)},
      {"Decomposition", "th_q", "Curvature of the water response", "", 1, 0, 20, 0.1f, P_(th_q)},
      CS_ROWS("Mineral nutrients", Nu_top, "Initial concentration at the surface", "ppm", 1, 10000, 1),
      CS_ROWS("Mineral nutrients", Nu_zh, "Depth of half the surface concentration", "cm", 100, 320, 1),
      CS_ROWS("Mineral nutrients", Nu_q, "Shape of the decline", "", 1, 50, 0.1f),
      CS_ROWS("Mineral nutrients", Nu_b, "Concentration of the deep bulge", "ppm", 1, 10000, 1),
      CS_ROWS("Mineral nutrients", Nu_d, "Depth of the deep bulge", "cm", 100, 320, 1),
      CS_ROWS("Mineral nutrients", Nu_sig, "Spread of the deep bulge", "cm", 100, 320, 1),
      CS_ROWS("Mineral nutrients", NuAd_mx, "Adsorption maximum", "mg/kg", 1, 100000, 1),
      CS_ROWS("Mineral nutrients", NuAd_al, "Adsorption coefficient", "", 1, 100000, 1),
      {"Mineral nutrients", "SoilTestDepth", "Soil test depth", "cm", 100, 0, 320, 1, P_(SoilTestDepth)},
      {"Mineral nutrients", "Atm_N_input_coeff", "Nitrogen in rain", "kg N/ha per mm", 10000, 0, 1, 0.001f,
       P_(Atm_N_input_coeff)},
      {"Nitrogen losses", "vMx_Nitr", "Maximum nitrification rate", "ppm/day", 1, 0, 1000, 0.1f,
       P_(vMx_Nitr)},
      {"Nitrogen losses", "K_Nitr", "Ammonium for half the maximum nitrification", "ppm", 1, 0, 10000, 1,
       P_(K_Nitr)},
      {"Nitrogen losses", "vMx_DeNitr", "Maximum denitrification rate", "ppm/day", 1, 0, 1000, 0.01f,
       P_(vMx_DeNitr)},
      {"Nitrogen losses", "K_DeNitr", "Nitrate for half the maximum denitrification", "ppm", 1, 0, 10000, 1,
       P_(K_DeNitr)},
      {"Nitrogen losses", "q_DeNitr", "Curvature of the denitrification water response", "", 1, 0, 20, 0.1f,
       P_(q_DeNitr)},
      {"Nitrogen losses", "phi_mn_N2O", "Water-filled pores where N2O starts", "fraction", 1, 0, 1, 0.01f,
       P_(phi_mn_N2O)},
      {"Nitrogen losses", "phi_mn_N2", "Water-filled pores where N2 starts", "fraction", 1, 0, 1, 0.01f,
       P_(phi_mn_N2)},
      {"Nitrogen losses", "phi_mx_N2O", "Water-filled pores of the most N2O", "fraction", 1, 0, 1, 0.01f,
       P_(phi_mx_N2O)},
      {"Nitrogen losses", "k_DeNitr_nitrif", "N2O lost in nitrification", "fraction", 1, 0, 1, 0.001f,
       P_(k_DeNitr_nitrif)},
      {"Nitrogen losses", "UreaVolat_frac", "Urea volatilised at most", "fraction", 1, 0, 1, 0.01f,
       P_(UreaVolat_frac)},
      {"Nitrogen losses", "Evap_volat_ref", "Evaporation for reference volatilisation", "mm/day", 1, 0, 50,
       0.1f, P_(Evap_volat_ref)},
      {"Nitrogen losses", "K_volat", "Volatilisation coefficient", "", 1, 0, 1, 0.001f, P_(K_volat)},
      {"Phosphorus", "k_Pab", "Phosphorus sorption rate", "per day", 1, 0, 1, 0.001f, P_(k_Pab)},
      {"Phosphorus", "lam_Pbuffer", "Phosphorus buffer coefficient", "", 1, 0, 10, 0.001f, P_(lam_Pbuffer)},
      {"Phosphorus", "lam_Pbuffer_0", "Initial phosphorus buffer coefficient", "", 1, 0, 10, 0.001f,
       P_(lam_Pbuffer_0)},
      {"Phosphorus", "lam_P", "Phosphorus exchange rate", "per day", 1, 0, 1, 0.001f, P_(lam_p)},
  };
  return table;
}

#undef P_
#undef POOL_ROWS
#undef EL_ROWS
#undef EL_ROWS_K
#undef CS_ROWS

}  // namespace

// FNutrient is default-constructed. The parameter pages, the four graphs on a Responses page and
// the compare page are all added before Open runs.
TFrmNutrient::TFrmNutrient(TVDFrmOptions& options, QWidget* parent)
    : TFrmParamEditor(options, TLibraryKind::Nutrient, parent) {
  setObjectName("FrmNutrient");
  setWindowTitle("Soil organic matter and nutrient parameters");
  AddParamPages(BindFields(NutrientTable(), FEdit));
  // DrawGraphs finds these graphs again by their object names.
  const std::vector<TEvGraph2*> graphs = {
      NewResponseGraph("grPools", "Organic carbon by depth", "Depth, cm", "C, ppm"),
      NewResponseGraph("grMineral", "Initial mineral N by depth", "Depth, cm", "ppm"),
      NewResponseGraph("grTemp", "Decomposition and temperature", "Soil temperature, C", "Relative rate"),
      NewResponseGraph("grWater", "Decomposition and soil water", "Soil water, fraction of field capacity",
                       "Relative rate"),
  };
  AddPage("Responses", GraphPage(graphs));
  AddComparePage();
  Open();
}

// Entry 0 of the type names is not offered, so the list has one entry fewer than Names(). List
// position i shows name i + 1 and loads built-in type i + 1.
int TFrmNutrient::SystemSetCount() const { return static_cast<int>(FNutrient.Names().size()) - 1; }
std::string TFrmNutrient::SystemSetName(int index) const {
  return FNutrient.Names()[static_cast<size_t>(index) + 1];
}

void TFrmNutrient::LoadSystemSet(int index) {
  // A fresh set of built-in type index + 1 is copied over the working one, so position 0 loads
  // type 1.
  const TEvnutrient builtIn(index + 1);
  FNutrient.Assign(&builtIn);
}

bool TFrmNutrient::LoadSetFile(const std::string& file, TFileProps& props) {
  // Read into a user set, so that the file's name never lands on a built-in set's entry.
  TEvnutrient loaded(0);
  if (!LoadNutrientFile(file, ModuleName(), props, loaded)) return false;
  // The loaded set is copied over the working one only when the read succeeds, so a failed read
  // keeps the set being edited.
  FNutrient.Assign(&loaded);
  return true;
}

bool TFrmNutrient::SaveSetFile(const std::string& file, const TFileProps& props, std::string* error) {
  return SaveNutrientFile(file, props, FNutrient, error);
}

void TFrmNutrient::MakeUserSet(const std::string& name) {
  // A type 0 copy takes the working soil and nutrient parameters under the new name, then becomes
  // the working set.
  TEvnutrient user(0);
  user.SetSoilParams(FNutrient.SoilParams());
  user.SetParams(FNutrient.Params());
  user.SetName(name);
  FNutrient.Assign(&user);
}

void TFrmNutrient::DrawGraphs() {
  const TEvnutrient& n = FNutrient;
  // The model works in metres and the graphs in centimetres. SoilDepth is multiplied by 100 here,
  // and each curve divides its x by 100 before calling the model. For example, a depth of 1.2
  // draws 0 to 120 cm at 101 points.
  const float depth = 100.0f * n.SoilParams().SoilDepth;
  std::vector<TResponseCurve> pools;
  for (const auto& [pool, key] :
       {std::pair{Fast, "Fast"}, std::pair{Slow, "Slow"}, std::pair{Inert, "Inert"}})
    pools.push_back({key, [&n, pool](float cm) { return n.fn_Cppm0(pool, cm / 100.0f); }});
  DrawResponse(*Graph("grPools"), {0.0f, depth, 100}, pools);
  // Of the five species, only nitrate and ammonium are drawn.
  DrawResponse(*Graph("grMineral"), {0.0f, depth, 100},
               {{"Nitrate", [&n](float cm) { return n.fn_InitNuDistn(csNO3, cm / 100.0f); }},
                {"Ammonium", [&n](float cm) { return n.fn_InitNuDistn(csNH4, cm / 100.0f); }}});
  // Covers -5 to 45 C in 50 intervals, one point per degree.
  DrawResponse(*Graph("grTemp"), {-5.0f, 45.0f, 50},
               {{"Temperature", [&n](float T) { return n.fn_temp(T); }}});

  // One layer between wilting point (0.1) and field capacity (0.3), on a copy.
  TEvnutrient probe;
  // The copy takes the environment changes, so the working set's layer data stays as it was.
  probe.Assign(&FNutrient);
  TNuEnv env = probe.Env();
  // Only these three limits of layer 1 are overridden; the rest of the copied environment stays as
  // it was.
  env.thW[1] = 0.1f;
  env.thFC[1] = 0.3f;
  env.thSat[1] = 0.45f;
  // env is captured by value and the lambda is mutable, so every call edits the lambda's own env.
  // It hands env to the probe before fn_water reads layer 1.
  DrawResponse(*Graph("grWater"), {0.0f, 1.0f, 50}, {{"Soil water", [&probe, env](float frac) mutable {
                                                        // x is a fraction of field capacity: 0.5 gives a
                                                        // water content of 0.15, and 1 gives 0.3, the field
                                                        // capacity itself.
                                                        env.th[1] = frac * 0.3f;
                                                        probe.SetEnv(env);
                                                        return probe.fn_water(1);
                                                      }}});
}

// These three texts are returned to the shared editor for nutrient sets: the end of the delete
// question, the load error and the import file filter.
std::string_view TFrmNutrient::DeleteQuestionTail() const { return msg::kDeleteNutrientSetTail; }

std::string_view TFrmNutrient::LoadError() const { return msg::kErrorOpeningNutrientFile; }

std::string_view TFrmNutrient::ImportFilter() const { return msg::kNutrientFilter; }

}  // namespace veldra::ui
