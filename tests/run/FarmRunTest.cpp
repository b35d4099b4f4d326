// A whole dairy farm run through the run control over the Dalby record: ten paddocks of
// different areas in rotation, two herds, soil water, soil carbon and nitrogen with urine
// patches, fertiliser, irrigation and a fire each year. The store must hold, on every day
// sampled, exactly the model values each quantity is copied from, with its conversion; and
// its farm items and annual totals must follow from the stored days.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include "RunTestKit.hpp"
#include "climate/SiloFile.hpp"
#include "model/EvDates.hpp"
#include "run/RunControl.hpp"

namespace veldra {
namespace {

using testing::Recorder;

// Conversions, written out here so that the store's own table is checked, not repeated.
constexpr float tDM = 10.0f / 0.45f;      // kg C/m2 -> t DM/ha
// 1 kg C/m2 is 10000 kg C/ha, and dividing by the 0.45 carbon fraction of dry matter gives kg
// DM/ha; for example, 0.00045 kg C/m2 per day reads as 10 kg DM/ha per day.
constexpr float kgDM = 10000.0f / 0.45f;  // kg C/m2 per day -> kg DM/ha per day
constexpr float ha = 10000.0f;            // kg/m2 -> kg/ha
constexpr float tha = 10.0f;              // kg/m2 -> t/ha
constexpr float mm = 1000.0f;             // m -> mm
// An N:C ratio times 0.45 kg C per kg DM, times 100, gives % N of dry matter, so 45 in all; for
// example, N:C 0.04 is 1.8 %.
constexpr float Npc = 45.0f;              // N:C -> % N of dry matter
constexpr float pc = 1e-4f;               // ppm -> %
constexpr float DM = 1.0f / 0.45f;        // kg C -> kg DM

using PdkValue = std::function<double(const TEvsim&, const TEvPaddock&)>;
// One paddock quantity: no is its index among the store's paddock series, and value reads the
// unconverted model value that factor multiplies.
struct PdkEntry {
  int no;
  float factor;
  PdkValue value;
};

// Gives 0 when the denominator is 0 or less, so shares such as live fraction read 0 on a bare
// paddock instead of dividing by zero.
float Ratio(float a, float b) { return b > 0.0f ? a / b : 0.0f; }

// Every paddock quantity: its number, its factor, and the model value it is copied from.
std::vector<PdkEntry> PaddockEntries() {
  // These accessors keep the table rows short; each returns a reference into the paddock's current
  // variables.
  const auto V = [](const TEvPaddock& p) -> const TPaddockVars& { return p.Vars(); };
  const auto W = [](const TEvPaddock& p) -> const TWaterVars& { return p.Water().Vars(); };
  const auto N = [](const TEvPaddock& p) -> const TNuVars& { return p.Nutrient().Vars(); };
  const auto B = [](const TEvPaddock& p) -> const TPaddockBalVars& { return p.BalVars(); };
  // Fixed quantities. Index [0] of the plant arrays is the paddock total and [ps] a species slot.
  // Rows returning 0.0 expect the store to hold 0 for quantities this farm cannot produce.
  std::vector<PdkEntry> e = {
      {0, tDM, [=](auto&, auto& p) { return V(p).Wtot[0][elC]; }},
      {1, tDM, [=](auto&, auto& p) { return V(p).Wlive[0][elC]; }},
      {2, tDM, [=](auto&, auto& p) { return V(p).Wdead[0][elC]; }},
      {3, tDM, [=](auto&, auto& p) { return V(p).Wleaf[0][elC]; }},
      {4, tDM, [=](auto&, auto& p) { return V(p).Wsheath[0][elC]; }},
      {5, tDM, [=](auto&, auto& p) { return V(p).Wgrain[0][elC]; }},  // no crop paddock on this farm
      {6, tDM, [=](auto&, auto&) { return 0.0; }},
      {7, tDM, [=](auto&, auto& p) { return V(p).Wroot[0][elC]; }},
      {8, 1, [=](auto&, auto& p) { return V(p).LAI_tot[0]; }},
      {9, 1, [=](auto&, auto& p) { return V(p).LAI_live[0]; }},
      {10, 1, [=](auto&, auto& p) { return V(p).LAI_dead[0]; }},
      {11, 1, [=](auto&, auto& p) { return Ratio(V(p).Wlive[0][elC], V(p).Wtot[0][elC]); }},
      {12, 1, [=](auto&, auto& p) { return V(p).hsp[0]; }},
      {13, tDM, [=](auto&, auto& p) { return p.CutYield()[elC]; }},
      {14, kgDM, [=](auto&, auto&) { return 0.0; }},  // not a cutting trial
      {15, kgDM, [=](auto&, auto& p) { return V(p).dWnet[0]; }},
      {16, kgDM, [=](auto&, auto& p) { return std::max(V(p).dWnet[0], 0.0f); }},
      {17, ha, [=](auto&, auto& p) { return V(p).Wplant2soil[0] + V(p).Wroot2soil[0]; }},
      {18, 1, [=](auto&, auto& p) { return V(p).GLF_water[0]; }},
      {19, ha, [=](auto&, auto& p) { return V(p).Pn_day[0]; }},
      {20, ha, [=](auto&, auto& p) { return V(p).Nfix; }},
      {21, 1, [=](auto&, auto& p) { return V(p).gam_dead[0]; }},
      {78, Npc, [=](auto&, auto& p) { return V(p).fNu_shoot[0][elN]; }},
      {79, Npc, [=](auto&, auto& p) { return V(p).fNu_shoot_live[0][elN]; }},
      {80, Npc, [=](auto&, auto& p) { return V(p).fNu_shoot_dead[0][elN]; }},
      {81, Npc, [=](auto&, auto& p) { return V(p).fNu_root[0][elN]; }},
      {90, 1, [=](auto&, auto& p) { return V(p).GLF_nu[0][elN]; }},
      {99, 1, [=](auto&, auto& p) { return V(p).Dig_tot[0]; }},
      {100, 1, [=](auto&, auto& p) { return V(p).Dig_live[0]; }},
      {101, 1, [=](auto&, auto& p) { return V(p).Dig_dead[0]; }},
      {102, DM, [=](auto&, auto& p) { return p.AnIntake_pas(); }},
      {103, tDM, [=](auto&, auto& p) { return p.CropYield().Wgrain[elC]; }},
      {104, 1, [=](auto&, auto& p) { return p.CropYield().HI; }},
      {105, 2.8125f, [=](auto&, auto& p) { return Ratio(p.CropYield().Wgrain[elN], p.CropYield().Wgrain[elC]); }},
      {106, mm, [=](auto&, auto& p) { return W(p).Transp + W(p).Evap; }},
      {107, mm, [=](auto&, auto& p) { return W(p).Evap; }},
      {108, mm, [=](auto&, auto& p) { return W(p).Transp; }},
      {109, mm, [=](auto&, auto& p) { return W(p).Runoff; }},
      {110, mm, [=](auto&, auto& p) { return W(p).Drainage; }},
      {111, mm, [=](auto&, auto& p) { return W(p).Irrig; }},
      {112, mm, [=](auto&, auto& p) { return V(p).WaterRootZone; }},
      {113, mm, [=](auto&, auto& p) { return V(p).WaterProfile; }},
      {114, 100, [=](auto&, auto& p) { return V(p).WaterTopLayer / p.Water().Params().th_sat[1]; }},
      {115, ha, [=](auto&, auto& p) { return N(p).WInorg_leach[0][csNO3] + N(p).WInorg_leach[0][csNH4]; }},
      {116, ha, [=](auto&, auto& p) { return N(p).WInorg_runoff[0][csNO3] + N(p).WInorg_runoff[0][csNH4]; }},
      {117, ha, [=](auto&, auto& p) { return N(p).VolatTot; }},
      {118, ha, [=](auto&, auto& p) { return N(p).SoilDeNitrN2[0]; }},
      {119, ha, [=](auto&, auto& p) { return N(p).SoilDeNitrN2O[0]; }},
      {120, ha, [=](auto&, auto& p) { return N(p).SoilDeNitrN2[0] + N(p).SoilDeNitrN2O[0]; }},
      {121, ha, [=](auto&, auto& p) { return N(p).atm_N_input; }},
      {122, ha,
       [=](auto&, auto& p) {
         const TNuVars& n = N(p);
         // Total N lost: leaching and runoff of both nitrate and ammonium, volatilisation, and
         // both denitrification products, which is the sum of quantities 115, 116, 117 and 120.
         return n.WInorg_leach[0][csNO3] + n.WInorg_leach[0][csNH4] + n.WInorg_runoff[0][csNO3] +
                n.WInorg_runoff[0][csNH4] + n.VolatTot + n.SoilDeNitrN2[0] + n.SoilDeNitrN2O[0];
       }},
      {123, tDM, [=](auto&, auto& p) { return N(p).WDung[elC]; }},
      {124, tDM, [=](auto&, auto& p) { return N(p).WLitter[elC]; }},
      {125, 1, [=](auto&, auto&) { return 0.0; }},
      {136, pc, [=](auto&, auto& p) { return N(p).Cppm_30; }},
      {140, tha, [=](auto&, auto& p) { return N(p).WOrg_Tot_30[elC]; }},
      {144, tha, [=](auto&, auto& p) { return N(p).WOrg_Tot[elC]; }},
      {148, 1, [=](auto&, auto& p) { return N(p).C2N_30Tot; }},
      {149, 1, [=](auto&, auto& p) { return N(p).C2N_30FS; }},
      {153, ha, [=](auto&, auto& p) { return N(p).Cresp_litter; }},
      {154, ha, [=](auto&, auto& p) { return N(p).Cresp_dung; }},
      {155, ha, [=](auto&, auto& p) { return N(p).Cresp_soil; }},
      {156, ha, [=](auto&, auto& p) { return N(p).Cresp_tot; }},
      {157, ha, [=](auto&, auto& p) { return N(p).Dung_in[elC]; }},
      {158, ha, [=](auto&, auto& p) { return N(p).Dung_in[elN]; }},
      {159, ha, [=](auto&, auto& p) { return N(p).Urine_in[elN]; }},
      {160, ha, [=](auto&, auto& p) { return N(p).FertApp[elN]; }},
      {161, 1, [=](auto&, auto& p) { return N(p).fa_patch; }},
      {162, 1, [=](auto&, auto& p) { return p.SD(); }},
      {163, ha, [=](auto&, auto& p) { return B(p).Balance[elC]; }},
      {164, ha, [=](auto&, auto& p) { return B(p).Balance[elN]; }},
      {165, mm, [=](auto&, auto& p) { return W(p).Balance; }},
      {166, ha, [=](auto&, auto& p) { return B(p).Cnet; }},
      {167, ha, [=](auto&, auto& p) { return B(p).Cresp_An_pdk_C; }},
      {168, ha, [=](auto&, auto& p) { return B(p).Cresp_An_pdk_CO2; }},
      {169, ha, [=](auto&, auto& p) { return B(p).Cresp_An_pdk_CH4; }},
      {170, ha, [=](auto&, auto& p) { return B(p).Fire_CH4; }},
      {171, ha, [=](auto&, auto& p) { return B(p).Fire_N2O; }},
      {172, ha, [=](auto&, auto& p) { return B(p).dWOrgC_Tot; }},
      {173, ha, [=](auto&, auto& p) { return B(p).dWOrgC_pool_Tot[Fast]; }},
      {174, ha, [=](auto&, auto& p) { return B(p).dWOrgC_pool_Tot[Slow]; }},
      {175, 1, [=](auto&, auto& p) { return N(p).HL_30F; }},
      {176, 1, [=](auto&, auto& p) { return N(p).HL_30S; }},
      {177, ha, [=](auto&, auto& p) { return N(p).Nmnz_30[0]; }},
      {178, 1,
       [=](const TEvsim& sim, auto& p) {
         const TGHGfactors& f = sim.GHGfactors();
         const TPaddockBalVars& b = B(p);
         // CO2 equivalent in kg/ha. A rise in soil organic C counts as negative, and 44/12 turns C
         // into CO2. Methane C is turned into CH4 by 16/12 and N2O-N into N2O by 44/28, then each
         // is weighted by the simulation's factor. The factor is 1 because ha is applied inside.
         return ha * (-44.0 / 12.0 * b.dWOrgC_Tot + f.CH4toCO2e * 16.0 / 12.0 * (b.Cresp_An_pdk_CH4 + b.Fire_CH4) +
                      f.N2OtoCO2e * 44.0 / 28.0 * (N(p).SoilDeNitrN2O[0] + b.Fire_N2O));
       }},
  };
  // Per-species blocks of eight: slot ps of the block starting after first takes number first +
  // ps, so Wtot fills 22..29, its share 30..37, and so on up to GLF_nu at 91..98.
  for (int ps = 1; ps <= 8; ++ps) {
    e.push_back({21 + ps, tDM, [=](auto&, auto& p) { return V(p).Wtot[ps][elC]; }});
    e.push_back({29 + ps, 1, [=](auto&, auto& p) { return Ratio(V(p).Wtot[ps][elC], V(p).Wtot[0][elC]); }});
    e.push_back({37 + ps, tDM, [=](auto&, auto& p) { return V(p).Wroot[ps][elC]; }});
    e.push_back({45 + ps, kgDM, [=](auto&, auto& p) { return V(p).dWnet[ps]; }});
    e.push_back({53 + ps, 1, [=](auto&, auto& p) { return V(p).LAI_tot[ps]; }});
    e.push_back({61 + ps, 1, [=](auto&, auto& p) { return V(p).LAI_live[ps]; }});
    e.push_back({69 + ps, 1, [=](auto&, auto& p) { return V(p).LAI_dead[ps]; }});
    e.push_back({81 + ps, Npc, [=](auto&, auto& p) { return V(p).fNu_shoot[ps][elN]; }});
    e.push_back(
        {90 + ps, 1, [=](auto&, auto& p) { return V(p).GLF_nu[ps][elN]; }});  // a 0..1 factor, as the total
  }
  // Depths 1..5 fill 126..130 for ppm and 131..135 for organic C.
  for (int k = 1; k <= 5; ++k) {
    e.push_back({125 + k, pc, [=](auto&, auto& p) { return N(p).Cppm_d[k]; }});
    e.push_back({130 + k, tha, [=](auto&, auto& p) { return N(p).WOrg_d[k][elC]; }});
  }
  // With pools numbered 0..2, these fill 137..139, 141..143, 145..147 and 150..152 around the
  // fixed totals; the coverage check in the first test depends on that.
  for (int pool : {Fast, Slow, Inert}) {
    e.push_back({137 + pool, pc, [=](auto&, auto& p) { return N(p).Cppm_pool_30[pool]; }});
    e.push_back({141 + pool, tha, [=](auto&, auto& p) { return N(p).WOrg_pool_30[pool][elC]; }});
    e.push_back({145 + pool, tha, [=](auto&, auto& p) { return N(p).WOrg_pool_Tot[pool][elC]; }});
    e.push_back({150 + pool, 1, [=](auto&, auto& p) { return N(p).C2N_30pool[pool]; }});
  }
  return e;
}

using AnValue = std::function<double(const TEvsim&, const TEvanimal&, int id)>;
// One herd quantity, read from the simulation, the herd and its id, and multiplied by factor.
struct AnEntry {
  int no;
  float factor;
  AnValue value;
};

std::vector<AnEntry> AnimalEntries() {
  // The herd's intake record, read by most entries below.
  const auto I = [](const TEvanimal& a) -> const TAnimalIntake& { return a.Intake(); };
  return {
      {0, 1, [](auto& sim, auto&, int id) { return sim.NoAnimals(3, id); }},
      {1, DM, [=](auto&, auto& a, int) { return I(a).Intake_tot_an[elC]; }},
      {2, 1, [=](auto&, auto& a, int) { return I(a).Intake_tot_an[elN]; }},
      {3, DM, [=](auto&, auto& a, int) { return I(a).Intake_pas_an[elC]; }},
      {4, 1, [=](auto&, auto& a, int) { return I(a).Intake_pas_an[elN]; }},
      {5, DM, [=](auto&, auto& a, int) { return I(a).Intake_frg_an[elC]; }},
      {6, 1, [=](auto&, auto& a, int) { return I(a).Intake_frg_an[elN]; }},
      {7, DM, [=](auto&, auto& a, int) { return I(a).Intake_conc_an[elC]; }},
      {8, 1, [=](auto&, auto& a, int) { return I(a).Intake_conc_an[elN]; }},
      {9, DM, [=](auto&, auto& a, int) { return I(a).Intake_MR_an[elC]; }},
      {10, 1, [=](auto&, auto& a, int) { return I(a).Intake_MR_an[elN]; }},
      {11, DM, [=](auto&, auto& a, int) { return I(a).Intake_milk_an[elC]; }},
      {12, 1, [=](auto&, auto& a, int) { return I(a).ME_intake_an; }},
      {13, 1, [](auto&, auto& a, int) { return a.Vars().ME_intake_opt_req; }},
      {14, 1, [](auto&, auto& a, int) { return a.Vars().ME_intake_mx_req; }},
      {15, 1, [](auto&, auto& a, int) { return a.PastureInputs().dig_pas_tot; }},
      {16, 1, [](auto&, auto& a, int) { return a.Vars().W; }},
      {17, 1, [](auto&, auto& a, int) { return a.Vars().W_P; }},
      {18, 1, [](auto&, auto& a, int) { return a.Vars().W_F; }},
      {19, 1, [](auto&, auto& a, int) { return a.Vars().W_H; }},
      {20, 1, [](auto&, auto& a, int) { return a.SD(); }},
      {21, 1, [](auto&, auto& a, int) { return a.Vars().Milk; }},
      {22, 1, [=](auto&, auto& a, int) { return Ratio(a.Vars().Milk, I(a).Intake_tot_an[elC] / 0.45f); }},
      {23, 1, [](auto&, auto& a, int) { return a.Outputs().Resp_CH4; }},
  };
}

using ClmValue = std::function<double(const TClimate&)>;
// Climate quantities are stored unconverted, under the single item 0.
const std::vector<std::pair<int, ClmValue>> kClimateEntries = {
    {0, [](auto& c) { return c.Rain(); }},     {1, [](auto& c) { return c.Tmx(); }},
    {2, [](auto& c) { return c.Tmean(); }},    {3, [](auto& c) { return c.Tmn(); }},
    {4, [](auto& c) { return c.TranspC3(); }}, {5, [](auto& c) { return c.TranspC4(); }},
};

// Stored and expected agree to single-precision rounding of the conversion.
bool Agree(float stored, double expected, double tolerance = 2e-6) {
  // Relative tolerance plus 1e-12, so a model 0 agrees only with a stored value within 1e-12 of
  // it; with tolerance 0 that absolute margin is all that is left.
  return std::fabs(stored - expected) <= tolerance * std::fabs(expected) + 1e-12;
}

// One two-year run is shared by every test in the suite. The run calls the recorder's AfterDay
// hook each day, and CheckSampledDay fills the static mismatch list, nonZero set and sampledDays
// count, which the tests read after the run.
class DairyFarmRun : public ::testing::Test {
 protected:
  static inline const std::vector<float>& kAreas = testing::kTenPaddockAreas;

