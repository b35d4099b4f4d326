/*
 * Defines the stock editor's parameter table and the hooks that the shared parameter editor calls.
 * These hooks list the edition's built-in animal types, load and save set files, and make user
 * sets, while ReadWorking and WriteWorking move the edited TAnimalParams record to and from the
 * working TEvanimal. Three response graphs are computed on a copy of the working animal, so
 * drawing never changes the set being edited. The graph page's day count, intake scale and Mature
 * check box each redraw all three graphs when they change.
 */
#include "ui/editors/FrmAnimal.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "files/EvSimFileHandling.hpp"
#include "graphs/EvGraph2.hpp"
#include "messages/Messages.hpp"
#include "ui/editors/EditorGraphs.hpp"
#include "ui/widgets/SpinEdits.hpp"

namespace veldra::ui {

namespace {

using Def = TParamDef<TAnimalParams>;

// Gives a row its field. The lambda returns the address of that member in whichever TAnimalParams
// record it is handed, so the one table can be bound to any record, here FEdit.
#define P_(field) [](TAnimalParams& r) -> TParamRef { return &r.field; }

// The parameters a user sets; the derived ones (birth and mature protein, fat and water, milk
// energy and the like) follow from these whenever the set changes.
const std::vector<Def>& AnimalTable() {
  // Each row holds the page name, key, label, unit, a scale, the lowest and highest value, the
  // step and the field accessor. Rows are grouped by their first value. Most rows start at 0; the
  // exceptions are tau_Preg, n_foetus and Ilact_mx_sf at 1 and rho_milk at 0.5. The table is built
  // on the first call and kept for the life of the program.
  static const std::vector<Def> table = {
      {"Growth and body", "Wb", "Birth weight", "kg", 1, 0, 200, 1, P_(Wb)},
      {"Growth and body", "Wmx_opt", "Normal mature weight", "kg", 1, 0, 2000, 5, P_(Wmx_opt)},
      {"Growth and body", "fFmn", "Fat fraction at birth (least)", "", 1, 0, 1, 0.01f, P_(fFmn)},
      {"Growth and body", "fFmx_opt", "Fat fraction at normal mature weight", "", 1, 0, 1, 0.01f,
       P_(fFmx_opt)},
      {"Growth and body", "fFmx_mx", "Fat fraction at the highest mature weight", "", 1, 0, 1, 0.01f,
       P_(fFmx_mx)},
      {"Growth and body", "W_H2P", "Water to protein ratio", "", 1, 0, 10, 0.1f, P_(W_H2P)},
      {"Growth and body", "dW_F_mx_mature", "Fastest fat gain of a mature animal", "kg/day", 1, 0, 10, 0.01f,
       P_(dW_F_mx_mature)},
      {"Growth and body", "mu_Pg", "Protein growth (Gompertz) coefficient", "per day", 1, 0, 1, 0.001f,
       P_(mu_Pg)},
      {"Growth and body", "k_P", "Protein turnover", "per day", 1, 0, 1, 0.001f, P_(k_P)},
      {"Growth and body", "k_Fg", "Fat growth coefficient", "kg fat/kg protein/day", 1, 0, 10, 0.005f,
       P_(k_Fg)},
      {"Growth and body", "k_Fd", "Fat loss coefficient", "kg fat/kg protein/day", 1, 0, 1, 0.001f, P_(k_Fd)},
      {"Energy", "E_P", "Energy in protein", "MJ/kg", 1, 0, 100, 0.1f, P_(E_P)},
      {"Energy", "E_F", "Energy in fat", "MJ/kg", 1, 0, 100, 0.1f, P_(E_F)},
      {"Energy", "Y_Pg", "Efficiency of protein gain", "", 1, 0, 1, 0.01f, P_(Y_Pg)},
      {"Energy", "Y_Fg", "Efficiency of fat gain", "", 1, 0, 1, 0.01f, P_(Y_Fg)},
      {"Energy", "Y_Pd", "Efficiency of protein use", "", 1, 0, 1, 0.01f, P_(Y_Pd)},
      {"Energy", "Y_Fd", "Efficiency of fat use", "", 1, 0, 1, 0.01f, P_(Y_Fd)},
      {"Energy", "al_travel", "Energy for activity", "MJ/kg live weight/day", 1, 0, 1, 0.001f, P_(al_travel)},
      {"Energy", "E_UN", "Energy cost of urine N", "MJ/kg N", 1, 0, 200, 1, P_(E_UN)},
      {"Energy", "E_D", "Energy E_D (not used by the model)", "", 1, 0, 1000, 0.1f, P_(E_D)},
      {"Intake", "Wpas_ref_I", "Pasture on offer for full intake", "kg DM/ha", 1 / 0.45f, 0, 20000, 50,
       P_(Wpas_ref_I)},
      {"Intake", "Wpas_h_I", "Pasture on offer for half intake", "kg DM/ha", 1 / 0.45f, 0, 20000, 10,
       P_(Wpas_h_I)},
      {"Intake", "q_pas_I", "Curvature of the pasture response", "", 1, 0, 20, 0.1f, P_(q_pas_I)},
      {"Intake", "dig_ref", "Digestibility for full intake", "", 1, 0, 1, 0.01f, P_(dig_ref)},
      {"Intake", "dig_h", "Digestibility for half intake", "", 1, 0, 1, 0.01f, P_(dig_h)},
      {"Intake", "q_dig_I", "Curvature of the digestibility response", "", 1, 0, 20, 0.1f, P_(q_dig_I)},
      {"Intake", "intake_days_mx", "Days to full rumen development", "days", 1, 0, 1000, 1,
       P_(intake_days_mx)},
      {"Intake", "intake_days_sf", "Curvature of the young animal's intake", "", 1, 0, 20, 0.1f,
       P_(intake_days_sf)},
      {"Intake", "gam_sub", "Pasture replaced per kg of supplement", "kg/kg", 1, 0, 2, 0.01f, P_(gam_sub)},
      {"Intake", "fF_mn", "Least fibre in the diet", "fraction", 1, 0, 1, 0.01f, P_(fF_mn)},
      {"Intake", "fP_crit", "Protein in the reference pasture", "fraction", 1, 0, 1, 0.01f, P_(fP_crit)},
      {"Intake", "fS_pas_ref", "Soluble part of the reference pasture", "fraction", 1, 0, 1, 0.01f,
       P_(fS_pas_ref)},
      {"Pregnancy", "tau_Preg", "Length of pregnancy", "days", 1, 1, 400, 1, P_(tau_Preg)},
      {"Pregnancy", "lam_Preg", "Part of pregnancy to half the birth weight", "", 1, 0, 1, 0.01f,
       P_(lam_Preg)},
      {"Pregnancy", "gam_Preg", "Extra energy of pregnancy", "", 1, 0, 10, 0.05f, P_(gam_Preg)},
      {"Pregnancy", "n_foetus", "Young per birth", "", 1, 1, 4, 1, P_(n_foetus)},
      {"Lactation and milk", "lact_days", "Length of lactation", "days", 1, 0, 1000, 1, P_(lact_days)},
      {"Lactation and milk", "Ilact_mx_sf", "Highest lactation intake factor", "", 1, 1, 5, 0.05f,
       P_(Ilact_mx_sf)},
      {"Lactation and milk", "Ilact_dymx", "Day of the intake peak", "days", 1, 0, 500, 1, P_(Ilact_dymx)},
      {"Lactation and milk", "Ilact_al_1", "Curvature before the peak", "", 1, 0, 10, 0.05f, P_(Ilact_al_1)},
      {"Lactation and milk", "Ilact_al_2", "Curvature after the peak", "", 1, 0, 10, 0.05f, P_(Ilact_al_2)},
      {"Lactation and milk", "Flact_dy0", "Days of fat loss in early lactation", "days", 1, 0, 500, 1,
       P_(Flact_dy0)},
      {"Lactation and milk", "dWfd_lact_mx", "Fastest fat loss in early lactation", "kg/day", 1, 0, 10, 0.05f,
       P_(dWfd_lact_mx)},
      {"Lactation and milk", "Y_L", "Efficiency of milk production", "", 1, 0, 1, 0.01f, P_(Y_L)},
      {"Lactation and milk", "fFat_milk", "Fat in milk", "fraction", 1, 0, 1, 0.001f, P_(fFat_milk)},
      {"Lactation and milk", "fProtein_milk", "Protein in milk", "fraction", 1, 0, 1, 0.001f,
       P_(fProtein_milk)},
      {"Lactation and milk", "fLactose_milk", "Lactose in milk", "fraction", 1, 0, 1, 0.001f,
       P_(fLactose_milk)},
      {"Lactation and milk", "E_Lactose", "Energy in lactose", "MJ/kg", 1, 0, 100, 0.1f, P_(E_Lactose)},
      {"Lactation and milk", "rho_milk", "Milk density", "kg/L", 1, 0.5f, 2, 0.01f, P_(rho_milk)},
      {"Lactation and milk", "dig_milk", "Digestibility of milk for the young", "", 1, 0, 1, 0.01f,
       P_(dig_milk)},
      {"Excreta and methane", "lamCH4ref", "Digestible energy lost as methane", "fraction", 1, 0, 1, 0.005f,
       P_(lamCH4ref)},
      {"Excreta and methane", "fF_pas_CH4_ref", "Fibre of the reference diet for methane", "fraction", 1, 0,
       1, 0.01f, P_(fF_pas_CH4_ref)},
      {"Excreta and methane", "fBN", "N in rumen microbes", "fraction", 1, 0, 1, 0.01f, P_(fBN)},
      {"Excreta and methane", "muB", "Rumen microbial loss", "of intake per day", 1, 0, 1, 0.005f, P_(muB)},
      {"Excreta and methane", "Urine_events", "Urinations per animal per day", "", 1, 0, 100, 1,
       P_(Urine_events)},
      {"Excreta and methane", "Urine_area", "Area of a urine patch", "m2", 1, 0, 10, 0.05f, P_(Urine_area)},
      {"Excreta and methane", "tf_sd_1", "Trampling: first stocking density", "head/ha", 1, 0, 1000, 1,
       P_(tf_sd_1)},
      {"Excreta and methane", "tf_f_1", "Trampling: dead pasture trampled at it", "per day", 1, 0, 1, 0.005f,
       P_(tf_f_1)},
      {"Excreta and methane", "tf_sd_2", "Trampling: second stocking density", "head/ha", 1, 0, 1000, 1,
       P_(tf_sd_2)},
      {"Excreta and methane", "tf_f_2", "Trampling: dead pasture trampled at it", "per day", 1, 0, 1, 0.005f,
       P_(tf_f_2)},
  };
  return table;
}

#undef P_

}  // namespace

// FAnimal starts as the edition's first animal type. The parameter pages, the graph page with its
// controls and the compare page are all added before Open runs.
TFrmAnimal::TFrmAnimal(TVDFrmOptions& options, QWidget* parent)
    : TFrmParamEditor(options, TLibraryKind::Animal, parent), FAnimal(options.GetAnimalTypeModel(1)) {
  setObjectName("FrmAnimal");
  setWindowTitle("Animal parameters");
  // BindFields ties each table row to the matching member of FEdit, the record the pages edit.
  // ReadWorking copies FAnimal's parameters into FEdit, and WriteWorking copies them back.
  AddParamPages(BindFields(AnimalTable(), FEdit));
  AddPage("Intake, growth and lactation", BuildGraphPage());
  AddComparePage();
  Open();
}

QWidget* TFrmAnimal::BuildGraphPage() {
  // DrawGraphs finds these graphs again by these object names, through Graph().
  const std::vector<TEvGraph2*> graphs = {
      NewResponseGraph("grIntake", "Pasture intake", "Days", "kg DM/day"),
      NewResponseGraph("grGrowth", "Live weight", "Days", "kg"),
      NewResponseGraph("grLactation", "Lactation", "Days of lactation", "Factor"),
  };
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* controls = new QHBoxLayout;
  // The day count runs from 10 to one below kMaxGrowDays and starts at 1000. DrawGraphs keeps one
  // protein value per day, so this bound also limits that vector's size.
  FDays = new TISpinEdit(page);
  FDays->setObjectName("seTotalDays");
  FDays->SetMinValue(10);
  FDays->SetMaxValue(kMaxGrowDays - 1);
  FDays->SetIncrement(50);
  FDays->SetValue(1000);
  // A percentage from 0 to 500, starting at 100. DrawGraphs divides it by 100, so 100 draws intake
  // as computed and 0 draws it flat at zero.
  FIntakeScale = new TISpinEdit(page);
  FIntakeScale->setObjectName("seIntakeScale");
  FIntakeScale->SetMinValue(0);
  FIntakeScale->SetMaxValue(500);
  FIntakeScale->SetIncrement(5);
  FIntakeScale->SetValue(100);
  for (TISpinEdit* edit : {FDays, FIntakeScale}) edit->setMinimumWidth(90);
  FMature = new QCheckBox("Mature", page);
  FMature->setObjectName("cbMature");
  controls->addWidget(new QLabel("Total number of days", page));
  controls->addWidget(FDays);
  controls->addSpacing(16);
  controls->addWidget(new QLabel("Intake scale factor, %", page));
  controls->addWidget(FIntakeScale);
  controls->addSpacing(16);
  controls->addWidget(FMature);
  controls->addStretch(1);
  layout->addLayout(controls);
  layout->addWidget(GraphPage(graphs), 1);
  // A change to any of the three controls redraws all three graphs, not only the one it affects.
  connect(FDays, &TISpinEdit::ValueEdited, this, [this] { DrawGraphs(); });
  connect(FIntakeScale, &TISpinEdit::ValueEdited, this, [this] { DrawGraphs(); });
  connect(FMature, &QCheckBox::toggled, this, [this] { DrawGraphs(); });
  return page;
}

// The edition offers its own animal types: list position i is model type GetAnimalTypeModel(i + 1).
int TFrmAnimal::SystemSetCount() const { return Options().GetAnimalSysNo(); }

// List position index is model type index + 1, the same mapping LoadSystemSet uses. The name is
// looked up among the working animal's type names.
std::string TFrmAnimal::SystemSetName(int index) const {
  return NameOfType(FAnimal.Names(), Options().GetAnimalTypeModel(index + 1));
}

void TFrmAnimal::LoadSystemSet(int index) {
  // A fresh animal of that built-in type is copied over the working one, replacing every
  // parameter.
  const TEvanimal builtIn(Options().GetAnimalTypeModel(index + 1));
  FAnimal.Assign(&builtIn);
}

bool TFrmAnimal::LoadSetFile(const std::string& file, TFileProps& props) {
  // Reads into a separate user set (type 0) and copies it over the working animal only when the
  // read succeeds. A failed read therefore leaves the set being edited as it was.
  TEvanimal loaded(0);
  if (!LoadAnimalFile(file, ModuleName(), props, loaded)) return false;
  FAnimal.Assign(&loaded);
  return true;
}

bool TFrmAnimal::SaveSetFile(const std::string& file, const TFileProps& props, std::string* error) {
  return SaveAnimalFile(file, props, FAnimal, error);
}

void TFrmAnimal::MakeUserSet(const std::string& name) {
  // A type 0 object takes the working set's core animal type and parameters and the new name, then
  // replaces the working set. The current edits thus become a user set under that name.
  TEvanimal user(0);
  user.SetCoreAnimalType(FAnimal.CoreAnimalType());
  user.SetParams(FAnimal.Params());
  user.SetName(name);
  FAnimal.Assign(&user);
}

void TFrmAnimal::DrawGraphs() {
  // FDays is null until BuildGraphPage has run, so a draw requested before the graph page exists
  // does nothing. Once FDays is set, FIntakeScale and FMature are set too.
  if (!FDays) return;
  const int days = FDays->Value();
  // Converts the percentage to a factor: 150 gives 1.5.
  const float scale = static_cast<float>(FIntakeScale->Value()) / 100.0f;
  // Init grows a newborn to maturity once, which fills the reference intake table.
  TEvanimal probe;
  // All the work is done on a copy, because Init and SetMature would otherwise change the animal
  // being edited. SetMature is applied to the copy after Init.
  probe.Assign(&FAnimal);
  probe.Init();
  probe.SetMature(FMature->isChecked());
  const TAnimalParams& p = probe.Params();
  const TAnimalI_Wref& ref = probe.I_Wref();

  // Protein mass day by day at the potential growth rate (constant when mature), and live
  // weight read from the reference growth table at that protein mass.
  std::vector<float> protein(static_cast<size_t>(days) + 1, probe.Mature() ? p.W_Pmx : p.W_Pb);
  if (!probe.Mature())
    for (size_t d = 1; d < protein.size(); ++d)
      protein[d] = protein[d - 1] + probe.Calc_dW_P_pot(protein[d - 1]);
  auto weight = [&ref](float WP) {
    // Finds the first reference protein mass not below WP, treating arrWP as rising. That index is
    // clamped to the last live weight, so a WP beyond the table reads the last entry.
    const auto* it = std::lower_bound(ref.arrWP.begin(), ref.arrWP.end(), WP);
    const size_t k = std::min<size_t>(static_cast<size_t>(it - ref.arrWP.begin()), ref.arrW.size() - 1);
    // At the first entry, or where the two protein masses do not rise, the table weight is
    // returned as it stands. This also keeps the division below from dividing by zero or a
    // negative gap.
    if (k == 0 || ref.arrWP[k] <= ref.arrWP[k - 1]) return ref.arrW[k];
    // Interpolates linearly between the two entries. For example, protein masses 10 and 20 with
    // weights 100 and 180 give 140 at protein mass 15.
    const float f = (WP - ref.arrWP[k - 1]) / (ref.arrWP[k] - ref.arrWP[k - 1]);
    return ref.arrW[k - 1] + f * (ref.arrW[k] - ref.arrW[k - 1]);
  };
  // Graph x values are fractional days. Each is cut to a whole-day index and held at the last
  // entry, so x equal to days reads the final day.
  auto at = [&protein](float day) { return protein[std::min(protein.size() - 1, static_cast<size_t>(day))]; };
  // Uses at most 500 intervals: 1000 days are drawn every 2 days, and 300 days every day. days is
  // at least 10, so n is never zero.
  const TResponseAxis axis{0.0f, static_cast<float>(days), std::min(days, 500)};
  // Intake on each day is the reference intake at that day's protein mass, times the age factor
  // for the whole day and times the scale, then divided by 0.45.
  DrawResponse(*Graph("grIntake"), axis, {{"Pasture intake", [&](float day) {
                                             return scale * probe.fn_IWref(at(day)) *
                                                    probe.fn_Iage(static_cast<int>(day)) / 0.45f;
                                           }}});
  // Live weight is read from the reference table at each day's protein mass, so a mature animal
  // draws a flat line.
  DrawResponse(*Graph("grGrowth"), axis, {{"Live weight", [&](float day) { return weight(at(day)); }}});
  // The lactation axis spans lact_days, taken as at least 1, so a zero length still gives one
  // interval rather than a division by zero. It is sampled at most 500 times, so 305 days gives
  // one point a day.
  const TResponseAxis lactation{0.0f, static_cast<float>(std::max(p.lact_days, 1)),
                                std::min(std::max(p.lact_days, 1), 500)};
  // Two curves share this graph, so its key is shown. Both factors are read at whole days of
  // lactation.
  DrawResponse(*Graph("grLactation"), lactation,
               {{"Intake factor", [&probe](float day) { return probe.fn_ILact(static_cast<int>(day)); }},
                {"Fat loss factor", [&probe](float day) { return probe.fn_FLact(static_cast<int>(day)); }}});
}

// These three texts are returned to the shared editor for animal sets: the end of the delete
// question, the load error and the import file filter.
std::string_view TFrmAnimal::DeleteQuestionTail() const { return msg::kDeleteAnimalSetTail; }

std::string_view TFrmAnimal::LoadError() const { return msg::kErrorOpeningAnimalFile; }

std::string_view TFrmAnimal::ImportFilter() const { return msg::kAnimalFilter; }

}  // namespace veldra::ui
