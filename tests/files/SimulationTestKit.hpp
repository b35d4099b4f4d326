/*
 * Gives the simulation-file tests two kinds of help: comparing every saved setting of two
 * simulations, and building a simulation whose settings all differ from the defaults.
 * ExpectSameSimulation walks the climate parameters, options, per-category stock settings,
 * paddocks, strategies and animals. It hands each paddock to ExpectSamePaddock, which hands each
 * plant slot to ExpectSamePlantSet, and each supplement to ExpectSameSupp. All checks are
 * non-fatal EXPECTs labelled by SCOPED_TRACE, so one run reports every differing setting along
 * with its category, slot, paddock or strategy. ScrambledSimulation returns a new simulation owned
 * by the caller, containing the five named user sets that the tests expect to see saved and
 * imported.
 */
#pragma once
// Whole simulations for the simulation-file tests: every setting of two simulations compared,
// and a simulation whose every setting differs from the defaults.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/EvSim.hpp"

namespace veldra::testkit {

// Compares type, kind and name as well as both parameter blocks, so a renamed import or a swapped
// set fails here.
inline void ExpectSamePlantSet(const TEvPlant& a, const TEvPlant& b) {
  EXPECT_EQ(a.PlantType(), b.PlantType());
  EXPECT_EQ(a.PlantKind(), b.PlantKind());
  EXPECT_EQ(a.Name(), b.Name());
  EXPECT_EQ(a.Params(), b.Params());
  EXPECT_EQ(a.Pleaf().Params(), b.Pleaf().Params());
  EXPECT_EQ(a.CropKind(), b.CropKind());
  EXPECT_EQ(a.C3(), b.C3());
  EXPECT_EQ(a.Annual(), b.Annual());
  EXPECT_EQ(a.Legume(), b.Legume());
  EXPECT_EQ(a.Notes(), b.Notes());
}

// Plant slots are numbered from 1 to kMaxPlantSlots.
inline void ExpectSamePaddock(const TEvPaddock& a, const TEvPaddock& b) {
  EXPECT_EQ(a.Params(), b.Params());
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    SCOPED_TRACE("slot " + std::to_string(ps));
    EXPECT_EQ(a.GetImplement_ps(ps), b.GetImplement_ps(ps));
    ExpectSamePlantSet(a.Plant(ps), b.Plant(ps));
  }
  // The water set is compared by type, name and both its parameter blocks.
  EXPECT_EQ(a.Water().WaterType(), b.Water().WaterType());
  EXPECT_EQ(a.Water().Name(), b.Water().Name());
  EXPECT_EQ(a.Water().Params(), b.Water().Params());
  EXPECT_EQ(a.Water().SoilParams(), b.Water().SoilParams());
  EXPECT_EQ(a.Nutrient().NutrientType(), b.Nutrient().NutrientType());
  EXPECT_EQ(a.Nutrient().Name(), b.Nutrient().Name());
  EXPECT_EQ(a.Nutrient().Params(), b.Nutrient().Params());
}

// The supplement qualities are kept as fibre and protein fractions and fibre digestibility; the
// total digestibility is recovered from them, to the last bit or so of a float.
inline void ExpectSameSupp(const TAnimalSupp& a, const TAnimalSupp& b) {
  EXPECT_EQ(a.fF, b.fF);
  EXPECT_EQ(a.fP, b.fP);
  EXPECT_EQ(a.fS, b.fS);
  // Digestibilities use an absolute tolerance of 1e-6, because they come back recomputed rather
  // than stored.
  EXPECT_NEAR(a.digF, b.digF, 1e-6);
  EXPECT_NEAR(a.digTot, b.digTot, 1e-6);
}

