/*
 * Checks that the daily climate CSV writer prints numbers in the classic form even while the
 * global locale writes a decimal comma and groups thousands with dots. It fills two days of
 * climate, writes them under that locale, restores the old locale and then compares the start of
 * each written line.
 */
#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <sstream>
#include <string>

#include "cli/DailyCsv.hpp"
#include "model/EvDates.hpp"

namespace veldra {
namespace {

// A locale that writes numbers with a decimal comma and groups thousands, as some users' do.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(DailyCsv, NumbersUseAPointAndNineDigitsWhateverTheLocale) {
  auto c = std::make_unique<TClimate>();
  TClimateDates dates;
  dates.dt_start = EncodeDate(2001, 12, 31);
  dates.dt_end = EncodeDate(2002, 1, 1);
  c->SetDates(dates);
  for (TDateTime d = dates.dt_start; d <= dates.dt_end; d += 1.0) {
    c->SetToday(d);
    c->SetTmx(21.25f);
    c->SetTmn(-3.5f);
    c->SetRain(1.0f / 3.0f);
    c->SetRS(12345678.0f);
    c->SetVP(987.5f);
  }
  c->Init();

  // The comma locale is made global just around the call and put back right after, so only
  // WriteDailyCsv runs under it and a failed assertion cannot leave it in place.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  std::ostringstream out;
  const bool written = cli::WriteDailyCsv(*c, out);
  std::locale::global(previous);
  ASSERT_TRUE(written);

  std::istringstream in(out.str());
  std::string header, first, second, extra;
  ASSERT_TRUE(std::getline(in, header));
  ASSERT_TRUE(std::getline(in, first));
  ASSERT_TRUE(std::getline(in, second));
  EXPECT_FALSE(std::getline(in, extra));
  // 0.333333343 is the float nearest 1/3 at nine significant digits; 8.875 is (21.25 + -3.5) / 2;
  // 12345678 must come out with no grouping dots.
  EXPECT_EQ(first.rfind("2001-12-31,0.333333343,12345678,-3.5,21.25,8.875,", 0), 0u) << first;
  EXPECT_EQ(second.rfind("2002-01-01,", 0), 0u) << second;
  EXPECT_NE(first.find(",987.5,"), std::string::npos) << first;
}

}  // namespace
}  // namespace veldra
