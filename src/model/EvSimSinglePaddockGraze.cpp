// Grazing a single paddock: set stocking (with or without taking the animals off when the
// pasture runs short), a stock density matched to the feed every few days or months, and four
// rotational rules that put one mob on and off the paddock by pasture mass, at fixed
// intervals, by feed on offer and days on the paddock, or on listed dates.

#include <cmath>

#include "model/EvSim.hpp"

namespace veldra {

namespace {

// ME of a kg of pasture carbon at full digestibility, MJ (16 MJ/kg dry matter / 0.45).
constexpr float kMEperKgC = 35.5556f;
// Days in a month of the variable stock density's monthly interval.
constexpr float kMonthDays = 30.0f;

}  // namespace

bool TEvsim::IntervalDay(int n, bool days) const {
  n = std::max(n, 1);
  if (days) return (FSimDay - 1) % n == 0;
  return FSimLastDayOfMonth && FSimMonth > 0 && FSimMonth % n == 0;
}

void TEvsim::RunSinglePaddockGraze() {
  const int cat = AnimalCategory();
  const int pdk = FSingle_pdk;
  TEvPaddock& p = *FPaddocks[pdk];
  const float area = p.Params().area;
  bool on = false;
  switch (FSP_GrazeParams.SP_GrazeOption) {
    case 0: on = SetStockingRule(Fan_no_tot, area); break;
    case 1: on = VariableStockingRule(area); break;
    case 2: on = GrazeByWeightRule(); break;
    case 3: on = GrazeAtIntervalsRule(); break;
    case 4: on = GrazeByFeedAndDaysRule(); break;
    case 5: on = GrazeByDateRule(); break;
    default: break;
  }
  if (FSP_GrazeParams.SP_GrazeOption >= 2) {
    Fan_no_tot = FNoAnimals[cat][1];
    FAnimals[1]->SetSD(on && area > 0.0f ? static_cast<float>(Fan_no_tot) / area : 0.0f);
  }
  FAnimalsOnPdk[pdk] = on;
  // The rules may have changed the head count; every group is offered the whole pasture once
  // the head counts are set.
  BookHerd();
  for (int id = 1; id <= kMaxAnimals; ++id)
    if (GroupOnFarm(cat, id) && FNoAnimals[cat][id] > 0) SetAnimalPastureInputs(*FAnimals[id], p);

  float trample = 0.0f;
  bool trampleKept = false;
  for (int id = 1; id <= kMaxAnimals; ++id) {
    const int head = FNoAnimals[cat][id];
    if (!GroupOnFarm(cat, id) || head <= 0) continue;
    TEvanimal& a = *FAnimals[id];
    a.SetOnPdk(on && a.SD() > 0.0f);
    a.SetSD_tot(a.SD());
    RunGroupDay(cat, id);
    const float share = Fan_no_tot > 0 ? static_cast<float>(head) / static_cast<float>(Fan_no_tot) : 0.0f;
    if (a.SD() > 0.0f) {
      GrazePaddock(pdk, a, share);
      if (!trampleKept) trample = a.fn_trample();
      trampleKept = true;
    }
    ReturnExcreta(pdk, a, head, share);
  }
  p.Set_fn_trample(trample);
  p.RunOneDay();
}

// Set stocking: the whole herd on the paddock; with de-stocking it leaves when the pasture
// falls below the de-stocking mass and comes back once it has regrown to the re-stocking mass.
bool TEvsim::SetStockingRule(int total, float area) {
  const TSP_GrazeParams_SS& g = FSP_GrazeParams.SP_GrazeParams_SS;
  const int pdk = FSingle_pdk;
  const float W = FPaddocks[pdk]->Vars().Wtot[0][elC];
  bool on = FAnimalsOnPdk[pdk];
  if (on) {
    FDays_DeStock[pdk] = 0;
    on = !g.IncludeDeStock || W >= g.dwt_DeStock;
  } else if (W >= g.dwt_ReStock) {
    on = true;
  } else {
    ++FDays_DeStock[pdk];
  }
  const float SD = on && area > 0.0f ? static_cast<float>(total) / area : 0.0f;
  const int cat = AnimalCategory();
  for (int id = 1; id <= kMaxAnimals; ++id)
    if (GroupOnFarm(cat, id)) FAnimals[id]->SetSD(SD);
  return on;
}

// The mob is matched to the feed above the residual on every adjustment day: as many head as
// the pasture's energy keeps at their mature maintenance over the interval, at most the cap.
// The mob grazes down to that residual.
bool TEvsim::VariableStockingRule(float area) {
  const TSP_GrazeParams_VSS& g = FSP_GrazeParams.SP_GrazeParams_VSS;
  const int cat = AnimalCategory();
  TEvanimal& a = *FAnimals[1];
  a.SetWPasResidual(g.Residual_vss * kM2PerHa);
  int& head = FNoAnimals[cat][1];
  if (IntervalDay(g.vss_interval, g.vss_interval_days)) {
    const TEvPaddock& p = *FPaddocks[FSingle_pdk];
    const float E = (p.Vars().Wtot[0][elC] - g.Residual_vss) * kM2PerHa * kMEperKgC * p.Vars().Dig_tot[0];
    const float R = a.MEintakeMature_req();
    float SD = 0.0f;
    if (E > 0.0f && R > 0.0f) {
      const float days =
          static_cast<float>(std::max(g.vss_interval, 1)) * (g.vss_interval_days ? 1.0f : kMonthDays);
      SD = E / R / days;
      if (g.Implement_vss_SD_mx) SD = std::min(SD, g.vss_SD_mx);
    }
    head = static_cast<int>(SD * area);
  }
  Fan_no_tot = head;
  a.SetSD(area > 0.0f ? static_cast<float>(head) / area : 0.0f);
  return true;
}

// Off when the pasture falls below 1.1 x the de-stocking mass, back at the re-stocking mass.
bool TEvsim::GrazeByWeightRule() {
  const TSP_GrazeParams_RG_wt& g = FSP_GrazeParams.SP_GrazeParams_RG_wt;
  const int pdk = FSingle_pdk;
  FAnimals[1]->SetWPasResidual(g.Wpas_residual * kM2PerHa);
  const float W = FPaddocks[pdk]->Vars().Wtot[0][elC];
  if (FAnimalsOnPdk[pdk]) {
    if (W >= 1.1f * g.dwt_DeStock) return true;
    FRotationReleaseGraze[pdk] = true;
    return false;
  }
  return W >= g.dwt_ReStock;
}

// One day's grazing every interval of days or months.
bool TEvsim::GrazeAtIntervalsRule() {
  const TSP_GrazeParams_RG_time& g = FSP_GrazeParams.SP_GrazeParams_RG_time;
  const int pdk = FSingle_pdk;
  FAnimals[1]->SetWPasResidual(g.Wpas_residual * kM2PerHa);
  if (FAnimalsOnPdk[pdk]) {
    FRotationReleaseGraze[pdk] = true;
    return false;
  }
  return IntervalDay(g.Interval, g.Interval_days);
}

// The mob the paddock carries (derived from the feed between the two masses) comes on once the
// pasture exceeds the grazing mass and stays for the set days.
bool TEvsim::GrazeByFeedAndDaysRule() {
  const TSP_GrazeParams_RG_wt_days& g = FSP_GrazeParams.SP_GrazeParams_RG_wt_days;
  const int pdk = FSingle_pdk;
  FNoAnimals[AnimalCategory()][1] = g.NoAnimals;
  FAnimals[1]->SetWPasResidual(g.Wresidual * kM2PerHa);
  const bool on = FSP_RG_DaysOnPdk > 0 || FPaddocks[pdk]->Vars().Wtot[0][elC] > g.Wpas_graze;
  if (!on) return false;
  if (++FSP_RG_DaysOnPdk <= g.days_on_pdk) return true;
  FSP_RG_DaysOnPdk = 0;
  FRotationReleaseGraze[pdk] = true;
  return false;
}

// On each listed date the date's head count grazes the paddock for the day.
bool TEvsim::GrazeByDateRule() {
  const TSP_GrazeParams_RG_wt_date& g = FSP_GrazeParams.SP_GrazeParams_RG_wt_date;
  const int pdk = FSingle_pdk;
  FAnimals[1]->SetWPasResidual(g.Wpas_residual * kM2PerHa);
  bool on = false;
  for (int k = 0; k < g.GrazeDateCount && !on; ++k) {
    if (std::floor(g.GrazeDate[k]) != std::floor(FToday)) continue;
    on = true;
    FNoAnimals[AnimalCategory()][1] = std::max(g.GrazeDateAnNo[k], 0);
  }
  if (FAnimalsOnPdk[pdk] && !on) FRotationReleaseGraze[pdk] = true;
  return on;
}

}  // namespace veldra
