#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include "TestClimate.hpp"
#include "model/EvDates.hpp"
#include "model/EvSim.hpp"

namespace veldra {
namespace {

TDateTime D(int year, int month, int day) { return EncodeDate(year, month, day); }

// A day on which a watched quantity changed, and its new value.
struct Change {
  TDateTime day;
  int value;
  bool operator==(const Change&) const = default;
};

void PrintTo(const Change& c, std::ostream* os) {
  const TDecodedDate d = DecodeDate(c.day);
  *os << d.day << "/" << d.month << "/" << d.year << " -> " << c.value;
}

using Watch = std::function<int(const TEvsim&)>;
using Timeline = std::vector<Change>;

// A farm of one paddock run as a rotation, so that the stock calendar runs whatever the grazing
// does, with soil water and nitrogen off to keep the days quick and the animals' growth off, so
// that only the calendar changes their bodies and head counts.
class StockCalendarRun : public ::testing::Test {
 protected:
  std::unique_ptr<TEvsim> sim;
  int cat = 0;
  TDateTime next = 0.0;
  // The single-paddock shortcut counts stock group 1 alone.
  bool shortcut = false;

  // A farm of the edition with the stock class and only the listed slots simulated.
  void Make(int model, int stockClass, std::initializer_list<int> slots) {
    sim = std::make_unique<TEvsim>(model);
    cat = sim->AnimalCategory();
    for (int pdk = 2; pdk <= kMaxPaddocks; ++pdk) sim->SetImplementPaddock(pdk, false);
    TVDOptions o = sim->VDOptions();
    o.IncludeSoilWater = o.IncludeNutrient = o.IncludePatches = false;
    sim->SetVDOptions(o);
    sim->SetManOption(2);
    sim->SetManOption_stock(cat, stockClass);
    sim->SetIncludeAnimalGrowth(cat, false);
    for (int id = 1; id <= kMaxAnimals; ++id) sim->SetImplementAnimalSysNo(cat, id, false);
    for (int id : slots) sim->SetImplementAnimalSysNo(cat, id, true);
  }

  void Start(TDateTime first, TDateTime last) {
    testing::FillSeasonalClimate(sim->Climate(), first, last);
    sim->SetDates({first, last});
    sim->SetToday(first);
    sim->Init();
    next = first;
  }

  // Steps to the last day; every day checks that the head count is the simulated slots' sum,
  // that no slot holds a negative count and that the herd's body changed by exactly what the
  // calendar booked as joining and leaving the farm. Returns when each watched quantity changed.
  std::vector<Timeline> StepTo(TDateTime last, const std::vector<Watch>& watches = {}) {
    std::vector<Timeline> changes(watches.size());
    std::vector<int> values;
    for (const Watch& w : watches) values.push_back(w(*sim));
    for (; next <= last; next += 1.0) {
      const TElArrayS before = sim->HerdBodyNu();
      sim->SetToday(next);
      sim->RunOneDay();
      CheckDay(before);
      for (size_t k = 0; k < watches.size(); ++k) {
        const int v = watches[k](*sim);
        if (v != values[k]) changes[k].push_back({next, v});
        values[k] = v;
      }
    }
    return changes;
  }

  void CheckDay(const TElArrayS& before) {
    int heads = 0;
    for (int id = 1; id <= kMaxAnimals; ++id) {
      if (!sim->ImplementAnimalSysNo(cat, id)) continue;
      ASSERT_GE(sim->NoAnimals(cat, id), 0) << "slot " << id;
      heads += sim->NoAnimals(cat, id);
    }
    if (shortcut) {
      ASSERT_EQ(sim->an_no_tot(), sim->NoAnimals(cat, 1));
    } else {
      ASSERT_EQ(sim->an_no_tot(), heads);
      ASSERT_EQ(sim->reset_MPgraze(), heads == 0);
    }
    const TElArrayS after = sim->HerdBodyNu();
    for (int el : {elC, elN}) {
      const float in = sim->StockArrivals()[el], out = sim->StockDepartures()[el];
      const float scale = before[el] + after[el] + in + out;
      ASSERT_NEAR(after[el] - before[el], in - out, 1e-5f * scale + 1e-6f)
          << "element " << el << " on day " << sim->SimDay();
    }
  }

