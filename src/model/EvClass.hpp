#pragma once
// The base of every model component: the simulated day, the program options, and the layered
// soil profile all soil-related components share, with the life cycle
// construct -> set parameters -> Init per run -> per day SetToday then the daily routine.

#include <string>
#include <vector>

#include "model/EvTypes.hpp"

namespace veldra {

// Model options, one copy in every component, pushed down from the driver.
struct TVDOptions {
  TElArrayB ElActive{true, true, false, false, false};
  bool IncludeSoilWater = true;
  bool IncludeNutrient = true;
  bool IncludePatches = true;
  bool IncludeSubSurfaceFlow = false;
  bool IncludeRunon = false;
  bool IncludeDairy = true;
  bool IncludeSheep = true;
  bool IncludeCattle = true;
  int SimLoops = 0;
  std::string UserPdkVars_IC_name;
  bool UseUserPdkVars_IC = false;
  bool ResetUserPdkVars_IC = false;
};

// The soil profile: 32 fixed layers (four of 5 cm, then 10 cm) and three horizons whose
// values are spread onto the layers.
struct TSoilParams {
  TLayerArrayS dz{};
  TLayerArrayS zt{};
  TLayerArrayS zm{};
  TLayerArrayS zb{};
  int NoSoilLayers = 0;
  float SoilDepth = 0.0f;
  TLayerArrayS BD{};
  TLayerArrayS fClay{};
  TLayerArrayS ppm2kgm2{};
  int Horizons = 0;
  THorizonArrayS HorizonDepths{};
  std::array<int, 6> LT10{};  // 1..5
  std::array<int, 6> LB10{};  // 1..5
  THorizonArrayS H_BD{};
  THorizonArrayS H_fClay{};

  bool operator==(const TSoilParams&) const = default;
};

// A parameter set's name is the entry of its type in its component's name list (type 0, the
// user-defined set, carries the name the user gave it). A type outside the list has no name.
const std::string& NameOfType(const std::vector<std::string>& names, int type);
void SetNameOfType(std::vector<std::string>& names, int type, const std::string& value);

class TEvclass {
 public:
  TEvclass() = default;
  virtual ~TEvclass() = default;
  TEvclass(const TEvclass&) = delete;
  TEvclass& operator=(const TEvclass&) = delete;

  // The six operations, in slot order.
  virtual void Assign(const TEvclass* source);
  virtual void SetDefs();
  virtual void SetVDOptions(const TVDOptions& value);
  virtual void Init();
  virtual void SetToday(TDateTime value);
  virtual void SetSoilParams(const TSoilParams& value);

  TDateTime Today() const { return FToday; }
  int ResetICs() const { return FResetICs; }
  void SetResetICs(int value) { FResetICs = value; }
  const TVDOptions& VDOptions() const { return FVDOptions; }
  const TSoilParams& SoilParams() const { return FSoilParams; }

  // Index of the first layer at or below depth z (1..32).
  int LayerT(float z) const;
  // Index of the first layer whose bottom reaches depth z; 0 for z = 0 and 33 below the grid.
  int LayerB(float z) const;
  // The active layer holding depth z: LayerB kept within layers 1..NoSoilLayers.
  int LayerContaining(float z) const;
  // Depth of the bottom of layer LB, and of the top of layer LT.
  float LayerDepthB(int LB) const;
  float LayerDepthT(int LT) const;
  // Spreads one value per horizon onto the layers: a layer takes the horizon its bottom lies in.
  void HorizonParamsToProfile(const THorizonArrayS& HorizonParams, TLayerArrayS& ProfileParams) const;

 protected:
  TDateTime FToday = 0.0;
  int FResetICs = 0;
  TVDOptions FVDOptions;
  TSoilParams FSoilParams;
};

}  // namespace veldra
