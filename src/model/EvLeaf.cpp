/*
 * Computes a leaf's photosynthesis factors from CO2, temperature and leaf nitrogen in three cached
 * stages: CO2 factor and the optima it shifts, then temperature-and-CO2 efficiency and rate
 * factors, then nitrogen factors. Fal and FPmx multiply the last two; SetEnv and SetfN rerun only
 * the stages their input reaches.
 */
#include "model/EvLeaf.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/EvMath.hpp"

namespace veldra {

namespace {

constexpr float kChangeTol = 1e-6f;
constexpr float kCO2Ambient = 380.0f;
constexpr float kCO2Double = 760.0f;

}  // namespace

TPleaf_Params DefaultLeafParams(bool C3) {
  TPleaf_Params p;
  p.lam_al = 0.02f;
  p.gam_al = 6.0f;
  p.th = 0.8f;
  p.al_amb_15 = 0.08f;
  p.gam_Pm = 10.0f;
  p.Q10_Rd = 1.5f;
  if (C3) {
    p.fN_ref = 0.08888889f;
    p.T_ref = 20.0f;
    p.Pm_ref = 16.0f;
    p.T_Pm_mn = 3.0f;
    p.T_Pm_opt_amb = 23.0f;
    p.q_Pm = 2.0f;
    p.fN_Pm_mx = 0.08888889f;
    p.fC_mx = 1.5f;
    p.fC_2Ca = 1.2f;
    p.Rd_ref = 2.0f;
  } else {
    p.fN_ref = 0.06666667f;
    p.T_ref = 25.0f;
    p.Pm_ref = 20.0f;
    p.T_Pm_mn = 12.0f;
    p.T_Pm_opt_amb = 35.0f;
    p.q_Pm = 1.5f;
    p.fN_Pm_mx = 0.06666667f;
    p.fC_mx = 1.1f;
    p.fC_2Ca = 1.05f;
    p.Rd_ref = 1.5f;
  }
  return p;
}

TPleaf::TPleaf(bool C3) : FC3(C3) { SetDefs(); }

void TPleaf::SetDefs() {
  FParams = DefaultLeafParams(FC3);
  FfN = 0.08888889f;
  FEnv = TPleaf_env{};
  // Order matters: the temperature stage reads the CO2 stage, and CalcNTerms last rebuilds Fal and
  // FPmx with fresh N factors.
  CalcCO2Terms();
  CalcTCTerms();
  CalcNTerms();
}

void TPleaf::Assign(const TPleaf* source) {
  if (!source || source == this) return;
  *this = *source;
}

void TPleaf::SetEnv(const TPleaf_env& value) {
  // Judged against the stored environment before it is overwritten; CO2 moves the optima, so it
  // reruns both stages.
  const bool newC = std::fabs(value.C - FEnv.C) > kChangeTol;
  const bool newT = std::fabs(value.T - FEnv.T) > kChangeTol;
  FEnv = value;
  if (newC) CalcCO2Terms();
  if (newC || newT) CalcTCTerms();
}

void TPleaf::SetParams(const TPleaf_Params& value) {
  FParams = value;
  CalcCO2Terms();
  CalcTCTerms();
  SetEnv(FEnv);
}

void TPleaf::SetfN(float value) {
  FfN = value;
  CalcNTerms();
}

// The CO2 factor is a non-rectangular hyperbola in C through 1 at ambient and fC_2Ca at
// double ambient CO2, tending to fC_mx. Parameters that cannot form that curve (fC_mx equal
// to fC_2Ca, a vanishing denominator, no initial slope) leave the factor at 1.
void TPleaf::CalcCO2Terms() {
  const float M = FParams.fC_mx;
  const float R = FParams.fC_2Ca;
  const float den = R * R * (M - 1.0f) - 2.0f * (M - R);
  float fC = 1.0f;
  if (std::fabs(den) > kTiny && std::fabs(M - R) > kTiny) {
    // With C3 defaults (fC_mx 1.5, fC_2Ca 1.2) den is 0.12, thC is 0 and alC = 1.2 × 1.5 / (0.3 ×
    // 760) ≈ 0.0079.
    const float thC = M * ((M - 1.0f) * R - 2.0f * (M - R)) / den;
    const float alC = R * (M - thC * R) / ((M - R) * kCO2Double);
    const float value = NRHyperbola(thC, M, alC, FEnv.C);
    if (alC > 0.0f && std::isfinite(value)) fC = value;
  }
  FfC = fC;
  // At fC = 1 the C3 defaults give Fal_Topt 15 °C, FTopt_Pmx max(20, 23) = 23 °C and FTmx_Pmx (3 ×
  // 23 − 3) / 2 = 33 °C.
  Fal_Topt = (FfC - 1.0f) * FParams.gam_al + 15.0f;
  FTopt_Pmx = std::max(FParams.T_ref, (FfC - 1.0f) * FParams.gam_Pm + FParams.T_Pm_opt_amb);
  // Without curvature the temperature response of Pmx never returns to zero.
  FTmx_Pmx = FParams.q_Pm > 0.0f ? ((1.0f + FParams.q_Pm) * FTopt_Pmx - FParams.T_Pm_mn) / FParams.q_Pm
                                 : std::numeric_limits<float>::max();
}

void TPleaf::CalcTCTerms() {
  const float T = FEnv.T;
  float a = FParams.al_amb_15 * FfC;
  // Above its optimum the C3 efficiency falls linearly: at fC = 1 and 25 °C, 0.08 × (1 − 0.02 ×
  // 10) = 0.064.
  if (FC3 && T > Fal_Topt && FfC > 0.0f) a *= 1.0f - (FParams.lam_al / FfC) * (T - Fal_Topt);
  al_TC = std::max(0.001f, a);

  // C4 temperature is capped at the optimum, so its rate holds its peak above it.
  const float Tc = FC3 ? T : std::min(T, FTopt_Pmx);
  const float Tmn = FParams.T_Pm_mn;
  const float Topt = FTopt_Pmx;
  const float q = FParams.q_Pm;
  const float D = (1.0f + q) * Topt - Tmn - q * FParams.T_ref;
  float fT = 0.0f;
  // Zero at T_Pm_mn and FTmx_Pmx, 1 at T_ref: for C3 at 20 °C the numerator and D are both 26.
  if (Tc > Tmn && Tc < FTmx_Pmx && D > 0.0f && FParams.T_ref > Tmn)
    fT = std::pow((Tc - Tmn) / (FParams.T_ref - Tmn), q) * ((1.0f + q) * Topt - Tmn - q * Tc) / D;
  fPmx_TC = FfC * fT;

  Fal = al_TC * al_fN;
  FPmx = FParams.Pm_ref * fPmx_TC * fPmx_fN;
}

float TPleaf::RelativeLeafN() const {
  if (FParams.fN_ref <= 0.0f) return 0.0f;
  return std::min(FParams.fN_Pm_mx, FfN) / FParams.fN_ref;
}

void TPleaf::CalcNTerms() {
  const float r = RelativeLeafN();
  // Efficiency is halved at no leaf N and full from relative N 1; the rate scales with relative N.
  al_fN = 0.5f + 0.5f * std::min(r, 1.0f);
  fPmx_fN = r;
  Fal = al_TC * al_fN;
  FPmx = FParams.Pm_ref * fPmx_TC * fPmx_fN;
}

float TPleaf::Get_Rd_leaf() const {
  return RelativeLeafN() * FParams.Rd_ref * std::pow(FParams.Q10_Rd, (FEnv.T - FParams.T_ref) / 10.0f);
}

float TPleaf::Get_Pn_leaf() const { return Get_Pg_leaf() - Get_Rd_leaf(); }

}  // namespace veldra