  static void SetUpTestSuite() {
    sim = testing::TenPaddockDairyFarm(EncodeDate(1985, 1, 1), EncodeDate(1986, 12, 31));
    Recorder recorder;
    // The lambda captures nothing; it reaches the fixture through static members.
    recorder.AfterDay = [] { CheckSampledDay(); };
    result = TRunControl(*sim, store, nullptr).Run(testing::SiloClimate(testing::kDalbySilo), recorder);
  }

  static void TearDownTestSuite() {
    store.Free();
    sim.reset();
  }

  // A day is sampled on every 29th day number, on 1 March, on 31 December, and on any day with N
  // fertiliser or irrigation on paddock 1 or runoff on paddock 2. Event days are checked even when
  // they fall between the regular samples.
  static bool Sampled(TDateTime d) {
    const TDecodedDate x = DecodeDate(d);
    const TNuVars& n = sim->Paddock(1).Nutrient().Vars();
    return static_cast<int>(d) % 29 == 0 || (x.month == 3 && x.day == 1) || (x.month == 12 && x.day == 31) ||
           n.FertApp[elN] > 0.0f || sim->Paddock(1).Water().Vars().Irrig > 0.0f ||
           sim->Paddock(2).Water().Vars().Runoff > 0.0f;
  }

  // Records the mismatch instead of failing at once, since the hook runs inside the run and not
  // inside a test body.
  static void Mismatch(const std::string& what, int no, int item, float stored, double expected) {
    std::ostringstream s;
    s << what << " " << no << ", item " << item << " on day " << sim->Today() << ": stored " << stored
      << ", model " << expected;
    mismatches.push_back(s.str());
  }

