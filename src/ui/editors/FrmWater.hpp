#pragma once
// The soil water editor: the three horizons (depth, bulk density, clay, water contents at
// air-dry, wilting point, field capacity and saturation, conductivity), the initial water
// profile and the surface water parameters, with the horizon profile drawn against depth.

#include "files/EvSimFileHandling.hpp"
#include "model/Evwater.hpp"
#include "ui/editors/FrmParamEditor.hpp"

namespace veldra {
class TEvGraph2;
}

namespace veldra::ui {

struct TWaterEdit {
  TSoilParams S;
  TWaterParams P;
};

class TFrmWater : public TFrmParamEditor {
  Q_OBJECT

 public:
  explicit TFrmWater(TVDFrmOptions& options, QWidget* parent = nullptr);

  const TEvwater& Working() const { return FWater; }

 protected:
  int SystemSetCount() const override;
  std::string SystemSetName(int index) const override;
  void LoadSystemSet(int index) override;
  const char* ModuleName() const override { return kWaterModule; }
  bool LoadSetFile(const std::string& file, TFileProps& props) override;
  bool SaveSetFile(const std::string& file, const TFileProps& props, std::string* error) override;
  std::string WorkingName() const override { return FWater.Name(); }
  void MakeUserSet(const std::string& name) override;
  void ReadWorking() override;
  void WriteWorking() override;
  void DrawGraphs() override;
  std::string_view DeleteQuestionTail() const override;
  std::string_view LoadError() const override;
  std::string_view ImportFilter() const override;

 private:
  // The working object simulates soil water alone.
  void Adopt(const TEvwater& source);

  TEvwater FWater;
  TWaterEdit FEdit;
  TEvGraph2* FProfile = nullptr;
};

}  // namespace veldra::ui
