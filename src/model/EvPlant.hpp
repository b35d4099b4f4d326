#pragma once
// One plant species of a paddock: a pasture species, a crop or the tree overstorey.

#include "model/EvClass.hpp"

namespace veldra {

class TEvPlant final : public TEvclass {
 public:
  TEvPlant() { SetDefs(); }

  void Assign(const TEvclass* source) override;
  void SetDefs() override;
  void SetToday(TDateTime value) override;
};

}  // namespace veldra