// Every setting a simulation file holds. The climate record itself is the climate file's and
// the climate parameters beyond those of the file are the model's constants; neither is compared.
inline void ExpectSameSimulation(const TEvsim& a, const TEvsim& b) {
  const TClimateParams& ca = a.Climate().Params();
  const TClimateParams& cb = b.Climate().Params();
  EXPECT_EQ(ca.lat, cb.lat);
  EXPECT_EQ(ca.tau, cb.tau);
  EXPECT_EQ(ca.elevation, cb.elevation);
  EXPECT_EQ(ca.Patm_sf, cb.Patm_sf);
  EXPECT_EQ(ca.RainHours, cb.RainHours);
  EXPECT_EQ(ca.RainHoursFixed, cb.RainHoursFixed);
  EXPECT_EQ(ca.Js_frac_clear, cb.Js_frac_clear);
  EXPECT_EQ(ca.WS_const, cb.WS_const);
  EXPECT_EQ(ca.CO2_const, cb.CO2_const);
  EXPECT_EQ(ca.WS_const_value, cb.WS_const_value);
  EXPECT_EQ(ca.CO2_const_value, cb.CO2_const_value);
  EXPECT_EQ(ca.gcC3, cb.gcC3);
  EXPECT_EQ(ca.gcC4, cb.gcC4);

  // Only the options that the file holds are compared.
  const TVDOptions& oa = a.VDOptions();
  const TVDOptions& ob = b.VDOptions();
  EXPECT_EQ(oa.IncludeNutrient, ob.IncludeNutrient);
  EXPECT_EQ(oa.IncludePatches, ob.IncludePatches);
  EXPECT_EQ(oa.SimLoops, ob.SimLoops);
  EXPECT_EQ(oa.UserPdkVars_IC_name, ob.UserPdkVars_IC_name);
  EXPECT_EQ(oa.UseUserPdkVars_IC, ob.UseUserPdkVars_IC);
  EXPECT_EQ(oa.ResetUserPdkVars_IC, ob.ResetUserPdkVars_IC);

  EXPECT_EQ(a.Dates(), b.Dates());
  EXPECT_EQ(a.GHGfactors(), b.GHGfactors());
  EXPECT_EQ(a.ManOption(), b.ManOption());
  // Stock settings are indexed by category and then by stock slot or month, all from 1.
  for (int cat = 1; cat <= kNoAnimalCategories; ++cat) {
    SCOPED_TRACE("category " + std::to_string(cat));
    EXPECT_EQ(a.ManOption_stock(cat), b.ManOption_stock(cat));
    EXPECT_EQ(a.AllowMultWeanerPerYr(cat), b.AllowMultWeanerPerYr(cat));
    EXPECT_EQ(a.IncludeAnimalGrowth(cat), b.IncludeAnimalGrowth(cat));
    for (int id = 1; id <= kMaxAnimals; ++id) {
      SCOPED_TRACE("stock slot " + std::to_string(id));
      EXPECT_EQ(a.NoAnimals_init(cat, id), b.NoAnimals_init(cat, id));
      EXPECT_EQ(a.ImplementAnimalSysNo(cat, id), b.ImplementAnimalSysNo(cat, id));
      EXPECT_EQ(a.DamParams(cat, id), b.DamParams(cat, id));
      EXPECT_EQ(a.DamReplacementParams(cat, id), b.DamReplacementParams(cat, id));
      EXPECT_EQ(a.WeanerParams(cat, id), b.WeanerParams(cat, id));
    }
    for (int m = 1; m <= 12; ++m) {
      SCOPED_TRACE("month " + std::to_string(m));
      EXPECT_EQ(a.FeedMan_Lact(cat, m), b.FeedMan_Lact(cat, m));
      EXPECT_EQ(a.FeedMan_Preg(cat, m), b.FeedMan_Preg(cat, m));
      EXPECT_EQ(a.FeedMan_Growing(cat, m), b.FeedMan_Growing(cat, m));
      EXPECT_EQ(a.FeedMan_Mature(cat, m), b.FeedMan_Mature(cat, m));
      EXPECT_EQ(a.FeedMan_Wt(cat, m), b.FeedMan_Wt(cat, m));
    }
  }
  // Each paddock's switches are compared before its sets.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    SCOPED_TRACE("paddock " + std::to_string(pdk));
    EXPECT_EQ(a.ImplementPaddock(pdk), b.ImplementPaddock(pdk));
    EXPECT_EQ(a.ImplementFert(pdk), b.ImplementFert(pdk));
    EXPECT_EQ(a.ImplementIrrig(pdk), b.ImplementIrrig(pdk));
    EXPECT_EQ(a.ImplementNI(pdk), b.ImplementNI(pdk));
    ExpectSamePaddock(a.Paddock(pdk), b.Paddock(pdk));
  }
  EXPECT_EQ(a.SP_CutParams(), b.SP_CutParams());
  EXPECT_EQ(a.SP_GrazeParams(), b.SP_GrazeParams());
  EXPECT_EQ(a.SP_CropParams(), b.SP_CropParams());
  EXPECT_EQ(a.MP_HoldingPdk(), b.MP_HoldingPdk());
  // Rotation phases are numbered from 1 to kNoRotationPhases.
  for (int p = 1; p <= kNoRotationPhases; ++p) {
    EXPECT_EQ(a.MP_GrazeParams_array(p), b.MP_GrazeParams_array(p)) << "phase " << p;
    EXPECT_EQ(a.MP_implement_phase(p), b.MP_implement_phase(p)) << "phase " << p;
  }
  EXPECT_EQ(a.MP_CutParams(), b.MP_CutParams());
  EXPECT_EQ(a.MP_CutParams_date(), b.MP_CutParams_date());
  EXPECT_EQ(a.Single_pdk(), b.Single_pdk());
  // Two crop-grazing sets, numbered 1 and 2, matching the two that ScrambledSimulation sets.
  EXPECT_EQ(a.CropGrazeParams(1), b.CropGrazeParams(1));
  EXPECT_EQ(a.CropGrazeParams(2), b.CropGrazeParams(2));
  EXPECT_EQ(a.CropGrazePdk(), b.CropGrazePdk());
  EXPECT_EQ(a.SHPparams(), b.SHPparams());
  ExpectSameSupp(a.Conc(), b.Conc());
  ExpectSameSupp(a.MR(), b.MR());
  ExpectSameSupp(a.Forage(), b.Forage());
  EXPECT_EQ(a.FireParams(), b.FireParams());
  EXPECT_EQ(a.NuRemoved(), b.NuRemoved());
  EXPECT_EQ(a.BulkNuTest(), b.BulkNuTest());
  EXPECT_EQ(a.BulkNuApp(), b.BulkNuApp());
  // The fertilizer, irrigation and inhibitor strategies share the numbering 1 to kNoStrategies.
  for (int k = 1; k <= kNoStrategies; ++k) {
    SCOPED_TRACE("strategy " + std::to_string(k));
    EXPECT_EQ(a.Fertilizer(k).Params(), b.Fertilizer(k).Params());
    EXPECT_EQ(a.Irrigation(k).Params(), b.Irrigation(k).Params());
    EXPECT_EQ(a.NitrifInhib(k).Params(), b.NitrifInhib(k).Params());
  }
  // Animal slots are compared by type, core type, name and parameters, so a skipped or differently
  // imported animal shows here.
  for (int id = 1; id <= kMaxAnimals; ++id) {
    SCOPED_TRACE("animal " + std::to_string(id));
    EXPECT_EQ(a.Animal(id).AnimalType(), b.Animal(id).AnimalType());
    EXPECT_EQ(a.Animal(id).CoreAnimalType(), b.Animal(id).CoreAnimalType());
    EXPECT_EQ(a.Animal(id).Name(), b.Animal(id).Name());
    EXPECT_EQ(a.Animal(id).Params(), b.Animal(id).Params());
  }
}

