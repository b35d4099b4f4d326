/*
 * Decides each day whether a fertiliser strategy fires, and adds up the nitrate and ammonium to
 * apply. SetToday clears the day's amounts, and the caller supplies the paddock's state through
 * SetEnv. Apply then tests the chosen option against FParams and FEnv, and adds to FApp when the
 * option fires. SetParams keeps the dated list consistent, so that option 6 indexes within it.
 */
#include "model/Fertilizer.hpp"

#include <algorithm>
#include <cmath>

#include "model/EvDates.hpp"

namespace veldra {

void TFertilizer::Assign(const TEvclass* source) {
  TEvclass::Assign(source);
  if (const auto* s = dynamic_cast<const TFertilizer*>(source)) FParams = s->FParams;
}

void TFertilizer::SetDefs() {
  TEvclass::SetDefs();
  FParams = TFertParams{};
  FEnv = TFertEnv{};
  FApp.fill(0.0f);
}

void TFertilizer::Init() { TEvclass::Init(); }

void TFertilizer::SetParams(const TFertParams& value) {
  FParams = value;
  TFertParams_date& d = FParams.FertParams_date;
  // A count larger than the list is cut to the list's length, and a negative count becomes 0. For
  // example, a count of 5 with 3 dates gives 3.
  d.FertDateCount = std::clamp(d.FertDateCount, 0, static_cast<int>(d.FertDate.size()));
  // Dates beyond the amount list get the strategy's Amount. A longer amount list is cut to the
  // number of dates.
  d.FertDateAmount.resize(d.FertDate.size(), FParams.Amount);
}

void TFertilizer::SetToday(TDateTime value) {
  TEvclass::SetToday(value);
  // Clearing the amounts each day means Apply's additions hold only that day's application.
  FApp.fill(0.0f);
}

bool TFertilizer::Apply() {
  const TFertParams& p = FParams;
  if (!p.Implement) return false;
  const int option = p.FertOption;
  // The season window gates only options 1 to 4. Options 5 and 6 name their own days.
  if (option >= 1 && option <= 4 && p.ApplydtRange &&
      !InSeasonWindow(p.dy_start, p.mn_start, p.dy_end, p.mn_end, FToday))
    return false;
  // The minimum spacing between applications applies only to the soil test and the plant test.
  if ((option == 1 || option == 2) && FEnv.DaysSinceApp < p.MinDaysBetweenApp) return false;

  TCSArrayS amount = p.Amount;
  bool triggered = false;
  switch (option) {
    case 1: triggered = FEnv.SoilNuTest[elN] < p.SoilNuCrit[elN]; break;
    case 2: triggered = FEnv.LeafNuFrac[elN] < p.LeafNuFracCrit[elN]; break;
    case 3: triggered = FEnv.RotationReleaseGraze; break;
    case 4: triggered = FEnv.RotationReleaseCut; break;
    case 5: triggered = IsCalendarDay(p.App_dy, p.App_mn, FToday); break;
    case 6: {
      const TFertParams_date& dates = p.FertParams_date;
      for (int k = 0; k < dates.FertDateCount && !triggered; ++k) {
        // Flooring compares whole days, so the time of day is ignored. The loop stops at the first
        // matching listed date, and that date's amounts are used.
        if (std::floor(dates.FertDate[k]) == std::floor(FToday)) {
          triggered = true;
          amount = dates.FertDateAmount[k];
        }
      }
      break;
    }
    default: break;
  }
  if (!triggered) return false;
  // With ApplyDailyEquiv, the rotation options multiply the amount by ReleaseDays. For example,
  // 0.003 over 14 days gives 0.042.
  const float f =
      (option == 3 || option == 4) && p.ApplyDailyEquiv ? static_cast<float>(FEnv.ReleaseDays) : 1.0f;
  // Only the nitrate and ammonium entries of the amount are added to App.
  FApp[csNO3] += f * amount[csNO3];
  FApp[csNH4] += f * amount[csNH4];
  return true;
}

}  // namespace veldra
