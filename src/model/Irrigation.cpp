/*
 * Decides each day whether an irrigation strategy fires and, when it does, sets the depth in mm.
 * SetToday clears FApp. The caller supplies the water state through SetEnv and the rainfall
 * deficit through SetRainDeficit. Init resets the deficit for a run, and Assign copies the
 * parameters, the environment and the day's amount.
 */
#include "model/Irrigation.hpp"

#include <algorithm>
#include <cmath>

#include "model/EvDates.hpp"

namespace veldra {

void TIrrigation::Assign(const TEvclass* source) {
  TEvclass::Assign(source);
  if (const auto* s = dynamic_cast<const TIrrigation*>(source)) {
    FParams = s->FParams;
    FEnv = s->FEnv;
    FApp = s->FApp;
  }
}

void TIrrigation::SetDefs() {
  TEvclass::SetDefs();
  FParams = TIrrigParams{};
  FEnv = TIrrigEnv{};
  FApp = 0.0f;
  FRainDeficit = 0.0f;
}

void TIrrigation::Init() {
  TEvclass::Init();
  FRainDeficit = 0.0f;
}

void TIrrigation::SetParams(const TIrrigParams& value) {
  FParams = value;
  TIrrigParams_date& d = FParams.IrrigParams_date;
  d.IrrigDateCount = std::clamp(d.IrrigDateCount, 0, static_cast<int>(d.IrrigDate.size()));
  // Listed dates without an amount of their own take the strategy's whole-mm Amount, converted to
  // float.
  d.IrrigDateAmount.resize(d.IrrigDate.size(), static_cast<float>(FParams.Amount));
}

void TIrrigation::SetToday(TDateTime value) {
  TEvclass::SetToday(value);
  FApp = 0.0f;
}

bool TIrrigation::Apply() {
  const TIrrigParams& p = FParams;
  if (!p.Implement) return false;
  const int option = p.IrrigOption;
  // Options 1 to 3 need both the spacing and the window. The fixed interval (option 4) counts
  // DaysSinceApp itself, and listed dates (option 5) ignore both checks.
  if (option >= 1 && option <= 3) {
    if (FEnv.DaysSinceApp < p.MinDaysBetweenApp) return false;
    if (p.ApplydtRange && !InSeasonWindow(p.dy_start, p.mn_start, p.dy_end, p.mn_end, FToday)) return false;
  }
  float amount = static_cast<float>(p.Amount);
  bool triggered = false;
  switch (option) {
    // The test is strict: a deficit of 25 with a critical value of 25 does not fire.
    case 1: triggered = FRainDeficit > static_cast<float>(p.RainfallDeficitCrit); break;
    case 2: triggered = FEnv.PAWFrac < p.SoilWaterFracCrit; break;
    case 3: triggered = FEnv.GLFwater < p.GLFwaterCrit; break;
    // With an interval of 7, the option fires once DaysSinceApp reaches 7.
    case 4: triggered = FEnv.DaysSinceApp >= p.IrrigInterval; break;
    case 5: {
      const TIrrigParams_date& dates = p.IrrigParams_date;
      for (int k = 0; k < dates.IrrigDateCount && !triggered; ++k) {
        if (std::floor(dates.IrrigDate[k]) == std::floor(FToday)) {
          triggered = true;
          amount = dates.IrrigDateAmount[k];
        }
      }
      break;
    }
    default: break;
  }
  if (!triggered) return false;
  // The amount is assigned, not added, so a second firing on the same day replaces it.
  FApp = amount;
  return true;
}

}  // namespace veldra
