/*
 * Builds the exporter's item catalogues from fixed tables and writes the chosen items to an xlsx
 * workbook through TWorkbookWriter. InitExport turns each table row into a TexInfo with its kind
 * (0 annual, 1 monthly statistics, 2 daily, 4 day-of-year statistics), stored series, scale factor
 * and quantity numbers. Each sheet writer lays out a TexSheet in which TexSection places one
 * TexBlock per included item side by side. The blocks compute their cells on demand from the
 * store, and WriteSheet asks for them row by row. The order of calls is InitExport_excel (workbook
 * and Info sheet), then any sheet writers, then FinishExport or AbandonExport; failures leave
 * their reason in FErrorText.
 */
#include "export/VeldraExcelExport.hpp"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <span>

#include "Version.hpp"
#include "files/VDFrmOptions.hpp"
#include "files/WorkbookWriter.hpp"
#include "model/EvDates.hpp"
#include "results/StoredQuantities.hpp"

namespace veldra {

namespace {

// ---- The item catalogues. Titles are the program's long-standing column headings, typos and
// all: users' own workbooks and macros look for them. Scales turn stored values into the
// titles' units; where a title and its scale disagree the pair is still kept as it always was.

// A scale that is a property of the simulation, multiplied into the item's constant.
enum TexFactor { fxNone, fxCH4toCO2e, fxN2OtoCO2e, fxMilkSolids, fxMilkN };

// exKind chooses the block layout. scale times the simulation factor becomes the item's sf.
// quantity_sp1 of -1 means the item has no per-species columns.
struct TexItemDef {
  int exKind;
  std::string_view title;
  int quantity;
  double scale = 1.0;
  TexFactor factor = fxNone;
  int quantity_sp1 = -1;  // species-resolved items: the quantity of species slot 1
};

// Mass ratios by molar weight: C to CO2 44/12, C to CH4 16/12, N to N2O 44/28. For example, the
// annual soil C as CO2e row scales by -0.001 × 44/12 ≈ -0.003667, so a stored gain of 300 kg C/ha
// becomes -1.1 t CO2e/ha.
constexpr double kCtoCO2 = 44.0 / 12.0;
constexpr double kCtoCH4 = 16.0 / 12.0;
constexpr double kNtoN2O = 44.0 / 28.0;

// Whole-farm greenhouse-gas balance: paddock quantities of the farm item.
constexpr TexItemDef kGHGItems[] = {
    {0, "Annual net CO2e emission ( t CO2e / ha ) / yr", pqCO2e, 0.001},
    {0, "Annual soil C emission, ( t C / ha ) / yr", pqdSoilC, -0.001},
    {0, "Annual soil C emission as CO2e, ( t CO2e / ha ) / yr", pqdSoilC, -0.001 * kCtoCO2},
    {0, "Annual stock CH4 emission, ( t CH4 / ha ) / yr", pqCH4_stock, 0.001 * kCtoCH4},
    {0, "Annual stock CH4 emission as CO2e, ( t CO2e / ha ) / yr", pqCH4_stock, 0.001 * kCtoCH4, fxCH4toCO2e},
    {0, "Annual soil N2O emission, ( t N / ha ) / yr", pqN2O, 0.001},
    {0, "Annual soil N2O emission as CO2e, ( t CO2e / ha ) / yr", pqN2O, 0.001 * kNtoN2O, fxN2OtoCO2e},
    {0, "Annual fire CH4 emission, ( t CH4 / ha ) / yr", pqCH4_fire, 0.001 * kCtoCH4},
    {0, "Annual fire CH4 emission as CO2e, ( t CO2e / ha ) / yr", pqCH4_fire, 0.001 * kCtoCH4, fxCH4toCO2e},
    {0, "Annual fire N2O emission, ( t N / ha ) / yr", pqN2O_fire, 0.001},
    {0, "Annual fire N2O emission as CO2e, ( t CO2e / ha ) / yr", pqN2O_fire, 0.001 * kNtoN2O, fxN2OtoCO2e},
    {2, "Daily net CO2e emission ( kg CO2e / ha ) / d", pqCO2e},
    {2, "Daily soil C emission, ( kg C / ha ) / d", pqdSoilC, -1.0},
    {2, "Daily soil C emission as CO2e, ( kg CO2e / ha ) / d", pqdSoilC, -kCtoCO2},
    {2, "Daily stock CH4 emission as CO2e, ( kg CO2e / ha ) / d", pqCH4_stock, kCtoCH4, fxCH4toCO2e},
    {2, "Daily soil N2O emission as CO2e, ( kg CO2e / ha ) / d", pqN2O, kNtoN2O, fxN2OtoCO2e},
    {2, "Daily fire CH4 emission as CO2e, ( kg CO2e / ha ) / d", pqCH4_fire, kCtoCH4, fxCH4toCO2e},
    {2, "Daily fire N2O emission as CO2e, ( kg CO2e / ha ) / d", pqN2O_fire, kNtoN2O, fxN2OtoCO2e},
};

// Stock: animal quantities. Milk solids and milk nitrogen scale by stock group 1's milk.
constexpr TexItemDef kAnItems[] = {
    {0, "Intake, ( kg / animal ) / yr", aqIntake},
    {0, "N intake, ( kg N / animal ) / yr", aqIntakeN},
    {0, "Pasture intake, ( kg / animal ) / yr", aqPastureIntake},
    {0, "Pasture N intake, ( kg N / animal ) / yr", aqPastureIntakeN},
    {0, "Concentrate intake, ( kg / animal ) / yr", aqConcIntake},
    {0, "Concentrate N intake, ( kg N / animal ) / yr", aqConcIntakeN},
    {0, "MR intake, ( kg / animal ) / yr", aqMRIntake},
    {0, "MR N intake, ( kg N / animal ) / yr", aqMRIntakeN},
    {0, "Forage intake, ( kg / animal ) / yr", aqForageIntake},
    {0, "Forage N intake, ( kg N / animal ) / yr", aqForageIntakeN},
    {0, "Lactation, ( L / animal ) / year", aqMilk},
    {0, "Lactation, ( kg solids / animal ) / year", aqMilk, 1.0, fxMilkSolids},
    {0, "Lactation N, ( kg N / animal ) / year", aqMilk, 1.0, fxMilkN},
    {4, "Lactation, ( L / animal ) / day, daily stats", aqMilk},
    {4, "Lactation, ( kg solids / animal ) / day, daily stats", aqMilk, 1.0, fxMilkSolids},
    {4, "Lactation, ( kg N / animal ) / day, daily stats", aqMilk, 1.0, fxMilkN},
    {2, "Intake, ( kg / animal ) / day", aqIntake},
    {2, "Pasture intake, ( kg / animal ) / day", aqPastureIntake},
    {2, "Concentrate intake, ( kg / animal ) / day", aqConcIntake},
    {2, "MR intake, ( kg / animal ) / day", aqMRIntake},
    {2, "Forage intake, ( kg / animal ) / day", aqForageIntake},
    {2, "ME intake, ( MJ / animal ) / day", aqMEIntake},
    {2, "Pasture intake digestibility, %", aqPastureDigestibility, 100.0},
    {2, "Lactation, ( L / animal ) / day", aqMilk},
    {2, "Lactation, ( kg solids / animal ) / day", aqMilk, 1.0, fxMilkSolids},
    {2, "Lactation, ( kg N / animal ) / day", aqMilk, 1.0, fxMilkN},
    {2, "Animal weight, kg", aqLiveWeight},
    {2, "Animal weight: protein, kg", aqProtein},
    {2, "Animal weight: water, kg", aqWater},
    {2, "Animal weight; fat: kg", aqFat},
};

// Paddocks: paddock quantities of a paddock or the farm.
constexpr TexItemDef kPdkItems[] = {
    {0, "Net phys, kg C / yr", pqNetPhotosynthesis, 0.001},
    {0, "Intake, kg dwt / yr", pqPastureEaten, 0.001},
    {0, "Cut yield, ( t dwt / ha ) / yr", pqCutYield},
    {0, "Annual grain yield, ( kg / ha ) / year", pqCropGrainYield},
    {0, "Grain yield harvest index, ( kg grain / kg dwt )", pqHarvestIndex},
    {0, "Grain protein, %", pqGrainProtein, 100.0},
    {0, "C to soil, ( t C / ha ) / yr", pqCarbonToSoil, 0.001},
    {0, "N fixed, ( kg N / ha ) / yr )", pqNfix},
    {1, "Cut growth rate, ( kg dwt / ha ) / day, monthly stats", pqCutGrowthRate},
    {1, "N fixed, ( kg N / ha ) / month, monthly stats", pqNfix},
    {4, "Net phys, ( kg C / ha ) / day, daily stats", pqNetPhotosynthesis},
    {4, "Intake, ( kg dwt / ha ) / day, daily stats", pqPastureEaten},
    {4, "C to soil, ( kg C / ha ) / day, daily stats", pqCarbonToSoil},
    {4, "GLF water, daily stats", pqGLF_water},
    {4, "GLF N, daily stats", pqGLF_N},
    {2, "Stock density, animals / ha", pqStockDensity},
    {2, "Total dwt, t / ha", pqShootDW, 1.0, fxNone, pqShootDW_sp1},
    {2, "Live dwt, t / ha", pqLiveDW},
    {2, "Dead dwt, t / ha", pqDeadDW},
    {2, "Leaf dwt, t / ha", pqLeafDW},
    {2, "Sheath dwt, t / ha", pqSheathDW},
    {2, "Grain dwt, t / ha", pqGrainDW},
    {2, "Root dwt, t / ha", pqRootDW},
    {2, "LAI live", pqLAI_live, 1.0, fxNone, pqLAI_live_sp1},
    {2, "LAI dead", pqLAI_dead},
    {2, "LAI tot", pqLAI},
    {2, "Cut yield, t / ha", pqCutYield},
    {2, "Net phys, ( kg C / ha ) / day", pqNetPhotosynthesis},
    {2, "Growth rate, ( kg / ha ) / d", pqNetGrowth, 1.0, fxNone, pqNetGrowth_sp1},
    {2, "Net pos growth rate, ( kg / ha ) / d", pqNetPosGrowth},
    {2, "GLF water", pqGLF_water},
    {2, "Shoot N%", pqShootNpc, 1.0, fxNone, pqShootNpc_sp1},
    {2, "Live shoot N%", pqLiveShootNpc},
    {2, "Dead shoot N%", pqDeadShootNpc},
    {2, "Root N%", pqRootNpc},
    {2, "GLF N", pqGLF_N},
    {2, "Total digestibility, %", pqDigestibility, 100.0},
    {2, "Live digestibility, %", pqDigestibility_live, 100.0},
    {2, "Dead digestibility, %", pqDigestibility_dead, 100.0},
    {2, "Dead to litter, % / day", pqDeathRate, 100.0},
    {0, "Annual ET, mm / year", pqET},
    {0, "Annual transp, mm / year", pqTranspiration},
    {0, "Annual evap, mm / year", pqEvaporation},
    {0, "Annual runoff, mm / year", pqRunoff},
    {0, "Annual drainage, mm / year", pqDrainage},
    {1, "Monthly ET, mm / month, monthly stats", pqET},
    {1, "Monthly transp, mm / month, monthly stats", pqTranspiration},
    {1, "Monthly evap, mm / month, monthly stats", pqEvaporation},
    {1, "Monthly runoff, mm / month, monthly stats", pqRunoff},
    {1, "Monthly drainage, mm / month, monthly stats", pqDrainage},
    {2, "ET, mm / day", pqET},
    {2, "Transp, mm / day", pqTranspiration},
    {2, "Evap, mm / day", pqEvaporation},
    {2, "Runoff, mm / day", pqRunoff},
    {2, "Irrigation, mm / day", pqIrrigation},
    {2, "Drainage, mm / day", pqDrainage},
    {0, "Annual soil C balance, ( t C / ha ) / yr", pqdSoilC, 0.001},
    {0, "Annual fast soil C balance, ( t C / ha ) / yr", pqdSoilC_fast, 0.001},
    {0, "Annual slow soil C balance, ( t C / ha ) / yr", pqdSoilC_slow, 0.001},
    {0, "Fast pool half-life, yr", pqHalfLife_fast},
    {0, "Slow pool half-life, yr", pqHalfLife_slow},
    {0, "Annual N leach, ( kg N / ha ) / yr", pqNLeached},
    {0, "Annual N runoff, ( kg N / ha ) / yr", pqNRunoff},
    {0, "Annual N2O denitr, ( kg N / ha ) / yr", pqN2O},
    {0, "Annual N2 denitr, ( kg N / ha ) / yr", pqN2},
    {0, "Annual total denitr, ( kg N / ha ) / yr", pqDenitrified},
    {0, "Annual volat, ( kg N / ha ) / yr", pqNVolatilised},
    {0, "Annual atmospheric N input, ( kg N / ha ) / yr", pqAtmosphericN},
    {0, "Annual N output, ( kg N / ha ) / yr", pqNLost},
    {0, "Annual N mineralization, ( kg N / ha ) / yr", pqNmineralised},
    {0, "Annual dung C inputs, ( kg C / ha ) / yr", pqDungC},
    {0, "Annual dung N inputs, ( kg N / ha ) / yr", pqDungN},
    {0, "Annual urine N inputs, ( kg N / ha ) / yr", pqUrineN},
    {0, "Annual fert N, ( kg N / ha ) / yr", pqFertN},
    {1, "Monthly N leach, ( kg N / ha ) / month, monthly stats", pqNLeached},
    {1, "Monthly N2O denitr, ( g N / ha ) / month, monthly stats", pqN2O, 1000.0},
    {1, "Monthly runoff, ( g N / ha ) / month, monthly stats", pqNRunoff, 1000.0},
    {1, "Monthly total denitr, ( g N / ha ) / month, monthly stats", pqDenitrified, 1000.0},
    {1, "Monthly volat, ( g N / ha ) / month, monthly stats", pqNVolatilised, 1000.0},
    {1, "Monthly atmospheric N input, ( g N / ha ) / month, monthly stats", pqAtmosphericN, 1000.0},
    {1, "Monthly output, ( g N / ha ) / month, monthly stats", pqNLost, 1000.0},
    {1, "Monthly N mineralization, ( g N / ha ) / month, monthly stats", pqNmineralised, 1000.0},
    {1, "Monthly fert N, ( kg N / ha ) / month, monthly stats", pqFertN},
    {1, "Monthly dung C, ( kg C / ha ) / month, monthly stats", pqDungC},
    {1, "Monthly dung N, ( kg N / ha ) / month, monthly stats", pqDungN},
    {1, "Monthly urine N, ( kg N / ha ) / month, monthly stats", pqUrineN},
    {2, "Daily fert N, ( kg / N ha ) / d", pqFertN},
    {2, "Dung C inputs, ( kg / C ha ) / d", pqDungC},
    {2, "Dung N inputs, ( kg / N ha ) / d", pqDungN},
    {2, "Urine N inputs, ( kg N / ha ) / d", pqUrineN},
    {2, "Litter, t / ha", pqLitter},
    {2, "Dung, t / ha", pqDung},
    {2, "Total soil C 0-30cm, %", pqSoilCpc_30},
    {2, "Fast soil C 0-30cm, %", pqSoilCpc_30_fast},
    {2, "Slow soil C 0-30cm, %", pqSoilCpc_30_slow},
    {2, "Inert soil C 0-30cm, %", pqSoilCpc_30_inert},
    {2, "Total soil C 0-30cm, t / ha", pqSoilC_30},
    {2, "Fast soil C 0-30cm, t / ha", pqSoilC_30_fast},
    {2, "Slow soil C 0-30cm, t / ha", pqSoilC_30_slow},
    {2, "Inert soil C 0-30cm, t / ha", pqSoilC_30_inert},
    {2, "Soil C 0-10cm, %", pqSoilCpc_10cm(1)},
    {2, "Soil C 10-20cm, %", pqSoilCpc_10cm(2)},
    {2, "Soil C 20-30cm, %", pqSoilCpc_10cm(3)},
    {2, "Soil C 30-40cm, %", pqSoilCpc_10cm(4)},
    {2, "Soil C 40-50cm, %", pqSoilCpc_10cm(5)},
    {2, "Soil C 0-10cm, t / ha", pqSoilC_10cm(1)},
    {2, "Soil C 10-20cm, t / ha", pqSoilC_10cm(2)},
    {2, "Soil C 20-30cm, t / ha", pqSoilC_10cm(3)},
    {2, "Soil C 30-40cm, t / ha", pqSoilC_10cm(4)},
    {2, "Soil C 40-50cm, t / ha", pqSoilC_10cm(5)},
    {2, "C:N (30 cm), total", pqCN_30},
    {2, "C:N (30 cm), fast + slow", pqCN_30_fastslow},
    {2, "C:N (30 cm), fast", pqCN_30_fast},
    {2, "C:N (30 cm), slow", pqCN_30_slow},
    {2, "C:N (30 cm), inert", pqCN_30_inert},
    {2, "Total soil carbon, t / ha", pqSoilC},
    {2, "Fast soil carbon, t / ha", pqSoilC_fast},
    {2, "Slow soil carbon, t / ha", pqSoilC_slow},
    {2, "Inert soil carbon, t / ha", pqSoilC_inert},
    {2, "N leach, ( g N / ha ) / day", pqNLeached, 1000.0},
    {2, "N runoff, ( g N / ha ) / day", pqNRunoff, 1000.0},
    {2, "N2O denitr, ( g N / ha ) / day", pqN2O, 1000.0},
    {2, "N2 denitr, ( g N / ha ) / day", pqN2, 1000.0},
    {2, "Total denitr, ( g N / ha ) / day", pqDenitrified, 1000.0},
    {2, "Volatilization, ( g N / ha ) / day", pqNVolatilised, 1000.0},
    {2, "Atmospheric N input, ( g N / ha ) / day", pqAtmosphericN, 1000.0},
    {2, "Output, ( g N / ha ) / day", pqNLost, 1000.0},
    {2, "N mineralization, ( g N / ha ) / day", pqNmineralised, 1000.0},
};

// Soil profiles: layer quantities, one column per layer, each on a sheet of its own.
struct TexProfileDef {
  // The quantity is read per layer; scale becomes the item's sf; SheetTitle heads the sheet and
  // SheetName names it.
  TLayerQuantity quantity;
  double scale;
  std::string_view SheetTitle;
  std::string_view SheetName;
};
// Water content is multiplied by 100 into % volume, so a stored 0.25 is written as 25.
constexpr TexProfileDef kProfileItems[] = {
    {lqWater, 100.0, "Soil water content, % volume", "Soil water"},
    {lqNO3, 1.0, "NO3 concentration, ppm", "NO3"},
    {lqNH4, 1.0, "NH4 concentration, ppm", "NH4"},
};

// Any change to a table's length fails the build, so it has to be made deliberately.
static_assert(std::size(kGHGItems) == 18 && std::size(kAnItems) == 30 && std::size(kPdkItems) == 128);

// ---- Fixed texts of the sheets.
constexpr std::string_view kMonthNames[] = {"",     "Jan",  "Feb", "March", "April", "May", "June",
                                            "July", "Aug", "Sept", "Oct",   "Nov",   "Dec"};
// kStatHeadings and kStatOrder pair by position: statistics column c (1..8) uses entry c-1 of
// both.
constexpr std::string_view kStatHeadings[] = {"Mean", "Median", "Max", "90%", "75", "25", "10", "Min"};
constexpr TStatistic kStatOrder[] = {stMean, stMedian, stMax, stP90, stP75, stP25, stP10, stMin};
constexpr std::string_view kDateHeadings[] = {"Date", "Year", "Month", "Day"};
// Marks a species slot that a paddock does not have; ExportPdk_data gives such slots no column.
constexpr std::string_view kEmpty = "empty";
// Applied to columns 1..last of every sheet that has blocks.
constexpr double kColumnWidth = 20.0;

TexCell Text(std::string_view s) { return {TexCellKind::Text, 0.0, s}; }
// Held as a double but of kind Integer; WriteSheet writes it as a number.
TexCell Integer(int k) { return {TexCellKind::Integer, static_cast<double>(k), {}}; }

}  // namespace

// ---- Blocks

TexCell TexBlock::ValueCell(double v) const {
  // The value as the shortest decimal that reads back as the same single-precision number: the
  // workbook then holds what the store holds, in about half the digits a double would print.
  const float x = static_cast<float>(v) * sf;
  char text[32];
  // Without a format, to_chars gives the shortest text that reads back as the same float, and
  // from_chars reads that text as a double. A stored 0.1f is thus written as 0.1 rather than
  // 0.10000000149011612. If parsing fails, shortest keeps the float's exact value.
  const auto end = std::to_chars(text, text + sizeof text, x).ptr;
  double shortest = x;
  std::from_chars(text, end, shortest);
  return {TexCellKind::Number, shortest, {}};
}

TexCell TexBlock::Cell(int r, int c) const {
  // r runs 0..ro_count and c 0..co_count inclusive; in every kind the last row and the last column
  // are empty, and anything outside is empty too.
  if (r < 0 || c < 0 || r > ro_count || c > co_count) return {};
  switch (exKind) {
    case 0: {  // annual sums: [year] value
      // The year column is 0 and the value column 1 with dates, otherwise the value is column 0.
      // Row r holds year yr_start_full + r - 1.
      const int valueCol = IncDate ? 1 : 0;
      if (r == 0) return c == valueCol ? Text(Heading) : TexCell{};
      if (r == ro_count) return {};
      const int year = Dates->yr_start_full + r - 1;
      if (IncDate && c == 0) return Integer(year);
      return c == valueCol ? ValueCell(S->Getx(ItemNo, SubItemNo, 0, year)) : TexCell{};
    }
    case 1:    // monthly statistics
    case 4: {  // day-of-year statistics
      // Row 0 holds the heading, row 1 the statistic headings, and rows 2 onwards the periods:
      // period = r - 1. So ro_count 14 gives months 1..12 in rows 2..13, and 367 gives days
      // 1..365. Column 0 is the label and columns 1..8 are the eight statistics.
      if (c == co_count || r == ro_count) return {};
      if (r == 0) return c == 0 ? Text(Heading) : TexCell{};
      if (r == 1) {
        if (c == 0) return exKind == 4 ? Text("Day of year") : TexCell{};
        return Text(kStatHeadings[c - 1]);
      }
      const int period = r - 1;  // month 1..12 or day of the year 1..365
      if (c == 0) return exKind == 1 ? Text(kMonthNames[period]) : Integer(period);
      const TStatistic i = kStatOrder[c - 1];
      return ValueCell(exKind == 1 ? S->GetStats_mn(ItemNo, 0, i, period) : S->GetStats_doy(ItemNo, 0, i, period));
    }
    default: {  // daily values: [date year month day] value
      // The value column is 4 with dates and 0 without. The switch maps c - valueCol + 4: with
      // dates, columns 0..3 give date, year, month and day, and column 4 gives 4, the value;
      // without dates, column 0 gives 4 directly.
      const int valueCol = IncDate ? 4 : 0;
      if (r == 0) {
        if (c == valueCol) return Text(Heading);
        return c < valueCol ? Text(kDateHeadings[c]) : TexCell{};
      }
      if (r == ro_count || c > valueCol) return {};
      // Row r is the start's whole day plus r - 1, read by its day of the year and its year.
      const TDateTime day = std::trunc(Dates->dt_start) + (r - 1);
      const TDecodedDate d = DecodeDate(day);
      switch (c - valueCol + 4) {
        case 0: return {TexCellKind::Date, day, {}};
        case 1: return Integer(d.year);
        case 2: return Integer(d.month);
        case 3: return Integer(d.day);
        default: return ValueCell(S->Getx(ItemNo, SubItemNo, DayNoInYear(day), d.year));
      }
    }
  }
}

// Every paddock's heading list starts as one placeholder until InitExport fills it.
TexInfo::TexInfo() {
  for (auto& list : txt) list = {"blank"};
}

// Returns a block that points into store, so the store must outlive the block until it is written.
// The sizes are set both in the block and in the out parameters.
TexBlock TexInfo::Write2arrV(const TStorage& store, int ItemNo, int SubItemNo, int crvID_index, int pdkNo,
                             bool IncDate, int& ro_count, int& co_count) const {
  TexBlock b;
  // The index is clamped into CrvID, so an index out of range reads the first or the last
  // quantity.
  const int q = CrvID[static_cast<std::size_t>(std::clamp(crvID_index, 0, static_cast<int>(CrvID.size()) - 1))];
  b.S = st_array == TexSeries::Pdk ? &store.St_pdk(q) : st_array == TexSeries::Pdk_L ? &store.St_pdk_L(q) : &store.St_an(q);
  b.Dates = &store.Dates();
  b.ItemNo = ItemNo;
  b.SubItemNo = SubItemNo;
  b.exKind = exKind;
  b.IncDate = IncDate;
  b.sf = sf;
  switch (exKind) {
    case 0:
      // One heading row, NoYrs_full year rows and an empty last row; one value column, plus a year
      // column with dates, plus the empty last column.
      b.ro_count = store.Dates().NoYrs_full + 1;
      b.co_count = IncDate ? 2 : 1;
      b.Heading = Title();
      break;
    case 1:
      b.ro_count = 14;
      b.co_count = 9;
      b.Heading = Title();
      break;
    case 4:
      b.ro_count = 367;
      b.co_count = 9;
      b.Heading = Title();
      break;
    default: {
      const TStorage_dates& d = store.Dates();
      // Both end days count: a start at day 0.6 and an end at day 9.2 truncate to 0 and 9, giving
      // 10 days and ro_count 11. A reversed span clamps to 0, leaving only the heading row.
      const int days = static_cast<int>(std::trunc(d.dt_end) - std::trunc(d.dt_start)) + 1;
      b.ro_count = std::max(days, 0) + 1;
      b.co_count = IncDate ? 5 : 1;
      // The heading is the paddock's line for this column (pdkNo clamped to 0..kMaxPaddocks), or
      // its first line when the list is shorter.
      const auto& lines = txt[static_cast<std::size_t>(std::clamp(pdkNo, 0, kMaxPaddocks))];
      b.Heading = static_cast<std::size_t>(crvID_index) < lines.size() ? lines[crvID_index] : lines[0];
    }
  }
  ro_count = b.ro_count;
  co_count = b.co_count;
  return b;
}

// ---- Sheets

// A sheet laid out before it is written: single heading cells, and blocks placed with their
// cell (0, 0) at a 1-based sheet row and column.
struct TexSheet {
  // A single text cell at a 1-based sheet row and column.
  struct THeading {
    int row, column;
    std::string text;
  };
  // A block whose cell (0, 0) lands at a 1-based sheet row and column.
  struct TPlaced {
    int row, column;
    TexBlock block;
  };
  std::string name;
  std::vector<THeading> headings;
  std::vector<TPlaced> blocks;
};

namespace {

// One section of a sheet: blocks side by side from a row, the first annual or daily block with
// the date columns. Annual and daily blocks overwrite the previous block's empty last column;
// statistics blocks leave one empty column between them. column is where the next block goes.
class TexSection {
 public:
  // column refers to the caller's counter, so after the section the caller knows where the next
  // section may start.
  TexSection(TexSheet& sheet, const TStorage& store, int ItemNo, int row, int& column)
      : FSheet(sheet), FStore(store), FItemNo(ItemNo), FRow(row), FColumn(column) {}

