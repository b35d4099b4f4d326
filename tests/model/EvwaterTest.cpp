/*
 * Tests the daily soil water balance of TEvwater: the built-in soil parameters, the starting
 * profile and its stored-state round trip, sub-daily step counts, irrigation windows, drainage,
 * runoff, canopy and litter interception, evaporation limits, solute movement and copying. Each
 * day is driven in one order: SetToday, then SetEnv with rain and potential evaporation in metres,
 * then SetPlantInfo, then RunOneDay. ApplyIrrig goes after SetToday, because a new day starts with
 * no irrigation. Small fixtures build these inputs, and SetProfile puts every layer at one place
 * in one wetness band. A parameterised suite runs each built-in soil, dryland and irrigated,
 * through a long climate record and checks every day's balance and layer bounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "climate/Climate.hpp"
#include "climate/SiloFile.hpp"
#include "model/EvDates.hpp"
#include "model/Evwater.hpp"

namespace veldra {
namespace {

// Soil types 1 to 4 by name; the tests also pass 0, 5 and 6 as bare numbers to the TEvwater
// constructor.
constexpr int kLight = 1, kMedium = 2, kHeavy = 3, kDuplex = 4;

// ---- Fixtures ------------------------------------------------------------------------------

// Puts every layer of the soil at the same place of the same band (0 below air-dry, 1 below
// wilting point, 2 below field capacity, 3 above it) through the stored-state route.
void SetProfile(TEvwater& water, int band, float position, float m_surface = 0.0f, float m_litter = 0.0f) {
  // fill sets every entry of the arrays, index 0 and layers below the profile included.
  // SetResetICs(1) comes before InitSWC so that these bands and positions, not the default
  // profile, set the layer contents, as the tests below rely on.
  TWaterVars_IC ic;
  ic.m_surface = m_surface;
  ic.m_litter = m_litter;
  ic.th_sf_coeff.fill(band);
  ic.th_sf.fill(position);
  water.SetVars_IC(ic);
  water.SetResetICs(1);
  water.InitSWC();
}

// Potential evaporation goes in as metres, so 4 mm becomes 0.004. Rain and hourly rain keep
// TWater_Env's defaults, and the default fday of 0.5 gives half the day as daylight.
TWater_Env DryDay(float PotEvap_mm, float fday = 0.5f) {
  TWater_Env env;
  env.fday = fday;
  env.PotEvap = PotEvap_mm / 1000.0f;
  return env;
}

// Rain of `mm` falling evenly over `hours` hours from `first_hour` (1..24).
TWater_Env RainyDay(float mm, int first_hour, int hours, float PotEvap_mm = 4.0f, float fday = 0.5f) {
  // RainSubDay bins are numbered from 1 to 24. For 10 mm over 3 hours from hour 6, bins 6, 7 and 8
  // each get 0.01/3 m and Rain is 0.01 m, so the bins add up to the daily total. Callers keep
  // first_hour + hours - 1 at most 24.
  TWater_Env env = DryDay(PotEvap_mm, fday);
  env.Rain = mm / 1000.0f;
  for (int h = first_hour; h < first_hour + hours; ++h)
    env.RainSubDay[h] = env.Rain / static_cast<float>(hours);
  return env;
}

// Value-initialised, so every plant field takes TWaterPlantInfo's default.
TWaterPlantInfo BareSoil() { return TWaterPlantInfo{}; }

TWaterPlantInfo Sward(float LI, float W_litter) {
  TWaterPlantInfo plant;
  plant.LI_tot_frac = LI;
  // Inverts LI = 1 - exp(-0.6 LAI), the extinction used by TRecordRun. For LI 0.5, -ln 0.5 / 0.6
  // gives about 1.16. LI is capped at 0.99 so that an LI of 1 gives a finite LAI of about 7.7. An
  // LI of 0 or below gives 0.
  plant.LAI_tot = LI > 0.0f ? -std::log(1.0f - std::min(LI, 0.99f)) / 0.6f : 0.0f;
  plant.W_litter = W_litter;
  plant.RootDepth = 0.8f;
  return plant;
}

// Uses the same call order as TRecordRun::Day, without irrigation. Tests that irrigate spell the
// calls out so that ApplyIrrig falls between SetToday and RunOneDay.
void RunDay(TEvwater& water, TDateTime day, const TWater_Env& env, const TWaterPlantInfo& plant) {
  water.SetToday(day);
  water.SetEnv(env);
  water.SetPlantInfo(plant);
  water.RunOneDay();
}

// Water held in layers first to last inclusive, as content th times thickness dz. It is summed in
// double so it can be compared with TotalSoilWater to 1e-6.
double LayerWater(const TEvwater& water, int first, int last) {
  double sum = 0.0;
  for (int L = first; L <= last; ++L)
    sum += static_cast<double>(water.Vars().th[L]) * water.SoilParams().dz[L];
  return sum;
}

// ---- A season driven from a climate record -------------------------------------------------

// Drives one soil water object from a climate record as the paddock does: rain, hourly rain
// and potential evaporation ((EvapDay + EvapNight)/1000) from the record, daylight fraction
// DayLength/86400. The plant is a plausible perennial sward: leaf area 1.5 to 3.5 over the
// season, light interception 1 - exp(-0.6 LAI), 0.06 kg C/m2 of litter, roots to 0.8 m with a
// density halving every 0.2 m. Its transpiration is its intercepted share of TranspC3/1000,
// spread over the root layers by root density, each layer giving at most the water it holds
// above wilting point at the start of the day.
class TRecordRun {
 public:
  // Init runs in the constructor, so the soil's default starting profile is in place before the
  // first Day.
  TRecordRun(TClimate& climate, int type, bool irrigate)
      : FClimate(climate), FWater(type), FIrrigate(irrigate) {
    FWater.Init();
  }

  TEvwater& Water() { return FWater; }

  // The climate's day is set before any of its values are read. The water object's day is set
  // before Irrigate, because SetToday clears the irrigation of the previous day.
  void Day(TDateTime day) {
    FClimate.SetToday(day);
    FWater.SetToday(day);
    TWater_Env env;
    env.Rain = FClimate.Rain() / 1000.0f;
    // DayLength in seconds over 86400 gives the daylight fraction; 12 hours gives 43200/86400 =
    // 0.5.
    env.fday = static_cast<float>(FClimate.DayLength()) / 86400.0f;
    for (int h = 1; h <= 24; ++h) env.RainSubDay[h] = FClimate.RainSubDay()[h] / 1000.0f;
    env.PotEvap = (FClimate.EvapDay() + FClimate.EvapNight()) / 1000.0f;
    FWater.SetEnv(env);
    // Plant runs after SetEnv and before RunOneDay, so its uptake caps see the layer contents left
    // by the previous day.
    if (FIrrigate) Irrigate(day);
    FWater.SetPlantInfo(Plant(day));
    FWater.RunOneDay();
  }

 private:
  // 20 mm every tenth day through a cycle of windows: an ordinary one, the whole day from hour
  // 0, one running past midnight and one whose start and end hours are the same.
  void Irrigate(TDateTime day) {
    // Only day numbers that are multiples of 10 irrigate. (d / 10) % 4 cycles the windows: day 40
    // gives 4 % 4 = 0, the 9-to-12 window, and day 50 gives 1, the whole day from hour 0.
    const int d = static_cast<int>(day);
    if (d % 10 != 0) return;
    static constexpr int kWindows[4][2] = {{9, 12}, {0, 24}, {22, 2}, {5, 5}};
    const int* w = kWindows[(d / 10) % 4];
    // ApplyIrrig takes millimetres. It stores the 20 as 0.02 m, just as the irrigation tests below
    // read 24 mm back as 0.024.
    FWater.ApplyIrrig(w[0], w[1], 20.0f);
  }

  TWaterPlantInfo Plant(TDateTime day) const {
    // With period 365, the sine term peaks near day-of-year 91 and bottoms near day 274.
    const float season = std::sin(2.0f * 3.14159265f * static_cast<float>(DayNoInYear(day)) / 365.0f);
    const float LAI = 2.5f + season;
    TWaterPlantInfo plant;
    plant.LAI_tot = LAI;
    // LAI 2.5 intercepts 1 - exp(-1.5), about 0.78 of the light.
    plant.LI_tot_frac = 1.0f - std::exp(-0.6f * LAI);
    plant.W_litter = 0.06f;
    plant.RootDepth = 0.8f;
    const TSoilParams& sp = FWater.SoilParams();
    const TWaterParams& p = FWater.Params();
    // Demand is in metres. An interception of 0.78 with a TranspC3 of 5 gives 3.9 mm, or about
    // 0.0039 m.
    const float demand = plant.LI_tot_frac * FClimate.TranspC3() / 1000.0f;
    float roots = 0.0f;
    // Counts the layers whose top zt lies above the root depth, so the profile must reach below
    // 0.8 m for the loop to stop. The weight halves every 0.2 m of mid-depth zm: mid-depths of
    // 0.05 and 0.25 m weigh 0.84 and 0.42.
    for (int L = 1; sp.zt[L] < plant.RootDepth; ++L) roots += std::exp2(-sp.zm[L] / 0.2f);
    for (int L = 1; sp.zt[L] < plant.RootDepth; ++L) {
      // The floor at zero keeps a layer already below wilting point from reporting negative
      // uptake. Water cut off by a cap is not passed to other layers, so the summed TranspL can
      // fall short of demand.
      const float available = std::max((FWater.Vars().th[L] - p.th_w[L]) * sp.dz[L], 0.0f);
      plant.TranspL[L] = std::min(demand * std::exp2(-sp.zm[L] / 0.2f) / roots, available);
    }
    return plant;
  }

  // This is a reference, so the climate must outlive the run; the function-local static in
  // DalbyRecord does.
  TClimate& FClimate;
  TEvwater FWater;
  bool FIrrigate;
};

// The Dalby record, 1984-2000: real rain, including days of 99 mm.
TClimate& DalbyRecord() {
  // The function-local statics read the file once, on the first call, and every parameterised case
  // reuses the record. The EXPECT_EQ runs on each call, so a failed read is reported in every
  // case.
  static TClimate climate;
  static const int read =
      ReadSILOFile(climate, std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000_silo.txt");
  EXPECT_EQ(read, kSiloLoaded);
  return climate;
}

struct TRecordCase {
  int type;
  bool irrigate;
};

class WaterRecord : public ::testing::TestWithParam<TRecordCase> {};

TEST_P(WaterRecord, BalanceClosesEveryDayAndContentsStayBetweenAirDryAndSaturation) {
  TClimate& climate = DalbyRecord();
  // Pins the length of the record, so a different or partial file stops the case before the long
  // daily loop.
  ASSERT_EQ(climate.NoDays(), 6210);
  TRecordRun run(climate, GetParam().type, GetParam().irrigate);
  const TEvwater& water = run.Water();
  const TWaterParams& p = water.Params();
  const int N = water.SoilParams().NoSoilLayers;
  double rain = 0.0, irrig = 0.0, drainage = 0.0, runoff = 0.0, transp = 0.0, evap = 0.0;
  int failures = 0;
  // The run stops after the day on which the fifth failure is counted, so a broken balance is not
  // reported on thousands of days.
  for (TDateTime d = climate.Dates().dt_start; d <= climate.Dates().dt_end && failures < 5; d += 1.0) {
    run.Day(d);
    const TWaterVars& v = water.Vars();
    // The test is written as a negated <= so that a NaN balance, which fails every comparison,
    // also counts as a failure. 1e-9 m is a millionth of a millimetre.
    if (!(std::fabs(v.Balance) <= 1e-9f)) {
      ADD_FAILURE() << "balance " << v.Balance << " m on day " << static_cast<int>(d);
      ++failures;
    }
    for (int L = 1; L <= N; ++L) {
      // The 1e-6 margin in volumetric content allows for float rounding at the two bounds.
      if (v.th[L] < p.th_ad[L] - 1e-6f || v.th[L] > p.th_sat[L] + 1e-6f) {
        ADD_FAILURE() << "layer " << L << " at " << v.th[L] << " on day " << static_cast<int>(d);
        ++failures;
      }
    }
    // Rain is taken from the climate and converted to metres in double. The other totals are
    // summed from each day's vars in double.
    rain += climate.Rain() / 1000.0;
    irrig += v.Irrig;
    drainage += v.Drainage;
    runoff += v.Runoff;
    transp += v.Transp;
    evap += v.Evap;
  }
  // Every path of the balance has carried water: drainage below the profile needs the
  // irrigation on the finer soils, runoff needs storms faster than the top horizon takes water
  // in (the record's 99 mm falls in 6 hours).
  if (GetParam().irrigate) {
    EXPECT_GT(drainage, 0.0);
  }
  // Runoff must happen exactly when the top horizon's Ksat is below 0.36 m/day. For the built-in
  // soils this gives runoff on types 0, 2, 3, 4 and 6 (Ksat 0.1, 0.034, 0.026, 0.034 and 0.05) and
  // none on types 1 and 5 (1.2 and 0.3).
  EXPECT_EQ(runoff > 0.0, p.H_Ksat[1] < 0.36f);
  EXPECT_GT(transp, 0.0);
  EXPECT_GT(evap, 0.0);
  EXPECT_EQ(irrig > 0.0, GetParam().irrigate);
  EXPECT_GT(rain, 5.0);
}

// Each of soil types 0 to 6 runs dryland and irrigated. The name generator turns {3, true} into
// Type3Irrigated.
INSTANTIATE_TEST_SUITE_P(
    EveryBuiltInSoil, WaterRecord,
    ::testing::Values(TRecordCase{0, false}, TRecordCase{1, false}, TRecordCase{2, false},
                      TRecordCase{3, false}, TRecordCase{4, false}, TRecordCase{5, false},
                      TRecordCase{6, false}, TRecordCase{0, true}, TRecordCase{1, true}, TRecordCase{2, true},
                      TRecordCase{3, true}, TRecordCase{4, true}, TRecordCase{5, true}, TRecordCase{6, true}),
    [](const ::testing::TestParamInfo<TRecordCase>& run) {
      return "Type" + std::to_string(run.param.type) + (run.param.irrigate ? "Irrigated" : "Dryland");
    });

// ---- Parameters ----------------------------------------------------------------------------

TEST(WaterParams, BuiltInSoilsSpreadTheirHorizonsOntoTheLayers) {
  // "top" holds the values for horizon 1; "sub" holds those shared by horizons 2 and 3.
  struct Case {
    int type;
    float BD_top, BD_sub, th_w_top, th_w_sub, th_fc_top, th_fc_sub, Ksat_top, Ksat_sub;
  };
  const Case cases[] = {
      {0, 1200, 1200, 0.15f, 0.15f, 0.30f, 0.30f, 0.1f, 0.1f},
      {kLight, 1460, 1460, 0.08f, 0.08f, 0.18f, 0.18f, 1.2f, 1.2f},
      {kMedium, 1380, 1380, 0.22f, 0.22f, 0.36f, 0.36f, 0.034f, 0.034f},
      {kHeavy, 1330, 1330, 0.30f, 0.30f, 0.42f, 0.42f, 0.026f, 0.026f},
      {kDuplex, 1380, 1330, 0.22f, 0.30f, 0.36f, 0.42f, 0.034f, 0.026f},
      {5, 1400, 1400, 0.05f, 0.05f, 0.18f, 0.18f, 0.3f, 0.3f},
      {6, 1000, 1000, 0.18f, 0.18f, 0.36f, 0.36f, 0.05f, 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    // Parameters are checked straight after construction, without Init, so the constructor derives
    // them.
    const TEvwater water(c.type);
    const TWaterParams& p = water.Params();
    // Layer 7 (0.4-0.5 m) lies in horizon 1, layer 8 (0.5-0.6 m) in horizon 2, layer 20
    // (1.7-1.8 m) in horizon 3.
    for (const int L : {1, 7, 8, 20}) {
      // Layers 1 to 7 lie in horizon 1, so of the layers checked only 1 and 7 take the top values.
      const bool top = L <= 7;
      const float BD = top ? c.BD_top : c.BD_sub;
      EXPECT_FLOAT_EQ(water.SoilParams().BD[L], BD) << L;
      EXPECT_FLOAT_EQ(p.th_w[L], top ? c.th_w_top : c.th_w_sub) << L;
      // Air-dry is 0.8 of wilting point: 0.22 gives 0.176.
      EXPECT_FLOAT_EQ(p.th_ad[L], 0.8f * p.th_w[L]) << L;
      EXPECT_FLOAT_EQ(p.th_fc[L], top ? c.th_fc_top : c.th_fc_sub) << L;
      // Saturation is the porosity from bulk density and a particle density of 2650 kg/m3; a bulk
      // density of 1380 gives 1 - 0.521 = 0.479.
      EXPECT_FLOAT_EQ(p.th_sat[L], 1.0f - BD / 2650.0f) << L;
      EXPECT_FLOAT_EQ(p.Ksat[L], top ? c.Ksat_top : c.Ksat_sub) << L;
    }
    // th_top is the top horizon's midpoint between wilting point and field capacity, (0.22 + 0.36)
    // / 2 = 0.29 for the medium soil. th_base is the subsoil field capacity.
    EXPECT_FLOAT_EQ(p.th_top, (c.th_w_top + c.th_fc_top) / 2.0f);
    EXPECT_FLOAT_EQ(p.th_base, c.th_fc_sub);
    EXPECT_FLOAT_EQ(p.th_zh, 1.0f);
  }
  // Clay fractions are checked only for types 5 and 6.
  EXPECT_FLOAT_EQ(TEvwater(5).SoilParams().fClay[1], 0.15f);
  EXPECT_FLOAT_EQ(TEvwater(6).SoilParams().fClay[1], 0.2f);
  // Names lists five entries, one each for types 0 to 4.
  const std::vector<std::string> names{"System", "*Light", "*Medium", "*Heavy", "*Duplex"};
  EXPECT_EQ(TEvwater().Names(), names);
}

// Each horizon's conductivity curve K (th / th_sat)^sigma must give the common flux q_fc at field
// capacity to within 0.1 %. This ties sigma to Ksat, th_fc and th_sat.
TEST(WaterParams, ConductivityPassesThroughTheFieldCapacityFlux) {
  for (int type = 0; type <= 6; ++type) {
    const TEvwater water(type);
    const TWaterParams& p = water.Params();
    for (int h = 1; h <= 3; ++h) {
      // With conductivities above 1 m/day the exponent is fitted to a Ksat of 1.
      const float K = std::min(p.H_Ksat[h], 1.0f);
      const float at_fc = K * std::pow(p.H_th_fc[h] / p.H_th_sat[h], p.H_sigma[h]);
      EXPECT_NEAR(at_fc, p.q_fc, 1e-3f * p.q_fc) << "type " << type << " horizon " << h;
    }
    // At saturation the ratio is 1, so the curve returns Ksat whatever sigma is. Both content
    // arguments are th_sat[1], so their order does not matter here.
    EXPECT_FLOAT_EQ(water.fn_q_th(p.H_sigma[1], p.th_sat[1], p.Ksat[1], p.th_sat[1]), p.Ksat[1]);
  }
}

TEST(WaterParams, ChangingTheProfileRederivesSaturationAndTheLayers) {
  TEvwater water(kMedium);
  TSoilParams profile = water.SoilParams();
  // Index 0 is unused. The three horizons become 0-0.3, 0.3-0.6 and 0.6-1.0 m, all with a bulk
  // density of 1590.
  profile.H_BD = {0.0f, 1590.0f, 1590.0f, 1590.0f};
  profile.HorizonDepths = {0.0f, 0.3f, 0.6f, 1.0f};
  water.SetSoilParams(profile);
  // A profile ending at 1.0 m holds 12 layers, since layer 12 ends at 1 m.
  EXPECT_EQ(water.SoilParams().NoSoilLayers, 12);
  // 1 - 1590/2650 = 0.4 in every layer, so saturation is derived again from the new bulk density.
  EXPECT_FLOAT_EQ(water.Params().th_sat[1], 0.4f);
  EXPECT_FLOAT_EQ(water.Params().th_sat[12], 0.4f);
  water.Init();
  // After Init, TotalSoilWater covers only the 12 new layers.
  EXPECT_NEAR(water.Vars().TotalSoilWater, LayerWater(water, 1, 12), 1e-6);
}

// ---- Initial state -------------------------------------------------------------------------

TEST(WaterInitialState, DefaultProfileRunsFromTopToBaseWetness) {
  TEvwater water(kDuplex);
  water.Init();
  const TWaterParams& p = water.Params();
  const TWaterVars& v = water.Vars();
  // Half-way between th_top and th_base at th_zh (1 m: the bottom of layer 12, top of 13).
  EXPECT_NEAR(v.th[1], p.th_top, 0.001f);
  EXPECT_NEAR(v.th[22], p.th_base, 0.03f);
  EXPECT_LT(v.th[12], (p.th_top + p.th_base) / 2.0f);
  EXPECT_GT(v.th[13], (p.th_top + p.th_base) / 2.0f);
  // Contents never fall with depth, because for this soil th_top (0.29) is below th_base (0.42).
  for (int L = 2; L <= 22; ++L) EXPECT_GE(v.th[L], v.th[L - 1]) << L;
  EXPECT_FLOAT_EQ(v.m_surface, 0.0f);
}

TEST(WaterInitialState, StoredStateRoundTripsAndCarriesBetweenSoils) {
  TEvwater medium(kMedium);
  medium.Init();
  // Dry the top and wet the bottom so that every band appears.
  for (int d = 0; d < 40; ++d) RunDay(medium, 36526 + d, DryDay(9.0f), BareSoil());
  for (int d = 40; d < 42; ++d) RunDay(medium, 36526 + d, RainyDay(120.0f, 3, 2, 0.0f), BareSoil());
  const TWaterVars_IC ic = medium.GetVars_IC();
  int bands[4] = {};
  // Indexes the count by band, which holds only if every stored band is 0 to 3.
  for (int L = 1; L <= 22; ++L) ++bands[ic.th_sf_coeff[L]];
  EXPECT_GT(bands[1] + bands[0], 0);
  EXPECT_GT(bands[3], 0);

  TEvwater same(kMedium);
  same.Init();
  same.SetVars_IC(ic);
  same.SetResetICs(1);
  // Restoring the state into the same soil must reproduce every layer and both surface stores.
  same.InitSWC();
  for (int L = 1; L <= 32; ++L) EXPECT_NEAR(same.Vars().th[L], medium.Vars().th[L], 1e-6f) << L;
  EXPECT_FLOAT_EQ(same.Vars().m_surface, medium.Vars().m_surface);
  EXPECT_FLOAT_EQ(same.Vars().m_litter, medium.Vars().m_litter);

  TEvwater light(kLight);
  light.SetVars_IC(ic);
  light.SetResetICs(1);
  // Here Init, after SetResetICs(1), applies the stored state. Bands and positions carry over
  // unchanged, while the light soil's different band limits give it different contents.
  light.Init();
  const TWaterVars_IC back = light.GetVars_IC();
  for (int L = 1; L <= 32; ++L) {
    EXPECT_EQ(back.th_sf_coeff[L], ic.th_sf_coeff[L]) << L;
    EXPECT_NEAR(back.th_sf[L], ic.th_sf[L], 1e-5f) << L;
  }
  EXPECT_NE(light.Vars().th[1], medium.Vars().th[1]);
}

TEST(WaterInitialState, StoredStateOutOfRangeIsReadAsTheNearestValidOne) {
  TEvwater water(kHeavy);
  // Band 7 and position 2.5 are read as band 3 at its top, which is saturation. The negative
  // surface store is read as empty.
  SetProfile(water, 7, 2.5f, -0.01f);
  const TWaterParams& p = water.Params();
  EXPECT_FLOAT_EQ(water.Vars().th[1], p.th_sat[1]);
  EXPECT_FLOAT_EQ(water.Vars().m_surface, 0.0f);
  // Band -1 and position -0.5 are read as the bottom of band 0, which is a content of zero.
  SetProfile(water, -1, -0.5f);
  EXPECT_FLOAT_EQ(water.Vars().th[1], 0.0f);
}

// ---- Sub-daily steps -----------------------------------------------------------------------

TEST(WaterSteps, DryDayAtFieldCapacityRunsTwentyFourStepsAndWetDaysMore) {
  for (const int type : {0, kLight, kMedium, kHeavy, kDuplex}) {
    TEvwater water(type);
    water.Init();
    // SetProfile after Init overrides the default profile with every layer at field capacity.
    SetProfile(water, 2, 1.0f);  // every layer at field capacity
    RunDay(water, 36526, DryDay(4.0f), BareSoil());
    // A dry day runs in hourly steps.
    EXPECT_EQ(water.dt_steps(), 24) << type;
    RunDay(water, 36527, RainyDay(10.0f, 6, 3), BareSoil());
    EXPECT_EQ(water.dt_steps(), water.dt_steps_wetday()) << type;
    // Wet-day steps are a multiple of 24, so each rain hour holds a whole number of steps.
    EXPECT_EQ(water.dt_steps_wetday() % 24, 0) << type;
    // Enough steps for the fastest layer to drain its room above field capacity in one.
    const TWaterParams& p = water.Params();
    // The fastest layer's drainage rate, as a number of drains of its room above field capacity
    // per day. Wet days need at least 1.5 steps per such drain.
    const float fastest = p.Ksat[1] / ((p.th_sat[1] - p.th_fc[1]) * water.SoilParams().dz[1]);
    EXPECT_GE(water.dt_steps_wetday(), 1.5f * fastest) << type;
  }
  // The light soil's Ksat of 1.2 m/day needs more than hourly steps.
  EXPECT_GT(TEvwater(kLight).dt_steps_wetday(), 24);
}

TEST(WaterSteps, IrrigationAloneMakesAWetDay) {
  TEvwater water(kLight);
  water.Init();
  SetProfile(water, 2, 0.5f);
  water.SetToday(36526);
  // Irrigation is applied after SetToday and before SetEnv. With no rain, the water alone switches
  // the day to the wet-day step count.
  water.ApplyIrrig(9, 12, 25.0f);
  water.SetEnv(DryDay(4.0f));
  water.SetPlantInfo(BareSoil());
  water.RunOneDay();
  EXPECT_EQ(water.dt_steps(), water.dt_steps_wetday());
  EXPECT_NEAR(water.Vars().Balance, 0.0f, 1e-9f);
}

TEST(WaterSteps, NegativeOrUndefinedInputsCountAsNone) {
  TEvwater water(kMedium);
  water.Init();
  const float before = water.Vars().TotalWater;
  TWater_Env env = DryDay(4.0f);
  env.Rain = std::nanf("");
  env.RainSubDay[5] = -0.01f;
  env.PotEvap = -0.004f;
  // NaN rain and daylight, negative hourly rain and evaporation, an interception of 3, and NaN and
  // negative layer uptakes must all count as nothing.
  env.fday = std::nanf("");
  TWaterPlantInfo plant = Sward(0.5f, 0.05f);
  plant.LI_tot_frac = 3.0f;
  plant.TranspL[1] = std::nanf("");
  plant.TranspL[2] = -0.001f;
  RunDay(water, 36526, env, plant);
  EXPECT_EQ(water.dt_steps(), 24);
  // Exact equality: no water entered or left the soil.
  EXPECT_EQ(water.Vars().TotalWater, before);
  EXPECT_EQ(water.Vars().Transp, 0.0f);
  EXPECT_EQ(water.Vars().Balance, 0.0f);
  for (int L = 1; L <= 22; ++L) EXPECT_TRUE(std::isfinite(water.Vars().th[L])) << L;
}

// ---- Irrigation ----------------------------------------------------------------------------

TEST(WaterIrrigation, EveryWindowPlacesTheWholeAmountInItsHours) {
  struct Case {
    int start, end;
    // Hour bin h covers the hour ending at h.
    std::vector<int> hours;  // bins that receive water
  };
  // A window fills the bins after its start hour up to its end: 9 to 12 fills 10, 11 and 12. A
  // window can wrap past midnight (22 to 2). Equal start and end hours, or hours outside 0 to 24,
  // spread the water over the whole day.
  const Case cases[] = {
      {9, 12, {10, 11, 12}},
      {0, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
      {0, 1, {1}},
      {23, 24, {24}},
      {22, 2, {23, 24, 1, 2}},
      {5, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
      {-3, 30, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
    TEvwater water(kMedium);
    water.Init();
    water.SetToday(36526);
    water.ApplyIrrig(c.start, c.end, 24.0f);
    const auto& bins = water.IrrigSubDay();
    // The amount splits evenly over the filled bins; 24 mm over 3 hours gives 0.008 m each.
    const float per_hour = 0.024f / static_cast<float>(c.hours.size());
    for (int h = 1; h <= 24; ++h) {
      const bool filled = std::find(c.hours.begin(), c.hours.end(), h) != c.hours.end();
      EXPECT_FLOAT_EQ(bins[h], filled ? per_hour : 0.0f) << "hour " << h;
    }
    EXPECT_FLOAT_EQ(water.Vars().Irrig, 0.024f);
    water.SetEnv(DryDay(4.0f));
    water.SetPlantInfo(Sward(0.6f, 0.05f));
    water.RunOneDay();
    // Water placed in any window must still close the day's balance.
    EXPECT_NEAR(water.Vars().Balance, 0.0f, 1e-9f);
  }
}

TEST(WaterIrrigation, ApplicationsAddUpAndNonPositiveAmountsAreIgnored) {
  TEvwater water(kMedium);
  water.Init();
  water.SetToday(36526);
  // Zero and negative amounts change neither the total nor the bins.
  water.ApplyIrrig(9, 12, 0.0f);
  water.ApplyIrrig(9, 12, -5.0f);
  EXPECT_FLOAT_EQ(water.Vars().Irrig, 0.0f);
  // Windows 6 to 8 and 7 to 9 put 0.005 m each into bins 7 and 8, and into bins 8 and 9. Bin 8
  // therefore holds 0.01.
  water.ApplyIrrig(6, 8, 10.0f);
  water.ApplyIrrig(7, 9, 10.0f);
  EXPECT_FLOAT_EQ(water.Vars().Irrig, 0.02f);
  EXPECT_FLOAT_EQ(water.IrrigSubDay()[8], 0.01f);
  // The next day starts without irrigation.
  water.SetToday(36527);
  // The new day's SetToday clears both the total and the bins.
  EXPECT_FLOAT_EQ(water.Vars().Irrig, 0.0f);
  EXPECT_FLOAT_EQ(water.IrrigSubDay()[8], 0.0f);
}

// ---- Drainage and runoff -------------------------------------------------------------------

TEST(WaterDrainage, SaturatedProfileDrainsTowardsFieldCapacity) {
  for (const int type : {kLight, kMedium, kHeavy, kDuplex}) {
    SCOPED_TRACE("type " + std::to_string(type));
    TEvwater water(type);
    water.Init();
    // Band 3 at position 1: every layer at saturation.
    SetProfile(water, 3, 1.0f);
    const TWaterParams& p = water.Params();
    const int N = water.SoilParams().NoSoilLayers;
    auto above_fc = [&] {
      double sum = 0.0;
      for (int L = 1; L <= N; ++L) sum += (water.Vars().th[L] - p.th_fc[L]) * water.SoilParams().dz[L];
      return sum;
    };
    const double start = above_fc();
    double drained = 0.0, previous = start;
    for (int d = 0; d < 120; ++d) {
      // With no demand and bare soil, only drainage takes water out.
      RunDay(water, 36526 + d, DryDay(0.0f), BareSoil());
      const double now = above_fc();
      // Water above field capacity never rises from one day to the next, within 1e-7 m.
      EXPECT_LE(now, previous + 1e-7);
      previous = now;
      drained += water.Vars().Drainage;
      // Drainage alone never takes a layer below field capacity.
      for (int L = 1; L <= N; ++L) ASSERT_GE(water.Vars().th[L], p.th_fc[L] - 1e-6f) << L;
    }
    // The drop in water above field capacity equals the summed Drainage, so drainage is the only
    // loss.
    EXPECT_NEAR(drained, start - above_fc(), 1e-6);
    // At least three quarters of the excess has gone within 120 days.
    EXPECT_LT(above_fc(), 0.25 * start);
  }
}

TEST(WaterRunoff, StormRunsOffAnInclinedPaddockOnlyAndCanopySlowsIt) {
  struct Case {
    float inclination;
    float LI;
  };
  const Case cases[] = {{0.0f, 0.0f}, {0.05f, 0.0f}, {0.05f, 1.0f}};
  float runoff[3] = {};
  for (int i = 0; i < 3; ++i) {
    TEvwater water(kHeavy);
    TWaterParams p = water.Params();
    p.inclination = cases[i].inclination;
    // SetParams comes before Init, so the slope is in place before the first day.
    water.SetParams(p);
    water.Init();
    // Band 2 at position 0.8: every layer between wilting point and field capacity.
    SetProfile(water, 2, 0.8f);
    // 100 mm in two hours from hour 14 falls faster than the heavy soil takes water in.
    RunDay(water, 36526, RainyDay(100.0f, 14, 2), Sward(cases[i].LI, 0.0f));
    runoff[i] = water.Vars().Runoff;
    EXPECT_NEAR(water.Vars().Balance, 0.0f, 1e-9f) << i;
    if (i == 0) {
      // On the flat paddock the excess ponds above the bare-surface store instead of running off.
      EXPECT_GT(water.Vars().m_surface, p.m_surface_bare);
    }
  }
  EXPECT_EQ(runoff[0], 0.0f);
  EXPECT_GT(runoff[1], 0.005f);
  EXPECT_GT(runoff[2], 0.0f);
  // Full canopy cover still lets some water run off, but less than on bare ground.
  EXPECT_LT(runoff[2], runoff[1]);
}

TEST(WaterRunoff, SaturationExcessOfTheTopLayerRunsOff) {
  // A saturated profile cannot take rain in: it ponds and runs off on the same day.
  TEvwater water(kHeavy);
  water.Init();
  // Saturated profile: the top layer has no room, so the rain's excess must leave as runoff.
  SetProfile(water, 3, 1.0f);
  RunDay(water, 36526, RainyDay(30.0f, 10, 1), BareSoil());
  EXPECT_GT(water.Vars().Runoff, 0.001f);
  EXPECT_NEAR(water.Vars().Balance, 0.0f, 1e-9f);
}

// ---- Canopy, litter and evaporation --------------------------------------------------------

TEST(WaterCanopy, CanopyWaterDoesNotOutlastTheDay) {
  // Rain in the first hour wets the canopy, which dries by evaporation and drip; rain in the
  // last hour leaves water on the canopy that is released at the end of the day.
  for (const int first_hour : {1, 24}) {
    TEvwater water(kLight);  // several steps an hour, so the canopy intercepts within the hour
    water.Init();
    // 5 mm of rain in hour 1 or in hour 24, on a sward intercepting 90 % of the light.
    RunDay(water, 36526, RainyDay(5.0f, first_hour, 1, 4.0f), Sward(0.9f, 0.05f));
    // The canopy store is empty at the end of the day in both cases.
    EXPECT_EQ(water.Vars().m_LAI, 0.0f) << first_hour;
    // The litter store keeps water past the end of the day.
    EXPECT_GT(water.Vars().m_litter, 0.0f) << first_hour;
    EXPECT_NEAR(water.Vars().Balance, 0.0f, 1e-9f);
    if (first_hour == 1) {
      // Only rain early in the day leaves time for the canopy to evaporate.
      EXPECT_GT(water.Vars().Evap_canopy, 0.0f);
    }
  }
}

TEST(WaterEvaporation, StopsWhileWaterReachesTheSurface) {
  TEvwater water(kMedium);
  water.Init();
  // Rain in every hour keeps water reaching the surface all day, so nothing evaporates.
  RunDay(water, 36526, RainyDay(12.0f, 1, 24, 6.0f), Sward(0.5f, 0.0f));
  EXPECT_EQ(water.Vars().Evap, 0.0f);
  RunDay(water, 36527, DryDay(6.0f), Sward(0.5f, 0.05f));
  // The next dry day evaporates again.
  EXPECT_GT(water.Vars().Evap, 0.0f);
}

TEST(WaterEvaporation, LitterOfTheHalfMassHalvesTheDemandOnTheSoil) {
  float evap[2] = {};
  for (int i = 0; i < 2; ++i) {
    TEvwater water(kMedium);
    water.Init();
    SetProfile(water, 2, 1.0f);
    // Wlitter_evap_h is the litter mass that halves the soil's demand. The second run uses exactly
    // that mass.
    const float W_litter = i == 0 ? 0.0f : water.Params().Wlitter_evap_h;
    // With no interception, the whole 3 mm of demand reaches the litter and soil.
    RunDay(water, 36526, DryDay(3.0f), Sward(0.0f, W_litter));
    evap[i] = water.Vars().Evap_soil;
  }
  EXPECT_NEAR(evap[0], 0.003f, 1e-6f);  // a wet bare soil meets the whole demand
  // exp(-0.69) is about 0.502, close to one half.
  EXPECT_NEAR(evap[1] / evap[0], std::exp(-0.69f), 1e-4f);
}

TEST(WaterEvaporation, DemandAndUptakeSpreadOverTheDaylightSteps) {
  // A daylight fraction that is not a whole number of steps still gives the whole day's
  // potential evaporation and removes every millimetre the plants report.
  TEvwater water(kMedium);
  water.Init();
  SetProfile(water, 2, 1.0f);
  TWaterPlantInfo plant = Sward(0.0f, 0.0f);
  // Six layers at 0.5 mm each make 3 mm of uptake, all below the layers that evaporate.
  for (int L = 8; L <= 13; ++L) plant.TranspL[L] = 0.0005f;  // below the evaporating layers
  // A daylight fraction of 0.55 does not split into whole hourly steps, yet the whole day's 3 mm
  // of demand must still be met.
  RunDay(water, 36526, DryDay(3.0f, 0.55f), plant);
  EXPECT_NEAR(water.Vars().Transp, 0.003f, 1e-7f);
  EXPECT_NEAR(water.Vars().Evap_soil, 0.003f, 1e-7f);
}

TEST(WaterEvaporation, NoLayerDriesBelowAirDry) {
  TEvwater water(kLight);
  water.Init();
  // Band 1 at position 0.05: 5 % of the way from air-dry towards wilting point.
  SetProfile(water, 1, 0.05f);  // just above air-dry
  TWaterPlantInfo plant = Sward(0.3f, 0.0f);
  // 2 mm a day from each of eight layers, plus 12 mm of evaporation, asks for more than the soil
  // holds above air-dry.
  for (int L = 1; L <= 8; ++L) plant.TranspL[L] = 0.002f;  // more than the soil holds
  for (int d = 0; d < 10; ++d) {
    RunDay(water, 36526 + d, DryDay(12.0f), plant);
    EXPECT_NEAR(water.Vars().Balance, 0.0f, 1e-9f);
    for (int L = 1; L <= 22; ++L) ASSERT_GE(water.Vars().th[L], water.Params().th_ad[L] - 1e-7f) << L;
  }
}

// ---- Solutes -------------------------------------------------------------------------------

TWaterNuVars Nitrogen(int layers) {
  TWaterNuVars nu;
  for (int pc = 1; pc <= 2; ++pc) {
    for (int L = 1; L <= layers; ++L) {
      const float scale = static_cast<float>(pc) * std::exp(-0.2f * static_cast<float>(L));
      nu.Nu_W[pc][csNO3][L] = 0.002f * scale;
      nu.Nu_W_soln[pc][csNO3][L] = 0.002f * scale;
      nu.Nu_W[pc][csNH4][L] = 0.001f * scale;
      nu.Nu_W_soln[pc][csNH4][L] = 0.0002f * scale;
    }
  }
  return nu;
}

// Total of one species in one patch over layers 1 to layers.
float LayerSum(const TWaterNuVars& nu, int pc, TChemSpecies cs, int layers) {
  float sum = 0.0f;
  for (int L = 1; L <= layers; ++L) sum += nu.Nu_W[pc][cs][L];
  return sum;
}

TEST(WaterSolutes, WhatLeavesTheLayersIsLeachedOrRunOff) {
  TEvwater water(kHeavy);
  TWaterParams p = water.Params();
  // The slope makes the storm below run off as well as drain.
  p.inclination = 0.05f;
  water.SetParams(p);
  water.Init();
  // Band 3 at position 0.6: every layer above field capacity.
  SetProfile(water, 3, 0.6f);
  const int N = water.SoilParams().NoSoilLayers;
  const TWaterNuVars before = Nitrogen(N);
  water.SetToday(36526);
  water.SetEnv(RainyDay(80.0f, 12, 2));
  water.SetPlantInfo(Sward(0.5f, 0.03f));
  water.SetNuVars(before);
  water.RunOneDay();
  const TWaterNuVars after = water.GetNuVars();
  ASSERT_GT(water.Vars().Runoff, 0.0f);
  ASSERT_GT(water.Vars().Drainage, 0.0f);
  for (int pc = 1; pc <= 2; ++pc) {
    for (const TChemSpecies cs : {csNO3, csNH4}) {
      SCOPED_TRACE("patch " + std::to_string(pc) + " species " + std::to_string(cs));
      // What the layers lost must equal what was leached plus what ran off, to a relative 1e-5.
      const float lost = LayerSum(before, pc, cs, N) - LayerSum(after, pc, cs, N);
      EXPECT_GT(after.Nu_leach[pc][cs], 0.0f);
      EXPECT_GT(after.Nu_runoff[pc][cs], 0.0f);
      EXPECT_NEAR(lost, after.Nu_leach[pc][cs] + after.Nu_runoff[pc][cs],
                  1e-5f * LayerSum(before, pc, cs, N));
      // Only dissolved N moves: the adsorbed part of every layer stays put.
      for (int L = 1; L <= N; ++L)
        EXPECT_NEAR(after.Nu_W[pc][cs][L] - after.Nu_W_soln[pc][cs][L],
                    before.Nu_W[pc][cs][L] - before.Nu_W_soln[pc][cs][L], 1e-9f);
    }
  }
  // The runoff fraction stays within (0, 1].
  EXPECT_GT(after.Nu_runoff_frac, 0.0f);
  EXPECT_LE(after.Nu_runoff_frac, 1.0f);
}

TEST(WaterSolutes, WithoutPatchesOnlyTheBackgroundSoilMoves) {
  TEvwater water(kLight);
  TVDOptions options = water.VDOptions();
  options.IncludePatches = false;
  // SetVDOptions comes before Init, so the run has no patches.
  water.SetVDOptions(options);
  water.Init();
  SetProfile(water, 3, 0.5f);
  const TWaterNuVars before = Nitrogen(22);
  water.SetToday(36526);
  water.SetEnv(RainyDay(40.0f, 3, 4));
  water.SetPlantInfo(BareSoil());
  water.SetNuVars(before);
  water.RunOneDay();
  const TWaterNuVars after = water.GetNuVars();
  // Patch 1 moves, so it stands for the background soil.
  EXPECT_NE(after.Nu_W[1][csNO3][1], before.Nu_W[1][csNO3][1]);
  // Patch 2's layers are untouched, and nothing is leached from it.
  EXPECT_EQ(after.Nu_W[2][csNO3], before.Nu_W[2][csNO3]);
  EXPECT_EQ(after.Nu_leach[2][csNO3], 0.0f);
}

TEST(WaterSolutes, DispersionDecidesWhichWaterCarriesNitrate) {
  // A profile at field capacity wetted by rain: with no dispersion only water above field
  // capacity carries nitrate, and at the start of the day there was none.
  float moved[2] = {};
  // The first run has no dispersion; the second has a coefficient of 0.5.
  const float disp[2] = {0.0f, 0.5f};
  for (int i = 0; i < 2; ++i) {
    TEvwater water(kMedium);
    TWaterParams p = water.Params();
    p.disp_coeff = disp[i];
    water.SetParams(p);
    water.Init();
    // Position 0.99 of band 2 puts the start of the day just below field capacity.
    SetProfile(water, 2, 0.99f);  // just below field capacity
    const TWaterNuVars before = Nitrogen(22);
    water.SetToday(36526);
    water.SetEnv(RainyDay(60.0f, 3, 3));
    water.SetPlantInfo(BareSoil());
    water.SetNuVars(before);
    water.RunOneDay();
    const TWaterNuVars after = water.GetNuVars();
    // Nitrate lost from the top layer of patch 1 over the day.
    moved[i] = before.Nu_W[1][csNO3][1] - after.Nu_W[1][csNO3][1];
  }
  EXPECT_EQ(moved[0], 0.0f);
  // Only with dispersion does water at or below field capacity carry nitrate.
  EXPECT_GT(moved[1], 0.0f);
}

// ---- Copies --------------------------------------------------------------------------------

TEST(WaterAssign, CopyContinuesExactlyAsTheOriginal) {
  TEvwater original(kDuplex);
  original.Init();
  // Five wet days give the original a state that differs from a fresh start.
  for (int d = 0; d < 5; ++d) RunDay(original, 36526 + d, RainyDay(40.0f, 4, 3), Sward(0.7f, 0.05f));
  TEvwater copy(kLight);
  // Assign copies the soil type as well as the state, since the copy was built as the light soil.
  copy.Assign(&original);
  for (int d = 5; d < 30; ++d) {
    // Both objects get the same inputs: 25 mm on every third day and 5 mm of demand on the rest.
    const TWater_Env env = d % 3 == 0 ? RainyDay(25.0f, 8, 2) : DryDay(5.0f);
    RunDay(original, 36526 + d, env, Sward(0.7f, 0.05f));
    RunDay(copy, 36526 + d, env, Sward(0.7f, 0.05f));
  }
  EXPECT_EQ(copy.WaterType(), kDuplex);
  // The comparisons are exact, so the copy must track the original bit for bit.
  EXPECT_EQ(copy.Vars().th, original.Vars().th);
  EXPECT_EQ(copy.Vars().Balance, original.Vars().Balance);
  EXPECT_EQ(copy.Vars().m_litter, original.Vars().m_litter);
}

}  // namespace
}  // namespace veldra
