/*
 * Implements the Excel export dialog over a TVeldraExcelExport that it does not own. Prepare reads
 * the simulation for the paddocks and stock groups in use, rebuilds the exporter's item
 * catalogues, loads the current stored selection and shows group 0. While the dialog is open, the
 * ticks of the shown group live in the list widget. StoreSelection copies them back into the
 * catalogue items before a group switch, a save or an export, and ShowSelection copies them the
 * other way. Every blocking interaction (file, name and question dialogs, message boxes, opening
 * the workbook) goes through the Hooks lambdas that the constructor installs.
 */
#include "export/FrmxlExport.hpp"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <array>

#include "export/ExportRun.hpp"
#include "export/FrmLayoutSave.hpp"
#include "export/VeldraExcelExport.hpp"
#include "files/VDFrmOptions.hpp"

namespace veldra {

namespace {

// Set at construction and again at the start of each run, because a finished run replaces the
// label's text with the completion message.
constexpr const char* kExportingText = "Exporting data, please wait (this may take some time)";

// Converts UTF-8 with an explicit length, so a string_view that is not null-terminated converts
// correctly.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toStdString(); }

// Message texts break lines with "\n\r"; a message box wants "\n".
QString BoxText(const std::string& text) {
  QString t = Q(text);
  t.replace("\n\r", "\n");
  return t;
}

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression; the names equal the field names.
template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// The paddock whose soil profile is exported: a spin box that steps only through the paddocks
// in use (they need not be numbered without gaps), and does not take the number of a paddock
// that is not in use.
class TPaddockSpinBox final : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

  // Keeps a copy of the in-use table and narrows the range to the first..last used paddock. For
  // example, with 2, 5 and 7 in use the range is 2..7. With none in use, first and last stay 0 and
  // the range collapses to 1..1.
  void SetPaddocks(const std::array<bool, kMaxPaddocks + 1>& inUse) {
    FInUse = inUse;
    int first = 0, last = 0;
    for (int p = 1; p <= kMaxPaddocks; ++p)
      if (FInUse[p]) {
        if (first == 0) first = p;
        last = p;
      }
    setRange(std::max(first, 1), std::max(last, 1));
  }

  // Each step moves to the next used paddock in the step's direction, skipping unused numbers;
  // when none is left in range it stops at the last one reached. With 2, 5 and 7 in use: from 2,
  // one step up skips 3 and 4 and lands on 5; three steps up reach 5, then 7, then find nothing
  // and stay at 7.
  void stepBy(int steps) override {
    int p = value();
    const int direction = steps > 0 ? 1 : -1;
    for (int k = 0; k < std::abs(steps); ++k) {
      int next = p + direction;
      while (next >= minimum() && next <= maximum() && !InUse(next)) next += direction;
      if (next < minimum() || next > maximum()) break;
      p = next;
    }
    setValue(p);
  }

 protected:
  // The base check covers digits and range. A number in range that is not in use is Intermediate,
  // so editing can go on but the value is not committed and Qt falls back to fixup.
  QValidator::State validate(QString& text, int& pos) const override {
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Acceptable) return state;
    return InUse(text.toInt()) ? QValidator::Acceptable : QValidator::Intermediate;
  }

  // Replaces the typed number with the used paddock nearest to it, starting from the current
  // value. Only a strictly closer paddock replaces it, so ties keep the earlier one. With 2, 5 and
  // 7 in use, value 2 and typed 6: 5 is at distance 1, and 7 (also 1) does not replace it, giving
  // 5.
  void fixup(QString& text) const override {
    const int wanted = text.toInt();
    int best = value();
    for (int p = minimum(); p <= maximum(); ++p)
      if (InUse(p) && std::abs(p - wanted) < std::abs(best - wanted)) best = p;
    text = QString::number(best);
  }

  // An arrow is enabled only when some used paddock lies beyond the current value in its
  // direction, so the arrows grey out instead of stepping to nothing.
  StepEnabled stepEnabled() const override {
    StepEnabled e = StepNone;
    for (int p = value() + 1; p <= maximum(); ++p)
      if (InUse(p)) e |= StepUpEnabled;
    for (int p = value() - 1; p >= minimum(); --p)
      if (InUse(p)) e |= StepDownEnabled;
    return e;
  }

