// Organic side of the soil nutrient component: presets and initial profile, litter, dung and
// soil organic matter decay, immobilisation, half-lives, fire, inputs, stored initial state,
// and derived values and books that follow every change of the stores.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "EvNutrientScenario.hpp"
#include "model/EvDates.hpp"
#include "model/EvNutrient.hpp"

namespace veldra {
namespace {

// One component at the reference environment (20 C, moist), stepped in the paddock's order.
class EvNutrientDay : public ::testing::Test {
 protected:
  explicit EvNutrientDay(int type = 2) : nu(type) {
    nu.Init();
    env = testing::UniformEnv(nu.SoilParams());
    nu.SetEnv(env);
  }

  void Step() {
    nu.SetToday(day);
    nu.SetEnv(env);
    nu.RunOneDay();
    nu.CalcMassBalance();
    day += 1.0;
  }

  TEvnutrient nu;
  TNuEnv env;
  TDateTime day = EncodeDate(2001, 3, 1);
};

TEST(EvNutrientPresets, BuiltInSoilsDifferAsTheirNamesSay) {
  TEvnutrient low(1), medium(2), high(3), system(0);
  EXPECT_EQ(system.Names(), (std::vector<std::string>{"System", "*Low OM", "*Medium OM", "*High OM"}));
  for (TEvnutrient* nu : {&low, &medium, &high, &system}) nu->Init();
  EXPECT_LT(low.Vars().WOrg_Tot_30[elC], medium.Vars().WOrg_Tot_30[elC]);
  EXPECT_LT(medium.Vars().WOrg_Tot_30[elC], high.Vars().WOrg_Tot_30[elC]);
  EXPECT_LT(low.Vars().Cppm_30, medium.Vars().Cppm_30);
  EXPECT_LT(medium.Vars().Cppm_30, high.Vars().Cppm_30);
  // The low-OM soil also has wider C:N in its active pools.
  EXPECT_NEAR(low.Vars().C2N_30pool[Fast], 18.0f, 1e-3f);
  EXPECT_NEAR(medium.Vars().C2N_30pool[Fast], 12.0f, 1e-3f);
  EXPECT_NEAR(high.Vars().C2N_30pool[Inert], 30.0f, 1e-3f);
  // A "System" set with nothing filled in has only the inert pool.
  EXPECT_EQ(system.Vars().WOrg_pool_Tot[Fast][elC], 0.0f);
  EXPECT_EQ(system.Vars().WOrg_pool_Tot[Slow][elC], 0.0f);
  EXPECT_GT(system.Vars().WOrg_pool_Tot[Inert][elC], 0.0f);
}

TEST(EvNutrientPresets, InitialProfileFollowsTheDeclineCurve) {
  TEvnutrient nu(2);
  const TNuParams& p = nu.Params();
  EXPECT_FLOAT_EQ(nu.fn_Cppm0(Slow, 0.0f), 21000.0f);
  EXPECT_FLOAT_EQ(nu.fn_Cppm0(Slow, 0.2f), 10500.0f);  // half-way at the depth of 50 % decline
  EXPECT_NEAR(nu.fn_Cppm0(Inert, 50.0f), p.Cppm0_b[Inert], 1.0f);
  nu.Init();
  const TSoilParams& sp = nu.SoilParams();
  for (int L : {1, 4, 10}) {
    SCOPED_TRACE(L);
    const TNuVars& v = nu.Vars();
    EXPECT_FLOAT_EQ(v.WOrg[Fast][elC][L], nu.fn_Cppm0(Fast, sp.zm[L]) * sp.ppm2kgm2[L]);
    EXPECT_FLOAT_EQ(v.WOrg[Fast][elN][L], v.WOrg[Fast][elC][L] / 12.0f);
  }
  // Without a depth of decline the profile steps to its basal value below the surface.
  TNuParams step = p;
  step.Cppm0_zh[Fast] = 0.0f;
  step.Cppm0_b[Fast] = 100.0f;
  nu.SetParams(step);
  EXPECT_FLOAT_EQ(nu.fn_Cppm0(Fast, 0.0f), 7000.0f);
  EXPECT_FLOAT_EQ(nu.fn_Cppm0(Fast, 0.025f), 100.0f);
}

TEST(EvNutrientResponses, TemperatureAndWaterFactors) {
  TEvnutrient nu(2);
  EXPECT_FLOAT_EQ(nu.fn_temp(20.0f), 1.0f);
  EXPECT_FLOAT_EQ(nu.fn_temp(35.0f), 1.0f);  // flat above the optimum
  EXPECT_EQ(nu.fn_temp(-0.5f), 0.0f);
  EXPECT_NEAR(nu.fn_temp(10.0f), 0.5f, 1e-6f);
  TNuEnv env = testing::UniformEnv(nu.SoilParams(), 0.225f);  // the midpoint of 0.15 and 0.30
  env.th[2] = 0.1f;
  env.th[3] = 0.0f;
  nu.SetEnv(env);
  EXPECT_FLOAT_EQ(nu.fn_water(1), 1.0f);
  EXPECT_GT(nu.fn_water(2), 0.0f);
  EXPECT_LT(nu.fn_water(2), 1.0f);
  EXPECT_EQ(nu.fn_water(3), 0.0f);
}

// Fluxes out of the organic stores are booked as the change those float stores made, so they
// carry the stores' rounding: a few 1e-9 kg/m2 for N and a few 1e-8 for C in the top layers.
constexpr float kTolN = 1e-8f;
constexpr float kTolC = 1e-7f;

TEST_F(EvNutrientDay, LitterDecayEfficiencyFollowsItsNitrogen) {
  // Soil pools and mineral transformations off, so layer 1 ammonium changes by litter release only.
  nu.SetSoil_sf(0.0f);
  nu.SetIncludeInorg(false);
  const TNuParams& p = nu.Params();
  struct Case {
    const char* name;
    float n2c;
    float Y;  // expected efficiency; 0 = no decay
  } cases[] = {
      {"no nitrogen: incorporated, not decayed", 0.0f, 0.0f},
      {"N:C below biomass N:C times yield", 0.05f, 0.05f / 0.125f},
      {"N-rich litter at full yield", 0.1f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::EditState(nu, [&](TNuVars_IC& v) {
      v.WLitter[elC] = 0.1f;
      v.WLitter[elN] = 0.1f * c.n2c;
      v.WDung.fill(0.0f);
    });
    const float NH4 = nu.Vars().WInorg[1][csNH4][1];
    const float kept = 0.1f * (1.0f - p.kLitter2soil);
    Step();
    const TNuVars& v = nu.Vars();
    const float k = c.Y > 0.0f ? nu.Vars().kLitter : 0.0f;
    EXPECT_NEAR(v.WLitter[elC], kept * (1.0f - k), 1e-8f);
    EXPECT_NEAR(v.Cresp_litter, (1.0f - c.Y) * k * kept, kTolC);
    const float released = c.Y > 0.0f ? (1.0f - c.Y * p.fNuBM[elN] / c.n2c) * k * kept * c.n2c : 0.0f;
    EXPECT_NEAR(v.WInorg[1][csNH4][1] - NH4, released, kTolN);
    EXPECT_GE(v.WInorg[1][csNH4][1] - NH4, -kTolN);  // litter never immobilises
    EXPECT_NEAR(v.Balance[elC], 0.0f, 1e-9f);
    EXPECT_NEAR(v.Balance[elN], 0.0f, 1e-9f);
  }
}

TEST_F(EvNutrientDay, SoilPoolsDecayAtTheirRatesAtTheReferenceEnvironment) {
  nu.SetIncludeInorg(false);
  const TNuParams& p = nu.Params();
  for (float clay : {0.3f, 0.15f}) {
    SCOPED_TRACE(clay);
    TSoilParams sp = nu.SoilParams();
    sp.H_fClay = {0.0f, clay, clay, clay};
    nu.SetSoilParams(sp);
    const int L = 5;
    const float F = nu.Vars().WOrg[Fast][elC][L];
    const float S = nu.Vars().WOrg[Slow][elC][L];
    Step();
    const TNuVars& v = nu.Vars();
    const float transfer = clay / 0.3f * p.kFS * F;
    EXPECT_NEAR(v.WOrg[Slow][elC][L], S + transfer - p.kS_ref * S, 1e-6f * S);
    EXPECT_NEAR(v.WOrg[Fast][elC][L],
                F - transfer - (1.0f - p.Y_fast_ref) * p.kF_ref * F + p.Y_slow * p.kS_ref * S, 1e-6f * F);
    EXPECT_NEAR(v.Cresp[L], (1.0f - p.Y_fast_ref) * p.kF_ref * F + (1.0f - p.Y_slow) * p.kS_ref * S, kTolC);
  }
}

TEST_F(EvNutrientDay, BelowMinimumTemperatureOnlyIncorporationGoesOn) {
  env.AirTemp = -2.0f;
  const TNuVars before = nu.Vars();
  Step();
  const TNuVars& v = nu.Vars();
  const TNuParams& p = nu.Params();
  EXPECT_NEAR(v.Cresp_tot, 0.0f, 1e-7f);
  EXPECT_FLOAT_EQ(v.WLitter[elC], before.WLitter[elC] * (1.0f - p.kLitter2soil));
  EXPECT_FLOAT_EQ(v.WDung[elN], before.WDung[elN] * (1.0f - p.kDung2soil));
  EXPECT_EQ(v.WDung[elC], before.WDung[elC]);
  for (int L : {2, 8})
    for (int pool : {Fast, Slow}) EXPECT_EQ(v.WOrg[pool][elC][L], before.WOrg[pool][elC][L]);
}

TEST_F(EvNutrientDay, ImmobilisationIsLimitedByTheMineralNitrogenPresent) {
  nu.SetIncludeInorg(false);
  const int L = 5;
  float resp[2], mnz[2], left[2];
  const float mineral[2] = {0.01f, 1e-7f};
  for (int i = 0; i < 2; ++i) {
    nu.Init();
    testing::EditState(nu, [&](TNuVars_IC& v) {
      v.WOrg[Fast][elN][L] = v.WOrg[Fast][elC][L] / 40.0f;  // too poor for the microbes
      for (int b = 1; b <= 2; ++b) {
        v.WInorg[b][csNO3][L] = mineral[i] / 2.0f;
        v.WInorg[b][csNH4][L] = mineral[i] / 2.0f;
      }
    });
    Step();
    resp[i] = nu.Vars().Cresp[L];
    mnz[i] = nu.Vars().WInorg_mnz[elN][L];
    left[i] = nu.Vars().WInorg[1][csNO3][L] + nu.Vars().WInorg[1][csNH4][L];
    EXPECT_NEAR(nu.Vars().Balance[elN], 0.0f, 1e-9f);
  }
  EXPECT_LT(mnz[0], -1e-7f);          // demand exceeds the scarce supply
  EXPECT_FLOAT_EQ(resp[0], resp[1]);  // carbon flows are never scaled
  EXPECT_NEAR(mnz[1], -1e-7f, kTolN);
  EXPECT_GE(left[1], 0.0f);
  EXPECT_LT(left[1], kTolN);
}

TEST_F(EvNutrientDay, HalfLivesAreSetOnTheLastDayOfTheYearOnly) {
  struct Case {
    float T;
    float HL_F, HL_S;
  } cases[] = {
      {20.0f, std::log(2.0f) / (0.001f * 365.0f), std::log(2.0f) / (0.00004f * 365.0f)},
      {-5.0f, 1000.0f, 1000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.T);
    nu.Init();
    env.AirTemp = c.T;
    for (day = EncodeDate(2001, 1, 1); day < EncodeDate(2001, 12, 31);) {
      Step();
      ASSERT_EQ(nu.Vars().HL_30F, 0.0f);
    }
    Step();
    EXPECT_NEAR(nu.Vars().HL_30F, c.HL_F, 1e-3f * c.HL_F);
    EXPECT_NEAR(nu.Vars().HL_30S, c.HL_S, 1e-3f * c.HL_S);
  }
}

TEST_F(EvNutrientDay, FireBurnsLitterAndAshJoinsTheInertPool) {
  nu.SetToday(day);
  const TNuVars before = nu.Vars();
  TElArrayS burnt{};
  nu.Burn(burnt, 0.25f);
  EXPECT_FLOAT_EQ(burnt[elC], 0.25f * before.WLitter[elC]);
  EXPECT_FLOAT_EQ(nu.Vars().WLitter[elN], 0.75f * before.WLitter[elN]);
  TElArrayS ash{};
  ash[elC] = 0.01f;
  ash[elN] = 0.0002f;
  nu.AddAsh(ash);
  EXPECT_FLOAT_EQ(nu.Vars().WOrg[Inert][elC][1], before.WOrg[Inert][elC][1] + 0.01f);
  nu.CalcMassBalance();
  EXPECT_NEAR(nu.Vars().Balance[elC], 0.0f, 1e-9f);
  EXPECT_NEAR(nu.Vars().Balance[elN], 0.0f, 1e-9f);
}

TEST_F(EvNutrientDay, UrineCarbonIsLostOnArrivalAndTheBooksClose) {
  nu.SetToday(day);
  TNuAnimalInputs an;
  an.an_ha = 2.0f;
  an.anDung_in = {3.0f, 0.2f, 0.0f, 0.0f, 0.0f};
  an.anUrine_in = {0.1f, 0.3f, 0.0f, 0.0f, 0.0f};
  an.anUrine_events = 10.0f;
  an.anUrine_area = 0.4f;
  nu.SetAnimalInputs(an);
  EXPECT_NEAR(nu.Vars().TotOutputs[elC], 2e-4f * 0.1f, 1e-10f);
  EXPECT_NEAR(nu.Vars().Dung_in[elC], 2e-4f * 3.0f, 1e-10f);
  nu.SetEnv(env);
  nu.RunOneDay();
  nu.CalcMassBalance();
  EXPECT_NEAR(nu.Vars().Balance[elC], 0.0f, 1e-9f);
  EXPECT_NEAR(nu.Vars().Balance[elN], 0.0f, 1e-9f);
}

TEST_F(EvNutrientDay, LitterRateIsTheCarbonWeightedMeanOfEveryInput) {
  nu.SetToday(day);
  const float W0 = nu.Vars().WLitter[elC];
  const float k0 = nu.Vars().kLitter;
  TNuPlantInputs a, b;
  a.plWsh_in[elC] = 0.02f;
  a.dig_Wsh_in = 0.8f;  // twice the reference digestibility: twice the rate
  b.plWsh_in[elC] = 0.01f;
  b.dig_Wsh_in = 0.2f;
  nu.SetPlantInputs(a);
  nu.SetPlantInputs(b);  // a cut returned to litter on a day with senescence
  const float kRef = nu.Params().kLitter_ref;
  EXPECT_NEAR(nu.Vars().kLitter, (k0 * W0 + 2.0f * kRef * 0.02f + 0.5f * kRef * 0.01f) / (W0 + 0.03f), 1e-8f);
  EXPECT_FLOAT_EQ(nu.Vars().Wsh_in[elC], 0.03f);
}

// Changes of the stores made between the paddock's calls, each in the form a day can bring it.
struct TStoreChange {
  const char* name;
  std::function<void(TEvnutrient&)> apply;
};

const std::vector<TStoreChange>& StoreChanges() {
  static const std::vector<TStoreChange> changes{
      {"litter and roots",
       [](TEvnutrient& nu) {
         TNuPlantInputs in;
         in.plWsh_in[elC] = 0.02f;
         in.plWsh_in[elN] = 0.001f;
         for (int L = 1; L <= 3; ++L) {
           in.plWr_in[elC][L] = 0.01f;
           in.plWr_in[elN][L] = 0.0002f;
         }
         in.dig_Wsh_in = in.dig_Wr_in = 0.5f;
         nu.SetPlantInputs(in);
       }},
      {"dung and urine",
       [](TEvnutrient& nu) {
         TNuAnimalInputs an;
         an.an_ha = 2.0f;
         an.anDung_in = {3.0f, 0.3f, 0.0f, 0.0f, 0.0f};
         an.anUrine_in = {0.1f, 0.3f, 0.0f, 0.0f, 0.0f};
         an.anUrine_events = 10.0f;
         an.anUrine_area = 0.4f;
         nu.SetAnimalInputs(an);
       }},
      {"fire",
       [](TEvnutrient& nu) {
         TElArrayS burnt{};
         nu.Burn(burnt, 0.5f);
       }},
      {"ash",
       [](TEvnutrient& nu) {
         TElArrayS ash{};
         ash[elC] = 0.05f;
         ash[elN] = 0.004f;
         nu.AddAsh(ash);
       }},
      {"fertiliser",
       [](TEvnutrient& nu) {
         TCSArrayS fert{};
         fert[csNO3] = 0.002f;
         fert[csNH4] = 0.003f;
         nu.ApplyFert(fert);
       }},
      {"plant uptake",
       [](TEvnutrient& nu) {
         TCSPatchLayerArrayS up{};
         for (int b = 1; b <= 2; ++b)
           for (int L = 1; L <= 4; ++L) up[b][csNO3][L] = 0.5f * nu.Vars().WInorg[b][csNO3][L];
         nu.RemovePlantUptake(up);
       }},
      {"solute move",
       [](TEvnutrient& nu) {
         TCSPatchLayerArrayS W = nu.Vars().WInorg;
         TCSPatchArrayS leach{};
         for (int b = 1; b <= 2; ++b) {
           leach[b][csNO3] = 0.3f * W[b][csNO3][1];
           W[b][csNO3][1] -= leach[b][csNO3];
         }
         nu.SetMovedSolutes(W, leach, TCSPatchArrayS{});
       }},
      {"day", [](TEvnutrient& nu) { nu.RunOneDay(); }},
  };
  return changes;
}

// The organic values are recomputed only after their stores changed: after each change and the
// next recompute, they are those of a component started afresh from the same stores.
TEST_F(EvNutrientDay, DerivedValuesFollowEveryChangeOfTheirStores) {
  for (int i = 0; i < 5; ++i) Step();
  for (const TStoreChange& change : StoreChanges()) {
    SCOPED_TRACE(change.name);
    nu.SetToday(day);
    change.apply(nu);
    nu.RemovePlantUptake(TCSPatchLayerArrayS{});  // takes nothing, recomputes
    TEvnutrient fresh(2);
    fresh.Init();
    fresh.SetVars_IC(nu.GetVars_IC());
    fresh.Implement_Vars_IC();
    const TNuVars& v = nu.Vars();
    const TNuVars& f = fresh.Vars();
    EXPECT_EQ(v.fNuLitter, f.fNuLitter);
    EXPECT_EQ(v.fNuDung, f.fNuDung);
    EXPECT_EQ(v.Cppm, f.Cppm);
    EXPECT_EQ(v.fNuOrg, f.fNuOrg);
    EXPECT_EQ(v.WOrg_pool_Tot, f.WOrg_pool_Tot);
    EXPECT_EQ(v.Cppm_d, f.Cppm_d);
    EXPECT_EQ(v.WOrg_Tot_30, f.WOrg_Tot_30);
    EXPECT_EQ(v.C2N_30pool, f.C2N_30pool);
    EXPECT_EQ(v.Inorg_ppm[1], f.Inorg_ppm[1]);
    Step();
  }
}

// The day's books start from the totals taken when the last day closed, unless a store changed
// since: a change between two days is part of the next day's starting totals, and its books close.
TEST_F(EvNutrientDay, BooksCloseWhenTheStoresChangeBetweenDays) {
  for (const TStoreChange& change : StoreChanges()) {
    SCOPED_TRACE(change.name);
    Step();
    change.apply(nu);
    Step();
    EXPECT_NEAR(nu.Vars().Balance[elC], 0.0f, 1e-9f);
    EXPECT_NEAR(nu.Vars().Balance[elN], 0.0f, 1e-9f);
  }
}

TEST(EvNutrientState, StoredInitialConditionsRestartTheState) {
  TEvnutrient run(2), fresh(2);
  run.Init();
  TNuEnv env = testing::UniformEnv(run.SoilParams());
  TDateTime d = EncodeDate(2001, 1, 1);
  for (int i = 0; i < 40; ++i, d += 1.0) {
    run.SetToday(d);
    run.SetEnv(env);
    run.RunOneDay();
  }
  const TNuVars_IC ic = run.GetVars_IC();
  fresh.Init();
  fresh.SetVars_IC(ic);
  fresh.Implement_Vars_IC();
  EXPECT_EQ(fresh.Vars().WOrg, run.Vars().WOrg);
  EXPECT_EQ(fresh.Vars().WInorg[1], run.Vars().WInorg[1]);
  EXPECT_EQ(fresh.Vars().WLitter, run.Vars().WLitter);
  EXPECT_EQ(fresh.Vars().kF, run.Vars().kF);
  EXPECT_EQ(fresh.Vars().WOrg_Tot, run.Vars().WOrg_Tot);  // derived values follow
}

TEST(EvNutrientState, AssignCopiesTheSoilButNotTheFertiliserPlacement) {
  TEvnutrient source(3), copy(0);
  source.Init();
  source.SetSoil_sf(0.5f);
  source.SetBulkNuApp(true);
  copy.Assign(&source);
  EXPECT_EQ(copy.NutrientType(), 3);
  EXPECT_EQ(copy.Params().Cppm0_0, source.Params().Cppm0_0);
  EXPECT_EQ(copy.Vars().WOrg, source.Vars().WOrg);
  EXPECT_EQ(copy.Soil_sf(), 0.5f);
  EXPECT_FALSE(copy.BulkNuApp());
}

}  // namespace
}  // namespace veldra
