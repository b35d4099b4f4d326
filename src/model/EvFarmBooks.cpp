/*
 * Keeps one day's and the running year's element books for the stock: StartDay opens them, the
 * group and paddock calls fill the day, and EndDay closes the day, folds its flows into the year
 * and recomputes both balances, so the year's balance is current after each EndDay.
 */
#include "model/EvFarmBooks.hpp"

#include <cmath>

#include "model/EvDates.hpp"

namespace veldra {

namespace {

void Add(TElArrayD& to, const TElArrayD& x, double f = 1.0) {
  for (int e = 0; e < kNoElements; ++e) to[e] += f * x[e];
}

void Add(TElArrayD& to, const TElArrayS& x, double f) {
  for (int e = 0; e < kNoElements; ++e) to[e] += f * static_cast<double>(x[e]);
}

// Adds the day's flows to the year's.
void AddFlows(TFarmBookEntries& year, const TFarmBookEntries& day) {
  // Only flows are summed; stocks, Balance and Paddocks are set, not accumulated.
  for (auto f :
       {&TFarmBookEntries::PastureEaten, &TFarmBookEntries::PastureRemoved, &TFarmBookEntries::Supplements,
        &TFarmBookEntries::LivestockIn, &TFarmBookEntries::LivestockOut, &TFarmBookEntries::Respired,
        &TFarmBookEntries::Methane, &TFarmBookEntries::Milk, &TFarmBookEntries::Calves,
        &TFarmBookEntries::Excreted, &TFarmBookEntries::ExcretaReturned, &TFarmBookEntries::ExcretaRemoved})
    Add(year.*f, day.*f);
}

}  // namespace

void TFarmBooks::StartDay(TDateTime today, const TElArrayS& livestock) {
  FDay = TFarmBookEntries{};
  Add(FDay.Livestock_start, livestock, 1.0);
  const TDecodedDate d = DecodeDate(today);
  // The year resets on the run's first day and on 1 January; clearing FNewRun keeps later days of
  // the run from resetting it.
  if (FNewRun || (d.month == 1 && d.day == 1)) {
    FYear = TFarmBookEntries{};
    FYear.Livestock_start = FDay.Livestock_start;
  }
  FNewRun = false;
}

void TFarmBooks::HerdSet(const TElArrayS& livestock, const TElArrayS& arrivals, const TElArrayS& departures) {
  for (int e = 0; e < kNoElements; ++e) {
    FDay.LivestockIn[e] = arrivals[e];
    FDay.LivestockOut[e] = departures[e];
    // Change the calendar does not explain is booked as extra arrivals if positive, extra
    // departures if negative: start 100, arrivals 10, departures 5, now 120 gives rest 15, In 25,
    // Out 5.
    const double rest =
        static_cast<double>(livestock[e]) - FDay.Livestock_start[e] - arrivals[e] + departures[e];
    (rest > 0.0 ? FDay.LivestockIn[e] : FDay.LivestockOut[e]) += std::fabs(rest);
  }
}

void TFarmBooks::GroupDay(const TEvanimal& animal, int head) {
  const double n = head;
  const TAnimalIntake& in = animal.Intake();
  const TAnimalOutputs& out = animal.Outputs();
  Add(FDay.PastureEaten, in.Intake_pas_an, n);
  Add(FDay.Supplements, in.Intake_conc_an, n);
  Add(FDay.Supplements, in.Intake_MR_an, n);
  Add(FDay.Supplements, in.Intake_frg_an, n);
  Add(FDay.Milk, out.Nu_milk, n);
  // Milk the young drank comes off the milk made, so only milk leaving the groups counts.
  Add(FDay.Milk, in.Intake_milk_an, -n);
  Add(FDay.Calves, out.Nu_foetus, n);
  Add(FDay.Excreted, out.Nu_dung, n);
  Add(FDay.Excreted, out.Nu_urine, n);
  FDay.Respired[elC] += n * out.Resp_CO2;
  FDay.Methane[elC] += n * out.Resp_CH4;
}

void TFarmBooks::PaddockGrazed(const TElArrayD& removed) { Add(FDay.PastureRemoved, removed); }

void TFarmBooks::ExcretaOff(const TElArrayD& removed) { Add(FDay.ExcretaRemoved, removed); }

void TFarmBooks::EndDay(TDateTime today, const TElArrayS& livestock, const TElArrayD& returned,
                        const TElArrayD& paddockBalances) {
  FDay.ExcretaReturned = returned;
  FDay.Livestock_end = TElArrayD{};
  Add(FDay.Livestock_end, livestock, 1.0);
  Close(FDay);
  AddFlows(FYear, FDay);
  FYear.Livestock_end = FDay.Livestock_end;
  Close(FYear);
  const TDecodedDate d = DecodeDate(today);
  // Paddocks stays as set until the next 1 January resets the year.
  if (d.month == 12 && d.day == 31) FYear.Paddocks = paddockBalances;
}

void TFarmBooks::Close(TFarmBookEntries& e) {
  // The groups' own PastureEaten and Excreted stay out; the paddocks' entries stand in, so a
  // mismatch between the two views shows in the balance.
  for (int el = 0; el < kNoElements; ++el)
    e.Balance[el] = e.Livestock_start[el] + e.PastureRemoved[el] + e.Supplements[el] + e.LivestockIn[el] -
                    e.Respired[el] - e.Methane[el] - e.Milk[el] - e.Calves[el] - e.ExcretaReturned[el] -
                    e.ExcretaRemoved[el] - e.LivestockOut[el] - e.Livestock_end[el];
}

}  // namespace veldra
