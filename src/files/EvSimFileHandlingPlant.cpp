// The plant module ("evPlant"): a pasture or crop species with its leaf photosynthesis and
// growth parameters. Pasture and crop files differ only in PlantKind.

#include "files/EvSimFileHandling.hpp"
#include "files/XmlValues.hpp"

namespace veldra {

namespace {

// Files from before build 140 say "PlantPasture" instead of PlantKind; files from before build
// 108 had no live-pasture preference, which then counts as 1.
constexpr int kBuildPlantKind = 140;
// Whatever the Parameters element holds for GrazePref_live, XMLToPlant replaces it with 1 for a
// file whose header build is below this.
constexpr int kBuildGrazePrefLive = 108;

// One list of the leaf element names serves both directions. PlantToXML passes a TXMLValueWriter,
// and XMLToPlant passes a TXMLValueReader over a copy that already holds the defaults. A name
// added, renamed or dropped here therefore changes writing and reading together.
template <class V, class P>
void VisitLeafParams(V& v, P& p) {
  v.Single("lam_al", p.lam_al);
  v.Single("gam_al", p.gam_al);
  v.Single("th", p.th);
  v.Single("fN_ref", p.fN_ref);
  v.Single("T_ref", p.T_ref);
  v.Single("al_amb_15", p.al_amb_15);
  v.Single("Pm_ref", p.Pm_ref);
  v.Single("T_Pm_mn", p.T_Pm_mn);
  v.Single("T_Pm_opt_amb", p.T_Pm_opt_amb);
  v.Single("q_Pm", p.q_Pm);
  v.Single("gam_Pm", p.gam_Pm);
  v.Single("fN_Pm_mx", p.fN_Pm_mx);
  v.Single("fC_mx", p.fC_mx);
  v.Single("fC_2Ca", p.fC_2Ca);
  v.Single("Rd_ref", p.Rd_ref);
  v.Single("Q10_Rd", p.Q10_Rd);
}

// Shared by writer and reader like VisitLeafParams. On reading, the record is a copy of
// work.Params(), which supplies the starting value of every field.
template <class V, class P>
void VisitPlantParams(V& v, P& p) {
  v.Single("Wsh_0", p.Wsh_0);
  v.Single("Wr_0", p.Wr_0);
  v.Single("Wr_0_annual", p.Wr_0_annual);
  v.Single("fLive_0", p.fLive_0);
  v.Single("Wr_depth_mx", p.Wr_depth_mx);
  v.Single("Wr_depth_zh", p.Wr_depth_zh);
  v.Single("Wr_depth_q", p.Wr_depth_q);
  v.Single("Wr_depth_0_annual", p.Wr_depth_0_annual);
  v.Single("gam_sheath_sf", p.gam_sheath_sf);
  v.Single("gam_Dead2litter", p.gam_Dead2litter);
  v.Single("gam_Root_ref", p.gam_Root_ref);
  v.Single("rho_shoot_ref", p.rho_shoot_ref);
  v.Single("rho_leaf_ref", p.rho_leaf_ref);
  v.Single("rho_leaf_0", p.rho_leaf_0);
  v.Single("LAI_mn", p.LAI_mn);
  v.Single("Yw", p.Yw);
  v.Single("Yp", p.Yp);
  v.Single("m_coeff_ref", p.m_coeff_ref);
  v.Single("Nup_resp_coeff", p.Nup_resp_coeff);
  v.Single("Nfix_resp_coeff", p.Nfix_resp_coeff);
  v.Single("al_Nfix", p.al_Nfix);
  v.Single("sigma_ref", p.sigma_ref);
  v.Single("k_light", p.k_light);
  v.Single("mu_ref", p.mu_ref);
  v.Single("th_r_coeff", p.th_r_coeff);
  v.Single("th_sat_coeff", p.th_sat_coeff);
  v.Single("transp_comp_coeff", p.transp_comp_coeff);
  v.Integer("transp_loops", p.transp_loops);
  v.Boolean("CutProRata", p.CutProRata);
  v.Single("NoLeaves", p.NoLeaves);
  v.Single("Leaf_interval_ref", p.Leaf_interval_ref);
  v.Single("LAR_Tmn", p.LAR_Tmn);
  v.Single("LAR_Topt", p.LAR_Topt);
  v.Single("LAR_q", p.LAR_q);
  v.Single("gam_leaf_glfw_0", p.gam_leaf_glfw_0);
  v.Single("gam_leaf_glfw_mn", p.gam_leaf_glfw_mn);
  v.Single("gam_leaf_glfw_q", p.gam_leaf_glfw_q);
  v.Integer("mn_emergence", p.mn_emergence);
  v.Integer("dy_emergence", p.dy_emergence);
  v.Integer("mn_anthesis", p.mn_anthesis);
  v.Integer("dy_anthesis", p.dy_anthesis);
  v.Integer("days2maturity", p.days2maturity);
  v.Integer("days2anthesis", p.days2anthesis);
  v.Integer("dy_maturity", p.dy_maturity);
  v.Integer("mn_maturity", p.mn_maturity);
  v.Single("th_fc_frac_germ", p.th_fc_frac_germ);
  v.Integer("vernTcrit", p.vernTcrit);
  v.Integer("vern_Tsum", p.vern_Tsum);
  v.Integer("verndays_req", p.verndays_req);
  v.Integer("days2emergence", p.days2emergence);
  v.Integer("Tsum_base", p.Tsum_base);
  v.Integer("veg2se_Tsum", p.veg2se_Tsum);
  v.Integer("se2b_Tsum", p.se2b_Tsum);
  v.Integer("b2a_Tsum", p.b2a_Tsum);
  v.Integer("a2sd_Tsum", p.a2sd_Tsum);
  v.Integer("sd2m_Tsum", p.sd2m_Tsum);
  v.Integer("veg2a_Tsum", p.veg2a_Tsum);
  v.Integer("a2m_Tsum", p.a2m_Tsum);
  v.Integer("mn_sow", p.mn_sow);
  v.Integer("dy_sow", p.dy_sow);
  v.Boolean("vernalize", p.vernalize);
  // These fN_ref and T_ref are fields of the plant record, separate from the leaf fields of the
  // same name. They are kept under Parameters, the leaf ones under PLeafParameters.
  v.Single("fN_ref", p.fN_ref);
  v.Single("T_ref", p.T_ref);
  // Array fields go out and come back whole, one value per element of the span. TElArrayS is only
  // the label written with them.
  v.Singles("fNu_leaf_opt", "TElArrayS", std::span(p.fNu_leaf_opt));
  v.Singles("fNu_leaf_mx", "TElArrayS", std::span(p.fNu_leaf_mx));
  v.Single("fNq", p.fNq);
  v.Single("fNu_sheath_sf", p.fNu_sheath_sf);
  v.Single("fNu_root_sf", p.fNu_root_sf);
  v.Singles("fNu_sheath_opt", "TElArrayS", std::span(p.fNu_sheath_opt));
  v.Singles("fNu_sheath_mx", "TElArrayS", std::span(p.fNu_sheath_mx));
  v.Singles("fNu_root_opt", "TElArrayS", std::span(p.fNu_root_opt));
  v.Singles("fNu_root_mx", "TElArrayS", std::span(p.fNu_root_mx));
  v.Singles("fNu_remob", "TElArrayS", std::span(p.fNu_remob));
  v.Single("gamNu_dead", p.gamNu_dead);
  v.Single("ht_mx", p.ht_mx);
  v.Single("LAI_ht_h", p.LAI_ht_h);
  v.Single("Temp_mn_low", p.Temp_mn_low);
  v.Single("Temp_mn_high", p.Temp_mn_high);
  v.Single("Temp_mx_low", p.Temp_mx_low);
  v.Single("Temp_mx_high", p.Temp_mx_high);
  v.Single("Low_temp_crit_Tsum", p.Low_temp_crit_Tsum);
  v.Single("High_temp_crit_Tsum", p.High_temp_crit_Tsum);
  v.Boolean("Implement_low_temps", p.Implement_low_temps);
  v.Boolean("Implement_high_temps", p.Implement_high_temps);
  v.Singles("lam_nu", "TCsArrayS", std::span(p.lam_nu));
  v.Single("digF_live_GLFw1", p.digF_live_GLFw1);
  v.Single("digF_dead", p.digF_dead);
  v.Single("digP", p.digP);
  v.Single("digS", p.digS);
  v.Single("fS_live", p.fS_live);
  v.Single("fS_dead", p.fS_dead);
  v.Single("GrazePref", p.GrazePref);
  v.Single("GrazePref_leaf", p.GrazePref_leaf);
  v.Single("GrazePref_live", p.GrazePref_live);
}

// The placeholder of a plant without notes; it is not written.
constexpr const char* kNoNotes = "empty";

}  // namespace

// Writes the module children in the order Properties, Notes, PlantType, PLeafParameters,
// Parameters, with the plant's name in the header. It returns false, having written nothing, when
// module is a null node.
bool PlantToXML(pugi::xml_node module, const TFileProps& props, const TEvPlant& plant) {
  if (!module) return false;
  XML_WriteFileProps(module.append_child("Properties"), props, plant.Name());
  // The Notes element is always appended; only its value is left out while the notes equal the
  // placeholder kNoNotes.
  const pugi::xml_node notes = module.append_child("Notes");
  if (plant.Notes() != kNoNotes) XML_WriteString(notes, "Notes", plant.Notes());
  const pugi::xml_node type = module.append_child("PlantType");
  // Only PlantKind is written; PlantPasture is read solely from files whose header build is below
  // 140.
  XML_WriteInteger(type, "PlantKind", plant.PlantKind());
  XML_WriteInteger(type, "CropKind", plant.CropKind());
  XML_WriteBoolean(type, "C3", plant.C3());
  XML_WriteBoolean(type, "Annual", plant.Annual());
  XML_WriteBoolean(type, "Legume", plant.Legume());
  TXMLValueWriter leaf(module.append_child("PLeafParameters"));
  VisitLeafParams(leaf, plant.Pleaf().Params());
  TXMLValueWriter params(module.append_child("Parameters"));
  VisitPlantParams(params, plant.Params());
  return true;
}

// Returns kXMLReadMissingPart, leaving plant and props untouched, unless Properties, PlantType,
// PLeafParameters and Parameters are all present; Notes is optional. Everything is gathered in a
// local plant and handed over by Assign only after every part has been read.
int XMLToPlant(pugi::xml_node module, TFileProps& props, TEvPlant& plant) {
  const pugi::xml_node properties = module.child("Properties");
  const pugi::xml_node type = module.child("PlantType");
  const pugi::xml_node leaf = module.child("PLeafParameters");
  const pugi::xml_node params = module.child("Parameters");
  if (!properties || !type || !leaf || !params) return kXMLReadMissingPart;

  TFileProps header = props;
  std::string name;
  XML_ReadFileProps(properties, header, name);
  const int build = FileVersionOf(header).build;
  // Example: a build-139 file with PlantPasture false gives kind 1, a crop. One without that value
  // keeps pasture true and gives kind 0.
  int kind = 0;
  if (build >= kBuildPlantKind) {
    XML_ReadInteger(type, "PlantKind", kind);
  } else {
    bool pasture = true;
    XML_ReadBoolean(type, "PlantPasture", pasture);
    kind = pasture ? 0 : 1;
  }

  // A file always holds a user-defined set.
  TEvPlant work(0, kind);
  if (const pugi::xml_node notes = module.child("Notes")) {
    std::string text;
    XML_ReadString(notes, "Notes", text);
    work.SetNotes(text);
  }
  int cropKind = work.CropKind();
  XML_ReadInteger(type, "CropKind", cropKind);
  work.SetCropKind(cropKind);
  // The header name replaces the constructor's name only when Properties has a Name child.
  if (properties.child("Name")) work.SetName(name);
  bool C3 = work.C3(), annual = work.Annual(), legume = work.Legume();
  XML_ReadBoolean(type, "C3", C3);
  XML_ReadBoolean(type, "Annual", annual);
  XML_ReadBoolean(type, "Legume", legume);
  // These are set before the leaf parameters are taken below, so those start from this type's
  // defaults. Swapping the two steps would seed them from the constructor's type instead.
  work.SetC3(C3);
  work.SetAnnual(annual);
  work.SetLegume(legume);

  // The leaf parameters start from the defaults of the photosynthetic type just set.
  TPleaf_Params leafParams = work.Pleaf().Params();
  TXMLValueReader leafReader(leaf);
  VisitLeafParams(leafReader, leafParams);
  work.Pleaf().SetParams(leafParams);

  TPlantParams plantParams = work.Params();
  TXMLValueReader plantReader(params);
  VisitPlantParams(plantReader, plantParams);
  // Example: a file of build 100 gets GrazePref_live 1.0 even if its Parameters element held
  // another value.
  if (build < kBuildGrazePrefLive) plantParams.GrazePref_live = 1.0f;
  work.SetParams(plantParams);

  plant.Assign(&work);
  // props takes the read header only here; the missing-part return above leaves it as the caller
  // passed it.
  props = header;
  return kXMLReadOk;
}

}  // namespace veldra
