#pragma once
// One field of the farm: up to five pasture species and three crops over one layered soil, an
// optional tree overstorey, the soil water and the soil organic matter and nutrients. Each day
// it builds the environment of its components, shares the light among the species, runs the
// plants, the soil water and the nutrients in a fixed order passing water, nutrients, litter
// and roots between them, and recomputes its summary variables. Cutting, harvest, grazing
// and fire act on it from outside. The light sharing is in EvPaddockLight.cpp, the removal
// events in EvPaddockEvents.cpp.

#include <array>
#include <memory>
#include <string>

#include "climate/Climate.hpp"
#include "model/EvClass.hpp"
#include "model/EvNutrient.hpp"
#include "model/EvPlant.hpp"
#include "model/Evwater.hpp"
#include "model/ManagementParams.hpp"

namespace veldra {

inline constexpr int kMaxPlantSlots = 8;  // 1..5 pasture, 6..8 crop
inline constexpr int kMaxPastureSlots = 5;
inline constexpr int kFirstCropSlot = 6;

// Per species: index 0 the paddock total, 1..8 the species slots.
using TSpArrayS = std::array<float, kMaxPlantSlots + 1>;
using TSpElArrayS = std::array<TElArrayS, kMaxPlantSlots + 1>;        // [ps][el]
using TSpLayerArrayS = std::array<TLayerArrayS, kMaxPlantSlots + 1>;  // [ps][layer]
// One grazing record per species slot.
using TPadGraze = std::array<TPlantGraze, kMaxPlantSlots + 1>;

struct TPaddockParams {
  float area = 1.0f;    // ha
  float k_dead = 0.5f;  // light extinction of dead material
  float inclination = 0.01f;
  float LatFlowLength = 100.0f;
  float TreeCover = 0.0f;  // fraction
  bool ImplementTree = false;

  bool operator==(const TPaddockParams&) const = default;
};

struct TPaddockVars {
  TSpElArrayS Wtot{}, Wlive{}, Wdead{}, Wleaf{}, Wsheath{}, Wgrain{}, Wroot{};
  TSpArrayS LeafStage{};
  TSpArrayS dWnet{};        // shoot growth less shoot litter, kg C/m2/day
  TSpArrayS dWgross{};      // shoot growth, kg C/m2/day
  TSpArrayS Wplant2soil{};  // shoot litter, kg C/m2/day
  TSpArrayS Wroot2soil{};   // dead roots, kg C/m2/day
  TSpArrayS gam_dead{};
  TSpArrayS Pn_day{};
  TSpLayerArrayS WrootL{};
  float Transp = 0.0f;
  TLayerArrayS TranspL{};
  TSpArrayS fWtot{}, fWlive{}, fWdead{}, fWleaf{}, fWsheath{}, fWgrain{};
  TSpArrayS GLF_water{};
  TSpElArrayS GLF_nu{}, fNu_shoot{}, fNu_shoot_live{}, fNu_shoot_live_opt{}, fNu_shoot_dead{}, fNu_root{};
  float Nfix = 0.0f;
  TSpArrayS Dig_live{}, Dig_dead{}, Dig_tot{};
  TSpArrayS fF_leaf_live{}, fF_leaf_dead{}, fF_sheath_live{}, fF_sheath_dead{};
  TSpArrayS fP_leaf_live{}, fP_leaf_dead{}, fP_sheath_live{}, fP_sheath_dead{};
  TSpArrayS fS_leaf_live{}, fS_leaf_dead{}, fS_sheath_live{}, fS_sheath_dead{};
  TSpArrayS LAI_live{}, LAI_dead{}, LAI_tot{};
  TSpArrayS LI_live{}, LI_live_frac{}, hsp{};
  float LAI_sheath = 0.0f;
  float LI_dead = 0.0f, LI_sheath = 0.0f, LI_tot = 0.0f, LI_tot_frac = 0.0f;
  float RootDepth = 0.0f, RootDepth_zh = 0.0f;
  float WaterRootZone = 0.0f, WaterProfile = 0.0f, WaterTopLayer = 0.0f;
};

struct TPaddockBalVars {
  TElArrayS TotInputs{}, TotOutputs{};
  TElArrayS TotInputs_plant{}, TotOutputs_plant{};
  TElArrayS TotInputs_soil{}, TotOutputs_soil{};
  TElArrayS Balance{};
  TElArrayS W_start{}, W_end{};
  float Cnet = 0.0f;
  float Cresp_An_pdk_C = 0.0f, Cresp_An_pdk_CO2 = 0.0f, Cresp_An_pdk_CH4 = 0.0f;
  float dWOrgC_Tot = 0.0f;
  std::array<float, kNoOMPools> dWOrgC_pool_Tot{};
  float Fire_COx = 0.0f, Fire_CH4 = 0.0f, Fire_N2O = 0.0f;
};

class TEvPaddock final : public TEvclass {
 public:
  TEvPaddock();

