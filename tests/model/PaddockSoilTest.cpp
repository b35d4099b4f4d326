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

#include "PaddockTestKit.hpp"
#include "climate/SiloFile.hpp"
#include "model/EvDates.hpp"
#include "model/EvSim.hpp"

namespace veldra {
namespace {

using testing::PaddockRun;

const std::string kDalby = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000_silo.txt";

constexpr int kRyegrass = 7, kWhiteClover = 11;
constexpr int kLightSoil = 1, kMediumSoil = 2;
constexpr int kLowOM = 1, kMediumOM = 2;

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
  explicit SoilPaddock(std::unique_ptr<TClimate> loaded, int waterType = kMediumSoil)
      : PaddockRun(std::move(loaded)) {
    Species(1, kRyegrass);
    Species(2, kWhiteClover);
    Options(true, true);
    SetSoil(*pdk, waterType, kMediumOM);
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

[[maybe_unused]] std::unique_ptr<TClimate> Dalby() {
  auto climate = std::make_unique<TClimate>();
  EXPECT_NE(ReadSILOFile(*climate, kDalby), kSiloFailed) << kDalby;
  return climate;
}

// ---- A farm of one paddock under the driver, over the Dalby record --------------------------

enum class TCutting { None, Removed, Returned };

// One paddock of ryegrass and white clover on a built-in soil with the "*Medium OM" nutrient
// set, every soil component on, stepped by the driver through the Dalby record (1984-2000).
// Cutting: monthly to the default residual, the cuttings removed or returned as litter, or
// never (cut by date with no dates).
struct DalbyFarm {
  explicit DalbyFarm(int waterType, TCutting cutting = TCutting::Removed) {
    ok = ReadSILOFile(sim->Climate(), kDalby) != kSiloFailed;
    sim->SetDates({sim->Climate().Dates().dt_start, sim->Climate().Dates().dt_end});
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
  // Irrigation strategy 1 on its defaults: 50 mm when the rainfall deficit passes 25 mm,
  // November to April.
  void Irrigate() {
    TIrrigParams i = sim->Irrigation(1).Params();
    i.Implement = true;
    sim->Irrigation(1).SetParams(i);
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
  bool ok = false;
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
  if (!(std::fabs(wv.Balance) <= 1e-9f)) return ::testing::AssertionFailure() << "water balance " << wv.Balance;
  for (int L = 1; L <= p.NoSoilLayers(); ++L)
    if (!(wv.th[L] >= wp.th_ad[L] - 1e-6f && wv.th[L] <= wp.th_sat[L] + 1e-6f))
      return ::testing::AssertionFailure() << "layer " << L << " at " << wv.th[L];
  float drawn = 0.0f;
  for (int L = 1; L <= p.NoSoilLayers(); ++L) drawn += v.TranspL[L];
  if (!(std::fabs(drawn - v.Transp) <= 1e-9f)) return ::testing::AssertionFailure() << "TranspL does not sum to Transp";
  if (!(wv.Transp <= v.Transp + 1e-9f))
    return ::testing::AssertionFailure() << "the soil gave " << wv.Transp << " m, the plants drew " << v.Transp;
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
    DalbyFarm farm(GetParam());
    ASSERT_TRUE(farm.ok);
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

}  // namespace
}  // namespace veldra
