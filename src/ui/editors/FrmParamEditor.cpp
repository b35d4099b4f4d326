/*
 * Runs a modal editor for parameter sets: a topic tree on the left selects pages in a stack, whose
 * first page lists built-in "System" sets above the user's library files, followed by one page per
 * group of parameter fields and a comparison grid. ShowSet loads a set into the editor's working
 * object through the derived class's hooks, and ShowWorking copies it into the controls under the
 * FFilling guard and redraws the graphs. An edit signal runs MarkEdited, which writes the changed
 * controls back and shows everything again. Save, Import and Delete change the library files,
 * rebuild the list and reselect a set by name or position, with FShownSystem, FShownIndex and
 * FDirty always describing what the window holds.
 */
#include "ui/editors/FrmParamEditor.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "files/EvSimFileHandling.hpp"
#include "graphs/EvGraph2.hpp"
#include "messages/Messages.hpp"
#include "ui/MessageBoxes.hpp"
#include "ui/dialogs/FrmImportModule.hpp"
#include "ui/dialogs/FrmParamsSave.hpp"
#include "ui/widgets/SpinEdits.hpp"

namespace veldra::ui {

namespace fs = std::filesystem;

namespace {

// Uses the view's explicit size, so the text need not be null-terminated.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
QString Q(const std::string& text) { return QString::fromStdString(text); }

// "Text|*.ext|All files|*.*" as a file dialog filter.
QString DialogFilter(const QString& pairs) {
  // Pairs are label then pattern: "Text|*.txt|All files|*.*" gives "Text (*.txt);;All files
  // (*.*)". An unpaired trailing part is dropped because the loop needs i + 1 in range.
  const QStringList parts = pairs.split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + parts[i + 1] + ")";
  return filters.join(";;");
}

// Compared as QStrings so that case folding covers non-ASCII letters too.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return QString::compare(Q(a), Q(b), Qt::CaseInsensitive) == 0;
}

// Strips one leading star only: "*Loam" gives "Loam", "**Loam" gives "*Loam".
std::string WithoutStar(const std::string& name) {
  return !name.empty() && name[0] == '*' ? name.substr(1) : name;
}

// The file name of a library entry without folder and extension.
std::string SetNameOfFile(const std::string& file) { return fs::path(file).stem().string(); }

// OnSetClicked uses the missing role to tell section headers from sets, so a click on a header
// does nothing.
constexpr int kSectionRole = Qt::UserRole;    // 1 system, 0 user; absent on section headers
constexpr int kIndexRole = Qt::UserRole + 1;  // position within the section

}  // namespace

// Builds only the frame and the list page; the derived editor adds its pages and then calls Open.
TFrmParamEditor::TFrmParamEditor(TVDFrmOptions& options, TLibraryKind kind, QWidget* parent)
    : QDialog(parent), FOptions(options), FKind(kind) {
  BuildFrame();
}

