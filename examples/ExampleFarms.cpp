#include "ExampleFarms.hpp"

#include <vector>

#include "model/EvDates.hpp"

namespace veldra::examples {

namespace {

constexpr int kRyegrass = 7, kWhiteClover = 11, kPlantain = 15;  // pasture catalogue numbers
constexpr int kMediumSoil = 2;                                   // "*Medium"
constexpr int kMediumOM = 2;                                     // "*Medium OM"
constexpr int kDairy = 3;                                        // animal category

// kg C/m2 from t DM/ha, the unit a farmer gives pasture masses in.
constexpr float Pasture(float tDMperHa) { return tDMperHa * 0.045f; }
// kg C per head per day from kg DM per head per day.
constexpr float Feed(float kgDM) { return kgDM * 0.45f; }
// kg N/m2 from kg N/ha.
constexpr float Nitrogen(float kgNperHa) { return kgNperHa * 1e-4f; }

std::unique_ptr<TEvsim> NewSimulation() {
  auto sim = std::make_unique<TEvsim>(kModelMilvane);
  sim->SetDates({EncodeDate(1990, 1, 1), EncodeDate(2019, 12, 31)});
  // Every paddock on built-in soil sets, whether in use or not.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    const TEvwater water(kMediumSoil);
    const TEvnutrient nutrient(kMediumOM);
    sim->Paddock(pdk).Water().Assign(&water);
    sim->Paddock(pdk).Nutrient().Assign(&nutrient);
    sim->SetImplementPaddock(pdk, false);
  }
  return sim;
}

void Sow(TEvPaddock& paddock, const std::vector<int>& species, float area) {
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) paddock.SetImplement_ps(false, ps);
  for (size_t k = 0; k < species.size(); ++k) {
    const TEvPlant plant(species[k], 0);
    const int ps = static_cast<int>(k) + 1;
    paddock.Plant(ps).Assign(&plant);
    paddock.SetImplement_ps(true, ps);
  }
  TPaddockParams params = paddock.Params();
  params.area = area;
  paddock.SetParams(params);
}

// The settings derived from others follow the farm as built (the head count of grazing by feed
// on offer follows the single paddock's area), as they do in a simulation opened from a file.
std::unique_ptr<TEvsim> Finished(std::unique_ptr<TEvsim> sim) {
  sim->SetSP_GrazeParams(sim->SP_GrazeParams());
  return sim;
}

// Urea (ammonium) of kgN per hectare on the strategy's trigger.
TFertParams Urea(int option, float kgN) {
  TFertParams p;
  p.FertOption = option;
  p.Implement = true;
  p.Amount = {0.0f, Nitrogen(kgN), 0.0f, 0.0f, 0.0f};
  return p;
}

}  // namespace

