#pragma once
// Response functions and physical helpers shared by the model components.
// Arithmetic is single precision, as the model's own.

#include <algorithm>
#include <cmath>

namespace veldra {

// The model's small-number threshold: an amount (kg/m2) or divisor at or below it counts as none.
inline constexpr float kTiny = 1e-10f;

// value / total, or 0 when the total is at most kTiny: a species' share of a paddock total,
// a component's share of a pool.
inline float Share(float value, float total) { return total > kTiny ? value / total : 0.0f; }

// Non-rectangular hyperbola of curvature theta between the initial slope alpha*I and the
// plateau Pm. Inline, so that a loop over light levels under one curve keeps its fixed terms
// out of the loop.
inline float NRHyperbola(float theta, float Pm, float alpha, float I) {
  const float L = alpha * I + Pm;
  if (theta > 0.0f) {
    // The smaller root written as 2*a*I*Pm / (L + sqrt(disc)): the usual (L - sqrt(disc))/(2*theta)
    // cancels catastrophically when theta is small.
    const float disc = std::max(L * L - 4.0f * theta * alpha * I * Pm, 0.0f);
    const float den = L + std::sqrt(disc);
    return den > 0.0f ? 2.0f * alpha * I * Pm / den : 0.0f;
  }
  if (L <= 0.0f) return 0.0f;
  return alpha * I * Pm / L;
}

// Temperature response equal to 1 at Tref, rising to its maximum at Topt and flat above it;
// 0 below Tmn.
float TempResponse(float q, float Topt, float Tref, float Tmn, float T);

// Beta-shaped response, 1 at Topt and 0 outside Tmn..Tmx.
float BetaTempResponse(float q, float Topt, float Tmx, float Tmn, float T);

// 0 at and below Tmn, 1 at and above Topt, a smooth rise between.
float RisingTempResponse(float q, float Topt, float Tmn, float T);

// (x/xopt)^a * exp(a*(1 - x/xopt)); 1 at x = xopt.
float PeakResponse(float a, float xopt, float x);

// Linear rise from 0 at min(a,b) to 1 at max(a,b); a step at a when the two are equal.
inline float LinearRamp(float a, float b, float x) {
  const float lo = std::min(a, b);
  const float hi = std::max(a, b);
  if (lo * 1.00001f > hi) return x >= lo ? 1.0f : 0.0f;
  if (hi - lo <= 0.0f) return x >= lo ? 1.0f : 0.0f;
  return std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
}

// Saturated vapour pressure (Pa) at T (deg C), and its slope (Pa/K).
float SatVapourPressure(float T);
float SatVapourPressureSlope(float T);

// Density of air (kg/m3) at T (deg C).
float AirDensity(float T);

// Sorts values[0..h] ascending in place and returns the p-th percentile (p = 1..100) by
// the nearest-rank rule values[round(h*(p-1)/99)], rounding halves to even.
double Percentile(double* values, int h, int p);

}  // namespace veldra
