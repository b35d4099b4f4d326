/*
 * Fills one day's stored values for a paddock, an animal group and the climate into float spans
 * indexed by the quantity numbers of StoredQuantities.hpp. Each filler reads the simulation's
 * state in model units, writes its slots, then scales the whole span in one pass by the matching
 * table (stored = model value x Factor). PaddockValues then writes CO2e last, from values already
 * in stored units. LayerProfile picks which per-layer array of a paddock stands behind a layer
 * quantity number, in the layout with or without urine patches.
 */
#include "results/StoredValues.hpp"

#include <algorithm>

#include "model/EvDates.hpp"

namespace veldra {

namespace {

// Scales the first table.size() values in place; the span must hold at least that many, and slots
// past the table keep their values.
template <std::size_t N>
void Convert(std::span<float, N> v, std::span<const TQuantityInfo> table) {
  for (std::size_t q = 0; q < table.size(); ++q) v[q] *= table[q].Factor;
}

// Gives 0 when the denominator is zero or negative, so an empty sward gives a live fraction of 0
// rather than a division by zero.
float Ratio(float num, float den) { return den > 0.0f ? num / den : 0.0f; }

}  // namespace

// The ratios turn element masses into gas masses: 44/12 turns C into CO2, 16/12 turns C in CH4
// into CH4, and 44/28 turns N in N2O into N2O. Soil carbon gained is negated, so it counts as a
// removal. For example, dSoilC = 0.3 with no emissions gives -1.1. The sum is formed in double and
// cast once at the end.
float CO2e(float dSoilC, float CH4_stock, float CH4_fire, float N2O_soil, float N2O_fire,
           const TGHGfactors& factors) {
  const double soil = -(44.0 / 12.0) * dSoilC;
  const double methane = factors.CH4toCO2e * (16.0 / 12.0) * (static_cast<double>(CH4_stock) + CH4_fire);
  const double nitrous = factors.N2OtoCO2e * (44.0 / 28.0) * (static_cast<double>(N2O_soil) + N2O_fire);
  return static_cast<float>(soil + methane + nitrous);
}

void PaddockValues(const TEvsim& sim, int pdk, TPdkValues v) {
  const TEvPaddock& p = sim.Paddock(pdk);
  const TPaddockVars& pv = p.Vars();
  const TPaddockBalVars& bv = p.BalVars();
  const TWaterVars& wv = p.Water().Vars();
  const TNuVars& nv = p.Nutrient().Vars();

  // Plants: index 0 of the species arrays is the paddock total.
  v[pqShootDW] = pv.Wtot[0][elC];
  v[pqLiveDW] = pv.Wlive[0][elC];
  v[pqDeadDW] = pv.Wdead[0][elC];
  v[pqLeafDW] = pv.Wleaf[0][elC];
  v[pqSheathDW] = pv.Wsheath[0][elC];
  // Grain goes to exactly one of the two series, and the other gets 0, so a day's grain is never
  // counted in both.
  const bool activeCrop = p.CropPdk() && p.CurrentCropPlantID() >= kFirstCropSlot;
  v[pqGrainDW] = activeCrop ? 0.0f : pv.Wgrain[0][elC];
  v[pqCropGrainDW] = activeCrop ? pv.Wgrain[0][elC] : 0.0f;
  v[pqRootDW] = pv.Wroot[0][elC];
  v[pqLAI] = pv.LAI_tot[0];
  v[pqLAI_live] = pv.LAI_live[0];
  v[pqLAI_dead] = pv.LAI_dead[0];
  v[pqLiveFraction] = Ratio(pv.Wlive[0][elC], pv.Wtot[0][elC]);
  v[pqHeight] = pv.hsp[0];
  v[pqCutYield] = p.CutYield()[elC];
  // Monthly cuts alone make the cut yield over the month's days a growth rate.
  v[pqCutGrowthRate] = 0.0f;
  // The divisor is the number of days in today's month. A cut yield of 56 in February of a
  // non-leap year gives 2 before conversion.
  if (sim.ManOption() == 0 && sim.SP_CutParams().SP_CutOption == 0) {
    const TDecodedDate today = DecodeDate(sim.Today());
    v[pqCutGrowthRate] = p.CutYield()[elC] / static_cast<float>(MonthDays(today.year, today.month));
  }
  v[pqNetGrowth] = pv.dWnet[0];
  v[pqNetPosGrowth] = std::max(pv.dWnet[0], 0.0f);
  v[pqCarbonToSoil] = pv.Wplant2soil[0] + pv.Wroot2soil[0];
  v[pqGLF_water] = pv.GLF_water[0];
  v[pqNetPhotosynthesis] = pv.Pn_day[0];
  v[pqNfix] = pv.Nfix;
  v[pqDeathRate] = pv.gam_dead[0];
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    v[pqShootDW_sp(ps)] = pv.Wtot[ps][elC];
    v[pqShootShare_sp(ps)] = pv.fWtot[ps];
    v[pqRootDW_sp(ps)] = pv.Wroot[ps][elC];
    v[pqNetGrowth_sp(ps)] = pv.dWnet[ps];
    v[pqLAI_sp(ps)] = pv.LAI_tot[ps];
    v[pqLAI_live_sp(ps)] = pv.LAI_live[ps];
    v[pqLAI_dead_sp(ps)] = pv.LAI_dead[ps];
    v[pqShootNpc_sp(ps)] = pv.fNu_shoot[ps][elN];
    v[pqGLF_N_sp(ps)] = pv.GLF_nu[ps][elN];
  }
  v[pqShootNpc] = pv.fNu_shoot[0][elN];
  v[pqLiveShootNpc] = pv.fNu_shoot_live[0][elN];
  v[pqDeadShootNpc] = pv.fNu_shoot_dead[0][elN];
  v[pqRootNpc] = pv.fNu_root[0][elN];
  v[pqGLF_N] = pv.GLF_nu[0][elN];
  v[pqDigestibility] = pv.Dig_tot[0];
  v[pqDigestibility_live] = pv.Dig_live[0];
  v[pqDigestibility_dead] = pv.Dig_dead[0];
  v[pqPastureEaten] = p.AnIntake_pas();
  const TPlantCropYieldVars& crop = p.CropYield();
  v[pqCropGrainYield] = crop.Wgrain[elC];
  v[pqHarvestIndex] = crop.HI;
  v[pqGrainProtein] = Ratio(crop.Wgrain[elN], crop.Wgrain[elC]);

