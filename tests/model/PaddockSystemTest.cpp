// Whole-system runs: a ryegrass and white clover paddock grown through the Dalby record, and
// a farm with one paddock stepped by the driver.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "PaddockTestKit.hpp"
#include "climate/SiloFile.hpp"
#include "model/EvDates.hpp"
#include "model/EvSim.hpp"

namespace veldra {
namespace {

const std::string kDalby = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000_silo.txt";

bool FiniteNonNegative(float x) { return std::isfinite(x) && x >= 0.0f; }

// Every carbon pool of a plant is a finite, non-negative amount.
::testing::AssertionResult PoolsSound(const TEvPlant& p) {
  const TPlantVars& v = p.Vars();
  for (int c = 1; c <= kLeafCategories; ++c)
    if (!FiniteNonNegative(v.Wleaf_ar[elC][c]) || !FiniteNonNegative(v.Wsheath_ar[elC][c]))
      return ::testing::AssertionFailure() << "tissue category " << c;
  for (float x : {v.Wroot[elC], v.Wgrain[elC], v.LAI_live, v.LAI_dead, v.Pg_day, v.Rm, v.Rg,
                  v.W_shoot2litter[elC], v.dWsh[elC], v.dWr[elC]})
    if (!FiniteNonNegative(x)) return ::testing::AssertionFailure() << "pool or flux " << x;
  if (!std::isfinite(v.Pn_day) || !std::isfinite(v.Balance[elC]))
    return ::testing::AssertionFailure() << "books";
  return ::testing::AssertionSuccess();
}

TEST(DalbyPaddock, RyegrassAndWhiteCloverThroughSeventeenYears) {
  auto climate = std::make_unique<TClimate>();
  ASSERT_NE(ReadSILOFile(*climate, kDalby), kSiloFailed) << kDalby;
  testing::PaddockRun r(std::move(climate));
  r.Species(1, 7);
  r.Species(2, 11);
  r.Start();

  double winter = 0.0, spring = 0.0;
  int winterDays = 0, springDays = 0, yearsClosed = 0;
  float worstDaily = 0.0f;
  while (r.next <= r.last) {
    const TDecodedDate d = DecodeDate(r.next);
    r.Day();
    for (int ps : {1, 2}) {
      const TEvPlant& p = r.pdk->Plant(ps);
      ASSERT_TRUE(PoolsSound(p)) << "slot " << ps << " on " << d.day << "/" << d.month << "/" << d.year;
      worstDaily = std::max(worstDaily, std::fabs(p.Vars().Balance[elC]));
      ASSERT_LE(std::fabs(p.Vars().Balance[elC]), 1e-6f)
          << "slot " << ps << " on " << d.day << "/" << d.month << "/" << d.year;
    }
    ASSERT_TRUE(std::isfinite(r.pdk->Vars().LI_tot_frac));
    ASSERT_LE(r.pdk->Vars().LI_tot_frac, 1.0f);
    const float growth = r.pdk->Vars().dWgross[0];
    if (d.month >= 6 && d.month <= 8) {
      winter += growth;
      ++winterDays;
    } else if (d.month >= 9 && d.month <= 11) {
      spring += growth;
      ++springDays;
    }
    if (d.month == 12 && d.day == 31) {
      ++yearsClosed;
      EXPECT_NEAR(r.pdk->BalVars().Balance[elC], 0.0f, 1e-4f) << d.year;
    }
  }
  EXPECT_EQ(yearsClosed, 17);
  // Southern hemisphere: a C3 pasture grows faster in spring (September to November) than in
  // winter (June to August).
  ASSERT_GT(winterDays, 0);
  ASSERT_GT(springDays, 0);
  EXPECT_GT(spring / springDays, winter / winterDays);
  EXPECT_GT(winter / winterDays, 0.0);
  // Both species are still there at the end of the record.
  EXPECT_GT(r.pdk->Vars().Wtot[1][elC], 0.0f);
  EXPECT_GT(r.pdk->Vars().Wtot[2][elC], 0.0f);
  RecordProperty("worst daily carbon balance", std::to_string(worstDaily));
}

// The driver steps a farm of one paddock under cutting for three years.
TEST(FarmWithOnePaddock, StaysFiniteUnderTheDriver) {
  auto sim = std::make_unique<TEvsim>(kModelMilvane);
  const TDateTime first = EncodeDate(2001, 1, 1), last = EncodeDate(2003, 12, 31);
  testing::FillSeasonalClimate(sim->Climate(), first, last);
  sim->SetDates({first, last});
  for (int pdk = 2; pdk <= kMaxPaddocks; ++pdk) sim->SetImplementPaddock(pdk, false);
  sim->SetManOption(0);
  TVDOptions o = sim->VDOptions();
  o.IncludeSoilWater = false;
  o.IncludeNutrient = false;
  sim->SetVDOptions(o);
  const TEvPlant ryegrass(7, 0);
  sim->Paddock(1).Plant(1).Assign(&ryegrass);

  sim->SetToday(first);
  sim->Init();
  float maxShoot = 0.0f;
  for (TDateTime d = first; d <= last; d += 1.0) {
    sim->SetToday(d);
    sim->RunOneDay();
    const TEvPaddock& p = sim->Paddock(1);
    ASSERT_TRUE(PoolsSound(p.Plant(1))) << d;
    ASSERT_LE(std::fabs(p.Plant(1).Vars().Balance[elC]), 1e-6f) << d;
    ASSERT_TRUE(std::isfinite(p.Vars().Wtot[0][elC]));
    maxShoot = std::max(maxShoot, p.Vars().Wtot[0][elC]);
  }
  EXPECT_GT(maxShoot, ryegrass.Params().Wsh_0);
  EXPECT_EQ(sim->SimDay(), 3 * 365);
}

}  // namespace
}  // namespace veldra
