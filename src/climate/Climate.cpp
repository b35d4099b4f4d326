#include "climate/Climate.hpp"

#include <algorithm>
#include <cmath>

#include "model/EvDates.hpp"
#include "model/EvMath.hpp"
#include "model/EvRandom.hpp"

namespace veldra {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kStefanBoltzmann = 5.67e-8f;
constexpr float kCp = 1010.0f;                           // J/kg/K
constexpr float kLambda = 2.45e6f;                       // J/kg
constexpr float kPhotonsPerJoule = 2.0642201834862384f;  // 225/109

// The ten statistics of n values: mean, minimum, the 5th..95th percentiles, maximum.
void FillStats(double* values, int n, TClimateSummary::Stats& stats, bool round) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += values[i];
  stats[1] = static_cast<float>(sum / n);
  const int pc[] = {5, 10, 25, 50, 75, 90, 95};
  for (int k = 0; k < 7; ++k) stats[3 + k] = static_cast<float>(Percentile(values, n - 1, pc[k]));
  stats[2] = static_cast<float>(values[0]);  // Percentile left them sorted
  stats[10] = static_cast<float>(values[n - 1]);
  if (round)
    for (int k = 1; k <= 10; ++k) stats[k] = std::nearbyint(stats[k]);
}

}  // namespace

TClimate::TClimate() : FD(std::make_unique<TSeries>()), FSummary(std::make_unique<TClimateSummary>()) {
  SetParams(TClimateParams{});
}

void TClimate::SetParams(const TClimateParams& value) {
  FParams = value;
  FPatm = (1.0f - FParams.Patm_sf * FParams.elevation) * 101325.0f;
  CalcDoyTables();
}

// Day length, noon solar elevation and clear-sky radiation by day of the year. Beyond the
// polar circles the sunrise hour angle is clamped: 0 s of daylight in polar night, 86,400 s
// in polar day, so no day-of-year value is undefined.
void TClimate::CalcDoyTables() {
  // 90 degrees in single precision lands just beyond pi/2, where tan changes sign and would
  // swap polar day and night at the poles; the largest float below pi/2 keeps the pole's sign.
  constexpr float kMaxPhi = 1.5707962f;
  const float phi = std::clamp(std::clamp(FParams.lat, -90.0f, 90.0f) * kPi / 180.0f, -kMaxPhi, kMaxPhi);
  for (int d = 1; d <= 366; ++d) {
    const float delta = static_cast<float>(0.4084070449666731 * std::sin(0.01721420632103996 * (d - 81)));
    const float x = std::clamp(-std::tan(delta) * std::tan(phi), -1.0f, 1.0f);
    float ws;
    if (x == 0.0f) {
      ws = 1.5707964f;
    } else {
      // arccos x: the arctangent lies in the wrong half for x < 0. Testing x rather than the
      // arctangent keeps x = -1 (polar day), whose arctangent is -0, at pi.
      ws = std::atan(std::sqrt(1.0f - x * x) / x);
      if (x < 0.0f) ws += kPi;
    }
    FDayLength[d] = static_cast<int>(std::nearbyint(86400.0f * ws / kPi));
    FSinSolarElevation[d] = std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta);
    const float sinEl = std::max(FSinSolarElevation[d], 0.0f);
    FIpNoon[d] = FParams.tau * 1367.0f * sinEl;
    FIpMean[d] = 0.6366197723675814f * FIpNoon[d];
    FRSclear[d] = static_cast<float>(FDayLength[d]) * 870.2592f * sinEl * FParams.tau;
  }
  FDayLength[366] = FDayLength[1];
  FIpNoon[366] = FIpNoon[1];
  FIpMean[366] = FIpMean[1];
  FRSclear[366] = FRSclear[1];
}

void TClimate::SetDates(const TClimateDates& value) {
  FDates = value;
  const TDecodedDate s = DecodeDate(FDates.dt_start);
  const TDecodedDate e = DecodeDate(FDates.dt_end);
  FDates.yr_start = static_cast<uint16_t>(s.month == 1 && s.day == 1 ? s.year : s.year + 1);
  FDates.yr_end = static_cast<uint16_t>(e.month == 12 && e.day == 31 ? e.year : e.year - 1);
}

