// The multiple-paddock rotation on a farm of perennial ryegrass paddocks of 1 ha under the
// synthetic seasonal climate, with soil water and soil carbon and nitrogen: the moving rules
// of the phases checked day by day against the masses the paddocks ended the previous day
// with, the holding paddock, conservation and dated cuts, animals off pasture, two groups on
// one paddock, and the subdivided paddock's cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "FarmBooksWatch.hpp"
#include "TestClimate.hpp"
#include "WholeFarmKit.hpp"

namespace veldra {
namespace {

constexpr int kRyegrass = 7;

// The farm at the end of one day.
struct Day {
  TDateTime date = 0.0;
  int grazed = 0;
  TPdkArray<float> W{};  // pasture, kg C/m2
  TPdkArray<float> leafStage{};
  TPdkArray<bool> allocated{};
  TPdkArray<float> cut{};  // cut yield, kg C/m2
  float eaten = 0.0f;      // pasture eaten by the farm's animals, kg C
};

class Rotation : public ::testing::Test {
 protected:
  std::unique_ptr<TEvsim> sim = std::make_unique<TEvsim>(kModelMilvane);
  TDateTime first = EncodeDate(2001, 1, 1), last = EncodeDate(2002, 12, 31);
  testing::FarmBooksWatch books;
  int paddocks = 5;

  void SetUp() override {
    testing::FillSeasonalClimate(sim->Climate(), first, last);
    sim->SetDates({first, last});
    testing::SetPaddocks(*sim, paddocks, 1.0f, {kRyegrass});
    testing::SoilOptions(*sim, true, true, false);
    sim->SetManOption(2);
    sim->SetNoAnimals_init(3, 1, 10);
    TMP_CutParams cuts = sim->MP_CutParams();
    cuts.Implement = false;
    sim->SetMP_CutParams(cuts);
    // This pasture stands at 1 to 2 t DM/ha: the rules' masses are set within that range.
    Phase([](TMP_GrazeParams& p) {
      p.MP_GrazeParams_Wt = {0.065f, 0.035f, 0.05f, 0.045f, false};
      p.MP_GrazeParams_LeafStage.Wpas_residual = 0.035f;
      p.MP_GrazeParams_LeafStage.Wpas_moveon = 0.05f;
      p.MP_GrazeParams_LeafStage.Wpas_crit = 0.045f;
    });
  }

  void Phase(const std::function<void(TMP_GrazeParams&)>& change, int k = 1) {
    TMP_GrazeParams p = sim->MP_GrazeParams_array(k);
    change(p);
    sim->SetMP_GrazeParams_array(k, p);
  }

  std::vector<Day> Run() {
    std::vector<Day> days;
    sim->SetToday(first);
    sim->Init();
    for (TDateTime d = first; d <= last; d += 1.0) {
      sim->SetToday(d);
      sim->RunOneDay();
      books.AfterDay(*sim);
      Day day;
      day.date = d;
      day.grazed = sim->MP_CurrentGrazePdk();
      for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
        if (!sim->ImplementPaddock(pdk)) continue;
        const TEvPaddock& p = sim->Paddock(pdk);
        day.W[pdk] = p.Vars().Wtot[0][elC];
        day.leafStage[pdk] = p.Vars().LeafStage[0];
        day.allocated[pdk] = sim->AllocateToCut(pdk);
        day.cut[pdk] = p.CutYield()[elC];
      }
      day.eaten = static_cast<float>(sim->FarmBooks().Day().PastureEaten[elC]);
      days.push_back(day);
    }
    return days;
  }

  // The paddock of the farm with the most pasture at the end of that day (the lowest number of
  // equals).
  int Heaviest(const Day& d) const {
    int best = 0;
    for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk)
      if (sim->ImplementPaddock(pdk) && (best == 0 || d.W[pdk] > d.W[best])) best = pdk;
    return best;
  }
};