void TFrmParamEditor::BuildFrame() {
  auto* outer = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  outer->addLayout(body, 1);

  // Top-level topic items and stacked pages are added together by AddPage, so an item's row in the
  // tree is its page index.
  FTopics = new QTreeWidget(this);
  FTopics->setObjectName("tvTopics");
  FTopics->setHeaderHidden(true);
  FTopics->setRootIsDecorated(false);
  FTopics->setFixedWidth(230);
  body->addWidget(FTopics);
  FPages = new QStackedWidget(this);
  FPages->setObjectName("pcPages");
  body->addWidget(FPages, 1);
  // The item is null while the tree is being cleared or has no current item.
  connect(FTopics, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item) FPages->setCurrentIndex(FTopics->indexOfTopLevelItem(item));
  });

  // The selection page: the two-section list and the name of the shown set.
  auto* selection = new QWidget;
  auto* selectionLayout = new QVBoxLayout(selection);
  FSetTitle = new QLabel(selection);
  FSetTitle->setObjectName("lblSetName");
  QFont bold = FSetTitle->font();
  bold.setBold(true);
  FSetTitle->setFont(bold);
  selectionLayout->addWidget(FSetTitle);
  FSets = new QTreeWidget(selection);
  FSets->setObjectName("lbSets");
  FSets->setHeaderHidden(true);
  FSets->setRootIsDecorated(false);
  selectionLayout->addWidget(FSets, 1);
  connect(FSets, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnSetClicked(item); });
  // Always page 0, which OnClose selects before saving.
  AddPage("Parameter sets", selection);

  auto* buttons = new QHBoxLayout;
  const struct {
    const char* name;
    const char* caption;
    void (TFrmParamEditor::*slot)();
  } buttonDefs[] = {
      {"btnSave", "Save", &TFrmParamEditor::OnSave},
      {"btnSaveAs", "Save as...", &TFrmParamEditor::OnSaveAs},
      {"btnDelete", "Delete", &TFrmParamEditor::OnDelete},
      {"btnImport", "Import", &TFrmParamEditor::OnImport},
      {"btnExport", "Export", &TFrmParamEditor::OnExport},
      {"btnClose", "Close", &TFrmParamEditor::OnClose},
  };
  for (const auto& b : buttonDefs) {
    // Puts a stretch before Close so that button sits apart at the right edge.
    if (b.slot == &TFrmParamEditor::OnClose) buttons->addStretch(1);
    auto* button = new QPushButton(b.caption, this);
    button->setObjectName(b.name);
    // Keeps these buttons from becoming the default button, so Enter pressed in an entry does not
    // save or close.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, b.slot);
    buttons->addWidget(button);
  }
  outer->addLayout(buttons);
  resize(1120, 700);
}

void TFrmParamEditor::AddPage(const QString& title, QWidget* page) {
  auto* item = new QTreeWidgetItem(FTopics, QStringList{title});
  // Stores the page's stack index on the item.
  item->setData(0, Qt::UserRole, FPages->count());
  FPages->addWidget(page);
  // The first page added becomes current, so the list page shows on opening.
  if (FTopics->topLevelItemCount() == 1) FTopics->setCurrentItem(item);
}

// Each edit signal is ignored while FFilling is set, so filling the controls in ShowWorking never
// counts as a user edit.
QWidget* TFrmParamEditor::NewControl(const TParamField& f, QWidget* page) {
  QWidget* control = nullptr;
  if (f.IsSwitch()) {
    auto* box = new QCheckBox(page);
    connect(box, &QCheckBox::clicked, this, [this] {
      if (!FFilling) MarkEdited();
    });
    control = box;
  } else if (f.IsInteger()) {
    auto* edit = new TISpinEdit(page);
    edit->SetMinValue(static_cast<int>(f.min));
    edit->SetMaxValue(static_cast<int>(f.max));
    // A fractional increment would truncate to 0, so it is raised to 1: an inc of 0.5 gives steps
    // of 1.
    edit->SetIncrement(std::max(1, static_cast<int>(f.inc)));
    connect(edit, &TISpinEdit::ValueEdited, this, [this] {
      if (!FFilling) MarkEdited();
    });
    control = edit;
  } else {
    auto* edit = new TSSpinEdit(page);
    edit->SetMinValue(f.min);
    edit->SetMaxValue(f.max);
    edit->SetIncrement(f.inc);
    connect(edit, &TSSpinEdit::ValueEdited, this, [this] {
      if (!FFilling) MarkEdited();
    });
    control = edit;
  }
  // The field key names the control, so it can be found with findChild.
  control->setObjectName(f.key);
  control->setToolTip(f.key);
  if (!f.IsSwitch()) control->setMinimumWidth(88);
  return control;
}