  void Assign(const TEvclass* source) override;
  // The "Copy paddock" choices: the area, the plants, the soil hydraulic properties, the
  // soil organic matter and nutrients.
  void Assign_area(const TEvPaddock* source);
  void Assign_plants(const TEvPaddock* source);
  void Assign_water(const TEvPaddock* source);
  void Assign_nutrient(const TEvPaddock* source);
  void SetDefs() override;
  void SetVDOptions(const TVDOptions& value) override;
  void SetToday(TDateTime value) override;
  void Init() override;
  void RunOneDay();
  void CalcMassBalance();
  void CalcPaddockVars();

  // Light sharing among the species over canopy layers of 0.1 leaf area index.
  void CalcLIstuff();
  void ReSetLeafStage();

  // Irrigates Amount mm between the two hours; the nutrients see the day's irrigation, which
  // damps the ammonia lost from urine, fertiliser and the soil as rain does.
  void ApplyIrrig(int hour_start, int hour_end, float Amount);
  void Cut(float residual, bool return2litter);
  void Harvest(float residual);
  // Sows the crop in slot ps (6..8): the slot is in use and the paddock becomes a crop paddock.
  void SowCrop(int ps);
  // Ends the crop in slot ps: what it still holds (stubble and roots) goes to the soil, the
  // slot is no longer in use, and with no crop left the paddock grows its pasture again.
  void EndCrop(int ps);
  void Graze(const TPadGraze& PadGraze);
  void Burn(const TFireParams& FireParams);
  void SetAnimalInputs(const TNuAnimalInputs& NuAnimalInputs);
  void Set_fn_trample(float value);
  // Clears the animal intakes and excreta booked on the paddock for the day.
  void ClearAnimalInputs();

  // The driver's climate record, handed on to the species and the tree. Assign keeps the
  // paddock's own: a copied paddock reads the record of the farm it belongs to.
  const TClimate* Climate() const { return FClimate; }
  void SetClimate(const TClimate* value);
  const TPaddockParams& Params() const { return FParams; }
  void SetParams(const TPaddockParams& value) { FParams = value; }
  const TPaddockVars& Vars() const { return FVars; }
  const TPaddockBalVars& BalVars() const { return FBalVars; }
  const TElArrayS& CutYield() const { return FCutYield; }
  const TPlantCropYieldVars& CropYield() const { return FCropYield; }

  bool GetImplement_ps(int ps) const { return ps >= 1 && ps <= kMaxPlantSlots && FImplement_ps[ps]; }
  void SetImplement_ps(bool value, int ps);
  bool GetSpeciesUsed_ps(int ps) const { return ps >= 1 && ps <= kMaxPlantSlots && FSpeciesUsed_ps[ps]; }
  // The display name of the species in a slot.
  const std::string& GetSpNames(int ps) const;
  // On a crop paddock the implemented crop slots take part, otherwise the pasture slots.
  bool ActivePlant(int ps) const {
    if (ps < 1 || ps > kMaxPlantSlots || !FImplement_ps[ps]) return false;
    return FCropPdk ? ps >= kFirstCropSlot : ps <= kMaxPastureSlots;
  }
  int NoPlantSpecies() const { return FNoPlantSpecies; }
  bool CropPdk() const { return FCropPdk; }
  void SetCropPdk(bool value) { FCropPdk = value; }
  int CurrentCropPlantID() const { return FCurrentCropPlantID; }
  float NI_inhib() const { return FNI_inhib; }
  void SetNI_inhib(float value) { FNI_inhib = value; }
  float SD() const { return FSD; }
  void SetSD(float value) { FSD = value; }
  float AnIntake_pas() const { return FAnIntake_pas; }
  float AnIntake_frg() const { return FAnIntake_frg; }
  float AnIntake_conc() const { return FAnIntake_conc; }
  float AnIntake_MR() const { return FAnIntake_MR; }
  void SetAnIntakes(float pas, float frg, float conc, float MR);
  int NoSoilLayers() const { return FSoilParams.NoSoilLayers; }
  // What the paddock holds of an element, kg/m2: shoot and roots of every slot in use (a
  // pasture idle under a crop included), and the soil's holding (litter, dung, organic pools and
  // mineral forms) when nutrients are simulated.
  double Total(int el) const;

