#pragma once
// The FAO-56 formulas (Allen et al. 1998) that the columns of a SILO-layout file are computed
// with: saturation vapour pressure, extraterrestrial radiation and the Penman-Monteith reference
// evapotranspiration. In double precision, for writing files; the model has its own.

namespace veldra {

// Wind speed at 2 m assumed by the reference evapotranspiration column, m/s.
inline constexpr double kFao56Wind = 2.0;

// Saturation vapour pressure at temperature T (oC), hPa (eq. 11).
double SatVPhPa(double T);

// Extraterrestrial radiation at latitude latRad (radians) on day of the year doy, MJ/m2/day
// (eqs. 21-25).
double ExtraterrestrialRadiation(double latRad, int doy);

// Reference evapotranspiration, mm/day (eq. 6), from the day's maximum and minimum temperature
// (oC), radiation rs and extraterrestrial radiation ra (MJ/m2), vapour pressure vp (hPa) and the
// site's elevation (m), with u2 = kFao56Wind; never negative.
double ReferenceET(double tx, double tn, double rs, double vp, double ra, double elevation);

}  // namespace veldra
