// Mineral side of the soil nutrient component: urine placement and patches, fertiliser and the
// soil test, adsorption, nitrification with its inhibitor, denitrification, volatilisation,
// leaching, and the bounds that keep every amount non-negative.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "EvNutrientScenario.hpp"
#include "TestClimate.hpp"
#include "model/EvDates.hpp"
#include "model/EvNutrient.hpp"
#include "model/Evwater.hpp"

namespace veldra {
namespace {

// One component at the reference environment, with or without urine patches.
class EvNutrientMineral : public ::testing::Test {
 protected:
  void Start(bool patches) {
    TVDOptions o = nu.VDOptions();
    o.IncludePatches = patches;
    nu.SetVDOptions(o);
    nu.Init();
    env = testing::UniformEnv(nu.SoilParams());
    nu.SetEnv(env);
    nu.SetToday(day);
  }

  // The rest of today, with its books closed.
  void FinishDay() {
    nu.SetEnv(env);
    nu.RunOneDay();
    nu.CalcMassBalance();
  }

  void NextDay() { nu.SetToday(day += 1.0); }

  TNuAnimalInputs Cows(float urineN, float an_ha = 2.0f) const {
    TNuAnimalInputs an;
    an.an_ha = an_ha;
    an.anUrine_in[elN] = urineN;
    an.anUrine_events = 10.0f;
    an.anUrine_area = 0.4f;
    return an;
  }

  // Paddock-average NO3 + NH4 of layer L, in double as the books are kept.
  double MeanMineralN(int L) const {
    const TNuVars& v = nu.Vars();
    const double fa = v.fa_patch;
    double t = 0.0;
    for (int cs : {csNO3, csNH4}) t += (1.0 - fa) * v.WInorg[1][cs][L] + fa * v.WInorg[2][cs][L];
    return t;
  }