  Watch Heads(int id) const {
    return [c = cat, id](const TEvsim& s) { return s.NoAnimals(c, id); };
  }
  static Watch Preg(int id) {
    return [id](const TEvsim& s) { return s.Animal(id).Preg() ? 1 : 0; };
  }
  static Watch Lact(int id) {
    return [id](const TEvsim& s) { return s.Animal(id).Lact() ? 1 : 0; };
  }
};

// ---- Dairy herds ------------------------------------------------------------------------------

// Calving 1 August with a 280-day pregnancy: mating on day 298 of 1902 (25 October). In the leap
// year 2004 day 298 is 24 October. Lactation lasts 300 days: 1 August 2003 to 27 May 2004
// (February has 29 days) and 1 August 2004 to 28 May 2005.
TEST_F(StockCalendarRun, DairyHerdCalvesMatesAndDriesOffOnItsDates) {
  Make(kModelMilvane, 3, {1, 2});
  TDamParams late = sim->DamParams(cat, 2);
  late.Birth_dy = 29;
  late.Birth_mn = 2;
  sim->SetDamParams(cat, 2, late);
  Start(D(2003, 1, 1), D(2005, 8, 5));
  EXPECT_EQ(sim->mate_doy(1), 298);
  // Calving on 29 February: mating 280 days before 28 February 1902.
  EXPECT_EQ(sim->mate_doy(2), DayNoInYear(D(1901, 5, 24)));
  EXPECT_TRUE(sim->Animal(1).Mature());
  EXPECT_EQ(sim->NoAnimals(cat, 1), 30);

  const auto t = StepTo(D(2005, 8, 5), {Preg(1), Lact(1), Heads(1), Lact(2)});
  EXPECT_EQ(t[0],
            (Timeline{{D(2003, 10, 25), 1}, {D(2004, 8, 1), 0}, {D(2004, 10, 24), 1}, {D(2005, 8, 1), 0}}));
  EXPECT_EQ(t[1], (Timeline{{D(2003, 8, 1), 1},
                            {D(2004, 5, 27), 0},
                            {D(2004, 8, 1), 1},
                            {D(2005, 5, 28), 0},
                            {D(2005, 8, 1), 1}}));
  EXPECT_TRUE(t[2].empty()) << "a dairy herd keeps its head count";
  // A 29 February calving comes on 28 February in a common year.
  EXPECT_EQ(t[3].front(), (Change{D(2003, 2, 28), 1}));
  EXPECT_EQ(t[3][2], (Change{D(2004, 2, 29), 1}));
  // Four days after the last calving the cows are in their fifth day of lactation.
  EXPECT_EQ(sim->Animal(1).LactDay(), 5);
}

// ---- Imported weaners -------------------------------------------------------------------------

TEST_F(StockCalendarRun, WeanersArriveAndLeaveByTheirRemovalOption) {
  struct Case {
    const char* name;
    int dy_start, mn_start, option, months, weeks, dy_end, mn_end;
    float Wt_start, Wt_end;
    Timeline heads;
  };
  // clang-format off
  const Case cases[] = {
      {"one month from 31 January leaves on the last day of February",
       31, 1, 1, 1, 0, 1, 1, 30.0f, 50.0f,
       {{D(2003, 1, 31), 100}, {D(2003, 2, 28), 0}, {D(2004, 1, 31), 100}, {D(2004, 2, 29), 0}}},
      {"an import on 29 February comes on the 28th in a common year",
       29, 2, 1, 1, 0, 1, 1, 30.0f, 50.0f,
       {{D(2003, 2, 28), 100}, {D(2003, 3, 29), 0}, {D(2004, 2, 29), 100}, {D(2004, 3, 29), 0}}},
      {"twelve weeks are 84 days",
       1, 3, 2, 0, 12, 1, 1, 30.0f, 50.0f,
       {{D(2003, 3, 1), 100}, {D(2003, 5, 24), 0}, {D(2004, 3, 1), 100}, {D(2004, 5, 24), 0}}},
      {"by date",
       1, 3, 0, 0, 0, 15, 9, 30.0f, 50.0f,
       {{D(2003, 3, 1), 100}, {D(2003, 9, 15), 0}, {D(2004, 3, 1), 100}, {D(2004, 9, 15), 0}}},
      {"heavier than the end weight on arrival leaves the next day",
       1, 3, 0, 0, 0, 15, 9, 40.0f, 35.0f,
       {{D(2003, 3, 1), 100}, {D(2003, 3, 2), 0}, {D(2004, 3, 1), 100}, {D(2004, 3, 2), 0}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(kModelWend, 1, {2});
    TWeanerParams p = sim->WeanerParams(cat, 2);
    p.dy_start = c.dy_start;
    p.mn_start = c.mn_start;
    p.RemoveOption = c.option;
    p.months = c.months;
    p.weeks = c.weeks;
    p.dy_end = c.dy_end;
    p.mn_end = c.mn_end;
    p.Wt_start = c.Wt_start;
    p.Wt_end = c.Wt_end;
    sim->SetWeanerParams(cat, 2, p);
    Start(D(2003, 1, 1), D(2004, 12, 31));
    const TDateTime arrival = c.heads.front().day;
    StepTo(arrival - 1.0);
    EXPECT_EQ(sim->NoAnimals(cat, 2), 0);
    EXPECT_FALSE(sim->WeanerOn(cat, 2));
    StepTo(arrival);
    // They arrive young, as many as the slot starts with, grown to their start weight.
    const TEvanimal& a = sim->Animal(2);
    EXPECT_EQ(sim->NoAnimals(cat, 2), 100);
    EXPECT_TRUE(sim->WeanerOn(cat, 2));
    EXPECT_TRUE(sim->WeanerImportedYr(cat));
    EXPECT_FALSE(a.Mature());
    EXPECT_GE(a.Vars().W, c.Wt_start);
    EXPECT_LT(a.Vars().W, c.Wt_start + 0.5f);

    const auto t = StepTo(D(2004, 12, 31), {Heads(2)});
    EXPECT_EQ(t[0], Timeline(c.heads.begin() + 1, c.heads.end()));
    EXPECT_FALSE(sim->WeanerOn(cat, 2));
  }
}

// Two weaner slots imported on the same day: once a year for the category, the first slot in
// slot order, unless several imports a year are allowed.
TEST_F(StockCalendarRun, OnlyTheFirstWeanerSlotIsImportedUnlessSeveralImportsAYearAreAllowed) {
  for (const bool allowMultiple : {false, true}) {
    SCOPED_TRACE(allowMultiple);
    Make(kModelWend, 1, {2, 3});
    sim->SetAllowMultWeanerPerYr(cat, allowMultiple);
    Start(D(2003, 1, 1), D(2004, 12, 31));
    const auto t = StepTo(D(2004, 12, 31), {Heads(2), Heads(3)});
    const Timeline imported{
        {D(2003, 3, 1), 100}, {D(2003, 12, 1), 0}, {D(2004, 3, 1), 100}, {D(2004, 12, 1), 0}};
    EXPECT_EQ(t[0], imported);
    EXPECT_EQ(t[1], allowMultiple ? imported : Timeline{});
  }
}

// ---- Dams with young --------------------------------------------------------------------------

// 100 ewes with twins, lambing 1 August after a 150-day pregnancy: mated on day 63 (4 March,
// 3 March in 2004), 200 lambs born on the birthday and weaned after 12 weeks.
TEST_F(StockCalendarRun, DamsBearTheirYoungOnTheBirthdayAndWeanThemAfterTwelveWeeks) {
  Make(kModelWend, 2, {5, 6});
  TDamParams p = sim->DamParams(cat, 5);
  p.NoKids = 2;
  p.RemoveOption = 2;
  p.weeks = 12;
  sim->SetDamParams(cat, 5, p);
  Start(D(2003, 1, 1), D(2004, 12, 31));
  EXPECT_EQ(sim->mate_doy(5), 63);
  EXPECT_TRUE(sim->Animal(5).Mature());
  EXPECT_FALSE(sim->Animal(6).Mature());
  EXPECT_EQ(sim->NoAnimals(cat, 6), 0);

  StepTo(D(2003, 8, 1));
  EXPECT_TRUE(sim->KidOn(cat, 5));
  EXPECT_EQ(sim->NoAnimals(cat, 6), 200);
  const TEvanimal& lamb = sim->Animal(6);
  EXPECT_FALSE(lamb.Mature());
  EXPECT_FLOAT_EQ(lamb.Vars().W, lamb.Params().Wb);
  EXPECT_EQ(lamb.Age(), 0);
  StepTo(D(2003, 10, 23));
  EXPECT_EQ(sim->kid_days(5), 83);
  EXPECT_EQ(sim->kid_weeks(5), 11);
  EXPECT_EQ(sim->kid_months(5), 2);
  EXPECT_EQ(sim->NoAnimals(cat, 6), 200);

  const auto t = StepTo(D(2004, 12, 31), {Heads(6), Lact(5), Preg(5)});
  EXPECT_EQ(t[0], (Timeline{{D(2003, 10, 24), 0}, {D(2004, 8, 1), 200}, {D(2004, 10, 24), 0}}));
  EXPECT_EQ(t[1], (Timeline{{D(2003, 10, 24), 0}, {D(2004, 8, 1), 1}, {D(2004, 10, 24), 0}}));
  EXPECT_EQ(t[2], (Timeline{{D(2004, 3, 3), 1}, {D(2004, 8, 1), 0}}));
  EXPECT_EQ(sim->kid_days(5), 0);
  EXPECT_FALSE(sim->KidOn(cat, 5));

  // A new run starts with no young at foot.
  Start(D(2003, 7, 31), D(2003, 8, 2));
  StepTo(D(2003, 8, 2));
  EXPECT_TRUE(sim->KidOn(cat, 5));
  EXPECT_EQ(sim->kid_days(5), 1);
  Start(D(2003, 7, 31), D(2003, 8, 2));
  EXPECT_FALSE(sim->KidOn(cat, 5));
  EXPECT_EQ(sim->kid_days(5), 0);
  EXPECT_EQ(sim->NoAnimals(cat, 6), 0);
}

TEST_F(StockCalendarRun, YoungAreWeanedByDateMonthsWeightOrTheNextBirthday) {
  struct Case {
    const char* name;
    int option, months, weeks, dy_end, mn_end;
    float Wt_end;
    Timeline heads;
  };
  // clang-format off
  const Case cases[] = {
      {"by date", 0, 0, 0, 15, 12, 100.0f,
       {{D(2003, 8, 1), 100}, {D(2003, 12, 15), 0}, {D(2004, 8, 1), 100}, {D(2004, 12, 15), 0},
        {D(2005, 8, 1), 100}}},
      {"after four months", 1, 4, 0, 1, 1, 100.0f,
       {{D(2003, 8, 1), 100}, {D(2003, 12, 1), 0}, {D(2004, 8, 1), 100}, {D(2004, 12, 1), 0},
        {D(2005, 8, 1), 100}}},
      {"born heavier than the weaning weight", 0, 0, 0, 15, 12, 1.0f,
       {{D(2003, 8, 1), 100}, {D(2003, 8, 2), 0}, {D(2004, 8, 1), 100}, {D(2004, 8, 2), 0},
        {D(2005, 8, 1), 100}, {D(2005, 8, 2), 0}}},
      // Still at foot on the next birthday: weaned that day, the next young a year later.
      {"still at foot on the next birthday", 2, 0, 60, 1, 1, 100.0f,
       {{D(2003, 8, 1), 100}, {D(2004, 8, 1), 0}, {D(2005, 8, 1), 100}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(kModelWend, 2, {7, 8});
    TDamParams p = sim->DamParams(cat, 7);
    p.RemoveOption = c.option;
    p.months = c.months;
    p.weeks = c.weeks;
    p.dy_end = c.dy_end;
    p.mn_end = c.mn_end;
    p.Wt_end = c.Wt_end;
    sim->SetDamParams(cat, 7, p);
    Start(D(2003, 7, 1), D(2005, 8, 2));
    const auto t = StepTo(D(2005, 8, 2), {Heads(8)});
    EXPECT_EQ(t[0], c.heads);
  }
}

// ---- Replacement flock ------------------------------------------------------------------------

// 100 ewes lambing 0.9 lambs each on 1 August, 50 ewe lambs kept at weaning on 1 December, 10 %
// dying each year, the two-year-olds leaving at mating (4 March).
TEST_F(StockCalendarRun, ReplacementGroupsAgeLoseTheirDeadAndLeaveAtTheirAge) {
  Make(kModelWend, 4, {13, 14, 15, 16, 17});
  TDamReplacementParams p = sim->DamReplacementParams(cat, 13);
  p.NoKids = 0.9f;
  p.KidDeathRate = 0.1f;
  p.NoKidsReplace = 50;
  p.ReplacementAge = 2;
  sim->SetDamReplacementParams(cat, 13, p);
  Start(D(2003, 1, 1), D(2006, 3, 5));
  EXPECT_EQ(sim->mate_doy(13), 63);
  EXPECT_TRUE(sim->Animal(13).Mature());
  for (int id = 14; id <= 17; ++id) EXPECT_EQ(sim->NoAnimals(cat, id), 0) << id;

  const auto t = StepTo(D(2006, 3, 5), {Heads(14), Heads(15), Heads(16), Heads(17), Lact(13), Preg(13)});
  EXPECT_EQ(t[0], (Timeline{{D(2003, 8, 1), 90},
                            {D(2003, 12, 1), 50},
                            {D(2004, 8, 1), 90},
                            {D(2004, 12, 1), 50},
                            {D(2005, 8, 1), 90},
                            {D(2005, 12, 1), 50}}));
  EXPECT_EQ(t[1], (Timeline{{D(2004, 8, 1), 45}}));
  // 45 a year older at 10 % deaths: 40.5, so 40; they leave at the next mating.
  EXPECT_EQ(t[2], (Timeline{{D(2005, 8, 1), 40}, {D(2006, 3, 4), 0}}));
  EXPECT_TRUE(t[3].empty());
  EXPECT_EQ(t[4], (Timeline{{D(2003, 8, 1), 1},
                            {D(2003, 12, 1), 0},
                            {D(2004, 8, 1), 1},
                            {D(2004, 12, 1), 0},
                            {D(2005, 8, 1), 1},
                            {D(2005, 12, 1), 0}}));
  EXPECT_EQ(t[5].front(), (Change{D(2003, 3, 4), 1}));
  EXPECT_EQ(t[5][2], (Change{D(2004, 3, 3), 1}));
  EXPECT_TRUE(sim->KidOn(cat, 13));
}

// ---- Slot layouts that do not match the class -------------------------------------------------

// Young whose dam is not simulated, a dam without a simulated young slot, the last slot as a dam
// and a replacement group missing from the ladder: no animals appear in or vanish from a slot
// the farm does not run, and the herd's books close every day (StepTo checks them).
TEST_F(StockCalendarRun, SlotsOutsideTheClassLayoutNeitherMakeNorLoseAnimals) {
  struct Case {
    const char* name;
    int stockClass;
    std::initializer_list<int> slots;
    int watched;
    Timeline heads;
  };
  const Case cases[] = {
      {"young without their dam stay empty", 2, {6}, 6, {}},
      {"a dam without her young slot is kept dry", 2, {5}, 5, {}},
      {"the last slot has no young slot", 2, {16, 17}, 17, {}},
      // Slot 15 is not run (it keeps its starting 100 head): slot 16 has no group to take over,
      // and the yearlings in 14 leave when the next lambs are born.
      {"a missing replacement group is not aged into the next", 4, {13, 14, 16}, 16, {}},
      {"yearlings with no slot above leave at the next birth",
       4,
       {13, 14, 16},
       14,
       {{D(2003, 8, 1), 100}, {D(2003, 12, 1), 20}, {D(2004, 8, 1), 100}, {D(2004, 12, 1), 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(kModelWend, c.stockClass, c.slots);
    Start(D(2003, 1, 1), D(2004, 12, 31));
    const auto t = StepTo(D(2004, 12, 31), {Heads(c.watched), Lact(c.watched), Preg(c.watched)});
    EXPECT_EQ(t[0], c.heads);
    if (c.heads.empty()) {
      EXPECT_TRUE(t[1].empty());
      EXPECT_TRUE(t[2].empty());
    }
  }
  EXPECT_EQ(sim->NoAnimals(cat, 15), 100);
}

TEST_F(StockCalendarRun, WeaningKeepsNoMoreReplacementsThanThereAreYoung) {
  Make(kModelWend, 4, {13, 14, 15});
  TDamReplacementParams p = sim->DamReplacementParams(cat, 13);
  p.NoKidsReplace = 500;
  sim->SetDamReplacementParams(cat, 13, p);
  Start(D(2003, 7, 1), D(2004, 8, 1));
  const auto t = StepTo(D(2004, 8, 1), {Heads(14), Heads(15)});
  EXPECT_EQ(t[0], (Timeline{{D(2003, 8, 1), 100}}));
  EXPECT_EQ(t[1], (Timeline{{D(2004, 8, 1), 95}}));
}

TEST(StockCalendarSettings, BreedingNumbersThatWouldMakeOrLoseAnimalsAreBroughtIntoRange) {
  TEvsim sim(kModelWend);
  TDamParams dam;
  dam.NoKids = -2;
  sim.SetDamParams(1, 5, dam);
  EXPECT_EQ(sim.DamParams(1, 5).NoKids, 0);
  struct Case {
    float NoKids, KidDeathRate;
    int ReplacementAge, NoKidsReplace;
    float expNoKids, expDeathRate;
    int expAge, expReplace;
  };
  const Case cases[] = {
      {-1.0f, -0.5f, -3, -10, 0.0f, 0.0f, 0, 0},
      {1.5f, 1.5f, 7, 30, 1.5f, 1.0f, 3, 30},
      {0.9f, 0.1f, 2, 20, 0.9f, 0.1f, 2, 20},
      {std::nanf(""), std::nanf(""), 0, 0, 0.0f, 0.0f, 0, 0},
  };
  for (const Case& c : cases) {
    TDamReplacementParams p;
    p.NoKids = c.NoKids;
    p.KidDeathRate = c.KidDeathRate;
    p.ReplacementAge = c.ReplacementAge;
    p.NoKidsReplace = c.NoKidsReplace;
    sim.SetDamReplacementParams(1, 13, p);
    const TDamReplacementParams& r = sim.DamReplacementParams(1, 13);
    EXPECT_EQ(r.NoKids, c.expNoKids);
    EXPECT_EQ(r.KidDeathRate, c.expDeathRate);
    EXPECT_EQ(r.ReplacementAge, c.expAge);
    EXPECT_EQ(r.NoKidsReplace, c.expReplace);
  }
}

// ---- Head count, feeding plans and the single-paddock options ---------------------------------

TEST_F(StockCalendarRun, EveryGroupGetsTodaysDateAndTheMonthsFeedingPlans) {
  Make(kModelMilvane, 3, {1, 4});
  sim->SetNoAnimals_init(cat, 4, 12);
  for (int month = 1; month <= 12; ++month) {
    TFeedMan_an plan;
    plan.Conc_an_mx = static_cast<float>(month);
    sim->SetFeedMan_Lact(cat, month, plan);
    plan.Conc_an_mx = 100.0f + month;
    sim->SetFeedMan_Preg(cat, month, plan);
    plan.Conc_an_mx = 200.0f + month;
    sim->SetFeedMan_Growing(cat, month, plan);
    plan.Conc_an_mx = 300.0f + month;
    sim->SetFeedMan_Mature(cat, month, plan);
    TFeedMan_Wt_an wt;
    wt.W_an_start = 400.0f + month;
    sim->SetFeedMan_Wt(cat, month, wt);
  }
  Start(D(2003, 3, 30), D(2003, 4, 1));
  for (const TDateTime day : {D(2003, 3, 31), D(2003, 4, 1)}) {
    StepTo(day);
    const float m = static_cast<float>(DecodeDate(day).month);
    for (int id : {1, 4}) {
      const TEvanimal& a = sim->Animal(id);
      EXPECT_EQ(a.Today(), day);
      EXPECT_EQ(a.FeedMan_Lact().Conc_an_mx, m);
      EXPECT_EQ(a.FeedMan_Preg().Conc_an_mx, 100.0f + m);
      EXPECT_EQ(a.FeedMan_Growing().Conc_an_mx, 200.0f + m);
      EXPECT_EQ(a.FeedMan_Mature().Conc_an_mx, 300.0f + m);
      EXPECT_EQ(a.FeedMan_wt().W_an_start, 400.0f + m);
    }
    EXPECT_NE(sim->Animal(2).Today(), day) << "a slot that is not simulated is left alone";
    EXPECT_EQ(sim->an_no_tot(), 42);
  }
}

// Weaners that come and go: the rotation is released on every day the farm holds no animals.
TEST_F(StockCalendarRun, RotationIsReleasedOnDaysWithoutAnimals) {
  Make(kModelWend, 1, {2});
  Start(D(2003, 2, 27), D(2003, 3, 2));
  const auto t = StepTo(D(2003, 3, 2), {[](const TEvsim& s) { return s.reset_MPgraze() ? 1 : 0; },
                                        [](const TEvsim& s) { return s.an_no_tot(); }});
  EXPECT_EQ(t[0], (Timeline{{D(2003, 2, 27), 1}, {D(2003, 3, 1), 0}}));
  EXPECT_EQ(t[1], (Timeline{{D(2003, 3, 1), 100}}));
}

// Grazing options other than plain set stocking run stock group 1 as dry mature animals without
// supplements; plain set stocking runs the calendar.
TEST_F(StockCalendarRun, SinglePaddockGrazingOptionsOtherThanSetStockingSkipTheCalendar) {
  struct Case {
    int option;
    bool deStock, calendar;
  };
  for (const Case c :
       {Case{2, false, false}, Case{0, true, false}, Case{5, false, false}, Case{0, false, true}}) {
    SCOPED_TRACE(c.option);
    Make(kModelMilvane, 3, {1, 2});
    sim->SetNoAnimals_init(cat, 2, 12);
    sim->SetManOption(1);
    shortcut = !c.calendar;
    TSP_GrazeParams g = sim->SP_GrazeParams();
    g.SP_GrazeOption = c.option;
    g.SP_GrazeParams_SS.IncludeDeStock = c.deStock;
    sim->SetSP_GrazeParams(g);
    TFeedMan_an plan;
    plan.Conc_an_mn = 1.0f;
    plan.MR_an_mx = 2.0f;
    plan.Frg_an_mx = 3.0f;
    plan.FeedOrder = {0, 3, 1, 2, 4, 5, 6};
    for (int month = 1; month <= 12; ++month) sim->SetFeedMan_Mature(cat, month, plan);
    sim->Animal(1).SetFeedMan_Mature(plan);
    Start(D(2003, 7, 31), D(2003, 8, 2));
    StepTo(D(2003, 8, 2));
    const TEvanimal& cow = sim->Animal(1);
    EXPECT_EQ(cow.Today(), D(2003, 8, 2));
    EXPECT_EQ(cow.Lact(), c.calendar) << "calving on 1 August";
    EXPECT_EQ(sim->Animal(2).Today() == D(2003, 8, 2), c.calendar);
    EXPECT_EQ(sim->an_no_tot(), c.calendar ? 42 : 30);
    const TFeedMan_an& kept = cow.FeedMan_Mature();
    EXPECT_EQ(kept.Conc_an_mn + kept.MR_an_mx + kept.Frg_an_mx, c.calendar ? 6.0f : 0.0f);
    EXPECT_EQ(kept.FeedOrder, plan.FeedOrder);
  }
}

}  // namespace
}  // namespace veldra
