#include "model/EvPaddock.hpp"

#include <algorithm>
#include <cmath>

#include "model/EvDates.hpp"
#include "model/EvMath.hpp"

namespace veldra {

TEvPaddock::TEvPaddock()
    : FTree(std::make_unique<TEvPlant>(1, 0)),
      FWater(std::make_unique<TEvwater>()),
      FNutrient(std::make_unique<TEvnutrient>()) {
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps)
    FPlant[ps] = std::make_unique<TEvPlant>(1, ps < kFirstCropSlot ? 0 : 1);
  SetDefs();
}

void TEvPaddock::Assign(const TEvclass* source) {
  TEvclass::Assign(source);
  const auto* s = dynamic_cast<const TEvPaddock*>(source);
  if (!s || s == this) return;
  FCutYield = s->FCutYield;
  FCropYield = s->FCropYield;
  FVars = s->FVars;
  FBalVars = s->FBalVars;
  FBooks = s->FBooks;
  FParams = s->FParams;
  FCropPdk = s->FCropPdk;
  FAnIntake_pas = s->FAnIntake_pas;
  FAnIntake_frg = s->FAnIntake_frg;
  FAnIntake_conc = s->FAnIntake_conc;
  FAnIntake_MR = s->FAnIntake_MR;
  FNI_inhib = s->FNI_inhib;
  FSD = s->FSD;
  FCurrentCropPlantID = s->FCurrentCropPlantID;
  FNewRun = s->FNewRun;
  Assign_plants(s);
  FWater->Assign(s->FWater.get());
  FNutrient->Assign(s->FNutrient.get());
}

void TEvPaddock::Assign_area(const TEvPaddock* source) {
  if (!source || source == this) return;
  FParams.area = source->FParams.area;
}

// The species in every slot with their use, the tree, and the canopy properties that go
// with the plants (dead-material extinction and tree cover).
void TEvPaddock::Assign_plants(const TEvPaddock* source) {
  if (!source || source == this) return;
  FImplement_ps = source->FImplement_ps;
  FSpeciesUsed_ps = source->FSpeciesUsed_ps;
  FNoPlantSpecies = source->FNoPlantSpecies;
  FParams.k_dead = source->FParams.k_dead;
  FParams.TreeCover = source->FParams.TreeCover;
  FParams.ImplementTree = source->FParams.ImplementTree;
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) FPlant[ps]->Assign(source->FPlant[ps].get());
  FTree->Assign(source->FTree.get());
}

// The soil hydraulic properties, with the slope and flow length the water balance uses.
void TEvPaddock::Assign_water(const TEvPaddock* source) {
  if (!source || source == this) return;
  FParams.inclination = source->FParams.inclination;
  FParams.LatFlowLength = source->FParams.LatFlowLength;
  FWater->Assign(source->FWater.get());
}

void TEvPaddock::Assign_nutrient(const TEvPaddock* source) {
  if (!source || source == this) return;
  FNutrient->Assign(source->FNutrient.get());
}

void TEvPaddock::SetDefs() {
  TEvclass::SetDefs();
  FParams = TPaddockParams{};
  FImplement_ps.fill(false);
  FSpeciesUsed_ps.fill(false);
  SetImplement_ps(true, 1);
}

void TEvPaddock::SetVDOptions(const TVDOptions& value) {
  TEvclass::SetVDOptions(value);
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) FPlant[ps]->SetVDOptions(value);
  FTree->SetVDOptions(value);
  FWater->SetVDOptions(value);
  FNutrient->SetVDOptions(value);
}

void TEvPaddock::SetImplement_ps(bool value, int ps) {
  if (ps < 1 || ps > kMaxPlantSlots) return;
  FImplement_ps[ps] = value;
  FSpeciesUsed_ps[ps] = FSpeciesUsed_ps[ps] || value;
  FNoPlantSpecies = PastureSpeciesCount();
}

int TEvPaddock::PastureSpeciesCount() const {
  int n = 0;
  for (int ps = 1; ps <= kMaxPastureSlots; ++ps) n += FImplement_ps[ps] ? 1 : 0;
  return n;
}

// A crop paddock counts its crop as its one species and names the first crop slot in use;
// a pasture paddock counts its pasture slots.
void TEvPaddock::CountSpecies() {
  FCurrentCropPlantID = 0;
  if (!FCropPdk) {
    FNoPlantSpecies = PastureSpeciesCount();
    return;
  }
  FNoPlantSpecies = 1;
  for (int ps = kFirstCropSlot; ps <= kMaxPlantSlots && FCurrentCropPlantID == 0; ++ps)
    if (ActivePlant(ps)) FCurrentCropPlantID = ps;
}

const std::string& TEvPaddock::GetSpNames(int ps) const {
  return FPlant[std::clamp(ps, 1, kMaxPlantSlots)]->Name();
}

