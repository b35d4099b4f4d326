#pragma once
// An irrigation strategy: given today and a paddock's water state, decides whether to irrigate
// and how much (mm).

#include <vector>

#include "model/EvClass.hpp"

namespace veldra {

struct TIrrigParams_date {
  std::vector<TDateTime> IrrigDate;
  int IrrigDateCount = 0;
  std::vector<float> IrrigDateAmount;  // mm per date

  bool operator==(const TIrrigParams_date&) const = default;
};

struct TIrrigParams {
  int IrrigOption = 1;  // 1 rainfall deficit, 2 soil water, 3 plant water, 4 fixed interval, 5 dates
  bool Implement = false;
  int Amount = 50;
  int dy_start = 1, mn_start = 11, dy_end = 30, mn_end = 4;
  bool ApplydtRange = true;
  int RainfallDeficitCrit = 25;
  float SoilWaterFracCrit = 0.75f;
  float GLFwaterCrit = 0.75f;
  int IrrigInterval = 7;
  int hour_start = 9, hour_end = 12;
  int MinDaysBetweenApp = 5;
  TIrrigParams_date IrrigParams_date;

  bool operator==(const TIrrigParams&) const = default;
};

struct TIrrigEnv {
  float PAWFrac = 0.0f;
  float GLFwater = 0.0f;
  int DaysSinceApp = 0;
};

class TIrrigation final : public TEvclass {
 public:
  TIrrigation() { SetDefs(); }

  void Assign(const TEvclass* source) override;
  void SetDefs() override;
  void Init() override;
  void SetToday(TDateTime value) override;

  // Tests today's trigger; when it fires, App holds the amount (mm).
  bool Apply();

  const TIrrigParams& Params() const { return FParams; }
  // Stores the strategy; the count of listed dates is kept within the list, and a listed date
  // without its own amount takes the strategy's amount.
  void SetParams(const TIrrigParams& value);
  const TIrrigEnv& Env() const { return FEnv; }
  void SetEnv(const TIrrigEnv& value) { FEnv = value; }
  float App() const { return FApp; }
  float RainDeficit() const { return FRainDeficit; }
  void SetRainDeficit(float value) { FRainDeficit = value; }

 private:
  TIrrigParams FParams;
  TIrrigEnv FEnv;
  float FApp = 0.0f;
  float FRainDeficit = 0.0f;
};

}  // namespace veldra