void TClimate::SetToday(TDateTime value) {
  FToday = value;
  Fdoy = DayNoInYear(value);
  const double count = std::floor(value) - std::floor(FDates.dt_start) + 1.0;
  // Index 0 is a spare all-zero day: a date outside the record never reads past the arrays.
  FCount = count >= 1.0 && count <= kClimateMaxDays ? static_cast<int>(count) : 0;
}

int TClimate::NoDays() const {
  const double n = std::floor(FDates.dt_end) - std::floor(FDates.dt_start) + 1.0;
  if (n < 1.0) return 0;
  return n > kClimateMaxDays ? kClimateMaxDays : static_cast<int>(n);
}

void TClimate::Init() {
  const int n = NoDays();
  if (n == 0) return;
  const TClimateParams& p = FParams;
  TSeries& s = *FD;
  SetRandSeed(1);
  const float gamma = kCp * FPatm / 1523900.0f;
  for (int i = 1; i <= n; ++i) {
    const TDateTime date = std::floor(FDates.dt_start) + i - 1;
    const TDecodedDate dd = DecodeDate(date);
    const int d = DayNoInYear(date);

    // Rain falls evenly over h hours from a start hour drawn from the shared generator.
    const int h = std::clamp(p.RainHoursFixed ? p.RainHours[0] : p.RainHours[dd.month], 1, 24);
    const int start = RandomInt(1, 25 - h);
    SubDay& sub = s.RainSubDay[i];
    sub.fill(0.0f);
    for (int k = start; k < start + h; ++k) sub[k] = s.Rain[i] / static_cast<float>(h);

    // Light: direct flux only while the sun shines, diffuse over the whole day length.
    const int DL = FDayLength[d];
    const float P = DL > 0 ? kPhotonsPerJoule * FRSclear[d] / static_cast<float>(DL) : 0.0f;
    const float f = FRSclear[d] > 0.0f ? std::min(s.RS[i] / FRSclear[d], 1.0f) : 0.0f;
    const float sinEl = FSinSolarElevation[d];
    s.JsPPF[i] = p.Js_frac_clear * sinEl * P;
    s.JdPPF[i] = (1.0f - p.Js_frac_clear * sinEl) * P * f;
    s.SunSecs[i] = static_cast<int>(std::nearbyint(static_cast<float>(DL) * f));

    s.Tmean[i] = (s.Tmn[i] + s.Tmx[i]) / 2.0f;
    s.Tday[i] = (s.Tmean[i] + s.Tmx[i]) / 2.0f;
    s.Tnight[i] = (s.Tmn[i] + s.Tmean[i]) / 2.0f;
    if (p.WS_const) s.WS[i] = p.WS_const_value;
    if (p.CO2_const) s.CO2[i] = p.CO2_const_value;

    const float Tday = s.Tday[i];
    const float VP = s.VP[i];
    const float eDay = SatVapourPressure(Tday);
    s.dvp_day[i] = std::max(eDay - VP, 0.0f);
    s.RHmn[i] = std::min(VP / eDay, 1.0f);
    const float eNight = SatVapourPressure(s.Tnight[i]);
    s.dvp_night[i] = std::max(eNight - VP, 0.0f);
    s.RHmx[i] = std::min(VP / eNight, 1.0f);

    // Net radiation over the day (J/m2) and the Penman-Monteith family of estimates.
    const float TK = Tday + 273.15f;
    const float Rn = 0.77f * s.RS[i] - static_cast<float>(DL) * kStefanBoltzmann * TK * TK * TK * TK *
                                           (0.34f - 0.14f * std::sqrt(std::max(VP, 0.0f) / 1000.0f)) *
                                           (1.35f * f - 0.35f);
    const float Delta = SatVapourPressureSlope(Tday);
    const float ga = p.ga_0 + (p.ga_ref - p.ga_0) * s.WS[i] / 2.0f;
    const float rho = AirDensity(Tday);
    const float D = s.dvp_day[i];
    const float energy = Delta * Rn + rho * kCp * static_cast<float>(DL) * ga * D;
    s.EvapDay[i] = std::max(energy / ((Delta + gamma) * kLambda), 0.0f);
    auto transp = [&](float gc) {
      if (gc <= 0.0f) return 0.0f;
      return std::max(energy * ga * gc / ((ga * gc * Delta + (ga + gc) * ga * gamma) * kLambda), 0.0f);
    };
    s.TranspC3[i] = transp(p.gcC3);
    s.TranspC4[i] = transp(p.gcC4);
    s.FAO56[i] = (0.408e-6f * Delta * Rn +
                  (0.9f * gamma / (Tday + 273.0f)) * 3.0f * D * (static_cast<float>(DL) / 86400.0f)) /
                 (2.02f * gamma + Delta);
    s.EvapNight[i] = 0.0f;
  }
  FClimateSet = true;
}

