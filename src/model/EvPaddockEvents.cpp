// What acts on a paddock from outside its day: irrigation, cutting, crop harvest, grazing,
// fire, the animals' excreta and respiration, and trampling.

#include <algorithm>

#include "model/EvPaddock.hpp"

namespace veldra {

void TEvPaddock::ReSetLeafStage() {
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps)
    if (ActivePlant(ps)) FPlant[ps]->SetLeafStage(0.0f);
}

void TEvPaddock::ApplyIrrig(int hour_start, int hour_end, float Amount) {
  FWater->ApplyIrrig(hour_start, hour_end, Amount);
  TNuEnv env = FNutrient->Env();
  env.Irrig = DayIrrigation();
  FNutrient->SetEnv(env);
}

// Each species is cut to its share of the residual; with return2litter the cut material is
// left on the paddock as litter instead of being carried off.
void TEvPaddock::Cut(float residual, bool return2litter) {
  FCutYield = TElArrayS{};
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!ActivePlant(ps)) continue;
    TElArrayS removed;
    FPlant[ps]->Cut(removed, residual * FVars.fWtot[ps]);
    for (int e = 0; e < kNoElements; ++e) FCutYield[e] += removed[e];
  }
  if (return2litter) {
    if (FVDOptions.IncludeNutrient) {
      TNuPlantInputs inputs;
      inputs.plWsh_in[elC] = FCutYield[elC];
      inputs.plWsh_in[elN] = FCutYield[elN];
      inputs.dig_Wsh_in = FVars.Dig_tot[0];
      inputs.dig_Wr_in = FVars.Dig_dead[0];
      FNutrient->SetPlantInputs(inputs);
    }
    FCutYield = TElArrayS{};
  }
  CalcPaddockVars();
}

void TEvPaddock::Harvest(float residual) {
  FCropYield = TPlantCropYieldVars{};
  const int crop = FCurrentCropPlantID;
  if (crop >= kFirstCropSlot && crop <= kMaxPlantSlots && ActivePlant(crop))
    FPlant[crop]->DoHarvest(FCropYield, residual);
  CalcPaddockVars();
}

void TEvPaddock::Graze(const TPadGraze& PadGraze) {
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps)
    if (ActivePlant(ps)) FPlant[ps]->Graze(PadGraze[ps]);
  CalcPaddockVars();
}

// The fire burns the fraction eps_fire of the standing shoot and the litter. The burnt
// material B leaves as gases (be_COx, be_CH4 of its carbon, be_N2O of its nitrogen) and ash
// (the rest of its carbon), so gases and ash account for all of B; part of the ash stays on
// the paddock in the top layer's inert organic matter.
void TEvPaddock::Burn(const TFireParams& FireParams) {
  const float eps = std::clamp(FireParams.eps_fire, 0.0f, 1.0f);
  TElArrayS B{};
  const float post = (1.0f - eps) * FVars.Wtot[0][elC];
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!ActivePlant(ps)) continue;
    TElArrayS removed;
    FPlant[ps]->Cut(removed, post * FVars.fWtot[ps]);
    for (int e = 0; e < kNoElements; ++e) B[e] += removed[e];
  }
  if (FVDOptions.IncludeNutrient) {
    TElArrayS burnt{};
    FNutrient->Burn(burnt, eps);
    for (int e = 0; e < kNoElements; ++e) B[e] += burnt[e];
  }

  TPaddockBalVars& b = FBalVars;
  b.Fire_COx = FireParams.be_COx * B[elC];
  b.Fire_CH4 = FireParams.be_CH4 * B[elC];
  b.Fire_N2O = FireParams.be_N2O * B[elN];
  TElArrayS ash{};
  ash[elC] = std::max(0.0f, 1.0f - FireParams.be_COx - FireParams.be_CH4) * B[elC];
  ash[elN] = FireParams.fN_ash * ash[elC];
  TElArrayS retained{};
  retained[elC] = FireParams.gam_ash * ash[elC];
  retained[elN] = FireParams.gam_ash * ash[elN];
  if (FVDOptions.IncludeNutrient) FNutrient->AddAsh(retained);
  CalcPaddockVars();
}

void TEvPaddock::SetAnimalInputs(const TNuAnimalInputs& NuAnimalInputs) {
  if (FVDOptions.IncludeNutrient) FNutrient->SetAnimalInputs(NuAnimalInputs);
  const float perM2 = NuAnimalInputs.an_ha * 1e-4f;
  FBalVars.Cresp_An_pdk_C += perM2 * NuAnimalInputs.anResp_C;
  FBalVars.Cresp_An_pdk_CO2 += perM2 * NuAnimalInputs.anResp_CO2;
  FBalVars.Cresp_An_pdk_CH4 += perM2 * NuAnimalInputs.anResp_CH4;
}

void TEvPaddock::Set_fn_trample(float value) {
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps)
    if (ActivePlant(ps)) FPlant[ps]->Setfn_trample(value);
}

}  // namespace veldra
