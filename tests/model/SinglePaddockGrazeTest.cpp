// The six grazing rules of a single paddock over six Dalby years (1985-1990): a dryland kikuyu
// paddock of 1 ha with soil water, soil carbon and nitrogen and urine patches. Each rule is
// checked day by day against the pasture the herd found that morning (what the paddock held
// at the end of the day before), the pasture never falls below the mass the rule guards by
// more than the day's intake and litter, and the farm's books close.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FarmBooksWatch.hpp"
#include "WholeFarmKit.hpp"
#include "climate/SiloFile.hpp"

namespace veldra {
namespace {

// One day as the farm ended it.
struct Day {
  TDateTime date = 0.0;
  int simDay = 0;
  int simMonth = 0;
  bool lastOfMonth = false;
  bool on = false;      // the herd was on the paddock
  int head = 0;         // head count of the mob
  float SD = 0.0f;      // its stocking density
  float W = 0.0f;       // pasture at the day's end, kg C/m2
  float litter = 0.0f;  // shoot litter of the day, kg C/m2
  float eaten = 0.0f;   // pasture eaten, kg C/m2
};

class SinglePaddockGrazing : public ::testing::Test {
 protected:
  std::unique_ptr<TEvsim> sim = std::make_unique<TEvsim>(kModelMilvane);
  const TDateTime first = EncodeDate(1985, 1, 1), last = EncodeDate(1990, 12, 31);
  testing::FarmBooksWatch books;

  void SetUp() override {
    ASSERT_NE(ReadSILOFile(sim->Climate(), testing::kDalbySilo), kSiloFailed);
    sim->SetDates({first, last});
    testing::SetPaddocks(*sim, 1, 1.0f, {testing::kKikuyu});
    testing::SoilOptions(*sim, true, true, true);
    sim->SetManOption(1);
  }

  void Rule(int option, int head, const std::function<void(TSP_GrazeParams&)>& change = {}) {
    sim->SetNoAnimals_init(3, 1, head);
    TSP_GrazeParams g = sim->SP_GrazeParams();
    g.SP_GrazeOption = option;
    if (change) change(g);
    sim->SetSP_GrazeParams(g);
  }

