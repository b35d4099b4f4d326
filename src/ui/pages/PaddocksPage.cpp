/*
 * Edits the simulation's paddocks on working copies: FWork holds one TEvPaddock per paddock. Load
 * resets each copy from the simulation and marks it clean, and each edit to the shown paddock
 * (FEdited) changes its copy and marks it dirty through EditedChanged. Store writes the
 * implemented flags of every paddock, but plants, water, nutrient and site settings only for dirty
 * paddocks, then the saved-initial-condition options. Set choosers list built-in sets by type
 * number and library sets by file name; ChooseSet loads the chosen set into the copy. Saved
 * initial-condition sets are library files handled through FOptions, and the set-name and file
 * dialogs are called through the std::function members that the constructor sets.
 */
#include "ui/pages/PaddocksPage.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <filesystem>

#include "files/EvSimFileHandling.hpp"
#include "files/FileProps.hpp"
#include "messages/Messages.hpp"
#include "messages/UserMessage.hpp"
#include "ui/MessageBoxes.hpp"
#include "ui/dialogs/FrmCopyMsg.hpp"
#include "ui/dialogs/FrmParamsSave.hpp"
#include "ui/pages/SettingsForm.hpp"

namespace fs = std::filesystem;

namespace veldra::ui {

namespace {

// A set's name in the library: its file name without folder and extension.
std::string SetName(const std::string& file) { return fs::path(file).stem().string(); }

// Indexed by plant slot number; entry 0 is unused.
const char* const kSlotNames[] = {"",          "Pasture 1", "Pasture 2", "Pasture 3", "Pasture 4",
                                  "Pasture 5", "Crop 1",    "Crop 2",    "Crop 3"};

// Slots below kFirstCropSlot draw from the pasture library, all others from the crop library.
TLibraryKind SlotLibrary(int ps) { return ps < kFirstCropSlot ? TLibraryKind::Pasture : TLibraryKind::Crop; }

// Item data of a set chooser: the built-in type, kSystemSet for the model's own default set
// (type 0 named "System"), 0 for a set of the user's library.
constexpr int kTypeRole = Qt::UserRole;
// Differs from both 0, which marks a library set, and the positive built-in type numbers, so
// findData can tell the three apart.
constexpr int kSystemSet = -1;
constexpr const char* kSystemSetName = "System";

// The soil water and nutrient state of a paddock as a saved initial-condition set.
TPdkVars_IC CurrentInitialConditions(TEvPaddock& paddock) {
  TPdkVars_IC ic;
  const int layers = paddock.Water().SoilParams().NoSoilLayers;
  // A paddock with no soil layer count is saved with kMaxLayers layers.
  ic.NoLayers_stored = layers > 0 ? layers : kMaxLayers;
  ic.WaterVars_IC = paddock.Water().GetVars_IC();
  ic.NuVars_IC = paddock.Nutrient().GetVars_IC();
  return ic;
}

QString AreaText(double area) {
  QLocale locale;
  // Clearing OmitGroupSeparator shows thousands separators, e.g. "1,234.5" in an English locale;
  // unlike the month tables, this uses the user's locale.
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  QString text = locale.toString(area, 'f', 1);
  const QString zero = QString(locale.decimalPoint()) + locale.zeroDigit();
  // Example: 1234.0 first becomes "1,234.0", then "1,234"; 12.5 keeps its "12.5".
  if (text.endsWith(zero)) text.chop(zero.size());  // ",0.#": a decimal only when there is one
  return text;
}

}  // namespace

TPaddocksPage::TPaddocksPage(TVDFrmOptions& options, TSimulationAccess simulation, QWidget* parent)
    : TSimulationPage(parent), FOptions(options), FSimulation(std::move(simulation)) {
  for (int p = 1; p <= kMaxPaddocks; ++p) FWork[p] = std::make_unique<TEvPaddock>();

  // name goes in as the suggested name and comes back as the one entered; the result is the
  // dialog's answer.
  AskSetName = [this](std::string& name) {
    TFrmParamsSave dialog(FOptions, this);
    return dialog.execute(name);
  };
  AskExportFile = [this](const QString& preset) {
    // Suggests the set's name with the ".pdkx" extension.
    return QFileDialog::getSaveFileName(this, tr("Export"), preset + ".pdkx",
                                        tr("Paddock init file (*.pdkx)"));
  };
  AskImportFile = [this] {
    return QFileDialog::getOpenFileName(this, tr("Import"), QString(), tr("Paddock init file (*.pdkx)"));
  };
  auto* content = new QWidget;
  auto* columns = new QHBoxLayout(content);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);

