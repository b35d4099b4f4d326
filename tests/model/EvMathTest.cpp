/*
 * Pins the shared math helpers at known anchors. These are the non-rectangular light hyperbola,
 * several temperature response shapes, a clamped linear ramp, saturated vapour pressure with its
 * slope, air density, and a nearest-rank percentile that sorts its input in place. Each expected
 * value is worked out by hand from the arguments, so a change in argument order or formula shows
 * up as a mismatch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/EvMath.hpp"

namespace veldra {
namespace {

TEST(ResponseFunctions, HyperbolaLimits) {
  // theta = 0 is the rectangular hyperbola; theta -> 1 approaches the Blackman minimum.
  EXPECT_FLOAT_EQ(NRHyperbola(0.0f, 10.0f, 0.05f, 200.0f), 0.05f * 200.0f * 10.0f / 20.0f);
  // The arguments are curvature, plateau, initial slope and light. With a curvature near 1 the
  // result nears the smaller of slope × light and plateau: 0.05 × 100 = 5 here, and the plateau of
  // 10 at a light of 1000.
  EXPECT_NEAR(NRHyperbola(0.999f, 10.0f, 0.05f, 100.0f), 5.0f, 0.1f);
  EXPECT_NEAR(NRHyperbola(0.999f, 10.0f, 0.05f, 1000.0f), 10.0f, 0.01f);
  EXPECT_FLOAT_EQ(NRHyperbola(0.0f, 0.0f, 0.05f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(NRHyperbola(0.8f, 10.0f, 0.05f, 0.0f), 0.0f);
  // A curvature just above zero gives the rectangular hyperbola, not cancellation noise.
  EXPECT_NEAR(NRHyperbola(1e-7f, 1.5f, 3.0f / 380.0f, 380.0f), 1.0f, 1e-5f);
  // Rising with light and bounded by the plateau.
  float last = 0.0f;
  for (float I = 10.0f; I <= 2000.0f; I += 10.0f) {
    const float P = NRHyperbola(0.7f, 10.0f, 0.05f, I);
    EXPECT_GT(P, last);
    EXPECT_LE(P, 10.0f);
    last = P;
  }
}

TEST(ResponseFunctions, TemperatureResponsesHitTheirAnchors) {
  // With these arguments the response is 1 at the reference of 20 and 0 below the minimum of 0. It
  // stays constant at and above the optimum of 25.
  EXPECT_FLOAT_EQ(TempResponse(2.0f, 25.0f, 20.0f, 0.0f, 20.0f), 1.0f);
  EXPECT_FLOAT_EQ(TempResponse(2.0f, 25.0f, 20.0f, 0.0f, -1.0f), 0.0f);
  const float atOpt = TempResponse(2.0f, 25.0f, 20.0f, 0.0f, 25.0f);
  EXPECT_GT(atOpt, 1.0f);
  EXPECT_FLOAT_EQ(TempResponse(2.0f, 25.0f, 20.0f, 0.0f, 35.0f), atOpt);  // flat above Topt
  EXPECT_LT(TempResponse(2.0f, 25.0f, 20.0f, 0.0f, 24.0f), atOpt);

  // Here 25 is the optimum, where the value is 1; outside 5 to 40 the value is 0.
  EXPECT_FLOAT_EQ(BetaTempResponse(2.0f, 25.0f, 40.0f, 5.0f, 25.0f), 1.0f);
  EXPECT_FLOAT_EQ(BetaTempResponse(2.0f, 25.0f, 40.0f, 5.0f, 4.0f), 0.0f);
  EXPECT_FLOAT_EQ(BetaTempResponse(2.0f, 25.0f, 40.0f, 5.0f, 41.0f), 0.0f);
  EXPECT_LT(BetaTempResponse(2.0f, 25.0f, 40.0f, 5.0f, 30.0f), 1.0f);

  EXPECT_FLOAT_EQ(RisingTempResponse(2.0f, 20.0f, 0.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(RisingTempResponse(2.0f, 20.0f, 0.0f, 20.0f), 1.0f);
  // Halfway from 0 to 20 the result is 0.25 × 2 = 0.5.
  EXPECT_FLOAT_EQ(RisingTempResponse(2.0f, 20.0f, 0.0f, 10.0f), 0.25f * 2.0f);

  EXPECT_FLOAT_EQ(PeakResponse(3.0f, 0.5f, 0.5f), 1.0f);
  EXPECT_LT(PeakResponse(3.0f, 0.5f, 0.25f), 1.0f);
  EXPECT_LT(PeakResponse(3.0f, 0.5f, 1.0f), 1.0f);
}

TEST(ResponseFunctions, LinearRamp) {
  EXPECT_FLOAT_EQ(LinearRamp(2.0f, 4.0f, 3.0f), 0.5f);
  // The result is the fraction of the way from the lower to the upper bound, clamped to 0 and 1.
  EXPECT_FLOAT_EQ(LinearRamp(4.0f, 2.0f, 3.0f), 0.5f);  // bounds in either order
  EXPECT_FLOAT_EQ(LinearRamp(2.0f, 4.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(LinearRamp(2.0f, 4.0f, 9.0f), 1.0f);
  EXPECT_FLOAT_EQ(LinearRamp(2.0f, 2.0f, 2.0f), 1.0f);  // a step when the bounds meet
  EXPECT_FLOAT_EQ(LinearRamp(2.0f, 2.0f, 1.9f), 0.0f);
}

TEST(PhysicalHelpers, VapourPressureAndAirDensity) {
  EXPECT_FLOAT_EQ(SatVapourPressure(0.0f), 611.0f);
  EXPECT_NEAR(SatVapourPressure(20.0f), 2339.0f, 5.0f);
  // The slope is the derivative of the saturated vapour pressure.
  for (float T : {-5.0f, 10.0f, 25.0f, 40.0f}) {
    // A central difference over ±0.01 C, compared within 0.2%.
    const float numeric = (SatVapourPressure(T + 0.01f) - SatVapourPressure(T - 0.01f)) / 0.02f;
    EXPECT_NEAR(SatVapourPressureSlope(T), numeric, numeric * 2e-3f) << T;
  }
  EXPECT_NEAR(AirDensity(20.0f), 1.204f, 0.002f);
}

TEST(Percentile, SortsInPlaceAndPicksTheNearestRank) {
  // The second argument is the last index, not the count. The rank is near h × (p - 1) / 99, so p
  // = 100 picks the largest value and p = 1 the smallest.
  std::vector<double> v{5, 1, 4, 2, 3, 9, 8, 7, 6, 10};
  EXPECT_EQ(Percentile(v.data(), 9, 100), 10.0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(v[i], i + 1.0);  // left sorted
  EXPECT_EQ(Percentile(v.data(), 9, 1), 1.0);
  EXPECT_EQ(Percentile(v.data(), 9, 50), 5.0);  // 9*49/99 = 4.45 -> index 4
  // 16 values, p = 50: 15*49/99 = 7.42 -> index 7; p = 95: 15*94/99 = 14.24 -> 14.
  std::vector<double> w;
  for (int i = 16; i >= 1; --i) w.push_back(i);
  EXPECT_EQ(Percentile(w.data(), 15, 50), 8.0);
  EXPECT_EQ(Percentile(w.data(), 15, 95), 15.0);
  // h = 66, p = 50: 66*49/99 = 32.67 -> index 33.
  std::vector<double> u(67);
  for (int i = 0; i < 67; ++i) u[i] = 66 - i;
  EXPECT_EQ(Percentile(u.data(), 66, 50), 33.0);
}

TEST(Percentile, SingleValueIsEveryPercentile) {
  for (int p : {1, 5, 10, 25, 50, 75, 90, 95, 100}) {
    double one[] = {42.5};
    // With h = 0, every percentile maps to index 0.
    EXPECT_EQ(Percentile(one, 0, p), 42.5);
  }
}

}  // namespace
}  // namespace veldra
