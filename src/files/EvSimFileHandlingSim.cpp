// The simulation element ("Evsim"): the climate parameters, model options, dates, greenhouse-gas
// factors and every management setting, with the rules that let files of older builds load.

#include <cmath>

#include "files/EvSimFileHandling.hpp"
#include "files/SimulationFile.hpp"
#include "files/XmlValues.hpp"
#include "messages/Messages.hpp"

namespace veldra {

namespace {

// Version rules: what older builds did not write, or wrote otherwise.
constexpr int kBuildManOptionStock = 70;
// AllowMultWeanerPerYr is read from build 84 on; older files keep the value the simulation already
// held.
constexpr int kBuildMultWeaner = 84;
// The weaner removal columns (months, weeks, RemoveOption) are read only from build 80.
constexpr int kBuildWeanerRemoval = 80;
// The dam columns from NoKids to RemoveOption are read only from build 119.
constexpr int kBuildDamWeaning = 119;
// From build 136 the single-paddock cut has an option and a date list. Earlier files held just the
// simple cut's residual.
constexpr int kBuildSPcutDate = 136;
// From build 136 each single-paddock graze date has its own animal number. Earlier files get one
// number for every date, which XMLToSim takes from the stock just read.
constexpr int kBuildGrazeDateAnNo = 136;

// Management options: 0 single paddock cut .. 4 subdivided paddock.
constexpr int kMaxManOption = 4;
// Month records are arrays of 12, index m-1 holding month m.
constexpr int kMonths = 12;
constexpr int kFeedSteps = 6;  // digits of a packed FeedOrder

// ---- Plain records, written and read by one layout each -------------------------------------

template <class V, class P>
void VisitClimateParams(V& v, P& p) {
  // Each Visit function names a record's values once. SimToXML passes a TXMLValueWriter, and
  // XMLToSim a TXMLValueReader over a copy of the simulation's current record that is set back
  // afterwards. A value added here is therefore both written and read.
  v.Single("lat", p.lat);
  v.Single("tau", p.tau);
  v.Single("elevation", p.elevation);
  v.Single("Patm_sf", p.Patm_sf);
  // Every element of RainHours, from index 0, is kept as one list.
  v.Integers("RainHours", "Int array", std::span(p.RainHours));
  v.Boolean("RainHoursFixed", p.RainHoursFixed);
  v.Single("Js_frac_clear", p.Js_frac_clear);
  v.Boolean("WS_const", p.WS_const);
  v.Boolean("CO2_const", p.CO2_const);
  v.Single("WS_const_value", p.WS_const_value);
  v.Single("CO2_const_value", p.CO2_const_value);
  v.Single("gcC3", p.gcC3);
  v.Single("gcC4", p.gcC4);
}

template <class V, class O>
void VisitVDOptions(V& v, O& o) {
  v.Boolean("IncludeNutrient", o.IncludeNutrient);
  v.Boolean("IncludePatches", o.IncludePatches);
  v.Integer("SimLoops", o.SimLoops);
  v.String("UserPdkVars_IC_name", o.UserPdkVars_IC_name);
  v.Boolean("UseUserPdkVars_IC", o.UseUserPdkVars_IC);
  v.Boolean("ResetUserPdkVars_IC", o.ResetUserPdkVars_IC);
}

template <class V, class P>
void VisitSPgrazeOptions(V& v, P& p) {
  // Writer and reader make the same Group calls in the same order, so these group names are part
  // of the file layout for both directions. SP_GrazeParams_RG_wt_date is not here; WriteSPgraze
  // and ReadSPgraze handle it because of its date lists.
  auto ss = v.Group("SP_GrazeParams_SS");
  ss.Boolean("IncludeDeStock", p.SP_GrazeParams_SS.IncludeDeStock);
  ss.Single("dwt_DeStock", p.SP_GrazeParams_SS.dwt_DeStock);
  ss.Single("dwt_ReStock", p.SP_GrazeParams_SS.dwt_ReStock);
  ss.Integer("MinDays_DeStock", p.SP_GrazeParams_SS.MinDays_DeStock);
  auto vss = v.Group("SP_GrazeParams_VSS");
  vss.Integer("vss_interval", p.SP_GrazeParams_VSS.vss_interval);
  vss.Boolean("vss_interval_days", p.SP_GrazeParams_VSS.vss_interval_days);
  vss.Single("Residual_vss", p.SP_GrazeParams_VSS.Residual_vss);
  vss.Single("vss_SD_mx", p.SP_GrazeParams_VSS.vss_SD_mx);
  vss.Boolean("Implement_vss_SD_mx", p.SP_GrazeParams_VSS.Implement_vss_SD_mx);
  auto wt = v.Group("SP_GrazeParams_RG_wt");
  wt.Single("dwt_DeStock", p.SP_GrazeParams_RG_wt.dwt_DeStock);
  wt.Single("dwt_ReStock", p.SP_GrazeParams_RG_wt.dwt_ReStock);
  wt.Single("Wpas_residual", p.SP_GrazeParams_RG_wt.Wpas_residual);
  auto time = v.Group("SP_GrazeParams_RG_time");
  time.Boolean("Interval_days", p.SP_GrazeParams_RG_time.Interval_days);
  time.Integer("Interval", p.SP_GrazeParams_RG_time.Interval);
  time.Single("Wpas_residual", p.SP_GrazeParams_RG_time.Wpas_residual);
  auto days = v.Group("SP_GrazeParams_RG_wt_days");
  days.Single("Wpas_graze", p.SP_GrazeParams_RG_wt_days.Wpas_graze);
  days.Single("Wresidual", p.SP_GrazeParams_RG_wt_days.Wresidual);
  days.Integer("days_on_pdk", p.SP_GrazeParams_RG_wt_days.days_on_pdk);
}

template <class V, class P>
void VisitMPgrazeParams(V& v, P& p) {
  // For files up to release 5.0.41, XMLToSim turns an option 3 read here into 4.
  v.Integer("MP_GrazeOption", p.MP_GrazeOption);
  v.Integer("dy_start", p.dy_start);
  v.Integer("mn_start", p.mn_start);
  auto fixed = v.Group("MP_GrazeParams_FixedTime");
  fixed.Integer("DaysOnPdk", p.MP_GrazeParams_FixedTime.DaysOnPdk);
  fixed.Boolean("Sequence", p.MP_GrazeParams_FixedTime.Sequence);
  auto wt = v.Group("MP_GrazeParams_Wt");
  wt.Single("Wpas_graze", p.MP_GrazeParams_Wt.Wpas_graze);
  wt.Single("Wpas_residual", p.MP_GrazeParams_Wt.Wpas_residual);
  wt.Single("Wpas_moveon", p.MP_GrazeParams_Wt.Wpas_moveon);
  wt.Single("Wpas_crit", p.MP_GrazeParams_Wt.Wpas_crit);
  wt.Boolean("ChaseFeed", p.MP_GrazeParams_Wt.ChaseFeed);
  auto leaf = v.Group("MP_GrazeParams_LeafStage");
  leaf.Single("LeafStage", p.MP_GrazeParams_LeafStage.LeafStage);
  leaf.Single("Wpas_graze", p.MP_GrazeParams_LeafStage.Wpas_graze);
  leaf.Single("Wpas_residual", p.MP_GrazeParams_LeafStage.Wpas_residual);
  leaf.Single("Wpas_moveon", p.MP_GrazeParams_LeafStage.Wpas_moveon);
  leaf.Single("Wpas_crit", p.MP_GrazeParams_LeafStage.Wpas_crit);
  leaf.Boolean("ChaseFeed", p.MP_GrazeParams_LeafStage.ChaseFeed);
  // Kept with the leaf-stage values, though it belongs to the phase.
  leaf.Boolean("Remove_Dry_MP_rotation", p.Remove_Dry_MP_rotation);
}

template <class V, class P>
void VisitMPCutParams(V& v, P& p) {
  v.Boolean("Implement", p.Implement);
  // Only paddocks 1 onward are kept; element 0 of ImplementCut_pdk is never written or read.
  v.Booleans("ImplementCut_pdk", "Bool array", std::span(p.ImplementCut_pdk).subspan(1));
  v.Boolean("ApplydtRange", p.ApplydtRange);
  v.Integer("dy_start", p.dy_start);
  v.Integer("mn_start", p.mn_start);
  v.Integer("dy_end", p.dy_end);
  v.Integer("mn_end", p.mn_end);
  v.Single("Wallocate2cut", p.Wallocate2cut);
  v.Single("Wcut", p.Wcut);
  v.Integer("days2cut", p.days2cut);
  v.Single("Residual", p.Residual);
  v.Boolean("Return2Litter", p.Return2Litter);
}

template <class V, class P>
void VisitCropGrazeParams(V& v, P& p) {
  v.Boolean("ImplementGrazeCrop", p.ImplementGrazeCrop);
  v.Integer("dy_sow", p.dy_sow);
  v.Integer("mn_sow", p.mn_sow);
  v.Boolean("Include_graze", p.Include_graze);
  v.Single("Wcrop_graze", p.Wcrop_graze);
  v.Single("Wcrop_res", p.Wcrop_res);
  v.Single("Wcrop_moveon", p.Wcrop_moveon);
  v.Integer("Harvest_option", p.Harvest_option);
  v.Integer("days2graze", p.days2graze);
  v.Single("Wcrop_res_brassica", p.Wcrop_res_brassica);
}

template <class V, class P>
void VisitFireParams(V& v, P& p) {
  v.Boolean("ImplementFire", p.ImplementFire);
  v.Integer("Fire_yr_ref", p.Fire_yr_ref);
  v.Integer("FireFreq", p.FireFreq);
  v.Integer("Fire_dy", p.Fire_dy);
  v.Integer("Fire_mn", p.Fire_mn);
  v.Boolean("FireRandom", p.FireRandom);
  v.Single("eps_fire", p.eps_fire);
  v.Single("be_CH4", p.be_CH4);
  v.Single("be_COx", p.be_COx);
  v.Single("be_N2O", p.be_N2O);
  v.Single("fN_ash", p.fN_ash);
  v.Single("gam_ash", p.gam_ash);
}

template <class V, class P>
void VisitFertParams(V& v, P& p) {
  v.Integer("FertOption", p.FertOption);
  v.Boolean("Implement", p.Implement);
  // One amount per chemical species, the whole TCsArrayS as one list.
  v.Singles("Amount", "TCsArrayS", std::span(p.Amount));
  v.Integer("dy_start", p.dy_start);
  v.Integer("mn_start", p.mn_start);
  v.Integer("dy_end", p.dy_end);
  v.Integer("mn_end", p.mn_end);
  v.Boolean("ApplydtRange", p.ApplydtRange);
  v.Integer("App_dy", p.App_dy);
  v.Integer("App_mn", p.App_mn);
  v.Boolean("ApplyDailyEquiv", p.ApplyDailyEquiv);
  v.Singles("SoilNuCrit", "TElArrayS", std::span(p.SoilNuCrit));
  v.Singles("LeafNuFracCrit", "TElArrayS", std::span(p.LeafNuFracCrit));
  v.Integer("MinDaysBetweenApp", p.MinDaysBetweenApp);
}

template <class V, class P>
void VisitIrrigParams(V& v, P& p) {
  v.Integer("IrrigOption", p.IrrigOption);
  v.Boolean("Implement", p.Implement);
  // The strategy's amount is an integer here, while the per-date amounts of IrrigParams_date are
  // singles rounded on writing.
  v.Integer("Amount", p.Amount);
  v.Integer("dy_start", p.dy_start);
  v.Integer("mn_start", p.mn_start);
  v.Integer("dy_end", p.dy_end);
  v.Integer("mn_end", p.mn_end);
  v.Boolean("ApplydtRange", p.ApplydtRange);
  v.Integer("RainfallDeficitCrit", p.RainfallDeficitCrit);
  v.Single("SoilWaterFracCrit", p.SoilWaterFracCrit);
  v.Single("GLFwaterCrit", p.GLFwaterCrit);
  v.Integer("IrrigInterval", p.IrrigInterval);
  v.Integer("hour_start", p.hour_start);
  v.Integer("hour_end", p.hour_end);
  v.Integer("MinDaysBetweenApp", p.MinDaysBetweenApp);
}

template <class V, class P>
void VisitNIParams(V& v, P& p) {
  v.Single("NI_init", p.NI_init);
  v.Integer("NI_duration", p.NI_duration);
  v.Single("NI_q", p.NI_q);
  v.Integer("App_dy", p.App_dy);
  v.Integer("App_mn", p.App_mn);
  v.Boolean("Implement", p.Implement);
}

// The subdivided paddock's own settings (the rest is derived from them). Kept after every
// other setting, so files of other builds, which have no such element, read as before.
template <class V, class P>
void VisitSHPparams(V& v, P& p) {
  v.Single("SHP_pdk_area", p.SHP_pdk_area);
  v.Single("SHP_Wpas_graze", p.SHP_Wpas_graze);
  v.Single("SHP_Wresidual", p.SHP_Wresidual);
  v.Integer("SHP_days_on_pdk", p.SHP_days_on_pdk);
  v.Integer("SHP_Nreturn", p.SHP_Nreturn);
}

// ---- Records held per stock slot or per month: one list per field --------------------------
//
// Each field of a record kept for the 17 stock slots of a category (or the 12 months) is one
// list element over the slots; the column visitors below write and read such lists. A column
// read only from a given build on is skipped for older files.

template <class T>
void WriteValues(pugi::xml_node e, const char* name, const char* label, std::span<const T> values) {
  // The list writer is picked at compile time from the column type. int and float have their own
  // branches, and every other type takes the Boolean branch, so a column of a new type needs its
  // own branch here and in ReadValues.
  if constexpr (std::is_same_v<T, int>)
    XML_WriteIntArray(e, name, label, values);
  else if constexpr (std::is_same_v<T, float>)
    XML_WriteSingleArray(e, name, label, values);
  else
    XML_WriteBoolArray(e, name, label, values);
}

template <class T>
void ReadValues(pugi::xml_node e, const char* name, std::span<T> values) {
  if constexpr (std::is_same_v<T, int>)
    XML_ReadIntArray(e, name, values);
  else if constexpr (std::is_same_v<T, float>)
    XML_ReadSingleArray(e, name, values);
  else
    XML_ReadBoolArray(e, name, values);
}

// Gathers one field from every row into a temporary array and writes it as one list. The trailing
// build argument is there only so this class and TColumnReader fit the same Visit calls; it is
// ignored.
class TColumnWriter {
 public:
  explicit TColumnWriter(pugi::xml_node e) : FElement(e) {}
  template <class R, size_t N, class T>
  void Column(const std::string& name, const char* label, std::array<R, N>& rows, T R::*field, int = 0) {
    std::array<T, N> values;
    for (size_t k = 0; k < N; ++k) values[k] = rows[k].*field;
    WriteValues<T>(FElement, name.c_str(), label, values);
  }