// FControls and FShownValues are indexed in step with FFields; each field gets exactly one
// control.
void TFrmParamEditor::AddParamPages(std::vector<TParamField> fields) {
  FFields = std::move(fields);
  FControls.assign(FFields.size(), nullptr);
  FShownValues.assign(FFields.size(), 0.0);
  std::vector<QString> pageNames;
  for (const TParamField& f : FFields) {
    // Page order is the order of first appearance: fields on "Litter", "Pools", "Litter" give the
    // pages "Litter" and "Pools".
    if (std::find(pageNames.begin(), pageNames.end(), f.page) == pageNames.end()) pageNames.push_back(f.page);
  }
  for (const QString& pageName : pageNames) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(12);
    // columns is the widest row on the page and decides where the stretch column goes.
    int row = 0, columns = 1;
    QStringList headers;  // the column headings above the rows just laid out
    std::vector<size_t> onPage;
    for (size_t i = 0; i < FFields.size(); ++i)
      if (FFields[i].page == pageName) onPage.push_back(i);
    // Consecutive fields of one row label (a label "row|column") share a row of the grid.
    for (size_t k = 0; k < onPage.size();) {
      const TParamField& first = FFields[onPage[k]];
      // A group ends at a field with a different row label or one without a column label; for
      // example "Humus|0-10", "Humus|10-20" and "Humus|20-30" become one row of three controls.
      size_t end = k + 1;
      while (end < onPage.size() && FFields[onPage[end]].RowLabel() == first.RowLabel() &&
             !FFields[onPage[end]].ColumnLabel().isEmpty())
        ++end;
      QStringList rowHeaders;
      for (size_t j = k; j < end; ++j) rowHeaders << FFields[onPage[j]].ColumnLabel();
      // Headings are written only when the row has columns and they differ from the previous
      // row's, so rows that follow one another with the same columns share one heading row.
      if (!first.ColumnLabel().isEmpty() && rowHeaders != headers) {
        for (int c = 0; c < rowHeaders.size(); ++c) {
          auto* heading = new QLabel("<b>" + rowHeaders[c] + "</b>", page);
          grid->addWidget(heading, row, c + 1, Qt::AlignHCenter);
        }
        ++row;
      }
      // A row without columns clears the remembered headings, so the next row with columns repeats
      // its headings.
      headers = first.ColumnLabel().isEmpty() ? QStringList{} : rowHeaders;
      // The unit follows the row label, such as "Rate, 1/d".
      grid->addWidget(
          new QLabel(first.unit.isEmpty() ? first.RowLabel() : first.RowLabel() + ", " + first.unit, page),
          row, 0);
      for (size_t j = k; j < end; ++j) {
        QWidget* control = NewControl(FFields[onPage[j]], page);
        // Column 0 holds the label, so control j - k sits in column j - k + 1.
        grid->addWidget(control, row, static_cast<int>(j - k) + 1);
        FControls[onPage[j]] = control;
      }
      columns = std::max(columns, static_cast<int>(end - k));
      ++row;
      k = end;
    }
    // The empty stretching column after the widest row keeps the controls packed to the left.
    grid->setColumnStretch(columns + 1, 1);
    grid->setRowStretch(row, 1);
    scroll->setWidget(page);
    AddPage(pageName, scroll);
  }
}

void TFrmParamEditor::AddComparePage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  FCompare = new QTableWidget(page);
  FCompare->setObjectName("sgCompare");
  // One row per field as they are at this call, so this must come after AddParamPages.
  FCompare->setRowCount(static_cast<int>(FFields.size()));
  FCompare->setColumnCount(0);
  QStringList rows;
  for (const TParamField& f : FFields) rows << f.Caption();
  FCompare->setVerticalHeaderLabels(rows);
  FCompare->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FCompare->verticalHeader()->setDefaultSectionSize(FCompare->fontMetrics().height() + 6);
  layout->addWidget(FCompare, 1);
  auto* buttons = new QHBoxLayout;
  const struct {
    const char* name;
    const char* caption;
    void (TFrmParamEditor::*slot)();
  } defs[] = {
      {"btnCompareDisplay", "Display", &TFrmParamEditor::OnCompareDisplay},
      {"btnCompareMakePrimary", "Make primary", &TFrmParamEditor::OnCompareMakePrimary},
      {"btnCompareRemove", "Remove", &TFrmParamEditor::OnCompareRemove},
      {"btnCompareCopy", "Copy", &TFrmParamEditor::OnCompareCopy},
      {"btnCompareClear", "Clear", &TFrmParamEditor::OnCompareClear},
  };
  for (const auto& d : defs) {
    auto* button = new QPushButton(d.caption, page);
    button->setObjectName(d.name);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, d.slot);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  // Kept so AddCompareButton can insert before the trailing stretch.
  FCompareButtons = buttons;
  AddPage("Compare", page);
}

