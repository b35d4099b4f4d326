#pragma once
// The farm's management settings: single-paddock cutting, crops and grazing, the
// multiple-paddock rotation and its phases, conservation cuts, crops grazed in the rotation,
// the subdivided paddock, fire, and the stock-calendar records of each stock slot.
// Pasture masses are the paddock's shoot carbon, kg C/m2 (x 22.2222 for t dry matter/ha).

#include <array>
#include <vector>

#include "model/EvTypes.hpp"

namespace veldra {

// ---- Single paddock --------------------------------------------------------------------------

struct TSP_CutParams_simple {
  float Residual = 0.045f;

  bool operator==(const TSP_CutParams_simple&) const = default;
};

struct TSP_CutParams_date {
  float Residual = 0.045f;
  std::vector<TDateTime> CutDate;
  int CutDateCount = 0;

  bool operator==(const TSP_CutParams_date&) const = default;
};

struct TSP_CutParams {
  int SP_CutOption = 0;  // 0 "Monthly cut", 1 "Cut by date"
  TSP_CutParams_simple SP_CutParams_simple;
  TSP_CutParams_date SP_CutParams_date;
  bool SP_Return2Litter = false;

  bool operator==(const TSP_CutParams&) const = default;
};

struct TSP_CropParams {
  float Residual = 0.0f;
  int dy_sow = 15;
  int mn_sow = 3;

  bool operator==(const TSP_CropParams&) const = default;
};

struct TSP_GrazeParams_SS {
  bool IncludeDeStock = false;
  float dwt_DeStock = 0.045f;
  float dwt_ReStock = 0.09f;
  int MinDays_DeStock = 30;

  bool operator==(const TSP_GrazeParams_SS&) const = default;
};

struct TSP_GrazeParams_VSS {
  int vss_interval = 7;
  bool vss_interval_days = true;
  float Residual_vss = 0.0675f;
  float vss_SD_mx = 50.0f;
  bool Implement_vss_SD_mx = false;

  bool operator==(const TSP_GrazeParams_VSS&) const = default;
};

struct TSP_GrazeParams_RG_wt {
  float dwt_DeStock = 0.045f;
  float dwt_ReStock = 0.1125f;
  float Wpas_residual = 0.036f;

  bool operator==(const TSP_GrazeParams_RG_wt&) const = default;
};

struct TSP_GrazeParams_RG_time {
  bool Interval_days = false;
  int Interval = 1;
  float Wpas_residual = 0.0675f;

  bool operator==(const TSP_GrazeParams_RG_time&) const = default;
};

struct TSP_GrazeParams_RG_wt_days {
  float Wpas_graze = 0.135f;
  float Wresidual = 0.045f;
  int days_on_pdk = 1;
  int NoAnimals = 0;  // derived by SetSP_GrazeParams

  bool operator==(const TSP_GrazeParams_RG_wt_days&) const = default;
};

struct TSP_GrazeParams_RG_wt_date {
  float Wpas_residual = 0.045f;
  std::vector<TDateTime> GrazeDate;
  std::vector<int> GrazeDateAnNo;
  int GrazeDateCount = 0;

  bool operator==(const TSP_GrazeParams_RG_wt_date&) const = default;
};

struct TSP_GrazeParams {
  int SP_GrazeOption = 0;  // 0..5
  TSP_GrazeParams_SS SP_GrazeParams_SS;
  TSP_GrazeParams_VSS SP_GrazeParams_VSS;
  TSP_GrazeParams_RG_wt SP_GrazeParams_RG_wt;
  TSP_GrazeParams_RG_time SP_GrazeParams_RG_time;
  TSP_GrazeParams_RG_wt_days SP_GrazeParams_RG_wt_days;
  TSP_GrazeParams_RG_wt_date SP_GrazeParams_RG_wt_date;

  bool operator==(const TSP_GrazeParams&) const = default;
};

// ---- Multiple paddocks -----------------------------------------------------------------------

struct TMP_GrazeParams_FixedTime {
  int DaysOnPdk = 14;
  bool Sequence = false;

  bool operator==(const TMP_GrazeParams_FixedTime&) const = default;
};

struct TMP_GrazeParams_Wt {
  float Wpas_graze = 0.135f;
  float Wpas_residual = 0.045f;
  float Wpas_moveon = 0.09f;
  float Wpas_crit = 0.0675f;
  bool ChaseFeed = false;

  bool operator==(const TMP_GrazeParams_Wt&) const = default;
};

struct TMP_GrazeParams_LeafStage {
  float LeafStage = 3.0f;
  float Wpas_graze = 0.135f;
  float Wpas_residual = 0.045f;
  float Wpas_moveon = 0.09f;
  float Wpas_crit = 0.0675f;
  bool ChaseFeed = false;

