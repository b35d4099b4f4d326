// The daily management step of the farm.

#include <algorithm>
#include <cmath>

#include "model/EvDates.hpp"
#include "model/EvSim.hpp"

namespace veldra {

// Cutting a single paddock: on the last day of every month, or on the listed dates.
void TEvsim::RunSinglePaddockCut() {
  TEvPaddock& p = *FPaddocks[FSingle_pdk];
  p.RunOneDay();
  const TSP_CutParams& c = FSP_CutParams;
  bool cut = false;
  float residual = 0.0f;
  if (c.SP_CutOption == 0) {
    cut = FSimLastDayOfMonth;
    residual = c.SP_CutParams_simple.Residual;
  } else {
    const TSP_CutParams_date& d = c.SP_CutParams_date;
    for (int k = 0; k < d.CutDateCount && !cut; ++k) cut = std::floor(d.CutDate[k]) == std::floor(FToday);
    residual = d.Residual;
  }
  if (!cut) return;
  FRotationReleaseCut[FSingle_pdk] = true;
  p.Cut(residual, c.SP_Return2Litter);
}

// A crop on a single paddock: sown in the first crop slot on the sowing date, harvested to
// the residual once mature (phase 7 for a cereal, 4 for a turnip or leafy brassica).
void TEvsim::RunSinglePaddockCrop() {
  TEvPaddock& p = *FPaddocks[FSingle_pdk];
  TEvPlant& crop = p.Plant(kFirstCropSlot);
  const TSP_CropParams& c = FSP_CropParams;
  if (IsCalendarDay(c.dy_sow, c.mn_sow, FToday)) crop.DoSowing();
  p.RunOneDay();
  const int harvestPhase = crop.CropKind() == 0 ? 7 : 4;
  if (crop.Phase() == harvestPhase) p.Harvest(c.Residual);
}

}  // namespace veldra