void TFrmParamEditor::Open() {
  FillSetList();
  // ShowSet falls back to system set 0 on its own if that index is out of range.
  ShowSet(true, 0);
}

bool TFrmParamEditor::execute() {
  exec();
  // Blocks until the dialog closes; the flag tells the caller the library changed.
  return FParamSetsChanged;
}

// ---- the list ----------------------------------------------------------------------------------

void TFrmParamEditor::FillSetList() {
  FSets->clear();
  // The system section is top-level item 0 and the user section item 1; ShowSet picks sections by
  // these positions.
  auto* system = new QTreeWidgetItem(FSets, QStringList{Q(msg::kSystemSets)});
  auto* user = new QTreeWidgetItem(FSets, QStringList{Q(msg::kUserSets)});
  for (QTreeWidgetItem* section : {system, user}) {
    QFont bold = section->font(0);
    bold.setBold(true);
    section->setFont(0, bold);
    // Section headers are enabled but not selectable.
    section->setFlags(Qt::ItemIsEnabled);
  }
  for (int i = 0; i < SystemSetCount(); ++i) {
    auto* item = new QTreeWidgetItem(system, QStringList{Q(SystemSetName(i))});
    item->setData(0, kSectionRole, 1);
    item->setData(0, kIndexRole, i);
  }
  const std::vector<std::string>& files = FOptions.UserFileNames(FKind);
  for (int i = 0; i < static_cast<int>(files.size()); ++i) {
    // User sets are listed by file stem, in the order of the options' file list, which kIndexRole
    // records.
    auto* item = new QTreeWidgetItem(user, QStringList{Q(SetNameOfFile(files[static_cast<size_t>(i)]))});
    item->setData(0, kSectionRole, 0);
    item->setData(0, kIndexRole, i);
  }
  FSets->expandAll();
}

void TFrmParamEditor::OnSetClicked(QTreeWidgetItem* item) {
  if (!item || !item->data(0, kSectionRole).isValid()) return;
  SelectSet(item->data(0, kSectionRole).toInt() == 1, item->data(0, kIndexRole).toInt());
}

void TFrmParamEditor::SelectSet(bool system, int index) {
  // Clicking the shown set while it is edited still goes on, so the user is asked and, on No, the
  // stored set is reloaded over the edits.
  if (system == FShownSystem && index == FShownIndex && !FDirty) return;
  if (!LeaveShownSet()) return;
  ShowSet(system, index);
}

bool TFrmParamEditor::LeaveShownSet() {
  if (!FDirty) return true;
  const TBoxAnswer answer = ShowMessage(this, msg::kSaveCurrentSet, TBoxKind::Question, TBoxButtons::YesNo);
  // With Yes the result is that of the save; a cancelled or failed save keeps the edited set
  // shown.
  if (answer == TBoxAnswer::Yes) return SaveSet(false);
  // With No the edits stay in the working object until the ShowSet that follows reloads it.
  FDirty = false;
  return true;
}

void TFrmParamEditor::ShowSet(bool system, int index) {
  const std::vector<std::string>& files = FOptions.UserFileNames(FKind);
  // A user index beyond the file list shows system set 0 instead.
  if (!system && (index < 0 || index >= static_cast<int>(files.size()))) system = true, index = 0;
  if (system) {
    LoadSystemSet(index);
  } else {
    const std::string& file = files[static_cast<size_t>(index)];
    TFileProps props;
    // On failure the shown position and the dirty flag keep describing the previous set.
    if (!LoadSetFile(file, props)) {
      ShowMessage(this, LoadError(), TBoxKind::Error);
      return;
    }
  }
  FShownSystem = system;
  FShownIndex = index;
  FDirty = false;
  QTreeWidgetItem* section = FSets->topLevelItem(system ? 0 : 1);
  // The index check guards a section with fewer entries than the index.
  if (section && index < section->childCount()) FSets->setCurrentItem(section->child(index));
  ShowWorking();
}