  // Only the first block of a section gets the date columns. A daily block with dates at column 1
  // uses columns 1..5 and leaves column 6 empty, so the next block starts at 6. A statistics block
  // at column 5 uses 5..13 and leaves 14 empty, so the next starts at 15. The returned reference
  // stays valid only until the next Add.
  TexBlock& Add(const TexInfo& item, int SubItemNo = 0, int crvID_index = 0, int pdkNo = 0) {
    int ro_count = 0, co_count = 0;
    FSheet.blocks.push_back({FRow, FColumn,
                             item.Write2arrV(FStore, FItemNo, SubItemNo, crvID_index, pdkNo, FIncDate, ro_count, co_count)});
    FIncDate = false;
    const bool statistics = item.exKind == 1 || item.exKind == 4;
    FColumn += co_count + (statistics ? 1 : 0);
    return FSheet.blocks.back().block;
  }

 private:
  TexSheet& FSheet;
  const TStorage& FStore;
  int FItemNo;
  int FRow;
  int& FColumn;
  bool FIncDate = true;
};

}  // namespace

TVeldraExcelExport::TVeldraExcelExport() = default;
TVeldraExcelExport::~TVeldraExcelExport() = default;

// ---- Catalogues

void TVeldraExcelExport::TickStored() {
  // Ticks each paddock and stock group the store holds, by their own numbers; it never unticks
  // any.
  if (!exStorage) return;
  for (int item = 1; item <= exStorage->NoPdks(); ++item) exPdk[exStorage->fnPdkNo(item)] = true;
  for (int item = 1; item <= exStorage->NoAns(); ++item) exAn[exStorage->fnAnNo(item)] = true;
}

// Every catalogue is cleared first, so a repeated call does not duplicate items; without a
// simulation all of them stay empty.
void TVeldraExcelExport::InitExport() {
  exInfo_GHG.clear();
  exInfo_an.clear();
  exInfo_pdk.clear();
  exInfo_pdk_L.clear();
  slLayers.clear();
  if (!exEvsim) return;
  const TEvsim& sim = *exEvsim;

  // Depth labels of paddock 1's layers, whole centimetres rounded half to even.
  const TSoilParams& soil = sim.Paddock(1).SoilParams();
  for (int L = 1; L <= kMaxLayers; ++L) {
    // Depths in metres become whole centimetres; nearbyint in the default rounding mode sends
    // halves to even, so 0.125 m becomes 12. The labels come from paddock 1 only.
    const auto cm = [](float z) { return std::to_string(static_cast<long>(std::nearbyint(100.0 * z))); };
    slLayers.push_back(cm(soil.zt[L]) + "-" + cm(soil.zb[L]) + " cm");
  }

  const TGHGfactors& ghg = sim.GHGfactors();
  const TAnimalParams& milk = sim.Animal(1).Params();
  // Multipliers that depend on the simulation; the milk factors are taken from stock group 1.
  const auto factor = [&](TexFactor f) -> double {
    switch (f) {
      case fxCH4toCO2e: return ghg.CH4toCO2e;
      case fxN2OtoCO2e: return ghg.N2OtoCO2e;
      case fxMilkSolids: return milk.fMilkSolids;
      case fxMilkN: return milk.fNu_milk[elN];
      default: return 1.0;
    }
  };
  const auto build = [&](std::span<const TexItemDef> defs, TexSeries series, TexInfoArray& items) {
    for (const TexItemDef& d : defs) {
      auto item = std::make_unique<TexInfo>();
      item->exKind = d.exKind;
      item->st_array = series;
      // For example, the stock CH4 as CO2e row gets 0.001 × 16/12 × CH4toCO2e, stored as a float.
      item->sf = static_cast<float>(factor(d.factor) * d.scale);
      item->CrvID = {d.quantity};
      // The whole farm (0) and every paddock get the title as their heading for the total.
      for (auto& list : item->txt) list = {std::string(d.title)};
      if (d.quantity_sp1 >= 0) {
        // The total, then species slots 1..8 headed by the species' names where a paddock has them.
        for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
          // Species slot ps reads quantity quantity_sp1 + ps - 1. The whole farm gets kEmpty for
          // every slot, so its sheet shows only the total.
          item->CrvID.push_back(d.quantity_sp1 + ps - 1);
          item->txt[0].emplace_back(kEmpty);
          for (int p = 1; p <= kMaxPaddocks; ++p) {
            const TEvPaddock& paddock = sim.Paddock(p);
            item->txt[p].push_back(paddock.GetSpeciesUsed_ps(ps)
                                       ? std::string(d.title) + ": " + paddock.Plant(ps).Name()
                                       : std::string(kEmpty));
          }
        }
      }
      items.push_back(std::move(item));
    }
  };
  build(kGHGItems, TexSeries::Pdk, exInfo_GHG);
  // The stock catalogue exists only when there is a stock group to export.
  if (std::any_of(exAn.begin() + 1, exAn.end(), [](bool a) { return a; })) build(kAnItems, TexSeries::An, exInfo_an);
  build(kPdkItems, TexSeries::Pdk, exInfo_pdk);

