/*
 * Builds the whole farm model and steps it one day at a time. The constructor creates paddocks
 * that all share one climate record, plus the stock groups and strategies, then calls SetDefs and
 * Init. Init resets the shared random sequence to 1 and prepares strategies, management state,
 * stock slots, paddocks and animals in a fixed order, because each step reads what earlier ones
 * set. RunOneDay advances the counters and the rotation phase, then runs the paddock mornings
 * (possibly spread over threads), the stock calendar, each paddock's amendments, the management
 * option's step, stocking density, fire, and finally the mass balances and farm books. Setters
 * clamp counts and paddock numbers so later indexing stays within the arrays.
 */
#include "model/EvSim.hpp"

#include <omp.h>

#include <algorithm>
#include <cmath>

#include "model/EvDates.hpp"
#include "model/EvRandom.hpp"

namespace veldra {

namespace {

// Share of a three-day urea spread applied on each day after the application.
constexpr float kUreaSpread[] = {0.0f, 0.25f, 0.5f, 0.25f};

}  // namespace

// FModel and FClimate are declared in that order, so the climate record exists before
// CreatePaddock hands its pointer to each paddock.
TEvsim::TEvsim(int Model) : FModel(Model), FClimate(std::make_unique<TClimate>()) {
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) CreatePaddock(pdk);
  // The Milvane edition builds every stock group with animal type 3; every other edition uses type
  // 1.
  const int animalType = Model == kModelMilvane ? 3 : 1;
  for (int id = 1; id <= kMaxAnimals; ++id) FAnimals[id] = std::make_unique<TEvanimal>(animalType);
  for (int k = 1; k <= kNoStrategies; ++k) {
    FFertilizer[k] = std::make_unique<TFertilizer>();
    FIrrigation[k] = std::make_unique<TIrrigation>();
    FNitrifInhib[k] = std::make_unique<TNitrifInhib>();
  }
  for (int id = 1; id <= kMaxAnimals; ++id) {
    // Default head counts: 100 in every slot of category 1 and 20 in every slot of category 2;
    // category 3 has 30 in slot 1 only, and its other slots stay 0 from value-initialisation.
    FNoAnimals_init[1][id] = 100;
    FNoAnimals_init[2][id] = 20;
  }
  FNoAnimals_init[3][1] = 30;
  SetDefs();
  // SetDefs never sets FNuRemoved, so this edition-dependent value survives it: 0.2 for Veldra and
  // Milvane, 0 for Wend.
  FNuRemoved = Model == kModelVeldra || Model == kModelMilvane ? 0.2f : 0.0f;
  // Init runs last because it reads every setting that SetDefs has just filled in.
  Init();
}

// Replaces any existing paddock with a fresh one bound to this simulation's climate record, so no
// paddock can point at another simulation's climate.
void TEvsim::CreatePaddock(int pdk) {
  FPaddocks[pdk] = std::make_unique<TEvPaddock>();
  FPaddocks[pdk]->SetClimate(FClimate.get());
}

void TEvsim::Assign(const TEvclass* source) {
  TEvclass::Assign(source);
  const auto* s = dynamic_cast<const TEvsim*>(source);
  // A source that is not a TEvsim gets only the base copy; self-assignment stops here so the
  // paddocks are not rebuilt from themselves.
  if (!s || s == this) return;
  FDates = s->FDates;
  FManOption = s->FManOption;
  FManOption_stock = s->FManOption_stock;
  FImplementPaddock = s->FImplementPaddock;
  FNoPaddocks = s->FNoPaddocks;
  FSingle_pdk = s->FSingle_pdk;
  FNoLayers = s->FNoLayers;
  FSingle_pdk_sim = s->FSingle_pdk_sim;
  FCrop_sim = s->FCrop_sim;
  FAnimalSim = s->FAnimalSim;
  FNoAnimals_init = s->FNoAnimals_init;
  FNoAnimals = s->FNoAnimals;
  FImplementAnimalSysNo = s->FImplementAnimalSysNo;
  FIncludeAnimalGrowth = s->FIncludeAnimalGrowth;
  FImplementFert = s->FImplementFert;
  FImplementIrrig = s->FImplementIrrig;
  FImplementNI = s->FImplementNI;
  FBulkNuTest = s->FBulkNuTest;
  FBulkNuApp = s->FBulkNuApp;
  FNuRemoved = s->FNuRemoved;
  FGHGfactors = s->FGHGfactors;
  FSP_CutParams = s->FSP_CutParams;
  FSP_CropParams = s->FSP_CropParams;
  FSP_GrazeParams = s->FSP_GrazeParams;
  FMP_GrazeParams = s->FMP_GrazeParams;
  FMP_GrazeParams_array = s->FMP_GrazeParams_array;
  FMP_implement_phase = s->FMP_implement_phase;
  FMP_phase = s->FMP_phase;
  FMP_HoldingPdk = s->FMP_HoldingPdk;
  FMP_CutParams = s->FMP_CutParams;
  FMP_CutParams_date = s->FMP_CutParams_date;
  FSHPparams = s->FSHPparams;
  FCropGrazeParams = s->FCropGrazeParams;
  FCropGrazePdk = s->FCropGrazePdk;
  FFireParams = s->FFireParams;
  FConc = s->FConc;
  FMR = s->FMR;
  FForage = s->FForage;
  FFeedMan_Growing = s->FFeedMan_Growing;
  FFeedMan_Mature = s->FFeedMan_Mature;
  FFeedMan_Lact = s->FFeedMan_Lact;
  FFeedMan_Preg = s->FFeedMan_Preg;
  FFeedMan_Wt = s->FFeedMan_Wt;
  FDamParams = s->FDamParams;
  FDamReplacementParams = s->FDamReplacementParams;
  FWeanerParams = s->FWeanerParams;
  FWeanerOn = s->FWeanerOn;
  FAllowMultWeanerPerYr = s->FAllowMultWeanerPerYr;
  FWeanerImportedYr = s->FWeanerImportedYr;
  FSimLastDayOfMonth = s->FSimLastDayOfMonth;
  FPdkVars_IC = s->FPdkVars_IC;
  FAnimalsOnPdk = s->FAnimalsOnPdk;
  // Paddocks are recreated before copying so each stays bound to this object's climate. Animals
  // and strategies are assigned into the objects this simulation already owns.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    CreatePaddock(pdk);
    FPaddocks[pdk]->Assign(s->FPaddocks[pdk].get());
  }
  for (int id = 1; id <= kMaxAnimals; ++id) FAnimals[id]->Assign(s->FAnimals[id].get());
  for (int k = 1; k <= kNoStrategies; ++k) {
    FFertilizer[k]->Assign(s->FFertilizer[k].get());
    FIrrigation[k]->Assign(s->FIrrigation[k].get());
    FNitrifInhib[k]->Assign(s->FNitrifInhib[k].get());
  }
}

