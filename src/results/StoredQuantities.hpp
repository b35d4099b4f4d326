#pragma once
// The numbering of the stored result quantities, shared by the result store, the graphs, the
// workbook export and every table written from the results. Each number indexes one series of
// the store (St_pdk, St_pdk_L, St_an, St_clm); no other file writes a bare quantity number.
// The tables give each quantity its name, the unit it is stored in, and the factor that turns
// the model's own value into the stored one (stored = model value x Factor), so every column
// of results is labelled and converted from one place.
//
// Model units: masses kg of the element per m2 (dry matter as carbon, 0.45 kg C per kg dry
// matter), water in m, animal feed in kg C per head. Stored units are those a farm adviser
// reads: t or kg dry matter per ha, kg per ha, mm, %.

#include <array>
#include <span>
#include <string_view>

namespace veldra {

// Conversions from model to stored units.
inline constexpr float kCtoDM = 1.0f / 0.45f;                 // kg C -> kg dry matter
inline constexpr float kCperM2toDM_tha = 10.0f / 0.45f;       // kg C/m2 -> t DM/ha
inline constexpr float kCperM2toDM_kgha = 10000.0f / 0.45f;   // kg C/m2 -> kg DM/ha
inline constexpr float kPerM2toPerHa = 10000.0f;              // kg/m2 -> kg/ha
inline constexpr float kKgPerM2toTPerHa = 10.0f;              // kg/m2 -> t/ha
inline constexpr float kMtoMm = 1000.0f;                      // m -> mm
inline constexpr float kNCtoNpercentDM = 100.0f * 0.45f;      // N:C -> % N of dry matter
inline constexpr float kNCtoProteinFraction = 6.25f * 0.45f;  // N:C -> protein fraction of dry matter
inline constexpr float kPpmToPercent = 1e-4f;                 // mg/kg -> %

struct TQuantityInfo {
  int No;                 // the quantity's number (its index in the table)
  std::string_view Name;  // column heading
  std::string_view Unit;  // the unit as stored
  float Factor;           // stored value = model value x Factor
};

// Paddock quantities (St_pdk). Per-species quantities run over species slots 1..8 from the
// first number: use the *_sp functions.
enum TPdkQuantity : int {
  pqShootDW = 0,
  pqLiveDW = 1,
  pqDeadDW = 2,
  pqLeafDW = 3,
  pqSheathDW = 4,
  pqGrainDW = 5,      // on a paddock without an active crop
  pqCropGrainDW = 6,  // on a crop paddock with an active crop
  pqRootDW = 7,
  pqLAI = 8,
  pqLAI_live = 9,
  pqLAI_dead = 10,
  pqLiveFraction = 11,
  pqHeight = 12,
  pqCutYield = 13,
  pqCutGrowthRate = 14,
  pqNetGrowth = 15,
  pqNetPosGrowth = 16,
  pqCarbonToSoil = 17,
  pqGLF_water = 18,
  pqNetPhotosynthesis = 19,
  pqNfix = 20,
  pqDeathRate = 21,
  pqShootDW_sp1 = 22,
  pqShootShare_sp1 = 30,
  pqRootDW_sp1 = 38,
  pqNetGrowth_sp1 = 46,
  pqLAI_sp1 = 54,
  pqLAI_live_sp1 = 62,
  pqLAI_dead_sp1 = 70,
  pqShootNpc = 78,
  pqLiveShootNpc = 79,
  pqDeadShootNpc = 80,
  pqRootNpc = 81,
  pqShootNpc_sp1 = 82,
  pqGLF_N = 90,
  pqGLF_N_sp1 = 91,
  pqDigestibility = 99,
  pqDigestibility_live = 100,
  pqDigestibility_dead = 101,
  pqPastureEaten = 102,
  pqCropGrainYield = 103,
  pqHarvestIndex = 104,
  pqGrainProtein = 105,
  pqET = 106,
  pqEvaporation = 107,
  pqTranspiration = 108,
  pqRunoff = 109,
  pqDrainage = 110,
  pqIrrigation = 111,
  pqWaterRootZone = 112,
  pqWaterProfile = 113,
  pqTopLayerSaturation = 114,
  pqNLeached = 115,
  pqNRunoff = 116,
  pqNVolatilised = 117,
  pqN2 = 118,
  pqN2O = 119,
  pqDenitrified = 120,
  pqAtmosphericN = 121,
  pqNLost = 122,
  pqDung = 123,
  pqLitter = 124,
  pqNotWritten = 125,
  pqSoilCpc_10cm1 = 126,  // 0-10 cm, then 10-20 .. 40-50 cm
  pqSoilC_10cm1 = 131,
  pqSoilCpc_30 = 136,
  pqSoilCpc_30_fast = 137,
  pqSoilCpc_30_slow = 138,
  pqSoilCpc_30_inert = 139,
  pqSoilC_30 = 140,
  pqSoilC_30_fast = 141,
  pqSoilC_30_slow = 142,
  pqSoilC_30_inert = 143,
  pqSoilC = 144,
  pqSoilC_fast = 145,
  pqSoilC_slow = 146,
  pqSoilC_inert = 147,
  pqCN_30 = 148,
  pqCN_30_fastslow = 149,
  pqCN_30_fast = 150,
  pqCN_30_slow = 151,
  pqCN_30_inert = 152,
  pqRespLitter = 153,
  pqRespDung = 154,
  pqRespSoil = 155,
  pqRespTotal = 156,
  pqDungC = 157,
  pqDungN = 158,
  pqUrineN = 159,
  pqFertN = 160,
  pqPatchFraction = 161,
  pqStockDensity = 162,
  pqCBalance = 163,
  pqNBalance = 164,
  pqWaterBalance = 165,
  pqCnet = 166,
  pqAnimalRespC = 167,
  pqAnimalRespCO2 = 168,
  pqCH4_stock = 169,
  pqCH4_fire = 170,
  pqN2O_fire = 171,
  pqdSoilC = 172,
  pqdSoilC_fast = 173,
  pqdSoilC_slow = 174,
  pqHalfLife_fast = 175,
  pqHalfLife_slow = 176,
  pqNmineralised = 177,
  pqCO2e = 178,
};
inline constexpr int kNoPdkQuantities = 179;
inline constexpr int kNoSoilCSlices = 5;  // 10-cm slices from 0-10 to 40-50 cm

// Quantity of species slot ps (1..8) of a per-species range.
constexpr int pqShootDW_sp(int ps) { return pqShootDW_sp1 + ps - 1; }
constexpr int pqShootShare_sp(int ps) { return pqShootShare_sp1 + ps - 1; }
constexpr int pqRootDW_sp(int ps) { return pqRootDW_sp1 + ps - 1; }
constexpr int pqNetGrowth_sp(int ps) { return pqNetGrowth_sp1 + ps - 1; }
constexpr int pqLAI_sp(int ps) { return pqLAI_sp1 + ps - 1; }
constexpr int pqLAI_live_sp(int ps) { return pqLAI_live_sp1 + ps - 1; }
constexpr int pqLAI_dead_sp(int ps) { return pqLAI_dead_sp1 + ps - 1; }
constexpr int pqShootNpc_sp(int ps) { return pqShootNpc_sp1 + ps - 1; }
constexpr int pqGLF_N_sp(int ps) { return pqGLF_N_sp1 + ps - 1; }
// Soil carbon of 10-cm slice k (1 = 0-10 cm .. 5 = 40-50 cm).
constexpr int pqSoilCpc_10cm(int k) { return pqSoilCpc_10cm1 + k - 1; }
constexpr int pqSoilC_10cm(int k) { return pqSoilC_10cm1 + k - 1; }

// Soil layer quantities (St_pdk_L; sub-item = layer). With urine patches all seven are
// stored; without them only the water content and the paddock averages, numbered 0, 1, 2:
// use LayerQuantityNo (or the store's own) for the number in a given layout.
enum TLayerQuantity : int {
  lqWater = 0,
  lqNO3 = 1,  // paddock average
  lqNO3_background = 2,
  lqNO3_patch = 3,
  lqNH4 = 4,  // paddock average
  lqNH4_background = 5,
  lqNH4_patch = 6,
};
inline constexpr int kNoLayerQuantities_patches = 7;
inline constexpr int kNoLayerQuantities_noPatches = 3;

// The number of a layer quantity in the layout with or without urine patches; -1 when that
// layout does not store it.
constexpr int LayerQuantityNo(TLayerQuantity q, bool patches) {
  if (patches) return q;
  switch (q) {
    case lqWater: return 0;
    case lqNO3: return 1;
    case lqNH4: return 2;
    default: return -1;
  }
}

// Animal quantities (St_an), per head per day unless stated.
enum TAnQuantity : int {
  aqNumber = 0,
  aqIntake = 1,
  aqIntakeN = 2,
  aqPastureIntake = 3,
  aqPastureIntakeN = 4,
  aqForageIntake = 5,
  aqForageIntakeN = 6,
  aqConcIntake = 7,
  aqConcIntakeN = 8,
  aqMRIntake = 9,
  aqMRIntakeN = 10,
  aqMilkDrunk = 11,
  aqMEIntake = 12,
  aqMEIntake_opt = 13,
  aqMEIntake_mx = 14,
  aqPastureDigestibility = 15,
  aqLiveWeight = 16,
  aqProtein = 17,
  aqFat = 18,
  aqWater = 19,
  aqStockDensity = 20,
  aqMilk = 21,
  aqMilkPerIntake = 22,
  aqCH4 = 23,
};
inline constexpr int kNoAnQuantities = 24;

// Climate quantities (St_clm) of the day.
enum TClmQuantity : int {
  cqRain = 0,
  cqTmax = 1,
  cqTmean = 2,
  cqTmin = 3,
  cqPotTranspC3 = 4,
  cqPotTranspC4 = 5,
};
inline constexpr int kNoClmQuantities = 6;

// The tables, indexed by quantity number.
const std::array<TQuantityInfo, kNoPdkQuantities>& PdkQuantities();
// The layer quantities of a layout: 7 entries with urine patches, 3 without.
std::span<const TQuantityInfo> LayerQuantities(bool patches);
const std::array<TQuantityInfo, kNoAnQuantities>& AnQuantities();
const std::array<TQuantityInfo, kNoClmQuantities>& ClmQuantities();

}  // namespace veldra