 private:
  // The bounds test keeps any int, including 0 from toInt on unparsable text, out of the array.
  // Index 0 of FInUse is never in use.
  bool InUse(int p) const { return p >= 1 && p <= kMaxPaddocks && FInUse[p]; }
  std::array<bool, kMaxPaddocks + 1> FInUse{};
};

// An entry without ItemIsEnabled still carries a check state that code can set and read, but the
// user cannot toggle it. Prepare uses this for unused paddocks and stock groups.
QListWidgetItem* CheckItem(QListWidget* list, const QString& text, bool checked, bool enabled = true) {
  auto* item = new QListWidgetItem(text, list);
  Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
  if (enabled) flags |= Qt::ItemIsEnabled;
  item->setFlags(flags);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  return item;
}

// row must be below the list's count.
bool Checked(const QListWidget* list, int row) { return list->item(row)->checkState() == Qt::Checked; }

// "Select all" ticks the entries (only the enabled ones when onlyEnabled), "De-select all"
// unticks every entry.
void TickAll(QListWidget* list, bool tick, bool onlyEnabled) {
  for (int row = 0; row < list->count(); ++row) {
    QListWidgetItem* item = list->item(row);
    if (tick && onlyEnabled && !(item->flags() & Qt::ItemIsEnabled)) continue;
    item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
  }
}

QLabel* Text(const char* text, QWidget* parent) { return new QLabel(text, parent); }

}  // namespace

// FSelections starts bound to an empty key; Prepare rebinds it to the options' key each time the
// dialog opens. The hook lambdas capture this and can be replaced after construction.
TFrmxlExport::TFrmxlExport(TVeldraExcelExport& exporter, QWidget* parent)
    : QDialog(parent), xlExport(exporter), FSelections(std::string()) {
  setWindowTitle("Excel export");
  BuildControls();

  Hooks.AskPath = [this](const std::string& suggested) {
    // Save mode with a default suffix, so a name typed without an extension gets ".xlsx".
    // Cancelling, or accepting with no file, yields an empty string, which Btn_ExportClick takes
    // as a cancel.
    QFileDialog dialog(this, "Export simulation results", Q(suggested), "Excel workbook (*.xlsx)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("xlsx");
    dialog.selectFile(Q(suggested));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? S(dialog.selectedFiles().first())
               : std::string();
  };
  // Any answer but Yes, including closing the box, counts as No.
  Hooks.Confirm = [this](const std::string& question) {
    return QMessageBox::question(this, windowTitle(), BoxText(question), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  Hooks.Inform = [this](TMessageKind kind, const std::string& text) {
    if (kind == TMessageKind::Error)
      QMessageBox::critical(this, windowTitle(), BoxText(text));
    else
      QMessageBox::information(this, windowTitle(), BoxText(text));
  };
  // A fresh name dialog for each call, parented to this one and destroyed on return. The caption
  // replaces its own title.
  Hooks.AskName = [this](const std::string& caption, std::string& name) {
    TFrmLayoutSave dialog(this);
    dialog.setWindowTitle(Q(caption));
    return dialog.execute(name);
  };
  // Without a program for workbooks nothing opens; the file is written all the same.
  Hooks.OpenWorkbook = [](const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path))); };
}