void TEvsim::SetDefs() {
  TEvclass::SetDefs();
  // Default run from 1 January 1901 to 31 December 2011.
  FDates = {EncodeDate(1901, 1, 1), EncodeDate(2011, 12, 31)};
  FManOption = 1;
  // Index 0 is unused; categories 1 and 2 default to stock class 0 and category 3 to class 3.
  FManOption_stock = {0, 0, 0, 3};
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    // The Wend edition implements only paddocks 1–4 by default; the other editions implement all
    // 30.
    FImplementPaddock[pdk] = FModel == kModelWend ? pdk <= 4 : true;
    FImplementFert[pdk] = FImplementIrrig[pdk] = FImplementNI[pdk] = true;
  }
  FSingle_pdk = 1;
  for (int cat = 1; cat <= kNoAnimalCategories; ++cat) {
    // Only stock slot 1 of each category is simulated by default.
    for (int id = 1; id <= kMaxAnimals; ++id) FImplementAnimalSysNo[cat][id] = id == 1;
    FIncludeAnimalGrowth[cat] = true;
    FAllowMultWeanerPerYr[cat] = false;
    FWeanerImportedYr[cat] = false;
  }
  FBulkNuTest = true;
  FBulkNuApp = false;
  FGHGfactors = TGHGfactors{};

  SetManagementDefs();
  SetStockCalendarDefs();

  // Amendment strategies.
  for (int k = 1; k <= kNoStrategies; ++k) {
    FFertilizer[k]->SetDefs();
    FIrrigation[k]->SetDefs();
    FNitrifInhib[k]->SetDefs();
  }

  // Going through the setters runs DeriveSupp and hands the result to every stock group, which
  // assigning the fields directly would skip.
  SetConc({0.2f, 0.15f, 0.0f, 0.0f, 0.8f});
  SetMR({0.3f, 0.2f, 0.0f, 0.0f, 0.78f});
  SetForage({0.5f, 0.2f, 0.0f, 0.0f, 0.73f});
  // Re-derives the single-paddock, crop and animal flags for the default option 1.
  SetManOption(FManOption);
}

// Management: the defaults of each record, the rotation phases starting 1 September,
// 1 February, 1 April and 1 June with only the first in use.
void TEvsim::SetManagementDefs() {
  FSP_CutParams = TSP_CutParams{};
  FSP_CropParams = TSP_CropParams{};
  FSP_GrazeParams = TSP_GrazeParams{};
  // Entry 0 is padding, so phase k reads entry k.
  const int phaseStartMonth[] = {0, 9, 2, 4, 6};
  for (int k = 1; k <= kNoRotationPhases; ++k) {
    FMP_GrazeParams_array[k] = TMP_GrazeParams{};
    FMP_GrazeParams_array[k].dy_start = 1;
    FMP_GrazeParams_array[k].mn_start = phaseStartMonth[k];
    FMP_implement_phase[k] = k == 1;
  }
  FMP_phase = 1;
  // The current phase record is a copy of phase 1; later edits to the array reach it only through
  // SetMP_phase.
  FMP_GrazeParams = FMP_GrazeParams_array[1];
  FMP_HoldingPdk = 1;
  FMP_CutParams = TMP_CutParams{};
  FMP_CutParams_date = TMP_CutParams_date{};
  // The setter is used so the subdivided paddock's cells are derived from the default record.
  SetSHPparams(TSHPparams{});
  FCropGrazeParams[1] = TCropGrazeParams{};
  FCropGrazeParams[2] = TCropGrazeParams{};
  // The second rotation crop is sown on 15 November by default, and crop grazing uses paddock 2.
  FCropGrazeParams[2].dy_sow = 15;
  FCropGrazeParams[2].mn_sow = 11;
  FCropGrazePdk = 2;
  FFireParams = TFireParams{};
}

