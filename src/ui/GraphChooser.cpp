/*
 * Builds the graph chooser menu from one fixed table of choices, then shows or hides parts of it
 * to suit the last run. The constructor walks the table in order and creates each group, sub-group
 * and sub-menu the first time a row names it, so both the menus and their entries appear in table
 * order. Each entry carries its graph number as its object name and data, and emits Chosen with
 * that number when triggered. Prepare depends on the species and urine-patch sub-menus the
 * constructor looked up, and Entry finds entries again by their object name.
 */
#include "ui/GraphChooser.hpp"

#include <QAction>
#include <map>
#include <string>

namespace veldra::ui {

namespace {

// These titles are also the pieces of the sub-menu paths, so two rows share a menu exactly when
// these strings match all along the path.
constexpr const char* kPlant = "Plant";
constexpr const char* kWater = "Water";
constexpr const char* kSoil = "Soil";
constexpr const char* kStock = "Stock";
constexpr const char* kGHG = "GHG dynamics";
constexpr const char* kClimate = "Climate";
constexpr const char* kSummary = "Summary";
constexpr const char* kMonthly = "Monthly";
constexpr const char* kDaily = "Daily values";
constexpr const char* kSpecies = "Species";
constexpr const char* kUrinePatches = "Urine patches";

// The graphs only a crop simulation fills.
bool CropGraph(int grNo) { return grNo == 32 || grNo == 33 || grNo == 34; }

// Row order is menu order: a row's group, sub-group and sub-menu are created when first met, and
// later rows with the same path join them. Rows with a null sub-group, as every climate row has,
// go straight into the group menu. The same text may appear in different sub-menus (Dry weight in
// the plant summary and in the daily lists) because entries are told apart by graph number, not by
// text.
const TGraphChoice kChoices[] = {
    {kPlant, kSummary, nullptr, "Annual shoot growth", 2},
    {kPlant, kSummary, nullptr, "Annual net photosyntheis", 1},
    {kPlant, kSummary, nullptr, "Annual intake", 3},
    {kPlant, kSummary, nullptr, "Annual cut yield", 0},
    {kPlant, kSummary, nullptr, "Annual carbon to soil", 10},
    {kPlant, kSummary, nullptr, "Annual N fixation", 24},
    {kPlant, kSummary, nullptr, "Annual crop yield", 32},
    {kPlant, kSummary, nullptr, "Annual Harvest Index", 33},
    {kPlant, kSummary, nullptr, "Grain protein concentration", 34},
    {kPlant, kSummary, nullptr, "Monthly cut growth rate", 5},
    {kPlant, kSummary, nullptr, "Monthly N fixation", 25},
    {kPlant, kSummary, nullptr, "Dry weight", 31},
    {kPlant, kSummary, nullptr, "Net phys", 8},
    {kPlant, kSummary, nullptr, "Net growth rate", 6},
    {kPlant, kSummary, nullptr, "Net positive growth rate", 7},
    {kPlant, kSummary, nullptr, "Animal intake", 4},
    {kPlant, kSummary, nullptr, "Carbon to soil", 9},
    {kPlant, kSummary, nullptr, "GLF water", 11},
    {kPlant, kMonthly, nullptr, "Cut growth rate", 17},
    {kPlant, kDaily, nullptr, "Dry weight", 12},
    {kPlant, kDaily, nullptr, "Live fraction", 13},
    {kPlant, kDaily, nullptr, "Net phys", 14},
    {kPlant, kDaily, nullptr, "Net growth rate", 15},
    {kPlant, kDaily, nullptr, "Net positive growth rate", 16},
    {kPlant, kDaily, nullptr, "N percent", 22},
    {kPlant, kDaily, nullptr, "Digestibility", 29},
    {kPlant, kDaily, nullptr, "GLF water", 18},
    {kPlant, kDaily, nullptr, "GLF N", 27},
    {kPlant, kDaily, nullptr, "N fixation", 26},
    {kPlant, kDaily, nullptr, "Animal intake", 30},
    {kPlant, kDaily, nullptr, "Stock density", 35},
    {kPlant, kDaily, kSpecies, "Dry weight", 19},
    {kPlant, kDaily, kSpecies, "Dry weight (%)", 20},
    {kPlant, kDaily, kSpecies, "Growth rate", 21},
    {kPlant, kDaily, kSpecies, "N percent", 23},

    {kWater, kSummary, nullptr, "Annual ET", 100},
    {kWater, kSummary, nullptr, "Annual evaporation", 103},
    {kWater, kSummary, nullptr, "Annual transpiration", 106},
    {kWater, kSummary, nullptr, "Annual runoff", 109},
    {kWater, kSummary, nullptr, "Annual drainage", 112},
    {kWater, kSummary, nullptr, "Annual irrigation", 115},
    {kWater, kSummary, nullptr, "Monthly ET", 101},
    {kWater, kSummary, nullptr, "Monthly evaporation", 104},
    {kWater, kSummary, nullptr, "Monthly transpiration", 107},
    {kWater, kSummary, nullptr, "Monthly runoff", 110},
    {kWater, kSummary, nullptr, "Monthly drainage", 113},
    {kWater, kSummary, nullptr, "Monthly irrigation", 116},
    {kWater, kDaily, nullptr, "Soil water content", 118},
    {kWater, kDaily, nullptr, "Evapotranspiration", 102},
    {kWater, kDaily, nullptr, "Evaporation", 105},
    {kWater, kDaily, nullptr, "Transpiration", 108},
    {kWater, kDaily, nullptr, "Runoff", 111},
    {kWater, kDaily, nullptr, "Drainage", 114},
    {kWater, kDaily, nullptr, "Irrigation", 117},

    {kSoil, kSummary, nullptr, "Annual soil C balance", 303},
    {kSoil, kSummary, nullptr, "Annual fast soil C balance", 304},
    {kSoil, kSummary, nullptr, "Annual slow soil C balance", 305},
    {kSoil, kSummary, nullptr, "Annual fast pool half-life", 306},
    {kSoil, kSummary, nullptr, "Annual slow pool half-life", 307},
    {kSoil, kSummary, nullptr, "Annual N leaching", 208},
    {kSoil, kSummary, nullptr, "Annual N runoff", 294},
    {kSoil, kSummary, nullptr, "Annual N2O denitrification", 200},
    {kSoil, kSummary, nullptr, "Annual total denitrification", 201},
    {kSoil, kSummary, nullptr, "Annual volatilization", 205},
    {kSoil, kSummary, nullptr, "Annual atmospheric N input", 297},
    {kSoil, kSummary, nullptr, "Annual N mineralization (0-30cm)", 284},
    {kSoil, kSummary, nullptr, "Annual dung C inputs", 283},
    {kSoil, kSummary, nullptr, "Annual dung N inputs", 211},
    {kSoil, kSummary, nullptr, "Annual urine N inputs", 212},
    {kSoil, kSummary, nullptr, "Annual fertilizer N", 213},
    {kSoil, kSummary, nullptr, "Monthly N leaching", 209},
    {kSoil, kSummary, nullptr, "Monthly N runoff", 295},
    {kSoil, kSummary, nullptr, "Monthly N2O denitrification", 202},
    {kSoil, kSummary, nullptr, "Monthly denitrification", 203},
    {kSoil, kSummary, nullptr, "Monthly volatilization", 206},
    {kSoil, kSummary, nullptr, "Monthly atmospheric N input", 298},
    {kSoil, kSummary, nullptr, "Monthly N mineralization", 285},
    {kSoil, kSummary, nullptr, "Monthly fertilizer N", 214},
    {kSoil, kSummary, nullptr, "Monthly dung C inputs", 288},
    {kSoil, kSummary, nullptr, "Monthly dung N inputs", 289},
    {kSoil, kSummary, nullptr, "Monthly urine N inputs", 290},
    {kSoil, kDaily, nullptr, "Soil surface", 215},
    {kSoil, kDaily, nullptr, "Soil carbon %, 0-30cm", 218},
    {kSoil, kDaily, nullptr, "Soil carbon t/ha, 0-30cm", 219},
    {kSoil, kDaily, nullptr, "Soil carbon %, 10cm layers", 216},
    {kSoil, kDaily, nullptr, "Soil carbon t/ha, 10cm layers", 217},
    {kSoil, kDaily, nullptr, "C:N, 0-30cm", 220},
    {kSoil, kDaily, nullptr, "Total soil carbon", 221},
    {kSoil, kDaily, nullptr, "N leaching", 210},
    {kSoil, kDaily, nullptr, "N runoff", 296},
    {kSoil, kDaily, nullptr, "Denitrification", 204},
    {kSoil, kDaily, nullptr, "Volatilization", 207},
    {kSoil, kDaily, nullptr, "Atmospheric N input", 299},
    {kSoil, kDaily, nullptr, "N mineralization", 286},
    {kSoil, kDaily, nullptr, "Dung C inputs", 291},
    {kSoil, kDaily, nullptr, "Dung N inputs", 292},
    {kSoil, kDaily, nullptr, "Urine N inputs", 293},
    {kSoil, kDaily, nullptr, "Inorganic N distribution", 222},
    {kSoil, kDaily, kUrinePatches, "Urine patch area", 287},
    {kSoil, kDaily, kUrinePatches, "Nitrate", 281},
    {kSoil, kDaily, kUrinePatches, "Ammonium", 282},

    {kStock, kSummary, nullptr, "Annual intake", 600},
    {kStock, kSummary, nullptr, "Annual pasture intake", 601},
    {kStock, kSummary, nullptr, "Annual concentrate intake", 603},
    {kStock, kSummary, nullptr, "Annual mixed ration intake", 604},
    {kStock, kSummary, nullptr, "Annual forage intake", 602},
    {kStock, kSummary, nullptr, "Annual milk production", 610},
    {kStock, kSummary, nullptr, "Stock density", 609},
    {kStock, kSummary, nullptr, "Lactation", 612},
    {kStock, kSummary, nullptr, "Feed conversion efficiency", 614},
    {kStock, kDaily, nullptr, "Intake", 605},
    {kStock, kDaily, nullptr, "Pasture intake digestibility", 616},
    {kStock, kDaily, nullptr, "ME intake", 606},
    {kStock, kDaily, nullptr, "Animal weight", 607},
    {kStock, kDaily, nullptr, "Stock density", 608},
    {kStock, kDaily, nullptr, "Methane emission", 615},
    {kStock, kDaily, nullptr, "Lactation", 611},
    {kStock, kDaily, nullptr, "Feed conversion efficiency", 613},

    {kGHG, kSummary, nullptr, "Annual CO2e emission", 401},
    {kGHG, kSummary, nullptr, "Annual soil C emission", 412},
    {kGHG, kSummary, nullptr, "Annual soil C emission as CO2e", 413},
    {kGHG, kSummary, nullptr, "Annual stock CH4 emission", 404},
    {kGHG, kSummary, nullptr, "Annual stock CH4 emission as CO2e", 405},
    {kGHG, kSummary, nullptr, "Annual soil N2O emission", 402},
    {kGHG, kSummary, nullptr, "Annual soil N2O emission as CO2e", 403},
    {kGHG, kSummary, nullptr, "Annual fire CH4 emission", 414},
    {kGHG, kSummary, nullptr, "Annual fire CH4 emission as CO2e", 415},
    {kGHG, kSummary, nullptr, "Annual fire N2O emission", 416},
    {kGHG, kSummary, nullptr, "Annual fire N2O emission as CO2e", 417},
    {kGHG, kSummary, nullptr, "Annual net carbon input", 400},
    {kGHG, kDaily, nullptr, "Paddock carbon balance", 406},
    {kGHG, kDaily, nullptr, "Paddock respiration", 407},
    {kGHG, kDaily, nullptr, "Stock CH4 emissions", 408},
    {kGHG, kDaily, nullptr, "Stock CH4 emissions as CO2e", 409},
    {kGHG, kDaily, nullptr, "N2O emissions", 410},
    {kGHG, kDaily, nullptr, "N2O emissions as CO2e", 411},

    {kClimate, nullptr, nullptr, "Rain", 701},
    {kClimate, nullptr, nullptr, "Potential transpiration", 703},
    {kClimate, nullptr, nullptr, "Annual rain", 707},
    {kClimate, nullptr, nullptr, "Monthly rain", 704},
    {kClimate, nullptr, nullptr, "Monthly potential transpiration, C3", 705},
    {kClimate, nullptr, nullptr, "Monthly potential transpiration, C4", 706},
    {kClimate, nullptr, nullptr, "Annual potential transpiration, C3", 708},
    {kClimate, nullptr, nullptr, "Annual potential transpiration, C4", 709},
};

}  // namespace

// A view over the whole table in menu order, with no copy; the table is a namespace-scope
// constant, so the span stays valid for the program's lifetime.
std::span<const TGraphChoice> GraphChoices() { return kChoices; }

TGraphChooser::TGraphChooser(QWidget* parent) : QMenu(parent) {
  setObjectName("GraphChooser");
  // Sub-menus by their path, made as the table first names them, so the menu keeps its order.
  std::map<std::string, QMenu*> menus;
  // Looks a path up and creates the sub-menu under owner only on the first lookup. operator[]
  // inserts a null pointer for a new path, and the reference lets the new menu be stored straight
  // into the map. The object name keeps the full path, for example Menu_Plant/Daily
  // values/Species.
  auto menuOf = [&](const std::string& path, QMenu* owner, const char* title) {
    QMenu*& m = menus[path];
    if (!m) {
      m = owner->addMenu(QString::fromUtf8(title));
      m->setObjectName(QString::fromStdString("Menu_" + path));
    }
    return m;
  };
  // For the row {Plant, Daily values, Species, Dry weight, 19} the path grows from Plant to
  // Plant/Daily values to Plant/Daily values/Species. Each step nests the new menu in the previous
  // one, and the action lands in the innermost menu.
  for (const TGraphChoice& c : kChoices) {
    std::string path = c.Group;
    QMenu* m = menuOf(path, this, c.Group);
    // path += returns path itself, so the extended path is both kept for the next level and passed
    // as the map key.
    if (c.SubGroup) m = menuOf(path += std::string("/") + c.SubGroup, m, c.SubGroup);
    if (c.SubMenu) m = menuOf(path += std::string("/") + c.SubMenu, m, c.SubMenu);
    QAction* a = m->addAction(QString::fromUtf8(c.Text));
    // Entry relies on this Choose_ prefix; the graph number is also stored as the action's data.
    a->setObjectName(QString("Choose_%1").arg(c.GrNo));
    a->setData(c.GrNo);
    // The number is captured by value, so each action emits its own graph even though c changes on
    // every iteration.
    connect(a, &QAction::triggered, this, [this, no = c.GrNo] { emit Chosen(no); });
  }
  // at throws if no row names these paths, so the table must keep at least one species row and one
  // urine-patch row. Prepare shows and hides these two sub-menus through the stored pointers.
  FSpecies = menus.at(std::string(kPlant) + "/" + kDaily + "/" + kSpecies);
  FUrinePatches = menus.at(std::string(kSoil) + "/" + kDaily + "/" + kUrinePatches);
}

// Works on the menu in place, so each call overrides the previous one. The crop entries stay in
// the menu but greyed out, while the two sub-menus vanish entirely because their menu actions are
// hidden.
void TGraphChooser::Prepare(bool cropSim, bool urinePatches, bool severalSpecies) {
  // Scans the whole table rather than listing 32, 33 and 34 again, so CropGraph stays the one
  // place that decides which graphs need a crop run.
  for (const TGraphChoice& c : kChoices)
    if (CropGraph(c.GrNo)) Entry(c.GrNo)->setEnabled(cropSim);
  FUrinePatches->menuAction()->setVisible(urinePatches);
  FSpecies->menuAction()->setVisible(severalSpecies);
}

// findChild searches recursively by default, which is needed because each action is owned by its
// sub-menu, not by the chooser. It returns null when no action has that name.
QAction* TGraphChooser::Entry(int grNo) const { return findChild<QAction*>(QString("Choose_%1").arg(grNo)); }

}  // namespace veldra::ui
