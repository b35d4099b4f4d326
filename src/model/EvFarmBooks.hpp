#pragma once
// The farm's carbon and nitrogen books on the side of its stock, kg of each element for the
// whole farm: what the stock groups hold; what they took from the paddocks and gave back to
// them, both as the paddocks booked it; what they were fed; what left as milk, calves, gases and
// excreta carried off; and the animals that came or went with the stock calendar and the grazing
// rules. With the paddocks' own annual books they are the books of the whole farm: a fault in
// what passes between animals and paddocks shows as a balance that is not zero.

#include <array>

#include "model/EvTypes.hpp"
#include "model/Evanimal.hpp"

namespace veldra {

// One period's entries, kg per element (C and N are kept).
struct TFarmBookEntries {
  TElArrayD Livestock_start{}, Livestock_end{};  // held by the stock groups (protein and fat)
  TElArrayD PastureEaten{};                      // pasture the groups ate
  TElArrayD PastureRemoved{};                    // the same, as the paddocks lost it
  TElArrayD Supplements{};                       // concentrate, mixed ration and forage eaten
  TElArrayD LivestockIn{}, LivestockOut{};       // animals bought or born; sold, weaned off or dead
  TElArrayD Respired{};                          // carbon breathed out as CO2
  TElArrayD Methane{};                           // carbon belched as methane
  TElArrayD Milk{};                              // milk made, less what the young drank
  TElArrayD Calves{};                            // foetal growth, which leaves with the calf or lamb
  TElArrayD Excreted{};                          // dung and urine as the groups gave them
  TElArrayD ExcretaReturned{};                   // as the paddocks' soils received them
  TElArrayD ExcretaRemoved{};                    // carried off the paddocks, or dropped off the farm
  TElArrayD Balance{};                           // start + inputs - outputs - end
  // The paddocks' own annual balances summed over the farm (kg), set when the year closes on
  // 31 December; 0 in a day's entries.
  TElArrayD Paddocks{};
};

class TFarmBooks {
 public:
  // A run starts the books: the first day opens a year as 1 January does.
  void StartRun() { FNewRun = true; }
  // Opens a day, and a year on 1 January or the run's first day, with what the groups hold.
  void StartDay(TDateTime today, const TElArrayS& livestock);
  // The groups' head counts and bodies for the day are set: the stock calendar brought the
  // arrivals and took the departures, and the grazing rules' head counts (a stock density
  // matched to the feed, a date's head count) make up the rest of the change since the day
  // opened. The last call of the day counts.
  void HerdSet(const TElArrayS& livestock, const TElArrayS& arrivals, const TElArrayS& departures);
  // One group's day: what head animals like this one ate and gave off. The pasture and the
  // excreta of a group that grazed and returned them are also booked as the paddocks saw them
  // (PaddockGrazed, ExcretaRemoved; ExcretaReturned at the day's end).
  void GroupDay(const TEvanimal& animal, int head);
  void PaddockGrazed(const TElArrayD& removed);
  void ExcretaOff(const TElArrayD& removed);
  // Closes the day with what the groups hold and what the paddocks' soils received today. On
  // 31 December the year closes too, with the paddocks' annual balances.
  void EndDay(TDateTime today, const TElArrayS& livestock, const TElArrayD& returned,
              const TElArrayD& paddockBalances);

  const TFarmBookEntries& Day() const { return FDay; }
  const TFarmBookEntries& Year() const { return FYear; }

 private:
  static void Close(TFarmBookEntries& e);

  TFarmBookEntries FDay, FYear;
  bool FNewRun = true;
};

}  // namespace veldra