void TEvPaddock::SetClimate(const TClimate* value) {
  FClimate = value;
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) FPlant[ps]->SetClimate(value);
  FTree->SetClimate(value);
}

void TEvPaddock::SetAnIntakes(float pas, float frg, float conc, float MR) {
  FAnIntake_pas = pas;
  FAnIntake_frg = frg;
  FAnIntake_conc = conc;
  FAnIntake_MR = MR;
}

void TEvPaddock::ClearAnimalInputs() { SetAnIntakes(0.0f, 0.0f, 0.0f, 0.0f); }

// ---- start of a run ----------------------------------------------------------------------

void TEvPaddock::Init() {
  TEvclass::Init();
  FSoilParams = FWater->SoilParams();
  CountSpecies();
  for (int ps = 1; ps <= kMaxPastureSlots; ++ps) FSpeciesUsed_ps[ps] = FImplement_ps[ps];
  FCropYield = TPlantCropYieldVars{};

  TWaterParams wp = FWater->Params();
  wp.inclination = FParams.inclination;
  wp.LatFlowLength = FParams.LatFlowLength;
  FWater->SetParams(wp);

  TPlant_WaterParams plantWater;
  plantWater.thW = wp.th_w;
  plantWater.thFC = wp.th_fc;
  plantWater.thSat = wp.th_sat;
  const int pastures = PastureSpeciesCount();
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    TEvPlant& p = *FPlant[ps];
    // A plant copied into the slot brings its own options; the paddock's apply.
    p.SetVDOptions(FVDOptions);
    p.SetImplementMono(false);
    p.SetSoilParams(FSoilParams);
    p.SetWaterParams(plantWater);
    // A slot in use but idle (the pasture of a crop paddock, a crop not sown) starts the run
    // too: it holds its mass in the paddock's books until it takes part again.
    if (FImplement_ps[ps]) p.Init(ps <= kMaxPastureSlots ? pastures : FNoPlantSpecies);
    p.CalcTempStress();
  }
  ReSetLeafStage();

  if (TreePresent()) {
    // The tree only transpires; its root mass follows the cover.
    TEvPlant& t = *FTree;
    t.SetDefs_Tree(FParams.TreeCover);
    t.SetVDOptions(FVDOptions);
    t.SetSoilParams(FSoilParams);
    t.SetWaterParams(plantWater);
    t.Init(1);
  }

  FWater->Init();
  // A run starts with no day's weather or evaporation behind it (urine landing on the first
  // morning meets no evaporative demand left from an earlier run), and with the starting water
  // contents.
  TNuEnv env;
  env.th = FWater->Vars().th;
  env.thAD = wp.th_ad;
  env.thW = wp.th_w;
  env.thFC = wp.th_fc;
  env.thSat = wp.th_sat;
  FNutrient->SetEnv(env);
  FNutrient->SetSoilParams(FSoilParams);
  FNutrient->Init();
  FNewRun = true;
  FVars = TPaddockVars{};
  CalcPaddockVars();
}

// ---- the day's environment ---------------------------------------------------------------

void TEvPaddock::SetToday(TDateTime value) {
  TEvclass::SetToday(value);
  FSD = 0.0f;
  // The day's cut and harvest, whenever in the day they come (a rotation crop is harvested
  // before the paddock's day runs).
  FCutYield = TElArrayS{};
  FCropYield = TPlantCropYieldVars{};
  TPaddockBalVars& b = FBalVars;
  b.Cresp_An_pdk_C = b.Cresp_An_pdk_CO2 = b.Cresp_An_pdk_CH4 = 0.0f;
  b.Fire_COx = b.Fire_CH4 = b.Fire_N2O = 0.0f;
  const TNuVars& nu = FNutrient->Vars();
  b.dWOrgC_Tot = nu.WOrg_Tot[elC];
  b.dWOrgC_pool_Tot[Fast] = nu.WOrg_pool_Tot[Fast][elC];
  b.dWOrgC_pool_Tot[Slow] = nu.WOrg_pool_Tot[Slow][elC];

  const TDecodedDate d = DecodeDate(value);
  if (FNewRun || (d.month == 1 && d.day == 1)) StartAnnualAccounts();
  FNewRun = false;

  CountSpecies();
  SetPlantEnv();
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    FInBooks[ps] = ActivePlant(ps);
    if (FInBooks[ps]) FPlant[ps]->SetToday(value);
  }
  if (TreePresent()) FTree->SetToday(value);
  FWater->SetToday(value);
  // The nutrients start their day with today's rain (its nitrogen enters at the start of the
  // day), so their environment is set first; nothing else in it changes before the day runs.
  // Switched off, they are not simulated and keep their state as it was.
  if (FVDOptions.IncludeNutrient) {
    SetNutrientEnv();
    FNutrient->SetToday(value);
  }

  SumLAI();
  CalcLIstuff();
  SetCanopyParams();
  SetWaterEnv();
}

