// The subdivided paddock ("SHP"): one paddock split into cells sized so that a day's grazing
// of a cell covers it once with urine patches. The cells are set up at Init; the option has no
// daily step of its own.

#include <algorithm>
#include <cmath>

#include "model/EvSim.hpp"

namespace veldra {

void TEvsim::SetSHPparams(const TSHPparams& value) {
  // The cells are sized from animal 1's reference intake, which its Init works out.
  FAnimals[1]->Init();
  FSHPparams = value;
  TSHPparams& s = FSHPparams;
  const TEvanimal& a = *FAnimals[1];
  const float intake = a.I_Wref().Imx_pas_ref;
  const float days = static_cast<float>(std::max(s.SHP_days_on_pdk, 1));
  // Head per m2 that eat the feed between the two masses in the days on a cell.
  s.SHP_rho_pdk = intake > 0.0f ? (s.SHP_Wpas_graze - s.SHP_Wresidual) / (days * intake) : 0.0f;
  const float cover = s.SHP_rho_pdk * a.Params().Urine_area * static_cast<float>(a.Params().Urine_events);
  // Cells are paddocks of the farm: at least one, at most every paddock.
  s.SHP_no_cells =
      cover > 0.0f ? std::clamp(static_cast<int>(std::lround(1.0f / cover)), 1, kMaxPaddocks) : 1;
  s.SHP_cell_area = s.SHP_pdk_area / static_cast<float>(s.SHP_no_cells);
  s.SHP_NoAnimals_cell = static_cast<int>(
      std::lround(s.SHP_pdk_area * kM2PerHa * s.SHP_rho_pdk / static_cast<float>(s.SHP_no_cells)));
  s.SHP_NoAnimals = s.SHP_NoAnimals_cell * s.SHP_no_cells;
}

// Every cell is a copy of the single paddock with the cell's area on the flat; the paddocks
// beyond the cells leave the farm.
void TEvsim::InitCellGrazing() {
  SetSHPparams(FSHPparams);
  const TSHPparams& s = FSHPparams;
  const TEvPaddock& single = *FPaddocks[FSingle_pdk];
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    if (pdk != FSingle_pdk) FPaddocks[pdk]->Assign(&single);
    FImplementPaddock[pdk] = pdk <= s.SHP_no_cells;
    if (!FImplementPaddock[pdk]) continue;
    TPaddockParams p = single.Params();
    p.area = s.SHP_cell_area;
    p.inclination = 0.0f;
    FPaddocks[pdk]->SetParams(p);
  }
  FNoPaddocks = s.SHP_no_cells;
  FSHP_pdk_return = 0;
}

// Animal 1 keeps its weight, grazes to the residual and is not yet stocked.
void TEvsim::InitCellGrazingAnimal() {
  TEvanimal& a = *FAnimals[1];
  a.SetIncludeGrowth(false);
  a.SetWPasResidual(FSHPparams.SHP_Wresidual * kM2PerHa);
  a.SetSD(0.0f);
}

}  // namespace veldra