  // Taken from the store when there is one, otherwise from the options; it decides which layer
  // quantity numbers are read.
  const bool patches = exStorage ? exStorage->IncludePatches() : sim.VDOptions().IncludePatches;
  for (const TexProfileDef& d : kProfileItems) {
    auto item = std::make_unique<TexInfo>();
    item->exKind = 2;
    item->st_array = TexSeries::Pdk_L;
    item->sf = static_cast<float>(d.scale);
    item->CrvID = {LayerQuantityNo(d.quantity, patches)};
    item->SheetTitle = d.SheetTitle;
    item->SheetName = d.SheetName;
    for (auto& list : item->txt) list = {std::string(d.SheetTitle)};
    exInfo_pdk_L.push_back(std::move(item));
  }
  // The soil-profile defaults: paddock 1 and its data included.
  ex_L_pdkNo = 1;
  ex_L_Data_include = true;

  // Each count is the last index, size - 1, so an empty catalogue gives -1; ExportPdk_L_data
  // checks against it.
  ex_count_GHG = static_cast<int>(exInfo_GHG.size()) - 1;
  ex_count_an = static_cast<int>(exInfo_an.size()) - 1;
  ex_count_pdk = static_cast<int>(exInfo_pdk.size()) - 1;
  ex_count_pdk_L = static_cast<int>(exInfo_pdk_L.size()) - 1;
}

