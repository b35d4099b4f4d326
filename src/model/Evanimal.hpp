#pragma once
// One representative animal of a stock group (a sheep, a beef animal or a dairy cow).

#include <array>

#include "model/EvClass.hpp"

namespace veldra {

// A supplement's composition: fibre (NDF), protein and soluble fractions and digestibilities.
struct TAnimalSupp {
  float fF = 0.0f;
  float fP = 0.0f;
  float fS = 0.0f;
  float digF = 0.0f;
  float digTot = 0.0f;
};

// A feeding plan: supplement amounts per animal per day and the order of the feeding steps
// (1 pasture, 2 minimum concentrate, 3 concentrate to its maximum, 4 minimum mixed ration,
// 5 mixed ration to its maximum, 6 forage to its maximum).
struct TFeedMan_an {
  float Conc_an_mn = 0.0f, Conc_an_mx = 0.0f;
  float MR_an_mn = 0.0f, MR_an_mx = 0.0f;
  float Frg_an_mx = 0.0f;
  float Itot_mx = 0.0f;
  bool Implement_Itot_mx = false;
  std::array<int, 7> FeedOrder{0, 1, 2, 3, 4, 5, 6};  // 1..6
};

// Live-weight and pasture thresholds that switch supplements on and off for dry mature animals.
struct TFeedMan_Wt_an {
  bool AlwaysAvailable = true;
  float W_an_start = 0.0f, W_an_stop = 0.0f;
  float W_pas_start = 0.0f, W_pas_stop = 0.0f;
};

struct TAnimalI_Wref {
  float phi_ref = 0.0f;
  std::array<float, 101> arrWP{};
  std::array<float, 101> arrW{};
  std::array<float, 101> arr_I_pas_ref{};
  float Imx_pas_ref = 0.0f;
};

class TEvanimal final : public TEvclass {
 public:
  // AnimalType: 0 "System", 1 "*Sheep", 2 "*Cattle", 3 "*Dairy".
  explicit TEvanimal(int AnimalType = 0);

  void Assign(const TEvclass* source) override;
  void SetDefs() override;
  void SetVDOptions(const TVDOptions& value) override;
  void Init() override;
  void SetToday(TDateTime value) override;

  int AnimalType() const { return FAnimalType; }
  // 1 sheep, 2 cattle, 3 dairy.
  int CoreAnimalType() const { return FCoreAnimalType; }
  const TAnimalI_Wref& I_Wref() const { return FI_Wref; }

  void SetConc(const TAnimalSupp& value) { FConc = value; }
  void SetMR(const TAnimalSupp& value) { FMR = value; }
  void SetForage(const TAnimalSupp& value) { FForage = value; }
  const TAnimalSupp& Conc() const { return FConc; }
  const TAnimalSupp& MR() const { return FMR; }
  const TAnimalSupp& Forage() const { return FForage; }

  bool IncludeGrowth() const { return FIncludeGrowth; }
  void SetIncludeGrowth(bool value) { FIncludeGrowth = value; }
  bool Mature() const { return FMature; }
  void SetMature(bool value) { FMature = value; }
  bool Preg() const { return FPreg; }
  void SetPreg(bool value) { FPreg = value; }
  bool Lact() const { return FLact; }
  void SetLact(bool value) { FLact = value; }
  float SD() const { return FSD; }
  void SetSD(float value) { FSD = value; }

 private:
  int FAnimalType = 0;
  int FCoreAnimalType = 1;
  float FSD = 0.0f;
  TAnimalI_Wref FI_Wref;
  bool FIncludeGrowth = true;
  bool FMature = true;
  bool FPreg = false;
  bool FLact = false;
  TAnimalSupp FConc, FMR, FForage;
};

}  // namespace veldra
