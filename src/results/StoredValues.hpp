#pragma once
// What each stored quantity is, read from the model at the end of a simulated day and
// converted to its stored unit (the factors of StoredQuantities). The result store has them
// written straight into its rows of the day.

#include <span>

#include "model/EvSim.hpp"
#include "results/StoredQuantities.hpp"

namespace veldra {

using TPdkValues = std::span<float, kNoPdkQuantities>;
using TAnValues = std::span<float, kNoAnQuantities>;
using TClmValues = std::span<float, kNoClmQuantities>;

// The day's paddock quantities of paddock pdk.
void PaddockValues(const TEvsim& sim, int pdk, TPdkValues v);
// The model's profile (layers 1..32) behind layer quantity q of a paddock, in the layout with
// or without urine patches; stored as profile[L] x the quantity's factor.
const TLayerArrayS& LayerProfile(const TEvPaddock& paddock, int q, bool patches);
// The day's quantities of stock group id (all 0 when the group has no animals).
void AnimalValues(const TEvsim& sim, int id, TAnValues v);
void ClimateValues(const TClimate& climate, TClmValues v);

// The day's greenhouse-gas balance in kg CO2-e/ha from stored quantities in kg/ha: the change
// in soil organic carbon, the methane carbon of the stock and of fire, and the N2O nitrogen
// of the soil and of fire.
float CO2e(float dSoilC, float CH4_stock, float CH4_fire, float N2O_soil, float N2O_fire,
           const TGHGfactors& factors);

}  // namespace veldra