std::unique_ptr<TEvsim> DairyFarm() {
  auto sim = NewSimulation();
  TEvsim& s = *sim;
  s.SetManOption(2);

  const float areas[] = {6.5f, 7.0f, 7.5f, 8.0f, 7.0f, 8.5f, 7.5f, 6.0f, 8.0f, 9.0f};
  for (int pdk = 1; pdk <= 10; ++pdk) {
    s.SetImplementPaddock(pdk, true);
    const std::vector<int> sward = pdk >= 9 ? std::vector<int>{kRyegrass, kWhiteClover, kPlantain}
                                            : std::vector<int>{kRyegrass, kWhiteClover};
    Sow(s.Paddock(pdk), sward, areas[pdk - 1]);
  }

  // The herd: 200 cows in one group, calving on 1 September (spring), 300 days in milk.
  for (int id = 1; id <= kMaxAnimals; ++id) {
    s.SetImplementAnimalSysNo(kDairy, id, id == 1);
    s.SetNoAnimals_init(kDairy, id, id == 1 ? 200 : 0);
  }
  s.SetManOption_stock(kDairy, 3);
  TDamParams calving = s.DamParams(kDairy, 1);
  calving.Birth_dy = 1;
  calving.Birth_mn = 9;
  calving.LactDays = 300;
  s.SetDamParams(kDairy, 1, calving);
  for (int m = 1; m <= 12; ++m) {
    const bool winter = m >= 6 && m <= 8;
    TFeedMan_an milking = s.FeedMan_Lact(kDairy, m);
    milking.Conc_an_mn = Feed(3.0f);  // fed in the dairy whatever the pasture
    milking.Conc_an_mx = Feed(4.0f);
    milking.Frg_an_mx = Feed(winter ? 5.0f : 2.0f);
    s.SetFeedMan_Lact(kDairy, m, milking);
    TFeedMan_an dry = s.FeedMan_Preg(kDairy, m);
    dry.Frg_an_mx = Feed(winter ? 6.0f : 2.0f);
    s.SetFeedMan_Preg(kDairy, m, dry);
    s.SetFeedMan_Mature(kDairy, m, dry);
  }

  // Rotation by pasture mass: a faster round in spring and summer from 1 September, a slower
  // one in autumn and winter from 1 April; paddock 1 holds the herd when no paddock is ready.
  TMP_GrazeParams spring = s.MP_GrazeParams_array(1);
  spring.MP_GrazeOption = 3;
  spring.dy_start = 1;
  spring.mn_start = 9;
  spring.MP_GrazeParams_Wt = {Pasture(2.8f), Pasture(1.5f), Pasture(1.8f), Pasture(1.6f), false};
  TMP_GrazeParams autumn = spring;
  autumn.mn_start = 4;
  autumn.MP_GrazeParams_Wt = {Pasture(3.2f), Pasture(1.4f), Pasture(1.7f), Pasture(1.5f), false};
  s.SetMP_GrazeParams_array(1, spring);
  s.SetMP_GrazeParams_array(3, autumn);
  for (int p = 1; p <= kNoRotationPhases; ++p) s.SetMP_implement_phase(p, p == 1 || p == 3);
  s.SetMP_HoldingPdk(1);

  // Silage from the spring surplus: a paddock over 3.5 t DM/ha from October to December is
  // shut up and cut at 4 t DM/ha (or after three weeks) to 1.5 t DM/ha.
  TMP_CutParams cut;
  cut.Implement = true;
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) cut.ImplementCut_pdk[pdk] = pdk != 1;
  cut.ApplydtRange = true;
  cut.dy_start = 1;
  cut.mn_start = 10;
  cut.dy_end = 31;
  cut.mn_end = 12;
  cut.Wallocate2cut = Pasture(3.5f);
  cut.Wcut = Pasture(4.0f);
  cut.days2cut = 21;
  cut.Residual = Pasture(1.5f);
  s.SetMP_CutParams(cut);

  // 30 kg N/ha of urea after each grazing from March to November, 40 after each silage cut.
  TFertParams afterGrazing = Urea(3, 30.0f);
  afterGrazing.dy_start = 1;
  afterGrazing.mn_start = 3;
  afterGrazing.dy_end = 30;
  afterGrazing.mn_end = 11;
  s.Fertilizer(1).SetParams(afterGrazing);
  TFertParams afterCutting = Urea(4, 40.0f);
  afterCutting.ApplydtRange = false;
  s.Fertilizer(2).SetParams(afterCutting);

  // 25 mm on paddocks 1 to 6 whenever rain falls 30 mm short of the evapotranspiration,
  // November to March.
  TIrrigParams irrigation = s.Irrigation(1).Params();
  irrigation.IrrigOption = 1;
  irrigation.Implement = true;
  irrigation.Amount = 25;
  irrigation.RainfallDeficitCrit = 30;
  irrigation.dy_start = 1;
  irrigation.mn_start = 11;
  irrigation.dy_end = 31;
  irrigation.mn_end = 3;
  s.Irrigation(1).SetParams(irrigation);
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) s.SetImplementIrrig(pdk, pdk <= 6);

  TVDOptions options = s.VDOptions();
  options.IncludeNutrient = true;
  options.IncludePatches = true;
  options.SimLoops = 1;
  s.SetVDOptions(options);
  return Finished(std::move(sim));
}

std::unique_ptr<TEvsim> CuttingTrial() {
  auto sim = NewSimulation();
  TEvsim& s = *sim;
  s.SetManOption(0);
  s.SetSingle_pdk(1);
  s.SetImplementPaddock(1, true);
  Sow(s.Paddock(1), {kRyegrass, kWhiteClover}, 1.0f);
  for (int id = 1; id <= kMaxAnimals; ++id) s.SetImplementAnimalSysNo(kDairy, id, false);  // no stock
  TSP_CutParams cut = s.SP_CutParams();
  cut.SP_CutOption = 0;  // at the end of every month
  cut.SP_CutParams_simple.Residual = Pasture(1.0f);
  cut.SP_Return2Litter = false;
  s.SetSP_CutParams(cut);
  TFertParams afterCutting = Urea(4, 30.0f);
  afterCutting.ApplydtRange = false;
  s.Fertilizer(1).SetParams(afterCutting);
  TVDOptions options = s.VDOptions();
  options.IncludeNutrient = true;
  options.IncludePatches = false;
  options.SimLoops = 1;
  s.SetVDOptions(options);
  return Finished(std::move(sim));
}

TClimateSource ExampleClimate() {
  TClimateSource source;
  source.SiloLoaded = true;
  source.SourceIsSilo = true;
  source.SiloFileName = kClimateFile;
  return source;
}

}  // namespace veldra::examples
