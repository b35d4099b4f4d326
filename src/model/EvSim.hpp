#pragma once
// The whole farm model: the climate record, 30 paddocks, 17 stock groups, four strategies each
// of fertiliser, irrigation and nitrification inhibitor, and every management setting. Init
// prepares a run; each day the run control sets the date (SetToday) and calls RunOneDay, which
// advances every component in a fixed order.

#include <algorithm>
#include <array>
#include <memory>

#include "climate/Climate.hpp"
#include "model/EvClass.hpp"
#include "model/EvFarmBooks.hpp"
#include "model/EvPaddock.hpp"
#include "model/Evanimal.hpp"
#include "model/Fertilizer.hpp"
#include "model/Irrigation.hpp"
#include "model/ManagementParams.hpp"
#include "model/NitrifInhib.hpp"

namespace veldra {

inline constexpr int kMaxPaddocks = 30;
inline constexpr int kMaxAnimals = 17;
inline constexpr int kNoStrategies = 4;
inline constexpr int kNoAnimalCategories = 3;  // 1 sheep, 2 cattle, 3 dairy
inline constexpr int kNoRotationPhases = 4;
// Square metres in a hectare: paddocks hold pasture per m2, animals are offered it per ha.
inline constexpr float kM2PerHa = 1e4f;

// Whether a number read from settings or files names a paddock, an animal category, a stock
// slot of a category, a rotation phase, a crop of the rotation or a month.
constexpr bool IsPaddockNo(int pdk) { return pdk >= 1 && pdk <= kMaxPaddocks; }
constexpr bool IsCategoryNo(int cat) { return cat >= 1 && cat <= kNoAnimalCategories; }
constexpr bool IsStockSlot(int cat, int id) { return IsCategoryNo(cat) && id >= 1 && id <= kMaxAnimals; }
constexpr bool IsPhaseNo(int phase) { return phase >= 1 && phase <= kNoRotationPhases; }
constexpr bool IsRotationCropNo(int crop) { return crop == 1 || crop == 2; }
constexpr bool IsCategoryMonth(int cat, int month) { return IsCategoryNo(cat) && month >= 1 && month <= 12; }

// Program editions.
inline constexpr int kModelVeldra = 0;
inline constexpr int kModelWend = 1;
inline constexpr int kModelMilvane = 2;

struct TSimDates {
  TDateTime dt_start = 0.0;
  TDateTime dt_end = 0.0;

  bool operator==(const TSimDates&) const = default;
};

struct TGHGfactors {
  float CH4toCO2e = 21.0f;
  float N2OtoCO2e = 310.0f;

  bool operator==(const TGHGfactors&) const = default;
};

// Saved paddock initial conditions: soil water and soil nutrient state.
struct TPdkVars_IC {
  int NoLayers_stored = kMaxLayers;
  TWaterVars_IC WaterVars_IC;
  TNuVars_IC NuVars_IC;

  bool operator==(const TPdkVars_IC&) const = default;
};

// Time since the weaners of a stock slot arrived, or since the young of a dam were born: whole
// months (stepped on the start's day of the month), weeks and days.
struct TStockAge {
  int months = 0;
  int weeks = 0;
  int days = 0;
};

template <class T>
using TPdkArray = std::array<T, kMaxPaddocks + 1>;  // 1..30
template <class T>
using TCatArray = std::array<T, kNoAnimalCategories + 1>;  // 1..3
template <class T>
using TCatIdArray = std::array<std::array<T, kMaxAnimals + 1>, kNoAnimalCategories + 1>;
template <class T>
using TCatMonthArray = std::array<std::array<T, 13>, kNoAnimalCategories + 1>;

class TEvsim final : public TEvclass {
 public:
  // Creates the owned objects for an edition (0 Veldra, 1 Wend, 2 Milvane), sets every default
  // and initialises.
  explicit TEvsim(int Model);

  // Copies the set-up of another simulation: every setting, the paddocks, the stock groups and
  // the strategies. The copy keeps its own climate record (its owner loads it), and nothing in
  // it refers to the source.
  void Assign(const TEvclass* source) override;
  void SetDefs() override;
  void SetVDOptions(const TVDOptions& value) override;
  void Init() override;
  void RunOneDay();

