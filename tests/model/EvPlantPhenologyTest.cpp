// Sowing and development: crops through their phases on day-degrees, vernalisation,
// germination in a moist seedbed, turnips and leafy brassicas, and the calendar of annual
// pastures. Each species is stepped alone under temperatures the test sets, except the
// annual pasture, which grows on a paddock through the Dalby record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PaddockTestKit.hpp"
#include "PlantTestKit.hpp"
#include "climate/SiloFile.hpp"
#include "model/EvDates.hpp"
#include "model/EvMath.hpp"
#include "model/EvPlant.hpp"

namespace veldra {
namespace {

using testing::PlantDay;

constexpr int kSpringWheat = 2, kWinterWheat = 1, kTurnip = 5, kKale = 6;
const std::string kDalby = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000_silo.txt";

void SetTemperatures(PlantDay& d, float Tmn, float Tmean) {
  TPlant_env e = d.Env();
  e.Tmn = Tmn;
  e.Tmean = Tmean;
  e.Tmx = 2.0f * Tmean - Tmn;
  e.Tday = Tmean + 3.0f;
  e.Tnight = Tmean - 3.0f;
  d.SetEnv(e);
}

// Days a stage of the given length takes at a constant daily Tsum: it ends on the first day
// its accumulator exceeds the length.
int StageDays(float length, float dT) { return static_cast<int>(std::floor(length / dT)) + 1; }

// The day (counted from sowing) on which each phase was first reached.
struct PhaseLog {
  std::vector<int> firstDay = std::vector<int>(8, -1);
  std::vector<int> order;
  void Note(int day, int phase) {
    if (order.empty() || order.back() != phase) order.push_back(phase);
    if (firstDay[phase] < 0) firstDay[phase] = day;
  }
};

// ---- cereals ----------------------------------------------------------------------------

TEST(CerealDevelopment, PassesEveryPhaseInOrderOnItsDayDegrees) {
  PlantDay d(kSpringWheat, 1);
  const TPlantParams& q = d.p.Params();
  ASSERT_FALSE(q.vernalize);
  const float dT = 10.0f;
  SetTemperatures(d, 8.0f, static_cast<float>(q.Tsum_base) + dT);
  d.p.DoSowing();
  ASSERT_EQ(d.p.Phase(), 1);

  PhaseLog log;
  float grainBefore = 0.0f, lastRhoGrain = 0.0f;
  for (int day = 1; day <= 400 && d.p.Phase() != 7; ++day) {
    d.Day();
    const TEvPlant& p = d.p;
    const TPlantVars& v = p.Vars();
    log.Note(day, p.Phase());
    ASSERT_LE(std::fabs(v.Balance[elC]), 1e-7f) << day;
    if (p.Phase() == 1) {
      EXPECT_EQ(v.Pg_day, 0.0f) << "a seed does not photosynthesise";
    }
    if (p.Phase() >= 2 && p.Phase() <= 4) {
      EXPECT_EQ(p.rho_grain(), 0.0f);
      EXPECT_EQ(v.Wgrain[elC], 0.0f) << "no grain before anthesis";
    }
    if (p.Phase() == 5 || p.Phase() == 6) {
      // New shoot growth is shared out whole, more and more of it to the grain.
      EXPECT_NEAR(p.rho_leaf() + p.rho_sheath() + p.rho_grain(), 1.0f, 1e-6f) << day;
      EXPECT_GE(p.rho_grain(), lastRhoGrain);
      EXPECT_GE(v.Wgrain[elC], grainBefore);
      lastRhoGrain = p.rho_grain();
      EXPECT_FLOAT_EQ(v.Wr_depth, q.Wr_depth_mx) << "roots at full depth from anthesis";
    }
    grainBefore = v.Wgrain[elC];
  }
  ASSERT_EQ(d.p.Phase(), 7);
  EXPECT_EQ(log.order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // Emergence once the germination days are up, then each stage on its own Tsum (the
  // emergence day is the first day of growth).
  EXPECT_EQ(log.firstDay[2], q.days2emergence);
  EXPECT_EQ(log.firstDay[3] - log.firstDay[2] + 1, StageDays(q.veg2se_Tsum, dT));
  EXPECT_EQ(log.firstDay[4] - log.firstDay[3], StageDays(q.se2b_Tsum, dT));
  EXPECT_EQ(log.firstDay[5] - log.firstDay[4], StageDays(q.b2a_Tsum, dT));
  EXPECT_EQ(log.firstDay[6] - log.firstDay[5], StageDays(q.a2sd_Tsum, dT));
  EXPECT_EQ(log.firstDay[7] - log.firstDay[6], StageDays(q.sd2m_Tsum, dT));
  EXPECT_EQ(lastRhoGrain, 1.0f) << "late grain fill takes all new shoot growth";
  EXPECT_GT(d.p.Vars().Wgrain[elC], 0.0f);

  // A mature crop waits for its harvest without growing; its dead matter still goes to litter.
  const float grain = d.p.Vars().Wgrain[elC];
  for (int day = 0; day < 60; ++day) {
    d.Day();
    ASSERT_EQ(d.p.Phase(), 7);
    EXPECT_EQ(d.p.Vars().Pg_day, 0.0f);
    EXPECT_EQ(d.p.Vars().Wgrain[elC], grain);
  }
  EXPECT_GT(d.p.Vars().W_shoot2litter[elC], 0.0f);
}

TEST(CerealDevelopment, VernalisingCropGainsNoDayDegreesUntilVernalised) {
  PlantDay d(kWinterWheat, 1);
  const TPlantParams& q = d.p.Params();
  ASSERT_TRUE(q.vernalize);
  d.p.DoSowing();
  // Warm nights: never below the critical temperature, so never vernalised however warm.
  SetTemperatures(d, static_cast<float>(q.vernTcrit), 25.0f);
  for (int day = 0; day < 300; ++day) d.Day();
  EXPECT_EQ(d.p.Phase(), 2);
  EXPECT_FALSE(d.p.Vars().vswitch);
  EXPECT_EQ(d.p.vern_Tsum_count(), 0.0f);
  EXPECT_EQ(d.p.veg2se_Tsum_count(), 0.0f);
  EXPECT_EQ(d.p.fVeg(), 0.0f);

  // Cold nights, 6 degrees below the critical temperature: vernalised once their sum passes
  // vern_Tsum, and only from then on does Tsum accumulate.
  const float chill = 6.0f;
  SetTemperatures(d, static_cast<float>(q.vernTcrit) - chill, 12.0f);
  const int coldDays = StageDays(q.vern_Tsum, chill);
  for (int day = 1; day < coldDays; ++day) {
    d.Day();
    EXPECT_FALSE(d.p.Vars().vswitch) << day;
    EXPECT_EQ(d.p.veg2se_Tsum_count(), 0.0f);
  }
  d.Day();
  EXPECT_TRUE(d.p.Vars().vswitch);
  EXPECT_FLOAT_EQ(d.p.vern_Tsum_count(), chill * coldDays);
  EXPECT_FLOAT_EQ(d.p.veg2se_Tsum_count(), 12.0f - q.Tsum_base);
  // Vernalisation, once complete, stays complete in the warm.
  SetTemperatures(d, 15.0f, 20.0f);
  for (int day = 0; day < 20; ++day) d.Day();
  EXPECT_TRUE(d.p.Vars().vswitch);
  EXPECT_GT(d.p.Phase(), 2);
}

TEST(CerealDevelopment, GerminationWaitsForAMoistSeedbed) {
  struct Case {
    const char* what;
    bool soilWater;
    float topLayer;  // fraction of field capacity
    bool emerges;
  };
  const Case cases[] = {
      {"moist seedbed", true, 0.9f, true},
      {"at the threshold", true, 0.85f, true},
      {"dry seedbed", true, 0.6f, false},
      // Without a soil water balance water never limits, so the seed comes up on time.
      {"dry, soil water not simulated", false, 0.6f, true},
  };
  for (const Case& c : cases) {
    PlantDay d(kSpringWheat, 1, c.soilWater, false);
    const TPlantParams& q = d.p.Params();
    ASSERT_FLOAT_EQ(q.th_fc_frac_germ, 0.85f);
    d.SetWater(c.topLayer * d.p.WaterParams().thFC[1], 0.0f);
    d.p.DoSowing();
    int emergedOn = -1;
    for (int day = 1; day <= 200 && emergedOn < 0; ++day) {
      d.Day();
      if (d.p.Phase() == 2) emergedOn = day;
    }
    if (c.emerges) {
      EXPECT_EQ(emergedOn, q.days2emergence) << c.what;
    } else {
      EXPECT_EQ(emergedOn, -1) << c.what;
      EXPECT_EQ(d.p.Phase(), 1) << c.what;
      EXPECT_EQ(d.p.germ_day_count(), 200);
      // Rain on the seedbed: up the next day.
      d.SetWater(d.p.WaterParams().thFC[1], 0.0f);
      d.Day();
      EXPECT_EQ(d.p.Phase(), 2) << c.what;
    }
  }
}

// A seedling starts without roots at its starting depth; its roots deepen over its first 30
// days of growth, and reach full depth at anthesis.
TEST(CerealDevelopment, RootsDeepenAfterEmergence) {
  PlantDay d(kSpringWheat, 1);
  const TPlantParams& q = d.p.Params();
  SetTemperatures(d, 8.0f, 15.0f);
  d.p.DoSowing();
  while (d.p.Phase() < 2) d.Day();
  EXPECT_EQ(d.p.veg_day_count(), 1);
  float depth = d.p.Vars().Wr_depth;
  EXPECT_LT(depth, 0.2f);
  for (int day = 2; day <= 30; ++day) {
    d.Day();
    EXPECT_GT(d.p.Vars().Wr_depth, depth) << day;
    depth = d.p.Vars().Wr_depth;
  }
  EXPECT_FLOAT_EQ(depth, q.Wr_depth_mx);
  EXPECT_EQ(d.p.Lmx_Wr(), d.p.LayerB(q.Wr_depth_mx));
}

// ---- turnips and leafy brassicas --------------------------------------------------------

TEST(BrassicaDevelopment, TurnipFillsItsStorageRootBeforeFloweringKaleNever) {
  for (int type : {kTurnip, kKale}) {
    PlantDay d(type, 1);
    const TPlantParams& q = d.p.Params();
    // Vernalising types get a cold start; then a steady 12 degree days.
    SetTemperatures(d, 0.0f, static_cast<float>(q.Tsum_base) + 12.0f);
    d.p.DoSowing();
    PhaseLog log;
    float peakRhoGrain = 0.0f, grainAtAnthesis = -1.0f, lastGamLeaf = 0.0f;
    for (int day = 1; day <= 600 && d.p.Phase() != 4; ++day) {
      d.Day();
      const TEvPlant& p = d.p;
      log.Note(day, p.Phase());
      ASSERT_LE(std::fabs(p.Vars().Balance[elC]), 1e-7f) << day;
      EXPECT_NEAR(p.rho_leaf() + p.rho_sheath() + p.rho_grain(), 1.0f, 1e-6f);
      if (p.Phase() == 2) peakRhoGrain = std::max(peakRhoGrain, p.rho_grain());
      if (p.Phase() == 3) {
        if (grainAtAnthesis < 0.0f) grainAtAnthesis = p.Vars().Wgrain[elC];
        EXPECT_EQ(p.rho_grain(), 0.0f) << "no storage growth after flowering";
        EXPECT_GE(p.gam_leaf(), lastGamLeaf) << "turnover quickens towards maturity";
        lastGamLeaf = p.gam_leaf();
      }
    }
    ASSERT_EQ(d.p.Phase(), 4) << type;
    EXPECT_EQ(log.order, (std::vector<int>{1, 2, 3, 4})) << type;
    EXPECT_EQ(log.firstDay[4] - log.firstDay[3], StageDays(q.a2m_Tsum, 12.0f)) << type;
    EXPECT_GT(lastGamLeaf, 0.5f) << type;
    if (type == kTurnip) {
      EXPECT_NEAR(peakRhoGrain, 0.5f, 0.01f) << "up to half of new shoot growth";
      EXPECT_GT(grainAtAnthesis, 0.0f);
    } else {
      EXPECT_EQ(peakRhoGrain, 0.0f);
      EXPECT_EQ(d.p.Vars().Wgrain[elC], 0.0f);
    }
    TPlantCropYieldVars yield;
    d.p.DoHarvest(yield, 0.0f);
    if (type == kTurnip) {
      EXPECT_GT(yield.HI, 0.0f);
      EXPECT_LT(yield.HI, 1.0f);
    } else {
      EXPECT_EQ(yield.HI, 0.0f) << "a leafy brassica has no harvest index";
    }
  }
}

TEST(BrassicaDevelopment, KaleInheritsTheWinterWheatVernalisation) {
  PlantDay d(kKale, 1);
  ASSERT_TRUE(d.p.Params().vernalize);
  SetTemperatures(d, 15.0f, 20.0f);
  d.p.DoSowing();
  for (int day = 0; day < 200; ++day) d.Day();
  EXPECT_EQ(d.p.Phase(), 2);
  EXPECT_EQ(d.p.veg2a_Tsum_count(), 0.0f);
}

// ---- sowing -----------------------------------------------------------------------------

// Sowing into a paddock that still holds last season's crop: the stubble goes to litter and
// the roots to the soil with the day's turnover, and the plant's books close.
TEST(Sowing, StartsAfreshAndReturnsWhatWasLeftToTheSoil) {
  for (bool nutrients : {false, true}) {
    PlantDay d(kSpringWheat, 1, false, nutrients);
    d.SetSoilN(5.0f);
    SetTemperatures(d, 8.0f, 18.0f);
    d.p.DoSowing();
    for (int day = 0; day < 80; ++day) d.Day();
    ASSERT_GE(d.p.Phase(), 5);
    d.p.SetToday(d.date);
    const TPlantVars before = d.p.Vars();
    ASSERT_GT(before.Wgrain[elC], 0.0f);
    ASSERT_GT(before.Wroot[elC], 0.0f);
    d.p.DoSowing();
    const TPlantVars& v = d.p.Vars();
    EXPECT_EQ(d.p.Phase(), 1);
    EXPECT_EQ(v.Wshoot[elC], 0.0f);
    EXPECT_EQ(v.Wroot[elC], 0.0f);
    EXPECT_EQ(v.Wgrain[elC], 0.0f);
    EXPECT_FALSE(v.vswitch);
    EXPECT_EQ(d.p.germ_day_count(), 0);
    EXPECT_EQ(d.p.a2sd_Tsum_count(), 0.0f);
    d.p.RunOneDay();
    d.p.CalcMassBalance();
    const int last = nutrients ? elN : elC;
    for (int e = elC; e <= last; ++e) {
      EXPECT_NEAR(v.W_shoot2litter[e], before.Wshoot[e], 1e-7f) << e;
      float toSoil = 0.0f;
      for (int L = 1; L <= kMaxLayers; ++L) toSoil += v.W_root2soil[e][L];
      EXPECT_NEAR(toSoil, before.Wroot[e], 1e-7f) << e;
      EXPECT_NEAR(v.Balance[e], 0.0f, 1e-7f) << e;
    }
    // The roots went to the layers they were in.
    EXPECT_EQ(v.W_root2soil[elC][d.p.LayerB(before.Wr_depth) + 1], 0.0f);
    EXPECT_GT(v.W_root2soil[elC][2], 0.0f);
    // The next day it is still an empty seedbed.
    d.Day();
    EXPECT_EQ(v.W_shoot2litter[elC], 0.0f);
    EXPECT_EQ(v.Wshoot[elC], 0.0f);
  }
}

// ---- annual pastures --------------------------------------------------------------------

// Annual ryegrass alone on a paddock through the Dalby record: it emerges on 1 April, flowers
// on 1 December and is mature 45 days later, then dies back until the next emergence.
TEST(AnnualPasture, FollowsItsCalendarEveryYearInDalby) {
  auto climate = std::make_unique<TClimate>();
  ASSERT_NE(ReadSILOFile(*climate, kDalby), kSiloFailed) << kDalby;
  testing::PaddockRun r(std::move(climate));
  r.Species(1, 8);
  r.Start();
  const TEvPlant& p = r.pdk->Plant(1);
  const TPlantParams& q = p.Params();
  ASSERT_EQ(q.mn_maturity * 100 + q.dy_maturity, 115);
  auto expected = [](const TDecodedDate& t, bool emerged) {
    const int md = t.month * 100 + t.day;
    if (md >= 401 && md < 1201) return 2;
    if (!emerged) return 0;
    return md >= 1201 || md < 115 ? 3 : 4;
  };
  bool emerged = false;
  float peakLive = 0.0f;
  int seasons = 0, yearsClosed = 0, growingDays = 0, photosynthesisDays = 0;
  while (r.next <= r.last) {
    const TDecodedDate t = DecodeDate(r.next);
    r.Day();
    emerged = emerged || p.Phase() == 2;
    ASSERT_EQ(p.Phase(), expected(t, emerged)) << t.day << "/" << t.month << "/" << t.year;
    ASSERT_LE(std::fabs(p.Vars().Balance[elC]), 1e-6f) << t.day << "/" << t.month << "/" << t.year;
    const bool grows = p.Phase() == 2 || p.Phase() == 3;
    if (!grows) {
      EXPECT_EQ(p.Vars().Pg_day, 0.0f) << "no growth out of season";
    }
    growingDays += grows ? 1 : 0;
    photosynthesisDays += p.Vars().Pg_day > 0.0f ? 1 : 0;
    peakLive = std::max(peakLive, p.Vars().Wshoot_live[elC]);
    if (t.month == 4 && t.day == 1) {
      // A new season: seedlings start from nothing below ground, last season's roots went
      // to the soil this morning.
      ++seasons;
      EXPECT_EQ(p.veg_day_count(), 1);
      EXPECT_LT(p.Vars().Wroot[elC], 0.01f);
    }
    if (p.Phase() == 3) {
      EXPECT_LE(p.rho_leaf(), q.rho_leaf_ref) << "flowering swards put less into leaf";
    }
    if (t.month == 3 && t.day == 31 && emerged) {
      EXPECT_LT(p.Vars().Wshoot_live[elC], 0.1f * peakLive) << "dies back, " << t.year;
      peakLive = 0.0f;
    }
    if (t.month == 12 && t.day == 31) {
      ++yearsClosed;
      EXPECT_NEAR(r.pdk->BalVars().Balance[elC], 0.0f, 1e-4f) << t.year;
    }
  }
  EXPECT_EQ(seasons, 17);
  EXPECT_EQ(yearsClosed, 17);
  // It grows through its seasons (hot days aside, when C3 leaves fix nothing).
  EXPECT_GT(photosynthesisDays, 0.95 * growingDays);
}

// Calendars whose events share a day: the sward still goes round its whole cycle every
// year, never stuck in one phase.
TEST(AnnualPasture, CalendarEventsOnTheSameDayAllHappen) {
  struct OnDay {
    int month, day, phase;  // the phase at the end of that day
  };
  struct Case {
    const char* what;
    int mnE, dyE, mnA, dyA, days2maturity;
    std::vector<OnDay> expect;
  };
  const Case cases[] = {
      {"maturity capped at a year: on the emergence day",
       4,
       1,
       12,
       1,
       200,
       {{3, 31, 3}, {4, 1, 2}, {11, 30, 2}, {12, 1, 3}}},
      {"anthesis earlier in the year, maturity on the emergence day",
       4,
       1,
       3,
       31,
       45,
       {{3, 30, 2}, {3, 31, 3}, {4, 1, 2}}},
      {"anthesis on the emergence day", 4, 1, 4, 1, 45, {{3, 31, 4}, {4, 1, 3}, {5, 16, 4}}},
      {"maturity on the anthesis day", 4, 1, 12, 1, 0, {{3, 31, 4}, {4, 1, 2}, {12, 1, 4}}},
  };
  for (const Case& c : cases) {
    PlantDay d(8, 0);
    d.date = EncodeDate(2003, 1, 1);
    TPlantParams q = d.p.Params();
    q.mn_emergence = c.mnE;
    q.dy_emergence = c.dyE;
    q.mn_anthesis = c.mnA;
    q.dy_anthesis = c.dyA;
    q.days2maturity = c.days2maturity;
    d.p.SetParams(q);
    int checked = 0;
    while (d.date < EncodeDate(2007, 1, 1)) {
      const TDecodedDate t = DecodeDate(d.date);
      d.Day();
      ASSERT_LE(std::fabs(d.p.Vars().Balance[elC]), 1e-7f) << c.what;
      if (t.year < 2004) continue;  // the first season starts at the first emergence
      for (const OnDay& o : c.expect) {
        if (o.month != t.month || o.day != t.day) continue;
        EXPECT_EQ(d.p.Phase(), o.phase) << c.what << " on " << t.day << "/" << t.month << "/" << t.year;
        ++checked;
      }
    }
    EXPECT_EQ(checked, 3 * static_cast<int>(c.expect.size())) << c.what;
  }
}

// 29 February: in a year without it the day counts as 28 February.
TEST(AnnualPasture, EmergenceOnTheTwentyNinthOfFebruaryEveryYear) {
  PlantDay d(8, 0);
  TPlantParams q = d.p.Params();
  q.mn_emergence = 2;
  q.dy_emergence = 29;
  d.p.SetParams(q);
  d.date = EncodeDate(2003, 1, 1);
  std::vector<TDateTime> emergence;
  for (int day = 0; day < 3 * 365; ++day) {
    const TDateTime today = d.date;
    const int before = d.p.Phase();
    d.Day();
    if (d.p.Phase() == 2 && before != 2) emergence.push_back(today);
  }
  EXPECT_EQ(emergence, (std::vector<TDateTime>{EncodeDate(2003, 2, 28), EncodeDate(2004, 2, 29),
                                               EncodeDate(2005, 2, 28)}));
}

TEST(CalendarDays, ADayPastTheMonthsEndIsItsLastDay) {
  struct Case {
    int dy, mn;
    TDateTime date;
    bool on;
  };
  const Case cases[] = {
      {15, 3, EncodeDate(2001, 3, 15), true},  {15, 3, EncodeDate(2001, 3, 16), false},
      {15, 3, EncodeDate(2001, 4, 15), false}, {29, 2, EncodeDate(2001, 2, 28), true},
      {29, 2, EncodeDate(2004, 2, 28), false}, {29, 2, EncodeDate(2004, 2, 29), true},
      {31, 4, EncodeDate(2001, 4, 30), true},  {0, 4, EncodeDate(2001, 4, 1), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCalendarDay(c.dy, c.mn, c.date), c.on) << c.dy << "/" << c.mn;
}

}  // namespace
}  // namespace veldra
