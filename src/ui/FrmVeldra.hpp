#pragma once
// The program's main window. It owns the program options, the simulation, its climate source,
// the result store, the graph catalogue, the exporter and the current summary layout; shows
// the set-up pages; carries the file commands with the save-changes prompt; runs the
// simulation through the run control on a worker thread (the set-up controls disabled while it
// runs); and shows the results in the nine summary graphs.

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "export/VeldraExcelExport.hpp"
#include "files/ClimateSource.hpp"
#include "files/VDFrmOptions.hpp"
#include "graphs/ResultGraph.hpp"
#include "graphs/VDGrStuff.hpp"
#include "model/EvSim.hpp"
#include "results/EvSimStorage.hpp"
#include "run/RunControl.hpp"

class QAction;
class QButtonGroup;
class QMenu;
class QStackedWidget;
class QThread;
class QToolBar;

namespace veldra::ui {

class TBiophysicsPage;
class TClimatePage;
class TGraphChooser;
class TManagementPage;
class TOverviewPage;
class TPaddocksPage;
class TSimulationPage;
class TSimulationRunPage;
class TWindowRunObserver;

class TFrmVeldra : public QMainWindow {
  Q_OBJECT

 public:
  // The pages, in the order of their buttons.
  enum TPage { pgOverview, pgSimulation, pgClimate, pgPaddocks, pgManagement, pgBiophysics, kNoPages };

  // files: the command-line arguments; each that names an existing file is opened as a
  // simulation when the window is first shown.
  explicit TFrmVeldra(const QStringList& files = {}, QWidget* parent = nullptr);
  ~TFrmVeldra() override;

  // The file dialogs; tests replace them. Each returns the chosen file, empty on Cancel.
  std::function<QString(const QString& folder, const QString& preset)> AskOpenFileName;
  std::function<QString(const QString& folder, const QString& preset)> AskSaveFileName;

  // ---- what the window holds
  const TEvsim& Sim() const { return *FSim; }
  const TStorage& Store() const { return FStore; }
  TGrStuff& GrStuff() { return FGrStuff; }
  const TVDFrmOptions& Options() const { return FOptions; }
  const TClimateSource& Climate() const { return FClimate; }
  const TVDFrmLayout& Layout() const { return FLayout; }
  const std::string& CurrentFileName() const { return FCurrentFile; }
  bool Unsaved() const { return FUnsaved; }
  bool ResultsValid() const { return FResultsValid; }
  bool Running() const { return FRunning; }
  int CurrentPage() const;
  // What the summary graphs show.
  TGrView View() const;

  // ---- commands (also the menu's)
  bool NewSimulation();
  bool OpenFile(const std::string& file);  // no prompt
  bool Save();
  bool SaveAs();
  void ShowPage(int page);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildPages();
  void WireSimulationPage();
  // Opens a parameter editor modally; when it changed the library the paddock page's set
  // choosers follow.
  template <class TEditor, class... TArgs>
  void OpenEditor(TArgs... args);
  void LibraryChanged();

  // ---- state
  void MakeNewSimulation();
  void AfterSimulationReplaced();
  void MarkChanged();
  void UpdateCaption();
  void LoadPages();
  void StorePage(int page);
  void StorePages();
  TSimulationPage* SetUpPage(int page) const;
  void Tell(const std::vector<TUserMessage>& messages);

  // ---- files
  bool SaveChangesPrompt();
  bool SaveTo(const std::string& file);
  void OpenCommand();
  void Reopen(int position);
  void RebuildReopenMenu();
  void ExportCommand();

  // ---- options
  void MilkUnitsCommand();
  void GHGfactorsCommand();
  void RebuildGraphCatalogue();

  // ---- run
  void RunClicked();
  void StopClicked();
  void RunEnded();
  void EnableControls(bool enabled);
  void ChooseDisplayedAnimal();
  void SetDisplayYearRange();

  // ---- graphs and layouts
  void DrawSummaryGraphs();
  void DrawGraph(int i, int j);
  void GraphLeftClicked(int i, int j);
  void GraphRightClicked(int i, int j, const QPoint& at);
  void GraphChosen(int grNo);
  void FillLayoutList();
  void LayoutChosen(int index);
  void SaveLayoutClicked();
  void DeleteLayoutClicked();

  void PlaceWindow();
  void OpenCommandLineFiles();

  // ---- owned objects
  TVDFrmOptions FOptions;
  std::unique_ptr<TEvsim> FSim;
  TClimateSource FClimate;
  TStorage FStore;
  TGrStuff FGrStuff;
  TVeldraExcelExport FExporter;
  TVDFrmLayout FLayout;

  // ---- window state
  std::string FCurrentFile;
  bool FUnsaved = false;
  bool FResultsValid = false;
  bool FSetUpChangedSinceRun = true;
  bool FRunning = false;
  bool FPatchesInRun = false;  // the last run included urine patches
  QStringList FCommandLineFiles;
  bool FShownOnce = false;
  int FChooserI = 1, FChooserJ = 1;

  // ---- the run on its worker thread
  TWindowRunObserver* FObserver;
  QThread* FRunThread = nullptr;
  TRunResult FRunResult;

  // ---- controls
  QToolBar* FToolBar;
  QMenu* FReopenMenu;
  std::array<QAction*, kMruCount> FReopenItems{};
  QButtonGroup* FPageButtons;
  QStackedWidget* FPages;
  TOverviewPage* FOverviewPage;
  TSimulationRunPage* FSimulationPage;
  TClimatePage* FClimatePage;
  TPaddocksPage* FPaddocksPage;
  TManagementPage* FManagementPage;
  TBiophysicsPage* FBiophysicsPage;
  TGraphChooser* FGraphChooser;
  QMenu* FGraphMenu;
};

}  // namespace veldra::ui