  // ---- the farm's paddocks
  auto* farm = new QGroupBox(tr("Paddocks"));
  auto* farmColumn = new QVBoxLayout(farm);
  FImplemented = new TPaddockChecks;
  FImplemented->setObjectName("ImplementedPaddocks");
  FAllPaddocks = new QCheckBox(tr("All paddocks"));
  FAllPaddocks->setObjectName("AllPaddocks");
  FAreaText = new QLabel;
  FAreaText->setObjectName("ImplementedArea");
  farmColumn->addWidget(FImplemented);
  farmColumn->addWidget(FAllPaddocks);
  farmColumn->addWidget(FAreaText);
  left->addWidget(farm);
  // A user tick changes which areas are summed, so the total is refreshed before Changed.
  connect(FImplemented, &TPaddockChecks::Changed, this, [this] {
    UpdateImplementedArea();
    emit Changed();
  });
  // SetFlags raises no Changed of its own, so the total and Changed are updated here.
  connect(FAllPaddocks, &QCheckBox::clicked, this, [this](bool all) {
    TPaddockFlags flags{};
    flags.fill(all);
    FImplemented->SetFlags(flags);
    UpdateImplementedArea();
    emit Changed();
  });

  BuildPaddockSettings(left);
  left->addStretch(1);
  BuildInitialConditions(right);
  right->addStretch(1);

  auto* area = new QScrollArea;
  area->setWidget(content);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(area);
  // Fills the choosers and the saved-set list before any Load, while the working copies are still
  // default paddocks.
  RefreshSetChoosers();
}

TPaddocksPage::~TPaddocksPage() = default;

