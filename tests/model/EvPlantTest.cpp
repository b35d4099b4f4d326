/*
 * Tests a plant species' daily model: initial state, growth and respiration, shoot/root
 * partitioning, tissue turnover, carbon and N balance, canopy photosynthesis, height, leaf
 * appearance, temperature stress, cutting, grazing and copying one plant into another. Plants are
 * built by species type number, either bare or through the PlantDay kit, which supplies an
 * environment and steps whole days. Tests that call single stages set the date with SetToday
 * before RunOneDay, and call CalcMassBalance after RunOneDay so the Balance entries are current
 * when checked. Expected values are worked out in each test from the plant's own parameters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlantTestKit.hpp"
#include "TestClimate.hpp"
#include "model/EvPlant.hpp"

namespace veldra {
namespace {

using testing::PlantDay;

// Live leaf carbon, read before and after a day to see turnover.
float LeafLive(const TEvPlant& p) { return p.Vars().Wleaf_live[elC]; }

// Init(2) divides the initial shoot and root among two species, so each holds Wsh_0 / 2 of shoot,
// Wsh_0 × fLive_0 / 2 of it live, and Wr_0 / 2 of root. Leaf categories 1 and 3 start equal, the
// leaf stage is 3 and the roots are at full depth.
TEST(PlantInit, PerennialSharesTheInitialBiomassAmongTheSpecies) {
  TEvPlant p(7, 0);
  p.Init(2);
  const TPlantParams& q = p.Params();
  const TPlantVars& v = p.Vars();
  EXPECT_FLOAT_EQ(v.Wshoot_live[elC], q.Wsh_0 * q.fLive_0 / 2.0f);
  EXPECT_FLOAT_EQ(v.Wshoot[elC], q.Wsh_0 / 2.0f);
  EXPECT_FLOAT_EQ(v.Wroot[elC], q.Wr_0 / 2.0f);
  EXPECT_FLOAT_EQ(v.Wleaf_ar[elC][1], v.Wleaf_ar[elC][3]);
  EXPECT_FLOAT_EQ(v.Wleaf_live[elC], q.rho_leaf_0 * v.Wshoot_live[elC]);
  // Live tissue at the optimum N, standing dead at half of it, roots at the root optimum.
  EXPECT_FLOAT_EQ(v.Wleaf_ar[elN][1], v.Wleaf_ar[elC][1] * q.fNu_leaf_opt[elN]);
  EXPECT_FLOAT_EQ(v.Wsheath_ar[elN][4], v.Wsheath_ar[elC][4] * q.fNu_sheath_opt[elN] * 0.5f);
  EXPECT_FLOAT_EQ(v.Wroot[elN], v.Wroot[elC] * q.fNu_root_opt[elN]);
  EXPECT_FLOAT_EQ(p.LeafStage(), 3.0f);
  EXPECT_FLOAT_EQ(v.GLF_water, 1.0f);
  EXPECT_FLOAT_EQ(v.Wr_depth, q.Wr_depth_mx);
  EXPECT_GT(v.LAI_live, 0.0f);
}

// A type 8 annual is empty and in phase 0 at construction. Its root depth is Wr_depth_0_annual,
// and its root fractions still cover the layers down to that depth.
TEST(PlantInit, AnnualStartsEmptyAndWaitsForEmergence) {
  TEvPlant p(8, 0);
  EXPECT_EQ(p.Phase(), 0);
  EXPECT_FLOAT_EQ(p.Vars().Wshoot[elC], 0.0f);
  EXPECT_FLOAT_EQ(p.Vars().Wroot[elC], 0.0f);
  EXPECT_FLOAT_EQ(p.Vars().Wr_depth, p.Params().Wr_depth_0_annual);
  // A seedling's roots still spread over the layers of its starting depth.
  float sum = 0.0f;
  for (int L = 1; L <= kMaxLayers; ++L) sum += p.Vars().fWr_L[L];
  EXPECT_NEAR(sum, 1.0f, 1e-6f);
  EXPECT_EQ(p.Lmx_Wr(), p.LayerB(p.Params().Wr_depth_0_annual));
}

// With the water balance off, a bone-dry soil and a 0.01 demand still leave GLF and GLF_water at 1
// for ten days of growth. The same soil with it on drops GLF_water and photosynthesis to 0 on day
// one.
TEST(PlantGrowth, WithoutSoilWaterGrowthIsNeverWaterLimited) {
  PlantDay d(7, 0, false, false);
  d.SetWater(0.0f, 0.01f);  // bone-dry soil and a high demand: ignored
  for (int i = 0; i < 10; ++i) {
    d.Day();
    EXPECT_FLOAT_EQ(d.p.Vars().GLF, 1.0f);
    EXPECT_FLOAT_EQ(d.p.Vars().GLF_water, 1.0f);
    EXPECT_GT(d.p.Vars().dWsh[elC], 0.0f);
  }
  // The same soil with the water balance switched on stops photosynthesis.
  PlantDay wet(7, 0, true, false);
  wet.SetWater(0.0f, 0.01f);
  wet.Day();
  EXPECT_FLOAT_EQ(wet.p.Vars().GLF_water, 0.0f);
  EXPECT_FLOAT_EQ(wet.p.Vars().Pg_day, 0.0f);
}

// No direct light, weak diffuse light and a warm 25 degrees: gross photosynthesis is positive, but
// maintenance respiration is booked equal to it, leaving no net growth. Turnover still sends leaf
// to litter, so live leaf falls, and carbon still balances.
TEST(PlantGrowth, PhotosynthesisBelowMaintenanceMakesNoGrowthButTurnoverGoesOn) {
  PlantDay d;
  TPlant_env e = d.Env();
  e.JsPPF = 0.0f;
  e.JdPPF = 3.0f;
  e.Tmean = 25.0f;
  d.SetEnv(e);
  const float leaf0 = LeafLive(d.p);
  d.Day();
  const TPlantVars& v = d.p.Vars();
  EXPECT_GT(v.Pg_day, 0.0f);
  EXPECT_FLOAT_EQ(v.Rm, v.Pg_day);
  EXPECT_FLOAT_EQ(v.dWsh[elC], 0.0f);
  EXPECT_FLOAT_EQ(v.dWr[elC], 0.0f);
  EXPECT_FLOAT_EQ(v.Pn_day, 0.0f);
  EXPECT_GT(v.W_shoot2litter[elC], 0.0f);
  EXPECT_LT(LeafLive(d.p), leaf0);
  EXPECT_NEAR(v.Balance[elC], 0.0f, 1e-8f);
}

// Default kit day: the shoot takes rho_shoot of total growth G, leaf plus sheath make up the shoot
// gain, and net photosynthesis equals G. Respiration is the gap Pg − Pn, with a growth yield
// strictly between 0.5 and 1.
TEST(PlantGrowth, GrowthSplitsBetweenShootAndRootAndPaysItsRespiration) {
  PlantDay d;
  d.Day();
  const TPlantVars& v = d.p.Vars();
  const float G = v.dWsh[elC] + v.dWr[elC];
  EXPECT_GT(G, 0.0f);
  EXPECT_NEAR(v.dWsh[elC], d.p.rho_shoot() * G, 1e-9f);
  EXPECT_NEAR(v.dW_leaf[elC] + v.dW_sheath[elC], v.dWsh[elC], 1e-9f);
  EXPECT_NEAR(v.Pn_day, G, 1e-8f);
  EXPECT_NEAR(v.Rd, v.Pg_day - v.Pn_day, 1e-8f);
  EXPECT_GT(v.Y_resp, 0.5f);
  EXPECT_LT(v.Y_resp, 1.0f);
  EXPECT_FLOAT_EQ(d.p.Params().mu_ref, 1.0f);
}

// The N entry of the day's new shoot growth holds the N of the new leaf, sheath and grain (the
// daily rule never sets it), so the net shoot N change is growth less litter.
TEST(PlantGrowth, NewShootGrowthCarriesItsNitrogen) {
  PlantDay d(7, 0, true, true);
  d.SetWater(0.25f, 0.003f);
  d.SetSoilN(5.0f);
  for (int i = 0; i < 10; ++i) d.Day();
  const TPlantVars& v = d.p.Vars();
  ASSERT_GT(v.dWsh[elN], 0.0f);
  // Grain is part of the N entry, so a reproductive shoot would still satisfy this sum.
  EXPECT_FLOAT_EQ(v.dWsh[elN], v.dW_leaf[elN] + v.dW_sheath[elN] + v.dW_grain[elN]);
  EXPECT_FLOAT_EQ(v.dWsh_net[elN], v.dWsh[elN] - v.W_shoot2litter[elN]);
}

// Water and N stress move growth to the roots; a legume's partitioning answers to water only,
// since it fixes the nitrogen the soil does not give.
TEST(PlantGrowth, LegumeShootPartitioningIgnoresNitrogenLimitation) {
  PlantDay grass(7, 0, true, true), clover(11, 0, true, true);
  // The N factor of one day limits the next day's growth, which sets the partitioning of the
  // day after.
  for (PlantDay* d : {&grass, &clover}) {
    d->SetSoilN(0.0f);
    for (int i = 0; i < 3; ++i) {
      // Water at 0.28 with a small demand keeps water from limiting, so only N stress separates
      // the grass from the clover.
      d->SetWater(0.28f, 0.002f);
      d->Day();
    }
  }
  EXPECT_LT(grass.p.Vars().GLF_Nu[elN], 1.0f);
  EXPECT_LT(clover.p.Vars().GLF_Nu[elN], 1.0f);
  EXPECT_FLOAT_EQ(clover.p.Vars().GLF_water, 1.0f);
  // The grass's shoot share falls below its reference under N limitation; the clover's stays at
  // the reference.
  EXPECT_LT(grass.p.rho_shoot(), grass.p.Params().rho_shoot_ref);
  EXPECT_FLOAT_EQ(clover.p.rho_shoot(), clover.p.Params().rho_shoot_ref);
}

// Shrinking NoLeaves to 0.5 drives the leaf turnover rate to at least 0.5. After one day the
// youngest category holds only the new leaf grown that day, and no category goes negative.
TEST(PlantTurnover, FastLeafTurnoverEmptiesTheYoungestCategory) {
  PlantDay d;
  TPlantParams q = d.p.Params();
  q.NoLeaves = 0.5f;  // 3*LAR/NoLeaves well above 0.5
  d.p.SetParams(q);
  d.p.SetToday(d.date);
  ASSERT_GE(d.p.gam_leaf(), 0.5f);
  d.p.RunOneDay();
  const TPlantVars& v = d.p.Vars();
  EXPECT_FLOAT_EQ(v.Wleaf_ar[elC][1], v.dW_leaf[elC]);  // only today's new leaf is left
  for (int c = 1; c <= kLeafCategories; ++c) EXPECT_GE(v.Wleaf_ar[elC][c], 0.0f);
}

// The dead-to-litter rate is gam_Dead2litter plus trampling, capped at 0.5. Trampling of 5
// therefore gives exactly 0.5, and the litter never exceeds half of category 4 leaf plus sheath.
TEST(PlantTurnover, DeadToLitterNeverExceedsHalfTheDeadPool) {
  for (float trample : {0.0f, 0.3f, 5.0f}) {
    PlantDay d;
    d.p.SetToday(d.date);
    d.p.Setfn_trample(trample);
    const float dead = d.p.Vars().Wleaf_ar[elC][4] + d.p.Vars().Wsheath_ar[elC][4];
    d.p.RunOneDay();
    const TPlantVars& v = d.p.Vars();
    EXPECT_FLOAT_EQ(v.gam_dead, std::min(0.5f, d.p.Params().gam_Dead2litter + trample)) << trample;
    EXPECT_LE(v.W_shoot2litter[elC], 0.5f * dead * 1.000001f) << trample;
  }
}

// Switching annual off for Init gives the annual a standing shoot; switching it back on and
// harvesting above the shoot sets phase 0 and removes nothing.
TEST(PlantTurnover, ANonGrowingAnnualStillSendsItsDeadToLitter) {
  // An annual ryegrass with standing shoot, out of its growing phases (harvested to phase 0).
  PlantDay d(8, 0);
  d.p.SetAnnual(false);
  d.p.Init(1);
  d.p.SetAnnual(true);
  TPlantCropYieldVars yield;
  d.p.DoHarvest(yield, 1.0f);  // a residual above the shoot removes nothing
  ASSERT_EQ(d.p.Phase(), 0);
  const float shoot = d.p.Vars().Wshoot[elC];
  for (int i = 0; i < 5; ++i) {
    d.Day();
    EXPECT_FLOAT_EQ(d.p.Vars().Pg_day, 0.0f);
    EXPECT_FLOAT_EQ(d.p.Vars().dWsh[elC], 0.0f);
    EXPECT_GT(d.p.Vars().W_shoot2litter[elC], 0.0f);
    EXPECT_NEAR(d.p.Vars().Balance[elC], 0.0f, 1e-8f);
  }
  EXPECT_LT(d.p.Vars().Wshoot[elC], shoot);
}

// Types 7, 11 and 15 over 120 days, with top water alternating ten days at 0.25 and ten at 0.18.
// Carbon must balance within 1e-7 and N within 1e-8 each day, and no leaf category's N may go
// negative.
TEST(PlantBalance, CarbonAndNitrogenBooksCloseEveryDay) {
  for (int type : {7, 11, 15}) {
    PlantDay d(type, 0, true, true);
    d.SetSoilN(5.0f);
    for (int i = 0; i < 120; ++i) {
      d.SetWater(i % 20 < 10 ? 0.25f : 0.18f, 0.004f);
      d.Day();
      const TPlantVars& v = d.p.Vars();
      ASSERT_NEAR(v.Balance[elC], 0.0f, 1e-7f) << type << " day " << i;
      ASSERT_NEAR(v.Balance[elN], 0.0f, 1e-8f) << type << " day " << i;
      for (int c = 1; c <= kLeafCategories; ++c) ASSERT_GE(v.Wleaf_ar[elN][c], 0.0f);
    }
  }
}

// The respiration of nitrate uptake and fixation is reported but not charged: a clover with
// costly fixation grows exactly as one whose fixation costs nothing.
TEST(PlantBalance, UptakeAndFixationRespirationIsReportedNotCharged) {
  // Two identical clovers, one with both respiration coefficients at zero, run the same 30 days.
  // Respiration is only maintenance plus growth, and both end with exactly equal shoot and root
  // arrays while the costly one reports positive RNup and RNfix.
  PlantDay costly(11, 0, true, true), free(11, 0, true, true);
  TPlantParams q = free.p.Params();
  q.Nup_resp_coeff = q.Nfix_resp_coeff = 0.0f;
  free.p.SetParams(q);
  float RNup = 0.0f, RNfix = 0.0f;
  for (int i = 0; i < 30; ++i) {
    for (PlantDay* d : {&costly, &free}) {
      d->SetWater(0.25f, 0.003f);
      d->SetSoilN(2.0f);
      d->Day();
    }
    const TPlantVars& v = costly.p.Vars();
    RNup += v.RNup;
    RNfix += v.RNfix;
    ASSERT_FLOAT_EQ(v.Rd, v.Rm + v.Rg) << "day " << i;
    ASSERT_FLOAT_EQ(v.Pn_day, v.Pg_day - v.Rd) << "day " << i;
    ASSERT_NEAR(v.Balance[elC], 0.0f, 1e-7f) << "day " << i;
  }
  EXPECT_GT(RNup, 0.0f);
  EXPECT_GT(RNfix, 0.0f);
  EXPECT_EQ(costly.p.Vars().Wshoot, free.p.Vars().Wshoot);
  EXPECT_EQ(costly.p.Vars().Wroot, free.p.Vars().Wroot);
}

// sigma_ref is set as the target LAI over live leaf carbon, so LAI_live hits the case value. LAIs
// of 0.05 and 0.25 both give 5 layers of 0.125, i.e. L = 0.125 × 4 = 0.5. LAI 1.2 gives 12 layers
// of 1.2 / 11.
TEST(PlantCanopy, SingleSpeciesCanopyLayers) {
  struct Case {
    float LAI;
    int layers;
    float dL;
  };
  // The minimum leaf area stands in for a sparse canopy; n layers of L/(n - 1) are summed.
  const Case cases[] = {
      {0.05f, 5, 0.125f}, {0.25f, 5, 0.125f}, {1.2f, 12, 1.2f / 11.0f}, {20.0f, 100, 20.0f / 99.0f}};
  for (const Case& c : cases) {
    TEvPlant p(7, 0);
    TPlantParams q = p.Params();
    q.sigma_ref = c.LAI / p.Vars().Wleaf_live[elC];
    p.SetParams(q);
    ASSERT_NEAR(p.Vars().LAI_live, c.LAI, 1e-5f);
    p.CalcPgCanopyMono();
    EXPECT_EQ(p.LCanopyStart(), 1);
    EXPECT_EQ(p.LCanopyEnd(), c.layers) << c.LAI;
    EXPECT_NEAR(p.dL(), c.dL, 1e-6f) << c.LAI;
  }
}

// Doubling CO2 to 760 divides LAI by the square root of the leaf's fC and still raises canopy
// photosynthesis.
TEST(PlantCanopy, DoubleCO2ThinsTheLeavesAndRaisesPhotosynthesis) {
  TEvPlant p(7, 0);
  const float LAI = p.Vars().LAI_live;
  const float Pg = p.CalcPgCanopyMono();
  TPlant_env e = p.Env();
  e.C = 760.0f;
  p.SetEnv(e);
  EXPECT_NEAR(p.Vars().LAI_live, LAI / std::sqrt(p.Pleaf().fC()), 1e-5f);
  EXPECT_GT(p.CalcPgCanopyMono(), Pg);
}

// In a mixed canopy a species sums its own layers only: the sunlit share of each at the direct
// and diffuse light, the rest and the hours without sun at the diffuse light. The reference
// asks the leaf for its rate one light level at a time through its environment.
TEST(PlantCanopy, MixedCanopySumsItsOwnLayersSunlitAndShaded) {
  struct Case {
    int start, end;
    float dL;
  };
  const Case cases[] = {{1, 1, 0.1f}, {3, 12, 0.1f}, {-2, 5, 0.25f}, {90, 140, 0.05f}};
  for (const Case& c : cases) {
    PlantDay d(7, 0);
    // Diffuse light falls from 200 by exp(−0.05 i) per layer, and the sunlit fraction by exp(−0.04
    // i).
    TCanopyLayerArrayS phi{}, Jd{};
    for (int i = 0; i < static_cast<int>(Jd.size()); ++i) {
      Jd[i] = 200.0f * std::exp(-0.05f * static_cast<float>(i));
      phi[i] = std::exp(-0.04f * static_cast<float>(i));
    }
    d.p.SetCanopyLight(phi, Jd);
    d.p.SetCanopyLayers(c.start, c.end, c.dL);
    const float Pg = d.p.CalcPgCanopyMix();

    const TPlant_env& e = d.p.Env();
    const float k = d.p.Params().k_light;
    TPleaf leaf = d.p.Pleaf();
    // Works on a copy of the plant's leaf, changing only its PPF, so each light level gets the
    // leaf's own rate.
    auto rate = [&leaf](float PPF) {
      TPleaf_env le = leaf.Env();
      le.PPF = PPF;
      leaf.SetEnv(le);
      return leaf.Get_Pg_leaf();
    };
    double expected = 0.0;
    // Layers are clipped to 1..kMaxCanopyLayers. The case −2..5 sums layers 1 to 5, and 90..140
    // stops at the last canopy layer.
    for (int i = std::max(c.start, 1); i <= std::min(c.end, kMaxCanopyLayers); ++i) {
      // Sunlit leaves receive direct plus diffuse light, shaded leaves diffuse only, each scaled
      // by k_light.
      const double sun = rate((e.JsPPF + Jd[i]) * k), shade = rate(Jd[i] * k);
      expected +=
          c.dL * (e.SunSecs * (phi[i] * sun + (1.0 - phi[i]) * shade) + (e.DayLength - e.SunSecs) * shade);
    }
    // The species' sum is scaled by its water limitation factor before comparison, to a relative
    // tolerance of 1e-5.
    expected *= d.p.Vars().GLF_water;
    ASSERT_GT(expected, 0.0);
    EXPECT_NEAR(Pg, expected, 1e-5 * expected) << c.start << ".." << c.end;
  }
}

// After one canopy calculation the leaf's N concentration is at the optimum, whether nutrients are
// simulated or not.
TEST(PlantCanopy, LeafNitrogenOfTheDay) {
  PlantDay d(7, 0, false, true);
  const float opt = d.p.Params().fNu_leaf_opt[elN];
  d.p.CalcPgCanopyMono();
  EXPECT_FLOAT_EQ(d.p.Pleaf().fN(), opt);  // initial live leaf is at the optimum
  // Without nutrients the leaf is always at the optimum.
  PlantDay off(7, 0, false, false);
  off.p.CalcPgCanopyMono();
  EXPECT_FLOAT_EQ(off.p.Pleaf().fN(), opt);
}

// Height is 1 at zero leaf area, rises strictly in steps of 0.5 up to LAI 10 while staying below
// ht_mx, and comes within 1 of ht_mx at LAI 100.
TEST(PlantHeight, RisesWithLeafAreaTowardsItsMaximum) {
  TEvPlant p(7, 0);
  EXPECT_FLOAT_EQ(p.fn_ht(0.0f), 1.0f);
  float last = 1.0f;
  for (float L = 0.5f; L <= 10.0f; L += 0.5f) {
    const float h = p.fn_ht(L);
    EXPECT_GT(h, last);
    EXPECT_LT(h, p.Params().ht_mx);
    last = h;
  }
  EXPECT_NEAR(p.fn_ht(100.0f), p.Params().ht_mx, 1.0f);
}

// At LAR_Topt leaf appearance is 1 / Leaf_interval_ref, and below LAR_Tmn it is 0. The water
// response is 1 at full water and at gam_leaf_glfw_mn; with gam_leaf_glfw_0 raised to 2, it is 2
// at zero water and above 1 at 0.25.
TEST(PlantLeafAppearance, TemperatureAndWaterResponses) {
  TEvPlant p(7, 0);
  const TPlantParams& q = p.Params();
  EXPECT_FLOAT_EQ(p.fn_LAR_T(q.LAR_Topt), 1.0f / q.Leaf_interval_ref);
  EXPECT_FLOAT_EQ(p.fn_LAR_T(q.LAR_Tmn - 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(p.fn_LAR_GLFwater(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(p.fn_LAR_GLFwater(q.gam_leaf_glfw_mn), 1.0f);
  TPlantParams r = q;
  r.gam_leaf_glfw_0 = 2.0f;
  p.SetParams(r);
  EXPECT_FLOAT_EQ(p.fn_LAR_GLFwater(0.0f), 2.0f);
  EXPECT_GT(p.fn_LAR_GLFwater(0.25f), 1.0f);
}

// With no climate attached, CalcTempStress returns false and both multipliers read 1 at every
// index tried.
TEST(PlantTemperatureStress, WithoutClimateEveryMultiplierIsOne) {
  TEvPlant p(3, 0);  // the C4 applies low-temperature stress
  EXPECT_FALSE(p.CalcTempStress());
  for (int i : {0, 1, 100, 54900}) {
    EXPECT_FLOAT_EQ(p.Tstress_low(i), 1.0f);
    EXPECT_FLOAT_EQ(p.Tstress_high(i), 1.0f);
  }
}

// Checks each day's multipliers against the previous day's on a seasonal record. When Tmn < 7, the
// cold multiplier is scaled by clamp((Tmn − 4) / 3), so Tmn 5.5 halves it; otherwise it recovers
// by Tmean / 100 a day up to 1. When Tmx > 24, the heat multiplier is scaled by clamp((26 − Tmx) /
// 2), so Tmx 25 halves it; otherwise it recovers by (25 − Tmean) / 100.
TEST(PlantTemperatureStress, ColdNightsStressAndWarmDaysRecover) {
  TClimate climate;
  const TDateTime first = EncodeDate(2001, 1, 1), last = EncodeDate(2002, 12, 31);
  testing::FillSeasonalClimate(climate, first, last);
  TEvPlant p(3, 0);
  p.SetClimate(&climate);
  TPlantParams q = p.Params();
  q.Temp_mn_low = 4.0f;
  q.Temp_mn_high = 7.0f;
  q.Implement_high_temps = true;
  q.Temp_mx_low = 24.0f;
  q.Temp_mx_high = 26.0f;
  p.SetParams(q);
  ASSERT_TRUE(p.CalcTempStress());
  EXPECT_FLOAT_EQ(p.Tstress_low(0), 1.0f);
  EXPECT_FLOAT_EQ(p.Tstress_high(0), 0.0f);  // the record starts fully heat-stressed
  int coldDays = 0, hotDays = 0;
  for (int d = 1; d <= climate.NoDays(); ++d) {
    const float Tmn = climate.TmnAt(d), Tmx = climate.TmxAt(d), Tmean = climate.TmeanAt(d);
    const float low0 = p.Tstress_low(d - 1), high0 = p.Tstress_high(d - 1);
    if (Tmn < q.Temp_mn_high) {
      ++coldDays;
      EXPECT_FLOAT_EQ(p.Tstress_low(d), low0 * std::clamp((Tmn - 4.0f) / 3.0f, 0.0f, 1.0f)) << d;
    } else {
      EXPECT_FLOAT_EQ(p.Tstress_low(d), low0 < 1.0f ? std::min(1.0f, low0 + Tmean / 100.0f) : 1.0f) << d;
    }
    if (Tmx > q.Temp_mx_low) {
      ++hotDays;
      EXPECT_FLOAT_EQ(p.Tstress_high(d), high0 * std::clamp((26.0f - Tmx) / 2.0f, 0.0f, 1.0f)) << d;
    } else {
      EXPECT_FLOAT_EQ(p.Tstress_high(d),
                      high0 < 1.0f ? std::min(1.0f, high0 + (25.0f - Tmean) / 100.0f) : 1.0f)
          << d;
    }
    EXPECT_GE(p.Tstress_low(d), 0.0f);
    EXPECT_LE(p.Tstress_low(d), 1.0f);
  }
  EXPECT_GT(coldDays, 0);
  EXPECT_GT(hotDays, 0);

  // The day's photosynthesis carries the multipliers of its record day.
  climate.SetToday(first);
  PlantDay d(3, 0);
  d.p.SetClimate(&climate);
  d.p.SetParams(q);
  d.p.CalcTempStress();
  d.p.SetToday(first);
  d.p.RunOneDay();
  EXPECT_EQ(d.p.count(), 1);
  const float unstressed = d.p.CalcPgCanopyMono() * 1.2e-8f;
  EXPECT_NEAR(d.p.Vars().Pg_day, unstressed * p.Tstress_low(1) * p.Tstress_high(1), 1e-9f);
  EXPECT_LT(d.p.Vars().Pg_day, unstressed);
}

// Cutting to a residual share of the shoot removes exactly the difference in carbon, and the
// matching drop in shoot N. The removal is booked in TotOutputs, and the carbon and N balance
// still closes after the day.
TEST(PlantRemoval, CutToAResidual) {
  struct Case {
    bool proRata;
    float residualFraction;
  };
  const Case cases[] = {{true, 0.5f}, {true, 0.0f}, {false, 0.5f}, {false, 0.2f}};
  for (const Case& c : cases) {
    PlantDay d(7, 0, false, true);
    TPlantParams q = d.p.Params();
    q.CutProRata = c.proRata;
    d.p.SetParams(q);
    d.p.SetToday(d.date);
    const TPlantVars before = d.p.Vars();
    const float residual = c.residualFraction * before.Wshoot[elC];
    TElArrayS removed;
    d.p.Cut(removed, residual);
    const TPlantVars& v = d.p.Vars();
    EXPECT_NEAR(v.Wshoot[elC], residual, 1e-7f) << c.proRata;
    EXPECT_NEAR(removed[elC], before.Wshoot[elC] - residual, 1e-7f);
    EXPECT_NEAR(removed[elN], before.Wshoot[elN] - v.Wshoot[elN], 1e-9f);
    EXPECT_FLOAT_EQ(v.TotOutputs[elC], removed[elC]);
    if (residual == 0.0f) {
      EXPECT_FLOAT_EQ(v.Wshoot[elC], 0.0f);
    } else if (c.proRata) {
      // Pro rata cutting keeps the leaf share of the shoot unchanged.
      EXPECT_NEAR(v.Wleaf[elC] / v.Wshoot[elC], before.Wleaf[elC] / before.Wshoot[elC], 1e-5f);
    } else {
      // Leaf goes first: the leaf share of what is left falls.
      EXPECT_LT(v.Wleaf[elC] / v.Wshoot[elC], before.Wleaf[elC] / before.Wshoot[elC]);
    }
    d.p.RunOneDay();
    d.p.CalcMassBalance();
    EXPECT_NEAR(v.Balance[elC], 0.0f, 1e-8f);
    EXPECT_NEAR(v.Balance[elN], 0.0f, 1e-9f);
  }
}

// A residual above the shoot zeroes the removed array, even though it was pre-filled with ones,
// and leaves the shoot as it was.
TEST(PlantRemoval, CutAtOrAboveTheShootRemovesNothing) {
  TEvPlant p(7, 0);
  const float W = p.Vars().Wshoot[elC];
  TElArrayS removed{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  p.Cut(removed, W * 1.01f);
  EXPECT_EQ(removed, TElArrayS{});
  EXPECT_FLOAT_EQ(p.Vars().Wshoot[elC], W);
}

// An all-leaf shoot from Init(1) cut leaf-first to half removes half of Wsh_0, and no sheath
// appears.
TEST(PlantRemoval, LeafFirstCutOfAllLeafShootTakesOnlyLeaf) {
  TEvPlant p(7, 0);
  TPlantParams q = p.Params();
  q.CutProRata = false;
  q.rho_leaf_0 = 1.0f;  // an all-leaf shoot at initialisation
  p.SetParams(q);
  p.Init(1);
  ASSERT_FLOAT_EQ(p.Vars().Wsheath[elC], 0.0f);
  TElArrayS removed;
  p.Cut(removed, 0.5f * p.Vars().Wshoot[elC]);
  EXPECT_NEAR(removed[elC], 0.5f * q.Wsh_0, 1e-7f);
  EXPECT_FLOAT_EQ(p.Vars().Wsheath[elC], 0.0f);
}

// Intakes larger than a pool empty it, without going negative in any sheath category. TotOutputs
// books what was actually eaten, i.e. the fall in shoot carbon, not the intake asked for.
TEST(PlantRemoval, GrazingMoreThanAPoolHoldsEmptiesItAndBooksWhatWasEaten) {
  PlantDay d;
  d.p.SetToday(d.date);
  const TPlantVars before = d.p.Vars();
  TPlantGraze g;
  g.Intake_live_leaf[elC] = 0.5f * before.Wleaf_live[elC];
  g.Intake_dead_leaf[elC] = 10.0f * before.Wleaf_dead[elC];  // more than there is
  g.Intake_live_sheath[elC] = 10.0f;
  d.p.Graze(g);
  const TPlantVars& v = d.p.Vars();
  EXPECT_NEAR(v.Wleaf_live[elC], 0.5f * before.Wleaf_live[elC], 1e-8f);
  EXPECT_FLOAT_EQ(v.Wleaf_dead[elC], 0.0f);
  EXPECT_FLOAT_EQ(v.Wsheath_live[elC], 0.0f);
  for (int c = 1; c <= kLeafCategories; ++c) EXPECT_GE(v.Wsheath_ar[elC][c], 0.0f);
  EXPECT_NEAR(v.TotOutputs[elC], before.Wshoot[elC] - v.Wshoot[elC], 1e-8f);
  d.p.RunOneDay();
  d.p.CalcMassBalance();
  EXPECT_NEAR(v.Balance[elC], 0.0f, 1e-8f);
}

// Assign into a plant built as type 1 of kind 1 takes kind 0 and type 15 from the source. It also
// copies the names, the plant and leaf parameters, the shoot state and the leaf stage.
TEST(PlantAssign, CopiesTheSpeciesItsStateAndItsLeaf) {
  PlantDay source(15, 0);
  for (int i = 0; i < 5; ++i) source.Day();
  TEvPlant copy(1, 1);
  copy.Assign(&source.p);
  EXPECT_EQ(copy.PlantKind(), 0);
  EXPECT_EQ(copy.PlantType(), 15);
  EXPECT_EQ(copy.Names(), source.p.Names());
  EXPECT_TRUE(copy.Params() == source.p.Params());
  EXPECT_TRUE(copy.Pleaf().Params() == source.p.Pleaf().Params());
  EXPECT_EQ(copy.Vars().Wshoot, source.p.Vars().Wshoot);
  EXPECT_EQ(copy.LeafStage(), source.p.LeafStage());
  // Both continue identically.
  source.Day();
  // After one more day each, the copy's shoot array must match the source's exactly.
  copy.SetToday(source.date - 1.0);
  copy.RunOneDay();
  EXPECT_EQ(copy.Vars().Wshoot, source.p.Vars().Wshoot);
}

}  // namespace
}  // namespace veldra
