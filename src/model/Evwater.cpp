#include "model/Evwater.hpp"

#include <algorithm>
#include <cmath>

namespace veldra {

namespace {

// Saturation follows from bulk density and the density of the mineral particles.
constexpr float kParticleDensity = 2650.0f;  // kg/m3
// Upper bound of the sub-daily step count: keeps absurd conductivities from stalling a run.
constexpr int kMaxStepsPerDay = 24 * 1000;

// Horizon values of the built-in soils: horizon 1, then horizons 2 and 3.
struct TWaterTypeDefaults {
  float BD_top, BD_sub;
  float th_w_top, th_w_sub;
  float th_fc_top, th_fc_sub;
  float Ksat_top, Ksat_sub;
  float fClay;
};

constexpr std::array<TWaterTypeDefaults, 7> kWaterTypeDefaults{{
    {1200.0f, 1200.0f, 0.15f, 0.15f, 0.30f, 0.30f, 0.1f, 0.1f, 0.3f},      // 0 System
    {1460.0f, 1460.0f, 0.08f, 0.08f, 0.18f, 0.18f, 1.2f, 1.2f, 0.3f},      // 1 Light
    {1380.0f, 1380.0f, 0.22f, 0.22f, 0.36f, 0.36f, 0.034f, 0.034f, 0.3f},  // 2 Medium
    {1330.0f, 1330.0f, 0.30f, 0.30f, 0.42f, 0.42f, 0.026f, 0.026f, 0.3f},  // 3 Heavy
    {1380.0f, 1330.0f, 0.22f, 0.30f, 0.36f, 0.42f, 0.034f, 0.026f, 0.3f},  // 4 Duplex
    {1400.0f, 1400.0f, 0.05f, 0.05f, 0.18f, 0.18f, 0.3f, 0.3f, 0.15f},     // 5
    {1000.0f, 1000.0f, 0.18f, 0.18f, 0.36f, 0.36f, 0.05f, 0.05f, 0.2f},    // 6
}};

constexpr std::array<TChemSpecies, 2> kMobileSpecies{csNO3, csNH4};

// The lane of a mobile species (index k in kMobileSpecies) of patch class pc.
constexpr int SoluteLane(int pc, int k) { return 2 * (pc - 1) + k; }

// An amount handed in from outside: negative or undefined counts as none.
float NonNegative(float x) { return x > 0.0f ? x : 0.0f; }

}  // namespace

TEvwater::TEvwater(int Index) {
  // A type that has no built-in defaults is "System".
  FWaterType = Index >= 0 && Index < static_cast<int>(kWaterTypeDefaults.size()) ? Index : 0;
  SetDefs();
  Lmx_Wr = LayerContaining(1.0f);
}

void TEvwater::Assign(const TEvclass* source) {
  TEvclass::Assign(source);
  const auto* s = dynamic_cast<const TEvwater*>(source);
  if (!s || s == this) return;
  static_cast<TWaterData&>(*this) = static_cast<const TWaterData&>(*s);
}

void TEvwater::SetDefs() {
  LocalDefsSet = false;
  TEvclass::SetDefs();
  const TWaterTypeDefaults& d = kWaterTypeDefaults[FWaterType];
  FParams = TWaterParams{};
  for (int h = 1; h <= kMaxHorizons; ++h) {
    const bool top = h == 1;
    FSoilParams.H_BD[h] = top ? d.BD_top : d.BD_sub;
    FSoilParams.H_fClay[h] = d.fClay;
    FParams.H_th_w[h] = top ? d.th_w_top : d.th_w_sub;
    FParams.H_th_fc[h] = top ? d.th_fc_top : d.th_fc_sub;
    FParams.H_Ksat[h] = top ? d.Ksat_top : d.Ksat_sub;
  }
  FParams.th_top = (FParams.H_th_w[1] + FParams.H_th_fc[1]) / 2.0f;
  FParams.th_base = FParams.H_th_fc[3];
  FParams.th_zh = FSoilParams.SoilDepth / 2.0f;
  FUsePMeqn = true;
  FNames = {"System", "*Light", "*Medium", "*Heavy", "*Duplex"};
  const TVDOptions options = FVDOptions;
  SetVDOptions(options);
  LocalDefsSet = true;
  const TSoilParams profile = FSoilParams;
  SetSoilParams(profile);
}

void TEvwater::SetVDOptions(const TVDOptions& value) {
  TEvclass::SetVDOptions(value);
  p_mx = FVDOptions.IncludePatches ? 2 : 1;
}

void TEvwater::SetSoilParams(const TSoilParams& value) {
  TEvclass::SetSoilParams(value);
  for (int h = 1; h <= kMaxHorizons; ++h) {
    FParams.H_th_sat[h] = 1.0f - FSoilParams.H_BD[h] / kParticleDensity;
    FParams.H_th_ad[h] = 0.8f * FParams.H_th_w[h];
  }
  if (LocalDefsSet) {
    const TWaterParams params = FParams;
    SetParams(params);
  }
}

void TEvwater::SetParams(const TWaterParams& value) {
  FParams = value;
  TWaterParams& p = FParams;
  for (int h = 1; h <= kMaxHorizons; ++h) {
    p.H_th_ad[h] = 0.8f * p.H_th_w[h];
    // The exponent makes the conductivity pass through q_fc at field capacity.
    const float K = std::min(p.H_Ksat[h], 1.0f);
    const bool defined = K > 0.0f && p.q_fc > 0.0f && p.H_th_fc[h] > 0.0f && p.H_th_fc[h] < p.H_th_sat[h];
    p.H_sigma[h] = defined ? std::log(p.q_fc / K) / std::log(p.H_th_fc[h] / p.H_th_sat[h]) : 1.0f;
  }
  HorizonParamsToProfile(p.H_th_ad, p.th_ad);
  HorizonParamsToProfile(p.H_th_w, p.th_w);
  HorizonParamsToProfile(p.H_th_fc, p.th_fc);
  HorizonParamsToProfile(p.H_th_sat, p.th_sat);
  HorizonParamsToProfile(p.H_Ksat, p.Ksat);
  HorizonParamsToProfile(p.H_sigma, sigma);
  for (int L = 1; L <= kMaxLayers; ++L) {
    per_dz[L] = FSoilParams.dz[L] > 0.0f ? 1.0 / FSoilParams.dz[L] : 0.0;
    per_wet_range[L] = 1.0 / (static_cast<double>(p.th_fc[L]) - p.th_ad[L]);
  }
  EvapDepthL.fill(0.0f);
  for (int L = 1; L <= kMaxLayers; ++L) EvapDepthL[L] = fn_EvapDepth(FSoilParams.zm[L]);
  inc_coeff = std::sqrt(std::max(p.inclination, 0.0f));
  CalcDtStepsWetday();
}

void TEvwater::Init() {
  TEvclass::Init();
  FStores.m_surface = 0.0;
  FStores.m_LAI = 0.0;
  FStores.m_litter = 0.0;
  FVars = TWaterVars{};
  FDay = TWaterDayFlows{};
  FIrrigSubDay.fill(0.0f);
  InitSWC();
  FVars_IC = GetVars_IC();
}

void TEvwater::SetToday(TDateTime value) {
  TEvclass::SetToday(value);
  FIrrigSubDay.fill(0.0f);
  CalcTotalWater();
  FDay.Irrig = 0.0;
  FVars.Irrig = 0.0f;
  FDay.StartStore = StoredWater();
  FVars.Balance = FVars.TotalWater;
}

// ---- Initial state -------------------------------------------------------------------------

void TEvwater::InitSWC() {
  const TWaterParams& p = FParams;
  if (FResetICs == 0) {
    for (int L = 1; L <= kMaxLayers; ++L) {
      // Wetness moves from th_top near the surface to th_base at depth, half-way at th_zh.
      float frac = 1.0f;
      if (p.th_zh > 0.0f) {
        const float x = std::pow(FSoilParams.zm[L] / p.th_zh, p.th_q);
        frac = std::isfinite(x) ? x / (1.0f + x) : 1.0f;
      }
      FStores.th[L] = std::min(p.th_sat[L], p.th_top + (p.th_base - p.th_top) * frac);
    }
  } else if (FResetICs == 1) {
    FStores.m_surface = NonNegative(FVars_IC.m_surface);
    FStores.m_litter = NonNegative(FVars_IC.m_litter);
    for (int L = 1; L <= kMaxLayers; ++L) {
      // A stored state out of range is read as the nearest valid band and position.
      const int band = std::clamp(FVars_IC.th_sf_coeff[L], 0, 3);
      const float s = std::min(NonNegative(FVars_IC.th_sf[L]), 1.0f);
      float th = 0.0f;
      switch (band) {
        case 0: th = s * p.th_ad[L]; break;
        case 1: th = p.th_ad[L] + s * (p.th_w[L] - p.th_ad[L]); break;
        case 2: th = p.th_w[L] + s * (p.th_fc[L] - p.th_w[L]); break;
        default: th = p.th_fc[L] + s * (p.th_sat[L] - p.th_fc[L]); break;
      }
      FStores.th[L] = th;
    }
  }
  PublishStores();
  CalcTotalWater();
}

TWaterVars_IC TEvwater::GetVars_IC() const {
  const TWaterParams& p = FParams;
  TWaterVars_IC ic;
  ic.m_surface = static_cast<float>(FStores.m_surface);
  ic.m_litter = static_cast<float>(FStores.m_litter);
  for (int L = 1; L <= kMaxLayers; ++L) {
    const float th = static_cast<float>(FStores.th[L]);
    int band = 3;
    float s = 0.0f;
    if (th < p.th_ad[L]) {
      band = 0;
      s = p.th_ad[L] > 0.0f ? std::max(th, 0.0f) / p.th_ad[L] : 0.0f;
    } else if (th < p.th_w[L]) {
      band = 1;
      s = (th - p.th_ad[L]) / (p.th_w[L] - p.th_ad[L]);
    } else if (th < p.th_fc[L]) {
      band = 2;
      s = (th - p.th_w[L]) / (p.th_fc[L] - p.th_w[L]);
    } else if (p.th_sat[L] > p.th_fc[L]) {
      s = (std::min(th, p.th_sat[L]) - p.th_fc[L]) / (p.th_sat[L] - p.th_fc[L]);
    }
    ic.th_sf_coeff[L] = band;
    ic.th_sf[L] = s;
  }
  return ic;
}

// ---- Totals and response functions ---------------------------------------------------------

double TEvwater::StoredWater() const {
  double total = FStores.m_surface + FStores.m_LAI + FStores.m_litter;
  for (int L = 1; L <= NoLayers(); ++L) total += FStores.th[L] * FSoilParams.dz[L];
  return total;
}

void TEvwater::PublishStores() {
  for (int L = 0; L <= kMaxLayers; ++L) FVars.th[L] = static_cast<float>(FStores.th[L]);
  FVars.m_surface = static_cast<float>(FStores.m_surface);
  FVars.m_LAI = static_cast<float>(FStores.m_LAI);
  FVars.m_litter = static_cast<float>(FStores.m_litter);
}

void TEvwater::CalcTotalWater() {
  const TWaterParams& p = FParams;
  double soil = 0.0, w2sat = 0.0, w2fc = 0.0, paw = 0.0, paw_capacity = 0.0;
  for (int L = 1; L <= NoLayers(); ++L) {
    const double th = FStores.th[L];
    const double dz = FSoilParams.dz[L];
    soil += th * dz;
    if (th > p.th_w[L]) {
      const double above_w = (th - p.th_w[L]) * dz;
      w2sat += above_w;
      if (th <= p.th_fc[L]) w2fc += above_w;
      if (L <= Lmx_Wr) paw += above_w;
    }
    if (L <= Lmx_Wr) paw_capacity += (static_cast<double>(p.th_fc[L]) - p.th_w[L]) * dz;
  }
  FVars.TotalSoilWater = static_cast<float>(soil);
  FVars.SWC_W2sat = static_cast<float>(w2sat);
  FVars.SWC_W2fc = static_cast<float>(w2fc);
  FVars.PAWfrac = paw_capacity > 0.0 ? static_cast<float>(paw / paw_capacity) : 0.0f;
  FVars.TotalWater = static_cast<float>(StoredWater());
}

float TEvwater::fnWater2Depth(float z) const {
  double sum = 0.0;
  for (int L = 1; L <= NoLayers(); ++L)
    if (FSoilParams.zb[L] * 0.999999f < z) sum += FStores.th[L] * FSoilParams.dz[L];
  return static_cast<float>(sum);
}

float TEvwater::fn_q_th(float sigma_L, float th_sat, float Ksat, float th) const {
  if (th_sat <= 0.0f || th <= 0.0f) return 0.0f;
  return Ksat * std::pow(th / th_sat, sigma_L);
}

float TEvwater::fn_EvapDepth(float z) const {
  return FParams.zh_evap > 0.0f ? std::exp(-0.69f * z / FParams.zh_evap) : 0.0f;
}

float TEvwater::fn_LitterEvap(float W) const {
  return FParams.Wlitter_evap_h > 0.0f ? std::exp(-0.69f * W / FParams.Wlitter_evap_h) : 0.0f;
}

float TEvwater::fnRunoffSpeed(float LI, float m) const {
  const TWaterParams& p = FParams;
  if (m <= p.m_surface_bare) return 0.0f;
  return ((p.runoff_lam_mx - p.runoff_lam_0) * LI + p.runoff_lam_0) * (m - p.m_surface_bare) * inc_coeff;
}

// ---- Sub-daily steps -----------------------------------------------------------------------

int TEvwater::StepsRoundedUp(float steps) {
  if (!(steps < static_cast<float>(kMaxStepsPerDay))) return kMaxStepsPerDay;
  const int n = std::max(static_cast<int>(steps), 1);
  return (n + 23) / 24 * 24;
}

void TEvwater::CalcDtStepsWetday() {
  const TWaterParams& p = FParams;
  float M = 1.0f;
  for (int L = 1; L <= NoLayers(); ++L) {
    const float room = std::max((p.th_sat[L] - p.th_fc[L]) * FSoilParams.dz[L], 1e-6f);
    M = std::max(M, p.Ksat[L] / room);
  }
  Fdt_steps_wetday = StepsRoundedUp(1.0f + 1.5f * M);
}

int TEvwater::DryDaySteps() const {
  const TWaterParams& p = FParams;
  float M = 1.0f;
  for (int L = 1; L <= NoLayers(); ++L) {
    const float room = std::max((p.th_sat[L] - p.th_fc[L]) * FSoilParams.dz[L], 1e-6f);
    const float K = fn_q_th(sigma[L], p.th_sat[L], p.Ksat[L], static_cast<float>(FStores.th[L]));
    M = std::max(M, K / room);
  }
  return StepsRoundedUp(1.0f + M);
}

// ---- Irrigation ----------------------------------------------------------------------------

void TEvwater::ApplyIrrig(int hour_start, int hour_end, float Amount) {
  if (!(Amount > 0.0f)) return;
  // The window runs in clock hours: hour h of the day (h = 0..23) fills bin h + 1. A window
  // ending at or before its start runs on past midnight into the early hours of the same day,
  // so every millimetre booked has hours to fall in.
  const int start = std::clamp(hour_start, 0, 24);
  int hours = std::clamp(hour_end, 0, 24) - start;
  if (hours <= 0) hours += 24;
  const float per_hour = 0.001f * Amount / static_cast<float>(hours);
  for (int j = 0; j < hours; ++j) FIrrigSubDay[(start + j) % 24 + 1] += per_hour;
  FDay.Irrig += 0.001 * static_cast<double>(Amount);
  FVars.Irrig = static_cast<float>(FDay.Irrig);
}

// ---- Solutes -------------------------------------------------------------------------------

bool TEvwater::SolutesMoved() const { return FVDOptions.IncludeNutrient && FVDOptions.ElActive[elN]; }

void TEvwater::SetNuVars(const TWaterNuVars& vars) {
  FWaterNuVars = vars;
  const TWaterParams& p = FParams;
  for (auto& patch : FWaterNuVars.Nu_leach) patch.fill(0.0f);
  for (auto& patch : FWaterNuVars.Nu_runoff) patch.fill(0.0f);
  Nu_W_Soln_free = Nu_W_Soln_inert = Nu_W_adsorbed = TSoluteLayers{};
  for (int L = 1; L <= NoLayers(); ++L) {
    // Dissolved N is mobile only in the water above a threshold between wilting point and
    // field capacity; the dispersion coefficient moves the threshold towards wilting point.
    const float th = static_cast<float>(FStores.th[L]);
    const float th_t = p.th_fc[L] - (p.th_fc[L] - p.th_w[L]) * p.disp_coeff;
    const float mobile = th > th_t && p.th_sat[L] > 0.0f ? std::min((th - th_t) / p.th_sat[L], 1.0f) : 0.0f;
    for (int pc = 1; pc <= p_mx; ++pc) {
      for (int k = 0; k < 2; ++k) {
        const TChemSpecies cs = kMobileSpecies[k];
        const int lane = SoluteLane(pc, k);
        const float soln = FWaterNuVars.Nu_W_soln[pc][cs][L];
        Nu_W_Soln_free[L][lane] = soln * mobile;
        Nu_W_Soln_inert[L][lane] = soln - Nu_W_Soln_free[L][lane];
        Nu_W_adsorbed[L][lane] = FWaterNuVars.Nu_W[pc][cs][L] - soln;
      }
    }
  }
}

const TWaterNuVars& TEvwater::GetNuVars() {
  for (int pc = 1; pc <= p_mx; ++pc) {
    for (int k = 0; k < 2; ++k) {
      const TChemSpecies cs = kMobileSpecies[k];
      const int lane = SoluteLane(pc, k);
      for (int L = 1; L <= NoLayers(); ++L) {
        const float soln = Nu_W_Soln_inert[L][lane] + Nu_W_Soln_free[L][lane];
        FWaterNuVars.Nu_W_soln[pc][cs][L] = soln;
        FWaterNuVars.Nu_W[pc][cs][L] = Nu_W_adsorbed[L][lane] + soln;
      }
    }
  }
  return FWaterNuVars;
}

void TEvwater::RunOffSolutes(double S0) {
  const float frac = S0 > 0.0 ? static_cast<float>(std::min(FDay.Runoff / S0, 1.0)) : 0.0f;
  FWaterNuVars.Nu_runoff_frac = frac;
  if (!SolutesMoved()) return;
  for (int pc = 1; pc <= p_mx; ++pc) {
    for (int k = 0; k < 2; ++k) {
      float& free = Nu_W_Soln_free[1][SoluteLane(pc, k)];
      const float lost = free * frac;
      FWaterNuVars.Nu_runoff[pc][kMobileSpecies[k]] = lost;
      free -= lost;
    }
  }
}

// ---- The day -------------------------------------------------------------------------------

void TEvwater::HourlyInputs(int n, THourArrayD& input_step) const {
  // Rain and irrigation keep their hourly pattern but are scaled to the day's booked totals,
  // so exactly what the balance counts enters, whatever the rounding of the hourly values.
  double rain_hours = 0.0, irrig_hours = 0.0;
  for (int h = 1; h <= 24; ++h) {
    rain_hours += NonNegative(FEnv.RainSubDay[h]);
    irrig_hours += FIrrigSubDay[h];
  }
  const double per_step = 24.0 / n;
  input_step[0] = 0.0;
  for (int h = 1; h <= 24; ++h) {
    const double rain =
        rain_hours > 0.0 ? FDay.Rain * NonNegative(FEnv.RainSubDay[h]) / rain_hours : FDay.Rain / 24.0;
    const double irrig = irrig_hours > 0.0 ? FDay.Irrig * FIrrigSubDay[h] / irrig_hours : FDay.Irrig / 24.0;
    input_step[h] = (rain + irrig) * per_step;
  }
}

void TEvwater::Intercept(double& w, bool last_step) {
  const TWaterParams& p = FParams;
  TWaterStores& s = FStores;
  if (!last_step) {
    const double room = std::max(static_cast<double>(p.m_LAI_mx) * FPlantInfo.LAI_tot - s.m_LAI, 0.0);
    const double c = std::min(room, w * FPlantInfo.LI_tot_frac);
    s.m_LAI += c;
    w -= c;
  } else {
    // The canopy store does not carry over to the next day.
    w += s.m_LAI;
    s.m_LAI = 0.0;
  }
  // Litter holding more than its capacity (its mass has shrunk) gives the excess back.
  const double capacity = std::max(static_cast<double>(p.m_litter_mx) * FPlantInfo.W_litter, 0.0);
  const double l = std::min(capacity - s.m_litter, w);
  s.m_litter += l;
  w -= l;
}

// The day's first step carries the solutes through the whole profile (which also clamps any
// negative amount handed in); a later step changes them only down to the layer below the
// deepest one draining.
void TEvwater::VerticalFlow(int n, bool move_solutes, bool first_step) {
  const TWaterParams& p = FParams;
  const TSoilParams& sp = FSoilParams;
  TWaterStores& s = FStores;
  const int N = NoLayers();
  const double per_step = 1.0 / n;  // of a day

  // Water leaving each layer downwards in this step (index 0: infiltration), m; a layer
  // drains at its conductivity but not below field capacity.
  TLayerArrayD out{};
  TLayerArrayS solute_frac{};
  int deepest_draining = 0;
  for (int L = 1; L <= N; ++L) {
    const double th = s.th[L];
    if (th <= p.th_fc[L]) continue;
    const double K = fn_q_th(sigma[L], p.th_sat[L], p.Ksat[L], static_cast<float>(th));
    out[L] = std::min(K * per_step, (th - p.th_fc[L]) * sp.dz[L]);
    if (!move_solutes) continue;
    solute_frac[L] = static_cast<float>(out[L] / th * per_dz[L]);
    if (solute_frac[L] != 0.0f) deepest_draining = L;
  }
  out[0] = std::min((p.Ksat[1] * per_step + out[1]) / 2.0, s.m_surface);
  s.m_surface -= out[0];
  for (int L = 1; L <= N; ++L) s.th[L] += (out[L - 1] - out[L]) * per_dz[L];

  // Water above saturation is pushed up, from the deepest layer to the surface.
  for (int L = N; L >= 1; --L) {
    if (s.th[L] <= p.th_sat[L]) continue;
    const double excess = (s.th[L] - p.th_sat[L]) * sp.dz[L];
    s.th[L] = p.th_sat[L];
    if (L > 1) {
      s.th[L - 1] += excess * per_dz[L - 1];
    } else {
      s.m_surface += excess;
    }
  }
  FDay.Drainage += out[N];

  if (!move_solutes) return;
  const int last = first_step ? N : std::min(N, deepest_draining + 1);
  TSoluteLanes from_above{};
  for (int L = 1; L <= last; ++L) {
    TSoluteLanes& free = Nu_W_Soln_free[L];
    const float f = solute_frac[L];
    for (int lane = 0; lane < kSoluteLanes; ++lane) {
      const float moved = free[lane] * f;
      free[lane] = std::max(free[lane] + from_above[lane] - moved, 0.0f);
      from_above[lane] = moved;
    }
  }
  // Solutes leave the profile only when its deepest layer was reached (and drained).
  if (last < N) return;
  for (int pc = 1; pc <= p_mx; ++pc)
    for (int k = 0; k < 2; ++k) FWaterNuVars.Nu_leach[pc][kMobileSpecies[k]] += from_above[SoluteLane(pc, k)];
}

void TEvwater::Evaporate() {
  const TWaterParams& p = FParams;
  const TSoilParams& sp = FSoilParams;
  TWaterStores& s = FStores;
  const double LI = FPlantInfo.LI_tot_frac;

  const double e_canopy = std::min(s.m_LAI, PotEvap_dt * LI);
  s.m_LAI -= e_canopy;
  FDay.Evap_canopy += e_canopy;

  const double demand = (1.0 - LI) * PotEvap_dt;
  const double e_ponded = std::min(s.m_surface, demand);
  s.m_surface -= e_ponded;
  FDay.Evap_soil += e_ponded;

  const double rest = demand - e_ponded;
  const double t = LitterEvapFrac;  // fraction of the demand passing the litter
  const double e_litter = std::min(rest * (1.0 - t), s.m_litter);
  s.m_litter -= e_litter;
  FDay.Evap_soil += e_litter;

  const double soil_demand = t * (rest - e_litter);
  TLayerArrayD d{};
  double sum = 0.0;
  for (int L = 1; L <= NoLayers(); ++L) {
    const double th = s.th[L];
    if (th <= p.th_ad[L]) continue;
    const double wet = std::min((th - p.th_ad[L]) * per_wet_range[L], 1.0);
    d[L] = std::min(th * sp.dz[L], wet * wet * soil_demand) * EvapDepthL[L];
    sum += d[L];
  }
  if (sum <= 1e-6) return;
  const double scale = std::min(soil_demand / sum, 1.0);
  for (int L = 1; L <= NoLayers(); ++L) {
    if (d[L] <= 0.0) continue;
    // No layer dries below air-dry.
    const double loss = std::min(scale * d[L], (s.th[L] - p.th_ad[L]) * sp.dz[L]);
    s.th[L] -= loss * per_dz[L];
    FDay.Evap_soil += loss;
  }
}

void TEvwater::Transpire(int n_day) {
  const TWaterParams& p = FParams;
  const TSoilParams& sp = FSoilParams;
  TWaterStores& s = FStores;
  // Every layer the plants report drawing from gives its share; none below air-dry.
  for (int L = 1; L <= NoLayers(); ++L) {
    if (FPlantInfo.TranspL[L] == 0.0f) continue;
    const double above_ad = std::max((s.th[L] - p.th_ad[L]) * sp.dz[L], 0.0);
    const double e = std::min(static_cast<double>(FPlantInfo.TranspL[L]) / n_day, above_ad);
    s.th[L] -= e * per_dz[L];
    FDay.Transp += e;
  }
}

void TEvwater::Drip(int n) {
  TWaterStores& s = FStores;
  if (s.m_LAI <= 0.0) return;
  const double d = s.m_LAI * std::clamp(static_cast<double>(FParams.drip_rate) * 24.0 / n, 0.0, 1.0);
  s.m_LAI -= d;
  const double capacity = static_cast<double>(FParams.m_litter_mx) * FPlantInfo.W_litter;
  const double to_litter = std::min(d, std::max(capacity - s.m_litter, 0.0));
  s.m_litter += to_litter;
  s.m_surface += d - to_litter;
}

void TEvwater::RunOff(int n) {
  const TWaterParams& p = FParams;
  TWaterStores& s = FStores;
  const double excess = s.m_surface - p.m_surface_bare;
  if (excess <= 0.0) return;
  const float v = fnRunoffSpeed(FPlantInfo.LI_tot_frac, static_cast<float>(s.m_surface));
  if (v <= 0.0f) return;
  const double F =
      p.LatFlowLength > 0.0f
          ? std::min(static_cast<double>(v) * 86400.0 / (n * static_cast<double>(p.LatFlowLength)), 1.0)
          : 1.0;
  const double r = F * excess;
  s.m_surface -= r;
  FDay.Runoff += r;
}

void TEvwater::RunOneDay() {
  // Day set-up. The plants' light fraction is a share of the canopy, at most 1.
  TWaterPlantInfo& plant = FPlantInfo;
  plant.LI_tot_frac = std::min(NonNegative(plant.LI_tot_frac), 1.0f);
  plant.LAI_tot = NonNegative(plant.LAI_tot);
  plant.W_litter = NonNegative(plant.W_litter);
  for (float& e : plant.TranspL) e = NonNegative(e);
  FDay.Rain = NonNegative(FEnv.Rain);
  FDay.Transp = FDay.Evap_canopy = FDay.Evap_soil = FDay.Runoff = FDay.Drainage = 0.0;
  const bool wet_day = FDay.Rain > 0.0 || FDay.Irrig > 0.0 || FStores.m_surface > 0.0;
  Fdt_steps = wet_day ? Fdt_steps_wetday : DryDaySteps();
  const int n = Fdt_steps;
  // Daylight steps are the first n_day; the day's demand and uptake are spread over exactly
  // these, so none of it is lost to a fractional step.
  const double fday = std::min(NonNegative(FEnv.fday), 1.0f);
  const int n_day = std::max(static_cast<int>(std::floor(fday * n)), 1);
  PotEvap_dt = NonNegative(FEnv.PotEvap) / static_cast<float>(n_day);
  LitterEvapFrac = fn_LitterEvap(plant.W_litter);
  Lmx_Wr = LayerContaining(FPlantInfo.RootDepth);
  const double S0 =
      std::min(FStores.th[1] * FSoilParams.dz[1] + FDay.Rain + FDay.Irrig + FStores.m_surface, 1.0);
  THourArrayD input_step;
  HourlyInputs(n, input_step);
  const bool move_solutes = SolutesMoved();

  const int steps_per_hour = n / 24;
  int k = 0;
  for (int hour = 1; hour <= 24; ++hour) {
    for (int j = 0; j < steps_per_hour; ++j) {
      ++k;
      double w = input_step[hour];
      Intercept(w, k == n);
      FStores.m_surface += w;
      VerticalFlow(n, move_solutes, k == 1);
      if (k <= n_day) {
        // Evaporation pauses while water is reaching the surface.
        if (w <= 0.0) Evaporate();
        Transpire(n_day);
      }
      Drip(n);
      RunOff(n);
    }
  }

  // End of day: the books, then the solutes carried off with the runoff.
  PublishStores();
  CalcTotalWater();
  const double evap = FDay.Evap_canopy + FDay.Evap_soil;
  const double balance = FDay.StartStore - StoredWater() + FDay.Rain + FDay.Irrig - FDay.Transp - evap -
                         FDay.Runoff - FDay.Drainage;
  FVars.Transp = static_cast<float>(FDay.Transp);
  FVars.Evap_canopy = static_cast<float>(FDay.Evap_canopy);
  FVars.Evap_soil = static_cast<float>(FDay.Evap_soil);
  FVars.Evap = static_cast<float>(evap);
  FVars.Runoff = static_cast<float>(FDay.Runoff);
  FVars.Drainage = static_cast<float>(FDay.Drainage);
  FVars.Balance = static_cast<float>(balance);
  RunOffSolutes(S0);
}

}  // namespace veldra