// Stock-calendar and feeding records: weights that suit each category (1 sheep, 2 cattle,
// 3 dairy), no weaners, no supplements planned.
void TEvsim::SetStockCalendarDefs() {
  // Indexed by category 1..3, with entry 0 unused. For category 3 the weaning weight (100) differs
  // from the weaner start weight (200).
  const float weanerStart[] = {0.0f, 30.0f, 250.0f, 200.0f};
  const float weanerEnd[] = {0.0f, 50.0f, 450.0f, 400.0f};
  const float weaningWt[] = {0.0f, 30.0f, 250.0f, 100.0f};
  for (int cat = 1; cat <= kNoAnimalCategories; ++cat) {
    for (int id = 1; id <= kMaxAnimals; ++id) {
      FWeanerParams[cat][id] = TWeanerParams{};
      FWeanerParams[cat][id].Wt_start = weanerStart[cat];
      FWeanerParams[cat][id].Wt_end = weanerEnd[cat];
      FDamParams[cat][id] = TDamParams{};
      FDamParams[cat][id].Wt_end = weaningWt[cat];
      FDamReplacementParams[cat][id] = TDamReplacementParams{};
      FDamReplacementParams[cat][id].Wt_end = weaningWt[cat];
      FWeanerOn[cat][id] = false;
    }
    for (int month = 1; month <= 12; ++month) {
      FFeedMan_Growing[cat][month] = TFeedMan_an{};
      FFeedMan_Mature[cat][month] = TFeedMan_an{};
      FFeedMan_Lact[cat][month] = TFeedMan_an{};
      FFeedMan_Preg[cat][month] = TFeedMan_an{};
      FFeedMan_Wt[cat][month] = TFeedMan_Wt_an{};
    }
  }
}

void TEvsim::SetVDOptions(const TVDOptions& value) {
  TEvclass::SetVDOptions(value);
  // Every paddock and stock group gets the options, including unimplemented ones, so a paddock
  // switched on later already has them.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) FPaddocks[pdk]->SetVDOptions(value);
  for (int id = 1; id <= kMaxAnimals; ++id) FAnimals[id]->SetVDOptions(value);
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk)
    if (FImplementPaddock[pdk]) FPaddocks[pdk]->Water().SetResetICs(value.UseUserPdkVars_IC ? 1 : 0);
}

void TEvsim::SetManOption(int value) {
  FManOption = value;
  // Options 0, 1 and 3 are single-paddock. Among them only option 1 simulates animals and only
  // option 3 simulates a crop. Example: option 0 gives single true, animals false, crop false. For
  // options 2 and 4 animals are true and FCrop_sim keeps its value.
  FSingle_pdk_sim = value == 0 || value == 1 || value == 3;
  FAnimalSim = true;
  if (FSingle_pdk_sim) {
    FAnimalSim = value == 1;
    FCrop_sim = value == 3;
  }
}

// Recounts the implemented paddocks and caches the count in FNoPaddocks, which NoPaddocks returns.
// Init calls this so the cache is current for the run.
int TEvsim::GetNoPaddocks() {
  FNoPaddocks = 0;
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) FNoPaddocks += FImplementPaddock[pdk] ? 1 : 0;
  return FNoPaddocks;
}

bool TEvsim::IncludeAnAverages() const {
  const int stockClass = FManOption_stock[AnimalCategory()];
  const bool setStocking = FManOption == 1 && FSP_GrazeParams.SP_GrazeOption == 0;
  // True only when the category's stock class is neither 0 nor 3 and the option is either the
  // rotation (2) or single-paddock grazing with graze option 0. With the default class 0 for
  // category 1 it is false.
  return stockClass != 0 && stockClass != 3 && (FManOption == 2 || setStocking);
}

void TEvsim::SetSP_CutParams(const TSP_CutParams& value) {
  FSP_CutParams = value;
  TSP_CutParams_date& d = FSP_CutParams.SP_CutParams_date;
  // A negative count becomes 0 and a count beyond the fixed date list becomes its size, so loops
  // over CutDate stay in range.
  d.CutDateCount = std::clamp(d.CutDateCount, 0, static_cast<int>(d.CutDate.size()));
}

void TEvsim::SetMP_CutParams_date(const TMP_CutParams_date& value) {
  FMP_CutParams_date = value;
  TMP_CutParams_date& d = FMP_CutParams_date;
  // Dates are paired with paddock numbers, so the count is limited to the shorter list.
  const int listed = static_cast<int>(std::min(d.CutDate.size(), d.PdkNo_cut.size()));
  d.CutDateCount = std::clamp(d.CutDateCount, 0, listed);
  // Every paddock number is clamped, including entries past the count, so any later index is a
  // valid paddock.
  for (int& pdk : d.PdkNo_cut) pdk = std::clamp(pdk, 1, kMaxPaddocks);
}

