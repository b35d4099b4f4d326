// The animal module ("evAnimal"): a built-in animal type by number, or a user-defined one with
// its header and parameters.

#include "files/EvSimFileHandling.hpp"
#include "files/XmlValues.hpp"

namespace veldra {

namespace {

// Files from before build 78 carry no microbial N recycling, before build 87 no reference
// digestibility worth reading.
constexpr int kBuildMuB = 78;
// Both thresholds are compared against FileVersionOf(header).build in XMLToAnimal.
constexpr int kBuildDigRef = 87;
// The protein and soluble digestibilities are fixed in the model; the file keeps the value.
constexpr float kDigPS = 0.85f;

// A single list serves both directions: V is a writer or a reader, so the element names and their
// order match on save and load. P is const when writing and the working copy when reading.
template <class V, class P>
void VisitAnimalParams(V& v, P& p) {
  v.Single("Wb", p.Wb);
  v.Single("Wmx_opt", p.Wmx_opt);
  v.Single("fFmn", p.fFmn);
  v.Single("fFmx_opt", p.fFmx_opt);
  v.Single("fFmx_mx", p.fFmx_mx);
  v.Single("W_H2P", p.W_H2P);
  v.Single("dW_F_mx_mature", p.dW_F_mx_mature);
  v.Single("mu_Pg", p.mu_Pg);
  v.Single("D_Pg", p.D_Pg);
  v.Single("k_P", p.k_P);
  v.Single("k_Fd", p.k_Fd);
  v.Single("k_Fg", p.k_Fg);
  v.Single("al_travel", p.al_travel);
  v.Single("E_P", p.E_P);
  v.Single("E_F", p.E_F);
  v.Single("Y_Pg", p.Y_Pg);
  v.Single("Y_Fg", p.Y_Fg);
  v.Single("Y_Pd", p.Y_Pd);
  v.Single("Y_Fd", p.Y_Fd);
  v.Single("E_UN", p.E_UN);
  v.Single("muB", p.muB);
  v.Single("lamCH4ref", p.lamCH4ref);
  v.Single("fBN", p.fBN);
  v.Integer("Urine_events", p.Urine_events);
  v.Single("Urine_area", p.Urine_area);
  v.Single("W_kid_b", p.W_kid_b);
  v.Integer("tau_Preg", p.tau_Preg);
  v.Single("lam_Preg", p.lam_Preg);
  v.Single("preg_E_fac", p.preg_E_fac);
  v.Single("k_foetus", p.k_foetus);
  v.Single("gam_Preg", p.gam_Preg);
  v.Integer("n_foetus", p.n_foetus);
  v.Single("E_milk_L", p.E_milk_L);
  v.Single("E_milk_solids", p.E_milk_solids);
  v.Single("Y_L", p.Y_L);
  v.Single("Ilact_al_1", p.Ilact_al_1);
  v.Single("Ilact_al_2", p.Ilact_al_2);
  v.Integer("Ilact_dymx", p.Ilact_dymx);
  v.Single("Ilact_mx_sf", p.Ilact_mx_sf);
  v.Integer("Flact_dy0", p.Flact_dy0);
  v.Single("dWfd_lact_mx", p.dWfd_lact_mx);
  v.Integer("lact_days", p.lact_days);
  v.Single("fProtein_milk", p.fProtein_milk);
  v.Single("fFat_milk", p.fFat_milk);
  v.Single("fLactose_milk", p.fLactose_milk);
  v.Single("rho_milk", p.rho_milk);
  v.Singles("fNu_milk", "TElArrayS", std::span(p.fNu_milk));
  v.Single("dig_milk", p.dig_milk);
  v.Single("fP_crit", p.fP_crit);
  v.Constant("digP", kDigPS);
  v.Single("fS_pas_ref", p.fS_pas_ref);
  v.Constant("digS", kDigPS);
  v.Single("dig_ref", p.dig_ref);
  v.Single("dig_h", p.dig_h);
  v.Single("q_dig_I", p.q_dig_I);
  v.Single("Wpas_ref_I", p.Wpas_ref_I);
  v.Single("Wpas_h_I", p.Wpas_h_I);
  v.Single("q_pas_I", p.q_pas_I);
  v.Integer("intake_days_mx", p.intake_days_mx);
  v.Single("intake_days_sf", p.intake_days_sf);
  v.Single("gam_sub", p.gam_sub);
  v.Single("fF_mn", p.fF_mn);
  v.Integer("tf_sd_1", p.tf_sd_1);
  v.Integer("tf_sd_2", p.tf_sd_2);
  v.Single("tf_f_1", p.tf_f_1);
  v.Single("tf_f_2", p.tf_f_2);
}

// Core types: 1 sheep, 2 cattle, 3 dairy.
bool KnownCoreType(int core) { return core >= 1 && core < kNoAnimalTypes; }

}  // namespace

bool AnimalToXML(pugi::xml_node module, const TFileProps& props, const TEvanimal& animal) {
  if (!module) return false;
  // These three values and the name are written for every animal type, built-in or not.
  XML_WriteInteger(module, "AnimalType", animal.AnimalType());
  XML_WriteString(module, "Name", animal.Name());
  XML_WriteInteger(module, "CoreAnimalType", animal.CoreAnimalType());
  // A built-in type stops here with no Properties or Parameters; reading rebuilds it from the
  // catalogue by number.
  if (animal.AnimalType() > 0) return true;
  XML_WriteFileProps(module.append_child("Properties"), props, animal.Name());
  TXMLValueWriter params(module.append_child("Parameters"));
  VisitAnimalParams(params, animal.Params());
  return true;
}

int XMLToAnimal(pugi::xml_node module, TFileProps& props, TEvanimal& animal) {
  if (!module) return kXMLReadMissingPart;
  // Without AnimalType the file is taken as a user-defined set; every type of 0 or less is one.
  int type = 0;
  XML_ReadInteger(module, "AnimalType", type);
  // A type at or past kNoAnimalTypes is rejected, and the animal is left unchanged.
  if (type >= kNoAnimalTypes) return kXMLReadMissingPart;
  // For a user-defined type (0), work starts from the defaults, which fill any parameters the file
  // lacks.
  TEvanimal work(type > 0 ? type : 0);
  if (type > 0) {
    // For a built-in type, the file's Name and CoreAnimalType are not read; the animal becomes the
    // catalogue type.
    animal.Assign(&work);
    return kXMLReadOk;
  }

  const pugi::xml_node properties = module.child("Properties");
  if (!properties) return kXMLReadMissingPart;
  // The header is read into a copy, so props changes only when the whole read succeeds.
  TFileProps header = props;
  std::string name = work.Name();
  XML_ReadFileProps(properties, header, name);
  const int build = FileVersionOf(header).build;
  int core = work.CoreAnimalType();
  // When CoreAnimalType is absent, the default core type of work is kept.
  XML_ReadInteger(module, "CoreAnimalType", core);
  // The simulation keeps its herds by core type: another number cannot be simulated.
  if (!KnownCoreType(core)) return kXMLReadMissingPart;

  TAnimalParams params = work.Params();
  // This snapshot restores the fields that older builds did not carry. Example: a build 80 file
  // keeps its muB, but its dig_ref reverts to the default.
  const TAnimalParams defaults = params;
  TXMLValueReader reader(module.child("Parameters"));
  VisitAnimalParams(reader, params);
  if (build < kBuildMuB) params.muB = defaults.muB;
  if (build < kBuildDigRef) params.dig_ref = defaults.dig_ref;

  work.SetName(name);
  work.SetCoreAnimalType(core);
  work.SetParams(params);
  // Everything is gathered in work first; the animal is assigned only here, so any earlier return
  // or throw leaves it as it was.
  animal.Assign(&work);
  props = header;
  return kXMLReadOk;
}

}  // namespace veldra
