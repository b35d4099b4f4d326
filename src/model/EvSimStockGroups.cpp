// Stock groups on the paddocks: the pasture a group is offered, what it takes from the paddock
// it grazes and what it returns there, its day, and the farm's books on the side of its stock.

#include <algorithm>

#include "model/EvSim.hpp"

namespace veldra {

namespace {

// kg of the element on a paddock of the area (ha), from kg/m2.
double OverPaddock(double perM2, float area) { return perM2 * static_cast<double>(area) * kM2PerHa; }

}  // namespace

bool TEvsim::SingleMob() const {
  const TSP_GrazeParams& g = FSP_GrazeParams;
  return FManOption == 1 && (g.SP_GrazeOption > 0 || g.SP_GrazeParams_SS.IncludeDeStock);
}

bool TEvsim::GroupOnFarm(int cat, int id) const {
  return FAnimalSim && FImplementAnimalSysNo[cat][id] && (id == 1 || !SingleMob());
}

void TEvsim::BookHerd() { FFarmBooks.HerdSet(HerdBodyNu(), FStockArrivals, FStockDepartures); }

// Every species slot taking part on the paddock is offered, by its slot number, with its live
// and dead leaf and sheath, preferences, composition and fibre digestibility; the total on offer
// is what those components hold (grain is not grazed).
void TEvsim::SetAnimalPastureInputs(TEvanimal& animal, const TEvPaddock& paddock) const {
  TAnimalPastureInputs in;
  in.NoSp = kAnSpeciesSlots;
  const TPaddockVars& v = paddock.Vars();
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!paddock.ActivePlant(ps)) continue;
    const TEvPlant& plant = paddock.Plant(ps);
    const TPlantVars& pv = plant.Vars();
    const TPlantParams& pp = plant.Params();
    for (int e : {elC, elN}) {
      in.Wpasture_live_leaf[e][ps] = pv.Wleaf_live[e] * kM2PerHa;
      in.Wpasture_live_sheath[e][ps] = pv.Wsheath_live[e] * kM2PerHa;
      in.Wpasture_dead_leaf[e][ps] = pv.Wleaf_dead[e] * kM2PerHa;
      in.Wpasture_dead_sheath[e][ps] = pv.Wsheath_dead[e] * kM2PerHa;
    }
    in.Wpasture_tot += in.Wpasture_live_leaf[elC][ps] + in.Wpasture_live_sheath[elC][ps] +
                       in.Wpasture_dead_leaf[elC][ps] + in.Wpasture_dead_sheath[elC][ps];
    in.pref_sp[ps] = pp.GrazePref;
    in.pref_sp_live[ps] = pp.GrazePref_live;
    in.pref_sp_leaf[ps] = pp.GrazePref_leaf;
    in.fF_leaf_live[ps] = v.fF_leaf_live[ps];
    in.fF_leaf_dead[ps] = v.fF_leaf_dead[ps];
    in.fF_sheath_live[ps] = v.fF_sheath_live[ps];
    in.fF_sheath_dead[ps] = v.fF_sheath_dead[ps];
    in.fP_leaf_live[ps] = v.fP_leaf_live[ps];
    in.fP_leaf_dead[ps] = v.fP_leaf_dead[ps];
    in.fP_sheath_live[ps] = v.fP_sheath_live[ps];
    in.fP_sheath_dead[ps] = v.fP_sheath_dead[ps];
    in.fS_leaf_live[ps] = v.fS_leaf_live[ps];
    in.fS_leaf_dead[ps] = v.fS_leaf_dead[ps];
    in.fS_sheath_live[ps] = v.fS_sheath_live[ps];
    in.fS_sheath_dead[ps] = v.fS_sheath_dead[ps];
    in.digF_pas_live[ps] = pv.digF_live;
    in.digF_pas_dead[ps] = pp.digF_dead;
  }
  animal.SetPastureInputs(in);
}

