/*
 * Tests the whole-farm simulation object: the defaults each model edition sets, how setters clamp
 * or drop numbers that name no slot, the calendar counters, and the daily paddock and farm rules
 * for irrigation, fire, the nitrification inhibitor and rotation phases, the filling of initial
 * conditions, and copying by Assign. The FarmRun fixture drives a run the way the run control
 * does. Load fills the climate and sets the run dates. Start sets today to the first date and
 * calls Init. Each StepDay sets today before RunOneDay, so every step sees its own date. Start
 * must follow Load, because it reads dt_start.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestClimate.hpp"
#include "model/EvDates.hpp"
#include "model/EvSim.hpp"

namespace veldra {
namespace {

// A farm with a synthetic climate over the run, stepped the way the run control does.
class FarmRun : public ::testing::Test {
 protected:
  // Each test gets a fresh Milvane-edition simulation, so settings changed in one test never reach
  // another.
  std::unique_ptr<TEvsim> sim = std::make_unique<TEvsim>(kModelMilvane);

  // The climate is filled for every day from first to last, so each day the fixture can step has
  // weather to read.
  void Load(TDateTime first, TDateTime last) {
    testing::FillSeasonalClimate(sim->Climate(), first, last);
    sim->SetDates({first, last});
  }
  TDateTime next = 0.0;  // the next day to run

  // Today is set before Init because Init uses it, for example to pick the rotation phase in
  // force. Calling Start again restarts the run and its counters.
  void Start() {
    next = sim->Dates().dt_start;
    sim->SetToday(next);
    sim->Init();
  }
  // next becomes d + 1, so a later StepTo resumes on the day after the one just run.
  void StepDay(TDateTime d) {
    sim->SetToday(d);
    sim->RunOneDay();
    next = d + 1.0;
  }
  // Runs each day from next through last inclusive; if next is already past last, nothing runs.
  void StepTo(TDateTime last) {
    while (next <= last) StepDay(next);
  }
};

TEST(EvsimCreate, EditionDefaults) {
  TEvsim milvane(kModelMilvane);
  EXPECT_EQ(milvane.AnimalCategory(), 3);
  EXPECT_FLOAT_EQ(milvane.NuRemoved(), 0.2f);
  EXPECT_EQ(milvane.NoPaddocks(), 30);
  EXPECT_EQ(milvane.ManOption(), 1);
  EXPECT_TRUE(milvane.AnimalSim());
  EXPECT_EQ(milvane.ManOption_stock(3), 3);
  EXPECT_EQ(milvane.NoAnimals_init(3, 1), 30);
  EXPECT_EQ(milvane.NoAnimals_init(1, 5), 100);
  EXPECT_EQ(milvane.NoAnimals_init(2, 17), 20);
  EXPECT_TRUE(milvane.ImplementAnimalSysNo(3, 1));
  EXPECT_FALSE(milvane.ImplementAnimalSysNo(3, 2));
  EXPECT_EQ(milvane.Dates().dt_start, EncodeDate(1901, 1, 1));
  EXPECT_EQ(milvane.Dates().dt_end, EncodeDate(2011, 12, 31));
  EXPECT_FLOAT_EQ(milvane.GHGfactors().CH4toCO2e, 21.0f);
  EXPECT_FLOAT_EQ(milvane.GHGfactors().N2OtoCO2e, 310.0f);
  // The supplement records carry their derived parts.
  EXPECT_FLOAT_EQ(milvane.Conc().fS, 0.65f);
  // The expected value traces to (0.8 − 0.5525 − 0.1275) / 0.2 = 0.12 / 0.2 = 0.6. It is compared
  // with a tolerance because subtracting nearly equal floats loses precision.
  EXPECT_NEAR(milvane.Conc().digF, (0.8f - 0.85f * 0.65f - 0.85f * 0.15f) / 0.2f, 1e-6);
  EXPECT_FLOAT_EQ(milvane.Animal(17).Forage().fS, 0.3f);

  // The Wend edition (sheep, category 1) has 4 paddocks, so paddock 5 reads as not implemented.
  TEvsim wend(kModelWend);
  EXPECT_EQ(wend.AnimalCategory(), 1);
  EXPECT_FLOAT_EQ(wend.NuRemoved(), 0.0f);
  EXPECT_EQ(wend.NoPaddocks(), 4);
  EXPECT_FALSE(wend.ImplementPaddock(5));
}

TEST(EvsimSettings, ManagementOptionDecidesWhatIsSimulated) {
  struct Case {
    int option;
    bool single, animals, crop;
  };
  // Options 2 and 4 run the whole farm; 0, 1 and 3 run a single paddock. Only 1, 2 and 4 simulate
  // animals, and only option 3 is a crop run. The crop flag is checked only for single-paddock
  // cases.
  const Case cases[] = {
      {0, true, false, false}, {1, true, true, false},  {2, false, true, false},
      {3, true, false, true},  {4, false, true, false},
  };
  TEvsim sim(kModelMilvane);
  for (const Case& c : cases) {
    sim.SetManOption(c.option);
    EXPECT_EQ(sim.Single_pdk_sim(), c.single) << c.option;
    EXPECT_EQ(sim.AnimalSim(), c.animals) << c.option;
    if (c.single) {
      EXPECT_EQ(sim.Crop_sim(), c.crop) << c.option;
    }
  }
}

TEST(EvsimSettings, AnimalAveragesOnlyForChangingHerdsThatGraze) {
  TEvsim sim(kModelWend);  // sheep
  struct Case {
    int stockClass, manOption, grazeOption;
    bool averages;
  };
  // In this table, stock class 0 or 3, management option 0, or graze option 1 each give no
  // averages. The other combinations give them.
  const Case cases[] = {
      {0, 2, 0, false}, {3, 2, 0, false}, {1, 2, 0, true}, {2, 1, 0, true},
      {4, 1, 1, false}, {2, 0, 0, false}, {4, 2, 3, true},
  };
  for (const Case& c : cases) {
    sim.SetManOption_stock(1, c.stockClass);
    sim.SetManOption(c.manOption);
    TSP_GrazeParams g = sim.SP_GrazeParams();
    g.SP_GrazeOption = c.grazeOption;
    sim.SetSP_GrazeParams(g);
    EXPECT_EQ(sim.IncludeAnAverages(), c.averages)
        << c.stockClass << " " << c.manOption << " " << c.grazeOption;
  }
}

// Numbers that come from settings or files and name no paddock, slot, phase or list entry are
// caught where they enter: a farm set up with them runs, and nothing reads past an array.
TEST_F(FarmRun, NumbersThatNameNoSlotAreCaughtWhereTheyEnter) {
  Load(EncodeDate(2001, 1, 1), EncodeDate(2001, 1, 10));
  // Paddocks 1 to kMaxPaddocks − 1 are switched off, so paddock kMaxPaddocks is the only one left
  // on. The two writes that follow name no paddock and must leave it alone.
  for (int pdk = 1; pdk < kMaxPaddocks; ++pdk) sim->SetImplementPaddock(pdk, false);
  sim->SetImplementPaddock(31, false);  // no paddock 31: ignored
  sim->SetImplementPaddock(0, false);
  EXPECT_TRUE(sim->ImplementPaddock(kMaxPaddocks));
  // A single-paddock number is clamped into 1..kMaxPaddocks: 40 becomes kMaxPaddocks and −2
  // becomes 1.
  sim->SetSingle_pdk(40);
  EXPECT_EQ(sim->Single_pdk(), kMaxPaddocks);
  sim->SetSingle_pdk(-2);
  EXPECT_EQ(sim->Single_pdk(), 1);
  // This leaves the single paddock at kMaxPaddocks, the only implemented paddock, for the runs
  // below.
  sim->SetSingle_pdk(kMaxPaddocks + 5);
  sim->SetMP_HoldingPdk(0);
  EXPECT_EQ(sim->MP_HoldingPdk(), 1);
  sim->SetCropGrazePdk(99);
  EXPECT_EQ(sim->CropGrazePdk(), kMaxPaddocks);
  sim->SetMP_phase(9);
  EXPECT_EQ(sim->MP_phase(), kNoRotationPhases);
  // The herd is read first so that, after the out-of-range class, animal, system, feed and phase
  // writes, a read-back shows the stored herd unchanged.
  const int herd = sim->NoAnimals_init(3, 1);
  sim->SetNoAnimals_init(4, 1, 5);
  sim->SetNoAnimals_init(3, 18, 5);
  sim->SetImplementAnimalSysNo(0, 1, true);
  sim->SetFeedMan_Lact(3, 13, TFeedMan_an{});
  sim->SetMP_implement_phase(5, true);
  sim->SetCropGrazeParams(3, TCropGrazeParams{});
  EXPECT_EQ(sim->NoAnimals_init(3, 1), herd);
  // A negative head count is stored as 0.
  sim->SetNoAnimals_init(3, 2, -40);
  EXPECT_EQ(sim->NoAnimals_init(3, 2), 0) << "no negative herds";

  // Cut dates: a count beyond the list; rotation cuts naming paddocks that do not exist.
  TSP_CutParams cut = sim->SP_CutParams();
  // With one cut date listed, a count of 4 is cut back to 1, the length of the list.
  cut.SP_CutOption = 1;
  cut.SP_CutParams_date.CutDate = {EncodeDate(2001, 1, 5)};
  cut.SP_CutParams_date.CutDateCount = 4;
  sim->SetSP_CutParams(cut);
  EXPECT_EQ(sim->SP_CutParams().SP_CutParams_date.CutDateCount, 1);
  TMP_CutParams_date rotationCuts;
  rotationCuts.CutDate = {EncodeDate(2001, 1, 5), EncodeDate(2001, 1, 6)};
  // Each paddock number is clamped on entry: 0 becomes 1, 45 becomes kMaxPaddocks and 7 is kept.
  // The count of 3 drops to 2, the number of dates.
  rotationCuts.PdkNo_cut = {0, 45, 7};
  rotationCuts.CutDateCount = 3;
  sim->SetMP_CutParams_date(rotationCuts);
  EXPECT_EQ(sim->MP_CutParams_date().CutDateCount, 2);
  EXPECT_EQ(sim->MP_CutParams_date().PdkNo_cut, (std::vector<int>{1, kMaxPaddocks, 7}));
  // One graze date but no head counts: the count falls to 0, not to 1.
  TSP_GrazeParams graze = sim->SP_GrazeParams();
  graze.SP_GrazeParams_RG_wt_date.GrazeDate = {EncodeDate(2001, 1, 5)};
  graze.SP_GrazeParams_RG_wt_date.GrazeDateCount = 2;
  sim->SetSP_GrazeParams(graze);
  EXPECT_EQ(sim->SP_GrazeParams().SP_GrazeParams_RG_wt_date.GrazeDateCount, 0)
      << "a date needs its head count";

  TPdkVars_IC ic;
  // 40 stored layers is clamped to kMaxLayers.
  ic.NoLayers_stored = 40;
  sim->SetPdkVars_IC(ic);
  EXPECT_EQ(sim->PdkVars_IC().NoLayers_stored, kMaxLayers);

  // Options 0, 1 and 3 are the single-paddock options. Each restarts with Start and runs all ten
  // days, so SimDay ends at 10 each time.
  for (int option : {0, 1, 3}) {
    SCOPED_TRACE(option);
    sim->SetManOption(option);
    Start();
    StepTo(sim->Dates().dt_end);
    EXPECT_EQ(sim->SimDay(), 10);
    EXPECT_EQ(sim->Paddock(kMaxPaddocks).CropPdk(), option == 3) << "the single paddock is the last";
  }
}

// Built-in type numbers outside their lists are "System"; the pasture on offer names at most
// the eight species slots, and a soil at most three horizons.
TEST(EvsimBounds, TypeSpeciesAndHorizonCountsOutsideTheirListsAreCaught) {
  // Type numbers 7, −1, 9 and 4 fall outside their lists and map to type 0.
  EXPECT_EQ(TEvanimal(7).AnimalType(), 0);
  EXPECT_EQ(TEvanimal(-1).AnimalType(), 0);
  EXPECT_EQ(TEvwater(9).WaterType(), 0);
  EXPECT_EQ(TEvnutrient(4).NutrientType(), 0);

  TEvanimal cow(3);
  TAnimalPastureInputs offer;
  // An offer of 12 species is clamped to kAnSpeciesSlots.
  offer.NoSp = 12;
  cow.SetPastureInputs(offer);
  EXPECT_EQ(cow.PastureInputs().NoSp, kAnSpeciesSlots);

  TEvwater water(2);
  TSoilParams sp = water.SoilParams();
  // Seven horizons are cut to kMaxHorizons. SoilDepth is then re-derived from the HorizonDepths
  // entry at index kMaxHorizons.
  sp.Horizons = 7;
  water.SetSoilParams(sp);
  EXPECT_EQ(water.SoilParams().Horizons, kMaxHorizons);
  EXPECT_FLOAT_EQ(water.SoilParams().SoilDepth, sp.HorizonDepths[kMaxHorizons]);
}

TEST_F(FarmRun, CountersOnARunStartingFirstJanuary) {
  Load(EncodeDate(2001, 1, 1), EncodeDate(2003, 12, 31));
  Start();
  // A run starting on 1 January has every counter at 1 on its first day.
  StepDay(EncodeDate(2001, 1, 1));
  EXPECT_EQ(sim->SimDay(), 1);
  EXPECT_EQ(sim->SimWeek(), 1);
  EXPECT_EQ(sim->SimMonth(), 1);
  EXPECT_EQ(sim->SimYear(), 1);
  EXPECT_EQ(sim->SimDayOfMonth(), 1);
  EXPECT_FALSE(sim->SimLastDayOfMonth());
  StepTo(EncodeDate(2001, 1, 7));
  EXPECT_EQ(sim->SimWeek(), 1);
  // Weeks are 7-day blocks from the run start, so day 8 opens week 2.
  StepTo(EncodeDate(2001, 1, 8));
  EXPECT_EQ(sim->SimWeek(), 2);
  StepTo(EncodeDate(2001, 1, 31));
  EXPECT_TRUE(sim->SimLastDayOfMonth());
  EXPECT_EQ(sim->SimMonth(), 1);
  // 2001 has 365 days, so 1 January 2002 is day 366, month 13 and year 2. Day 365 = 52 × 7 + 1
  // opened week 53, and day 366 is still in it.
  StepTo(EncodeDate(2002, 1, 1));
  EXPECT_EQ(sim->SimDay(), 366);
  EXPECT_EQ(sim->SimMonth(), 13);
  EXPECT_EQ(sim->SimYear(), 2);
  EXPECT_EQ(sim->SimWeek(), 53);  // day 365 opens week 53
}

TEST_F(FarmRun, CountersOnARunStartingMidMonth) {
  // Month and year stay 0 until the first whole month or year begins. Days 15 to 31 March are 17
  // days, and day 15 = 2 × 7 + 1 is in week 3.
  Load(EncodeDate(2001, 3, 15), EncodeDate(2003, 12, 31));
  Start();
  StepTo(EncodeDate(2001, 3, 31));
  EXPECT_EQ(sim->SimDay(), 17);
  EXPECT_EQ(sim->SimMonth(), 0);
  EXPECT_EQ(sim->SimYear(), 0);
  EXPECT_EQ(sim->SimDayOfMonth(), 31);
  EXPECT_EQ(sim->SimWeek(), 3);
  StepTo(EncodeDate(2001, 4, 1));
  EXPECT_EQ(sim->SimMonth(), 1);
  EXPECT_EQ(sim->SimYear(), 0);
  // April 2001 to January 2002 is 10 months, and 1 January 2002 opens year 1.
  StepTo(EncodeDate(2002, 1, 1));
  EXPECT_EQ(sim->SimMonth(), 10);
  EXPECT_EQ(sim->SimYear(), 1);
  // A second run starts the counters again.
  Start();
  StepDay(EncodeDate(2001, 3, 15));
  EXPECT_EQ(sim->SimDay(), 1);
  EXPECT_EQ(sim->SimMonth(), 0);
}

TEST_F(FarmRun, NoImplementedPaddockRunsNothing) {
  // With every paddock off, NoPaddocks is 0 after Init, yet the day counter still reaches 365 over
  // the year.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) sim->SetImplementPaddock(pdk, false);
  Load(EncodeDate(2001, 1, 1), EncodeDate(2001, 12, 31));
  Start();
  EXPECT_EQ(sim->NoPaddocks(), 0);
  const float shoot = sim->Paddock(1).Vars().Wtot[0][elC];
  StepTo(EncodeDate(2001, 12, 31));
  EXPECT_EQ(sim->Paddock(1).Vars().Wtot[0][elC], shoot) << "the single paddock is not part of the farm";
  EXPECT_EQ(sim->SimDay(), 365);
  EXPECT_EQ(sim->DaysSinceApp_Irrig(1), 0);  // untouched: the paddock is not part of the farm
}

TEST_F(FarmRun, CuttingOptionStartsFromACutPaddock) {
  Load(EncodeDate(2001, 1, 1), EncodeDate(2001, 12, 31));
  sim->SetManOption(1);
  Start();
  // Paddock 1's uncut shoot carbon is read under option 1. The residual is set to half of it, so
  // that starting from the residual is visible.
  const float uncut = sim->Paddock(1).Vars().Wtot[0][elC];
  TSP_CutParams cut = sim->SP_CutParams();
  const float residual = 0.5f * uncut;
  cut.SP_CutParams_simple.Residual = residual;
  sim->SetSP_CutParams(cut);
  // Under option 0, Init starts paddock 1 from the simple-cut residual.
  sim->SetManOption(0);
  Start();
  EXPECT_NEAR(sim->Paddock(1).Vars().Wtot[0][elC], residual, 1e-6f);
}

TEST_F(FarmRun, RainfallDeficitAccumulatesPerPaddock) {
  Load(EncodeDate(2001, 1, 1), EncodeDate(2001, 12, 31));
  Start();
  float expected = 0.0f;
  for (TDateTime d = EncodeDate(2001, 1, 1); d <= EncodeDate(2001, 1, 20); d += 1.0) {
    StepDay(d);
    // Each day adds that day's FAO56 reference evapotranspiration minus rain, floored at 0. The
    // climate still holds the day just run, so the check follows each step.
    expected = std::max(expected + sim->Climate().FAO56() - sim->Climate().Rain(), 0.0f);
    EXPECT_FLOAT_EQ(sim->RainDeficit_Irrig(3), expected);
  }
  // Nothing irrigates, so the days-since-application count reaches 20 after 20 days.
  EXPECT_EQ(sim->DaysSinceApp_Irrig(3), 20);
}

TEST_F(FarmRun, TwoIrrigationStrategiesTriggeringTogetherIrrigateOnce) {
  Load(EncodeDate(2001, 1, 1), EncodeDate(2001, 12, 31));
  for (int k = 1; k <= 2; ++k) {
    TIrrigParams p = sim->Irrigation(k).Params();
    p.Implement = true;
    p.IrrigOption = 4;  // fixed interval: ignores the season window
    p.IrrigInterval = 7;
    // The amounts are 40 and 50. Paddock water shows 40 as 0.040, a factor of 1000.
    p.Amount = 30 + 10 * k;
    sim->Irrigation(k).SetParams(p);
  }
  Start();
  int irrigations = 0;
  // Four weeks from 1 June with a 7-day interval give 4 applications. On each one, the days count
  // and the deficit reset to 0.
  for (TDateTime d = EncodeDate(2001, 6, 1); d < EncodeDate(2001, 6, 1) + 28; d += 1.0) {
    StepDay(d);
    const float irrig = sim->Paddock(1).Water().Vars().Irrig;
    if (irrig > 0.0f) {
      ++irrigations;
      EXPECT_FLOAT_EQ(irrig, 0.040f) << "the first strategy applies, once";
      EXPECT_EQ(sim->DaysSinceApp_Irrig(1), 0);
      EXPECT_FLOAT_EQ(sim->RainDeficit_Irrig(1), 0.0f);
    }
  }
  EXPECT_EQ(irrigations, 4);  // every seventh day, in winter as in summer
}

TEST_F(FarmRun, RegularAndRandomFires) {
  // Fires come every 3 years from the reference year 2002, on 10 March. Within 2001 to 2012 that
  // gives 2002, 2005, 2008 and 2011.
  Load(EncodeDate(2001, 1, 1), EncodeDate(2012, 12, 31));
  TFireParams f = sim->FireParams();
  f.ImplementFire = true;
  f.Fire_dy = 10;
  f.Fire_mn = 3;
  f.FireFreq = 3;
  f.Fire_yr_ref = 2002;
  sim->SetFireParams(f);
  Start();
  std::vector<int> fireYears;
  for (TDateTime d = EncodeDate(2001, 1, 1); d <= EncodeDate(2012, 12, 31); d += 1.0) {
    StepDay(d);
    if (sim->FireToday()) {
      EXPECT_EQ(DecodeDate(d).month, 3);
      EXPECT_EQ(DecodeDate(d).day, 10);
      fireYears.push_back(DecodeDate(d).year);
    }
  }
  EXPECT_EQ(fireYears, (std::vector<int>{2002, 2005, 2008, 2011}));

  // A random fire with a frequency of 1 burns every year on the fire date.
  f.FireRandom = true;
  f.FireFreq = 1;
  sim->SetFireParams(f);
  Start();
  int fires = 0;
  for (TDateTime d = EncodeDate(2001, 1, 1); d <= EncodeDate(2012, 12, 31); d += 1.0) {
    StepDay(d);
    fires += sim->FireToday() ? 1 : 0;
  }
  EXPECT_EQ(fires, 12);
}

// Events set on 29 February follow the sowing rule: in a year without it they come on
// 28 February, in a leap year on the 29th only.
TEST_F(FarmRun, FireAndRotationPhasesSetOn29FebruaryComeOn28FebruaryInACommonYear) {
  // Only paddock 1 is on. The run covers common year 2003 and leap year 2004.
  for (int pdk = 2; pdk <= kMaxPaddocks; ++pdk) sim->SetImplementPaddock(pdk, false);
  Load(EncodeDate(2003, 1, 1), EncodeDate(2004, 12, 31));
  TFireParams f = sim->FireParams();
  f.ImplementFire = true;
  f.Fire_dy = 29;
  f.Fire_mn = 2;
  f.FireFreq = 1;
  sim->SetFireParams(f);
  sim->SetManOption(2);
  TMP_GrazeParams phase = sim->MP_GrazeParams_array(2);
  phase.dy_start = 29;
  phase.mn_start = 2;
  sim->SetMP_GrazeParams_array(2, phase);
  sim->SetMP_implement_phase(2, true);
  Start();
  std::vector<TDateTime> fires, phaseTwo;
  while (next <= sim->Dates().dt_end) {
    const TDateTime d = next;
    // The phase before each step is kept, so only the day the rotation switches into phase 2 is
    // recorded.
    const int before = sim->MP_phase();
    StepDay(d);
    if (sim->FireToday()) fires.push_back(d);
    if (sim->MP_phase() == 2 && before != 2) phaseTwo.push_back(d);
  }
  const std::vector<TDateTime> expected{EncodeDate(2003, 2, 28), EncodeDate(2004, 2, 29)};
  EXPECT_EQ(fires, expected);
  EXPECT_EQ(phaseTwo, expected);
}

TEST_F(FarmRun, RandomFiresRepeatFromRunToRun) {
  Load(EncodeDate(1901, 1, 1), EncodeDate(1960, 12, 31));
  TFireParams f = sim->FireParams();
  f.ImplementFire = true;
  f.FireRandom = true;
  // Over 60 years with frequency 4, the count should be well inside 5 to 30. The second run must
  // repeat the same years, so Start yields the same random draws.
  f.FireFreq = 4;
  sim->SetFireParams(f);
  auto fireYears = [&] {
    Start();
    std::vector<int> years;
    for (TDateTime d = sim->Dates().dt_start; d <= sim->Dates().dt_end; d += 1.0) {
      StepDay(d);
      if (sim->FireToday()) years.push_back(DecodeDate(d).year);
    }
    return years;
  };
  const std::vector<int> first = fireYears();
  EXPECT_GT(first.size(), 5u);
  EXPECT_LT(first.size(), 30u);
  EXPECT_EQ(fireYears(), first);
}

// All paddocks share inhibitor 1. If each paddock advanced it, later paddocks would show a later
// day's value. On day 1 each shows 0.2 + (1/60)² × 0.8.
TEST_F(FarmRun, InhibitorSharedByPaddocksAdvancesOncePerDay) {
  Load(EncodeDate(2001, 1, 1), EncodeDate(2001, 12, 31));
  TNitrInhibParams p = sim->NitrifInhib(1).Params();
  p.Implement = true;
  sim->NitrifInhib(1).SetParams(p);
  Start();
  StepDay(EncodeDate(2001, 1, 1));
  const float day1 = 0.2f + (1.0f / 60.0f) * (1.0f / 60.0f) * 0.8f;
  for (int pdk : {1, 15, 30}) EXPECT_FLOAT_EQ(sim->Paddock(pdk).NI_inhib(), day1) << pdk;
  StepTo(EncodeDate(2001, 1, 59));
  // On the 59th day, 0.2 + (59/60)² × 0.8 ≈ 0.9745. On the 60th it reaches 1 and the inhibitor is
  // no longer active.
  const float x = 59.0f / 60.0f;
  EXPECT_FLOAT_EQ(sim->Paddock(30).NI_inhib(), 0.2f + x * x * 0.8f);
  StepTo(EncodeDate(2001, 1, 60));
  EXPECT_FLOAT_EQ(sim->Paddock(1).NI_inhib(), 1.0f);
  EXPECT_FLOAT_EQ(sim->Paddock(30).NI_inhib(), 1.0f);
  EXPECT_FALSE(sim->NitrifInhib(1).NI_active());
}

TEST_F(FarmRun, RotationStartsInThePhaseInForceOnTheFirstDay) {
  sim->SetManOption(2);
  for (int k = 1; k <= 4; ++k) sim->SetMP_implement_phase(k, true);
  struct Case {
    TDateTime start;
    int phase;
  };
  // Phases start 1 September (1), 1 February (2), 1 April (3) and 1 June (4).
  const Case cases[] = {
      {EncodeDate(2001, 1, 1), 1},  {EncodeDate(2001, 3, 15), 2},  {EncodeDate(2001, 4, 1), 3},
      {EncodeDate(2001, 8, 31), 4}, {EncodeDate(2001, 10, 10), 1}, {EncodeDate(2004, 2, 29), 2},
  };
  for (const Case& c : cases) {
    sim->SetToday(c.start);
    sim->Init();
    EXPECT_EQ(sim->MP_phase(), c.phase) << DecodeDate(c.start).month << "/" << DecodeDate(c.start).day;
    EXPECT_FALSE(sim->change_MP_phase());
  }
  // Days on which a phase starts switch to it.
  Load(EncodeDate(2001, 1, 1), EncodeDate(2001, 12, 31));
  Start();
  StepTo(EncodeDate(2001, 1, 31));
  EXPECT_EQ(sim->MP_phase(), 1);
  // Stepping onto 1 February switches to phase 2 and sets the change flag.
  StepTo(EncodeDate(2001, 2, 1));
  EXPECT_EQ(sim->MP_phase(), 2);
  EXPECT_TRUE(sim->change_MP_phase());
  EXPECT_EQ(sim->MP_GrazeParams().mn_start, 2);
}

TEST(EvsimInitialConditions, StoredLayersFillTheRestOfTheProfile) {
  TEvsim sim(kModelMilvane);
  TPdkVars_IC ic;
  ic.NoLayers_stored = 3;
  // Layers 1 to 3 are given; layers 4 to 32 must copy layer 3's water and its carbon and nitrogen
  // pools.
  for (int L = 1; L <= 3; ++L) {
    ic.WaterVars_IC.th_sf_coeff[L] = L;
    ic.WaterVars_IC.th_sf[L] = 0.1f * static_cast<float>(L);
    ic.NuVars_IC.WOrg[Slow][elC][L] = static_cast<float>(L);
    ic.NuVars_IC.WOrg[Inert][elN][L] = 0.01f * static_cast<float>(L);
    ic.NuVars_IC.WInorg[2][csNO3][L] = 0.001f * static_cast<float>(L);
  }
  // Phosphorus is set only in layer 3 to show it is not copied down: deeper layers stay at 0.
  ic.NuVars_IC.WOrg[Slow][elP][3] = 7.0f;  // only carbon and nitrogen are carried down
  TVDOptions o = sim.VDOptions();
  o.UseUserPdkVars_IC = true;
  sim.SetVDOptions(o);
  sim.SetPdkVars_IC(ic);
  const TPdkVars_IC& s = sim.PdkVars_IC();
  for (int L = 4; L <= 32; ++L) {
    EXPECT_EQ(s.WaterVars_IC.th_sf_coeff[L], 3);
    EXPECT_FLOAT_EQ(s.WaterVars_IC.th_sf[L], 0.3f);
    EXPECT_FLOAT_EQ(s.NuVars_IC.WOrg[Slow][elC][L], 3.0f);
    EXPECT_FLOAT_EQ(s.NuVars_IC.WOrg[Inert][elN][L], 0.03f);
    EXPECT_FLOAT_EQ(s.NuVars_IC.WInorg[2][csNO3][L], 0.003f);
    EXPECT_FLOAT_EQ(s.NuVars_IC.WOrg[Slow][elP][L], 0.0f);
  }
  // With user initial conditions on, the settings reach each paddock's water and nutrient parts,
  // and water ResetICs reads 1.
  EXPECT_EQ(sim.Paddock(7).Water().Vars_IC().th_sf_coeff[20], 3);
  EXPECT_FLOAT_EQ(sim.Paddock(7).Nutrient().Vars_IC().WOrg[Slow][elC][32], 3.0f);
  EXPECT_EQ(sim.Paddock(7).Water().ResetICs(), 1);
}

TEST(EvsimAssign, CopiesSettingsPaddocksStockAndStrategies) {
  TEvsim source(kModelMilvane);
  source.SetManOption(2);
  source.SetImplementPaddock(5, false);
  source.SetNoAnimals_init(3, 1, 250);
  TFireParams f;
  f.ImplementFire = true;
  f.FireFreq = 7;
  source.SetFireParams(f);
  TPaddockParams pp = source.Paddock(3).Params();
  pp.area = 12.5f;
  source.Paddock(3).SetParams(pp);
  TFertParams fp = source.Fertilizer(2).Params();
  fp.Implement = true;
  fp.FertOption = 5;
  source.Fertilizer(2).SetParams(fp);
  TAnimalParams ap = source.Animal(4).Params();
  ap.Wmx_opt = 650.0f;
  source.Animal(4).SetParams(ap);

  TEvsim copy(kModelMilvane);
  copy.Assign(&source);
  EXPECT_EQ(copy.ManOption(), 2);
  // Option 2 runs the whole farm, so animals and a single-paddock run are never both on.
  EXPECT_FALSE(copy.AnimalSim() && copy.Single_pdk_sim());
  EXPECT_FALSE(copy.ImplementPaddock(5));
  EXPECT_EQ(copy.NoAnimals_init(3, 1), 250);
  EXPECT_EQ(copy.FireParams().FireFreq, 7);
  EXPECT_FLOAT_EQ(copy.Paddock(3).Params().area, 12.5f);
  EXPECT_TRUE(copy.Fertilizer(2).Params().Implement);
  EXPECT_EQ(copy.Fertilizer(2).Params().FertOption, 5);
  EXPECT_FLOAT_EQ(copy.Animal(4).Params().Wmx_opt, 650.0f);
}

}  // namespace
}  // namespace veldra

namespace veldra {
namespace {

TEST(EvsimStockClasses, RunStartsWithGrownHerdsAndAbsentYoung) {
  // After Init, the dairy edition's first animal is mature, over 400 kg, with its initial 30 head.
  TEvsim dairy(kModelMilvane);
  dairy.Init();
  EXPECT_TRUE(dairy.Animal(1).Mature());
  EXPECT_GT(dairy.Animal(1).Vars().W, 400.0f);
  EXPECT_EQ(dairy.NoAnimals(3, 1), 30);

  TEvsim sheep(kModelWend);
  // Stock option 2 runs systems 5 (dams) and 6 (young). After Init, system 1 reads off, the dams
  // start mature with 100 head, and the young are not yet mature, with 0 head.
  sheep.SetManOption_stock(1, 2);  // dams with young
  for (int id = 5; id <= 6; ++id) sheep.SetImplementAnimalSysNo(1, id, true);
  sheep.Init();
  EXPECT_FALSE(sheep.ImplementAnimalSysNo(1, 1));
  EXPECT_TRUE(sheep.Animal(5).Mature());
  EXPECT_EQ(sheep.NoAnimals(1, 5), 100);
  EXPECT_FALSE(sheep.Animal(6).Mature());
  EXPECT_EQ(sheep.NoAnimals(1, 6), 0);
}

}  // namespace
}  // namespace veldra
