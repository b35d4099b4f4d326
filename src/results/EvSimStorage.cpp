/*
 * Implements the result store. The constructor takes each quantity's series from its block once.
 * Init numbers the included paddocks and stock groups and sizes the blocks, SetStData writes one
 * row per item for each day, and CalcTotals and ReSetCO2e work over the filled rows. Item numbers
 * are dense and in ascending paddock or group number, and NumberItems keeps them in both
 * directions. Free clears the blocks and the numbering, so a failed Init holds nothing.
 */
#include "results/EvSimStorage.hpp"

#include <algorithm>

#include "model/EvDates.hpp"
#include "results/StoredValues.hpp"

namespace veldra {

TStorage::TStorage() {
  for (int q = 0; q < kNoPdkQuantities; ++q) FSt_pdk[q] = FPdkBlock.Series(q);
  // All seven patch-layout layer series are bound. When a run stores fewer, St_pdk_L returns Empty
  // for the rest.
  for (int q = 0; q < kNoLayerQuantities_patches; ++q) FSt_pdk_L[q] = FLayerBlock.Series(q);
  for (int q = 0; q < kNoAnQuantities; ++q) FSt_an[q] = FAnBlock.Series(q);
  for (int q = 0; q < kNoClmQuantities; ++q) FSt_clm[q] = FClmBlock.Series(q);
}

void TStorage::SetIncludePdk(int pdk, bool value) {
  // Paddock numbers outside 1 to 30 are ignored.
  if (InRange(pdk, kMaxPaddocks)) FIncludePdk[pdk] = value;
}

void TStorage::SetIncludeAn(int id, bool value) {
  if (InRange(id, kMaxAnimals)) FIncludeAn[id] = value;
}

int TStorage::fnPdkNo(int ItemNo) const {
  // Unknown items give the largest paddock number rather than 0.
  return InRange(ItemNo, FNoPdks) ? FPdkOfItem[ItemNo] : kMaxPaddocks;
}

int TStorage::fnAnNo(int ItemNo) const { return InRange(ItemNo, FNoAns) ? FAnOfItem[ItemNo] : kMaxAnimals; }

// A static empty series is returned for quantities outside the arrays. It lives for the whole
// program.
const TSt_data& TStorage::Empty() {
  static const TSt_data empty;
  return empty;
}

void TStorage::NumberItems() {
  FItemOfPdk.fill(0);
  FPdkOfItem.fill(0);
  FNoPdks = 0;
  // For example, if paddocks 3 and 7 are included, they become items 1 and 2: FPdkOfItem[2] is 7,
  // and FItemOfPdk[5] stays 0.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    if (!FIncludePdk[pdk]) continue;
    FItemOfPdk[pdk] = ++FNoPdks;
    FPdkOfItem[FNoPdks] = pdk;
  }
  FItemOfAn.fill(0);
  FAnOfItem.fill(0);
  FNoAns = 0;
  for (int id = 1; id <= kMaxAnimals; ++id) {
    if (!FIncludeAn[id]) continue;
    FItemOfAn[id] = ++FNoAns;
    FAnOfItem[FNoAns] = id;
  }
}

void TStorage::Free() {
  for (TSt_block* b : {&FPdkBlock, &FLayerBlock, &FAnBlock, &FClmBlock}) b->Free();
  FNoPdks = FNoAns = 0;
  FItemOfPdk.fill(0);
  FPdkOfItem.fill(0);
  FItemOfAn.fill(0);
  FAnOfItem.fill(0);
}

std::size_t TStorage::Bytes() const {
  return FPdkBlock.Bytes() + FLayerBlock.Bytes() + FAnBlock.Bytes() + FClmBlock.Bytes();
}

bool TStorage::Init() {
  // Freeing first means every failing return below leaves the store empty.
  Free();
  if (!FstIJsim) return false;
  const TEvsim& sim = *FstIJsim;
  FDates = StorageDates(sim.Dates().dt_start, sim.Dates().dt_end);
  FIncludePatches = sim.VDOptions().IncludePatches;
  FNoLayerQuantities = FIncludePatches ? kNoLayerQuantities_patches : kNoLayerQuantities_noPatches;
  if (sim.Single_pdk_sim()) {
    // A single-paddock run overrides the earlier SetIncludePdk choices. Its paddock number is
    // clamped to 1 to 30.
    const int single = std::clamp(sim.Single_pdk(), 1, kMaxPaddocks);
    for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) FIncludePdk[pdk] = pdk == single;
  }
  NumberItems();
  FNoLayers = sim.NoLayers();
  FArea.fill(0.0);
  // Layer series reach the deepest stored paddock's last layer: deeper layers would only hold 0.
  int deepest = 0;
  for (int k = 1; k <= FNoPdks; ++k) {
    const TEvPaddock& paddock = sim.Paddock(FPdkOfItem[k]);
    FArea[k] = paddock.Params().area;
    deepest = std::max(deepest, std::min(paddock.NoSoilLayers(), kMaxLayers));
  }

  // The && stops at the first block that cannot be made.
  const bool made = FPdkBlock.Initx(FDates, kNoPdkQuantities, FNoPdks, 0) &&
                    FLayerBlock.Initx(FDates, FNoLayerQuantities, FNoPdks, deepest) &&
                    FAnBlock.Initx(FDates, kNoAnQuantities, FNoAns, 0) &&
                    FClmBlock.Initx(FDates, kNoClmQuantities, 0, 0);
  // Frees any blocks that were already made.
  if (!made) Free();
  return made;
}