void TPaddocksPage::BuildPaddockSettings(QVBoxLayout* column) {
  auto* chooserLine = new QHBoxLayout;
  FEditedChooser = new QComboBox;
  FEditedChooser->setObjectName("EditedPaddock");
  for (int p = 1; p <= kMaxPaddocks; ++p) FEditedChooser->addItem(tr("Paddock %1").arg(p));
  chooserLine->addWidget(new QLabel(tr("Edit:")));
  chooserLine->addWidget(FEditedChooser);
  chooserLine->addStretch(1);
  column->addLayout(chooserLine);
  // Chooser row i is paddock i + 1.
  connect(FEditedChooser, &QComboBox::currentIndexChanged, this, [this](int i) { SetEditedPaddock(i + 1); });

  // Site of the paddock: every change goes into the page's copy at once.
  auto* site = new QGroupBox(tr("Paddock"));
  auto* siteRows = new QFormLayout(site);
  siteRows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  // Each entry edits a copy of the edited paddock's params and writes it back, because Params is
  // read as a whole and stored with SetParams.
  auto number = [this, siteRows](const QString& name, const QString& label, TNumberRange range,
                                 std::function<void(TPaddockParams&, float)> put) {
    QAbstractSpinBox* entry = MakeNumberEntry(range);
    entry->setObjectName(name);
    siteRows->addRow(label, entry);
    OnEntryEdited(entry, this, [this, entry, put] {
      TPaddockParams p = FWork[FEdited]->Params();
      put(p, static_cast<float>(EntryValue(entry)));
      FWork[FEdited]->SetParams(p);
      // Only the area changes the implemented total.
      if (entry == FArea) UpdateImplementedArea();
      EditedChanged();
    });
    return entry;
  };
  FArea =
      number("Area", tr("Area (ha)"), {0.01, 100000, 1, 2}, [](TPaddockParams& p, float v) { p.area = v; });
  FInclination = number("Inclination", tr("Slope (m/m)"), {0, 1, 0.01, 3},
                        [](TPaddockParams& p, float v) { p.inclination = v; });
  FLatFlow = number("LatFlowLength", tr("Lateral flow length (m)"), {0, 10000, 10, 0},
                    [](TPaddockParams& p, float v) { p.LatFlowLength = v; });
  FKDead = number("k_dead", tr("Light extinction of dead material"), {0, 2, 0.05, 2},
                  [](TPaddockParams& p, float v) { p.k_dead = v; });
  FTree = new QCheckBox(tr("Trees"));
  FTree->setObjectName("ImplementTree");
  siteRows->addRow(FTree);
  connect(FTree, &QCheckBox::clicked, this, [this](bool on) {
    TPaddockParams p = FWork[FEdited]->Params();
    p.ImplementTree = on;
    FWork[FEdited]->SetParams(p);
    EditedChanged();
  });
  FTreeCover = number("TreeCover", tr("Tree cover (%)"), {0, 100, 1, 1},
                      [](TPaddockParams& p, float v) { p.TreeCover = v / 100.0f; });
  column->addWidget(site);

  // Plant slots.
  auto* plants = new QGroupBox(tr("Plants"));
  auto* grid = new QGridLayout(plants);
  grid->addWidget(new QLabel(tr("Implement")), 0, 1);
  grid->addWidget(new QLabel(tr("Parameter set (* built-in)")), 0, 2);
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    TSlotControls& s = FSlots[ps];
    s.implement = new QCheckBox;
    s.implement->setObjectName(QString("ImplementPlant%1").arg(ps));
    s.set = new QComboBox;
    s.set->setObjectName(QString("PlantSet%1").arg(ps));
    s.set->setMinimumContentsLength(22);
    s.set->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    grid->addWidget(new QLabel(tr(kSlotNames[ps])), ps, 0);
    grid->addWidget(s.implement, ps, 1, Qt::AlignHCenter);
    grid->addWidget(s.set, ps, 2);
    connect(s.implement, &QCheckBox::clicked, this, [this, ps](bool on) {
      FWork[FEdited]->SetImplement_ps(on, ps);
      EditedChanged();
    });
    // activated fires only on a user choice, not when FillSetChooser sets the index, so refilling
    // a chooser loads nothing.
    connect(s.set, &QComboBox::activated, this, [this, ps] { ChooseSet(ps, FSlots[ps].set); });
  }
  column->addWidget(plants);

  auto* soil = new QGroupBox(tr("Soil"));
  auto* soilRows = new QFormLayout(soil);
  FWaterSet = new QComboBox;
  FWaterSet->setObjectName("WaterSet");
  FNutrientSet = new QComboBox;
  FNutrientSet->setObjectName("NutrientSet");
  for (QComboBox* box : {FWaterSet, FNutrientSet}) {
    box->setMinimumContentsLength(22);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  }
  soilRows->addRow(tr("Soil water"), FWaterSet);
  soilRows->addRow(tr("Soil C and N"), FNutrientSet);
  // ChooseSet takes -1 as the soil water set and any other non-positive slot as the nutrient set.
  connect(FWaterSet, &QComboBox::activated, this, [this] { ChooseSet(-1, FWaterSet); });
  connect(FNutrientSet, &QComboBox::activated, this, [this] { ChooseSet(-2, FNutrientSet); });
  column->addWidget(soil);
}

