// The single-paddock crop option of the driver: a crop sown in the first crop slot on the
// sowing date, grown through its phases and harvested at maturity, over the Dalby record
// (southern hemisphere, latitude -27) with soil water and nutrients not simulated.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "climate/SiloFile.hpp"
#include "model/EvDates.hpp"
#include "model/EvSim.hpp"

namespace veldra {
namespace {

const std::string kDalby = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000_silo.txt";
constexpr int kCropSlot = 6;

// One crop season as the driver saw it day by day.
struct Season {
  TDateTime sown = 0.0;
  std::vector<int> phases;  // the phase at the end of each day, without repeats
  TDateTime anthesis = 0.0;
  TDateTime harvested = 0.0;
  TPlantCropYieldVars yield;
  float shootAfterHarvest = 0.0f;
};

class CropFarm : public ::testing::Test {
 protected:
  std::unique_ptr<TEvsim> sim = std::make_unique<TEvsim>(kModelMilvane);
  TDateTime first = EncodeDate(1985, 1, 1), last = EncodeDate(1990, 12, 31);

  void SetUp() override {
    ASSERT_NE(ReadSILOFile(sim->Climate(), kDalby), kSiloFailed) << kDalby;
    sim->SetDates({first, last});
    for (int pdk = 2; pdk <= kMaxPaddocks; ++pdk) sim->SetImplementPaddock(pdk, false);
    sim->SetManOption(3);
    TVDOptions o = sim->VDOptions();
    o.IncludeSoilWater = false;
    o.IncludeNutrient = false;
    sim->SetVDOptions(o);
  }

  // Puts a built-in crop in the slot, to be sown on its own default date.
  void Crop(int type, float residual = 0.0f, const std::function<void(TPlantParams&)>& change = {}) {
    TEvPlant crop(type, 1);
    if (change) {
      TPlantParams q = crop.Params();
      change(q);
      crop.SetParams(q);
    }
    sim->Paddock(1).Plant(kCropSlot).Assign(&crop);
    TSP_CropParams c = sim->SP_CropParams();
    c.dy_sow = crop.Params().dy_sow;
    c.mn_sow = crop.Params().mn_sow;
    c.Residual = residual;
    sim->SetSP_CropParams(c);
  }

  // Runs the record and returns the seasons sown in it.
  std::vector<Season> Run() {
    std::vector<Season> seasons;
    sim->SetToday(first);
    sim->Init();
    for (TDateTime d = first; d <= last; d += 1.0) {
      sim->SetToday(d);
      sim->RunOneDay();
      const TEvPaddock& p = sim->Paddock(1);
      const TEvPlant& crop = p.Plant(kCropSlot);
      EXPECT_TRUE(p.CropPdk());
      EXPECT_LE(std::fabs(crop.Vars().Balance[elC]), 1e-6f) << d;
      if (crop.Phase() == 1 && (seasons.empty() || seasons.back().phases.back() != 1)) {
        seasons.push_back({});
        seasons.back().sown = d;
      }
      if (seasons.empty()) continue;
      Season& s = seasons.back();
      if (s.phases.empty() || s.phases.back() != crop.Phase()) s.phases.push_back(crop.Phase());
      if (crop.Phase() == 5 && s.anthesis == 0.0) s.anthesis = d;
      if (crop.Phase() == 3 && crop.CropKind() != 0 && s.anthesis == 0.0) s.anthesis = d;
      if (p.CropYield().Wplant[elC] > 0.0f || p.CropYield().Wgrain[elC] > 0.0f) {
        s.harvested = d;
        s.yield = p.CropYield();
        s.shootAfterHarvest = crop.Vars().Wshoot[elC];
      }
    }
    return seasons;
  }
};

TEST_F(CropFarm, WinterWheatSownOnItsDateIsHarvestedAtMaturityEachSeason) {
  const float residual = 0.01f;
  Crop(1, residual);
  ASSERT_EQ(sim->SP_CropParams().mn_sow, 3);
  ASSERT_EQ(sim->SP_CropParams().dy_sow, 15);
  const std::vector<Season> seasons = Run();
  ASSERT_EQ(seasons.size(), 6u);
  for (const Season& s : seasons) {
    const TDecodedDate sown = DecodeDate(s.sown);
    EXPECT_EQ(sown.month, 3);
    EXPECT_EQ(sown.day, 15);
    // Every phase in order; the day it matures (7) it is harvested (0).
    EXPECT_EQ(s.phases, (std::vector<int>{1, 2, 3, 4, 5, 6, 0})) << sown.year;
    // Sown in autumn, vernalised over winter, harvested in the same year's spring.
    ASSERT_GT(s.harvested, s.sown) << sown.year;
    EXPECT_EQ(DecodeDate(s.harvested).year, sown.year);
    EXPECT_GT(s.yield.Wgrain[elC], 0.0f) << sown.year;
    EXPECT_GT(s.yield.HI, 0.0f) << sown.year;
    EXPECT_LT(s.yield.HI, 1.0f) << sown.year;
    EXPECT_NEAR(s.shootAfterHarvest, residual, 1e-6f) << sown.year;
  }
}

TEST_F(CropFarm, WheatWithoutItsVernalisationFlowersSooner) {
  Crop(1);
  const std::vector<Season> vernalising = Run();
  sim = std::make_unique<TEvsim>(kModelMilvane);
  SetUp();
  Crop(1, 0.0f, [](TPlantParams& q) { q.vernalize = false; });
  const std::vector<Season> spring = Run();
  ASSERT_EQ(vernalising.size(), spring.size());
  for (size_t k = 0; k < spring.size(); ++k) {
    ASSERT_GT(spring[k].anthesis, 0.0) << k;
    EXPECT_LT(spring[k].anthesis - spring[k].sown, vernalising[k].anthesis - vernalising[k].sown) << k;
    EXPECT_GT(spring[k].yield.Wgrain[elC], 0.0f) << k;
  }
}

// Each kind is harvested the day it reaches its harvest phase: a cereal at 7, a turnip or
// leafy brassica at 4.
TEST_F(CropFarm, EachCropKindIsHarvestedAtItsOwnMaturity) {
  struct Case {
    const char* what;
    int type;
    std::vector<int> phases;
    bool grain;
  };
  const Case cases[] = {
      {"maize", 4, {1, 2, 3, 4, 5, 6, 0}, true},
      {"turnip", 5, {1, 2, 3, 0}, true},
      {"kale", 6, {1, 2, 3, 0}, false},
  };
  for (const Case& c : cases) {
    sim = std::make_unique<TEvsim>(kModelMilvane);
    SetUp();
    Crop(c.type);
    const std::vector<Season> seasons = Run();
    ASSERT_GE(seasons.size(), 4u) << c.what;
    for (const Season& s : seasons) {
      if (s.harvested == 0.0) {
        EXPECT_GT(s.sown, last - 365.0) << c.what << ": only the last season may be unfinished";
        continue;
      }
      EXPECT_EQ(s.phases, c.phases) << c.what;
      EXPECT_GT(s.yield.Wplant[elC], 0.0f) << c.what;
      if (c.grain) {
        EXPECT_GT(s.yield.HI, 0.0f) << c.what;
        EXPECT_LT(s.yield.HI, 1.0f) << c.what;
      } else {
        EXPECT_EQ(s.yield.Wgrain[elC], 0.0f) << c.what;
        EXPECT_EQ(s.yield.HI, 0.0f) << c.what;
      }
    }
  }
}

}  // namespace
}  // namespace veldra
