// Intake and diet of the animal: feed values, the pasture on offer, intake limits, the day's
// feeding plan and sequence with supplements, the split of pasture eaten, trampling and the
// milk drunk by young at foot.

#include <gtest/gtest.h>

#include <cmath>

#include "EvanimalTestSupport.hpp"
#include "model/Evanimal.hpp"

namespace veldra {
namespace {

using testing::GrazeDay;
using testing::kEatenHa;
using testing::kOffered;
using testing::PutOnPasture;
using testing::RyegrassClover;

constexpr TDateTime kDay0 = 36526.0;  // 1 January 2000

// A mature dry cow of the given preset standing on the paddock.
class MatureCow : public ::testing::Test {
 protected:
  TEvanimal cow{3};
  void SetUp() override {
    cow.Init();
    cow.DoMaturity();
    PutOnPasture(cow, 2.0f);
  }
  // Puts the cow near its maximum fat, where its maximum energy requirement is little more
  // than its maintenance.
  void Fatten() {
    TAnimalVars v = cow.Vars();
    v.W_F = 0.95f * cow.Params().W_Fmx_mx;
    v.W = v.W_P + v.W_F + v.W_H;
    cow.SetVars(v);
  }
  // Starts a day on the sward with the given plan as the mature animal's plan.
  void StartDay(const TAnimalPastureInputs& sward, const TFeedMan_an& plan) {
    cow.SetFeedMan_Mature(plan);
    cow.SetToday(kDay0);
    cow.SetPastureInputs(sward);
    cow.InitDay();
  }
};

TFeedMan_an Plan(std::array<int, 6> order) {
  TFeedMan_an p;
  for (int k = 0; k < 6; ++k) p.FeedOrder[k + 1] = order[k];
  return p;
}

TEST(EvanimalPresets, CoreTypesNamesAndDerivedBody) {
  struct Case {
    int type, core;
    float SD, Wb, Wmx_opt, Ilact_mx_sf;
  };
  const Case cases[] = {{0, 1, 10.0f, 6.0f, 60.0f, 1.5f},
                        {1, 1, 10.0f, 6.0f, 60.0f, 1.5f},
                        {2, 2, 1.0f, 50.0f, 600.0f, 1.3f},
                        {3, 3, 1.0f, 50.0f, 600.0f, 2.0f}};
  for (const Case& c : cases) {
    const TEvanimal a(c.type);
    const TAnimalParams& p = a.Params();
    SCOPED_TRACE(a.Names()[c.type]);
    EXPECT_EQ(a.CoreAnimalType(), c.core);
    EXPECT_FLOAT_EQ(a.SD(), c.SD);
    EXPECT_FLOAT_EQ(p.Wb, c.Wb);
    EXPECT_FLOAT_EQ(p.Ilact_mx_sf, c.Ilact_mx_sf);
    // Birth and mature bodies add up to their live weights and fat fractions.
    EXPECT_NEAR(p.W_Pb + p.W_Fb + p.W_Hb, p.Wb, 1e-4f * p.Wb);
    EXPECT_NEAR(p.W_Pmx + p.W_Fmx_opt + p.W_Hmx, c.Wmx_opt, 1e-4f * c.Wmx_opt);
    EXPECT_NEAR(p.W_Fmx_opt / c.Wmx_opt, p.fFmx_opt, 1e-6f);
    // The fattest mature body keeps the normal mature protein and water.
    EXPECT_NEAR(p.W_Fmx_mx / (p.W_Pmx + p.W_Hmx + p.W_Fmx_mx), p.fFmx_mx, 1e-5f);
    EXPECT_FALSE(a.Mature());
    EXPECT_TRUE(a.IncludeGrowth());
  }
  EXPECT_EQ(TEvanimal(1).Names(), (std::vector<std::string>{"System", "*Sheep", "*Cattle", "*Dairy"}));
}

TEST(EvanimalFeedValue, SupplementPartsReproduceItsDigestibility) {
  TEvanimal a(3);
  const TAnimalSupp supps[] = {{0.2f, 0.15f, 0.0f, 0.0f, 0.8f},
                               {0.3f, 0.2f, 0.0f, 0.0f, 0.78f},
                               {0.5f, 0.2f, 0.0f, 0.0f, 0.73f},
                               {0.65f, 0.08f, 0.0f, 0.0f, 0.55f}};
  for (const TAnimalSupp& s : supps) {
    a.SetForage(s);
    const TAnimalSupp& f = a.Forage();
    EXPECT_NEAR(f.fF + f.fP + f.fS, 1.0f, 1e-6f);
    float dig = 0.0f, ech4 = 0.0f;
    const float phi = a.fn_Iphi(dig, ech4, f.fS, f.fP, f.digF, f.fF);
    EXPECT_NEAR(dig, s.digTot, 1e-5f);
    EXPECT_FLOAT_EQ(a.phi_frg(), phi);
    EXPECT_GT(phi, 0.0f);
    EXPECT_GT(ech4, 0.0f);
  }
}

TEST(EvanimalFeedValue, EnergyRisesWithDigestibilityAndFallsWithProteinAndFibre) {
  const TEvanimal a(3);
  float dig = 0.0f, ech4 = 0.0f;
  const float rich = a.fn_Iphi(dig, ech4, 0.3f, 0.15f, 0.8f, 0.55f);
  const float poor = a.fn_Iphi(dig, ech4, 0.3f, 0.15f, 0.5f, 0.55f);
  EXPECT_GT(rich, poor);
  // More protein costs urine energy at the same digestibility.
  const float lowP = a.fn_Iphi(dig, ech4, 0.35f, 0.1f, 0.7f, 0.55f);
  const float highP = a.fn_Iphi(dig, ech4, 0.15f, 0.3f, 0.7f, 0.55f);
  EXPECT_LT(highP, lowP);
  // Methane energy rises with fibre at the same digestibility.
  EXPECT_LT(a.fn_ECH4_coeff(0.3f, 0.7f), a.fn_ECH4_coeff(0.6f, 0.7f));
  // A negative fibre fraction has no feed value and no methane.
  EXPECT_EQ(a.fn_Iphi(dig, ech4, 0.9f, 0.2f, 0.7f, -0.1f), 0.0f);
  EXPECT_EQ(ech4, 0.0f);
}

TEST(EvanimalFeedValue, WritingParamsRevaluesTheSupplements) {
  TEvanimal a(3);
  const float phi = a.phi_conc();
  TAnimalParams p = a.Params();
  p.lamCH4ref *= 2.0f;
  a.SetParams(p);
  EXPECT_LT(a.phi_conc(), phi);
}

TEST(EvanimalIntakeFactors, AvailabilityAndDigestibilityAreOneAtTheirReferences) {
  for (int type = 0; type <= 3; ++type) {
    const TEvanimal a(type);
    const TAnimalParams& p = a.Params();
    SCOPED_TRACE(type);
    EXPECT_NEAR(a.fn_I_Wpas_sf(p.Wpas_ref_I), 1.0f, 1e-6f);
    EXPECT_NEAR(a.fn_I_dig_sf(p.dig_ref), 1.0f, 1e-6f);
    EXPECT_LT(a.fn_I_Wpas_sf(0.5f * p.Wpas_ref_I), 1.0f);
    EXPECT_GT(a.fn_I_Wpas_sf(3.0f * p.Wpas_ref_I), 1.0f);
    EXPECT_LT(a.fn_I_Wpas_sf(100.0f * p.Wpas_ref_I), p.fn_Ipas_mx);
    EXPECT_LT(a.fn_I_dig_sf(0.6f), 1.0f);
    EXPECT_GT(a.fn_I_dig_sf(0.8f), 1.0f);
    EXPECT_EQ(a.fn_I_Wpas_sf(0.0f), 0.0f);
  }
}

TEST(EvanimalIntakeFactors, YoungAnimalsGrowIntoTheirIntake) {
  TEvanimal calf(2);
  const int full = calf.Params().intake_days_mx;
  EXPECT_EQ(calf.fn_Iage(0), 0.0f);
  EXPECT_EQ(calf.fn_Iage(full), 1.0f);
  EXPECT_EQ(calf.fn_Iage(3 * full), 1.0f);
  float last = 0.0f;
  for (int d = 1; d < full; ++d) {
    const float f = calf.fn_Iage(d);
    EXPECT_GT(f, last) << d;
    last = f;
  }
  calf.SetMature(true);
  EXPECT_EQ(calf.fn_Iage(0), 1.0f);
}

TEST(EvanimalReferenceIntake, TableRunsFromBirthToMatureAndIsInterpolated) {
  TEvanimal steer(2);
  steer.Init();
  const TAnimalI_Wref& t = steer.I_Wref();
  const TAnimalParams& p = steer.Params();
  EXPECT_FLOAT_EQ(t.arrWP[0], p.W_Pb);
  EXPECT_FLOAT_EQ(t.arrW[0], p.Wb);
  for (int k = 1; k <= 100; ++k) {
    EXPECT_GT(t.arrWP[k], t.arrWP[k - 1]) << k;
    EXPECT_LE(t.arrWP[k], p.W_Pmx) << k;
    // Points lie within half a percent of their place between birth and mature protein.
    EXPECT_NEAR((t.arrWP[k] - p.W_Pb) / (p.W_Pmx - p.W_Pb) * 100.0f, k, 0.5f) << k;
  }
  EXPECT_GT(t.arr_I_pas_ref[50], t.arr_I_pas_ref[0]);
  EXPECT_FLOAT_EQ(t.Imx_pas_ref, 1.1f * t.arr_I_pas_ref[100]);
  EXPECT_GT(steer.MEintakeMature_req(), 0.0f);

  // Between two points of the rising part the intake is on the straight line through them.
  steer.SetMature(false);
  EXPECT_FLOAT_EQ(steer.fn_IWref(t.arrWP[30]), t.arr_I_pas_ref[30]);
  const float mid = 0.5f * (t.arrWP[30] + t.arrWP[31]);
  EXPECT_NEAR(steer.fn_IWref(mid), 0.5f * (t.arr_I_pas_ref[30] + t.arr_I_pas_ref[31]), 1e-4f);
  steer.SetMature(true);
  EXPECT_FLOAT_EQ(steer.fn_IWref(0.0f), t.Imx_pas_ref);
  steer.SetIncludeGrowth(false);
  EXPECT_FLOAT_EQ(steer.fn_IWref(0.0f), t.arr_I_pas_ref[100]);
}

TEST(EvanimalTrampling, CurvePassesThroughItsTwoPoints) {
  for (int type = 1; type <= 3; ++type) {
    TEvanimal a(type);
    const TAnimalParams& p = a.Params();
    SCOPED_TRACE(type);
    a.SetOnPdk(true);
    a.SetSD(static_cast<float>(p.tf_sd_1));
    EXPECT_NEAR(a.fn_trample(), p.tf_f_1, 1e-6f);
    a.SetSD(static_cast<float>(p.tf_sd_2));
    EXPECT_NEAR(a.fn_trample(), p.tf_f_2, 1e-6f);
    // Saturating: between the points it lies above the straight line joining them.
    const float sdMid = 0.5f * static_cast<float>(p.tf_sd_1 + p.tf_sd_2);
    a.SetSD(sdMid);
    EXPECT_GT(a.fn_trample(), 0.5f * (p.tf_f_1 + p.tf_f_2));
    a.SetSD(0.0f);
    EXPECT_EQ(a.fn_trample(), 0.0f);
    a.SetSD(sdMid);
    a.SetOnPdk(false);
    EXPECT_EQ(a.fn_trample(), 0.0f);
  }
}

TEST(EvanimalTrampling, EqualFractionsAtBothPointsGiveThatFraction) {
  TEvanimal a(3);
  TAnimalParams p = a.Params();
  p.tf_f_2 = p.tf_f_1;
  a.SetParams(p);
  a.SetOnPdk(true);
  a.SetSD(7.0f);
  EXPECT_NEAR(a.fn_trample(), p.tf_f_1, 1e-6f);
}

TEST_F(MatureCow, PreferredCloverRaisesTheProteinOfTheDiet) {
  TAnimalPastureInputs sward = RyegrassClover(1500.0f);
  cow.SetPastureInputs(sward);
  const float fP = cow.fP_pas(), phi = cow.phi_pas();
  EXPECT_GT(cow.PastureInputs().dig_pas_tot, 0.6f);
  sward.pref_sp[2] = 4.0f;
  cow.SetPastureInputs(sward);
  EXPECT_GT(cow.fP_pas(), fP);
  EXPECT_GT(cow.fF_pas() + cow.fP_pas() + cow.fS_pas(), 0.999f);
  EXPECT_NE(cow.phi_pas(), phi);
}

TEST_F(MatureCow, DateClearsThePastureOnOffer) {
  cow.SetPastureInputs(RyegrassClover(1500.0f));
  EXPECT_GT(cow.phi_pas(), 0.0f);
  cow.SetToday(kDay0 + 1.0);
  EXPECT_EQ(cow.PastureInputs().Wpasture_tot, 0.0f);
  EXPECT_EQ(cow.phi_pas(), 0.0f);
}

// Every species slot, pastures 1..5 and crops 6..8, can be offered and grazed.
TEST_F(MatureCow, SpeciesInTheCropSlotsAreGrazedToo) {
  TAnimalPastureInputs sward = RyegrassClover(1500.0f);
  // The clover moves to crop slot 7.
  for (const auto offered : kOffered)
    for (int el : {elC, elN}) std::swap((sward.*offered)[el][2], (sward.*offered)[el][7]);
  for (TAnSpArrayS* a :
       {&sward.pref_sp, &sward.pref_sp_live, &sward.pref_sp_leaf, &sward.fF_leaf_live, &sward.fF_leaf_dead,
        &sward.fF_sheath_live, &sward.fF_sheath_dead, &sward.fP_leaf_live, &sward.fP_leaf_dead,
        &sward.fP_sheath_live, &sward.fP_sheath_dead, &sward.fS_leaf_live, &sward.fS_leaf_dead,
        &sward.fS_sheath_live, &sward.fS_sheath_dead, &sward.digF_pas_live, &sward.digF_pas_dead})
    std::swap((*a)[2], (*a)[7]);
  sward.NoSp = 8;
  GrazeDay(cow, sward, kDay0);
  EXPECT_GT(cow.Intake().Intake_live_leaf_ha[elC][7], 0.0f);
  EXPECT_GT(cow.Intake().Intake_live_leaf_ha[elC][1], 0.0f);
  EXPECT_EQ(cow.Intake().Intake_live_leaf_ha[elC][2], 0.0f);
}

TEST_F(MatureCow, PastureEatenIsSharedOverComponentsByPreference) {
  const TAnimalPastureInputs sward = RyegrassClover(1500.0f);
  GrazeDay(cow, sward, kDay0);
  const TAnimalIntake& in = cow.Intake();
  ASSERT_GT(in.Intake_pas_an[elC], 0.0f);
  EXPECT_NEAR(in.Intake_pas_ha[elC], cow.SD() * in.Intake_pas_an[elC], 1e-5f);
  float sumC = 0.0f, sumN = 0.0f;
  for (int sp = 1; sp <= 2; ++sp)
    for (const auto eaten : kEatenHa) {
      sumC += (in.*eaten)[elC][sp];
      sumN += (in.*eaten)[elN][sp];
    }
  EXPECT_NEAR(sumC, in.Intake_pas_ha[elC], 1e-5f);
  EXPECT_NEAR(sumN, in.Intake_pas_ha[elN], 1e-6f);
  // Live leaf (live x leaf preference 2 x 1.5) against dead sheath (no multiplier).
  const float ll = in.Intake_live_leaf_ha[elC][1] / sward.Wpasture_live_leaf[elC][1];
  const float ds = in.Intake_dead_sheath_ha[elC][1] / sward.Wpasture_dead_sheath[elC][1];
  EXPECT_NEAR(ll / ds, 3.0f, 1e-4f);
  // N comes with the C at the component's own N:C.
  EXPECT_NEAR(in.Intake_live_leaf_ha[elN][2] / in.Intake_live_leaf_ha[elC][2],
              sward.Wpasture_live_leaf[elN][2] / sward.Wpasture_live_leaf[elC][2], 1e-5f);
  EXPECT_NEAR(in.ME_intake_pas_an, in.Intake_pas_an[elC] * cow.phi_pas(), 1e-4f);
}

// A component gives at most what it holds, and its shortfall is not made up by the others:
// the day's pasture is shared by preference weight, and the animal gets the energy of what it
// actually ate.
TEST_F(MatureCow, PreferredComponentThatRunsShortLeavesTheDayShort) {
  // A small, strongly preferred clover under a mob that eats much of the sward.
  TAnimalPastureInputs sward = RyegrassClover(600.0f);
  sward.pref_sp[2] = 50.0f;
  PutOnPasture(cow, 60.0f);
  cow.SetToday(kDay0);
  cow.SetPastureInputs(sward);
  cow.InitDay();
  const float wanted =
      cow.I_an_WPref() * cow.fn_I_dig_sf(cow.PastureInputs().dig_pas_tot) * cow.fn_I_Wpas_sf(600.0f);
  cow.RunOneDay();
  const TAnimalIntake& in = cow.Intake();
  ASSERT_LT(in.ME_intake_an, cow.Vars().ME_intake_mx_req);  // no energy cap in the way

  // Preference weight of each component (live x2, leaf x1.5, species preference).
  auto weight = [&](int sp, int c) {
    const float live = c < 2 ? sward.pref_sp_live[sp] : 1.0f,
                leaf = c % 2 == 0 ? sward.pref_sp_leaf[sp] : 1.0f;
    return sward.pref_sp[sp] * live * leaf * (sward.*kOffered[c])[elC][sp];
  };
  float prefSum = 0.0f;
  for (int sp = 1; sp <= 2; ++sp)
    for (int c = 0; c < 4; ++c) prefSum += weight(sp, c);
  const float R = 60.0f * wanted / prefSum;
  for (int sp = 1; sp <= 2; ++sp)
    for (int c = 0; c < 4; ++c) {
      SCOPED_TRACE(std::to_string(sp) + " " + std::to_string(c));
      const float offered = (sward.*kOffered[c])[elC][sp];
      EXPECT_NEAR((in.*kEatenHa[c])[elC][sp], std::min(offered, R * weight(sp, c)), 1e-4f);
    }
  // The live clover leaf is all gone and the grass did not make up for it.
  EXPECT_FLOAT_EQ(in.Intake_live_leaf_ha[elC][2], sward.Wpasture_live_leaf[elC][2]);
  EXPECT_LT(in.Intake_pas_an[elC], 0.9f * wanted);
  EXPECT_NEAR(in.ME_intake_pas_an, in.Intake_pas_an[elC] * cow.phi_pas(), 1e-3f);
}

TEST_F(MatureCow, PastureIsSharedAmongAllAnimalsOnThePaddock) {
  // 2 cows of this group among 200 head on 600 kg C/ha above a residual of 300.
  cow.SetSD_tot(200.0f);
  cow.SetWPasResidual(300.0f);
  GrazeDay(cow, RyegrassClover(600.0f), kDay0);
  EXPECT_NEAR(cow.Intake().Intake_pas_an[elC], 300.0f / 200.0f, 1e-5f);
  // This group's intake per ha over the grazeable pasture.
  EXPECT_NEAR(cow.Intake().Intake_pas_frac, 2.0f * 1.5f / 300.0f, 1e-6f);
  // A group total left unset does not divide by zero: the group alone shares the pasture.
  PutOnPasture(cow, 150.0f);
  cow.SetSD_tot(0.0f);
  GrazeDay(cow, RyegrassClover(600.0f), kDay0 + 1.0);
  EXPECT_NEAR(cow.Intake().Intake_pas_an[elC], 300.0f / 150.0f, 1e-5f);
}

TEST_F(MatureCow, NoPastureWithoutStockingOrAboveTheResidual) {
  TFeedMan_an plan = Plan({1, 2, 3, 4, 5, 6});
  plan.Conc_an_mx = 1.0f;
  cow.SetFeedMan_Mature(plan);
  struct Case {
    float SD, Wpas, residual;
  };
  const Case cases[] = {
      {0.0f, 1500.0f, 0.0f}, {-1.0f, 1500.0f, 0.0f}, {2.0f, 400.0f, 400.0f}, {2.0f, 300.0f, 400.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.SD);
    SCOPED_TRACE(c.Wpas);
    cow.SetSD(c.SD);
    cow.SetSD_tot(c.SD);
    cow.SetWPasResidual(c.residual);
    cow.SetToday(kDay0);
    cow.SetPastureInputs(RyegrassClover(c.Wpas));
    cow.InitDay();
    const float capacity = cow.I_an_WPref();
    cow.RunOneDay();
    const TAnimalIntake& in = cow.Intake();
    EXPECT_EQ(in.Intake_pas_an[elC], 0.0f);
    EXPECT_EQ(in.Intake_pas_ha[elC], 0.0f);
    EXPECT_EQ(in.ME_intake_pas_an, 0.0f);
    if (c.Wpas <= c.residual) {
      EXPECT_EQ(in.Intake_pas_frac, 1.0f);
    }
    // The capacity is left for the concentrate, which is eaten and booked per animal even by
    // a group with no stocking density (the daily rule would book no supplement then).
    EXPECT_FLOAT_EQ(in.Intake_conc_an[elC], 1.0f);
    EXPECT_GT(capacity, 0.0f);
    EXPECT_NEAR(in.ME_intake_an, cow.phi_conc(), 1e-4f);
    EXPECT_NEAR(cow.Outputs().Nu_dung[elC], (1.0f - cow.Conc().digTot + cow.Params().muB) * 1.0f, 1e-5f);
  }
}

TEST_F(MatureCow, DryCowEatsOnlyItsMaximumRequirementAndStopsFeeding) {
  Fatten();
  TFeedMan_an plan = Plan({1, 2, 3, 4, 5, 6});
  plan.Conc_an_mn = 2.0f;
  StartDay(RyegrassClover(3000.0f), plan);
  const float mxReq = cow.Vars().ME_intake_mx_req;
  cow.RunOneDay();
  const TAnimalIntake& in = cow.Intake();
  EXPECT_NEAR(in.ME_intake_an, mxReq, 1e-3f);
  EXPECT_LT(in.Intake_pas_an[elC], in.Intake_pas_an_mx);
  EXPECT_EQ(in.Intake_conc_an[elC], 0.0f);  // feeding stopped after the pasture
}

TEST_F(MatureCow, CapOnEnergyCutsTheFeedThatCrossesIt) {
  // Concentrate first: its energy alone passes the requirement, so only part of it is eaten.
  Fatten();
  TFeedMan_an plan = Plan({2, 1, 3, 4, 5, 6});
  plan.Conc_an_mn = 10.0f;
  StartDay(RyegrassClover(3000.0f), plan);
  const float mxReq = cow.Vars().ME_intake_mx_req;
  cow.RunOneDay();
  const TAnimalIntake& in = cow.Intake();
  EXPECT_NEAR(in.ME_intake_an, mxReq, 1e-3f);
  EXPECT_NEAR(in.Intake_conc_an[elC], mxReq / cow.phi_conc(), 1e-5f);
  EXPECT_EQ(in.Intake_pas_an[elC], 0.0f);
}

TEST_F(MatureCow, LactatingCowHasNoEnergyCapUnlessMilkIsCapped) {
  const TAnimalPastureInputs sward = RyegrassClover(3000.0f);
  cow.SetLact(true);
  for (int d = 0; d < 60; ++d) GrazeDay(cow, sward, kDay0 + d);
  EXPECT_GT(cow.Intake().ME_intake_an, cow.Vars().ME_intake_mx_req + 50.0f);

  TAnimalParams p = cow.Params();
  p.Implement_milk_mx = true;
  cow.SetParams(p);
  TAnimalVars v = cow.Vars();
  v.Milk_mx = 10.0f;
  cow.SetVars(v);
  GrazeDay(cow, sward, kDay0 + 60);
  EXPECT_NEAR(cow.Intake().ME_intake_an, cow.Vars().ME_intake_mx_req, 1e-3f);
  EXPECT_LE(cow.Vars().Milk, 10.0f + 1e-5f);
}

TEST_F(MatureCow, ConcentrateStepsTopUpToTheMaximumAndNeverGoNegative) {
  struct Case {
    float mn, mx;
  };
  for (const Case& c : {Case{0.5f, 1.5f}, Case{1.5f, 1.5f}, Case{0.0f, 1.0f}, Case{1.0f, 0.0f}}) {
    TFeedMan_an plan = Plan({2, 3, 1, 4, 5, 6});
    plan.Conc_an_mn = c.mn;
    plan.Conc_an_mx = c.mx;
    StartDay(RyegrassClover(1500.0f), plan);
    cow.RunOneDay();
    SCOPED_TRACE(c.mx);
    // Capacity and energy are ample for these amounts: the plan decides, and a maximum below
    // the minimum adds nothing.
    EXPECT_FLOAT_EQ(cow.Intake().Intake_conc_an[elC], std::max(c.mn, c.mx));
    EXPECT_GE(cow.Intake().Intake_conc_an[elC], 0.0f);
  }
}

TEST_F(MatureCow, SupplementsAreEatenInThePlansOrderAndTakeCapacity) {
  // With concentrate, mixed ration and forage all wanted beyond the capacity, whichever comes
  // first fills its plan and the last gets what capacity is left.
  TFeedMan_an plan = Plan({6, 4, 2, 1, 3, 5});
  plan.Conc_an_mn = 2.0f;
  plan.MR_an_mn = 2.0f;
  plan.Frg_an_mx = 2.0f;
  cow.SetLact(true);  // no energy cap
  cow.SetFeedMan_Lact(plan);
  cow.SetToday(kDay0);
  cow.SetPastureInputs(RyegrassClover(1500.0f));
  cow.InitDay();
  const float frgCapacity = cow.fn_I_dig_sf(cow.Forage().digTot) * cow.I_an_WPref() * cow.Params().fn_Ipas_mx;
  cow.RunOneDay();
  const TAnimalIntake& in = cow.Intake();
  EXPECT_FLOAT_EQ(in.Intake_frg_an[elC], 2.0f);
  EXPECT_FLOAT_EQ(in.Intake_MR_an[elC], 2.0f);
  EXPECT_GT(in.Intake_conc_an[elC], 0.0f);
  EXPECT_LT(in.Intake_conc_an[elC], 2.0f);
  EXPECT_GT(frgCapacity, 2.0f);
  // The pasture after them is cut by substitution for all of them.
  const float supp = in.Intake_frg_an[elC] + in.Intake_MR_an[elC] + in.Intake_conc_an[elC];
  EXPECT_GT(in.Intake_pas_an[elC], 0.0f);
  EXPECT_LT(in.Intake_pas_an[elC], in.Intake_pas_an_mx - cow.Params().gam_sub * supp);

  // The same amounts in the reverse order: now concentrate is eaten in full, forage is short.
  plan.FeedOrder = {0, 2, 4, 6, 1, 3, 5};
  cow.SetFeedMan_Lact(plan);
  cow.SetToday(kDay0 + 1.0);
  cow.SetPastureInputs(RyegrassClover(1500.0f));
  cow.InitDay();
  cow.RunOneDay();
  EXPECT_FLOAT_EQ(cow.Intake().Intake_conc_an[elC], 2.0f);
  EXPECT_LT(cow.Intake().Intake_frg_an[elC], 2.0f);
}

TEST_F(MatureCow, SupplementFedFirstSubstitutesForPastureAtItsRate) {
  // A dry cow on a moderate sward stays below its energy cap: only substitution acts.
  const TAnimalPastureInputs sward = RyegrassClover(1500.0f, 0.6f);
  auto pastureAfter = [&](float conc, float gam_sub) {
    TAnimalParams p = cow.Params();
    p.gam_sub = gam_sub;
    cow.SetParams(p);
    TFeedMan_an plan = Plan({2, 1, 3, 4, 5, 6});
    plan.Conc_an_mn = conc;
    StartDay(sward, plan);
    cow.RunOneDay();
    EXPECT_FLOAT_EQ(cow.Intake().Intake_conc_an[elC], conc);
    EXPECT_LT(cow.Intake().ME_intake_an, cow.Vars().ME_intake_mx_req);
    return cow.Intake().Intake_pas_an[elC];
  };
  const float alone = pastureAfter(0.0f, 0.8f);
  const float potential = cow.Intake().Intake_pas_an_mx;
  struct Case {
    float conc, gam_sub;
  };
  for (const Case c : {Case{1.5f, 0.0f}, Case{1.5f, 0.8f}, Case{1.5f, 1.0f}, Case{3.0f, 0.8f}}) {
    SCOPED_TRACE(c.gam_sub);
    SCOPED_TRACE(c.conc);
    const float pasture = pastureAfter(c.conc, c.gam_sub);
    EXPECT_NEAR(pasture, alone * (1.0f - c.gam_sub * c.conc / potential), 1e-4f);
    // Each kg of supplement removes at most gam_sub kg of pasture: the total never falls.
    EXPECT_GE(alone - pasture, 0.0f);
    EXPECT_LE(alone - pasture, c.gam_sub * c.conc + 1e-5f);
  }
  // A supplement that outweighs the pasture removes it all, and never more.
  EXPECT_EQ(pastureAfter(3.0f, 5.0f), 0.0f);
}

TEST_F(MatureCow, TotalIntakeCapStopsTheDay) {
  TFeedMan_an plan = Plan({2, 1, 6, 3, 4, 5});
  plan.Conc_an_mn = 1.0f;
  plan.Frg_an_mx = 1.0f;
  plan.Itot_mx = 2.5f;
  plan.Implement_Itot_mx = true;
  cow.SetLact(true);
  cow.SetFeedMan_Lact(plan);
  GrazeDay(cow, RyegrassClover(2000.0f), kDay0);
  const TAnimalIntake& in = cow.Intake();
  EXPECT_FLOAT_EQ(in.Intake_conc_an[elC], 1.0f);
  EXPECT_NEAR(in.Intake_pas_an[elC], 1.5f, 1e-5f);
  EXPECT_EQ(in.Intake_frg_an[elC], 0.0f);
  EXPECT_NEAR(in.Intake_tot_an[elC], 2.5f, 1e-5f);
}

TEST_F(MatureCow, FeedingPlanFollowsTheAnimalsState) {
  TFeedMan_an lact, preg, growing, mature;
  lact.Conc_an_mn = 1.0f;
  preg.Conc_an_mn = 2.0f;
  growing.Conc_an_mn = 3.0f;
  mature.Conc_an_mn = 4.0f;
  cow.SetFeedMan_Lact(lact);
  cow.SetFeedMan_Preg(preg);
  cow.SetFeedMan_Growing(growing);
  cow.SetFeedMan_Mature(mature);
  struct Case {
    bool mature, preg, lact;
    float conc;
  };
  const Case cases[] = {{true, false, false, 4.0f}, {true, true, false, 2.0f},   {true, false, true, 1.0f},
                        {true, true, true, 1.0f},   {false, false, false, 3.0f}, {false, true, true, 3.0f}};
  for (const Case& c : cases) {
    cow.SetMature(c.mature);
    cow.SetPreg(c.preg);
    cow.SetLact(c.lact);
    cow.InitDay();
    EXPECT_FLOAT_EQ(cow.FeedMan_an().Conc_an_mn, c.conc) << c.mature << c.preg << c.lact;
  }
}

TEST_F(MatureCow, WeightAndPastureThresholdsSwitchSupplementsWithMemory) {
  // The cow (600 kg) is below the weight to start and above the weight to stop, so pasture decides.
  TFeedMan_Wt_an t;
  t.AlwaysAvailable = false;
  t.W_an_start = 700.0f;
  t.W_an_stop = 500.0f;
  t.W_pas_start = 1000.0f;
  t.W_pas_stop = 1500.0f;
  cow.SetFeedMan_wt(t);
  struct Day {
    float Wpas;
    bool feed;
  };
  const Day days[] = {{2000.0f, false}, {1200.0f, false}, {800.0f, true}, {1200.0f, true}, {1600.0f, false}};
  for (const Day& d : days) {
    cow.SetPastureInputs(RyegrassClover(d.Wpas));
    cow.InitDay();
    EXPECT_EQ(cow.FeedSupplements(), d.feed) << d.Wpas;
  }
  // Pregnant or lactating cows always get their supplements.
  cow.SetPreg(true);
  cow.InitDay();
  EXPECT_TRUE(cow.FeedSupplements());
}

TEST(EvanimalYoungMilk, CalfDrinksUpToWhatItCanUse) {
  TEvanimal calf(3);
  calf.Init();
  calf.DoBirth();
  PutOnPasture(calf, 2.0f);
  const TAnimalPastureInputs sward = RyegrassClover(1500.0f);
  struct Case {
    float offered;
    bool limited;
  };
  for (const Case c : {Case{40.0f, true}, Case{2.0f, false}, Case{0.0f, false}}) {
    calf.SetToday(kDay0);
    calf.SetPastureInputs(sward);
    calf.InitDay();
    TAnimalIntake in = calf.Intake();
    in.Intake_milk = c.offered;
    calf.SetIntake(in);
    calf.RunOneDay();
    const TAnimalIntake& out = calf.Intake();
    const TAnimalParams& p = calf.Params();
    SCOPED_TRACE(c.offered);
    EXPECT_GT(out.Intake_milk_req, 0.0f);
    EXPECT_FLOAT_EQ(out.Intake_milk, c.limited ? out.Intake_milk_req : c.offered);
    EXPECT_NEAR(out.Intake_milk_an[elC], out.Intake_milk * p.fNu_milk[elC], 1e-6f);
    EXPECT_NEAR(out.Intake_milk_an[elN], out.Intake_milk * p.fNu_milk[elN], 1e-7f);
    EXPECT_NEAR(out.Intake_milk_ha[elC], calf.SD() * out.Intake_milk_an[elC], 1e-6f);
    if (c.limited) {
      EXPECT_NEAR(out.ME_intake_an, calf.Vars().ME_intake_mx_req, 1e-3f);
    }
  }
}

TEST(EvanimalYoungMilk, FedToItsMaximumTheYoungDrinksNoMilk) {
  TEvanimal weaner(2);
  weaner.Init();
  weaner.DoBirth();
  weaner.SetMEintakeStrategy(1);
  while (weaner.Vars().W < 150.0f) weaner.GrowSimple();
  weaner.SetMEintakeStrategy(0);
  PutOnPasture(weaner, 2.0f);
  weaner.SetToday(kDay0);
  weaner.SetPastureInputs(RyegrassClover(3000.0f));
  weaner.InitDay();
  TAnimalIntake in = weaner.Intake();
  in.Intake_milk = 5.0f;
  weaner.SetIntake(in);
  weaner.RunOneDay();
  EXPECT_EQ(weaner.Intake().Intake_milk, 0.0f);
  EXPECT_EQ(weaner.Intake().Intake_milk_req, 0.0f);
  EXPECT_EQ(weaner.Intake().Intake_milk_an[elC], 0.0f);
}

}  // namespace
}  // namespace veldra
