// A dairy farm at Dalby through the whole record (1984-2000), set up as an adviser would for
// that site: ten irrigated kikuyu paddocks of 5 ha (a summer grass that grows there) carrying
// 150 cows (3 a hectare, what irrigated subtropical pasture carries with concentrate in the
// dairy); a herd that calves on 1 August and milks 300 days; from 1 September the herd follows
// pasture mass and chases the feed, from 1 June (when kikuyu barely grows) it moves on a fixed
// three-day round so it keeps moving; lactating cows get 1.3 kg C (2.9 kg DM) of concentrate and
// every cow silage to fill what pasture leaves; 30 kg N/ha after each grazing; surplus paddocks
// are shut up and cut from September to December; soil water, soil carbon and nitrogen and
// urine patches are on. The farm runs once for the suite.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "FarmBooksWatch.hpp"
#include "WholeFarmKit.hpp"
#include "climate/SiloFile.hpp"

namespace veldra {
namespace {

constexpr int kPaddocks = 10;
constexpr int kCows = 150;
constexpr int kHolding = 1;
constexpr int kGrowingPhase = 1;  // from 1 September, by pasture mass
constexpr int kWinterPhase = 4;   // from 1 June, a fixed round

std::unique_ptr<TEvsim> DalbyDairyFarm() {
  auto sim = std::make_unique<TEvsim>(kModelMilvane);
  if (ReadSILOFile(sim->Climate(), testing::kDalbySilo) == kSiloFailed) return nullptr;
  sim->SetDates({sim->Climate().Dates().dt_start, sim->Climate().Dates().dt_end});
  testing::SetPaddocks(*sim, kPaddocks, 5.0f, {testing::kKikuyu});
  testing::SoilOptions(*sim, true, true, true);
  sim->SetManOption(2);
  sim->SetNoAnimals_init(3, 1, kCows);
  sim->SetMP_HoldingPdk(kHolding);

  TMP_GrazeParams growing = sim->MP_GrazeParams_array(kGrowingPhase);
  growing.MP_GrazeOption = 3;
  growing.MP_GrazeParams_Wt.ChaseFeed = true;
  sim->SetMP_GrazeParams_array(kGrowingPhase, growing);
  TMP_GrazeParams winter = sim->MP_GrazeParams_array(kWinterPhase);
  winter.MP_GrazeOption = 0;
  winter.MP_GrazeParams_FixedTime = {3, true};
  sim->SetMP_GrazeParams_array(kWinterPhase, winter);
  sim->SetMP_implement_phase(kWinterPhase, true);

  TMP_CutParams cuts = sim->MP_CutParams();
  cuts.ApplydtRange = true;
  cuts.dy_start = 1;
  cuts.mn_start = 9;
  cuts.dy_end = 31;
  cuts.mn_end = 12;
  sim->SetMP_CutParams(cuts);

  TFeedMan_an milking;
  milking.Conc_an_mn = 1.3f;
  milking.Frg_an_mx = 3.0f;
  milking.FeedOrder = {0, 2, 1, 6, 3, 4, 5};
  TFeedMan_an dry;
  dry.Frg_an_mx = 3.0f;
  dry.FeedOrder = {0, 1, 6, 2, 3, 4, 5};
  for (int month = 1; month <= 12; ++month) {
    sim->SetFeedMan_Lact(3, month, milking);
    sim->SetFeedMan_Preg(3, month, dry);
    sim->SetFeedMan_Mature(3, month, dry);
  }

  TIrrigParams irrig = sim->Irrigation(1).Params();
  irrig.Implement = true;
  irrig.ApplydtRange = false;
  sim->Irrigation(1).SetParams(irrig);
  TFertParams fert = sim->Fertilizer(1).Params();
  fert.Implement = true;
  fert.FertOption = 3;
  fert.ApplydtRange = false;
  sim->Fertilizer(1).SetParams(fert);
  return sim;
}

// The farm at the end of one day.
struct Day {
  TDateTime date = 0.0;
  int phase = 0;
  int grazed = 0;
  std::array<float, kPaddocks + 1> W{};
  std::array<bool, kPaddocks + 1> allocated{};
  std::array<bool, kPaddocks + 1> cut{};
  bool lact = false, preg = false;
  double milk = 0.0;  // litres, the herd
};

struct FarmRun {
  std::vector<Day> days;
  std::vector<float> trace;  // every day's state, for comparing runs bit by bit
  testing::FarmBooksWatch books;
  int mate_doy = 0;
};

FarmRun RunFarm(TEvsim& sim) {
  FarmRun run;
  sim.SetToday(sim.Dates().dt_start);
  sim.Init();
  run.mate_doy = sim.mate_doy(1);
  for (TDateTime d = sim.Dates().dt_start; d <= sim.Dates().dt_end; d += 1.0) {
    sim.SetToday(d);
    sim.RunOneDay();
    run.books.AfterDay(sim);
    const TEvanimal& cow = sim.Animal(1);
    Day day;
    day.date = d;
    day.phase = sim.MP_phase();
    day.grazed = sim.MP_CurrentGrazePdk();
    for (int pdk = 1; pdk <= kPaddocks; ++pdk) {
      const TEvPaddock& p = sim.Paddock(pdk);
      day.W[pdk] = p.Vars().Wtot[0][elC];
      day.allocated[pdk] = sim.AllocateToCut(pdk);
      day.cut[pdk] = p.CutYield()[elC] > 0.0f;
      for (float x : {p.Vars().Wtot[0][elC], p.Vars().Wtot[0][elN], p.Vars().Wroot[0][elC],
                      p.Water().Vars().TotalWater, p.Nutrient().Vars().WInorg[0][csNO3][1],
                      p.Nutrient().Vars().WInorg[2][csNH4][1], p.Nutrient().Vars().fa_patch})
        run.trace.push_back(x);
    }
    day.lact = cow.Lact();
    day.preg = cow.Preg();
    day.milk = kCows * static_cast<double>(cow.Vars().Milk);
    for (float x :
         {cow.Vars().W, cow.Vars().Milk, cow.Intake().Intake_pas_an[elC], cow.Intake().Intake_frg_an[elC],
          cow.Outputs().Nu_urine[elN], static_cast<float>(sim.FarmBooks().Day().Balance[elN])})
      run.trace.push_back(x);
    run.days.push_back(day);
  }
  return run;
}

class DalbyDairy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    farm = DalbyDairyFarm().release();
    if (farm) run = new FarmRun(RunFarm(*farm));
  }
  static void TearDownTestSuite() {
    delete run;
    delete farm;
  }
  void SetUp() override { ASSERT_NE(run, nullptr) << testing::kDalbySilo; }
  static TEvsim* farm;
  static FarmRun* run;
};
TEvsim* DalbyDairy::farm = nullptr;
FarmRun* DalbyDairy::run = nullptr;

