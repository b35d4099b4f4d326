#pragma once
// Leaf photosynthesis: the gross rate of a unit leaf area in response to absorbed light,
// temperature, CO2 and leaf nitrogen, and the leaf's dark respiration. Rates in
// umol CO2 m-2 leaf s-1, light in umol photons m-2 s-1, temperature deg C, CO2 ppm, leaf N as
// the N:C mass ratio of live leaf.
//
// The values derived from the parameters, the environment and the leaf N are cached and
// recomputed only when their inputs change, because the canopy integration asks for the
// rate at many light levels under one temperature, CO2 and leaf N.

#include "model/EvMath.hpp"

namespace veldra {

struct TPleaf_env {
  float PPF = 750.0f;
  float T = 22.0f;
  float C = 380.0f;
};

struct TPleaf_Params {
  float lam_al = 0.0f;        // fractional decline of quantum efficiency per deg C above al_Topt (C3)
  float gam_al = 0.0f;        // shift of al_Topt per unit of (fC - 1), deg C
  float th = 0.0f;            // curvature of the light response
  float fN_ref = 0.0f;        // reference leaf N:C
  float T_ref = 0.0f;         // reference temperature of Pmx and respiration, deg C
  float al_amb_15 = 0.0f;     // quantum efficiency at ambient CO2 and 15 deg C
  float Pm_ref = 0.0f;        // light-saturated rate at reference conditions
  float T_Pm_mn = 0.0f;       // minimum temperature of Pmx, deg C
  float T_Pm_opt_amb = 0.0f;  // optimum temperature of Pmx at ambient CO2, deg C
  float q_Pm = 0.0f;          // curvature of the temperature response of Pmx
  float gam_Pm = 0.0f;        // shift of the Pmx optimum per unit of (fC - 1), deg C
  float fN_Pm_mx = 0.0f;      // leaf N:C above which Pmx and quantum efficiency stop rising
  float fC_mx = 0.0f;         // CO2 factor at saturating CO2
  float fC_2Ca = 0.0f;        // CO2 factor at double ambient CO2
  float Rd_ref = 0.0f;        // dark respiration at reference conditions
  float Q10_Rd = 0.0f;        // Q10 of dark respiration

  bool operator==(const TPleaf_Params&) const = default;
};

// The default parameters of a C3 or a C4 leaf.
TPleaf_Params DefaultLeafParams(bool C3);

class TPleaf {
 public:
  explicit TPleaf(bool C3);

  // Type defaults, leaf N 0.08888889, environment (750, 22, 380), every derived value.
  void SetDefs();
  // Copies type, environment, parameters and the derived values; a null source does nothing.
  void Assign(const TPleaf* source);

  bool C3() const { return FC3; }
  const TPleaf_env& Env() const { return FEnv; }
  void SetEnv(const TPleaf_env& value);
  const TPleaf_Params& Params() const { return FParams; }
  void SetParams(const TPleaf_Params& value);
  float fN() const { return FfN; }
  void SetfN(float value);

  float fC() const { return FfC; }
  float al_Topt() const { return Fal_Topt; }
  float al() const { return Fal; }
  float Topt_Pmx() const { return FTopt_Pmx; }
  float Tmx_Pmx() const { return FTmx_Pmx; }
  float Pmx() const { return FPmx; }

  float Get_Pg_leaf() const { return Pg(FEnv.PPF); }
  // The gross rate at absorbed light PPF under the present temperature, CO2 and leaf N; the
  // canopy asks it at every layer's light without changing the leaf's environment.
  float Pg(float PPF) const { return NRHyperbola(FParams.th, FPmx, Fal, PPF); }
  float Get_Rd_leaf() const;
  float Get_Pn_leaf() const;

 private:
  // The CO2-dependent values: fC, al_Topt, Topt_Pmx, Tmx_Pmx.
  void CalcCO2Terms();
  // The temperature and CO2 parts of quantum efficiency and Pmx, combined with the N parts.
  void CalcTCTerms();
  // The leaf-N parts of quantum efficiency and Pmx, combined with the T and CO2 parts.
  void CalcNTerms();
  // min(fN_Pm_mx, fN)/fN_ref, 0 when the reference is not positive.
  float RelativeLeafN() const;

  bool FC3;
  TPleaf_env FEnv;
  TPleaf_Params FParams;
  float FfN = 0.0f;
  float FfC = 1.0f;
  float Fal_Topt = 0.0f;
  float Fal = 0.0f;
  float FTopt_Pmx = 0.0f;
  float FTmx_Pmx = 0.0f;
  float FPmx = 0.0f;
  float al_TC = 0.0f;
  float al_fN = 0.0f;
  float fPmx_TC = 0.0f;
  float fPmx_fN = 0.0f;
};

}  // namespace veldra
