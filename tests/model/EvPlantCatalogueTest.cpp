/*
 * Tests of the built-in species catalogue. A TEvPlant is built from a type number and a kind, 0
 * for pasture and 1 for crop, and the tests check its names, habit flags, species parameters and
 * the leaf photosynthesis parameters held by Pleaf. The leaf checks compare whole parameter
 * structs with == against ExpectedLeaf, which starts from DefaultLeafParams for C3 or C4 and
 * applies the plant's own leaf N ceiling; each test then overrides only the fields that species
 * changes. Other tests cover values SetParams derives for an annual's calendar, the tree defaults
 * set by SetDefs_Tree, and a new plant's starting state.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/EvPlant.hpp"

namespace veldra {
namespace {

// The leaf defaults of a type, with the leaf N ceiling the plant sets from its optimum leaf N.
TPleaf_Params ExpectedLeaf(const TEvPlant& plant, bool C3) {
  TPleaf_Params p = DefaultLeafParams(C3);
  // Each plant copies its optimum leaf N into the leaf model's N ceiling, so the expected struct
  // must do the same before it can equal the plant's.
  p.fN_Pm_mx = plant.Params().fNu_leaf_opt[elN];
  return p;
}

TEST(SpeciesCatalogue, SystemTypeIsTheFirstSpeciesOfEachKind) {
  for (int kind : {0, 1}) {
    // Type 0 of each kind, named System, must match type 1 of that kind in every parameter and
    // flag.
    TEvPlant system(0, kind), first(1, kind);
    EXPECT_TRUE(system.Params() == first.Params()) << kind;
    EXPECT_TRUE(system.Pleaf().Params() == first.Pleaf().Params()) << kind;
    EXPECT_EQ(system.C3(), first.C3());
    EXPECT_EQ(system.Annual(), first.Annual());
    EXPECT_EQ(system.Legume(), first.Legume());
    EXPECT_EQ(system.CropKind(), first.CropKind());
    EXPECT_EQ(system.Names()[0], "System");
    EXPECT_EQ(system.FullNames()[0], "System");
  }
}

TEST(SpeciesCatalogue, PastureNamesAndHabits) {
  struct Row {
    int type;
    const char* name;
    const char* fullName;
    bool C3, legume, annual;
  };
  const Row rows[] = {
      {1, "*C3", "Generic C3", true, false, false},
      {2, "*C3 legume", "Generic C3 legume", true, true, false},
      {3, "*C4", "Generic C4", false, false, false},
      {4, "*Native C3", "Native C3", true, false, false},
      {5, "*Native C4", "Native C4", false, false, false},
      {6, "*Native C4 LQ", "Native C4 low quality", false, false, false},
      {7, "*P ryegrass", "Perennial ryegrass", true, false, false},
      {8, "*Ann ryegrass", "Annual ryegrass", true, false, true},
      {9, "*Phalaris", "Phalaris", true, false, false},
      {10, "*T fescue", "Tall fescue", true, false, false},
      {11, "*White clover", "White clover", true, true, false},
      {12, "*Sub clover", "Subterranean clover", true, true, true},
      {13, "*Kikuyu", "Kikuyu", false, false, false},
      {14, "*Rhodes", "Rhodes grass", false, false, false},
      {15, "*Plantain", "Plantain", true, false, false},
      {16, "*Chicory", "Chicory", true, false, false},
  };
  for (const Row& r : rows) {
    TEvPlant p(r.type, 0);
    EXPECT_EQ(p.PlantKind(), 0);
    // Names and FullNames are indexed by type number across every type of the kind.
    EXPECT_EQ(p.Names()[r.type], r.name);
    EXPECT_EQ(p.FullNames()[r.type], r.fullName);
    EXPECT_EQ(p.C3(), r.C3) << r.name;
    EXPECT_EQ(p.Pleaf().C3(), r.C3) << r.name;
    EXPECT_EQ(p.Legume(), r.legume) << r.name;
    EXPECT_EQ(p.Annual(), r.annual) << r.name;
    // A pasture starts with its leaf fraction at the reference value.
    EXPECT_EQ(p.Params().rho_leaf_0, p.Params().rho_leaf_ref) << r.name;
  }
}

TEST(SpeciesCatalogue, CropsAreAnnualNonLegumesOfTheirKind) {
  struct Row {
    int type;
    const char* name;
    int cropKind;
    bool C3;
  };
  const Row rows[] = {
      {1, "*Winter wheat", 0, true}, {2, "*Spring wheat", 0, true}, {3, "*Barley", 0, true},
      {4, "*Maize", 0, false},       {5, "*Turnip", 1, true},       {6, "*Kale", 2, true},
      {7, "*Rape", 2, true},
  };
  for (const Row& r : rows) {
    TEvPlant p(r.type, 1);
    EXPECT_EQ(p.PlantKind(), 1);
    EXPECT_EQ(p.Names()[r.type], r.name);
    EXPECT_EQ(p.FullNames()[r.type], r.name);
    EXPECT_EQ(p.CropKind(), r.cropKind) << r.name;
    EXPECT_EQ(p.C3(), r.C3) << r.name;
    EXPECT_TRUE(p.Annual()) << r.name;
    EXPECT_FALSE(p.Legume()) << r.name;
  }
}

TEST(SpeciesCatalogue, C4SpeciesCarryC4LeafDefaultsAndReferences) {
  const int pastures[] = {3, 5, 6, 14};
  for (int type : pastures) {
    TEvPlant p(type, 0);
    // The C4 pasture types 3, 5, 6 and 14 all take unchanged C4 leaf defaults and share the same
    // reference N and a reference temperature of 25.
    EXPECT_TRUE(p.Pleaf().Params() == ExpectedLeaf(p, false)) << type;
    EXPECT_FLOAT_EQ(p.Params().fN_ref, 0.06666667f) << type;
    EXPECT_FLOAT_EQ(p.Params().T_ref, 25.0f) << type;
  }
  // The generic C4's optimum leaf N is its reference N.
  EXPECT_FLOAT_EQ(TEvPlant(3, 0).Params().fNu_leaf_opt[elN], 0.06666667f);

  TEvPlant maize(4, 1);
  EXPECT_TRUE(maize.Pleaf().Params() == ExpectedLeaf(maize, false));
  EXPECT_FLOAT_EQ(maize.Params().T_ref, 25.0f);

  // Kikuyu is a C4 leaf with its own temperature range.
  TEvPlant kikuyu(13, 0);
  // Kikuyu is the exception: it starts from the C4 defaults and overrides the minimum and optimum
  // temperatures for Pmx.
  TPleaf_Params leaf = ExpectedLeaf(kikuyu, false);
  leaf.T_Pm_mn = 10.0f;
  leaf.T_Pm_opt_amb = 32.0f;
  EXPECT_TRUE(kikuyu.Pleaf().Params() == leaf);
}

TEST(SpeciesCatalogue, NativeC3HasItsPmxOptimumRaised) {
  TEvPlant native(4, 0);
  TPleaf_Params leaf = ExpectedLeaf(native, true);
  leaf.T_Pm_opt_amb = 25.0f;
  EXPECT_TRUE(native.Pleaf().Params() == leaf);
  // The native C4 keeps the C4 leaf unchanged.
  TEvPlant nativeC4(5, 0);
  // 35 is the optimum that the C4 leaf defaults carry.
  EXPECT_FLOAT_EQ(nativeC4.Pleaf().Params().T_Pm_opt_amb, 35.0f);
}

TEST(SpeciesCatalogue, PlantainAndChicoryLeavesAndNotes) {
  struct Row {
    int type;
    float Pm_ref, T_Pm_mn, T_Pm_opt_amb, q_Pm, NoLeaves, k_light;
  };
  // The fields in each row are the type, four leaf overrides, then the number of leaves and the
  // light extinction coefficient.
  const Row rows[] = {{15, 24.0f, 5.0f, 24.0f, 0.5f, 6.0f, 0.6f},
                      {16, 21.0f, 5.0f, 27.0f, 0.4f, 15.0f, 0.66f}};
  for (const Row& r : rows) {
    TEvPlant p(r.type, 0);
    TPleaf_Params leaf = ExpectedLeaf(p, true);
    leaf.Pm_ref = r.Pm_ref;
    leaf.T_Pm_mn = r.T_Pm_mn;
    leaf.T_Pm_opt_amb = r.T_Pm_opt_amb;
    leaf.q_Pm = r.q_Pm;
    EXPECT_TRUE(p.Pleaf().Params() == leaf) << r.type;
    EXPECT_FLOAT_EQ(p.Params().NoLeaves, r.NoLeaves);
    EXPECT_FLOAT_EQ(p.Params().k_light, r.k_light);
    EXPECT_FALSE(p.Notes().empty());
    // The leaf model runs with the new values: a flatter temperature response of Pmx.
    EXPECT_GT(p.Pleaf().Tmx_Pmx(), TEvPlant(1, 0).Pleaf().Tmx_Pmx());
  }
  // Ryegrass carries no notes, and only chicory is checked for the low-temperature flag.
  EXPECT_TRUE(TEvPlant(7, 0).Notes().empty());
  EXPECT_TRUE(TEvPlant(16, 0).Params().Implement_low_temps);
}

TEST(SpeciesCatalogue, ChangingThePhotosyntheticTypeResetsTheLeafModel) {
  TEvPlant plantain(15, 0);
  // Switching the photosynthetic type replaces the leaf parameters with the bare defaults for the
  // new type. Switching back does not bring the species' own overrides back.
  plantain.SetC3(false);
  EXPECT_FALSE(plantain.C3());
  EXPECT_FALSE(plantain.Pleaf().C3());
  EXPECT_TRUE(plantain.Pleaf().Params() == DefaultLeafParams(false));
  plantain.SetC3(true);
  EXPECT_TRUE(plantain.Pleaf().Params() == DefaultLeafParams(true));
  EXPECT_FLOAT_EQ(plantain.Pleaf().Params().Pm_ref, 16.0f);  // Plantain's 24 is gone
}

TEST(SpeciesCatalogue, RoutinesBuildOnTheOnesTheyName) {
  // White clover inherits the legume's light extinction and N; sub clover white clover's height.
  TEvPlant white(11, 0), sub(12, 0), legume(2, 0);
  EXPECT_FLOAT_EQ(white.Params().k_light, 0.7f);
  EXPECT_FLOAT_EQ(white.Params().fNu_leaf_opt[elN], 0.1f);
  EXPECT_FLOAT_EQ(white.Params().lam_nu[csNO3], legume.Params().lam_nu[csNO3]);
  // Sub clover's height, root depth and days to maturity are checked against its own values.
  EXPECT_FLOAT_EQ(sub.Params().ht_mx, 20.0f);
  EXPECT_FLOAT_EQ(sub.Params().Wr_depth_mx, 0.5f);
  EXPECT_EQ(sub.Params().days2maturity, 30);
  // The low-quality native C4 builds on the native C4 (its maximum depth) and on the C4 (leaves).
  TEvPlant poor(6, 0);
  // The low-quality native C4 takes its root depth of 1.0 from the native C4 and its 4 leaves from
  // the C4.
  EXPECT_FLOAT_EQ(poor.Params().Wr_depth_mx, 1.0f);
  EXPECT_FLOAT_EQ(poor.Params().NoLeaves, 4.0f);
  EXPECT_FLOAT_EQ(poor.Params().rho_leaf_ref, 0.2f);
  // Kale and rape keep the winter wheat's vernalisation; barley the spring wheat's phases.
  for (int type : {6, 7}) {
    TEvPlant p(type, 1);
    EXPECT_TRUE(p.Params().vernalize) << type;
    EXPECT_EQ(p.Params().vernTcrit, 10);
    EXPECT_EQ(p.Params().vern_Tsum, 300);
    EXPECT_EQ(p.CropKind(), 2);
  }
  TEvPlant barley(3, 1);
  EXPECT_FALSE(barley.Params().vernalize);
  EXPECT_EQ(barley.Params().veg2se_Tsum, 400);
  EXPECT_EQ(barley.Params().sd2m_Tsum, 300);
  // Barley's thermal-time totals are written as sums in the test: 750 for the vegetative phase and
  // 500 for the reproductive phase.
  EXPECT_EQ(barley.Params().veg_Tsum, 400 + 100 + 250);
  EXPECT_EQ(barley.Params().rep_Tsum, 200 + 300);
  TEvPlant turnip(5, 1);
  EXPECT_EQ(turnip.CropKind(), 1);
  EXPECT_EQ(turnip.Params().veg2a_Tsum, 1500);
  EXPECT_EQ(turnip.Params().mn_sow, 12);
}

TEST(SpeciesParameters, SheathAndRootConcentrationsFollowTheLeaf) {
  // The loop covers every pasture type from 1 to kNoPastureTypes − 1. Sheath and root N are the
  // leaf N times their scale factors, and the carbon concentration is always 1.
  for (int type = 1; type < kNoPastureTypes; ++type) {
    TEvPlant p(type, 0);
    const TPlantParams& q = p.Params();
    EXPECT_FLOAT_EQ(q.fNu_sheath_opt[elN], q.fNu_leaf_opt[elN] * q.fNu_sheath_sf) << type;
    EXPECT_FLOAT_EQ(q.fNu_sheath_mx[elN], q.fNu_leaf_mx[elN] * q.fNu_sheath_sf) << type;
    EXPECT_FLOAT_EQ(q.fNu_root_opt[elN], q.fNu_leaf_opt[elN] * q.fNu_root_sf) << type;
    EXPECT_FLOAT_EQ(q.fNu_root_mx[elN], q.fNu_leaf_mx[elN] * q.fNu_root_sf) << type;
    EXPECT_FLOAT_EQ(q.fNu_sheath_opt[elC], 1.0f);
    // The leaf model's N ceiling is the species' optimum leaf N.
    EXPECT_FLOAT_EQ(p.Pleaf().Params().fN_Pm_mx, q.fNu_leaf_opt[elN]) << type;
  }
}

TEST(SpeciesParameters, AnnualPastureCalendar) {
  struct Case {
    int mnE, dyE, mnA, dyA, days2maturity;
    int days2anthesis, expectMaturityDays, mnM, dyM;
  };
  // Each case gives emergence month and day, anthesis month and day, the days to maturity asked
  // for, then the expected days to anthesis, days to maturity, and maturity month and day. From 1
  // April to 1 December is 244 days. From 1 December to 1 April is 121 days. From 1 April to 31
  // March would be 364 days, which is capped at 360, leaving only 5 of the 45 maturity days inside
  // 365. Asking for 200 after 244 is likewise cut to 121.
  const Case cases[] = {
      {4, 1, 12, 1, 45, 244, 45, 1, 15},  // the defaults: anthesis 1 December, maturity mid January
      {12, 1, 4, 1, 30, 121, 30, 5, 1},   // anthesis earlier in the year falls in the next year
      {4, 1, 3, 31, 45, 360, 5, 4, 1},    // anthesis at most 360 days, maturity at most 365 on
      {4, 1, 12, 1, 200, 244, 121, 4, 1},
  };
  for (const Case& c : cases) {
    // Type 8 is annual ryegrass; SetParams recomputes the calendar fields from the dates given.
    TEvPlant p(8, 0);
    TPlantParams q = p.Params();
    q.mn_emergence = c.mnE;
    q.dy_emergence = c.dyE;
    q.mn_anthesis = c.mnA;
    q.dy_anthesis = c.dyA;
    q.days2maturity = c.days2maturity;
    p.SetParams(q);
    EXPECT_EQ(p.Params().days2anthesis, c.days2anthesis) << c.mnE << "/" << c.mnA;
    EXPECT_EQ(p.Params().days2maturity, c.expectMaturityDays) << c.mnE << "/" << c.mnA;
    EXPECT_EQ(p.Params().mn_maturity, c.mnM);
    EXPECT_EQ(p.Params().dy_maturity, c.dyM);
  }
}

TEST(SpeciesParameters, TreeHasDeepRootsInProportionToItsCover) {
  TEvPlant tree(1, 0);
  // The argument is the tree cover, and only the initial root mass scales with it: 0.3 × 2 /
  // 22.2222 is about 0.027.
  tree.SetDefs_Tree(0.3f);
  EXPECT_FLOAT_EQ(tree.Params().Wr_depth_mx, 1.0f);
  EXPECT_FLOAT_EQ(tree.Params().Wr_depth_zh, 0.35f);
  EXPECT_FLOAT_EQ(tree.Params().Wr_depth_q, 3.0f);
  EXPECT_NEAR(tree.Params().Wr_0, 0.3f * 2.0f / 22.2222f, 1e-6f);
  // The tree's deepest root layer is the layer that holds its 1.0 maximum root depth.
  EXPECT_EQ(tree.Lmx_Wr(), tree.LayerB(1.0f));
}

TEST(SpeciesParameters, ANewPlantRunsWithoutSoilWaterOrNutrients) {
  TEvPlant p(7, 0);
  EXPECT_FALSE(p.VDOptions().IncludeSoilWater);
  EXPECT_FALSE(p.VDOptions().IncludeNutrient);
  // A new ryegrass starts in phase 2 with its shoot and root carbon at the initial parameter
  // values, and with soil water and nutrients both switched off.
  EXPECT_EQ(p.Phase(), 2);
  EXPECT_FLOAT_EQ(p.Vars().Wshoot[elC], p.Params().Wsh_0);
  EXPECT_FLOAT_EQ(p.Vars().Wroot[elC], p.Params().Wr_0);
}

}  // namespace
}  // namespace veldra