void TFrmxlExport::BuildControls() {
  // ---- the groups of items and the item list
  RB_GHG = Named(new QRadioButton("Whole farm GHG emissions", this), "RB_GHG");
  RB_Animal = Named(new QRadioButton("Stock data", this), "RB_Animal");
  RB_Pdk = Named(new QRadioButton("Paddock data", this), "RB_Pdk");
  RB_Pdk_L = Named(new QRadioButton("Soil profile data", this), "RB_Pdk_L");
  RB_GHG->setChecked(true);
  auto* groups = new QButtonGroup(this);
  int tag = 0;
  // Ids 0..3 follow the button order and equal the group numbers of exInclude_Display (0 GHG, 1
  // stock, 2 paddock, 3 soil profile). RB_GHGClick receives them as tag.
  for (QRadioButton* rb : {RB_GHG, RB_Animal, RB_Pdk, RB_Pdk_L}) groups->addButton(rb, tag++);
  // idClicked fires on clicks, not on setChecked, so Prepare can reset the radios without running
  // the handler.
  connect(groups, &QButtonGroup::idClicked, this, &TFrmxlExport::RB_GHGClick);

  CLB_exInfo = Named(new QListWidget(this), "CLB_exInfo");
  CLB_exInfo->setMinimumSize(430, 300);

  Pan_SoilData = Named(new QFrame(this), "Pan_SoilData");
  Pan_SoilData->setFrameShape(QFrame::NoFrame);
  ChB_exSWC = Named(new QCheckBox("Soil water content", Pan_SoilData), "ChB_exSWC");
  ChB_exN = Named(new QCheckBox("Inorganic nitrogen", Pan_SoilData), "ChB_exN");
  ChB_SoilData_pdk = Named(new QCheckBox("Export paddock no:", Pan_SoilData), "ChB_SoilData_pdk");
  // The field is declared as QSpinBox but holds a TPaddockSpinBox; Prepare's static_cast depends
  // on this.
  ISE_L_pdkNo = Named(new TPaddockSpinBox(Pan_SoilData), "ISE_L_pdkNo");
  // These starting ticks are overwritten by ShowSelection from FSoil and the exporter.
  for (QCheckBox* c : {ChB_exSWC, ChB_exN, ChB_SoilData_pdk}) c->setChecked(true);
  Lbl_SoilWholeFarm1 = Named(Text("• Data for the whole farm as well as the specified ", Pan_SoilData),
                             "Lbl_SoilWholeFarm1");
  Lbl_SoilWholeFarm2 = Named(Text("paddock (if checked) will be included in the export", Pan_SoilData),
                             "Lbl_SoilWholeFarm2");
  auto* soil = new QVBoxLayout(Pan_SoilData);
  soil->setContentsMargins(8, 8, 8, 8);
  soil->addWidget(Text("• Detailed soil profile data for soil water content", Pan_SoilData));
  soil->addWidget(Text("and inorganic nitrogen can be exported", Pan_SoilData));
  soil->addSpacing(8);
  soil->addWidget(ChB_exSWC);
  soil->addWidget(ChB_exN);
  soil->addSpacing(8);
  soil->addWidget(Lbl_SoilWholeFarm1);
  soil->addWidget(Lbl_SoilWholeFarm2);
  auto* pdkRow = new QHBoxLayout;
  pdkRow->addWidget(ChB_SoilData_pdk);
  pdkRow->addWidget(ISE_L_pdkNo);
  pdkRow->addStretch();
  soil->addLayout(pdkRow);
  soil->addSpacing(8);
  soil->addWidget(Text("Note that soil carbon data are exported with the paddock data", Pan_SoilData));
  soil->addStretch();

  Btn_SelectAll_data = Named(new QPushButton("Select all", this), "Btn_SelectAll_data");
  Btn_DeSelectAll_data = Named(new QPushButton("De-select all", this), "Btn_DeSelectAll_data");
  // Tag 0 ticks and tag 1 unticks, the same convention the paddock and stock buttons use.
  connect(Btn_SelectAll_data, &QPushButton::clicked, this, [this] { Btn_SelectAll_dataClick(0); });
  connect(Btn_DeSelectAll_data, &QPushButton::clicked, this, [this] { Btn_SelectAll_dataClick(1); });

  auto* dataBox = new QGroupBox("Data to be exported", this);
  auto* radios = new QGridLayout;
  radios->addWidget(RB_GHG, 0, 0);
  radios->addWidget(RB_Animal, 0, 1);
  radios->addWidget(RB_Pdk, 1, 0);
  radios->addWidget(RB_Pdk_L, 1, 1);
  auto* dataButtons = new QHBoxLayout;
  dataButtons->addWidget(Btn_SelectAll_data);
  dataButtons->addWidget(Btn_DeSelectAll_data);
  dataButtons->addStretch();
  auto* dataLayout = new QVBoxLayout(dataBox);
  dataLayout->addLayout(radios);
  // The soil-profile panel takes the item list's place.
  FListOrSoil = new QStackedWidget(dataBox);
  // The list is page 0 and the soil panel page 1; the code switches pages by widget, not by index.
  FListOrSoil->addWidget(CLB_exInfo);
  FListOrSoil->addWidget(Pan_SoilData);
  dataLayout->addWidget(FListOrSoil, 1);
  dataLayout->addLayout(dataButtons);

  // ---- paddocks and stock groups
  const auto panel = [this](const char* name, const char* caption, QListWidget*& list, const char* listName,
                            QPushButton*& all, const char* allName, QPushButton*& none, const char* noneName) {
    // Builds one framed list with its two buttons and hands the widgets back through the reference
    // parameters, so the caller's fields are set.
    auto* frame = Named(new QFrame(this), name);
    frame->setFrameShape(QFrame::StyledPanel);
    list = Named(new QListWidget(frame), listName);
    frame->setFixedWidth(230);
    all = Named(new QPushButton("Select all", frame), allName);
    none = Named(new QPushButton("De-select all", frame), noneName);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    auto* layout = new QVBoxLayout(frame);
    auto* label = new QLabel(caption, frame);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    return frame;
  };
  Pan_pdk = panel("Pan_pdk", "Select the paddocks to be exported", CLB_Pdks_export, "CLB_Pdks_export",
                  Btn_SelectAll_pdks, "Btn_SelectAll_pdks", Btn_DeSelectAll_pdks, "Btn_DeSelectAll_pdks");
  Pan_an = panel("Pan_an", "Select the animals to be exported", CLB_ans_export, "CLB_ans_export",
                 Btn_SelectAll_ans, "Btn_SelectAll_ans", Btn_DeSelectAll_ans, "Btn_DeSelectAll_ans");
  // These lists tick only enabled entries, so unused paddocks and stock groups stay unticked on
  // Select all.
  connect(Btn_SelectAll_pdks, &QPushButton::clicked, this, [this] { Btn_SelectAll_pdksClick(0); });
  connect(Btn_DeSelectAll_pdks, &QPushButton::clicked, this, [this] { Btn_SelectAll_pdksClick(1); });
  connect(Btn_SelectAll_ans, &QPushButton::clicked, this, [this] { Btn_SelectAll_ansClick(0); });
  connect(Btn_DeSelectAll_ans, &QPushButton::clicked, this, [this] { Btn_SelectAll_ansClick(1); });

  // ---- stored selections, status and commands
  CB_exLayout = Named(new QComboBox(this), "CB_exLayout");
  CB_exLayout->setMinimumWidth(200);
  // activated fires only on the user's choice, not on the setCurrentIndex in ShowLayoutList, so
  // refilling the box does not reload a selection.
  connect(CB_exLayout, &QComboBox::activated, this, &TFrmxlExport::CB_exLayoutChange);
  Btn_Layout_save = Named(new QPushButton("Save...", this), "Btn_Layout_save");
  Btn_Layout_delete = Named(new QPushButton("Delete...", this), "Btn_Layout_delete");
  connect(Btn_Layout_save, &QPushButton::clicked, this, &TFrmxlExport::Btn_Layout_saveClick);
  connect(Btn_Layout_delete, &QPushButton::clicked, this, &TFrmxlExport::Btn_Layout_deleteClick);
  Btn_Export = Named(new QPushButton("Export", this), "Btn_Export");
  Btn_Close = Named(new QPushButton("Close", this), "Btn_Close");
  // Close is the default button, so Enter closes the dialog rather than starting an export.
  Btn_Close->setDefault(true);
  connect(Btn_Export, &QPushButton::clicked, this, &TFrmxlExport::Btn_ExportClick);
  connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);
  Lbl_Exporting = Named(new QLabel(kExportingText, this), "Lbl_Exporting");
  Lbl_progress = Named(new QLabel(this), "Lbl_progress");
  Lbl_Exporting->hide();
  Lbl_progress->hide();

  auto* top = new QVBoxLayout(this);
  top->addWidget(Text("• Simulation data and summary information can be exported to Excel", this));
  top->addWidget(Text("• You can select data to be exported and save the export selection for future use", this));
  auto* body = new QHBoxLayout;
  body->addWidget(dataBox, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(Pan_pdk, 1);
  right->addWidget(Pan_an, 1);
  body->addLayout(right);
  top->addLayout(body, 1);
  top->addWidget(
      Text("• Note that, if you export all variables for the maximum number of paddocks, this file will be very large!",
           this));
  auto* selections = new QHBoxLayout;
  selections->addWidget(Text("Export selection:", this));
  selections->addWidget(CB_exLayout);
  selections->addWidget(Btn_Layout_save);
  selections->addWidget(Btn_Layout_delete);
  selections->addStretch();
  top->addLayout(selections);
  auto* status = new QHBoxLayout;
  auto* labels = new QVBoxLayout;
  labels->addWidget(Lbl_Exporting);
  labels->addWidget(Lbl_progress);
  status->addLayout(labels, 1);
  status->addWidget(Btn_Export);
  status->addWidget(Btn_Close);
  top->addLayout(status);
  // A size of its own, so switching groups never resizes the window.
  resize(760, 640);
}

