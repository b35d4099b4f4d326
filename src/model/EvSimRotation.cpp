// The multiple-paddock rotation: the herd grazes one paddock at a time and moves on by the
// current phase's rule (fixed days on each paddock, pasture mass, or leaf stage and pasture
// mass); animals whose feeding plan has no pasture, and dry cows when the phase takes them off,
// stay on the holding paddock; the crop paddock is grazed by its own rules, and surplus
// paddocks are shut up and cut.

#include "model/EvSim.hpp"

namespace veldra {

namespace {

// The feeding-sequence code of grazing.
constexpr int kFeedPasture = 1;

}  // namespace

void TEvsim::RunMultiplePaddocks() {
  const int cat = AnimalCategory();
  RankPaddocks();
  if (!RunRotationCrops()) {
    switch (FMP_GrazeParams.MP_GrazeOption) {
      case 0: MoveFixedTime(); break;
      case 4: MoveByLeafStage(); break;
      default: MoveByPastureMass(); break;
    }
  }

  const int grazed = FMP_CurrentGrazePdk;
  const int holding = HoldingPaddock();
  TEvPaddock& g = *FPaddocks[grazed];
  const float area = g.Params().area;
  const float holdingArea = FPaddocks[holding]->Params().area;
  int onPasture = 0;
  float trample = 0.0f;
  bool trampleKept = false;
  for (int id = 1; id <= kMaxAnimals; ++id) {
    TEvanimal& a = *FAnimals[id];
    const int head = FNoAnimals[cat][id];
    if (!GroupOnFarm(cat, id) || head <= 0) {
      a.SetSD(0.0f);
      continue;
    }
    a.SetSD(area > 0.0f ? static_cast<float>(head) / area : 0.0f);
    a.SetSD_tot(area > 0.0f ? static_cast<float>(Fan_no_tot) / area : 0.0f);
    const bool on = OnPasture(cat, id);
    a.SetOnPdk(on);
    // Each group is offered what the groups before it left.
    if (on) SetAnimalPastureInputs(a, g);
    RunGroupDay(cat, id);
    if (on) {
      onPasture += head;
      GrazePaddock(grazed, a, 1.0f);
      ReturnExcreta(grazed, a, head, 1.0f);
      if (!trampleKept) trample = a.fn_trample();
      trampleKept = true;
    } else {
      ReturnExcreta(holding, a, head, holdingArea > 0.0f ? area / holdingArea : 0.0f);
    }
  }
  g.Set_fn_trample(trample);

  ForEachPaddock(&TEvsim::PaddockDay);
  RunConservationCuts(onPasture > 0);
  RunDatedCuts();
}

// Implemented paddocks by pasture mass, heaviest first; one allocated to cut counts its mass
// as negative (so comes after all the others); equal masses keep paddock order.
void TEvsim::RankPaddocks() {
  TPdkArray<float> key{};
  int n = 0;
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    if (!FImplementPaddock[pdk]) continue;
    const float W = FPaddocks[pdk]->Vars().Wtot[0][elC];
    const float k = FAllocateToCut[pdk] ? -W : W;
    int j = n++;
    for (; j > 0 && key[j] < k; --j) {
      key[j + 1] = key[j];
      Fpdk_order[j + 1] = Fpdk_order[j];
    }
    key[j + 1] = k;
    Fpdk_order[j + 1] = pdk;
  }
}

bool TEvsim::CarriesCrop(int pdk) const { return FPaddocks[pdk]->CropPdk(); }

// A group grazes when its feeding plan for the day includes pasture; dry cows stay off while
// the phase takes them off the rotation.
bool TEvsim::OnPasture(int cat, int id) const {
  const TEvanimal& a = *FAnimals[id];
  if (cat == 3 && FMP_GrazeParams.Remove_Dry_MP_rotation && !a.Lact()) return false;
  const TFeedMan_an& plan = a.TodaysFeedPlan();
  for (int k = 1; k <= 6; ++k)
    if (plan.FeedOrder[k] == kFeedPasture) return true;
  return false;
}