  // Soil water.
  v[pqET] = wv.Transp + wv.Evap;
  v[pqEvaporation] = wv.Evap;
  v[pqTranspiration] = wv.Transp;
  v[pqRunoff] = wv.Runoff;
  v[pqDrainage] = wv.Drainage;
  v[pqIrrigation] = wv.Irrig;
  v[pqWaterRootZone] = pv.WaterRootZone;
  v[pqWaterProfile] = pv.WaterProfile;
  // Layer 1 is the top layer, so this is its water as a fraction of its saturated content. It is 0
  // when the saturated content is not positive.
  v[pqTopLayerSaturation] = Ratio(pv.WaterTopLayer, p.Water().Params().th_sat[1]);

  // Nitrogen losses and inputs: patch class 0 is the paddock's area-weighted average.
  const float leached = nv.WInorg_leach[0][csNO3] + nv.WInorg_leach[0][csNH4];
  const float runoff = nv.WInorg_runoff[0][csNO3] + nv.WInorg_runoff[0][csNH4];
  v[pqNLeached] = leached;
  v[pqNRunoff] = runoff;
  v[pqNVolatilised] = nv.VolatTot;
  v[pqN2] = nv.SoilDeNitrN2[0];
  v[pqN2O] = nv.SoilDeNitrN2O[0];
  v[pqDenitrified] = nv.SoilDeNitrN2O[0] + nv.SoilDeNitrN2[0];
  v[pqAtmosphericN] = nv.atm_N_input;
  // The total loss is the sum of the five pathways stored above it: leached, runoff, volatilised,
  // N2 and N2O.
  v[pqNLost] = leached + runoff + nv.VolatTot + nv.SoilDeNitrN2[0] + nv.SoilDeNitrN2O[0];

