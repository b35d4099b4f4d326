// The daily management step of the farm and the stock calendar.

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

// Which animals of a stock class start the run grown up: every slot of mature and dairy herds,
// the dams (odd slots) of dams with young and the breeding group (slot 13) of a replacement herd.
// Imported weaners and the young start absent.
void TEvsim::InitStockClass(int cat, int id) {
  TEvanimal& a = *FAnimals[id];
  bool mature = false;
  switch (FManOption_stock[cat]) {
    case 0:
    case 3: mature = true; break;
    case 1: FWeanerOn[cat][id] = false; break;
    case 2: mature = id % 2 == 1; break;
    case 4: mature = id == 13; break;
    default: break;
  }
  if (mature) {
    a.DoMaturity();
  } else {
    a.SetMature(false);
    FNoAnimals[cat][id] = 0;
  }
}

// Head count of the farm and today's date for every simulated stock group.
void TEvsim::StockCalendar() {
  const int cat = AnimalCategory();
  Fan_no_tot = 0;
  for (int id = 1; id <= kMaxAnimals; ++id) {
    if (!FImplementAnimalSysNo[cat][id]) continue;
    Fan_no_tot += FNoAnimals[cat][id];
    FAnimals[id]->SetToday(FToday);
  }
  Freset_MPgraze = Fan_no_tot == 0;
}

}  // namespace veldra