void TPaddocksPage::BuildInitialConditions(QVBoxLayout* column) {
  auto* copy = new QGroupBox(tr("Copy paddock"));
  auto* copyColumn = new QVBoxLayout(copy);
  const QString parts[] = {tr("Area"), tr("Plants"), tr("Soil hydraulic properties"),
                           tr("Soil organic matter and nutrients")};
  const char* names[] = {"CopyArea", "CopyPlants", "CopyWater", "CopyNutrient"};
  for (int i = 0; i < 4; ++i) {
    FCopyParts[i] = new QCheckBox(parts[i]);
    FCopyParts[i]->setObjectName(names[i]);
    // Every part except the area is ticked at first.
    FCopyParts[i]->setChecked(i != 0);
    copyColumn->addWidget(FCopyParts[i]);
  }
  copyColumn->addWidget(new QLabel(tr("to paddocks:")));
  FCopyTargets = new TPaddockChecks;
  FCopyTargets->setObjectName("CopyTargets");
  copyColumn->addWidget(FCopyTargets);
  auto* copyButton = new QPushButton(tr("Copy"));
  copyButton->setObjectName("CopyButton");
  copyColumn->addWidget(copyButton, 0, Qt::AlignLeft);
  connect(copyButton, &QPushButton::clicked, this, &TPaddocksPage::CopyPaddock);
  column->addWidget(copy);

  auto* saved = new QGroupBox(tr("Saved initial conditions"));
  auto* savedColumn = new QVBoxLayout(saved);
  FUseSaved = new QCheckBox(tr("Use saved initial conditions"));
  FUseSaved->setObjectName("UseSavedIC");
  FResetSaved = new QCheckBox(tr("Reset to them every year"));
  FResetSaved->setObjectName("ResetSavedIC");
  FSavedSets = new QListWidget;
  FSavedSets->setObjectName("SavedICSets");
  FSavedSets->setMinimumHeight(120);
  savedColumn->addWidget(FUseSaved);
  savedColumn->addWidget(FResetSaved);
  savedColumn->addWidget(FSavedSets);
  auto* buttons = new QHBoxLayout;
  // Each button's text also names it, e.g. "SavedICSave".
  const std::pair<const char*, void (TPaddocksPage::*)()> commands[] = {
      {"Save", &TPaddocksPage::SaveInitialConditions},
      {"Delete", &TPaddocksPage::DeleteInitialConditions},
      {"Export", &TPaddocksPage::ExportInitialConditions},
      {"Import", &TPaddocksPage::ImportInitialConditions}};
  for (const auto& [text, command] : commands) {
    auto* button = new QPushButton(tr(text));
    button->setObjectName(QString("SavedIC%1").arg(text));
    buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, command);
  }
  savedColumn->addLayout(buttons);
  column->addWidget(saved);
  // These settings are read only by Store, so a click just reports a change.
  connect(FUseSaved, &QCheckBox::clicked, this, &TSimulationPage::Changed);
  connect(FResetSaved, &QCheckBox::clicked, this, &TSimulationPage::Changed);
  connect(FSavedSets, &QListWidget::itemClicked, this, &TSimulationPage::Changed);
}

// ---- loading and storing ------------------------------------------------------------------------

void TPaddocksPage::Load(const TEvsim& sim) {
  TPaddockFlags flags{};
  for (int p = 1; p <= kMaxPaddocks; ++p) {
    // Each working copy is reset from the simulation's paddock and marked clean, so edits left
    // from an earlier Load are dropped.
    FWork[p]->Assign(&sim.Paddock(p));
    FDirty[p] = false;
    flags[p] = sim.ImplementPaddock(p);
  }
  FImplemented->SetFlags(flags);
  const TVDOptions& o = sim.VDOptions();
  FUseSaved->setChecked(o.UseUserPdkVars_IC);
  FResetSaved->setChecked(o.ResetUserPdkVars_IC);
  // Kept so Store can still write this name when the list has no row selected.
  FLoadedSavedSet = o.UserPdkVars_IC_name;
  RefreshSavedSets(FLoadedSavedSet);
  UpdateImplementedArea();
  ShowEditedPaddock();
}

void TPaddocksPage::Store(TEvsim& sim) const {
  const TPaddockFlags flags = FImplemented->Flags();
  for (int p = 1; p <= kMaxPaddocks; ++p) {
    sim.SetImplementPaddock(p, flags[p]);
    // A clean paddock's data in the simulation is left as it is, so a Load followed by a Store
    // without edits does not rewrite it.
    if (!FDirty[p]) continue;
    TEvPaddock& target = sim.Paddock(p);
    const TEvPaddock& work = *FWork[p];
    target.Assign_plants(&work);
    target.Assign_water(&work);
    target.Assign_nutrient(&work);
    target.SetParams(work.Params());
    target.SetVDOptions(sim.VDOptions());  // the copies keep the options of when they were loaded
  }
  TVDOptions o = sim.VDOptions();
  o.UseUserPdkVars_IC = FUseSaved->isChecked();
  o.ResetUserPdkVars_IC = FResetSaved->isChecked();
  o.UserPdkVars_IC_name = ChosenPdkVarsIC();
  sim.SetVDOptions(o);
}

bool TPaddocksPage::UseSavedInitialConditions() const { return FUseSaved->isChecked(); }

// Falls back to the loaded name when no row is current, for instance when that name is missing
// from the library list.
std::string TPaddocksPage::ChosenPdkVarsIC() const {
  const std::string selected = SelectedSavedSet();
  return selected.empty() ? FLoadedSavedSet : selected;
}

// ---- the edited paddock ---------------------------------------------------------------------------

void TPaddocksPage::SetEditedPaddock(int pdk) {
  // Out-of-range numbers and the paddock already shown are ignored.
  if (!IsPaddockNo(pdk) || pdk == FEdited) return;
  FEdited = pdk;
  ShowEditedPaddock();
}

