#pragma once
// The farm's carbon and nitrogen books checked day by day in whole-farm tests.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/EvDates.hpp"
#include "model/EvSim.hpp"

namespace veldra::testing {

// The farm's books seen day by day: the stock's side closes every day and every year, and every
// paddock's annual books close. Tolerances are the rounding of float stores: a millionth of what
// the animals hold plus a ten-thousandth of what passed through them, and 2e-6 kg/m2 a year for
// the paddocks (their books close to 2e-7). Closed() reports the first books that did not close.
class FarmBooksWatch {
 public:
  void AfterDay(const TEvsim& sim) {
    const TFarmBooks& books = sim.FarmBooks();
    const TDecodedDate d = DecodeDate(sim.Today());
    Check(books.Day(), "day", d);
    if (d.month != 12 || d.day != 31) return;
    ++years;
    Check(books.Year(), "year", d);
    const double m2 = FarmArea(sim) * 1e4;
    for (int e : {elC, elN})
      if (std::fabs(books.Year().Paddocks[e]) > 2e-6 * m2)
        Fail("paddocks' year", e, d, books.Year().Paddocks[e]);
  }
  ::testing::AssertionResult Closed() const {
    if (failures == 0) return ::testing::AssertionSuccess() << years << " years";
    return ::testing::AssertionFailure() << failures << " books did not close; the first: " << first;
  }
  int years = 0;

 private:
  static double FarmArea(const TEvsim& sim) {
    double area = 0.0;
    for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk)
      if (sim.ImplementPaddock(pdk)) area += sim.Paddock(pdk).Params().area;
    return area;
  }
  void Check(const TFarmBookEntries& b, const char* what, const TDecodedDate& d) {
    for (int e : {elC, elN}) {
      const double held = b.Livestock_start[e] + b.Livestock_end[e];
      const double through = b.PastureRemoved[e] + b.Supplements[e] + b.LivestockIn[e] + b.LivestockOut[e];
      if (std::fabs(b.Balance[e]) > 1e-6 * held + 1e-4 * through + 1e-9) Fail(what, e, d, b.Balance[e]);
    }
  }
  void Fail(const char* what, int e, const TDecodedDate& d, double balance) {
    if (failures++ > 0) return;
    first = std::string(what) + " books, element " + std::to_string(e) + ", " + std::to_string(d.day) + "/" +
            std::to_string(d.month) + "/" + std::to_string(d.year) + ": " + std::to_string(balance) + " kg";
  }
  int failures = 0;
  std::string first;
};

}  // namespace veldra::testing
