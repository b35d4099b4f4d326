// Link placeholders for the soil water and nutrient operations the paddock calls, while those
// components are built on their own branches. Each is a weak definition that does nothing
// (no water or nutrient moves), so the real definitions replace them as soon as they are
// linked in; this unit is deleted once both components have landed.

#include "model/EvNutrient.hpp"
#include "model/Evwater.hpp"

namespace veldra {

[[gnu::weak]] void TEvwater::RunOneDay() {}
[[gnu::weak]] void TEvwater::SetNuVars(const TWaterNuVars& vars) { FWaterNuVars = vars; }
[[gnu::weak]] const TWaterNuVars& TEvwater::GetNuVars() { return FWaterNuVars; }
[[gnu::weak]] float TEvwater::fnWater2Depth(float) const { return 0.0f; }

[[gnu::weak]] void TEvnutrient::SetVars(const TNuVars& value) { FVars = value; }
[[gnu::weak]] void TEvnutrient::RemovePlantUptake(const TCSPatchLayerArrayS&) {}
[[gnu::weak]] void TEvnutrient::SetPlantInputs(const TNuPlantInputs&) {}
[[gnu::weak]] void TEvnutrient::SetAnimalInputs(const TNuAnimalInputs&) {}
[[gnu::weak]] void TEvnutrient::Burn(TElArrayS& burnt, float) { burnt = TElArrayS{}; }
[[gnu::weak]] void TEvnutrient::AddAsh(const TElArrayS&) {}
[[gnu::weak]] void TEvnutrient::RunOneDay() {}
[[gnu::weak]] void TEvnutrient::CalcMassBalance() {}

}  // namespace veldra