void TPaddocksPage::ShowEditedPaddock() {
  const TEvPaddock& p = *FWork[FEdited];
  {
    // Blocked so that setting the index does not come back through currentIndexChanged into
    // SetEditedPaddock.
    const QSignalBlocker quiet(FEditedChooser);
    FEditedChooser->setCurrentIndex(FEdited - 1);
  }
  SetEntryValue(FArea, p.Params().area);
  SetEntryValue(FInclination, p.Params().inclination);
  SetEntryValue(FLatFlow, p.Params().LatFlowLength);
  SetEntryValue(FKDead, p.Params().k_dead);
  // The fraction is shown as a percentage: 0.4 shows as 40.
  SetEntryValue(FTreeCover, p.Params().TreeCover * 100.0);
  FTree->setChecked(p.Params().ImplementTree);
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    FSlots[ps].implement->setChecked(p.GetImplement_ps(ps));
    FillSetChooser(FSlots[ps].set, SlotLibrary(ps), p.Plant(ps).PlantType(), p.Plant(ps).Name());
  }
  FillSetChooser(FWaterSet, TLibraryKind::Water, p.Water().WaterType(), p.Water().Name());
  FillSetChooser(FNutrientSet, TLibraryKind::Nutrient, p.Nutrient().NutrientType(), p.Nutrient().Name());
}

void TPaddocksPage::FillSetChooser(QComboBox* box, TLibraryKind kind, int currentType,
                                   const std::string& currentName) {
  const QSignalBlocker quiet(box);
  box->clear();
  std::vector<std::string> builtIn;
  switch (kind) {
    // The second argument picks pasture (0) or crop (1), matching the kind ChooseSet builds; Names
    // lists the built-in sets by type number, with the default set at 0.
    case TLibraryKind::Pasture: builtIn = TEvPlant(1, 0).Names(); break;
    case TLibraryKind::Crop: builtIn = TEvPlant(1, 1).Names(); break;
    case TLibraryKind::Water: builtIn = TEvwater(0).Names(); break;
    default: builtIn = TEvnutrient(0).Names(); break;
  }
  // The default set is type 0 with the name "System"; any other type-0 set is a library set.
  const bool system = currentType == 0 && currentName == kSystemSetName;
  // The default soil sets are offered always, a default plant set while a slot has it.
  if (system || kind == TLibraryKind::Water || kind == TLibraryKind::Nutrient)
    box->addItem(QString::fromStdString(builtIn[0]), kSystemSet);
  // Built-in sets carry their type number as data, so findData(currentType) finds them.
  for (size_t t = 1; t < builtIn.size(); ++t)
    box->addItem(QString::fromStdString(builtIn[t]), static_cast<int>(t));
  // Library sets carry data 0 and are matched by name, ignoring case (MatchFixedString).
  for (const std::string& file : FOptions.UserFileNames(kind))
    box->addItem(QString::fromStdString(SetName(file)), 0);
  int index = -1;
  if (system)
    index = box->findData(kSystemSet);
  else if (currentType > 0)
    index = box->findData(currentType);
  else
    index = box->findText(QString::fromStdString(currentName), Qt::MatchFixedString);
  // Example: a type-0 set whose name is not in the library is appended with data 0 and selected,
  // so the chooser still shows what the paddock holds.
  if (index < 0 && currentType == 0) {  // a set the simulation carries but the library lacks
    box->addItem(QString::fromStdString(currentName), 0);
    index = box->count() - 1;
  }
  // A positive type that is not listed leaves index -1, so the chooser shows no selection.
  box->setCurrentIndex(index);
}

