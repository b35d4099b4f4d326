/*
 * The desktop main window: it builds the menus, the toolbar's page buttons and the stacked set-up
 * pages, and owns the simulation object, the result store, the graph catalogue and the current
 * graph layout. A page's edits go into the simulation when another page is shown, before a save
 * and before a run, but never while a run is going. A run goes on a worker thread that holds the
 * model until its queued finished signal reaches RunEnded. The flags FUnsaved,
 * FSetUpChangedSinceRun, FResultsValid and FRunning decide what the caption shows, what is drawn
 * and which commands may act.
 */
#include "ui/FrmVeldra.hpp"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "Version.hpp"
#include "export/FrmLayoutSave.hpp"
#include "export/FrmxlExport.hpp"
#include "files/SimulationFile.hpp"
#include "graphs/EvGraph2.hpp"
#include "messages/Messages.hpp"
#include "run/UserPdkVarsICLibrary.hpp"
#include "ui/GraphChooser.hpp"
#include "ui/MessageBoxes.hpp"
#include "ui/SummaryGraphs.hpp"
#include "ui/WindowRunObserver.hpp"
#include "ui/dialogs/FrmAbout.hpp"
#include "ui/dialogs/FrmGHGfactors.hpp"
#include "ui/dialogs/FrmGraphOptions.hpp"
#include "ui/dialogs/FrmMilkUnits.hpp"
#include "ui/dialogs/FrmSplash.hpp"
#include "ui/editors/FrmAnimal.hpp"
#include "ui/editors/FrmNutrient.hpp"
#include "ui/editors/FrmPlant.hpp"
#include "ui/editors/FrmWater.hpp"
#include "ui/pages/BiophysicsPage.hpp"
#include "ui/pages/ClimatePage.hpp"
#include "ui/pages/ManagementPage.hpp"
#include "ui/pages/OverviewPage.hpp"
#include "ui/pages/PaddocksPage.hpp"
#include "ui/pages/SimulationRunPage.hpp"
#include "ui/widgets/SpinEdits.hpp"

