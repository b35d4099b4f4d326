#pragma once
// The soil organic matter and nutrient editor: surface litter and dung, the three organic
// matter pools with their profiles and turnover, mineral nutrients and their losses, with the
// pool profiles and the temperature and water responses drawn from the set being edited.

#include "files/EvSimFileHandling.hpp"
#include "model/EvNutrient.hpp"
#include "ui/editors/FrmParamEditor.hpp"

namespace veldra::ui {

class TFrmNutrient : public TFrmParamEditor {
  Q_OBJECT

 public:
  explicit TFrmNutrient(TVDFrmOptions& options, QWidget* parent = nullptr);

  const TEvnutrient& Working() const { return FNutrient; }

 protected:
  int SystemSetCount() const override;
  std::string SystemSetName(int index) const override;
  void LoadSystemSet(int index) override;
  const char* ModuleName() const override { return kNutrientModule; }
  bool LoadSetFile(const std::string& file, TFileProps& props) override;
  bool SaveSetFile(const std::string& file, const TFileProps& props, std::string* error) override;
  std::string WorkingName() const override { return FNutrient.Name(); }
  void MakeUserSet(const std::string& name) override;
  void ReadWorking() override { FEdit = FNutrient.Params(); }
  void WriteWorking() override { FNutrient.SetParams(FEdit); }
  void DrawGraphs() override;
  std::string_view DeleteQuestionTail() const override;
  std::string_view LoadError() const override;
  std::string_view ImportFilter() const override;

 private:
  TEvnutrient FNutrient;
  TNuParams FEdit;
};

}  // namespace veldra::ui
