// The built-in species: their names, photosynthetic type, habit and parameter defaults. Each
// species' routine starts from the one it builds on and states only its differences.

#include "model/EvPlant.hpp"

namespace veldra {

namespace {

struct TPastureEntry {
  const char* name;
  const char* fullName;
  bool C3;
};

// Rows are indexed by pasture plant type. The order must match the cases of SetDefsPasture and the
// constants kPlantainType and kChicoryType. Entry 0 "System" gets the same parameters as entry 1.
const TPastureEntry kPastures[kNoPastureTypes] = {
    {"System", "System", true},
    {"*C3", "Generic C3", true},
    {"*C3 legume", "Generic C3 legume", true},
    {"*C4", "Generic C4", false},
    {"*Native C3", "Native C3", true},
    {"*Native C4", "Native C4", false},
    {"*Native C4 LQ", "Native C4 low quality", false},
    {"*P ryegrass", "Perennial ryegrass", true},
    {"*Ann ryegrass", "Annual ryegrass", true},
    {"*Phalaris", "Phalaris", true},
    {"*T fescue", "Tall fescue", true},
    {"*White clover", "White clover", true},
    {"*Sub clover", "Subterranean clover", true},
    {"*Kikuyu", "Kikuyu", false},
    {"*Rhodes", "Rhodes grass", false},
    {"*Plantain", "Plantain", true},
    {"*Chicory", "Chicory", true},
};

// Crop names are indexed by crop plant type, in the order of SetDefsCrop's cases and kMaizeType.
// SetCropNames uses each name as both the short and the full name.
const char* const kCrops[kNoCropTypes] = {
    "System", "*Winter wheat", "*Spring wheat", "*Barley", "*Maize", "*Turnip", "*Kale", "*Rape",
};
// Maize is the only crop that SetCropNames marks as not C3. That flag then sets the C4 reference N
// and temperature in SetDefs_C3_P.
constexpr int kMaizeType = 4;

// Only these two pasture types get notes from SetPastureNames.
constexpr int kPlantainType = 15;
constexpr int kChicoryType = 16;

}  // namespace

// Rebuilds both name lists from the table and sets the photosynthetic type. It must run before the
// defaults routine, because SetDefs_C3_P reads FC3 to choose fN_ref and T_ref. An out-of-range
// type reads entry 1, so type 20, for example, is taken as C3.
void TEvPlant::SetPastureNames() {
  FNames.clear();
  FFullNames.clear();
  for (const TPastureEntry& e : kPastures) {
    FNames.emplace_back(e.name);
    FFullNames.emplace_back(e.fullName);
  }
  // Annual and legume are cleared here. The species routines that need them (SetDefs_C3_P_L,
  // SetDefs_Ryegrass_A, SetDefs_SubClover) set them again afterwards.
  FAnnual = false;
  FLegume = false;
  const int type = FPlantType >= 0 && FPlantType < kNoPastureTypes ? FPlantType : 1;
  // Type 0 reads entry 1. Both entries are C3, so the result is the same either way.
  FC3 = kPastures[type == 0 ? 1 : type].C3;
  if (type == kPlantainType)
    FNotes = "Plantain parameters developed by the Veldra pasture modelling team.";
  else if (type == kChicoryType)
    FNotes = "Chicory parameters developed by the Veldra pasture modelling team.";
}

// Every crop in the table is annual and not a legume. An out-of-range type is not maize, so it is
// taken as C3.
void TEvPlant::SetCropNames() {
  FNames.clear();
  FFullNames.clear();
  for (const char* name : kCrops) {
    FNames.emplace_back(name);
    FFullNames.emplace_back(name);
  }
  FAnnual = true;
  FLegume = false;
  FC3 = FPlantType != kMaizeType;
}

// Dispatches on the plant type to the species routine. The default case covers 0, 1 and any type
// outside 2..16, all of which get the generic C3 set.
void TEvPlant::SetDefsPasture() {
  switch (FPlantType) {
    case 2: SetDefs_C3_P_L(); break;
    case 3: SetDefs_C4_P(); break;
    case 4: SetDefs_C3native_P(); break;
    case 5: SetDefs_C4native_P(); break;
    case 6: SetDefs_C4native_P_poor(); break;
    case 7: SetDefs_Ryegrass_P(); break;
    case 8: SetDefs_Ryegrass_A(); break;
    case 9: SetDefs_Phalaris(); break;
    case 10: SetDefs_TallFescue(); break;
    case 11: SetDefs_WhiteClover(); break;
    case 12: SetDefs_SubClover(); break;
    case 13: SetDefs_Kikuyu(); break;
    case 14: SetDefs_Rhodes(); break;
    case 15: SetDefs_Plantain(); break;
    case 16: SetDefs_Chicory(); break;
    default:  // 0 "System" and 1
      SetDefs_C3_P();
      break;
  }
  // Runs after the species routine, so the initial leaf fraction follows that species' reference.
  // For example, natives set rho_leaf_ref to 0.3, while SetDefs_C3_P had left rho_leaf_0 at 0.7.
  FParams.rho_leaf_0 = FParams.rho_leaf_ref;
}

// Marks the plant annual whatever the type. Types 0, 1 and any unmatched type get winter wheat.
void TEvPlant::SetDefsCrop() {
  FAnnual = true;
  switch (FPlantType) {
    case 2: SetDefs_SpringWheat(); break;
    case 3: SetDefs_Barley(); break;
    case 4: SetDefs_Maize(); break;
    case 5: SetDefs_Turnip(); break;
    case 6: SetDefs_Kale(); break;
    case 7: SetDefs_Rape(); break;
    default:  // 0 "System" and 1
      SetDefs_WinterWheat();
      break;
  }
}

// Sets only the N entries. The P, S and K optima and maxima stay as the generic set or an earlier
// routine left them.
void TEvPlant::SetLeafN(float opt, float mx) {
  FParams.fNu_leaf_opt[elN] = opt;
  FParams.fNu_leaf_mx[elN] = mx;
}

// The generic set: every parameter of a C3 pasture; the reference N and temperature follow
// the photosynthetic type.
void TEvPlant::SetDefs_C3_P() {
  TPlantParams& p = FParams;
  // Resets every field to its zero default first, so nothing from an earlier species survives.
  // Fields this routine does not set, such as the sowing date, the vernalisation settings and the
  // crop stage Tsums, stay 0 for every pasture.
  p = TPlantParams{};
  p.Wsh_0 = 0.045f;
  p.Wr_0 = 0.045f;
  p.Wr_0_annual = 0.0045f;
  p.fLive_0 = 0.9f;
  p.Wr_depth_mx = 0.5f;
  p.Wr_depth_zh = 0.15f;
  p.Wr_depth_q = 3.0f;
  p.Wr_depth_0_annual = 0.1f;
  p.gam_sheath_sf = 0.8f;
  p.gam_Dead2litter = 0.1f;
  p.gam_Root_ref = 0.02f;
  p.rho_shoot_ref = 0.75f;
  p.rho_leaf_ref = 0.7f;
  p.rho_leaf_0 = 0.7f;
  p.LAI_mn = 0.5f;
  p.Yw = 0.85f;
  p.Yp = 0.55f;
  p.m_coeff_ref = 0.025f;
  p.Nup_resp_coeff = 0.6f;
  p.Nfix_resp_coeff = 6.0f;
  p.al_Nfix = 0.1f;
  p.sigma_ref = 44.44444f;
  p.k_light = 0.5f;
  p.mu_ref = 1.0f;
  p.th_r_coeff = 0.8f;
  p.th_sat_coeff = 0.5f;
  p.transp_comp_coeff = 0.8f;
  p.transp_loops = 3;
  p.CutProRata = true;
  p.NoLeaves = 3.0f;
  p.Leaf_interval_ref = 8.0f;
  p.LAR_Tmn = 3.0f;
  p.LAR_Topt = 20.0f;
  p.LAR_q = 2.0f;
  p.gam_leaf_glfw_0 = 1.0f;
  p.gam_leaf_glfw_mn = 0.5f;
  p.gam_leaf_glfw_q = 2.0f;
  p.mn_emergence = 4;
  p.dy_emergence = 1;
  p.mn_anthesis = 12;
  p.dy_anthesis = 1;
  p.days2maturity = 45;
  // Depends on FC3 as already set by SetPastureNames or SetCropNames. A C4 species that starts
  // from this set therefore gets 0.0667 and 25.
  p.fN_ref = FC3 ? 0.08888889f : 0.06666667f;
  p.T_ref = FC3 ? 20.0f : 25.0f;
  // The second entry is fN_ref, so the optimum leaf N of the generic set is 0.0889 for C3 and
  // 0.0667 for C4.
  p.fNu_leaf_opt = {1.0f, p.fN_ref, 0.008888889f, 0.008888889f, 0.02222222f};
  p.fNu_leaf_mx = {1.0f, 0.1111111f, 0.01111111f, 0.01111111f, 0.02666667f};
  p.fNq = 8.0f;
  p.fNu_sheath_sf = 0.5f;
  p.fNu_root_sf = 0.5f;
  p.fNu_remob = {0.0f, 0.5f, 0.5f, 0.2f, 0.5f};
  p.gamNu_dead = 0.005f;
  p.ht_mx = 50.0f;
  p.LAI_ht_h = 2.0f;
  p.Temp_mn_low = 0.0f;
  p.Temp_mn_high = 5.0f;
  p.Temp_mx_low = 30.0f;
  p.Temp_mx_high = 35.0f;
  p.Low_temp_crit_Tsum = 100.0f;
  p.High_temp_crit_Tsum = 100.0f;
  p.Implement_low_temps = false;
  p.Implement_high_temps = false;
  // Every chemical species starts with the same coefficient. The legume set halves the nitrate and
  // ammonium entries to 0.000222.
  p.lam_nu.fill(0.0004444444f);
  p.digF_live_GLFw1 = 0.65f;
  p.digF_dead = 0.4f;
  p.digP = 0.85f;
  p.digS = 0.85f;
  p.fS_live = 0.25f;
  p.fS_dead = 0.15f;
  p.GrazePref = 1.0f;
  p.GrazePref_leaf = 1.2f;
  p.GrazePref_live = 1.0f;
}

// The legume raises its optimum leaf N to 0.1 and leaves the maximum at 0.111.
void TEvPlant::SetDefs_C3_P_L() {
  SetDefs_C3_P();
  TPlantParams& p = FParams;
  FLegume = true;
  p.k_light = 0.7f;
  p.fNu_leaf_opt[elN] = 0.1f;
  p.digF_dead = 0.5f;
  p.lam_nu[csNO3] = 0.0002222222f;
  p.lam_nu[csNH4] = 0.0002222222f;
  p.GrazePref = 1.5f;
  p.GrazePref_leaf = 1.5f;
}

// FC3 is already false for the C4 types, so fN_ref is 0.0667 here. SetLeafN keeps that value as
// the optimum and lowers the maximum from 0.111 to 0.0889.
void TEvPlant::SetDefs_C4_P() {
  SetDefs_C3_P();
  TPlantParams& p = FParams;
  p.NoLeaves = 5.0f;
  p.Leaf_interval_ref = 10.0f;
  p.LAR_q = 2.0f;
  p.LAR_Tmn = 10.0f;
  p.LAR_Topt = 25.0f;
  p.Wr_depth_mx = 1.0f;
  p.Wr_depth_zh = 0.25f;
  p.Wr_depth_q = 3.0f;
  p.rho_shoot_ref = 0.7f;
  p.rho_leaf_ref = 0.6f;
  p.gam_sheath_sf = 0.8f;
  p.gam_Dead2litter = 0.1f;
  p.gam_Root_ref = 0.02f;
  SetLeafN(p.fN_ref, 0.08888889f);
  p.fNu_leaf_opt[elP] = 0.006666667f;
  p.fNu_leaf_mx[elP] = 0.008888889f;
  p.fNu_leaf_opt[elS] = 0.006666667f;
  p.fNu_leaf_mx[elS] = 0.008888889f;
  p.fNu_leaf_opt[elK] = 0.02222222f;
  p.fNu_leaf_mx[elK] = 0.02666667f;
  p.digF_live_GLFw1 = 0.6f;
  p.digF_dead = 0.3f;
  p.Temp_mn_low = 3.0f;
  p.Temp_mn_high = 7.0f;
  p.Implement_low_temps = true;
  p.Temp_mx_low = 35.0f;
  p.Temp_mx_high = 38.0f;
  p.Low_temp_crit_Tsum = 100.0f;
  p.High_temp_crit_Tsum = 100.0f;
  p.Implement_high_temps = false;
}

// What the native pastures share, on top of their photosynthetic type's generic set.
void TEvPlant::SetNativePastureDefs() {
  TPlantParams& p = FParams;
  p.NoLeaves = 4.0f;
  p.GrazePref_live = 2.0f;
  p.rho_leaf_ref = 0.3f;
  p.fNu_leaf_opt[elP] = 0.004444445f;
  p.fNu_leaf_mx[elP] = 0.005555556f;
  p.fNu_leaf_opt[elS] = 0.004444445f;
  p.fNu_leaf_mx[elS] = 0.005555556f;
  p.fNu_leaf_opt[elK] = 0.01111111f;
  p.fNu_leaf_mx[elK] = 0.01333333f;
  p.digF_live_GLFw1 = 0.55f;
  p.digF_dead = 0.2f;
  p.sigma_ref = 35.55556f;
  p.Leaf_interval_ref = 20.0f;
  p.Wr_depth_mx = 1.0f;
  p.Wr_depth_zh = 0.2f;
  p.Wr_depth_q = 3.0f;
  p.gam_Dead2litter = 0.01f;
  p.gam_Root_ref = 0.01f;
  p.transp_comp_coeff = 0.5f;
}

void TEvPlant::SetDefs_C3native_P() {
  SetDefs_C3_P();
  SetNativePastureDefs();
  FParams.rho_shoot_ref = 0.7f;
  SetLeafN(0.04888889f, 0.05555556f);
  // The leaf-model parameters are copied, edited and written back through SetParams. Only the
  // optimum temperature changes; the other leaf parameters stay as the leaf model holds them.
  TPleaf_Params leaf = FPleaf.Params();
  leaf.T_Pm_opt_amb = 25.0f;
  FPleaf.SetParams(leaf);
}

void TEvPlant::SetDefs_C4native_P() {
  SetDefs_C4_P();
  SetNativePastureDefs();
  SetLeafN(0.04444445f, 0.05111111f);
}

// Builds on the C4 native and lowers its leaf N, digestibility, leaf fraction, sheath N and litter
// fall. Grazing preference is halved to 0.5.
void TEvPlant::SetDefs_C4native_P_poor() {
  SetDefs_C4native_P();
  TPlantParams& p = FParams;
  SetLeafN(0.04f, 0.04444445f);
  p.digF_live_GLFw1 = 0.45f;
  p.sigma_ref = 33.33333f;
  p.gam_Dead2litter = 0.005f;
  p.rho_leaf_ref = 0.2f;
  p.fNu_sheath_sf = 0.3f;
  p.GrazePref = 0.5f;
}

void TEvPlant::SetDefs_Ryegrass_P() {
  SetDefs_C3_P();
  TPlantParams& p = FParams;
  p.digF_live_GLFw1 = 0.75f;
  p.digF_dead = 0.45f;
  p.Wr_depth_mx = 0.4f;
  p.Wr_depth_zh = 0.15f;
}

// Perennial ryegrass made annual. This has to come after SetPastureNames, which cleared FAnnual.
void TEvPlant::SetDefs_Ryegrass_A() {
  SetDefs_Ryegrass_P();
  FAnnual = true;
}

void TEvPlant::SetDefs_Phalaris() {
  SetDefs_C3_P();
  TPlantParams& p = FParams;
  p.rho_leaf_ref = 0.65f;
  p.NoLeaves = 4.0f;
  p.gam_Dead2litter = 0.02f;
  p.Leaf_interval_ref = 10.0f;
  SetLeafN(0.08444444f, 0.1f);
  p.Wr_depth_mx = 1.2f;
  p.Wr_depth_zh = 0.3f;
  p.Implement_high_temps = true;
  p.digF_live_GLFw1 = 0.6f;
  TPleaf_Params leaf = FPleaf.Params();
  leaf.T_Pm_opt_amb = 25.0f;
  FPleaf.SetParams(leaf);
}

void TEvPlant::SetDefs_TallFescue() {
  SetDefs_C3_P();
  TPlantParams& p = FParams;
  SetLeafN(0.07777778f, 0.1f);
  p.Wr_depth_mx = 1.2f;
  p.Wr_depth_zh = 0.4f;
}

void TEvPlant::SetDefs_WhiteClover() {
  SetDefs_C3_P_L();
  TPlantParams& p = FParams;
  p.digF_live_GLFw1 = 0.75f;
  p.digF_dead = 0.55f;
  p.rho_shoot_ref = 0.7f;
  p.Wr_depth_mx = 0.4f;
  p.Wr_depth_zh = 0.15f;
  p.ht_mx = 20.0f;
}

// White clover made annual, reaching maturity 30 days after anthesis instead of 45. It keeps the
// legume flag that SetDefs_C3_P_L set.
void TEvPlant::SetDefs_SubClover() {
  SetDefs_WhiteClover();
  TPlantParams& p = FParams;
  FAnnual = true;
  p.Wr_depth_mx = 0.5f;
  p.Wr_depth_zh = 0.15f;
  p.days2maturity = 30;
}

void TEvPlant::SetDefs_Kikuyu() {
  SetDefs_C4_P();
  TPlantParams& p = FParams;
  SetLeafN(0.06666667f, 0.07777778f);
  p.rho_leaf_ref = 0.45f;
  p.ht_mx = 40.0f;
  p.Wr_depth_mx = 1.2f;
  p.Wr_depth_zh = 0.3f;
  TPleaf_Params leaf = FPleaf.Params();
  leaf.T_Pm_mn = 10.0f;
  leaf.T_Pm_opt_amb = 32.0f;
  FPleaf.SetParams(leaf);
}

void TEvPlant::SetDefs_Rhodes() {
  SetDefs_C4_P();
  TPlantParams& p = FParams;
  SetLeafN(0.06222222f, 0.07777778f);
  p.rho_leaf_ref = 0.4f;
  p.sigma_ref = 40.0f;
  p.Leaf_interval_ref = 15.0f;
  p.gam_Dead2litter = 0.02f;
  p.ht_mx = 60.0f;
  p.Wr_depth_mx = 1.5f;
  p.Wr_depth_zh = 0.4f;
}

void TEvPlant::SetDefs_Plantain() {
  SetDefs_C3_P();
  TPlantParams& p = FParams;
  p.rho_shoot_ref = 0.83f;
  p.rho_leaf_ref = 0.66f;
  p.sigma_ref = 42.22222f;
  p.NoLeaves = 6.0f;
  SetLeafN(0.05333333f, 0.07333333f);
  p.fNu_sheath_sf = 0.63f;
  p.fNu_root_sf = 0.85f;
  p.ht_mx = 55.0f;
  p.LAI_ht_h = 5.0f;
  p.Leaf_interval_ref = 4.0f;
  p.LAR_Tmn = 5.0f;
  p.LAR_Topt = 23.0f;
  p.LAR_q = 1.2f;
  p.Wr_depth_mx = 0.7f;
  p.Wr_depth_zh = 0.15f;
  p.Wr_depth_q = 4.0f;
  p.k_light = 0.6f;
  p.GrazePref = 1.3f;
  p.GrazePref_leaf = 1.1f;
  TPleaf_Params leaf = FPleaf.Params();
  leaf.Pm_ref = 24.0f;
  leaf.T_Pm_mn = 5.0f;
  leaf.T_Pm_opt_amb = 24.0f;
  leaf.q_Pm = 0.5f;
  FPleaf.SetParams(leaf);
}

void TEvPlant::SetDefs_Chicory() {
  SetDefs_C3_P();
  TPlantParams& p = FParams;
  p.rho_shoot_ref = 0.85f;
  p.rho_leaf_ref = 0.8f;
  p.sigma_ref = 53.33333f;
  p.NoLeaves = 15.0f;
  SetLeafN(0.08222222f, 0.1111111f);
  p.fNu_sheath_sf = 0.6f;
  p.fNu_root_sf = 0.45f;
  p.ht_mx = 40.0f;
  p.LAI_ht_h = 10.0f;
  p.Leaf_interval_ref = 4.0f;
  p.LAR_Tmn = 5.0f;
  p.LAR_Topt = 24.0f;
  p.LAR_q = 2.0f;
  p.Wr_depth_mx = 0.5f;
  p.Wr_depth_zh = 0.1f;
  p.Wr_depth_q = 2.0f;
  p.k_light = 0.66f;
  p.GrazePref = 1.0f;
  p.GrazePref_leaf = 1.2f;
  p.Temp_mn_low = 6.0f;
  p.Temp_mn_high = 9.0f;
  p.Low_temp_crit_Tsum = 50.0f;
  p.Implement_low_temps = true;
  TPleaf_Params leaf = FPleaf.Params();
  leaf.Pm_ref = 21.0f;
  leaf.T_Pm_mn = 5.0f;
  leaf.T_Pm_opt_amb = 27.0f;
  leaf.q_Pm = 0.4f;
  FPleaf.SetParams(leaf);
}

// A cereal (crop kind 0) that must vernalise. Its stage Tsums above a 5 degC base add up to
// 200+100+250+200+300 = 1050 degC d from the vegetative phase to maturity.
void TEvPlant::SetDefs_WinterWheat() {
  SetDefs_C3_P();
  TPlantParams& p = FParams;
  FCropKind = 0;
  FAnnual = true;
  p.Leaf_interval_ref = 15.0f;
  p.Wr_depth_mx = 1.0f;
  p.Wr_depth_zh = 0.35f;
  p.Wr_depth_q = 3.0f;
  p.vernalize = true;
  p.vernTcrit = 10;
  p.vern_Tsum = 300;
  p.verndays_req = 10;
  p.th_fc_frac_germ = 0.85f;
  p.days2emergence = 10;
  p.Tsum_base = 5;
  p.veg2se_Tsum = 200;
  p.se2b_Tsum = 100;
  p.b2a_Tsum = 250;
  p.a2sd_Tsum = 200;
  p.sd2m_Tsum = 300;
  p.mn_sow = 3;
  p.dy_sow = 15;
  p.gam_Dead2litter = 0.05f;
}

// Winter wheat without vernalisation, sown in May. The longer vegetative stage brings the total to
// 500+100+250+200+300 = 1350 degC d.
void TEvPlant::SetDefs_SpringWheat() {
  SetDefs_WinterWheat();
  TPlantParams& p = FParams;
  p.mn_sow = 5;
  p.dy_sow = 15;
  p.vernalize = false;
  p.veg2se_Tsum = 500;
  p.se2b_Tsum = 100;
  p.b2a_Tsum = 250;
  p.a2sd_Tsum = 200;
  p.sd2m_Tsum = 300;
}

// Differs from spring wheat only in a vegetative stage of 400, giving 1250 degC d in all.
void TEvPlant::SetDefs_Barley() {
  SetDefs_SpringWheat();
  FParams.veg2se_Tsum = 400;
}

// Sown on day 15 of month 11, with a 6 degC base and low-temperature stress applied. The stages
// total 600+200+300+200+200 = 1500 degC d. Its C4 status comes from SetCropNames, not from this
// routine.
void TEvPlant::SetDefs_Maize() {
  SetDefs_SpringWheat();
  TPlantParams& p = FParams;
  p.mn_sow = 11;
  p.dy_sow = 15;
  p.Tsum_base = 6;
  p.Implement_low_temps = true;
  p.veg2se_Tsum = 600;
  p.se2b_Tsum = 200;
  p.b2a_Tsum = 300;
  p.a2sd_Tsum = 200;
  p.sd2m_Tsum = 200;
}

// Crop kind 1 with two stages, 1500 degC d to anthesis and 200 more to maturity. The header gives
// veg2a_Tsum and a2m_Tsum as the brassica counters. It is built on spring wheat, so it does not
// vernalise, and it is sown in month 12.
void TEvPlant::SetDefs_Turnip() {
  SetDefs_SpringWheat();
  TPlantParams& p = FParams;
  FCropKind = 1;
  p.mn_sow = 12;
  p.dy_sow = 1;
  p.veg2a_Tsum = 1500;
  p.a2m_Tsum = 200;
}

// Crop kind 2 (leafy brassica) built on winter wheat. It keeps vernalisation and sowing day 15,
// now in month 1, and takes 500 then 700 degC d.
void TEvPlant::SetDefs_Kale() {
  SetDefs_WinterWheat();
  TPlantParams& p = FParams;
  FCropKind = 2;
  p.rho_shoot_ref = 0.85f;
  p.rho_leaf_ref = 0.85f;
  p.NoLeaves = 8.0f;
  SetLeafN(0.07777778f, 0.08888889f);
  p.fNu_sheath_sf = 0.8f;
  p.ht_mx = 100.0f;
  p.mn_sow = 1;
  p.veg2a_Tsum = 500;
  p.a2m_Tsum = 700;
}

// Kale with lower leaf and sheath N and longer stages of 600 and 800 degC d.
void TEvPlant::SetDefs_Rape() {
  SetDefs_Kale();
  TPlantParams& p = FParams;
  FCropKind = 2;
  SetLeafN(0.06666667f, 0.07777778f);
  p.fNu_sheath_sf = 0.4f;
  p.veg2a_Tsum = 600;
  p.a2m_Tsum = 800;
}

// Starts from the present parameters rather than a fresh set, so everything except root depth and
// root mass carries over. The result is applied through SetParams.
void TEvPlant::SetDefs_Tree(float cover) {
  TPlantParams p = FParams;
  p.Wr_depth_mx = 1.0f;
  p.Wr_depth_zh = 0.35f;
  p.Wr_depth_q = 3.0f;
  // For example, a cover of 0.5 gives 1 t DM/ha, and 1 / 22.22 gives 0.045 kg C/m2.
  p.Wr_0 = cover * 2.0f / kKgCm2ToTDMha;  // 2 t DM/ha of roots under a full cover
  SetParams(p);
}

}  // namespace veldra
