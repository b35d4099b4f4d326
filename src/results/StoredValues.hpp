#pragma once
// What each stored quantity is, read from the model at the end of a simulated day and
// converted to its stored unit (the factors of StoredQuantities). The result store copies
// these arrays into its series.

#include <array>

#include "model/EvSim.hpp"
#include "results/StoredQuantities.hpp"

namespace veldra {

using TPdkValues = std::array<float, kNoPdkQuantities>;
using TLayerValues = std::array<float, kNoLayerQuantities_patches>;
using TAnValues = std::array<float, kNoAnQuantities>;
using TClmValues = std::array<float, kNoClmQuantities>;

// The day's paddock quantities of paddock pdk.
void PaddockValues(const TEvsim& sim, int pdk, TPdkValues& v);
// The layer quantities of layer L of a paddock, in the layout with or without urine patches
// (the first 7 or 3 entries).
void LayerValues(const TEvPaddock& paddock, int L, bool patches, TLayerValues& v);
// The day's quantities of stock group id (all 0 when the group has no animals).
void AnimalValues(const TEvsim& sim, int id, TAnValues& v);
void ClimateValues(const TClimate& climate, TClmValues& v);

// The day's greenhouse-gas balance in kg CO2-e/ha from stored quantities in kg/ha: the change
// in soil organic carbon, the methane carbon of the stock and of fire, and the N2O nitrogen
// of the soil and of fire.
float CO2e(float dSoilC, float CH4_stock, float CH4_fire, float N2O_soil, float N2O_fire,
           const TGHGfactors& factors);

}  // namespace veldra