// ---- opening ----------------------------------------------------------------------------------

bool TFrmxlExport::execute() {
  // The result of exec is not passed on; callers always get false.
  if (Prepare()) exec();
  return false;
}

bool TFrmxlExport::Prepare() {
  TEvsim* sim = xlExport.exEvsim;
  // All three are needed: the simulation for the paddocks and stock, the store for the results and
  // the options for the selections' key.
  if (sim == nullptr || xlExport.exStorage == nullptr || xlExport.FrmOptions == nullptr) {
    Tell(TMessageKind::Information, msg::kExportRunFirst);
    return false;
  }
  // The stored selections are rebound on every opening, so they follow the current options' key.
  FSelections = TExportSelections(xlExport.FrmOptions->RegKey());
  const bool single = sim->Single_pdk_sim();

  // Paddocks: a single-paddock simulation exports its paddock; otherwise the first in use is
  // ticked and the others offered.
  xlExport.exPdk.fill(false);
  std::array<bool, kMaxPaddocks + 1> inUse{};
  CLB_Pdks_export->clear();
  // For a single-paddock simulation the paddock list stays empty and hidden, and only that paddock
  // is in use, so the spin box range is fixed to it.
  if (single) {
    inUse[sim->Single_pdk()] = true;
    xlExport.exPdk[sim->Single_pdk()] = true;
  } else {
    // Only the first used paddock is ticked. With 3 and 5 in use: rows 1 and 2 are added disabled
    // and unticked while first stays true; row 3 is ticked and exPdk[3] set, and first turns
    // false; row 5 is added enabled but unticked. Row p-1 is always paddock p, which RunExport
    // relies on.
    bool first = true;
    for (int p = 1; p <= kMaxPaddocks; ++p) {
      inUse[p] = sim->ImplementPaddock(p);
      CheckItem(CLB_Pdks_export, QString("Paddock %1").arg(p), inUse[p] && first, inUse[p]);
      if (inUse[p] && first) xlExport.exPdk[p] = true;
      first = first && !inUse[p];
    }
  }
  Pan_pdk->setHidden(single);
  Lbl_SoilWholeFarm1->setHidden(single);
  Lbl_SoilWholeFarm2->setHidden(single);
  ChB_SoilData_pdk->setHidden(single);
  ISE_L_pdkNo->setHidden(single);
  // Valid because BuildControls created this spin box as a TPaddockSpinBox.
  static_cast<TPaddockSpinBox*>(ISE_L_pdkNo)->SetPaddocks(inUse);

  // Stock groups in use.
  xlExport.exAn.fill(false);
  anCount = 0;
  SingleAnNo = 0;
  CLB_ans_export->clear();
  // With ManOption 0 no stock is read: the list stays empty and anCount stays 0.
  if (sim->ManOption() != 0) {
    const int cat = sim->AnimalCategory();
    for (int a = 1; a <= kMaxAnimals; ++a) {
      // A group counts as used only when both the category test and the simulation's test for that
      // group pass.
      const bool used = IsCategoryNo(cat) && sim->ImplementAnimalSysNo(cat, a);
      xlExport.exAn[a] = used;
      if (used) {
        ++anCount;
        SingleAnNo = a;
      }
      // One row per group 1..kMaxAnimals, whether used or not, so row a-1 is group a.
      CheckItem(CLB_ans_export, QString("Animal %1").arg(a), used, used);
    }
  }
  // SingleAnNo keeps the last used group, and is kept only when that group is the only one.
  SingleAn = anCount == 1;
  if (!SingleAn) SingleAnNo = 0;
  // The stock list is shown only for two or more groups; with one group it is exported without a
  // choice, and with none the stock radio is disabled.
  Pan_an->setVisible(anCount > 1);
  RB_Animal->setEnabled(anCount > 0);

  // Must follow the filling of exAn, because InitExport builds the stock catalogue only when some
  // group is ticked there.
  xlExport.InitExport();
  FSelections.ReadLayoutList();
  // Loading overwrites the catalogues' exInclude flags and FSoil with the current stored
  // selection.
  FSelections.LoadLayout(FSelections.ex_current, xlExport, FSoil);
  ShowLayoutList();
  exInclude_Display = 0;
  RB_GHG->setChecked(true);
  FListOrSoil->setCurrentWidget(CLB_exInfo);
  // The list is refilled from the GHG catalogue just rebuilt; the earlier list rows belonged to
  // the old catalogue.
  ShowSelection(0);
  Lbl_Exporting->hide();
  Lbl_progress->hide();
  return true;
}

