#include "results/EvSimStorage.hpp"

#include <algorithm>

#include "model/EvDates.hpp"
#include "results/StoredValues.hpp"

namespace veldra {

void TStorage::SetIncludePdk(int pdk, bool value) {
  if (InRange(pdk, kMaxPaddocks)) FIncludePdk[pdk] = value;
}

void TStorage::SetIncludeAn(int id, bool value) {
  if (InRange(id, kMaxAnimals)) FIncludeAn[id] = value;
}

int TStorage::fnPdkNo(int ItemNo) const {
  return InRange(ItemNo, FNoPdks) ? FPdkOfItem[ItemNo] : kMaxPaddocks;
}

int TStorage::fnAnNo(int ItemNo) const { return InRange(ItemNo, FNoAns) ? FAnOfItem[ItemNo] : kMaxAnimals; }

const TSt_data& TStorage::Empty() {
  static const TSt_data empty;
  return empty;
}

void TStorage::NumberItems() {
  FItemOfPdk.fill(0);
  FPdkOfItem.fill(0);
  FNoPdks = 0;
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

template <class Self, class F>
void TStorage::ForEachSeries(Self& self, F f) {
  for (auto& s : self.FSt_pdk) f(s);
  for (auto& s : self.FSt_pdk_L) f(s);
  for (auto& s : self.FSt_an) f(s);
  for (auto& s : self.FSt_clm) f(s);
}

void TStorage::Free() {
  ForEachSeries(*this, [](TSt_data& s) { s.Free(); });
  FNoPdks = FNoAns = 0;
  FItemOfPdk.fill(0);
  FPdkOfItem.fill(0);
  FItemOfAn.fill(0);
  FAnOfItem.fill(0);
}

std::size_t TStorage::Bytes() const {
  std::size_t bytes = 0;
  ForEachSeries(*this, [&](const TSt_data& s) { bytes += s.Bytes(); });
  return bytes;
}

template <std::size_t N>
bool TStorage::InitSeries(std::array<TSt_data, N>& s, int count, int ItemNo, int SubItemNo) {
  for (int q = 0; q < count; ++q) {
    s[q].SetDates(FDates);
    if (!s[q].Initx(ItemNo, SubItemNo)) return false;
  }
  return true;
}

bool TStorage::Init() {
  Free();
  if (!FstIJsim) return false;
  const TEvsim& sim = *FstIJsim;
  FDates = StorageDates(sim.Dates().dt_start, sim.Dates().dt_end);
  FIncludePatches = sim.VDOptions().IncludePatches;
  FNoLayerQuantities = FIncludePatches ? kNoLayerQuantities_patches : kNoLayerQuantities_noPatches;
  if (sim.Single_pdk_sim()) {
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

  const bool made = InitSeries(FSt_pdk, kNoPdkQuantities, FNoPdks, 0) &&
                    InitSeries(FSt_pdk_L, FNoLayerQuantities, FNoPdks, deepest) &&
                    InitSeries(FSt_an, kNoAnQuantities, FNoAns, 0) &&
                    InitSeries(FSt_clm, kNoClmQuantities, 0, 0);
  if (!made) Free();
  return made;
}

double TStorage::Area(int ItemNo) const {
  if (ItemNo == 0) {
    double area = 0.0;
    for (int k = 1; k <= FNoPdks; ++k) area += FArea[k];
    return area;
  }
  return ItemNo >= 1 && ItemNo <= FNoPdks ? FArea[ItemNo] : 0.0;
}

void TStorage::SetStData() {
  if (!FstIJsim || !FSt_clm[0].Allocated()) return;
  const TEvsim& sim = *FstIJsim;
  const int year = DecodeDate(sim.Today()).year;
  const int doy = DayNoInYear(sim.Today());
  if (FSt_clm[0].Cell(0, 0, doy, year) < 0) return;  // outside the run's years

  // Every series of a kind has the same shape, so one cell index serves all its quantities; a
  // paddock's layers are neighbours.
  TPdkValues pv;
  const std::span<const TQuantityInfo> layerTable = LayerQuantities(FIncludePatches);
  for (int k = 1; k <= FNoPdks; ++k) {
    const int pdk = FPdkOfItem[k];
    PaddockValues(sim, pdk, pv);
    const std::ptrdiff_t c = FSt_pdk[0].Cell(k, 0, doy, year);
    for (int q = 0; q < kNoPdkQuantities; ++q) FSt_pdk[q].Fx[c] = pv[q];

    const TEvPaddock& paddock = sim.Paddock(pdk);
    const std::ptrdiff_t cL = FSt_pdk_L[0].Cell(k, 1, doy, year);
    const int layers = std::min(paddock.NoSoilLayers(), FSt_pdk_L[0].SubItem_mx());
    for (int q = 0; q < FNoLayerQuantities; ++q) {
      const TLayerArrayS& profile = LayerProfile(paddock, q, FIncludePatches);
      float* cell = &FSt_pdk_L[q].Fx[cL];
      for (int L = 1; L <= layers; ++L) cell[L - 1] = profile[L] * layerTable[q].Factor;
    }
  }

  TAnValues av;
  for (int k = 1; k <= FNoAns; ++k) {
    AnimalValues(sim, FAnOfItem[k], av);
    const std::ptrdiff_t c = FSt_an[0].Cell(k, 0, doy, year);
    for (int q = 0; q < kNoAnQuantities; ++q) FSt_an[q].Fx[c] = av[q];
  }

  TClmValues cv;
  ClimateValues(sim.Climate(), cv);
  const std::ptrdiff_t c = FSt_clm[0].Cell(0, 0, doy, year);
  for (int q = 0; q < kNoClmQuantities; ++q) FSt_clm[q].Fx[c] = cv[q];
}

void TStorage::CalcTotals() {
  if (!FSt_clm[0].Allocated()) return;
  // Paddocks by their share of the stored area.
  std::array<double, kMaxPaddocks + 1> wPdk{};
  const double area = Area(0);
  for (int k = 1; k <= FNoPdks; ++k) wPdk[k] = area > 0.0 ? FArea[k] / area : 0.0;
  for (TSt_data& s : FSt_pdk) s.CalcTotals(FNoPdks, 0, wPdk);
  for (int q = 0; q < FNoLayerQuantities; ++q) FSt_pdk_L[q].CalcTotals(FNoPdks, FNoLayers, wPdk);

  // Stock groups by their share of the head count on the run's last day.
  const TDecodedDate last = DecodeDate(FDates.dt_end);
  const int lastDoy = DayNoInYear(FDates.dt_end);
  std::array<double, kMaxAnimals + 1> wAn{};
  double head = 0.0;
  for (int k = 1; k <= FNoAns; ++k) {
    wAn[k] = FSt_an[aqNumber].Getx(k, 0, lastDoy, last.year);
    head += wAn[k];
  }
  for (int k = 1; k <= FNoAns; ++k) wAn[k] = head > 0.0 ? wAn[k] / head : 0.0;
  for (TSt_data& s : FSt_an) s.CalcTotals(FNoAns, 0, wAn);

  for (TSt_data& s : FSt_clm) s.CalcTotals(0, 0, {});
}

void TStorage::ReSetCO2e() {
  if (!FstIJsim || !FSt_clm[0].Allocated()) return;
  const TGHGfactors& factors = FstIJsim->GHGfactors();
  const TSt_data& dSoilC = FSt_pdk[pqdSoilC];
  const TSt_data& CH4_stock = FSt_pdk[pqCH4_stock];
  const TSt_data& CH4_fire = FSt_pdk[pqCH4_fire];
  const TSt_data& N2O_soil = FSt_pdk[pqN2O];
  const TSt_data& N2O_fire = FSt_pdk[pqN2O_fire];
  TSt_data& co2e = FSt_pdk[pqCO2e];
  for (int k = 1; k <= FNoPdks; ++k) {
    for (TDateTime d = FDates.dt_start; d <= FDates.dt_end; d += 1.0) {
      const std::ptrdiff_t c = co2e.Cell(k, 0, DayNoInYear(d), DecodeDate(d).year);
      co2e.Fx[c] =
          CO2e(dSoilC.Fx[c], CH4_stock.Fx[c], CH4_fire.Fx[c], N2O_soil.Fx[c], N2O_fire.Fx[c], factors);
    }
  }
  CalcTotals();
}

}  // namespace veldra