std::string TFrmParamEditor::ShownSetName() const {
  const std::vector<std::string>& files = FOptions.UserFileNames(FKind);
  // A user set is named by its file's stem; a system set by the working object's name.
  if (!FShownSystem && FShownIndex < static_cast<int>(files.size()))
    return SetNameOfFile(files[static_cast<size_t>(FShownIndex)]);
  return WorkingName();
}

void TFrmParamEditor::SelectUserSetNamed(const std::string& name) {
  const int id = FOptions.GetFileID(FKind, name);
  FDirty = false;
  // A name not in the library gives a negative id, and then system set 0 is shown.
  ShowSet(id < 0, std::max(id, 0));
}

// ---- controls ----------------------------------------------------------------------------------

namespace {

// What a control holds, as a shown value.
double ControlValue(const QWidget* c) {
  // A switch reads as 1 or 0, matching how ShowWorking sets it from Shown().
  if (const auto* box = qobject_cast<const QCheckBox*>(c)) return box->isChecked() ? 1.0 : 0.0;
  if (const auto* ie = qobject_cast<const TISpinEdit*>(c)) return ie->Value();
  if (const auto* se = qobject_cast<const TSSpinEdit*>(c)) return se->Value();
  return 0.0;
}

}  // namespace

void TFrmParamEditor::StoreControls() {
  // Only controls the user changed are written back: the others show a rounded value, and
  // writing that would change parameters nobody touched.
  for (size_t i = 0; i < FFields.size(); ++i) {
    const double value = ControlValue(FControls[i]);
    // The exact comparison works because FShownValues holds what the control itself returned after
    // filling.
    if (value != FShownValues[i]) FFields[i].SetShown(value);
  }
  WriteWorking();
}

void TFrmParamEditor::ShowWorking() {
  ReadWorking();
  // Guards the edit signals that setting values below may raise.
  FFilling = true;
  for (size_t i = 0; i < FFields.size(); ++i) {
    const TParamField& f = FFields[i];
    QWidget* c = FControls[i];
    if (auto* box = qobject_cast<QCheckBox*>(c))
      box->setChecked(f.Shown() != 0.0);
    else if (auto* ie = qobject_cast<TISpinEdit*>(c))
      ie->SetValue(static_cast<int>(f.Shown()));
    else if (auto* se = qobject_cast<TSSpinEdit*>(c))
      se->SetValue(static_cast<float>(f.Shown()));
    // Read back from the control, so the value is the rounded one the control shows.
    FShownValues[i] = ControlValue(c);
  }
  FFilling = false;
  FSetTitle->setText(Q(WorkingName()));
  // Keeps the part of the title before " - ": "Nutrients - Loam" with a set "Clay" becomes
  // "Nutrients - Clay".
  setWindowTitle(windowTitle().section(" - ", 0, 0) + " - " + Q(WorkingName()));
  DrawGraphs();
}

void TFrmParamEditor::MarkEdited() {
  StoreControls();
  FDirty = true;
  // Shown again from the working object, so values that follow from the edit show too.
  ShowWorking();
}

// ---- Save and Save as... -----------------------------------------------------------------------

void TFrmParamEditor::OnSave() { SaveSet(false); }
void TFrmParamEditor::OnSaveAs() { SaveSet(true); }