void TEvPaddock::StartAnnualAccounts() {
  FBooks = TPaddockBooks{};
  FBooks.W_start[elC] = Total(elC);
  if (FVDOptions.IncludeNutrient) FBooks.W_start[elN] = Total(elN);
  TPaddockBalVars& b = FBalVars;
  b.W_end = b.Balance = TElArrayS{};
  PublishBooks();
}

void TEvPaddock::PublishBooks() {
  TPaddockBalVars& b = FBalVars;
  const TPaddockBooks& k = FBooks;
  for (int e = 0; e < kNoElements; ++e) {
    b.W_start[e] = static_cast<float>(k.W_start[e]);
    b.TotInputs[e] = static_cast<float>(k.TotInputs[e]);
    b.TotOutputs[e] = static_cast<float>(k.TotOutputs[e]);
    b.TotInputs_plant[e] = static_cast<float>(k.TotInputs_plant[e]);
    b.TotOutputs_plant[e] = static_cast<float>(k.TotOutputs_plant[e]);
    b.TotInputs_soil[e] = static_cast<float>(k.TotInputs_soil[e]);
    b.TotOutputs_soil[e] = static_cast<float>(k.TotOutputs_soil[e]);
  }
}

void TEvPaddock::SetPlantEnv() {
  TPlant_env& e = FPlantEnv;
  if (FClimate) {
    const TClimate& c = *FClimate;
    e.JsPPF = c.JsPPF();
    e.JdPPF = c.JdPPF();
    e.DayLength = static_cast<float>(c.DayLength());
    e.SunSecs = static_cast<float>(c.SunSecs());
    e.Tmx = c.Tmx();
    e.Tmn = c.Tmn();
    e.Tday = c.Tday();
    e.Tnight = c.Tnight();
    e.Tmean = c.Tmean();
    e.C = c.CO2();
  }
  e.th = FWater->Vars().th;
  // The plants take up from the soil's mineral nutrients as they are now, before the day's
  // rain, fertiliser and excreta reach them; the tree takes up none.
  const TNuVars& nu = FNutrient->Vars();
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!ActivePlant(ps)) continue;
    HandPlantEnv(*FPlant[ps]);
    if (FVDOptions.IncludeNutrient) FPlant[ps]->SetSoilNu(nu.WInorg, nu.Inorg_ppm, nu.fa_patch);
  }
  if (TreePresent()) HandPlantEnv(*FTree);
}

// The day's environment with the plant's own potential transpiration (the tree is C3).
void TEvPaddock::HandPlantEnv(TEvPlant& p) {
  const float transp = FClimate ? (p.C3() ? FClimate->TranspC3() : FClimate->TranspC4()) : 0.0f;
  FPlantEnv.PotTransp = transp / 1000.0f;
  p.SetEnv(FPlantEnv);
}

void TEvPaddock::SumLAI() {
  TPaddockVars& v = FVars;
  v.LAI_live = v.LAI_dead = v.LAI_tot = TSpArrayS{};
  float sheathC = 0.0f;
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!ActivePlant(ps)) continue;
    const TPlantVars& pv = FPlant[ps]->Vars();
    v.LAI_live[ps] = pv.LAI_live;
    v.LAI_dead[ps] = pv.LAI_dead;
    v.LAI_tot[ps] = pv.LAI_tot;
    v.LAI_live[0] += pv.LAI_live;
    v.LAI_dead[0] += pv.LAI_dead;
    v.LAI_tot[0] += pv.LAI_tot;
    sheathC += pv.Wsheath[elC];
  }
  // Stems shade as an area index equal to their dry matter in t/ha.
  v.LAI_sheath = kKgCm2ToTDMha * sheathC;
}

// Each species draws on the water and nutrients of a layer in proportion to its share of
// the roots there (the tree's roots included).
void TEvPaddock::SetCanopyParams() {
  TLayerArrayS rootTotal{};
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!ActivePlant(ps)) continue;
    const TLayerArrayS& Wr_L = FPlant[ps]->Vars().Wr_L;
    for (int L = 1; L <= kMaxLayers; ++L) rootTotal[L] += Wr_L[L];
  }
  if (TreePresent())
    for (int L = 1; L <= kMaxLayers; ++L) rootTotal[L] += FTree->Vars().Wr_L[L];

  auto rootShare = [&](const TEvPlant& p, TPlant_CanopyParams& cp) {
    for (int L = 1; L <= kMaxLayers; ++L)
      cp.fWrcL[L] = rootTotal[L] > kTiny ? p.Vars().Wr_L[L] / rootTotal[L] : 0.0f;
  };
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!ActivePlant(ps)) continue;
    TEvPlant& p = *FPlant[ps];
    TPlant_CanopyParams cp;
    cp.LI_live_frac = FVars.LI_live_frac[ps];
    rootShare(p, cp);
    p.SetCanopyParams(cp);
  }
  if (TreePresent()) {
    TPlant_CanopyParams cp;
    cp.LI_live_frac = FParams.TreeCover;
    rootShare(*FTree, cp);
    FTree->SetCanopyParams(cp);
  }
}