// ---- The workbook and its Info sheet

int TVeldraExcelExport::InitExport_excel(const std::string& path) {
  // Discards any unfinished workbook before starting.
  AbandonExport();
  FErrorText.clear();
  noPdksExport = static_cast<int>(std::count(exPdk.begin() + 1, exPdk.end(), true));
  // Return codes: 0 ready, 1 the workbook could not be created, 2 nothing to export, 3 the Info
  // sheet failed.
  if (!exEvsim || !exStorage || exStorage->NoPdks() == 0) return 2;  // no results to export
  // Nothing to export when no paddock is ticked, the simulation has fewer than two paddocks, and
  // it is a cutting trial (ManOption 0).
  if (noPdksExport < 1 && exEvsim->GetNoPaddocks() < 2 && exEvsim->ManOption() == 0) return 2;

  FWriter = std::make_unique<TWorkbookWriter>();
  if (!FWriter->Create(path)) {
    FErrorText = FWriter->ErrorText();
    FWriter.reset();
    return 1;
  }
  bool ok = FWriter->AddSheet("Info");
  const std::vector<std::string> lines = InfoLines();
  for (std::size_t r = 0; ok && r < lines.size(); ++r)
    if (!lines[r].empty()) ok = FWriter->WriteText(static_cast<int>(r) + 1, 1, lines[r]);
  if (!ok) {
    // Nothing is left of a workbook that could not be set up.
    FErrorText = FWriter->ErrorText();
    AbandonExport();
    return 3;
  }
  return 0;
}