void TEvsim::SetSP_GrazeParams(const TSP_GrazeParams& value) {
  // Animal 1 is initialised first so its reference intake is a fresh one. As a side effect,
  // calling this setter resets animal 1's state.
  FAnimals[1]->Init();
  FSP_GrazeParams = value;
  TSP_GrazeParams_RG_wt_date& byDate = FSP_GrazeParams.SP_GrazeParams_RG_wt_date;
  const int listed = static_cast<int>(std::min(byDate.GrazeDate.size(), byDate.GrazeDateAnNo.size()));
  byDate.GrazeDateCount = std::clamp(byDate.GrazeDateCount, 0, listed);
  TSP_GrazeParams_RG_wt_days& p = FSP_GrazeParams.SP_GrazeParams_RG_wt_days;
  const float area = FPaddocks[FSingle_pdk]->Params().area;
  const float intake = FAnimals[1]->I_Wref().Imx_pas_ref;
  const float perDay = static_cast<float>(p.days_on_pdk) * intake;
  // Head count = area in ha × 1e4 × (Wpas_graze − Wresidual) ÷ (days × intake), truncated toward
  // zero. Example: area 2, difference 0.15, 10 days, intake 1.5 gives 2×1e4×0.15/15 = 200. Zero or
  // negative days or intake gives 0.
  p.NoAnimals = perDay > 0.0f ? static_cast<int>(area * 1e4f * (p.Wpas_graze - p.Wresidual) / perDay) : 0;
}

void TEvsim::SetMP_phase(int k) {
  k = std::clamp(k, 1, kNoRotationPhases);
  // The change flag compares the clamped phase with the previous one, so re-setting the current
  // phase is not a change.
  Fchange_MP_phase = k != FMP_phase;
  FMP_phase = k;
  FMP_GrazeParams = FMP_GrazeParams_array[k];
}

void TEvsim::SetConc(const TAnimalSupp& value) {
  FConc = DeriveSupp(value);
  for (int id = 1; id <= kMaxAnimals; ++id) FAnimals[id]->SetConc(FConc);
}

void TEvsim::SetMR(const TAnimalSupp& value) {
  FMR = DeriveSupp(value);
  for (int id = 1; id <= kMaxAnimals; ++id) FAnimals[id]->SetMR(FMR);
}

void TEvsim::SetForage(const TAnimalSupp& value) {
  FForage = DeriveSupp(value);
  for (int id = 1; id <= kMaxAnimals; ++id) FAnimals[id]->SetForage(FForage);
}

void TEvsim::SetPdkVars_IC(const TPdkVars_IC& value) {
  FPdkVars_IC = value;
  TPdkVars_IC& ic = FPdkVars_IC;
  // The stored layer count is clamped to 1..kMaxLayers, so the fill below always has a valid
  // source layer.
  ic.NoLayers_stored = std::clamp(ic.NoLayers_stored, 1, kMaxLayers);
  const int last = ic.NoLayers_stored;
  if (last < kMaxLayers) {
    TWaterVars_IC& w = ic.WaterVars_IC;
    TNuVars_IC& nu = ic.NuVars_IC;
    // Layers past the stored count copy the last stored layer. Example: with 3 stored, every
    // deeper layer takes layer 3's water coefficients and contents, organic C and N of each pool,
    // and nitrate and ammonium of each patch class.
    for (int L = last + 1; L <= kMaxLayers; ++L) {
      w.th_sf_coeff[L] = w.th_sf_coeff[last];
      w.th_sf[L] = w.th_sf[last];
      for (int pool = 0; pool < kNoOMPools; ++pool)
        for (int el : {elC, elN}) nu.WOrg[pool][el][L] = nu.WOrg[pool][el][last];
      for (int patch = 0; patch < kNoPatchClasses; ++patch)
        for (int cs : {csNO3, csNH4}) nu.WInorg[patch][cs][L] = nu.WInorg[patch][cs][last];
    }
  }
  // Only implemented paddocks receive the conditions; each also gets the reset flag so it knows
  // whether to use them.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    if (!FImplementPaddock[pdk]) continue;
    TEvPaddock& p = *FPaddocks[pdk];
    p.Water().SetVars_IC(ic.WaterVars_IC);
    p.Nutrient().SetVars_IC(ic.NuVars_IC);
    p.Water().SetResetICs(FVDOptions.UseUserPdkVars_IC ? 1 : 0);
  }
}

void TEvsim::ReSetPdkVars_IC() {
  // Without the user's initial conditions the paddocks keep the state their own Init gave them.
  // Init calls this last so these conditions override that state.
  if (!FVDOptions.UseUserPdkVars_IC) return;
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    if (!FImplementPaddock[pdk]) continue;
    FPaddocks[pdk]->Water().InitSWC();
    FPaddocks[pdk]->Nutrient().Implement_Vars_IC();
  }
}