  // The day's stored values against the model's own, converted by the test's factors.
  static void CheckSampledDay() {
    // The hook runs after the day is stored, so the store and the model hold the same day.
    const TDateTime d = sim->Today();
    if (!Sampled(d)) return;
    ++sampledDays;
    // Day slot and year index the store; slot 0 is the annual total, so only days 1..366 are read
    // here.
    const int doy = DayNoInYear(d), yr = DecodeDate(d).year;
    for (int item = 1; item <= store.NoPdks(); ++item) {
      // Store items 1..NoPdks map back to paddock numbers through fnPdkNo; the paddock values sit
      // in sub-item 0.
      const TEvPaddock& p = sim->Paddock(store.fnPdkNo(item));
      for (const PdkEntry& e : kPdk) {
        const double expected = e.factor * e.value(*sim, p);
        const float stored = store.St_pdk(e.no).Getx(item, 0, doy, yr);
        // The CO2 equivalent sums terms of either sign: rounding is relative to the terms.
        if (!(e.no == 178 ? Agree(stored, expected, 0.0) ||
                                std::fabs(stored - expected) < 1e-5 * (1 + std::fabs(expected))
                          : Agree(stored, expected)))
          Mismatch("paddock quantity", e.no, item, stored, expected);
        // Only non-zero stored values count here, so the first test can show that each quantity
        // the farm moves was seen moving.
        if (stored != 0.0f) nonZero.insert(e.no);
      }
      // The inorganic ppm arrays are indexed [patch][nitrate or ammonium][layer].
      const TCSPatchLayerArrayS& ppm = p.Nutrient().Vars().Inorg_ppm;
      for (int L = 1; L <= p.NoSoilLayers(); ++L) {
        // The order here (water content, nitrate for patches 0..2, then ammonium for patches 0..2)
        // must match the store's seven layer quantities with patches, and they are compared
        // without any factor.
        const double layer[7] = {p.Water().Vars().th[L], ppm[0][csNO3][L], ppm[1][csNO3][L], ppm[2][csNO3][L],
                                 ppm[0][csNH4][L],       ppm[1][csNH4][L], ppm[2][csNH4][L]};
        for (int q = 0; q < 7; ++q)
          if (!Agree(store.St_pdk_L(q).Getx(item, L, doy, yr), layer[q]))
            Mismatch("layer quantity", q, item, store.St_pdk_L(q).Getx(item, L, doy, yr), layer[q]);
      }
    }
    // Herd items map to herd ids through fnAnNo, and each value is read from that id's animal.
    for (int item = 1; item <= store.NoAns(); ++item) {
      const int id = store.fnAnNo(item);
      for (const AnEntry& e : kAn) {
        const double expected = e.factor * e.value(*sim, sim->Animal(id), id);
        const float stored = store.St_an(e.no).Getx(item, 0, doy, yr);
        if (!Agree(stored, expected)) Mismatch("animal quantity", e.no, item, stored, expected);
      }
    }
    // Climate values are compared on item 0 only.
    for (const auto& [no, value] : kClimateEntries) {
      const float stored = store.St_clm(no).Getx(0, 0, doy, yr);
      if (!Agree(stored, value(sim->Climate())))
        Mismatch("climate quantity", no, 0, stored, value(sim->Climate()));
    }
  }