std::vector<std::string> TVeldraExcelExport::InfoLines() const {
  const TEvsim& sim = *exEvsim;
  // Rows 0..6 exist from the start; at() grows the vector whenever a later row is written.
  std::vector<std::string> rows(7);
  const QLocale locale = QLocale::system();
  rows[0] = (FrmOptions ? FrmOptions->ProgNameFull() : std::string()) + ": (" + kVersionShort + ")";
  rows[1] = "Username: " + (FrmOptions ? FrmOptions->UserName : std::string());
  rows[2] = "Simulation export: " + locale.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString() +
            ", " + locale.toString(QTime::currentTime(), QLocale::ShortFormat).toStdString();
  // stem drops the folder and the last extension; dirty adds the unsaved mark.
  rows[4] = "Simulation file name:  " + std::filesystem::path(FileName).stem().string() + (dirty ? " (unsaved)" : "");
  std::size_t r = 6;
  // Each part starts two rows after the previous one, leaving one blank row between them.
  const auto at = [&](std::size_t row) -> std::string& {
    if (rows.size() <= row) rows.resize(row + 1);
    return rows[row];
  };
  if (!sim.VDOptions().IncludeNutrient) {
    at(r) = "Soil organic matter and nutrients not included";
    r += 2;
  }
  switch (sim.ManOption()) {
    case 0: at(r) = "Management:  cutting trial"; break;
    case 1: at(r) = "Management:  grazing"; break;
    case 2: at(r) = "Management:  rotational grazing"; break;
    default: break;
  }
  if (sim.ManOption() != 0) {
    r += 2;
    at(r) = "Stock:  " + sim.Animal(1).Name();
  }
  // The paddocks the run stored, by their own numbers.
  for (int item = 1; item <= exStorage->NoPdks(); ++item) {
    const int p = exStorage->fnPdkNo(item);
    const TEvPaddock& paddock = sim.Paddock(p);
    std::string species;
    for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
      // Used slots are joined in slot order, separated by commas.
      if (!paddock.GetSpeciesUsed_ps(ps)) continue;
      species += (species.empty() ? "" : ", ") + paddock.Plant(ps).Name();
    }
    r += 2;
    at(r) = "Paddock " + std::to_string(p);
    at(r + 1) = "Plant species:  " + species;
    at(r + 2) = "Soil hyrology type:  " + paddock.Water().Name();
    at(r + 3) = "Soil organic matter type:  " + paddock.Nutrient().Name();
    // Together with the += 2 above, the next paddock starts one blank row after this one's four
    // lines: a paddock at row 8 fills rows 8..11, and the next starts at 13.
    r += 3;
  }
  return rows;
}