// setCurrentIndex does not emit activated, so this only mirrors FSelections.
void TFrmxlExport::ShowLayoutList() {
  CB_exLayout->clear();
  for (const std::string& name : FSelections.ex_names()) CB_exLayout->addItem(Q(name));
  CB_exLayout->setCurrentIndex(FSelections.ex_current);
}

// ---- the item list ----------------------------------------------------------------------------

namespace {
// Group 3 (soil profile) and any other number give nullptr, because soil-profile items are shown
// on the panel, not in the list.
TexInfoArray* Group(TVeldraExcelExport& ex, int group) {
  switch (group) {
    case 0: return &ex.exInfo_GHG;
    case 1: return &ex.exInfo_an;
    case 2: return &ex.exInfo_pdk;
    default: return nullptr;
  }
}
}  // namespace

// Rows follow the catalogue order, so row i is item i; ReadItemList depends on this.
void TFrmxlExport::FillItemList(int group) {
  CLB_exInfo->clear();
  if (const TexInfoArray* items = Group(xlExport, group))
    for (const auto& item : *items) CheckItem(CLB_exInfo, Q(item->Title()), item->exInclude);
}

void TFrmxlExport::ReadItemList(int group) {
  TexInfoArray* items = Group(xlExport, group);
  // When the row count differs from the catalogue's size, the list belongs to something else and
  // no ticks are copied.
  if (items == nullptr || static_cast<int>(items->size()) != CLB_exInfo->count()) return;
  for (int row = 0; row < CLB_exInfo->count(); ++row)
    (*items)[static_cast<size_t>(row)]->exInclude = Checked(CLB_exInfo, row);
}

