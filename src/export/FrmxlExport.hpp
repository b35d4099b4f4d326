#pragma once
// The export dialog: which items of the four groups (whole-farm greenhouse gases, stock,
// paddocks, soil profiles) are exported, for which paddocks and stock groups, the stored
// selections by name, and the export itself, which writes the workbook where the user says and
// opens it with the system's spreadsheet program.
//
// The caller prepares the exporter (simulation, result store of a completed run, options, file
// name) and calls execute. Message boxes, the file dialog, the name dialog and the opening of
// the workbook go through Hooks, so tests drive the dialog with no blocking window.

#include <QDialog>
#include <functional>
#include <string>

#include "export/ExportSelections.hpp"
#include "messages/UserMessage.hpp"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace veldra {

class TVeldraExcelExport;

class TFrmxlExport : public QDialog {
  Q_OBJECT

 public:
  struct THooks {
    // Where to write the workbook, proposed: suggested; empty when the user cancels.
    std::function<std::string(const std::string& suggested)> AskPath;
    // A Yes/No question; true on Yes.
    std::function<bool(const std::string& question)> Confirm;
    std::function<void(TMessageKind kind, const std::string& text)> Inform;
    // The name dialog with its caption; true and the name on OK.
    std::function<bool(const std::string& caption, std::string& name)> AskName;
    // Opens a written workbook with the system's spreadsheet program, when there is one.
    std::function<void(const std::string& path)> OpenWorkbook;
  };

  // The exporter is not owned and must outlive the dialog.
  explicit TFrmxlExport(TVeldraExcelExport& exporter, QWidget* parent = nullptr);

  // Opens the dialog: fills it from the simulation and the stored selections, then shows it
  // modally. Returns false. Without a simulation and its results the user is told to run first.
  bool execute();
  // The opening without showing (execute's first part); false when there are no results.
  bool Prepare();

  THooks Hooks;

  // ---- state
  int exInclude_Display = 0;  // the group the item list shows: 0 GHG, 1 stock, 2 paddock, 3 soil profile
  int ex_current() const { return FSelections.ex_current; }
  const std::vector<std::string>& ex_names() const { return FSelections.ex_names(); }
  bool SingleAn = false;
  int SingleAnNo = 0;
  int anCount = 0;
  TVeldraExcelExport& xlExport;

  // ---- controls (object names as their field names)
  QRadioButton *RB_GHG, *RB_Animal, *RB_Pdk, *RB_Pdk_L;
  QListWidget* CLB_exInfo;
  QPushButton *Btn_SelectAll_data, *Btn_DeSelectAll_data;
  QFrame* Pan_SoilData;
  QLabel *Lbl_SoilWholeFarm1, *Lbl_SoilWholeFarm2;
  QCheckBox *ChB_exSWC, *ChB_exN, *ChB_SoilData_pdk;
  QSpinBox* ISE_L_pdkNo;
  QFrame* Pan_pdk;
  QListWidget* CLB_Pdks_export;
  QPushButton *Btn_SelectAll_pdks, *Btn_DeSelectAll_pdks;
  QFrame* Pan_an;
  QListWidget* CLB_ans_export;
  QPushButton *Btn_SelectAll_ans, *Btn_DeSelectAll_ans;
  QComboBox* CB_exLayout;
  QPushButton *Btn_Layout_save, *Btn_Layout_delete, *Btn_Export, *Btn_Close;
  QLabel *Lbl_Exporting, *Lbl_progress;

  // ---- handlers
  void Btn_ExportClick();
  void RB_GHGClick(int tag);
  void Btn_SelectAll_dataClick(int tag);
  void Btn_SelectAll_pdksClick(int tag);
  void Btn_SelectAll_ansClick(int tag);
  void CB_exLayoutChange(int index);
  void Btn_Layout_saveClick();
  void Btn_Layout_deleteClick();

 private:
  void BuildControls();
  void ShowSelection(int group);
  void StoreSelection(int group);
  void FillItemList(int group);
  void ReadItemList(int group);
  void ShowLayoutList();
  // The export: the workbook at path; the codes of RunExport.
  int RunExport(const std::string& path);
  std::string DefaultWorkbookPath() const;
  void Tell(TMessageKind kind, std::string_view text) const;

  QStackedWidget* FListOrSoil;
  TExportSelections FSelections;
  TexSoilChoice FSoil;
};

}  // namespace veldra