std::string When(TDateTime d) {
  const TDecodedDate x = DecodeDate(d);
  return std::to_string(x.day) + "/" + std::to_string(x.month) + "/" + std::to_string(x.year);
}

TEST_F(DalbyDairy, EveryPaddockIsGrazedInEveryYear) {
  std::array<int, kPaddocks + 1> days{};
  for (const Day& d : run->days) {
    ++days[d.grazed];
    const TDecodedDate x = DecodeDate(d.date);
    if (x.month != 12 || x.day != 31) continue;
    for (int pdk = 1; pdk <= kPaddocks; ++pdk)
      EXPECT_GT(days[pdk], 0) << "paddock " << pdk << " in " << x.year;
    days.fill(0);
  }
}

// In the growing phase the herd stays while its paddock holds the move-on mass, else goes to
// the heaviest paddock once that holds the grazing mass, else back into a paddock shut up for
// cutting (the lightest, which ranks first among them), else chases the feed to the heaviest
// while its own paddock still holds the critical mass, else to the holding paddock. In winter it
// moves to the next paddock after three days.
TEST_F(DalbyDairy, TheHerdMovesByThePhasesRule) {
  const TMP_GrazeParams_Wt w = farm->MP_GrazeParams_array(kGrowingPhase).MP_GrazeParams_Wt;
  int byMass = 0, byRound = 0, daysOnPaddock = 1;
  for (size_t k = 1; k < run->days.size(); ++k) {
    const Day& before = run->days[k - 1];
    const Day& d = run->days[k];
    const bool phaseStart = d.phase != before.phase;
    const int from = before.grazed;
    daysOnPaddock = d.grazed == from ? daysOnPaddock + 1 : 1;
    if (d.phase == kWinterPhase) {
      if (d.grazed != from) {
        ASSERT_EQ(d.grazed, from % kPaddocks + 1) << When(d.date);
        ++byRound;
      }
      if (!phaseStart) {
        ASSERT_LE(daysOnPaddock, 3) << When(d.date);
      }
      continue;
    }
    if (!phaseStart && before.W[from] >= w.Wpas_moveon) {
      ASSERT_EQ(d.grazed, from) << When(d.date);
      continue;
    }
    int heaviest = 0, lightestAllocated = 0;
    for (int pdk = 1; pdk <= kPaddocks; ++pdk) {
      if (before.allocated[pdk]) {
        if (lightestAllocated == 0 || before.W[pdk] < before.W[lightestAllocated]) lightestAllocated = pdk;
      } else if (heaviest == 0 || before.W[pdk] > before.W[heaviest]) {
        heaviest = pdk;
      }
    }
    int expected = kHolding;
    if (before.W[heaviest] >= w.Wpas_graze)
      expected = heaviest;
    else if (lightestAllocated != 0)
      expected = lightestAllocated;
    else if (before.W[from] > w.Wpas_crit)
      expected = heaviest;
    ASSERT_EQ(d.grazed, expected) << When(d.date);
    byMass += d.grazed != from ? 1 : 0;
  }
  EXPECT_GT(byMass, 100);
  EXPECT_GT(byRound, 100);
}

