// The paddock initial-conditions module ("evPdkVars_IC"): a saved soil water and soil nutrient
// state that a run can start from.

#include "files/EvSimFileHandling.hpp"
#include "files/XmlValues.hpp"

namespace veldra {

namespace {

// Layers 1..32 of a layer array (index 0 is not a layer).
template <class A>
auto Layers(A& values) {
  return std::span(values).subspan(1);
}

// Wrapper and value names of the stored layer series: organic C and N of the three pools, and
// nitrate and ammonium of the three patch classes (0 average, 1 background, 2 urine patch).
constexpr const char* kPoolWords[kNoOMPools] = {"fast", "slow", "inert"};
constexpr const char* kPatchWords[kNoPatchClasses] = {"av", "b", "p"};
constexpr TElement kStoredElements[] = {elC, elN};
constexpr TChemSpecies kStoredSpecies[] = {csNO3, csNH4};

const char* ElementWord(TElement el) { return el == elC ? "C" : "N"; }
const char* SpeciesWord(TChemSpecies cs) { return cs == csNO3 ? "csNO3" : "csNH4"; }

template <class V, class W>
void VisitWaterIC(V& v, W& w) {
  v.Single("m_surface", w.m_surface);
  v.Single("m_litter", w.m_litter);
  v.Integers("th_sf_coeff", "Int array", Layers(w.th_sf_coeff));
  v.Singles("th_sf", "Single array", std::span(w.th_sf));
}

template <class V, class N>
void VisitNuIC(V& v, N& nu) {
  v.Singles("WLitter", "El array", std::span(nu.WLitter));
  v.Singles("WDung", "El array", std::span(nu.WDung));
  for (int pool = 0; pool < kNoOMPools; ++pool)
    for (TElement el : kStoredElements) {
      const std::string wrapper = std::string(kPoolWords[pool]) + "_el_" + ElementWord(el);
      const std::string name = "WOrg_" + std::to_string(pool) + "_" + ElementWord(el);
      v.Group(wrapper.c_str()).Singles(name.c_str(), "L array", Layers(nu.WOrg[pool][el]));
    }
  for (int patch = 0; patch < kNoPatchClasses; ++patch)
    for (TChemSpecies cs : kStoredSpecies) {
      const std::string wrapper = std::string("patch_") + kPatchWords[patch] + "_" + SpeciesWord(cs);
      const std::string name = "WInorg_" + std::to_string(patch) + "_" + SpeciesWord(cs);
      v.Group(wrapper.c_str()).Singles(name.c_str(), "L array", Layers(nu.WInorg[patch][cs]));
    }
  v.Group("kF").Singles("kF", "L array", std::span(nu.kF));
  v.Group("kLitter").Single("kLitter", nu.kLitter);
}

}  // namespace

bool PdkVarsICToXML(pugi::xml_node module, const TPdkVars_IC& ic) {
  if (!module) return false;
  XML_WriteInteger(module, "NoLayers_stored", ic.NoLayers_stored);
  TXMLValueWriter water(module.append_child("WaterVars_IC"));
  VisitWaterIC(water, ic.WaterVars_IC);
  TXMLValueWriter nu(module.append_child("NuVars_IC"));
  VisitNuIC(nu, ic.NuVars_IC);
  return true;
}

int XMLToPdkVarsIC(pugi::xml_node module, TPdkVars_IC& ic) {
  if (!module) return kXMLReadMissingPart;
  TPdkVars_IC read = ic;
  XML_ReadInteger(module, "NoLayers_stored", read.NoLayers_stored);
  if (const pugi::xml_node waterNode = module.child("WaterVars_IC")) {
    TWaterVars_IC water{};
    TXMLValueReader reader(waterNode);
    VisitWaterIC(reader, water);
    read.WaterVars_IC = water;
  }
  if (const pugi::xml_node nuNode = module.child("NuVars_IC")) {
    TNuVars_IC nu{};
    TXMLValueReader reader(nuNode);
    VisitNuIC(reader, nu);
    read.NuVars_IC = nu;
  }
  ic = read;
  return kXMLReadOk;
}

}  // namespace veldra
