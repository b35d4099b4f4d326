/*
 * Defines the species editor for pasture and crop parameter sets. A static table maps each shown
 * parameter to a page, key, label, unit, scale, range, step and an accessor into a TPlantEdit
 * record. BindFields attaches that table to FEdit for the editor pages, and to a temporary record
 * for the comparison column. ReadWorking copies the working TEvPlant FPlant into FEdit,
 * WriteWorking copies FEdit back, and DrawGraphs redraws the response curves from FPlant or from
 * copies of it. Built-in sets are addressed by list position, which is one less than the set
 * number TEvPlant is built with; files and new user sets use set number 0.
 */
#include "ui/editors/FrmPlant.hpp"

#include <QPushButton>
#include <pugixml.hpp>

#include "files/EvSimFileHandling.hpp"
#include "graphs/EvGraph2.hpp"
#include "messages/Messages.hpp"
#include "ui/editors/EditorGraphs.hpp"

namespace veldra::ui {

namespace {

using Def = TParamDef<TPlantEdit>;

// Shown units: dry matter in t/ha, element concentrations as % of dry matter, specific leaf
// area per kg of dry matter.
constexpr float kTDM = kKgCm2ToTDMha;
// Used by the leaf element rows and the two reference-N rows; the remobilisation rows use 1
// because they have no unit.
constexpr float kPctDM = 45.0f;
// Used only by the sigma_ref row.
constexpr float kPerKgDM = 0.45f;

// P_ points into the species parameters, L_ into the leaf parameters and T_ at the record's own
// type switches. The lambdas capture nothing and take the record as an argument, so one static
// table can be bound to any TPlantEdit.
#define P_(field) [](TPlantEdit& r) -> TParamRef { return &r.P.field; }
#define L_(field) [](TPlantEdit& r) -> TParamRef { return &r.L.field; }
#define T_(field) [](TPlantEdit& r) -> TParamRef { return &r.field; }

// Element entries N, P, S and K of an element array (C is 1 by definition for the
// concentrations and 0 for remobilisation).
#define EL_ROWS(page, field, label, unit, scale, mx, inc)                                \
  Def{page, #field "_N", label "|N", unit, scale, 0, mx, inc, P_(field[elN])},           \
      Def{page, #field "_P", label "|P", unit, scale, 0, mx, inc, P_(field[elP])},       \
      Def{page, #field "_S", label "|S", unit, scale, 0, mx, inc, P_(field[elS])}, Def { \
    page, #field "_K", label "|K", unit, scale, 0, mx, inc, P_(field[elK])               \
  }

// Built once on the first call and shared by every binding. Row order fixes the order of the bound
// fields, so the editor pages and the comparison column list their values in the same sequence.
// Switch rows use range 0 to 0 with step 1, and CropKind uses 0 to 2. EL_ROWS keys are stringized,
// for example fNu_leaf_opt_N, and every element row has 0 as its minimum.
const std::vector<Def>& PlantTable() {
  static const std::vector<Def> table = {
      // Kind of plant
      {"Plant type", "C3", "C3 photosynthesis (else C4)", "", 1, 0, 0, 1, T_(C3)},
      {"Plant type", "Annual", "Annual", "", 1, 0, 0, 1, T_(Annual)},
      {"Plant type", "Legume", "Legume (fixes nitrogen)", "", 1, 0, 0, 1, T_(Legume)},
      {"Plant type", "CropKind", "Crop kind (0 cereal, 1 turnip, 2 leafy brassica)", "", 1, 0, 2, 1,
       T_(CropKind)},
      // Leaf photosynthesis
      {"Leaf photosynthesis", "Pm_ref", "Light-saturated photosynthesis at reference", "umol CO2/m2/s", 1, 0,
       200, 1, L_(Pm_ref)},
      {"Leaf photosynthesis", "al_amb_15", "Quantum efficiency at ambient CO2 and 15 C",
       "mol CO2/mol photons", 1, 0, 1, 0.001f, L_(al_amb_15)},
      {"Leaf photosynthesis", "th", "Curvature of the light response", "", 1, 0, 1, 0.01f, L_(th)},
      {"Leaf photosynthesis", "lam_al", "Decline of quantum efficiency above its optimum (C3)", "per C", 1, 0,
       1, 0.001f, L_(lam_al)},
      {"Leaf photosynthesis", "gam_al", "Shift of the quantum efficiency optimum with CO2", "C", 1, 0, 100,
       0.1f, L_(gam_al)},
      {"Leaf photosynthesis", "T_ref_leaf", "Reference temperature of Pmax and respiration", "C", 1, -10, 50,
       0.5f, L_(T_ref)},
      {"Leaf photosynthesis", "T_Pm_mn", "Minimum temperature for photosynthesis", "C", 1, -20, 40, 0.5f,
       L_(T_Pm_mn)},
      {"Leaf photosynthesis", "T_Pm_opt_amb", "Optimum temperature at ambient CO2", "C", 1, 0, 50, 0.5f,
       L_(T_Pm_opt_amb)},
      {"Leaf photosynthesis", "q_Pm", "Curvature of the temperature response", "", 1, 0, 20, 0.1f, L_(q_Pm)},
      {"Leaf photosynthesis", "gam_Pm", "Shift of the Pmax optimum with CO2", "C", 1, 0, 100, 0.1f,
       L_(gam_Pm)},
      {"Leaf photosynthesis", "fN_ref_leaf", "Reference leaf N", "% DM", kPctDM, 0, 10, 0.1f, L_(fN_ref)},
      {"Leaf photosynthesis", "fN_Pm_mx", "Leaf N above which photosynthesis stops rising", "% DM", kPctDM, 0,
       10, 0.1f, L_(fN_Pm_mx)},
      {"Leaf photosynthesis", "fC_mx", "CO2 factor at saturating CO2", "", 1, 0, 10, 0.01f, L_(fC_mx)},
      {"Leaf photosynthesis", "fC_2Ca", "CO2 factor at double ambient CO2", "", 1, 0, 10, 0.01f, L_(fC_2Ca)},
      {"Leaf photosynthesis", "Rd_ref", "Leaf dark respiration at reference", "umol CO2/m2/s", 1, 0, 20,
       0.01f, L_(Rd_ref)},
      {"Leaf photosynthesis", "Q10_Rd", "Q10 of leaf respiration", "", 1, 0, 10, 0.1f, L_(Q10_Rd)},
      // Canopy and growth
      {"Canopy and growth", "k_light", "Light extinction coefficient", "", 1, 0, 2, 0.01f, P_(k_light)},
      {"Canopy and growth", "sigma_ref", "Specific leaf area at ambient CO2", "m2/kg DM", kPerKgDM, 0, 100,
       0.5f, P_(sigma_ref)},
      {"Canopy and growth", "LAI_mn", "Effective minimum leaf area index", "m2/m2", 1, 0, 5, 0.05f,
       P_(LAI_mn)},
      {"Canopy and growth", "ht_mx", "Maximum canopy height", "cm", 1, 0, 500, 1, P_(ht_mx)},
      {"Canopy and growth", "LAI_ht_h", "Leaf area index at half maximum height", "m2/m2", 1, 0, 10, 0.1f,
       P_(LAI_ht_h)},
      {"Canopy and growth", "rho_shoot_ref", "Fraction of growth to shoot without stress", "", 1, 0, 1, 0.01f,
       P_(rho_shoot_ref)},
      {"Canopy and growth", "rho_leaf_ref", "Leaf fraction of new shoot growth", "", 1, 0, 1, 0.01f,
       P_(rho_leaf_ref)},
      {"Canopy and growth", "rho_leaf_0", "Leaf fraction at the start", "", 1, 0, 1, 0.01f, P_(rho_leaf_0)},
      {"Canopy and growth", "Yw", "Cell-wall growth efficiency", "", 1, 0, 1, 0.01f, P_(Yw)},
      {"Canopy and growth", "Yp", "Protein growth efficiency", "", 1, 0, 1, 0.01f, P_(Yp)},
      {"Canopy and growth", "m_coeff_ref", "Maintenance respiration at reference", "per day", 1, 0, 1, 0.001f,
       P_(m_coeff_ref)},
      {"Canopy and growth", "fN_ref", "Reference N for maintenance", "% DM", kPctDM, 0, 10, 0.1f, P_(fN_ref)},
      {"Canopy and growth", "T_ref", "Reference temperature for maintenance", "C", 1, -10, 50, 0.5f,
       P_(T_ref)},
      {"Canopy and growth", "Nup_resp_coeff", "Respiratory cost of nitrate uptake", "kg C/kg N", 1, 0, 20,
       0.1f, P_(Nup_resp_coeff)},
      {"Canopy and growth", "Nfix_resp_coeff", "Respiratory cost of N fixation", "kg C/kg N", 1, 0, 50, 0.1f,
       P_(Nfix_resp_coeff)},
      {"Canopy and growth", "al_Nfix", "Least fraction of N demand fixed (legumes)", "", 1, 0, 1, 0.01f,
       P_(al_Nfix)},
      {"Canopy and growth", "mu_ref", "Growth scale factor", "", 1, 0, 10, 0.01f, P_(mu_ref)},
      // Starting amounts
      {"Start of a run", "Wsh_0", "Initial shoot mass", "t DM/ha", kTDM, 0, 50, 0.1f, P_(Wsh_0)},
      {"Start of a run", "Wr_0", "Initial root mass", "t DM/ha", kTDM, 0, 50, 0.1f, P_(Wr_0)},
      {"Start of a run", "fLive_0", "Initial live fraction of shoot", "", 1, 0, 1, 0.01f, P_(fLive_0)},
      {"Start of a run", "Wr_0_annual", "Least root mass of seedlings", "t DM/ha", kTDM, 0, 10, 0.01f,
       P_(Wr_0_annual)},
      {"Start of a run", "Wr_depth_0_annual", "Rooting depth at emergence", "m", 1, 0, 5, 0.01f,
       P_(Wr_depth_0_annual)},
      // Leaves and turnover
      {"Leaves and turnover", "NoLeaves", "Live leaves per tiller", "", 1, 0, 20, 0.5f, P_(NoLeaves)},
      {"Leaves and turnover", "Leaf_interval_ref", "Shortest leaf appearance interval", "days", 1, 0, 100,
       0.5f, P_(Leaf_interval_ref)},
      {"Leaves and turnover", "LAR_Tmn", "Minimum temperature for leaf appearance", "C", 1, -10, 40, 0.5f,
       P_(LAR_Tmn)},
      {"Leaves and turnover", "LAR_Topt", "Optimum temperature for leaf appearance", "C", 1, 0, 50, 0.5f,
       P_(LAR_Topt)},
      {"Leaves and turnover", "LAR_q", "Curvature of the leaf appearance response", "", 1, 0, 20, 0.1f,
       P_(LAR_q)},
      {"Leaves and turnover", "gam_sheath_sf", "Stem turnover relative to leaf", "", 1, 0, 5, 0.01f,
       P_(gam_sheath_sf)},
      {"Leaves and turnover", "gam_Dead2litter", "Standing dead to litter", "per day", 1, 0, 1, 0.001f,
       P_(gam_Dead2litter)},
      {"Leaves and turnover", "gam_Root_ref", "Root senescence", "per day", 1, 0, 1, 0.001f,
       P_(gam_Root_ref)},
      {"Leaves and turnover", "gam_leaf_glfw_0", "Leaf turnover factor at full water stress", "", 1, 0, 10,
       0.05f, P_(gam_leaf_glfw_0)},
      {"Leaves and turnover", "gam_leaf_glfw_mn", "Water growth factor where that factor reaches 1", "", 1, 0,
       1, 0.01f, P_(gam_leaf_glfw_mn)},
      {"Leaves and turnover", "gam_leaf_glfw_q", "Curvature of the water turnover response", "", 1, 0, 20,
       0.1f, P_(gam_leaf_glfw_q)},
      {"Leaves and turnover", "CutProRata", "Cutting removes live and dead in proportion", "", 1, 0, 0, 1,
       P_(CutProRata)},
      // Roots and water
      {"Roots and water", "Wr_depth_mx", "Maximum rooting depth", "m", 1, 0, 5, 0.05f, P_(Wr_depth_mx)},
      {"Roots and water", "Wr_depth_zh", "Depth holding half the roots", "m", 1, 0, 5, 0.01f,
       P_(Wr_depth_zh)},
      {"Roots and water", "Wr_depth_q", "Shape of the root distribution", "", 1, 0, 20, 0.1f, P_(Wr_depth_q)},
      {"Roots and water", "th_r_coeff", "Onset of water stress (0 wilting point, 1 field capacity)", "", 1, 0,
       1, 0.01f, P_(th_r_coeff)},
      {"Roots and water", "th_sat_coeff", "Relative water uptake at saturation", "", 1, 0, 1, 0.01f,
       P_(th_sat_coeff)},
      {"Roots and water", "transp_comp_coeff", "Transpiration competition coefficient", "", 1, 0, 1, 0.01f,
       P_(transp_comp_coeff)},
      {"Roots and water", "transp_loops", "Passes of the transpiration loop", "", 1, 1, 20, 1,
       P_(transp_loops)},
      {"Roots and water", "lam_nu_NO3", "Uptake coefficient, nitrate", "kg/kg root C/ppm/day", 1, 0, 1,
       0.0001f, P_(lam_nu[csNO3])},
      {"Roots and water", "lam_nu_NH4", "Uptake coefficient, ammonium", "kg/kg root C/ppm/day", 1, 0, 1,
       0.0001f, P_(lam_nu[csNH4])},
      {"Roots and water", "lam_nu_PO4", "Uptake coefficient, phosphate", "kg/kg root C/ppm/day", 1, 0, 1,
       0.0001f, P_(lam_nu[csPO4])},
      {"Roots and water", "lam_nu_SO4", "Uptake coefficient, sulphate", "kg/kg root C/ppm/day", 1, 0, 1,
       0.0001f, P_(lam_nu[csSO4])},
      {"Roots and water", "lam_nu_K", "Uptake coefficient, potassium", "kg/kg root C/ppm/day", 1, 0, 1,
       0.0001f, P_(lam_nu[csK])},
      // Nutrient concentrations
      EL_ROWS("Nutrient concentrations", fNu_leaf_opt, "Optimum leaf concentration", "% DM", kPctDM, 20,
              0.01f),
      EL_ROWS("Nutrient concentrations", fNu_leaf_mx, "Maximum leaf concentration", "% DM", kPctDM, 20,
              0.01f),
      {"Nutrient concentrations", "fNu_sheath_sf", "Stem concentration relative to leaf", "", 1, 0, 2, 0.01f,
       P_(fNu_sheath_sf)},
      {"Nutrient concentrations", "fNu_root_sf", "Root concentration relative to leaf", "", 1, 0, 2, 0.01f,
       P_(fNu_root_sf)},
      EL_ROWS("Nutrient concentrations", fNu_remob, "Remobilised from senescing tissue", "", 1, 1, 0.01f),
      {"Nutrient concentrations", "fNq", "Curvature of the leaf N response", "", 1, 0, 50, 0.1f, P_(fNq)},
      {"Nutrient concentrations", "gamNu_dead", "Nutrient loss rate of dead tissue", "per day", 1, 0, 1,
       0.001f, P_(gamNu_dead)},
      // Temperature stress
      {"Temperature stress", "Implement_low_temps", "Apply low-temperature stress", "", 1, 0, 0, 1,
       P_(Implement_low_temps)},
      {"Temperature stress", "Temp_mn_low", "Minimum temperature for full cold stress", "C", 1, -30, 40, 0.5f,
       P_(Temp_mn_low)},
      {"Temperature stress", "Temp_mn_high", "Minimum temperature where cold stress starts", "C", 1, -30, 40,
       0.5f, P_(Temp_mn_high)},
      {"Temperature stress", "Low_temp_crit_Tsum", "Degree days to recover from cold stress", "C d", 1, 0,
       5000, 5, P_(Low_temp_crit_Tsum)},
      {"Temperature stress", "Implement_high_temps", "Apply high-temperature stress", "", 1, 0, 0, 1,
       P_(Implement_high_temps)},
      {"Temperature stress", "Temp_mx_low", "Maximum temperature where heat stress starts", "C", 1, 0, 60,
       0.5f, P_(Temp_mx_low)},
      {"Temperature stress", "Temp_mx_high", "Maximum temperature for full heat stress", "C", 1, 0, 60, 0.5f,
       P_(Temp_mx_high)},
      {"Temperature stress", "High_temp_crit_Tsum", "Degree days to recover from heat stress", "C d", 1, 0,
       5000, 5, P_(High_temp_crit_Tsum)},
      // Annual pastures
      {"Annual pasture", "mn_emergence", "Emergence month", "", 1, 1, 12, 1, P_(mn_emergence)},
      {"Annual pasture", "dy_emergence", "Emergence day", "", 1, 1, 31, 1, P_(dy_emergence)},
      {"Annual pasture", "mn_anthesis", "Flowering month", "", 1, 1, 12, 1, P_(mn_anthesis)},
      {"Annual pasture", "dy_anthesis", "Flowering day", "", 1, 1, 31, 1, P_(dy_anthesis)},
      {"Annual pasture", "days2maturity", "Days from flowering to maturity", "days", 1, 0, 365, 1,
       P_(days2maturity)},
      // Crops
      {"Crop development", "mn_sow", "Usual sowing month", "", 1, 1, 12, 1, P_(mn_sow)},
      {"Crop development", "dy_sow", "Usual sowing day", "", 1, 1, 31, 1, P_(dy_sow)},
      {"Crop development", "th_fc_frac_germ", "Topsoil water for germination (fraction of field capacity)",
       "", 1, 0, 2, 0.01f, P_(th_fc_frac_germ)},
      {"Crop development", "days2emergence", "Days from germination to emergence", "days", 1, 0, 365, 1,
       P_(days2emergence)},
      {"Crop development", "Tsum_base", "Base temperature for degree days", "C", 1, -10, 30, 1,
       P_(Tsum_base)},
      {"Crop development", "vernalize", "Needs vernalisation", "", 1, 0, 0, 1, P_(vernalize)},
      {"Crop development", "vernTcrit", "Critical temperature for vernalisation", "C", 1, -10, 30, 1,
       P_(vernTcrit)},
      {"Crop development", "vern_Tsum", "Degree days below it for vernalisation", "C d", 1, 0, 5000, 5,
       P_(vern_Tsum)},
      {"Crop development", "verndays_req", "Vernalisation days required", "days", 1, 0, 365, 1,
       P_(verndays_req)},
      {"Crop development", "veg2se_Tsum", "Cereal: emergence to stem elongation", "C d", 1, 0, 5000, 10,
       P_(veg2se_Tsum)},
      {"Crop development", "se2b_Tsum", "Cereal: stem elongation to booting", "C d", 1, 0, 5000, 10,
       P_(se2b_Tsum)},
      {"Crop development", "b2a_Tsum", "Cereal: booting to flowering", "C d", 1, 0, 5000, 10, P_(b2a_Tsum)},
      {"Crop development", "a2sd_Tsum", "Cereal: flowering to soft dough", "C d", 1, 0, 5000, 10,
       P_(a2sd_Tsum)},
      {"Crop development", "sd2m_Tsum", "Cereal: soft dough to maturity", "C d", 1, 0, 5000, 10,
       P_(sd2m_Tsum)},
      {"Crop development", "veg2a_Tsum", "Brassica: emergence to flowering", "C d", 1, 0, 5000, 10,
       P_(veg2a_Tsum)},
      {"Crop development", "a2m_Tsum", "Brassica: flowering to maturity", "C d", 1, 0, 5000, 10,
       P_(a2m_Tsum)},
      // Feed quality
      {"Feed quality and grazing", "digF_live_GLFw1", "Digestibility of live fibre without water stress", "",
       1, 0, 1, 0.01f, P_(digF_live_GLFw1)},
      {"Feed quality and grazing", "digF_dead", "Digestibility of dead fibre", "", 1, 0, 1, 0.01f,
       P_(digF_dead)},
      {"Feed quality and grazing", "digP", "Digestibility of protein", "", 1, 0, 1, 0.01f, P_(digP)},
      {"Feed quality and grazing", "digS", "Digestibility of soluble carbohydrate", "", 1, 0, 1, 0.01f,
       P_(digS)},
      {"Feed quality and grazing", "fS_live", "Soluble carbohydrate and fat, live", "fraction of DM", 1, 0, 1,
       0.01f, P_(fS_live)},
      {"Feed quality and grazing", "fS_dead", "Soluble carbohydrate and fat, dead", "fraction of DM", 1, 0, 1,
       0.01f, P_(fS_dead)},
      {"Feed quality and grazing", "GrazePref", "Grazing preference (0 not grazed)", "", 1, 0, 10, 0.1f,
       P_(GrazePref)},
      {"Feed quality and grazing", "GrazePref_leaf", "Preference for leaf over stem", "", 1, 0, 10, 0.1f,
       P_(GrazePref_leaf)},
      {"Feed quality and grazing", "GrazePref_live", "Preference for live over dead", "", 1, 0, 10, 0.1f,
       P_(GrazePref_live)},
  };
  // The same vector is returned on every call, so the bindings made in the constructor and in
  // OnCompareOriginal follow the same rows.
  return table;
}

#undef P_
#undef L_
#undef T_
#undef EL_ROWS

}  // namespace

// Any kind other than Crop is edited as Pasture. FPlant starts as set number 1 of that kind, which
// is list position 0 of the built-ins.
TFrmPlant::TFrmPlant(TVDFrmOptions& options, TLibraryKind kind, QWidget* parent)
    : TFrmParamEditor(options, kind == TLibraryKind::Crop ? TLibraryKind::Crop : TLibraryKind::Pasture,
                      parent),
      FPlant(1, kind == TLibraryKind::Crop ? 1 : 0) {
  setObjectName("FrmPlant");
  // Kind() reads the value the base class received, which is already reduced to Crop or Pasture.
  setWindowTitle(Kind() == TLibraryKind::Crop ? "Crop parameters" : "Pasture parameters");
  // The fields point into the member FEdit, so they stay valid for the editor's life; ReadWorking
  // is what fills FEdit with FPlant's values.
  AddParamPages(BindFields(PlantTable(), FEdit));

  // DrawGraphs looks these graphs up again by the same names, so a renamed graph here would stop
  // being drawn.
  const std::vector<TEvGraph2*> graphs = {
      NewResponseGraph("grLeafLight", "Leaf photosynthesis and light", "PPF, umol/m2/s", "umol CO2/m2/s"),
      NewResponseGraph("grLeafTemp", "Leaf photosynthesis and temperature", "Temperature, C",
                       "umol CO2/m2/s"),
      NewResponseGraph("grTempResponse", "Leaf appearance and temperature", "Temperature, C",
                       "Leaves per day"),
      NewResponseGraph("grWaterResponse", "Water uptake and soil water",
                       "Soil water, fraction of field capacity", "Relative uptake"),
  };
  AddPage("Responses", GraphPage(graphs));
  // The development graph exists only for crops; DrawGraphs tests whether it is present instead of
  // testing the kind.
  if (Kind() == TLibraryKind::Crop) {
    AddPage("Development check",
            GraphPage({NewResponseGraph("grCropDevelopment", "Crop development and temperature",
                                        "Mean temperature, C", "Days after emergence")}));
  }
  AddComparePage();
  // The button's click adds the original built-in set as an extra column on the compare page.
  connect(AddCompareButton("btnCompareOriginal", "Original parameter set"), &QPushButton::clicked, this,
          &TFrmPlant::OnCompareOriginal);
  // Called only after all pages, graphs and the compare button have been added.
  Open();
}

// Name matching drops the first character of each built-in name and ignores case, so a user set
// named "winter wheat" matches "*Winter wheat". Pasture fallback: the legume test comes first, so
// any legume gives 1, a C3 non-legume gives 0 and a C4 non-legume gives 2. Crop fallback: CropKind
// 1 gives 4, CropKind 2 gives 5, a C3 cereal gives 0 and a C4 cereal gives 3.
int TFrmPlant::OriginalSystemSet() const {
  // A built-in set that is being shown is its own original.
  if (ShownIsSystem()) return ShownIndex();
  const QString name = QString::fromStdString(FPlant.Name());
  for (int i = 0; i < SystemSetCount(); ++i)
    if (QString::fromStdString(SystemSetName(i)).mid(1).compare(name, Qt::CaseInsensitive) == 0) return i;
  // Generic sets: pastures "*C3", "*C3 legume", "*C4"; crops "*Winter wheat", "*Maize",
  // "*Turnip", "*Kale".
  if (PlantKindNo() == 0) return FPlant.Legume() ? 1 : FPlant.C3() ? 0 : 2;
  switch (FPlant.CropKind()) {
    case 1: return 4;
    case 2: return 5;
    default: return FPlant.C3() ? 0 : 3;
  }
}

// Builds a fresh copy of the built-in set, using original + 1 because set numbers are one above
// list positions. Binding the same table to this record yields one text per editor row, in row
// order.
void TFrmPlant::OnCompareOriginal() {
  const int original = OriginalSystemSet();
  const TEvPlant builtIn(original + 1, PlantKindNo());
  // The values go in the declaration order of TPlantEdit: P, L, C3, Annual, Legume, CropKind.
  TPlantEdit record{builtIn.Params(), builtIn.Pleaf().Params(), builtIn.C3(),
                    builtIn.Annual(), builtIn.Legume(),         builtIn.CropKind()};
  QStringList texts;
  for (const TParamField& f : BindFields(PlantTable(), record)) texts << f.Text();
  AddCompareColumn("Original parameter set", texts, true, original);
}

// Entry 0 of Names() is skipped, so a list of size 7 gives 6 built-in positions, 0 to 5.
int TFrmPlant::SystemSetCount() const { return static_cast<int>(FPlant.Names().size()) - 1; }

// Position 0 reads Names()[1], matching the index + 1 set number used when loading.
std::string TFrmPlant::SystemSetName(int index) const {
  return FPlant.Names()[static_cast<size_t>(index) + 1];
}

// The temporary set is copied into FPlant, so FPlant keeps its own object.
void TFrmPlant::LoadSystemSet(int index) {
  const TEvPlant builtIn(index + 1, PlantKindNo());
  FPlant.Assign(&builtIn);
}

// Reads into set number 0, the number MakeUserSet also uses for user sets. FPlant is replaced only
// when both the read and the kind check succeed.
bool TFrmPlant::LoadSetFile(const std::string& file, TFileProps& props) {
  TEvPlant loaded(0, PlantKindNo());
  // A crop file does not become a pasture set, nor the other way round.
  if (!LoadPlantFile(file, ModuleName(), props, loaded) || loaded.PlantKind() != PlantKindNo()) return false;
  FPlant.Assign(&loaded);
  return true;
}

// Writes FPlant as it stands, so WriteWorking must run first for pending edits to be saved.
bool TFrmPlant::SaveSetFile(const std::string& file, const TFileProps& props, std::string* error) {
  return SavePlantFile(file, props, FPlant, error);
}

// The XML document exists only in memory and is never written to disk.
void TFrmPlant::MakeUserSet(const std::string& name) {
  // Through the file form, so the set becomes exactly the user set its file will hold.
  pugi::xml_document doc;
  const pugi::xml_node module = doc.append_child(kPlantModule);
  // This build's header, so the reader takes the kind from PlantKind as in any new file.
  TFileProps props = NewFileProps(Options().ProgName(), Options().UserName);
  PlantToXML(module, props, FPlant);
  TEvPlant user(0, PlantKindNo());
  // If the read-back fails, the method returns and FPlant, including its name, stays as it was.
  if (XMLToPlant(module, props, user) != kXMLReadOk) return;
  // Replaces the name that was read back from the XML, which came from FPlant.
  user.SetName(name);
  FPlant.Assign(&user);
}

// Copies every value the table can reach, so the pages show FPlant exactly.
void TFrmPlant::ReadWorking() {
  FEdit.P = FPlant.Params();
  FEdit.L = FPlant.Pleaf().Params();
  FEdit.C3 = FPlant.C3();
  FEdit.Annual = FPlant.Annual();
  FEdit.Legume = FPlant.Legume();
  FEdit.CropKind = FPlant.CropKind();
}

// The switches are applied before the parameter blocks. When C3 changes, any leaf values edited in
// the same round are dropped, because FEdit.L is overwritten with the new type's leaf parameters
// before the line that writes FEdit.L back.
void TFrmPlant::WriteWorking() {
  if (FEdit.C3 != FPlant.C3()) {
    // A new photosynthetic type starts from that type's leaf parameters.
    FPlant.SetC3(FEdit.C3);
    FEdit.L = FPlant.Pleaf().Params();
  }
  FPlant.SetAnnual(FEdit.Annual);
  FPlant.SetLegume(FEdit.Legume);
  FPlant.SetCropKind(FEdit.CropKind);
  // After a C3 change this writes back the leaf parameters just taken from the new type, so it
  // changes nothing. Otherwise it applies the user's leaf edits.
  FPlant.Pleaf().SetParams(FEdit.L);
  FPlant.SetParams(FEdit.P);
}

void TFrmPlant::DrawGraphs() {
  // Leaf responses on a copy of the leaf at the optimum leaf N of the species.
  TPleaf leaf(FPlant.C3());
  leaf.Assign(&FPlant.Pleaf());
  leaf.SetfN(FPlant.Params().fNu_leaf_opt[elN]);
  // Every curve calls this one function, and each call overwrites the environment of the same leaf
  // copy. FPlant's own leaf is never touched.
  auto pg = [&leaf](float ppf, float T, float C) {
    leaf.SetEnv({ppf, T, C});
    return leaf.Get_Pg_leaf();
  };
  std::vector<TResponseCurve> light;
  // Three curves at 10, 20 and 30 C, all at 380 ppm CO2. Light runs from 0 to 2000 along the x
  // axis.
  for (float T : {10.0f, 20.0f, 30.0f})
    light.push_back({QString("%1 C").arg(T), [pg, T](float ppf) mutable { return pg(ppf, T, 380.0f); }});
  DrawResponse(*Graph("grLeafLight"), {0.0f, 2000.0f, 50}, light);
  std::vector<TResponseCurve> temp;
  // Light is held at 2000, which is the top of the light axis, and CO2 at 380 and 760 ppm, where
  // 760 is double 380. Temperature runs from -5 to 45 C.
  for (float C : {380.0f, 760.0f})
    temp.push_back({QString("%1 ppm CO2").arg(C), [pg, C](float T) mutable { return pg(2000.0f, T, C); }});
  DrawResponse(*Graph("grLeafTemp"), {-5.0f, 45.0f, 50}, temp);

  // Uses FPlant itself, not a copy, and calls only the const fn_LAR_T.
  const TEvPlant& plant = FPlant;
  DrawResponse(*Graph("grTempResponse"), {-5.0f, 45.0f, 50},
               {{"Leaf appearance", [&plant](float T) { return plant.fn_LAR_T(T); }}});

  // Water uptake of one layer from wilting point (0.1) through field capacity (0.3) to
  // saturation (0.45), on a copy of the species.
  TEvPlant probe;
  // Only layer 1 receives the test water limits; the copy leaves FPlant's water parameters
  // unchanged.
  probe.Assign(&FPlant);
  TPlant_WaterParams water = probe.WaterParams();
  water.thW[1] = 0.1f;
  water.thFC[1] = 0.3f;
  water.thSat[1] = 0.45f;
  probe.SetWaterParams(water);
  DrawResponse(*Graph("grWaterResponse"), {0.0f, 1.5f, 60}, {{"Relative uptake", [&probe](float frac) {
                                                                TPlant_env env = probe.Env();
                                                                // Converts the x value from a fraction of field
                                                                // capacity into a water content. For example, 1/3
                                                                // gives 0.1 (wilting point), 1 gives 0.3 (field
                                                                // capacity) and 1.5 gives 0.45 (saturation).
                                                                env.th[1] = frac * 0.3f;
                                                                probe.SetEnv(env);
                                                                return probe.fn_TranspFactor(1);
                                                              }}});

  // Skipped when no development graph was added, that is, for pastures.
  if (TEvGraph2* development = Graph("grCropDevelopment")) {
    // Days after emergence to flowering and to maturity at a constant mean temperature.
    const TPlantParams& p = FPlant.Params();
    // CropKind 0 sums the three cereal phases to flowering; kinds 1 and 2 use the single brassica
    // phase.
    const bool cereal = FPlant.CropKind() == 0;
    const float toFlowering =
        static_cast<float>(cereal ? p.veg2se_Tsum + p.se2b_Tsum + p.b2a_Tsum : p.veg2a_Tsum);
    const float toMaturity =
        toFlowering + static_cast<float>(cereal ? p.a2sd_Tsum + p.sd2m_Tsum : p.a2m_Tsum);
    const float base = static_cast<float>(p.Tsum_base);
    // The guard returns 0 at or below base + 0.5 C, which avoids dividing by zero or by a negative
    // difference. The plotted range, base + 5 to base + 25, keeps every point above the guard. For
    // example, base 0, Tsum 1200 and T 15 give 1200 / 15 = 80 days.
    auto days = [base](float Tsum, float T) { return T > base + 0.5f ? Tsum / (T - base) : 0.0f; };
    DrawResponse(*development, {base + 5.0f, base + 25.0f, 40},
                 {{"Flowering", [=](float T) { return days(toFlowering, T); }},
                  {"Maturity", [=](float T) { return days(toMaturity, T); }}});
  }
}

// Message text for deleting a plant set.
std::string_view TFrmPlant::DeleteQuestionTail() const { return msg::kDeletePlantSetTail; }

// Message text shown when a plant file cannot be opened.
std::string_view TFrmPlant::LoadError() const { return msg::kErrorOpeningPlantFile; }

std::string_view TFrmPlant::ImportFilter() const {
  // Crop editors offer the crop file filter; pasture editors offer the plant file filter.
  return Kind() == TLibraryKind::Crop ? msg::kCropFilter : msg::kPlantFilter;
}

}  // namespace veldra::ui
