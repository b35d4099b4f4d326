// The same simulation run twice gives the same bits: nothing from one run leaks into the next,
// two farms set up alike run alike, and a copy runs alone exactly as its source.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "TestClimate.hpp"
#include "model/EvDates.hpp"
#include "model/EvSim.hpp"

namespace veldra {
namespace {

// A cut ryegrass-clover paddock on a medium soil with soil water, soil C and N, urea by soil
// test, a nitrification inhibitor, summer irrigation and random fires.
std::unique_ptr<TEvsim> Farm(TDateTime first, TDateTime last) {
  auto sim = std::make_unique<TEvsim>(kModelMilvane);
  testing::FillSeasonalClimate(sim->Climate(), first, last);
  sim->SetDates({first, last});
  for (int pdk = 2; pdk <= kMaxPaddocks; ++pdk) sim->SetImplementPaddock(pdk, false);
  sim->SetManOption(0);
  TEvPaddock& p = sim->Paddock(1);
  const TEvPlant ryegrass(7, 0), clover(11, 0);
  p.Plant(1).Assign(&ryegrass);
  p.Plant(2).Assign(&clover);
  p.SetImplement_ps(true, 2);
  const TEvwater water(2);
  const TEvnutrient nutrient(2);
  p.Water().Assign(&water);
  p.Nutrient().Assign(&nutrient);
  TFertParams fert = sim->Fertilizer(1).Params();
  fert.Implement = true;
  fert.SoilNuCrit[elN] = 30.0f;
  sim->Fertilizer(1).SetParams(fert);
  TIrrigParams irrig = sim->Irrigation(1).Params();
  irrig.Implement = true;
  sim->Irrigation(1).SetParams(irrig);
  TNitrInhibParams ni = sim->NitrifInhib(1).Params();
  ni.Implement = true;
  sim->NitrifInhib(1).SetParams(ni);
  TFireParams fire = sim->FireParams();
  fire.ImplementFire = true;
  fire.FireRandom = true;
  fire.FireFreq = 2;
  sim->SetFireParams(fire);
  sim->SetVDOptions(TVDOptions{});
  return sim;
}

// Every day's shoot, soil water, litter and mineral N, as raw bits.
std::vector<float> DailyTrace(TEvsim& sim) {
  std::vector<float> trace;
  sim.SetToday(sim.Dates().dt_start);
  sim.Init();
  for (TDateTime d = sim.Dates().dt_start; d <= sim.Dates().dt_end; d += 1.0) {
    sim.SetToday(d);
    sim.RunOneDay();
    const TEvPaddock& p = sim.Paddock(1);
    trace.push_back(p.Vars().Wtot[0][elC]);
    trace.push_back(p.Vars().Wtot[0][elN]);
    trace.push_back(p.Water().Vars().TotalWater);
    trace.push_back(p.Nutrient().Vars().WLitter[elC]);
    trace.push_back(p.Nutrient().Vars().WInorg[0][csNO3][3]);
  }
  return trace;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(Reproducibility, RunsAreBitIdenticalFromRunToRunAndFarmToFarm) {
  const TDateTime first = EncodeDate(2001, 1, 1), last = EncodeDate(2003, 12, 31);
  auto farm = Farm(first, last);
  const std::vector<float> once = DailyTrace(*farm);
  ASSERT_EQ(once.size(), 5u * 1095u);
  EXPECT_TRUE(SameBits(DailyTrace(*farm), once)) << "a second run of the same farm differs";
  auto twin = Farm(first, last);
  EXPECT_TRUE(SameBits(DailyTrace(*twin), once)) << "a farm set up alike runs differently";
}

// A copy refers to nothing of its source: not while the source sits on another day of its own
// climate, and not once the source is gone.
TEST(Reproducibility, ACopyRunsAloneExactlyAsItsSource) {
  const TDateTime first = EncodeDate(2001, 1, 1), last = EncodeDate(2002, 12, 31);
  auto source = Farm(first, last);
  const std::vector<float> expected = DailyTrace(*source);

  TEvsim copy(kModelMilvane);
  copy.Assign(source.get());
  testing::FillSeasonalClimate(copy.Climate(), first, last);
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    const TEvPaddock& p = copy.Paddock(pdk);
    ASSERT_EQ(p.Climate(), &copy.Climate()) << "paddock " << pdk;
    ASSERT_EQ(p.Tree().Climate(), &copy.Climate()) << "tree of paddock " << pdk;
    for (int ps = 1; ps <= kMaxPlantSlots; ++ps)
      ASSERT_EQ(p.Plant(ps).Climate(), &copy.Climate()) << "paddock " << pdk << " slot " << ps;
  }
  EXPECT_TRUE(SameBits(DailyTrace(copy), expected)) << "the copy read another climate";
  source.reset();
  EXPECT_TRUE(SameBits(DailyTrace(copy), expected)) << "the copy depends on its source";
}

}  // namespace
}  // namespace veldra
