#pragma once
// The daily climate record of one site: the weather of every day a simulation may cover, the
// site parameters, every daily quantity the model derives from the weather, and the climate
// summary. Everything the daily step needs is derived once per load, so the model's day only
// indexes arrays.

#include <array>
#include <memory>

#include "model/EvTypes.hpp"

namespace veldra {

inline constexpr int kClimateMaxDays = 54900;
inline constexpr int kSummaryFirstYear = 1901;
inline constexpr int kSummaryLastYear = 2100;
inline constexpr int kSummaryYears = kSummaryLastYear - kSummaryFirstYear + 1;

struct TClimateParams {
  float lat = -37.0f;
  float tau = 0.73f;
  float elevation = 0.0f;
  float Patm_sf = 0.0001f;
  std::array<int, 13> RainHours{6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};  // [0] fixed, [1..12] by month
  bool RainHoursFixed = true;
  float Js_frac_clear = 0.7f;
  float h_LAIh = 1.0f;
  float h_mx = 0.5f;
  float ga_0 = 0.002f;
  float ga_ref = 0.01f;
  float JS_ref = 400.0f;
  float KJ = 100.0f;
  float RH_ref = 0.75f;
  float RH_ymn = 0.6f;
  float C_ymn = 0.2f;
  float Cmin = 300.0f;
  bool WS_const = true;
  bool CO2_const = true;
  float WS_const_value = 2.0f;
  float CO2_const_value = 380.0f;
  float gcC3 = 0.015f;
  float gcC4 = 0.01f;

  bool operator==(const TClimateParams&) const = default;
};

struct TClimateDates {
  TDateTime dt_start = 0.0;
  TDateTime dt_end = 0.0;
  uint16_t yr_start = 0;  // first complete calendar year
  uint16_t yr_end = 0;    // last complete calendar year
};

// Monthly and annual statistics and the daily climatology of the complete years.
// Year-indexed tables run over 1901..2100 (index 0 = 1901); months 1..12; days of the year 1..365.
struct TClimateSummary {
  using Days = std::array<float, 366>;
  using Months = std::array<float, 13>;
  using Stats = std::array<float, 11>;  // 1 mean, 2 minimum, 3..9 the 5th..95th percentiles, 10 maximum

  bool GoodSummary = false;
  std::array<float, kSummaryYears> yrRain{};
  Stats yrRainStats{};
  std::array<Months, kSummaryYears> mnthRain{};
  std::array<Months, kSummaryYears> mnthFAO56{};
  std::array<Months, kSummaryYears> mnthTsum{};
  std::array<Stats, 13> pcRain{};
  Months mn_avFAO56{};
  Months mn_avTsum{};
  Days mnTmn{}, avTmn{}, mxTmx{}, avTmx{}, avTmean{}, avRSmx{}, avRSmean{}, avRSmn{}, avFAO56{}, avTranspC3{},
      avTranspC4{};
};

class TClimate {
 public:
  using Series = std::array<float, kClimateMaxDays + 1>;  // day index 1..54900
  using DoyTable = std::array<float, 367>;                // day of the year 1..366
  using SubDay = std::array<float, 25>;                   // hours 1..24

  TClimate();

  const TClimateParams& Params() const { return FParams; }
  void SetParams(const TClimateParams& value);
  const TClimateDates& Dates() const { return FDates; }
  void SetDates(const TClimateDates& value);

  TDateTime Today() const { return FToday; }
  void SetToday(TDateTime value);
  int Count() const { return FCount; }
  int doy() const { return Fdoy; }

  bool ClimateSet() const { return FClimateSet; }
  float Patm() const { return FPatm; }
  // Number of days held: whole days from dt_start to dt_end, plus 1 (0 when empty).
  int NoDays() const;

  // Derives every daily series from the weather; resets the shared random generator to 1.
  void Init();
  void CalcSummary();
  const TClimateSummary& Summary() const { return *FSummary; }

  // The current day's values.
  float Rain() const { return FD->Rain[FCount]; }
  float RS() const { return FD->RS[FCount]; }
  float Tmn() const { return FD->Tmn[FCount]; }
  float Tmx() const { return FD->Tmx[FCount]; }
  float Tmean() const { return FD->Tmean[FCount]; }
  float Tday() const { return FD->Tday[FCount]; }
  float Tnight() const { return FD->Tnight[FCount]; }
  float VP() const { return FD->VP[FCount]; }
  float WS() const { return FD->WS[FCount]; }
  float CO2() const { return FD->CO2[FCount]; }
  float FAO56() const { return FD->FAO56[FCount]; }
  float dvp_day() const { return FD->dvp_day[FCount]; }
  float dvp_night() const { return FD->dvp_night[FCount]; }
  float JsPPF() const { return FD->JsPPF[FCount]; }
  float JdPPF() const { return FD->JdPPF[FCount]; }
  float EvapDay() const { return FD->EvapDay[FCount]; }
  float EvapNight() const { return FD->EvapNight[FCount]; }
  float TranspC3() const { return FD->TranspC3[FCount]; }
  float TranspC4() const { return FD->TranspC4[FCount]; }
  int SunSecs() const { return FD->SunSecs[FCount]; }
  float RHmn() const { return FD->RHmn[FCount]; }
  float RHmx() const { return FD->RHmx[FCount]; }
  const SubDay& RainSubDay() const { return FD->RainSubDay[FCount]; }

  // A day's temperatures by record index (1..NoDays()), without moving the current day.
  float TmnAt(int count) const { return FD->Tmn[count]; }
  float TmxAt(int count) const { return FD->Tmx[count]; }
  float TmeanAt(int count) const { return FD->Tmean[count]; }

  // The current day of the year's values.
  int DayLength() const { return FDayLength[Fdoy]; }
  float IpNoon() const { return FIpNoon[Fdoy]; }
  float IpMean() const { return FIpMean[Fdoy]; }
  float RSclear() const { return FRSclear[Fdoy]; }
  float SinSolarElevation() const { return FSinSolarElevation[Fdoy]; }

  // Setters of the weather of the current day, used by the file readers.
  void SetRain(float value) { FD->Rain[FCount] = value; }
  void SetRS(float value) { FD->RS[FCount] = value; }
  void SetTmn(float value) { FD->Tmn[FCount] = value; }
  void SetTmx(float value) { FD->Tmx[FCount] = value; }
  void SetVP(float value) { FD->VP[FCount] = value; }
  void SetWS(float value) { FD->WS[FCount] = value; }
  void SetCO2(float value) { FD->CO2[FCount] = value; }

 private:
  void CalcDoyTables();

  bool FClimateSet = false;
  TClimateParams FParams;
  TDateTime FToday = 0.0;
  int FCount = 1;
  int Fdoy = 1;
  TClimateDates FDates;
  float FPatm = 101325.0f;

  // The record is large (about 10 MB): the series live on the heap, allocated once.
  struct TSeries {
    Series Rain, RS, Tmn, Tmx, Tmean, Tday, Tnight, VP, WS, CO2, FAO56, dvp_day, dvp_night, JsPPF, JdPPF,
        EvapDay, EvapNight, TranspC3, TranspC4, RHmn, RHmx;
    std::array<int, kClimateMaxDays + 1> SunSecs;
    std::array<SubDay, kClimateMaxDays + 1> RainSubDay;
  };
  std::unique_ptr<TSeries> FD;
  std::unique_ptr<TClimateSummary> FSummary;

  std::array<int, 367> FDayLength{};
  DoyTable FIpNoon{};
  DoyTable FIpMean{};
  DoyTable FRSclear{};
  DoyTable FSinSolarElevation{};
};

}  // namespace veldra
