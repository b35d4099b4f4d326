#pragma once
// A nitrification-inhibitor strategy: applied once a year, its inhibition factor rises from
// NI_init back to 1 over NI_duration days.

#include "model/EvClass.hpp"

namespace veldra {

struct TNitrInhibParams {
  float NI_init = 0.2f;
  int NI_duration = 60;
  float NI_q = 2.0f;
  int App_dy = 1, App_mn = 1;
  bool Implement = false;

  bool operator==(const TNitrInhibParams&) const = default;
};

class TNitrifInhib final : public TEvclass {
 public:
  TNitrifInhib() { SetDefs(); }

  void Assign(const TEvclass* source) override;
  void SetDefs() override;
  void Init() override;
  // Advances the inhibitor by one day; giving it the same day again changes nothing, so the
  // one strategy can serve every paddock of the farm.
  void SetToday(TDateTime value) override;

  // Today's nitrification multiplier: 1 = no inhibition.
  float GetNI_inhib();

  const TNitrInhibParams& Params() const { return FParams; }
  void SetParams(const TNitrInhibParams& value) { FParams = value; }
  int NI_days() const { return FNI_days; }
  bool NI_active() const { return FNI_active; }

 private:
  TNitrInhibParams FParams;
  int FNI_days = 0;
  bool FNI_active = false;
  double FLastDay = -1.0;  // whole day last advanced, -1 before the first day of a run
};

}  // namespace veldra