// The soil controls are refreshed for every group, so they hold the current selection when the
// soil page is shown later.
void TFrmxlExport::ShowSelection(int group) {
  if (group <= 2) FillItemList(group);
  ChB_exSWC->setChecked(FSoil.Water);
  ChB_exN->setChecked(FSoil.Nitrogen);
  ISE_L_pdkNo->setValue(xlExport.ex_L_pdkNo);
  ChB_SoilData_pdk->setChecked(xlExport.ex_L_Data_include);
}

// The soil controls are read whatever page is shown; they always hold the last shown or edited
// values.
void TFrmxlExport::StoreSelection(int group) {
  if (group <= 2) ReadItemList(group);
  FSoil.Water = ChB_exSWC->isChecked();
  FSoil.Nitrogen = ChB_exN->isChecked();
  ApplySoilChoice(xlExport, FSoil);
  // For a single-paddock simulation the spin box is hidden, so the simulation's own paddock is
  // used.
  xlExport.ex_L_pdkNo = xlExport.exEvsim->Single_pdk_sim() ? xlExport.exEvsim->Single_pdk() : ISE_L_pdkNo->value();
  xlExport.ex_L_Data_include = ChB_SoilData_pdk->isChecked();
}

// The group being left is stored before exInclude_Display changes; otherwise its ticks would be
// read into the wrong catalogue or lost.
void TFrmxlExport::RB_GHGClick(int tag) {
  StoreSelection(exInclude_Display);
  FListOrSoil->setCurrentWidget(tag == 3 ? static_cast<QWidget*>(Pan_SoilData) : CLB_exInfo);
  exInclude_Display = tag;
  ShowSelection(tag);
}

