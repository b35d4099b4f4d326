// Whole-system runs of a paddock with its soil components on: perennial ryegrass and white
// clover over a layered soil with its water balance and its organic matter and mineral
// nitrogen, stepped by the driver over the Dalby record or by the paddock kit over records a
// test shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PaddockTestKit.hpp"
#include "climate/SiloFile.hpp"
#include "model/EvDates.hpp"
#include "model/EvSim.hpp"

namespace veldra {
namespace {

using testing::PaddockRun;

const std::string kDalby = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000_silo.txt";

constexpr int kRyegrass = 7, kWhiteClover = 11;
constexpr int kMediumSoil = 2;  // "*Medium"
constexpr int kMediumOM = 2;    // "*Medium OM"

std::string Day(TDateTime d) {
  const TDecodedDate x = DecodeDate(d);
  return std::to_string(x.day) + "/" + std::to_string(x.month) + "/" + std::to_string(x.year);
}

// Puts a built-in soil water set and nutrient preset under a paddock; the copies bring their
// own options, so the paddock's are applied again.
void SetSoil(TEvPaddock& pdk, int waterType, int nutrientType) {
  const TVDOptions options = pdk.VDOptions();
  const TEvwater water(waterType);
  pdk.Water().Assign(&water);
  const TEvnutrient nutrient(nutrientType);
  pdk.Nutrient().Assign(&nutrient);
  pdk.SetVDOptions(options);
}

// Ryegrass and clover on a built-in soil, both soil components on, over a record the test
// shapes (the synthetic seasonal record unless it changes it).
struct SoilPaddock : PaddockRun {
  SoilPaddock(TDateTime firstDay, TDateTime lastDay, int waterType = kMediumSoil,
              int nutrientType = kMediumOM)
      : PaddockRun(firstDay, lastDay) {
    Species(1, kRyegrass);
    Species(2, kWhiteClover);
    Options(true, true);
    SetSoil(*pdk, waterType, nutrientType);
  }
  explicit SoilPaddock(std::unique_ptr<TClimate> loaded) : PaddockRun(std::move(loaded)) {
    Species(1, kRyegrass);
    Species(2, kWhiteClover);
    Options(true, true);
    SetSoil(*pdk, kMediumSoil, kMediumOM);
  }
  // Rain (mm) of one day; the record's hourly rain is derived again.
  void SetRain(TDateTime d, float mm) {
    Climate().SetToday(d);
    Climate().SetRain(mm);
    Climate().Init();
  }
  void RunTo(TDateTime lastDay) {
    while (next <= lastDay) Day();
  }
};

std::unique_ptr<TClimate> Dalby() {
  auto climate = std::make_unique<TClimate>();
  EXPECT_NE(ReadSILOFile(*climate, kDalby), kSiloFailed) << kDalby;
  return climate;
}

// ---- A farm of one paddock under the driver --------------------------------------------------

enum class TCutting { None, Removed, Returned };

// One paddock of ryegrass and white clover on a built-in soil with the "*Medium OM" nutrient
// set, every soil component on, stepped by the driver through the Dalby record (1984-2000) or
// a synthetic one. Cutting: monthly to the default residual, the cuttings removed or returned
// as litter, or never (cut by date with no dates).
struct SoilFarm {
  explicit SoilFarm(int waterType, TCutting cutting = TCutting::Removed) {
    for (int k = 2; k <= kMaxPaddocks; ++k) sim->SetImplementPaddock(k, false);
    sim->SetManOption(0);
    TSP_CutParams c = sim->SP_CutParams();
    c.SP_CutOption = cutting == TCutting::None ? 1 : 0;
    c.SP_Return2Litter = cutting == TCutting::Returned;
    sim->SetSP_CutParams(c);
    TEvPaddock& p = Pdk();
    const TEvPlant ryegrass(kRyegrass, 0), clover(kWhiteClover, 0);
    p.Plant(1).Assign(&ryegrass);
    p.Plant(2).Assign(&clover);
    p.SetImplement_ps(true, 2);
    SetSoil(p, waterType, kMediumOM);
    sim->SetVDOptions(TVDOptions{});
  }
  bool LoadDalby() {
    if (ReadSILOFile(sim->Climate(), kDalby) == kSiloFailed) return false;
    sim->SetDates({sim->Climate().Dates().dt_start, sim->Climate().Dates().dt_end});
    return true;
  }
  void LoadSeasonal(TDateTime first, TDateTime last) {
    testing::FillSeasonalClimate(sim->Climate(), first, last);
    sim->SetDates({first, last});
  }
  // Irrigation strategy 1 on its defaults: 50 mm when the rainfall deficit passes 25 mm,
  // November to April.
  void Irrigate() {
    TIrrigParams i = sim->Irrigation(1).Params();
    i.Implement = true;
    sim->Irrigation(1).SetParams(i);
  }
  // Fertiliser strategy 1 applies the amounts (kg N/m2) on 1 September.
  void FertiliseOnFirstSeptember(float NO3, float NH4) {
    TFertParams f = sim->Fertilizer(1).Params();
    f.Implement = true;
    f.FertOption = 5;
    f.App_dy = 1;
    f.App_mn = 9;
    f.Amount = TCSArrayS{NO3, NH4, 0.0f, 0.0f, 0.0f};
    sim->Fertilizer(1).SetParams(f);
  }
  // Runs the record, calling check after every day.
  void Run(const std::function<void(TDateTime)>& check) {
    const TDateTime first = sim->Dates().dt_start, last = sim->Dates().dt_end;
    sim->SetToday(first);
    sim->Init();
    for (TDateTime d = first; d <= last; d += 1.0) {
      sim->SetToday(d);
      sim->RunOneDay();
      check(d);
    }
  }
  TEvPaddock& Pdk() { return sim->Paddock(1); }

