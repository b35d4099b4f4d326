/*
 * Implements the shared temperature and peak response curves, the vapour pressure and air density
 * helpers, and an in-place percentile. The functions keep no shared state, and the response curves
 * return 0 rather than divide by a span that is zero or negative.
 */
#include "model/EvMath.hpp"

#include <algorithm>
#include <cmath>

namespace veldra {

float TempResponse(float q, float Topt, float Tref, float Tmn, float T) {
  if (T < Tmn || Tref <= Tmn) return 0.0f;
  // Capping T at Topt keeps the curve flat above the optimum; at T = Tref the numerator equals
  // den, giving 1.
  const float Tc = std::min(T, Topt);
  const float den = (Topt - Tmn) + q * (Topt - Tref);
  if (den <= 0.0f) return 0.0f;
  return std::pow((Tc - Tmn) / (Tref - Tmn), q) * ((Topt - Tmn) + q * (Topt - Tc)) / den;
}

float BetaTempResponse(float q, float Topt, float Tmx, float Tmn, float T) {
  if (T < Tmn || T > Tmx || Topt <= Tmn || Tmx <= Topt) return 0.0f;
  // Choosing this exponent puts the peak exactly at Topt, where the ratio is 1.
  const float o = q * (Tmx - Topt) / (Topt - Tmn);
  return std::pow(T - Tmn, q) * std::pow(Tmx - T, o) / (std::pow(Topt - Tmn, q) * std::pow(Tmx - Topt, o));
}

float RisingTempResponse(float q, float Topt, float Tmn, float T) {
  if (T <= Tmn) return 0.0f;
  if (T >= Topt) return 1.0f;
  const float x = (T - Tmn) / (Topt - Tmn);
  // With q = 2 and x = 0.5, this gives 0.25 * 1.5 = 0.375.
  return std::pow(x, q) * (1.0f + q * (1.0f - x));
}

float PeakResponse(float a, float xopt, float x) {
  if (xopt == 0.0f) return 0.0f;
  const float r = x / xopt;
  return std::pow(r, a) * std::exp(a * (1.0f - r));
}

float SatVapourPressure(float T) { return 611.0f * std::exp(17.5f * T / (T + 241.0f)); }

float SatVapourPressureSlope(float T) {
  const float d = T + 241.0f;
  return 2576892.5f / (d * d) * std::exp(17.5f * T / d);
}

float AirDensity(float T) { return 352.9f / (T + 273.3f); }

double Percentile(double* values, int h, int p) {
  if (h < 0) return 0.0;
  // Shell sort, gaps n/2, n/4, ..., 1.
  const int n = h + 1;
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = gap; i < n; ++i) {
      const double v = values[i];
      int j = i;
      for (; j >= gap && values[j - gap] > v; j -= gap) values[j] = values[j - gap];
      values[j] = v;
    }
  }
  // With 10 values (h = 9) and p = 50, 9*49/99 = 4.45 rounds to k = 4.
  const int k = static_cast<int>(std::nearbyint(static_cast<double>(h) * (p - 1) / 99.0));
  // The clamp keeps p outside 1..100 within the array.
  return values[std::clamp(k, 0, h)];
}

}  // namespace veldra