  // The farm item of every day slot against the weighted sum of the items.
  static void ExpectFarmItems(const TSt_data& s, int items, int layers, const std::vector<double>& w) {
    // Every slot of both years is checked with exact float equality, including slot 0 for the
    // annual totals and each layer sub-item, so the farm item must be the same weighted sum the
    // store forms.
    for (int yr = 1985; yr <= 1986; ++yr)
      for (int sub = 0; sub <= layers; ++sub)
        for (int doy = 0; doy <= 366; ++doy) {
          double sum = 0.0;
          for (int k = 1; k <= items; ++k) sum += w[k] * s.Getx(k, sub, doy, yr);
          ASSERT_EQ(s.Getx(0, sub, doy, yr), static_cast<float>(sum)) << yr << " " << sub << " " << doy;
        }
  }

  static inline std::unique_ptr<TEvsim> sim;
  static inline TStorage store;
  static inline TRunResult result;
  // These tables are built when the static members are initialised, before SetUpTestSuite starts
  // the run whose hook reads them.
  static inline const std::vector<PdkEntry> kPdk = PaddockEntries();
  static inline const std::vector<AnEntry> kAn = AnimalEntries();
  static inline std::vector<std::string> mismatches;
  static inline std::set<int> nonZero;
  static inline int sampledDays = 0;
};

TEST_F(DairyFarmRun, EveryStoredQuantityIsTheModelValueItWasCopiedFrom) {
  ASSERT_TRUE(result.Finished()) << result.Message;
  ASSERT_EQ(store.NoPdks(), 10);
  ASSERT_EQ(store.NoAns(), 2);
  // The tables above cover every quantity once.
  std::vector<int> numbers;
  for (const PdkEntry& e : kPdk) numbers.push_back(e.no);
  std::sort(numbers.begin(), numbers.end());
  for (int q = 0; q < kNoPdkQuantities; ++q) ASSERT_EQ(numbers[q], q);
  ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kNoPdkQuantities));
  // The herd table is checked by size only, since its entries are numbered 0..23 in order.
  ASSERT_EQ(kAn.size(), static_cast<std::size_t>(kNoAnQuantities));