bool TPaddocksPage::ChooseSet(int slot, QComboBox* box) {
  TEvPaddock& paddock = *FWork[FEdited];
  // kTypeRole is Qt::UserRole, the role addItem stores its data in.
  const int choice = box->currentData(kTypeRole).toInt();
  // Both the default set and library sets start as type 0; a library set's content then comes from
  // its file.
  const int type = choice == kSystemSet ? 0 : choice;
  const bool fromLibrary = choice == 0;
  const std::string name = box->currentText().toStdString();
  TFileProps props;
  std::string error;
  bool ok = true;
  std::string_view failure;
  // Positive slots are plant slots; kind 0 builds a pasture and kind 1 a crop.
  if (slot > 0) {
    const int kind = slot < kFirstCropSlot ? 0 : 1;
    TEvPlant plant(type, kind);
    if (fromLibrary) {
      ok = LoadPlantFile(FOptions.GetFullFileName(SlotLibrary(slot), name), kPlantModule, props, plant,
                         &error);
      // The name is set even when loading fails, but the plant is then not assigned.
      plant.SetName(name);
      failure = msg::kErrorOpeningPlantFile;
    }
    // A built-in choice loads nothing, so ok stays true and the set of that type is assigned.
    if (ok) paddock.Plant(slot).Assign(&plant);
  } else if (slot == -1) {
    TEvwater water(type);
    if (fromLibrary) {
      ok = LoadWaterFile(FOptions.GetFullWaterFileName(name), kWaterModule, props, water, &error);
      water.SetName(name);
      failure = msg::kErrorOpeningWaterFile;
    }
    if (ok) paddock.Water().Assign(&water);
  } else {
    TEvnutrient nutrient(type);
    if (fromLibrary) {
      ok = LoadNutrientFile(FOptions.GetFullNutrientFileName(name), kNutrientModule, props, nutrient, &error);
      nutrient.SetName(name);
      failure = msg::kErrorOpeningNutrientFile;
    }
    if (ok) paddock.Nutrient().Assign(&nutrient);
  }
  if (!ok) {
    ShowMessage(this, std::string(failure) + std::string(veldra::kMessageLineBreak) + error, TBoxKind::Error);
    // Refills the choosers, so the failed one shows the set the copy still has.
    ShowEditedPaddock();  // back to the set the paddock still has
    return false;
  }
  // Only a successful choice marks the paddock dirty.
  EditedChanged();
  return true;
}

void TPaddocksPage::EditedChanged() {
  FDirty[FEdited] = true;
  emit Changed();
}

QString TPaddocksPage::ImplementedAreaText() const { return FAreaText->text(); }

void TPaddocksPage::UpdateImplementedArea() {
  const TPaddockFlags flags = FImplemented->Flags();
  double total = 0.0;
  bool all = true;
  for (int p = 1; p <= kMaxPaddocks; ++p) {
    // Sums the working copies' areas, so unstored edits count in the total.
    if (flags[p]) total += FWork[p]->Params().area;
    all = all && flags[p];
  }
  // setChecked emits no clicked, so this does not loop back into the "All paddocks" handler.
  FAllPaddocks->setChecked(all);
  FAreaText->setText(tr("Implemented paddocks:   ") + AreaText(total) + " ha");
}

void TPaddocksPage::RefreshSetChoosers() {
  ShowEditedPaddock();
  // Keeps the current row of the saved-set list across the refresh.
  RefreshSavedSets(SelectedSavedSet());
}

// ---- copying ----------------------------------------------------------------------------------------

void TPaddocksPage::CopyPaddock() {
  const TPaddockFlags targets = FCopyTargets->Flags();
  // The edited paddock is the source and is skipped as a target.
  const TEvPaddock* source = FWork[FEdited].get();
  bool copied = false;
  for (int p = 1; p <= kMaxPaddocks; ++p) {
    if (!targets[p] || p == FEdited) continue;
    TEvPaddock& target = *FWork[p];
    if (FCopyParts[0]->isChecked()) target.Assign_area(source);
    if (FCopyParts[1]->isChecked()) target.Assign_plants(source);
    if (FCopyParts[2]->isChecked()) target.Assign_water(source);
    if (FCopyParts[3]->isChecked()) target.Assign_nutrient(source);
    // A target is marked dirty even when no part is ticked.
    FDirty[p] = true;
    copied = true;
  }
  if (!copied) return;
  UpdateImplementedArea();
  emit Changed();
  ShowCopyMsg(1, FOptions, QCursor::pos(), this);
}

// ---- saved initial-condition sets -------------------------------------------------------------------

void TPaddocksPage::RefreshSavedSets(const std::string& select) {
  const QSignalBlocker quiet(FSavedSets);
  FSavedSets->clear();
  for (const std::string& file : FOptions.UserPdkFileNames()) {
    FSavedSets->addItem(QString::fromStdString(SetName(file)));
    // Selects the row whose position equals the ID FOptions gives for select; an empty select
    // leaves no row selected.
    if (!select.empty() && FOptions.GetPdkFileID(select) == FSavedSets->count() - 1)
      FSavedSets->setCurrentRow(FSavedSets->count() - 1);
  }
}

