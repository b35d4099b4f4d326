#pragma once
// The pasture and crop species editor: every parameter of a species on topic pages, with
// leaf photosynthesis against light and temperature, the temperature and water responses,
// and for crops the development check, drawn from the species being edited.

#include "files/EvSimFileHandling.hpp"
#include "model/EvPlant.hpp"
#include "ui/editors/FrmParamEditor.hpp"

namespace veldra::ui {

// What the plant editor's controls edit: the species' parameters, its leaf parameters and
// its type switches.
struct TPlantEdit {
  TPlantParams P;
  TPleaf_Params L;
  bool C3 = true, Annual = false, Legume = false;
  int CropKind = 0;
};

class TFrmPlant : public TFrmParamEditor {
  Q_OBJECT

 public:
  // kind: Pasture or Crop (the button that opened the editor).
  TFrmPlant(TVDFrmOptions& options, TLibraryKind kind, QWidget* parent = nullptr);

  const TEvPlant& Working() const { return FPlant; }

 protected:
  int SystemSetCount() const override;
  std::string SystemSetName(int index) const override;
  void LoadSystemSet(int index) override;
  const char* ModuleName() const override { return kPlantModule; }
  bool LoadSetFile(const std::string& file, TFileProps& props) override;
  bool SaveSetFile(const std::string& file, const TFileProps& props, std::string* error) override;
  std::string WorkingName() const override { return FPlant.Name(); }
  void MakeUserSet(const std::string& name) override;
  void ReadWorking() override;
  void WriteWorking() override;
  void DrawGraphs() override;
  std::string_view DeleteQuestionTail() const override;
  std::string_view LoadError() const override;
  std::string_view ImportFilter() const override;

 private:
  int PlantKindNo() const { return Kind() == TLibraryKind::Crop ? 1 : 0; }
  // List position of the built-in set the shown set comes from: itself, the built-in of the
  // same name, else the generic built-in of its kind.
  int OriginalSystemSet() const;
  void OnCompareOriginal();

  TEvPlant FPlant;
  TPlantEdit FEdit;
};

}  // namespace veldra::ui
