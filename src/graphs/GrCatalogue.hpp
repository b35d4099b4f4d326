#pragma once
// The one table of the result-graph catalogue: a row per graph, read by TGrStuff to build its
// definitions.

#include <array>
#include <span>

namespace veldra {

enum class TGrDefKind { Annual, MonthStats, Daily, MonthOfYear, DayStats, Depth };

// What a graph's scale factor is multiplied by, taken from the simulation when the catalogue
// is built.
enum class TGrScaleBy { None, CH4toCO2e, N2OtoCO2e, MilkSolids };

struct TGrCurveDef {
  // Stored quantity: a TLayerQuantity for depth graphs (numbered in the run's layer layout when
  // the catalogue is built), else the number in the graph's store.
  int q = -1;
  const char* legend = nullptr;  // key text; a graph's only curve takes the menu text
};

struct TGrDef {
  int no;
  const char* title;
  const char* menu;
  TGrDefKind kind;
  std::array<TGrCurveDef, 8> curves;
  const char* yLeg;
  float sf = 1.0f;
  TGrScaleBy scaleBy = TGrScaleBy::None;
  const char* yLegSolids = nullptr;  // milk graphs: the label in kg of milk solids
  const char* xLeg = nullptr;        // depth graphs: the value axis
  float yRangeMn = 0.15f;
  // Per-species graphs: the quantity of species 1 (species p reads it + p - 1), the prefix of
  // each species curve's title, and the title of the total curve (none without one).
  int speciesFirst = -1;
  const char* speciesPrefix = nullptr;
  const char* totalTitle = nullptr;
};

std::span<const TGrDef> GraphCatalogue();

}  // namespace veldra
