// Sowing and the development of annual species. An annual pasture follows a fixed calendar
// (emergence, anthesis and maturity on set days of the year); a crop is sown, germinates once
// its days are up and the seedbed is moist, and then develops on day-degrees above a base
// temperature (Tsum), a winter crop only once the cold has vernalised it. Each phase changes
// how the day's growth is partitioned and how fast tissue turns over: this runs inside
// SetToday, after the day's default coefficients are set.

#include <algorithm>
#include <cmath>

#include "model/EvDates.hpp"
#include "model/EvMath.hpp"
#include "model/EvPlant.hpp"

namespace veldra {

namespace {

// The roots of a new annual deepen from kRootDepthStart to their maximum over its first
// kRootingDays days of vegetative growth.
constexpr int kRootingDays = 30;
constexpr float kRootDepthStart = 0.1f;  // m

// Fraction of a development stage done; a stage of no length is done at once.
float StageFraction(float done, float length) { return length > 0.0f ? done / length : 1.0f; }

float RootingRamp(int day) {
  const float span = static_cast<float>(kRootingDays);
  return TempResponse(2.0f, span, span, 0.0f, static_cast<float>(day));
}

}  // namespace

// ---- sowing, and the remains of the previous plant ----------------------------------------

void TEvPlant::DoSowing() {
  ReleaseShoot();
  ReleaseRoots();
  // The day's books stay open: the start-of-day stock and what has come and gone so far.
  TPlantVars& v = FVars;
  const TElArrayS inputs = v.TotInputs, outputs = v.TotOutputs, balance = v.Balance;
  v = TPlantVars{};
  v.TotInputs = inputs;
  v.TotOutputs = outputs;
  v.Balance = balance;
  FPhase = 1;
  ReSetCropTsumCountParams();
  CalcTotals();
}

void TEvPlant::ClearOut(TElArrayS& shoot, TElLayerArrayS& roots) {
  ReleaseShoot();
  ReleaseRoots();
  shoot = FWsh_remains;
  roots = FWr_remains;
  const int last = NutrientsSimulated() ? elN : elC;
  for (int e = elC; e <= last; ++e) FVars.TotOutputs[e] += RemainsHeld(e);
  ForgetRemains();
}

void TEvPlant::ReSetCropTsumCountParams() {
  Fvern_day_count = Fgerm_day_count = 0;
  Fvern_Tsum_count = Fveg2se_Tsum_count = Fse2b_Tsum_count = Fb2a_Tsum_count = 0.0f;
  Fa2sd_Tsum_count = Fsd2m_Tsum_count = Fveg2a_Tsum_count = Fa2m_Tsum_count = 0.0f;
}

void TEvPlant::ReleaseShoot() {
  TPlantVars& v = FVars;
  for (int e = 0; e < kNoElements; ++e) {
    for (int c = 1; c <= kLeafCategories; ++c) {
      FWsh_remains[e] += v.Wleaf_ar[e][c] + v.Wsheath_ar[e][c];
      v.Wleaf_ar[e][c] = v.Wsheath_ar[e][c] = 0.0f;
    }
    FWsh_remains[e] += v.Wgrain[e];
    v.Wgrain[e] = 0.0f;
  }
  FRemainsHeld = true;
  CalcTotals();
}

// Dead roots go to the layers in proportion to the present root distribution (all to the top
// layer when there is none).
void TEvPlant::ReleaseRoots() {
  TPlantVars& v = FVars;
  float sum = 0.0f;
  for (int L = 1; L <= kMaxLayers; ++L) sum += v.fWr_L[L];
  for (int e = 0; e < kNoElements; ++e) {
    if (v.Wroot[e] == 0.0f) continue;
    for (int L = 1; L <= kMaxLayers; ++L) {
      const float share = sum > 0.0f ? v.fWr_L[L] / sum : (L == 1 ? 1.0f : 0.0f);
      FWr_remains[e][L] += v.Wroot[e] * share;
    }
    v.Wroot[e] = 0.0f;
  }
  FRemainsHeld = true;
  CalcTotals();
}

// Runs with the day's turnover: the remains join the shoot litter and the dead roots the
// paddock hands to the soil, and leave the plant's books as outputs.
void TEvPlant::ReturnRemains() {
  if (!FRemainsHeld) return;
  TPlantVars& v = FVars;
  const int last = NutrientsSimulated() ? elN : elC;
  for (int e = elC; e <= last; ++e) {
    v.W_shoot2litter[e] += FWsh_remains[e];
    float toSoil = 0.0f;
    for (int L = 1; L <= kMaxLayers; ++L) {
      v.W_root2soil[e][L] += FWr_remains[e][L];
      toSoil += FWr_remains[e][L];
    }
    v.TotOutputs[e] += FWsh_remains[e] + toSoil;
  }
  ForgetRemains();
}

void TEvPlant::ForgetRemains() {
  FWsh_remains = TElArrayS{};
  FWr_remains = TElLayerArrayS{};
  FRemainsHeld = false;
}

float TEvPlant::RemainsHeld(int e) const {
  if (!FRemainsHeld) return 0.0f;
  float held = FWsh_remains[e];
  for (int L = 1; L <= kMaxLayers; ++L) held += FWr_remains[e][L];
  return held;
}

// ---- phase changes ------------------------------------------------------------------------

// The seedlings start without roots; any roots left from last season are dead and go to the
// soil. Standing shoot (an annual pasture's old stubble) is kept with its own nutrients.
void TEvPlant::DoEmergence() {
  FPhase = 2;
  Fveg_day_count = Frep_day_count = Fgerm_day_count = Fvern_day_count = 0;
  FfVeg = FfRep = 0.0f;
  ReleaseRoots();
  InitAnnual();
}

void TEvPlant::DoAnthesis() {
  FPhase = FPlantKind == 1 && FCropKind == 0 ? 5 : 3;
  Fveg_day_count = Frep_day_count = 0;
  FfVeg = FfRep = 0.0f;
  FVars.Wr_depth = FParams.Wr_depth_mx;
  FLmx_Wr = LayerContaining(FVars.Wr_depth);
  SetRootDistnArray();
}

void TEvPlant::DoMaturity() {
  FPhase = FPlantKind == 1 && FCropKind == 0 ? 7 : 4;
  Fveg_day_count = Frep_day_count = 0;
  FfVeg = FfRep = 0.0f;
}

// ---- daily development -------------------------------------------------------------------

void TEvPlant::CalcPhenology() {
  if (FPlantKind == 0) {
    if (FAnnual) CalcPhenologyAnnualPasture();
    return;
  }
  if (FPhase == 1) {
    FVars.vswitch = !FParams.vernalize;
    ++Fgerm_day_count;
    if (Fgerm_day_count >= FParams.days2emergence && TopLayerMoistForGermination()) DoEmergence();
  }
  switch (FCropKind) {
    case 0: CalcPhenologyCereal(); break;
    case 1: CalcPhenologyTurnip(); break;
    default: CalcPhenologyBrassica(); break;
  }
}

// Without a soil water balance water never limits the plant, so the seed germinates on time.
bool TEvPlant::TopLayerMoistForGermination() const {
  if (!FVDOptions.IncludeSoilWater) return true;
  return FEnv.th[1] >= FParams.th_fc_frac_germ * FWaterParams.thFC[1];
}

void TEvPlant::CalcPhenologyAnnualPasture() {
  const TPlantParams& p = FParams;
  TPlantVars& v = FVars;
  // The calendar moves the sward round its cycle: emergence (from waiting, or from last
  // season's maturity), anthesis, maturity. Events that fall on the same day follow each
  // other in that order, so none is lost (maturity on the emergence day closes the old
  // season and opens the new one).
  for (int step = 0; step < 3; ++step) {
    if (FPhase == 2) {
      if (!IsCalendarDay(p.dy_anthesis, p.mn_anthesis, FToday)) break;
      DoAnthesis();
    } else if (FPhase == 3) {
      if (!IsCalendarDay(p.dy_maturity, p.mn_maturity, FToday)) break;
      DoMaturity();
    } else {
      if (!IsCalendarDay(p.dy_emergence, p.mn_emergence, FToday)) break;
      DoEmergence();
    }
  }

  if (FPhase == 2) {
    ++Fveg_day_count;
    FfVeg = std::min(1.0f,
                     StageFraction(static_cast<float>(Fveg_day_count), static_cast<float>(p.days2anthesis)));
    if (Fveg_day_count <= kRootingDays) {
      v.Wr_depth = kRootDepthStart + (p.Wr_depth_mx - kRootDepthStart) * RootingRamp(Fveg_day_count);
      FLmx_Wr = LayerContaining(v.Wr_depth);
      SetRootDistnArray();
    }
    // Young swards turn over slowly.
    const float s = std::sqrt(FfVeg);
    Fgam_leaf *= s;
    Fgam_sheath *= s;
    Fgam_root *= s;
  } else if (FPhase == 3) {
    ++Frep_day_count;
    FfRep = std::min(1.0f,
                     StageFraction(static_cast<float>(Frep_day_count), static_cast<float>(p.days2maturity)));
    // Flowering swards put their growth into stems and seed heads rather than roots and leaf.
    const float g = TempResponse(2.0f, 0.2f, 0.2f, 0.0f, FfRep);
    Frho_shoot += (1.0f - Frho_shoot) * g;
    Frho_leaf = (1.0f - g) * p.rho_leaf_ref;
    Frho_sheath = 1.0f - Frho_leaf;
    Frho_grain = 0.0f;
  }
}

float TEvPlant::CropThermalTime() const {
  if (!FVars.vswitch) return 0.0f;
  return std::max(0.0f, FEnv.Tmean - static_cast<float>(FParams.Tsum_base));
}

float TEvPlant::CropVegetativeDay() {
  const TPlantParams& p = FParams;
  TPlantVars& v = FVars;
  ++Fveg_day_count;
  float s = 1.0f;
  if (Fveg_day_count <= kRootingDays) {
    s = RootingRamp(Fveg_day_count);
    v.Wr_depth = kRootDepthStart + (p.Wr_depth_mx - kRootDepthStart) * s;
    FLmx_Wr = LayerContaining(v.Wr_depth);
  }
  Fgam_leaf *= s;
  Fgam_sheath *= s;
  Fgam_root *= s;
  if (p.vernalize && !v.vswitch) {
    const float Tcrit = static_cast<float>(p.vernTcrit);
    if (FEnv.Tmn < Tcrit) Fvern_Tsum_count += Tcrit - FEnv.Tmn;
    if (Fvern_Tsum_count > static_cast<float>(p.vern_Tsum)) v.vswitch = true;
  }
  return CropThermalTime();
}

// Phases 2-4 are vegetative (to stem elongation, to booting, to anthesis), 5-6 fill the grain
// (to soft dough, to maturity); the day's Tsum goes to the phase the day started in.
void TEvPlant::CalcPhenologyCereal() {
  const TPlantParams& p = FParams;
  if (FPhase >= 2 && FPhase <= 4) {
    const float dT = CropVegetativeDay();
    const float veg2se = static_cast<float>(p.veg2se_Tsum);
    const float se2b = static_cast<float>(p.se2b_Tsum);
    if (FPhase == 2) {
      Fveg2se_Tsum_count += dT;
      Fveg2a_Tsum_count = Fveg2se_Tsum_count;
      if (Fveg2se_Tsum_count > veg2se) FPhase = 3;
    } else if (FPhase == 3) {
      Fse2b_Tsum_count += dT;
      Fveg2a_Tsum_count = veg2se + Fse2b_Tsum_count;
      if (Fse2b_Tsum_count > se2b) FPhase = 4;
    } else {
      Fb2a_Tsum_count += dT;
      Fveg2a_Tsum_count = veg2se + se2b + Fb2a_Tsum_count;
      if (Fb2a_Tsum_count > static_cast<float>(p.b2a_Tsum)) FPhase = 5;
    }
    FfVeg = std::min(1.0f, StageFraction(Fveg2a_Tsum_count, static_cast<float>(p.veg_Tsum)));
    if (FPhase == 5) DoAnthesis();
    return;
  }
  if (FPhase != 5 && FPhase != 6) return;

  const float dT = CropThermalTime();
  const float rep = static_cast<float>(p.rep_Tsum);
  if (FPhase == 5) {
    Fa2sd_Tsum_count += dT;
    FfRep = StageFraction(Fa2sd_Tsum_count, rep);
    if (Fa2sd_Tsum_count > static_cast<float>(p.a2sd_Tsum)) FPhase = 6;
  } else {
    Fsd2m_Tsum_count += dT;
    FfRep = StageFraction(static_cast<float>(p.a2sd_Tsum) + Fsd2m_Tsum_count, rep);
    if (Fsd2m_Tsum_count > static_cast<float>(p.sd2m_Tsum)) FPhase = 7;
  }
  // Growth goes more and more to the grain, none to the roots; leaf and stem senesce faster
  // (a turnover rate is at most the whole pool in a day).
  const float g = TempResponse(2.0f, 0.5f, 0.5f, 0.0f, FfRep);
  Frho_shoot += (1.0f - Frho_shoot) * g;
  Frho_grain = g;
  Frho_leaf = (1.0f - g) * (1.0f - g) * p.rho_leaf_ref;
  Frho_sheath = (1.0f - Frho_grain) - Frho_leaf;
  const float f = 1.0f + 3.0f * FfRep * FfRep * FfRep;
  Fgam_leaf = std::min(1.0f, Fgam_leaf * f);
  Fgam_sheath = std::min(1.0f, Fgam_sheath * f);
  Fgam_root = std::min(1.0f, Fgam_root * f);
  if (FPhase == 7) DoMaturity();
}

void TEvPlant::CalcPhenologyTurnip() { CalcPhenologyBrassicaCrop(true); }

void TEvPlant::CalcPhenologyBrassica() { CalcPhenologyBrassicaCrop(false); }

// Phase 2 vegetative to anthesis, phase 3 anthesis to maturity.
void TEvPlant::CalcPhenologyBrassicaCrop(bool storageRoot) {
  const TPlantParams& p = FParams;
  if (FPhase == 2) {
    const float dT = CropVegetativeDay();
    Fveg2a_Tsum_count += dT;
    if (Fveg2a_Tsum_count > static_cast<float>(p.veg2a_Tsum)) FPhase = 3;
    FfVeg = std::min(1.0f, StageFraction(Fveg2a_Tsum_count, static_cast<float>(p.veg2a_Tsum)));
    if (storageRoot) {
      // The storage root (kept in the grain pool) takes up to half of the new shoot growth,
      // most at mid-vegetative development.
      Frho_grain = 0.5f * BetaTempResponse(2.0f, 0.5f, 1.0f, 0.0f, FfVeg);
      Frho_leaf = (1.0f - Frho_grain) * p.rho_leaf_ref;
      Frho_sheath = (1.0f - Frho_grain) - Frho_leaf;
    }
    if (FPhase == 3) DoAnthesis();
    return;
  }
  if (FPhase != 3) return;

  Fa2m_Tsum_count += CropThermalTime();
  if (Fa2m_Tsum_count > static_cast<float>(p.a2m_Tsum)) FPhase = 4;
  FfRep = StageFraction(Fa2m_Tsum_count, static_cast<float>(p.a2m_Tsum));
  const float g = TempResponse(3.0f, 0.5f, 0.5f, 0.0f, FfRep);
  Frho_grain = 0.0f;
  Frho_shoot += (1.0f - Frho_shoot) * g;
  Frho_leaf = (1.0f - g) * p.rho_leaf_ref;
  Frho_sheath = 1.0f - Frho_leaf;
  // Turnover approaches the whole pool a day at maturity.
  const float f = std::min(1.0f, FfRep * FfRep * FfRep);
  Fgam_leaf += (1.0f - Fgam_leaf) * f;
  Fgam_sheath += (1.0f - Fgam_sheath) * f;
  Fgam_root += (1.0f - Fgam_root) * f;
  if (FPhase == 4) DoMaturity();
}

}  // namespace veldra
