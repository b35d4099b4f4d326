#include "model/EvPaddock.hpp"

namespace veldra {

TEvPaddock::TEvPaddock()
    : FTree(std::make_unique<TEvPlant>()),
      FWater(std::make_unique<TEvwater>()),
      FNutrient(std::make_unique<TEvnutrient>()) {
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) FPlant[ps] = std::make_unique<TEvPlant>();
  SetDefs();
}

void TEvPaddock::Assign(const TEvclass* source) {
  TEvclass::Assign(source);
  const auto* s = dynamic_cast<const TEvPaddock*>(source);
  if (!s) return;
  FParams = s->FParams;
  FImplement_ps = s->FImplement_ps;
  FSpeciesUsed_ps = s->FSpeciesUsed_ps;
  FNoPlantSpecies = s->FNoPlantSpecies;
  FCropPdk = s->FCropPdk;
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) FPlant[ps]->Assign(s->FPlant[ps].get());
  FTree->Assign(s->FTree.get());
  FWater->Assign(s->FWater.get());
  FNutrient->Assign(s->FNutrient.get());
}

void TEvPaddock::SetDefs() {
  TEvclass::SetDefs();
  FParams = TPaddockParams{};
  FImplement_ps.fill(false);
  FSpeciesUsed_ps.fill(false);
  SetImplement_ps(true, 1);
}

void TEvPaddock::SetVDOptions(const TVDOptions& value) {
  TEvclass::SetVDOptions(value);
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) FPlant[ps]->SetVDOptions(value);
  FTree->SetVDOptions(value);
  FWater->SetVDOptions(value);
  FNutrient->SetVDOptions(value);
}

void TEvPaddock::SetImplement_ps(bool value, int ps) {
  if (ps < 1 || ps > kMaxPlantSlots) return;
  FImplement_ps[ps] = value;
  FSpeciesUsed_ps[ps] = FSpeciesUsed_ps[ps] || value;
  FNoPlantSpecies = 0;
  for (int k = 1; k <= kMaxPastureSlots; ++k) FNoPlantSpecies += FImplement_ps[k] ? 1 : 0;
}

void TEvPaddock::SetToday(TDateTime value) {
  TEvclass::SetToday(value);
  FSD = 0.0f;
  FWater->SetToday(value);
  FNutrient->SetToday(value);
}

void TEvPaddock::Init() {
  TEvclass::Init();
  FSoilParams = FWater->SoilParams();
  FWater->Init();
  FNutrient->Init();
}

void TEvPaddock::RunOneDay() {}

void TEvPaddock::CalcMassBalance() {}

void TEvPaddock::Cut(float /*residual*/, bool /*return2litter*/) {}

void TEvPaddock::Harvest(float /*residual*/) {}

void TEvPaddock::Burn(const TFireParams& /*FireParams*/) {}

void TEvPaddock::ClearAnimalInputs() {
  FAnIntake_pas = FAnIntake_frg = FAnIntake_conc = FAnIntake_MR = 0.0f;
}

}  // namespace veldra