 private:
  pugi::xml_node FElement;
};

// The values start as the rows' current ones and are copied back after the read. Whatever the read
// does not fill therefore keeps its previous value.
class TColumnReader {
 public:
  TColumnReader(pugi::xml_node e, int build) : FElement(e), FBuild(build) {}
  template <class R, size_t N, class T>
  void Column(const std::string& name, const char*, std::array<R, N>& rows, T R::*field, int sinceBuild = 0) {
    // Example: for a build-118 file, the columns marked kBuildDamWeaning (119) are skipped and
    // those fields stay as the simulation had them.
    if (FBuild < sinceBuild) return;
    std::array<T, N> values;
    for (size_t k = 0; k < N; ++k) values[k] = rows[k].*field;
    ReadValues<T>(FElement, name.c_str(), std::span(values));
    for (size_t k = 0; k < N; ++k) rows[k].*field = values[k];
  }

 private:
  pugi::xml_node FElement;
  int FBuild;
};

// Element names end in the category number, e.g. Birth_dy_2 for category 2. Only the writer uses
// the label, since TColumnReader ignores it, so the mixed spellings "Int array" and "Int_array"
// affect written output alone.
template <class V>
void VisitDamColumns(V& v, std::array<TDamParams, kMaxAnimals>& rows, const std::string& c) {
  v.Column("Birth_dy_" + c, "Int array", rows, &TDamParams::Birth_dy);
  v.Column("Birth_mn_" + c, "Int array", rows, &TDamParams::Birth_mn);
  v.Column("LactDays_" + c, "Int array", rows, &TDamParams::LactDays);
  v.Column("NoKids_" + c, "Int array", rows, &TDamParams::NoKids, kBuildDamWeaning);
  v.Column("dy_end_" + c, "Int array", rows, &TDamParams::dy_end, kBuildDamWeaning);
  v.Column("mn_end_" + c, "Int array", rows, &TDamParams::mn_end, kBuildDamWeaning);
  v.Column("Wt_end_" + c, "Single array", rows, &TDamParams::Wt_end, kBuildDamWeaning);
  v.Column("months_" + c, "Int_array", rows, &TDamParams::months, kBuildDamWeaning);
  v.Column("weeks_" + c, "Int_array", rows, &TDamParams::weeks, kBuildDamWeaning);
  v.Column("RemoveOption_" + c, "Int_array", rows, &TDamParams::RemoveOption, kBuildDamWeaning);
}

template <class V>
void VisitDamReplacementColumns(V& v, std::array<TDamReplacementParams, kMaxAnimals>& rows,
                                const std::string& c) {
  using R = TDamReplacementParams;
  // Unlike the dam columns, none of these has a since-build, so they are read from files of every
  // build.
  v.Column("Birth_dy_" + c, "Int array", rows, &R::Birth_dy);
  v.Column("Birth_mn_" + c, "Int array", rows, &R::Birth_mn);
  v.Column("LactDays_" + c, "Int array", rows, &R::LactDays);
  v.Column("NoKids_" + c, "Int array", rows, &R::NoKids);
  v.Column("dy_end_" + c, "Int array", rows, &R::dy_end);
  v.Column("mn_end_" + c, "Int array", rows, &R::mn_end);
  v.Column("Wt_end_" + c, "Single array", rows, &R::Wt_end);
  v.Column("months_" + c, "Int_array", rows, &R::months);
  v.Column("weeks_" + c, "Int_array", rows, &R::weeks);
  v.Column("RemoveOption_" + c, "Int_array", rows, &R::RemoveOption);
  v.Column("KidFemaleFrac_" + c, "Single array", rows, &R::KidFemaleFrac);
  v.Column("ReplacementRate_" + c, "Single array", rows, &R::ReplacementRate);
  v.Column("KidDeathRate_" + c, "Single array", rows, &R::KidDeathRate);
  v.Column("ReplacementAge_" + c, "Int_array", rows, &R::ReplacementAge);
  v.Column("NoMother_" + c, "Int_array", rows, &R::NoMother);
  v.Column("NoKidsReplace_" + c, "Int_array", rows, &R::NoKidsReplace);
}

template <class V>
void VisitWeanerColumns(V& v, std::array<TWeanerParams, kMaxAnimals>& rows, const std::string& c) {
  using R = TWeanerParams;
  v.Column("Wt_start_" + c, "Single array", rows, &R::Wt_start);
  v.Column("Wt_end_" + c, "Single array", rows, &R::Wt_end);
  v.Column("dy_start_" + c, "Int array", rows, &R::dy_start);
  v.Column("mn_start_" + c, "Int array", rows, &R::mn_start);
  v.Column("dy_end_" + c, "Int array", rows, &R::dy_end);
  v.Column("mn_end_" + c, "Int array", rows, &R::mn_end);
  v.Column("months_" + c, "Int_array", rows, &R::months, kBuildWeanerRemoval);
  v.Column("weeks_" + c, "Int_array", rows, &R::weeks, kBuildWeanerRemoval);
  v.Column("RemoveOption_" + c, "Int_array", rows, &R::RemoveOption, kBuildWeanerRemoval);
}

template <class V>
void VisitFeedManColumns(V& v, std::array<TFeedMan_an, kMonths>& rows) {
  using R = TFeedMan_an;
  // FeedOrder is not a plain column; WriteFeedMan and ReadFeedMan keep it as one packed number per
  // month.
  v.Column("Conc_an_mn", "Month array", rows, &R::Conc_an_mn);
  v.Column("Conc_an_mx", "Month array", rows, &R::Conc_an_mx);
  v.Column("MR_an_mn", "Month array", rows, &R::MR_an_mn);
  v.Column("MR_an_mx", "Month array", rows, &R::MR_an_mx);
  v.Column("Frg_an_mx", "Month array", rows, &R::Frg_an_mx);
  v.Column("Itot_mx", "Month array", rows, &R::Itot_mx);
  v.Column("Implement_Itot_mx", "Bool month array", rows, &R::Implement_Itot_mx);
}

template <class V>
void VisitFeedManWtColumns(V& v, std::array<TFeedMan_Wt_an, kMonths>& rows) {
  using R = TFeedMan_Wt_an;
  v.Column("AlwaysAvailable", "Month array", rows, &R::AlwaysAvailable);
  v.Column("W_an_start", "Month array", rows, &R::W_an_start);
  v.Column("W_an_stop", "Month array", rows, &R::W_an_stop);
  v.Column("W_pas_start", "Month array", rows, &R::W_pas_start);
  v.Column("W_pas_stop", "Month array", rows, &R::W_pas_stop);
}

// The six feeding steps of a month as one number, one digit each, the first step highest.
int PackFeedOrder(const std::array<int, 7>& order) {
  int v = 0;
  // Example: steps 1,2,3,4,5,6 in order[1..6] give 123456; order[0] is not stored. Each step must
  // be a single digit, since a value of 10 or more carries into the step before it.
  for (int k = 1; k <= kFeedSteps; ++k) v = 10 * v + order[k];
  return v;
}

void UnpackFeedOrder(int v, std::array<int, 7>& order) {
  // This undoes PackFeedOrder, last step first. Example 123456: k=6 gives 123456 - 10*12345 = 6,
  // k=5 gives 12345 - 10*1234 = 5, and so on to order[1] = 1. A first step of 0 comes back as 0,
  // because all six positions are always filled.
  long long power = 1;
  for (int k = kFeedSteps; k >= 1; --k) {
    // Digit k is (v div 10^(6-k)) - 10 (v div 10^(7-k)).
    order[k] = static_cast<int>(v / power - 10 * (v / (power * 10)));
    power *= 10;
  }
}

// A record per stock slot of category cat, as the simulation holds them.
template <class R, class Get>
std::array<R, kMaxAnimals> SlotRows(int cat, Get get) {
  // Row id-1 holds slot id, the slots being numbered 1..kMaxAnimals.
  std::array<R, kMaxAnimals> rows;
  for (int id = 1; id <= kMaxAnimals; ++id) rows[id - 1] = get(cat, id);
  return rows;
}

template <class R, class Get>
std::array<R, kMonths> MonthRows(int cat, Get get) {
  std::array<R, kMonths> rows;
  // Row m-1 holds month m of category cat.
  for (int m = 1; m <= kMonths; ++m) rows[m - 1] = get(cat, m);
  return rows;
}

std::string Numbered(const char* name, int k) { return name + std::to_string(k); }

// ---- Date lists ---------------------------------------------------------------------------------

// Whole-day numbers of the first count dates.
std::vector<int> DayNumbers(const std::vector<TDateTime>& dates, int count) {
  // floor drops the time of day, e.g. 45000.75 gives day 45000. A vector shorter than count gives
  // fewer numbers than count.
  std::vector<int> days;
  for (int k = 0; k < count && k < static_cast<int>(dates.size()); ++k)
    days.push_back(static_cast<int>(std::floor(dates[k])));
  return days;
}

void WriteDateList(pugi::xml_node e, const char* name, const std::vector<TDateTime>& dates, int count) {
  const std::vector<int> days = DayNumbers(dates, count);
  XML_WriteIntArray(e, name, "Integer array", days);
}

// The count stored under countName and the date list under name: both change only when the
// list is present, and it must hold count dates.
bool ReadDateList(pugi::xml_node e, const char* countName, const char* name, int& count,
                  std::vector<TDateTime>& dates) {
  // Count and list are taken as a pair. stored starts as the current count, and the list is read
  // with that many entries. When XML_ReadIntList returns nothing, both count and dates keep their
  // previous values, and the result tells the caller which case happened.
  int stored = count;
  XML_ReadInteger(e, countName, stored);
  const auto days = XML_ReadIntList(e, name, stored);
  if (!days) return false;
  // Dates come back as whole days, since only day numbers were written.
  dates.assign(days->begin(), days->end());
  count = stored;
  return true;
}

void CheckPaddockNo(int pdk, const char* element) {
  // Valid paddocks are 1..kMaxPaddocks. Anything else throws TXMLValueError naming the element and
  // the number, and the exception leaves XMLToSim.
  if (pdk < 1 || pdk > kMaxPaddocks)
    throw TXMLValueError(std::string(element) + ": " + std::string(msg::kXmlBadPaddockNo) +
                         std::to_string(pdk));
}

// ---- The parts of the element, each written and read in one place ---------------------------

void WriteCategory(pugi::xml_node e, const TEvsim& sim, int cat) {
  // Each list goes in a wrapper element named like the list itself plus the category, e.g.
  // NoAnimals1 holding NoAnimals1. ReadCategory looks up the same pairs.
  const std::string c = std::to_string(cat);
  std::array<int, kMaxAnimals> noAnimals;
  std::array<bool, kMaxAnimals> implement;
  for (int id = 1; id <= kMaxAnimals; ++id) {
    noAnimals[id - 1] = sim.NoAnimals_init(cat, id);
    implement[id - 1] = sim.ImplementAnimalSysNo(cat, id);
  }
  XML_WriteIntArray(e.append_child(Numbered("NoAnimals", cat).c_str()), Numbered("NoAnimals", cat).c_str(),
                    "Int array", noAnimals);
  XML_WriteBoolArray(e.append_child(Numbered("ImplementAnimalSysNo", cat).c_str()),
                     Numbered("ImplementAnimalSysNo", cat).c_str(), "Boolean array", implement);
  auto dams = SlotRows<TDamParams>(cat, [&](int k, int id) { return sim.DamParams(k, id); });
  TColumnWriter damWriter(e.append_child(Numbered("DamParams", cat).c_str()));
  VisitDamColumns(damWriter, dams, c);
  auto replacements =
      SlotRows<TDamReplacementParams>(cat, [&](int k, int id) { return sim.DamReplacementParams(k, id); });
  TColumnWriter replacementWriter(e.append_child(Numbered("DamReplacementParams", cat).c_str()));
  VisitDamReplacementColumns(replacementWriter, replacements, c);
  auto weaners = SlotRows<TWeanerParams>(cat, [&](int k, int id) { return sim.WeanerParams(k, id); });
  TColumnWriter weanerWriter(e.append_child(Numbered("WeanerParams", cat).c_str()));
  VisitWeanerColumns(weanerWriter, weaners, c);
  XML_WriteBoolean(e.append_child(Numbered("IncludeAnimalGrowth", cat).c_str()),
                   Numbered("IncludeAnimalGrowth", cat).c_str(), sim.IncludeAnimalGrowth(cat));
}

// Reads into local arrays seeded from the simulation and sets every slot back at the end. Fields
// skipped by the column readers' since-build rule therefore stay as they were.
void ReadCategory(pugi::xml_node e, TEvsim& sim, int cat, int build) {
  const std::string c = std::to_string(cat);
  std::array<int, kMaxAnimals> noAnimals;
  std::array<bool, kMaxAnimals> implement;
  for (int id = 1; id <= kMaxAnimals; ++id) {
    noAnimals[id - 1] = sim.NoAnimals_init(cat, id);
    implement[id - 1] = sim.ImplementAnimalSysNo(cat, id);
  }
  const std::string noName = Numbered("NoAnimals", cat),
                    implementName = Numbered("ImplementAnimalSysNo", cat);
  XML_ReadIntArray(e.child(noName.c_str()), noName.c_str(), noAnimals);
  XML_ReadBoolArray(e.child(implementName.c_str()), implementName.c_str(), implement);
  auto dams = SlotRows<TDamParams>(cat, [&](int k, int id) { return sim.DamParams(k, id); });
  TColumnReader damReader(e.child(Numbered("DamParams", cat).c_str()), build);
  VisitDamColumns(damReader, dams, c);
  auto replacements =
      SlotRows<TDamReplacementParams>(cat, [&](int k, int id) { return sim.DamReplacementParams(k, id); });
  TColumnReader replacementReader(e.child(Numbered("DamReplacementParams", cat).c_str()), build);
  VisitDamReplacementColumns(replacementReader, replacements, c);
  auto weaners = SlotRows<TWeanerParams>(cat, [&](int k, int id) { return sim.WeanerParams(k, id); });
  TColumnReader weanerReader(e.child(Numbered("WeanerParams", cat).c_str()), build);
  VisitWeanerColumns(weanerReader, weaners, c);
  bool growth = sim.IncludeAnimalGrowth(cat);
  const std::string growthName = Numbered("IncludeAnimalGrowth", cat);
  XML_ReadBoolean(e.child(growthName.c_str()), growthName.c_str(), growth);

  for (int id = 1; id <= kMaxAnimals; ++id) {
    sim.SetNoAnimals_init(cat, id, noAnimals[id - 1]);
    sim.SetImplementAnimalSysNo(cat, id, implement[id - 1]);
    sim.SetDamParams(cat, id, dams[id - 1]);
    sim.SetDamReplacementParams(cat, id, replacements[id - 1]);
    sim.SetWeanerParams(cat, id, weaners[id - 1]);
  }
  sim.SetIncludeAnimalGrowth(cat, growth);
}

void WriteSPcut(pugi::xml_node e, const TSP_CutParams& p) {
  XML_WriteInteger(e, "SP_CutOption", p.SP_CutOption);
  XML_WriteBoolean(e, "SP_Return2Litter", p.SP_Return2Litter);
  XML_WriteSingle(e.append_child("SP_CutParams_simple"), "Residual", p.SP_CutParams_simple.Residual);
  const pugi::xml_node date = e.append_child("SP_CutParams_date");
  XML_WriteInteger(date, "CutDateCount", p.SP_CutParams_date.CutDateCount);
  XML_WriteSingle(date, "Residual", p.SP_CutParams_date.Residual);
  WriteDateList(date, "CutDate", p.SP_CutParams_date.CutDate, p.SP_CutParams_date.CutDateCount);
}

void ReadSPcut(pugi::xml_node e, TSP_CutParams& p, int build) {
  // Before build 136 the option is forced to 0, the simple cut. The residual is then read from the
  // SPcutParams element itself rather than from SP_CutParams_simple.
  if (build < kBuildSPcutDate) {
    // Older files had the simple cut alone, its residual directly in the element.
    p.SP_CutOption = 0;
    XML_ReadSingle(e, "Residual", p.SP_CutParams_simple.Residual);
    return;
  }
  XML_ReadInteger(e, "SP_CutOption", p.SP_CutOption);
  XML_ReadBoolean(e, "SP_Return2Litter", p.SP_Return2Litter);
  XML_ReadSingle(e.child("SP_CutParams_simple"), "Residual", p.SP_CutParams_simple.Residual);
  const pugi::xml_node date = e.child("SP_CutParams_date");
  // The date set's residual is read apart from CutDateCount, which ReadDateList takes together
  // with the dates.
  XML_ReadSingle(date, "Residual", p.SP_CutParams_date.Residual);
  // When the CutDate list cannot be read, both the count and the dates stay as they were.
  ReadDateList(date, "CutDateCount", "CutDate", p.SP_CutParams_date.CutDateCount,
               p.SP_CutParams_date.CutDate);
}

void WriteSPgraze(pugi::xml_node e, const TSP_GrazeParams& p) {
  XML_WriteInteger(e, "SP_GrazeOption", p.SP_GrazeOption);
  TXMLValueWriter writer(e);
  VisitSPgrazeOptions(writer, p);
  const pugi::xml_node date = e.append_child("SP_GrazeParams_RG_wt_date");
  const TSP_GrazeParams_RG_wt_date& d = p.SP_GrazeParams_RG_wt_date;
  XML_WriteSingle(date, "Wpas_residual", d.Wpas_residual);
  XML_WriteInteger(date, "GrazeDateCount", d.GrazeDateCount);
  WriteDateList(date, "GrazeDate", d.GrazeDate, d.GrazeDateCount);
  // GrazeDateAnNo is cut to at most GrazeDateCount entries; a negative count counts as 0.
  std::vector<int> heads(
      d.GrazeDateAnNo.begin(),
      d.GrazeDateAnNo.begin() +
          std::min<size_t>(d.GrazeDateAnNo.size(), static_cast<size_t>(std::max(d.GrazeDateCount, 0))));
  XML_WriteIntArray(date, "GrazeDateAnNo", "Integer array", heads);
}

// heads: the number of animals every graze date gets in files that did not keep one per date.
void ReadSPgraze(pugi::xml_node e, TSP_GrazeParams& p, int build, int heads) {
  XML_ReadInteger(e, "SP_GrazeOption", p.SP_GrazeOption);
  TXMLValueReader reader(e);
  VisitSPgrazeOptions(reader, p);
  const pugi::xml_node date = e.child("SP_GrazeParams_RG_wt_date");
  TSP_GrazeParams_RG_wt_date& d = p.SP_GrazeParams_RG_wt_date;
  XML_ReadSingle(date, "Wpas_residual", d.Wpas_residual);
  // dates records whether a date list was read. For old files, the per-date animal numbers are
  // rebuilt only in that case.
  const bool dates = ReadDateList(date, "GrazeDateCount", "GrazeDate", d.GrazeDateCount, d.GrazeDate);
  if (build >= kBuildGrazeDateAnNo) {
    // The number list is read with the count just taken, and it replaces GrazeDateAnNo only when
    // present.
    if (const auto numbers = XML_ReadIntList(date, "GrazeDateAnNo", d.GrazeDateCount))
      d.GrazeDateAnNo = *numbers;
  } else if (dates) {
    // Example: a build-120 file with 4 graze dates and heads 50 gets GrazeDateAnNo {50, 50, 50,
    // 50}.
    d.GrazeDateAnNo.assign(static_cast<size_t>(d.GrazeDateCount), heads);
  }
}

void WriteMPCutDate(pugi::xml_node e, const TMP_CutParams_date& p) {
  XML_WriteInteger(e, "CutDateCount", p.CutDateCount);
  XML_WriteSingle(e, "Residual", p.Residual);
  WriteDateList(e, "CutDate", p.CutDate, p.CutDateCount);
  // PdkNo_cut is cut to at most CutDateCount entries, the same way GrazeDateAnNo is in
  // WriteSPgraze.
  std::vector<int> paddocks(
      p.PdkNo_cut.begin(),
      p.PdkNo_cut.begin() +
          std::min<size_t>(p.PdkNo_cut.size(), static_cast<size_t>(std::max(p.CutDateCount, 0))));
  XML_WriteIntArray(e, "PdkNo_cut", "Integer array", paddocks);
  XML_WriteBoolean(e, "Return2Litter", p.Return2Litter);
}

void ReadMPCutDate(pugi::xml_node e, TMP_CutParams_date& p) {
  XML_ReadSingle(e, "Residual", p.Residual);
  ReadDateList(e, "CutDateCount", "CutDate", p.CutDateCount, p.CutDate);
  // Every paddock number is checked before any is kept. One out of range throws out of XMLToSim
  // with PdkNo_cut unchanged.
  if (const auto paddocks = XML_ReadIntList(e, "PdkNo_cut", p.CutDateCount)) {
    for (int pdk : *paddocks) CheckPaddockNo(pdk, "PdkNo_cut");
    p.PdkNo_cut = *paddocks;
  }
  XML_ReadBoolean(e, "Return2Litter", p.Return2Litter);
}

void WriteFertilizer(pugi::xml_node e, const TFertParams& p) {
  TXMLValueWriter writer(e);
  VisitFertParams(writer, p);
  const pugi::xml_node date = e.append_child("FertParams_date");
  const TFertParams_date& d = p.FertParams_date;
  XML_WriteInteger(date, "FertDateCount", d.FertDateCount);
  WriteDateList(date, "FertDate", d.FertDate, d.FertDateCount);
  std::vector<float> no3, nh4;
  // The per-date amount arrays are split into one NO3 list and one NH4 list. Each is as long as
  // the shorter of the count and FertDateAmount.
  for (int k = 0; k < d.FertDateCount && k < static_cast<int>(d.FertDateAmount.size()); ++k) {
    no3.push_back(d.FertDateAmount[k][csNO3]);
    nh4.push_back(d.FertDateAmount[k][csNH4]);
  }
  XML_WriteSingleArray(date, "FertDateAmount_csNO3", "Single array", no3);
  XML_WriteSingleArray(date, "FertDateAmount_csNH4", "Single array", nh4);
}

void ReadFertilizer(pugi::xml_node e, TFertParams& p) {
  TXMLValueReader reader(e);
  VisitFertParams(reader, p);
  const pugi::xml_node date = e.child("FertParams_date");
  TFertParams_date& d = p.FertParams_date;
  ReadDateList(date, "FertDateCount", "FertDate", d.FertDateCount, d.FertDate);
  const auto no3 = XML_ReadSingleList(date, "FertDateAmount_csNO3", d.FertDateCount);
  const auto nh4 = XML_ReadSingleList(date, "FertDateAmount_csNH4", d.FertDateCount);
  // With neither list present, the amounts are left alone. Otherwise FertDateAmount is resized to
  // the date count with new entries zeroed, and only the species whose list was read is
  // overwritten. A file with NO3 alone therefore keeps the NH4 values held before.
  if (!no3 && !nh4) return;
  d.FertDateAmount.resize(static_cast<size_t>(d.FertDateCount), TCSArrayS{});
  for (size_t k = 0; k < d.FertDateAmount.size(); ++k) {
    if (no3) d.FertDateAmount[k][csNO3] = (*no3)[k];
    if (nh4) d.FertDateAmount[k][csNH4] = (*nh4)[k];
  }
}

void WriteIrrigation(pugi::xml_node e, const TIrrigParams& p) {
  TXMLValueWriter writer(e);
  VisitIrrigParams(writer, p);
  const pugi::xml_node date = e.append_child("IrrigParams_date");
  const TIrrigParams_date& d = p.IrrigParams_date;
  XML_WriteInteger(date, "IrrigDateCount", d.IrrigDateCount);
  WriteDateList(date, "IrrigDate", d.IrrigDate, d.IrrigDateCount);
  // The amounts are held as singles and kept as whole millimetres.
  std::vector<int> amounts;
  for (int k = 0; k < d.IrrigDateCount && k < static_cast<int>(d.IrrigDateAmount.size()); ++k)
    amounts.push_back(static_cast<int>(std::lround(d.IrrigDateAmount[k])));
  XML_WriteIntArray(date, "IrrigDateAmount", "Integer array", amounts);
}

void ReadIrrigation(pugi::xml_node e, TIrrigParams& p) {
  TXMLValueReader reader(e);
  VisitIrrigParams(reader, p);
  const pugi::xml_node date = e.child("IrrigParams_date");
  TIrrigParams_date& d = p.IrrigParams_date;
  ReadDateList(date, "IrrigDateCount", "IrrigDate", d.IrrigDateCount, d.IrrigDate);
  // The amounts come back as the whole millimetres that were written.
  if (const auto amounts = XML_ReadIntList(date, "IrrigDateAmount", d.IrrigDateCount))
    d.IrrigDateAmount.assign(amounts->begin(), amounts->end());
}

void WriteFeedMan(pugi::xml_node e, const std::array<TFeedMan_an, kMonths>& months) {
  // A copy is taken because TColumnWriter::Column takes a non-const array.
  auto rows = months;
  TColumnWriter writer(e);
  VisitFeedManColumns(writer, rows);
  std::array<int, kMonths> order;
  for (int m = 0; m < kMonths; ++m) order[m] = PackFeedOrder(rows[m].FeedOrder);
  XML_WriteIntArray(e, "FeedOrder", "Int array", order);
}

void ReadFeedMan(pugi::xml_node e, std::array<TFeedMan_an, kMonths>& rows) {
  // Build 0 is passed, so no column is skipped; the feeding records have no since-build.
  TColumnReader reader(e, 0);
  VisitFeedManColumns(reader, rows);
  std::array<int, kMonths> order;
  // order starts as the packed current FeedOrder of each month. Unpacking then gives back the same
  // steps for any month the read leaves as it was.
  for (int m = 0; m < kMonths; ++m) order[m] = PackFeedOrder(rows[m].FeedOrder);
  XML_ReadIntArray(e, "FeedOrder", order);
  for (int m = 0; m < kMonths; ++m) UnpackFeedOrder(order[m], rows[m].FeedOrder);
}

// The four feeding plans of a category and its weight thresholds, in file order.
using TFeedManGet = const TFeedMan_an& (TEvsim::*)(int, int) const;
using TFeedManSet = void (TEvsim::*)(int, int, const TFeedMan_an&);
// Pairs an element-name prefix with the TEvsim getter and setter of one feeding plan, so writing
// and reading go through the same table.
struct TFeedPlan {
  const char* name;
  TFeedManGet get;
  TFeedManSet set;
};
// The order here is the order of the plan elements within each category.
constexpr TFeedPlan kFeedPlans[] = {
    {"FeedMan_Lact_", &TEvsim::FeedMan_Lact, &TEvsim::SetFeedMan_Lact},
    {"FeedMan_Preg_", &TEvsim::FeedMan_Preg, &TEvsim::SetFeedMan_Preg},
    {"FeedMan_Growing_", &TEvsim::FeedMan_Growing, &TEvsim::SetFeedMan_Growing},
    {"FeedMan_Mature_", &TEvsim::FeedMan_Mature, &TEvsim::SetFeedMan_Mature},
};

void WriteFeeding(pugi::xml_node e, const TEvsim& sim) {
  // For each category, the four plans are written first, then FeedMan_Wt_ with its weight
  // thresholds.
  for (int cat = 1; cat <= kNoAnimalCategories; ++cat) {
    for (const TFeedPlan& plan : kFeedPlans)
      WriteFeedMan(e.append_child(Numbered(plan.name, cat).c_str()),
                   MonthRows<TFeedMan_an>(cat, [&](int k, int m) { return (sim.*plan.get)(k, m); }));
    auto wt = MonthRows<TFeedMan_Wt_an>(cat, [&](int k, int m) { return sim.FeedMan_Wt(k, m); });
    TColumnWriter writer(e.append_child(Numbered("FeedMan_Wt_", cat).c_str()));
    VisitFeedManWtColumns(writer, wt);
  }
}

void ReadFeeding(pugi::xml_node e, TEvsim& sim) {
  for (int cat = 1; cat <= kNoAnimalCategories; ++cat) {
    for (const TFeedPlan& plan : kFeedPlans) {
      auto rows = MonthRows<TFeedMan_an>(cat, [&](int k, int m) { return (sim.*plan.get)(k, m); });
      ReadFeedMan(e.child(Numbered(plan.name, cat).c_str()), rows);
      for (int m = 1; m <= kMonths; ++m) (sim.*plan.set)(cat, m, rows[m - 1]);
    }
    auto wt = MonthRows<TFeedMan_Wt_an>(cat, [&](int k, int m) { return sim.FeedMan_Wt(k, m); });
    TColumnReader reader(e.child(Numbered("FeedMan_Wt_", cat).c_str()), 0);
    VisitFeedManWtColumns(reader, wt);
    for (int m = 1; m <= kMonths; ++m) sim.SetFeedMan_Wt(cat, m, wt[m - 1]);
  }
}

// A supplement is kept as its fibre and protein fractions and fibre digestibility; the total
// digestibility the simulation derives them from is recovered from these.
void WriteSupp(pugi::xml_node e, const char* prefix, const TAnimalSupp& s) {
  // Only the three fractions are written; digTot is left out and recomputed by ReadSupp.
  const std::string p = prefix;
  XML_WriteSingle(e, (p + "_fF").c_str(), s.fF);
  XML_WriteSingle(e, (p + "_fP").c_str(), s.fP);
  XML_WriteSingle(e, (p + "_digF").c_str(), s.digF);
}

TAnimalSupp ReadSupp(pugi::xml_node e, const char* prefix, TAnimalSupp s) {
  const std::string p = prefix;
  XML_ReadSingle(e, (p + "_fF").c_str(), s.fF);
  XML_ReadSingle(e, (p + "_fP").c_str(), s.fP);
  XML_ReadSingle(e, (p + "_digF").c_str(), s.digF);
  // The remainder fS = 1 - fF - fP and the protein share both count as 0.85 digestible. Example:
  // fF 0.4, fP 0.2 and digF 0.6 give fS 0.4 and digTot 0.24 + 0.34 + 0.17 = 0.75.
  const double fS = 1.0 - static_cast<double>(s.fF) - s.fP;
  s.digTot = static_cast<float>(static_cast<double>(s.digF) * s.fF + 0.85 * fS + 0.85 * s.fP);
  return s;
}

using TPdkFlagGet = bool (TEvsim::*)(int) const;
using TPdkFlagSet = void (TEvsim::*)(int, bool);

void WritePaddockFlags(pugi::xml_node parent, const char* name, const char* label, const TEvsim& sim,
                       TPdkFlagGet get) {
  // One flag per paddock, paddock pdk at index pdk-1, inside a wrapper element that has the list's
  // own name.
  std::array<bool, kMaxPaddocks> flags;
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) flags[pdk - 1] = (sim.*get)(pdk);
  XML_WriteBoolArray(parent.append_child(name), name, label, flags);
}

void ReadPaddockFlags(pugi::xml_node parent, const char* name, TEvsim& sim, TPdkFlagGet get,
                      TPdkFlagSet set) {
  std::array<bool, kMaxPaddocks> flags;
  // Flags start from the current ones and every paddock is set back, so a flag the read leaves
  // alone keeps its value.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) flags[pdk - 1] = (sim.*get)(pdk);
  XML_ReadBoolArray(parent.child(name), name, flags);
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) (sim.*set)(pdk, flags[pdk - 1]);
}

