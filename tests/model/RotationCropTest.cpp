// The crop paddock of a rotation at Dalby (1985-1990): three kikuyu paddocks of 1 ha, the
// second sown to crops on their dates. A cereal grazed at stem elongation, a brassica grazed
// once its days to grazing are up, each harvest option ending a cereal at its phase, and the
// second crop sown the day the first is done; the herd is on the crop exactly while it is
// grazed, and the farm's books close through every sowing, grazing and harvest.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "FarmBooksWatch.hpp"
#include "WholeFarmKit.hpp"
#include "climate/SiloFile.hpp"

namespace veldra {
namespace {

constexpr int kCropPdk = 2;
constexpr int kWinterWheat = 1;
constexpr int kRape = 7;

// The crop paddock at the end of one day.
struct Day {
  TDateTime date = 0.0;
  std::array<int, 3> phase{};  // of crops 1 and 2 (slots 7, 8)
  std::array<bool, 3> sown{};  // the crop's slot is in use
  std::array<bool, 3> grazing{};
  std::array<int, 3> daysSown{};
  bool cropPdk = false;
  bool herdOn = false;  // the herd grazed the crop paddock
  float W = 0.0f;
  TPlantCropYieldVars yield;
};

class RotationCrop : public ::testing::Test {
 protected:
  std::unique_ptr<TEvsim> sim = std::make_unique<TEvsim>(kModelMilvane);
  const TDateTime first = EncodeDate(1985, 1, 1), last = EncodeDate(1990, 12, 31);
  testing::FarmBooksWatch books;

  void SetUp() override {
    ASSERT_NE(ReadSILOFile(sim->Climate(), testing::kDalbySilo), kSiloFailed);
    sim->SetDates({first, last});
    testing::SetPaddocks(*sim, 3, 1.0f, {testing::kKikuyu});
    testing::SoilOptions(*sim, true, true, false);
    sim->SetManOption(2);
    sim->SetNoAnimals_init(3, 1, 3);
    sim->SetCropGrazePdk(kCropPdk);
    sim->SetMP_HoldingPdk(1);
  }

  // Crop c (1 or 2) of the catalogue type, sown on its date.
  void Crop(int c, int type, const std::function<void(TCropGrazeParams&)>& change) {
    const TEvPlant crop(type, 1);
    sim->Paddock(kCropPdk).Plant(kFirstCropSlot + c).Assign(&crop);
    TCropGrazeParams p = sim->CropGrazeParams(c);
    p.ImplementGrazeCrop = true;
    change(p);
    sim->SetCropGrazeParams(c, p);
  }