bool TFrmParamEditor::SaveSet(bool saveAs) {
  StoreControls();
  // The star is stripped so it never reaches a file name.
  std::string name = WithoutStar(ShownSetName());
  if (saveAs && !AskSetName(name)) return false;
  name = WithoutStar(name);
  const std::string file = FOptions.GetFullFileName(FKind, name);
  if (fs::exists(file)) {
    // Overwriting asks for confirmation on Save as..., when the shown set is a system set, or when
    // the existing file's author is not the current user.
    bool ask = saveAs || FShownSystem;
    if (!ask) {
      TFileProps props;
      LoadFileProps(file, ModuleName(), props);
      ask = !SameIgnoringCase(props.Author, FOptions.UserName);
    }
    if (ask && !OverwriteConfirmed(file, name)) return false;
  } else if (FShownSystem && !saveAs &&
             ShowMessage(this, msg::kSystemSavedAsNew, TBoxKind::Information, TBoxButtons::OkCancel) !=
                 TBoxAnswer::Ok) {
    // Saving a system set that has no file yet creates a new user set, once the user agrees.
    return false;
  }
  // The working object becomes a user set of the new name before it is written.
  MakeUserSet(name);
  std::string error;
  // Fresh properties make the current user the author of the written file.
  if (!SaveSetFile(file, NewFileProps(FOptions.ProgName(), FOptions.UserName), &error)) {
    ShowMessage(this, msg::kErrorSavingFile, TBoxKind::Error);
    return false;
  }
  FOptions.SetUserFileNames(FKind);
  FillSetList();
  FParamSetsChanged = true;
  // Reselected by name, since the rebuilt list may place the set elsewhere.
  SelectUserSetNamed(name);
  return true;
}

bool TFrmParamEditor::OverwriteConfirmed(const std::string& file, const std::string& name) {
  TFileProps props;
  LoadFileProps(file, ModuleName(), props);
  // Builds the question from the existing file's name, author, saved date, model name and its vst
  // in brackets.
  const QString text = Q(msg::kOverwriteSetName) + Q(name) + Q(msg::kOverwriteSetAuthor) + Q(props.Author) +
                       Q(msg::kOverwriteSetSaved) + Q(props.dtStr) + Q(msg::kOverwriteSetModel) +
                       Q(props.ModelName) + " (" + Q(props.vst) + ")";
  return ShowMessage(this, text, TBoxKind::Question, TBoxButtons::YesNo) == TBoxAnswer::Yes;
}

// ---- Delete --------------------------------------------------------------------------------------

void TFrmParamEditor::OnDelete() {
  if (FShownSystem) {
    ShowMessage(this, msg::kSystemDefaultsCannotBeDeleted, TBoxKind::Information);
    return;
  }
  const std::vector<std::string>& files = FOptions.UserFileNames(FKind);
  // Covers a shown user index that is past the file list.
  if (FShownIndex >= static_cast<int>(files.size())) return;
  const std::string name = SetNameOfFile(files[static_cast<size_t>(FShownIndex)]);
  if (ShowMessage(this, Q(msg::kDeleteSetHead) + Q(name) + Q(DeleteQuestionTail()), TBoxKind::Question,
                  TBoxButtons::YesNo) != TBoxAnswer::Yes)
    return;
  if (!FOptions.RemoveUserFile(FKind, FShownIndex)) {
    ShowMessage(this, msg::kErrorSavingFile, TBoxKind::Error);
    return;
  }
  FParamSetsChanged = true;
  FillSetList();
  FDirty = false;
  const bool anyLeft = !FOptions.UserFileNames(FKind).empty();
  // Shows the first remaining user set, or system set 0 when none is left.
  ShowSet(!anyLeft, 0);
}

// ---- Import and Export ---------------------------------------------------------------------------

void TFrmParamEditor::OnImport() {
  const QString file =
      QFileDialog::getOpenFileName(this, "Import", Q(FOptions.CurrentDir), DialogFilter(Q(ImportFilter())));
  if (!file.isEmpty()) ImportFile(file.toStdString());
}