// The rotation phase in force on the first day of the run: the implemented phase that started
// last on or before that day of the year, or, when none has started yet this year, the one that
// starts last in the year (it carries over the new year). Day numbers are taken in a year
// without 29 February.
int TEvsim::StartingRotationPhase() const {
  const TDecodedDate start = DecodeDate(FToday);
  const int startDay =
      DayNoInYear(EncodeDate(1902, start.month, std::min(start.day, MonthDays(1902, start.month))));
  int best = 0, bestDay = -1, latest = 0, latestDay = -1;
  for (int k = 1; k <= kNoRotationPhases; ++k) {
    if (!FMP_implement_phase[k]) continue;
    const TMP_GrazeParams& p = FMP_GrazeParams_array[k];
    const int month = std::clamp(p.mn_start, 1, 12);
    const int day = DayNoInYear(EncodeDate(1902, month, std::clamp(p.dy_start, 1, MonthDays(1902, month))));
    // The strict > makes the lowest-numbered phase win a tie of start days. Example: all four
    // default phases implemented and a start on 15 March (day 74): only 1 February (day 32) has
    // started, so phase 2 is chosen.
    if (day <= startDay && day > bestDay) best = k, bestDay = day;
    if (day > latestDay) latest = k, latestDay = day;
  }
  if (best) return best;
  // Example: a start on 10 January comes before every phase, so the latest start, 1 September
  // (phase 1), carries over. With no implemented phase the result is 1.
  return latest ? latest : 1;
}

void TEvsim::Init() {
  TEvclass::Init();
  // Every run draws the same random fires.
  SetRandSeed(1);
  // The counters start at 0 because RunOneDay increments them before use, so the first day is
  // SimDay 1 and week 1.
  FSimDay = FSimWeek = FSimMonth = FSimDayOfMonth = FSimYear = 0;
  FSimLastDayOfMonth = false;
  // Starts at the maximum so InitPaddocks can lower it to the fewest soil layers among the
  // implemented paddocks.
  FNoLayers = kMaxLayers;
  // Re-applies the options so every component has them, and the reset flag, before its own Init
  // below.
  SetVDOptions(FVDOptions);
  // The category is read from stock group 1 once and used for the rest of the set-up.
  const int cat = AnimalCategory();
  GetNoPaddocks();
  InitCropPaddock();
  InitStrategies();
  // Re-setting the graze record re-initialises animal 1 and recomputes the head count from the
  // single paddock's area.
  SetSP_GrazeParams(FSP_GrazeParams);
  InitManagementState();
  InitStockForOption(cat);
  // Re-derives the option flags in case the option changed since it was last set.
  SetManOption(FManOption);
  InitPaddocks();
  // The single paddock's herd starts on it (the paddocks' Init clears the flag).
  if (FManOption == 1) FAnimalsOnPdk[FSingle_pdk] = true;
  Freset_MPgraze = false;
  FWeanerImportedYr[cat] = false;
  InitAnimals(cat);
  // The subdivided paddock's animal is set up after InitAnimals, whose Init would otherwise
  // overwrite it.
  if (FManOption == 4) InitCellGrazingAnimal();
  // No urea spread is pending at the start of a run.
  FUreaDays.fill(0);
  FUreaApp.fill(0.0f);
  ReSetPdkVars_IC();
  FFarmBooks.StartRun();
}

// The crop option grows its crop on the single paddock, in the first crop slot only.
void TEvsim::InitCropPaddock() {
  // Every paddock's crop flag is cleared first, so a paddock that held a crop in an earlier run
  // does not keep it.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) FPaddocks[pdk]->SetCropPdk(false);
  if (FManOption != 3) return;
  TEvPaddock& single = *FPaddocks[FSingle_pdk];
  single.SetCropPdk(true);
  // Only the first crop slot is enabled; the two slots after it are switched off.
  single.SetImplement_ps(true, kFirstCropSlot);
  single.SetImplement_ps(false, kFirstCropSlot + 1);
  single.SetImplement_ps(false, kFirstCropSlot + 2);
}

void TEvsim::InitStrategies() {
  // Every paddock gets the bulk nutrient flag, implemented or not.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) FPaddocks[pdk]->Nutrient().SetBulkNuApp(FBulkNuApp);
  if (FVDOptions.IncludeNutrient)
    for (int k = 1; k <= kNoStrategies; ++k)
      if (FFertilizer[k]->Params().Implement) FFertilizer[k]->Init();
  // A run starts with no inhibitor in the soil.
  for (int k = 1; k <= kNoStrategies; ++k) FNitrifInhib[k]->Init();
}

// No crop growing or grazed yet; a rotation starts in the phase in force on the first day.
void TEvsim::InitManagementState() {
  // Clears every paddock's crop flags. Crops are numbered 1..2, so entry 0 of each array is
  // unused.
  for (auto& g : Fcrop_growing) g = {false, false, false};
  for (auto& g : Fcrop_grazing) g = {false, false, false};
  Fcrop_days_since_sowing = {0, 0, 0};
  if (FManOption == 2) {
    SetMP_phase(StartingRotationPhase());
    // The phase taken from Init is not reported as a change on the first day.
    Fchange_MP_phase = false;
  }
}