void TClimate::CalcSummary() {
  TClimateSummary& sm = *FSummary;
  sm = TClimateSummary{};
  SetDates(FDates);
  const int y0 = FDates.yr_start;
  const int y1 = FDates.yr_end;
  if (y1 - y0 < 9 || y0 < kSummaryFirstYear || y1 > kSummaryLastYear) return;
  const double first = EncodeDate(y0, 1, 1) - std::floor(FDates.dt_start) + 1.0;
  const double last = EncodeDate(y1, 12, 31) - std::floor(FDates.dt_start) + 1.0;
  if (first < 1.0 || last > NoDays()) return;

  const TSeries& s = *FD;
  const int Y = y1 - y0 + 1;
  const float fY = static_cast<float>(Y);
  int i = static_cast<int>(first);
  for (int year = y0; year <= y1; ++year) {
    const int iy = year - kSummaryFirstYear;
    const bool firstYear = year == y0;
    int n = 0;
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= MonthDays(year, month); ++day, ++i) {
        sm.yrRain[iy] += s.Rain[i];
        sm.mnthRain[iy][month] += s.Rain[i];
        sm.mnthFAO56[iy][month] += s.FAO56[i];
        sm.mnthTsum[iy][month] += s.Tmean[i];
        if (++n > 365) continue;  // the 366th day of a leap year is left out of the climatology
        sm.mnTmn[n] = firstYear ? s.Tmn[i] : std::min(sm.mnTmn[n], s.Tmn[i]);
        sm.avRSmn[n] = firstYear ? s.RS[i] : std::min(sm.avRSmn[n], s.RS[i]);
        sm.mxTmx[n] = std::max(sm.mxTmx[n], s.Tmx[i]);
        sm.avRSmx[n] = std::max(sm.avRSmx[n], s.RS[i]);
        sm.avTmn[n] += s.Tmn[i] / fY;
        sm.avTmx[n] += s.Tmx[i] / fY;
        sm.avTmean[n] += s.Tmean[i];
        sm.avRSmean[n] += s.RS[i];
        sm.avFAO56[n] += s.FAO56[i];
        sm.avTranspC3[n] += s.TranspC3[i];
        sm.avTranspC4[n] += s.TranspC4[i];
      }
    }
  }
  for (int n = 1; n <= 365; ++n) {
    sm.avTmean[n] /= fY;
    sm.avRSmean[n] /= fY;
    sm.avFAO56[n] /= fY;
    sm.avTranspC3[n] /= fY;
    sm.avTranspC4[n] /= fY;
  }

  std::array<double, kSummaryYears> values{};
  for (int k = 0; k < Y; ++k) values[k] = sm.yrRain[y0 - kSummaryFirstYear + k];
  FillStats(values.data(), Y, sm.yrRainStats, true);
  for (int month = 1; month <= 12; ++month) {
    double fao = 0.0, tsum = 0.0;
    for (int k = 0; k < Y; ++k) {
      const int iy = y0 - kSummaryFirstYear + k;
      values[k] = sm.mnthRain[iy][month];
      fao += sm.mnthFAO56[iy][month];
      tsum += sm.mnthTsum[iy][month];
    }
    FillStats(values.data(), Y, sm.pcRain[month], false);
    sm.mn_avFAO56[month] = static_cast<float>(fao / Y);
    sm.mn_avTsum[month] = static_cast<float>(tsum / Y);
  }
  sm.GoodSummary = true;
}

}  // namespace veldra