void TFrmParamEditor::ImportFile(const std::string& file) {
  if (!fs::exists(file)) {
    ShowMessage(this, Q(msg::kCantFindFile) + Q(file), TBoxKind::Error);
    return;
  }
  // Asked first because LoadSetFile replaces the working object.
  if (!LeaveShownSet()) return;
  TFileProps props;
  if (!LoadSetFile(file, props)) {
    ShowMessage(this, LoadError(), TBoxKind::Error);
    ShowSet(FShownSystem, FShownIndex);
    return;
  }
  // The working object now holds the imported set; on any way out below the shown set is
  // shown again, so the window never shows values that are in no list entry.
  std::string name = WithoutStar(WorkingName());
  std::string proposed = name;
  // Asks while the name is taken. If the user returns the name just proposed, the loop stops and
  // that library set is overwritten; for example "Loam" renamed to "Loam2" asks again if "Loam2"
  // exists, and keeping "Loam2" overwrites it.
  while (FOptions.GetFileID(FKind, name) >= 0) {
    if (!AskImportName(file, props, name)) {
      ShowSet(FShownSystem, FShownIndex);
      return;
    }
    name = WithoutStar(name);
    if (name == proposed) break;  // kept: the library set of that name is overwritten
    proposed = name;
  }
  MakeUserSet(name);
  std::string error;
  // Saved with the imported file's own properties, so its author is kept, unlike SaveSet.
  if (!SaveSetFile(FOptions.GetFullFileName(FKind, name), props, &error)) {
    ShowMessage(this, msg::kErrorSavingFile, TBoxKind::Error);
    ShowSet(FShownSystem, FShownIndex);
    return;
  }
  FOptions.SetUserFileNames(FKind);
  FillSetList();
  FParamSetsChanged = true;
  SelectUserSetNamed(name);
}

void TFrmParamEditor::OnExport() {
  const std::vector<std::string>& files = FOptions.UserFileNames(FKind);
  // Only user sets have a library file to copy.
  if (FShownSystem || FShownIndex >= static_cast<int>(files.size())) {
    ShowMessage(this, msg::kExportSaveFirst, TBoxKind::Information);
    return;
  }
  const std::string source = files[static_cast<size_t>(FShownIndex)];
  // The dialog starts in the current folder with the library file's own name.
  const QString start = Q((fs::path(FOptions.CurrentDir) / fs::path(source).filename()).string());
  const QString target = QFileDialog::getSaveFileName(this, "Export", start, DialogFilter(Q(ImportFilter())));
  if (!target.isEmpty() && !ExportTo(target.toStdString()))
    ShowMessage(this, msg::kErrorSavingFile, TBoxKind::Error);
}

bool TFrmParamEditor::ExportTo(const std::string& target) {
  const std::vector<std::string>& files = FOptions.UserFileNames(FKind);
  if (FShownSystem || FShownIndex >= static_cast<int>(files.size())) return false;
  // Copied beside the target first, so a failed copy never leaves half a file in its place.
  const fs::path to(target);
  // A target "dir/set.ext" is copied first to "dir/set.ext.tmp".
  const fs::path temporary = to.parent_path() / (to.filename().string() + ".tmp");
  std::error_code ec;
  fs::copy_file(files[static_cast<size_t>(FShownIndex)], temporary, fs::copy_options::overwrite_existing, ec);
  // The rename moves the temporary copy onto the target.
  if (!ec) fs::rename(temporary, to, ec);
  if (ec) fs::remove(temporary, ec);
  return fs::exists(to) && !ec;
}

// ---- the name dialogs ----------------------------------------------------------------------------

bool TFrmParamEditor::AskSetName(std::string& name) {
  TFrmParamsSave dialog(FOptions, this);
  // The dialog edits name in place; false when it is cancelled.
  return dialog.execute(name);
}

bool TFrmParamEditor::AskImportName(const std::string& file, const TFileProps& props, std::string& name) {
  TFrmImportModule dialog(this);
  // Lets the user rename the import; false when it is cancelled.
  return dialog.execute(file, props, name);
}

// ---- closing -------------------------------------------------------------------------------------

