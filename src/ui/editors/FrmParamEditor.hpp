#pragma once
// What the four parameter editors share: the list of sets ("System" built-ins, then the user's
// library files), the topic tree with one page per group of parameters and per group of
// response graphs, the comparison grid, and the Save, Save as..., Delete, Import, Export and
// Close flow with its questions. An editor adds its working model object, its table of
// parameters, its graphs and the few calls that read and write its kind of set.

#include <QDialog>
#include <QStringList>
#include <string>
#include <vector>

#include "files/FileProps.hpp"
#include "files/VDFrmOptions.hpp"
#include "ui/editors/ParamTable.hpp"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace veldra {
class TEvGraph2;
}

namespace veldra::ui {

class TFrmParamEditor : public QDialog {
  Q_OBJECT

 public:
  // Shows the window modally; true when a set was saved, deleted or imported.
  bool execute();

  // The set shown: its list section and position (0-based within the section).
  bool ShownIsSystem() const { return FShownSystem; }
  int ShownIndex() const { return FShownIndex; }
  bool Dirty() const { return FDirty; }
  bool ParamSetsChanged() const { return FParamSetsChanged; }

  // Shows the set at a list position, asking first whether to save an edited set.
  void SelectSet(bool system, int index);
  // Reads a parameter-set file into the library under its own name, or under the name the
  // user gives when that is taken, then shows it (the Import button after its file dialog).
  void ImportFile(const std::string& file);
  // Copies the shown user set's library file to target (the Export button after its dialog).
  bool ExportTo(const std::string& target);

 protected:
  TFrmParamEditor(TVDFrmOptions& options, TLibraryKind kind, QWidget* parent);

  // ---- what each editor provides ----
  virtual int SystemSetCount() const = 0;
  virtual std::string SystemSetName(int index) const = 0;
  // Loads built-in set `index` (0-based list position) into the working object.
  virtual void LoadSystemSet(int index) = 0;
  // The module element of the kind's files.
  virtual const char* ModuleName() const = 0;
  // Loads a library or import file into the working object; false (and the object unchanged)
  // when it does not load.
  virtual bool LoadSetFile(const std::string& file, TFileProps& props) = 0;
  virtual bool SaveSetFile(const std::string& file, const TFileProps& props, std::string* error) = 0;
  virtual std::string WorkingName() const = 0;
  // The working object becomes a user set (type 0) of that name.
  virtual void MakeUserSet(const std::string& name) = 0;
  // Between the working object and the record the parameter table points into.
  virtual void ReadWorking() = 0;
  virtual void WriteWorking() = 0;
  virtual void DrawGraphs() = 0;
  // The editor's graph of that object name, or none.
  TEvGraph2* Graph(const QString& name) const;
  // The end of the delete question: "' plant parameter set?" and the like.
  virtual std::string_view DeleteQuestionTail() const = 0;
  virtual std::string_view LoadError() const = 0;
  // "Text|*.ext|All files|*.*"
  virtual std::string_view ImportFilter() const = 0;

  // ---- building ----
  // One page per distinct page name of the fields, in their order, after the list page.
  void AddParamPages(std::vector<TParamField> fields);
  // A page of the topic tree holding the widget (a page of graphs).
  void AddPage(const QString& title, QWidget* page);
  // The last page: the comparison grid.
  void AddComparePage();
  // A column of the grid: a set's values as the fields show them, in field order, and where the
  // set is in the list ("Make primary" shows it).
  void AddCompareColumn(const QString& title, const QStringList& texts, bool system, int index);
  // A further button beside the grid's own (after AddComparePage).
  QPushButton* AddCompareButton(const char* objectName, const QString& caption);
  // Fills the list and shows the first system set; call at the end of an editor's constructor.
  void Open();

  // Stores the controls into the record and the record into the working object.
  void StoreControls();
  // Fills the controls from the working object and redraws the graphs.
  void ShowWorking();
  // The user edited a control: stored, dirty, shown again with the graphs.
  void MarkEdited();

  TVDFrmOptions& Options() { return FOptions; }
  const TVDFrmOptions& Options() const { return FOptions; }
  TLibraryKind Kind() const { return FKind; }

  void reject() override;

 private:
  void BuildFrame();
  // The control of a field: a switch, an integer or a single entry.
  QWidget* NewControl(const TParamField& field, QWidget* page);
  void FillSetList();
  void ShowSet(bool system, int index);
  // Whether the user lets the shown set go: asks to save an edited set (Yes saves first).
  // False when a wanted save did not happen.
  bool LeaveShownSet();
  // The shared body of Save and Save as...; true when the file was written.
  bool SaveSet(bool saveAs);
  bool AskSetName(std::string& name);
  bool AskImportName(const std::string& file, const TFileProps& props, std::string& name);
  bool OverwriteConfirmed(const std::string& file, const std::string& name);
  void SelectUserSetNamed(const std::string& name);
  // The list entry of the shown set: a user set by its file's name.
  std::string ShownSetName() const;
  void OnSetClicked(QTreeWidgetItem* item);
  void OnSave();
  void OnSaveAs();
  void OnDelete();
  void OnImport();
  void OnExport();
  void OnClose();
  void OnCompareDisplay();
  void OnCompareMakePrimary();
  void OnCompareRemove();
  void OnCompareCopy();
  void OnCompareClear();

  TVDFrmOptions& FOptions;
  TLibraryKind FKind;
  std::vector<TParamField> FFields;
  std::vector<QWidget*> FControls;   // one per field
  std::vector<double> FShownValues;  // what each control held when last filled
  bool FDirty = false;
  bool FParamSetsChanged = false;
  bool FShownSystem = true;
  int FShownIndex = 0;
  bool FFilling = false;  // controls are being filled: their signals are not edits

  QTreeWidget* FTopics = nullptr;
  QStackedWidget* FPages = nullptr;
  QTreeWidget* FSets = nullptr;
  QLabel* FSetTitle = nullptr;
  QTableWidget* FCompare = nullptr;
  QHBoxLayout* FCompareButtons = nullptr;
  // Names of the compared sets, by column, with where they are in the list.
  struct TCompared {
    bool system;
    int index;
  };
  std::vector<TCompared> FCompared;
};

}  // namespace veldra::ui