std::string When(TDateTime d) {
  const TDecodedDate x = DecodeDate(d);
  return std::to_string(x.day) + "/" + std::to_string(x.month) + "/" + std::to_string(x.year);
}

TEST_F(Rotation, FixedTimeInSequenceVisitsTheFarmsPaddocksInTurn) {
  sim->SetImplementPaddock(2, false);
  sim->SetImplementPaddock(4, false);
  Phase([](TMP_GrazeParams& p) {
    p.MP_GrazeOption = 0;
    p.MP_GrazeParams_FixedTime = {4, true};
  });
  const std::vector<Day> days = Run();
  const int order[] = {1, 3, 5};
  for (size_t k = 0; k < days.size(); ++k)
    ASSERT_EQ(days[k].grazed, order[(k / 4) % 3]) << When(days[k].date) << ": four days on each of 1, 3, 5";
  EXPECT_TRUE(books.Closed());
}

TEST_F(Rotation, FixedTimeWithoutSequenceMovesToTheHeaviestPaddockAfterTheSetDays) {
  Phase([](TMP_GrazeParams& p) {
    p.MP_GrazeOption = 0;
    p.MP_GrazeParams_FixedTime = {7, false};
  });
  const std::vector<Day> days = Run();
  for (size_t k = 1; k < days.size(); ++k) {
    if (k % 7 != 0) {
      ASSERT_EQ(days[k].grazed, days[k - 1].grazed) << When(days[k].date);
    } else {
      ASSERT_EQ(days[k].grazed, Heaviest(days[k - 1])) << When(days[k].date);
    }
  }
  EXPECT_TRUE(books.Closed());
}

// Every day the herd stays while its paddock holds the move-on mass; otherwise it goes to the
// heaviest paddock when that holds the grazing mass, else back into the paddock shut up for
// cutting that ranks first (allocated paddocks rank by negated mass, so the lightest), else to
// the holding paddock.
TEST_F(Rotation, PastureMassRuleDecidesEveryMove) {
  TMP_CutParams cuts = sim->MP_CutParams();
  cuts.Implement = true;
  cuts.Wallocate2cut = 0.07f;
  sim->SetMP_CutParams(cuts);
  sim->SetMP_HoldingPdk(2);
  sim->SetNoAnimals_init(3, 1, 12);
  const TMP_GrazeParams_Wt w = sim->MP_GrazeParams_array(1).MP_GrazeParams_Wt;
  const std::vector<Day> days = Run();
  int toHeaviest = 0, toAllocated = 0, toHolding = 0;
  for (size_t k = 1; k < days.size(); ++k) {
    const Day& before = days[k - 1];
    const int stay = before.grazed;
    int expected = stay;
    if (before.W[stay] < w.Wpas_moveon) {
      int heaviest = 0, lightestAllocated = 0;
      for (int pdk = 1; pdk <= paddocks; ++pdk) {
        if (before.allocated[pdk]) {
          if (lightestAllocated == 0 || before.W[pdk] < before.W[lightestAllocated]) lightestAllocated = pdk;
        } else if (heaviest == 0 || before.W[pdk] > before.W[heaviest]) {
          heaviest = pdk;
        }
      }
      if (heaviest != 0 && before.W[heaviest] >= w.Wpas_graze) {
        expected = heaviest;
        ++toHeaviest;
      } else if (lightestAllocated != 0) {
        expected = lightestAllocated;
        ++toAllocated;
      } else {
        expected = 2;
        ++toHolding;
      }
    }
    ASSERT_EQ(days[k].grazed, expected) << When(days[k].date);
  }
  EXPECT_GT(toHeaviest, 10);
  EXPECT_GT(toAllocated + toHolding, 0);
  EXPECT_TRUE(books.Closed());
}

