// The soil organic matter and nutrient module ("evNutrient").

#include "files/EvSimFileHandling.hpp"
#include "files/XmlValues.hpp"

namespace veldra {

namespace {

// The order of the calls below is the element order of the Parameters in the file, both on save
// and on load.
template <class V, class P>
void VisitNutrientParams(V& v, P& p) {
  v.Single("WLitter_0", p.WLitter_0);
  v.Singles("fNuLitter_0", "TElArrayS", std::span(p.fNuLitter_0));
  v.Single("WDung_0", p.WDung_0);
  v.Singles("fNuDung_0", "TElArrayS", std::span(p.fNuDung_0));
  v.Singles("Cppm0_0", "TOMPoolArrayS", std::span(p.Cppm0_0));
  v.Singles("Cppm0_b", "TOMPoolArrayS", std::span(p.Cppm0_b));
  v.Singles("Cppm0_zh", "TOMPoolArrayS", std::span(p.Cppm0_zh));
  v.Singles("Cppm0_q", "TOMPoolArrayS", std::span(p.Cppm0_q));
  v.PoolElArray("fNuOrg_0", "TOMPoolElArrayS", p.fNuOrg_0);
  v.Singles("fNuBM", "TElArrayS", std::span(p.fNuBM));
  // Chemical-species values, labelled as horizon arrays in every file.
  v.Singles("Nu_top", "THorizonArrayS", std::span(p.Nu_top));
  v.Singles("Nu_zh", "THorizonArrayS", std::span(p.Nu_zh));
  v.Singles("Nu_q", "THorizonArrayS", std::span(p.Nu_q));
  v.Singles("Nu_b", "THorizonArrayS", std::span(p.Nu_b));
  v.Singles("Nu_d", "THorizonArrayS", std::span(p.Nu_d));
  v.Singles("Nu_sig", "THorizonArrayS", std::span(p.Nu_sig));
  v.Single("kLitter_ref", p.kLitter_ref);
  v.Single("kDung", p.kDung);
  v.Single("kFS", p.kFS);
  v.Single("kF_ref", p.kF_ref);
  v.Single("kS_ref", p.kS_ref);
  v.Single("digLitter_ref", p.digLitter_ref);
  v.Single("kLitter2soil", p.kLitter2soil);
  v.Single("kDung2soil", p.kDung2soil);
  v.Single("dUrine2soil", p.dUrine2soil);
  v.Single("Y_Litter", p.Y_Litter);
  v.Single("Y_Dung", p.Y_Dung);
  v.Single("Y_BM", p.Y_BM);
  v.Single("Y_fast_ref", p.Y_fast_ref);
  v.Single("Y_slow", p.Y_slow);
  v.Single("th_sat_coeff", p.th_sat_coeff);
  v.Single("th_q", p.th_q);
  v.Single("Temp_mn", p.Temp_mn);
  v.Single("Temp_opt", p.Temp_opt);
  v.Single("Temp_q", p.Temp_q);
  v.Single("SoilTestDepth", p.SoilTestDepth);
  v.Singles("NuAd_mx", "TCSArrayS", std::span(p.NuAd_mx));
  v.Singles("NuAd_al", "TCSArrayS", std::span(p.NuAd_al));
  v.Single("vMx_Nitr", p.vMx_Nitr);
  v.Single("K_Nitr", p.K_Nitr);
  v.Single("vMx_DeNitr", p.vMx_DeNitr);
  v.Single("K_DeNitr", p.K_DeNitr);
  v.Single("q_DeNitr", p.q_DeNitr);
  v.Single("phi_mn_N2O", p.phi_mn_N2O);
  v.Single("phi_mn_N2", p.phi_mn_N2);
  v.Single("phi_mx_N2O", p.phi_mx_N2O);
  v.Single("k_DeNitr_nitrif", p.k_DeNitr_nitrif);
  v.Single("UreaVolat_frac", p.UreaVolat_frac);
  v.Single("Evap_volat_ref", p.Evap_volat_ref);
  v.Single("K_volat", p.K_volat);
  v.Single("k_Pab", p.k_Pab);
  v.Single("lam_Pbuffer", p.lam_Pbuffer);
  v.Single("lam_Pbuffer_0", p.lam_Pbuffer_0);
  v.Single("Atm_N_input_coeff", p.Atm_N_input_coeff);
  // The file's element name "lam_P" differs in case from the field lam_p. Renaming either one
  // would stop existing files from mapping to it.
  v.Single("lam_P", p.lam_p);
}

}  // namespace

bool NutrientToXML(pugi::xml_node module, const TFileProps& props, const TEvnutrient& nutrient) {
  // A null module makes the writer fail, so SaveModule reports the error and writes no file.
  if (!module) return false;
  // The header carries the nutrient set's own name.
  XML_WriteFileProps(module.append_child("Properties"), props, nutrient.Name());
  TXMLValueWriter params(module.append_child("Parameters"));
  VisitNutrientParams(params, nutrient.Params());
  return true;
}

int XMLToNutrient(pugi::xml_node module, TFileProps& props, TEvnutrient& nutrient) {
  // pugixml returns an empty node for a child of an empty node, so a null module ends up as a
  // missing part.
  const pugi::xml_node properties = module.child("Properties");
  const pugi::xml_node params = module.child("Parameters");
  if (!properties || !params) return kXMLReadMissingPart;

  TFileProps header = props;
  // The current name and parameters are the starting values handed to the readers.
  std::string name = nutrient.Name();
  XML_ReadFileProps(properties, header, name);
  TNuParams nuParams = nutrient.Params();
  TXMLValueReader reader(params);
  // A value that does not convert throws here, before the nutrient or props have changed.
  VisitNutrientParams(reader, nuParams);

  // Nothing above can fail past this point, so the target changes only on success.
  nutrient.SetName(name);
  nutrient.SetParams(nuParams);
  // props is updated last, together with the nutrient, only on success.
  props = header;
  return kXMLReadOk;
}

}  // namespace veldra