  bool operator==(const TMP_GrazeParams_LeafStage&) const = default;
};

struct TMP_GrazeParams {
  int MP_GrazeOption =
      3;  // 0 "Fixed time rotation", 3 "Pasture dry weight", 4 "Leaf stage and pasture dry weight"
  int dy_start = 1;
  int mn_start = 9;
  TMP_GrazeParams_FixedTime MP_GrazeParams_FixedTime;
  TMP_GrazeParams_Wt MP_GrazeParams_Wt;
  TMP_GrazeParams_LeafStage MP_GrazeParams_LeafStage;
  bool Remove_Dry_MP_rotation = false;

  bool operator==(const TMP_GrazeParams&) const = default;
};

struct TMP_CutParams {
  bool Implement = true;
  std::array<bool, 31> ImplementCut_pdk{};  // paddocks 1..30
  bool ApplydtRange = false;
  int dy_start = 1, mn_start = 10, dy_end = 30, mn_end = 4;
  float Wallocate2cut = 0.1575f;
  float Wcut = 0.18f;
  int days2cut = 21;
  float Residual = 0.045f;
  bool Return2Litter = false;
  TMP_CutParams() { ImplementCut_pdk.fill(true); }

  bool operator==(const TMP_CutParams&) const = default;
};

struct TMP_CutParams_date {
  float Residual = 0.045f;
  std::vector<TDateTime> CutDate;
  std::vector<int> PdkNo_cut;
  int CutDateCount = 0;
  bool Return2Litter = false;

  bool operator==(const TMP_CutParams_date&) const = default;
};

struct TCropGrazeParams {
  bool ImplementGrazeCrop = false;
  int dy_sow = 15, mn_sow = 3;
  bool Include_graze = true;
  float Wcrop_graze = 0.135f;
  float Wcrop_res = 0.045f;
  float Wcrop_moveon = 0.09f;
  int Harvest_option = 0;  // 0 graze at stem elongation, 1 booting, 2 soft dough, 3 maturity
  int days2graze = 90;
  float Wcrop_res_brassica = 0.045f;

  bool operator==(const TCropGrazeParams&) const = default;
};

// ---- Subdivided paddock ----------------------------------------------------------------------

struct TSHPparams {
  float SHP_pdk_area = 10.0f;
  float SHP_cell_area = 0.0f;
  float SHP_Wpas_graze = 0.135f;
  float SHP_Wresidual = 0.045f;
  int SHP_days_on_pdk = 1;
  int SHP_no_cells = 0;
  int SHP_NoAnimals = 0;
  int SHP_NoAnimals_cell = 0;
  float SHP_rho_pdk = 0.0f;
  int SHP_Nreturn = 0;  // 0 "Uniform", 1 "Sequence", 2 "Random"

  bool operator==(const TSHPparams&) const = default;
};

// ---- Fire ------------------------------------------------------------------------------------

struct TFireParams {
  bool ImplementFire = false;
  int Fire_yr_ref = 2000;
  int FireFreq = 5;  // years between regular fires, or the odds (1 in FireFreq) of a random one
  int Fire_dy = 1;
  int Fire_mn = 3;
  bool FireRandom = false;
  float eps_fire = 0.8f;  // fraction of shoot and litter burnt
  float be_CH4 = 0.004f;  // fraction of burnt C emitted as CH4-C
  float be_COx = 0.95f;   // fraction of burnt C emitted as CO and CO2
  float be_N2O = 0.007f;  // fraction of burnt N emitted as N2O-N
  float fN_ash = 0.02f;   // N:C of ash
  float gam_ash = 0.5f;   // fraction of ash retained on the paddock

  bool operator==(const TFireParams&) const = default;
};

// ---- Stock calendar records ------------------------------------------------------------------

struct TWeanerParams {
  float Wt_start = 0.0f;
  float Wt_end = 0.0f;
  int dy_start = 1, mn_start = 3;
  int dy_end = 1, mn_end = 12;
  int months = 6;
  int weeks = 26;
  int RemoveOption = 0;  // 0 "Date", 1 "Months", 2 "Weeks"

  bool operator==(const TWeanerParams&) const = default;
};

struct TDamParams {
  int Birth_dy = 1, Birth_mn = 8;
  int LactDays = 300;
  int NoKids = 1;
  int dy_end = 1, mn_end = 12;
  float Wt_end = 0.0f;
  int months = 4;
  int weeks = 17;
  int RemoveOption = 0;

  bool operator==(const TDamParams&) const = default;
};

struct TDamReplacementParams {
  int Birth_dy = 1, Birth_mn = 8;
  int LactDays = 300;
  float NoKids = 1.0f;
  int dy_end = 1, mn_end = 12;
  float Wt_end = 0.0f;
  int months = 4;
  int weeks = 17;
  int RemoveOption = 0;
  float KidFemaleFrac = 0.5f;
  float ReplacementRate = 0.2f;
  float KidDeathRate = 0.05f;
  int ReplacementAge = 2;
  int NoMother = 100;
  int NoKidsReplace = 20;

  bool operator==(const TDamReplacementParams&) const = default;
};

}  // namespace veldra