  // Two years give about 25 days from the 29-day rule, so more than 40 means the event days were
  // sampled too.
  EXPECT_GT(sampledDays, 40);
  // Only the first 20 mismatches are printed, to keep a failing run readable.
  for (std::size_t k = 0; k < std::min<std::size_t>(mismatches.size(), 20); ++k)
    ADD_FAILURE() << mismatches[k];
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " mismatches";

  // The comparison means something: every quantity this farm moves was seen away from 0. Left
  // out: what grazing, cutting and crops make (none yet on this farm, so no urine patches either),
  // the unused number, and species slots 6..8, which hold crops.
  std::set<int> quiet = {5, 6, 13, 14, 102, 103, 104, 105, 125, 157, 158, 159, 161, 162, 167, 168, 169};
  for (int ps = 6; ps <= 8; ++ps)
    for (int first : {22, 30, 38, 46, 54, 62, 70, 82, 91}) quiet.insert(first + ps - 1);
  for (int q = 0; q < kNoPdkQuantities; ++q) {
    if (quiet.count(q)) continue;
    EXPECT_TRUE(nonZero.count(q)) << "quantity " << q << " was 0 on every sampled day";
  }
}

TEST_F(DairyFarmRun, TheFarmWeighsPaddocksByAreaAndHerdsByHeadCountStably) {
  ASSERT_TRUE(result.Finished());
  double area = 0.0;
  for (float a : kAreas) area += a;
  // Item 0 gets a weight of 0 first, so wPdk[k] lines up with item k; each paddock weighs its
  // share of the total area.
  std::vector<double> wPdk = {0.0};
  for (float a : kAreas) wPdk.push_back(a / area);
  // The herds by their head counts on the run's last day (150 and 50 while nothing changes them).
  const double head1 = sim->NoAnimals(3, 1), head2 = sim->NoAnimals(3, 2);
  ASSERT_GT(head1 + head2, 0.0);
  // Herds weigh their share of the head count on the last day.
  const std::vector<double> wAn = {0.0, head1 / (head1 + head2), head2 / (head1 + head2)};

  // The second pass runs after CalcTotals is called again and expects identical values, so
  // recomputing the totals must not add them onto the old ones.
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    for (int q = 0; q < kNoPdkQuantities; ++q) ExpectFarmItems(store.St_pdk(q), 10, 0, wPdk);
    for (int q = 0; q < store.NoLayerQuantities(); ++q)
      ExpectFarmItems(store.St_pdk_L(q), 10, store.NoLayers(), wPdk);
    for (int q = 0; q < kNoAnQuantities; ++q) ExpectFarmItems(store.St_an(q), 2, 0, wAn);
    // The farm head count is a weighted sum of head counts, (h1² + h2²) / (h1 + h2); with 150 and
    // 50 that gives (22500 + 2500) / 200 = 125.
    EXPECT_EQ(store.St_an(aqNumber).Getx(0, 0, 365, 1986),
              static_cast<float>(wAn[1] * head1 + wAn[2] * head2));
    store.CalcTotals();  // the second pass checks the totals computed again
  }
  // More than 10 layers, so the layer sub-items exercise more than a shallow profile.
  EXPECT_GT(store.NoLayers(), 10);
}

