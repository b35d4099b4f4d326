// Conservation cuts of the rotation: within the cutting window a paddock whose pasture passes
// the allocation mass is shut up for cutting and cut to the residual once it reaches the
// cutting mass or has been shut up for the set days; and cuts of named paddocks on listed
// dates. A paddock under crop is never cut, nor the grazed paddock while the herd is on it.

#include <cmath>

#include "model/EvDates.hpp"
#include "model/EvSim.hpp"

namespace veldra {

void TEvsim::RunConservationCuts(bool animalsOnGrazed) {
  const TMP_CutParams& c = FMP_CutParams;
  if (!c.Implement) return;
  const bool inWindow = !c.ApplydtRange || InSeasonWindow(c.dy_start, c.mn_start, c.dy_end, c.mn_end, FToday);
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    if (!FImplementPaddock[pdk]) continue;
    if (!inWindow) {
      FAllocateToCut[pdk] = false;
      FCutAllocateDays[pdk] = 0;
      continue;
    }
    if (!c.ImplementCut_pdk[pdk] || CarriesCrop(pdk)) continue;
    if (pdk == FMP_CurrentGrazePdk && animalsOnGrazed) continue;
    const float W = FPaddocks[pdk]->Vars().Wtot[0][elC];
    const bool allocated = W >= c.Wallocate2cut;
    // The days shut up count from the day the paddock is allocated.
    if (allocated && !FAllocateToCut[pdk]) FCutAllocateDays[pdk] = 0;
    FAllocateToCut[pdk] = allocated;
    if (allocated && (W >= c.Wcut || FCutAllocateDays[pdk] >= c.days2cut))
      CutForConservation(pdk, c.Residual, c.Return2Litter);
  }
}

void TEvsim::RunDatedCuts() {
  const TMP_CutParams_date& d = FMP_CutParams_date;
  for (int k = 0; k < d.CutDateCount; ++k) {
    if (std::floor(d.CutDate[k]) != std::floor(FToday)) continue;
    const int pdk = d.PdkNo_cut[k];
    if (FImplementPaddock[pdk] && !CarriesCrop(pdk)) CutForConservation(pdk, d.Residual, d.Return2Litter);
  }
}

// A cut ends the paddock's allocation and releases it.
void TEvsim::CutForConservation(int pdk, float residual, bool return2litter) {
  FPaddocks[pdk]->Cut(residual, return2litter);
  FAllocateToCut[pdk] = false;
  FCutAllocateDays[pdk] = 0;
  FRotationReleaseCut[pdk] = true;
}

}  // namespace veldra