// A simulation whose every setting the file holds differs from the default (and, within a
// list, from its neighbours), with user-defined sets in some paddocks: paddock 2 has a user
// pasture in slot 1 and a user crop in slot 6, paddock 3 user soil water and nutrient sets, and
// the animal is a user-defined dairy type. User sets are named "Test rye", "Test wheat",
// "Test soil", "Test OM" and "Test cow".
inline std::unique_ptr<TEvsim> ScrambledSimulation(int model = kModelMilvane) {
  auto sim = std::make_unique<TEvsim>(model);
  TEvsim& s = *sim;
  // Params() is copied, changed, then stored back with SetParams. Changes to the copy have no
  // effect until that call.
  TClimateParams c = s.Climate().Params();
  c.lat = -41.25f;
  c.tau = 0.71f;
  c.elevation = 123.0f;
  c.Patm_sf = 0.00012f;
  // Entries 0 to 12 get 2 to 14, so no two neighbours are equal.
  for (int m = 0; m <= 12; ++m) c.RainHours[m] = 2 + m;
  c.RainHoursFixed = false;
  c.Js_frac_clear = 0.65f;
  c.WS_const = false;
  c.CO2_const = false;
  c.WS_const_value = 3.5f;
  c.CO2_const_value = 410.5f;
  c.gcC3 = 0.016f;
  c.gcC4 = 0.011f;
  s.Climate().SetParams(c);

  TVDOptions o = s.VDOptions();
  o.IncludeNutrient = false;
  o.IncludePatches = false;
  o.SimLoops = 3;
  o.UserPdkVars_IC_name = "Spring start";
  o.UseUserPdkVars_IC = true;
  o.ResetUserPdkVars_IC = true;
  s.SetVDOptions(o);
  s.SetDates({36526.0, 40178.0});  // 1 January 2000 to 31 December 2009
  s.SetGHGfactors({25.0f, 298.0f});
  s.SetManOption(2);
  for (int cat = 1; cat <= kNoAnimalCategories; ++cat) {
    // For categories 1, 2 and 3 this gives options 2, 3 and 4, so neighbouring categories differ.
    s.SetManOption_stock(cat, (cat + 1) % 5);
    s.SetAllowMultWeanerPerYr(cat, cat != 2);
    s.SetIncludeAnimalGrowth(cat, cat == 2);
    for (int id = 1; id <= kMaxAnimals; ++id) {
      // k is made from both category and slot. For category 1, slot 1, k = 18, giving Birth_dy 19,
      // Birth_mn 7, LactDays 218 and NoKids 1.
      const int k = 17 * cat + id;
      s.SetNoAnimals_init(cat, id, 5 * k);
      s.SetImplementAnimalSysNo(cat, id, k % 3 == 0);
      TDamParams d;
      // The days are kept within 1 to 28 and the months within 1 to 12, so every day–month pair is
      // a real date.
      d.Birth_dy = 1 + k % 28;
      d.Birth_mn = 1 + k % 12;
      d.LactDays = 200 + k;
      d.NoKids = 1 + k % 3;
      d.dy_end = 1 + (k + 5) % 28;
      d.mn_end = 1 + (k + 5) % 12;
      d.Wt_end = 90.5f + static_cast<float>(k);
      d.months = 2 + k % 7;
      d.weeks = 8 + k % 20;
      d.RemoveOption = k % 3;
      s.SetDamParams(cat, id, d);
      TDamReplacementParams r;
      r.Birth_dy = 1 + (k + 2) % 28;
      r.Birth_mn = 1 + (k + 2) % 12;
      r.LactDays = 250 + k;
      r.NoKids = 1.25f + 0.01f * static_cast<float>(k);
      r.dy_end = 1 + (k + 9) % 28;
      r.mn_end = 1 + (k + 9) % 12;
      r.Wt_end = 40.25f + static_cast<float>(k);
      r.months = 3 + k % 5;
      r.weeks = 10 + k % 11;
      r.RemoveOption = (k + 1) % 3;
      r.KidFemaleFrac = 0.4f + 0.001f * static_cast<float>(k);
      r.ReplacementRate = 0.15f + 0.001f * static_cast<float>(k);
      r.KidDeathRate = 0.03f + 0.001f * static_cast<float>(k);
      r.ReplacementAge = 1 + k % 3;
      r.NoMother = 80 + k;
      r.NoKidsReplace = 15 + k;
      s.SetDamReplacementParams(cat, id, r);
      TWeanerParams w;
      w.Wt_start = 25.5f + static_cast<float>(k);
      w.Wt_end = 300.75f + static_cast<float>(k);
      w.dy_start = 1 + (k + 3) % 28;
      w.mn_start = 1 + (k + 3) % 12;
      w.dy_end = 1 + (k + 7) % 28;
      w.mn_end = 1 + (k + 7) % 12;
      w.months = 4 + k % 6;
      w.weeks = 12 + k % 9;
      w.RemoveOption = (k + 2) % 3;
      s.SetWeanerParams(cat, id, w);
    }
    for (int m = 1; m <= 12; ++m) {
      // f is 10·cat + m, for example 13 for category 1, month 3, so every month of every category
      // gets its own amounts.
      const float f = static_cast<float>(10 * cat + m);
      TFeedMan_an plan;
      plan.Conc_an_mn = 0.1f * f;
      plan.Conc_an_mx = 0.2f * f;
      plan.MR_an_mn = 0.05f * f;
      plan.MR_an_mx = 0.15f * f;
      plan.Frg_an_mx = 0.3f * f;
      plan.Itot_mx = 0.5f * f;
      plan.Implement_Itot_mx = m % 2 == 0;
      // Indices 1 to 6 hold the feeding steps in order 6 down to 1, and index 0 stays 0.
      plan.FeedOrder = {0, 6, 5, 4, 3, 2, 1};
      plan.FeedOrder[1 + m % 6] = 0;  // a step left out
      s.SetFeedMan_Lact(cat, m, plan);
      // The same plan carries on into each following kind, so each kind keeps the changes made
      // before it and adds one more amount change and one swap.
      plan.Conc_an_mn += 1.0f;
      std::swap(plan.FeedOrder[2], plan.FeedOrder[3]);
      s.SetFeedMan_Preg(cat, m, plan);
      plan.MR_an_mx += 1.0f;
      std::swap(plan.FeedOrder[1], plan.FeedOrder[6]);
      s.SetFeedMan_Growing(cat, m, plan);
      plan.Itot_mx += 1.0f;
      std::swap(plan.FeedOrder[4], plan.FeedOrder[5]);
      s.SetFeedMan_Mature(cat, m, plan);
      TFeedMan_Wt_an wt;
      wt.AlwaysAvailable = m % 3 != 0;
      wt.W_an_start = 400.0f + f;
      wt.W_an_stop = 450.0f + f;
      wt.W_pas_start = 800.0f + f;
      wt.W_pas_stop = 1200.0f + f;
      s.SetFeedMan_Wt(cat, m, wt);
    }
  }
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    // The different moduli give each paddock its own mix of switches. For example, paddock 12 is
    // off for the paddock, fertilizer and inhibitor but on for irrigation.
    s.SetImplementPaddock(pdk, pdk % 4 != 0);
    s.SetImplementFert(pdk, pdk % 3 != 0);
    s.SetImplementIrrig(pdk, pdk % 5 != 0);
    s.SetImplementNI(pdk, pdk % 2 != 0);
    TEvPaddock& p = s.Paddock(pdk);
    TPaddockParams pp;
    pp.area = 1.5f + 0.25f * static_cast<float>(pdk);
    pp.k_dead = 0.45f;
    pp.inclination = 0.02f;
    pp.LatFlowLength = 80.0f + static_cast<float>(pdk);
    pp.TreeCover = 0.1f;
    pp.ImplementTree = pdk == 7;
    p.SetParams(pp);
    for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
      // Slots before kFirstCropSlot hold pastures (kind 0), and the rest hold crops (kind 1).
      const int kind = ps < kFirstCropSlot ? 0 : 1;
      // The result always lies in 1 to n−1, where n is the number of types, so built-in slots
      // never get type 0, which is the user-defined type. Paddock 1, slot 1 gets 1 + 2 % (n−1).
      const int type = 1 + (pdk + ps) % (kind == 0 ? kNoPastureTypes - 1 : kNoCropTypes - 1);
      const TEvPlant plant(type, kind);
      p.Plant(ps).Assign(&plant);
      p.SetImplement_ps((pdk + ps) % 3 == 0, ps);
    }
    // Water and nutrient types are also kept in 1 to n−1, so only the user sets assigned below
    // have type 0.
    const TEvwater water(1 + pdk % (kNoWaterTypes - 1));
    p.Water().Assign(&water);
    const TEvnutrient nutrient(1 + pdk % (kNoNutrientTypes - 1));
    p.Nutrient().Assign(&nutrient);
  }
  // User-defined sets.
  TEvPlant rye(0, 0);
  // The user rye starts from built-in pasture 7's parameters and changes two of them, so it
  // differs from every built-in set.
  TPlantParams rp = TEvPlant(7, 0).Params();
  rp.Wsh_0 *= 1.25f;
  rp.GrazePref = 0.77f;
  rye.SetParams(rp);
  rye.SetName("Test rye");
  rye.SetNotes("Bred for the test");
  s.Paddock(2).Plant(1).Assign(&rye);
  // Kind 1 makes this user set a crop, which goes into crop slot 6 of paddock 2.
  TEvPlant wheat(0, 1);
  TPlantParams wp = TEvPlant(1, 1).Params();
  wp.Tsum_base = 1;
  wheat.SetParams(wp);
  wheat.SetName("Test wheat");
  s.Paddock(2).Plant(6).Assign(&wheat);
  TEvwater soil(0);
  TWaterParams sp = TEvwater(3).Params();
  sp.H_Ksat[2] = 0.123f;
  soil.SetParams(sp);
  soil.SetName("Test soil");
  s.Paddock(3).Water().Assign(&soil);
  TEvnutrient om(0);
  TNuParams np = TEvnutrient(2).Params();
  np.kLitter_ref = 0.0123f;
  om.SetParams(np);
  om.SetName("Test OM");
  s.Paddock(3).Nutrient().Assign(&om);
  TEvanimal cow(0);
  // The user animal's core type and starting parameters both come from built-in type 3.
  cow.SetCoreAnimalType(3);
  TAnimalParams ap = TEvanimal(3).Params();
  ap.Wb = 41.5f;
  cow.SetParams(ap);
  cow.SetName("Test cow");
  // One user animal fills every animal slot.
  for (int id = 1; id <= kMaxAnimals; ++id) s.Animal(id).Assign(&cow);

  TSP_CutParams cut;
  cut.SP_CutOption = 1;
  cut.SP_Return2Litter = true;
  cut.SP_CutParams_simple.Residual = 0.05f;
  cut.SP_CutParams_date.Residual = 0.055f;
  cut.SP_CutParams_date.CutDate = {36600.0, 36650.0, 36700.0};
  // Each date-list count matches the length of its list.
  cut.SP_CutParams_date.CutDateCount = 3;
  s.SetSP_CutParams(cut);
  s.SetSingle_pdk(6);  // before the grazing settings, whose head count follows its area
  TSP_GrazeParams g;
  g.SP_GrazeOption = 5;
  g.SP_GrazeParams_SS = {true, 0.05f, 0.1f, 21};
  g.SP_GrazeParams_VSS = {10, false, 0.07f, 40.0f, true};
  g.SP_GrazeParams_RG_wt = {0.05f, 0.12f, 0.04f};
  g.SP_GrazeParams_RG_time = {true, 3, 0.06f};
  g.SP_GrazeParams_RG_wt_days = {0.14f, 0.05f, 2, 0};
  g.SP_GrazeParams_RG_wt_date.Wpas_residual = 0.047f;
  g.SP_GrazeParams_RG_wt_date.GrazeDate = {36610.0, 36640.0};
  // One head count per graze date.
  g.SP_GrazeParams_RG_wt_date.GrazeDateAnNo = {35, 40};
  g.SP_GrazeParams_RG_wt_date.GrazeDateCount = 2;
  s.SetSP_GrazeParams(g);
  s.SetSP_CropParams({0.01f, 20, 4});
  s.SetMP_HoldingPdk(5);
  for (int p = 1; p <= kNoRotationPhases; ++p) {
    TMP_GrazeParams m;
    m.MP_GrazeOption = p == 2 ? 0 : 4;
    m.dy_start = 2 + p;
    m.mn_start = 1 + 3 * p % 12;
    m.MP_GrazeParams_FixedTime = {10 + p, p % 2 == 0};
    m.MP_GrazeParams_Wt = {0.13f + 0.001f * static_cast<float>(p), 0.044f, 0.091f, 0.066f, p == 3};
    m.MP_GrazeParams_LeafStage = {2.5f + static_cast<float>(p), 0.136f, 0.046f, 0.092f, 0.067f, p == 1};
    m.Remove_Dry_MP_rotation = p == 4;
    s.SetMP_GrazeParams_array(p, m);
    s.SetMP_implement_phase(p, p != 1);
  }
  TMP_CutParams mc;
  mc.Implement = false;
  // ImplementCut_pdk is indexed by paddock number, so even-numbered paddocks are marked for
  // cutting.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) mc.ImplementCut_pdk[pdk] = pdk % 2 == 0;
  mc.ApplydtRange = true;
  mc.dy_start = 5;
  mc.mn_start = 9;
  mc.dy_end = 20;
  mc.mn_end = 12;
  mc.Wallocate2cut = 0.16f;
  mc.Wcut = 0.19f;
  mc.days2cut = 18;
  mc.Residual = 0.048f;
  mc.Return2Litter = true;
  s.SetMP_CutParams(mc);
  TMP_CutParams_date md;
  md.Residual = 0.049f;
  md.CutDate = {36700.0, 36720.0, 36740.0};
  // One paddock number per cut date, including the last paddock.
  md.PdkNo_cut = {3, 30, 1};
  md.CutDateCount = 3;
  md.Return2Litter = true;
  s.SetMP_CutParams_date(md);
  for (int k = 1; k <= 2; ++k) {
    TCropGrazeParams cg;
    cg.ImplementGrazeCrop = k == 1;
    cg.dy_sow = 10 + k;
    cg.mn_sow = 2 + k;
    cg.Include_graze = k == 2;
    cg.Wcrop_graze = 0.14f;
    cg.Wcrop_res = 0.046f;
    cg.Wcrop_moveon = 0.093f;
    cg.Harvest_option = k + 1;
    cg.days2graze = 80 + k;
    cg.Wcrop_res_brassica = 0.05f;
    s.SetCropGrazeParams(k, cg);
  }
  s.SetCropGrazePdk(4);
  TSHPparams shp;
  shp.SHP_pdk_area = 12.5f;
  shp.SHP_Wpas_graze = 0.14f;
  shp.SHP_Wresidual = 0.05f;
  shp.SHP_days_on_pdk = 2;
  shp.SHP_Nreturn = 2;
  s.SetSHPparams(shp);
  s.SetConc({0.25f, 0.12f, 0.0f, 0.0f, 0.82f});
  s.SetMR({0.35f, 0.18f, 0.0f, 0.0f, 0.75f});
  s.SetForage({0.55f, 0.15f, 0.0f, 0.0f, 0.7f});
  TFireParams fire;
  fire.ImplementFire = true;
  fire.Fire_yr_ref = 1995;
  fire.FireFreq = 3;
  fire.Fire_dy = 15;
  fire.Fire_mn = 2;
  fire.FireRandom = true;
  fire.eps_fire = 0.7f;
  fire.be_CH4 = 0.005f;
  fire.be_COx = 0.9f;
  fire.be_N2O = 0.008f;
  fire.fN_ash = 0.03f;
  fire.gam_ash = 0.4f;
  s.SetFireParams(fire);
  s.SetNuRemoved(0.15f);
  s.SetBulkNuTest(false);
  s.SetBulkNuApp(true);
  // Each strategy's values are scaled by k, so that no two strategies are alike.
  for (int k = 1; k <= kNoStrategies; ++k) {
    const float f = static_cast<float>(k);
    TFertParams fp;
    fp.FertOption = k + 2;
    fp.Implement = k % 2 == 1;
    fp.Amount = {0.001f * f, 0.002f * f, 0.0f, 0.0f, 0.0f};
    fp.dy_start = 2 * k;
    fp.mn_start = k;
    fp.dy_end = 20 + k;
    fp.mn_end = 8 + k;
    fp.ApplydtRange = k % 2 == 0;
    fp.App_dy = 3 * k;
    fp.App_mn = 2 + k;
    fp.ApplyDailyEquiv = k == 3;
    fp.SoilNuCrit = {0.0f, 12.0f + f, 0.0f, 0.0f, 0.0f};
    fp.LeafNuFracCrit = {0.0f, 0.7f + 0.01f * f, 0.0f, 0.0f, 0.0f};
    fp.MinDaysBetweenApp = 10 + k;
    fp.FertParams_date.FertDate = {36550.0 + k, 36600.0 + k};
    // Two dated fertilizer amounts, one per FertDate, matching FertDateCount.
    fp.FertParams_date.FertDateAmount = {TCSArrayS{0.001f, 0.0025f, 0, 0, 0},
                                         TCSArrayS{0.0f, 0.003f, 0, 0, 0}};
    fp.FertParams_date.FertDateCount = 2;
    s.Fertilizer(k).SetParams(fp);
    TIrrigParams ip;
    ip.IrrigOption = 1 + k;
    ip.Implement = k % 2 == 0;
    ip.Amount = 20 + k;
    ip.dy_start = k;
    ip.mn_start = 10;
    ip.dy_end = 15 + k;
    ip.mn_end = 3;
    ip.ApplydtRange = k != 2;
    ip.RainfallDeficitCrit = 30 + k;
    ip.SoilWaterFracCrit = 0.6f + 0.01f * f;
    ip.GLFwaterCrit = 0.65f + 0.01f * f;
    ip.IrrigInterval = 5 + k;
    ip.hour_start = 6 + k;
    ip.hour_end = 18 + k;
    ip.MinDaysBetweenApp = 3 + k;
    // One dated irrigation with its amount, matching IrrigDateCount.
    ip.IrrigParams_date.IrrigDate = {36560.0 + k};
    ip.IrrigParams_date.IrrigDateAmount = {25.0f + f};
    ip.IrrigParams_date.IrrigDateCount = 1;
    s.Irrigation(k).SetParams(ip);
    TNitrInhibParams ni;
    ni.NI_init = 0.25f + 0.01f * f;
    ni.NI_duration = 50 + k;
    ni.NI_q = 1.5f + f;
    ni.App_dy = k;
    ni.App_mn = 6 + k;
    // Only strategy 4 has its inhibitor switched on.
    ni.Implement = k == 4;
    s.NitrifInhib(k).SetParams(ni);
  }
  return sim;
}

}  // namespace veldra::testkit
