// Cutting, grazing and harvesting a species: what is removed, what is left, and that the
// plant's books record every removal.

#include <gtest/gtest.h>

#include <cmath>

#include "PlantTestKit.hpp"
#include "model/EvPlant.hpp"

namespace veldra {
namespace {

using testing::PlantDay;

constexpr int kSpringWheat = 2;

// A spring wheat (made with nitrogen simulated) grown from sowing to grain fill.
void GrowToGrainFill(PlantDay& d) {
  d.SetSoilN(5.0f);
  TPlant_env e = d.Env();
  e.Tmn = 8.0f;
  e.Tmean = 18.0f;
  d.SetEnv(e);
  d.p.DoSowing();
  while (d.p.Phase() < 6) d.Day();
}

float LeafAndSheath(const TPlantVars& v, int e) { return v.Wleaf[e] + v.Wsheath[e]; }

TEST(CutWithGrain, TakesTheGrainOnceAndLeavesTheResidual) {
  struct Case {
    bool proRata;
    float residual;  // as a fraction of the leaf and sheath
  };
  const Case cases[] = {{true, 0.0f},  {true, 0.4f},  {true, 1.0f},
                        {false, 0.0f}, {false, 0.4f}, {false, 1.0f}};
  for (const Case& c : cases) {
    PlantDay d(kSpringWheat, 1, false, true);
    GrowToGrainFill(d);
    TPlantParams q = d.p.Params();
    q.CutProRata = c.proRata;
    d.p.SetParams(q);
    d.p.SetToday(d.date);
    const TPlantVars before = d.p.Vars();
    ASSERT_GT(before.Wgrain[elC], 0.0f);
    const float residual = c.residual * LeafAndSheath(before, elC);
    TElArrayS removed;
    d.p.Cut(removed, residual);
    const TPlantVars& v = d.p.Vars();
    EXPECT_NEAR(LeafAndSheath(v, elC), residual, 1e-6f) << c.proRata << " " << c.residual;
    EXPECT_NEAR(v.Wshoot[elC], residual, 1e-6f);
    EXPECT_EQ(v.Wgrain[elC], 0.0f);
    EXPECT_EQ(v.Wgrain[elN], 0.0f);
    for (int e : {elC, elN}) {
      EXPECT_NEAR(removed[e], before.Wshoot[e] - v.Wshoot[e], 1e-7f) << e;
      EXPECT_FLOAT_EQ(v.TotOutputs[e], removed[e]) << e;
    }
    for (int k = 1; k <= kLeafCategories; ++k) {
      EXPECT_GE(v.Wleaf_ar[elC][k], 0.0f);
      EXPECT_GE(v.Wsheath_ar[elC][k], 0.0f);
    }
    if (c.residual > 0.0f && c.residual < 1.0f) {
      const float leafShareBefore = before.Wleaf[elC] / LeafAndSheath(before, elC);
      const float leafShareAfter = v.Wleaf[elC] / LeafAndSheath(v, elC);
      if (c.proRata) {
        EXPECT_NEAR(leafShareAfter, leafShareBefore, 1e-5f);
      } else {
        EXPECT_LT(leafShareAfter, leafShareBefore);
      }
      // Each category keeps its own N:C.
      EXPECT_NEAR(v.Wleaf_ar[elN][1] / v.Wleaf_ar[elC][1], before.Wleaf_ar[elN][1] / before.Wleaf_ar[elC][1],
                  1e-5f);
    }
    d.p.RunOneDay();
    d.p.CalcMassBalance();
    EXPECT_NEAR(v.Balance[elC], 0.0f, 1e-7f);
    EXPECT_NEAR(v.Balance[elN], 0.0f, 1e-8f);
  }
}

// A residual between the leaf and sheath and the whole shoot still takes the grain; one at or
// above the whole shoot takes nothing.
TEST(CutWithGrain, ResidualAboveTheLeafAndSheath) {
  for (bool wholeShoot : {false, true}) {
    PlantDay d(kSpringWheat, 1, false, true);
    GrowToGrainFill(d);
    d.p.SetToday(d.date);
    const TPlantVars before = d.p.Vars();
    const float residual = wholeShoot ? before.Wshoot[elC] * 1.001f : before.Wshoot[elC];
    TElArrayS removed{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    d.p.Cut(removed, residual);
    const TPlantVars& v = d.p.Vars();
    EXPECT_FLOAT_EQ(LeafAndSheath(v, elC), LeafAndSheath(before, elC)) << wholeShoot;
    if (wholeShoot) {
      EXPECT_EQ(removed, TElArrayS{});
      EXPECT_EQ(v.Wgrain[elC], before.Wgrain[elC]);
    } else {
      EXPECT_FLOAT_EQ(removed[elC], before.Wgrain[elC]);
      EXPECT_EQ(v.Wgrain[elC], 0.0f);
    }
  }
}

// With leaf first, a shoot that is all sheath loses only sheath and one that is all leaf only
// leaf.
TEST(CutLeafFirst, TakesFromWhatThereIs) {
  for (float leafShare : {0.0f, 1.0f}) {
    TEvPlant p(7, 0);
    TPlantParams q = p.Params();
    q.CutProRata = false;
    q.rho_leaf_0 = leafShare;
    p.SetParams(q);
    p.Init(1);
    const TPlantVars before = p.Vars();
    TElArrayS removed;
    p.Cut(removed, 0.25f * before.Wshoot[elC]);
    EXPECT_NEAR(removed[elC], 0.75f * before.Wshoot[elC], 1e-7f) << leafShare;
    EXPECT_NEAR(p.Vars().Wshoot[elC], 0.25f * before.Wshoot[elC], 1e-7f) << leafShare;
    if (leafShare == 0.0f) {
      EXPECT_EQ(p.Vars().Wleaf[elC], 0.0f);
    } else {
      EXPECT_EQ(p.Vars().Wsheath[elC], 0.0f);
    }
  }
}

// Each intake comes off its own pool only, live tissue from the three live categories in
// proportion to their mass.
// Intake beyond a pool empties it, and the plant books only what the pool held (the daily
// rule would book the whole intake as removed).
TEST(Grazing, RemovesOnlyWhatItIsAskedTo) {
  enum Pool { LiveLeaf, LiveSheath, DeadLeaf, DeadSheath };
  struct Case {
    Pool pool;
    float fraction;  // of the pool
  };
  const Case cases[] = {{LiveLeaf, 0.3f}, {LiveSheath, 0.6f}, {DeadLeaf, 0.5f}, {DeadSheath, 0.2f},
                        {LiveLeaf, 2.0f}, {DeadSheath, 5.0f}, {LiveLeaf, -0.3f}};
  for (const Case& c : cases) {
    PlantDay d(7, 0, false, true);
    for (int i = 0; i < 20; ++i) d.Day();
    d.p.SetToday(d.date);
    const TPlantVars before = d.p.Vars();
    auto pool = [c](const TPlantVars& v, int e) {
      switch (c.pool) {
        case LiveLeaf: return v.Wleaf_live[e];
        case LiveSheath: return v.Wsheath_live[e];
        case DeadLeaf: return v.Wleaf_dead[e];
        default: return v.Wsheath_dead[e];
      }
    };
    TPlantGraze g;
    for (int e : {elC, elN}) {
      TElArrayS* intake = c.pool == LiveLeaf     ? &g.Intake_live_leaf
                          : c.pool == LiveSheath ? &g.Intake_live_sheath
                          : c.pool == DeadLeaf   ? &g.Intake_dead_leaf
                                                 : &g.Intake_dead_sheath;
      (*intake)[e] = c.fraction * pool(before, e);
    }
    d.p.Graze(g);
    const TPlantVars& v = d.p.Vars();
    const float taken = std::clamp(c.fraction, 0.0f, 1.0f);
    for (int e : {elC, elN}) {
      const float eaten = taken * pool(before, e);
      EXPECT_NEAR(pool(v, e), pool(before, e) - eaten, 1e-8f) << c.pool << " " << c.fraction;
      EXPECT_NEAR(v.Wshoot[e], before.Wshoot[e] - eaten, 1e-8f) << c.pool << " " << c.fraction;
      EXPECT_NEAR(v.TotOutputs[e], eaten, 1e-8f);
    }
    if (c.pool == LiveLeaf && c.fraction > 0.0f && c.fraction < 1.0f) {
      for (int k = 1; k < kLeafCategories; ++k)
        EXPECT_NEAR(v.Wleaf_ar[elC][k], (1.0f - taken) * before.Wleaf_ar[elC][k], 1e-8f);
    }
    for (int k = 1; k <= kLeafCategories; ++k) {
      EXPECT_GE(v.Wleaf_ar[elC][k], 0.0f);
      EXPECT_GE(v.Wsheath_ar[elC][k], 0.0f);
    }
    d.p.RunOneDay();
    d.p.CalcMassBalance();
    EXPECT_NEAR(v.Balance[elC], 0.0f, 1e-7f);
    EXPECT_NEAR(v.Balance[elN], 0.0f, 1e-8f);
  }
}

TEST(Harvest, TakesTheGrainCutsToTheResidualAndEndsTheCrop) {
  PlantDay d(kSpringWheat, 1, false, true);
  GrowToGrainFill(d);
  while (d.p.Phase() != 7) d.Day();
  d.p.SetToday(d.date);
  const TPlantVars before = d.p.Vars();
  const float residual = 0.2f * LeafAndSheath(before, elC);
  TPlantCropYieldVars yield;
  d.p.DoHarvest(yield, residual);
  const TPlantVars& v = d.p.Vars();
  EXPECT_EQ(d.p.Phase(), 0);
  EXPECT_EQ(d.p.a2sd_Tsum_count(), 0.0f);
  EXPECT_EQ(d.p.sd2m_Tsum_count(), 0.0f);
  EXPECT_EQ(yield.Wgrain, before.Wgrain);
  EXPECT_FLOAT_EQ(yield.HI, before.Wgrain[elC] / before.Wshoot[elC]);
  EXPECT_GT(yield.HI, 0.0f);
  EXPECT_LT(yield.HI, 1.0f);
  EXPECT_NEAR(yield.Wplant[elC], LeafAndSheath(before, elC) - residual, 1e-6f);
  EXPECT_NEAR(v.Wshoot[elC], residual, 1e-6f);
  EXPECT_EQ(v.Wgrain[elC], 0.0f);
  for (int e : {elC, elN}) EXPECT_NEAR(v.TotOutputs[e], yield.Wgrain[e] + yield.Wplant[e], 1e-7f) << e;
  // Out of the ground: no growth, and the books close.
  d.p.RunOneDay();
  d.p.CalcMassBalance();
  EXPECT_EQ(v.Pg_day, 0.0f);
  EXPECT_NEAR(v.Balance[elC], 0.0f, 1e-7f);
  EXPECT_NEAR(v.Balance[elN], 0.0f, 1e-8f);
}

}  // namespace
}  // namespace veldra