// ---- The sheet writers

bool TVeldraExcelExport::ExportGHG(int /*pdkNo*/) {
  // ItemNo 0 is the whole farm; the parameter is not used.
  int ItemNo = 0;  // the whole farm
  if (!PdkItem(0, ItemNo)) return false;
  TexSheet sheet{"Whole farm GHG balance", {{1, 1, "Annual GHG balance"}}, {}};
  int column = 1;
  TexSection annual(sheet, *exStorage, ItemNo, 3, column);
  for (const auto& item : exInfo_GHG)
    if (item->exInclude && item->exKind == 0) annual.Add(*item);
  // After the annual blocks, column points at the last block's empty column; +2 leaves two blank
  // columns. One annual block at column 1 fills columns 1..2, and the daily part starts at column
  // 5.
  column += 2;
  sheet.headings.push_back({1, column, "Daily GHG data"});
  TexSection daily(sheet, *exStorage, ItemNo, 3, column);
  for (const auto& item : exInfo_GHG)
    if (item->exInclude && item->exKind == 2) daily.Add(*item);
  return WriteSheet(sheet);
}

bool TVeldraExcelExport::ExportAn_data(int anNo) {
  int ItemNo = 0;
  if (!AnItem(anNo, ItemNo)) return false;
  // Number 0 is the sheet for all animals.
  TexSheet sheet{anNo == 0 ? "All animals" : "Animal " + std::to_string(anNo) + ", data",
                 {{1, 1, "Simulation data"}}, {}};
  int column = 1;
  TexSection daily(sheet, *exStorage, ItemNo, 3, column);
  for (const auto& item : exInfo_an)
    if (item->exInclude && item->exKind == 2) daily.Add(*item);
  return WriteSheet(sheet);
}