  // Soil organic matter.
  v[pqDung] = nv.WDung[elC];
  v[pqLitter] = nv.WLitter[elC];
  v[pqNotWritten] = 0.0f;
  for (int k = 1; k <= kNoSoilCSlices; ++k) {
    v[pqSoilCpc_10cm(k)] = nv.Cppm_d[k];
    v[pqSoilC_10cm(k)] = nv.WOrg_d[k][elC];
  }
  v[pqSoilCpc_30] = nv.Cppm_30;
  v[pqSoilCpc_30_fast] = nv.Cppm_pool_30[Fast];
  v[pqSoilCpc_30_slow] = nv.Cppm_pool_30[Slow];
  v[pqSoilCpc_30_inert] = nv.Cppm_pool_30[Inert];
  v[pqSoilC_30] = nv.WOrg_Tot_30[elC];
  v[pqSoilC_30_fast] = nv.WOrg_pool_30[Fast][elC];
  v[pqSoilC_30_slow] = nv.WOrg_pool_30[Slow][elC];
  v[pqSoilC_30_inert] = nv.WOrg_pool_30[Inert][elC];
  v[pqSoilC] = nv.WOrg_Tot[elC];
  v[pqSoilC_fast] = nv.WOrg_pool_Tot[Fast][elC];
  v[pqSoilC_slow] = nv.WOrg_pool_Tot[Slow][elC];
  v[pqSoilC_inert] = nv.WOrg_pool_Tot[Inert][elC];
  v[pqCN_30] = nv.C2N_30Tot;
  v[pqCN_30_fastslow] = nv.C2N_30FS;
  v[pqCN_30_fast] = nv.C2N_30pool[Fast];
  v[pqCN_30_slow] = nv.C2N_30pool[Slow];
  v[pqCN_30_inert] = nv.C2N_30pool[Inert];
  v[pqRespLitter] = nv.Cresp_litter;
  v[pqRespDung] = nv.Cresp_dung;
  v[pqRespSoil] = nv.Cresp_soil;
  v[pqRespTotal] = nv.Cresp_tot;
  v[pqDungC] = nv.Dung_in[elC];
  v[pqDungN] = nv.Dung_in[elN];
  v[pqUrineN] = nv.Urine_in[elN];
  v[pqFertN] = nv.FertApp[elN];
  v[pqPatchFraction] = nv.fa_patch;
  v[pqStockDensity] = p.SD();

  // Books and greenhouse gases.
  v[pqCBalance] = bv.Balance[elC];
  v[pqNBalance] = bv.Balance[elN];
  v[pqWaterBalance] = wv.Balance;
  v[pqCnet] = bv.Cnet;
  v[pqAnimalRespC] = bv.Cresp_An_pdk_C;
  v[pqAnimalRespCO2] = bv.Cresp_An_pdk_CO2;
  v[pqCH4_stock] = bv.Cresp_An_pdk_CH4;
  v[pqCH4_fire] = bv.Fire_CH4;
  v[pqN2O_fire] = bv.Fire_N2O;
  v[pqdSoilC] = bv.dWOrgC_Tot;
  v[pqdSoilC_fast] = bv.dWOrgC_pool_Tot[Fast];
  v[pqdSoilC_slow] = bv.dWOrgC_pool_Tot[Slow];
  v[pqHalfLife_fast] = nv.HL_30F;
  v[pqHalfLife_slow] = nv.HL_30S;
  v[pqNmineralised] = nv.Nmnz_30[0];

  // Convert also scales the pqCO2e slot, but that slot is overwritten on the next line, so its
  // table factor has no effect on the stored CO2e.
  Convert(v, PdkQuantities());
  // From the stored values, so a later change of factors recomputes it bit for bit.
  v[pqCO2e] = CO2e(v[pqdSoilC], v[pqCH4_stock], v[pqCH4_fire], v[pqN2O], v[pqN2O_fire], sim.GHGfactors());
}