// A paddock number read from an element of its own.
void ReadPaddockNo(pugi::xml_node parent, const char* element, const char* name, int& pdk) {
  // The range check covers whatever value results, including the starting pdk if the read leaves
  // it unchanged.
  int value = pdk;
  XML_ReadInteger(parent.child(element), name, value);
  CheckPaddockNo(value, name);
  pdk = value;
}

}  // namespace

// Writes every part in the current layout, with no build gating. XMLToSim reads each part by
// element name and applies the version rules.
void SimToXML(pugi::xml_node e, const TFileProps& props, const TEvsim& sim) {
  XML_WriteFileProps(e.append_child("Properties"), props, kSimHeaderName);
  TXMLValueWriter climate(e.append_child("ClimateParams"));
  VisitClimateParams(climate, sim.Climate().Params());
  TXMLValueWriter options(e.append_child("VDOptions"));
  VisitVDOptions(options, sim.VDOptions());
  const pugi::xml_node dates = e.append_child("Dates");
  XML_WriteDate(dates, "dt_Start", sim.Dates().dt_start);
  XML_WriteDate(dates, "dt_End", sim.Dates().dt_end);
  const pugi::xml_node ghg = e.append_child("GHGfactors");
  XML_WriteSingle(ghg, "CH4toCO2e", sim.GHGfactors().CH4toCO2e);
  XML_WriteSingle(ghg, "N2OtoCO2e", sim.GHGfactors().N2OtoCO2e);
  // ManOption sits inside a Management element; XMLToSim rejects values outside 0..4.
  XML_WriteInteger(e.append_child("Management"), "ManOption", sim.ManOption());
  for (int cat = 1; cat <= kNoAnimalCategories; ++cat) {
    // Each category's wrapper holds both its stock option and AllowMultWeanerPerYr.
    const pugi::xml_node stock = e.append_child(Numbered("ManOption_stock", cat).c_str());
    XML_WriteInteger(stock, Numbered("ManOption_stock", cat).c_str(), sim.ManOption_stock(cat));
    XML_WriteBoolean(stock, Numbered("AllowMultWeanerPerYr", cat).c_str(), sim.AllowMultWeanerPerYr(cat));
  }
  WritePaddockFlags(e, "ImplementPaddock", "Boolean array", sim, &TEvsim::ImplementPaddock);
  for (int cat = 1; cat <= kNoAnimalCategories; ++cat) WriteCategory(e, sim, cat);
  WriteSPcut(e.append_child("SPcutParams"), sim.SP_CutParams());
  WriteSPgraze(e.append_child("SPgrazeParams"), sim.SP_GrazeParams());
  const pugi::xml_node crop = e.append_child("SPcropParams");
  XML_WriteSingle(crop, "Residual", sim.SP_CropParams().Residual);
  XML_WriteInteger(crop, "dy_sow", sim.SP_CropParams().dy_sow);
  XML_WriteInteger(crop, "mn_sow", sim.SP_CropParams().mn_sow);
  XML_WriteBoolean(e.append_child("Crop_sim"), "Crop_sim", sim.Crop_sim());
  XML_WriteInteger(e.append_child("MPHoldingPdk"), "HoldingPdk", sim.MP_HoldingPdk());
  for (int p = 1; p <= kNoRotationPhases; ++p) {
    TXMLValueWriter phase(e.append_child(Numbered("MPgrazeParams", p).c_str()));
    VisitMPgrazeParams(phase, sim.MP_GrazeParams_array(p));
    // The inner name is MP_ImplementPhase for every phase; only the wrapper carries the phase
    // number.
    XML_WriteBoolean(e.append_child(Numbered("MPimplementPhase", p).c_str()), "MP_ImplementPhase",
                     sim.MP_implement_phase(p));
  }
  TXMLValueWriter cut(e.append_child("MPCutParams"));
  VisitMPCutParams(cut, sim.MP_CutParams());
  WriteMPCutDate(e.append_child("MPCutParams_Date"), sim.MP_CutParams_date());
  XML_WriteInteger(e.append_child("Single_pdk"), "Single_pdk", sim.Single_pdk());
  // There are exactly two crop graze sets, CropGrazeParams1 and CropGrazeParams2.
  for (int k = 1; k <= 2; ++k) {
    TXMLValueWriter cropGraze(e.append_child(Numbered("CropGrazeParams", k).c_str()));
    VisitCropGrazeParams(cropGraze, sim.CropGrazeParams(k));
  }
  XML_WriteInteger(e.append_child("CropGrazePdk"), "CropGrazePdk", sim.CropGrazePdk());
  WriteSupp(e.append_child("Conc"), "Conc", sim.Conc());
  WriteSupp(e.append_child("MR"), "MR", sim.MR());
  // The forage supplement's values carry the prefix Frg, not Forage, and ReadSupp must be given
  // the same prefix.
  WriteSupp(e.append_child("Forage"), "Frg", sim.Forage());
  WriteFeeding(e, sim);
  TXMLValueWriter fire(e.append_child("FireParams"));
  VisitFireParams(fire, sim.FireParams());
  XML_WriteSingle(e.append_child("NuRemoved"), "NuRemoved", sim.NuRemoved());
  for (int k = 1; k <= kNoStrategies; ++k)
    WriteFertilizer(e.append_child(Numbered("Fertilizer", k).c_str()), sim.Fertilizer(k).Params());
  WritePaddockFlags(e, "ImplementFert", "TPdkArrayB", sim, &TEvsim::ImplementFert);
  XML_WriteBoolean(e.append_child("BulkNuTest"), "BulkNuTest", sim.BulkNuTest());
  XML_WriteBoolean(e.append_child("BulkNuApp"), "BulkNuApp", sim.BulkNuApp());
  for (int k = 1; k <= kNoStrategies; ++k)
    WriteIrrigation(e.append_child(Numbered("Irrigation", k).c_str()), sim.Irrigation(k).Params());
  WritePaddockFlags(e, "ImplementIrrig", "TPdkArrayB", sim, &TEvsim::ImplementIrrig);
  for (int k = 1; k <= kNoStrategies; ++k) {
    TXMLValueWriter ni(e.append_child(Numbered("NI_inhibition", k).c_str()));
    VisitNIParams(ni, sim.NitrifInhib(k).Params());
  }
  WritePaddockFlags(e, "ImplementNI", "TPdkArrayB", sim, &TEvsim::ImplementNI);
  TXMLValueWriter shp(e.append_child("SHPparams"));
  VisitSHPparams(shp, sim.SHPparams());
}