// The group's share of what the animal ate per hectare comes off the species it was taken
// from; the paddock's loss is what the farm's books count as grazed.
void TEvsim::GrazePaddock(int pdk, const TEvanimal& animal, float share) {
  TEvPaddock& p = *FPaddocks[pdk];
  const TAnimalIntake& in = animal.Intake();
  const float perM2 = share / kM2PerHa;
  TPadGraze graze{};
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!p.ActivePlant(ps)) continue;
    TPlantGraze& g = graze[ps];
    for (int e : {elC, elN}) {
      g.Intake_live_leaf[e] = in.Intake_live_leaf_ha[e][ps] * perM2;
      g.Intake_live_sheath[e] = in.Intake_live_sheath_ha[e][ps] * perM2;
      g.Intake_dead_leaf[e] = in.Intake_dead_leaf_ha[e][ps] * perM2;
      g.Intake_dead_sheath[e] = in.Intake_dead_sheath_ha[e][ps] * perM2;
    }
  }
  const TElArrayS before = p.Vars().Wtot[0];
  p.Graze(graze);
  const TElArrayS& after = p.Vars().Wtot[0];
  TElArrayD removed{};
  for (int e : {elC, elN})
    removed[e] = OverPaddock(static_cast<double>(before[e]) - after[e], p.Params().area);
  FFarmBooks.PaddockGrazed(removed);
  p.SetAnIntakes(
      p.AnIntake_pas() + in.Intake_pas_ha[elC] * share, p.AnIntake_frg() + in.Intake_frg_ha[elC] * share,
      p.AnIntake_conc() + in.Intake_conc_ha[elC] * share, p.AnIntake_MR() + in.Intake_MR_ha[elC] * share);
}

// Dung, urine and breath of the group land on the paddock at SD x share head per ha, less the
// share taken off the paddocks. What is not returned to a simulated soil (a group with no
// stocking, a farm without soil carbon and nitrogen) leaves the farm's books as carried off.
void TEvsim::ReturnExcreta(int pdk, const TEvanimal& animal, int head, float share) {
  const TAnimalOutputs& o = animal.Outputs();
  const bool returned = animal.SD() > 0.0f && FVDOptions.IncludeNutrient;
  const double off = returned ? FNuRemoved : 1.0;
  TElArrayD removed{};
  for (int e : {elC, elN})
    removed[e] = off * static_cast<double>(head) * (static_cast<double>(o.Nu_dung[e]) + o.Nu_urine[e]);
  FFarmBooks.ExcretaOff(removed);
  if (animal.SD() > 0.0f) FPaddocks[pdk]->SetAnimalInputs(animal.NuAnimalInputs(share, FNuRemoved));
}

// Young at foot share their dams' milk of the day (the dams, in the slot before, have had
// their day); a dam's milk is capped at what its young could drink, for the next day. Young
// whose dams are not simulated or not with them drink none.
void TEvsim::RunGroupDay(int cat, int id) {
  TEvanimal& a = *FAnimals[id];
  a.InitDay();
  const int dam = id - 1;
  if (dam >= 1 && YoungSlot(cat, dam) == id && FKidOn[cat][dam]) {
    TAnimalIntake in = a.Intake();
    const int head = FNoAnimals[cat][id];
    in.Intake_milk = head > 0 ? static_cast<float>(std::max(FNoAnimals[cat][dam], 0)) *
                                    FAnimals[dam]->Vars().Milk / static_cast<float>(head)
                              : 0.0f;
    a.SetIntake(in);
  }
  a.RunOneDay();
  const int young = YoungSlot(cat, id);
  if (young != 0) {
    TAnimalVars v = a.Vars();
    const int head = FNoAnimals[cat][id];
    v.Milk_mx = FKidOn[cat][id] && head > 0
                    ? static_cast<float>(FNoAnimals[cat][young]) / static_cast<float>(head) *
                          FAnimals[young]->Intake().Intake_milk_req
                    : 0.0f;
    a.SetVars(v);
  }
  FFarmBooks.GroupDay(a, FNoAnimals[cat][id]);
}

// What the paddocks' soils received from the animals today (urine N lost as ammonia on landing
// included), and the paddocks' annual balances, over the farm.
void TEvsim::CloseFarmBooks() {
  TElArrayD returned{}, balances{};
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    if (!FImplementPaddock[pdk]) continue;
    const TEvPaddock& p = *FPaddocks[pdk];
    const float area = p.Params().area;
    for (int e : {elC, elN}) balances[e] += OverPaddock(p.BalVars().Balance[e], area);
    if (!FVDOptions.IncludeNutrient) continue;
    const TNuVars& nv = p.Nutrient().Vars();
    returned[elC] += OverPaddock(nv.Dung_in[elC], area);
    returned[elN] +=
        OverPaddock(static_cast<double>(nv.Dung_in[elN]) + nv.Urine_in[elN] + nv.VolatUrine, area);
  }
  FFarmBooks.EndDay(FToday, HerdBodyNu(), returned, balances);
}

int TEvsim::HoldingPaddock() const {
  if (FImplementPaddock[FMP_HoldingPdk]) return FMP_HoldingPdk;
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk)
    if (FImplementPaddock[pdk]) return pdk;
  return FMP_HoldingPdk;
}

}  // namespace veldra