// The climate gives millimetres; the soil water works in metres.
void TEvPaddock::SetWaterEnv() {
  TWater_Env env;
  if (FClimate) {
    const TClimate& c = *FClimate;
    env.Rain = c.Rain() / 1000.0f;
    env.fday = static_cast<float>(c.DayLength()) / 86400.0f;
    const TClimate::SubDay& sub = c.RainSubDay();
    for (int h = 1; h <= 24; ++h) env.RainSubDay[h] = sub[h] / 1000.0f;
    env.PotEvap = (c.EvapDay() + c.EvapNight()) / 1000.0f;
  }
  FWater->SetEnv(env);
}

void TEvPaddock::SetNutrientEnv() {
  TNuEnv env = FNutrient->Env();
  env.AirTemp = FClimate ? FClimate->Tmean() : 0.0f;
  env.Rain = FClimate ? FClimate->Rain() : 0.0f;
  env.Irrig = DayIrrigation();
  env.th = FWater->Vars().th;
  FNutrient->SetEnv(env);
}

float TEvPaddock::DayIrrigation() const { return FWater->Vars().Irrig * 1000.0f; }

// ---- the day's run -----------------------------------------------------------------------

void TEvPaddock::RunOneDay() {
  const bool water = FVDOptions.IncludeSoilWater;
  const bool nutrient = FVDOptions.IncludeNutrient;

  // The plants take their uptake from the soil in slot order once all have grown (none of
  // them reads the soil's mineral nitrogen during its day).
  std::array<const TCSPatchLayerArrayS*, kMaxPlantSlots> uptakes{};
  int grown = 0;
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!ActivePlant(ps)) continue;
    TEvPlant& p = *FPlant[ps];
    p.RunOneDay();
    uptakes[grown++] = &p.Vars().Nu_up;
  }
  if (nutrient) FNutrient->RemovePlantUptake(std::span(uptakes.data(), grown));
  if (TreePresent() && water) FTree->CalcTransp();

  SetWaterPlantInfo();
  if (water) {
    if (nutrient) {
      MoveSolutes();
    } else {
      FWater->RunOneDay();
    }
  }

  if (nutrient) {
    TNuPlantInputs inputs;
    CollectPlantInputs(inputs);
    FNutrient->SetPlantInputs(inputs);
    TNuEnv env = FNutrient->Env();
    const TWaterVars& wv = FWater->Vars();
    env.ET = (wv.Transp + wv.Evap) * 1000.0f;
    env.EvapSoil = wv.Evap_soil * 1000.0f;
    env.NI_inhib = FNI_inhib;
    FNutrient->SetEnv(env);
    FNutrient->RunOneDay();
  }

  CalcPaddockVars();
  FBalVars.Cnet = FVars.Pn_day[0] - (nutrient ? FNutrient->Vars().Cresp_tot : 0.0f) - FBalVars.Cresp_An_pdk_C;
}

void TEvPaddock::SetWaterPlantInfo() {
  TWaterPlantInfo info;
  info.LI_tot_frac = FVars.LI_tot_frac;
  info.LAI_tot = FVars.LAI_tot[0];
  info.W_litter = FNutrient->Vars().WLitter[elC];
  float depth = 0.0f;
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!ActivePlant(ps)) continue;
    const TPlantVars& pv = FPlant[ps]->Vars();
    depth = std::max(depth, pv.Wr_depth);
    for (int L = 1; L <= kMaxLayers; ++L) info.TranspL[L] += pv.TranspL[L];
  }
  if (TreePresent()) {
    const TPlantVars& tv = FTree->Vars();
    depth = std::max(depth, tv.Wr_depth);
    for (int L = 1; L <= kMaxLayers; ++L) info.TranspL[L] += tv.TranspL[L];
  }
  info.RootDepth = depth;
  FWater->SetPlantInfo(info);
}

// The soil water runs its day carrying the dissolved nitrate and ammonium; the nutrient
// component takes back what moved and what was leached or ran off.
void TEvPaddock::MoveSolutes() {
  FNutrient->CalcSolution();
  const TNuVars& nu = FNutrient->Vars();
  TWaterNuVars wn;
  wn.Nu_W = nu.WInorg;
  wn.Nu_W_soln = nu.WInorgSoln;
  wn.fa_urine = nu.fa_patch;
  FWater->SetNuVars(wn);
  FWater->RunOneDay();
  const TWaterNuVars& moved = FWater->GetNuVars();
  FNutrient->SetMovedSolutes(moved.Nu_W, moved.Nu_leach, moved.Nu_runoff);
}