  std::vector<Day> Run() {
    std::vector<Day> days;
    sim->SetToday(first);
    sim->Init();
    for (TDateTime d = first; d <= last; d += 1.0) {
      sim->SetToday(d);
      sim->RunOneDay();
      books.AfterDay(*sim);
      const TEvPaddock& p = sim->Paddock(kCropPdk);
      Day day;
      day.date = d;
      for (int c : {1, 2}) {
        day.phase[c] = p.Plant(kFirstCropSlot + c).Phase();
        day.sown[c] = p.GetImplement_ps(kFirstCropSlot + c);
        day.grazing[c] = sim->crop_grazing(c);
        day.daysSown[c] = sim->crop_days_since_sowing(c);
      }
      day.cropPdk = p.CropPdk();
      day.herdOn = sim->MP_CurrentGrazePdk() == kCropPdk && p.AnIntake_pas() > 0.0f;
      day.W = p.Vars().Wtot[0][elC];
      day.yield = p.CropYield();
      days.push_back(day);
    }
    return days;
  }
};

std::string When(TDateTime d) {
  const TDecodedDate x = DecodeDate(d);
  return std::to_string(x.day) + "/" + std::to_string(x.month) + "/" + std::to_string(x.year);
}

// The seasons of crop 1: its sowing days and the days it was done (its slot given up).
struct Season {
  size_t sown = 0, done = 0;
};
std::vector<Season> Seasons(const std::vector<Day>& days, int c = 1) {
  std::vector<Season> seasons;
  for (size_t k = 1; k < days.size(); ++k) {
    const bool sown =
        days[k].sown[c] && (!days[k - 1].sown[c] || days[k].daysSown[c] < days[k - 1].daysSown[c]);
    if (sown) seasons.push_back({k, 0});
    if (!seasons.empty() && days[k - 1].sown[c] && !days[k].sown[c]) seasons.back().done = k;
  }
  return seasons;
}

// A crop's phase moves in the morning (the day's start), so the rules see the phase the day
// ends with; the pasture they see is what the day before ended with.
TEST_F(RotationCrop, ACerealIsGrazedAtStemElongationAndIsThenDone) {
  Crop(1, kWinterWheat, [](TCropGrazeParams& p) {
    p.Include_graze = false;
    p.Harvest_option = 0;
    p.Wcrop_moveon = 0.03f;
    p.Wcrop_res = 0.015f;
  });
  const float moveon = sim->CropGrazeParams(1).Wcrop_moveon;
  const std::vector<Day> days = Run();
  const std::vector<Season> seasons = Seasons(days);
  ASSERT_EQ(seasons.size(), 6u);
  int grazedDays = 0;
  for (const Season& s : seasons) {
    EXPECT_EQ(DecodeDate(days[s.sown].date).month, 3) << When(days[s.sown].date);
    EXPECT_EQ(DecodeDate(days[s.sown].date).day, 15) << When(days[s.sown].date);
    ASSERT_GT(s.done, s.sown) << When(days[s.sown].date) << ": the season ends";
    for (size_t k = s.sown; k < s.done; ++k) {
      const Day& before = days[k - 1];
      const Day& d = days[k];
      ASSERT_TRUE(d.cropPdk) << When(d.date);
      // Before stem elongation the herd stays off; from it the crop is grazed while it holds
      // more than the move-on mass.
      const bool grazed = d.phase[1] >= 3 && before.W > moveon;
      ASSERT_EQ(d.grazing[1], grazed && k > s.sown) << When(d.date);
      ASSERT_EQ(d.herdOn, d.grazing[1]) << When(d.date);
      grazedDays += d.herdOn ? 1 : 0;
    }
    // Done the first morning at stem elongation at or below the move-on mass (grazed down, or
    // short already): harvested to the ground, the pasture back, the herd gone.
    const Day& done = days[s.done];
    EXPECT_LE(days[s.done - 1].W, moveon) << When(done.date);
    EXPECT_FALSE(done.cropPdk) << When(done.date);
    EXPECT_FALSE(done.herdOn) << When(done.date);
    EXPECT_GT(done.yield.Wplant[elC], 0.0f) << When(done.date);
  }
  EXPECT_GT(grazedDays, 6);
  EXPECT_TRUE(books.Closed());
}

// A brassica still short of its residual when its days are up is done at once.
TEST_F(RotationCrop, ABrassicaIsGrazedOnceItsDaysAreUpUntilItsResidual) {
  Crop(1, kRape, [](TCropGrazeParams& p) {
    p.days2graze = 70;
    p.Wcrop_res_brassica = 0.02f;
    p.Harvest_option = 1;
  });
  const std::vector<Day> days = Run();
  const std::vector<Season> seasons = Seasons(days);
  ASSERT_GE(seasons.size(), 5u);
  int grazedSeasons = 0;
  for (const Season& s : seasons) {
    if (s.done == 0) continue;
    bool grazed = false;
    for (size_t k = s.sown + 1; k < s.done; ++k) {
      const Day& d = days[k];
      ASSERT_EQ(d.grazing[1], d.daysSown[1] >= 70) << When(d.date) << ": grazed from day 70 after sowing";
      ASSERT_EQ(d.herdOn, d.grazing[1]) << When(d.date);
      if (d.grazing[1]) {
        ASSERT_GT(days[k - 1].W, 0.02f) << When(d.date);
      }
      grazed = grazed || d.grazing[1];
    }
    EXPECT_GE(days[s.done - 1].daysSown[1], 69) << When(days[s.done].date);
    EXPECT_LE(days[s.done - 1].W, 0.02f) << When(days[s.done].date) << ": at the residual";
    EXPECT_FALSE(days[s.done].herdOn);
    grazedSeasons += grazed ? 1 : 0;
  }
  EXPECT_GE(grazedSeasons, 3);
  EXPECT_TRUE(books.Closed());
}

// Each harvest option ends a cereal that is not grazed on the morning it has reached its phase
// (booting 4, soft dough 6, maturity 7; the crop ended the day before one phase short), the last
// with a grain yield. The second crop goes in that day.
TEST_F(RotationCrop, EachHarvestOptionEndsTheCerealAtItsPhaseAndTheSecondCropFollows) {
  const int phases[] = {0, 4, 6, 7};
  for (int option : {1, 2, 3}) {
    SCOPED_TRACE(option);
    sim = std::make_unique<TEvsim>(kModelMilvane);
    books = testing::FarmBooksWatch{};
    SetUp();
    Crop(1, kWinterWheat, [&](TCropGrazeParams& p) {
      p.Include_graze = false;
      p.Harvest_option = option;
    });
    Crop(2, kRape, [](TCropGrazeParams& p) { p.days2graze = 1000; });
    const std::vector<Day> days = Run();
    const std::vector<Season> seasons = Seasons(days);
    ASSERT_EQ(seasons.size(), 6u);
    for (const Season& s : seasons) {
      ASSERT_GT(s.done, 0u);
      for (size_t k = s.sown; k < s.done; ++k) ASSERT_FALSE(days[k].herdOn) << When(days[k].date);
      const Day& done = days[s.done];
      EXPECT_EQ(days[s.done - 1].phase[1], phases[option] - 1) << When(done.date);
      EXPECT_EQ(done.phase[1], 0) << When(done.date) << ": harvested";
      if (option == 1) {
        EXPECT_EQ(done.yield.Wgrain[elC], 0.0f) << When(done.date) << ": no grain at booting";
      }
      if (option == 3) {
        EXPECT_GT(done.yield.HI, 0.0f) << When(done.date);
      }
      EXPECT_TRUE(done.sown[2]) << When(done.date) << ": the second crop is sown";
      EXPECT_EQ(done.daysSown[2], 0) << When(done.date);
      EXPECT_TRUE(done.cropPdk) << When(done.date);
    }
    EXPECT_TRUE(books.Closed());
  }
}

}  // namespace
}  // namespace veldra
