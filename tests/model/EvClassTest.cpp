/*
 * Checks the base component's defaults through a minimal subclass. It covers the built-in soil
 * grid and its derived per-layer values, the depth-to-layer lookups, the 10 cm slice indices, how
 * horizon properties are spread over layers, and how the profile's depth follows the deepest
 * horizon. It also checks how Assign copies the date, reset flag, options and soil. Tests change
 * horizons only through SetSoilParams and then read the derived arrays back from SoilParams.
 */
#include <gtest/gtest.h>

#include "model/EvClass.hpp"
#include "model/EvDates.hpp"

namespace veldra {
namespace {

// A bare component with the base defaults.
class TBareComponent : public TEvclass {
 public:
  TBareComponent() { SetDefs(); }
};

TEST(SoilProfile, DefaultProfileHasTwentyTwoLayersDownToTwoMetres) {
  TBareComponent c;
  const TSoilParams& sp = c.SoilParams();
  // Layer arrays are indexed from 1. The grid reaches 3 m at layer 32, while only the first 22
  // layers, down to 2 m, belong to the soil.
  EXPECT_EQ(sp.NoSoilLayers, 22);
  EXPECT_FLOAT_EQ(sp.SoilDepth, 2.0f);
  EXPECT_FLOAT_EQ(sp.zt[1], 0.0f);
  EXPECT_FLOAT_EQ(sp.zb[4], 0.2f);
  EXPECT_FLOAT_EQ(sp.zm[5], 0.25f);
  EXPECT_NEAR(sp.zb[32], 3.0f, 1e-5);
  // Layer 1 is 5 cm thick and layer 5 is 10 cm, so at a bulk density of 1200 the factor scales
  // with thickness: 0.05 × 1200 × 1e-6 = 6e-5.
  EXPECT_NEAR(sp.ppm2kgm2[1], 0.05f * 1200.0f * 1e-6f, 1e-12);
  EXPECT_NEAR(sp.ppm2kgm2[5], 0.1f * 1200.0f * 1e-6f, 1e-12);
}

TEST(SoilProfile, LayerIndexOfDepth) {
  TBareComponent c;
  struct Case {
    float z;
    int top;
    int bottom;
  };
  // LayerT gives the first layer whose top is at or below z, and LayerB the first whose bottom is.
  // At 0.25 m, inside layer 5 (0.2 to 0.3 m), that gives 6 and 5.
  const Case cases[] = {
      {0.0f, 1, 0}, {0.05f, 2, 1}, {0.1f, 3, 2}, {0.3f, 6, 5}, {0.25f, 6, 5}, {2.0f, 23, 22},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(c.LayerT(k.z), k.top) << "z = " << k.z;
    EXPECT_EQ(c.LayerB(k.z), k.bottom) << "z = " << k.z;
  }
  // Below the whole grid: the top index stops at the last layer, the bottom index is one past.
  EXPECT_EQ(c.LayerT(5.0f), 32);
  EXPECT_EQ(c.LayerB(5.0f), 33);
  EXPECT_FLOAT_EQ(c.LayerDepthT(1), 0.0f);
  EXPECT_FLOAT_EQ(c.LayerDepthT(5), 0.2f);
  EXPECT_FLOAT_EQ(c.LayerDepthB(5), 0.3f);
}

TEST(SoilProfile, TenCentimetreSlicesDownToHalfAMetre) {
  TBareComponent c;
  const TSoilParams& sp = c.SoilParams();
  // Slice k spans (k-1) × 0.1 to k × 0.1 m. Slice 2 covers layers 3 and 4, while slices 3 to 5
  // each fit exactly one layer; index 0 is unused.
  const int top[] = {0, 1, 3, 5, 6, 7};
  const int bottom[] = {0, 2, 4, 5, 6, 7};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(sp.LT10[k], top[k]) << k;
    EXPECT_EQ(sp.LB10[k], bottom[k]) << k;
  }
}

TEST(SoilProfile, HorizonBottomOnALayerBottomBelongsToThatHorizon) {
  TBareComponent c;
  TSoilParams sp = c.SoilParams();
  sp.H_BD = {0.0f, 1000.0f, 1300.0f, 1600.0f};
  sp.H_fClay = {0.0f, 0.1f, 0.2f, 0.4f};
  c.SetSoilParams(sp);
  const TSoilParams& p = c.SoilParams();
  // Layer 7 ends at 0.5 m, the bottom of horizon 1.
  EXPECT_FLOAT_EQ(p.BD[7], 1000.0f);
  EXPECT_FLOAT_EQ(p.BD[8], 1300.0f);
  EXPECT_FLOAT_EQ(p.BD[12], 1300.0f);  // ends at 1.0 m
  EXPECT_FLOAT_EQ(p.BD[13], 1600.0f);
  EXPECT_FLOAT_EQ(p.BD[32], 1600.0f);  // below the deepest horizon keeps its value
  EXPECT_FLOAT_EQ(p.fClay[1], 0.1f);
  EXPECT_FLOAT_EQ(p.BD[0], 0.0f);
}

TEST(SoilProfile, ShallowSoilEndsAtItsDeepestHorizon) {
  TBareComponent c;
  TSoilParams sp = c.SoilParams();
  sp.HorizonDepths = {0.0f, 0.1f, 0.3f, 0.6f};
  c.SetSoilParams(sp);
  EXPECT_EQ(c.SoilParams().NoSoilLayers, 8);
  EXPECT_FLOAT_EQ(c.SoilParams().SoilDepth, 0.6f);
}

TEST(EvClassLifeCycle, DefaultsAndAssign) {
  TBareComponent a;
  EXPECT_EQ(a.Today(), EncodeDate(2000, 1, 1));
  EXPECT_EQ(a.ResetICs(), 0);
  EXPECT_TRUE(a.VDOptions().ElActive[elC]);
  EXPECT_TRUE(a.VDOptions().ElActive[elN]);
  EXPECT_FALSE(a.VDOptions().ElActive[elP]);
  EXPECT_TRUE(a.VDOptions().IncludeSoilWater);
  EXPECT_FALSE(a.VDOptions().IncludeRunon);

  TBareComponent b;
  TVDOptions o;
  o.UserPdkVars_IC_name = "spring start";
  o.IncludePatches = false;
  b.SetVDOptions(o);
  b.SetToday(EncodeDate(1990, 6, 3));
  b.SetResetICs(1);
  TSoilParams sp = b.SoilParams();
  // Moving the deepest horizon changes b's layer count, so the comparison after Assign shows that
  // the soil itself was copied.
  sp.HorizonDepths[3] = 1.5f;
  b.SetSoilParams(sp);

  a.Assign(&b);
  EXPECT_EQ(a.Today(), EncodeDate(1990, 6, 3));
  EXPECT_EQ(a.ResetICs(), 1);
  EXPECT_EQ(a.VDOptions().UserPdkVars_IC_name, "spring start");
  EXPECT_FALSE(a.VDOptions().IncludePatches);
  EXPECT_EQ(a.SoilParams().NoSoilLayers, b.SoilParams().NoSoilLayers);
  a.Assign(nullptr);  // an absent source changes nothing
  EXPECT_EQ(a.ResetICs(), 1);
}

}  // namespace
}  // namespace veldra
