/*
 * Computes FAO-56 quantities in double precision. ReferenceET draws its saturation pressures and
 * their slope from SatVPhPa, and takes the extraterrestrial radiation that
 * ExtraterrestrialRadiation gives as a caller-supplied value.
 */
#include "climate/Fao56.hpp"

#include <algorithm>
#include <cmath>

namespace veldra {

namespace {
constexpr double kPi = 3.141592653589793;
}

double SatVPhPa(double T) { return 6.108 * std::exp(17.27 * T / (T + 237.3)); }

double ExtraterrestrialRadiation(double latRad, int doy) {
  const double angle = 2.0 * kPi * doy / 365.0;
  const double dr = 1.0 + 0.033 * std::cos(angle);
  const double delta = 0.409 * std::sin(angle - 1.39);
  // The clamp keeps acos defined beyond the polar circles: ws becomes 0 in polar night and pi in
  // polar day.
  const double ws = std::acos(std::clamp(-std::tan(latRad) * std::tan(delta), -1.0, 1.0));
  return 24.0 * 60.0 / kPi * 0.0820 * dr *
         (ws * std::sin(latRad) * std::sin(delta) + std::cos(latRad) * std::cos(delta) * std::sin(ws));
}

double ReferenceET(double tx, double tn, double rs, double vp, double ra, double elevation) {
  const double t = (tx + tn) / 2.0;
  // SatVPhPa is in hPa. Dividing the sum by 20 averages the two values and converts them to kPa at
  // once.
  const double es = (SatVPhPa(tx) + SatVPhPa(tn)) / 20.0;  // kPa
  const double ea = vp / 10.0;
  const double delta = 409.8 * SatVPhPa(t) / ((t + 237.3) * (t + 237.3));
  const double pressure = 101.3 * std::pow((293.0 - 0.0065 * elevation) / 293.0, 5.26);
  const double gamma = 0.000665 * pressure;
  const double rso = (0.75 + 2e-5 * elevation) * ra;
  // The ratio is capped at 1, and it is 0 when rso is 0 (no sun) so that nothing is divided by
  // zero.
  const double relative = rso > 0.0 ? std::min(rs / rso, 1.0) : 0.0;
  const double txK = tx + 273.16, tnK = tn + 273.16;
  const double rnl = 4.903e-9 * (txK * txK * txK * txK + tnK * tnK * tnK * tnK) / 2.0 *
                     (0.34 - 0.14 * std::sqrt(std::max(ea, 0.0))) * (1.35 * relative - 0.35);
  const double rn = 0.77 * rs - rnl;
  const double et0 = (0.408 * delta * rn + gamma * 900.0 / (t + 273.0) * kFao56Wind * (es - ea)) /
                     (delta + gamma * (1.0 + 0.34 * kFao56Wind));
  return std::max(et0, 0.0);
}

}  // namespace veldra
