#pragma once
// A fertiliser strategy: given today and a paddock's state, decides whether to apply nitrogen
// and how much.

#include <vector>

#include "model/EvClass.hpp"

namespace veldra {

struct TFertParams_date {
  std::vector<TDateTime> FertDate;
  std::vector<TCSArrayS> FertDateAmount;  // nitrate and ammonium per date, kg N/m2
  int FertDateCount = 0;

  bool operator==(const TFertParams_date&) const = default;
};

struct TFertParams {
  int FertOption = 1;  // 1 soil N, 2 plant N, 3 rotation graze, 4 rotation cut, 5 fixed date, 6 dates
  bool Implement = false;
  TCSArrayS Amount{0.0f, 0.003f, 0.0f, 0.0f, 0.0f};
  int dy_start = 1, mn_start = 4, dy_end = 30, mn_end = 11;
  bool ApplydtRange = true;
  int App_dy = 1, App_mn = 9;
  bool ApplyDailyEquiv = false;
  TElArrayS SoilNuCrit{0.0f, 10.0f, 0.0f, 0.0f, 0.0f};
  TElArrayS LeafNuFracCrit{0.0f, 0.8f, 0.0f, 0.0f, 0.0f};
  int MinDaysBetweenApp = 14;
  TFertParams_date FertParams_date;

  bool operator==(const TFertParams&) const = default;
};

struct TFertEnv {
  TElArrayS SoilNuTest{};
  TElArrayS LeafNuFrac{};
  bool RotationReleaseCut = false;
  bool RotationReleaseGraze = false;
  int ReleaseDays = 0;
  int DaysSinceApp = 0;
};

class TFertilizer final : public TEvclass {
 public:
  TFertilizer() { SetDefs(); }

  void Assign(const TEvclass* source) override;
  void SetDefs() override;
  void Init() override;
  void SetToday(TDateTime value) override;

  // Tests today's trigger; when it fires, App holds the amounts to apply.
  bool Apply();

  const TFertParams& Params() const { return FParams; }
  // Stores the strategy; the count of listed dates is kept within the list, and a listed date
  // without its own amounts takes the strategy's amounts.
  void SetParams(const TFertParams& value);
  const TFertEnv& Env() const { return FEnv; }
  void SetEnv(const TFertEnv& value) { FEnv = value; }
  const TCSArrayS& App() const { return FApp; }

 private:
  TFertParams FParams;
  TFertEnv FEnv;
  TCSArrayS FApp{};
};

}  // namespace veldra
