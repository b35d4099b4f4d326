#include <gtest/gtest.h>

#include <cmath>

#include "model/EvLeaf.hpp"

namespace veldra {
namespace {

constexpr float kSaturating = 1e6f;  // PPF far above light saturation

float Rate(bool C3, float PPF, float T, float C, float fN) {
  TPleaf leaf(C3);
  leaf.SetfN(fN);
  leaf.SetEnv({PPF, T, C});
  return leaf.Get_Pg_leaf();
}

// Anchors of the leaf response that follow from the parameters alone: the light-saturated
// rate is Pm_ref at the reference temperature, ambient CO2 and reference leaf N, linear in
// leaf N up to its ceiling, fC_2Ca times higher at double CO2, and zero at the minimum
// temperature; at very low light the rate is the quantum efficiency times the light.
TEST(LeafResponse, TableOfLightTemperatureCO2AndNitrogen) {
  struct Case {
    const char* what;
    bool C3;
    float PPF, T, C, fN, expected;
  };
  const float nC3 = 0.08888889f, nC4 = 0.06666667f;
  const Case cases[] = {
      {"C3 dark", true, 0.0f, 20.0f, 380.0f, nC3, 0.0f},
      {"C4 dark", false, 0.0f, 25.0f, 380.0f, nC4, 0.0f},
      {"C3 saturated at reference", true, kSaturating, 20.0f, 380.0f, nC3, 16.0f},
      {"C4 saturated at reference", false, kSaturating, 25.0f, 380.0f, nC4, 20.0f},
      {"C3 half leaf N", true, kSaturating, 20.0f, 380.0f, nC3 / 2, 8.0f},
      {"C4 half leaf N", false, kSaturating, 25.0f, 380.0f, nC4 / 2, 10.0f},
      {"C3 leaf N above the ceiling", true, kSaturating, 20.0f, 380.0f, 0.12f, 16.0f},
      {"C4 leaf N above the ceiling", false, kSaturating, 25.0f, 380.0f, 0.12f, 20.0f},
      {"C3 no leaf N", true, kSaturating, 20.0f, 380.0f, 0.0f, 0.0f},
      {"C3 at its minimum temperature", true, kSaturating, 3.0f, 380.0f, nC3, 0.0f},
      {"C4 at its minimum temperature", false, kSaturating, 12.0f, 380.0f, nC4, 0.0f},
      {"C3 at double CO2", true, kSaturating, 20.0f, 760.0f, nC3, 16.0f * 1.2f},
      {"C4 at double CO2", false, kSaturating, 25.0f, 760.0f, nC4, 20.0f * 1.05f},
      {"C3 at its maximum temperature", true, kSaturating, 33.0f, 380.0f, nC3, 0.0f},
      {"C3 low light at 15 C", true, 0.01f, 15.0f, 380.0f, nC3, 0.08f * 0.01f},
      {"C3 low light at 25 C", true, 0.01f, 25.0f, 380.0f, nC3, 0.08f * (1.0f - 0.02f * 10.0f) * 0.01f},
      {"C4 low light at 35 C", false, 0.01f, 35.0f, 380.0f, nC4, 0.08f * 0.01f},
      {"C3 low light, no leaf N", true, 0.01f, 15.0f, 380.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const float tol = c.expected > 0.0f ? 1e-3f * c.expected : 1e-6f;
    EXPECT_NEAR(Rate(c.C3, c.PPF, c.T, c.C, c.fN), c.expected, tol) << c.what;
  }
}

TEST(LeafResponse, LowLightWithoutLeafNitrogenHalvesTheQuantumEfficiency) {
  TPleaf leaf(true);
  leaf.SetEnv({1.0f, 15.0f, 380.0f});
  leaf.SetfN(0.08888889f);
  const float full = leaf.al();
  leaf.SetfN(0.0f);
  EXPECT_FLOAT_EQ(leaf.al(), full / 2.0f);
  EXPECT_FLOAT_EQ(leaf.Pmx(), 0.0f);
}

TEST(LeafResponse, RisesWithLightTowardsItsSaturatedRate) {
  for (bool C3 : {true, false}) {
    TPleaf leaf(C3);
    float last = 0.0f;
    for (float PPF = 50.0f; PPF <= 2500.0f; PPF += 50.0f) {
      leaf.SetEnv({PPF, leaf.Env().T, leaf.Env().C});
      const float P = leaf.Get_Pg_leaf();
      EXPECT_GT(P, last) << C3 << " " << PPF;
      EXPECT_LT(P, leaf.Pmx());
      last = P;
    }
  }
}

TEST(LeafResponse, CO2FactorIsOneAtAmbientAndFC2CaAtDouble) {
  const float curves[][2] = {{1.5f, 1.2f}, {1.1f, 1.05f}, {2.0f, 1.4f}, {1.3f, 1.25f}, {2.0f, 1.7f}};
  for (const auto& mr : curves) {
    TPleaf leaf(true);
    TPleaf_Params p = leaf.Params();
    p.fC_mx = mr[0];
    p.fC_2Ca = mr[1];
    leaf.SetParams(p);
    leaf.SetEnv({750.0f, 22.0f, 380.0f});
    EXPECT_NEAR(leaf.fC(), 1.0f, 1e-5f) << mr[0] << " " << mr[1];
    leaf.SetEnv({750.0f, 22.0f, 760.0f});
    EXPECT_NEAR(leaf.fC(), mr[1], 1e-5f) << mr[0] << " " << mr[1];
    leaf.SetEnv({750.0f, 22.0f, 1e6f});
    EXPECT_NEAR(leaf.fC(), mr[0], 2e-3f * mr[0]) << "saturating CO2";
  }
}

TEST(LeafResponse, CO2CurveThatCannotBeFormedLeavesTheFactorAtOne) {
  // Saturation equal to the double-CO2 value divides by zero; a double-CO2 value too close
  // to ambient for the saturation gives a curve with no initial slope.
  const float curves[][2] = {{1.2f, 1.2f}, {1.8f, 1.1f}};
  for (const auto& mr : curves) {
    TPleaf leaf(true);
    TPleaf_Params p = leaf.Params();
    p.fC_mx = mr[0];
    p.fC_2Ca = mr[1];
    leaf.SetParams(p);
    leaf.SetEnv({750.0f, 22.0f, 760.0f});
    EXPECT_FLOAT_EQ(leaf.fC(), 1.0f) << mr[0] << " " << mr[1];
    EXPECT_TRUE(std::isfinite(leaf.Get_Pg_leaf()));
  }
}

TEST(LeafResponse, WithoutCurvatureTheLightResponseIsTheRectangularHyperbola) {
  TPleaf leaf(true);
  TPleaf_Params p = leaf.Params();
  p.th = 0.0f;
  leaf.SetParams(p);
  leaf.SetEnv({500.0f, 20.0f, 380.0f});
  const float aI = leaf.al() * 500.0f;
  EXPECT_NEAR(leaf.Get_Pg_leaf(), aI * leaf.Pmx() / (aI + leaf.Pmx()), 1e-4f);
}

TEST(LeafResponse, C4KeepsItsOptimumAboveItAndC3FallsToZero) {
  TPleaf c4(false);
  c4.SetEnv({kSaturating, c4.Topt_Pmx(), 380.0f});
  const float atOpt = c4.Pmx();
  EXPECT_GT(atOpt, c4.Params().Pm_ref);
  for (float T : {40.0f, 45.0f, 60.0f}) {
    c4.SetEnv({kSaturating, T, 380.0f});
    EXPECT_FLOAT_EQ(c4.Pmx(), atOpt) << T;
  }

  TPleaf c3(true);
  EXPECT_FLOAT_EQ(c3.Tmx_Pmx(), (3.0f * 23.0f - 3.0f) / 2.0f);
  for (float T : {c3.Tmx_Pmx(), c3.Tmx_Pmx() + 5.0f}) {
    c3.SetEnv({kSaturating, T, 380.0f});
    EXPECT_FLOAT_EQ(c3.Pmx(), 0.0f) << T;
    EXPECT_FLOAT_EQ(c3.Get_Pg_leaf(), 0.0f) << T;
  }
  // Just below, the C3 leaf still photosynthesises, less than at its optimum.
  c3.SetEnv({kSaturating, c3.Topt_Pmx(), 380.0f});
  const float c3Opt = c3.Pmx();
  c3.SetEnv({kSaturating, c3.Tmx_Pmx() - 2.0f, 380.0f});
  EXPECT_GT(c3.Pmx(), 0.0f);
  EXPECT_LT(c3.Pmx(), c3Opt);
}

TEST(LeafResponse, QuantumEfficiencyNeverFallsBelowItsFloor) {
  TPleaf leaf(true);
  for (float T : {40.0f, 60.0f, 100.0f}) {
    leaf.SetEnv({100.0f, T, 380.0f});
    EXPECT_GE(leaf.al(), 0.001f) << T;
  }
  leaf.SetfN(leaf.Params().fN_ref);
  leaf.SetEnv({100.0f, 100.0f, 380.0f});
  EXPECT_FLOAT_EQ(leaf.al(), 0.001f);
}

TEST(LeafResponse, ElevatedCO2RaisesTheTemperatureOptima) {
  TPleaf leaf(true);
  const float alTopt = leaf.al_Topt(), PmxTopt = leaf.Topt_Pmx();
  leaf.SetEnv({750.0f, 22.0f, 760.0f});
  EXPECT_FLOAT_EQ(leaf.al_Topt(), 15.0f + 0.2f * 6.0f);
  EXPECT_FLOAT_EQ(leaf.Topt_Pmx(), 23.0f + 0.2f * 10.0f);
  EXPECT_GT(leaf.al_Topt(), alTopt);
  EXPECT_GT(leaf.Topt_Pmx(), PmxTopt);
}

TEST(LeafRespiration, ReferenceQ10AndNetRate) {
  TPleaf leaf(true);
  leaf.SetfN(leaf.Params().fN_ref);
  leaf.SetEnv({800.0f, 20.0f, 380.0f});
  EXPECT_FLOAT_EQ(leaf.Get_Rd_leaf(), 2.0f);
  EXPECT_FLOAT_EQ(leaf.Get_Pn_leaf(), leaf.Get_Pg_leaf() - 2.0f);
  leaf.SetEnv({800.0f, 30.0f, 380.0f});
  EXPECT_NEAR(leaf.Get_Rd_leaf(), 2.0f * 1.5f, 1e-5f);
  leaf.SetfN(leaf.Params().fN_ref / 2.0f);
  EXPECT_NEAR(leaf.Get_Rd_leaf(), 1.5f, 1e-5f);
}

// The cached values follow their inputs exactly as the owner's calling order expects.
TEST(LeafCache, RecomputationFollowsTheInputsThatChanged) {
  TPleaf leaf(true);
  leaf.SetfN(0.08888889f);
  leaf.SetEnv({300.0f, 20.0f, 380.0f});
  const float al = leaf.al(), Pmx = leaf.Pmx(), fC = leaf.fC();

  // Light alone changes nothing cached.
  leaf.SetEnv({1500.0f, 20.0f, 380.0f});
  EXPECT_EQ(leaf.al(), al);
  EXPECT_EQ(leaf.Pmx(), Pmx);

  // Temperature moves the quantum efficiency and Pmx but not the CO2 factor.
  leaf.SetEnv({1500.0f, 28.0f, 380.0f});
  EXPECT_EQ(leaf.fC(), fC);
  EXPECT_LT(leaf.al(), al);
  EXPECT_NE(leaf.Pmx(), Pmx);

  // New parameters take effect at once through the temperature and CO2 terms ...
  leaf.SetEnv({1500.0f, 20.0f, 380.0f});
  TPleaf_Params p = leaf.Params();
  p.Pm_ref *= 2.0f;
  leaf.SetParams(p);
  EXPECT_FLOAT_EQ(leaf.Pmx(), 2.0f * Pmx);

  // ... but a new reference leaf N reaches the N terms only with the next leaf N.
  p.fN_ref /= 2.0f;
  p.fN_Pm_mx = 0.2f;
  leaf.SetParams(p);
  EXPECT_FLOAT_EQ(leaf.Pmx(), 2.0f * Pmx);
  leaf.SetfN(0.08888889f);
  EXPECT_FLOAT_EQ(leaf.Pmx(), 4.0f * Pmx);
}

TEST(LeafCache, AssignCopiesTypeParametersEnvironmentAndDerivedValues) {
  TPleaf source(false);
  TPleaf_Params p = source.Params();
  p.Pm_ref = 31.0f;
  source.SetParams(p);
  source.SetfN(0.05f);
  source.SetEnv({900.0f, 31.0f, 550.0f});

  TPleaf copy(true);
  copy.Assign(&source);
  EXPECT_FALSE(copy.C3());
  EXPECT_EQ(copy.Params().Pm_ref, 31.0f);
  EXPECT_EQ(copy.fN(), source.fN());
  EXPECT_EQ(copy.fC(), source.fC());
  EXPECT_EQ(copy.Pmx(), source.Pmx());
  EXPECT_EQ(copy.al(), source.al());
  EXPECT_EQ(copy.Get_Pg_leaf(), source.Get_Pg_leaf());
  copy.Assign(nullptr);
  EXPECT_EQ(copy.Pmx(), source.Pmx());
}

TEST(LeafDefaults, TypeColumnsAndStartingState) {
  TPleaf c3(true), c4(false);
  EXPECT_FLOAT_EQ(c3.Params().fN_ref, 0.08888889f);
  EXPECT_FLOAT_EQ(c4.Params().fN_ref, 0.06666667f);
  EXPECT_FLOAT_EQ(c3.Params().T_ref, 20.0f);
  EXPECT_FLOAT_EQ(c4.Params().T_ref, 25.0f);
  EXPECT_FLOAT_EQ(c4.Params().T_Pm_opt_amb, 35.0f);
  EXPECT_FLOAT_EQ(c4.Params().fC_mx, 1.1f);
  for (const TPleaf* leaf : {&c3, &c4}) {
    EXPECT_FLOAT_EQ(leaf->fN(), 0.08888889f);
    EXPECT_FLOAT_EQ(leaf->Env().PPF, 750.0f);
    EXPECT_FLOAT_EQ(leaf->Env().T, 22.0f);
    EXPECT_FLOAT_EQ(leaf->Env().C, 380.0f);
    EXPECT_GT(leaf->Pmx(), 0.0f);  // derived values computed, not left at zero
  }
}

}  // namespace
}  // namespace veldra