  TEvPlant& Plant(int ps) { return *FPlant[ps]; }
  const TEvPlant& Plant(int ps) const { return *FPlant[ps]; }
  TEvPlant& Tree() { return *FTree; }
  const TEvPlant& Tree() const { return *FTree; }
  TEvwater& Water() { return *FWater; }
  const TEvwater& Water() const { return *FWater; }
  TEvnutrient& Nutrient() { return *FNutrient; }
  const TEvnutrient& Nutrient() const { return *FNutrient; }

 private:
  bool TreePresent() const { return FParams.ImplementTree; }
  int PastureSpeciesCount() const;
  void CountSpecies();
  void SetPlantEnv();
  void HandPlantEnv(TEvPlant& p);
  // Species that take part once the day has started (a crop sown, a pasture back after its
  // crop) get the day's environment and open their day's books; the light is shared again
  // among the species now taking part.
  void RestartPlants();
  void SumLAI();
  void SetCanopyParams();
  void SetWaterEnv();
  void SetNutrientEnv();
  // Today's irrigation so far, mm.
  float DayIrrigation() const;
  void SetWaterPlantInfo();
  void MoveSolutes();
  void CollectPlantInputs(TNuPlantInputs& inputs) const;
  void StartAnnualAccounts();
  void PublishBooks();
  // The summary, step by step.
  void SumSpeciesPools();
  void SumSpeciesFluxes();
  void CalcSpeciesMeans();
  void CalcNutrientFractions();
  void CalcSpeciesShares();
  // Mass-weighted sums of the species' composition and digestibility.
  struct TCompositionWeights {
    float leafLive = 0.0f, sheathLive = 0.0f, leafDead = 0.0f, sheathDead = 0.0f;
    float live = 0.0f, dead = 0.0f, liveDig = 0.0f, deadDig = 0.0f, totDig = 0.0f;
  };
  void CalcComposition();
  void CalcSpeciesComposition(int ps, TCompositionWeights& w);

  // The annual books in double: the soil holds several kg/m2 of carbon, whose float rounding
  // alone would swamp the year's error. BalVars holds their float copy.
  struct TPaddockBooks {
    TElArrayD W_start{}, TotInputs{}, TotOutputs{};
    TElArrayD TotInputs_plant{}, TotOutputs_plant{}, TotInputs_soil{}, TotOutputs_soil{};
  };

  TElArrayS FCutYield{};
  TPlantCropYieldVars FCropYield;
  TPaddockVars FVars;
  TPaddockBalVars FBalVars;
  TPaddockBooks FBooks;
  TPaddockParams FParams;
  std::array<bool, kMaxPlantSlots + 1> FImplement_ps{};
  std::array<bool, kMaxPlantSlots + 1> FSpeciesUsed_ps{};
  int FNoPlantSpecies = 0;
  bool FCropPdk = false;
  float FAnIntake_pas = 0.0f, FAnIntake_frg = 0.0f, FAnIntake_conc = 0.0f, FAnIntake_MR = 0.0f;
  float FNI_inhib = 1.0f;
  float FSD = 0.0f;
  int FCurrentCropPlantID = 0;
  // Species whose day is in the paddock's books: those taking part when the day started and
  // those that joined it.
  std::array<bool, kMaxPlantSlots + 1> FInBooks{};
  // The annual accounts open on the first day of a run as well as on 1 January.
  bool FNewRun = true;
  const TClimate* FClimate = nullptr;
  std::array<std::unique_ptr<TEvPlant>, kMaxPlantSlots + 1> FPlant;  // slots 1..8
  std::unique_ptr<TEvPlant> FTree;
  std::unique_ptr<TEvwater> FWater;
  std::unique_ptr<TEvnutrient> FNutrient;
  // The day's plant environment, built once and handed to every plant.
  TPlant_env FPlantEnv;
  // Effective leaf area of each species in the canopy, for light sharing.
  TSpArrayS FLeff{};
};

}  // namespace veldra