// Shoot litter and dead roots of the day from every active plant, carbon and nitrogen; both
// decompose with the digestibility of the paddock's dead material.
void TEvPaddock::CollectPlantInputs(TNuPlantInputs& inputs) const {
  inputs = TNuPlantInputs{};
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!ActivePlant(ps)) continue;
    const TPlantVars& pv = FPlant[ps]->Vars();
    for (int e : {elC, elN}) {
      inputs.plWsh_in[e] += pv.W_shoot2litter[e];
      for (int L = 1; L <= kMaxLayers; ++L) inputs.plWr_in[e][L] += pv.W_root2soil[e][L];
    }
  }
  inputs.dig_Wsh_in = FVars.Dig_dead[0];
  inputs.dig_Wr_in = FVars.Dig_dead[0];
}

// ---- summary -----------------------------------------------------------------------------

void TEvPaddock::CalcPaddockVars() {
  TPaddockVars& v = FVars;
  // The light shared out this morning belongs to the day and is kept with it.
  const TSpArrayS LI_live = v.LI_live, LI_live_frac = v.LI_live_frac, hsp = v.hsp;
  const float LI_dead = v.LI_dead, LI_sheath = v.LI_sheath, LI_tot = v.LI_tot, LI_tot_frac = v.LI_tot_frac;
  v = TPaddockVars{};
  v.LI_live = LI_live;
  v.LI_live_frac = LI_live_frac;
  v.hsp = hsp;
  v.LI_dead = LI_dead;
  v.LI_sheath = LI_sheath;
  v.LI_tot = LI_tot;
  v.LI_tot_frac = LI_tot_frac;
  SumLAI();
  SumSpeciesPools();
  SumSpeciesFluxes();
  CalcSpeciesMeans();
  CalcNutrientFractions();
  CalcSpeciesShares();
  CalcComposition();
  if (FVDOptions.IncludeSoilWater) {
    const TWaterVars& wv = FWater->Vars();
    v.WaterRootZone = FWater->fnWater2Depth(v.RootDepth);
    v.WaterProfile = wv.TotalSoilWater;
    v.WaterTopLayer = wv.th[1];
  }
}

// Shoot components and roots of each species per element, and their paddock totals.
void TEvPaddock::SumSpeciesPools() {
  TPaddockVars& v = FVars;
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!ActivePlant(ps)) continue;
    const TPlantVars& pv = FPlant[ps]->Vars();
    v.Wtot[ps] = pv.Wshoot;
    v.Wlive[ps] = pv.Wshoot_live;
    v.Wdead[ps] = pv.Wshoot_dead;
    v.Wleaf[ps] = pv.Wleaf;
    v.Wsheath[ps] = pv.Wsheath;
    v.Wgrain[ps] = pv.Wgrain;
    v.Wroot[ps] = pv.Wroot;
    for (int e = 0; e < kNoElements; ++e) {
      v.Wtot[0][e] += pv.Wshoot[e];
      v.Wlive[0][e] += pv.Wshoot_live[e];
      v.Wdead[0][e] += pv.Wshoot_dead[e];
      v.Wleaf[0][e] += pv.Wleaf[e];
      v.Wsheath[0][e] += pv.Wsheath[e];
      v.Wgrain[0][e] += pv.Wgrain[e];
      v.Wroot[0][e] += pv.Wroot[e];
    }
  }
}

// The day's growth, litter, dead roots, photosynthesis, transpiration and fixation of each
// species and of the paddock (the tree's transpiration included), and the roots per layer.
void TEvPaddock::SumSpeciesFluxes() {
  TPaddockVars& v = FVars;
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!ActivePlant(ps)) continue;
    const TEvPlant& plant = *FPlant[ps];
    const TPlantVars& pv = plant.Vars();
    v.LeafStage[ps] = plant.LeafStage();
    v.dWgross[ps] = pv.dWsh[elC];
    v.dWnet[ps] = pv.dWsh_net[elC];
    v.Wplant2soil[ps] = pv.W_shoot2litter[elC];
    // The sum over layers apart from the layer-by-layer copies, which then vectorise.
    float toSoil = 0.0f;
    for (int L = 1; L <= kMaxLayers; ++L) toSoil += pv.W_root2soil[elC][L];
    v.Wroot2soil[ps] = toSoil;
    v.WrootL[ps] = pv.Wr_L;
    for (int L = 1; L <= kMaxLayers; ++L) {
      v.WrootL[0][L] += pv.Wr_L[L];
      v.TranspL[L] += pv.TranspL[L];
    }
    v.gam_dead[ps] = pv.gam_dead;
    v.Pn_day[ps] = pv.Pn_day;
    v.Transp += pv.TotalTransp;
    v.Nfix += pv.Nfix;
    for (auto* f : {&v.dWgross, &v.dWnet, &v.Wplant2soil, &v.Wroot2soil, &v.Pn_day}) (*f)[0] += (*f)[ps];
  }
  if (TreePresent()) {
    const TPlantVars& tv = FTree->Vars();
    v.Transp += tv.TotalTransp;
    for (int L = 1; L <= kMaxLayers; ++L) v.TranspL[L] += tv.TranspL[L];
  }
}

