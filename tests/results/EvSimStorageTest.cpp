/*
 * Checks how a store sizes and numbers its series for a simulation. Farm builds a simulation with
 * the first paddocks and herds switched on, and StoreWhatTheFarmHas copies those switches into the
 * store's include flags. A store must be given a simulation and its include flags before Init.
 * Init can be run again after the simulation changes, and its counts and series then follow the
 * new setup. The tests cover item numbering, layer quantities with and without urine patches, the
 * size of the largest run, and Init's refusal when there is no simulation or no days.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/EvDates.hpp"
#include "results/EvSimStorage.hpp"

namespace veldra {
namespace {

// A dairy farm of rotationally grazed paddocks over the given years, storing what the farm has.
std::unique_ptr<TEvsim> Farm(int paddocks, int herds, int firstYear, int lastYear) {
  auto sim = std::make_unique<TEvsim>(kModelMilvane);
  sim->SetManOption(2);
  sim->SetDates({EncodeDate(firstYear, 1, 1), EncodeDate(lastYear, 12, 31)});
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) sim->SetImplementPaddock(pdk, pdk <= paddocks);
  // Herds 1..herds are switched on and the rest off, so a later StoreWhatTheFarmHas reads back
  // exactly these.
  for (int id = 1; id <= kMaxAnimals; ++id) sim->SetImplementAnimalSysNo(3, id, id <= herds);
  return sim;
}

void StoreWhatTheFarmHas(const TEvsim& sim, TStorage& store) {
  store.SetstIJsim(&sim);
  // The store includes a paddock or herd exactly when the simulation implements it.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) store.SetIncludePdk(pdk, sim.ImplementPaddock(pdk));
  for (int id = 1; id <= kMaxAnimals; ++id) store.SetIncludeAn(id, sim.ImplementAnimalSysNo(3, id));
}

TEST(Storage, ItemsNumberTheStoredPaddocksAndGroupsInOrder) {
  auto sim = Farm(0, 0, 2000, 2000);
  TStorage store;
  store.SetstIJsim(sim.get());
  // Paddocks are included out of order, so the test shows that items follow ascending paddock
  // number and not the order of the calls.
  for (int pdk : {12, 3, 7}) store.SetIncludePdk(pdk, true);
  for (int id : {5, 2}) store.SetIncludeAn(id, true);
  ASSERT_TRUE(store.Init());
  EXPECT_EQ(store.NoPdks(), 3);
  EXPECT_EQ(store.NoAns(), 2);
  // Pairs of {paddock, expected item}: 3, 7 and 12 become items 1..3, and every other paddock
  // reads 0, including 0 and 31, which are out of range.
  const int pdkItems[][2] = {{3, 1}, {7, 2}, {12, 3}, {1, 0}, {5, 0}, {30, 0}, {0, 0}, {31, 0}};
  for (auto [pdk, item] : pdkItems) EXPECT_EQ(store.fnItemNo_pdk(pdk), item) << pdk;
  const int itemPdks[][2] = {{1, 3}, {2, 7}, {3, 12}, {4, 30}, {0, 30}};
  for (auto [item, pdk] : itemPdks) EXPECT_EQ(store.fnPdkNo(item), pdk) << item;
  EXPECT_EQ(store.fnItemNo_an(2), 1);
  EXPECT_EQ(store.fnItemNo_an(5), 2);
  EXPECT_EQ(store.fnItemNo_an(3), 0);
  EXPECT_EQ(store.fnAnNo(2), 5);
  EXPECT_EQ(store.fnAnNo(3), 17);
  // One series per quantity, items 0..n; layers are sub-items 1..32.
  EXPECT_EQ(store.St_pdk(pqCO2e).Item_mx(), 3);
  EXPECT_EQ(store.St_pdk(pqCO2e).SubItem_mx(), 0);
  // Layers down to the deepest stored paddock's last; below it they read 0.
  EXPECT_EQ(store.St_pdk_L(lqWater).SubItem_mx(), sim->Paddock(3).NoSoilLayers());
  EXPECT_LT(sim->Paddock(3).NoSoilLayers(), kMaxLayers);
  EXPECT_EQ(store.St_pdk_L(lqWater).Getx(1, kMaxLayers, 1, 2000), 0.0f);
  EXPECT_EQ(store.St_an(aqCH4).Item_mx(), 2);
  EXPECT_EQ(store.St_clm(cqRain).Item_mx(), 0);
  // kNoPdkQuantities is one past the last paddock quantity, so no series is allocated there.
  EXPECT_FALSE(store.St_pdk(kNoPdkQuantities).Allocated());

  // A single-paddock simulation stores its own paddock and no other.
  sim->SetManOption(0);
  // With option 0 and a single paddock, Init stores only paddock 7, even though the include flags
  // for 3 and 12 are still set.
  sim->SetSingle_pdk(7);
  ASSERT_TRUE(store.Init());
  EXPECT_EQ(store.NoPdks(), 1);
  EXPECT_EQ(store.fnItemNo_pdk(7), 1);
  EXPECT_EQ(store.fnItemNo_pdk(3), 0);
  EXPECT_EQ(store.fnPdkNo(1), 7);
}

TEST(Storage, LayerQuantitiesFollowUrinePatches) {
  auto sim = Farm(2, 1, 2000, 2001);
  TStorage store;
  StoreWhatTheFarmHas(*sim, store);
  // The same store is initialised with patches and then without them, so the second Init must
  // shrink the layer set.
  for (bool patches : {true, false}) {
    TVDOptions o = sim->VDOptions();
    o.IncludePatches = patches;
    sim->SetVDOptions(o);
    ASSERT_TRUE(store.Init());
    EXPECT_EQ(store.IncludePatches(), patches);
    // Seven layer quantities with patches and three without; ammonium moves from index 4 to 2, and
    // the patch nitrate quantity has index -1 when left out.
    EXPECT_EQ(store.NoLayerQuantities(), patches ? 7 : 3);
    EXPECT_EQ(store.LayerNo(lqNH4), patches ? 4 : 2);
    EXPECT_EQ(store.LayerNo(lqNO3_patch), patches ? 3 : -1);
    EXPECT_EQ(store.St_pdk_L(4).Allocated(), patches);
    // The name table for each setting is indexed by LayerNo, so ammonium's name follows its
    // shifted index.
    EXPECT_EQ(LayerQuantities(patches)[store.LayerNo(lqNH4)].Name, "Ammonium");
  }
}

// This is the largest setup: every paddock and herd over 100 years with all seven layer
// quantities.
TEST(Storage, AThirtyPaddockCenturyWithUrinePatchesFitsInTwoGigabytes) {
  auto sim = Farm(kMaxPaddocks, kMaxAnimals, 1901, 2000);
  TStorage store;
  StoreWhatTheFarmHas(*sim, store);
  ASSERT_TRUE(store.Init());
  EXPECT_EQ(store.NoPdks(), 30);
  EXPECT_EQ(store.NoAns(), 17);
  EXPECT_EQ(store.NoLayerQuantities(), 7);
  EXPECT_EQ(store.Dates().yr_end - store.Dates().yr_start + 1, 100);
  EXPECT_LE(store.Bytes(), 2'000'000'000u);
  // After Free the byte count is 0.
  store.Free();
  EXPECT_EQ(store.Bytes(), 0u);
}

TEST(Storage, InitWithoutASimulationOrWithoutDaysHoldsNothing) {
  TStorage store;
  // With no simulation, Init fails.
  EXPECT_FALSE(store.Init());
  auto sim = Farm(2, 1, 2000, 2000);
  // The end comes before the start, so the run has no days.
  sim->SetDates({EncodeDate(2001, 1, 1), EncodeDate(1999, 12, 31)});
  StoreWhatTheFarmHas(*sim, store);
  EXPECT_FALSE(store.Init());
  EXPECT_EQ(store.Bytes(), 0u);
  EXPECT_EQ(store.NoPdks(), 0);
  // Writing and totalling on an empty store must do nothing, and reads still give 0.
  store.SetStData();  // nothing to write to
  store.CalcTotals();
  EXPECT_EQ(store.St_pdk(pqShootDW).Getx(1, 0, 1, 2000), 0.0f);
}

}  // namespace
}  // namespace veldra
