/*
 * Tests how a plant's roots spread over the soil layers and how it draws water and mineral N from
 * them, with legume fixation and nutrient patches. Most cases build a single species through the
 * PlantDay kit, fix the layer water contents, transpiration demand or mineral N, run one whole day
 * or a single CalcTransp, and compare the plant's variables with a formula worked out in the test.
 * Flags passed to PlantDay switch the soil water balance and nutrients on or off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlantTestKit.hpp"
#include "model/EvPlant.hpp"

namespace veldra {
namespace {

using testing::PlantDay;

// Layer arrays run from 1 to kMaxLayers, so element 0 never enters the sum.
float Sum(const TLayerArrayS& a) {
  float s = 0.0f;
  for (int L = 1; L <= kMaxLayers; ++L) s += a[L];
  return s;
}

// Species types 7, 3 and 9 straight after construction: the root fractions must total 1 and fall
// strictly from each rooted layer to the next down to Lmx. They must be exactly zero below it, and
// the per-layer root masses must add up to the root carbon.
TEST(RootDistribution, SpreadsOverTheRootedLayersOnly) {
  for (int type : {7, 3, 9}) {
    TEvPlant p(type, 0);
    const TPlantVars& v = p.Vars();
    const int Lmx = p.Lmx_Wr();
    EXPECT_EQ(Lmx, p.LayerB(p.Params().Wr_depth_mx)) << type;
    EXPECT_NEAR(Sum(v.fWr_L), 1.0f, 1e-6f);
    // Starting at layer 2 compares every rooted layer with the one above it, so a flat or rising
    // profile anywhere within the rooted depth fails.
    for (int L = 2; L <= Lmx; ++L) EXPECT_LT(v.fWr_L[L], v.fWr_L[L - 1]) << type << " layer " << L;
    for (int L = Lmx + 1; L <= kMaxLayers; ++L) EXPECT_EQ(v.fWr_L[L], 0.0f);
    EXPECT_NEAR(Sum(v.Wr_L), v.Wroot[elC], 1e-7f);
    // Half density at the half-way depth once the roots are fully down.
    EXPECT_FLOAT_EQ(p.fn_RootDistn(p.Params().Wr_depth_zh), 0.5f);
  }
}

// The root mass of each layer follows the day's root mass over the distribution, rather than
// staying what it was when the distribution was last filled (for a perennial, at Init): the
// species' shares of each layer's water and N move with its roots.
TEST(RootDistribution, LayerRootMassFollowsTheDaysRootMass) {
  // A type 7 perennial with both the soil water balance and nutrients simulated.
  PlantDay d(7, 0, true, true);
  const float Wr0 = d.p.Vars().Wroot[elC];
  // Copied before the run so the whole array can be compared after 60 days, not just one layer.
  const TLayerArrayS fWr_L = d.p.Vars().fWr_L;
  // Water and mineral N are reset before each day, so every day sees the same supply whatever was
  // taken the day before.
  for (int i = 0; i < 60; ++i) {
    d.SetWater(0.25f, 0.003f);
    d.SetSoilN(5.0f);
    d.Day();
  }
  const TPlantVars& v = d.p.Vars();
  // Guard: unless root carbon has moved by more than 10%, a per-layer mass left over from Init
  // could not be told apart from one recomputed today.
  ASSERT_GT(std::fabs(v.Wroot[elC] - Wr0), 0.1f * Wr0) << "the roots have changed";
  EXPECT_EQ(v.fWr_L, fWr_L) << "a perennial's distribution stays as filled";
  // Expected mass is the day's root carbon, floored at Wr_0_annual, times the unchanged fraction.
  // For example, root carbon 0.2 with a fraction of 0.3 gives 0.06 in that layer.
  for (int L = 1; L <= kMaxLayers; ++L)
    EXPECT_FLOAT_EQ(v.Wr_L[L], std::max(v.Wroot[elC], d.p.Params().Wr_0_annual) * fWr_L[L]) << L;
}

// Checks fn_TranspFactor for the top layer and that layer's uptake in one CalcTransp pass. By the
// cases, the factor is 0 at or below 0.15, climbs linearly to reach 0.5 at 0.21, is 1 from 0.27 up
// to field capacity, and falls to 0.5 when saturated.
TEST(WaterUptake, DryLayersGiveNothingAndSaturatedLayersLess) {
  struct Case {
    const char* what;
    float th1;        // water content of the top layer; the rest at 0.25
    float expected1;  // the top layer's extraction factor
  };
  const Case cases[] = {
      {"at wilting point", 0.15f, 0.0f},
      {"below wilting point", 0.10f, 0.0f},
      {"between stress onset and field capacity", 0.28f, 1.0f},
      {"half way from wilting point to stress onset", 0.15f + 0.5f * 0.12f, 0.5f},
      {"saturated", 0.45f, 0.5f},  // th_sat_coeff
  };
  for (const Case& c : cases) {
    PlantDay d(7, 0, true, false);
    TPlantParams q = d.p.Params();
    // One pass keeps the expected uptake per layer simple: demand a dry layer cannot meet is not
    // passed on to the others.
    q.transp_loops = 1;
    d.p.SetParams(q);
    // Every layer at 0.25 with a demand of 0.004; only the top layer is then changed through the
    // environment.
    d.SetWater(0.25f, 0.004f);
    TPlant_env e = d.Env();
    e.th[1] = c.th1;
    d.SetEnv(e);
    EXPECT_NEAR(d.p.fn_TranspFactor(1), c.expected1, 1e-5f) << c.what;
    d.p.CalcTransp();
    // The demand the test expects the plant to face: 0.9 × 0.004 = 0.0036.
    const float D = 0.9f * 0.004f;
    const float fWr1 = d.p.Vars().fWr_L[1];
    // Uptake is the smaller of factor × root share × demand and the water above 0.15 times 0.05.
    // At th1 = 0.28 that is min(fWr1 × 0.0036, 0.13 × 0.05 = 0.0065).
    EXPECT_NEAR(d.p.Vars().TranspL[1],
                std::min(c.expected1 * fWr1 * D, std::max(0.0f, (c.th1 - 0.15f) * 0.05f)), 1e-9f)
        << c.what;
  }
}

// Layers within the roots sit at wilting point and the layers below are wet, so nothing is taken
// anywhere: total transpiration and GLF_water are both 0.
TEST(WaterUptake, DeeperLayersThanTheRootsNeverSupplyWater) {
  PlantDay d(7, 0, true, false);
  d.SetWater(0.15f, 0.004f);  // rooted layers at wilting point ...
  TPlant_env e = d.Env();
  for (int L = d.p.Lmx_Wr() + 1; L <= kMaxLayers; ++L) e.th[L] = 0.3f;  // ... wet below
  d.SetEnv(e);
  d.p.CalcTransp();
  EXPECT_FLOAT_EQ(d.p.Vars().TotalTransp, 0.0f);
  EXPECT_FLOAT_EQ(d.p.Vars().GLF_water, 0.0f);
  for (int L = 1; L <= kMaxLayers; ++L) EXPECT_EQ(d.p.Vars().TranspL[L], 0.0f);
}

// With one pass, the demand assigned to the two dry top layers is simply lost, so the total is the
// wet layers' root share × D. Three passes move the unmet demand onto wet layers, raising the
// total but never above D. GLF_water reports total / D.
TEST(WaterUptake, OnePassDoesNotRedistributeTheDemandOfDryLayers) {
  auto total = [](int loops) {
    PlantDay d(7, 0, true, false);
    TPlantParams q = d.p.Params();
    q.transp_loops = loops;
    d.p.SetParams(q);
    d.SetWater(0.28f, 0.004f);  // unstressed
    TPlant_env e = d.Env();
    e.th[1] = e.th[2] = 0.15f;  // the two densest root layers are dry
    d.SetEnv(e);
    d.p.CalcTransp();
    return d.p.Vars();
  };
  const TPlantVars one = total(1), three = total(3);
  const float D = 0.9f * 0.004f;
  const float wetRoots = 1.0f - one.fWr_L[1] - one.fWr_L[2];
  EXPECT_NEAR(one.TotalTransp, wetRoots * D, 1e-8f);
  EXPECT_GT(three.TotalTransp, one.TotalTransp);
  // The 1.000001 factor only absorbs float rounding.
  EXPECT_LE(three.TotalTransp, D * 1.000001f);
  EXPECT_NEAR(three.GLF_water, three.TotalTransp / D, 1e-6f);
}

// At 0.16 each layer holds 0.01 above the wilting point of 0.15. With demand far above that,
// uptake per layer is capped at 0.01 × dz × the species' 0.5 share, and water limits growth.
TEST(WaterUptake, NeverMoreThanTheAccessibleWaterAboveWiltingPoint) {
  PlantDay d(7, 0, true, false);
  d.SetWater(0.16f, 0.05f);  // a little water, a huge demand
  TPlant_CanopyParams c = d.p.CanopyParams();
  // fWrcL is this species' share of each layer's roots. Setting it to 0.5 halves the water the
  // species may reach.
  c.fWrcL.fill(0.5f);  // another species holds half the roots
  d.p.SetCanopyParams(c);
  d.p.CalcTransp();
  const TSoilParams& s = d.p.SoilParams();
  for (int L = 1; L <= d.p.Lmx_Wr(); ++L)
    EXPECT_LE(d.p.Vars().TranspL[L], 0.01f * s.dz[L] * 0.5f * 1.000001f) << L;
  EXPECT_LT(d.p.Vars().GLF_water, 1.0f);
}

// The tree overstorey transpires with the same rules: its cover's share of the demand, drawn
// over its deeper roots.
TEST(WaterUptake, TheTreeTranspiresItsCoverShareFromDeeperLayers) {
  // A tree set up by SetDefs_Tree(0.3) and re-initialised. With a cover fraction of 0.3 and a
  // demand of 0.005, it transpires 0.3 × 0.005 = 0.0015 without stress.
  PlantDay tree(1, 0, true, false);
  tree.p.SetDefs_Tree(0.3f);
  tree.p.Init(1);
  TPlant_CanopyParams c = tree.p.CanopyParams();
  c.LI_live_frac = 0.3f;
  tree.p.SetCanopyParams(c);
  tree.SetWater(0.28f, 0.005f);
  tree.p.CalcTransp();
  const TPlantVars& v = tree.p.Vars();
  EXPECT_NEAR(v.TotalTransp, 0.3f * 0.005f, 1e-8f);
  EXPECT_FLOAT_EQ(v.GLF_water, 1.0f);
  // The tree's roots reach 1.0 deep, and its deepest layer both supplies water and lies below the
  // grass's deepest layer.
  EXPECT_EQ(tree.p.Lmx_Wr(), tree.p.LayerB(1.0f));
  EXPECT_GT(v.TranspL[tree.p.Lmx_Wr()], 0.0f);
  const PlantDay grass(7, 0, true, false);
  EXPECT_GT(tree.p.Lmx_Wr(), grass.p.Lmx_Wr());
}

// With Wr_0 = 0, Init leaves no root carbon. Uptake in each layer still runs through Wr_0_annual:
// lam_nu × 0.05 × Wr_0_annual × fraction, checked for the top three layers.
TEST(NutrientUptake, ASeedlingWithoutRootsTakesUpThroughItsMinimumRootMass) {
  PlantDay d(7, 0, false, true);
  TPlantParams q = d.p.Params();
  q.Wr_0 = 0.0f;
  d.p.SetParams(q);
  d.p.Init(1);
  ASSERT_FLOAT_EQ(d.p.Vars().Wroot[elC], 0.0f);
  d.SetSoilN(0.05f);  // so little that nothing is scaled back to the demand
  d.Day();
  const TPlantVars& v = d.p.Vars();
  EXPECT_GT(v.Nu_up_tot[csNO3], 0.0f);
  for (int L = 1; L <= 3; ++L)
    EXPECT_NEAR(v.Nu_up[1][csNO3][L], q.lam_nu[csNO3] * 0.05f * q.Wr_0_annual * v.fWr_L[L], 1e-12f) << L;
}

// A type 11 legume in rich soil still fixes al_Nfix of its N demand. Demand is new shoot carbon
// times the leaf/sheath maximum N concentrations weighted by rho_leaf, plus new root carbon times
// the root maximum. GLF_Nu stays 1, and fixation respiration is Nfix_resp_coeff × Nfix.
TEST(NutrientUptake, ALegumeFixesItsMinimumShareEvenInRichSoil) {
  PlantDay d(11, 0, false, true);
  d.SetSoilN(200.0f);
  d.Day();
  const TPlantVars& v = d.p.Vars();
  const TPlantParams& q = d.p.Params();
  const float demand =
      (q.fNu_leaf_mx[elN] * d.p.rho_leaf() + q.fNu_sheath_mx[elN] * (1.0f - d.p.rho_leaf())) * v.dWsh[elC] +
      q.fNu_root_mx[elN] * v.dWr[elC];
  EXPECT_NEAR(v.Nfix, q.al_Nfix * demand, 1e-10f);
  EXPECT_FLOAT_EQ(v.GLF_Nu[elN], 1.0f);
  EXPECT_NEAR(v.RNfix, q.Nfix_resp_coeff * v.Nfix, 1e-10f);
  // The soil gives only the rest of the demand.
  EXPECT_NEAR(d.p.Nu_avail()[elN], demand, 1e-9f);
  EXPECT_NEAR(v.Balance[elN], 0.0f, 1e-9f);
}

// With no mineral N nothing is taken up, and fixation plus N remobilised from leaf, sheath and
// root is all the plant has available.
TEST(NutrientUptake, ALegumeOnPoorSoilFixesTheWholeDeficit) {
  PlantDay d(11, 0, false, true);
  d.SetSoilN(0.0f);
  d.Day();
  const TPlantVars& v = d.p.Vars();
  const float remob = d.p.nu_remob_leaf()[elN] + d.p.nu_remob_sheath()[elN] + d.p.nu_remob_root()[elN];
  EXPECT_FLOAT_EQ(v.Nu_up_tot[csNO3] + v.Nu_up_tot[csNH4], 0.0f);
  EXPECT_GT(v.Nfix, 0.0f);
  // Remobilised plus fixed N meets the demand in full.
  EXPECT_NEAR(d.p.Nu_avail()[elN], v.Nfix + remob, 1e-10f);
  EXPECT_NEAR(v.Balance[elN], 0.0f, 1e-9f);
}

// A non-legume in rich soil: the N made available equals the demand exactly, nothing is fixed, and
// uptake respiration is charged on the nitrate taken up only.
TEST(NutrientUptake, UptakeBeyondTheDemandIsNotTaken) {
  PlantDay d(7, 0, false, true);
  d.SetSoilN(200.0f);
  d.Day();
  const TPlantVars& v = d.p.Vars();
  const TPlantParams& q = d.p.Params();
  const float demand =
      (q.fNu_leaf_mx[elN] * d.p.rho_leaf() + q.fNu_sheath_mx[elN] * (1.0f - d.p.rho_leaf())) * v.dWsh[elC] +
      q.fNu_root_mx[elN] * v.dWr[elC];
  EXPECT_NEAR(d.p.Nu_avail()[elN], demand, 1e-9f);
  EXPECT_FLOAT_EQ(v.GLF_Nu[elN], 1.0f);
  EXPECT_FLOAT_EQ(v.Nfix, 0.0f);
  EXPECT_NEAR(v.RNup, q.Nup_resp_coeff * v.Nu_up_tot[csNO3], 1e-12f);
}

// On a dark day no shoot grows, so N demand is zero. Uptake, remobilisation and available N are
// all 0, while GLF_Nu stays at 1 and reports no limitation.
TEST(NutrientUptake, NoShootGrowthMeansNoUptakeNoRemobilisationAndNoLimitation) {
  PlantDay d(11, 0, false, true);
  d.SetSoilN(20.0f);
  TPlant_env e = d.Env();
  e.JsPPF = e.JdPPF = 0.0f;  // a dark day
  d.SetEnv(e);
  d.Day();
  const TPlantVars& v = d.p.Vars();
  EXPECT_FLOAT_EQ(v.dWsh[elC], 0.0f);
  EXPECT_FLOAT_EQ(v.Nu_up_tot[csNO3] + v.Nu_up_tot[csNH4], 0.0f);
  EXPECT_FLOAT_EQ(d.p.nu_remob_leaf()[elN] + d.p.nu_remob_sheath()[elN] + d.p.nu_remob_root()[elN], 0.0f);
  EXPECT_FLOAT_EQ(d.p.Nu_avail()[elN], 0.0f);
  EXPECT_FLOAT_EQ(v.GLF_Nu[elN], 1.0f);
  EXPECT_FLOAT_EQ(v.Nfix, 0.0f);
  EXPECT_NEAR(v.Balance[elN], 0.0f, 1e-9f);
}

// Mineral N is 0.02 ppm in the index-1 entries and 0.1 ppm in the index-2 entries, with an area of
// 0.2 passed to SetSoilNu. Without patches index 2 takes nothing and index 0 equals index 1. With
// patches index 0 is the area-weighted mean, 0.8 × [1] + 0.2 × [2], and the totals come from index
// 0.
TEST(NutrientUptake, PatchEntriesAndTheirAreaWeightedMean) {
  for (bool patches : {false, true}) {
    PlantDay d(7, 0, false, true);
    TVDOptions o = d.p.VDOptions();
    o.IncludePatches = patches;
    d.p.SetVDOptions(o);
    TPlant_SoilNu s;
    for (int L = 1; L <= kMaxLayers; ++L) {
      // ppm2kgm2 converts each layer's concentration to mass, so WInorg and Inorg_ppm describe the
      // same soil.
      const float ppm2kg = d.p.SoilParams().ppm2kgm2[L];
      s.Inorg_ppm[1][csNO3][L] = 0.02f;
      s.Inorg_ppm[2][csNO3][L] = 0.1f;
      s.WInorg[1][csNO3][L] = 0.02f * ppm2kg;
      s.WInorg[2][csNO3][L] = 0.1f * ppm2kg;
    }
    d.p.SetSoilNu(s.WInorg, s.Inorg_ppm, 0.2f);
    d.Day();
    const TPlantVars& v = d.p.Vars();
    float total = 0.0f;
    for (int L = 1; L <= kMaxLayers; ++L) {
      if (!patches) {
        EXPECT_EQ(v.Nu_up[2][csNO3][L], 0.0f);
        EXPECT_FLOAT_EQ(v.Nu_up[0][csNO3][L], v.Nu_up[1][csNO3][L]);
      } else {
        EXPECT_NEAR(v.Nu_up[0][csNO3][L], 0.8f * v.Nu_up[1][csNO3][L] + 0.2f * v.Nu_up[2][csNO3][L], 1e-12f);
      }
      total += v.Nu_up[0][csNO3][L];
    }
    EXPECT_NEAR(v.Nu_up_tot[csNO3], total, 1e-10f);
    EXPECT_GT(total, 0.0f);
  }
}

// lam_nu = 1 puts potential uptake far above supply. A 0.25 root share then caps each layer's
// uptake of both nitrate and ammonium at a quarter of its mineral N.
TEST(NutrientUptake, NeverMoreThanTheSpeciesShareOfALayer) {
  PlantDay d(7, 0, false, true);
  TPlantParams q = d.p.Params();
  q.lam_nu.fill(1.0f);  // a potential far above what the soil holds
  d.p.SetParams(q);
  TPlant_CanopyParams c = d.p.CanopyParams();
  c.fWrcL.fill(0.25f);
  d.p.SetCanopyParams(c);
  d.SetSoilN(0.01f);
  d.Day();
  const TPlantVars& v = d.p.Vars();
  const TPlant_SoilNu& s = d.p.SoilNu();
  for (int L = 1; L <= kMaxLayers; ++L)
    for (int cs : {csNO3, csNH4}) EXPECT_LE(v.Nu_up[1][cs][L], 0.25f * s.WInorg[1][cs][L] * 1.000001f) << L;
}

}  // namespace
}  // namespace veldra