// Intensive quantities of the paddock as weighted means of the species: leaf stage by live
// leaf, the dead-to-litter rate by standing dead, growth-limiting factors by each species'
// share of the intercepted light; and the deepest roots.
void TEvPaddock::CalcSpeciesMeans() {
  TPaddockVars& v = FVars;
  float stageWeight = 0.0f, deadWeight = 0.0f, lightWeight = 0.0f;
  int active = 0;
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!ActivePlant(ps)) continue;
    ++active;
    const TEvPlant& plant = *FPlant[ps];
    const TPlantVars& pv = plant.Vars();
    const TPlantParams& pp = plant.Params();
    v.GLF_water[ps] = pv.GLF_water;
    v.GLF_nu[ps] = pv.GLF_Nu;
    const float wLeafLive = pv.Wleaf_live[elC], wDead = pv.Wshoot_dead[elC];
    v.LeafStage[0] += plant.LeafStage() * wLeafLive;
    stageWeight += wLeafLive;
    v.gam_dead[0] += pv.gam_dead * wDead;
    deadWeight += wDead;
    const float light = v.LI_live_frac[ps];
    v.GLF_water[0] += pv.GLF_water * light;
    for (int e = 0; e < kNoElements; ++e) v.GLF_nu[0][e] += pv.GLF_Nu[e] * light;
    lightWeight += light;
    v.RootDepth = std::max(v.RootDepth, pv.Wr_depth);
    if (pp.Wr_depth_mx > 0.0f)
      v.RootDepth_zh = std::max(v.RootDepth_zh, pp.Wr_depth_zh * pv.Wr_depth / pp.Wr_depth_mx);
  }
  v.LeafStage[0] = Share(v.LeafStage[0], stageWeight);
  v.gam_dead[0] = Share(v.gam_dead[0], deadWeight);
  if (lightWeight > kTiny) {
    v.GLF_water[0] /= lightWeight;
    for (float& g : v.GLF_nu[0]) g /= lightWeight;
  } else {
    // No canopy intercepting light: nothing limits what there is.
    v.GLF_water[0] = active > 0 ? 1.0f : 0.0f;
    v.GLF_nu[0].fill(active > 0 ? 1.0f : 0.0f);
  }
}

// Element concentrations of shoot, live and dead shoot and roots per species, the optimum of
// live shoot, and the paddock's as the mass-weighted means.
void TEvPaddock::CalcNutrientFractions() {
  TPaddockVars& v = FVars;
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!ActivePlant(ps)) continue;
    const TPlantVars& pv = FPlant[ps]->Vars();
    const TPlantParams& pp = FPlant[ps]->Params();
    v.fNu_shoot[ps] = pv.fNu_shoot;
    v.fNu_shoot_live[ps] = pv.fNu_shoot_live;
    v.fNu_shoot_dead[ps] = pv.fNu_shoot_dead;
    v.fNu_root[ps] = pv.fNu_root;
    for (int e = 0; e < kNoElements; ++e) {
      // The optimum of live shoot: leaf and sheath optima weighted by their live masses.
      const float live = pv.Wshoot_live[elC];
      v.fNu_shoot_live_opt[ps][e] =
          live > kTiny
              ? (pp.fNu_leaf_opt[e] * pv.Wleaf_live[elC] + pp.fNu_sheath_opt[e] * pv.Wsheath_live[elC]) / live
              : pp.fNu_leaf_opt[e];
    }
  }
  for (int e = 0; e < kNoElements; ++e) {
    float shoot = 0.0f, live = 0.0f, liveOpt = 0.0f, dead = 0.0f, root = 0.0f;
    for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
      if (!ActivePlant(ps)) continue;
      shoot += v.fNu_shoot[ps][e] * v.Wtot[ps][elC];
      live += v.fNu_shoot_live[ps][e] * v.Wlive[ps][elC];
      liveOpt += v.fNu_shoot_live_opt[ps][e] * v.Wlive[ps][elC];
      dead += v.fNu_shoot_dead[ps][e] * v.Wdead[ps][elC];
      root += v.fNu_root[ps][e] * v.Wroot[ps][elC];
    }
    v.fNu_shoot[0][e] = Share(shoot, v.Wtot[0][elC]);
    v.fNu_shoot_live[0][e] = Share(live, v.Wlive[0][elC]);
    v.fNu_shoot_live_opt[0][e] = Share(liveOpt, v.Wlive[0][elC]);
    v.fNu_shoot_dead[0][e] = Share(dead, v.Wdead[0][elC]);
    v.fNu_root[0][e] = Share(root, v.Wroot[0][elC]);
  }
}

