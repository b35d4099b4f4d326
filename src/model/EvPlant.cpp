#include "model/EvPlant.hpp"

namespace veldra {

void TEvPlant::Assign(const TEvclass* source) { TEvclass::Assign(source); }

void TEvPlant::SetDefs() { TEvclass::SetDefs(); }

void TEvPlant::SetToday(TDateTime value) { TEvclass::SetToday(value); }

}  // namespace veldra