// The herd calves on 1 August, dries off 300 days later and conceives on the mating day, 280
// days before calving: 25 October, which is day 298 of a common year and so 24 October in a
// leap year.
TEST_F(DalbyDairy, CowsCalveDryOffAndConceiveOnTheirDates) {
  EXPECT_EQ(run->mate_doy, 298);
  TDateTime calved = 0.0;
  int calvings = 0, dryOffs = 0, matings = 0;
  for (size_t k = 1; k < run->days.size(); ++k) {
    const Day& before = run->days[k - 1];
    const Day& d = run->days[k];
    const TDecodedDate x = DecodeDate(d.date);
    if (d.lact && !before.lact) {
      ++calvings;
      EXPECT_EQ(x.month, 8) << When(d.date);
      EXPECT_EQ(x.day, 1) << When(d.date);
      calved = d.date;
    }
    if (!d.lact && before.lact) {
      ++dryOffs;
      EXPECT_EQ(d.date - calved, 300.0) << When(d.date);
    }
    if (d.preg && !before.preg) {
      ++matings;
      EXPECT_EQ(x.month, 10) << When(d.date);
      EXPECT_EQ(x.day, IsLeapYear(x.year) ? 24 : 25) << When(d.date);
    }
    if (!d.preg && before.preg) {
      EXPECT_EQ(d.date, calved) << When(d.date) << ": pregnant until calving";
    }
  }
  EXPECT_EQ(calvings, 17);
  EXPECT_EQ(dryOffs, 16);
  EXPECT_EQ(matings, 17);
}

// The dairy preset's potential: a cow calving onto unlimited reference pasture (70 %
// digestible) and milked 300 days. The farm's cows eat pasture of other qualities, short at
// times, with concentrate (80 %) and silage (73 %): a year's milk per cow lies between 60 % and
// 140 % of that potential.
TEST_F(DalbyDairy, MilkPerCowIsWithinReachOfTheHerdsPotential) {
  TEvanimal cow(3);
  cow.SetVDOptions(farm->VDOptions());
  cow.Init();
  cow.DoMaturity();
  cow.SetLact(true);
  TAnimalPastureInputs reference;
  reference.NoSp = 1;
  reference.Wpasture_live_leaf[elC][1] = reference.Wpasture_tot = 5000.0f;
  reference.Wpasture_live_leaf[elN][1] = 5000.0f * 0.15f / 6.25f / 0.45f;
  reference.pref_sp[1] = reference.pref_sp_live[1] = reference.pref_sp_leaf[1] = 1.0f;
  reference.fF_leaf_live[1] = 0.65f;
  reference.fP_leaf_live[1] = 0.15f;
  reference.fS_leaf_live[1] = 0.2f;
  reference.digF_pas_live[1] = (0.7f - 0.85f * 0.35f) / 0.65f;
  double potential = 0.0;
  for (int day = 0; day < 300; ++day) {
    cow.SetToday(EncodeDate(2001, 8, 1) + day);
    cow.SetPastureInputs(reference);
    cow.SetSD(1.0f);
    cow.SetSD_tot(1.0f);
    cow.InitDay();
    cow.RunOneDay();
    potential += cow.Vars().Milk;
  }
  ASSERT_GT(potential, 4000.0);
  double milk = 0.0;
  for (const Day& d : run->days) {
    milk += d.milk;
    const TDecodedDate x = DecodeDate(d.date);
    if (x.month != 12 || x.day != 31) continue;
    // The first year holds only the lactation from August.
    if (x.year > 1984) {
      EXPECT_GT(milk / kCows, 0.6 * potential) << x.year;
      EXPECT_LT(milk / kCows, 1.4 * potential) << x.year;
    }
    milk = 0.0;
  }
}

TEST_F(DalbyDairy, SurplusPaddocksAreCutInSpring) {
  int cuts = 0;
  std::array<int, 2001> springCuts{};
  for (const Day& d : run->days) {
    const TDecodedDate x = DecodeDate(d.date);
    for (int pdk = 1; pdk <= kPaddocks; ++pdk) {
      if (!d.cut[pdk]) continue;
      ++cuts;
      EXPECT_TRUE(x.month >= 9) << When(d.date) << ": cut outside the cutting window";
      springCuts[x.year] += x.month <= 11 ? 1 : 0;
    }
  }
  for (int year = 1984; year <= 2000; ++year) EXPECT_GT(springCuts[year], 0) << year;
  EXPECT_GT(cuts, 17 * 5);
}

TEST_F(DalbyDairy, TheFarmsBooksCloseEveryDayAndYear) {
  EXPECT_TRUE(run->books.Closed());
  EXPECT_EQ(run->books.years, 17);
  const TFarmBookEntries& year = farm->FarmBooks().Year();
  EXPECT_GT(year.Milk[elN], 0.0);
  EXPECT_GT(year.Supplements[elN], 0.0);
  EXPECT_GT(year.ExcretaReturned[elN], 0.0);
  EXPECT_NEAR(year.PastureEaten[elC], year.PastureRemoved[elC], 1e-4 * year.PastureEaten[elC]);
}

TEST_F(DalbyDairy, TheFarmRunTwiceGivesTheSameBits) {
  FarmRun again = RunFarm(*farm);
  ASSERT_EQ(again.trace.size(), run->trace.size());
  EXPECT_EQ(std::memcmp(again.trace.data(), run->trace.data(), run->trace.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace veldra
