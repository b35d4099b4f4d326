/*
 * Tracks a yearly nitrification-inhibitor application and gives the day's nitrification
 * multiplier. SetToday advances a day counter once per whole day, starting it on the application
 * date. GetNI_inhib turns the counter into a factor that rises from NI_init towards 1.
 */
#include "model/NitrifInhib.hpp"

#include <cmath>

#include "model/EvDates.hpp"

namespace veldra {

void TNitrifInhib::Assign(const TEvclass* source) {
  TEvclass::Assign(source);
  if (const auto* s = dynamic_cast<const TNitrifInhib*>(source)) FParams = s->FParams;
}

void TNitrifInhib::SetDefs() {
  TEvclass::SetDefs();
  FParams = TNitrInhibParams{};
  Init();
}

// A run starts with no inhibitor in the soil.
void TNitrifInhib::Init() {
  TEvclass::Init();
  FNI_days = 0;
  FNI_active = false;
  FLastDay = -1.0;
}

void TNitrifInhib::SetToday(TDateTime value) {
  TEvclass::SetToday(value);
  const double day = std::floor(value);
  // A repeated call for the same day returns here, before the counter moves.
  if (day == FLastDay) return;
  FLastDay = day;
  if (!FNI_active) FNI_active = IsCalendarDay(FParams.App_dy, FParams.App_mn, value);
  if (FNI_active) {
    ++FNI_days;
    // The inhibitor stays active while the count is at most NI_duration.
    FNI_active = FNI_days <= FParams.NI_duration;
  }
  if (!FNI_active) FNI_days = 0;
}

float TNitrifInhib::GetNI_inhib() {
  if (!FParams.Implement || !FNI_active) return 1.0f;
  // At NI_duration days, this call ends the effect itself.
  if (FNI_days >= FParams.NI_duration) {
    FNI_active = false;
    return 1.0f;
  }
  const float x = static_cast<float>(FNI_days) / static_cast<float>(FParams.NI_duration);
  // For example, with NI_init 0.2, NI_q 2, a duration of 60 and day 30, x is 0.5 and the factor is
  // 0.2 + 0.25 × 0.8 = 0.4.
  return FParams.NI_init + std::pow(x, FParams.NI_q) * (1.0f - FParams.NI_init);
}

}  // namespace veldra
