#pragma once
// The water of one paddock's soil profile.

#include "model/EvClass.hpp"

namespace veldra {

// A stored water state, portable between soils: per layer a band (0 below air-dry, 1 below
// wilting point, 2 below field capacity, 3 above) and the position within it.
struct TWaterVars_IC {
  float m_surface = 0.0f;
  float m_litter = 0.0f;
  TLayerArrayI th_sf_coeff{};
  TLayerArrayS th_sf{};
};

struct TWaterVars {
  TLayerArrayS th{};
  float m_surface = 0.0f, m_LAI = 0.0f, m_litter = 0.0f;
  float TotalSoilWater = 0.0f, SWC_W2sat = 0.0f, SWC_W2fc = 0.0f, TotalWater = 0.0f, PAWfrac = 0.0f;
  float Transp = 0.0f, Evap_canopy = 0.0f, Evap_soil = 0.0f, Evap = 0.0f, Runoff = 0.0f,
        Drainage = 0.0f, Irrig = 0.0f, Balance = 0.0f;
};

class TEvwater final : public TEvclass {
 public:
  explicit TEvwater(int Index = 0);

  void Assign(const TEvclass* source) override;
  void SetDefs() override;
  void SetVDOptions(const TVDOptions& value) override;
  void Init() override;
  void SetToday(TDateTime value) override;
  void SetSoilParams(const TSoilParams& value) override;

  const TWaterVars& Vars() const { return FVars; }
  const TWaterVars_IC& Vars_IC() const { return FVars_IC; }
  void SetVars_IC(const TWaterVars_IC& value) { FVars_IC = value; }
  // Restarts the water contents from the parameters or the stored state (by ResetICs).
  void InitSWC();
  // Adds Amount mm of irrigation between the two hours of the day.
  void ApplyIrrig(int hour_start, int hour_end, float Amount);

 private:
  int FWaterType = 0;
  TWaterVars FVars;
  TWaterVars_IC FVars_IC;
};

}  // namespace veldra
