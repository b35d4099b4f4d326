// The crop paddock of the rotation: a first crop (slot 7) and a second (slot 8) sown on their
// dates into the cut-down pasture, grazed by the herd (a cereal when it is high enough or at
// stem elongation, a brassica once its days to grazing are up) or harvested at the phase of the
// harvest option, the second crop sown as soon as the first is done; the pasture grows again
// once no crop is left.

#include <algorithm>

#include "model/EvDates.hpp"
#include "model/EvSim.hpp"

namespace veldra {

namespace {

// Crop c of the rotation grows in slot 6 + c.
constexpr int CropSlot(int crop) { return kFirstCropSlot + crop; }

// The phase a harvest option ends a crop in: booting (4), soft dough (6) or maturity (7) of a
// cereal; a turnip or leafy brassica, which has no such stages, at its maturity (4).
int HarvestPhase(int option, bool cereal) {
  constexpr int cerealPhase[] = {0, 4, 6, 7};
  return cereal ? cerealPhase[std::clamp(option, 1, 3)] : 4;
}

}  // namespace

bool TEvsim::RunRotationCrops() {
  const int D = FCropGrazePdk;
  if (!FImplementPaddock[D]) return false;
  TEvPaddock& P = *FPaddocks[D];
  std::array<bool, 3>& growing = Fcrop_growing[D];
  std::array<bool, 3>& grazing = Fcrop_grazing[D];
  const TCropGrazeParams& first = FCropGrazeParams[1];
  const TCropGrazeParams& second = FCropGrazeParams[2];

  if (first.ImplementGrazeCrop && IsCalendarDay(first.dy_sow, first.mn_sow, FToday)) {
    if (grazing[1] || grazing[2]) {
      grazing[1] = grazing[2] = false;
      Freset_MPgraze = true;
    }
    // The second crop gives way to the first.
    if (growing[2] || P.GetImplement_ps(CropSlot(2))) {
      growing[2] = false;
      P.EndCrop(CropSlot(2));
    }
    SowRotationCrop(1, true);
  }
  if (second.ImplementGrazeCrop && !P.GetImplement_ps(CropSlot(1)) &&
      IsCalendarDay(second.dy_sow, second.mn_sow, FToday)) {
    if (grazing[2]) EndRotationCropGrazing(2);
    SowRotationCrop(2, true);
  }

  bool firstDone = false;
  for (int c = 1; c <= 2; ++c) {
    if (!growing[c]) continue;
    const TCropGrazeParams& cp = FCropGrazeParams[c];
    const TEvPlant& crop = P.Plant(CropSlot(c));
    const bool cereal = crop.CropKind() == 0;
    const float W = P.Vars().Wtot[0][elC];
    bool complete = false;
    ++Fcrop_days_since_sowing[c];
    if (!cereal) {
      if (!grazing[c] && Fcrop_days_since_sowing[c] >= cp.days2graze) grazing[c] = true;
      complete = grazing[c] && W <= cp.Wcrop_res_brassica;
    } else if (cp.Include_graze && crop.Phase() < 3) {
      if (!grazing[c])
        grazing[c] = W > cp.Wcrop_graze;
      else
        complete = W <= cp.Wcrop_moveon;
    }
    if (!complete && crop.Phase() > 2) {
      if (cp.Harvest_option == 0) {
        grazing[c] = W > cp.Wcrop_moveon;
        complete = !grazing[c];
      } else {
        if (grazing[c]) EndRotationCropGrazing(c);
        complete = crop.Phase() >= HarvestPhase(cp.Harvest_option, cereal);
      }
    }
    if (!complete) continue;
    if (grazing[c]) EndRotationCropGrazing(c);
    // A crop grazed off releases the rotation as its grazing ends.
    Freset_MPgraze = Freset_MPgraze || FMP_CurrentGrazePdk == D;
    CompleteRotationCrop(c);
    firstDone = firstDone || c == 1;
  }
  if (firstDone && second.ImplementGrazeCrop) SowRotationCrop(2, false);

  const int grazed = grazing[1] ? 1 : grazing[2] ? 2 : 0;
  if (grazed == 0) {
    // A paddock under crop comes last in the ranking of pasture.
    if (P.CropPdk()) {
      int k = 1;
      while (k <= FNoPaddocks && Fpdk_order[k] != D) ++k;
      for (; k < FNoPaddocks; ++k) Fpdk_order[k] = Fpdk_order[k + 1];
      if (k == FNoPaddocks) Fpdk_order[k] = D;
    }
    return false;
  }
  MoveHerdTo(D);
  const bool cereal = P.Plant(CropSlot(grazed)).CropKind() == 0;
  const float residual = cereal ? FCropGrazeParams[grazed].Wcrop_res * kM2PerHa : 0.0f;
  for (int id = 1; id <= kMaxAnimals; ++id) FAnimals[id]->SetWPasResidual(residual);
  return true;
}

// Sown into the paddock's pasture cut to the ground (unless the first crop has just left it
// bare); the paddock is no longer shut up for cutting, and a herd on it moves off.
void TEvsim::SowRotationCrop(int crop, bool cutPasture) {
  const int D = FCropGrazePdk;
  TEvPaddock& P = *FPaddocks[D];
  Fcrop_days_since_sowing[crop] = 0;
  if (cutPasture) P.Cut(0.0f, false);
  P.SowCrop(CropSlot(crop));
  Fcrop_growing[D][crop] = true;
  FAllocateToCut[D] = false;
  FCutAllocateDays[D] = 0;
  if (FMP_CurrentGrazePdk == D) Freset_MPgraze = true;
}

// Harvested to the ground (a mature cereal's grain is its crop yield), its stubble and roots
// to the soil.
void TEvsim::CompleteRotationCrop(int crop) {
  const int D = FCropGrazePdk;
  TEvPaddock& P = *FPaddocks[D];
  P.Harvest(0.0f);
  P.EndCrop(CropSlot(crop));
  Fcrop_growing[D][crop] = false;
  Fcrop_grazing[D][crop] = false;
}

void TEvsim::EndRotationCropGrazing(int crop) {
  Fcrop_grazing[FCropGrazePdk][crop] = false;
  Freset_MPgraze = true;
}

}  // namespace veldra