// With nothing ready to graze and nothing shut up, the herd goes to the holding paddock; a
// holding paddock that is not part of the farm is replaced by the farm's first paddock; with
// chase feed on it follows the heaviest paddock instead.
TEST_F(Rotation, WithNothingReadyTheHerdGoesToTheHoldingPaddockOrChasesTheFeed) {
  struct Case {
    const char* what;
    int holding;
    bool chase;
    int expected;  // 0: the heaviest
  };
  const Case cases[] = {{"holding paddock 3", 3, false, 3},
                        {"holding paddock 7, not on the farm", 7, false, 1},
                        {"chase feed", 3, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim = std::make_unique<TEvsim>(kModelMilvane);
    books = testing::FarmBooksWatch{};
    last = EncodeDate(2001, 6, 30);
    SetUp();
    sim->SetMP_HoldingPdk(c.holding);
    Phase([&](TMP_GrazeParams& p) {
      p.MP_GrazeParams_Wt.Wpas_graze = 5.0f;   // never ready
      p.MP_GrazeParams_Wt.Wpas_moveon = 5.0f;  // never stays
      p.MP_GrazeParams_Wt.Wpas_crit = 0.0f;
      p.MP_GrazeParams_Wt.ChaseFeed = c.chase;
    });
    const std::vector<Day> days = Run();
    EXPECT_EQ(days[0].grazed, 1) << "the first day stays on the first paddock";
    for (size_t k = 1; k < days.size(); ++k)
      ASSERT_EQ(days[k].grazed, c.expected ? c.expected : Heaviest(days[k - 1])) << When(days[k].date);
    EXPECT_GT(days.back().eaten, 0.0f);
    EXPECT_TRUE(books.Closed());
  }
}

// The herd moves to the heaviest paddock once its leaf stage is ready, and the paddock left
// starts counting leaves again.
TEST_F(Rotation, LeafStageRuleMovesOnceLeavesAreReadyAndTheLeftPaddockStartsAgain) {
  Phase([](TMP_GrazeParams& p) {
    p.MP_GrazeOption = 4;
    p.MP_GrazeParams_LeafStage.LeafStage = 2.5f;
    p.MP_GrazeParams_LeafStage.Wpas_graze = 5.0f;  // only the leaf stage makes a paddock ready
  });
  sim->SetMP_HoldingPdk(5);
  const float moveon = sim->MP_GrazeParams_array(1).MP_GrazeParams_LeafStage.Wpas_moveon;
  const std::vector<Day> days = Run();
  int moves = 0;
  for (size_t k = 1; k < days.size(); ++k) {
    const Day& before = days[k - 1];
    const int left = before.grazed;
    if (days[k].grazed == left) continue;
    ++moves;
    ASSERT_LT(before.W[left], moveon) << When(days[k].date);
    const int heaviest = Heaviest(before);
    ASSERT_EQ(days[k].grazed, before.leafStage[heaviest] >= 2.5f ? heaviest : 5) << When(days[k].date);
    ASSERT_LT(days[k].leafStage[left], 0.5f)
        << When(days[k].date) << ": leaves counted again on paddock " << left;
  }
  EXPECT_GT(moves, 10);
  EXPECT_TRUE(books.Closed());
}

// Within the window a paddock passing the allocation mass is shut up, and cut to the residual
// at the cutting mass or after the set days; never the paddock the herd is on. Outside the
// window nothing is allocated. Listed dates cut the named paddock.
TEST_F(Rotation, SurplusPaddocksAreShutUpAndCutWithinTheWindow) {
  TMP_CutParams cuts = sim->MP_CutParams();
  cuts.Implement = true;
  cuts.ApplydtRange = true;  // 1 October to 30 April
  cuts.Wallocate2cut = 0.07f;
  cuts.Wcut = 0.076f;
  cuts.days2cut = 10;
  sim->SetMP_CutParams(cuts);
  TMP_CutParams_date dated;
  dated.CutDate = {EncodeDate(2001, 7, 15), EncodeDate(2002, 8, 1)};
  dated.PdkNo_cut = {4, 5};
  dated.CutDateCount = 2;
  dated.Residual = 0.03f;
  sim->SetMP_CutParams_date(dated);
  sim->SetNoAnimals_init(3, 1, 5);
  const std::vector<Day> days = Run();
  int cutsMade = 0, byDays = 0;
  TPdkArray<int> daysAllocated{};
  for (size_t k = 1; k < days.size(); ++k) {
    const Day& d = days[k];
    const TDecodedDate x = DecodeDate(d.date);
    const bool window = x.month >= 10 || x.month <= 4;
    for (int pdk = 1; pdk <= paddocks; ++pdk) {
      const bool datedCut =
          (d.date == dated.CutDate[0] && pdk == 4) || (d.date == dated.CutDate[1] && pdk == 5);
      if (datedCut) {
        ASSERT_GT(d.cut[pdk], 0.0f) << When(d.date);
        ASSERT_NEAR(d.W[pdk], 0.03f, 1e-6f) << When(d.date);
        continue;
      }
      if (!window) {
        ASSERT_FALSE(d.allocated[pdk]) << When(d.date);
        ASSERT_EQ(d.cut[pdk], 0.0f) << When(d.date);
        continue;
      }
      daysAllocated[pdk] = days[k - 1].allocated[pdk] ? daysAllocated[pdk] + 1 : 0;
      if (d.cut[pdk] == 0.0f) continue;
      ++cutsMade;
      ASSERT_NE(pdk, d.grazed) << When(d.date) << ": the herd's paddock is not cut";
      ASSERT_NEAR(d.W[pdk], cuts.Residual, 1e-6f) << When(d.date);
      ASSERT_FALSE(d.allocated[pdk]) << When(d.date);
      const float atCut = d.W[pdk] + d.cut[pdk];
      if (atCut < cuts.Wcut) {
        ++byDays;
        ASSERT_GE(daysAllocated[pdk], cuts.days2cut) << When(d.date);
      }
    }
  }
  EXPECT_GE(cutsMade, 3);
  EXPECT_GT(byDays, 0);
  EXPECT_TRUE(books.Closed());
}

TEST_F(Rotation, APhaseStartMovesTheHerdAtOnce) {
  Phase([](TMP_GrazeParams& p) {
    p.MP_GrazeOption = 0;
    p.MP_GrazeParams_FixedTime = {60, true};
    p.dy_start = 1;
    p.mn_start = 1;
  });
  Phase(
      [](TMP_GrazeParams& p) {
        p.MP_GrazeOption = 0;
        p.MP_GrazeParams_FixedTime = {60, true};
        p.dy_start = 20;
        p.mn_start = 1;
      },
      2);
  sim->SetMP_implement_phase(2, true);
  const std::vector<Day> days = Run();
  EXPECT_EQ(days[18].grazed, 1);
  EXPECT_EQ(days[19].grazed, 2) << "20 January: phase 2 starts";
  EXPECT_EQ(days[20].grazed, 2);
  EXPECT_TRUE(books.Closed());
}

// Animals off pasture (a plan without grazing, or dry cows the phase takes off) eat none and
// leave their dung and urine on the holding paddock.
TEST_F(Rotation, AnimalsOffPastureEatNoneAndReturnExcretaToTheHoldingPaddock) {
  struct Case {
    const char* what;
    bool removeDry;
    bool pastureInPlan;
  };
  const Case cases[] = {{"dry cows off", true, true}, {"plan without pasture", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim = std::make_unique<TEvsim>(kModelMilvane);
    books = testing::FarmBooksWatch{};
    last = EncodeDate(2001, 3, 31);
    SetUp();
    sim->SetMP_HoldingPdk(4);
    Phase([&](TMP_GrazeParams& p) { p.Remove_Dry_MP_rotation = c.removeDry; });
    TFeedMan_an plan;
    plan.Frg_an_mx = 5.0f;
    if (!c.pastureInPlan) plan.FeedOrder = {0, 6, 2, 3, 4, 5, 0};
    for (int month = 1; month <= 12; ++month) sim->SetFeedMan_Mature(3, month, plan);
    sim->Animal(1).SetFeedMan_Mature(plan);
    sim->SetToday(first);
    sim->Init();
    double dungN = 0.0;
    for (TDateTime d = first; d <= last; d += 1.0) {
      sim->SetToday(d);
      sim->RunOneDay();
      books.AfterDay(*sim);
      ASSERT_EQ(sim->FarmBooks().Day().PastureEaten[elC], 0.0) << When(d);
      ASSERT_FALSE(sim->Animal(1).Lact());
      for (int pdk = 1; pdk <= paddocks; ++pdk) {
        const float dung = sim->Paddock(pdk).Nutrient().Vars().Dung_in[elN];
        if (pdk == 4) {
          dungN += dung;
        } else {
          ASSERT_EQ(dung, 0.0f) << When(d);
        }
      }
    }
    EXPECT_GT(sim->FarmBooks().Year().Supplements[elC], 0.0);
    EXPECT_GT(dungN, 0.0);
    EXPECT_TRUE(books.Closed());
  }
}

// Two heavy groups on one paddock: each eats from what the other left, so the paddock never
// gives more than it holds and the books close.
TEST_F(Rotation, TwoGroupsOnOnePaddockNeverTakeMoreThanItHolds) {
  for (int id : {1, 2}) {
    sim->SetImplementAnimalSysNo(3, id, true);
    sim->SetNoAnimals_init(3, id, 120);
  }
  Phase([](TMP_GrazeParams& p) { p.MP_GrazeParams_Wt.Wpas_residual = 0.0f; });
  const std::vector<Day> days = Run();
  for (const Day& d : days)
    for (int pdk = 1; pdk <= paddocks; ++pdk) ASSERT_GE(d.W[pdk], 0.0f) << When(d.date);
  const TFarmBookEntries& year = sim->FarmBooks().Year();
  EXPECT_GT(year.PastureEaten[elC], 0.0);
  EXPECT_NEAR(year.PastureEaten[elC], year.PastureRemoved[elC], 1e-4 * year.PastureEaten[elC]);
  EXPECT_NEAR(year.PastureEaten[elN], year.PastureRemoved[elN], 1e-4 * year.PastureEaten[elN]);
  EXPECT_TRUE(books.Closed());
}

// The subdivided paddock is split into cells from animal 1's intake and urine patches: the
// cells are the farm's paddocks, copies of the single paddock on the flat with its area shared
// out; the option moves no animals and runs no day of its own.
TEST_F(Rotation, SubdividedPaddockSetsUpItsCellsAtInit) {
  TEvPaddock& single = sim->Paddock(2);
  TPaddockParams params = single.Params();
  params.inclination = 0.05f;
  single.SetParams(params);
  sim->SetSingle_pdk(2);
  sim->SetManOption(4);
  sim->SetToday(first);
  sim->Init();
  const TSHPparams& s = sim->SHPparams();
  const TEvanimal& cow = sim->Animal(1);
  const float rho = (s.SHP_Wpas_graze - s.SHP_Wresidual) / cow.I_Wref().Imx_pas_ref;
  EXPECT_FLOAT_EQ(s.SHP_rho_pdk, rho);
  const int cells = static_cast<int>(
      std::lround(1.0f / (rho * cow.Params().Urine_area * static_cast<float>(cow.Params().Urine_events))));
  ASSERT_GT(cells, 1);
  ASSERT_LE(cells, kMaxPaddocks);
  EXPECT_EQ(s.SHP_no_cells, cells);
  EXPECT_EQ(sim->NoPaddocks(), cells);
  EXPECT_FLOAT_EQ(s.SHP_cell_area, s.SHP_pdk_area / static_cast<float>(cells));
  EXPECT_EQ(s.SHP_NoAnimals, s.SHP_NoAnimals_cell * cells);
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    EXPECT_EQ(sim->ImplementPaddock(pdk), pdk <= cells) << pdk;
    if (pdk > cells) continue;
    EXPECT_FLOAT_EQ(sim->Paddock(pdk).Params().area, s.SHP_cell_area) << pdk;
    EXPECT_EQ(sim->Paddock(pdk).Params().inclination, 0.0f) << pdk;
    EXPECT_EQ(sim->Paddock(pdk).Plant(1).PlantType(), kRyegrass) << pdk;
  }
  EXPECT_FALSE(cow.IncludeGrowth());
  EXPECT_FLOAT_EQ(cow.WPasResidual(), s.SHP_Wresidual * 1e4f);
  EXPECT_EQ(cow.SD(), 0.0f);
  const float shoot = sim->Paddock(1).Vars().Wtot[0][elC];
  for (TDateTime d = first; d < first + 30; d += 1.0) {
    sim->SetToday(d);
    sim->RunOneDay();
  }
  EXPECT_EQ(sim->Paddock(1).Vars().Wtot[0][elC], shoot) << "no daily step";
}

// Ewes with lambs at foot (the dams-with-young class of a sheep farm): the lambs drink their
// dams' milk of the day, as much as they can use and never more than the dams made, and what
// they leave is the farm's milk; lambs whose dams are not simulated have no dams to drink from.
TEST(RotationStock, YoungAtFootDrinkTheirDamsMilkAndTheBooksClose) {
  struct Case {
    const char* what;
    bool damSimulated;
  };
  for (const Case& c : {Case{"ewes and lambs", true}, Case{"lambs without their ewes", false}}) {
    SCOPED_TRACE(c.what);
    auto sim = std::make_unique<TEvsim>(kModelWend);
    const TDateTime first = EncodeDate(2003, 1, 1), last = EncodeDate(2004, 12, 31);
    testing::FillSeasonalClimate(sim->Climate(), first, last);
    sim->SetDates({first, last});
    testing::SetPaddocks(*sim, 4, 2.0f, {kRyegrass});
    testing::SoilOptions(*sim, true, true, false);
    sim->SetManOption(2);
    const int cat = sim->AnimalCategory();
    sim->SetManOption_stock(cat, 2);
    for (int id = 1; id <= kMaxAnimals; ++id) sim->SetImplementAnimalSysNo(cat, id, false);
    sim->SetImplementAnimalSysNo(cat, 5, c.damSimulated);
    sim->SetImplementAnimalSysNo(cat, 6, true);
    sim->SetNoAnimals_init(cat, 5, 40);
    testing::FarmBooksWatch books;
    sim->SetToday(first);
    sim->Init();
    double drunk = 0.0, made = 0.0;
    for (TDateTime d = first; d <= last; d += 1.0) {
      sim->SetToday(d);
      sim->RunOneDay();
      books.AfterDay(*sim);
      const TEvanimal& ewe = sim->Animal(5);
      const TEvanimal& lamb = sim->Animal(6);
      const double ewes = sim->NoAnimals(cat, 5), lambs = sim->NoAnimals(cat, 6);
      const double lambMilk = lambs * lamb.Intake().Intake_milk;
      if (!c.damSimulated || !sim->KidOn(cat, 5)) {
        ASSERT_EQ(lambMilk, 0.0) << When(d);
        continue;
      }
      ASSERT_LE(lamb.Intake().Intake_milk, lamb.Intake().Intake_milk_req + 1e-6f) << When(d);
      ASSERT_LE(lambMilk, ewes * ewe.Vars().Milk * (1.0 + 1e-6) + 1e-9) << When(d);
      drunk += lambMilk;
      made += ewes * ewe.Vars().Milk;
    }
    if (c.damSimulated) {
      EXPECT_GT(drunk, 0.0);
      EXPECT_GE(made * (1.0 + 1e-6), drunk);
    }
    EXPECT_TRUE(books.Closed());
  }
}

}  // namespace
}  // namespace veldra