namespace veldra::ui {

namespace {

// There are two overloads, so both std::string and the message string_views convert. The
// string_view one passes data and size, so it needs no terminating zero.
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

TBoxKind BoxKindOf(TMessageKind kind) {
  // Only Error gives an error box; every other message kind shows as information.
  return kind == TMessageKind::Error ? TBoxKind::Error : TBoxKind::Information;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // The strings are compared as QStrings, so the case folding is Qt's Unicode one rather than a
  // byte comparison.
  return QString::compare(Q(a), Q(b), Qt::CaseInsensitive) == 0;
}

// The Qt filter of a "Name|*.ext|Name|*.ext" dialog filter.
QString QtFilter(const std::string& filter) {
  const QStringList parts = Q(filter).split('|');
  QStringList out;
  // Parts are taken in name and pattern pairs, so an odd last piece without a pattern is dropped.
  // For example, "Pasture|*.pas|All files (*.*)|*.*" becomes "Pasture (*.pas);;All files (*.*)": a
  // name that already holds "(" is kept as it is.
  for (int k = 0; k + 1 < parts.size(); k += 2) {
    const QString name = parts[k].contains('(') ? parts[k] : QString("%1 (%2)").arg(parts[k], parts[k + 1]);
    out << name;
  }
  return out.join(";;");
}

// The names are indexed by page number, and ShowPage and CurrentPage use that number as the
// stacked widget's index. This order, the pg constants and the order of addWidget in BuildPages
// must therefore agree.
constexpr const char* kPageNames[] = {"Overview", "Simulation", "Climate",
                                      "Paddocks", "Management", "Biophysics"};

}  // namespace

TFrmVeldra::TFrmVeldra(const QStringList& files, QWidget* parent)
    : QMainWindow(parent),
      FOptions(kModelMilvane),
      FCommandLineFiles(files),
      FObserver(new TWindowRunObserver(this)) {
  setObjectName("FrmVeldra");
  // The stored options are read first, because the milk units, threads, layout and window place
  // below all come from them.
  FOptions.ReadFromReg();
  FGrStuff.MilkUnits_L = FOptions.MilkUnits_L;
  // The catalogue is initialised only after its milk units are set, since its scale factors follow
  // them.
  FGrStuff.Init();

  // A preset file name is joined to the folder so the dialog opens on that file; without one it
  // opens on the folder alone.
  AskOpenFileName = [this](const QString& dir, const QString& preset) {
    return QFileDialog::getOpenFileName(this, "Open", preset.isEmpty() ? dir : QDir(dir).filePath(preset),
                                        QtFilter(FOptions.DlgFilter()));
  };
  AskSaveFileName = [this](const QString& dir, const QString& preset) {
    // A dialog object is used instead of the static call so a default suffix can be set: a name
    // typed without extension gets the simulation file's extension. A cancel gives an empty
    // string.
    QFileDialog dialog(this, "Save as", dir, QtFilter(FOptions.DlgFilter()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(Q(FOptions.DlgExt()));
    dialog.selectFile(preset);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };

  // The pages come first, because MakeNewSimulation and the menus' handlers reach into the
  // simulation page.
  BuildPages();
  BuildMenus();
  MakeNewSimulation();
  FLayout = FOptions.GetCurrentLayout();
  FillLayoutList();
  // MakeNewSimulation names the file after the default file; a freshly started window shows it as
  // untitled instead.
  FCurrentFile = FOptions.UntitledFileName;
  UpdateCaption();
  resize(1280, 860);

  // Both connections are queued because the observer signals from the run's worker thread, while
  // the progress bar and date label may only be touched on the window's thread.
  connect(FObserver, &TWindowRunObserver::ProgressMade, FSimulationPage->ProgressBar, &QProgressBar::setValue,
          Qt::QueuedConnection);
  connect(
      FObserver, &TWindowRunObserver::YearReached, this,
      [this](int year) { FSimulationPage->Lbl_Date->setText(QString::number(year)); }, Qt::QueuedConnection);
}

// A window destroyed without closing (a test, the end of the program) still ends its run first.
TFrmVeldra::~TFrmVeldra() {
  if (FRunThread) {
    // Stopping is requested and then waited for, because the worker uses this window's simulation,
    // store, options and observer, which are destroyed with it.
    FObserver->RequestStop();
    FRunThread->wait();
    delete FRunThread;
  }
}

// ---- building ----------------------------------------------------------------------------------

void TFrmVeldra::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  // Each action gets an object name, which EnableControls uses to keep Exit, Help and About usable
  // during a run.
  auto action = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QAction* actNew = action(file, "Act_New", "&New", [this] { NewSimulation(); });
  QAction* actOpen = action(file, "Act_Open", "&Open...", [this] { OpenCommand(); });
  actOpen->setShortcut(QKeySequence("Ctrl+O"));
  FReopenMenu = file->addMenu("&Reopen");
  FReopenMenu->setObjectName("Menu_Reopen");
  // A fixed kMruCount items are made once here; RebuildReopenMenu later only changes their text
  // and visibility.
  for (int k = 0; k < kMruCount; ++k) {
    FReopenItems[k] = FReopenMenu->addAction(QString());
    FReopenItems[k]->setObjectName(QString("Act_Reopen%1").arg(k));
    connect(FReopenItems[k], &QAction::triggered, this, [this, k] { Reopen(k); });
  }
  QAction* actSave = action(file, "Act_Save", "&Save", [this] { Save(); });
  actSave->setShortcut(QKeySequence("Ctrl+S"));
  action(file, "Act_SaveAs", "Save &as...", [this] { SaveAs(); });
  file->addSeparator();
  action(file, "Act_Export", "Export simulation results...", [this] { ExportCommand(); });
  file->addSeparator();
  action(file, "Act_Exit", "&Exit", [this] { close(); });

  QMenu* options = menuBar()->addMenu("&Options");
  action(options, "Act_MilkUnits", "Milk units...", [this] {
    MilkUnitsCommand();
  })->setVisible(FOptions.Model() != kModelWend);
  action(options, "Act_GHGfactors", "CO2e coefficients...", [this] { GHGfactorsCommand(); });
  action(options, "Act_GraphOptions", "&Graphs...", [this] {
    // The graphs are redrawn only when the options dialog is accepted.
    if (TFrmGraphOptions(this).execute(FOptions)) DrawSummaryGraphs();
  });
  QMenu* help = menuBar()->addMenu("&Help");
  action(help, "Act_Help", "&Help", [this] { ShowMessage(this, msg::kHelpText); });
  action(help, "Act_About", "&About Veldra...", [this] { TFrmAbout(FOptions, this).execute(); });
  RebuildReopenMenu();

  FToolBar = addToolBar("Commands");
  FToolBar->setObjectName("ToolBar");
  FToolBar->setMovable(false);
  FToolBar->addAction(actNew);
  FToolBar->addAction(actOpen);
  FToolBar->addAction(actSave);
  FToolBar->addSeparator();
  // Each button's id is its page number, so idClicked hands ShowPage the page directly.
  FPageButtons = new QButtonGroup(this);
  FPageButtons->setExclusive(true);
  for (int p = pgOverview; p < kNoPages; ++p) {
    auto* b = new QToolButton;
    b->setObjectName(QString("Btn_%1").arg(kPageNames[p]));
    b->setText(kPageNames[p]);
    b->setCheckable(true);
    b->setMinimumWidth(96);
    // The active page's caption is blue.
    b->setStyleSheet(
        "QToolButton { padding: 4px 10px; } QToolButton:checked { color: blue; font-weight: bold; }");
    FPageButtons->addButton(b, p);
    FToolBar->addWidget(b);
  }
  connect(FPageButtons, &QButtonGroup::idClicked, this, &TFrmVeldra::ShowPage);
}

void TFrmVeldra::BuildPages() {
  FPages = new QStackedWidget;
  FPages->setObjectName("Pages");
  FOverviewPage = new TOverviewPage;
  FSimulationPage = new TSimulationRunPage;
  FBiophysicsPage = new TBiophysicsPage;
  FPages->addWidget(FOverviewPage);
  FPages->addWidget(FSimulationPage);
  // New and Open replace the simulation object, so the pages ask for the live one.
  const TSimulationAccess simulation = [this]() -> TEvsim& { return *FSim; };
  FClimatePage = new TClimatePage(FOptions, FClimate, simulation);
  FPaddocksPage = new TPaddocksPage(FOptions, simulation);
  FManagementPage = new TManagementPage(FOptions);
  FClimatePage->setObjectName("ClimatePage");
  FPaddocksPage->setObjectName("PaddocksPage");
  FManagementPage->setObjectName("ManagementPage");
  FPages->addWidget(FClimatePage);
  FPages->addWidget(FPaddocksPage);
  FPages->addWidget(FManagementPage);
  FPages->addWidget(FBiophysicsPage);
  setCentralWidget(FPages);

  connect(FOverviewPage, &TOverviewPage::BlockClicked, this, [this](int block) {
    // Overview blocks 0 to 3 map, in order, to the four set-up pages.
    const int pages[] = {pgSimulation, pgClimate, pgPaddocks, pgManagement};
    ShowPage(pages[block]);
  });
  connect(FBiophysicsPage->Btn_Pasture, &QPushButton::clicked, this,
          [this] { OpenEditor<TFrmPlant>(TLibraryKind::Pasture); });
  connect(FBiophysicsPage->Btn_Crop, &QPushButton::clicked, this,
          [this] { OpenEditor<TFrmPlant>(TLibraryKind::Crop); });
  connect(FBiophysicsPage->Btn_Water, &QPushButton::clicked, this, [this] { OpenEditor<TFrmWater>(); });
  connect(FBiophysicsPage->Btn_Nutrient, &QPushButton::clicked, this, [this] { OpenEditor<TFrmNutrient>(); });
  connect(FBiophysicsPage->Btn_Stock, &QPushButton::clicked, this, [this] { OpenEditor<TFrmAnimal>(); });

  // The chooser is shown by GraphLeftClicked, and its choice comes back through GraphChosen.
  FGraphChooser = new TGraphChooser(this);
  connect(FGraphChooser, &TGraphChooser::Chosen, this, &TFrmVeldra::GraphChosen);
  FGraphMenu = new QMenu(this);
  FGraphMenu->setObjectName("GraphMenu");
  // This is wired last because it needs every set-up page and the chooser to exist.
  WireSimulationPage();
}

// The current page's edits are written into the simulation before the modal editor opens. Its
// arguments go before the parent, and only an accepted editor refreshes the paddock set choosers.
template <class TEditor, class... TArgs>
void TFrmVeldra::OpenEditor(TArgs... args) {
  StorePage(CurrentPage());
  TEditor editor(FOptions, args..., this);
  if (editor.execute()) LibraryChanged();
}

void TFrmVeldra::LibraryChanged() { FPaddocksPage->RefreshSetChoosers(); }

void TFrmVeldra::WireSimulationPage() {
  TSimulationRunPage* p = FSimulationPage;
  // Any edit on a set-up page marks the simulation unsaved and its results out of date.
  for (int page = pgOverview; page < kNoPages; ++page)
    if (TSimulationPage* s = SetUpPage(page))
      connect(s, &TSimulationPage::Changed, this, &TFrmVeldra::MarkChanged);
  connect(p->Btn_Run, &QPushButton::clicked, this, &TFrmVeldra::RunClicked);
  connect(p->Btn_Stop, &QPushButton::clicked, this, &TFrmVeldra::StopClicked);
  // The thread count is shown from the options, and an edit is written back to them. RunClicked
  // reads it when the next run starts.
  p->ISE_Threads->SetValue(FOptions.Threads);
  connect(p->ISE_Threads, &TISpinEdit::ValueEdited, this, [this] { FOptions.Threads = FSimulationPage->ISE_Threads->Value(); });
  connect(p->CB_Layout, &QComboBox::activated, this, &TFrmVeldra::LayoutChosen);
  connect(p->Btn_LayoutSave, &QPushButton::clicked, this, &TFrmVeldra::SaveLayoutClicked);
  connect(p->Btn_LayoutDelete, &QPushButton::clicked, this, &TFrmVeldra::DeleteLayoutClicked);
  // Changing the shown year, day, paddock or animal redraws all nine graphs from the stored
  // results.
  for (TISpinEdit* s : {p->ISE_DisplayYear, p->ISE_DayOfYear, p->ISE_DisplayPdk, p->ISE_DisplayAn})
    connect(s, &TISpinEdit::ValueEdited, this, &TFrmVeldra::DrawSummaryGraphs);
  // Whole farm and all animals make View pass 0, so the matching number is disabled while they are
  // ticked.
  for (QCheckBox* c : {p->ChB_WholeFarm, p->ChB_AllAnimals})
    connect(c, &QCheckBox::toggled, this, [this] {
      FSimulationPage->ISE_DisplayPdk->setEnabled(!FSimulationPage->ChB_WholeFarm->isChecked());
      FSimulationPage->ISE_DisplayAn->setEnabled(!FSimulationPage->ChB_AllAnimals->isChecked());
      DrawSummaryGraphs();
    });
  connect(p->Graphs, &TSummaryGraphs::LeftClicked, this, &TFrmVeldra::GraphLeftClicked);
  connect(p->Graphs, &TSummaryGraphs::RightClicked, this, &TFrmVeldra::GraphRightClicked);
}

// ---- state ---------------------------------------------------------------------------------------

TSimulationPage* TFrmVeldra::SetUpPage(int page) const {
  // Only the four set-up pages load and store the simulation; Overview and Biophysics give
  // nullptr, and every caller skips them.
  switch (page) {
    case pgSimulation: return FSimulationPage;
    case pgClimate: return FClimatePage;
    case pgPaddocks: return FPaddocksPage;
    case pgManagement: return FManagementPage;
    default: return nullptr;
  }
}

int TFrmVeldra::CurrentPage() const { return FPages->currentIndex(); }

void TFrmVeldra::ShowPage(int page) {
  // Page numbers outside the stack are ignored.
  if (page < pgOverview || page >= kNoPages) return;
  // The page being left is stored before the new page loads, so edits made on one page show on the
  // next.
  StorePage(CurrentPage());
  if (TSimulationPage* s = SetUpPage(page)) s->Load(*FSim);
  FPages->setCurrentIndex(page);
  // The button is checked here too, because pages are also shown from the overview blocks and from
  // code, not only from the buttons.
  FPageButtons->button(page)->setChecked(true);
}

void TFrmVeldra::LoadPages() {
  for (int page = pgOverview; page < kNoPages; ++page)
    if (TSimulationPage* s = SetUpPage(page)) s->Load(*FSim);
}

void TFrmVeldra::StorePage(int page) {
  // Nothing is written into the model while a run goes, because the worker thread holds it.
  if (TSimulationPage* s = SetUpPage(page); s && !FRunning) s->Store(*FSim);
}

void TFrmVeldra::StorePages() {
  for (int page = pgOverview; page < kNoPages; ++page) StorePage(page);
}

void TFrmVeldra::MarkChanged() {
  // Two flags are set: unsaved for the caption and the save prompt, and changed-since-run so the
  // next run drops the results it would replace.
  FUnsaved = true;
  FSetUpChangedSinceRun = true;
  UpdateCaption();
}

void TFrmVeldra::UpdateCaption() {
  QString caption = Q(FOptions.ProgNameFull()) + " (" + kVersionShort + ")";
  // A file name shows only for a real, existing file; untitled and the default file show the
  // program name alone.
  if (FCurrentFile != FOptions.UntitledFileName && FCurrentFile != FOptions.DefaultFileName() &&
      std::filesystem::exists(FCurrentFile))
    caption += ": " + QFileInfo(Q(FCurrentFile)).completeBaseName();
  if (FUnsaved) caption += "*";
  setWindowTitle(caption);
}

void TFrmVeldra::Tell(const std::vector<TUserMessage>& messages) {
  for (const TUserMessage& m : messages) ShowMessage(this, std::string_view(m.Text), BoxKindOf(m.Kind));
}

void TFrmVeldra::MakeNewSimulation() {
  // The old model is destroyed here, so the store and the graph catalogue are pointed at the new
  // one in AfterSimulationReplaced.
  FSim = std::make_unique<TEvsim>(FOptions.Model());
  FClimate = TClimateSource{};
  FSimulationPage->ISE_DisplayPdk->SetValue(1);
  FCurrentFile = FOptions.DefaultFileName();
  AfterSimulationReplaced();
}

// A new or opened simulation: no results of it yet, every page shows it, nothing unsaved.
void TFrmVeldra::AfterSimulationReplaced() {
  // The store and the catalogue keep raw pointers to the model, so they must follow every
  // replacement.
  FStore.SetstIJsim(FSim.get());
  FGrStuff.IJsim = FSim.get();
  FResultsValid = false;
  // This is set so that even a run that fails its checks cannot leave the old simulation's results
  // showing as valid.
  FSetUpChangedSinceRun = true;
  FSimulationPage->Graphs->ClearAll();
  FSimulationPage->ProgressBar->setValue(0);
  LoadPages();
  // The year range is set after the pages load, from the new simulation's dates.
  SetDisplayYearRange();
  FUnsaved = false;
  UpdateCaption();
}

// ---- files ---------------------------------------------------------------------------------------

bool TFrmVeldra::SaveChangesPrompt() {
  // The result means "go on": true when nothing is unsaved, after a successful save, or on No.
  // Cancel or a failed or cancelled save gives false, and the caller abandons its command.
  if (!FUnsaved) return true;
  switch (ShowMessage(this, msg::kSaveCurrentSimulation, TBoxKind::Question, TBoxButtons::YesNoCancel)) {
    case TBoxAnswer::Yes: return Save();
    case TBoxAnswer::No: return true;
    default: return false;
  }
}

bool TFrmVeldra::NewSimulation() {
  // Nothing is replaced while a run holds the model.
  if (FRunning || !SaveChangesPrompt()) return false;
  MakeNewSimulation();
  FCurrentFile = FOptions.UntitledFileName;
  FOptions.SetAllUserFileNames();
  FPaddocksPage->RefreshSetChoosers();
  // The management page is set back to its options node.
  FManagementPage->SelectNode(mnOption);
  RebuildReopenMenu();
  UpdateCaption();
  ShowPage(pgOverview);
  return true;
}

bool TFrmVeldra::OpenFile(const std::string& file) {
  const TSimFileResult opened = OpenSimulationFile(file, FOptions, FSim, FClimate);
  // Messages are shown even when the file opens, since a file can open with warnings.
  Tell(opened.Messages);
  if (!opened.Ok) return false;
  // The name is kept absolute and normalised, and its folder becomes the folder the next file
  // dialog opens in.
  FCurrentFile = std::filesystem::absolute(file).lexically_normal().string();
  FOptions.CurrentDir = std::filesystem::path(FCurrentFile).parent_path().string();
  AfterSimulationReplaced();
  RebuildReopenMenu();
  return true;
}

void TFrmVeldra::OpenCommand() {
  if (FRunning || !SaveChangesPrompt()) return;
  // An untitled simulation gives no preset name; any other, including the default file, offers its
  // own file name.
  const QString preset =
      FCurrentFile == FOptions.UntitledFileName ? QString() : QFileInfo(Q(FCurrentFile)).fileName();
  const QString file = AskOpenFileName(Q(FOptions.CurrentDir), preset);
  if (!file.isEmpty()) OpenFile(file.toStdString());
}

void TFrmVeldra::Reopen(int position) {
  const std::string file = FOptions.mru_FileList()[position];
  // An empty slot, a running simulation or a cancelled save prompt leaves the current simulation
  // in place.
  if (FRunning || file.empty() || !SaveChangesPrompt()) return;
  OpenFile(file);
}

void TFrmVeldra::RebuildReopenMenu() {
  for (int k = 0; k < kMruCount; ++k) {
    const std::string& name = FOptions.mru_FileNameList()[k];
    // The leading "&" makes the slot's digit its keyboard accelerator; slots with no name are
    // hidden.
    FReopenItems[k]->setText(QString("&%1 %2").arg(k).arg(Q(name)));
    FReopenItems[k]->setVisible(!name.empty());
  }
}

bool TFrmVeldra::Save() {
  // An untitled simulation, or one still under the default file name, is given a name first
  // through Save as.
  if (FCurrentFile == FOptions.UntitledFileName || FCurrentFile == FOptions.DefaultFileName())
    return SaveAs();
  return SaveTo(FCurrentFile);
}

bool TFrmVeldra::SaveAs() {
  const QString preset =
      FCurrentFile == FOptions.UntitledFileName ? QString() : QFileInfo(Q(FCurrentFile)).fileName();
  const QString file = AskSaveFileName(Q(FOptions.CurrentDir), preset);
  // A cancelled dialog returns false, which SaveChangesPrompt treats as a cancel.
  if (file.isEmpty()) return false;
  return SaveTo(file.toStdString());
}

bool TFrmVeldra::SaveTo(const std::string& file) {
  // Every set-up page is stored first, so the file gets edits not yet written into the simulation.
  StorePages();
  const TSimFileResult saved = SaveSimulationFile(file, FOptions, *FSim, FClimate);
  Tell(saved.Messages);
  if (saved.Ok) {
    FCurrentFile = std::filesystem::absolute(file).lexically_normal().string();
    FOptions.CurrentDir = std::filesystem::path(FCurrentFile).parent_path().string();
    FUnsaved = false;
    // Saving takes the library's copy of each user set into the simulation.
    LoadPages();
    RebuildReopenMenu();
  }
  // The caption is updated even when saving fails, though the name and the unsaved mark then stay
  // as they were.
  UpdateCaption();
  return saved.Ok;
}

void TFrmVeldra::ExportCommand() {
  // Export needs the results of a finished run.
  if (!FResultsValid) {
    ShowMessage(this, msg::kExportRunFirst, TBoxKind::Information);
    return;
  }
  // The exporter is pointed at the current objects on each export, since New and Open replace the
  // simulation.
  FExporter.exEvsim = FSim.get();
  FExporter.exStorage = &FStore;
  FExporter.FrmOptions = &FOptions;
  FExporter.FileName = FCurrentFile;
  TFrmxlExport dialog(FExporter, this);
  // The dialog's questions and notices are shown as this window's message boxes.
  dialog.Hooks.Confirm = [this](const std::string& question) {
    return ShowMessage(this, std::string_view(question), TBoxKind::Question, TBoxButtons::YesNo) ==
           TBoxAnswer::Yes;
  };
  dialog.Hooks.Inform = [this](TMessageKind kind, const std::string& text) {
    ShowMessage(this, std::string_view(text), BoxKindOf(kind));
  };
  dialog.execute();
}

// ---- options ------------------------------------------------------------------------------------

void TFrmVeldra::MilkUnitsCommand() {
  bool litres = FOptions.MilkUnits_L;
  if (!TFrmMilkUnits(this).execute(litres)) return;
  FOptions.MilkUnits_L = litres;
  // Milk units are a program option, not part of the simulation, so nothing is marked unsaved;
  // only the catalogue's scale factors and the graphs change.
  RebuildGraphCatalogue();
}

// New factors apply to the stored results too: their CO2-equivalent series are recomputed.
void TFrmVeldra::GHGfactorsCommand() {
  TGHGfactors factors = FSim->GHGfactors();
  // A cancelled dialog, or factors equal to the current ones, changes nothing.
  if (!TFrmGHGfactors(this).execute(factors) || factors == FSim->GHGfactors()) return;
  FSim->SetGHGfactors(factors);
  // The factors belong to the simulation, so changing them marks it unsaved.
  FUnsaved = true;
  UpdateCaption();
  // Only existing results are recomputed, and no new run is needed.
  if (FResultsValid) FStore.ReSetCO2e();
  RebuildGraphCatalogue();
}

// The catalogue's scale factors follow the milk units and the simulation's factors.
void TFrmVeldra::RebuildGraphCatalogue() {
  FGrStuff.IJsim = FSim.get();
  FGrStuff.MilkUnits_L = FOptions.MilkUnits_L;
  // The catalogue is initialised only after both the simulation and the milk units are set.
  FGrStuff.Init();
  DrawSummaryGraphs();
}

// ---- run -----------------------------------------------------------------------------------------

void TFrmVeldra::EnableControls(bool enabled) {
  // Menus are skipped in the loop, but their own actions are reached through findChildren, the
  // Reopen items among them.
  FToolBar->setEnabled(enabled);
  // The actions themselves, so their shortcuts cannot reach the simulation either.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    for (QAction* a : menu->actions())
      if (!a->menu() && a->objectName() != "Act_Exit" && a->objectName() != "Act_Help" &&
          a->objectName() != "Act_About")
        a->setEnabled(enabled);
  // The whole menu bar is disabled as well, with the exceptions above applying once it is enabled
  // again.
  menuBar()->setEnabled(enabled);
  FSimulationPage->EnableSetUp(enabled);
  // Delete needs more than one layout, even after a run ends.
  FSimulationPage->Btn_LayoutDelete->setEnabled(enabled && FOptions.GetLayout_count() > 1);
}

void TFrmVeldra::RunClicked() {
  // A second click while a run goes is ignored.
  if (FRunning) return;
  // Pages are stored before the worker takes the model, because StorePage writes nothing once
  // FRunning is set.
  StorePages();
  // Old results are dropped now only if the set-up changed; otherwise a run that fails a check
  // leaves them showing.
  if (FSetUpChangedSinceRun) FResultsValid = false;
  // Whether patches were included is recorded at the start, so the graph chooser offers patch
  // graphs that match the stored run even if the option changes afterwards.
  FPatchesInRun = FSim->VDOptions().IncludePatches;
  // The displayed animal and year range are fixed before the controls that show them are disabled.
  ChooseDisplayedAnimal();
  SetDisplayYearRange();
  EnableControls(false);
  FSimulationPage->ProgressBar->setValue(0);
  FRunning = true;
  // Any stop request left from an earlier run is cleared, or this run would end after its first
  // day.
  FObserver->ClearStop();
  // The worker owns the model until it ends: every control that could change it is disabled.
  FRunThread = QThread::create([this, climate = FClimate] {
    // The worker takes its own copy of the climate source, but it shares FSim, FStore and FOptions
    // with the window. That is why every control that could change them stays disabled until
    // RunEnded.
    const TUserPdkVarsICLibrary library(FOptions);
    TRunControl control(*FSim, FStore, &library);
    control.SetThreads(FOptions.Threads);
    // RunEnded reads the result only after waiting on the thread.
    FRunResult = control.Run(climate, *FObserver);
  });
  // A queued connection makes RunEnded run on the window's thread, whatever thread emits finished.
  connect(FRunThread, &QThread::finished, this, &TFrmVeldra::RunEnded, Qt::QueuedConnection);
  FRunThread->start();
}

void TFrmVeldra::StopClicked() {
  if (!FRunning) return;
  // The worker polls the request once after each simulated day, so the run ends when the current
  // day is done.
  FObserver->RequestStop();
  // Stop is disabled so the request is not repeated; EnableControls turns it back on at the end.
  FSimulationPage->Btn_Stop->setEnabled(false);
  FSimulationPage->Graphs->ClearAll();
  FSimulationPage->ProgressBar->setValue(0);
}

void TFrmVeldra::RunEnded() {
  // closeEvent may already have called this and cleared the thread; the queued finished signal
  // that arrives afterwards then returns here.
  if (!FRunThread) return;
  // The wait makes sure the worker has written FRunResult and left the model.
  FRunThread->wait();
  delete FRunThread;
  FRunThread = nullptr;
  FRunning = false;
  // A copy is taken, because the ShowPage calls further on go through ordinary window code.
  const TRunResult result = FRunResult;
  switch (result.Outcome) {
    case TRunOutcome::Finished:
      FResultsValid = true;
      FSetUpChangedSinceRun = false;
      FSimulationPage->ProgressBar->setValue(100);
      break;
    case TRunOutcome::Stopped:
    case TRunOutcome::InsufficientMemory:
      FResultsValid = false;
      FSimulationPage->ProgressBar->setValue(0);
      break;
    default: break;  // a failed check: the results stay as they were
  }
  EnableControls(true);
  FSimulationPage->Lbl_Date->setText(Q(msg::kDateLabelTo));
  // A finished run rebuilds the catalogue, whose scale factors follow the simulation. Any other
  // end only redraws, which clears the graphs when the results are no longer valid.
  if (result.Finished())
    RebuildGraphCatalogue();
  else
    DrawSummaryGraphs();
  if (!result.Finished()) ShowMessage(this, std::string_view(result.Message), BoxKindOf(result.Kind));
  // A missing rotation phase takes the user to the node where phases are chosen.
  if (result.Outcome == TRunOutcome::NoRotationPhase) {
    ShowPage(pgManagement);
    FManagementPage->SelectNode(mnRotationPhases);
  }
}

// The stock group the graphs show: the grazing herd of a single-paddock grazing simulation,
// else the one shown unless it is not in the simulation, then the first that is.
void TFrmVeldra::ChooseDisplayedAnimal() {
  TISpinEdit* shown = FSimulationPage->ISE_DisplayAn;
  // A single-paddock simulation with grazing always shows group 1.
  if (FSim->ManOption() == 1 && FSim->SP_GrazeParams().SP_GrazeOption > 0) {
    shown->SetValue(1);
    return;
  }
  const int cat = FSim->AnimalCategory();
  // The group already shown is kept when the simulation includes it. When no group is included at
  // all, the value is left unchanged.
  if (FSim->ImplementAnimalSysNo(cat, shown->Value())) return;
  for (int id = 1; id <= kMaxAnimals; ++id)
    if (FSim->ImplementAnimalSysNo(cat, id)) {
      shown->SetValue(id);
      return;
    }
}

void TFrmVeldra::SetDisplayYearRange() {
  TISpinEdit* year = FSimulationPage->ISE_DisplayYear;
  // The dates are day counts from 30 December 1899, with fractions of a day cut off. For example,
  // 36526 gives 1 January 2000, so the year is 2000.
  const int first = QDate(1899, 12, 30).addDays(static_cast<qint64>(FSim->Dates().dt_start)).year();
  const int last = QDate(1899, 12, 30).addDays(static_cast<qint64>(FSim->Dates().dt_end)).year();
  // The minimum and maximum are used so the range stays ordered even when the end date lies before
  // the start.
  year->SetMinValue(std::min(first, last));
  year->SetMaxValue(std::max(first, last));
  year->SetValue(year->Value());
}

// ---- graphs and layouts ----------------------------------------------------------------------

TGrView TFrmVeldra::View() const {
  const TSimulationRunPage* p = FSimulationPage;
  // A value of 0 stands for the whole farm or for all animals.
  return {p->ChB_WholeFarm->isChecked() ? 0 : p->ISE_DisplayPdk->Value(),
          p->ChB_AllAnimals->isChecked() ? 0 : p->ISE_DisplayAn->Value(), p->ISE_DisplayYear->Value(),
          p->ISE_DayOfYear->Value()};
}

void TFrmVeldra::DrawSummaryGraphs() {
  // Nothing is drawn while the worker is still writing the store.
  if (FRunning) return;
  if (!FResultsValid) {
    FSimulationPage->Graphs->ClearAll();
    return;
  }
  // The graphs form a 3 by 3 grid, numbered from 1.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) DrawGraph(i, j);
}

void TFrmVeldra::DrawGraph(int i, int j) {
  TEvGraph2* g = FSimulationPage->Graphs->Graph(i, j);
  // A cell whose graph cannot be filled from the stored results is cleared instead of drawn.
  if (!FResultsValid || !FillResultGraph(*g, FGrStuff, FLayout.Getgr_id(i, j), FStore, View())) {
    FSimulationPage->Graphs->Clear(i, j);
    return;
  }
  // Every graph takes its line width and font sizes from settings set 1.
  const TGraphSettings& s = FOptions.GetGraphSettings(1);
  g->SetLineWidth(s.GrLineWd);
  auto sized = [](QFont f, int points) {
    // Font sizes below 1 point are raised to 1.
    f.setPointSize(std::max(points, 1));
    return f;
  };
  g->SetTitleFont(sized(g->TitleFont(), s.GrTitleFontSize));
  g->SetXLegendFont(sized(g->XLegendFont(), s.GrLegendFontSize));
  g->SetYLegendFont(sized(g->YLegendFont(), s.GrLegendFontSize));
  g->SetNumberFont(sized(g->NumberFont(), s.GrNumberFontSize));
  g->SetKeyFont(sized(g->KeyFont(), s.GrKeyFontSize));
  g->SetCopyIncludeBorder(FOptions.GrCopyIncludeBorder);
  FSimulationPage->Graphs->Draw(i, j);
}

void TFrmVeldra::GraphLeftClicked(int i, int j) {
  if (!FResultsValid || FRunning) return;
  // The cell is remembered so GraphChosen knows which one to change.
  FChooserI = i;
  FChooserJ = j;
  const TGrView view = View();
  // With the whole farm shown, the store's first paddock decides the choices, and the number is
  // kept within 1 to kMaxPaddocks. For example, whole farm gives view.Paddock 0, so fnPdkNo(1) is
  // used.
  const int pdk = std::clamp(view.Paddock > 0 ? view.Paddock : FStore.fnPdkNo(1), 1, kMaxPaddocks);
  // Only graphs that fit the run are offered: crop graphs for a crop simulation, patch graphs when
  // the run had patches, and species graphs when the paddock has more than one plant species.
  FGraphChooser->Prepare(FSim->Crop_sim(), FPatchesInRun, FSim->Paddock(pdk).NoPlantSpecies() > 1);
  FGraphChooser->popup(QCursor::pos());
}

void TFrmVeldra::GraphChosen(int grNo) {
  // The choice changes only the window's copy of the layout; it is kept in the options only
  // through Save layout.
  FLayout.Setgr_id(FChooserI, FChooserJ, grNo);
  DrawGraph(FChooserI, FChooserJ);
}

void TFrmVeldra::GraphRightClicked(int i, int j, const QPoint& at) {
  if (FRunning) return;
  FGraphMenu->clear();
  TSummaryGraphs* graphs = FSimulationPage->Graphs;
  TEvGraph2* g = graphs->Graph(i, j);
  const int grNo = FLayout.Getgr_id(i, j);
  // The curve items appear only when the cell's graph exists in the catalogue and there are
  // results to show.
  if (FResultsValid && FGrStuff.Graph(grNo)) {
    TGrData& d = *FGrStuff.GrData[static_cast<size_t>(grNo)];
    // The first curve title is a disabled heading, not a command.
    FGraphMenu->addAction(Q(d.CurveTitle[0]))->setEnabled(false);
    // Curves can be switched on and off only when there are at least two.
    if (d.NoCrvs > 1) {
      for (int n = 1; n <= d.NoCrvs; ++n) {
        QAction* curve = FGraphMenu->addAction(Q(d.CurveLegend[n]));
        curve->setObjectName(QString("Curve_%1").arg(n));
        curve->setCheckable(true);
        curve->setChecked(d.ImplementCurve[n]);
        // A toggled curve is remembered in the catalogue and redrawn in every cell that shows the
        // same graph.
        connect(curve, &QAction::toggled, this, [this, grNo, n](bool on) {
          FGrStuff.GrData[static_cast<size_t>(grNo)]->ImplementCurve[n] = on;
          for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
              if (FLayout.Getgr_id(r, c) == grNo) DrawGraph(r, c);
        });
      }
    }
    FGraphMenu->addSeparator();
  }
  // The item switches between one graph filling the area and all nine.
  QAction* full = FGraphMenu->addAction(graphs->FullScreen() ? "Show all graphs" : "Full screen");
  full->setObjectName("Act_FullScreen");
  connect(full, &QAction::triggered, this, [graphs, i, j] {
    if (graphs->FullScreen())
      graphs->ShowAll();
    else
      graphs->ShowFullScreen(i, j);
  });
  FGraphMenu->addSeparator();
  QAction* copyGraph = FGraphMenu->addAction("Copy graph");
  copyGraph->setObjectName("Act_CopyGraph");
  connect(copyGraph, &QAction::triggered, this, [g] { g->DrawGraph(1); });
  QAction* copyData = FGraphMenu->addAction("Copy data");
  copyData->setObjectName("Act_CopyData");
  connect(copyData, &QAction::triggered, this, [g] { g->CopyDataToClipboard(); });
  // Copying needs results; the full-screen item does not.
  copyGraph->setEnabled(FResultsValid);
  copyData->setEnabled(FResultsValid);
  FGraphMenu->popup(at);
}

void TFrmVeldra::FillLayoutList() {
  QComboBox* list = FSimulationPage->CB_Layout;
  // Signals are blocked while the list is refilled, so the refill reaches no handler.
  const QSignalBlocker block(list);
  list->clear();
  for (int k = 0; k < FOptions.GetLayout_count(); ++k) list->addItem(Q(FOptions.GetLayout(k).Name));
  list->setCurrentIndex(FOptions.GetLayout_current());
  // A layout can be deleted only when another remains and no run is going.
  FSimulationPage->Btn_LayoutDelete->setEnabled(!FRunning && FOptions.GetLayout_count() > 1);
}

void TFrmVeldra::LayoutChosen(int index) {
  // The chosen layout becomes the current one in the options, and the window takes a copy of it.
  FOptions.SetLayout_current(index);
  FLayout = FOptions.GetCurrentLayout();
  DrawSummaryGraphs();
}

void TFrmVeldra::SaveLayoutClicked() {
  std::string name = FLayout.Name;
  TFrmLayoutSave dialog(this);
  if (!dialog.execute(name) || name.empty()) return;
  TVDFrmLayout layout = FLayout;
  layout.Name = name;
  // Three cases follow. A name matching the current layout, ignoring case, overwrites it without
  // asking. A name matching another layout asks first, then makes that layout current and
  // overwrites it. Any other name adds a new layout.
  if (SameIgnoringCase(name, FOptions.GetCurrentLayout().Name)) {
    FOptions.SetCurrentLayout(layout);
  } else {
    int other = -1;
    for (int k = 0; k < FOptions.GetLayout_count(); ++k)
      if (SameIgnoringCase(name, FOptions.GetLayout(k).Name)) other = k;
    if (other >= 0) {
      const std::string question = std::string(msg::kOverwriteLayout) + name + "?";
      if (ShowMessage(this, std::string_view(question), TBoxKind::Question, TBoxButtons::YesNo) !=
          TBoxAnswer::Yes)
        return;
      FOptions.SetLayout_current(other);
      FOptions.SetCurrentLayout(layout);
    } else {
      FOptions.AddLayout(layout);
    }
  }
  // The layout is read back from the options, which hold whatever was just stored or added.
  FLayout = FOptions.GetCurrentLayout();
  FillLayoutList();
}

void TFrmVeldra::DeleteLayoutClicked() {
  // The last layout is never deleted.
  if (FOptions.GetLayout_count() <= 1) return;
  const std::string question = std::string(msg::kDeleteLayout) + FOptions.GetCurrentLayout().Name + "?";
  if (ShowMessage(this, std::string_view(question), TBoxKind::Question, TBoxButtons::YesNo) !=
      TBoxAnswer::Yes)
    return;
  FOptions.DeleteCurrentLayout();
  FLayout = FOptions.GetCurrentLayout();
  FillLayoutList();
  DrawSummaryGraphs();
}

// ---- showing and closing -------------------------------------------------------------------------

void TFrmVeldra::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The window's first showing only does this set-up; later showings, such as after being
  // minimised, skip it.
  if (FShownOnce) return;
  FShownOnce = true;
  PlaceWindow();
  // The Overview page is shown first. The splash is shown for 0.5 s when the options' ev is set
  // and for 3 s otherwise.
  ShowPage(pgOverview);
  (new TFrmSplash(FOptions, this))->ShowFor(FOptions.ev ? 500 : 3000);
  // A user folder that cannot be reached is reported, but the program goes on.
  if (!FOptions.UserFolderAccessible()) ShowMessage(this, msg::kUnableToAccessRoamingDir, TBoxKind::Error);
  // The files open once the window is up, so their messages stand over it.
  QTimer::singleShot(0, this, &TFrmVeldra::OpenCommandLineFiles);
}

void TFrmVeldra::OpenCommandLineFiles() {
  // Only names of existing files are opened; the list is then cleared so they open only once.
  for (const QString& file : FCommandLineFiles)
    if (QFileInfo(file).isFile()) OpenFile(file.toStdString());
  FCommandLineFiles.clear();
}

// The stored place when its left edge lies on a monitor's horizontal extent, else centred.
void TFrmVeldra::PlaceWindow() {
  // A stored size is used only when both its dimensions are positive.
  if (FOptions.MainFormWidth > 0 && FOptions.MainFormHeight > 0)
    resize(FOptions.MainFormWidth, FOptions.MainFormHeight);
  // The monitors' horizontal extent is the span from the leftmost to the rightmost screen edge.
  // For example, with screens from 0 to 1919 and from 1920 to 3839, a stored left of 2500 is kept,
  // while -50 centres the window on the primary screen.
  int left = INT_MAX, right = INT_MIN;
  for (const QScreen* s : QGuiApplication::screens()) {
    left = std::min(left, s->geometry().left());
    right = std::max(right, s->geometry().right());
  }
  if (FOptions.MainFormLeft >= left && FOptions.MainFormLeft <= right) {
    // A negative top is raised to 0, so the title bar stays reachable.
    move(FOptions.MainFormLeft, std::max(FOptions.MainFormTop, 0));
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void TFrmVeldra::closeEvent(QCloseEvent* event) {
  // A run stops first; its end is handled before the question about saving.
  if (FRunThread) {
    // RunEnded is called directly because the queued finished signal would arrive only after the
    // prompt below. When it does arrive later, it finds no thread and returns.
    FObserver->RequestStop();
    FRunThread->wait();
    RunEnded();
  }
  // Cancelling the prompt keeps the window open.
  if (!SaveChangesPrompt()) {
    event->ignore();
    return;
  }
  // The window's place and size are stored for PlaceWindow at the next start.
  FOptions.MainFormLeft = x();
  FOptions.MainFormTop = y();
  FOptions.MainFormWidth = width();
  FOptions.MainFormHeight = height();
  FOptions.SaveToReg();
  event->accept();
}

}  // namespace veldra::ui