  void SetManOption(int value);
  int GetNoPaddocks();
  // Threads a day's paddocks are spread over: 0 all the processor's cores (or what
  // OMP_NUM_THREADS allows), 1 none beside the caller's (as a batch that runs one simulation on
  // each core needs). Results are the same, bit for bit, whatever the number. Inside a parallel
  // region of the caller's the day runs on the caller's thread alone.
  int Threads() const { return FThreads; }
  void SetThreads(int value) { FThreads = std::max(value, 0); }
  // The threads that work on n paddocks at once: 1 (no team) when there is one paddock, one
  // thread set, or the caller already runs in a parallel region.
  int TeamSize(int n) const;
  bool IncludeAnAverages() const;
  void SetPdkVars_IC(const TPdkVars_IC& value);
  void ReSetPdkVars_IC();

  // Owned components.
  TClimate& Climate() { return *FClimate; }
  const TClimate& Climate() const { return *FClimate; }
  TEvPaddock& Paddock(int pdk) { return *FPaddocks[pdk]; }
  const TEvPaddock& Paddock(int pdk) const { return *FPaddocks[pdk]; }
  TEvanimal& Animal(int id) { return *FAnimals[id]; }
  const TEvanimal& Animal(int id) const { return *FAnimals[id]; }
  TFertilizer& Fertilizer(int k) { return *FFertilizer[k]; }
  const TFertilizer& Fertilizer(int k) const { return *FFertilizer[k]; }
  TIrrigation& Irrigation(int k) { return *FIrrigation[k]; }
  const TIrrigation& Irrigation(int k) const { return *FIrrigation[k]; }
  TNitrifInhib& NitrifInhib(int k) { return *FNitrifInhib[k]; }
  const TNitrifInhib& NitrifInhib(int k) const { return *FNitrifInhib[k]; }

  // Main settings. An indexed setter ignores a number that names no slot (such numbers come
  // from settings and files); paddock numbers and list counts are brought into range where they
  // are set, so every later index stays within its array.
  int Model() const { return FModel; }
  const TSimDates& Dates() const { return FDates; }
  void SetDates(const TSimDates& value) { FDates = value; }
  int ManOption() const { return FManOption; }
  int ManOption_stock(int cat) const { return FManOption_stock[cat]; }
  void SetManOption_stock(int cat, int value) {
    if (IsCategoryNo(cat)) FManOption_stock[cat] = value;
  }
  bool ImplementPaddock(int pdk) const { return FImplementPaddock[pdk]; }
  void SetImplementPaddock(int pdk, bool value) {
    if (IsPaddockNo(pdk)) FImplementPaddock[pdk] = value;
  }
  int NoPaddocks() const { return FNoPaddocks; }
  int Single_pdk() const { return FSingle_pdk; }
  // A paddock number outside 1..30 is taken as the nearest paddock.
  void SetSingle_pdk(int value) { FSingle_pdk = std::clamp(value, 1, kMaxPaddocks); }
  int NoLayers() const { return FNoLayers; }
  bool Single_pdk_sim() const { return FSingle_pdk_sim; }
  bool Crop_sim() const { return FCrop_sim; }
  bool AnimalSim() const { return FAnimalSim; }
  int NoAnimals_init(int cat, int id) const { return FNoAnimals_init[cat][id]; }
  // A head count below 0 (from a damaged file, say) is no animals.
  void SetNoAnimals_init(int cat, int id, int value) {
    if (IsStockSlot(cat, id)) FNoAnimals_init[cat][id] = std::max(value, 0);
  }
  int NoAnimals(int cat, int id) const { return FNoAnimals[cat][id]; }
  void SetNoAnimals(int cat, int id, int value) {
    if (IsStockSlot(cat, id)) FNoAnimals[cat][id] = value;
  }
  bool ImplementAnimalSysNo(int cat, int id) const { return FImplementAnimalSysNo[cat][id]; }
  void SetImplementAnimalSysNo(int cat, int id, bool value) {
    if (IsStockSlot(cat, id)) FImplementAnimalSysNo[cat][id] = value;
  }
  bool IncludeAnimalGrowth(int cat) const { return FIncludeAnimalGrowth[cat]; }
  void SetIncludeAnimalGrowth(int cat, bool value) {
    if (IsCategoryNo(cat)) FIncludeAnimalGrowth[cat] = value;
  }
  bool ImplementFert(int pdk) const { return FImplementFert[pdk]; }
  void SetImplementFert(int pdk, bool value) {
    if (IsPaddockNo(pdk)) FImplementFert[pdk] = value;
  }
  bool ImplementIrrig(int pdk) const { return FImplementIrrig[pdk]; }
  void SetImplementIrrig(int pdk, bool value) {
    if (IsPaddockNo(pdk)) FImplementIrrig[pdk] = value;
  }
  bool ImplementNI(int pdk) const { return FImplementNI[pdk]; }
  void SetImplementNI(int pdk, bool value) {
    if (IsPaddockNo(pdk)) FImplementNI[pdk] = value;
  }
  bool BulkNuTest() const { return FBulkNuTest; }
  void SetBulkNuTest(bool value) { FBulkNuTest = value; }
  bool BulkNuApp() const { return FBulkNuApp; }
  void SetBulkNuApp(bool value) { FBulkNuApp = value; }
  float NuRemoved() const { return FNuRemoved; }
  void SetNuRemoved(float value) { FNuRemoved = value; }
  const TGHGfactors& GHGfactors() const { return FGHGfactors; }
  void SetGHGfactors(const TGHGfactors& value) { FGHGfactors = value; }
  const TPdkVars_IC& PdkVars_IC() const { return FPdkVars_IC; }