  std::vector<Day> Run() {
    std::vector<Day> days;
    sim->SetToday(first);
    sim->Init();
    for (TDateTime d = first; d <= last; d += 1.0) {
      sim->SetToday(d);
      sim->RunOneDay();
      books.AfterDay(*sim);
      const TEvPaddock& p = sim->Paddock(1);
      days.push_back({d, sim->SimDay(), sim->SimMonth(), sim->SimLastDayOfMonth(), sim->AnimalsOnPdk(1),
                      sim->NoAnimals(3, 1), sim->Animal(1).SD(), p.Vars().Wtot[0][elC],
                      p.Vars().Wplant2soil[0], p.AnIntake_pas() * 1e-4f});
    }
    return days;
  }
};

std::string When(const Day& d) {
  const TDecodedDate x = DecodeDate(d.date);
  return std::to_string(x.day) + "/" + std::to_string(x.month) + "/" + std::to_string(x.year);
}

// Every day: the herd is on exactly when the rule says, stocked at head/ha while on and not at
// all while off, and its grazing takes the pasture no lower than the guarded mass (or the
// morning's pasture, when that was lower already): at most the day's intake lower when the rule
// only decides who comes on (allowIntake), not at all when the herd grazes to a residual. The
// day's litter is the only other loss. Both states must occur.
void CheckDays(const std::vector<Day>& days,
               const std::function<bool(const Day& before, const Day& today)>& rule, float guard,
               bool allowIntake) {
  int on = 0, off = 0;
  for (size_t k = 1; k < days.size(); ++k) {
    const Day& d = days[k];
    ASSERT_EQ(d.on, rule(days[k - 1], d)) << When(d);
    ASSERT_FLOAT_EQ(d.SD, d.on ? static_cast<float>(d.head) : 0.0f) << When(d);
    if (d.on && d.head > 0) {
      ++on;
      const float floor = std::min(days[k - 1].W, guard) - (allowIntake ? d.eaten : 0.0f);
      ASSERT_GE(d.W + d.litter, floor - 1e-6f) << When(d);
    } else {
      ++off;
      ASSERT_EQ(d.eaten, 0.0f) << When(d);
    }
  }
  EXPECT_GT(on, 0);
  EXPECT_GT(off, 0);
}

TEST_F(SinglePaddockGrazing, SetStockingKeepsTheHerdOnAndStocksItAtTheHeadCount) {
  Rule(0, 2);
  const std::vector<Day> days = Run();
  for (const Day& d : days) {
    ASSERT_TRUE(d.on) << When(d);
    ASSERT_FLOAT_EQ(d.SD, 2.0f) << When(d);
  }
  EXPECT_TRUE(books.Closed());
  EXPECT_EQ(books.years, 6);
}

TEST_F(SinglePaddockGrazing, SetStockingWithDeStockingFollowsTheTwoMasses) {
  Rule(0, 3, [](TSP_GrazeParams& g) {
    g.SP_GrazeParams_SS.IncludeDeStock = true;
    g.SP_GrazeParams_SS.dwt_DeStock = 0.045f;  // 1 t DM/ha
    g.SP_GrazeParams_SS.dwt_ReStock = 0.09f;   // 2 t DM/ha
  });
  const std::vector<Day> days = Run();
  CheckDays(
      days, [](const Day& before, const Day&) { return before.on ? before.W >= 0.045f : before.W >= 0.09f; },
      0.045f, true);
  EXPECT_TRUE(books.Closed());
}

// The herd is matched to the feed on adjustment days only: every seventh day from the first, or
// the last day of every month; the cap holds.
TEST_F(SinglePaddockGrazing, VariableStockDensityChangesTheHerdOnAdjustmentDaysOnly) {
  struct Case {
    const char* what;
    int interval;
    bool days;
    bool cap;
  };
  const Case cases[] = {{"weekly", 7, true, false}, {"monthly, capped at 2 head/ha", 1, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim = std::make_unique<TEvsim>(kModelMilvane);
    books = testing::FarmBooksWatch{};
    SetUp();
    Rule(1, 1, [&](TSP_GrazeParams& g) {
      g.SP_GrazeParams_VSS.vss_interval = c.interval;
      g.SP_GrazeParams_VSS.vss_interval_days = c.days;
      g.SP_GrazeParams_VSS.Implement_vss_SD_mx = c.cap;
      g.SP_GrazeParams_VSS.vss_SD_mx = 2.0f;
    });
    const std::vector<Day> days = Run();
    int changes = 0, heads = 0;
    for (size_t k = 1; k < days.size(); ++k) {
      const Day& d = days[k];
      const bool adjustment =
          c.days ? (d.simDay - 1) % c.interval == 0 : d.lastOfMonth && d.simMonth % c.interval == 0;
      ASSERT_TRUE(d.on) << When(d);
      if (!adjustment) {
        ASSERT_EQ(d.head, days[k - 1].head) << When(d);
      }
      changes += d.head != days[k - 1].head ? 1 : 0;
      heads = std::max(heads, d.head);
      ASSERT_FLOAT_EQ(d.SD, static_cast<float>(d.head)) << When(d);
      if (c.cap) {
        ASSERT_LE(d.head, 2) << When(d);
      }
      // The herd grazes down to the residual the rule keeps, and grazes whenever there is
      // pasture above it (on an adjustment day too).
      if (d.head > 0) {
        ASSERT_GE(d.W + d.litter, std::min(days[k - 1].W, 0.0675f) - 1e-6f) << When(d);
        if (days[k - 1].W > 0.07f) {
          ASSERT_GT(d.eaten, 0.0f) << When(d);
        }
      }
    }
    EXPECT_GT(changes, 10);
    EXPECT_GT(heads, 0);
    EXPECT_TRUE(books.Closed());
  }
}

TEST_F(SinglePaddockGrazing,
       RotationalGrazingByWeightLeavesAtTheDeStockingMassAndReturnsAtTheReStockingMass) {
  Rule(2, 10);
  const TSP_GrazeParams_RG_wt& g = sim->SP_GrazeParams().SP_GrazeParams_RG_wt;
  const float de = g.dwt_DeStock, re = g.dwt_ReStock;
  CheckDays(
      Run(),
      [&](const Day& before, const Day&) { return before.on ? before.W >= 1.1f * de : before.W >= re; },
      g.Wpas_residual, false);
  EXPECT_TRUE(books.Closed());
}

TEST_F(SinglePaddockGrazing, RotationalGrazingAtFixedIntervalsGrazesOneDayInEachInterval) {
  struct Case {
    const char* what;
    int interval;
    bool days;
  };
  for (const Case& c : {Case{"every 10 days", 10, true}, Case{"every second month", 2, false}}) {
    SCOPED_TRACE(c.what);
    sim = std::make_unique<TEvsim>(kModelMilvane);
    books = testing::FarmBooksWatch{};
    SetUp();
    Rule(3, 30, [&](TSP_GrazeParams& g) {
      g.SP_GrazeParams_RG_time.Interval = c.interval;
      g.SP_GrazeParams_RG_time.Interval_days = c.days;
    });
    CheckDays(
        Run(),
        [&](const Day& before, const Day& d) {
          if (before.on) return false;
          return c.days ? (d.simDay - 1) % c.interval == 0 : d.lastOfMonth && d.simMonth % c.interval == 0;
        },
        sim->SP_GrazeParams().SP_GrazeParams_RG_time.Wpas_residual, false);
    EXPECT_TRUE(books.Closed());
  }
}

// The mob the paddock carries between the two masses comes on above the grazing mass and stays
// three days.
TEST_F(SinglePaddockGrazing, GrazingByFeedOnOfferStaysTheSetDays) {
  Rule(4, 1, [](TSP_GrazeParams& g) {
    g.SP_GrazeParams_RG_wt_days.Wpas_graze = 0.09f;
    g.SP_GrazeParams_RG_wt_days.days_on_pdk = 3;
  });
  const TSP_GrazeParams_RG_wt_days& g = sim->SP_GrazeParams().SP_GrazeParams_RG_wt_days;
  const float I = sim->Animal(1).I_Wref().Imx_pas_ref;
  EXPECT_EQ(g.NoAnimals, static_cast<int>(1e4f * (0.09f - 0.045f) / (3.0f * I)));
  ASSERT_GT(g.NoAnimals, 0);
  int daysOn = 0;
  const std::vector<Day> days = Run();
  CheckDays(
      days,
      [&](const Day& before, const Day&) {
        const bool on = daysOn > 0 || before.W > 0.09f;
        daysOn = on && daysOn < 3 ? daysOn + 1 : 0;
        return daysOn > 0;
      },
      g.Wresidual, false);
  for (const Day& d : days) ASSERT_EQ(d.head, g.NoAnimals);
  EXPECT_TRUE(books.Closed());
}

TEST_F(SinglePaddockGrazing, GrazingByDateBringsEachDatesHeadCount) {
  std::vector<TDateTime> dates;
  std::vector<int> heads;
  for (int year = 1985; year <= 1990; ++year)
    for (int month = 1; month <= 12; month += 2) {
      dates.push_back(EncodeDate(year, month, 10));
      heads.push_back(5 + month);
      dates.push_back(EncodeDate(year, month, 11));
      heads.push_back(20);
    }
  Rule(5, 1, [&](TSP_GrazeParams& g) {
    g.SP_GrazeParams_RG_wt_date.GrazeDate = dates;
    g.SP_GrazeParams_RG_wt_date.GrazeDateAnNo = heads;
    g.SP_GrazeParams_RG_wt_date.GrazeDateCount = static_cast<int>(dates.size());
  });
  const std::vector<Day> days = Run();
  CheckDays(
      days,
      [&](const Day&, const Day& d) { return std::find(dates.begin(), dates.end(), d.date) != dates.end(); },
      sim->SP_GrazeParams().SP_GrazeParams_RG_wt_date.Wpas_residual, false);
  for (const Day& d : days) {
    const auto k = std::find(dates.begin(), dates.end(), d.date);
    if (k != dates.end()) {
      ASSERT_EQ(d.head, heads[static_cast<size_t>(k - dates.begin())]) << When(d);
    }
  }
  EXPECT_TRUE(books.Closed());
}

}  // namespace
}  // namespace veldra
