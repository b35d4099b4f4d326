/*
 * Simulates one animal, or one animal class, one day at a time: feed values, intake, partition of
 * energy between body, foetus and milk, then carbon and nitrogen outputs. SetParams and the
 * supplement and pasture setters keep derived parameters and per-kg feed values in step with their
 * inputs, so parameters should be changed through them. A day runs SetToday (which clears the
 * pasture inputs, so they must be set after it), InitDay (requirements and intake limits), then
 * RunOneDay (feeding in plan order, growth or lactation, excreta and balances). Init first grows a
 * newborn to maturity with GrowSimple to fill the reference intake table that fn_IWref later
 * reads.
 */
#include "model/Evanimal.hpp"

#include <algorithm>
#include <cmath>

namespace veldra {

namespace {

// Fat and protein chemical compositions, mass fractions.
constexpr float kProteinC = 0.53f;
// Protein carries 16 % N. CalcSuppIntakes, fn_Iphi, BodyNu and CalcDynamics all use this figure to
// turn protein into nitrogen.
constexpr float kProteinN = 0.16f;
constexpr float kFatC = 0.76f;
constexpr float kLactoseC = 0.42f;
// Dry matter = carbon / 0.45.
constexpr float kCperDM = 0.45f;
// Gross energy of dry matter, MJ/kg.
constexpr float kGE_DM = 18.45f;
// Energy of methane per kg of its carbon, MJ.
constexpr float kE_CH4_C = 74.2f;
// Protein and the soluble part of a feed are taken as 85 % digestible.
constexpr float kDigPS = 0.85f;
// Share of intake N that passes undigested to the dung.
constexpr float kDungN = 0.15f;
// Preference-weighted pasture below this counts as none.
constexpr float kPrefMin = 0.0001f;

// Live leaf, live sheath, dead leaf, dead sheath.
constexpr int kNoComponents = 4;
// Pointer-to-member tables in the same component order as the weights from ComponentWeights. Index
// c of kOffer, kEaten and the weight array must therefore name the same component, or
// CalcIntakePastureComponents would book one component's intake against another's offer.
constexpr TElArraySps TAnimalPastureInputs::*kOffer[kNoComponents] = {
    &TAnimalPastureInputs::Wpasture_live_leaf, &TAnimalPastureInputs::Wpasture_live_sheath,
    &TAnimalPastureInputs::Wpasture_dead_leaf, &TAnimalPastureInputs::Wpasture_dead_sheath};
constexpr TElArraySps TAnimalIntake::*kEaten[kNoComponents] = {
    &TAnimalIntake::Intake_live_leaf_ha, &TAnimalIntake::Intake_live_sheath_ha,
    &TAnimalIntake::Intake_dead_leaf_ha, &TAnimalIntake::Intake_dead_sheath_ha};

using TComponentArrayS = std::array<float, kNoComponents>;

// a / b for a denominator that must be positive; 0 otherwise.
float SafeDiv(float a, float b) { return b > 1e-12f ? a / b : 0.0f; }

// Preference weight of each component of species slot i: its carbon times the species
// preference, times the live and leaf multipliers where they apply.
TComponentArrayS ComponentWeights(const TAnimalPastureInputs& in, int i) {
  // Species slots are indexed from 1. Live leaf takes all three multipliers, live sheath takes the
  // species and live ones, dead leaf takes the species and leaf ones, and dead sheath takes the
  // species preference alone.
  const float ps = in.pref_sp[i], pv = in.pref_sp_live[i], pl = in.pref_sp_leaf[i];
  const TComponentArrayS w{ps * pv * pl * in.Wpasture_live_leaf[elC][i],
                           ps * pv * in.Wpasture_live_sheath[elC][i], ps * pl * in.Wpasture_dead_leaf[elC][i],
                           ps * in.Wpasture_dead_sheath[elC][i]};
  // Clamping at zero keeps a negative preference or a negative carbon mass from lowering pref_sum
  // or giving a negative share of intake.
  return {std::max(w[0], 0.0f), std::max(w[1], 0.0f), std::max(w[2], 0.0f), std::max(w[3], 0.0f)};
}

}  // namespace

// An out-of-range type falls back to 0 ("System"), which SetPreset treats as sheep. The type
// indexes FNames.
TEvanimal::TEvanimal(int AnimalType)
    : FAnimalType(AnimalType >= 0 && AnimalType < kNoAnimalTypes ? AnimalType : 0),
      FNames{"System", "*Sheep", "*Cattle", "*Dairy"} {
  SetDefs();
}

// The base class is assigned first. The fields are copied only when the source really is a
// TEvanimal and is not this object.
void TEvanimal::Assign(const TEvclass* source) {
  TEvclass::Assign(source);
  const auto* s = dynamic_cast<const TEvanimal*>(source);
  if (!s || s == this) return;
  FAnimalType = s->FAnimalType;
  FCoreAnimalType = s->FCoreAnimalType;
  FNames = s->FNames;
  FVars = s->FVars;
  FSD = s->FSD;
  FSD_tot = s->FSD_tot;
  FAge = s->FAge;
  FIntake = s->FIntake;
  FOutputs = s->FOutputs;
  FOnPdk = s->FOnPdk;
  FI_Wref = s->FI_Wref;
  FWPasResidual = s->FWPasResidual;
  FMEintakeStrategy = s->FMEintakeStrategy;
  FMEintake_sf = s->FMEintake_sf;
  FIncludeGrowth = s->FIncludeGrowth;
  FMature = s->FMature;
  FMEintakeMature_req = s->FMEintakeMature_req;
  FMEintakePregMx_req = s->FMEintakePregMx_req;
  FPreg = s->FPreg;
  FPregDay = s->FPregDay;
  FLact = s->FLact;
  FLactDay = s->FLactDay;
  fn_ILact_sf = s->fn_ILact_sf;
  FFeedMan_Lact = s->FFeedMan_Lact;
  FFeedMan_Preg = s->FFeedMan_Preg;
  FFeedMan_Growing = s->FFeedMan_Growing;
  FFeedMan_Mature = s->FFeedMan_Mature;
  FFeedMan_wt = s->FFeedMan_wt;
  WF_mn = s->WF_mn;
  WF_mx = s->WF_mx;
  WF_opt = s->WF_opt;
  ME_fat_avail = s->ME_fat_avail;
  W_start = s->W_start;
  // Through the setters, so that the feed values follow the copied parameters.
  SetParams(s->FParams);
  SetConc(s->FConc);
  SetMR(s->FMR);
  SetForage(s->FForage);
  SetPastureInputs(s->FPasInputs);
}

// Parameters common to every type come first, then the supplements, then the type's preset.
// SetParams runs near the end so that the derived body, pregnancy and milk values use the preset's
// figures.
void TEvanimal::SetDefs() {
  TEvclass::SetDefs();
  FParams = TAnimalParams{};
  TAnimalParams& p = FParams;
  p.E_P = 23.6f;
  p.E_F = 39.3f;
  p.Y_Pg = 0.48f;
  p.Y_Fg = 0.71f;
  p.Y_Pd = 0.9f;
  p.Y_Fd = 0.95f;
  p.k_Fd = 0.005f;
  p.E_Lactose = 16.5f;
  p.Y_L = 0.6f;
  p.Implement_milk_mx = false;
  p.rho_milk = 1.03f;
  p.dig_milk = 0.9f;
  p.lam_Preg = 0.8f;
  p.gam_Preg = 1.0f;
  p.n_foetus = 1;
  p.E_D = 0.0f;
  p.Wpas_ref_I = 900.0f;
  p.q_pas_I = 1.5f;
  p.dig_ref = 0.7f;
  p.dig_h = 0.5f;
  p.q_dig_I = 2.0f;
  p.intake_days_mx = 100;
  p.intake_days_sf = 3.0f;
  p.gam_sub = 0.8f;
  p.fF_mn = 0.35f;
  p.fP_crit = 0.15f;
  p.fS_pas_ref = 0.2f;
  p.al_travel = 0.025f;
  p.lamCH4ref = 0.09f;
  p.fF_pas_CH4_ref = 0.65f;
  p.E_UN = 30.0f;
  p.fBN = 0.1f;
  p.muB = 0.04f;
  p.Urine_events = 10;
  p.tf_f_1 = 0.02f;
  p.tf_f_2 = 0.1f;

  // Each setter derives the soluble fraction and fibre digestibility and stores that supplement's
  // energy value. The methane and urine parameters they rely on are set just above, and SetParams
  // recomputes all three later anyway.
  SetConc({0.2f, 0.15f, 0.0f, 0.0f, 0.8f});
  SetMR({0.3f, 0.2f, 0.0f, 0.0f, 0.78f});
  SetForage({0.5f, 0.2f, 0.0f, 0.0f, 0.73f});
  SetPreset();

  FPreg = FLact = false;
  FPregDay = FLactDay = 0;
  FVars = TAnimalVars{};
  FIntake = TAnimalIntake{};
  FOutputs = TAnimalOutputs{};
  FI_Wref = TAnimalI_Wref{};
  FFeedMan_Lact = FFeedMan_Preg = FFeedMan_Growing = FFeedMan_Mature = FFeedMan_an = TFeedMan_an{};
  FFeedMan_wt = TFeedMan_Wt_an{};
  FSD_tot = 0.0f;
  FAge = 0;
  FOnPdk = false;
  FWPasResidual = 0.0f;
  FeedSupp = true;
  fn_ILact_sf = 1.0f;
  FPasInputs = TAnimalPastureInputs{};
  // This must follow SetPreset: W_Pb, W_Pmx, k_foetus, E_milk_L and the intake normalisers all
  // depend on preset values.
  SetParams(FParams);
  FMEintakeStrategy = 0;
  FMEintake_sf = 1.0f;
  FMature = false;
  FIncludeGrowth = true;
}

// The preset's parameters: "System" and "*Sheep" take the sheep values, "*Dairy" starts from
// the cattle values.
void TEvanimal::SetPreset() {
  TAnimalParams& p = FParams;
  // Types 2 and 3 share the cattle values, and type 3 then overrides only the lactation curve
  // parameters. Every other type falls through to the sheep values with FCoreAnimalType 1. FSD
  // starts at 1 for cattle and at 10 for sheep.
  if (FAnimalType == 2 || FAnimalType == 3) {
    FCoreAnimalType = FAnimalType;
    FSD = 1.0f;
    p.Wb = 50.0f;
    p.Wmx_opt = 600.0f;
    p.fFmn = 0.06f;
    p.fFmx_opt = 0.3f;
    p.fFmx_mx = 0.45f;
    p.W_H2P = 3.0f;
    p.dW_F_mx_mature = 0.3f;
    p.mu_Pg = 0.012f;
    p.k_P = 0.023f;
    p.k_Fg = 0.03f;
    p.Urine_area = 0.5f;
    p.tau_Preg = 280;
    p.Ilact_al_1 = 0.8f;
    p.Ilact_al_2 = 0.5f;
    p.Ilact_dymx = 80;
    p.Ilact_mx_sf = 1.3f;
    p.Flact_dy0 = 80;
    p.dWfd_lact_mx = 0.5f;
    p.lact_days = 200;
    p.fFat_milk = 0.043f;
    p.fProtein_milk = 0.03f;
    p.fLactose_milk = 0.046f;
    p.Wpas_h_I = 315.0f;
    p.tf_sd_1 = 2;
    p.tf_sd_2 = 20;
    if (FAnimalType == 3) {
      p.Ilact_al_1 = 0.9f;
      p.Ilact_mx_sf = 2.0f;
      p.Flact_dy0 = 95;
      p.dWfd_lact_mx = 1.5f;
      p.lact_days = 300;
    }
    return;
  }
  FCoreAnimalType = 1;
  FSD = 10.0f;
  p.Wb = 6.0f;
  p.Wmx_opt = 60.0f;
  p.fFmn = 0.1f;
  p.fFmx_opt = 0.25f;
  p.fFmx_mx = 0.33f;
  p.W_H2P = 3.5f;
  p.dW_F_mx_mature = 0.1f;
  p.mu_Pg = 0.04f;
  p.k_P = 0.03f;
  p.k_Fg = 0.2f;
  p.Urine_area = 0.1f;
  p.tau_Preg = 150;
  p.Ilact_al_1 = 0.8f;
  p.Ilact_al_2 = 1.5f;
  p.Ilact_dymx = 50;
  p.Ilact_mx_sf = 1.5f;
  p.Flact_dy0 = 50;
  p.dWfd_lact_mx = 0.1f;
  p.lact_days = 100;
  p.fFat_milk = 0.06f;
  p.fProtein_milk = 0.05f;
  p.fLactose_milk = 0.06f;
  p.Wpas_h_I = 225.0f;
  p.tf_sd_1 = 10;
  p.tf_sd_2 = 100;
}

void TEvanimal::SetVDOptions(const TVDOptions& value) { TEvclass::SetVDOptions(value); }

// Body mass is protein + fat + W_H, with W_H = W_H2P × protein. For the sheep preset (Wb 6, fFmn
// 0.1, W_H2P 3.5) this gives W_Fb 0.6, W_Pb 5.4/4.5 = 1.2 and W_Hb 4.2, which sum to 6.
void TEvanimal::SetParams(const TAnimalParams& value) {
  FParams = value;
  TAnimalParams& p = FParams;
  p.W_Fb = p.fFmn * p.Wb;
  p.W_Pb = SafeDiv(p.Wb * (1.0f - p.fFmn), p.W_H2P + 1.0f);
  p.W_Hb = p.W_H2P * p.W_Pb;
  p.W_Fmx_opt = p.Wmx_opt * p.fFmx_opt;
  // This is the fat mass that makes fat the fraction fFmx_mx of a body with mature lean mass. For
  // sheep: lean 45 kg gives 60 × 0.33 × 0.75 / 0.67 ≈ 22.2 kg, and 22.2 / 67.2 ≈ 0.33.
  p.W_Fmx_mx = SafeDiv(p.Wmx_opt * p.fFmx_mx * (1.0f - p.fFmx_opt), 1.0f - p.fFmx_mx);
  p.W_Pmx = SafeDiv(p.Wmx_opt * (1.0f - p.fFmx_opt), p.W_H2P + 1.0f);
  p.W_Hmx = p.W_H2P * p.W_Pmx;
  // Gompertz rate chosen so that Calc_dW_P_pot at birth protein equals mu_Pg × W_Pb. For sheep:
  // 0.04 / ln(10/1.2) ≈ 0.0189 per day.
  p.D_Pg = p.W_Pb > 0.0f && p.W_Pmx > p.W_Pb ? p.mu_Pg / std::log(p.W_Pmx / p.W_Pb) : 0.0f;
  // Each foetus's birth weight: Wb for a single, 2/3 Wb for each of twins.
  p.W_kid_b = SafeDiv(p.Wb * 2.0f, static_cast<float>(p.n_foetus) + 1.0f);
  // Foetal growth rate per day. SetPreg starts the foetus at W_kid_b × exp(−k × tau), so tau days
  // at this rate bring it to W_kid_b. For sheep: 0.693/(150 × 0.2) ≈ 0.0231, a start weight of
  // W_kid_b/32.
  p.k_foetus = SafeDiv(std::log(2.0f), static_cast<float>(p.tau_Preg) * (1.0f - p.lam_Preg));
  // Energy per kg of foetal gain, from the birth fat and protein shares at their growth
  // efficiencies. It is scaled by (gam_Preg + 1) and by the number of foetuses.
  p.preg_E_fac = (SafeDiv(p.fFmn * p.E_F, p.Y_Fg) + SafeDiv(p.W_Pb, p.Wb) * SafeDiv(p.E_P, p.Y_Pg)) *
                 (p.gam_Preg + 1.0f) * static_cast<float>(p.n_foetus);
  // Normalise the availability and digestibility factors to 1 at their references.
  p.fn_Ipas_mx = 1.0f;
  p.fn_Idig_mx = 1.0f;
  const float rawWpas = fn_I_Wpas_sf(p.Wpas_ref_I);
  const float rawDig = fn_I_dig_sf(p.dig_ref);
  p.fn_Ipas_mx = rawWpas > 0.0f ? 1.0f / rawWpas : 1.0f;
  p.fn_Idig_mx = rawDig > 0.0f ? 1.0f / rawDig : 1.0f;
  // For the cattle preset, E_milk_L = 1.03 × (0.043 × 39.3 + 0.03 × 23.6 + 0.046 × 16.5) ≈ 3.25
  // MJ.
  p.fMilkSolids = (p.fFat_milk + p.fProtein_milk) * p.rho_milk;
  p.E_milk_L = p.rho_milk * (p.fFat_milk * p.E_F + p.fProtein_milk * p.E_P + p.fLactose_milk * p.E_Lactose);
  p.E_milk_solids = SafeDiv(p.E_milk_L, p.fMilkSolids);
  p.fNu_milk = TElArrayS{};
  p.fNu_milk[elC] = kProteinC * p.fProtein_milk + kFatC * p.fFat_milk + kLactoseC * p.fLactose_milk;
  p.fNu_milk[elN] = kProteinN * p.fProtein_milk;
  // ME needed per unit of milk: its energy at the lactation efficiency, less E_UN times its
  // nitrogen.
  ME_milk_L = SafeDiv(p.E_milk_L, p.Y_L) - p.E_UN * p.fNu_milk[elN];
  // The feed values depend on the methane and urine parameters.
  phi_conc_ME = SuppFeedValue(FConc, ECH4_coeff_conc);
  phi_MR_ME = SuppFeedValue(FMR, ECH4_coeff_MR);
  phi_frg_ME = SuppFeedValue(FForage, ECH4_coeff_frg);
  // The pasture feed value uses the urine parameters too, so it is rebuilt from the stored pasture
  // inputs.
  SetPastureInputs(FPasInputs);
}

// ---------------------------------------------------------------------------------------------
// Feed quality

float TEvanimal::fn_ECH4_coeff(float fF, float dig) const {
  const float r = SafeDiv(fF, FParams.fF_pas_CH4_ref);
  if (!(r >= 0.0f)) return 0.0f;
  return std::sqrt(r) * dig * kGE_DM * FParams.lamCH4ref;
}

// Returns ME per kg of carbon eaten and writes the digestibility and methane coefficient back
// through the references. Example, the reference pasture (fP 0.15, fS 0.2, fF 0.65, dig 0.7):
// methane 1.16, urine 0.49, so (12.92 − 1.16 − 0.49)/0.45 ≈ 25.0 MJ/kg C.
float TEvanimal::fn_Iphi(float& dig, float& ECH4_coeff, float fS, float fP, float digF, float fF) const {
  dig = digF * fF + kDigPS * fP + kDigPS * fS;
  // The methane term fails for a negative fibre fraction: such a feed has no value.
  if (fF < 0.0f || !(FParams.fF_pas_CH4_ref > 0.0f)) {
    ECH4_coeff = 0.0f;
    return 0.0f;
  }
  ECH4_coeff = fn_ECH4_coeff(fF, dig);
  const TAnimalParams& p = FParams;
  // Urine energy of digestible protein N (0.16 N in protein x 0.85 digestible) less the N
  // recycled into rumen microbes.
  const float urineE = (kProteinN * kDigPS * fP - p.fBN * p.muB) * p.E_UN;
  return (kGE_DM * dig - ECH4_coeff - urineE) / kCperDM;
}

TAnimalSupp DeriveSupp(TAnimalSupp supp) {
  supp.fS = 1.0f - supp.fF - supp.fP;
  supp.digF = supp.fF > 0.0f ? (supp.digTot - kDigPS * supp.fS - kDigPS * supp.fP) / supp.fF : 0.0f;
  return supp;
}

// The supplement is passed by reference, so the stored FConc, FMR or FForage keeps the derived fS
// and digF.
float TEvanimal::SuppFeedValue(TAnimalSupp& supp, float& ECH4_coeff) const {
  supp = DeriveSupp(supp);
  float dig = 0.0f;
  return fn_Iphi(dig, ECH4_coeff, supp.fS, supp.fP, supp.digF, supp.fF);
}

void TEvanimal::SetConc(const TAnimalSupp& value) {
  FConc = value;
  phi_conc_ME = SuppFeedValue(FConc, ECH4_coeff_conc);
}

void TEvanimal::SetMR(const TAnimalSupp& value) {
  FMR = value;
  phi_MR_ME = SuppFeedValue(FMR, ECH4_coeff_MR);
}

void TEvanimal::SetForage(const TAnimalSupp& value) {
  FForage = value;
  phi_frg_ME = SuppFeedValue(FForage, ECH4_coeff_frg);
}

// The grazed diet: components weighted by preference, and its feed value.
void TEvanimal::SetPastureInputs(const TAnimalPastureInputs& value) {
  FPasInputs = value;
  TAnimalPastureInputs& in = FPasInputs;
  // Slots run from 1 to NoSp. The clamp keeps the loops below inside the arrays.
  in.NoSp = std::clamp(in.NoSp, 0, kAnSpeciesSlots);
  pref_sum = 0.0f;
  float sumF = 0.0f, sumP = 0.0f, sumS = 0.0f, sumDigF = 0.0f;
  for (int i = 1; i <= in.NoSp; ++i) {
    const TComponentArrayS w = ComponentWeights(in, i);
    pref_sum += w[0] + w[1] + w[2] + w[3];
    sumF += w[0] * in.fF_leaf_live[i] + w[1] * in.fF_sheath_live[i] + w[2] * in.fF_leaf_dead[i] +
            w[3] * in.fF_sheath_dead[i];
    sumP += w[0] * in.fP_leaf_live[i] + w[1] * in.fP_sheath_live[i] + w[2] * in.fP_leaf_dead[i] +
            w[3] * in.fP_sheath_dead[i];
    sumS += w[0] * in.fS_leaf_live[i] + w[1] * in.fS_sheath_live[i] + w[2] * in.fS_leaf_dead[i] +
            w[3] * in.fS_sheath_dead[i];
    // Live components use the live fibre digestibility and dead ones the dead.
    sumDigF += (w[0] + w[1]) * in.digF_pas_live[i] + (w[2] + w[3]) * in.digF_pas_dead[i];
  }
  // Fractions are preference-weighted means. The resulting digestibility is written into
  // FPasInputs.dig_pas_tot, which FeedPasture and CalcIntakeTotals read.
  if (pref_sum > kPrefMin) {
    fF_pas_net = sumF / pref_sum;
    fP_pas_net = sumP / pref_sum;
    fS_pas_net = sumS / pref_sum;
    phi_pas_ME =
        fn_Iphi(in.dig_pas_tot, ECH4_coeff_pas, fS_pas_net, fP_pas_net, sumDigF / pref_sum, fF_pas_net);
  } else {
    fF_pas_net = fP_pas_net = fS_pas_net = 0.0f;
    in.dig_pas_tot = 0.0f;
    ECH4_coeff_pas = 0.0f;
    phi_pas_ME = 0.0f;
  }
}

// ---------------------------------------------------------------------------------------------
// Intake limits

float TEvanimal::fn_I_Wpas_sf(float Wpasture) const {
  // Saturating curve, half its raw maximum at Wpas_h_I. After the normalisation in SetParams it is
  // 1 at Wpas_ref_I and tends towards fn_Ipas_mx on heavier pasture.
  if (Wpasture <= 0.0f || FParams.Wpas_h_I <= 0.0f) return 0.0f;
  const float x = std::pow(Wpasture / FParams.Wpas_h_I, FParams.q_pas_I);
  return FParams.fn_Ipas_mx * x / (1.0f + x);
}

// Same curve for digestibility, normalised to 1 at dig_ref.
float TEvanimal::fn_I_dig_sf(float dig) const {
  if (dig <= 0.0f || FParams.dig_h <= 0.0f) return 0.0f;
  const float x = std::pow(dig / FParams.dig_h, FParams.q_dig_I);
  return FParams.fn_Idig_mx * x / (1.0f + x);
}

// Intake ramp for a young animal over its first intake_days_mx days: 0 at birth, 1 from then on,
// with zero slope at the end. Example: s 3 at half-way gives 0.125 × (4 − 1.5) = 0.3125. A mature
// animal always gets 1.
float TEvanimal::fn_Iage(int days) const {
  if (FMature || FParams.intake_days_mx <= 0) return 1.0f;
  const float x = static_cast<float>(days) / static_cast<float>(FParams.intake_days_mx);
  if (x <= 0.0f) return 0.0f;
  if (x >= 1.0f) return 1.0f;
  const float s = FParams.intake_days_sf;
  return std::pow(x, s) * ((s + 1.0f) - s * x);
}

// A mature animal takes the table's top value, raised by 10 % when growth is modelled. Otherwise
// the entry nearest in protein is found and interpolated linearly towards its neighbour on WP's
// side. At either end of the table the neighbour clamps onto the entry itself and that entry is
// returned.
float TEvanimal::fn_IWref(float WP) const {
  const TAnimalI_Wref& t = FI_Wref;
  if (FMature) return FIncludeGrowth ? t.Imx_pas_ref : t.arr_I_pas_ref[100];
  int k = 100;
  float dist = 1000.0f;
  for (int i = 0; i <= 100; ++i) {
    const float d = std::fabs(t.arrWP[i] - WP);
    if (d < dist) {
      dist = d;
      k = i;
    }
  }
  // Where the table falls at the nearest entry, the mature maximum is returned instead of an
  // interpolated value.
  if (k > 1 && t.arr_I_pas_ref[k] < t.arr_I_pas_ref[k - 1]) return t.Imx_pas_ref;
  const int c = std::clamp(WP < t.arrWP[k] ? k - 1 : k + 1, 0, 100);
  const float dx = t.arrWP[c] - t.arrWP[k];
  if (c == k || std::fabs(dx) < 1e-12f) return t.arr_I_pas_ref[k];
  return t.arr_I_pas_ref[k] + (t.arr_I_pas_ref[c] - t.arr_I_pas_ref[k]) * (WP - t.arrWP[k]) / dx;
}

// Capacity is the reference intake times the age ramp. Lactation scales it by the day's lactation
// factor, and pregnancy (when not lactating) by 1 + pregnancy requirement / mature requirement.
// Each supplement's cap also takes its own digestibility factor.
void TEvanimal::CalcIntakeLimits() {
  const TAnimalParams& p = FParams;
  FI_an_WPref = fn_Iage(FAge) * fn_IWref(FVars.W_P);
  if (FLact)
    FI_an_WPref *= fn_ILact_sf;
  else if (FPreg)
    FI_an_WPref *= 1.0f + SafeDiv(FVars.ME_preg_req, FMEintakeMature_req);
  I_an_conc_mx = fn_I_dig_sf(FConc.digTot) * FI_an_WPref * p.fn_Ipas_mx;
  I_an_MR_mx = fn_I_dig_sf(FMR.digTot) * FI_an_WPref * p.fn_Ipas_mx;
  I_an_frg_mx = fn_I_dig_sf(FForage.digTot) * FI_an_WPref * p.fn_Ipas_mx;
  // The unreduced capacity is kept because FeedPasture must base its potential on the whole day's
  // capacity, not on what earlier supplements left.
  I_an_WPref_0 = FI_an_WPref;
}

// x is the share of a cap just used. All caps shrink by the same factor, clamped to [0, 1].
// Example: pasture filling 40 % of its maximum leaves every cap at 0.6 of its value.
void TEvanimal::ReduceIntakeCapacity(float x) {
  const float f = std::clamp(1.0f - x, 0.0f, 1.0f);
  FI_an_WPref *= f;
  I_an_conc_mx *= f;
  I_an_MR_mx *= f;
  I_an_frg_mx *= f;
}

// ---------------------------------------------------------------------------------------------
// The day's feeding

void TEvanimal::ChooseFeedPlan() {
  // Exactly one plan is taken per day, checked in order: growing, lactating, pregnant, mature.
  if (!FMature)
    FFeedMan_an = FFeedMan_Growing;
  else if (FLact)
    FFeedMan_an = FFeedMan_Lact;
  else if (FPreg)
    FFeedMan_an = FFeedMan_Preg;
  else
    FFeedMan_an = FFeedMan_Mature;

  const TFeedMan_Wt_an& t = FFeedMan_wt;
  // Only a dry, non-pregnant mature animal can be taken off supplements. FeedSupp is not reset by
  // InitDay, so the start/stop thresholds act with hysteresis across days. Feeding stops once both
  // weight and pasture reach their stop levels and restarts only when both fall below their start
  // levels.
  if (!FMature || FPreg || FLact || t.AlwaysAvailable) {
    FeedSupp = true;
    return;
  }
  const float W = FVars.W;
  const float Wpas = FPasInputs.Wpasture_tot;
  if (FeedSupp)
    FeedSupp = !(W >= t.W_an_stop && Wpas >= t.W_pas_stop);
  else
    FeedSupp = W < t.W_an_start && Wpas < t.W_pas_start;
}

float TEvanimal::fn_ME_intake() const {
  const TAnimalIntake& in = FIntake;
  // Both the minimum and the top-up part of concentrate and milk replacer count.
  return in.ME_intake_pas_an + in.ME_intake_frg_an + in.ME_intake_conc_an[0] + in.ME_intake_conc_an[1] +
         in.ME_intake_MR_an[0] + in.ME_intake_MR_an[1] + in.ME_intake_milk_an;
}

float TEvanimal::EnergyExcess() const {
  // A lactating animal without a milk cap has no surplus, because GrowLact sends any surplus to
  // milk.
  if (FLact && !FParams.Implement_milk_mx) return 0.0f;
  return std::max(FIntake.ME_intake_an - FVars.ME_intake_mx_req, 0.0f);
}

// Also refreshes I_an_tot, which FeedSupplement relies on after changing I_supp_tot.
float TEvanimal::fn_Itot_excess() {
  I_an_tot = I_an_pas + I_supp_tot;
  return I_an_tot - FFeedMan_an.Itot_mx;
}

// Plan slots 1 to 6 hold feed codes. Pasture (code 1) is offered even when supplements are off,
// and unknown codes are ignored. Once a step sets StopFeeding, every later step returns at once. A
// young animal is topped up with milk last.
float TEvanimal::CalcIntake() {
  StopFeeding = false;
  I_supp_tot = 0.0f;
  for (int k = 1; k <= 6; ++k) {
    const int code = FFeedMan_an.FeedOrder[k];
    if (code == 1) {
      FeedPasture();
      continue;
    }
    if (!FeedSupp) continue;
    switch (code) {
      case 2: FeedConcMin(); break;
      case 3: FeedConcMax(); break;
      case 4: FeedMRMin(); break;
      case 5: FeedMRMax(); break;
      case 6: FeedForage(); break;
      default: break;
    }
  }
  if (!FMature) FeedMilk();
  return I_an_pas;
}

void TEvanimal::FeedPasture() {
  if (StopFeeding) return;
  TAnimalIntake& in = FIntake;
  const TAnimalParams& p = FParams;
  const TAnimalPastureInputs& pas = FPasInputs;
  I_an_pas = 0.0f;
  in.ME_intake_pas_an = 0.0f;
  // Pasture intake is zeroed before these exits, so an empty or worthless sward gives none.
  if (FSD <= 0.0f || pas.Wpasture_tot <= FWPasResidual || pref_sum <= kPrefMin || phi_pas_ME <= 0.0f) return;

  // Supplement fed earlier replaces pasture at gam_sub kg per kg, counted once: the pasture's
  // potential is that of the day's capacity before the supplement took its share. A large
  // supplement removes all pasture intake but never makes it negative.
  const float a = I_an_WPref_0 * fn_I_dig_sf(pas.dig_pas_tot);
  // Intake_pas_an_mx is the most pasture the digestibility allows at full availability. I_an_pas
  // scales it by the actual availability.
  in.Intake_pas_an_mx = a * p.fn_Ipas_mx;
  I_an_pas = a * fn_I_Wpas_sf(pas.Wpasture_tot);
  // Example: 0.5 kg supplement, gam_sub 0.8 and a maximum of 2 kg leave 80 % of the potential.
  if (in.Intake_pas_an_mx > 0.0f)
    I_an_pas = std::max(I_an_pas * (1.0f - p.gam_sub * I_supp_tot / in.Intake_pas_an_mx), 0.0f);
  // Share of the grazeable pasture among all the animals on the paddock.
  I_an_pas = std::min(I_an_pas, (pas.Wpasture_tot - FWPasResidual) / std::max(FSD_tot, FSD));
  in.ME_intake_pas_an = I_an_pas * phi_pas_ME;
  in.ME_intake_an = fn_ME_intake();

  // Pasture is trimmed until ME intake equals the maximum requirement, and feeding stops for the
  // day.
  const float excessME = EnergyExcess();
  if (excessME > 0.0f) {
    in.ME_intake_pas_an = std::max(in.ME_intake_pas_an - excessME, 0.0f);
    I_an_pas = in.ME_intake_pas_an / phi_pas_ME;
    in.ME_intake_an = fn_ME_intake();
    StopFeeding = true;
  }
  // Under a total intake cap, pasture gives up the excess (never below zero) and feeding stops.
  if (FFeedMan_an.Implement_Itot_mx) {
    const float excess = fn_Itot_excess();
    if (excess > 0.0f) {
      I_an_pas = std::max(I_an_pas - excess, 0.0f);
      in.ME_intake_pas_an = I_an_pas * phi_pas_ME;
      in.ME_intake_an = fn_ME_intake();
      StopFeeding = true;
    }
  }
  // Only when feeding goes on do the caps for later steps shrink by the share of the pasture
  // maximum used.
  if (!StopFeeding && in.Intake_pas_an_mx > 0.0f) ReduceIntakeCapacity(I_an_pas / in.Intake_pas_an_mx);
}

// A step takes the planned amount up to the capacity. It then cuts back first for energy above the
// maximum requirement and then for total intake above Itot_mx. Neither cut removes more than this
// step added, so earlier feeds stand. I_supp_tot is raised before the total check because
// fn_Itot_excess reads it.
void TEvanimal::FeedSupplement(float planned, float capacity, float phi, float& amount, float& ME) {
  if (StopFeeding || phi <= 0.0f) return;
  TAnimalIntake& in = FIntake;
  float a = std::max(std::min(capacity, planned), 0.0f);
  amount += a;
  ME += a * phi;
  in.ME_intake_an = fn_ME_intake();

  const float excessME = EnergyExcess();
  if (excessME > 0.0f) {
    const float cut = std::min(excessME / phi, a);
    a -= cut;
    amount -= cut;
    // ME is rebuilt from the accumulated amount so that it stays equal to amount × phi after the
    // cut.
    ME = amount * phi;
    in.ME_intake_an = fn_ME_intake();
    StopFeeding = true;
  }
  I_supp_tot += a;
  if (FFeedMan_an.Implement_Itot_mx) {
    const float excess = fn_Itot_excess();
    if (excess > 0.0f) {
      const float cut = std::min(excess, a);
      a -= cut;
      amount -= cut;
      I_supp_tot = std::max(I_supp_tot - cut, 0.0f);
      ME = amount * phi;
      in.ME_intake_an = fn_ME_intake();
      StopFeeding = true;
    }
  }
  if (!StopFeeding && capacity > 0.0f) ReduceIntakeCapacity(a / capacity);
}

void TEvanimal::FeedConcMin() {
  FeedSupplement(FFeedMan_an.Conc_an_mn, I_an_conc_mx, phi_conc_ME, I_an_conc[0],
                 FIntake.ME_intake_conc_an[0]);
}

void TEvanimal::FeedConcMax() {
  // The top-up is what remains of the plan's maximum after both parts already fed. A negative
  // remainder becomes zero in FeedSupplement.
  FeedSupplement(FFeedMan_an.Conc_an_mx - I_an_conc[0] - I_an_conc[1], I_an_conc_mx, phi_conc_ME,
                 I_an_conc[1], FIntake.ME_intake_conc_an[1]);
}

void TEvanimal::FeedMRMin() {
  FeedSupplement(FFeedMan_an.MR_an_mn, I_an_MR_mx, phi_MR_ME, I_an_MR[0], FIntake.ME_intake_MR_an[0]);
}

void TEvanimal::FeedMRMax() {
  FeedSupplement(FFeedMan_an.MR_an_mx - I_an_MR[0] - I_an_MR[1], I_an_MR_mx, phi_MR_ME, I_an_MR[1],
                 FIntake.ME_intake_MR_an[1]);
}

void TEvanimal::FeedForage() {
  // Forage has a single part, so its plan is its maximum less what it has already had.
  FeedSupplement(FFeedMan_an.Frg_an_mx - I_an_frg, I_an_frg_mx, phi_frg_ME, I_an_frg,
                 FIntake.ME_intake_frg_an);
}

// A young animal tops up with milk to its maximum requirement.
void TEvanimal::FeedMilk() {
  TAnimalIntake& in = FIntake;
  const TAnimalParams& p = FParams;
  // The milk offered must already be in Intake_milk. After a stop, or with none offered, no milk
  // is taken.
  if (StopFeeding) {
    in.Intake_milk = 0.0f;
    return;
  }
  in.ME_intake_an = fn_ME_intake();
  const float MEperL = p.dig_milk * p.E_milk_L;
  // Amount needed to bring ME up to the maximum requirement. Example: for sheep, 0.9 × 4.66 ≈ 4.2
  // MJ per unit, so a 2.1 MJ shortfall needs 0.5.
  in.Intake_milk_req = std::max(SafeDiv(FVars.ME_intake_mx_req - in.ME_intake_an, MEperL), 0.0f);
  if (in.Intake_milk <= 0.0f) {
    in.Intake_milk = 0.0f;
    return;
  }
  in.Intake_milk = std::min(in.Intake_milk, in.Intake_milk_req);
  // Milk carries only carbon and nitrogen.
  for (int el = elC; el <= elN; ++el) {
    in.Intake_milk_an[el] = in.Intake_milk * p.fNu_milk[el];
    in.Intake_milk_ha[el] = in.Intake_milk_an[el] * FSD;
  }
  in.ME_intake_milk_an = in.Intake_milk * MEperL;
  in.ME_intake_an = fn_ME_intake();
}

// Pasture eaten by species and component, per ha: the day's pasture is shared over the
// components by preference weight, and a component gives at most what it holds; what it lacks
// is not made up by the others. The energy, the diet's N and the books follow what was eaten.
void TEvanimal::CalcIntakePastureComponents() {
  // Intake_pas_ha accumulates from the zero that InitDay set, so this must run once per day, after
  // CalcIntake.
  if (I_an_pas <= 0.0f || FSD <= 0.0f) return;
  TAnimalIntake& in = FIntake;
  const TAnimalPastureInputs& pas = FPasInputs;
  // Pasture per unit of preference weight.
  const float R = SafeDiv(std::min(FSD * I_an_pas, pas.Wpasture_tot), pref_sum);
  const bool withN = FVDOptions.IncludeNutrient;
  for (int i = 1; i <= pas.NoSp; ++i) {
    const TComponentArrayS w = ComponentWeights(pas, i);
    for (int c = 0; c < kNoComponents; ++c) {
      const TElArraySps& offer = pas.*kOffer[c];
      TElArraySps& out = in.*kEaten[c];
      const float eaten = std::min(offer[elC][i], R * w[c]);
      out[elC][i] = eaten;
      in.Intake_pas_ha[elC] += eaten;
      if (withN && offer[elC][i] > 0.0f) {
        // N follows carbon in the component's own N:C ratio.
        out[elN][i] = std::min(offer[elN][i], eaten * offer[elN][i] / offer[elC][i]);
        in.Intake_pas_ha[elN] += out[elN][i];
      }
    }
  }
  for (int el = elC; el <= elN; ++el) in.Intake_pas_an[el] = in.Intake_pas_ha[el] / FSD;
  // Per-animal pasture intake is reset to what the components actually gave, which can be less
  // than CalcIntake planned.
  I_an_pas = in.Intake_pas_an[elC];
  in.ME_intake_pas_an = I_an_pas * phi_pas_ME;
}

// Supplements eaten per animal and per ha; their N from the protein fraction (16 % N).
void TEvanimal::CalcSuppIntakes() {
  TAnimalIntake& in = FIntake;
  const bool withN = FVDOptions.IncludeNutrient;
  auto book = [&](float C, const TAnimalSupp& s, TElArrayS& an, TElArrayS& ha) {
    an[elC] = C;
    // N from protein: C / 0.45 gives dry matter, times fP, times 0.16. Example: 1 kg C with fP 0.2
    // gives 0.071 kg N. When nutrients are off, N stays as InitDay left it.
    if (withN) an[elN] = C * s.fP * kProteinN / kCperDM;
    ha[elC] = an[elC] * FSD;
    ha[elN] = an[elN] * FSD;
  };
  // Concentrate and milk replacer book their minimum and top-up parts together.
  book(I_an_conc[0] + I_an_conc[1], FConc, in.Intake_conc_an, in.Intake_conc_ha);
  book(I_an_MR[0] + I_an_MR[1], FMR, in.Intake_MR_an, in.Intake_MR_ha);
  book(I_an_frg, FForage, in.Intake_frg_an, in.Intake_frg_ha);
}

void TEvanimal::CalcIntakeTotals() {
  TAnimalIntake& in = FIntake;
  for (int el = elC; el <= elN; ++el) {
    in.Intake_tot_an[el] = in.Intake_pas_an[el] + in.Intake_conc_an[el] + in.Intake_MR_an[el] +
                           in.Intake_frg_an[el] + in.Intake_milk_an[el];
    in.Intake_tot_ha[el] = in.Intake_pas_ha[el] + in.Intake_conc_ha[el] + in.Intake_MR_ha[el] +
                           in.Intake_frg_ha[el] + in.Intake_milk_ha[el];
  }
  in.ME_intake_an = fn_ME_intake();
  // Diet digestibility is the carbon-weighted mean over the sources, with milk at dig_milk.
  const float digC = FPasInputs.dig_pas_tot * in.Intake_pas_an[elC] + FConc.digTot * in.Intake_conc_an[elC] +
                     FMR.digTot * in.Intake_MR_an[elC] + FForage.digTot * in.Intake_frg_an[elC] +
                     FParams.dig_milk * in.Intake_milk_an[elC];
  FVars.dig_tot = SafeDiv(digC, in.Intake_tot_an[elC]);
}

// ---------------------------------------------------------------------------------------------
// Activity and trampling

float TEvanimal::CalcMEtravel(float W) const { return FParams.al_travel * W; }

float TEvanimal::fn_trample() const {
  const TAnimalParams& p = FParams;
  // Returns 0 off the paddock, with no animals, or when either fraction is near zero.
  if (!FOnPdk || FSD <= 0.0f || p.tf_f_1 * p.tf_f_2 < 0.00001f) return 0.0f;
  const float f1 = p.tf_f_1, f2 = p.tf_f_2;
  const float s1 = static_cast<float>(p.tf_sd_1), s2 = static_cast<float>(p.tf_sd_2);
  // Saturating curve f(SD) = A.B.SD / (A + B.SD) through the two points.
  const float den = f1 * s2 - f2 * s1;
  float f = 0.0f;
  // den is zero when f1/s1 equals f2/s2.
  if (std::fabs(den) < 1e-12f) {
    f = SafeDiv(f1 * FSD, s1);  // the points lie on a line through the origin
  } else {
    const float A = f1 * f2 * (s2 - s1) / den;
    const float dB = s1 * (A - f1);
    if (std::fabs(dB) < 1e-12f) {
      f = A;  // equal fractions: saturated from the first animal
    } else {
      const float B = f1 * A / dB;
      const float d = A + B * FSD;
      f = std::fabs(d) > 1e-12f ? A * B * FSD / d : 0.0f;
    }
  }
  return std::clamp(f, 0.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Body, requirements and growth

TElArrayS TEvanimal::BodyNu() const {
  // Body C and N come from protein and fat only. W_H and the foetus carry none here.
  TElArrayS b{};
  b[elC] = kProteinC * FVars.W_P + kFatC * FVars.W_F;
  b[elN] = kProteinN * FVars.W_P;
  return b;
}

// Gompertz potential protein gain: zero at mature protein, and mu_Pg × W_Pb at birth.
float TEvanimal::Calc_dW_P_pot(float W_P) const {
  const TAnimalParams& p = FParams;
  if (W_P <= 0.0f || p.W_Pmx <= 0.0f) return 0.0f;
  return std::max(p.D_Pg * W_P * std::log(p.W_Pmx / W_P), 0.0f);
}

// Fat mass at which the fat fraction sits on the straight line from fFmn at birth weight to
// fFmx_opt at mature weight: the smaller root of b.F^2 + c.F + k = 0, written in the form that
// stays exact when b is small.
float TEvanimal::fn_WF_opt() const {
  const TAnimalParams& p = FParams;
  const float P = FMature ? p.W_Pmx : FVars.W_P;
  const float a = p.W_H2P + 1.0f;
  const float b = SafeDiv(p.fFmx_opt - p.fFmn, p.Wmx_opt - p.Wb);
  const float c = (2.0f * P * a - p.Wb) * b + (p.fFmn - 1.0f);
  const float k = P * p.fFmn * a + P * b * a * (P * a - p.Wb);
  const float disc = std::max(c * c - 4.0f * b * k, 0.0f);
  const float den = -c + std::sqrt(disc);
  return den > 0.0f ? std::max(2.0f * k / den, 0.0f) : 0.0f;
}

// Without growth all three requirements equal the mature requirement and nothing else is computed.
// Grow and GrowLact also return early in that case.
void TEvanimal::CalcRequirements() {
  TAnimalVars& v = FVars;
  const TAnimalParams& p = FParams;
  if (!FIncludeGrowth) {
    v.ME_intake_opt_req = v.ME_intake_mx_req = v.ME_intake_maint_net_req = FMEintakeMature_req;
    return;
  }
  // The minimum fat share is taken of today's whole body weight.
  WF_mn = p.fFmn * v.W;
  WF_opt = fn_WF_opt();
  WF_mx = p.W_Fmx_opt > 0.0f ? WF_opt * p.W_Fmx_mx / p.W_Fmx_opt : WF_opt;
  // Fat that can be drawn in a day: k_Fd × W_P scaled by how far the fat sits between its minimum
  // and maximum. None is drawn at or below the minimum.
  const float mobilisable =
      v.W_F > WF_mn && WF_mn < WF_mx ? (v.W_F - WF_mn) / (WF_mx - WF_mn) * p.k_Fd * v.W_P : 0.0f;
  ME_fat_avail = p.Y_Fd * p.E_F * mobilisable;

  // Activity moves the body and, when pregnant, the foetus.
  v.ME_travel_req = CalcMEtravel(v.W_P + v.W_F + v.W_H + (FPreg ? v.W_foetus : 0.0f));

  // Protein turnover: replacing decayed protein costs E_P/Y_Pg per kg, while its breakdown returns
  // Y_Pd × E_P.
  v.dW_P_decay = p.k_P * v.W_P;
  v.ME_P_decay = p.Y_Pd * p.E_P * v.dW_P_decay;
  v.ME_P_maint_req = SafeDiv(v.dW_P_decay * p.E_P, p.Y_Pg);
  v.ME_P_maint_net_req = v.ME_P_maint_req - v.ME_P_decay;
  v.dW_P_pot = Calc_dW_P_pot(v.W_P);
  v.ME_P_growth_req = SafeDiv(p.E_P, p.Y_Pg) * v.dW_P_pot;

  v.dW_F_mx = v.dW_F_opt = 0.0f;
  // A pregnant or lactating animal lays fat down only towards WF_opt. Otherwise fat may rise
  // towards WF_mx.
  if (FPreg || FLact) {
    if (v.W_F < WF_opt) v.dW_F_mx = v.dW_F_opt = p.k_Fg * v.W_P * (1.0f - v.W_F / WF_opt);
  } else if (v.W_F < WF_mx) {
    v.dW_F_mx = (1.0f - v.W_F / WF_mx) * p.k_Fg * v.W_P;
  }
  // Optimal fat gain is capped by the gap to WF_opt.
  if (v.W_F < WF_opt) v.dW_F_opt = std::min(WF_opt - v.W_F, v.dW_F_mx);
  v.ME_F_growth_opt_req = SafeDiv(p.E_F, p.Y_Fg) * v.dW_F_opt;
  v.ME_F_growth_mx_req = SafeDiv(p.E_F, p.Y_Fg) * v.dW_F_mx;

  // Keeps the foetus on its exponential course at k_foetus.
  v.ME_preg_req = FPreg ? p.preg_E_fac * p.k_foetus * v.W_foetus : 0.0f;

  v.ME_intake_maint_net_req = v.ME_travel_req + v.ME_P_maint_req - v.ME_P_decay;
  v.ME_intake_opt_req = v.ME_intake_maint_net_req + v.ME_P_growth_req + v.ME_F_growth_opt_req + v.ME_preg_req;
  v.ME_intake_mx_req = v.ME_intake_maint_net_req + v.ME_P_growth_req + v.ME_F_growth_mx_req + v.ME_preg_req;
  // With a milk cap, the energy for the maximum milk joins both intake targets.
  if (p.Implement_milk_mx) {
    v.ME_lact_mx_req = ME_milk_L * v.Milk_mx;
    v.ME_intake_opt_req += v.ME_lact_mx_req;
    v.ME_intake_mx_req += v.ME_lact_mx_req;
  }
}

void TEvanimal::UpdateBody(float dW_P, float dW_F) {
  TAnimalVars& v = FVars;
  const TAnimalParams& p = FParams;
  const float WP0 = v.W_P, WF0 = v.W_F;
  v.W_P = WP0 + dW_P;
  // A mature animal's losses stop at half its mature protein.
  if (FMature) v.W_P = std::max(v.W_P, std::min(WP0, 0.5f * p.W_Pmx));
  v.W_P = std::max(v.W_P, 0.0f);
  v.dW_P_net = v.W_P - WP0;
  v.W_F = std::max(WF0 + dW_F, 0.0f);
  v.dW_F_net = v.W_F - WF0;
  // W_H follows protein, and W is rebuilt before the foetus is added.
  v.W_H = p.W_H2P * v.W_P;
  v.W = v.W_P + v.W_F + v.W_H;
  v.ME_P_maint_net = v.ME_P_maint - v.ME_P_decay;
  v.dW_foetus_net = 0.0f;
  if (FPreg) {
    // The foetus grows by the ME it actually received, so a shortfall in Grow slows it.
    v.dW_foetus_net = SafeDiv(v.ME_preg, p.preg_E_fac);
    v.W_foetus += v.dW_foetus_net;
    v.W += v.W_foetus;
    if (FPregDay > p.tau_Preg + 1) SetPreg(false);
  }
}

// Energy use of a dry animal, or of a lactating one that cannot meet its essential needs.
void TEvanimal::Grow() {
  if (!FIncludeGrowth) return;
  TAnimalVars& v = FVars;
  const TAnimalParams& p = FParams;
  // A is the energy available (intake plus the energy returned by protein breakdown). B is the
  // essential needs. Surplus goes first to growth. A deficit is met from mobilisable fat, and
  // beyond that every need is scaled down.
  const float A = FIntake.ME_intake_an + v.ME_P_decay;
  const float B = v.ME_P_maint_req + v.ME_travel_req + v.ME_preg_req;
  v.ME_P_growth = 0.0f;
  v.ME_F = 0.0f;
  float needs = 1.0f;  // share of the essential needs met
  if (A >= B) {
    const float S = A - B;
    const float G = v.ME_P_growth_req + v.ME_F_growth_opt_req;
    // Any surplus beyond protein growth goes to fat, even beyond the optimal fat gain. A smaller
    // surplus is shared in proportion. Example: surplus 2 against growth needs of 3 gives each 2/3
    // of its need.
    if (G < S) {
      v.ME_P_growth = v.ME_P_growth_req;
      v.ME_F = S - v.ME_P_growth_req;
    } else if (G > 0.0f) {
      v.ME_P_growth = v.ME_P_growth_req * S / G;
      v.ME_F = v.ME_F_growth_opt_req * S / G;
    }
  } else if (B <= A + ME_fat_avail) {
    v.ME_F = -(B - A);
  } else {
    v.ME_F = -ME_fat_avail;
    // Example: A 8, fat 1, B 10 meets 90 % of each need.
    needs = (A + ME_fat_avail) / B;
  }
  v.ME_travel = v.ME_travel_req * needs;
  v.ME_preg = v.ME_preg_req * needs;
  v.ME_P_maint = v.ME_P_maint_req * needs;

  const float dW_P = SafeDiv(p.Y_Pg, p.E_P) * (v.ME_P_maint + v.ME_P_growth) - v.dW_P_decay;
  float dW_F = 0.0f;
  if (v.ME_F < 0.0f)
    dW_F = std::max(v.W_F - WF_mn, 0.0f) * SafeDiv(v.ME_F, ME_fat_avail) * p.k_Fd;
  else
    dW_F = v.ME_F * SafeDiv(p.Y_Fg, p.E_F);
  UpdateBody(dW_P, dW_F);
}

// Energy use of a lactating animal whose intake, with the energy of early lactation's
// compulsory fat loss, covers its essential needs: fat follows the lactation's fat curve and
// milk takes the rest.
bool TEvanimal::GrowLact() {
  if (!FIncludeGrowth || !FLact) return false;
  TAnimalVars& v = FVars;
  const TAnimalParams& p = FParams;
  const float A = FIntake.ME_intake_an + v.ME_P_decay;
  const float B = v.ME_P_maint_req + v.ME_travel_req + v.ME_preg_req;
  // fn_FLact is negative before Flact_dy0. For dairy on day 20: (20 − 95)/(20 + 95) ≈ −0.65, so
  // about 0.98 kg of fat must go.
  const float f = fn_FLact(FLactDay);
  // Compulsory fat loss, which cannot take fat below the body's minimum.
  const float dW_F_lost = f < 0.0f ? std::max(f * p.dWfd_lact_mx, -std::max(v.W_F - WF_mn, 0.0f)) : 0.0f;
  const float ME_F_lost = dW_F_lost * p.E_F * p.Y_Fd;
  // The fat's energy is negative here, so subtracting it adds the energy released. If even that
  // cannot meet the needs, the caller falls back to Grow.
  if (A - ME_F_lost < B) {
    v.ME_lact = 0.0f;
    return false;
  }
  v.ME_travel = v.ME_travel_req;
  v.ME_preg = v.ME_preg_req;
  v.ME_P_maint = v.ME_P_maint_req;
  const float S = A - B;

  float dW_F = dW_F_lost;
  if (f < 0.0f) {
    // The released fat energy is negative, so subtracting it below adds it to milk.
    v.ME_F = ME_F_lost;
  } else {
    // After the turning day, fat is restored towards f times the optimal gain, limited by the
    // surplus.
    v.ME_F = std::min(S, f * v.dW_F_opt * SafeDiv(p.E_F, p.Y_Fg));
    dW_F = v.ME_F * SafeDiv(p.Y_Fg, p.E_F);
  }

  v.ME_lact = S - v.ME_F;
  v.Milk = SafeDiv(v.ME_lact, ME_milk_L);
  // With a cap, any energy the capped milk cannot use is not returned to the body.
  if (p.Implement_milk_mx) {
    v.Milk = std::max(std::min(v.Milk, v.Milk_mx), 0.0f);
    v.ME_lact = v.Milk * ME_milk_L;
  }
  v.Milk_solids = v.Milk * p.fMilkSolids;

  const float dW_P = SafeDiv(p.Y_Pg, p.E_P) * v.ME_P_maint - v.dW_P_decay;
  UpdateBody(dW_P, dW_F);
  return true;
}

// Excreta, gases and the day's books. Carbon and nitrogen taken in leave as dung, urine,
// respiration and methane, milk and foetal tissue, or stay in the body.
void TEvanimal::CalcDynamics() {
  TAnimalOutputs& o = FOutputs;
  TAnimalVars& v = FVars;
  const TAnimalParams& p = FParams;
  const TAnimalIntake& in = FIntake;
  o = TAnimalOutputs{};
  // Q is the dry matter eaten.
  const float IC = in.Intake_tot_an[elC];
  const float IN = in.Intake_tot_an[elN];
  const float Q = IC / kCperDM;

  // Dung carbon is the undigested share plus muB of the intake.
  o.Nu_dung[elC] = (1.0f - v.dig_tot + p.muB) * IC;

  const float fPb = SafeDiv(p.W_Pb, p.Wb);
  const float foetuses = static_cast<float>(p.n_foetus) * v.dW_foetus_net;
  // Foetal gain is given the birth composition.
  o.Nu_foetus[elC] = (kProteinC * fPb + kFatC * p.fFmn) * foetuses;
  o.Nu_foetus[elN] = kProteinN * fPb * foetuses;

  float microbialN = Q * p.fBN * p.muB;
  // Urine N is what remains of the digested N after body protein, foetus, milk and microbial N.
  float urineN = (1.0f - kDungN) * IN - kProteinN * v.dW_P_net - o.Nu_foetus[elN] - v.Milk * p.fNu_milk[elN] -
                 microbialN;
  // N retained cannot exceed the N eaten: a lactating animal gives less milk; any shortfall
  // left is met from the microbial N of the dung (the undigested feed N always leaves in the
  // dung) and then from body protein.
  if (urineN < 0.0f && FVDOptions.IncludeNutrient) {
    if (FLact && p.fNu_milk[elN] > 0.0f) {
      // Example: urine −0.01 and milk N 0.005 per unit cut milk by 2 units and bring urine to
      // zero.
      const float milk = std::max(v.Milk + urineN / p.fNu_milk[elN], 0.0f);
      urineN += (v.Milk - milk) * p.fNu_milk[elN];
      v.Milk = milk;
      v.Milk_solids = v.Milk * p.fMilkSolids;
    }
    if (urineN < 0.0f) {
      const float cut = std::min(-urineN, microbialN);
      microbialN -= cut;
      urineN += cut;
    }
    if (urineN < 0.0f) {
      // Protein taken can be no more than the body holds. Weight and its net change follow.
      const float dP = std::min(-urineN / kProteinN, v.W_P);
      v.W_P -= dP;
      v.dW_P_net -= dP;
      v.W_H = p.W_H2P * v.W_P;
      v.W = v.W_P + v.W_F + v.W_H + (FPreg ? v.W_foetus : 0.0f);
      urineN += kProteinN * dP;
    }
  }
  // The undigested 15 % of intake N always goes to dung, with whatever microbial N is left.
  o.Nu_dung[elN] = kDungN * IN + microbialN;
  o.Nu_urine[elN] = std::max(urineN, 0.0f);
  o.Nu_milk[elC] = v.Milk * p.fNu_milk[elC];
  o.Nu_milk[elN] = v.Milk * p.fNu_milk[elN];

  const float RC = kProteinC * v.dW_P_net + kFatC * v.dW_F_net + o.Nu_foetus[elC] + o.Nu_milk[elC];
  // Respiration is the carbon left after dung and everything retained or exported. Methane carbon
  // comes from each feed's methane energy, converted through dry matter.
  o.Resp_C = IC - o.Nu_dung[elC] - RC;
  o.Resp_CH4 = (ECH4_coeff_pas * in.Intake_pas_an[elC] + ECH4_coeff_conc * in.Intake_conc_an[elC] +
                ECH4_coeff_MR * in.Intake_MR_an[elC] + ECH4_coeff_frg * in.Intake_frg_an[elC]) /
               kCperDM / kE_CH4_C;
  o.Resp_CO2 = o.Resp_C - o.Resp_CH4;

  const TElArrayS body = BodyNu();
  v.Balance = TElArrayS{};
  // With Resp_C defined as the remainder, the carbon balance reduces to start body − end body +
  // net protein and fat carbon. It is zero when the body's changes match its net gains.
  v.Balance[elC] =
      W_start[elC] - body[elC] + IC - o.Resp_C - o.Nu_dung[elC] - o.Nu_milk[elC] - o.Nu_foetus[elC];
  if (FVDOptions.IncludeNutrient)
    v.Balance[elN] =
        W_start[elN] - body[elN] + IN - o.Nu_dung[elN] - o.Nu_urine[elN] - o.Nu_milk[elN] - o.Nu_foetus[elN];
}

// ---------------------------------------------------------------------------------------------
// Lactation curves

float TEvanimal::fn_ILact(int dy) const {
  const TAnimalParams& p = FParams;
  // Lactation intake factor: 0 before day 1, and 1 when there is no peak day. It peaks at
  // Ilact_mx_sf on Ilact_dymx, rising with shape Ilact_al_1 and falling with Ilact_al_2. Example:
  // cattle on day 40 give 1 + 0.3 × 0.5^0.8 × e^0.4 ≈ 1.26.
  if (dy < 1) return 0.0f;
  if (p.Ilact_dymx <= 0) return 1.0f;
  const float t = static_cast<float>(p.Ilact_dymx);
  const float al = dy <= p.Ilact_dymx ? p.Ilact_al_1 : p.Ilact_al_2;
  const float r = static_cast<float>(dy) / t;
  return 1.0f + (p.Ilact_mx_sf - 1.0f) * std::pow(r, al) * std::exp(al * (1.0f - r));
}

float TEvanimal::fn_FLact(int dy) const {
  const int d0 = FParams.Flact_dy0;
  // −1 on day 0, 0 at Flact_dy0, approaching 1 later.
  return SafeDiv(static_cast<float>(dy - d0), static_cast<float>(dy + d0));
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void TEvanimal::SetPreg(bool value) {
  FPreg = value;
  FPregDay = 0;
  TAnimalVars& v = FVars;
  // Starts a new pregnancy at W_kid_b × exp(−k_foetus × tau) and ends one at zero. Either way the
  // day count restarts.
  v.W_foetus =
      value ? FParams.W_kid_b * std::exp(-FParams.k_foetus * static_cast<float>(FParams.tau_Preg)) : 0.0f;
  v.W = v.W_P + v.W_F + v.W_H + v.W_foetus;
}

void TEvanimal::SetLact(bool value) {
  FLact = value;
  FLactDay = 0;
  // Clearing Milk_mx and the intake factor makes a new lactation start from day 0 with no milk
  // cap.
  FVars.Milk_mx = 0.0f;
  fn_ILact_sf = 1.0f;
}

void TEvanimal::DoBirth() {
  const TAnimalParams& p = FParams;
  FMature = false;
  SetPreg(false);
  SetLact(false);
  // Birth body scaled by 2/(n + 1): a single is born at Wb and each twin at 2/3 Wb.
  const float x = SafeDiv(2.0f, static_cast<float>(p.n_foetus + 1));
  FVars.W_P = x * p.W_Pb;
  FVars.W_F = x * p.W_Fb;
  FVars.W_H = x * p.W_Hb;
  FVars.W = x * p.Wb;
  FAge = 0;
}

// Sets the mature composition and takes the mature requirement with pregnancy and lactation
// switched off. The flags are then restored, and the foetus weight is added back to W.
void TEvanimal::DoMaturity() {
  const TAnimalParams& p = FParams;
  TAnimalVars& v = FVars;
  v.W_P = p.W_Pmx;
  v.W_F = p.W_Fmx_opt;
  v.W_H = p.W_Hmx;
  v.W = v.W_P + v.W_F + v.W_H;
  const bool preg = FPreg, lact = FLact;
  FPreg = FLact = false;
  CalcRequirements();
  FMEintakeMature_req = v.ME_intake_opt_req;
  FMature = true;
  FPreg = preg;
  FLact = lact;
  if (FPreg) v.W += v.W_foetus;
  FAge = 0;
}

void TEvanimal::SetToday(TDateTime value) {
  TEvclass::SetToday(value);
  // The day count runs to tau + 1, after which the pregnancy ends.
  if (FPreg) {
    if (FPregDay > FParams.tau_Preg)
      SetPreg(false);
    else
      ++FPregDay;
  }
  if (FLact) {
    ++FLactDay;
    fn_ILact_sf = fn_ILact(FLactDay);
  }
  // The day's pasture inputs are cleared here, so they must be supplied after SetToday.
  SetPastureInputs(TAnimalPastureInputs{});
}

void TEvanimal::InitDay() {
  // Only body state and the milk cap carry over. W_start records the day's opening body C and N
  // for CalcDynamics' balance.
  const TAnimalVars kept = FVars;
  FVars = TAnimalVars{};
  FVars.W_P = kept.W_P;
  FVars.W_F = kept.W_F;
  FVars.W_H = kept.W_H;
  FVars.W = kept.W;
  FVars.W_foetus = kept.W_foetus;
  FVars.Milk_mx = kept.Milk_mx;
  W_start = BodyNu();

  FIntake = TAnimalIntake{};
  I_an_pas = 0.0f;
  I_an_conc = {0.0f, 0.0f};
  I_an_MR = {0.0f, 0.0f};
  I_an_conc_mx = I_an_MR_mx = 0.0f;
  FI_an_WPref = I_an_WPref_0 = 0.0f;
  I_an_frg = I_an_frg_mx = 0.0f;
  I_supp_tot = 0.0f;
  I_an_tot = 0.0f;
  StopFeeding = false;
  // FeedSupp is not reset, so ChooseFeedPlan's hysteresis sees yesterday's state.
  ChooseFeedPlan();

  ++FAge;
  CalcRequirements();
  // In GrowSimple mode intake is set directly, so no limits are needed.
  if (!RunningGrowSimple) CalcIntakeLimits();
}

void TEvanimal::RunOneDay() {
  CalcIntake();
  CalcIntakePastureComponents();
  CalcSuppIntakes();
  CalcIntakeTotals();
  // GrowLact handles a lactating animal that meets its needs. Every other case goes to Grow.
  if (!GrowLact()) Grow();
  CalcDynamics();
  const float grazeable = FPasInputs.Wpasture_tot - FWPasResidual;
  // Total per-ha carbon intake over grazeable pasture. It is 1 when nothing is grazeable.
  FIntake.Intake_pas_frac = grazeable > 0.0f ? FIntake.Intake_tot_ha[elC] / grazeable : 1.0f;
}

void TEvanimal::GrowSimple() {
  RunningGrowSimple = true;
  InitDay();
  RunningGrowSimple = false;
  const TAnimalVars& v = FVars;
  float& ME = FIntake.ME_intake_an;
  // Strategy 1 scales the growth requirements by FMEintake_sf on top of the maintenance and travel
  // terms. Strategy 2 feeds the maximum requirement. Strategy 3 feeds FMEintake_sf times the
  // mature requirement, capped at the maximum. Any other strategy leaves ME at the zero InitDay
  // set.
  switch (FMEintakeStrategy) {
    case 1:
      ME =
          v.ME_P_maint_net_req + v.ME_travel_req + (v.ME_P_growth_req + v.ME_F_growth_opt_req) * FMEintake_sf;
      break;
    case 2: ME = v.ME_intake_mx_req; break;
    case 3: ME = std::min(FMEintake_sf * FMEintakeMature_req, v.ME_intake_mx_req); break;
    default: break;
  }
  Grow();
}

// Grows a newborn to mature protein with the energy for optimal growth, recording its protein,
// weight and reference pasture intake at every percent of the way.
void TEvanimal::Init() {
  TEvclass::Init();
  FI_Wref = TAnimalI_Wref{};
  FPasInputs = TAnimalPastureInputs{};
  FWPasResidual = 0.0f;
  FOutputs = TAnimalOutputs{};
  FIntake = TAnimalIntake{};
  FOnPdk = false;
  FeedSupp = true;
  // The reference run uses strategy 1 with growth switched on and one animal. Both settings are
  // restored afterwards.
  FMEintakeStrategy = 1;
  const bool includeGrowth = FIncludeGrowth;
  FIncludeGrowth = true;
  SetParams(FParams);
  SetPreg(false);
  SetLact(false);
  FSD = 1.0f;

  BuildReferenceIntake(DaysToMaturity());

  const TAnimalParams& p = FParams;
  // The mature requirement is the optimal requirement in the state left at the end of the
  // reference run.
  FMEintakeMature_req = FVars.ME_intake_opt_req;
  FMEintakePregMx_req = p.preg_E_fac * p.k_foetus * p.Wb;
  FMEintakeStrategy = 0;
  FAge = 0;
  FIncludeGrowth = includeGrowth;
  // A dairy animal runs without a milk cap.
  if (FCoreAnimalType == 3) FParams.Implement_milk_mx = false;
  FVars.Balance = TElArrayS{};
}

// Days a newborn fed for optimal growth takes to reach 99.5 % of its mature protein (at most
// kMaxGrowDays).
int TEvanimal::DaysToMaturity() {
  // Without a positive Gompertz rate the protein never rises, and the kMaxGrowDays bound ends the
  // loop.
  DoBirth();
  CalcRequirements();
  int days = 0;
  while (FVars.W_P < 0.995f * FParams.W_Pmx && days < kMaxGrowDays) {
    GrowSimple();
    ++days;
  }
  return days;
}

// Grows a newborn again for the given days and keeps, at every whole percent of the way from
// birth to mature protein, its protein, weight and the reference pasture that meets its needs.
void TEvanimal::BuildReferenceIntake(int days) {
  const TAnimalParams& p = FParams;
  TAnimalVars& v = FVars;
  DoBirth();
  CalcRequirements();
  // Reference pasture: protein at fP_crit, soluble at fS_pas_ref and fibre the rest, with
  // digestibility dig_ref. With the defaults this is about 25.0 MJ per kg C.
  const float fP = p.fP_crit, fS = p.fS_pas_ref, fF = 1.0f - p.fP_crit - p.fS_pas_ref;
  const float digF = fF > 0.0f ? (p.dig_ref - kDigPS * fP - kDigPS * fS) / fF : 0.0f;
  float dig = 0.0f, ECH4 = 0.0f;
  TAnimalI_Wref& t = FI_Wref;
  t.phi_ref = fn_Iphi(dig, ECH4, fS, fP, digF, fF);
  const auto refIntake = [&] { return SafeDiv(v.ME_intake_opt_req, t.phi_ref); };
  t.arrWP[0] = v.W_P;
  t.arrW[0] = v.W;
  t.arr_I_pas_ref[0] = refIntake();
  int j = 0;
  float eJ = 0.0f;
  const float span = p.W_Pmx - p.W_Pb;
  for (int d = 0; d < days; ++d) {
    GrowSimple();
    // Percent of the way from birth to mature protein. A day whose rounded percent first passes
    // the current entry opens the next one. A later day nearer that exact percent replaces the
    // protein and weight and keeps the larger intake.
    const float pct = SafeDiv((v.W_P - p.W_Pb) * 100.0f, span);
    const float r = std::nearbyint(pct);
    const float e = std::fabs(r - pct);
    // j advances at most one step a day and stops at 100.
    if (r > static_cast<float>(j) && j < 100) {
      ++j;
      t.arrWP[j] = v.W_P;
      t.arrW[j] = v.W;
      t.arr_I_pas_ref[j] = refIntake();
      eJ = e;
    } else if (e < eJ) {
      t.arrWP[j] = v.W_P;
      t.arrW[j] = v.W;
      t.arr_I_pas_ref[j] = std::max(t.arr_I_pas_ref[j], refIntake());
      eJ = e;
    }
  }
  // Entries never reached take the mature protein and weight, and the last intake recorded.
  for (int k = j + 1; k <= 100; ++k) {
    t.arrWP[k] = p.W_Pmx;
    t.arrW[k] = p.Wmx_opt;
    t.arr_I_pas_ref[k] = t.arr_I_pas_ref[j];
  }
  t.Imx_pas_ref = 1.1f * t.arr_I_pas_ref[100];
}

TNuAnimalInputs TEvanimal::NuAnimalInputs(float share, float NuRemoved) const {
  TNuAnimalInputs r;
  // With no animals, the inputs keep their defaults.
  if (FSD <= 0.0f) return r;
  // Per-ha animal numbers for this share. Dung and urine keep the part not removed, while
  // respiration stays per animal.
  r.an_ha = FSD * share;
  const float kept = 1.0f - NuRemoved;
  for (int el = 0; el < kNoElements; ++el) {
    r.anDung_in[el] = kept * FOutputs.Nu_dung[el];
    r.anUrine_in[el] = kept * FOutputs.Nu_urine[el];
  }
  r.anUrine_area = FParams.Urine_area;
  r.anUrine_events = static_cast<float>(FParams.Urine_events);
  r.anResp_C = FOutputs.Resp_C;
  r.anResp_CO2 = FOutputs.Resp_CO2;
  r.anResp_CH4 = FOutputs.Resp_CH4;
  return r;
}

}  // namespace veldra