// The herd stays the set days on each paddock (the run's first paddock included), unless the
// rotation is released or the phase changes; then to the next paddock by number, or the
// heaviest, never onto a crop.
void TEvsim::MoveFixedTime() {
  const TMP_GrazeParams_FixedTime& f = FMP_GrazeParams.MP_GrazeParams_FixedTime;
  for (int id = 1; id <= kMaxAnimals; ++id) FAnimals[id]->SetWPasResidual(0.0f);
  if (FMP_DaysOnPdk < f.DaysOnPdk && !Freset_MPgraze && !Fchange_MP_phase) {
    ++FMP_DaysOnPdk;
    return;
  }
  int next = FMP_CurrentGrazePdk;
  if (f.Sequence) {
    for (int k = 1; k <= kMaxPaddocks; ++k) {
      const int pdk = (FMP_CurrentGrazePdk - 1 + k) % kMaxPaddocks + 1;
      if (FImplementPaddock[pdk] && !CarriesCrop(pdk)) {
        next = pdk;
        break;
      }
    }
  } else {
    for (int k = 1; k <= FNoPaddocks; ++k) {
      if (!CarriesCrop(Fpdk_order[k])) {
        next = Fpdk_order[k];
        break;
      }
    }
  }
  MoveHerdTo(next);
  FMP_DaysOnPdk = 1;
}

void TEvsim::MoveByPastureMass() {
  const TMP_GrazeParams_Wt& w = FMP_GrazeParams.MP_GrazeParams_Wt;
  for (int id = 1; id <= kMaxAnimals; ++id) FAnimals[id]->SetWPasResidual(w.Wpas_residual * kM2PerHa);
  const float W = FPaddocks[FMP_CurrentGrazePdk]->Vars().Wtot[0][elC];
  if ((FSimDay == 1 || W >= w.Wpas_moveon) && !Freset_MPgraze && !Fchange_MP_phase) return;
  if (FNoPaddocks == 0) return;
  const float heaviest = FPaddocks[Fpdk_order[1]]->Vars().Wtot[0][elC];
  MoveOnByMass(heaviest >= w.Wpas_graze, w.ChaseFeed && W > w.Wpas_crit);
}

void TEvsim::MoveByLeafStage() {
  const TMP_GrazeParams_LeafStage& l = FMP_GrazeParams.MP_GrazeParams_LeafStage;
  for (int id = 1; id <= kMaxAnimals; ++id) FAnimals[id]->SetWPasResidual(l.Wpas_residual * kM2PerHa);
  const float W = FPaddocks[FMP_CurrentGrazePdk]->Vars().Wtot[0][elC];
  if ((FSimDay == 1 || W >= l.Wpas_moveon) && !Freset_MPgraze && !Fchange_MP_phase) return;
  if (FNoPaddocks == 0) return;
  const TPaddockVars& heaviest = FPaddocks[Fpdk_order[1]]->Vars();
  const float Wh = heaviest.Wtot[0][elC];
  MoveOnByMass(heaviest.LeafStage[0] >= l.LeafStage || Wh >= l.Wpas_graze, l.ChaseFeed && Wh > l.Wpas_crit);
}

// To the heaviest paddock when it may be grazed; else back into a paddock shut up for cutting
// (the first in the ranking); else after the feed that is left, or onto the holding paddock.
void TEvsim::MoveOnByMass(bool eligible, bool chase) {
  const int heaviest = Fpdk_order[1];
  if (eligible) {
    MoveHerdTo(heaviest);
    return;
  }
  for (int k = 1; k <= FNoPaddocks; ++k) {
    const int pdk = Fpdk_order[k];
    if (!FAllocateToCut[pdk]) continue;
    FAllocateToCut[pdk] = false;
    FCutAllocateDays[pdk] = 0;
    MoveHerdTo(pdk);
    return;
  }
  MoveHerdTo(chase ? heaviest : HoldingPaddock());
}

// The paddock left is released from grazing and its leaf stages start again.
void TEvsim::MoveHerdTo(int pdk) {
  if (pdk == FMP_CurrentGrazePdk) return;
  FRotationReleaseGraze[FMP_CurrentGrazePdk] = true;
  FPaddocks[FMP_CurrentGrazePdk]->ReSetLeafStage();
  FMP_CurrentGrazePdk = pdk;
}

}  // namespace veldra
