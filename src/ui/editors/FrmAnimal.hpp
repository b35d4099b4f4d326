#pragma once
// The stock editor: growth and body composition, energy use, intake, pregnancy, lactation and
// milk, excreta and methane, with intake, growth and lactation drawn over a chosen number of
// days from the animal type being edited.

#include "files/EvSimFileHandling.hpp"
#include "model/Evanimal.hpp"
#include "ui/editors/FrmParamEditor.hpp"

class QCheckBox;

namespace veldra::ui {

class TISpinEdit;

class TFrmAnimal : public TFrmParamEditor {
  Q_OBJECT

 public:
  explicit TFrmAnimal(TVDFrmOptions& options, QWidget* parent = nullptr);

  const TEvanimal& Working() const { return FAnimal; }

 protected:
  int SystemSetCount() const override;
  std::string SystemSetName(int index) const override;
  void LoadSystemSet(int index) override;
  const char* ModuleName() const override { return kAnimalModule; }
  bool LoadSetFile(const std::string& file, TFileProps& props) override;
  bool SaveSetFile(const std::string& file, const TFileProps& props, std::string* error) override;
  std::string WorkingName() const override { return FAnimal.Name(); }
  void MakeUserSet(const std::string& name) override;
  void ReadWorking() override { FEdit = FAnimal.Params(); }
  void WriteWorking() override { FAnimal.SetParams(FEdit); }
  void DrawGraphs() override;
  std::string_view DeleteQuestionTail() const override;
  std::string_view LoadError() const override;
  std::string_view ImportFilter() const override;

 private:
  QWidget* BuildGraphPage();

  TEvanimal FAnimal;
  TAnimalParams FEdit;
  TISpinEdit* FDays = nullptr;         // "Total number of days"
  TISpinEdit* FIntakeScale = nullptr;  // "Intake scale factor, %"
  QCheckBox* FMature = nullptr;        // "Mature"
};

}  // namespace veldra::ui