TEST_F(DairyFarmRun, AnnualDrainageAndLeachingAreTheSumsOfTheirDays) {
  ASSERT_TRUE(result.Finished());
  double drained = 0.0, leached = 0.0;
  // Slot 0 of each year must equal the sum of days 1..365, since neither 1985 nor 1986 is a leap
  // year; this includes the farm item 0.
  for (int q : {pqDrainage, pqNLeached}) {
    const TSt_data& s = store.St_pdk(q);
    for (int item = 0; item <= store.NoPdks(); ++item) {
      for (int yr = 1985; yr <= 1986; ++yr) {
        double sum = 0.0;
        for (int doy = 1; doy <= 365; ++doy) sum += s.Getx(item, 0, doy, yr);
        EXPECT_NEAR(s.Getx(item, 0, 0, yr), sum, 1e-6 * sum + 1e-9) << q << " " << item << " " << yr;
        (q == pqDrainage ? drained : leached) += item > 0 ? sum : 0.0;
      }
    }
  }
  // The thresholds show water drained and nitrogen leached on this farm, so the sum checks above
  // are not comparing zeros.
  EXPECT_GT(drained, 10.0);  // mm over the paddock-years
  EXPECT_GT(leached, 0.01);  // kg N/ha
}

// A short farm run with fires and soil carbon and nitrogen into its own store.
std::unique_ptr<TEvsim> BurntFarm(const TGHGfactors& factors, TStorage& store) {
  auto sim = testing::DairyRotation({2.0f, 1.0f}, {40});
  // The climate is read from the SILO file into the simulation before the run.
  EXPECT_EQ(ReadSILOFile(sim->Climate(), testing::kDalbySilo), kSiloLoaded);
  sim->SetDates({EncodeDate(1990, 1, 1), EncodeDate(1990, 12, 31)});
  TFireParams fire = sim->FireParams();
  fire.ImplementFire = true;
  fire.FireFreq = 1;
  sim->SetFireParams(fire);
  // These greenhouse gas factors are applied in this run's CO2-equivalent series.
  sim->SetGHGfactors(factors);
  Recorder recorder;
  EXPECT_TRUE(TRunControl(*sim, store, nullptr).Run(testing::ExcelClimate(), recorder).Finished());
  return sim;
}

