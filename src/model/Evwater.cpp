#include "model/Evwater.hpp"

namespace veldra {

TEvwater::TEvwater(int Index) : FWaterType(Index) { SetDefs(); }

void TEvwater::Assign(const TEvclass* source) {
  TEvclass::Assign(source);
  if (const auto* s = dynamic_cast<const TEvwater*>(source)) {
    FWaterType = s->FWaterType;
    FVars = s->FVars;
    FVars_IC = s->FVars_IC;
  }
}

void TEvwater::SetDefs() { TEvclass::SetDefs(); }

void TEvwater::SetVDOptions(const TVDOptions& value) { TEvclass::SetVDOptions(value); }

void TEvwater::Init() { TEvclass::Init(); }

void TEvwater::SetToday(TDateTime value) {
  TEvclass::SetToday(value);
  FVars.Irrig = 0.0f;
}

void TEvwater::SetSoilParams(const TSoilParams& value) { TEvclass::SetSoilParams(value); }

void TEvwater::SetParams(const TWaterParams& value) { FParams = value; }

void TEvwater::InitSWC() {}

void TEvwater::ApplyIrrig(int /*hour_start*/, int /*hour_end*/, float Amount) {
  if (Amount > 0.0f) FVars.Irrig += 0.001f * Amount;
}

}  // namespace veldra
