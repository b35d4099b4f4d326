// Energy use of the animal: body composition, the sharing of energy among needs, growth,
// pregnancy, lactation and milk, excreta and methane, and the daily carbon and nitrogen books.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EvanimalTestSupport.hpp"
#include "model/Evanimal.hpp"

namespace veldra {
namespace {

using testing::BodyC;
using testing::BodyN;
using testing::GrazeDay;
using testing::PutOnPasture;
using testing::RyegrassClover;

constexpr TDateTime kDay0 = 36526.0;  // 1 January 2000

// ME cost of one litre of milk, net of the urine energy its N saves.
float MilkCost(const TAnimalParams& p) { return p.E_milk_L / p.Y_L - p.E_UN * p.fNu_milk[elN]; }

// A newborn of the preset grown on optimal energy to live weight W, then left to graze.
void RaiseTo(TEvanimal& a, float W) {
  a.Init();
  a.DoBirth();
  a.SetMEintakeStrategy(1);
  while (a.Vars().W < W) a.GrowSimple();
  a.SetMEintakeStrategy(0);
}

// What was eaten left as product, excreta or gas, or stayed in the body; before is the body at
// the start of the day.
void ExpectBooksClose(const TEvanimal& a, const TAnimalVars& before, const std::string& what) {
  const TAnimalIntake& in = a.Intake();
  const TAnimalOutputs& o = a.Outputs();
  const TAnimalVars& v = a.Vars();
  const float IC = in.Intake_tot_an[elC];
  const float IN = in.Intake_tot_an[elN];
  const float outC =
      o.Resp_C + o.Nu_dung[elC] + o.Nu_milk[elC] + o.Nu_foetus[elC] + (BodyC(v) - BodyC(before));
  const float outN =
      o.Nu_dung[elN] + o.Nu_urine[elN] + o.Nu_milk[elN] + o.Nu_foetus[elN] + (BodyN(v) - BodyN(before));
  EXPECT_NEAR(IC, outC, 1e-4f + 1e-5f * IC) << what;
  EXPECT_NEAR(IN, outN, 1e-5f + 1e-5f * IN) << what;
  EXPECT_NEAR(v.Balance[elC], 0.0f, 1e-4f + 1e-5f * IC) << what;
  EXPECT_NEAR(v.Balance[elN], 0.0f, 1e-5f + 1e-5f * IN) << what;
  EXPECT_GE(o.Nu_urine[elN], 0.0f) << what;
  EXPECT_GE(o.Nu_dung[elN], 0.0f) << what;
  EXPECT_NEAR(o.Resp_CO2 + o.Resp_CH4, o.Resp_C, 1e-5f) << what;
}

TEST(EvanimalBirth, LitterSizeSetsTheBirthWeight) {
  for (int n = 1; n <= 3; ++n) {
    TEvanimal calf(2);
    TAnimalParams p = calf.Params();
    p.n_foetus = n;
    calf.SetParams(p);
    calf.Init();
    calf.SetMature(true);
    calf.SetLact(true);
    calf.DoBirth();
    const float x = 2.0f / static_cast<float>(n + 1);
    const TAnimalVars& v = calf.Vars();
    SCOPED_TRACE(n);
    EXPECT_FLOAT_EQ(v.W, x * p.Wb);
    EXPECT_FLOAT_EQ(v.W_P, x * calf.Params().W_Pb);
    EXPECT_FLOAT_EQ(v.W_F, x * calf.Params().W_Fb);
    EXPECT_FLOAT_EQ(calf.Params().W_kid_b, x * p.Wb);
    EXPECT_FALSE(calf.Mature() || calf.Preg() || calf.Lact());
    EXPECT_EQ(calf.Age(), 0);
  }
}

TEST(EvanimalBody, OptimalFatRunsFromTheBirthToTheMatureFraction) {
  for (int type = 1; type <= 3; ++type) {
    TEvanimal a(type);
    a.Init();
    const TAnimalParams& p = a.Params();
    SCOPED_TRACE(type);
    a.DoBirth();
    a.InitDay();
    EXPECT_NEAR(a.WFopt(), p.W_Fb, 1e-4f * p.W_Fb);
    EXPECT_FLOAT_EQ(a.WFmn(), p.fFmn * p.Wb);
    a.DoMaturity();
    EXPECT_FLOAT_EQ(a.Vars().W, p.Wmx_opt);
    EXPECT_TRUE(a.Mature());
    a.InitDay();
    EXPECT_NEAR(a.WFopt(), p.W_Fmx_opt, 1e-4f * p.W_Fmx_opt);
    EXPECT_NEAR(a.WFmx(), p.W_Fmx_mx, 1e-4f * p.W_Fmx_mx);
    // At its optimal fat a mature animal wants no fat growth and needs its mature requirement.
    EXPECT_FLOAT_EQ(a.Vars().ME_F_growth_opt_req, 0.0f);
    EXPECT_NEAR(a.Vars().ME_intake_opt_req, a.MEintakeMature_req(), 1e-3f);
  }
}

TEST(EvanimalEnergy, FullyFedYoungAnimalGrowsProteinAtItsPotential) {
  TEvanimal heifer(2);
  RaiseTo(heifer, 150.0f);
  heifer.SetMEintakeStrategy(1);
  const float WP = heifer.Vars().W_P;
  heifer.GrowSimple();
  EXPECT_GT(heifer.Vars().dW_P_net, 0.0f);
  EXPECT_NEAR(heifer.Vars().dW_P_net, heifer.Calc_dW_P_pot(WP), 1e-6f);
  EXPECT_NEAR(heifer.Vars().ME_F, heifer.Vars().ME_F_growth_opt_req, 1e-4f);
}

TEST(EvanimalEnergy, GrowSimpleStrategiesOrderTheGrowth) {
  TEvanimal heifer(2);
  RaiseTo(heifer, 250.0f);
  struct Case {
    int strategy;
    float sf;
  };
  // Nothing, half and all of the optimal growth, growth to the maximum.
  const Case cases[] = {{0, 1.0f}, {1, 0.5f}, {1, 1.0f}, {2, 1.0f}};
  float lastGain = -1e9f;
  for (const Case& c : cases) {
    TEvanimal a(2);
    a.Assign(&heifer);
    a.SetMEintakeStrategy(c.strategy);
    a.SetMEintake_sf(c.sf);
    const float W = a.Vars().W;
    for (int d = 0; d < 10; ++d) a.GrowSimple();
    const float gain = a.Vars().W - W;
    SCOPED_TRACE(c.strategy);
    SCOPED_TRACE(c.sf);
    EXPECT_GT(gain, lastGain);
    if (c.strategy == 0) {
      EXPECT_LT(gain, 0.0f);
    }
    lastGain = gain;
  }
  // Strategy 3 feeds a share of the mature requirement, never beyond the maximum.
  heifer.SetMEintakeStrategy(3);
  heifer.SetMEintake_sf(0.5f);
  heifer.GrowSimple();
  EXPECT_FLOAT_EQ(heifer.Intake().ME_intake_an, 0.5f * heifer.MEintakeMature_req());
  heifer.SetMEintake_sf(5.0f);
  heifer.GrowSimple();
  EXPECT_FLOAT_EQ(heifer.Intake().ME_intake_an, heifer.Vars().ME_intake_mx_req);
}

// A mature dry cow fed to a share of its needs for a day: the three ways its energy is shared.
TEST(EvanimalEnergy, DryCowSharesItsEnergyInThreeCases) {
  struct Case {
    const char* name;
    int strategy;
    float sf;
  };
  // Strategy 1 with no growth share feeds the essential needs exactly; strategy 3 feeds a share
  // of the mature requirement.
  const Case cases[] = {{"needs met", 1, 0.0f}, {"small deficit", 3, 0.97f}, {"no food", 0, 1.0f}};
  for (const Case& c : cases) {
    TEvanimal cow(3);
    cow.Init();
    cow.DoMaturity();
    cow.SetMEintakeStrategy(c.strategy);
    cow.SetMEintake_sf(c.sf);
    const TAnimalVars start = cow.Vars();
    cow.GrowSimple();
    const TAnimalVars& v = cow.Vars();
    SCOPED_TRACE(c.name);
    const float A = cow.Intake().ME_intake_an + v.ME_P_decay;
    const float B = v.ME_P_maint_req + v.ME_travel_req + v.ME_preg_req;
    EXPECT_EQ(v.ME_P_growth, 0.0f);
    if (c.strategy == 1) {
      EXPECT_NEAR(v.W_P, start.W_P, 1e-5f);
      EXPECT_NEAR(v.W_F, start.W_F, 1e-5f);
    } else if (c.strategy == 3) {
      // Needs met in full, the deficit from fat, protein kept.
      EXPECT_GT(B, A);
      EXPECT_NEAR(v.ME_F, A - B, 1e-4f);
      EXPECT_FLOAT_EQ(v.ME_P_maint, v.ME_P_maint_req);
      EXPECT_NEAR(v.W_P, start.W_P, 1e-5f);
      EXPECT_LT(v.W_F, start.W_F);
    } else {
      // Beyond what fat can give: every need scaled to the energy there is.
      EXPECT_LT(v.ME_F, 0.0f);
      EXPECT_NEAR(v.ME_P_maint + v.ME_travel + v.ME_preg, A - v.ME_F, 1e-3f);
      EXPECT_LT(v.ME_P_maint, v.ME_P_maint_req);
      EXPECT_LT(v.W_P, start.W_P);
      EXPECT_LT(v.W_F, start.W_F);
    }
  }
}

TEST(EvanimalEnergy, StarvingAnimalKeepsItsMinimumFatAndHalfItsProtein) {
  TEvanimal ewe(1);
  ewe.Init();
  ewe.DoMaturity();
  for (int d = 0; d < 2000; ++d) {
    ewe.GrowSimple();  // strategy 0: nothing eaten
    ASSERT_GE(ewe.Vars().W_F, ewe.WFmn() * (1.0f - 1e-6f)) << d;
  }
  EXPECT_NEAR(ewe.Vars().W_P, 0.5f * ewe.Params().W_Pmx, 1e-5f);
  // An animal declared mature while still small is not lifted to that floor: it only stops losing.
  TEvanimal lamb(1);
  lamb.Init();
  lamb.DoBirth();
  lamb.SetMature(true);
  const float WP = lamb.Vars().W_P;
  ASSERT_LT(WP, 0.5f * lamb.Params().W_Pmx);
  lamb.GrowSimple();
  EXPECT_EQ(lamb.Vars().W_P, WP);
  // With fat at its minimum no energy comes from it and maintenance is scaled down.
  TAnimalVars v = ewe.Vars();
  v.W_F = 0.999f * ewe.Params().fFmn * (v.W_P + v.W_H) / (1.0f - ewe.Params().fFmn);
  v.W = v.W_P + v.W_F + v.W_H;
  ewe.SetVars(v);
  ewe.GrowSimple();
  EXPECT_EQ(ewe.Vars().ME_F, 0.0f);
  EXPECT_FLOAT_EQ(ewe.Vars().W_F, v.W_F);
  EXPECT_LT(ewe.Vars().ME_P_maint, ewe.Vars().ME_P_maint_req);
}

TEST(EvanimalEnergy, FixedWeightGrazerKeepsItsBodyAndEatsItsMatureRequirement) {
  TEvanimal cow(3);
  cow.Init();
  cow.DoMaturity();
  cow.SetIncludeGrowth(false);
  PutOnPasture(cow, 2.0f);
  const TAnimalVars start = cow.Vars();
  for (int d = 0; d < 30; ++d) GrazeDay(cow, RyegrassClover(3000.0f), kDay0 + d);
  EXPECT_EQ(cow.Vars().W, start.W);
  EXPECT_EQ(cow.Vars().W_F, start.W_F);
  EXPECT_NEAR(cow.Intake().ME_intake_an, cow.MEintakeMature_req(), 1e-3f);
  ExpectBooksClose(cow, start, "fixed weight");
}

TEST(EvanimalPregnancy, FoetusGrowsAtItsRateAndIsBornAtItsTerm) {
  for (int type : {1, 3}) {
    TEvanimal dam(type);
    dam.Init();
    dam.DoMaturity();
    PutOnPasture(dam, type == 1 ? 10.0f : 2.0f);
    const TAnimalParams& p = dam.Params();
    SCOPED_TRACE(type);
    dam.SetPreg(true);
    const float W0 = p.W_kid_b * std::exp(-p.k_foetus * static_cast<float>(p.tau_Preg));
    EXPECT_FLOAT_EQ(dam.Vars().W_foetus, W0);
    const TAnimalPastureInputs sward = RyegrassClover(2500.0f);
    int day = 0;
    float capacityEarly = 0.0f;
    while (dam.Preg() && day < 400) {
      const float before = dam.Vars().W_foetus;
      const TAnimalVars body = dam.Vars();
      GrazeDay(dam, sward, kDay0 + day);
      ++day;
      if (day == 2) capacityEarly = dam.Intake().Intake_pas_an_mx;
      if (!dam.Preg()) break;
      ASSERT_NEAR(dam.Vars().W_foetus / before, 1.0f + p.k_foetus, 1e-5f) << day;
      ASSERT_NEAR(dam.Vars().W - (dam.Vars().W_P + dam.Vars().W_F + dam.Vars().W_H), dam.Vars().W_foetus,
                  1e-3f);
      ExpectBooksClose(dam, body, "pregnant day " + std::to_string(day));
      // A foetus near term makes its dam eat more.
      if (day == p.tau_Preg) {
        EXPECT_GT(dam.Intake().Intake_pas_an_mx, capacityEarly);
        // Activity moves the dam's body and the foetus, each once (the daily rule would count
        // the foetus twice, in the live weight and again on top of it).
        dam.InitDay();
        const TAnimalVars& v = dam.Vars();
        EXPECT_NEAR(v.ME_travel_req, p.al_travel * (v.W_P + v.W_F + v.W_H + v.W_foetus), 1e-4f);
        // Daily steps of k_foetus compound a little below exp(k_foetus): close to birth weight.
        EXPECT_NEAR(dam.Vars().W_foetus, p.W_kid_b, 0.05f * p.W_kid_b);
      }
    }
    // The day count passes the pregnancy length once more before the birth.
    EXPECT_EQ(day, p.tau_Preg + 2);
    EXPECT_EQ(dam.Vars().W_foetus, 0.0f);
  }
}

TEST(EvanimalLactation, IntakeAndFatCurvesPeakAndTurnWhereSet) {
  for (int type = 1; type <= 3; ++type) {
    const TEvanimal a(type);
    const TAnimalParams& p = a.Params();
    SCOPED_TRACE(type);
    EXPECT_EQ(a.fn_ILact(0), 0.0f);
    EXPECT_FLOAT_EQ(a.fn_ILact(p.Ilact_dymx), p.Ilact_mx_sf);
    EXPECT_LT(a.fn_ILact(p.Ilact_dymx / 2), p.Ilact_mx_sf);
    EXPECT_LT(a.fn_ILact(2 * p.Ilact_dymx), p.Ilact_mx_sf);
    EXPECT_GT(a.fn_ILact(2 * p.Ilact_dymx), 1.0f);
    EXPECT_GT(a.fn_ILact(p.Ilact_dymx - 1), a.fn_ILact(p.Ilact_dymx / 2));
    EXPECT_LT(a.fn_FLact(1), 0.0f);
    EXPECT_EQ(a.fn_FLact(p.Flact_dy0), 0.0f);
    EXPECT_GT(a.fn_FLact(2 * p.Flact_dy0), a.fn_FLact(p.Flact_dy0 + 1));
  }
}

TEST(EvanimalLactation, EarlyFatLossIsCompulsoryWhateverTheIntakeAndStopsAtTheMinimum) {
  const TEvanimal ref(3);
  const TAnimalParams& p = ref.Params();
  // On the scarcest sward the cow eats less than her essential needs; the energy of the fat she
  // must lose makes up the difference and pays for some milk. (The daily rule would decide on
  // her intake alone and give no milk that day; the fat loss is counted first on purpose.)
  std::vector<std::vector<float>> losses;
  for (float Wpas : {2500.0f, 450.0f, 250.0f}) {
    TEvanimal cow(3);
    cow.Init();
    cow.DoMaturity();
    PutOnPasture(cow, 2.0f);
    cow.SetLact(true);
    std::vector<float>& loss = losses.emplace_back();
    SCOPED_TRACE(Wpas);
    for (int d = 0; d < p.Flact_dy0 - 1; ++d) {
      GrazeDay(cow, RyegrassClover(Wpas), kDay0 + d);
      loss.push_back(cow.Vars().dW_F_net);
      EXPECT_NEAR(cow.Vars().dW_F_net, cow.fn_FLact(cow.LactDay()) * p.dWfd_lact_mx, 3e-5f) << d;
      EXPECT_GT(cow.Vars().Milk, 0.0f) << d;
      if (Wpas < 300.0f && d == 0) {
        EXPECT_LT(cow.Intake().ME_intake_an + cow.Vars().ME_P_decay,
                  cow.Vars().ME_P_maint_req + cow.Vars().ME_travel_req);
      }
    }
  }
  EXPECT_EQ(losses[0], losses[1]);
  EXPECT_EQ(losses[0], losses[2]);

  // A thin cow loses fat only down to her minimum.
  TEvanimal thin(3);
  thin.Init();
  thin.DoMaturity();
  PutOnPasture(thin, 2.0f);
  TAnimalVars v = thin.Vars();
  v.W_F = 0.07f * v.W;
  v.W = v.W_P + v.W_F + v.W_H;
  thin.SetVars(v);
  thin.SetLact(true);
  for (int d = 0; d < 20; ++d) {
    GrazeDay(thin, RyegrassClover(2500.0f), kDay0 + d);
    ASSERT_GE(thin.Vars().W_F, thin.WFmn() * (1.0f - 1e-6f)) << d;
  }
}

TEST(EvanimalLactation, MilkYieldsWhenUrineNitrogenWouldBeNegative) {
  const TAnimalPastureInputs lowProtein = RyegrassClover(2500.0f, 0.8f, 0.45f, 0.3f);
  for (bool withN : {true, false}) {
    TEvanimal cow(3);
    TVDOptions o;
    o.IncludeNutrient = withN;
    cow.SetVDOptions(o);
    cow.Init();
    cow.DoMaturity();
    PutOnPasture(cow, 2.0f);
    cow.SetLact(true);
    TAnimalVars before;
    for (int d = 0; d < 30; ++d) {
      before = cow.Vars();
      GrazeDay(cow, lowProtein, kDay0 + d);
    }
    const TAnimalVars& v = cow.Vars();
    const float energyMilk = v.ME_lact / MilkCost(cow.Params());
    SCOPED_TRACE(withN);
    if (withN) {
      // The N in the diet limits the milk: no urine N and less milk than the energy allows.
      EXPECT_EQ(cow.Outputs().Nu_urine[elN], 0.0f);
      EXPECT_LT(v.Milk, 0.9f * energyMilk);
      EXPECT_GT(v.Milk, 0.0f);
      ExpectBooksClose(cow, before, "N-limited milk");
    } else {
      // Without the nitrogen cycle the diet's N is not followed and the energy decides.
      EXPECT_NEAR(v.Milk, energyMilk, 1e-4f * energyMilk);
    }
  }
}

TEST(EvanimalNitrogen, ShortfallComesFromMicrobialDungNitrogenAndThenFromProteinGain) {
  // Pasture so poor in protein that the rumen microbes lost in the dung would carry more N than
  // the diet brings. A mature ewe retains no N: her dung carries less microbial N and her body is
  // as the energy makes it. A growing lamb retains more N than it eats: its dung keeps only the
  // undigested feed N and its protein gain is cut to what is left.
  const TAnimalPastureInputs poorN = RyegrassClover(1800.0f, 0.7f, 0.4f, 0.05f);
  for (bool growing : {false, true}) {
    TEvanimal withN(1), withoutN(1);
    TVDOptions off;
    off.IncludeNutrient = false;
    withoutN.SetVDOptions(off);
    for (TEvanimal* a : {&withN, &withoutN}) {
      if (growing) {
        RaiseTo(*a, 25.0f);
      } else {
        a->Init();
        a->DoMaturity();
      }
      PutOnPasture(*a, 10.0f);
    }
    SCOPED_TRACE(growing);
    for (int d = 0; d < 30; ++d) {
      const TAnimalVars before = withN.Vars();
      GrazeDay(withN, poorN, kDay0 + d);
      GrazeDay(withoutN, poorN, kDay0 + d);
      const TAnimalIntake& in = withN.Intake();
      const float undigestedN = 0.15f * in.Intake_tot_an[elN];
      const float microbialN = in.Intake_tot_an[elC] / 0.45f * withN.Params().fBN * withN.Params().muB;
      ASSERT_LT(0.85f * in.Intake_tot_an[elN], microbialN);
      EXPECT_EQ(withN.Outputs().Nu_urine[elN], 0.0f);
      if (growing) {
        EXPECT_FLOAT_EQ(withN.Outputs().Nu_dung[elN], undigestedN) << d;
        EXPECT_GT(withN.Vars().dW_P_net, 0.0f) << d;
        EXPECT_LT(withN.Vars().W_P, withoutN.Vars().W_P) << d;
      } else {
        EXPECT_GT(withN.Outputs().Nu_dung[elN], undigestedN) << d;
        EXPECT_LT(withN.Outputs().Nu_dung[elN], undigestedN + microbialN) << d;
        EXPECT_EQ(withN.Vars().W_P, withoutN.Vars().W_P) << d;
      }
      ExpectBooksClose(withN, before, "N-poor pasture day " + std::to_string(d));
    }
  }
}

// A dairy cow from calving through 300 days on a sward of fixed quality.
struct Lactation {
  std::vector<float> milk, intakeC, W;
  float solidsPerL = 0.0f, milkCPerL = 0.0f;
};

Lactation RunLactation(float Wpas) {
  TEvanimal cow(3);
  cow.Init();
  cow.DoMaturity();
  PutOnPasture(cow, 2.0f);
  cow.SetLact(true);
  const TAnimalPastureInputs sward = RyegrassClover(Wpas);
  Lactation out;
  for (int d = 0; d < 300; ++d) {
    const TAnimalVars before = cow.Vars();
    GrazeDay(cow, sward, kDay0 + d);
    const TAnimalVars& v = cow.Vars();
    out.milk.push_back(v.Milk);
    out.intakeC.push_back(cow.Intake().Intake_tot_an[elC]);
    out.W.push_back(v.W);
    if (v.Milk > 1.0f) {
      out.solidsPerL = v.Milk_solids / v.Milk;
      out.milkCPerL = cow.Outputs().Nu_milk[elC] / v.Milk;
    }
    ExpectBooksClose(cow, before, "lactation day " + std::to_string(d + 1));
  }
  return out;
}

int ArgMax(const std::vector<float>& x) {
  return static_cast<int>(std::max_element(x.begin(), x.end()) - x.begin());
}
int ArgMin(const std::vector<float>& x) {
  return static_cast<int>(std::min_element(x.begin(), x.end()) - x.begin());
}

TEST(EvanimalLactation, DairyCowOnAmplePastureThroughA300DayLactation) {
  const Lactation ample = RunLactation(2000.0f);
  const TAnimalParams p = TEvanimal(3).Params();
  // Milk rises to a peak in the first weeks and declines after.
  const int peak = ArgMax(ample.milk);
  EXPECT_GE(peak, 14);
  EXPECT_LE(peak, 100);
  EXPECT_LT(ample.milk.front(), 0.8f * ample.milk[peak]);
  EXPECT_LT(ample.milk.back(), 0.75f * ample.milk[peak]);
  for (int d = peak + 7; d < 300; d += 7) EXPECT_LT(ample.milk[d], ample.milk[d - 7]) << d;
  // Intake follows: up after calving, highest near the milk peak, down at the end.
  const int intakePeak = ArgMax(ample.intakeC);
  EXPECT_LE(std::abs(intakePeak - peak), 40);
  EXPECT_LT(ample.intakeC.front(), 0.7f * ample.intakeC[intakePeak]);
  EXPECT_LT(ample.intakeC.back(), 0.9f * ample.intakeC[intakePeak]);
  // Live weight falls early and recovers.
  const int lightest = ArgMin(ample.W);
  EXPECT_GE(lightest, 40);
  EXPECT_LE(lightest, 150);
  EXPECT_LT(ample.W[lightest], ample.W.front() - 30.0f);
  EXPECT_GT(ample.W.back(), ample.W[lightest] + 20.0f);
  // Milk solids and carbon per litre follow the milk's composition.
  EXPECT_NEAR(ample.solidsPerL, (p.fFat_milk + p.fProtein_milk) * p.rho_milk, 1e-5f);
  EXPECT_NEAR(ample.milkCPerL, 0.53f * p.fProtein_milk + 0.76f * p.fFat_milk + 0.42f * p.fLactose_milk,
              1e-6f);
}

TEST(EvanimalLactation, OnScarcePastureTheSameCowGivesLessMilkAndLosesMoreWeight) {
  const Lactation ample = RunLactation(2000.0f);
  for (float Wpas : {450.0f, 150.0f}) {
    const Lactation scarce = RunLactation(Wpas);
    SCOPED_TRACE(Wpas);
    float milkAmple = 0.0f, milkScarce = 0.0f;
    for (int d = 0; d < 300; ++d) {
      milkAmple += ample.milk[d];
      milkScarce += scarce.milk[d];
      // Never heavier than the well-fed cow.
      EXPECT_LE(scarce.W[d], ample.W[d] + 1e-3f) << d;
    }
    EXPECT_LT(milkScarce, 0.6f * milkAmple);
    if (Wpas < 200.0f) {
      EXPECT_LT(scarce.W.back(), ample.W.back() - 50.0f);
      EXPECT_LT(*std::min_element(scarce.W.begin(), scarce.W.end()),
                *std::min_element(ample.W.begin(), ample.W.end()) - 50.0f);
    }
  }
}

TEST(EvanimalGrowth, SteerOnGoodPastureGainsLessAsItNearsMatureSize) {
  TEvanimal steer(2);
  RaiseTo(steer, 200.0f);
  PutOnPasture(steer, 1.0f);
  const TAnimalPastureInputs sward = RyegrassClover(2000.0f);
  std::vector<float> gains;
  float W = steer.Vars().W;
  for (int q = 0; q < 16; ++q) {
    for (int d = 0; d < 91; ++d) {
      const TAnimalVars before = steer.Vars();
      GrazeDay(steer, sward, kDay0 + q * 91 + d);
      if (d == 45) ExpectBooksClose(steer, before, "steer quarter " + std::to_string(q));
    }
    gains.push_back((steer.Vars().W - W) / 91.0f);
    W = steer.Vars().W;
  }
  EXPECT_GT(gains.front(), 0.8f);
  for (size_t q = 1; q < gains.size(); ++q) EXPECT_LT(gains[q], gains[q - 1]) << q;
  EXPECT_LT(gains.back(), 0.05f * gains.front());
  EXPECT_GT(steer.Vars().W_P, 0.99f * steer.Params().W_Pmx);
  EXPECT_GT(steer.Vars().W, steer.Params().Wmx_opt);
}

// Every day's carbon and nitrogen books close, whatever the animal does.
TEST(EvanimalBooks, CloseEveryDayInEveryState) {
  struct Scenario {
    std::string name;
    int type;
    std::function<void(TEvanimal&)> setUp;
    std::function<void(TEvanimal&, int)> day;
  };
  const TAnimalPastureInputs sward = RyegrassClover(1800.0f);
  const TAnimalPastureInputs poorN = RyegrassClover(1800.0f, 0.7f, 0.4f, 0.05f);
  auto mature = [](TEvanimal& a) {
    a.Init();
    a.DoMaturity();
    PutOnPasture(a, a.CoreAnimalType() == 1 ? 10.0f : 2.0f);
  };
  TFeedMan_an parlour;
  parlour.FeedOrder = {0, 2, 1, 4, 6, 3, 5};
  parlour.Conc_an_mn = 1.5f;
  parlour.MR_an_mn = 1.0f;
  parlour.Frg_an_mx = 0.5f;
  const std::vector<Scenario> scenarios = {
      {"lactating with supplements", 3,
       [&](TEvanimal& a) {
         mature(a);
         a.SetFeedMan_Lact(parlour);
         a.SetLact(true);
       },
       [&](TEvanimal& a, int d) { GrazeDay(a, sward, kDay0 + d); }},
      {"lactating and pregnant", 3,
       [&](TEvanimal& a) {
         mature(a);
         a.SetLact(true);
         a.SetPreg(true);
       },
       [&](TEvanimal& a, int d) { GrazeDay(a, sward, kDay0 + d); }},
      {"lactating on N-poor pasture", 3,
       [&](TEvanimal& a) {
         mature(a);
         a.SetLact(true);
       },
       [&](TEvanimal& a, int d) { GrazeDay(a, poorN, kDay0 + d); }},
      {"dry ewe on N-poor pasture", 1, mature, [&](TEvanimal& a, int d) { GrazeDay(a, poorN, kDay0 + d); }},
      {"starving ewe", 1, mature, [&](TEvanimal& a, int d) { GrazeDay(a, RyegrassClover(0.0f), kDay0 + d); }},
      {"growing lamb", 1,
       [&](TEvanimal& a) {
         RaiseTo(a, 20.0f);
         PutOnPasture(a, 10.0f);
       },
       [&](TEvanimal& a, int d) { GrazeDay(a, sward, kDay0 + d); }},
      {"calf on milk and pasture", 3,
       [&](TEvanimal& a) {
         a.Init();
         a.DoBirth();
         PutOnPasture(a, 2.0f);
       },
       [&](TEvanimal& a, int d) {
         a.SetToday(kDay0 + d);
         a.SetPastureInputs(sward);
         a.InitDay();
         TAnimalIntake in = a.Intake();
         in.Intake_milk = 6.0f;
         a.SetIntake(in);
         a.RunOneDay();
       }},
  };
  for (const Scenario& s : scenarios) {
    TEvanimal a(s.type);
    s.setUp(a);
    for (int d = 0; d < 150; ++d) {
      const TAnimalVars before = a.Vars();
      s.day(a, d);
      ExpectBooksClose(a, before, s.name + " day " + std::to_string(d));
    }
  }
}

TEST(EvanimalMethane, RisesWithIntake) {
  TEvanimal cow(3);
  cow.Init();
  cow.DoMaturity();
  PutOnPasture(cow, 2.0f);
  float lastIntake = 0.0f, lastCH4 = 0.0f;
  int d = 0;
  for (float Wpas : {150.0f, 300.0f, 600.0f, 1200.0f}) {
    GrazeDay(cow, RyegrassClover(Wpas), kDay0 + d++);
    const float intake = cow.Intake().Intake_tot_an[elC];
    const float CH4 = cow.Outputs().Resp_CH4;
    SCOPED_TRACE(Wpas);
    EXPECT_GT(intake, lastIntake);
    EXPECT_GT(CH4, lastCH4);
    EXPECT_LT(CH4, 0.1f * intake);
    lastIntake = intake;
    lastCH4 = CH4;
  }
  // Concentrate on top adds methane too.
  TFeedMan_an plan;
  plan.Conc_an_mn = 1.0f;
  cow.SetLact(true);
  cow.SetFeedMan_Lact(plan);
  GrazeDay(cow, RyegrassClover(150.0f), kDay0 + d);
  EXPECT_GT(cow.Outputs().Resp_CH4, 0.0f);
  EXPECT_NEAR(
      cow.Outputs().Resp_CH4,
      (cow.Intake().Intake_pas_an[elC] * cow.fn_ECH4_coeff(cow.fF_pas(), cow.PastureInputs().dig_pas_tot) +
       1.0f * cow.fn_ECH4_coeff(cow.Conc().fF, cow.Conc().digTot)) /
          0.45f / 74.2f,
      1e-5f);
}

TEST(EvanimalExcreta, HandedToTheSoilPerAnimalWithTheRemovedShareTaken) {
  TEvanimal cow(3);
  cow.Init();
  cow.DoMaturity();
  PutOnPasture(cow, 3.0f);
  GrazeDay(cow, RyegrassClover(2000.0f), kDay0);
  const TAnimalOutputs& o = cow.Outputs();
  ASSERT_GT(o.Nu_urine[elN], 0.0f);
  const TNuAnimalInputs in = cow.NuAnimalInputs(0.5f, 0.2f);
  EXPECT_FLOAT_EQ(in.an_ha, 1.5f);
  EXPECT_FLOAT_EQ(in.anDung_in[elC], 0.8f * o.Nu_dung[elC]);
  EXPECT_FLOAT_EQ(in.anDung_in[elN], 0.8f * o.Nu_dung[elN]);
  EXPECT_FLOAT_EQ(in.anUrine_in[elN], 0.8f * o.Nu_urine[elN]);
  EXPECT_EQ(in.anUrine_in[elC], 0.0f);
  EXPECT_FLOAT_EQ(in.anUrine_area, cow.Params().Urine_area);
  EXPECT_FLOAT_EQ(in.anUrine_events, static_cast<float>(cow.Params().Urine_events));
  EXPECT_FLOAT_EQ(in.anResp_C, o.Resp_C);
  EXPECT_FLOAT_EQ(in.anResp_CO2, o.Resp_CO2);
  EXPECT_FLOAT_EQ(in.anResp_CH4, o.Resp_CH4);
  cow.SetSD(0.0f);
  EXPECT_EQ(cow.NuAnimalInputs(0.5f, 0.2f).an_ha, 0.0f);
}

TEST(EvanimalCopy, AssignedAnimalLivesTheSameDay) {
  TEvanimal cow(3);
  cow.Init();
  cow.DoMaturity();
  PutOnPasture(cow, 2.0f);
  TFeedMan_an plan;
  plan.FeedOrder = {0, 2, 1, 3, 4, 5, 6};
  plan.Conc_an_mn = 1.0f;
  cow.SetFeedMan_Lact(plan);
  cow.SetLact(true);
  cow.SetPreg(true);
  const TAnimalPastureInputs sward = RyegrassClover(1500.0f);
  for (int d = 0; d < 40; ++d) GrazeDay(cow, sward, kDay0 + d);
  TEvanimal copy(1);
  copy.Assign(&cow);
  GrazeDay(cow, sward, kDay0 + 40);
  GrazeDay(copy, sward, kDay0 + 40);
  EXPECT_EQ(copy.CoreAnimalType(), 3);
  EXPECT_EQ(copy.LactDay(), cow.LactDay());
  EXPECT_EQ(copy.Vars().Milk, cow.Vars().Milk);
  EXPECT_EQ(copy.Vars().W, cow.Vars().W);
  EXPECT_EQ(copy.Vars().W_foetus, cow.Vars().W_foetus);
  EXPECT_EQ(copy.Intake().Intake_conc_an[elC], 1.0f);
  EXPECT_EQ(copy.Intake().Intake_tot_an[elC], cow.Intake().Intake_tot_an[elC]);
  EXPECT_EQ(copy.Outputs().Resp_CH4, cow.Outputs().Resp_CH4);
}

}  // namespace
}  // namespace veldra
