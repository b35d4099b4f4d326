// The soil water module ("evWater"): the horizon profile and the soil water parameters.

#include "files/EvSimFileHandling.hpp"
#include "files/XmlValues.hpp"

namespace veldra {

namespace {

// Horizons 1..3 of a horizon array (index 0 is not a horizon).
template <class A>
auto Horizons(A& values) {
  // The span views the caller's array without copying, from element 1 to its end, so a writer
  // reads and a reader fills those elements in place; element 0 is never visited.
  return std::span(values).subspan(1);
}

// disp_coeff came with version 5.3; older files' values are not read.
bool HasDispCoeff(const TFileVersion& v) { return v.major > 5 || v.minor > 2; }

// One pass serves both directions: a TXMLValueWriter writes each named value and a TXMLValueReader
// reads it back, so element names and their order stay the same on saving and opening.
template <class V, class S>
void VisitSoilProfile(V& v, S& s) {
  v.Singles("HorizonDepths", "THorizonArrayS", Horizons(s.HorizonDepths));
  v.Singles("H_BD", "THorizonArrayS", Horizons(s.H_BD));
  v.Singles("H_fClay", "THorizonArrayS", Horizons(s.H_fClay));
}

template <class V, class P>
void VisitWaterParams(V& v, P& p) {
  // The element names are what files hold and can differ from the field names, as "m_Litter_mx"
  // does from m_litter_mx; renaming one stops files already written from loading that value.
  v.Singles("H_th_w", "THorizonArrayS", Horizons(p.H_th_w));
  v.Singles("H_th_fc", "THorizonArrayS", Horizons(p.H_th_fc));
  v.Singles("H_th_sat", "THorizonArrayS", Horizons(p.H_th_sat));
  v.Singles("H_Ksat", "THorizonArrayS", Horizons(p.H_Ksat));
  v.Single("th_top", p.th_top);
  v.Single("th_base", p.th_base);
  v.Single("th_zh", p.th_zh);
  v.Single("th_q", p.th_q);
  v.Single("zh_evap", p.zh_evap);
  v.Single("m_surface_bare", p.m_surface_bare);
  v.Single("m_LAI_mx", p.m_LAI_mx);
  v.Single("m_Litter_mx", p.m_litter_mx);
  v.Single("Wlitter_evap_h", p.Wlitter_evap_h);
  v.Single("drip_rate", p.drip_rate);
  v.Single("runoff_lam_0", p.runoff_lam_0);
  v.Single("runoff_lam_mx", p.runoff_lam_mx);
  v.Single("inclination", p.inclination);
  v.Single("LatFlowLength", p.LatFlowLength);
  // Read whatever the file's version; XMLToWater puts back the earlier value for files from before
  // the coefficient.
  v.Single("disp_coeff", p.disp_coeff);
}

}  // namespace

// Appends Properties, SoilParameters and Parameters in that order; returns false only when module
// is a null node.
bool WaterToXML(pugi::xml_node module, const TFileProps& props, const TEvwater& water) {
  if (!module) return false;
  XML_WriteFileProps(module.append_child("Properties"), props, water.Name());
  TXMLValueWriter soil(module.append_child("SoilParameters"));
  VisitSoilProfile(soil, water.SoilParams());
  TXMLValueWriter params(module.append_child("Parameters"));
  VisitWaterParams(params, water.Params());
  return true;
}

// Reads into a copy seeded from water, so water and props are replaced only after both sections
// are read; a missing section returns kXMLReadMissingPart with both left as they were.
int XMLToWater(pugi::xml_node module, TFileProps& props, TEvwater& water) {
  const pugi::xml_node properties = module.child("Properties");
  const pugi::xml_node soil = module.child("SoilParameters");
  const pugi::xml_node params = module.child("Parameters");
  if (!properties || !soil || !params) return kXMLReadMissingPart;

  TFileProps header = props;
  std::string name = water.Name();
  XML_ReadFileProps(properties, header, name);
  TEvwater work;
  work.Assign(&water);
  work.SetName(name);

  // The profile first, so that the layers are derived before the parameters spread onto them.
  TSoilParams profile = work.SoilParams();
  TXMLValueReader soilReader(soil);
  VisitSoilProfile(soilReader, profile);
  work.SetSoilParams(profile);

  TWaterParams waterParams = work.Params();
  // Kept from before the read, which overwrites it.
  const float dispCoeff = waterParams.disp_coeff;
  TXMLValueReader paramsReader(params);
  VisitWaterParams(paramsReader, waterParams);
  // An unparsable version gives all zeros, and this check treats that as a file without the
  // coefficient.
  if (!HasDispCoeff(FileVersionOf(header))) waterParams.disp_coeff = dispCoeff;
  work.SetParams(waterParams);

  water.Assign(&work);
  props = header;
  return kXMLReadOk;
}

}  // namespace veldra