TEST(StoredGreenhouseGases, NewFactorsGiveTheSeriesOfARunMadeWithThem) {
  const TGHGfactors newFactors{25.0f, 298.0f};
  TStorage before, after;
  // The first simulation is kept so its factors can be changed afterwards; the second run's
  // simulation is dropped, and only its store is used.
  auto sim = BurntFarm(TGHGfactors{}, before);
  BurntFarm(newFactors, after);
  const TSt_data& oldSeries = before.St_pdk(pqCO2e);
  const float oldDay = oldSeries.Getx(1, 0, 60, 1990), oldYear = oldSeries.Getx(0, 0, 0, 1990);

  sim->SetGHGfactors(newFactors);
  // ReSetCO2e rebuilds the stored CO2 equivalent with the simulation's new factors, leaving the
  // rest of the store as run.
  before.ReSetCO2e();
  EXPECT_NE(oldSeries.Getx(1, 0, 60, 1990), oldDay);  // the fire day's methane and N2O count for more
  EXPECT_NE(oldSeries.Getx(0, 0, 0, 1990), oldYear);
  // Items 0..2 are the farm and its two paddocks; every day slot and the annual total must equal
  // the run made with the new factors.
  for (int item = 0; item <= 2; ++item)
    for (int doy = 0; doy <= 366; ++doy)
      ASSERT_EQ(before.St_pdk(pqCO2e).Getx(item, 0, doy, 1990), after.St_pdk(pqCO2e).Getx(item, 0, doy, 1990))
          << item << " " << doy;
}

}  // namespace
}  // namespace veldra