// Which stock slots the stock class simulates, and the animals' state for the grazing options.
void TEvsim::InitStockForOption(int cat) {
  if (cat != 3) {
    const int stockClass = FManOption_stock[cat];
    // Stock class 0 keeps slot 1 only. Classes 1, 2 and 4 drop slot 1 instead. Class 3, and
    // category 3 as a whole, leave the slot flags unchanged.
    if (stockClass == 0)
      for (int id = 2; id <= kMaxAnimals; ++id) FImplementAnimalSysNo[cat][id] = false;
    if (stockClass == 1 || stockClass == 2 || stockClass == 4) FImplementAnimalSysNo[cat][1] = false;
  }
  if (FManOption == 1) {
    FSP_RG_DaysOnPdk = 0;
    const TSP_GrazeParams& g = FSP_GrazeParams;
    // Animals grow only under graze option 0 without destocking, and only when growth is enabled
    // for the category.
    const bool grows =
        g.SP_GrazeOption == 0 && !g.SP_GrazeParams_SS.IncludeDeStock && FIncludeAnimalGrowth[cat];
    for (int id = 1; id <= kMaxAnimals; ++id) {
      TEvanimal& a = *FAnimals[id];
      a.SetIncludeGrowth(grows);
      a.SetMature(true);
      a.SetPreg(false);
      a.SetLact(false);
    }
  } else if (FManOption == 2) {
    for (int id = 1; id <= kMaxAnimals; ++id) FAnimals[id]->SetIncludeGrowth(FIncludeAnimalGrowth[cat]);
    FMP_CurrentGrazePdk = 1;
    // Scanning downward leaves the lowest-numbered implemented paddock as the first grazed; with
    // none implemented it stays 1.
    for (int pdk = kMaxPaddocks; pdk >= 1; --pdk)
      if (FImplementPaddock[pdk]) FMP_CurrentGrazePdk = pdk;
    FMP_DaysOnPdk = 0;
  } else if (FManOption == 4) {
    InitCellGrazing();
  }
}

// Every implemented paddock: its daily state cleared, its Init, the farm's layer count and the
// saved initial conditions; then the cutting option's opening cut.
void TEvsim::InitPaddocks() {
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    if (!FImplementPaddock[pdk]) continue;
    FAnimalsOnPdk[pdk] = false;
    FDays_DeStock[pdk] = 0;
    FRotationReleaseCut[pdk] = FRotationReleaseGraze[pdk] = false;
    FReleaseDays[pdk] = FCutAllocateDays[pdk] = 0;
    FDaysSinceApp_Fert[pdk] = FDaysSinceApp_Irrig[pdk] = 0;
    FRainDeficit_Irrig[pdk] = 0.0f;
    FAllocateToCut[pdk] = false;
    TEvPaddock& p = *FPaddocks[pdk];
    p.Init();
    // The farm's layer count becomes the minimum over the implemented paddocks.
    FNoLayers = std::min(FNoLayers, p.NoSoilLayers());
    p.Water().SetVars_IC(FPdkVars_IC.WaterVars_IC);
    p.Nutrient().SetVars_IC(FPdkVars_IC.NuVars_IC);
  }
  // The cutting option starts from a cut paddock. The cut follows the paddocks' Init, which
  // would otherwise restore the uncut sward.
  if (FManOption == 0 && FImplementPaddock[FSingle_pdk]) {
    const TSP_CutParams& c = FSP_CutParams;
    // The residual comes from the simple record or the dated record, depending on the cut option.
    const float residual =
        c.SP_CutOption == 0 ? c.SP_CutParams_simple.Residual : c.SP_CutParams_date.Residual;
    FPaddocks[FSingle_pdk]->Cut(residual, c.SP_Return2Litter);
  }
}

// Every stock slot: its starting head count, its reference intake (Init), the farm's
// supplements, and the stock class's set-up when the slot is simulated.
void TEvsim::InitAnimals(int cat) {
  ClearStockCalendar();
  for (int id = 1; id <= kMaxAnimals; ++id) {
    // Head counts of every category are restored from the initial counts, not just those of the
    // simulated category.
    for (int c = 1; c <= kNoAnimalCategories; ++c) FNoAnimals[c][id] = FNoAnimals_init[c][id];
    TEvanimal& a = *FAnimals[id];
    a.Init();
    a.SetForage(FForage);
    a.SetConc(FConc);
    a.SetMR(FMR);
    // Stock class set-up runs only for the simulated slots of the current category.
    if (FImplementAnimalSysNo[cat][id]) InitStockClass(cat, id);
  }
}

