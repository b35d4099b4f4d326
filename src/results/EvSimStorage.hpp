#pragma once
// The results of a simulation run, kept in memory: one series (TSt_data) per stored quantity
// for the paddocks, their soil layers, the stock groups and the climate, every day of every
// year of the run. The run copies each day's state in (SetStData); afterwards CalcTotals adds
// the annual totals and the farm-level series (item 0: the paddocks weighted by area, the
// stock groups by head count), and ReSetCO2e recomputes the greenhouse-gas balance when its
// factors change. Graphs and the workbook export read only from here.
//
// Reading the store:
// - St_pdk(q), St_pdk_L(q), St_an(q), St_clm(q) are the series of quantity q, numbered as in
//   StoredQuantities.hpp (layer quantities: LayerNo gives the number in this run's layout).
// - Item 0 is the farm (or all stock groups); items 1..NoPdks are the stored paddocks in
//   ascending paddock number, 1..NoAns the stored groups: fnItemNo_pdk and fnPdkNo (and the
//   animal pair) translate. Climate series have item 0 only. Layer series have sub-items
//   1..32 (the layer; layers below the deepest stored paddock's last read 0); the others
//   sub-item 0.
// - Getx(item, sub, doy, year) reads a day (doy 1..366) or the annual total (doy 0);
//   GetStats_mn and GetStats_doy give statistics over the complete years (Dates).
//
// The caller sets the simulation (SetstIJsim) and which paddocks and groups to store
// (SetIncludePdk, SetIncludeAn) before Init, calls SetStData once per simulated day, and
// CalcTotals once after the last.

#include <array>
#include <cstddef>

#include "model/EvSim.hpp"
#include "results/StData.hpp"
#include "results/StoredQuantities.hpp"

namespace veldra {

class TStorage {
 public:
  TStorage();
  // The series point into the store's own blocks.
  TStorage(const TStorage&) = delete;
  TStorage& operator=(const TStorage&) = delete;

  const TEvsim* stIJsim() const { return FstIJsim; }
  void SetstIJsim(const TEvsim* value) { FstIJsim = value; }
  const TStorage_dates& Dates() const { return FDates; }

  // Which paddocks (1..30) and stock groups (1..17) to store.
  bool IncludePdk(int pdk) const { return InRange(pdk, kMaxPaddocks) && FIncludePdk[pdk]; }
  void SetIncludePdk(int pdk, bool value);
  bool IncludeAn(int id) const { return InRange(id, kMaxAnimals) && FIncludeAn[id]; }
  void SetIncludeAn(int id, bool value);

  int NoPdks() const { return FNoPdks; }
  int NoAns() const { return FNoAns; }
  // The item of paddock pdk_no, 0 when it is not stored; the paddock of an item (30 when no
  // stored paddock has that item). The same for stock groups (17 when none).
  int fnItemNo_pdk(int pdk_no) const { return InRange(pdk_no, kMaxPaddocks) ? FItemOfPdk[pdk_no] : 0; }
  int fnPdkNo(int ItemNo) const;
  int fnItemNo_an(int an_no) const { return InRange(an_no, kMaxAnimals) ? FItemOfAn[an_no] : 0; }
  int fnAnNo(int ItemNo) const;

  // Discards the previous results and makes room for this run's: its dates, the stored
  // paddocks (only the simulation's own paddock when it is a single-paddock one) and stock
  // groups, and the layer layout (7 quantities with urine patches, else 3). False, holding
  // nothing, when the memory cannot be had.
  bool Init();
  // Frees every series.
  void Free();
  // Copies the simulation's current day into every series.
  void SetStData();
  // Annual totals of every series and the farm-level items.
  void CalcTotals();
  // Recomputes the CO2-equivalent series of every stored paddock from the stored gases with
  // the simulation's current factors, then the totals.
  void ReSetCO2e();

  const TSt_data& St_pdk(int q) const { return Series(FSt_pdk, q); }
  const TSt_data& St_pdk_L(int q) const { return q < FNoLayerQuantities ? Series(FSt_pdk_L, q) : Empty(); }
  const TSt_data& St_an(int q) const { return Series(FSt_an, q); }
  const TSt_data& St_clm(int q) const { return Series(FSt_clm, q); }
  // Whether this run's layer series follow the layout with urine patches, how many layer
  // quantities it has, and the number of a layer quantity in it (-1 when not stored).
  bool IncludePatches() const { return FIncludePatches; }
  int NoLayerQuantities() const { return FNoLayerQuantities; }
  int LayerNo(TLayerQuantity q) const { return LayerQuantityNo(q, FIncludePatches); }
  // Soil layers totalled into the farm item (the simulation's layers at Init).
  int NoLayers() const { return FNoLayers; }
  // Area (ha) of a stored paddock item, as the run had it; item 0 is the whole farm.
  double Area(int ItemNo) const;
  // Bytes held by all series.
  std::size_t Bytes() const;

 private:
  static bool InRange(int k, int mx) { return k >= 1 && k <= mx; }
  template <std::size_t N>
  static const TSt_data& Series(const std::array<TSt_data, N>& s, int q) {
    return q >= 0 && static_cast<std::size_t>(q) < N ? s[q] : Empty();
  }
  static const TSt_data& Empty();
  void NumberItems();
  // Stored paddock k's rows of the day.
  void StorePaddockDay(int k, int doy, int year);

  TStorage_dates FDates;
  int FNoPdks = 0;
  int FNoAns = 0;
  const TEvsim* FstIJsim = nullptr;
  // One block per kind, and a series of each quantity into it.
  TSt_block FPdkBlock, FLayerBlock, FAnBlock, FClmBlock;
  std::array<TSt_data, kNoPdkQuantities> FSt_pdk;
  std::array<TSt_data, kNoLayerQuantities_patches> FSt_pdk_L;
  std::array<TSt_data, kNoAnQuantities> FSt_an;
  std::array<TSt_data, kNoClmQuantities> FSt_clm;
  TPdkArray<bool> FIncludePdk{};
  std::array<bool, kMaxAnimals + 1> FIncludeAn{};

  // Item numbering, both ways (index 0 unused).
  TPdkArray<int> FItemOfPdk{};
  TPdkArray<int> FPdkOfItem{};
  std::array<int, kMaxAnimals + 1> FItemOfAn{};
  std::array<int, kMaxAnimals + 1> FAnOfItem{};
  bool FIncludePatches = true;
  int FNoLayerQuantities = kNoLayerQuantities_patches;
  int FNoLayers = 0;
  // Area of each stored paddock item, taken at Init: the farm item's weights.
  TPdkArray<double> FArea{};
};

}  // namespace veldra
