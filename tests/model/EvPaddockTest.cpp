/*
 * Tests of the paddock model, which runs several plant species, an optional tree, soil water and
 * nutrients as one unit. The areas covered are how light is shared between species canopies, what
 * each species takes from the day's climate, the per-species and total summaries, slot
 * bookkeeping, cutting, fire, animal and grazing events, the carbon balance, and partial copies of
 * a paddock. Most tests follow the same order: build the Paddock fixture, add species, change
 * parameters, call Start, then drive the day with Morning and Evening, or with Day, or with
 * RunOneDay. Index 0 of the paddock's per-slot arrays holds the paddock total and indices 1 and up
 * hold the species slots. Heights are set before Start, and leaf areas after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PaddockTestKit.hpp"
#include "model/EvDates.hpp"
#include "model/EvPaddock.hpp"

namespace veldra {
namespace {

using testing::PaddockRun;

// A winter week of the synthetic record, started; the species are put in by each test.
struct Paddock : PaddockRun {
  Paddock() : PaddockRun(EncodeDate(2001, 1, 1), EncodeDate(2002, 12, 31)) {}

  // Gives the species in slot ps the live leaf area LAI (through its specific leaf area).
  void SetLAI(int ps, float LAI) {
    TEvPlant& p = pdk->Plant(ps);
    TPlantParams q = p.Params();
    // The factor is the target divided by the current live leaf area, so the current value must be
    // nonzero. For example, with LAI_live at 0.5 and a target of 0.04, sigma_ref is multiplied by
    // 0.08.
    q.sigma_ref *= LAI / p.Vars().LAI_live;
    p.SetParams(q);
  }
  // Replaces the maximum height of the species in slot ps; the tests call this before Start.
  void SetHeight(int ps, float ht_mx) {
    TEvPlant& p = pdk->Plant(ps);
    TPlantParams q = p.Params();
    q.ht_mx = ht_mx;
    p.SetParams(q);
  }
  // Adds the two incoming light components held in slot 1's environment; the tests use this sum as
  // the ceiling for intercepted light.
  float Above() const { return pdk->Plant(1).Env().JsPPF + pdk->Plant(1).Env().JdPPF; }
};

TEST(LightSharing, ASparseSingleSpeciesUsesOneLayerOfItsMinimumLeafArea) {
  Paddock r;
  r.Species(1, 7);
  r.Start();
  // 0.04 is below the species' minimum leaf area LAI_mn, so the canopy is built from LAI_mn while
  // the reported leaf area stays at 0.04.
  r.SetLAI(1, 0.04f);
  r.Morning();
  const TEvPlant& p = r.pdk->Plant(1);
  const float Lmn = p.Params().LAI_mn;
  EXPECT_NEAR(r.pdk->Vars().LAI_live[0], 0.04f, 1e-6f);
  EXPECT_EQ(p.LCanopyStart(), 1);
  EXPECT_EQ(p.LCanopyEnd(), 1);
  EXPECT_FLOAT_EQ(p.dL(), Lmn);
  EXPECT_FLOAT_EQ(r.pdk->Vars().hsp[1], p.fn_ht(Lmn));
  // A single layer of thickness Lmn intercepts k_light times Lmn of the light, and nothing above
  // it shades that layer, so phi_s[1] is 1.
  EXPECT_NEAR(r.pdk->Vars().LI_live_frac[1], p.Params().k_light * Lmn, 1e-6f);
  EXPECT_FLOAT_EQ(p.CanopyParams().LI_live_frac, r.pdk->Vars().LI_live_frac[1]);
  EXPECT_FLOAT_EQ(p.CanopyLight().phi_s[1], 1.0f);
}

TEST(LightSharing, TwoSpeciesOfEqualHeightShareEveryLayer) {
  Paddock r;
  r.Species(1, 7);
  r.Species(2, 7);
  r.Start();
  r.Morning();
  const TPaddockVars& v = r.pdk->Vars();
  EXPECT_EQ(r.pdk->Plant(1).LCanopyStart(), 1);
  EXPECT_EQ(r.pdk->Plant(2).LCanopyStart(), 1);
  EXPECT_FLOAT_EQ(v.hsp[1], v.hsp[2]);
  EXPECT_FLOAT_EQ(v.LI_live[1], v.LI_live[2]);
  // The paddock's interception fraction at index 0 equals the sum of the two species' fractions.
  EXPECT_NEAR(v.LI_live_frac[0], v.LI_live_frac[1] + v.LI_live_frac[2], 1e-6f);
}

TEST(LightSharing, ASpeciesHalfAsTallStartsHalfWayDown) {
  Paddock r;
  r.Species(1, 7);
  r.Species(2, 7);
  // Because this height is set before Start, the canopy is laid out with it.
  r.SetHeight(2, 25.0f);  // half the ryegrass maximum
  r.Start();
  r.SetLAI(1, 1.5f);
  r.SetLAI(2, 1.5f);
  r.Morning();
  const TPaddockVars& v = r.pdk->Vars();
  const int n = 30;  // 3.0 leaf area in layers of 0.1
  EXPECT_NEAR(v.hsp[2], v.hsp[1] / 2.0f, 1e-4f);
  EXPECT_EQ(r.pdk->Plant(1).LCanopyStart(), 1);
  // The combined leaf area is 3.0, so there are 30 layers. The shorter species begins in layer 16
  // and spreads its 1.5 over 15 layers, giving dL = 0.1, while the taller one spreads its 1.5 over
  // all 30 layers, giving dL = 0.05.
  EXPECT_EQ(r.pdk->Plant(2).LCanopyStart(), n / 2 + 1);
  EXPECT_EQ(r.pdk->Plant(2).LCanopyEnd(), n);
  EXPECT_NEAR(r.pdk->Plant(1).dL(), 1.5f / n, 1e-6f);
  EXPECT_NEAR(r.pdk->Plant(2).dL(), 1.5f / (n / 2), 1e-6f);
  // The taller species is lit first and takes the larger share.
  EXPECT_GT(v.LI_live[1], 1.5f * v.LI_live[2]);
  // Total interception can never exceed the light arriving above the canopy.
  EXPECT_LE(v.LI_tot, r.Above());
  // Below the taller species' top layers the sunlit fraction falls.
  const TEvPlant& shorter = r.pdk->Plant(2);
  // phi_s is indexed by canopy layer, so this compares the shorter species' top layer, 16, with
  // layer 1 above it.
  EXPECT_LT(shorter.CanopyLight().phi_s[n / 2 + 1], shorter.CanopyLight().phi_s[1]);
}

TEST(LightSharing, TreeCoverShadesThePasture) {
  Paddock open, shaded;
  // Both paddocks hold the same ryegrass; only the shaded one receives a tree, and it does so
  // before Start.
  for (Paddock* r : {&open, &shaded}) r->Species(1, 7);
  TPaddockParams q = shaded.pdk->Params();
  q.ImplementTree = true;
  q.TreeCover = 0.3f;
  shaded.pdk->SetParams(q);
  for (Paddock* r : {&open, &shaded}) {
    r->Start();
    r->Morning();
  }
  const TEvPlant& p = shaded.pdk->Plant(1);
  // A cover of 0.3 lets 0.7 of the light through to the pasture; this fraction shows up in the
  // light reaching the canopy top, in the species' interception and in the total interception
  // fraction.
  EXPECT_NEAR(p.CanopyLight().Jd[0], 0.7f * p.Env().JdPPF, 1e-3f);
  EXPECT_NEAR(shaded.pdk->Vars().LI_live[1], 0.7f * open.pdk->Vars().LI_live[1], 1e-3f);
  EXPECT_NEAR(shaded.pdk->Vars().LI_tot_frac, 0.7f * open.pdk->Vars().LI_tot_frac, 1e-5f);
  // Only the gaps between the trees are sunlit.
  EXPECT_FLOAT_EQ(p.CanopyLight().phi_s[1], 0.7f);
  EXPECT_FLOAT_EQ(p.CanopyParams().LI_live_frac, shaded.pdk->Vars().LI_live_frac[1]);
  // The tree takes the cover's share of the potential transpiration.
  EXPECT_FLOAT_EQ(shaded.pdk->Tree().CanopyParams().LI_live_frac, 0.3f);
  // Less light, less photosynthesis.
  for (Paddock* r : {&open, &shaded}) r->Evening();
  EXPECT_LT(shaded.pdk->Plant(1).Vars().Pg_day, open.pdk->Plant(1).Vars().Pg_day);
  // Photosynthesis drops under shade, but by less than half for a 0.3 cover.
  EXPECT_GT(shaded.pdk->Plant(1).Vars().Pg_day, 0.5f * open.pdk->Plant(1).Vars().Pg_day);
}

TEST(LightSharing, ACropOutOfItsCanopyPhasesInterceptsNothing) {
  Paddock r;
  // In crop mode the paddock's active species is the crop in slot 6.
  r.pdk->SetCropPdk(true);
  r.Species(6, 1, 1);
  r.Start();
  r.Morning();
  // At phase 0 every interception value, including the paddock total, must be exactly zero.
  ASSERT_EQ(r.pdk->Plant(6).Phase(), 0);
  const TPaddockVars& v = r.pdk->Vars();
  EXPECT_EQ(r.pdk->CurrentCropPlantID(), 6);
  EXPECT_EQ(r.pdk->NoPlantSpecies(), 1);
  // The loop runs up to and including kMaxPlantSlots, covering the total at index 0 and every
  // slot.
  for (int ps = 0; ps <= kMaxPlantSlots; ++ps) {
    EXPECT_EQ(v.LI_live[ps], 0.0f);
    EXPECT_EQ(v.LI_live_frac[ps], 0.0f);
  }
  EXPECT_EQ(v.LI_dead, 0.0f);
  EXPECT_EQ(v.LI_sheath, 0.0f);
  EXPECT_EQ(v.LI_tot, 0.0f);
  EXPECT_EQ(v.LI_tot_frac, 0.0f);
}

// A short species with much leaf squeezed into the bottom layer cannot absorb more light
// than reaches it.
TEST(LightSharing, ALayerNeverAbsorbsMoreThanReachesIt) {
  Paddock r;
  r.Species(1, 7);
  r.Species(2, 11);
  // Slot 2 is given a height of 0.5, against the ryegrass's 50, so all of its 4.0 leaf area is
  // packed into the lowest layers beneath the ryegrass.
  r.SetHeight(2, 0.5f);
  r.Start();
  r.SetLAI(1, 3.0f);
  r.SetLAI(2, 4.0f);
  r.Morning();
  const TPaddockVars& v = r.pdk->Vars();
  const TEvPlant& shortOne = r.pdk->Plant(2);
  const int n = shortOne.LCanopyEnd();
  // When k_light times the layer thickness is above 1, a linear absorption rule would take more
  // than all the light in that layer; the remaining checks show the light stays bounded.
  EXPECT_GT(shortOne.Params().k_light * shortOne.dL(), 1.0f);  // the squeeze is real
  // The factor 1.000001 allows only for float rounding.
  EXPECT_LE(v.LI_live[0], r.Above() * 1.000001f);
  EXPECT_LE(v.LI_tot_frac, 1.000001f);
  for (int i = 0; i <= n; ++i) EXPECT_GE(shortOne.CanopyLight().Jd[i], 0.0f) << i;
  EXPECT_GT(v.LI_live[2], 0.0f);
}

TEST(PaddockDay, EachSpeciesGetsItsTypesPotentialTranspirationAndTheSoilWaterMetres) {
  Paddock r;
  r.Species(1, 7);
  r.Species(2, 14);  // Rhodes grass, C4
  // The first switch turns on soil water and the second turns on nutrients.
  r.Options(true, true);
  r.Start();
  r.Morning();
  const TClimate& c = r.Climate();
  // The C3 ryegrass takes the C3 transpiration and the C4 Rhodes grass the C4 value, each divided
  // by 1000 to move from the climate's millimetres to the soil water's metres.
  EXPECT_FLOAT_EQ(r.pdk->Plant(1).Env().PotTransp, c.TranspC3() / 1000.0f);
  EXPECT_FLOAT_EQ(r.pdk->Plant(2).Env().PotTransp, c.TranspC4() / 1000.0f);
  EXPECT_FLOAT_EQ(r.pdk->Plant(1).Env().Tmean, c.Tmean());
  EXPECT_FLOAT_EQ(r.pdk->Plant(1).Env().C, c.CO2());
  const TWater_Env& w = r.pdk->Water().Env();
  EXPECT_FLOAT_EQ(w.PotEvap, (c.EvapDay() + c.EvapNight()) / 1000.0f);
  // fday is the day length in seconds taken as a share of the 86400 seconds in a day.
  EXPECT_FLOAT_EQ(w.fday, static_cast<float>(c.DayLength()) / 86400.0f);
  float sub = 0.0f;
  // Hourly rain is indexed 1 to 24, and its sum must equal the day's rain.
  for (int h = 1; h <= 24; ++h) sub += w.RainSubDay[h];
  EXPECT_NEAR(sub, w.Rain, 1e-7f);
  EXPECT_FLOAT_EQ(r.pdk->Nutrient().Env().AirTemp, c.Tmean());
}

// Switched off, the soil nutrients are not simulated at all: rain brings them no nitrogen and
// their stores stay as they started, whatever the weather.
TEST(PaddockDay, SwitchedOffNutrientsKeepTheirStartingState) {
  Paddock r;
  r.Species(1, 7);
  r.Options(true, false);
  r.Start();
  const TNuVars start = r.pdk->Nutrient().Vars();
  double rain = 0.0;
  for (int day = 0; day < 60; ++day) {
    r.Day();
    rain += r.Climate().Rain();
  }
  // The test needs at least 10 of rain over the 60 days; without it, the rain check would prove
  // nothing.
  ASSERT_GT(rain, 10.0);
  const TNuVars& now = r.pdk->Nutrient().Vars();
  EXPECT_EQ(now.atm_N_input, 0.0f);
  EXPECT_EQ(now.TotInputs[elN], 0.0f);
  for (int b = 0; b < kNoPatchClasses; ++b)
    for (int L = 1; L <= kMaxLayers; ++L) {
      // Exact equality is expected, because with nutrients off no nutrient step runs.
      EXPECT_EQ(now.WInorg[b][csNH4][L], start.WInorg[b][csNH4][L]) << "class " << b << " layer " << L;
      EXPECT_EQ(now.WInorg[b][csNO3][L], start.WInorg[b][csNO3][L]) << "class " << b << " layer " << L;
    }
}

TEST(PaddockDay, RootSharesOfEveryLayerSumToOne) {
  Paddock r;
  r.Species(1, 7);
  r.Species(2, 9);  // phalaris roots deeper than ryegrass
  TPaddockParams q = r.pdk->Params();
  q.ImplementTree = true;
  // The tree adds a third root system, which shares the soil layers with the two grasses.
  q.TreeCover = 0.2f;
  r.pdk->SetParams(q);
  r.Start();
  r.Morning();
  const int ryegrassLayers = r.pdk->Plant(1).Lmx_Wr();
  for (int L = 1; L <= r.pdk->NoSoilLayers(); ++L) {
    const float sum = r.pdk->Plant(1).CanopyParams().fWrcL[L] + r.pdk->Plant(2).CanopyParams().fWrcL[L] +
                      r.pdk->Tree().CanopyParams().fWrcL[L];
    // The shares sum to 1 only down to the tree's deepest root layer.
    if (L <= r.pdk->Tree().Lmx_Wr()) {
      EXPECT_NEAR(sum, 1.0f, 1e-5f) << L;
    }
    // Beneath ryegrass's deepest root layer, ryegrass has no share at all.
    if (L > ryegrassLayers) {
      EXPECT_EQ(r.pdk->Plant(1).CanopyParams().fWrcL[L], 0.0f) << L;
    }
  }
}

TEST(PaddockSummary, SpeciesValuesSharesAndTotals) {
  Paddock r;
  r.Species(1, 7);
  r.Species(2, 11);
  r.Start();
  for (int i = 0; i < 30; ++i) r.Day();
  const TPaddockVars& v = r.pdk->Vars();
  // After 30 days, the paddock totals at index 0 are the sums of the two species: shoot carbon,
  // leaf area and net photosynthesis. Each species' shoot mass is shown as its share of the total.
  EXPECT_FLOAT_EQ(v.Wtot[0][elC], v.Wtot[1][elC] + v.Wtot[2][elC]);
  EXPECT_FLOAT_EQ(v.Wtot[1][elC], r.pdk->Plant(1).Vars().Wshoot[elC]);
  EXPECT_NEAR(v.fWtot[1] + v.fWtot[2], 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(v.fWtot[0], 1.0f);
  EXPECT_NEAR(v.LAI_live[0], v.LAI_live[1] + v.LAI_live[2], 1e-6f);
  EXPECT_FLOAT_EQ(v.Pn_day[0], v.Pn_day[1] + v.Pn_day[2]);
  EXPECT_GT(v.LI_tot_frac, 0.0f);  // the day's light is kept with the day's results
  EXPECT_FLOAT_EQ(v.GLF_water[0], 1.0f);
  // The paddock root depth reported here equals ryegrass's maximum root depth.
  EXPECT_EQ(v.RootDepth, r.pdk->Plant(1).Params().Wr_depth_mx);
  // Composition and digestibility stay in range, live material more digestible than dead.
  for (int ps = 0; ps <= 2; ++ps) {
    // In each slot and in the total, the three leaf composition fractions add up to 1.
    EXPECT_NEAR(v.fF_leaf_live[ps] + v.fP_leaf_live[ps] + v.fS_leaf_live[ps], 1.0f, 1e-5f) << ps;
    EXPECT_GT(v.Dig_live[ps], v.Dig_dead[ps]) << ps;
    EXPECT_GT(v.Dig_dead[ps], 0.0f);
    EXPECT_LT(v.Dig_live[ps], 1.0f);
  }
  // Without nitrogen the live shoot is at its optimum.
  EXPECT_NEAR(v.fNu_shoot_live[0][elN], v.fNu_shoot_live_opt[0][elN], 1e-6f);
}

TEST(PaddockSlots, ImplementedAndUsedSlots) {
  TEvPaddock pdk;
  // A new paddock has slot 1 switched on and counts one pasture species.
  EXPECT_TRUE(pdk.GetImplement_ps(1));
  EXPECT_EQ(pdk.NoPlantSpecies(), 1);
  pdk.SetImplement_ps(true, 3);
  pdk.SetImplement_ps(true, 7);  // a crop slot: not counted as a pasture species
  EXPECT_EQ(pdk.NoPlantSpecies(), 2);
  pdk.SetImplement_ps(false, 3);
  EXPECT_EQ(pdk.NoPlantSpecies(), 1);
  // Turning slot 3 off lowers the count back to 1 but leaves the slot marked as used.
  EXPECT_TRUE(pdk.GetSpeciesUsed_ps(3));  // never cleared by turning the slot off
  EXPECT_TRUE(pdk.ActivePlant(1));
  EXPECT_FALSE(pdk.ActivePlant(7));
  // Crop mode reverses which slots are active: pasture slot 1 goes off and crop slot 7 comes on.
  // Slots 0 and 9 are never active.
  pdk.SetCropPdk(true);
  EXPECT_FALSE(pdk.ActivePlant(1));
  EXPECT_TRUE(pdk.ActivePlant(7));
  EXPECT_FALSE(pdk.ActivePlant(0));
  EXPECT_FALSE(pdk.ActivePlant(9));
  EXPECT_EQ(pdk.GetSpNames(1), "*C3");
  EXPECT_EQ(pdk.GetSpNames(6), "*Winter wheat");
}

TEST(PaddockEvents, CutToAResidualSharedByTheSpecies) {
  // Both cut modes are run: one returns the cut material to litter and the other harvests it.
  for (bool return2litter : {false, true}) {
    Paddock r;
    r.Species(1, 7);
    r.Species(2, 11);
    r.Start();
    for (int i = 0; i < 60; ++i) r.Day();
    r.Morning();
    // A full simulated day runs before the cut, so the totals and shares being cut are current.
    r.pdk->RunOneDay();
    const TPaddockVars before = r.pdk->Vars();
    const float residual = 0.5f * before.Wtot[0][elC];
    r.pdk->Cut(residual, return2litter);
    const TPaddockVars& v = r.pdk->Vars();
    EXPECT_NEAR(v.Wtot[0][elC], residual, 1e-6f);
    // Cutting the whole paddock to a residual removes the same fraction from every species, so
    // each species keeps its share of the shoot.
    EXPECT_NEAR(v.fWtot[1], before.fWtot[1], 1e-5f);  // each species keeps its share
    if (return2litter) {
      // Cut material returned to litter leaves no yield; otherwise the yield is exactly what the
      // cut removed.
      EXPECT_EQ(r.pdk->CutYield(), TElArrayS{});
    } else {
      EXPECT_NEAR(r.pdk->CutYield()[elC], before.Wtot[0][elC] - residual, 1e-6f);
    }
    // The mass balance must close even after the cut.
    r.pdk->CalcMassBalance();
    EXPECT_NEAR(r.pdk->Plant(1).Vars().Balance[elC], 0.0f, 1e-7f);
  }
}

// Burning the shoot: the burnt material leaves as gases and ash that together account for
// all of it; what stands afterwards is the unburnt fraction.
TEST(PaddockEvents, FireGasesAndAshAccountForAllTheBurntMaterial) {
  Paddock r;
  r.Species(1, 7);
  r.Start();
  for (int i = 0; i < 30; ++i) r.Day();
  const float shoot = r.pdk->Vars().Wtot[0][elC];
  TFireParams f;
  // 0.8 of the shoot burns, leaving 0.2 of it standing.
  f.eps_fire = 0.8f;
  r.pdk->Burn(f);
  const TPaddockBalVars& b = r.pdk->BalVars();
  const float burnt = shoot - r.pdk->Vars().Wtot[0][elC];
  EXPECT_NEAR(r.pdk->Vars().Wtot[0][elC], 0.2f * shoot, 1e-6f);
  // Ash is defined as whatever is left after the two gas fractions, so this check holds only if
  // the booked gases equal be_COx plus be_CH4 times the burnt mass.
  const float ash = (1.0f - f.be_COx - f.be_CH4) * burnt;
  EXPECT_NEAR(b.Fire_COx + b.Fire_CH4 + ash, burnt, 1e-6f);
  EXPECT_NEAR(b.Fire_COx, f.be_COx * burnt, 1e-6f);
  // The next morning starts the fire accounts again.
  r.Morning();
  // Morning sets the fire accounts back to zero.
  EXPECT_EQ(r.pdk->BalVars().Fire_COx, 0.0f);
}

TEST(PaddockEvents, AnimalRespirationIsBookedPerSquareMetre) {
  Paddock r;
  r.Species(1, 7);
  r.Start();
  r.Morning();
  TNuAnimalInputs a;
  // The animal numbers are given per hectare, and the 1e-4 factor in the checks converts them to a
  // square metre.
  a.an_ha = 20.0f;
  a.anResp_C = 2.0f;
  a.anResp_CO2 = 7.0f;
  a.anResp_CH4 = 0.1f;
  r.pdk->SetAnimalInputs(a);
  // A second call adds to the first rather than replacing it: 2 × 20 × 1e-4 × 2.0 gives 0.008 of
  // carbon, and 2 × 20 × 1e-4 × 0.1 gives 0.0004 of CH4.
  r.pdk->SetAnimalInputs(a);  // two groups
  EXPECT_FLOAT_EQ(r.pdk->BalVars().Cresp_An_pdk_C, 2.0f * 20.0f * 1e-4f * 2.0f);
  EXPECT_FLOAT_EQ(r.pdk->BalVars().Cresp_An_pdk_CH4, 2.0f * 20.0f * 1e-4f * 0.1f);
  r.Evening();
  // The paddock's net carbon for the day is the net photosynthesis total minus the animal
  // respiration carbon.
  EXPECT_FLOAT_EQ(r.pdk->BalVars().Cnet, r.pdk->Vars().Pn_day[0] - r.pdk->BalVars().Cresp_An_pdk_C);
}

TEST(PaddockEvents, TramplingAndGrazingReachTheActiveSpecies) {
  Paddock r;
  r.Species(1, 7);
  r.Species(2, 11);
  r.Start();
  r.Morning();
  // The trampling fraction reaches only the implemented slots 1 and 2; slot 3 stays at 0.
  r.pdk->Set_fn_trample(0.05f);
  EXPECT_FLOAT_EQ(r.pdk->Plant(1).fn_trample(), 0.05f);
  EXPECT_FLOAT_EQ(r.pdk->Plant(2).fn_trample(), 0.05f);
  EXPECT_FLOAT_EQ(r.pdk->Plant(3).fn_trample(), 0.0f);
  TPadGraze g{};
  // The grazing intake is set per slot. Here only slot 2, white clover, loses half its live leaf
  // carbon, and slot 1's shoot stays unchanged.
  g[2].Intake_live_leaf[elC] = 0.5f * r.pdk->Plant(2).Vars().Wleaf_live[elC];
  const float clover = r.pdk->Vars().Wtot[2][elC], grass = r.pdk->Vars().Wtot[1][elC];
  r.pdk->Graze(g);
  EXPECT_NEAR(r.pdk->Vars().Wtot[2][elC], clover - g[2].Intake_live_leaf[elC], 1e-7f);
  EXPECT_FLOAT_EQ(r.pdk->Vars().Wtot[1][elC], grass);
}

TEST(PaddockBalance, TheAnnualCarbonBooksCloseThroughCutsAndFire) {
  PaddockRun r(EncodeDate(2001, 1, 1), EncodeDate(2001, 12, 31));
  r.Species(1, 7);
  r.Species(2, 11);
  r.Start();
  // Each day of the year is driven by hand. There is a cut to 0.05 on day 28 of every month and a
  // fire with default parameters on 1 March, and the balance is updated daily.
  while (r.next <= r.last) {
    r.Morning();
    r.pdk->RunOneDay();
    const TDecodedDate d = DecodeDate(r.next);
    if (d.day == 28) r.pdk->Cut(0.05f, false);
    if (d.month == 3 && d.day == 1) r.pdk->Burn(TFireParams{});
    r.pdk->CalcMassBalance();
    r.next += 1.0;
  }
  const TPaddockBalVars& b = r.pdk->BalVars();
  EXPECT_GT(b.TotInputs_plant[elC], 0.5f);
  // The closing carbon stock is the paddock's total shoot plus root, and the year's books must
  // close within 1e-5.
  EXPECT_NEAR(b.W_end[elC], r.pdk->Vars().Wtot[0][elC] + r.pdk->Vars().Wroot[0][elC], 1e-6f);
  EXPECT_NEAR(b.Balance[elC], 0.0f, 1e-5f);
}

TEST(PaddockCopy, EachChoiceCopiesItsGroupOnly) {
  TEvPaddock source, target;
  TPaddockParams q = source.Params();
  q.area = 7.5f;
  q.k_dead = 0.3f;
  q.inclination = 0.2f;
  q.LatFlowLength = 40.0f;
  q.TreeCover = 0.4f;
  q.ImplementTree = true;
  source.SetParams(q);
  // A chicory plant, type 16 of kind 0, whose parameters are assigned into slot 2 of the source
  // paddock.
  const TEvPlant chicory(16, 0);
  source.Plant(2).Assign(&chicory);
  source.SetImplement_ps(true, 2);

  TEvPaddock area;
  // Copying the area group brings only the area: k_dead keeps its default and slot 2 stays off.
  area.Assign_area(&source);
  EXPECT_EQ(area.Params().area, 7.5f);
  EXPECT_EQ(area.Params().k_dead, TPaddockParams{}.k_dead);
  EXPECT_FALSE(area.GetImplement_ps(2));

  TEvPaddock plants;
  // Copying the plant group brings the slots, their plant types and the tree settings, but not the
  // area.
  plants.Assign_plants(&source);
  EXPECT_TRUE(plants.GetImplement_ps(2));
  EXPECT_EQ(plants.Plant(2).PlantType(), 16);
  EXPECT_EQ(plants.Params().TreeCover, 0.4f);
  EXPECT_TRUE(plants.Params().ImplementTree);
  EXPECT_EQ(plants.Params().area, TPaddockParams{}.area);

  TEvPaddock water;
  // Copying the water group brings the slope and the lateral flow length and nothing from the
  // plant group.
  water.Assign_water(&source);
  EXPECT_EQ(water.Params().inclination, 0.2f);
  EXPECT_EQ(water.Params().LatFlowLength, 40.0f);
  EXPECT_EQ(water.Params().area, TPaddockParams{}.area);
  EXPECT_FALSE(water.GetImplement_ps(2));

  target.Assign(&source);
  EXPECT_EQ(target.Params().area, 7.5f);
  EXPECT_EQ(target.Plant(2).PlantType(), 16);
  // A full copy brings everything; the count is 2 because the default slot 1 and slot 2 are both
  // implemented.
  EXPECT_EQ(target.NoPlantSpecies(), 2);
}

}  // namespace
}  // namespace veldra