void TEvsim::RunOneDay() {
  const TDecodedDate today = DecodeDate(FToday);
  const int cat = AnimalCategory();
  // The books open with the herd's body C and N before today's stock changes.
  FFarmBooks.StartDay(FToday, HerdBodyNu());

  ++FSimDay;
  // The week counter steps on days 1, 8, 15 and so on.
  if ((FSimDay - 1) % 7 == 0) ++FSimWeek;
  FSimLastDayOfMonth = LastDayOfMonth(FToday);
  if (today.day == 1 && today.month == 1) FWeanerImportedYr[cat] = false;
  if (FManOption == 2) {
    // Set on the day a phase starts, for that day's rotation.
    Fchange_MP_phase = false;
    // The first implemented phase whose start is today becomes current. On any other day the
    // current phase stays and the change flag stays false.
    for (int k = 1; k <= kNoRotationPhases; ++k) {
      const TMP_GrazeParams& p = FMP_GrazeParams_array[k];
      if (FMP_implement_phase[k] && IsCalendarDay(p.dy_start, p.mn_start, FToday)) {
        SetMP_phase(k);
        break;
      }
    }
  }
  FSimDayOfMonth = today.day;
  // The month counter steps on the 1st and the year counter on 1 January. A run starting on 15
  // March keeps SimMonth 0 until 1 April, when it becomes 1.
  if (today.day == 1) {
    ++FSimMonth;
    if (today.month == 1) ++FSimYear;
  }

  FClimate->SetToday(FToday);
  // The class indexes Inorg_ppm_test: 1 when bulk testing is used with patches, else 0.
  const int soilTestClass = FBulkNuTest && FVDOptions.IncludePatches ? 1 : 0;

  // Mornings come first because the amendments read the rain deficit and day counters they update.
  ForEachPaddock(&TEvsim::PaddockMorning);

  if (FAnimalSim) StockCalendar();
  BookHerd();

  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk)
    if (FImplementPaddock[pdk]) RunAmendments(pdk, soilTestClass);

  // The management step runs the paddocks' day; the subdivided paddock (4) has no daily step.
  // A single-paddock option has nothing to manage while its paddock is not part of the farm.
  if (!FSingle_pdk_sim || FImplementPaddock[FSingle_pdk]) {
    // Option 4 and any unknown option have no step here.
    switch (FManOption) {
      case 0: RunSinglePaddockCut(); break;
      case 1: RunSinglePaddockGraze(); break;
      case 2: RunMultiplePaddocks(); break;
      case 3: RunSinglePaddockCrop(); break;
      default: break;
    }
  }

  if (FManOption == 1) {
    TEvPaddock& p = *FPaddocks[FSingle_pdk];
    // Stocking density is head per unit area on the single paddock when the herd is on it. It is 0
    // when the herd is off or the area is not positive.
    p.SetSD(FAnimalsOnPdk[FSingle_pdk] && p.Params().area > 0.0f
                ? static_cast<float>(Fan_no_tot) / p.Params().area
                : 0.0f);
  } else if (FManOption == 2) {
    TEvPaddock& p = *FPaddocks[FMP_CurrentGrazePdk];
    // In the rotation the density goes on the current graze paddock.
    p.SetSD(p.Params().area > 0.0f ? static_cast<float>(Fan_no_tot) / p.Params().area : 0.0f);
  }

  // Fire comes after the day's management and before the mass balances.
  RunFire();

  ForEachPaddock(&TEvsim::PaddockBalance);
  CloseFarmBooks();
}

void TEvsim::ForEachPaddock(void (TEvsim::*step)(int pdk)) {
  TPdkArray<int> implemented;
  int n = 0;
  // Implemented paddocks are packed into a compact list so the static schedule splits real work
  // evenly across the threads.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk)
    if (FImplementPaddock[pdk]) implemented[n++] = pdk;
  const int threads = TeamSize(n);
  if (threads <= 1) {
    for (int k = 0; k < n; ++k) (this->*step)(implemented[k]);
    return;
  }
#pragma omp parallel for num_threads(threads) schedule(static)
  for (int k = 0; k < n; ++k) (this->*step)(implemented[k]);
}

// Inside a parallel region of the caller's (a batch) the paddocks run on the caller's thread; with
// one thread they run in a plain loop, as even a parallel region that runs on one thread allocates
// its team every time.
int TEvsim::TeamSize(int n) const {
  if (omp_in_parallel()) return 1;
  // A zero thread setting means the OpenMP maximum. The result is capped at n and never below 1,
  // even for no paddocks. Example: setting 0, 8 available threads, 3 paddocks gives 3.
  return std::max(std::min(FThreads > 0 ? FThreads : omp_get_max_threads(), n), 1);
}

// The paddock's environment for the day and its day counters.
void TEvsim::PaddockMorning(int pdk) {
  TEvPaddock& p = *FPaddocks[pdk];
  p.SetToday(FToday);
  ++FDaysSinceApp_Fert[pdk];
  ++FDaysSinceApp_Irrig[pdk];
  // The deficit accumulates FAO56 minus rain and is floored at 0; an irrigation resets it.
  // Example: deficit 2, FAO56 5, rain 1 gives 6, while 10 mm of rain brings it to 0.
  FRainDeficit_Irrig[pdk] = std::max(FRainDeficit_Irrig[pdk] + FClimate->FAO56() - FClimate->Rain(), 0.0f);
  // Animal inputs are cleared only when animals are simulated.
  if (FAnimalSim) p.ClearAnimalInputs();
}

void TEvsim::PaddockDay(int pdk) { FPaddocks[pdk]->RunOneDay(); }

void TEvsim::PaddockBalance(int pdk) { FPaddocks[pdk]->CalcMassBalance(); }