  // Management settings.
  const TSP_CutParams& SP_CutParams() const { return FSP_CutParams; }
  void SetSP_CutParams(const TSP_CutParams& value);
  const TSP_CropParams& SP_CropParams() const { return FSP_CropParams; }
  void SetSP_CropParams(const TSP_CropParams& value) { FSP_CropParams = value; }
  const TSP_GrazeParams& SP_GrazeParams() const { return FSP_GrazeParams; }
  // Stores the record and derives the head count of grazing by feed on offer and days on paddock.
  void SetSP_GrazeParams(const TSP_GrazeParams& value);
  const TMP_GrazeParams& MP_GrazeParams() const { return FMP_GrazeParams; }
  const TMP_GrazeParams& MP_GrazeParams_array(int phase) const { return FMP_GrazeParams_array[phase]; }
  void SetMP_GrazeParams_array(int phase, const TMP_GrazeParams& value) {
    if (IsPhaseNo(phase)) FMP_GrazeParams_array[phase] = value;
  }
  bool MP_implement_phase(int phase) const { return FMP_implement_phase[phase]; }
  void SetMP_implement_phase(int phase, bool value) {
    if (IsPhaseNo(phase)) FMP_implement_phase[phase] = value;
  }
  int MP_phase() const { return FMP_phase; }
  // Makes phase k current (a number outside 1..4 is taken as the nearest phase); notes whether
  // that is a change.
  void SetMP_phase(int k);
  bool change_MP_phase() const { return Fchange_MP_phase; }
  int MP_HoldingPdk() const { return FMP_HoldingPdk; }
  void SetMP_HoldingPdk(int value) { FMP_HoldingPdk = std::clamp(value, 1, kMaxPaddocks); }
  const TMP_CutParams& MP_CutParams() const { return FMP_CutParams; }
  void SetMP_CutParams(const TMP_CutParams& value) { FMP_CutParams = value; }
  const TMP_CutParams_date& MP_CutParams_date() const { return FMP_CutParams_date; }
  void SetMP_CutParams_date(const TMP_CutParams_date& value);
  const TSHPparams& SHPparams() const { return FSHPparams; }
  // Stores the record and derives the cells of the subdivided paddock from animal 1's intake
  // and urine patches.
  void SetSHPparams(const TSHPparams& value);
  const TCropGrazeParams& CropGrazeParams(int crop) const { return FCropGrazeParams[crop]; }
  void SetCropGrazeParams(int crop, const TCropGrazeParams& value) {
    if (IsRotationCropNo(crop)) FCropGrazeParams[crop] = value;
  }
  int CropGrazePdk() const { return FCropGrazePdk; }
  void SetCropGrazePdk(int value) { FCropGrazePdk = std::clamp(value, 1, kMaxPaddocks); }
  const TFireParams& FireParams() const { return FFireParams; }
  void SetFireParams(const TFireParams& value) { FFireParams = value; }
  // Supplement compositions; the soluble fraction and fibre digestibility are derived and every
  // stock group gets the record.
  const TAnimalSupp& Conc() const { return FConc; }
  void SetConc(const TAnimalSupp& value);
  const TAnimalSupp& MR() const { return FMR; }
  void SetMR(const TAnimalSupp& value);
  const TAnimalSupp& Forage() const { return FForage; }
  void SetForage(const TAnimalSupp& value);
  const TFeedMan_an& FeedMan_Growing(int cat, int month) const { return FFeedMan_Growing[cat][month]; }
  void SetFeedMan_Growing(int cat, int month, const TFeedMan_an& v) {
    if (IsCategoryMonth(cat, month)) FFeedMan_Growing[cat][month] = v;
  }
  const TFeedMan_an& FeedMan_Mature(int cat, int month) const { return FFeedMan_Mature[cat][month]; }
  void SetFeedMan_Mature(int cat, int month, const TFeedMan_an& v) {
    if (IsCategoryMonth(cat, month)) FFeedMan_Mature[cat][month] = v;
  }
  const TFeedMan_an& FeedMan_Lact(int cat, int month) const { return FFeedMan_Lact[cat][month]; }
  void SetFeedMan_Lact(int cat, int month, const TFeedMan_an& v) {
    if (IsCategoryMonth(cat, month)) FFeedMan_Lact[cat][month] = v;
  }
  const TFeedMan_an& FeedMan_Preg(int cat, int month) const { return FFeedMan_Preg[cat][month]; }
  void SetFeedMan_Preg(int cat, int month, const TFeedMan_an& v) {
    if (IsCategoryMonth(cat, month)) FFeedMan_Preg[cat][month] = v;
  }
  const TFeedMan_Wt_an& FeedMan_Wt(int cat, int month) const { return FFeedMan_Wt[cat][month]; }
  void SetFeedMan_Wt(int cat, int month, const TFeedMan_Wt_an& v) {
    if (IsCategoryMonth(cat, month)) FFeedMan_Wt[cat][month] = v;
  }
  // Breeding records. Numbers that would make or lose animals are brought into range where they
  // are set: no negative young per dam, death rates within 0..1, no negative replacements, and a
  // replacement age that names one of the four young groups (0..3).
  const TDamParams& DamParams(int cat, int id) const { return FDamParams[cat][id]; }
  void SetDamParams(int cat, int id, const TDamParams& v);
  const TDamReplacementParams& DamReplacementParams(int cat, int id) const {
    return FDamReplacementParams[cat][id];
  }
  void SetDamReplacementParams(int cat, int id, const TDamReplacementParams& v);
  const TWeanerParams& WeanerParams(int cat, int id) const { return FWeanerParams[cat][id]; }
  void SetWeanerParams(int cat, int id, const TWeanerParams& v) {
    if (IsStockSlot(cat, id)) FWeanerParams[cat][id] = v;
  }
  bool WeanerOn(int cat, int id) const { return FWeanerOn[cat][id]; }
  void SetWeanerOn(int cat, int id, bool value) {
    if (IsStockSlot(cat, id)) FWeanerOn[cat][id] = value;
  }
  bool AllowMultWeanerPerYr(int cat) const { return FAllowMultWeanerPerYr[cat]; }
  void SetAllowMultWeanerPerYr(int cat, bool value) {
    if (IsCategoryNo(cat)) FAllowMultWeanerPerYr[cat] = value;
  }
  bool WeanerImportedYr(int cat) const { return FWeanerImportedYr[cat]; }
  void SetWeanerImportedYr(int cat, bool value) {
    if (IsCategoryNo(cat)) FWeanerImportedYr[cat] = value;
  }

