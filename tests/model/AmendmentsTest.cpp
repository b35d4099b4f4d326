/*
 * Checks the fertiliser, irrigation and nitrification-inhibitor strategies. Each strategy is set
 * up through Params and SetParams and given the day's state through SetEnv (plus SetRainDeficit
 * for irrigation). It is then placed on a day with SetToday and asked Apply or NI_active. App
 * reports the amounts chosen by the last Apply, and is zero when Apply declines. The tests cover
 * each trigger option, seasonal windows, the minimum spacing between applications, listed dates,
 * 29 February and how the inhibition fades.
 */
#include <gtest/gtest.h>

#include "model/EvDates.hpp"
#include "model/Fertilizer.hpp"
#include "model/Irrigation.hpp"
#include "model/NitrifInhib.hpp"

namespace veldra {
namespace {

TEST(Fertilizer, SoilNTriggerRespectsWindowAndSpacing) {
  TFertilizer f;
  TFertParams p = f.Params();
  p.Implement = true;
  // Option 1 triggers on the soil nitrogen test: a test of 5 triggers, one of 12 does not.
  p.FertOption = 1;
  f.SetParams(p);
  TFertEnv low;
  low.SoilNuTest[elN] = 5.0f;
  low.DaysSinceApp = 30;
  f.SetEnv(low);

  f.SetToday(EncodeDate(2001, 12, 15));  // outside 1 April - 30 November
  EXPECT_FALSE(f.Apply());
  f.SetToday(EncodeDate(2001, 6, 15));
  ASSERT_TRUE(f.Apply());
  // The soil-test trigger applies 0.003 as ammonium and nothing as nitrate.
  EXPECT_FLOAT_EQ(f.App()[csNH4], 0.003f);
  EXPECT_FLOAT_EQ(f.App()[csNO3], 0.0f);

  low.DaysSinceApp = 13;
  f.SetEnv(low);
  f.SetToday(EncodeDate(2001, 6, 28));
  EXPECT_FALSE(f.Apply()) << "at least 14 days between applications";
  // When Apply declines, App is cleared rather than keeping the previous amounts.
  EXPECT_FLOAT_EQ(f.App()[csNH4], 0.0f);

  TFertEnv high = low;
  high.DaysSinceApp = 40;
  high.SoilNuTest[elN] = 12.0f;
  f.SetEnv(high);
  EXPECT_FALSE(f.Apply());
}

TEST(Fertilizer, OtherTriggers) {
  TFertilizer f;
  TFertParams p = f.Params();
  p.Implement = true;
  p.FertOption = 3;
  // With ApplyDailyEquiv, each amount is multiplied by ReleaseDays: 0.001 × 21 = 0.021 of nitrate
  // and 0.002 × 21 = 0.042 of ammonium.
  p.ApplyDailyEquiv = true;
  p.Amount = {0.001f, 0.002f, 0.0f, 0.0f, 0.0f};
  f.SetParams(p);
  TFertEnv env;
  env.RotationReleaseGraze = true;
  env.ReleaseDays = 21;
  f.SetEnv(env);
  f.SetToday(EncodeDate(2001, 5, 2));
  ASSERT_TRUE(f.Apply());
  EXPECT_FLOAT_EQ(f.App()[csNO3], 0.021f);  // daily equivalent of the days since release
  EXPECT_FLOAT_EQ(f.App()[csNH4], 0.042f);

  p.FertOption = 6;
  p.FertParams_date.FertDate = {EncodeDate(2001, 8, 1), EncodeDate(2001, 9, 1)};
  p.FertParams_date.FertDateAmount = {TCSArrayS{0.004f, 0.0f, 0, 0, 0}, TCSArrayS{0.0f, 0.005f, 0, 0, 0}};
  p.FertParams_date.FertDateCount = 2;
  f.SetParams(p);
  f.SetToday(EncodeDate(2001, 8, 2));
  // 2 August is not a listed date, so nothing is applied.
  EXPECT_FALSE(f.Apply());
  f.SetToday(EncodeDate(2001, 9, 1));
  ASSERT_TRUE(f.Apply());
  // 1 September takes its own listed amount, the second array, which has 0.005 as ammonium.
  EXPECT_FLOAT_EQ(f.App()[csNH4], 0.005f);
  EXPECT_FLOAT_EQ(f.App()[csNO3], 0.0f);

  p.Implement = false;
  f.SetParams(p);
  // With Implement false, Apply declines whatever the trigger.
  EXPECT_FALSE(f.Apply());
}

// A count of listed dates beyond the list counts the dates there are, and a date listed
// without its own amount takes the strategy's.
TEST(Amendments, ListedDatesStayWithinTheListAndLackingAmountsTakeTheStrategys) {
  const TDateTime d1 = EncodeDate(2001, 8, 1), d2 = EncodeDate(2001, 9, 1);
  TFertilizer f;
  TFertParams fp = f.Params();
  fp.Implement = true;
  fp.FertOption = 6;
  fp.FertParams_date.FertDate = {d1, d2};
  fp.FertParams_date.FertDateAmount = {TCSArrayS{0.004f, 0.0f, 0, 0, 0}};
  fp.FertParams_date.FertDateCount = 5;
  f.SetParams(fp);
  // SetParams reduces the count to the number of dates actually listed.
  EXPECT_EQ(f.Params().FertParams_date.FertDateCount, 2);
  f.SetToday(d2);
  ASSERT_TRUE(f.Apply());
  // d2 has no listed amount of its own, so it takes the strategy's Amount.
  EXPECT_EQ(f.App(), fp.Amount);

  TIrrigation i;
  TIrrigParams ip = i.Params();
  ip.Implement = true;
  ip.IrrigOption = 5;
  ip.IrrigParams_date.IrrigDate = {d1, d2};
  ip.IrrigParams_date.IrrigDateCount = 3;
  i.SetParams(ip);
  EXPECT_EQ(i.Params().IrrigParams_date.IrrigDateCount, 2);
  i.SetToday(d1);
  ASSERT_TRUE(i.Apply());
  EXPECT_FLOAT_EQ(i.App(), static_cast<float>(ip.Amount));
}

TEST(Irrigation, TriggersByOption) {
  TIrrigation s;
  TIrrigParams p = s.Params();
  p.Implement = true;
  s.SetToday(EncodeDate(2001, 1, 10));  // inside 1 November - 30 April
  struct Case {
    int option;
    float deficit, paw, glf;
    int days;
    bool applies;
  };
  // Option 1 needs a deficit above 25 and at least 5 days since the last irrigation; option 2
  // triggers at PAW 0.7 but not 0.8; option 3 at GLF 0.5 but not 0.9; option 4 after 7 days but
  // not 6.
  const Case cases[] = {
      {1, 26.0f, 1.0f, 1.0f, 5, true},  {1, 25.0f, 1.0f, 1.0f, 5, false},
      {1, 30.0f, 1.0f, 1.0f, 4, false},  // too soon after the last irrigation
      {2, 0.0f, 0.7f, 1.0f, 9, true},   {2, 0.0f, 0.8f, 1.0f, 9, false},
      {3, 0.0f, 1.0f, 0.5f, 9, true},   {3, 0.0f, 1.0f, 0.9f, 9, false},
      {4, 0.0f, 1.0f, 1.0f, 7, true},   {4, 0.0f, 1.0f, 1.0f, 6, false},
  };
  for (const Case& c : cases) {
    p.IrrigOption = c.option;
    s.SetParams(p);
    s.SetRainDeficit(c.deficit);
    s.SetEnv({c.paw, c.glf, c.days});
    s.SetToday(EncodeDate(2001, 1, 10));
    EXPECT_EQ(s.Apply(), c.applies) << "option " << c.option;
    // A triggered irrigation applies 50.
    EXPECT_FLOAT_EQ(s.App(), c.applies ? 50.0f : 0.0f);
  }
  // Outside the season only the interval and date options apply.
  s.SetToday(EncodeDate(2001, 7, 10));
  p.IrrigOption = 1;
  s.SetParams(p);
  s.SetRainDeficit(100.0f);
  s.SetEnv({0.0f, 0.0f, 30});
  EXPECT_FALSE(s.Apply());
  p.IrrigOption = 4;
  s.SetParams(p);
  // The interval option still triggers in July, here with 30 days since the last irrigation.
  EXPECT_TRUE(s.Apply());
}

// A fertiliser or inhibitor date of 29 February comes on 28 February in a year without it,
// and on the 29th only in a leap year.
TEST(Amendments, A29FebruaryDateComesOn28FebruaryInACommonYear) {
  const TDateTime common = EncodeDate(2003, 2, 28), leap28 = EncodeDate(2004, 2, 28),
                  leap29 = EncodeDate(2004, 2, 29);
  TFertilizer f;
  TFertParams fp = f.Params();
  fp.Implement = true;
  fp.FertOption = 5;
  fp.App_dy = 29;
  fp.App_mn = 2;
  f.SetParams(fp);
  const struct {
    TDateTime day;
    bool on;
  } days[] = {{common - 1.0, false}, {common, true}, {leap28, false}, {leap29, true}};
  for (const auto& c : days) {
    // The trace key joins year and day, for example 200328.
    SCOPED_TRACE(DecodeDate(c.day).year * 100 + DecodeDate(c.day).day);
    f.SetToday(c.day);
    EXPECT_EQ(f.Apply(), c.on);
    // A fresh inhibitor is made for each case, so no state carries over from the previous day
    // checked.
    TNitrifInhib ni;
    TNitrInhibParams np = ni.Params();
    np.Implement = true;
    np.App_dy = 29;
    np.App_mn = 2;
    ni.SetParams(np);
    ni.SetToday(c.day);
    EXPECT_EQ(ni.NI_active(), c.on);
  }
}

TEST(NitrifInhib, InhibitionRisesBackToOneOverItsDuration) {
  TNitrifInhib ni;
  TNitrInhibParams p = ni.Params();
  p.Implement = true;
  ni.SetParams(p);
  ni.Init();
  ni.SetToday(EncodeDate(2001, 12, 31));
  EXPECT_FLOAT_EQ(ni.GetNI_inhib(), 1.0f);
  TDateTime d = EncodeDate(2002, 1, 1);
  ni.SetToday(d);
  // On the first day the inhibition is 0.2 + 0.8 × 1/3600 ≈ 0.20022.
  EXPECT_NEAR(ni.GetNI_inhib(), 0.2f + (1.0f / 3600.0f) * 0.8f, 1e-6);
  EXPECT_NEAR(ni.GetNI_inhib(), 0.2002f, 1e-4);
  // Steps forward one day at a time through day 59, while the inhibition is still active.
  for (int day = 2; day < 60; ++day) ni.SetToday(++d);
  EXPECT_TRUE(ni.NI_active());
  EXPECT_LT(ni.GetNI_inhib(), 1.0f);
  ni.SetToday(++d);  // the 60th day
  EXPECT_FLOAT_EQ(ni.GetNI_inhib(), 1.0f);
  EXPECT_FALSE(ni.NI_active());
  ni.SetToday(++d);
  // The day after the inhibition ends, the day count resets to 0.
  EXPECT_EQ(ni.NI_days(), 0);
  EXPECT_FLOAT_EQ(ni.GetNI_inhib(), 1.0f);

  // Not implemented: never inhibits.
  p.Implement = false;
  ni.SetParams(p);
  // Init runs again so the new parameters take effect before the next day.
  ni.Init();
  ni.SetToday(EncodeDate(2003, 1, 1));
  EXPECT_FLOAT_EQ(ni.GetNI_inhib(), 1.0f);
}

}  // namespace
}  // namespace veldra