// Without patches, only numbers 1 and 2 map to nitrate and ammonium. Any other number, 0 or out of
// range alike, returns the water content th. The returned arrays are model values, and no factor
// is applied here.
const TLayerArrayS& LayerProfile(const TEvPaddock& paddock, int q, bool patches) {
  const TCSPatchLayerArrayS& ppm = paddock.Nutrient().Vars().Inorg_ppm;  // [patch][species][layer]
  if (!patches) {
    switch (q) {
      // The case labels come from LayerQuantityNo, so this switch and the no-patch numbering
      // cannot drift apart.
      case LayerQuantityNo(lqNO3, false): return ppm[0][csNO3];
      case LayerQuantityNo(lqNH4, false): return ppm[0][csNH4];
      default: return paddock.Water().Vars().th;
    }
  }
  // Patch class 0 is the paddock average, class 1 the background soil and class 2 the urine patch.
  switch (q) {
    case lqNO3: return ppm[0][csNO3];
    case lqNO3_background: return ppm[1][csNO3];
    case lqNO3_patch: return ppm[2][csNO3];
    case lqNH4: return ppm[0][csNH4];
    case lqNH4_background: return ppm[1][csNH4];
    case lqNH4_patch: return ppm[2][csNH4];
    default: return paddock.Water().Vars().th;
  }
}

// The span is zeroed first, so a group with no head stores 0 for every quantity. The head count
// uses the simulation's current animal category.
void AnimalValues(const TEvsim& sim, int id, TAnValues v) {
  std::fill(v.begin(), v.end(), 0.0f);
  const int head = sim.NoAnimals(sim.AnimalCategory(), id);
  if (head <= 0) return;
  const TEvanimal& a = sim.Animal(id);
  const TAnimalIntake& in = a.Intake();
  const TAnimalVars& av = a.Vars();
  v[aqNumber] = static_cast<float>(head);
  v[aqIntake] = in.Intake_tot_an[elC];
  v[aqIntakeN] = in.Intake_tot_an[elN];
  v[aqPastureIntake] = in.Intake_pas_an[elC];
  v[aqPastureIntakeN] = in.Intake_pas_an[elN];
  v[aqForageIntake] = in.Intake_frg_an[elC];
  v[aqForageIntakeN] = in.Intake_frg_an[elN];
  v[aqConcIntake] = in.Intake_conc_an[elC];
  v[aqConcIntakeN] = in.Intake_conc_an[elN];
  v[aqMRIntake] = in.Intake_MR_an[elC];
  v[aqMRIntakeN] = in.Intake_MR_an[elN];
  v[aqMilkDrunk] = in.Intake_milk_an[elC];
  v[aqMEIntake] = in.ME_intake_an;
  v[aqMEIntake_opt] = av.ME_intake_opt_req;
  v[aqMEIntake_mx] = av.ME_intake_mx_req;
  v[aqPastureDigestibility] = a.PastureInputs().dig_pas_tot;
  v[aqLiveWeight] = av.W;
  v[aqProtein] = av.W_P;
  v[aqFat] = av.W_F;
  v[aqWater] = av.W_H;
  v[aqStockDensity] = a.SD();
  v[aqMilk] = av.Milk;
  // Intake in kg C is turned into dry matter with kCtoDM, giving milk per kg of dry matter eaten.
  // It is 0 when nothing was eaten, and the table factor is applied afterwards by Convert.
  v[aqMilkPerIntake] = Ratio(av.Milk, in.Intake_tot_an[elC] * kCtoDM);
  v[aqCH4] = a.Outputs().Resp_CH4;
  Convert(v, AnQuantities());
}

// This is a straight copy of the day's climate followed by the table conversion, so the rain and
// transpiration factors apply here.
void ClimateValues(const TClimate& climate, TClmValues v) {
  v[cqRain] = climate.Rain();
  v[cqTmax] = climate.Tmx();
  v[cqTmean] = climate.Tmean();
  v[cqTmin] = climate.Tmn();
  v[cqPotTranspC3] = climate.TranspC3();
  v[cqPotTranspC4] = climate.TranspC4();
  Convert(v, ClmQuantities());
}

}  // namespace veldra
