// The stock calendar. Every day the farm carries animals it brings weaners on and takes them
// off, gives birth to the young of breeding animals and weans them, starts and ends pregnancy
// and lactation, ages the replacement groups, counts the farm's animals and hands every group
// the month's feeding plans. The stock class of the simulated category decides which rules
// apply. Every head count it changes books the bodies that join or leave the farm, so the
// farm's carbon and nitrogen books can account for the herd.

#include <algorithm>
#include <cmath>

#include "model/EvDates.hpp"
#include "model/EvSim.hpp"

namespace veldra {

namespace {

// Stock classes of a category.
constexpr int kClassMature = 0;
constexpr int kClassWeaners = 1;
constexpr int kClassDamsWithYoung = 2;
constexpr int kClassDairy = 3;
constexpr int kClassReplacement = 4;

// A replacement herd: the breeding group, then the young of the year and the older
// replacement groups, one slot per year of age (0..3).
constexpr int kBreedingSlot = 13;
constexpr int kYoungOfYearSlot = 14;
constexpr int kNoYoungGroups = 4;

// Mating days are counted in this year, which has no 29 February.
constexpr int kMatingYear = 1902;

// Day of the year on which breeding animals become pregnant: their young's birth date less the
// pregnancy.
int MatingDay(int birthDay, int birthMonth, int tau_Preg) {
  const int month = std::clamp(birthMonth, 1, 12);
  const int day = std::clamp(birthDay, 1, MonthDays(kMatingYear, month));
  return DayNoInYear(EncodeDate(kMatingYear, month, day) - tau_Preg);
}

// A count that started on day startDay of a month steps a month today: on that day of the
// month, or on the last day of a month too short for it (a start on the 31st steps on the
// 30th of a 30-day month, and on 28 or 29 February).
bool IsMonthStep(int startDay, TDateTime date) {
  TDecodedDate d{};
  const bool lastDay = LastDayOfMonth(date, &d);
  return d.day == startDay || (lastDay && d.day < startDay);
}

void Advance(TStockAge& age, int startDay, TDateTime date) {
  if (IsMonthStep(startDay, date)) ++age.months;
  ++age.days;
  age.weeks = age.days / 7;
}

// Whether a group leaves today by its removal option: 0 on its end date, 1 once it has been
// on the farm its months, 2 its weeks. Weaners, young at foot and replacement young share it.
template <class P>
bool RemovalDue(const P& p, const TStockAge& age, TDateTime date) {
  switch (p.RemoveOption) {
    case 0: return IsCalendarDay(p.dy_end, p.mn_end, date);
    case 1: return age.months == p.months;
    case 2: return age.weeks == p.weeks;
    default: return false;
  }
}

// Whether young at foot are weaned today: on their birthday (the next young are due), once
// heavier than the weaning weight, or by the removal option, their age advancing otherwise.
template <class P>
bool WeaningDue(const P& p, bool birthday, float youngW, TStockAge& age, TDateTime date) {
  if (birthday || youngW > p.Wt_end) return true;
  Advance(age, p.Birth_dy, date);
  return RemovalDue(p, age, date);
}

// Whole animals in n times a rate per head, counted down. The rates are typed as decimals and
// held as singles (0.9 is 0.8999999762), so a millionth of the count is allowed for: 100 dams
// at 0.9 young each give 90 young and 50 young at a death rate of 0.1 leave 45, not 89 and 44.
int WholeHead(int n, double rate) {
  const double x = n * rate;
  return static_cast<int>(std::floor(x + std::fabs(x) * 1e-6));
}

// Weaners arrive grown from birth to their start weight on the energy for optimal growth.
// Growth is on for the arrival even for fixed-weight grazers, and stops after kMaxGrowDays
// when the start weight is beyond what the animal can reach.
void GrowToWeight(TEvanimal& a, float W) {
  const bool includeGrowth = a.IncludeGrowth();
  a.SetIncludeGrowth(true);
  a.SetMEintakeStrategy(1);
  a.SetMature(false);
  for (int day = 0; a.Vars().W < W && day < kMaxGrowDays; ++day) a.GrowSimple();
  a.SetMEintakeStrategy(0);
  a.SetIncludeGrowth(includeGrowth);
}

}  // namespace

void TEvsim::SetDamParams(int cat, int id, const TDamParams& v) {
  if (!IsStockSlot(cat, id)) return;
  TDamParams& p = FDamParams[cat][id];
  p = v;
  p.NoKids = std::max(p.NoKids, 0);
}

void TEvsim::SetDamReplacementParams(int cat, int id, const TDamReplacementParams& v) {
  if (!IsStockSlot(cat, id)) return;
  TDamReplacementParams& p = FDamReplacementParams[cat][id];
  p = v;
  // fmax and fmin also take a rate that is not a number to 0.
  p.NoKids = std::fmax(p.NoKids, 0.0f);
  p.KidDeathRate = std::fmin(std::fmax(p.KidDeathRate, 0.0f), 1.0f);
  p.ReplacementAge = std::clamp(p.ReplacementAge, 0, kNoYoungGroups - 1);
  p.NoKidsReplace = std::max(p.NoKidsReplace, 0);
}

TElArrayS TEvsim::HerdBodyNu() const {
  const int cat = AnimalCategory();
  TElArrayS herd{};
  for (int id = 1; id <= kMaxAnimals; ++id) {
    if (!FImplementAnimalSysNo[cat][id]) continue;
    const TElArrayS body = FAnimals[id]->BodyNu();
    for (int el = 0; el < kNoElements; ++el) herd[el] += static_cast<float>(FNoAnimals[cat][id]) * body[el];
  }
  return herd;
}

// A run starts with no young at foot, no counts running and nothing booked.
void TEvsim::ClearStockCalendar() {
  for (auto& slots : FKidOn) slots.fill(false);
  Fmate_doy.fill(0);
  Fweaner_age.fill(TStockAge{});
  Fkid_age.fill(TStockAge{});
  FStockArrivals = FStockDepartures = TElArrayS{};
}

// A simulated slot at the start of a run, by stock class: who is grown up (every slot of mature
// and dairy herds, the dams (odd slots) of dams with young, the breeding group of a replacement
// herd), who starts absent (imported weaners and all young), and the breeding slots' mating day.
void TEvsim::InitStockClass(int cat, int id) {
  TEvanimal& a = *FAnimals[id];
  const int stockClass = FManOption_stock[cat];
  bool mature = false;
  switch (stockClass) {
    case kClassMature:
    case kClassDairy: mature = true; break;
    case kClassWeaners: FWeanerOn[cat][id] = false; break;
    case kClassDamsWithYoung: mature = id % 2 == 1; break;
    case kClassReplacement: mature = id == kBreedingSlot; break;
    default: break;
  }
  const int tau_Preg = a.Params().tau_Preg;
  if (mature && (stockClass == kClassDamsWithYoung || stockClass == kClassDairy)) {
    const TDamParams& p = FDamParams[cat][id];
    Fmate_doy[id] = MatingDay(p.Birth_dy, p.Birth_mn, tau_Preg);
  }
  if (mature && stockClass == kClassReplacement) {
    const TDamReplacementParams& p = FDamReplacementParams[cat][id];
    Fmate_doy[id] = MatingDay(p.Birth_dy, p.Birth_mn, tau_Preg);
  }
  if (mature) {
    a.DoMaturity();
  } else {
    a.SetMature(false);
    FNoAnimals[cat][id] = 0;
  }
}

void TEvsim::StockCalendar() {
  const int cat = AnimalCategory();
  Fan_no_tot = 0;
  FStockArrivals = FStockDepartures = TElArrayS{};
  const TSP_GrazeParams& g = FSP_GrazeParams;
  if (FManOption == 1 && (g.SP_GrazeOption > 0 || g.SP_GrazeParams_SS.IncludeDeStock)) {
    RunStockShortcut(cat);
    return;
  }
  const int month = DecodeDate(FToday).month;
  for (int id = 1; id <= kMaxAnimals; ++id) {
    if (!FImplementAnimalSysNo[cat][id]) continue;
    switch (FManOption_stock[cat]) {
      case kClassWeaners: RunWeaners(cat, id); break;
      case kClassDamsWithYoung: RunDamsWithYoung(cat, id); break;
      case kClassDairy: RunDairyHerd(cat, id); break;
      case kClassReplacement: RunReplacementHerd(cat, id); break;
      default: break;  // mature stock have no events
    }
    // A slot's rules change only its own head count and those of the slots after it, so every
    // slot is counted after its day's events.
    Fan_no_tot += FNoAnimals[cat][id];
    TEvanimal& a = *FAnimals[id];
    a.SetToday(FToday);
    a.SetFeedMan_Lact(FFeedMan_Lact[cat][month]);
    a.SetFeedMan_Preg(FFeedMan_Preg[cat][month]);
    a.SetFeedMan_Growing(FFeedMan_Growing[cat][month]);
    a.SetFeedMan_Mature(FFeedMan_Mature[cat][month]);
    a.SetFeedMan_wt(FFeedMan_Wt[cat][month]);
  }
  // A rotation with no animals to move is released.
  Freset_MPgraze = Fan_no_tot == 0;
}

// The single-paddock options other than plain set stocking graze stock group 1 as dry mature
// animals on pasture alone: no calendar, no supplements (the mature plan keeps its feeding
// order with every amount 0).
void TEvsim::RunStockShortcut(int cat) {
  TEvanimal& a = *FAnimals[1];
  a.SetToday(FToday);
  a.SetPreg(false);
  a.SetLact(false);
  TFeedMan_an plan = a.FeedMan_Mature();
  plan.Conc_an_mn = plan.Conc_an_mx = plan.MR_an_mn = plan.MR_an_mx = plan.Frg_an_mx = 0.0f;
  a.SetFeedMan_Mature(plan);
  Fan_no_tot = FNoAnimals[cat][1];
}

// Imported weaners: they arrive on their import date (once a year for the whole category unless
// several imports a year are allowed) and leave once heavier than their end weight or by their
// removal option.
void TEvsim::RunWeaners(int cat, int id) {
  const TWeanerParams& p = FWeanerParams[cat][id];
  TEvanimal& a = *FAnimals[id];
  TStockAge& age = Fweaner_age[id];
  if (!FWeanerOn[cat][id]) {
    const bool mayImport = FAllowMultWeanerPerYr[cat] || !FWeanerImportedYr[cat];
    if (!mayImport || !IsCalendarDay(p.dy_start, p.mn_start, FToday)) return;
    FWeanerOn[cat][id] = true;
    FWeanerImportedYr[cat] = true;
    RemoveStock(cat, id, FNoAnimals[cat][id]);
    a.Init();
    a.DoBirth();
    GrowToWeight(a, p.Wt_start);
    AddStock(cat, id, FNoAnimals_init[cat][id]);
    age = TStockAge{};
    return;
  }
  Advance(age, p.dy_start, FToday);
  if (a.Vars().W > p.Wt_end || RemovalDue(p, age, FToday)) {
    FWeanerOn[cat][id] = false;
    RemoveStock(cat, id, FNoAnimals[cat][id]);
    age = TStockAge{};
  }
}

int TEvsim::YoungSlot(int cat, int dam) const {
  int young = 0;
  if (FManOption_stock[cat] == kClassDamsWithYoung && dam % 2 == 1 && dam < kMaxAnimals) young = dam + 1;
  if (FManOption_stock[cat] == kClassReplacement && dam == kBreedingSlot) young = kYoungOfYearSlot;
  return young > 0 && FImplementAnimalSysNo[cat][young] ? young : 0;
}

// Dams with young at foot: the dams calve or lamb on the birthday and become pregnant on the
// mating day; their young are born into the slot after them and leave the farm at weaning,
// which also ends the dams' lactation. Young still at foot on the next birthday are weaned that
// day, and the next young are born on the birthday after. A dam whose young slot is not
// simulated (or slot 17, which has none) is kept dry, and a young slot whose dam is not
// simulated stays empty, so no animals appear in or vanish from a slot the farm does not run.
void TEvsim::RunDamsWithYoung(int cat, int id) {
  const int young = YoungSlot(cat, id);
  if (young == 0) return;
  const TDamParams& p = FDamParams[cat][id];
  TEvanimal& dam = *FAnimals[id];
  const bool birthday = IsCalendarDay(p.Birth_dy, p.Birth_mn, FToday);
  if (birthday) {
    dam.SetLact(true);
    dam.SetPreg(false);
  }
  if (DayNoInYear(FToday) == Fmate_doy[id]) dam.SetPreg(true);
  if (!FKidOn[cat][id]) {
    if (birthday) BearYoung(cat, id, young, FNoAnimals[cat][id] * p.NoKids);
  } else if (WeaningDue(p, birthday, FAnimals[young]->Vars().W, Fkid_age[id], FToday)) {
    FKidOn[cat][id] = false;
    RemoveStock(cat, young, FNoAnimals[cat][young]);
    Fkid_age[id] = TStockAge{};
    dam.SetLact(false);
  }
}

// Dairy herds calve on the birthday (the calves are not kept), become pregnant on the mating
// day and dry off after LactDays of lactation.
void TEvsim::RunDairyHerd(int cat, int id) {
  const TDamParams& p = FDamParams[cat][id];
  TEvanimal& cow = *FAnimals[id];
  if (IsCalendarDay(p.Birth_dy, p.Birth_mn, FToday)) {
    cow.SetLact(true);
    cow.SetPreg(false);
  }
  if (DayNoInYear(FToday) == Fmate_doy[id]) cow.SetPreg(true);
  if (cow.Lact() && cow.LactDay() >= p.LactDays) cow.SetLact(false);
}

// A replacement flock or herd: the breeding group gives birth to the young of the year on the
// birthday; at weaning only NoKidsReplace of them are kept (never more than there are) and the
// breeding group stops lactating; on the birthday the groups age by a year before the new
// young arrive, and on the mating day the group of ReplacementAge leaves the farm.
void TEvsim::RunReplacementHerd(int cat, int id) {
  const int young = YoungSlot(cat, id);
  if (young == 0) return;
  const TDamReplacementParams& p = FDamReplacementParams[cat][id];
  TEvanimal& dam = *FAnimals[id];
  const bool birthday = IsCalendarDay(p.Birth_dy, p.Birth_mn, FToday);
  if (birthday) {
    dam.SetLact(true);
    dam.SetPreg(false);
  }
  if (DayNoInYear(FToday) == Fmate_doy[id]) {
    dam.SetPreg(true);
    const int leaving = young + p.ReplacementAge;
    if (FImplementAnimalSysNo[cat][leaving]) RemoveStock(cat, leaving, FNoAnimals[cat][leaving]);
  }
  if (FKidOn[cat][id] && WeaningDue(p, birthday, FAnimals[young]->Vars().W, Fkid_age[id], FToday)) {
    const int n = FNoAnimals[cat][young];
    RemoveStock(cat, young, n - std::min(p.NoKidsReplace, n));
    Fkid_age[id] = TStockAge{};
    dam.SetLact(false);
  }
  if (birthday) {
    AgeReplacementGroups(cat, id, p.KidDeathRate);
    BearYoung(cat, id, young, WholeHead(FNoAnimals[cat][id], p.NoKids));
  }
}

// Oldest first, each replacement group takes the slot above it when that slot is simulated,
// less the share that died over the year; the group that held the slot leaves the farm. A
// group with no simulated slot above it stays and leaves when the next young take its place;
// a simulated slot with none below it is left empty.
void TEvsim::AgeReplacementGroups(int cat, int dam, float deathRate) {
  for (int k = kNoYoungGroups - 1; k >= 1; --k) {
    const int from = dam + k, to = dam + k + 1;
    if (!FImplementAnimalSysNo[cat][to]) continue;
    RemoveStock(cat, to, FNoAnimals[cat][to]);
    if (!FImplementAnimalSysNo[cat][from]) continue;
    const int n = FNoAnimals[cat][from];
    const int survivors = WholeHead(n, 1.0 - static_cast<double>(deathRate));
    RemoveStock(cat, from, n - survivors);
    FAnimals[to]->Assign(FAnimals[from].get());
    FNoAnimals[cat][to] = survivors;
    FNoAnimals[cat][from] = 0;
  }
}

// n young are born to the dam: whatever the young slot still holds leaves the farm first.
void TEvsim::BearYoung(int cat, int dam, int young, int n) {
  FKidOn[cat][dam] = true;
  Fkid_age[dam] = TStockAge{};
  RemoveStock(cat, young, FNoAnimals[cat][young]);
  TEvanimal& y = *FAnimals[young];
  y.Init();
  y.DoBirth();
  AddStock(cat, young, n);
  TEvanimal& d = *FAnimals[dam];
  d.SetPreg(false);
  d.SetLact(true);
}

void TEvsim::RemoveStock(int cat, int id, int n) {
  if (n <= 0) return;
  const TElArrayS body = FAnimals[id]->BodyNu();
  for (int el = 0; el < kNoElements; ++el) FStockDepartures[el] += static_cast<float>(n) * body[el];
  FNoAnimals[cat][id] -= n;
}

void TEvsim::AddStock(int cat, int id, int n) {
  if (n <= 0) return;
  const TElArrayS body = FAnimals[id]->BodyNu();
  for (int el = 0; el < kNoElements; ++el) FStockArrivals[el] += static_cast<float>(n) * body[el];
  FNoAnimals[cat][id] += n;
}

}  // namespace veldra