bool TVeldraExcelExport::ExportPdk_data(int pdkNo) {
  int ItemNo = 0;
  if (!PdkItem(pdkNo, ItemNo)) return false;
  TexSheet sheet{pdkNo == 0 ? "Whole farm" : "Pdk " + std::to_string(pdkNo) + ", data",
                 {{1, 1, "Simulation data"}}, {}};
  int column = 1;
  TexSection daily(sheet, *exStorage, ItemNo, 3, column);
  for (const auto& item : exInfo_pdk) {
    if (!item->exInclude || item->exKind != 2) continue;
    // The total, and the columns of the species this paddock has.
    const auto& lines = item->txt[static_cast<std::size_t>(pdkNo)];
    // Entry 0 is the total and entry j the species slot j. A column is added only where this
    // paddock's heading is not kEmpty, so the whole farm gets only totals.
    for (std::size_t j = 0; j < item->CrvID.size(); ++j)
      if (j < lines.size() && lines[j] != kEmpty) daily.Add(*item, 0, static_cast<int>(j), pdkNo);
  }
  return WriteSheet(sheet);
}

namespace {

// The three sections of a summary sheet: annual sums, monthly and day-of-year statistics.
void SummarySections(TexSheet& sheet, const TStorage& store, int ItemNo, const TexInfoArray& items) {
  // The annual blocks start on row 3 and the statistics blocks on row 2, so a statistics block's
  // title is on row 2, its statistic headings share row 3 with the annual headings, and the data
  // of all three start on row 4.
  int column = 1;
  sheet.headings.push_back({1, column, "Annual sums"});
  TexSection annual(sheet, store, ItemNo, 3, column);
  for (const auto& item : items)
    if (item->exInclude && item->exKind == 0) annual.Add(*item);
  // Moves one column past the last annual block's empty column, leaving one blank column before
  // the monthly part.
  column += 1;
  sheet.headings.push_back({1, column, "Monthly stats"});
  TexSection monthly(sheet, store, ItemNo, 2, column);
  for (const auto& item : items)
    if (item->exInclude && item->exKind == 1) monthly.Add(*item);
  // Statistics blocks already leave one empty column, so this gives two blank columns before the
  // day-of-year part.
  column += 1;
  sheet.headings.push_back({1, column, "Daily stats"});
  TexSection doy(sheet, store, ItemNo, 2, column);
  for (const auto& item : items)
    if (item->exInclude && item->exKind == 4) doy.Add(*item);
}

}  // namespace

