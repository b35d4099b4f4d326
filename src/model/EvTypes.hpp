#pragma once
// Types shared by every model component: dates, element and chemical-species enumerations,
// and the fixed-size arrays the model works in. Arrays keep the model's own index ranges:
// layer 1 is [1], horizon 1 is [1], and index 0 of a layer array is not a layer.

#include <array>
#include <cstdint>

namespace veldra {

// Day count: whole part = days since 30 December 1899, fraction = time of day.
using TDateTime = double;

enum TElement : int { elC = 0, elN, elP, elS, elK };
inline constexpr int kNoElements = 5;

enum TChemSpecies : int { csNO3 = 0, csNH4, csPO4, csSO4, csK };
inline constexpr int kNoChemSpecies = 5;
// The element each chemical species carries.
inline constexpr std::array<TElement, kNoChemSpecies> kSpeciesElement{elN, elN, elP, elS, elK};

enum TOMPool : int { Fast = 0, Slow, Inert };
inline constexpr int kNoOMPools = 3;

inline constexpr int kMaxLayers = 32;
inline constexpr int kMaxHorizons = 3;

using TElArrayS = std::array<float, kNoElements>;
using TElArrayB = std::array<bool, kNoElements>;
using TCSArrayS = std::array<float, kNoChemSpecies>;
using TLayerArrayS = std::array<float, kMaxLayers + 1>;      // 0..32, layers 1..32
using TLayerArrayI = std::array<int, kMaxLayers + 1>;        // layers 1..32
using THorizonArrayS = std::array<float, kMaxHorizons + 1>;  // horizons 1..3

// Soil patch classes: 0 the area-weighted average, 1 background soil, 2 urine patches.
inline constexpr int kNoPatchClasses = 3;

using TElLayerArrayS = std::array<TLayerArrayS, kNoElements>;  // [el][layer]
using TCSPatchLayerArrayS = std::array<std::array<TLayerArrayS, kNoChemSpecies>, kNoPatchClasses>;
using TCSPatchArrayS = std::array<TCSArrayS, kNoPatchClasses>;  // [patch][cs]
using TElPatchArrayS = std::array<TElArrayS, kNoPatchClasses>;  // [patch][el]

}  // namespace veldra
