#pragma once
// The Paddocks page: which of the 30 paddocks make up the farm (with their total area), the
// settings of the paddock being edited (area, slope, tree cover, the eight plant slots with
// their parameter sets, the soil water and soil C and N sets), copying the edited paddock's
// set-up to other paddocks, and the saved initial-condition sets of the user's library
// (Save, Delete, Export, Import, and whether a run starts from the chosen set).
//
// The page edits its own copies of the 30 paddocks and writes back, on Store, the paddocks the
// user changed.

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "files/VDFrmOptions.hpp"
#include "model/EvSim.hpp"
#include "ui/pages/PaddockChecks.hpp"
#include "ui/pages/SimulationPage.hpp"

class QAbstractSpinBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QVBoxLayout;

namespace veldra::ui {

// The simulation a page works on; the window's simulation is replaced by New and Open, so pages
// ask for it when they need it.
using TSimulationAccess = std::function<TEvsim&()>;

class TPaddocksPage : public TSimulationPage {
  Q_OBJECT

 public:
  // options: the library of parameter sets and the copy-message choice; both must outlive the page.
  TPaddocksPage(TVDFrmOptions& options, TSimulationAccess simulation, QWidget* parent = nullptr);
  ~TPaddocksPage() override;

  void Load(const TEvsim& sim) override;
  void Store(TEvsim& sim) const override;

  int EditedPaddock() const { return FEdited; }
  void SetEditedPaddock(int pdk);
  // Fills the set choosers and the saved-set list again from the library (after the editors
  // changed it).
  void RefreshSetChoosers();

  // Whether a run starts from a saved initial-condition set, and which (its name in the library).
  bool UseSavedInitialConditions() const;
  std::string ChosenPdkVarsIC() const;

  // The text beside the paddock boxes: "Implemented paddocks:   " and the total area.
  QString ImplementedAreaText() const;

  // How the page asks the user; the defaults open the program's dialogs (tests replace them).
  // A name for a new saved set (false: cancelled).
  std::function<bool(std::string& name)> AskSetName;
  // Where to export a saved set (empty: cancelled); preset: the set's name.
  std::function<QString(const QString& preset)> AskExportFile;
  // The file to import (empty: cancelled).
  std::function<QString()> AskImportFile;

  // The saved-set commands, as their buttons run them.
  void SaveInitialConditions();
  void DeleteInitialConditions();
  void ExportInitialConditions();
  void ImportInitialConditions();
  // Copies the chosen parts of the edited paddock to the ticked paddocks, then shows the
  // "Paddock copy" note unless the user chose not to see it again.
  void CopyPaddock();

 private:
  struct TSlotControls {
    QCheckBox* implement = nullptr;
    QComboBox* set = nullptr;
  };
  void BuildPaddockSettings(QVBoxLayout* column);
  void BuildInitialConditions(QVBoxLayout* column);
  void ShowEditedPaddock();
  void FillSetChooser(QComboBox* box, TLibraryKind kind, int currentType, const std::string& currentName);
  // Puts the chosen set into the edited paddock; false (with the user told) when it cannot be read.
  bool ChooseSet(int slot, QComboBox* box);
  void EditedChanged();
  void UpdateImplementedArea();
  void RefreshSavedSets(const std::string& select = {});
  std::string SelectedSavedSet() const;

  TVDFrmOptions& FOptions;
  TSimulationAccess FSimulation;
  std::array<std::unique_ptr<TEvPaddock>, kMaxPaddocks + 1> FWork;
  std::array<bool, kMaxPaddocks + 1> FDirty{};
  int FEdited = 1;

  TPaddockChecks* FImplemented = nullptr;
  QCheckBox* FAllPaddocks = nullptr;
  QLabel* FAreaText = nullptr;
  QComboBox* FEditedChooser = nullptr;
  QAbstractSpinBox* FArea = nullptr;
  QAbstractSpinBox* FInclination = nullptr;
  QAbstractSpinBox* FLatFlow = nullptr;
  QAbstractSpinBox* FKDead = nullptr;
  QCheckBox* FTree = nullptr;
  QAbstractSpinBox* FTreeCover = nullptr;
  std::array<TSlotControls, kMaxPlantSlots + 1> FSlots{};
  QComboBox* FWaterSet = nullptr;
  QComboBox* FNutrientSet = nullptr;
  std::array<QCheckBox*, 4> FCopyParts{};  // area, plants, soil water, soil C and N
  TPaddockChecks* FCopyTargets = nullptr;
  QCheckBox* FUseSaved = nullptr;
  QCheckBox* FResetSaved = nullptr;
  QListWidget* FSavedSets = nullptr;
  std::string FLoadedSavedSet;  // the simulation's chosen set when loaded
};

}  // namespace veldra::ui