  // Stock calendar state. KidOn: the dam in slot id has young at foot (the young are slot
  // id + 1; for a replacement herd, slot 14 holds the young of the year). mate_doy: the day of
  // the year on which the breeding animals of slot id become pregnant.
  bool KidOn(int cat, int id) const { return FKidOn[cat][id]; }
  int mate_doy(int id) const { return Fmate_doy[id]; }
  int weaner_months(int id) const { return Fweaner_age[id].months; }
  int weaner_weeks(int id) const { return Fweaner_age[id].weeks; }
  int weaner_days(int id) const { return Fweaner_age[id].days; }
  int kid_months(int id) const { return Fkid_age[id].months; }
  int kid_weeks(int id) const { return Fkid_age[id].weeks; }
  int kid_days(int id) const { return Fkid_age[id].days; }
  // C and N (kg) in the bodies of the animals the stock calendar brought onto the farm today
  // (imports and births) and took off it (removals, weaning, replacement groups leaving,
  // deaths). With the herd's daily growth they account for every change of HerdBodyNu.
  const TElArrayS& StockArrivals() const { return FStockArrivals; }
  const TElArrayS& StockDepartures() const { return FStockDepartures; }
  // C and N (kg) in the bodies of the animals in the simulated stock slots.
  TElArrayS HerdBodyNu() const;