bool TVeldraExcelExport::ExportAn_summary(int anNo) {
  int ItemNo = 0;
  if (!AnItem(anNo, ItemNo)) return false;
  TexSheet sheet{anNo == 0 ? "Animal, summary" : "Animal " + std::to_string(anNo) + ", summary", {}, {}};
  SummarySections(sheet, *exStorage, ItemNo, exInfo_an);
  return WriteSheet(sheet);
}

bool TVeldraExcelExport::ExportPdk_summary(int pdkNo) {
  int ItemNo = 0;
  if (!PdkItem(pdkNo, ItemNo)) return false;
  TexSheet sheet{pdkNo == 0 ? "Whole farm summary" : "Pdk " + std::to_string(pdkNo) + ", summary", {}, {}};
  SummarySections(sheet, *exStorage, ItemNo, exInfo_pdk);
  return WriteSheet(sheet);
}

bool TVeldraExcelExport::ExportPdk_L_data(int vCount, int pdkNo) {
  int ItemNo = 0;
  if (vCount < 0 || vCount > ex_count_pdk_L) return Fail("there is no soil-profile item " + std::to_string(vCount));
  if (!PdkItem(pdkNo, ItemNo)) return false;
  const TexInfo& item = *exInfo_pdk_L[static_cast<std::size_t>(vCount)];
  const std::string where = pdkNo == 0 ? "whole farm" : std::to_string(pdkNo);
  // The sheet for paddock 3 is named "Soil water, pdk 3" and headed "Soil water content, % volume,
  // paddock 3"; the whole farm gets ", whole farm" instead.
  TexSheet sheet{item.SheetName + (pdkNo == 0 ? ", " : ", pdk ") + where,
                 {{1, 1, item.SheetTitle + (pdkNo == 0 ? ", " : ", paddock ") + where}}, {}};
  int column = 1;
  TexSection daily(sheet, *exStorage, ItemNo, 3, column);
  // One column per layer, headed by its depths.
  const int layers = std::min(exStorage->NoLayers(), static_cast<int>(slLayers.size()));
  // SubItemNo L selects the layer. The heading is set right after Add, before the next Add can
  // move the blocks, and becomes the depth label, such as "0-10 cm".
  for (int L = 1; L <= layers; ++L) daily.Add(item, L).Heading = slLayers[static_cast<std::size_t>(L - 1)];
  return WriteSheet(sheet);
}

bool TVeldraExcelExport::WriteSheet(const TexSheet& sheet) {
  if (!FWriter) return Fail("no workbook is being written");
  if (!FWriter->AddSheet(sheet.name)) return Fail(FWriter->ErrorText());
  // lastRow includes each block's empty last row. lastColumn is the empty last column of the last
  // placed block.
  int lastRow = 1, lastColumn = 0;
  for (const auto& h : sheet.headings) lastRow = std::max(lastRow, h.row);
  for (const auto& b : sheet.blocks) {
    lastRow = std::max(lastRow, b.row + b.block.ro_count);
    lastColumn = b.column + b.block.co_count;  // the last block's last cell
  }
  // Row by row, as the writer needs them. A block's empty cells are not written, so a block
  // that starts on the previous block's empty last column takes that column over.
  for (int row = 1; row <= lastRow; ++row) {
    for (const auto& h : sheet.headings)
      if (h.row == row && !FWriter->WriteText(row, h.column, h.text)) return Fail(FWriter->ErrorText());
    for (const auto& b : sheet.blocks) {
      const int r = row - b.row;
      // A block covers its rows 0..ro_count inclusive.
      if (r < 0 || r > b.block.ro_count) continue;
      for (int c = 0; c <= b.block.co_count; ++c) {
        const TexCell cell = b.block.Cell(r, c);
        const int column = b.column + c;
        bool ok = true;
        switch (cell.Kind) {
          case TexCellKind::Empty: break;
          case TexCellKind::Text: ok = FWriter->WriteText(row, column, cell.Text); break;
          case TexCellKind::Date: ok = FWriter->WriteDate(row, column, cell.Value); break;
          case TexCellKind::Number:
          case TexCellKind::Integer: ok = FWriter->WriteNumber(row, column, cell.Value); break;
        }
        if (!ok) return Fail(sheet.name + ": " + FWriter->ErrorText());
      }
    }
  }
  // Sheets with only headings keep the default widths.
  if (!sheet.blocks.empty() && !FWriter->SetColumnWidth(1, lastColumn, kColumnWidth))
    return Fail(FWriter->ErrorText());
  return true;
}

// The writer is released whether or not Finish succeeds, so a new export must start again with
// InitExport_excel.
bool TVeldraExcelExport::FinishExport() {
  if (!FWriter) return Fail("no workbook is being written");
  const bool ok = FWriter->Finish();
  if (!ok) FErrorText = FWriter->ErrorText();
  FWriter.reset();
  return ok;
}

void TVeldraExcelExport::AbandonExport() { FWriter.reset(); }

// The whole farm (0) is accepted even when the store gives it item 0; any other paddock needs a
// stored item.
bool TVeldraExcelExport::PdkItem(int pdkNo, int& ItemNo) {
  if (!exStorage) return Fail("there are no results to export");
  ItemNo = exStorage->fnItemNo_pdk(pdkNo);
  return pdkNo == 0 || ItemNo != 0 ? true : Fail("paddock " + std::to_string(pdkNo) + " has no stored results");
}

bool TVeldraExcelExport::AnItem(int anNo, int& ItemNo) {
  if (!exStorage) return Fail("there are no results to export");
  ItemNo = exStorage->fnItemNo_an(anNo);
  return anNo == 0 || ItemNo != 0 ? true : Fail("stock group " + std::to_string(anNo) + " has no stored results");
}

// Keeps the reason and returns false, so callers can return Fail(...) in one step.
bool TVeldraExcelExport::Fail(const std::string& reason) {
  FErrorText = reason;
  return false;
}

}  // namespace veldra
