#include "model/Evanimal.hpp"

namespace veldra {

TEvanimal::TEvanimal(int AnimalType) : FAnimalType(AnimalType) {
  FCoreAnimalType = AnimalType >= 1 && AnimalType <= 3 ? AnimalType : 1;
  SetDefs();
}

void TEvanimal::Assign(const TEvclass* source) {
  TEvclass::Assign(source);
  if (const auto* s = dynamic_cast<const TEvanimal*>(source)) {
    FAnimalType = s->FAnimalType;
    FCoreAnimalType = s->FCoreAnimalType;
    FConc = s->FConc;
    FMR = s->FMR;
    FForage = s->FForage;
  }
}

void TEvanimal::SetDefs() { TEvclass::SetDefs(); }

void TEvanimal::SetVDOptions(const TVDOptions& value) { TEvclass::SetVDOptions(value); }

void TEvanimal::Init() { TEvclass::Init(); }

void TEvanimal::SetToday(TDateTime value) { TEvclass::SetToday(value); }

}  // namespace veldra