  // Day counters.
  int SimDay() const { return FSimDay; }
  int SimWeek() const { return FSimWeek; }
  int SimMonth() const { return FSimMonth; }
  int SimDayOfMonth() const { return FSimDayOfMonth; }
  int SimYear() const { return FSimYear; }
  bool SimLastDayOfMonth() const { return FSimLastDayOfMonth; }

  // Daily state kept per paddock.
  bool AnimalsOnPdk(int pdk) const { return FAnimalsOnPdk[pdk]; }
  int DaysSinceApp_Fert(int pdk) const { return FDaysSinceApp_Fert[pdk]; }
  int DaysSinceApp_Irrig(int pdk) const { return FDaysSinceApp_Irrig[pdk]; }
  float RainDeficit_Irrig(int pdk) const { return FRainDeficit_Irrig[pdk]; }
  int ReleaseDays(int pdk) const { return FReleaseDays[pdk]; }
  int MP_CurrentGrazePdk() const { return FMP_CurrentGrazePdk; }
  int MP_DaysOnPdk() const { return FMP_DaysOnPdk; }
  int SP_RG_DaysOnPdk() const { return FSP_RG_DaysOnPdk; }
  int Days_DeStock(int pdk) const { return FDays_DeStock[pdk]; }
  bool AllocateToCut(int pdk) const { return FAllocateToCut[pdk]; }
  int CutAllocateDays(int pdk) const { return FCutAllocateDays[pdk]; }
  // The implemented paddocks by pasture mass, heaviest first (those allocated to cut last),
  // positions 1..NoPaddocks.
  int pdk_order(int k) const { return Fpdk_order[k]; }
  // The rotation's crops (1, 2) on the crop paddock: growing, grazed, days since sowing.
  bool crop_growing(int crop) const { return Fcrop_growing[FCropGrazePdk][crop]; }
  bool crop_grazing(int crop) const { return Fcrop_grazing[FCropGrazePdk][crop]; }
  int crop_days_since_sowing(int crop) const { return Fcrop_days_since_sowing[crop]; }
  // The paddock that takes the rotation's animals off pasture: the holding paddock when it is
  // part of the farm, else the first paddock that is.
  int HoldingPaddock() const;
  int an_no_tot() const { return Fan_no_tot; }
  // The farm's carbon and nitrogen books on the side of its stock (today's and this year's).
  const TFarmBooks& FarmBooks() const { return FFarmBooks; }
  // The multiple-paddock rotation is released today (the farm holds no animals, or a crop
  // grazing ended).
  bool reset_MPgraze() const { return Freset_MPgraze; }
  // Whether a fire burnt the farm today.
  bool FireToday() const { return FFireToday; }
  // The simulated animal category: the core type of stock group 1.
  int AnimalCategory() const { return FAnimals[1]->CoreAnimalType(); }

 private:
  void CreatePaddock(int pdk);
  void SetManagementDefs();
  void SetStockCalendarDefs();
  // Init, step by step.
  void InitCropPaddock();
  void InitStrategies();
  void InitManagementState();
  void InitStockForOption(int cat);
  void InitPaddocks();
  void InitAnimals(int cat);
  int StartingRotationPhase() const;
  void RunAmendments(int pdk, int soilTestClass);
  void RunFertilizer(int pdk, int soilTestClass);
  void RunFire();
  // Calls step(pdk) for every implemented paddock, the paddocks spread over the threads; a step
  // touches its own paddock's state alone, so the order in which they run does not matter.
  void ForEachPaddock(void (TEvsim::*step)(int pdk));
  void PaddockMorning(int pdk);
  void PaddockDay(int pdk);
  void PaddockBalance(int pdk);

  // Management step and stock calendar.
  void RunSinglePaddockCut();
  void RunSinglePaddockCrop();