double TStorage::Area(int ItemNo) const {
  // Item 0 is the sum of the stored paddocks' areas.
  if (ItemNo == 0) {
    double area = 0.0;
    for (int k = 1; k <= FNoPdks; ++k) area += FArea[k];
    return area;
  }
  return ItemNo >= 1 && ItemNo <= FNoPdks ? FArea[ItemNo] : 0.0;
}

void TStorage::SetStData() {
  // Does nothing before a successful Init.
  if (!FstIJsim || !FClmBlock.Allocated()) return;
  const TEvsim& sim = *FstIJsim;
  const TDateTime today = sim.Today();
  const int year = DecodeDate(today).year;
  const int doy = DayNoInYear(today);
  // The climate row stands for the day: if it is missing, no row of any kind is written.
  if (!FClmBlock.Row(0, doy, year)) return;  // outside the run's years

  // Each item's quantities of the day are one row, written in place; the paddocks' rows are
  // apart from each other, so they are written on the threads the paddocks run on.
  const int threads = sim.TeamSize(FNoPdks);
  if (threads <= 1) {
    for (int k = 1; k <= FNoPdks; ++k) StorePaddockDay(k, doy, year);
  } else {
#pragma omp parallel for num_threads(threads) schedule(static)
    for (int k = 1; k <= FNoPdks; ++k) StorePaddockDay(k, doy, year);
  }

  // Stock-group rows are written serially, after the paddocks.
  for (int k = 1; k <= FNoAns; ++k)
    AnimalValues(sim, FAnOfItem[k],
                 std::span<float, kNoAnQuantities>(FAnBlock.Row(k, doy, year), kNoAnQuantities));
  ClimateValues(sim.Climate(),
                std::span<float, kNoClmQuantities>(FClmBlock.Row(0, doy, year), kNoClmQuantities));
}

void TStorage::StorePaddockDay(int k, int doy, int year) {
  const TEvsim& sim = *FstIJsim;
  const int pdk = FPdkOfItem[k];
  PaddockValues(sim, pdk, std::span<float, kNoPdkQuantities>(FPdkBlock.Row(k, doy, year), kNoPdkQuantities));

  // Sub-item L of a layer quantity is layer L; sub-item 0 stays 0.
  const std::span<const TQuantityInfo> layerTable = LayerQuantities(FIncludePatches);
  // Each quantity takes SubItem_mx + 1 cells: sub-item 0 followed by one cell per layer. For
  // example, with a deepest paddock of 10 layers, there are 11 cells per quantity, and quantity q
  // starts at q × 11.
  const int perLayerQ = FLayerBlock.SubItem_mx() + 1;
  const TEvPaddock& paddock = sim.Paddock(pdk);
  float* row = FLayerBlock.Row(k, doy, year);
  // Layers below a shallower paddock's last layer are not written.
  const int layers = std::min(paddock.NoSoilLayers(), perLayerQ - 1);
  for (int q = 0; q < FNoLayerQuantities; ++q) {
    const TLayerArrayS& profile = LayerProfile(paddock, q, FIncludePatches);
    const float factor = layerTable[q].Factor;
    float* cell = row + q * perLayerQ;
    // Each layer value is scaled by its quantity's Factor from the layer table.
    for (int L = 1; L <= layers; ++L) cell[L] = profile[L] * factor;
  }
}

void TStorage::CalcTotals() {
  if (!FClmBlock.Allocated()) return;
  // Paddocks by their share of the stored area.
  std::array<double, kMaxPaddocks + 1> wPdk{};
  const double area = Area(0);
  // For example, areas of 10 and 30 ha give weights of 0.25 and 0.75. A total area of 0 makes
  // every weight 0.
  for (int k = 1; k <= FNoPdks; ++k) wPdk[k] = area > 0.0 ? FArea[k] / area : 0.0;
  FPdkBlock.CalcTotals(FNoPdks, 0, wPdk);
  // The layer totals run over the simulation's layer count taken at Init.
  FLayerBlock.CalcTotals(FNoPdks, FNoLayers, wPdk);

  // Stock groups by their share of the head count on the run's last day.
  const TDecodedDate last = DecodeDate(FDates.dt_end);
  const int lastDoy = DayNoInYear(FDates.dt_end);
  std::array<double, kMaxAnimals + 1> wAn{};
  double head = 0.0;
  for (int k = 1; k <= FNoAns; ++k) {
    // A group with no head on the last day gets a weight of 0.
    wAn[k] = FSt_an[aqNumber].Getx(k, 0, lastDoy, last.year);
    head += wAn[k];
  }
  for (int k = 1; k <= FNoAns; ++k) wAn[k] = head > 0.0 ? wAn[k] / head : 0.0;
  FAnBlock.CalcTotals(FNoAns, 0, wAn);

  // Climate has no items to weight.
  FClmBlock.CalcTotals(0, 0, {});
}

void TStorage::ReSetCO2e() {
  if (!FstIJsim || !FClmBlock.Allocated()) return;
  const TGHGfactors& factors = FstIJsim->GHGfactors();
  for (TDateTime d = FDates.dt_start; d <= FDates.dt_end; d += 1.0) {
    const int year = DecodeDate(d).year;
    const int doy = DayNoInYear(d);
    for (int k = 1; k <= FNoPdks; ++k) {
      float* v = FPdkBlock.Row(k, doy, year);
      // Only the CO2-equivalent cell is rewritten. It is derived from the stored soil-carbon
      // change and the gas cells of the same row.
      v[pqCO2e] = CO2e(v[pqdSoilC], v[pqCH4_stock], v[pqCH4_fire], v[pqN2O], v[pqN2O_fire], factors);
    }
  }
  // Totals are recomputed because the CO2-equivalent series has changed.
  CalcTotals();
}

}  // namespace veldra