// Acts only on the shown group: the three soil tickboxes on the soil page, otherwise every entry
// of the item list (all of its entries are enabled).
void TFrmxlExport::Btn_SelectAll_dataClick(int tag) {
  const bool tick = tag == 0;
  if (exInclude_Display == 3) {
    for (QCheckBox* c : {ChB_exSWC, ChB_exN, ChB_SoilData_pdk}) c->setChecked(tick);
  } else {
    TickAll(CLB_exInfo, tick, false);
  }
}

void TFrmxlExport::Btn_SelectAll_pdksClick(int tag) { TickAll(CLB_Pdks_export, tag == 0, true); }
void TFrmxlExport::Btn_SelectAll_ansClick(int tag) { TickAll(CLB_ans_export, tag == 0, true); }

// ---- stored selections ------------------------------------------------------------------------

void TFrmxlExport::CB_exLayoutChange(int index) {
  // Accepts indexes 0..ex_count; -1, which a combo box reports when empty, returns.
  if (index < 0 || index > FSelections.ex_count()) return;
  FSelections.ex_current = index;
  // The shown group's unsaved ticks are replaced, not stored first.
  FSelections.LoadLayout(index, xlExport, FSoil);
  ShowSelection(exInclude_Display);
  // Persists which selection is current.
  FSelections.SaveLayoutList();
}

void TFrmxlExport::Btn_Layout_saveClick() {
  // Stored first so the saved selection includes the ticks on screen.
  StoreSelection(exInclude_Display);
  // Index 0 is the built-in all-variables selection, which cannot be overwritten, so the name box
  // starts empty for it; otherwise it starts with the current selection's name.
  std::string name = FSelections.ex_current == 0 ? std::string() : FSelections.ex_names()[static_cast<size_t>(FSelections.ex_current)];
  if (!Hooks.AskName("Save export profile", name)) return;
  const QString trimmed = Q(name).trimmed();
  if (trimmed.isEmpty()) {
    Tell(TMessageKind::Information, msg::kExportProfileNoName);
    return;
  }
  // The reserved name is refused whatever its case.
  if (trimmed.compare(Q(msg::kAllVariables), Qt::CaseInsensitive) == 0) {
    Tell(TMessageKind::Information, std::string(msg::kAllVariables) + std::string(msg::kCantBeOverwritten));
    return;
  }
  name = S(trimmed);
  bool saved = true;
  // A positive index is an existing stored selection. Overwriting it asks first and makes it the
  // current one; any other result adds a new selection.
  if (const int n = FSelections.Find(name); n > 0) {
    if (!Hooks.Confirm(std::string(msg::kOverwriteExportProfile))) return;
    saved = FSelections.SaveLayout(n, xlExport, FSoil);
    if (saved) {
      FSelections.ex_current = n;
      saved = FSelections.SaveLayoutList();
    }
  } else {
    // Add returns the new selection's index, positive on success.
    saved = FSelections.Add(name, xlExport, FSoil) > 0;
  }
  if (!saved) Tell(TMessageKind::Error, msg::kExportSelectionNotSaved);
  // Refreshed even after a failure, so the box shows what FSelections now holds.
  ShowLayoutList();
}