  // Stock groups on paddocks (EvSimStockGroups.cpp).
  // Whether the day's management runs slot id: a simulated slot, only slot 1 when the
  // single-paddock grazing rules manage one mob of their own.
  bool GroupOnFarm(int cat, int id) const;
  bool SingleMob() const;
  // Books the day's herd once its head counts are set.
  void BookHerd();
  void SetAnimalPastureInputs(TEvanimal& animal, const TEvPaddock& paddock) const;
  // Share: the part of the animal's per-hectare figures (which stand for its SD head per ha)
  // that this group puts on the paddock.
  void GrazePaddock(int pdk, const TEvanimal& animal, float share);
  void ReturnExcreta(int pdk, const TEvanimal& animal, int head, float share);
  // A group's day once its pasture and stocking are set: milk for the young, intake and
  // growth, the dam's milk cap, and the books.
  void RunGroupDay(int cat, int id);
  void CloseFarmBooks();

  // Single-paddock grazing (EvSimSinglePaddockGraze.cpp); each rule returns whether the
  // animals are on the paddock today.
  void RunSinglePaddockGraze();
  bool SetStockingRule(int total, float area);
  bool VariableStockingRule(float area);
  bool GrazeByWeightRule();
  bool GrazeAtIntervalsRule();
  bool GrazeByFeedAndDaysRule();
  bool GrazeByDateRule();
  // Today ends an interval of n days (counted from the run's first day) or of n months
  // (on the last day of every n-th month of the run).
  bool IntervalDay(int n, bool days) const;

  // Multiple-paddock rotation (EvSimRotation.cpp).
  void RunMultiplePaddocks();
  void RankPaddocks();
  void MoveFixedTime();
  void MoveByPastureMass();
  void MoveByLeafStage();
  // Moves on from the grazed paddock by pasture mass; eligible: the heaviest paddock may be
  // grazed; chase: follow the feed to it when nothing else may be.
  void MoveOnByMass(bool eligible, bool chase);
  void MoveHerdTo(int pdk);
  bool CarriesCrop(int pdk) const;
  bool OnPasture(int cat, int id) const;

  // The crop paddock of the rotation (EvSimRotationCrop.cpp); returns whether a crop is grazed.
  bool RunRotationCrops();
  void SowRotationCrop(int crop, bool cutPasture);
  void CompleteRotationCrop(int crop);
  void EndRotationCropGrazing(int crop);

  // Conservation cuts of the rotation (EvSimConservationCuts.cpp).
  void RunConservationCuts(bool animalsOnGrazed);
  void RunDatedCuts();
  void CutForConservation(int pdk, float residual, bool return2litter);

  // The subdivided paddock (EvSimCellGrazing.cpp): its cells before the paddocks' Init, its
  // animal after the animals' Init.
  void InitCellGrazing();
  void InitCellGrazingAnimal();
  void InitStockClass(int cat, int id);
  void ClearStockCalendar();
  void StockCalendar();
  // The stock calendar, step by step.
  void RunStockShortcut(int cat);
  void RunWeaners(int cat, int id);
  void RunDamsWithYoung(int cat, int id);
  void RunDairyHerd(int cat, int id);
  void RunReplacementHerd(int cat, int id);
  void AgeReplacementGroups(int cat, int dam, float deathRate);
  // A simulated young slot beside a breeding slot: the slot after it for dams with young, slot
  // 14 for a replacement herd; 0 when there is none.
  int YoungSlot(int cat, int dam) const;
  // Head counts the calendar changes, with the bodies that join or leave the farm booked.
  void RemoveStock(int cat, int id, int n);
  void AddStock(int cat, int id, int n);
  void BearYoung(int cat, int dam, int young, int n);

  int FModel;
  std::unique_ptr<TClimate> FClimate;
  TPdkArray<std::unique_ptr<TEvPaddock>> FPaddocks;
  std::array<std::unique_ptr<TEvanimal>, kMaxAnimals + 1> FAnimals;
  std::array<std::unique_ptr<TFertilizer>, kNoStrategies + 1> FFertilizer;
  std::array<std::unique_ptr<TIrrigation>, kNoStrategies + 1> FIrrigation;
  std::array<std::unique_ptr<TNitrifInhib>, kNoStrategies + 1> FNitrifInhib;