// Each species' share of the paddock's shoot, live, dead, leaf, sheath and grain carbon.
void TEvPaddock::CalcSpeciesShares() {
  TPaddockVars& v = FVars;
  for (int ps = 0; ps <= kMaxPlantSlots; ++ps) {
    if (ps > 0 && !ActivePlant(ps)) continue;
    v.fWtot[ps] = Share(v.Wtot[ps][elC], v.Wtot[0][elC]);
    v.fWlive[ps] = Share(v.Wlive[ps][elC], v.Wlive[0][elC]);
    v.fWdead[ps] = Share(v.Wdead[ps][elC], v.Wdead[0][elC]);
    v.fWleaf[ps] = Share(v.Wleaf[ps][elC], v.Wleaf[0][elC]);
    v.fWsheath[ps] = Share(v.Wsheath[ps][elC], v.Wsheath[0][elC]);
    v.fWgrain[ps] = Share(v.Wgrain[ps][elC], v.Wgrain[0][elC]);
  }
}

namespace {

// One component's dry matter as fibre, protein (from its N:C) and the soluble part.
void SplitComposition(float NC, float fS, float& fF, float& fP, float& fSout) {
  fP = std::min(1.0f, kProteinPerN * NC);
  fSout = fS;
  fF = std::max(0.0f, 1.0f - fP - fS);
}

// The mean of two components by their masses; an empty pair takes the plain mean.
float MassMean(float a, float wa, float b, float wb) {
  return wa + wb > kTiny ? (a * wa + b * wb) / (wa + wb) : 0.5f * (a + b);
}

}  // namespace

// Composition of each component as fibre, protein and soluble fractions, and the
// digestibility of live, dead and all shoot; the paddock's values are weighted by mass.
void TEvPaddock::CalcComposition() {
  TPaddockVars& v = FVars;
  TCompositionWeights w;
  int active = 0;
  float deadMean = 0.0f;
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!ActivePlant(ps)) continue;
    ++active;
    CalcSpeciesComposition(ps, w);
    deadMean += v.Dig_dead[ps];
  }
  if (active == 0) return;
  for (TSpArrayS* f : {&v.fF_leaf_live, &v.fP_leaf_live, &v.fS_leaf_live})
    (*f)[0] = Share((*f)[0], w.leafLive);
  for (TSpArrayS* f : {&v.fF_sheath_live, &v.fP_sheath_live, &v.fS_sheath_live})
    (*f)[0] = Share((*f)[0], w.sheathLive);
  for (TSpArrayS* f : {&v.fF_leaf_dead, &v.fP_leaf_dead, &v.fS_leaf_dead})
    (*f)[0] = Share((*f)[0], w.leafDead);
  for (TSpArrayS* f : {&v.fF_sheath_dead, &v.fP_sheath_dead, &v.fS_sheath_dead})
    (*f)[0] = Share((*f)[0], w.sheathDead);
  v.Dig_live[0] = w.live > kTiny ? w.liveDig / w.live : 0.0f;
  // Litter still decomposes when there is no standing dead: the species' mean then serves.
  v.Dig_dead[0] = w.dead > kTiny ? w.deadDig / w.dead : deadMean / static_cast<float>(active);
  v.Dig_tot[0] = w.live + w.dead > kTiny ? w.totDig / (w.live + w.dead) : 0.0f;
}