// Only Properties is required. Every other part is looked up with e.child and read into a copy of
// the simulation's current setting, which is then set back. A bad ManOption or paddock number
// throws TXMLValueError, and settings already set stay in place. props receives the read header
// only at the end.
int XMLToSim(pugi::xml_node e, TFileProps& props, TEvsim& sim) {
  const pugi::xml_node properties = e.child("Properties");
  if (!properties) return kXMLReadMissingPart;
  TFileProps header = props;
  std::string name;
  XML_ReadFileProps(properties, header, name);
  // The build picks the rules for older files; major, minor and release decide the leaf-stage
  // remapping.
  const TFileVersion version = FileVersionOf(header);
  const int build = version.build;

  TClimateParams climate = sim.Climate().Params();
  TXMLValueReader climateReader(e.child("ClimateParams"));
  VisitClimateParams(climateReader, climate);
  sim.Climate().SetParams(climate);

  TVDOptions options = sim.VDOptions();
  TXMLValueReader optionsReader(e.child("VDOptions"));
  VisitVDOptions(optionsReader, options);
  sim.SetVDOptions(options);

  TSimDates dates = sim.Dates();
  XML_ReadDate(e.child("Dates"), "dt_Start", dates.dt_start);
  XML_ReadDate(e.child("Dates"), "dt_End", dates.dt_end);
  sim.SetDates(dates);
  TGHGfactors ghg = sim.GHGfactors();
  XML_ReadSingle(e.child("GHGfactors"), "CH4toCO2e", ghg.CH4toCO2e);
  XML_ReadSingle(e.child("GHGfactors"), "N2OtoCO2e", ghg.N2OtoCO2e);
  sim.SetGHGfactors(ghg);

  int manOption = sim.ManOption();
  XML_ReadInteger(e.child("Management"), "ManOption", manOption);
  // The range check comes before SetManOption, so a bad value never reaches the simulation.
  if (manOption < 0 || manOption > kMaxManOption)
    throw TXMLValueError("ManOption: " + std::string(msg::kXmlBadManOption) + std::to_string(manOption));
  sim.SetManOption(manOption);
  for (int cat = 1; cat <= kNoAnimalCategories; ++cat) {
    const pugi::xml_node stock = e.child(Numbered("ManOption_stock", cat).c_str());
    int stockClass = sim.ManOption_stock(cat);
    bool multWeaner = sim.AllowMultWeanerPerYr(cat);
    // Before build 70 neither value is read; from build 70 to 83 only the stock option is.
    if (build >= kBuildManOptionStock)
      XML_ReadInteger(stock, Numbered("ManOption_stock", cat).c_str(), stockClass);
    if (build >= kBuildMultWeaner)
      XML_ReadBoolean(stock, Numbered("AllowMultWeanerPerYr", cat).c_str(), multWeaner);
    sim.SetManOption_stock(cat, stockClass);
    sim.SetAllowMultWeanerPerYr(cat, multWeaner);
  }

  // Older files count the paddocks in use, which are then the first ones.
  if (const pugi::xml_node count = e.child("NoPaddocks")) {
    int n = sim.GetNoPaddocks();
    XML_ReadInteger(count, "NoPaddocks", n);
    // Example: NoPaddocks 3 turns on paddocks 1 to 3 and every other paddock off.
    for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) sim.SetImplementPaddock(pdk, pdk <= n);
  } else {
    ReadPaddockFlags(e, "ImplementPaddock", sim, &TEvsim::ImplementPaddock, &TEvsim::SetImplementPaddock);
  }
  // This runs before the graze settings, because ReadSPgraze takes its old-file animal number from
  // the stock just loaded.
  for (int cat = 1; cat <= kNoAnimalCategories; ++cat) ReadCategory(e, sim, cat, build);

  TSP_CutParams spCut = sim.SP_CutParams();
  ReadSPcut(e.child("SPcutParams"), spCut, build);
  sim.SetSP_CutParams(spCut);
  TSP_GrazeParams spGraze = sim.SP_GrazeParams();
  // heads is the initial number in slot 1 of the simulation's current animal category.
  ReadSPgraze(e.child("SPgrazeParams"), spGraze, build, sim.NoAnimals_init(sim.AnimalCategory(), 1));
  sim.SetSP_GrazeParams(spGraze);
  TSP_CropParams spCrop = sim.SP_CropParams();
  const pugi::xml_node crop = e.child("SPcropParams");
  XML_ReadSingle(crop, "Residual", spCrop.Residual);
  XML_ReadInteger(crop, "dy_sow", spCrop.dy_sow);
  XML_ReadInteger(crop, "mn_sow", spCrop.mn_sow);
  sim.SetSP_CropParams(spCrop);

  int holding = sim.MP_HoldingPdk();
  ReadPaddockNo(e, "MPHoldingPdk", "HoldingPdk", holding);
  sim.SetMP_HoldingPdk(holding);
  // Up to release 5.0.41 the leaf-stage rotation was option 3.
  const bool leafStageWasThree = version.major <= 5 && version.minor == 0 && version.release <= 41;
  for (int p = 1; p <= kNoRotationPhases; ++p) {
    TMP_GrazeParams phase = sim.MP_GrazeParams_array(p);
    TXMLValueReader phaseReader(e.child(Numbered("MPgrazeParams", p).c_str()));
    VisitMPgrazeParams(phaseReader, phase);
    // Example: a 5.0.30 file's option 3 becomes 4, while a 5.1.0 file's option 3 is kept. Any
    // major below 5 with minor 0 and release up to 41 is also remapped.
    if (leafStageWasThree && phase.MP_GrazeOption == 3) phase.MP_GrazeOption = 4;
    sim.SetMP_GrazeParams_array(p, phase);
    bool implement = sim.MP_implement_phase(p);
    XML_ReadBoolean(e.child(Numbered("MPimplementPhase", p).c_str()), "MP_ImplementPhase", implement);
    sim.SetMP_implement_phase(p, implement);
  }
  TMP_CutParams cut = sim.MP_CutParams();
  TXMLValueReader cutReader(e.child("MPCutParams"));
  VisitMPCutParams(cutReader, cut);
  sim.SetMP_CutParams(cut);
  TMP_CutParams_date cutDate = sim.MP_CutParams_date();
  ReadMPCutDate(e.child("MPCutParams_Date"), cutDate);
  sim.SetMP_CutParams_date(cutDate);

  int single = sim.Single_pdk();
  ReadPaddockNo(e, "Single_pdk", "Single_pdk", single);
  sim.SetSingle_pdk(single);
  for (int k = 1; k <= 2; ++k) {
    TCropGrazeParams cropGraze = sim.CropGrazeParams(k);
    TXMLValueReader cropReader(e.child(Numbered("CropGrazeParams", k).c_str()));
    VisitCropGrazeParams(cropReader, cropGraze);
    sim.SetCropGrazeParams(k, cropGraze);
  }
  int cropPdk = sim.CropGrazePdk();
  ReadPaddockNo(e, "CropGrazePdk", "CropGrazePdk", cropPdk);
  sim.SetCropGrazePdk(cropPdk);
  // Each supplement is read only when its element exists, because ReadSupp recomputes digTot even
  // from unchanged fractions.
  if (e.child("Conc")) sim.SetConc(ReadSupp(e.child("Conc"), "Conc", sim.Conc()));
  if (e.child("MR")) sim.SetMR(ReadSupp(e.child("MR"), "MR", sim.MR()));
  if (e.child("Forage")) sim.SetForage(ReadSupp(e.child("Forage"), "Frg", sim.Forage()));
  ReadFeeding(e, sim);

  TFireParams fire = sim.FireParams();
  TXMLValueReader fireReader(e.child("FireParams"));
  VisitFireParams(fireReader, fire);
  sim.SetFireParams(fire);
  float nuRemoved = sim.NuRemoved();
  XML_ReadSingle(e.child("NuRemoved"), "NuRemoved", nuRemoved);
  sim.SetNuRemoved(nuRemoved);
  for (int k = 1; k <= kNoStrategies; ++k) {
    TFertParams fert = sim.Fertilizer(k).Params();
    ReadFertilizer(e.child(Numbered("Fertilizer", k).c_str()), fert);
    sim.Fertilizer(k).SetParams(fert);
  }
  ReadPaddockFlags(e, "ImplementFert", sim, &TEvsim::ImplementFert, &TEvsim::SetImplementFert);
  bool bulkTest = sim.BulkNuTest(), bulkApp = sim.BulkNuApp();
  XML_ReadBoolean(e.child("BulkNuTest"), "BulkNuTest", bulkTest);
  XML_ReadBoolean(e.child("BulkNuApp"), "BulkNuApp", bulkApp);
  sim.SetBulkNuTest(bulkTest);
  sim.SetBulkNuApp(bulkApp);
  for (int k = 1; k <= kNoStrategies; ++k) {
    TIrrigParams irrig = sim.Irrigation(k).Params();
    ReadIrrigation(e.child(Numbered("Irrigation", k).c_str()), irrig);
    sim.Irrigation(k).SetParams(irrig);
  }
  ReadPaddockFlags(e, "ImplementIrrig", sim, &TEvsim::ImplementIrrig, &TEvsim::SetImplementIrrig);
  for (int k = 1; k <= kNoStrategies; ++k) {
    TNitrInhibParams ni = sim.NitrifInhib(k).Params();
    TXMLValueReader niReader(e.child(Numbered("NI_inhibition", k).c_str()));
    VisitNIParams(niReader, ni);
    sim.NitrifInhib(k).SetParams(ni);
  }
  ReadPaddockFlags(e, "ImplementNI", sim, &TEvsim::ImplementNI, &TEvsim::SetImplementNI);
  TSHPparams shp = sim.SHPparams();
  TXMLValueReader shpReader(e.child("SHPparams"));
  VisitSHPparams(shpReader, shp);
  sim.SetSHPparams(shp);

  // Reaching here means nothing threw; only now does the caller's props take the header read from
  // the file.
  props = header;
  return kXMLReadOk;
}

}  // namespace veldra