  TSimDates FDates;
  int FManOption = 1;
  TCatArray<int> FManOption_stock{};
  TPdkArray<bool> FImplementPaddock{};
  int FNoPaddocks = 0;
  int FThreads = 0;
  int FSingle_pdk = 1;
  int FNoLayers = kMaxLayers;
  bool FSingle_pdk_sim = true;
  bool FCrop_sim = false;
  bool FAnimalSim = true;
  TCatIdArray<int> FNoAnimals_init{};
  TCatIdArray<int> FNoAnimals{};
  TCatIdArray<bool> FImplementAnimalSysNo{};
  TCatArray<bool> FIncludeAnimalGrowth{};
  TPdkArray<bool> FImplementFert{};
  TPdkArray<bool> FImplementIrrig{};
  TPdkArray<bool> FImplementNI{};
  bool FBulkNuTest = true;
  bool FBulkNuApp = false;
  float FNuRemoved = 0.0f;
  TGHGfactors FGHGfactors;
  TPdkVars_IC FPdkVars_IC;

  TSP_CutParams FSP_CutParams;
  TSP_CropParams FSP_CropParams;
  TSP_GrazeParams FSP_GrazeParams;
  TMP_GrazeParams FMP_GrazeParams;
  std::array<TMP_GrazeParams, kNoRotationPhases + 1> FMP_GrazeParams_array{};
  std::array<bool, kNoRotationPhases + 1> FMP_implement_phase{};
  int FMP_phase = 1;
  int FMP_HoldingPdk = 1;
  TMP_CutParams FMP_CutParams;
  TMP_CutParams_date FMP_CutParams_date;
  TSHPparams FSHPparams;
  std::array<TCropGrazeParams, 3> FCropGrazeParams{};  // crops 1..2
  int FCropGrazePdk = 2;
  TFireParams FFireParams;
  TAnimalSupp FConc, FMR, FForage;
  TCatMonthArray<TFeedMan_an> FFeedMan_Growing{}, FFeedMan_Mature{}, FFeedMan_Lact{}, FFeedMan_Preg{};
  TCatMonthArray<TFeedMan_Wt_an> FFeedMan_Wt{};
  TCatIdArray<TDamParams> FDamParams{};
  TCatIdArray<TDamReplacementParams> FDamReplacementParams{};
  TCatIdArray<TWeanerParams> FWeanerParams{};
  TCatIdArray<bool> FWeanerOn{};
  TCatArray<bool> FAllowMultWeanerPerYr{};
  TCatArray<bool> FWeanerImportedYr{};

  // Stock calendar state.
  TCatIdArray<bool> FKidOn{};
  std::array<int, kMaxAnimals + 1> Fmate_doy{};
  std::array<TStockAge, kMaxAnimals + 1> Fweaner_age{};
  std::array<TStockAge, kMaxAnimals + 1> Fkid_age{};
  TElArrayS FStockArrivals{};
  TElArrayS FStockDepartures{};

  // Day counters.
  int FSimDay = 0, FSimWeek = 0, FSimMonth = 0, FSimDayOfMonth = 0, FSimYear = 0;
  bool FSimLastDayOfMonth = false;

  // Daily state per paddock.
  TPdkArray<bool> FAnimalsOnPdk{};
  TPdkArray<int> FDays_DeStock{};
  TPdkArray<bool> FRotationReleaseCut{};
  TPdkArray<bool> FRotationReleaseGraze{};
  TPdkArray<int> FReleaseDays{};
  TPdkArray<int> FCutAllocateDays{};
  TPdkArray<bool> FAllocateToCut{};
  TPdkArray<int> FDaysSinceApp_Fert{};
  TPdkArray<int> FDaysSinceApp_Irrig{};
  TPdkArray<float> FRainDeficit_Irrig{};
  TPdkArray<int> FUreaDays{};
  TPdkArray<float> FUreaApp{};
  TPdkArray<int> Fpdk_order{};
  TPdkArray<std::array<bool, 3>> Fcrop_growing{};
  TPdkArray<std::array<bool, 3>> Fcrop_grazing{};
  std::array<int, 3> Fcrop_days_since_sowing{};
  int FMP_CurrentGrazePdk = 1;
  int FMP_DaysOnPdk = 0;
  int FSP_RG_DaysOnPdk = 0;
  bool Freset_MPgraze = false;
  bool Fchange_MP_phase = false;
  int FSHP_GrazeDays = 0;
  int FSHP_OnPdk = 0;
  int FSHP_pdk_return = 0;
  int Fan_no_tot = 0;
  bool FFireToday = false;
  TFarmBooks FFarmBooks;
};

}  // namespace veldra