  std::unique_ptr<TEvsim> sim = std::make_unique<TEvsim>(kModelMilvane);
};

// ---- Soil water, roots and uptake ------------------------------------------------------------

struct TWaterRunTotals {
  double irrig = 0.0, transpPlants = 0.0, transpSoil = 0.0, growth = 0.0, glfWater = 0.0;
  int days = 0, stressedDays = 0;
};

// Every day of a growing pasture: the water books close, no layer leaves air-dry to
// saturation, the soil gives up what the plants drew (never more), and the paddock's water
// summary describes the soil it stands on.
::testing::AssertionResult WaterDaySound(const TEvPaddock& p, TWaterRunTotals& t) {
  const TEvwater& w = p.Water();
  const TWaterVars& wv = w.Vars();
  const TWaterParams& wp = w.Params();
  const TPaddockVars& v = p.Vars();
  if (!(std::fabs(wv.Balance) <= 1e-9f))
    return ::testing::AssertionFailure() << "water balance " << wv.Balance;
  for (int L = 1; L <= p.NoSoilLayers(); ++L)
    if (!(wv.th[L] >= wp.th_ad[L] - 1e-6f && wv.th[L] <= wp.th_sat[L] + 1e-6f))
      return ::testing::AssertionFailure() << "layer " << L << " at " << wv.th[L];
  float drawn = 0.0f;
  for (int L = 1; L <= p.NoSoilLayers(); ++L) drawn += v.TranspL[L];
  if (!(std::fabs(drawn - v.Transp) <= 1e-9f))
    return ::testing::AssertionFailure() << "TranspL does not sum to Transp";
  if (!(wv.Transp <= v.Transp + 1e-9f))
    return ::testing::AssertionFailure()
           << "the soil gave " << wv.Transp << " m, the plants drew " << v.Transp;
  if (v.WaterProfile != wv.TotalSoilWater || v.WaterTopLayer != wv.th[1] ||
      v.WaterRootZone != w.fnWater2Depth(v.RootDepth) || !(v.WaterRootZone < v.WaterProfile))
    return ::testing::AssertionFailure() << "water summary";
  const float depth = std::max(p.Plant(1).Vars().Wr_depth, p.Plant(2).Vars().Wr_depth);
  if (v.RootDepth != depth || !(v.RootDepth_zh > 0.0f && v.RootDepth_zh < v.RootDepth))
    return ::testing::AssertionFailure() << "root depth " << v.RootDepth << ", half-way " << v.RootDepth_zh;
  t.irrig += wv.Irrig;
  t.transpPlants += v.Transp;
  t.transpSoil += wv.Transp;
  t.growth += v.dWgross[0];
  t.glfWater += v.GLF_water[0];
  t.stressedDays += v.GLF_water[0] < 0.5f ? 1 : 0;
  ++t.days;
  return ::testing::AssertionSuccess();
}

class DalbySoil : public ::testing::TestWithParam<int> {};

TEST_P(DalbySoil, WaterBooksCloseEveryDayUnderAGrowingPastureWithAndWithoutIrrigation) {
  TWaterRunTotals totals[2];
  for (bool irrigated : {false, true}) {
    SCOPED_TRACE(irrigated ? "irrigated" : "dryland");
    SoilFarm farm(GetParam());
    ASSERT_TRUE(farm.LoadDalby());
    if (irrigated) farm.Irrigate();
    TWaterRunTotals& t = totals[irrigated];
    bool failed = false;
    farm.Run([&](TDateTime d) {
      if (failed) return;
      const auto sound = WaterDaySound(farm.Pdk(), t);
      if (!sound) {
        ADD_FAILURE() << sound.message() << " on " << Day(d);
        failed = true;
      }
    });
    EXPECT_EQ(t.days, 6210);
    EXPECT_EQ(t.irrig > 0.0, irrigated);
    // What the plants drew came out of the soil (a layer pushed to air-dry by evaporation in
    // the same hour gives less).
    EXPECT_GT(t.transpSoil, 0.999 * t.transpPlants);
    EXPECT_GT(t.growth, 0.0);
  }
  // A semi-arid record: the dryland pasture is often short of water; irrigation relieves it
  // and the pasture grows more.
  EXPECT_GT(totals[0].stressedDays, 365);
  EXPECT_GT(totals[1].glfWater / totals[1].days, totals[0].glfWater / totals[0].days + 0.1);
  EXPECT_GT(totals[1].growth, 1.3 * totals[0].growth);
  EXPECT_GT(totals[1].transpSoil, 1.3 * totals[0].transpSoil);
}

INSTANTIATE_TEST_SUITE_P(EveryNamedSoil, DalbySoil, ::testing::Values(0, 1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& soil) {
                           return "Type" + std::to_string(soil.param);
                         });

// A record with a dry spring: no rain in September and October, then 40 mm on 1 November.
struct DrySpring : SoilPaddock {
  DrySpring() : SoilPaddock(EncodeDate(2001, 1, 1), EncodeDate(2001, 12, 31)) {
    for (TDateTime d = spellStart; d < rain; d += 1.0) SetRain(d, 0.0f);
    SetRain(rain, 40.0f);
  }
  const TDateTime spellStart = EncodeDate(2001, 9, 1);
  const TDateTime rain = EncodeDate(2001, 11, 1);
};

TEST(PaddockWater, ADrySpellLowersGLFwaterAndGrowthAndRainRestoresThem) {
  SoilPaddock usual(EncodeDate(2001, 1, 1), EncodeDate(2001, 12, 31));
  DrySpring dry;
  usual.Start();
  dry.Start();
  struct TState {
    float glf, growth, rootZone;
  };
  auto state = [](const SoilPaddock& r) {
    const TPaddockVars& v = r.pdk->Vars();
    return TState{v.GLF_water[0], v.dWgross[0], v.WaterRootZone};
  };
  TState before{}, spellEnd{}, usualSpellEnd{}, weekAfter{}, usualWeekAfter{};
  float weekAfterGLF = 0.0f;
  for (TDateTime d = usual.first; d <= EncodeDate(2001, 11, 8); d += 1.0) {
    usual.Day();
    dry.Day();
    if (d < dry.spellStart) {
      ASSERT_EQ(state(dry).growth, state(usual).growth) << "the records differ only from the spell on";
      before = state(dry);
    }
    if (d == dry.rain - 1.0) {
      spellEnd = state(dry);
      usualSpellEnd = state(usual);
    }
    if (d > dry.rain) weekAfterGLF += state(dry).glf / 7.0f;
  }
  weekAfter = state(dry);
  usualWeekAfter = state(usual);
  // Two months without rain: the root zone dries, the plants meet little of their demand and
  // shoot growth all but stops while the usual record keeps growing.
  EXPECT_LT(spellEnd.rootZone, 0.8f * before.rootZone);
  EXPECT_LT(spellEnd.glf, 0.3f);
  EXPECT_GT(usualSpellEnd.glf, 0.9f);
  EXPECT_LT(spellEnd.growth, 0.05f * usualSpellEnd.growth);
  // From the day after the rain the demand is met again, and growth picks up.
  EXPECT_GT(weekAfterGLF, 0.9f);
  EXPECT_GT(weekAfter.glf, usualWeekAfter.glf);
  EXPECT_GT(weekAfter.rootZone, spellEnd.rootZone);
  EXPECT_GT(weekAfter.growth, 0.25f * usualWeekAfter.growth);
  EXPECT_GT(weekAfter.growth, 20.0f * spellEnd.growth);
}

// On a dry day with no evaporative demand the only water to leave a layer that neither drains
// nor receives is what the plants drew from it.
TEST(PaddockWater, TheSoilGivesUpFromEachLayerWhatThePlantsDrewThere) {
  DrySpring r;
  r.Start();
  r.RunTo(EncodeDate(2001, 9, 14));
  r.Morning();
  TWater_Env env = r.pdk->Water().Env();
  env.PotEvap = 0.0f;
  r.pdk->Water().SetEnv(env);
  const TWaterVars before = r.pdk->Water().Vars();
  r.Evening();
  const TWaterVars& after = r.pdk->Water().Vars();
  const TWaterParams& wp = r.pdk->Water().Params();
  const TSoilParams& sp = r.pdk->Water().SoilParams();
  const TPaddockVars& v = r.pdk->Vars();
  const int rootLayers = r.pdk->Plant(1).Lmx_Wr();
  ASSERT_EQ(rootLayers, r.pdk->Plant(2).Lmx_Wr());
  int checked = 0;
  for (int L = 1; L <= r.pdk->NoSoilLayers(); ++L) {
    const bool still = before.th[L] <= wp.th_fc[L] && (L == 1 || before.th[L - 1] <= wp.th_fc[L - 1]);
    if (!still) continue;
    ++checked;
    const float drawn = L <= rootLayers ? v.TranspL[L] : 0.0f;
    if (L <= rootLayers) {
      EXPECT_GT(drawn, 0.0f) << L;
    }
    EXPECT_NEAR((before.th[L] - after.th[L]) * sp.dz[L], drawn, 2e-9f) << "layer " << L;
  }
  EXPECT_GE(checked, rootLayers + 1);
  EXPECT_NEAR(after.Transp, v.Transp, 1e-9f);
  EXPECT_EQ(after.Evap, 0.0f);
}

TEST(PaddockWater, ASaturatedProfileDrainsTowardsFieldCapacity) {
  SoilPaddock r(EncodeDate(2001, 6, 1), EncodeDate(2001, 7, 30));
  for (TDateTime d = r.first; d <= r.last; d += 1.0) r.SetRain(d, 0.0f);
  TWaterVars_IC saturated;
  saturated.th_sf_coeff.fill(3);
  saturated.th_sf.fill(1.0f);
  r.pdk->Water().SetVars_IC(saturated);
  r.pdk->Water().SetResetICs(1);
  r.Start();
  const TEvwater& w = r.pdk->Water();
  const TWaterParams& wp = w.Params();
  const int N = r.pdk->NoSoilLayers();
  const float rootDepth = r.pdk->Vars().RootDepth;
  auto excess = [&](int L) { return (w.Vars().th[L] - wp.th_fc[L]) / (wp.th_sat[L] - wp.th_fc[L]); };
  for (int L = 1; L <= N; ++L) ASSERT_FLOAT_EQ(excess(L), 1.0f) << L;
  float drainage = 1.0f;
  while (r.next <= r.last) {
    const TWaterVars before = w.Vars();
    // No evaporation: below the roots the water has nowhere to go but down.
    r.Morning();
    TWater_Env env = w.Env();
    env.PotEvap = 0.0f;
    r.pdk->Water().SetEnv(env);
    r.Evening();
    const TWaterVars& v = w.Vars();
    ASSERT_LE(std::fabs(v.Balance), 1e-9f);
    ASSERT_GT(v.Drainage, 0.0f);
    ASSERT_LE(v.Drainage, drainage) << "drainage slows as the profile empties";
    drainage = v.Drainage;
    EXPECT_EQ(v.Runoff, 0.0f);
    for (int L = 1; L <= N; ++L) {
      if (w.SoilParams().zt[L] < rootDepth) continue;
      // Below the roots a layer only drains, and not past field capacity.
      ASSERT_LE(v.th[L], before.th[L]) << L;
      ASSERT_GE(v.th[L], wp.th_fc[L] - 1e-7f) << L;
    }
  }
  for (int L = 1; L <= N; ++L) {
    if (w.SoilParams().zt[L] < rootDepth) {
      EXPECT_LT(excess(L), 0.0f) << "the roots drew layer " << L << " below field capacity";
    } else {
      EXPECT_LT(excess(L), 0.5f) << L;
    }
  }
}

TEST(PaddockWater, AStormRunsOffAnInclinedPaddockAndPondsOnAFlatOne) {
  const TDateTime storm = EncodeDate(2001, 3, 15);
  double runoff[2] = {}, runoffN[2] = {}, stormRunoff[2] = {}, ponded[2] = {};
  for (int flat : {0, 1}) {
    SoilPaddock r(EncodeDate(2001, 1, 1), EncodeDate(2001, 3, 31));
    r.SetRain(storm, 100.0f);  // 100 mm in 6 hours on a soil that takes in 1.4 mm an hour
    TPaddockParams q = r.pdk->Params();
    q.inclination = flat ? 0.0f : 0.1f;
    r.pdk->SetParams(q);
    r.Start();
    while (r.next <= r.last) {
      const TDateTime d = r.next;
      r.Day();
      const TWaterVars& w = r.pdk->Water().Vars();
      const TNuVars& n = r.pdk->Nutrient().Vars();
      ASSERT_LE(std::fabs(w.Balance), 1e-9f) << Day(d);
      runoff[flat] += w.Runoff;
      runoffN[flat] += n.WInorg_runoff[0][csNO3] + n.WInorg_runoff[0][csNH4];
      if (d == storm) {
        stormRunoff[flat] = w.Runoff;
        ponded[flat] = w.m_surface;
      }
    }
  }
  // The ordinary 8 mm rains soak in; the storm runs off the slope, carrying nitrogen with it.
  EXPECT_GT(stormRunoff[0], 0.05);
  EXPECT_EQ(runoff[0], stormRunoff[0]);
  EXPECT_GT(runoffN[0], 0.0);
  // The same storm on the flat stays on the surface until it soaks in.
  EXPECT_EQ(runoff[1], 0.0);
  EXPECT_EQ(runoffN[1], 0.0);
  EXPECT_GT(ponded[1], 0.5 * stormRunoff[0]);
}

// The dissolved nitrate and ammonium the soil water carries: per patch class and species,
// what the layers held when the water took them over (the morning's amounts less the plants'
// uptake) less what they hold after its day is what left the profile by leaching or in runoff.
TEST(PaddockSolutes, WhatLeavesTheLayersIsLeachedOrRunOff) {
  SoilPaddock r(Dalby());
  r.Start();
  auto solutes = std::make_unique<TNuVars>();
  double leached = 0.0, ranOff = 0.0;
  while (r.next <= r.last) {
    const TDateTime d = r.next;
    r.Morning();
    // Summer irrigation heavier than the soil takes in: water drains and runs off.
    const TDecodedDate x = DecodeDate(d);
    if ((x.month >= 11 || x.month <= 3) && x.day % 5 == 0) r.pdk->ApplyIrrig(9, 12, 40.0f);
    *solutes = r.pdk->Nutrient().Vars();
    r.Evening();
    const TWaterNuVars& moved = r.pdk->Water().GetNuVars();
    for (int b = 1; b <= 2; ++b)
      for (int cs : {csNO3, csNH4}) {
        double held = 0.0, now = 0.0;
        for (int L = 1; L <= r.pdk->NoSoilLayers(); ++L) {
          held += solutes->WInorg[b][cs][L];
          for (int ps : {1, 2}) held -= r.pdk->Plant(ps).Vars().Nu_up[b][cs][L];
          now += moved.Nu_W[b][cs][L];
        }
        const double lost = static_cast<double>(moved.Nu_leach[b][cs]) + moved.Nu_runoff[b][cs];
        // The layers' float amounts round at about 1e-10 kg/m2 each.
        ASSERT_NEAR(held - now, lost, 2e-9) << "class " << b << ", species " << cs << " on " << Day(d);
        if (b == 1) {
          leached += moved.Nu_leach[b][cs];
          ranOff += moved.Nu_runoff[b][cs];
        }
      }
    // The nutrient component took back what moved and booked what left (its books close to
    // a fraction of one float step of a topsoil organic N pool, 7e-9 kg/m2).
    ASSERT_LE(std::fabs(r.pdk->Nutrient().Vars().Balance[elN]), 1e-8f) << Day(d);
  }
  EXPECT_GT(leached, 1e-4);
  EXPECT_GT(ranOff, 1e-5);
}

// ---- Soil organic matter and mineral nitrogen -------------------------------------------------

// One species alone on a soil with no mineral nitrogen and no organic matter to release any,
// from August on given 50 kg N/ha of nitrate a week or nothing. Its nitrogen supply is looked
// at over September and October.
struct TNitrogenSupply {
  double fixed = 0.0, acquired = 0.0, growth = 0.0, glfN = 0.0;
  float minFixedShare = 1.0f, maxFixedShare = 0.0f;
  int days = 0;
};

TNitrogenSupply GrowOnBareNitrogen(int species, bool fertilised) {
  PaddockRun r(EncodeDate(2001, 1, 1), EncodeDate(2001, 10, 31));
  r.Species(1, species);
  r.Options(true, true);
  SetSoil(*r.pdk, kMediumSoil, 0);  // "System": no fast or slow organic matter
  TNuParams q = r.pdk->Nutrient().Params();
  q.Nu_top[csNH4] = 0.0f;
  q.Nu_b[csNO3] = 0.0f;
  q.WLitter_0 = 0.0f;
  q.WDung_0 = 0.0f;
  r.pdk->Nutrient().SetParams(q);
  r.Start();
  TNitrogenSupply s;
  while (r.next <= r.last) {
    const TDateTime d = r.next;
    r.Morning();
    if (fertilised && d >= EncodeDate(2001, 8, 1) && DecodeDate(d).day % 7 == 1) {
      TCSArrayS fert{};
      fert[csNO3] = 0.005f;
      r.pdk->Nutrient().ApplyFert(fert);
    }
    r.Evening();
    if (d < EncodeDate(2001, 9, 1)) continue;
    const TEvPlant& p = r.pdk->Plant(1);
    const float acquired = p.Nu_avail()[elN];  // uptake, remobilisation and fixation
    s.fixed += p.Vars().Nfix;
    s.acquired += acquired;
    s.growth += p.Vars().dWsh[elC];
    s.glfN += p.Vars().GLF_Nu[elN];
    ++s.days;
    if (acquired > 0.0f) {
      s.minFixedShare = std::min(s.minFixedShare, p.Vars().Nfix / acquired);
      s.maxFixedShare = std::max(s.maxFixedShare, p.Vars().Nfix / acquired);
    }
  }
  s.glfN /= s.days;
  return s;
}

TEST(PaddockNitrogen, ALegumeFixesWhenMineralNitrogenIsShortAndAGrassDoesNot) {
  const TNitrogenSupply grassShort = GrowOnBareNitrogen(kRyegrass, false);
  const TNitrogenSupply grassFed = GrowOnBareNitrogen(kRyegrass, true);
  const TNitrogenSupply cloverShort = GrowOnBareNitrogen(kWhiteClover, false);
  const TNitrogenSupply cloverFed = GrowOnBareNitrogen(kWhiteClover, true);
  const float al_Nfix = TEvPlant(kWhiteClover, 0).Params().al_Nfix;
  ASSERT_GT(al_Nfix, 0.0f);

  // A grass never fixes: short of mineral N it grows N-limited, fed it grows unlimited.
  EXPECT_EQ(grassShort.fixed, 0.0);
  EXPECT_EQ(grassFed.fixed, 0.0);
  EXPECT_LT(grassShort.glfN, 0.5);
  EXPECT_GT(grassFed.glfN, 0.99);
  EXPECT_GT(grassFed.growth, 5.0 * grassShort.growth);

  // A legume fed mineral N fixes only its minimum share of the demand; short of it, fixation
  // makes up what the soil does not supply, and the legume grows as well as when fed.
  EXPECT_NEAR(cloverFed.minFixedShare, al_Nfix, 1e-4f);
  EXPECT_NEAR(cloverFed.maxFixedShare, al_Nfix, 1e-4f);
  EXPECT_GT(cloverShort.minFixedShare, 3.0f * al_Nfix);
  EXPECT_GT(cloverShort.fixed, 3.0 * cloverFed.fixed);
  EXPECT_GT(cloverShort.growth, 0.8 * cloverFed.growth);
}

// No organic or mineral amount of the soil, and no plant pool, is ever negative.
::testing::AssertionResult AmountsNonNegative(const TEvPaddock& p) {
  const TNuVars& n = p.Nutrient().Vars();
  const int N = p.NoSoilLayers();
  for (int el : {elC, elN}) {
    if (!(n.WLitter[el] >= 0.0f && n.WDung[el] >= 0.0f))
      return ::testing::AssertionFailure() << "litter or dung";
    for (int pool = 0; pool < kNoOMPools; ++pool)
      for (int L = 1; L <= N; ++L)
        if (!(n.WOrg[pool][el][L] >= 0.0f))
          return ::testing::AssertionFailure() << "pool " << pool << " element " << el << " layer " << L;
    for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
      const TPlantVars& v = p.Plant(ps).Vars();
      if (p.ActivePlant(ps) && !(v.Wshoot[el] >= 0.0f && v.Wroot[el] >= 0.0f))
        return ::testing::AssertionFailure() << "plant " << ps;
    }
  }
  for (int b = 0; b < kNoPatchClasses; ++b)
    for (int cs : {csNO3, csNH4})
      for (int L = 1; L <= N; ++L)
        if (!(n.WInorg[b][cs][L] >= 0.0f))
          return ::testing::AssertionFailure()
                 << "mineral class " << b << " species " << cs << " layer " << L;
  return ::testing::AssertionSuccess();
}

struct TRegime {
  const char* name;
  TCutting cutting;
  bool fire;     // every year on 1 March
  int crop = 0;  // a crop of this type sown each year on its date instead of the pasture
};

class DalbyBooks : public ::testing::TestWithParam<TRegime> {};

// The paddock's carbon and nitrogen books close on every 31 December. The balance is kept in
// double; what remains is the rounding of the plants' float pools (about 1e-9 kg/m2 a day,
// some 1e-7 over a year), below one float step of the soil's own stores (about 12 kg C/m2,
// step 1e-6; about 0.9 kg N/m2, step 6e-8).
TEST_P(DalbyBooks, AnnualCarbonAndNitrogenBooksCloseAndNoAmountGoesNegative) {
  const TRegime& regime = GetParam();
  SoilFarm farm(kMediumSoil, regime.cutting);
  ASSERT_TRUE(farm.LoadDalby());
  if (regime.fire) {
    TFireParams f = farm.sim->FireParams();
    f.ImplementFire = true;
    f.FireFreq = 1;
    farm.sim->SetFireParams(f);
  }
  if (regime.crop) {
    const TEvPlant crop(regime.crop, 1);
    farm.Pdk().Plant(kFirstCropSlot).Assign(&crop);
    farm.sim->SetVDOptions(TVDOptions{});
    farm.sim->SetManOption(3);
    TSP_CropParams c = farm.sim->SP_CropParams();
    c.dy_sow = crop.Params().dy_sow;
    c.mn_sow = crop.Params().mn_sow;
    farm.sim->SetSP_CropParams(c);
  }
  int years = 0, fires = 0, nLimitedDays = 0;
  double uptake = 0.0, litterIn = 0.0, rootsIn = 0.0, cutYield = 0.0, grain = 0.0;
  bool failed = false;
  farm.Run([&](TDateTime d) {
    if (failed) return;
    const TEvPaddock& p = farm.Pdk();
    const auto sound = AmountsNonNegative(p);
    if (!sound) {
      ADD_FAILURE() << sound.message() << " negative on " << Day(d);
      failed = true;
    }
    const TNuVars& n = p.Nutrient().Vars();
    for (int ps = 1; ps <= kMaxPlantSlots; ++ps)
      if (p.ActivePlant(ps))
        uptake += p.Plant(ps).Vars().Nu_up_tot[csNO3] + p.Plant(ps).Vars().Nu_up_tot[csNH4];
    nLimitedDays += p.Vars().GLF_nu[0][elN] < 0.9f ? 1 : 0;
    litterIn += n.Wsh_in[elC];
    for (int L = 1; L <= p.NoSoilLayers(); ++L) rootsIn += n.Wr_in[elC][L];
    cutYield += p.CutYield()[elC];
    grain += p.CropYield().Wgrain[elC];
    fires += farm.sim->FireToday() ? 1 : 0;
    const TDecodedDate x = DecodeDate(d);
    if (x.month == 12 && x.day == 31) {
      ++years;
      const TPaddockBalVars& b = p.BalVars();
      EXPECT_NEAR(b.Balance[elC], 0.0f, 2e-7f) << x.year;
      EXPECT_NEAR(b.Balance[elN], 0.0f, 1e-7f) << x.year;
      EXPECT_GT(b.TotInputs_plant[elC], 0.0f);
      EXPECT_GT(b.TotInputs_soil[elN], 0.0f);
    }
  });
  EXPECT_EQ(years, 17);
  EXPECT_EQ(fires, regime.fire ? 17 : 0);
  // The plants live on mineral N and are at times short of it; litter and dead roots feed the
  // soil's pools.
  EXPECT_GT(uptake, 0.0);
  EXPECT_GT(nLimitedDays, 30);
  EXPECT_GT(litterIn, 0.0);
  EXPECT_GT(rootsIn, 0.0);
  EXPECT_EQ(cutYield > 0.0, regime.cutting == TCutting::Removed);
  EXPECT_EQ(grain > 0.0, regime.crop != 0);
}

INSTANTIATE_TEST_SUITE_P(Regimes, DalbyBooks,
                         ::testing::Values(TRegime{"Uncut", TCutting::None, false},
                                           TRegime{"CutAndRemoved", TCutting::Removed, false},
                                           TRegime{"CutAndReturned", TCutting::Returned, false},
                                           TRegime{"UncutBurntEveryYear", TCutting::None, true},
                                           TRegime{"WheatEveryYear", TCutting::None, false, 1},
                                           TRegime{"MaizeEveryYear", TCutting::None, false, 4}),
                         [](const ::testing::TestParamInfo<TRegime>& r) {
                           return std::string(r.param.name);
                         });

// ---- Events on a paddock with its soil ------------------------------------------------------

// Sixty days of growth, then the sixty-first day run up to its evening's books.
SoilPaddock GrownPaddock() {
  SoilPaddock r(EncodeDate(2001, 1, 1), EncodeDate(2001, 3, 31));
  r.Start();
  r.RunTo(EncodeDate(2001, 3, 1));
  r.Morning();
  r.pdk->RunOneDay();
  return r;
}

TEST(PaddockEvents, CuttingsReturnedAsLitterReachTheSoilsLitter) {
  for (bool return2litter : {true, false}) {
    SCOPED_TRACE(return2litter ? "returned" : "removed");
    SoilPaddock r = GrownPaddock();
    const TElArrayS shoot = r.pdk->Vars().Wtot[0], litter = r.pdk->Nutrient().Vars().WLitter;
    r.pdk->Cut(0.5f * shoot[elC], return2litter);
    const TElArrayS& after = r.pdk->Vars().Wtot[0];
    const TElArrayS& litterAfter = r.pdk->Nutrient().Vars().WLitter;
    for (int el : {elC, elN}) {
      const float cut = shoot[el] - after[el];
      ASSERT_GT(cut, 0.0f) << el;
      if (return2litter) {
        EXPECT_EQ(r.pdk->CutYield()[el], 0.0f) << el;
        EXPECT_NEAR(litterAfter[el] - litter[el], cut, 1e-6f * shoot[el]) << el;
      } else {
        EXPECT_NEAR(r.pdk->CutYield()[el], cut, 1e-6f * shoot[el]) << el;
        EXPECT_EQ(litterAfter[el], litter[el]) << el;
      }
    }
    // The soil books the returned material as an input of the day.
    r.pdk->CalcMassBalance();
    EXPECT_NEAR(r.pdk->Nutrient().Vars().Balance[elC], 0.0f, 1e-9f);
    EXPECT_NEAR(r.pdk->Nutrient().Vars().Balance[elN], 0.0f, 1e-9f);
  }
}

// The fire burns the same fraction of the standing shoot and of the litter; both leave the
// paddock's books as outputs, the ash it keeps as an input.
TEST(PaddockEvents, AFireBurnsItsFractionOfShootAndLitter) {
  for (float eps : {0.3f, 0.8f, 1.0f}) {
    SCOPED_TRACE(eps);
    SoilPaddock r = GrownPaddock();
    const float shoot = r.pdk->Vars().Wtot[0][elC];
    const TElArrayS litter = r.pdk->Nutrient().Vars().WLitter;
    TFireParams f;
    f.eps_fire = eps;
    r.pdk->Burn(f);
    EXPECT_NEAR(r.pdk->Vars().Wtot[0][elC], (1.0f - eps) * shoot, 1e-6f * shoot);
    const TElArrayS& left = r.pdk->Nutrient().Vars().WLitter;
    EXPECT_FLOAT_EQ(left[elC], (1.0f - eps) * litter[elC]);
    EXPECT_FLOAT_EQ(left[elN], (1.0f - eps) * litter[elN]);
    const float burntC = eps * (shoot + litter[elC]);
    EXPECT_NEAR(r.pdk->BalVars().Fire_COx, f.be_COx * burntC, 1e-6f * burntC);
    r.pdk->CalcMassBalance();
    EXPECT_NEAR(r.pdk->Nutrient().Vars().Balance[elC], 0.0f, 1e-9f);
    EXPECT_NEAR(r.pdk->Nutrient().Vars().Balance[elN], 0.0f, 1e-9f);
    for (int ps : {1, 2}) EXPECT_NEAR(r.pdk->Plant(ps).Vars().Balance[elC], 0.0f, 1e-7f);
  }
}

// The nitrogen in rain enters the soil on the day the rain falls.
TEST(PaddockNitrogen, RainNitrogenArrivesWithTheDaysRain) {
  SoilPaddock r(EncodeDate(2001, 1, 1), EncodeDate(2001, 3, 31));
  const TDateTime wet = EncodeDate(2001, 2, 10);
  r.SetRain(wet - 1.0, 0.0f);
  r.SetRain(wet, 30.0f);
  r.SetRain(wet + 1.0, 0.0f);
  r.Start();
  r.RunTo(wet - 1.0);
  const float coeff = r.pdk->Nutrient().Params().Atm_N_input_coeff;
  const float NH4 = r.pdk->Nutrient().Vars().WInorg[1][csNH4][1];
  r.Morning();
  const TNuVars& n = r.pdk->Nutrient().Vars();
  EXPECT_FLOAT_EQ(n.atm_N_input, coeff * 30.0f);
  EXPECT_FLOAT_EQ(n.WInorg[1][csNH4][1], NH4 + coeff * 30.0f);
  r.Evening();
  r.Morning();
  EXPECT_EQ(r.pdk->Nutrient().Vars().atm_N_input, 0.0f) << "a dry day brings none";
}

// Irrigation damps ammonia loss as rain does: urine, fertiliser and the soil's ammonium all
// volatilise less on an irrigated day than on the same day dry.
TEST(PaddockNitrogen, AnIrrigatedDayVolatilisesLessThanTheSameDayDry) {
  const TDateTime first = EncodeDate(2001, 1, 1), day = EncodeDate(2001, 1, 20);
  SoilPaddock dry(first, day), irrigated(first, day);
  TNuAnimalInputs herd;
  herd.an_ha = 20.0f;
  herd.anDung_in = {2.0f, 0.1f, 0.0f, 0.0f, 0.0f};
  herd.anUrine_in = {0.05f, 0.3f, 0.0f, 0.0f, 0.0f};
  herd.anUrine_area = 0.4f;
  herd.anUrine_events = 10.0f;
  TCSArrayS urea{};
  urea[csNH4] = 0.003f;
  for (SoilPaddock* r : {&dry, &irrigated}) {
    r->SetRain(day, 0.0f);
    r->Start();
    r->RunTo(day - 1.0);
    r->Morning();
    if (r == &irrigated) r->pdk->ApplyIrrig(6, 9, 15.0f);
    r->pdk->SetAnimalInputs(herd);
    r->pdk->Nutrient().ApplyFert(urea);
    r->Evening();
  }
  EXPECT_FLOAT_EQ(irrigated.pdk->Nutrient().Env().Irrig, 15.0f);
  EXPECT_EQ(dry.pdk->Nutrient().Env().Irrig, 0.0f);
  const TNuVars &d = dry.pdk->Nutrient().Vars(), &w = irrigated.pdk->Nutrient().Vars();
  ASSERT_GT(d.VolatUrine, 0.0f);
  ASSERT_GT(d.VolatFert, 0.0f);
  ASSERT_GT(d.VolatSoil[1], 0.0f);
  EXPECT_LT(w.VolatUrine, d.VolatUrine);
  EXPECT_LT(w.VolatFert, d.VolatFert);
  EXPECT_LT(w.VolatSoil[1], d.VolatSoil[1]);
}

// ---- Amendments through the driver -------------------------------------------------------------

TEST(FarmAmendments, FertiliserFromTheStrategyShowsInTheSoilTest) {
  const float NO3 = 0.003f;  // 30 kg N/ha of nitrate
  SoilFarm plain(kMediumSoil), fed(kMediumSoil);
  for (SoilFarm* f : {&plain, &fed}) f->LoadSeasonal(EncodeDate(2001, 1, 1), EncodeDate(2001, 9, 3));
  fed.FertiliseOnFirstSeptember(NO3, 0.0f);
  float test[2][3] = {};  // soil test on 31 August, 1 and 3 September
  int k = 0;
  for (SoilFarm* f : {&plain, &fed}) {
    f->Run([&](TDateTime d) {
      const TNuVars& n = f->Pdk().Nutrient().Vars();
      const int day = static_cast<int>(d - EncodeDate(2001, 8, 31));
      if (day == 0 || day == 1 || day == 3) test[k][day == 3 ? 2 : day] = n.Inorg_ppm_test[1][elN];
      if (day == 1) {
        EXPECT_FLOAT_EQ(n.FertApp[elN], f == &fed ? NO3 : 0.0f);
      }
    });
    ++k;
  }
  // Nitrate on the top layer: the test over the top 15 cm rises by its concentration there
  // times the layer's share of the depth, less the little the plants take up that day.
  const TSoilParams& sp = fed.Pdk().SoilParams();
  const float rise = NO3 / sp.ppm2kgm2[1] * sp.dz[1] / fed.Pdk().Nutrient().Params().SoilTestDepth;
  EXPECT_EQ(test[1][0], test[0][0]);
  EXPECT_NEAR(test[1][1] - test[0][1], rise, 0.03f * rise);
  EXPECT_GT(test[1][2] - test[0][2], 0.8f * rise);
}

// With BulkNuTest and urine patches on, the fertiliser strategy's soil test reads the
// background soil outside the patches (the driver's daily order; the setting's caption speaks
// of a test that includes the patch area), and with BulkNuTest off the paddock average.
TEST(FarmAmendments, WithBulkNuTestTheSoilTestReadsTheSoilOutsideThePatches) {
  const TDateTime first = EncodeDate(2001, 6, 1), urineDay = EncodeDate(2001, 6, 10);
  TNuAnimalInputs herd;
  herd.an_ha = 500.0f;
  herd.anUrine_in[elN] = 0.3f;
  herd.anUrine_area = 0.4f;
  herd.anUrine_events = 10.0f;
  for (bool bulk : {true, false}) {
    SCOPED_TRACE(bulk);
    SoilFarm farm(kMediumSoil, TCutting::None);
    farm.LoadSeasonal(first, urineDay + 1.0);
    farm.sim->SetBulkNuTest(bulk);
    TFertParams f = farm.sim->Fertilizer(1).Params();
    f.Implement = true;
    f.FertOption = 1;
    f.MinDaysBetweenApp = 0;
    f.Amount[csNO3] = 0.003f;  // with nitrate, applied at once
    f.dy_start = 11;           // tested on 11 and 12 June only
    f.mn_start = 6;
    f.dy_end = 12;
    f.mn_end = 6;
    farm.sim->Fertilizer(1).SetParams(f);
    TEvsim& sim = *farm.sim;
    sim.SetToday(first);
    sim.Init();
    for (TDateTime d = first; d <= urineDay; d += 1.0) {
      sim.SetToday(d);
      sim.RunOneDay();
    }
    // A night of heavy urine: the patches hold far more mineral N than the soil around them.
    farm.Pdk().SetAnimalInputs(herd);
    const TNuVars& n = farm.Pdk().Nutrient().Vars();
    const float outside = n.Inorg_ppm_test[1][elN], average = n.Inorg_ppm_test[0][elN];
    ASSERT_GT(average, 2.0f * outside);
    f.SoilNuCrit[elN] = 0.5f * (outside + average);
    sim.Fertilizer(1).SetParams(f);
    sim.SetToday(urineDay + 1.0);
    sim.RunOneDay();
    EXPECT_EQ(n.FertApp[elN] > 0.0f, bulk);
  }
}

TEST(FarmAmendments, UreaAloneIsSpreadOverTheThreeDaysAfterItsApplication) {
  SoilFarm farm(kMediumSoil);
  farm.LoadSeasonal(EncodeDate(2001, 8, 1), EncodeDate(2001, 9, 10));
  farm.FertiliseOnFirstSeptember(0.0f, 0.003f);  // 30 kg N/ha of urea
  const TDateTime d = EncodeDate(2001, 9, 1);
  float applied[5] = {};  // kg N/ha on days d .. d+4
  double total = 0.0;
  farm.Run([&](TDateTime day) {
    const float kgha = farm.Pdk().Nutrient().Vars().FertApp[elN] * 1e4f;
    total += kgha;
    if (day >= d && day <= d + 4.0) applied[static_cast<int>(day - d)] = kgha;
  });
  EXPECT_EQ(applied[0], 0.0f);
  EXPECT_FLOAT_EQ(applied[1], 7.5f);
  EXPECT_FLOAT_EQ(applied[2], 15.0f);
  EXPECT_FLOAT_EQ(applied[3], 7.5f);
  EXPECT_EQ(applied[4], 0.0f);
  EXPECT_NEAR(total, 30.0, 1e-4);
}

TEST(FarmAmendments, ANitrificationInhibitorLowersNitrificationWhileActive) {
  SoilFarm plain(kMediumSoil), inhibited(kMediumSoil);
  for (SoilFarm* f : {&plain, &inhibited}) {
    f->LoadSeasonal(EncodeDate(2001, 8, 1), EncodeDate(2001, 12, 31));
    f->FertiliseOnFirstSeptember(0.0f, 0.003f);
  }
  TNitrInhibParams ni = inhibited.sim->NitrifInhib(1).Params();
  ni.Implement = true;
  ni.App_dy = 1;
  ni.App_mn = 9;  // 60 days from 1 September, with the urea
  inhibited.sim->NitrifInhib(1).SetParams(ni);
  const TDateTime on = EncodeDate(2001, 9, 1), off = on + ni.NI_duration;
  struct TTotals {
    double N2O = 0.0, NH4 = 0.0, NO3 = 0.0;  // summed over the inhibitor's days
    float inhibMin = 1.0f;
  } t[2];
  std::vector<double> before[2];
  int k = 0;
  for (SoilFarm* f : {&plain, &inhibited}) {
    f->Run([&](TDateTime d) {
      const TEvPaddock& p = f->Pdk();
      const TNuVars& n = p.Nutrient().Vars();
      if (d < on) before[k].push_back(n.SoilDeNitrN2O[0]);
      if (d < on || d >= off) return;
      t[k].N2O += n.SoilDeNitrN2O[0];
      t[k].inhibMin = std::min(t[k].inhibMin, p.NI_inhib());
      for (int L = 1; L <= p.NoSoilLayers(); ++L) {
        t[k].NH4 += n.WInorg[0][csNH4][L];
        t[k].NO3 += n.WInorg[0][csNO3][L];
      }
    });
    ++k;
  }
  EXPECT_EQ(before[1], before[0]) << "nothing differs before the inhibitor goes on";
  EXPECT_EQ(t[0].inhibMin, 1.0f);
  EXPECT_FLOAT_EQ(t[1].inhibMin, ni.NI_init + 0.8f / 3600.0f);
  // Less ammonium nitrified: less N2O from nitrification, ammonium kept, less nitrate made.
  EXPECT_LT(t[1].N2O, 0.8 * t[0].N2O);
  EXPECT_GT(t[1].NH4, 1.03 * t[0].NH4);
  EXPECT_LT(t[1].NO3, 0.97 * t[0].NO3);
}

// Excreta of a herd returned to the paddock on the first three days of every month: urine
// patches form and shrink, and the year's carbon and nitrogen books still close.
TEST(PaddockNitrogen, ExcretaAndUrinePatchesKeepTheYearsBooksClosed) {
  SoilPaddock r(EncodeDate(2001, 1, 1), EncodeDate(2001, 12, 31));
  r.Start();
  TNuAnimalInputs herd;
  herd.an_ha = 20.0f;
  herd.anDung_in = {2.0f, 0.1f, 0.0f, 0.0f, 0.0f};  // kg per head and day
  herd.anUrine_in = {0.05f, 0.3f, 0.0f, 0.0f, 0.0f};
  herd.anUrine_area = 0.4f;  // m2 per urination
  herd.anUrine_events = 10.0f;
  float patchArea = 0.0f;
  double urineN = 0.0;
  bool patchRicher = true;
  while (r.next <= r.last) {
    const bool herdDay = DecodeDate(r.next).day <= 3;
    r.Morning();
    if (herdDay) r.pdk->SetAnimalInputs(herd);
    r.Evening();
    const TNuVars& n = r.pdk->Nutrient().Vars();
    ASSERT_TRUE(AmountsNonNegative(*r.pdk)) << Day(r.next - 1.0);
    urineN += n.Urine_in[elN];
    patchArea = std::max(patchArea, n.fa_patch);
    if (herdDay) patchRicher = patchRicher && n.WInorg[2][csNH4][1] > n.WInorg[1][csNH4][1];
  }
  EXPECT_GT(urineN, 0.0);
  EXPECT_GT(patchArea, 0.01f);
  EXPECT_TRUE(patchRicher) << "urine concentrates in the patches";
  const TPaddockBalVars& b = r.pdk->BalVars();
  EXPECT_NEAR(b.Balance[elC], 0.0f, 2e-7f);
  EXPECT_NEAR(b.Balance[elN], 0.0f, 1e-7f);
}

}  // namespace
}  // namespace veldra