// One species' composition and digestibility, added to the paddock's mass-weighted sums.
void TEvPaddock::CalcSpeciesComposition(int ps, TCompositionWeights& w) {
  TPaddockVars& v = FVars;
  const TPlantVars& pv = FPlant[ps]->Vars();
  const TPlantParams& pp = FPlant[ps]->Params();
  SplitComposition(pv.fNu_leaf_live[elN], pp.fS_live, v.fF_leaf_live[ps], v.fP_leaf_live[ps],
                   v.fS_leaf_live[ps]);
  SplitComposition(pv.fNu_sheath_live[elN], pp.fS_live, v.fF_sheath_live[ps], v.fP_sheath_live[ps],
                   v.fS_sheath_live[ps]);
  SplitComposition(pv.fNu_leaf_dead[elN], pp.fS_dead, v.fF_leaf_dead[ps], v.fP_leaf_dead[ps],
                   v.fS_leaf_dead[ps]);
  SplitComposition(pv.fNu_sheath_dead[elN], pp.fS_dead, v.fF_sheath_dead[ps], v.fP_sheath_dead[ps],
                   v.fS_sheath_dead[ps]);

  auto dig = [&](float fF, float fP, float fS, float digF) {
    return fF * digF + fP * pp.digP + fS * pp.digS;
  };
  const float dLeafLive = dig(v.fF_leaf_live[ps], v.fP_leaf_live[ps], v.fS_leaf_live[ps], pv.digF_live);
  const float dSheathLive =
      dig(v.fF_sheath_live[ps], v.fP_sheath_live[ps], v.fS_sheath_live[ps], pv.digF_live);
  const float dLeafDead = dig(v.fF_leaf_dead[ps], v.fP_leaf_dead[ps], v.fS_leaf_dead[ps], pp.digF_dead);
  const float dSheathDead =
      dig(v.fF_sheath_dead[ps], v.fP_sheath_dead[ps], v.fS_sheath_dead[ps], pp.digF_dead);
  const float lL = pv.Wleaf_live[elC], sL = pv.Wsheath_live[elC];
  const float lD = pv.Wleaf_dead[elC], sD = pv.Wsheath_dead[elC];
  v.Dig_live[ps] = MassMean(dLeafLive, lL, dSheathLive, sL);
  v.Dig_dead[ps] = MassMean(dLeafDead, lD, dSheathDead, sD);
  const float live = lL + sL, dead = lD + sD;
  v.Dig_tot[ps] = MassMean(v.Dig_live[ps], live, v.Dig_dead[ps], dead);

  for (TSpArrayS* f : {&v.fF_leaf_live, &v.fP_leaf_live, &v.fS_leaf_live}) (*f)[0] += (*f)[ps] * lL;
  for (TSpArrayS* f : {&v.fF_sheath_live, &v.fP_sheath_live, &v.fS_sheath_live}) (*f)[0] += (*f)[ps] * sL;
  for (TSpArrayS* f : {&v.fF_leaf_dead, &v.fP_leaf_dead, &v.fS_leaf_dead}) (*f)[0] += (*f)[ps] * lD;
  for (TSpArrayS* f : {&v.fF_sheath_dead, &v.fP_sheath_dead, &v.fS_sheath_dead}) (*f)[0] += (*f)[ps] * sD;
  w.leafLive += lL;
  w.sheathLive += sL;
  w.leafDead += lD;
  w.sheathDead += sD;
  w.liveDig += v.Dig_live[ps] * live;
  w.deadDig += v.Dig_dead[ps] * dead;
  w.totDig += v.Dig_tot[ps] * (live + dead);
  w.live += live;
  w.dead += dead;
}

// ---- balances ----------------------------------------------------------------------------

double TEvPaddock::Total(int el) const {
  double total = 0.0;
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!FImplement_ps[ps]) continue;
    const TPlantVars& pv = FPlant[ps]->Vars();
    total += static_cast<double>(pv.Wshoot[el]) + pv.Wroot[el];
  }
  if (FVDOptions.IncludeNutrient) {
    TElArrayD soil{};
    FNutrient->fn_Wnu_tot(soil);
    total += soil[el];
  }
  return total;
}

void TEvPaddock::CalcMassBalance() {
  TPaddockBooks& k = FBooks;
  const bool nutrient = FVDOptions.IncludeNutrient;
  // Carbon always, nitrogen when it is simulated.
  const int elements = nutrient ? 2 : 1;
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    if (!FInBooks[ps]) continue;
    TEvPlant& p = *FPlant[ps];
    p.CalcMassBalance();
    const TPlantVars& pv = p.Vars();
    for (int e = 0; e < elements; ++e) {
      k.TotInputs_plant[e] += pv.TotInputs[e];
      k.TotOutputs_plant[e] += pv.TotOutputs[e];
    }
  }
  if (nutrient) {
    FNutrient->CalcMassBalance();
    const TNuVars& nu = FNutrient->Vars();
    for (int e = 0; e < elements; ++e) {
      k.TotInputs[e] += nu.PdkInputs[e];
      k.TotOutputs[e] += nu.PdkOutputs[e];
      k.TotInputs_soil[e] += nu.TotInputs[e];
      k.TotOutputs_soil[e] += nu.TotOutputs[e];
    }
  }
  PublishBooks();
  TPaddockBalVars& b = FBalVars;
  const TDecodedDate d = DecodeDate(FToday);
  if (d.month == 12 && d.day == 31) {
    for (int e = 0; e < elements; ++e) {
      const double W_end = Total(e);
      b.W_end[e] = static_cast<float>(W_end);
      b.Balance[e] =
          static_cast<float>((k.TotInputs_plant[e] - k.TotOutputs_plant[e]) +
                             (k.TotInputs_soil[e] - k.TotOutputs_soil[e]) + (k.W_start[e] - W_end));
    }
  }
  const TNuVars& nu = FNutrient->Vars();
  b.dWOrgC_Tot = nu.WOrg_Tot[elC] - b.dWOrgC_Tot;
  b.dWOrgC_pool_Tot[Fast] = nu.WOrg_pool_Tot[Fast][elC] - b.dWOrgC_pool_Tot[Fast];
  b.dWOrgC_pool_Tot[Slow] = nu.WOrg_pool_Tot[Slow][elC] - b.dWOrgC_pool_Tot[Slow];
}

}  // namespace veldra