  TEvnutrient nu{2};
  TNuEnv env;
  TDateTime day = EncodeDate(2001, 3, 1);
};

TEST_F(EvNutrientMineral, UrineIsSpreadOverTheLayersAboveItsIncorporationDepth) {
  Start(false);
  const TSoilParams& sp = nu.SoilParams();
  const TNuVars before = nu.Vars();
  nu.SetAnimalInputs(Cows(0.3f));
  const TNuVars& v = nu.Vars();
  const float urine = 2e-4f * 0.3f;
  float S = 0.0f;
  for (int L = 1; L <= 3; ++L) S += sp.dz[L] * (1.0f - sp.zm[L] / 0.15f);
  for (int L = 1; L <= 5; ++L) {
    SCOPED_TRACE(L);
    const float w = L <= 3 ? sp.dz[L] * (1.0f - sp.zm[L] / 0.15f) / S : 0.0f;
    EXPECT_NEAR(v.WInorg[1][csNH4][L] - before.WInorg[1][csNH4][L], w * urine, 1e-10f);
    EXPECT_EQ(v.WInorg[0][csNH4][L], v.WInorg[1][csNH4][L]);  // without patches the average is the background
  }
  EXPECT_EQ(v.fa_patch, 0.0f);

  // Incorporated shallower than the first layer's bottom: all of it stays in the top layer.
  TNuParams p = nu.Params();
  p.dUrine2soil = 0.03f;
  nu.SetParams(p);
  const TNuVars shallow = nu.Vars();
  nu.SetAnimalInputs(Cows(0.3f));
  EXPECT_NEAR(nu.Vars().WInorg[1][csNH4][1] - shallow.WInorg[1][csNH4][1], urine, 1e-10f);
  EXPECT_EQ(nu.Vars().WInorg[1][csNH4][2], shallow.WInorg[1][csNH4][2]);
}

TEST_F(EvNutrientMineral, UrinePatchesFormShrinkAndKeepThePaddockAverage) {
  Start(true);
  for (int i = 0; i < 5; ++i) {
    FinishDay();
    NextDay();
  }
  EXPECT_EQ(nu.Vars().fa_patch, 0.0f);  // no animals, no patches

  const double total0 = MeanMineralN(1) + MeanMineralN(2) + MeanMineralN(3);
  const float a = 2e-4f * 10.0f * 0.4f;
  nu.SetAnimalInputs(Cows(0.3f));
  const TNuVars& v = nu.Vars();
  const float fa = a * (2.0f - a);
  EXPECT_FLOAT_EQ(v.fa_patch, fa);
  EXPECT_NEAR(MeanMineralN(1) + MeanMineralN(2) + MeanMineralN(3) - total0, 2e-4 * 0.3, 1e-10);
  EXPECT_GT(v.WInorg[2][csNH4][1], 10.0f * v.WInorg[1][csNH4][1]);

  // The start of each day shrinks the patch area and leaves every layer's average as it was.
  env.Rain = 0.0f;
  nu.SetEnv(env);
  std::array<double, 6> mean{};
  for (int L = 1; L <= 5; ++L) mean[L] = MeanMineralN(L);
  day += 1.0;
  nu.SetToday(day);
  EXPECT_FLOAT_EQ(v.fa_patch, fa * (1.0f - nu.Params().lam_p));
  for (int L = 1; L <= 5; ++L) EXPECT_NEAR(MeanMineralN(L), mean[L], 1e-12 + 1e-6 * mean[L]);

  // Left alone the area vanishes and hands all its nitrogen back, without overflow.
  for (int i = 0; i < 2000; ++i) nu.SetToday(day += 1.0);
  EXPECT_EQ(v.fa_patch, 0.0f);
  for (int L = 1; L <= 5; ++L) {
    EXPECT_TRUE(std::isfinite(v.WInorg[2][csNH4][L]));
    EXPECT_NEAR(MeanMineralN(L), mean[L], 1e-12 + 1e-5 * mean[L]);
  }
}

TEST_F(EvNutrientMineral, UrineRaisesPatchNitrateAndLeachingWhileThePatchDecays) {
  // Wet winter under heavy irrigation so that water drains through the profile.
  TClimate climate;
  const TDateTime first = EncodeDate(2001, 5, 1);
  testing::FillSeasonalClimate(climate, first, first + 400.0);
  testing::TScenario wet;
  wet.an_ha = 0.0f;
  wet.irrigation = 60.0f;
  double leached[2] = {0.0, 0.0};
  double leachedPatch = 0.0, leachedBackground = 0.0;
  float patchNO3 = 0.0f, backgroundNO3 = 0.0f, faStart = 0.0f, faEnd = 0.0f;
  for (int urine = 0; urine <= 1; ++urine) {
    TEvnutrient run(2);
    run.Init();
    testing::TNutrientRun days(run, climate, wet);
    days.Day(first);
    if (urine) {
      run.SetAnimalInputs(Cows(0.3f, 20.0f));
      faStart = run.Vars().fa_patch;
    }
    for (TDateTime d = first + 1.0; d <= first + 400.0; d += 1.0) {
      days.Day(d);
      const TNuVars& v = run.Vars();
      leached[urine] += v.WInorg_leach[0][csNO3];
      if (urine) {
        leachedPatch += v.WInorg_leach[2][csNO3];
        leachedBackground += v.WInorg_leach[1][csNO3];
      }
      if (urine && d == first + 60.0) {
        for (int L = 1; L <= 5; ++L) {
          patchNO3 += v.WInorg[2][csNO3][L];
          backgroundNO3 += v.WInorg[1][csNO3][L];
        }
      }
      ASSERT_NEAR(v.Balance[elN], 0.0f, 1e-8f);
    }
    if (urine) faEnd = run.Vars().fa_patch;
  }
  EXPECT_GT(patchNO3, 2.0f * backgroundNO3);
  EXPECT_GT(leached[0], 0.0);
  EXPECT_GT(leached[1], leached[0]);
  EXPECT_GT(leachedPatch, 10.0 * leachedBackground);  // per m2 of patch
  EXPECT_LT(faEnd, 0.01f * faStart);
}

TEST(EvNutrientInhibitor, InhibitorLowersNitrificationAndN2OWhileActive) {
  TClimate climate;
  const TDateTime first = EncodeDate(2001, 1, 1);
  testing::FillSeasonalClimate(climate, first, first + 60.0);
  double N2O[2] = {0.0, 0.0};
  float NO3[2] = {0.0f, 0.0f};
  const float inhib[2] = {1.0f, 0.2f};
  for (int i = 0; i < 2; ++i) {
    TEvnutrient nu(2);
    nu.Init();
    testing::TNutrientRun days(nu, climate, testing::TScenario{});
    days.SetNI_inhib(inhib[i]);
    for (TDateTime d = first; d <= first + 60.0; d += 1.0) {
      days.Day(d);
      N2O[i] += nu.Vars().SoilDeNitrN2O[0];
    }
    for (int L = 1; L <= 5; ++L) NO3[i] += nu.Vars().WInorg[0][csNO3][L];
  }
  EXPECT_LT(N2O[1], 0.5 * N2O[0]);
  EXPECT_LT(NO3[1], NO3[0]);
}

TEST_F(EvNutrientMineral, FertiliserShowsUpInTheSoilTest) {
  Start(false);
  const TSoilParams& sp = nu.SoilParams();
  const float test0 = nu.Vars().Inorg_ppm_test[1][elN];
  TCSArrayS app{};
  app[csNH4] = 0.005f;  // 50 kg N/ha
  nu.ApplyFert(app);
  EXPECT_FLOAT_EQ(nu.Vars().FertApp[elN], 0.005f);
  nu.SetToday(day += 1.0);  // the next day's derived values
  EXPECT_NEAR(nu.Vars().Inorg_ppm_test[1][elN] - test0, 0.005f / sp.ppm2kgm2[1] * sp.dz[1] / 0.15f, 1e-3f);
  EXPECT_EQ(nu.Vars().Inorg_ppm_test[0][elN], nu.Vars().Inorg_ppm_test[1][elN]);
}

TEST_F(EvNutrientMineral, FertiliserPlacementWithUrinePatches) {
  for (bool bulk : {false, true}) {
    SCOPED_TRACE(bulk);
    Start(true);
    nu.SetBulkNuApp(bulk);
    nu.SetAnimalInputs(Cows(0.3f));
    const TNuVars before = nu.Vars();
    const float fa = before.fa_patch;
    TCSArrayS app{};
    app[csNO3] = 0.002f;
    nu.ApplyFert(app);
    const TNuVars& v = nu.Vars();
    EXPECT_FLOAT_EQ(v.WInorg[1][csNO3][1], before.WInorg[1][csNO3][1] + 0.002f);
    EXPECT_FLOAT_EQ(v.WInorg[2][csNO3][1], before.WInorg[2][csNO3][1] + (bulk ? 0.0f : 0.002f));
    EXPECT_FLOAT_EQ(v.FertApp[elN], (bulk ? 1.0f - fa : 1.0f) * 0.002f);
    FinishDay();
  }
}

TEST_F(EvNutrientMineral, VolatilisationNeedsEvaporationAboveRainAndIsCappedAtAll) {
  struct Case {
    float ET, EvapSoil, rain;
    float fracUrea;  // fraction of urine and fertiliser NH4 lost
    float fracSoil;  // fraction of top-layer NH4 lost
  } cases[] = {
      {10.0f, 5.0f, 0.0f, 0.4f, 0.01f},
      {10.0f, 5.0f, 10.0f, 0.0f, 0.0f},
      {200.0f, 1e5f, 0.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ET);
    Start(false);
    env.ET = c.ET;
    env.EvapSoil = c.EvapSoil;
    env.Rain = c.rain;
    nu.SetEnv(env);
    nu.SetAnimalInputs(Cows(0.3f));
    EXPECT_NEAR(nu.Vars().VolatUrine, c.fracUrea * 2e-4f * 0.3f, 1e-10f);
    const float NH4 = nu.Vars().WInorg[1][csNH4][1];
    TCSArrayS app{};
    app[csNH4] = 0.003f;
    nu.ApplyFert(app);
    EXPECT_NEAR(nu.Vars().VolatFert, c.fracUrea * 0.003f, 1e-9f);
    EXPECT_NEAR(nu.Vars().WInorg[1][csNH4][1], NH4 + (1.0f - c.fracUrea) * 0.003f, 1e-9f);
    FinishDay();
    // Soil volatilisation takes its fraction of the top layer's ammonium at the end of the day.
    const float left = nu.Vars().WInorg[1][csNH4][1];
    if (c.fracSoil < 1.0f)
      EXPECT_NEAR(nu.Vars().VolatSoil[1], c.fracSoil / (1.0f - c.fracSoil) * left, 1e-5f * left);
    else
      EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(nu.Vars().VolatSoil[1] > 0.0f, c.fracSoil > 0.0f);
    EXPECT_NEAR(nu.Vars().Balance[elN], 0.0f, 1e-9f);
  }
}

TEST_F(EvNutrientMineral, DenitrificationFollowsTheWaterFilledPoreSpace) {
  EXPECT_EQ(nu.fn_water_denitr(0.59f), 0.0f);
  EXPECT_FLOAT_EQ(nu.fn_water_denitr(1.0f), 1.0f);
  EXPECT_EQ(nu.fn_water_denitrN2O(0.65f), 1.0f);
  EXPECT_NEAR(nu.fn_water_denitrN2O(0.8f), 0.5f, 1e-6f);
  EXPECT_EQ(nu.fn_water_denitrN2O(0.95f), 0.0f);
  struct Case {
    float phi;
    bool N2O, N2;  // denitrified N appears as
  } cases[] = {{0.5f, false, false}, {0.65f, true, false}, {0.8f, true, true}, {0.95f, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phi);
    Start(false);
    const float thSat = env.thSat[1];
    for (int L = 1; L <= nu.SoilParams().NoSoilLayers; ++L) env.th[L] = c.phi * thSat;
    testing::EditState(nu, [&](TNuVars_IC& v) {
      for (int L = 1; L <= nu.SoilParams().NoSoilLayers; ++L) {
        v.WInorg[1][csNO3][L] = 20.0f * nu.SoilParams().ppm2kgm2[L];
        v.WInorg[1][csNH4][L] = 0.0f;  // no nitrification: all N2O is from denitrification
      }
    });
    nu.SetEnv(env);
    nu.RunOneDay();
    EXPECT_EQ(nu.Vars().SoilDeNitrN2O[1] > 0.0f, c.N2O);
    EXPECT_EQ(nu.Vars().SoilDeNitrN2[1] > 0.0f, c.N2);
  }
}

TEST_F(EvNutrientMineral, AmmoniumIsAdsorbedByTheIsothermAndNitrateIsNot) {
  Start(true);
  const TSoilParams& sp = nu.SoilParams();
  const TNuParams& p = nu.Params();
  testing::EditState(nu, [](TNuVars_IC& v) { v.WInorg[1][csNH4][2] = 0.004f; });  // where the isotherm bends
  nu.CalcSolution();
  const TNuVars& v = nu.Vars();
  for (int L : {1, 2, 6}) {
    SCOPED_TRACE(L);
    EXPECT_EQ(v.WInorgSoln[1][csNO3][L], v.WInorg[1][csNO3][L]);
    const double th = env.th[L];
    const double c = v.WInorgSoln[1][csNH4][L] / (sp.dz[L] * th * 1000.0);  // kg per litre
    const double M = p.NuAd_mx[csNH4] * 1e-6, al = p.NuAd_al[csNH4];
    const double total = (1000.0 * th * c + sp.BD[L] * M * al * c / (M + al * c)) * sp.dz[L];
    EXPECT_NEAR(total, v.WInorg[1][csNH4][L], 1e-5 * v.WInorg[1][csNH4][L]);
    EXPECT_LT(v.WInorgSoln[1][csNH4][L], 0.01f * v.WInorg[1][csNH4][L]);
  }
}

// The soil test averages whole layers; a test depth within the first layer takes that whole
// layer (the daily rule would sum no layer and read 0 ppm).
TEST_F(EvNutrientMineral, SoilTestCoversWholeLayersOnly) {
  struct Case {
    float depth;
    int layers;
    float over;
  } cases[] = {{0.15f, 3, 0.15f}, {0.17f, 3, 0.17f}, {0.03f, 1, 0.05f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    TNuParams p = nu.Params();
    p.SoilTestDepth = c.depth;
    nu.SetParams(p);
    Start(false);
    const TNuVars& v = nu.Vars();
    float sum = 0.0f;
    for (int L = 1; L <= c.layers; ++L)
      sum += (v.Inorg_ppm[1][csNO3][L] + v.Inorg_ppm[1][csNH4][L]) * nu.SoilParams().dz[L];
    EXPECT_FLOAT_EQ(v.Inorg_ppm_test[1][elN], sum / c.over);
  }
}

// Rates far beyond the defaults and uptake beyond what the soil holds leave no amount negative,
// and what was actually removed is what the books record.
TEST_F(EvNutrientMineral, ExtremeRatesAndUptakeLeaveNoAmountNegative) {
  const std::function<void(TNuParams&)> edits[] = {
      [](TNuParams& p) { p.vMx_Nitr = 1e6f; },
      [](TNuParams& p) { p.vMx_DeNitr = 1e6f; },
      [](TNuParams& p) { p.K_volat = 1e3f; },
  };
  for (const auto& edit : edits) {
    TNuParams p = TEvnutrient(2).Params();
    edit(p);
    nu.SetParams(p);
    Start(true);
    env = testing::UniformEnv(nu.SoilParams(), 0.5f, 25.0f);
    env.EvapSoil = 10.0f;
    nu.SetAnimalInputs(Cows(0.3f));
    TCSPatchLayerArrayS greedy{};
    for (int b = 1; b <= 2; ++b)
      for (int L = 1; L <= 4; ++L) greedy[b][csNO3][L] = 1.0f;
    nu.RemovePlantUptake(greedy);
    FinishDay();
    for (int i = 0; i < 3; ++i) {
      NextDay();
      FinishDay();
    }
    const TNuVars& v = nu.Vars();
    for (int b = 0; b <= 2; ++b)
      for (int cs : {csNO3, csNH4})
        for (int L = 1; L <= nu.SoilParams().NoSoilLayers; ++L) ASSERT_GE(v.WInorg[b][cs][L], 0.0f);
    EXPECT_NEAR(v.Balance[elN], 0.0f, 1e-9f);
  }
}

}  // namespace
}  // namespace veldra

namespace veldra {
namespace {

// The soil water component carries the dissolved N the way the paddock hands it over: a urine
// patch under repeated heavy irrigation leaches more nitrate per m2 than the background, and
// the nutrient books stay closed with the real transport.
TEST(EvNutrientWithSoilWater, UrinePatchLeachesThroughTheSoilWater) {
  TEvwater water(2);
  water.Init();
  TEvnutrient nu(2);
  nu.SetSoilParams(water.SoilParams());
  nu.Init();
  const TWaterParams& wp = water.Params();
  TNuEnv env = nu.Env();
  env.AirTemp = 15.0f;
  env.thAD = wp.th_ad;
  env.thW = wp.th_w;
  env.thFC = wp.th_fc;
  env.thSat = wp.th_sat;
  TWater_Env wenv;
  wenv.fday = 0.5f;
  wenv.PotEvap = 0.002f;
  double leached[3] = {0.0, 0.0, 0.0};
  TDateTime d = EncodeDate(2001, 6, 1);
  for (int day = 0; day < 365; ++day, d += 1.0) {
    water.SetToday(d);
    water.SetEnv(wenv);
    if (day % 3 == 0) water.ApplyIrrig(9, 12, 40.0f);
    nu.SetToday(d);
    if (day == 0) {
      TNuAnimalInputs an;
      an.an_ha = 20.0f;
      an.anUrine_in[elN] = 0.3f;
      an.anUrine_events = 10.0f;
      an.anUrine_area = 0.4f;
      nu.SetAnimalInputs(an);
    }
    nu.CalcSolution();
    TWaterNuVars wn;
    wn.Nu_W = nu.Vars().WInorg;
    wn.Nu_W_soln = nu.Vars().WInorgSoln;
    wn.fa_urine = nu.Vars().fa_patch;
    water.SetNuVars(wn);
    water.RunOneDay();
    const TWaterNuVars& back = water.GetNuVars();
    nu.SetMovedSolutes(back.Nu_W, back.Nu_leach, back.Nu_runoff);
    env.th = water.Vars().th;
    env.Irrig = water.Vars().Irrig * 1000.0f;
    nu.SetEnv(env);
    nu.RunOneDay();
    nu.CalcMassBalance();
    for (int b = 0; b <= 2; ++b) leached[b] += nu.Vars().WInorg_leach[b][csNO3];
    TElArrayD stock{};
    nu.fn_Wnu_tot(stock);
    ASSERT_LE(std::fabs(nu.Vars().Balance[elN]), std::max(1e-9, 1e-7 * stock[elN])) << "day " << day;
  }
  EXPECT_GT(leached[1], 0.0);
  EXPECT_GT(leached[2], 2.0 * leached[1]);
  EXPECT_GE(leached[0], leached[1]);
}

}  // namespace
}  // namespace veldra