// Irrigation, fertiliser, release counters and nitrification inhibitor of one paddock.
void TEvsim::RunAmendments(int pdk, int soilTestClass) {
  TEvPaddock& p = *FPaddocks[pdk];

  if (FImplementIrrig[pdk]) {
    bool irrigated = false;
    // Strategies are tried in order 1..4. Each implemented one gets today's date, environment and
    // deficit, but Apply is not called once an earlier strategy has irrigated, so at most one
    // irrigation happens per day.
    for (int k = 1; k <= kNoStrategies; ++k) {
      TIrrigation& s = *FIrrigation[k];
      if (!s.Params().Implement) continue;
      s.SetToday(FToday);
      // The environment is the paddock's PAWfrac, its GLF_water[0] and the days since its last
      // irrigation.
      s.SetEnv({p.Water().Vars().PAWfrac, p.Vars().GLF_water[0], FDaysSinceApp_Irrig[pdk]});
      s.SetRainDeficit(FRainDeficit_Irrig[pdk]);
      if (!irrigated && s.Apply()) {
        irrigated = true;
        p.ApplyIrrig(s.Params().hour_start, s.Params().hour_end, s.App());
        FDaysSinceApp_Irrig[pdk] = 0;
        FRainDeficit_Irrig[pdk] = 0.0f;
      }
    }
  }

  if (FVDOptions.IncludeNutrient && FImplementFert[pdk]) RunFertilizer(pdk, soilTestClass);

  // Release flags set by the previous day's management are read first by the fertiliser test
  // above, then cleared here. The release-day count restarts at 1 on the day after a release.
  if (FRotationReleaseCut[pdk] || FRotationReleaseGraze[pdk]) FReleaseDays[pdk] = 0;
  ++FReleaseDays[pdk];
  if (FAllocateToCut[pdk]) ++FCutAllocateDays[pdk];
  FRotationReleaseCut[pdk] = FRotationReleaseGraze[pdk] = false;

  // The factor is the smallest over the implemented inhibitor strategies, and 1 when none applies.
  float inhib = 1.0f;
  if (FImplementNI[pdk]) {
    for (int k = 1; k <= kNoStrategies; ++k) {
      TNitrifInhib& s = *FNitrifInhib[k];
      if (!s.Params().Implement) continue;
      s.SetToday(FToday);
      inhib = std::min(inhib, s.GetNI_inhib());
    }
  }
  p.SetNI_inhib(inhib);
}

// The first fertiliser strategy that triggers applies; urea alone is spread as ammonium over
// the next three days, and no strategy is tested while a spread runs or on the day after it.
void TEvsim::RunFertilizer(int pdk, int soilTestClass) {
  TEvPaddock& p = *FPaddocks[pdk];
  // Urea trace: on the day of application the count becomes 1 and nothing is applied yet. The next
  // three days apply 0.25, 0.5 and 0.25 of the amount as ammonium. The count then reaches 4, and
  // on that fourth day nothing is applied, the count and amount are reset, and testing resumes the
  // day after.
  if (FUreaDays[pdk] > 0) {
    if (FUreaDays[pdk] <= 3) {
      TCSArrayS app{};
      app[csNH4] = kUreaSpread[FUreaDays[pdk]] * FUreaApp[pdk];
      p.Nutrient().ApplyFert(app);
    }
    if (++FUreaDays[pdk] > 4) {
      FUreaDays[pdk] = 0;
      FUreaApp[pdk] = 0.0f;
    }
    return;
  }

  TFertEnv env;
  env.SoilNuTest[elN] = p.Nutrient().Vars().Inorg_ppm_test[soilTestClass][elN];
  const float opt = p.Vars().fNu_shoot_live_opt[0][elN];
  // The leaf N ratio is capped at 1 and taken as 1 when the optimum is not positive.
  env.LeafNuFrac[elN] = opt > 0.0f ? std::min(p.Vars().fNu_shoot_live[0][elN] / opt, 1.0f) : 1.0f;
  env.RotationReleaseCut = FRotationReleaseCut[pdk];
  env.RotationReleaseGraze = FRotationReleaseGraze[pdk];
  env.ReleaseDays = FReleaseDays[pdk];
  env.DaysSinceApp = FDaysSinceApp_Fert[pdk];

  bool applied = false;
  for (int k = 1; k <= kNoStrategies; ++k) {
    TFertilizer& s = *FFertilizer[k];
    if (!s.Params().Implement) continue;
    s.SetToday(FToday);
    s.SetEnv(env);
    // Every implemented strategy still gets today's date and environment, but only the first one
    // that applies is used.
    if (applied || !s.Apply()) continue;
    applied = true;
    FDaysSinceApp_Fert[pdk] = 0;
    const TCSArrayS& app = s.App();
    // A product containing nitrate, or no ammonium, is applied at once. Only pure ammonium is
    // spread. Example: NH4 50 with NO3 0 is spread; NH4 50 with NO3 10 is applied at once.
    if (app[csNH4] == 0.0f || app[csNO3] != 0.0f) {
      p.Nutrient().ApplyFert(app);
    } else {
      FUreaApp[pdk] = app[csNH4];
      FUreaDays[pdk] = 1;
    }
  }
}

void TEvsim::RunFire() {
  FFireToday = false;
  const TFireParams& f = FFireParams;
  if (!f.ImplementFire) return;
  if (!IsCalendarDay(f.Fire_dy, f.Fire_mn, FToday)) return;
  // A frequency below 1 is taken as 1, meaning a fire every year.
  const int freq = std::max(f.FireFreq, 1);
  // A random fire draws once from the shared sequence, and only on the fire date, with roughly a 1
  // in freq chance. Example: freq 3 fires when the draw is 3. A fixed fire burns when the years
  // since Fire_yr_ref are a multiple of freq; with reference 2000 and freq 3 that is 2003, 2006
  // and so on.
  FFireToday =
      f.FireRandom ? RandomInt(1, freq) == freq : (DecodeDate(FToday).year - f.Fire_yr_ref) % freq == 0;
  if (!FFireToday) return;
  // A fire burns every implemented paddock with the same parameters.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk)
    if (FImplementPaddock[pdk]) FPaddocks[pdk]->Burn(f);
}

}  // namespace veldra
