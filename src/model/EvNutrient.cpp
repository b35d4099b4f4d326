#include "model/EvNutrient.hpp"

namespace veldra {

TEvnutrient::TEvnutrient(int Index) : FNutrientType(Index) { SetDefs(); }

void TEvnutrient::Assign(const TEvclass* source) {
  TEvclass::Assign(source);
  if (const auto* s = dynamic_cast<const TEvnutrient*>(source)) {
    FNutrientType = s->FNutrientType;
    FVars = s->FVars;
  }
}

void TEvnutrient::SetDefs() { TEvclass::SetDefs(); }

void TEvnutrient::SetVDOptions(const TVDOptions& value) { TEvclass::SetVDOptions(value); }

void TEvnutrient::Init() { TEvclass::Init(); }

void TEvnutrient::SetToday(TDateTime value) { TEvclass::SetToday(value); }

void TEvnutrient::SetEnv(const TNuEnv& value) { FEnv = value; }

void TEvnutrient::Implement_Vars_IC() {}

void TEvnutrient::ApplyFert(const TCSArrayS& /*IOFertApp*/) {}

}  // namespace veldra