void TFrmxlExport::Btn_Layout_deleteClick() {
  const int n = FSelections.ex_current;
  // Selection 0 is the built-in one and cannot be deleted.
  if (n == 0) {
    Tell(TMessageKind::Information, msg::kCantDeleteAllVariables);
    return;
  }
  const std::string& name = FSelections.ex_names()[static_cast<size_t>(n)];
  // The name is used only in the question, before Delete changes the list.
  if (!Hooks.Confirm(std::string(msg::kDeleteExportSelection) + name)) return;
  if (!FSelections.Delete(n)) Tell(TMessageKind::Error, msg::kExportSelectionNotSaved);
  // After a deletion the built-in selection is loaded and shown.
  FSelections.LoadLayout(0, xlExport, FSoil);
  ShowSelection(exInclude_Display);
  ShowLayoutList();
}

// ---- the export -------------------------------------------------------------------------------

std::string TFrmxlExport::DefaultWorkbookPath() const {
  // For a simulation at "C:/runs/farm.sim" the result is "C:/runs/farm.xlsx". A file name with no
  // base falls back to the options' untitled name, and a relative path, or one whose folder is
  // gone, falls back to the documents folder.
  const QFileInfo simFile(Q(xlExport.FileName));
  QString base = simFile.completeBaseName();
  if (base.isEmpty()) base = Q(xlExport.FrmOptions->UntitledFileName);
  // Beside a simulation that has a folder of its own; an untitled one's in the documents folder.
  QString folder = simFile.isAbsolute() && simFile.dir().exists() ? simFile.absolutePath() : QString();
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return S(QDir(folder).filePath(base + ".xlsx"));
}

void TFrmxlExport::Btn_ExportClick() {
  const std::string path = Hooks.AskPath(DefaultWorkbookPath());
  // An empty path means the user cancelled the file dialog.
  if (path.empty()) return;
  const int result = RunExport(path);
  // RunExport set the wait cursor; it is restored here after every run, successful or not, so each
  // set has its restore.
  QApplication::restoreOverrideCursor();
  // 0 means the workbook was written; any other code becomes a message through ExportFailureText.
  if (result == 0)
    Hooks.OpenWorkbook(path);
  else
    Tell(TMessageKind::Error, ExportFailureText(result, xlExport));
  Lbl_Exporting->setText(Q(msg::kExportCompleted));
  Lbl_progress->hide();
}

int TFrmxlExport::RunExport(const std::string& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Lbl_Exporting->setText(kExportingText);
  Lbl_Exporting->show();
  // The shown group's ticks go to the catalogue before the list ticks, and both are in place
  // before the run reads them.
  StoreSelection(exInclude_Display);

  // The ticks of the lists; the export run itself keeps to a single-paddock simulation's paddock
  // and to a herd's only group (their lists are then not shown).
  const TEvsim& sim = *xlExport.exEvsim;
  if (!sim.Single_pdk_sim())
    for (int p = 1; p <= kMaxPaddocks; ++p) xlExport.exPdk[p] = Checked(CLB_Pdks_export, p - 1);
  // With one group the list is hidden and Prepare's exAn stands.
  if (sim.ManOption() != 0 && anCount > 1)
    for (int a = 1; a <= kMaxAnimals; ++a) xlExport.exAn[a] = Checked(CLB_ans_export, a - 1);

  Lbl_progress->show();
  // The callback processes pending events after each update, so the progress label repaints during
  // a long export.
  return veldra::RunExport(xlExport, path, FSoil, [this](const std::string& text) {
    Lbl_progress->setText(Q(text));
    QCoreApplication::processEvents();
  });
}

// Every message goes through Hooks.Inform, so replacing that hook captures all of them.
void TFrmxlExport::Tell(TMessageKind kind, std::string_view text) const { Hooks.Inform(kind, std::string(text)); }

}  // namespace veldra