void TFrmParamEditor::OnClose() {
  if (FDirty) {
    const TBoxAnswer answer = ShowMessage(this, msg::kSaveCurrentSet, TBoxKind::Question, TBoxButtons::YesNo);
    if (answer == TBoxAnswer::Yes) {
      // Shows the list page; the window stays open after this save.
      FTopics->setCurrentItem(FTopics->topLevelItem(0));
      SaveSet(false);
      return;
    }
  }
  // With No, or when nothing was edited, the dialog closes and unsaved edits are lost.
  accept();
}

void TFrmParamEditor::reject() {
  // Escape that closed a name dialog is not also meant for this window.
  if (FOptions.Escape) {
    FOptions.Escape = false;
    return;
  }
  // Escape goes through OnClose, so it too asks about unsaved edits.
  OnClose();
}

// ---- the comparison grid -------------------------------------------------------------------------

void TFrmParamEditor::OnCompareDisplay() {
  // Stored first so the column shows the current entries, saved or not.
  StoreControls();
  QStringList texts;
  for (const TParamField& f : FFields) texts << f.Text();
  AddCompareColumn(Q(WorkingName()), texts, FShownSystem, FShownIndex);
}

void TFrmParamEditor::AddCompareColumn(const QString& title, const QStringList& texts, bool system,
                                       int index) {
  // The new column's index equals its position in FCompared, which keeps the two in step.
  const int column = FCompare->columnCount();
  FCompare->setColumnCount(column + 1);
  FCompare->setHorizontalHeaderItem(column, new QTableWidgetItem(title));
  // Texts beyond the grid's rows are dropped.
  for (int row = 0; row < static_cast<int>(texts.size()) && row < FCompare->rowCount(); ++row)
    FCompare->setItem(row, column, new QTableWidgetItem(texts[row]));
  FCompared.push_back({system, index});
}

QPushButton* TFrmParamEditor::AddCompareButton(const char* objectName, const QString& caption) {
  // Inserted before the trailing stretch, so AddComparePage must have run first.
  auto* button = new QPushButton(caption, FCompareButtons->parentWidget());
  button->setObjectName(objectName);
  button->setAutoDefault(false);
  FCompareButtons->insertWidget(FCompareButtons->count() - 1, button);
  return button;
}

void TFrmParamEditor::OnCompareMakePrimary() {
  // currentColumn is -1 when no cell is current, and the range check then returns.
  const int column = FCompare->currentColumn();
  if (column < 0 || column >= static_cast<int>(FCompared.size())) return;
  const TCompared c = FCompared[static_cast<size_t>(column)];
  // Goes through SelectSet, so an edited set still prompts before the switch.
  SelectSet(c.system, c.index);
}

void TFrmParamEditor::OnCompareRemove() {
  const int column = FCompare->currentColumn();
  if (column < 0 || column >= static_cast<int>(FCompared.size())) return;
  FCompare->removeColumn(column);
  FCompared.erase(FCompared.begin() + column);
}

void TFrmParamEditor::OnCompareCopy() {
  // Tab-separated with CRLF rows: a header row "Parameter", then each set's title, then one row
  // per field.
  QString text = "Parameter";
  for (int c = 0; c < FCompare->columnCount(); ++c) text += "\t" + FCompare->horizontalHeaderItem(c)->text();
  for (int r = 0; r < FCompare->rowCount(); ++r) {
    text += "\r\n" + FCompare->verticalHeaderItem(r)->text();
    for (int c = 0; c < FCompare->columnCount(); ++c) {
      const QTableWidgetItem* item = FCompare->item(r, c);
      text += "\t" + (item ? item->text() : QString());
    }
  }
  QApplication::clipboard()->setText(text);
}

void TFrmParamEditor::OnCompareClear() {
  // Clears columns only; the field rows stay.
  FCompare->setColumnCount(0);
  FCompared.clear();
}

// Searches all descendants by object name; null when none matches.
TEvGraph2* TFrmParamEditor::Graph(const QString& name) const { return findChild<TEvGraph2*>(name); }

}  // namespace veldra::ui