std::string TPaddocksPage::SelectedSavedSet() const {
  const QListWidgetItem* item = FSavedSets->currentItem();
  return item ? item->text().toStdString() : std::string();
}

namespace {

bool ConfirmOverwrite(QWidget* parent, const std::string& name) {
  return ShowMessage(parent, std::string(msg::kPdkSetOverwrite) + name + "'", TBoxKind::Question,
                     TBoxButtons::YesNo) == TBoxAnswer::Yes;
}

}  // namespace

void TPaddocksPage::SaveInitialConditions() {
  std::string name = SelectedSavedSet();
  // The dialog starts with the selected set's name; a cancel or an empty name stops the save.
  if (!AskSetName(name) || name.empty()) return;
  // An ID of 0 or more means a set of that name already exists.
  if (FOptions.GetPdkFileID(name) >= 0 && !ConfirmOverwrite(this, name)) return;
  // The state comes from the simulation FSimulation returns, not from the page's working copy.
  const TPdkVars_IC ic = CurrentInitialConditions(FSimulation().Paddock(FEdited));
  std::string error;
  if (!SavePdkVarsICFile(FOptions.GetFullPdkFileName(name), ic, &error)) {
    ShowMessage(this, std::string(msg::kErrorSavingFile) + std::string(veldra::kMessageLineBreak) + error,
                TBoxKind::Error);
    return;
  }
  // The library list is reread so the new set appears before it is selected.
  FOptions.SetUserPdkFileNames();
  RefreshSavedSets(name);
}

void TPaddocksPage::DeleteInitialConditions() {
  // An empty list shows a note; a list with no row selected returns silently below.
  if (FSavedSets->count() == 0) {
    ShowMessage(this, msg::kPdkSetNothingToDelete);
    return;
  }
  const std::string name = SelectedSavedSet();
  if (name.empty()) return;
  if (ShowMessage(this, std::string(msg::kPdkSetDelete) + name, TBoxKind::Question, TBoxButtons::YesNo) !=
      TBoxAnswer::Yes)
    return;
  // RefreshSavedSets with no name leaves no row selected, so Store falls back to the name loaded.
  FOptions.RemoveUserPdkFile(FOptions.GetPdkFileID(name));
  RefreshSavedSets();
  emit Changed();
}

void TPaddocksPage::ExportInitialConditions() {
  const std::string name = SelectedSavedSet();
  if (name.empty()) return;
  const QString target = AskExportFile(QString::fromStdString(name));
  if (target.isEmpty()) return;
  std::error_code ec;
  // An existing file is overwritten; failures arrive in ec instead of as an exception.
  fs::copy_file(FOptions.GetFullPdkFileName(name), fs::path(target.toStdString()),
                fs::copy_options::overwrite_existing, ec);
  if (ec)
    ShowMessage(this,
                std::string(msg::kErrorSavingFile) + std::string(veldra::kMessageLineBreak) + ec.message(),
                TBoxKind::Error);
}

void TPaddocksPage::ImportInitialConditions() {
  const QString chosen = AskImportFile();
  if (chosen.isEmpty()) return;
  const std::string file = chosen.toStdString();
  std::error_code ec;
  // The error_code form does not throw, so a missing file or a folder just shows the message.
  if (!fs::is_regular_file(file, ec)) {
    ShowMessage(this, std::string(msg::kCantFindFile) + file);
    return;
  }
  TPdkVars_IC ic;
  if (!LoadPdkVarsICFile(file, ic)) {
    ShowMessage(this, std::string(msg::kErrorOpeningFile) + file, TBoxKind::Error);
    return;
  }
  // The imported set takes the file's stem as its name: "farm.pdkx" becomes "farm".
  const std::string name = SetName(file);
  if (FOptions.GetPdkFileID(name) >= 0 && !ConfirmOverwrite(this, name)) return;
  std::string error;
  // The loaded set is written into the library with SavePdkVarsICFile rather than copied file to
  // file.
  if (!SavePdkVarsICFile(FOptions.GetFullPdkFileName(name), ic, &error)) {
    ShowMessage(this, std::string(msg::kErrorSavingFile) + std::string(veldra::kMessageLineBreak) + error,
                TBoxKind::Error);
    return;
  }
  FOptions.SetUserPdkFileNames();
  RefreshSavedSets(name);
}

}  // namespace veldra::ui
