/*
 * Builds the management settings page: a tree of topics on the left and a stack of pages on the
 * right, each page made of settings forms bound to the simulation through getter and setter
 * closures. Every form is created through NewForm, which records it so that Load fills all forms
 * from a TEvsim and Store writes them all back. Forms, date grids, paddock checks and month tables
 * forward their Changed signals to the page. Record access pairs fetch a whole record by value and
 * pass a changed record to the matching setter, and stock and feed-plan settings follow the
 * simulation's current animal category on every read and write. AddNode ties each tree item to its
 * page index, which SelectNode and the tree's selection handler use to switch pages.
 */
#include "ui/pages/ManagementPage.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "model/EvSim.hpp"
#include "ui/dialogs/FrmCopyMsg.hpp"
#include "ui/pages/DateListGrid.hpp"
#include "ui/pages/MonthTable.hpp"
#include "ui/pages/PaddockChecks.hpp"
#include "ui/pages/SettingsForm.hpp"

namespace veldra::ui {

namespace {

// A field of a record, by its path inside the record.
#define RECORD_FIELD(path) \
  [](auto& record_) -> auto& { return record_.path; }

// Turns a const getter and a setter of TEvsim into a record access pair. The getter closure
// returns its record by value, because a lambda without a trailing return type deduces a
// non-reference type, so edits work on a copy until the setter is called.
template <class R>
TRecordAccess<R> Rec(const R& (TEvsim::*get)() const, void (TEvsim::*set)(const R&)) {
  return {[get](const TEvsim& s) { return (s.*get)(); }, [set](TEvsim& s, const R& v) { (s.*set)(v); }};
}

// Fertiliser strategy k. Like IrrigRec and NIRec below, the closures capture k and go through the
// strategy's Params and SetParams on every call, so one pair per tab serves every field of that
// tab.
TRecordAccess<TFertParams> FertRec(int k) {
  return {[k](const TEvsim& s) { return s.Fertilizer(k).Params(); },
          [k](TEvsim& s, const TFertParams& v) { s.Fertilizer(k).SetParams(v); }};
}
TRecordAccess<TIrrigParams> IrrigRec(int k) {
  return {[k](const TEvsim& s) { return s.Irrigation(k).Params(); },
          [k](TEvsim& s, const TIrrigParams& v) { s.Irrigation(k).SetParams(v); }};
}
TRecordAccess<TNitrInhibParams> NIRec(int k) {
  return {[k](const TEvsim& s) { return s.NitrifInhib(k).Params(); },
          [k](TEvsim& s, const TNitrInhibParams& v) { s.NitrifInhib(k).SetParams(v); }};
}
// Rotation phase k, reached through the indexed getter and setter of TEvsim rather than through a
// strategy object.
TRecordAccess<TMP_GrazeParams> PhaseRec(int k) {
  return {[k](const TEvsim& s) { return s.MP_GrazeParams_array(k); },
          [k](TEvsim& s, const TMP_GrazeParams& v) { s.SetMP_GrazeParams_array(k, v); }};
}
// Crop c on the crop paddock; the crop tabs below use c of 1 and 2 only.
TRecordAccess<TCropGrazeParams> CropRec(int c) {
  return {[c](const TEvsim& s) { return s.CropGrazeParams(c); },
          [c](TEvsim& s, const TCropGrazeParams& v) { s.SetCropGrazeParams(c, v); }};
}
// Stock records of the simulated animal category, slot id.
TRecordAccess<TDamParams> DamRec(int id) {
  // The category is asked from the simulation on each read and write, not captured, so the same
  // form edits whichever animal category is current when it is loaded or stored.
  return {[id](const TEvsim& s) { return s.DamParams(s.AnimalCategory(), id); },
          [id](TEvsim& s, const TDamParams& v) { s.SetDamParams(s.AnimalCategory(), id, v); }};
}
TRecordAccess<TWeanerParams> WeanerRec(int id) {
  return {[id](const TEvsim& s) { return s.WeanerParams(s.AnimalCategory(), id); },
          [id](TEvsim& s, const TWeanerParams& v) { s.SetWeanerParams(s.AnimalCategory(), id, v); }};
}
TRecordAccess<TDamReplacementParams> ReplacementRec(int id) {
  return {[id](const TEvsim& s) { return s.DamReplacementParams(s.AnimalCategory(), id); },
          [id](TEvsim& s, const TDamReplacementParams& v) {
            s.SetDamReplacementParams(s.AnimalCategory(), id, v);
          }};
}

// Pairs a getter and a setter for a value held directly on TEvsim; naming V explicitly lets the
// lambdas at the call sites convert to TGetter and TSetter of that type.
template <class V>
std::pair<TGetter<V>, TSetter<V>> Plain(TGetter<V> get, TSetter<V> set) {
  return {std::move(get), std::move(set)};
}

// Number ranges shared by many entries below; kPaddockNo keeps paddock numbers between 1 and
// kMaxPaddocks.
const TNumberRange kPasture{0.0, 20.0, 0.1, 2};  // t DM/ha
const TNumberRange kDays{0, 3650, 1, 0};
const TNumberRange kPaddockNo{1, kMaxPaddocks, 1, 0};
const TNumberRange kPercent{0.0, 100.0, 1.0, 1};
const TNumberRange kFraction{0.0, 1.0, 0.01, 3};
const TNumberRange kWeight{0.0, 2000.0, 5.0, 1};  // kg live weight

// Wraps a form in a frameless scroll area. widgetResizable lets the form take the area's width, so
// the form scrolls only when it is taller than the page.
QWidget* Scrolled(QWidget* content) {
  auto* area = new QScrollArea;
  area->setWidget(content);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  return area;
}

// Removal of weaners or young: by date, after months or after weeks.
const QStringList kRemoveOptions{"Date", "Months", "Weeks"};

// Date lists as grid rows and back.
std::vector<TDateRow> DateRows(const std::vector<TDateTime>& dates, int count) {
  std::vector<TDateRow> rows;
  // Takes at most count dates and never reads past the vector: count 5 with 3 dates gives 3 rows,
  // and count 2 with 3 dates gives 2. Rows carry no values, which matches a grid built with no
  // value columns.
  for (int i = 0; i < count && i < static_cast<int>(dates.size()); ++i) rows.push_back({dates[i], {}});
  return rows;
}

}  // namespace

// Builds every node in the order shown. The stock, rotation and supplements items are fetched from
// FItems right after their own AddNode, so that the child nodes added later can hang under them.
// Each page's forms come from NewForm, which is what makes them take part in Load and Store.
TManagementPage::TManagementPage(TVDFrmOptions& options, QWidget* parent)
    : TSimulationPage(parent), FOptions(options), FTree(new QTreeWidget), FPages(new QStackedWidget) {
  FTree->setObjectName("ManagementTree");
  FTree->setHeaderHidden(true);
  FTree->setMinimumWidth(210);
  FPages->setObjectName("ManagementPages");
  // One slot per node id, null until AddNode fills it; SelectNode and CurrentNode index this
  // vector by node id.
  FItems.assign(kManagementNodeCount, nullptr);

  // ---- management option
  {
    // Each topic is built inside its own block so that names such as f and r can be reused.
    TSettingsForm* f = NewForm();
    f->AddGroup(tr("Management option"));
    f->AddChoice("ManOption", tr("Management"),
                 {tr("Single paddock: cutting"), tr("Single paddock: grazing"), tr("Multiple paddocks"),
                  tr("Single paddock: crop"), tr("Subdivided paddock (SHP)")},
                 0,
                 Plain<int>([](const TEvsim& s) { return s.ManOption(); },
                            [](TEvsim& s, int v) { s.SetManOption(v); }));
    f->AddInt("Single_pdk", tr("Single paddock"), tr("paddock no."), kPaddockNo,
              Plain<int>([](const TEvsim& s) { return s.Single_pdk(); },
                         [](TEvsim& s, int v) { s.SetSingle_pdk(v); }));
    f->AddFloat("NuRemoved", tr("% nutrient removed per day"), "%", kPercent, kShowPercent,
                Plain<float>([](const TEvsim& s) { return s.NuRemoved(); },
                             [](TEvsim& s, float v) { s.SetNuRemoved(v); }));
    AddNode(mnOption, tr("Management option"), Scrolled(f));
  }

  // ---- stock groups
  QTreeWidgetItem* stock = nullptr;
  {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    TSettingsForm* f = NewForm();
    f->AddGroup(tr("Stock"));
    // The stock class and the growth setting are kept per animal category and read through
    // AnimalCategory at the moment of each load or store.
    f->AddChoice("ManOption_stock", tr("Stock class"),
                 {tr("Mature animals"), tr("Imported weaners"), tr("Dams with young"), tr("Dairy herds"),
                  tr("Replacement flock or herd")},
                 0,
                 Plain<int>([](const TEvsim& s) { return s.ManOption_stock(s.AnimalCategory()); },
                            [](TEvsim& s, int v) { s.SetManOption_stock(s.AnimalCategory(), v); }));
    f->AddCheck("IncludeAnimalGrowth", tr("Animals grow (otherwise fixed-weight grazers)"),
                Plain<bool>([](const TEvsim& s) { return s.IncludeAnimalGrowth(s.AnimalCategory()); },
                            [](TEvsim& s, bool v) { s.SetIncludeAnimalGrowth(s.AnimalCategory(), v); }));
    // The 17 stock groups in a grid, two columns of groups side by side.
    f->AddGroup(tr("Stock groups"));
    // The slot widgets live in their own grid rather than as form rows, and one AddRow below loads
    // and stores all of them together.
    auto* groups = new QWidget;
    auto* grid = new QGridLayout(groups);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    constexpr int kRowsPerColumn = 9;
    // Sized kMaxAnimals + 1 so entries are indexed by slot id from 1; index 0 stays null and is
    // never touched. The arrays are copied into the load and store closures, which copies only the
    // pointers.
    std::array<QCheckBox*, kMaxAnimals + 1> simulated{};
    std::array<QAbstractSpinBox*, kMaxAnimals + 1> heads{};
    for (int half = 0; half < 2; ++half) {
      // Header labels for each half: half 0 uses grid columns 0 and 1, half 1 uses columns 3 and
      // 4, and nothing is placed in column 2, which is left as a gap.
      grid->addWidget(new QLabel(tr("Simulated")), 0, half * 3);
      grid->addWidget(new QLabel(tr("Head at start")), 0, half * 3 + 1);
    }
    for (int id = 1; id <= kMaxAnimals; ++id) {
      // Slots fill a column of nine rows before moving to the second half: id 9 lands at row 9,
      // column 0, and id 10 at row 1, column 3.
      const int row = 1 + (id - 1) % kRowsPerColumn, col = (id - 1) / kRowsPerColumn * 3;
      simulated[id] = new QCheckBox(tr("Animal ID %1").arg(id));
      simulated[id]->setObjectName(QString("ImplementAnimalSysNo%1").arg(id));
      heads[id] = MakeNumberEntry({0, 100000, 1, 0});
      heads[id]->setObjectName(QString("NoAnimals_init%1").arg(id));
      grid->addWidget(simulated[id], row, col);
      grid->addWidget(heads[id], row, col + 1);
      // clicked is emitted only on user action, not by setChecked during loading, so loading the
      // checkboxes does not report a change.
      connect(simulated[id], &QCheckBox::clicked, this, &TSimulationPage::Changed);
      OnEntryEdited(heads[id], this, [this] { emit Changed(); });
    }
    // Stretch on column 5, after the second half, keeps both halves packed to the left.
    grid->setColumnStretch(5, 1);
    f->AddRow(
        QString(), groups,
        [simulated, heads](const TEvsim& s) {
          // The category is read once per load so every slot comes from the same category; each
          // checkbox's signals are blocked while it is set from the model.
          const int cat = s.AnimalCategory();
          for (int id = 1; id <= kMaxAnimals; ++id) {
            const QSignalBlocker quiet(simulated[id]);
            simulated[id]->setChecked(s.ImplementAnimalSysNo(cat, id));
            SetEntryValue(heads[id], s.NoAnimals_init(cat, id));
          }
        },
        [simulated, heads](TEvsim& s) {
          // Writes both the simulated flag and the starting head count of every slot; the cast to
          // int drops any fraction from the entry value.
          const int cat = s.AnimalCategory();
          for (int id = 1; id <= kMaxAnimals; ++id) {
            s.SetImplementAnimalSysNo(cat, id, simulated[id]->isChecked());
            s.SetNoAnimals_init(cat, id, static_cast<int>(EntryValue(heads[id])));
          }
        });
    column->addWidget(f);
    AddNode(mnStock, tr("Stock"), Scrolled(page));
    // This must follow AddNode, which is what puts the item into FItems; the breeding, weaner and
    // replacement nodes are added under it.
    stock = FItems[mnStock];
  }

  // One form per stock slot, chosen in a list "Animal ID n".
  auto slotPages = [this](const QString& name, const std::function<void(TSettingsForm*, int)>& build,
                          const std::function<void(TSettingsForm*)>& head = {}) {
    // slotPages builds one page: an optional head form for settings shared by all slots, then a
    // combo box listing Animal ID 1 to kMaxAnimals and a stack holding one form per slot, built by
    // calling build with the slot id. Every form comes from NewForm, so every slot is loaded and
    // stored, not only the one on show.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    if (head) {
      TSettingsForm* h = NewForm();
      head(h);
      column->addWidget(h);
    }
    auto* chooser = new QComboBox;
    chooser->setObjectName(name + "Slot");
    auto* stack = new QStackedWidget;
    for (int id = 1; id <= kMaxAnimals; ++id) {
      chooser->addItem(tr("Animal ID %1").arg(id));
      TSettingsForm* f = NewForm();
      build(f, id);
      stack->addWidget(f);
    }
    // Combo entry i and stack page i are both added in slot order, so index i always shows the
    // form of Animal ID i + 1.
    connect(chooser, &QComboBox::currentIndexChanged, stack, &QStackedWidget::setCurrentIndex);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(tr("Stock group:")));
    line->addWidget(chooser);
    line->addStretch(1);
    column->addLayout(line);
    column->addWidget(stack);
    column->addStretch(1);
    return Scrolled(page);
  };

  AddNode(mnBreeding, tr("Breeding and lactation"),
          slotPages("Breeding",
                    [](TSettingsForm* f, int id) {
                      // DamRec captures only the slot id; every field below goes through this one
                      // access pair for slot id, and the record is looked up afresh on each use.
                      const auto r = DamRec(id);
                      f->AddGroup(tr("Breeding and lactation"));
                      f->AddDayMonth("Birth", tr("Birth (calving) date"),
                                     Field<int>(r, RECORD_FIELD(Birth_dy)),
                                     Field<int>(r, RECORD_FIELD(Birth_mn)));
                      f->AddInt("LactDays", tr("Lactation length"), tr("days"), {0, 1000, 1, 0},
                                Field<int>(r, RECORD_FIELD(LactDays)));
                      f->AddInt("NoKids", tr("Young per dam"), tr("head"), {0, 10, 1, 0},
                                Field<int>(r, RECORD_FIELD(NoKids)));
                      f->AddGroup(tr("Weaning of the young"));
                      f->AddChoice("RemoveOption", tr("Wean by"), kRemoveOptions, 0,
                                   Field<int>(r, RECORD_FIELD(RemoveOption)));
                      f->AddDayMonth("Wean", tr("Weaning date"), Field<int>(r, RECORD_FIELD(dy_end)),
                                     Field<int>(r, RECORD_FIELD(mn_end)));
                      f->AddInt("months", tr("Age at weaning"), tr("months"), {0, 60, 1, 0},
                                Field<int>(r, RECORD_FIELD(months)));
                      f->AddInt("weeks", tr("Age at weaning"), tr("weeks"), {0, 260, 1, 0},
                                Field<int>(r, RECORD_FIELD(weeks)));
                      f->AddFloat("Wt_end", tr("Weaning weight"), tr("kg"), kWeight, 1.0,
                                  Field<float>(r, RECORD_FIELD(Wt_end)));
                    }),
          stock);

  AddNode(
      mnWeaners, tr("Imported weaners"),
      slotPages(
          "Weaners",
          [](TSettingsForm* f, int id) {
            const auto r = WeanerRec(id);
            f->AddGroup(tr("Imported weaners"));
            f->AddDayMonth("Import", tr("Import date"), Field<int>(r, RECORD_FIELD(dy_start)),
                           Field<int>(r, RECORD_FIELD(mn_start)));
            f->AddFloat("Wt_start", tr("Weight on arrival"), tr("kg"), kWeight, 1.0,
                        Field<float>(r, RECORD_FIELD(Wt_start)));
            f->AddChoice("RemoveOption", tr("Remove by"), kRemoveOptions, 0,
                         Field<int>(r, RECORD_FIELD(RemoveOption)));
            f->AddDayMonth("Remove", tr("Removal date"), Field<int>(r, RECORD_FIELD(dy_end)),
                           Field<int>(r, RECORD_FIELD(mn_end)));
            f->AddInt("months", tr("Stay"), tr("months"), {0, 60, 1, 0}, Field<int>(r, RECORD_FIELD(months)));
            f->AddInt("weeks", tr("Stay"), tr("weeks"), {0, 260, 1, 0}, Field<int>(r, RECORD_FIELD(weeks)));
            f->AddFloat("Wt_end", tr("Removal weight"), tr("kg"), kWeight, 1.0,
                        Field<float>(r, RECORD_FIELD(Wt_end)));
            // Whether weaners are present is held on TEvsim by category and slot, not in the
            // weaner record, so it uses Plain with the slot id captured instead of WeanerRec.
            f->AddCheck("WeanerOn", tr("Weaners present at the start"),
                        Plain<bool>([id](const TEvsim& s) { return s.WeanerOn(s.AnimalCategory(), id); },
                                    [id](TEvsim& s, bool v) { s.SetWeanerOn(s.AnimalCategory(), id, v); }));
          },
          [](TSettingsForm* h) {
            // The head form holds one setting for the whole category and is shown above the slot
            // chooser.
            h->AddCheck(
                "AllowMultWeanerPerYr", tr("Allow multiple stock imports per year"),
                Plain<bool>([](const TEvsim& s) { return s.AllowMultWeanerPerYr(s.AnimalCategory()); },
                            [](TEvsim& s, bool v) { s.SetAllowMultWeanerPerYr(s.AnimalCategory(), v); }));
          }),
      stock);

  AddNode(mnReplacements, tr("Replacement flock or herd"),
          slotPages("Replacements",
                    [](TSettingsForm* f, int id) {
                      // Replacement records repeat most dam fields, but NoKids here is a float, so
                      // it is edited with a float entry instead of an int entry.
                      const auto r = ReplacementRec(id);
                      f->AddGroup(tr("Breeding"));
                      f->AddDayMonth("Birth", tr("Birth date"), Field<int>(r, RECORD_FIELD(Birth_dy)),
                                     Field<int>(r, RECORD_FIELD(Birth_mn)));
                      f->AddInt("LactDays", tr("Lactation length"), tr("days"), {0, 1000, 1, 0},
                                Field<int>(r, RECORD_FIELD(LactDays)));
                      f->AddFloat("NoKids", tr("Young per dam"), tr("head"), {0, 10, 0.1, 2}, 1.0,
                                  Field<float>(r, RECORD_FIELD(NoKids)));
                      f->AddGroup(tr("Weaning"));
                      f->AddChoice("RemoveOption", tr("Wean by"), kRemoveOptions, 0,
                                   Field<int>(r, RECORD_FIELD(RemoveOption)));
                      f->AddDayMonth("Wean", tr("Weaning date"), Field<int>(r, RECORD_FIELD(dy_end)),
                                     Field<int>(r, RECORD_FIELD(mn_end)));
                      f->AddInt("months", tr("Age at weaning"), tr("months"), {0, 60, 1, 0},
                                Field<int>(r, RECORD_FIELD(months)));
                      f->AddInt("weeks", tr("Age at weaning"), tr("weeks"), {0, 260, 1, 0},
                                Field<int>(r, RECORD_FIELD(weeks)));
                      f->AddFloat("Wt_end", tr("Weaning weight"), tr("kg"), kWeight, 1.0,
                                  Field<float>(r, RECORD_FIELD(Wt_end)));
                      f->AddGroup(tr("Replacements"));
                      f->AddFloat("KidFemaleFrac", tr("Female young"), "%", kPercent, kShowPercent,
                                  Field<float>(r, RECORD_FIELD(KidFemaleFrac)));
                      f->AddFloat("ReplacementRate", tr("Replacement rate"), tr("%/year"), kPercent,
                                  kShowPercent, Field<float>(r, RECORD_FIELD(ReplacementRate)));
                      f->AddFloat("KidDeathRate", tr("Death rate of young"), tr("%/year"), kPercent,
                                  kShowPercent, Field<float>(r, RECORD_FIELD(KidDeathRate)));
                      f->AddInt("ReplacementAge", tr("Age at replacement"), tr("years"), {0, 3, 1, 0},
                                Field<int>(r, RECORD_FIELD(ReplacementAge)));
                      f->AddInt("NoMother", tr("Breeding animals"), tr("head"), {0, 100000, 1, 0},
                                Field<int>(r, RECORD_FIELD(NoMother)));
                      f->AddInt("NoKidsReplace", tr("Young kept as replacements"), tr("head"),
                                {0, 100000, 1, 0}, Field<int>(r, RECORD_FIELD(NoKidsReplace)));
                    }),
          stock);

  // ---- single paddock: cutting
  {
    TSettingsForm* f = NewForm();
    // All fields of this form share one access pair to the single-paddock cutting record, which
    // holds both the monthly and the dated cut settings.
    const auto r = Rec(&TEvsim::SP_CutParams, &TEvsim::SetSP_CutParams);
    f->AddGroup(tr("Single paddock cutting"));
    f->AddChoice("SP_CutOption", tr("Cutting"), {tr("Monthly cut"), tr("Cut by date")}, 0,
                 Field<int>(r, RECORD_FIELD(SP_CutOption)));
    f->AddFloat("SP_Residual_monthly", tr("Residual, monthly cut"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(SP_CutParams_simple.Residual)));
    f->AddFloat("SP_Residual_date", tr("Residual, cut by date"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(SP_CutParams_date.Residual)));
    f->AddCheck("SP_Return2Litter", tr("Return cut material to litter"),
                Field<bool>(r, RECORD_FIELD(SP_Return2Litter)));
    f->AddGroup(tr("Cutting dates"));
    // No value columns: the grid edits dates only, and each row's values vector stays empty.
    auto* grid = new TDateListGrid({});
    grid->setObjectName("SP_CutDates");
    connect(grid, &TDateListGrid::Changed, this, &TSimulationPage::Changed);
    f->AddRow(
        QString(), grid,
        [grid](const TEvsim& s) {
          const TSP_CutParams_date& d = s.SP_CutParams().SP_CutParams_date;
          // Only the first CutDateCount entries of CutDate are shown, bounded also by the vector
          // size inside DateRows.
          grid->SetRows(DateRows(d.CutDate, d.CutDateCount));
        },
        [grid](TEvsim& s) {
          // Read, change, write: the record is fetched whole so every other field keeps its value,
          // the date list is rebuilt from the grid, and the record is written back. Rows returns
          // readable dates only, in date order, so the stored list is sorted and has no blank
          // entries.
          TSP_CutParams p = s.SP_CutParams();
          p.SP_CutParams_date.CutDate.clear();
          for (const TDateRow& row : grid->Rows()) p.SP_CutParams_date.CutDate.push_back(row.date);
          // CutDateCount is kept equal to the vector size, which the loader depends on when it
          // stops at the smaller of the two.
          p.SP_CutParams_date.CutDateCount = static_cast<int>(p.SP_CutParams_date.CutDate.size());
          s.SetSP_CutParams(p);
        });
    AddNode(mnSingleCut, tr("Single paddock: cutting"), Scrolled(f));
  }

  // ---- single paddock: crop
  {
    TSettingsForm* f = NewForm();
    const auto r = Rec(&TEvsim::SP_CropParams, &TEvsim::SetSP_CropParams);
    f->AddGroup(tr("Single paddock crop"));
    f->AddDayMonth("SP_Sow", tr("Sowing date"), Field<int>(r, RECORD_FIELD(dy_sow)),
                   Field<int>(r, RECORD_FIELD(mn_sow)));
    f->AddFloat("SP_CropResidual", tr("Residual at harvest"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(Residual)));
    AddNode(mnSingleCrop, tr("Single paddock: crop"), Scrolled(f));
  }

  // ---- single paddock: grazing
  {
    TSettingsForm* f = NewForm();
    const auto r = Rec(&TEvsim::SP_GrazeParams, &TEvsim::SetSP_GrazeParams);
    f->AddGroup(tr("Single paddock grazing"));
    f->AddChoice(
        "SP_GrazeOption", tr("Grazing"),
        {tr("Set stocked"), tr("Variable stock density"), tr("Rotational grazing by pasture weight"),
         tr("Rotational grazing at fixed time interval"),
         tr("Rotational grazing by feed on offer and days on paddock"), tr("Rotational grazing by date")},
        0, Field<int>(r, RECORD_FIELD(SP_GrazeOption)));
    f->AddGroup(tr("Set stocked"));
    f->AddCheck("IncludeDeStock", tr("Remove stock when pasture is short"),
                Field<bool>(r, RECORD_FIELD(SP_GrazeParams_SS.IncludeDeStock)));
    f->AddFloat("SS_dwt_DeStock", tr("Remove stock below"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(SP_GrazeParams_SS.dwt_DeStock)));
    f->AddFloat("SS_dwt_ReStock", tr("Return stock at"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(SP_GrazeParams_SS.dwt_ReStock)));
    f->AddInt("MinDays_DeStock", tr("Minimum time off"), tr("days"), kDays,
              Field<int>(r, RECORD_FIELD(SP_GrazeParams_SS.MinDays_DeStock)));
    f->AddGroup(tr("Variable stock density"));
    f->AddInt("vss_interval", tr("Adjust every"), tr("days or months"), {1, 365, 1, 0},
              Field<int>(r, RECORD_FIELD(SP_GrazeParams_VSS.vss_interval)));
    f->AddChoice("vss_interval_days", tr("Interval in"), {tr("months"), tr("days")}, 0,
                 Field<int>(r, RECORD_FIELD(SP_GrazeParams_VSS.vss_interval_days)));
    f->AddFloat("Residual_vss", tr("Residual"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(SP_GrazeParams_VSS.Residual_vss)));
    f->AddCheck("Implement_vss_SD_mx", tr("Limit the stocking density"),
                Field<bool>(r, RECORD_FIELD(SP_GrazeParams_VSS.Implement_vss_SD_mx)));
    f->AddFloat("vss_SD_mx", tr("Maximum stocking density"), tr("head/ha"), {0, 1000, 1, 1}, 1.0,
                Field<float>(r, RECORD_FIELD(SP_GrazeParams_VSS.vss_SD_mx)));
    f->AddGroup(tr("Rotational grazing by pasture weight"));
    f->AddFloat("RG_dwt_DeStock", tr("Remove stock below"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(SP_GrazeParams_RG_wt.dwt_DeStock)));
    f->AddFloat("RG_dwt_ReStock", tr("Return stock at"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(SP_GrazeParams_RG_wt.dwt_ReStock)));
    f->AddFloat("RG_wt_residual", tr("Grazing residual"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(SP_GrazeParams_RG_wt.Wpas_residual)));
    f->AddGroup(tr("Rotational grazing at fixed time interval"));
    f->AddInt("RG_Interval", tr("Graze every"), tr("days or months"), {1, 365, 1, 0},
              Field<int>(r, RECORD_FIELD(SP_GrazeParams_RG_time.Interval)));
    f->AddChoice("RG_Interval_days", tr("Interval in"), {tr("months"), tr("days")}, 0,
                 Field<int>(r, RECORD_FIELD(SP_GrazeParams_RG_time.Interval_days)));
    f->AddFloat("RG_time_residual", tr("Grazing residual"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(SP_GrazeParams_RG_time.Wpas_residual)));
    f->AddGroup(tr("Rotational grazing by feed on offer and days on paddock"));
    f->AddFloat("RG_days_graze", tr("Graze at"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(SP_GrazeParams_RG_wt_days.Wpas_graze)));
    f->AddFloat("RG_days_residual", tr("Grazing residual"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(SP_GrazeParams_RG_wt_days.Wresidual)));
    f->AddInt("days_on_pdk", tr("Days on paddock"), tr("days"), {1, 365, 1, 0},
              Field<int>(r, RECORD_FIELD(SP_GrazeParams_RG_wt_days.days_on_pdk)));
    f->AddGroup(tr("Rotational grazing by date"));
    f->AddFloat("RG_date_residual", tr("Grazing residual"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(SP_GrazeParams_RG_wt_date.Wpas_residual)));
    // One value column holds the head count for each grazing date.
    auto* grid = new TDateListGrid({tr("Head")});
    grid->setObjectName("SP_GrazeDates");
    connect(grid, &TDateListGrid::Changed, this, &TSimulationPage::Changed);
    f->AddRow(
        QString(), grid,
        [grid](const TEvsim& s) {
          const TSP_GrazeParams_RG_wt_date& d = s.SP_GrazeParams().SP_GrazeParams_RG_wt_date;
          std::vector<TDateRow> rows;
          // A date whose head count is missing from GrazeDateAnNo loads with 0 head.
          for (int i = 0; i < d.GrazeDateCount && i < static_cast<int>(d.GrazeDate.size()); ++i)
            rows.push_back(
                {d.GrazeDate[i],
                 {i < static_cast<int>(d.GrazeDateAnNo.size()) ? static_cast<double>(d.GrazeDateAnNo[i])
                                                               : 0.0}});
          grid->SetRows(rows);
        },
        [grid](TEvsim& s) {
          TSP_GrazeParams p = s.SP_GrazeParams();
          TSP_GrazeParams_RG_wt_date& d = p.SP_GrazeParams_RG_wt_date;
          d.GrazeDate.clear();
          d.GrazeDateAnNo.clear();
          for (const TDateRow& row : grid->Rows()) {
            d.GrazeDate.push_back(row.date);
            // Head counts are rounded to the nearest whole animal and floored at 0: 12.6 becomes
            // 13 and -3 becomes 0. row.values[0] always exists because Rows gives each row one
            // value per value column.
            d.GrazeDateAnNo.push_back(std::max(0, static_cast<int>(std::lround(row.values[0]))));
          }
          d.GrazeDateCount = static_cast<int>(d.GrazeDate.size());
          s.SetSP_GrazeParams(p);
        });
    AddNode(mnSingleGraze, tr("Single paddock: grazing"), Scrolled(f));
  }

  // ---- subdivided paddock
  {
    TSettingsForm* f = NewForm();
    const auto r = Rec(&TEvsim::SHPparams, &TEvsim::SetSHPparams);
    f->AddGroup(tr("Subdivided paddock (SHP)"));
    f->AddFloat("SHP_pdk_area", tr("Paddock area"), tr("ha"), {0.01, 10000, 1, 2}, 1.0,
                Field<float>(r, RECORD_FIELD(SHP_pdk_area)));
    f->AddFloat("SHP_Wpas_graze", tr("Graze at"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(SHP_Wpas_graze)));
    f->AddFloat("SHP_Wresidual", tr("Grazing residual"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(SHP_Wresidual)));
    f->AddInt("SHP_days_on_pdk", tr("Days on each cell"), tr("days"), {1, 365, 1, 0},
              Field<int>(r, RECORD_FIELD(SHP_days_on_pdk)));
    f->AddChoice("SHP_Nreturn", tr("Excreta return"), {tr("Uniform"), tr("Sequence"), tr("Random")}, 0,
                 Field<int>(r, RECORD_FIELD(SHP_Nreturn)));
    auto* derived = new QLabel;
    derived->setObjectName("SHP_derived");
    // A read-only line showing values the simulation holds alongside the settings above. Its store
    // closure does nothing, and the text refreshes only when the page is loaded, not while the
    // user edits.
    f->AddRow(
        tr("Derived"), derived,
        [derived](const TEvsim& s) {
          const TSHPparams& p = s.SHPparams();
          // Cell area is shown with three decimals in the user's locale, so 0.125 ha appears in
          // full rather than rounded to 0.13.
          derived->setText(tr("%1 cells of %2 ha, %3 head")
                               .arg(p.SHP_no_cells)
                               .arg(QLocale().toString(p.SHP_cell_area, 'f', 3))
                               .arg(p.SHP_NoAnimals));
        },
        [](TEvsim&) {});
    AddNode(mnSubdivided, tr("Subdivided paddock"), Scrolled(f));
  }

  // ---- the rotation
  QTreeWidgetItem* rotation = nullptr;
  {
    TSettingsForm* f = NewForm();
    f->AddGroup(tr("Multiple paddock rotation"));
    f->AddInt("MP_HoldingPdk", tr("Holding paddock"), tr("paddock no."), kPaddockNo,
              Plain<int>([](const TEvsim& s) { return s.MP_HoldingPdk(); },
                         [](TEvsim& s, int v) { s.SetMP_HoldingPdk(v); }));
    f->AddInt("CropGrazePdk", tr("Crop paddock"), tr("paddock no."), kPaddockNo,
              Plain<int>([](const TEvsim& s) { return s.CropGrazePdk(); },
                         [](TEvsim& s, int v) { s.SetCropGrazePdk(v); }));
    AddNode(mnRotation, tr("Multiple paddocks"), Scrolled(f));
    // Taken after AddNode so that the phase, cut and crop nodes below become its children.
    rotation = FItems[mnRotation];
  }
  {
    auto* tabs = new QTabWidget;
    tabs->setObjectName("PhaseTabs");
    // One tab per rotation phase, numbered 1 to kNoRotationPhases, each with its own access pair
    // for phase k.
    for (int k = 1; k <= kNoRotationPhases; ++k) {
      TSettingsForm* f = NewForm();
      const auto r = PhaseRec(k);
      f->AddGroup(tr("Phase %1").arg(k));
      // The implement flag is held on TEvsim by phase index rather than inside the phase record,
      // so it uses Plain.
      f->AddCheck("MP_implement_phase", tr("Implement this phase"),
                  Plain<bool>([k](const TEvsim& s) { return s.MP_implement_phase(k); },
                              [k](TEvsim& s, bool v) { s.SetMP_implement_phase(k, v); }));
      f->AddDayMonth("PhaseStart", tr("Phase starts"), Field<int>(r, RECORD_FIELD(dy_start)),
                     Field<int>(r, RECORD_FIELD(mn_start)));
      f->AddChoice(
          "MP_GrazeOption", tr("Move stock by"),
          {tr("Fixed time rotation"), tr("Pasture dry weight"), tr("Leaf stage and pasture dry weight")}, 0,
          {[r](const TEvsim& s) {
             const int o = r.get(s).MP_GrazeOption;
             return o == 0 ? 0 : o - 2;
           },
           [r](TEvsim& s, int v) {
             TMP_GrazeParams p = r.get(s);
             p.MP_GrazeOption = v == 0 ? 0 : v + 2;
             r.set(s, p);
           }});
      f->AddCheck("Remove_Dry_MP_rotation", tr("Take dry cows out of the rotation"),
                  Field<bool>(r, RECORD_FIELD(Remove_Dry_MP_rotation)));
      f->AddGroup(tr("Fixed time rotation"));
      f->AddInt("DaysOnPdk", tr("Days on each paddock"), tr("days"), {1, 365, 1, 0},
                Field<int>(r, RECORD_FIELD(MP_GrazeParams_FixedTime.DaysOnPdk)));
      f->AddCheck("Sequence", tr("Graze paddocks in number order"),
                  Field<bool>(r, RECORD_FIELD(MP_GrazeParams_FixedTime.Sequence)));
      f->AddGroup(tr("Pasture dry weight"));
      f->AddFloat("Wt_graze", tr("Graze at"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                  Field<float>(r, RECORD_FIELD(MP_GrazeParams_Wt.Wpas_graze)));
      f->AddFloat("Wt_residual", tr("Grazing residual"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                  Field<float>(r, RECORD_FIELD(MP_GrazeParams_Wt.Wpas_residual)));
      f->AddFloat("Wt_moveon", tr("Move on at"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                  Field<float>(r, RECORD_FIELD(MP_GrazeParams_Wt.Wpas_moveon)));
      f->AddFloat("Wt_crit", tr("Chase feed above"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                  Field<float>(r, RECORD_FIELD(MP_GrazeParams_Wt.Wpas_crit)));
      f->AddCheck("Wt_ChaseFeed", tr("Chase feed"),
                  Field<bool>(r, RECORD_FIELD(MP_GrazeParams_Wt.ChaseFeed)));
      f->AddGroup(tr("Leaf stage and pasture dry weight"));
      f->AddFloat("LeafStage", tr("Graze at leaf stage"), tr("leaves"), {0, 10, 0.1, 1}, 1.0,
                  Field<float>(r, RECORD_FIELD(MP_GrazeParams_LeafStage.LeafStage)));
      f->AddFloat("LS_graze", tr("or graze at"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                  Field<float>(r, RECORD_FIELD(MP_GrazeParams_LeafStage.Wpas_graze)));
      f->AddFloat("LS_residual", tr("Grazing residual"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                  Field<float>(r, RECORD_FIELD(MP_GrazeParams_LeafStage.Wpas_residual)));
      f->AddFloat("LS_moveon", tr("Move on at"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                  Field<float>(r, RECORD_FIELD(MP_GrazeParams_LeafStage.Wpas_moveon)));
      f->AddFloat("LS_crit", tr("Chase feed above"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                  Field<float>(r, RECORD_FIELD(MP_GrazeParams_LeafStage.Wpas_crit)));
      f->AddCheck("LS_ChaseFeed", tr("Chase feed"),
                  Field<bool>(r, RECORD_FIELD(MP_GrazeParams_LeafStage.ChaseFeed)));
      tabs->addTab(Scrolled(f), tr("Phase %1").arg(k));
    }
    // The phase tabs sit under the rotation node in the tree.
    AddNode(mnRotationPhases, tr("Rotation phases"), tabs, rotation);
  }
  {
    TSettingsForm* f = NewForm();
    const auto r = Rec(&TEvsim::MP_CutParams, &TEvsim::SetMP_CutParams);
    f->AddGroup(tr("Conservation cuts"));
    f->AddCheck("MP_CutImplement", tr("Implement conservation cuts"),
                Field<bool>(r, RECORD_FIELD(Implement)));
    f->AddCheck("MP_CutApplydtRange", tr("Only between these dates"),
                Field<bool>(r, RECORD_FIELD(ApplydtRange)));
    f->AddDayMonth("MP_CutStart", tr("From"), Field<int>(r, RECORD_FIELD(dy_start)),
                   Field<int>(r, RECORD_FIELD(mn_start)));
    f->AddDayMonth("MP_CutEnd", tr("To"), Field<int>(r, RECORD_FIELD(dy_end)),
                   Field<int>(r, RECORD_FIELD(mn_end)));
    f->AddFloat("Wallocate2cut", tr("Close for cutting at"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(Wallocate2cut)));
    f->AddFloat("Wcut", tr("Cut at"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(Wcut)));
    f->AddInt("days2cut", tr("or cut after"), tr("days closed"), kDays,
              Field<int>(r, RECORD_FIELD(days2cut)));
    f->AddFloat("MP_CutResidual", tr("Cutting residual"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(Residual)));
    f->AddCheck("MP_Return2Litter", tr("Return cut material to litter"),
                Field<bool>(r, RECORD_FIELD(Return2Litter)));
    // Paddock checkboxes choosing which paddocks may be cut; they report edits through their own
    // Changed signal.
    auto* checks = new TPaddockChecks;
    checks->setObjectName("ImplementCut_pdk");
    connect(checks, &TPaddockChecks::Changed, this, &TSimulationPage::Changed);
    f->AddGroup(tr("Paddocks that may be cut"));
    f->AddRow(
        QString(), checks,
        [checks](const TEvsim& s) {
          TPaddockFlags flags{};
          // Paddock flags are indexed 1 to kMaxPaddocks; index 0 keeps its default and is never
          // stored.
          for (int p = 1; p <= kMaxPaddocks; ++p) flags[p] = s.MP_CutParams().ImplementCut_pdk[p];
          checks->SetFlags(flags);
        },
        [checks](TEvsim& s) {
          // The cut record is fetched, only ImplementCut_pdk is changed, and the record is written
          // back, so the other fields on this page keep their values.
          TMP_CutParams p = s.MP_CutParams();
          const TPaddockFlags flags = checks->Flags();
          for (int k = 1; k <= kMaxPaddocks; ++k) p.ImplementCut_pdk[k] = flags[k];
          s.SetMP_CutParams(p);
        });
    AddNode(mnConservationCuts, tr("Conservation cuts"), Scrolled(f), rotation);
  }
  {
    TSettingsForm* f = NewForm();
    const auto r = Rec(&TEvsim::MP_CutParams_date, &TEvsim::SetMP_CutParams_date);
    f->AddGroup(tr("Cuts on set dates"));
    f->AddFloat("MP_DateResidual", tr("Cutting residual"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                Field<float>(r, RECORD_FIELD(Residual)));
    f->AddCheck("MP_DateReturn2Litter", tr("Return cut material to litter"),
                Field<bool>(r, RECORD_FIELD(Return2Litter)));
    // One value column holds the paddock number to cut on each date.
    auto* grid = new TDateListGrid({tr("Paddock")});
    grid->setObjectName("MP_CutDates");
    connect(grid, &TDateListGrid::Changed, this, &TSimulationPage::Changed);
    f->AddRow(
        QString(), grid,
        [grid](const TEvsim& s) {
          const TMP_CutParams_date& d = s.MP_CutParams_date();
          std::vector<TDateRow> rows;
          // A date with no paddock number loads as paddock 1.
          for (int i = 0; i < d.CutDateCount && i < static_cast<int>(d.CutDate.size()); ++i)
            rows.push_back(
                {d.CutDate[i],
                 {i < static_cast<int>(d.PdkNo_cut.size()) ? static_cast<double>(d.PdkNo_cut[i]) : 1.0}});
          grid->SetRows(rows);
        },
        [grid](TEvsim& s) {
          TMP_CutParams_date d = s.MP_CutParams_date();
          d.CutDate.clear();
          d.PdkNo_cut.clear();
          for (const TDateRow& row : grid->Rows()) {
            d.CutDate.push_back(row.date);
            // Paddock numbers are rounded and clamped to 1 through kMaxPaddocks: 0 becomes 1, 2.4
            // becomes 2, and anything above kMaxPaddocks becomes kMaxPaddocks.
            d.PdkNo_cut.push_back(std::clamp(static_cast<int>(std::lround(row.values[0])), 1, kMaxPaddocks));
          }
          d.CutDateCount = static_cast<int>(d.CutDate.size());
          s.SetMP_CutParams_date(d);
        });
    AddNode(mnDatedCuts, tr("Cuts on set dates"), Scrolled(f), rotation);
  }
  {
    auto* tabs = new QTabWidget;
    tabs->setObjectName("CropTabs");
    // Two crop records exist for the crop paddock, reached as CropRec(1) and CropRec(2).
    for (int c = 1; c <= 2; ++c) {
      TSettingsForm* f = NewForm();
      const auto r = CropRec(c);
      f->AddGroup(tr("Crop %1 on the crop paddock").arg(c));
      f->AddCheck("ImplementGrazeCrop", tr("Implement this crop"),
                  Field<bool>(r, RECORD_FIELD(ImplementGrazeCrop)));
      f->AddDayMonth("CropSow", tr("Sowing date"), Field<int>(r, RECORD_FIELD(dy_sow)),
                     Field<int>(r, RECORD_FIELD(mn_sow)));
      f->AddChoice("Harvest_option", tr("Crop ends"),
                   {tr("Graze at stem elongation"), tr("Harvest at booting"), tr("Harvest at soft dough"),
                    tr("Harvest at maturity")},
                   0, Field<int>(r, RECORD_FIELD(Harvest_option)));
      f->AddGroup(tr("Cereal"));
      f->AddCheck("Include_graze", tr("Graze the cereal before stem elongation"),
                  Field<bool>(r, RECORD_FIELD(Include_graze)));
      f->AddFloat("Wcrop_graze", tr("Graze at"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                  Field<float>(r, RECORD_FIELD(Wcrop_graze)));
      f->AddFloat("Wcrop_res", tr("Grazing residual"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                  Field<float>(r, RECORD_FIELD(Wcrop_res)));
      f->AddFloat("Wcrop_moveon", tr("Move on at"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                  Field<float>(r, RECORD_FIELD(Wcrop_moveon)));
      f->AddGroup(tr("Brassica"));
      f->AddInt("days2graze", tr("Graze after"), tr("days from sowing"), kDays,
                Field<int>(r, RECORD_FIELD(days2graze)));
      f->AddFloat("Wcrop_res_brassica", tr("Grazing residual"), tr("t DM/ha"), kPasture, kShowTDMPerHa,
                  Field<float>(r, RECORD_FIELD(Wcrop_res_brassica)));
      tabs->addTab(Scrolled(f), tr("Crop %1").arg(c));
    }
    AddNode(mnRotationCrops, tr("Crops in the rotation"), tabs, rotation);
  }

  // ---- supplements
  QTreeWidgetItem* supplements = nullptr;
  {
    TSettingsForm* f = NewForm();
    // Pairs each supplement with its access pair so the three groups can be built by one loop;
    // name prefixes every entry's object name, as in Conc_fF.
    struct TSupp {
      QString name, title;
      TRecordAccess<TAnimalSupp> rec;
    };
    // Concentrate, mixed ration and forage all use the TAnimalSupp record, so the same three
    // fields apply to each.
    const TSupp supps[] = {{"Conc", tr("Concentrate"), Rec(&TEvsim::Conc, &TEvsim::SetConc)},
                           {"MR", tr("Mixed ration"), Rec(&TEvsim::MR, &TEvsim::SetMR)},
                           {"Forage", tr("Forage"), Rec(&TEvsim::Forage, &TEvsim::SetForage)}};
    for (const TSupp& s : supps) {
      f->AddGroup(s.title);
      f->AddFloat(s.name + "_fF", tr("Fibre (NDF)"), tr("% of DM"), kPercent, kShowPercent,
                  Field<float>(s.rec, RECORD_FIELD(fF)));
      f->AddFloat(s.name + "_fP", tr("Crude protein"), tr("% of DM"), kPercent, kShowPercent,
                  Field<float>(s.rec, RECORD_FIELD(fP)));
      f->AddFloat(s.name + "_digTot", tr("Digestibility"), "%", kPercent, kShowPercent,
                  Field<float>(s.rec, RECORD_FIELD(digTot)));
    }
    AddNode(mnSupplements, tr("Supplements"), Scrolled(f));
    supplements = FItems[mnSupplements];
  }

  // ---- feed plans per month
  {
    using TCol = TMonthTable::TColumn;
    using TKind = TMonthTable::TColumnKind;
    using TPlanGet = const TFeedMan_an& (TEvsim::*)(int, int) const;
    using TPlanSet = void (TEvsim::*)(int, int, const TFeedMan_an&);
    // Makes one numeric month-table column bound to a float member of TFeedMan_an through a
    // pointer to member, for the plan given by get and set. Both closures pass the current animal
    // category and the month they receive, and the setter fetches that month's record, changes the
    // one member and writes the record back.
    auto planColumn = [](TPlanGet get, TPlanSet set, const QString& heading, float TFeedMan_an::*field) {
      TCol c;
      c.heading = heading;
      c.scale = kShowKgDM;
      c.decimals = 2;
      c.getNumber = [get, field](const TEvsim& s, int m) { return (s.*get)(s.AnimalCategory(), m).*field; };
      c.setNumber = [get, set, field](TEvsim& s, int m, double v) {
        TFeedMan_an p = (s.*get)(s.AnimalCategory(), m);
        // The table hands over a double, which is narrowed to float to fit the record.
        p.*field = static_cast<float>(v);
        (s.*set)(s.AnimalCategory(), m, p);
      };
      return c;
    };
    auto planTable = [&](TPlanGet get, TPlanSet set) {
      // Six numeric columns for the minimum and maximum amount of each feed and the intake cap,
      // followed by a tick column and a text column built below.
      std::vector<TCol> cols{planColumn(get, set, tr("Conc min\nkg DM/hd/d"), &TFeedMan_an::Conc_an_mn),
                             planColumn(get, set, tr("Conc max\nkg DM/hd/d"), &TFeedMan_an::Conc_an_mx),
                             planColumn(get, set, tr("MR min\nkg DM/hd/d"), &TFeedMan_an::MR_an_mn),
                             planColumn(get, set, tr("MR max\nkg DM/hd/d"), &TFeedMan_an::MR_an_mx),
                             planColumn(get, set, tr("Forage max\nkg DM/hd/d"), &TFeedMan_an::Frg_an_mx),
                             planColumn(get, set, tr("Intake max\nkg DM/hd/d"), &TFeedMan_an::Itot_mx)};
      TCol limit;
      limit.heading = tr("Limit\nintake");
      limit.kind = TKind::Tick;
      // Tick columns exchange text: "1" for ticked and "0" otherwise, and the setter treats only
      // exactly "1" as true.
      limit.getText = [get](const TEvsim& s, int m) {
        return QString((s.*get)(s.AnimalCategory(), m).Implement_Itot_mx ? "1" : "0");
      };
      limit.setText = [get, set](TEvsim& s, int m, const QString& v) {
        TFeedMan_an p = (s.*get)(s.AnimalCategory(), m);
        p.Implement_Itot_mx = v == "1";
        (s.*set)(s.AnimalCategory(), m, p);
      };
      cols.push_back(limit);
      TCol order;
      order.heading = tr("Feeding order\n(codes 1-6)");
      order.kind = TKind::Text;
      // Shows FeedOrder slots 1 to 6 as space-separated codes, leaving out slots that hold 0 or
      // less; slot 0 is never shown.
      order.getText = [get](const TEvsim& s, int m) {
        const TFeedMan_an& p = (s.*get)(s.AnimalCategory(), m);
        QStringList codes;
        for (int i = 1; i <= 6; ++i)
          if (p.FeedOrder[i] > 0) codes << QString::number(p.FeedOrder[i]);
        return codes.join(' ');
      };
      // Parses a typed order: words are split on spaces, commas or semicolons, and each whole
      // number from 1 to 6 fills the next slot, while anything else, including text that is not a
      // number and so reads as 0, is dropped. "2, 1;6 9" stores 2, 1 and 6 in slots 1 to 3 and 0
      // in slots 4 to 6. Repeated codes are kept.
      order.setText = [get, set](TEvsim& s, int m, const QString& v) {
        TFeedMan_an p = (s.*get)(s.AnimalCategory(), m);
        // Starts from all zeros so that slots the text does not fill are cleared rather than left
        // over from the old order.
        std::array<int, 7> codes{};
        int i = 1;
        for (const QString& word : v.split(QRegularExpression("[\\s,;]+"), Qt::SkipEmptyParts)) {
          const int code = word.toInt();
          if (code >= 1 && code <= 6 && i <= 6) codes[i++] = code;
        }
        p.FeedOrder = codes;
        (s.*set)(s.AnimalCategory(), m, p);
      };
      cols.push_back(order);
      return cols;
    };
    auto* tabs = new QTabWidget;
    tabs->setObjectName("FeedPlanTabs");
    auto addTable = [&](std::vector<TCol> cols, const QString& title) {
      // Each plan gets its own month table, whose Load and Store run through the form row, so the
      // table joins the page's Load and Store.
      auto* table = new TMonthTable(std::move(cols));
      connect(table, &TMonthTable::Changed, this, &TSimulationPage::Changed);
      TSettingsForm* f = NewForm();
      f->AddNote(tr("Feeding order codes: 1 Pasture, 2 Min conc, 3 Max conc, 4 Min MR, 5 Max MR, 6 Forage."));
      f->AddRow(
          QString(), table, [table](const TEvsim& s) { table->Load(s); },
          [table](TEvsim& s) { table->Store(s); });
      // The copy button sits in a form row only for layout; its load and store closures do
      // nothing.
      auto* copy = new QPushButton(tr("Copy the chosen month to every month"));
      copy->setObjectName("CopyMonth");
      f->AddRow(
          QString(), copy, [](const TEvsim&) {}, [](TEvsim&) {});
      connect(copy, &QPushButton::clicked, this, [this, table] {
        // Uses the table's current row; with none chosen, currentRow is -1 and nothing happens.
        // The row index plus one is passed, so row 0 goes as 1.
        const int row = table->Table()->currentRow();
        if (row < 0) return;
        table->CopyMonthToAll(row + 1);
        ShowCopyMsg(2, FOptions, QCursor::pos(), this);
      });
      tabs->addTab(f, title);
    };
    // The four plans share the same columns and differ only in the TEvsim getter and setter passed
    // in.
    addTable(planTable(&TEvsim::FeedMan_Lact, &TEvsim::SetFeedMan_Lact), tr("Lactating"));
    addTable(planTable(&TEvsim::FeedMan_Preg, &TEvsim::SetFeedMan_Preg), tr("Pregnant"));
    addTable(planTable(&TEvsim::FeedMan_Growing, &TEvsim::SetFeedMan_Growing), tr("Growing"));
    addTable(planTable(&TEvsim::FeedMan_Mature, &TEvsim::SetFeedMan_Mature), tr("Dry mature"));

    // Columns for the dry-stock thresholds. They read the FeedMan_Wt record of the current
    // category for month m and, like planColumn, write back a copy with one member changed.
    auto wtColumn = [](const QString& heading, float TFeedMan_Wt_an::*field, double scale) {
      TCol c;
      c.heading = heading;
      c.scale = scale;
      // A scale of exactly 1.0 marks the live-weight columns, shown without decimals; the scaled
      // pasture columns get two decimals.
      c.decimals = scale == 1.0 ? 0 : 2;
      c.getNumber = [field](const TEvsim& s, int m) { return s.FeedMan_Wt(s.AnimalCategory(), m).*field; };
      c.setNumber = [field](TEvsim& s, int m, double v) {
        TFeedMan_Wt_an p = s.FeedMan_Wt(s.AnimalCategory(), m);
        p.*field = static_cast<float>(v);
        s.SetFeedMan_Wt(s.AnimalCategory(), m, p);
      };
      return c;
    };
    // Tick column for AlwaysAvailable, using the same "1" and "0" text as the intake limit column.
    TCol always;
    always.heading = tr("Always\navailable");
    always.kind = TKind::Tick;
    always.getText = [](const TEvsim& s, int m) {
      return QString(s.FeedMan_Wt(s.AnimalCategory(), m).AlwaysAvailable ? "1" : "0");
    };
    always.setText = [](TEvsim& s, int m, const QString& v) {
      TFeedMan_Wt_an p = s.FeedMan_Wt(s.AnimalCategory(), m);
      p.AlwaysAvailable = v == "1";
      s.SetFeedMan_Wt(s.AnimalCategory(), m, p);
    };
    // Pasture thresholds are held in kg C/ha: t DM/ha = kg C/ha / 450.
    constexpr double kKgCPerHaToTDM = 1.0 / 450.0;
    // The pasture threshold columns use the conversion above, so a stored 1350 kg C/ha corresponds
    // to 3 t DM/ha.
    addTable({always, wtColumn(tr("Start below\nkg live wt"), &TFeedMan_Wt_an::W_an_start, 1.0),
              wtColumn(tr("Stop above\nkg live wt"), &TFeedMan_Wt_an::W_an_stop, 1.0),
              wtColumn(tr("Start below\nt DM/ha pasture"), &TFeedMan_Wt_an::W_pas_start, kKgCPerHaToTDM),
              wtColumn(tr("Stop above\nt DM/ha pasture"), &TFeedMan_Wt_an::W_pas_stop, kKgCPerHaToTDM)},
             tr("Dry stock thresholds"));
    // The feed plans node sits under supplements, whose item was captured earlier for this.
    AddNode(mnFeedPlans, tr("Feed plans by month"), tabs, supplements);
  }

  // ---- fire
  {
    TSettingsForm* f = NewForm();
    const auto r = Rec(&TEvsim::FireParams, &TEvsim::SetFireParams);
    f->AddGroup(tr("Fire"));
    f->AddCheck("ImplementFire", tr("Implement fire"), Field<bool>(r, RECORD_FIELD(ImplementFire)));
    f->AddDayMonth("Fire", tr("Fire date"), Field<int>(r, RECORD_FIELD(Fire_dy)),
                   Field<int>(r, RECORD_FIELD(Fire_mn)));
    f->AddInt("FireFreq", tr("Fire every"), tr("years"), {1, 100, 1, 0},
              Field<int>(r, RECORD_FIELD(FireFreq)));
    // The reference year uses the same 1901 to 2099 span that the date grids accept.
    f->AddInt("Fire_yr_ref", tr("Reference year of regular fires"), QString(), {1901, 2099, 1, 0},
              Field<int>(r, RECORD_FIELD(Fire_yr_ref)));
    f->AddCheck("FireRandom", tr("Random fires (1 chance in the interval each year)"),
                Field<bool>(r, RECORD_FIELD(FireRandom)));
    f->AddGroup(tr("Combustion"));
    f->AddFloat("eps_fire", tr("Shoot and litter burnt"), "%", kPercent, kShowPercent,
                Field<float>(r, RECORD_FIELD(eps_fire)));
    f->AddFloat("be_COx", tr("Burnt C emitted as CO and CO2"), tr("fraction"), kFraction, 1.0,
                Field<float>(r, RECORD_FIELD(be_COx)));
    f->AddFloat("be_CH4", tr("Burnt C emitted as CH4"), tr("fraction"), kFraction, 1.0,
                Field<float>(r, RECORD_FIELD(be_CH4)));
    f->AddFloat("be_N2O", tr("Burnt N emitted as N2O"), tr("fraction"), kFraction, 1.0,
                Field<float>(r, RECORD_FIELD(be_N2O)));
    f->AddFloat("fN_ash", tr("N:C of ash"), tr("ratio"), kFraction, 1.0,
                Field<float>(r, RECORD_FIELD(fN_ash)));
    f->AddFloat("gam_ash", tr("Ash retained on the paddock"), tr("fraction"), kFraction, 1.0,
                Field<float>(r, RECORD_FIELD(gam_ash)));
    AddNode(mnFire, tr("Fire"), Scrolled(f));
  }

  // Which paddocks take part in a kind of strategy.
  auto paddockFlags = [this](TSettingsForm* f, const QString& name, bool (TEvsim::*get)(int) const,
                             void (TEvsim::*set)(int, bool)) {
    // paddockFlags adds a paddock checkbox group to a form, bound to a per-paddock getter and
    // setter on TEvsim; it serves the fertiliser, irrigation and nitrification inhibitor pages.
    auto* checks = new TPaddockChecks;
    checks->setObjectName(name);
    connect(checks, &TPaddockChecks::Changed, this, &TSimulationPage::Changed);
    f->AddGroup(tr("Paddocks included"));
    f->AddRow(
        QString(), checks,
        [checks, get](const TEvsim& s) {
          TPaddockFlags flags{};
          // Only paddocks 1 to kMaxPaddocks are read; flag 0 keeps its default.
          for (int p = 1; p <= kMaxPaddocks; ++p) flags[p] = (s.*get)(p);
          checks->SetFlags(flags);
        },
        [checks, set](TEvsim& s) {
          const TPaddockFlags flags = checks->Flags();
          // Each paddock is written through its own setter call, so there is no record to fetch
          // first.
          for (int p = 1; p <= kMaxPaddocks; ++p) (s.*set)(p, flags[p]);
        });
  };

  // ---- fertiliser
  {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // The head form sits above the strategy tabs and holds settings shared by all strategies: the
    // two urine-patch options and which paddocks get fertiliser.
    TSettingsForm* head = NewForm();
    head->AddCheck("BulkNuTest", tr("Soil test includes the urine-patch area"),
                   Plain<bool>([](const TEvsim& s) { return s.BulkNuTest(); },
                               [](TEvsim& s, bool v) { s.SetBulkNuTest(v); }));
    head->AddCheck("BulkNuApp", tr("Apply fertiliser to the urine-patch area too"),
                   Plain<bool>([](const TEvsim& s) { return s.BulkNuApp(); },
                               [](TEvsim& s, bool v) { s.SetBulkNuApp(v); }));
    paddockFlags(head, "ImplementFert", &TEvsim::ImplementFert, &TEvsim::SetImplementFert);
    column->addWidget(head);
    auto* tabs = new QTabWidget;
    tabs->setObjectName("FertTabs");
    // One tab and one access pair per strategy, 1 to kNoStrategies; the irrigation and inhibitor
    // pages follow the same pattern.
    for (int k = 1; k <= kNoStrategies; ++k) {
      TSettingsForm* f = NewForm();
      const auto r = FertRec(k);
      f->AddGroup(tr("Strategy %1").arg(k));
      f->AddCheck("FertImplement", tr("Implement fertilizer option"),
                  Field<bool>(r, RECORD_FIELD(Implement)));
      f->AddChoice("FertOption", tr("Apply by"),
                   {tr("Critical soil N (ppm)"), tr("Plant N as % of optimum"), tr("Rotation: graze"),
                    tr("Rotation: cut"), tr("Fixed date"), tr("Specified dates")},
                   1, Field<int>(r, RECORD_FIELD(FertOption)));
      f->AddFloat("AmountNO3", tr("Nitrate N per application"), tr("kg N/ha"), {0, 1000, 5, 1}, kShowKgPerHa,
                  Field<float>(r, RECORD_FIELD(Amount[csNO3])));
      f->AddFloat("AmountNH4", tr("Ammonium (urea) N per application"), tr("kg N/ha"), {0, 1000, 5, 1},
                  kShowKgPerHa, Field<float>(r, RECORD_FIELD(Amount[csNH4])));
      f->AddFloat("SoilNuCrit", tr("Critical soil mineral N, 0-15 cm"), tr("ppm"), {0, 1000, 1, 1}, 1.0,
                  Field<float>(r, RECORD_FIELD(SoilNuCrit[elN])));
      f->AddFloat("LeafNuFracCrit", tr("Critical leaf N"), tr("% of optimum"), kPercent, kShowPercent,
                  Field<float>(r, RECORD_FIELD(LeafNuFracCrit[elN])));
      f->AddInt("FertMinDays", tr("Minimum interval"), tr("days"), kDays,
                Field<int>(r, RECORD_FIELD(MinDaysBetweenApp)));
      f->AddCheck("ApplyDailyEquiv", tr("Rotation options: amount per day since release"),
                  Field<bool>(r, RECORD_FIELD(ApplyDailyEquiv)));
      f->AddDayMonth("FertApp", tr("Fixed date"), Field<int>(r, RECORD_FIELD(App_dy)),
                     Field<int>(r, RECORD_FIELD(App_mn)));
      f->AddCheck("FertApplydtRange", tr("Only between these dates"),
                  Field<bool>(r, RECORD_FIELD(ApplydtRange)));
      f->AddDayMonth("FertStart", tr("From"), Field<int>(r, RECORD_FIELD(dy_start)),
                     Field<int>(r, RECORD_FIELD(mn_start)));
      f->AddDayMonth("FertEnd", tr("To"), Field<int>(r, RECORD_FIELD(dy_end)),
                     Field<int>(r, RECORD_FIELD(mn_end)));
      f->AddGroup(tr("Specified dates"));
      // Two value columns: values[0] is nitrate N and values[1] is ammonium N, matching csNO3 and
      // csNH4 in the load and store closures.
      auto* grid = new TDateListGrid({tr("Nitrate N\nkg N/ha"), tr("Ammonium N\nkg N/ha")});
      grid->setObjectName("FertDates");
      connect(grid, &TDateListGrid::Changed, this, &TSimulationPage::Changed);
      f->AddRow(
          QString(), grid,
          [grid, k](const TEvsim& s) {
            const TFertParams_date& d = s.Fertilizer(k).Params().FertParams_date;
            std::vector<TDateRow> rows;
            for (int i = 0; i < d.FertDateCount && i < static_cast<int>(d.FertDate.size()); ++i) {
              // A date without a matching amount entry loads with both amounts at 0.
              const TCSArrayS a =
                  i < static_cast<int>(d.FertDateAmount.size()) ? d.FertDateAmount[i] : TCSArrayS{};
              // Amounts are multiplied by kShowKgPerHa for display and divided by it again on
              // store, so an unedited value returns to its stored units.
              rows.push_back({d.FertDate[i], {a[csNO3] * kShowKgPerHa, a[csNH4] * kShowKgPerHa}});
            }
            grid->SetRows(rows);
          },
          [grid, k](TEvsim& s) {
            // Fetches the whole strategy parameters so that only the dated list changes, then
            // writes them back through SetParams.
            TFertParams p = s.Fertilizer(k).Params();
            TFertParams_date& d = p.FertParams_date;
            d.FertDate.clear();
            d.FertDateAmount.clear();
            for (const TDateRow& row : grid->Rows()) {
              TCSArrayS a{};
              a[csNO3] = static_cast<float>(row.values[0] / kShowKgPerHa);
              a[csNH4] = static_cast<float>(row.values[1] / kShowKgPerHa);
              d.FertDate.push_back(row.date);
              d.FertDateAmount.push_back(a);
            }
            d.FertDateCount = static_cast<int>(d.FertDate.size());
            s.Fertilizer(k).SetParams(p);
          });
      tabs->addTab(Scrolled(f), tr("Strategy %1").arg(k));
    }
    // Stretch 1 gives the tabs all the height left under the head form.
    column->addWidget(tabs, 1);
    AddNode(mnFertiliser, tr("Fertiliser"), page);
  }

  // ---- irrigation
  {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    TSettingsForm* head = NewForm();
    // The irrigation head form holds only the paddock flags.
    paddockFlags(head, "ImplementIrrig", &TEvsim::ImplementIrrig, &TEvsim::SetImplementIrrig);
    column->addWidget(head);
    auto* tabs = new QTabWidget;
    tabs->setObjectName("IrrigTabs");
    for (int k = 1; k <= kNoStrategies; ++k) {
      TSettingsForm* f = NewForm();
      const auto r = IrrigRec(k);
      f->AddGroup(tr("Strategy %1").arg(k));
      f->AddCheck("IrrigImplement", tr("Implement irrigation option"),
                  Field<bool>(r, RECORD_FIELD(Implement)));
      f->AddChoice("IrrigOption", tr("Irrigate by"),
                   {tr("Rainfall deficit"), tr("Soil water status"), tr("Plant water status"),
                    tr("Fixed intervals"), tr("Specified dates")},
                   1, Field<int>(r, RECORD_FIELD(IrrigOption)));
      f->AddInt("IrrigAmount", tr("Amount per application"), tr("mm"), {0, 500, 5, 0},
                Field<int>(r, RECORD_FIELD(Amount)));
      f->AddInt("RainfallDeficitCrit", tr("Critical rainfall deficit (ET - rain)"), tr("mm"), {0, 1000, 5, 0},
                Field<int>(r, RECORD_FIELD(RainfallDeficitCrit)));
      f->AddFloat("SoilWaterFracCrit", tr("Critical plant-available soil water"), "%", kPercent, kShowPercent,
                  Field<float>(r, RECORD_FIELD(SoilWaterFracCrit)));
      f->AddFloat("GLFwaterCrit", tr("Critical plant water status (GLF water)"), tr("0-1"), kFraction, 1.0,
                  Field<float>(r, RECORD_FIELD(GLFwaterCrit)));
      f->AddInt("IrrigInterval", tr("Fixed interval"), tr("days"), {1, 365, 1, 0},
                Field<int>(r, RECORD_FIELD(IrrigInterval)));
      f->AddInt("IrrigMinDays", tr("Minimum interval"), tr("days"), kDays,
                Field<int>(r, RECORD_FIELD(MinDaysBetweenApp)));
      f->AddInt("hour_start", tr("Water from"), tr("hour of day"), {0, 24, 1, 0},
                Field<int>(r, RECORD_FIELD(hour_start)));
      f->AddInt("hour_end", tr("Water until"), tr("hour of day"), {0, 24, 1, 0},
                Field<int>(r, RECORD_FIELD(hour_end)));
      f->AddCheck("IrrigApplydtRange", tr("Only between these dates"),
                  Field<bool>(r, RECORD_FIELD(ApplydtRange)));
      f->AddDayMonth("IrrigStart", tr("From"), Field<int>(r, RECORD_FIELD(dy_start)),
                     Field<int>(r, RECORD_FIELD(mn_start)));
      f->AddDayMonth("IrrigEnd", tr("To"), Field<int>(r, RECORD_FIELD(dy_end)),
                     Field<int>(r, RECORD_FIELD(mn_end)));
      f->AddGroup(tr("Specified dates"));
      // One value column holds the water amount, in mm, for each date.
      auto* grid = new TDateListGrid({tr("Amount\nmm")});
      grid->setObjectName("IrrigDates");
      connect(grid, &TDateListGrid::Changed, this, &TSimulationPage::Changed);
      f->AddRow(
          QString(), grid,
          [grid, k](const TEvsim& s) {
            const TIrrigParams_date& d = s.Irrigation(k).Params().IrrigParams_date;
            std::vector<TDateRow> rows;
            // A date with no amount entry loads with 0 mm.
            for (int i = 0; i < d.IrrigDateCount && i < static_cast<int>(d.IrrigDate.size()); ++i)
              rows.push_back(
                  {d.IrrigDate[i],
                   {i < static_cast<int>(d.IrrigDateAmount.size()) ? static_cast<double>(d.IrrigDateAmount[i])
                                                                   : 0.0}});
            grid->SetRows(rows);
          },
          [grid, k](TEvsim& s) {
            TIrrigParams p = s.Irrigation(k).Params();
            TIrrigParams_date& d = p.IrrigParams_date;
            d.IrrigDate.clear();
            d.IrrigDateAmount.clear();
            for (const TDateRow& row : grid->Rows()) {
              d.IrrigDate.push_back(row.date);
              // Amounts are stored as typed, narrowed to float, with no rounding and no lower
              // bound.
              d.IrrigDateAmount.push_back(static_cast<float>(row.values[0]));
            }
            d.IrrigDateCount = static_cast<int>(d.IrrigDate.size());
            s.Irrigation(k).SetParams(p);
          });
      tabs->addTab(Scrolled(f), tr("Strategy %1").arg(k));
    }
    column->addWidget(tabs, 1);
    AddNode(mnIrrigation, tr("Irrigation"), page);
  }

  // ---- nitrification inhibitor
  {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    TSettingsForm* head = NewForm();
    paddockFlags(head, "ImplementNI", &TEvsim::ImplementNI, &TEvsim::SetImplementNI);
    column->addWidget(head);
    auto* tabs = new QTabWidget;
    tabs->setObjectName("NITabs");
    for (int k = 1; k <= kNoStrategies; ++k) {
      TSettingsForm* f = NewForm();
      // Inhibitor strategies have no date list; each tab edits one strategy record through NIRec.
      const auto r = NIRec(k);
      f->AddGroup(tr("Strategy %1").arg(k));
      f->AddCheck("NIImplement", tr("Implement nitrification inhibitor"),
                  Field<bool>(r, RECORD_FIELD(Implement)));
      f->AddDayMonth("NIApp", tr("Application date"), Field<int>(r, RECORD_FIELD(App_dy)),
                     Field<int>(r, RECORD_FIELD(App_mn)));
      f->AddFloat("NI_init", tr("Initial value"), tr("0-1"), kFraction, 1.0,
                  Field<float>(r, RECORD_FIELD(NI_init)));
      f->AddInt("NI_duration", tr("Duration"), tr("days"), {1, 3650, 1, 0},
                Field<int>(r, RECORD_FIELD(NI_duration)));
      f->AddFloat("NI_q", tr("Curvature coefficient"), QString(), {0, 20, 0.1, 2}, 1.0,
                  Field<float>(r, RECORD_FIELD(NI_q)));
      f->AddNote(
          tr("The rate of nitrification of ammonium is reduced in proportion to the inhibition coefficient"));
      tabs->addTab(Scrolled(f), tr("Strategy %1").arg(k));
    }
    column->addWidget(tabs, 1);
    AddNode(mnNitrifInhib, tr("Nitrification inhibitor"), page);
  }

  // The tree and the page stack share a splitter; stretch factor 1 on index 1 gives any extra
  // width to the pages rather than the tree.
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(FTree);
  splitter->addWidget(FPages);
  splitter->setStretchFactor(1, 1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);
  // All branches are opened so every node is visible from the start.
  FTree->expandAll();
  // Each tree item stores its page index under Qt::UserRole, set in AddNode, and selecting the
  // item shows that page. A null item, as when the current item is cleared, is ignored.
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item) FPages->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
  });
  // Starts on the management option page.
  SelectNode(mnOption);
}

// Every form of the page must be made here: this forwards the form's Changed signal and records
// the form in FForms, the list that Load and Store walk in creation order.
TSettingsForm* TManagementPage::NewForm() {
  auto* form = new TSettingsForm;
  connect(form, &TSettingsForm::Changed, this, &TSimulationPage::Changed);
  FForms.push_back(form);
  return form;
}

// Adds page to the stack and a tree item titled title, top-level when parent is null. The item
// keeps the page's stack index, and FItems[node] points at it so the node id can find it later.
void TManagementPage::AddNode(int node, const QString& title, QWidget* page, QTreeWidgetItem* parent) {
  auto* item = parent ? new QTreeWidgetItem(parent, {title}) : new QTreeWidgetItem(FTree, {title});
  item->setData(0, Qt::UserRole, FPages->addWidget(page));
  FItems[node] = item;
}

// Ids out of range or not yet built are ignored. The page is set directly as well as the tree
// item, because setCurrentItem on an item that is already current does not emit
// currentItemChanged.
void TManagementPage::SelectNode(int node) {
  if (node < 0 || node >= kManagementNodeCount || !FItems[node]) return;
  FTree->setCurrentItem(FItems[node]);
  FPages->setCurrentIndex(FItems[node]->data(0, Qt::UserRole).toInt());
}

// Linear search of FItems for the tree's current item; returns the first node id that matches, or
// -1 when none does.
int TManagementPage::CurrentNode() const {
  for (int n = 0; n < kManagementNodeCount; ++n)
    if (FItems[n] == FTree->currentItem()) return n;
  return -1;
}

// Loads every form in creation order, including the forms of slots and tabs not on show.
void TManagementPage::Load(const TEvsim& sim) {
  for (TSettingsForm* f : FForms) f->Load(sim);
}

// Stores every form in creation order; the method is const because only the simulation is written.
void TManagementPage::Store(TEvsim& sim) const {
  for (TSettingsForm* f : FForms) f->Store(sim);
}

}  // namespace veldra::ui
