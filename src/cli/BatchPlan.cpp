/*
 * Reads a plan of runs from CSV into rows of typed settings and later applies them to a
 * simulation. The kColumns table gives each column its name, unit, kind of value, range, meaning
 * and an Apply function. ParsePlan splits the text into records and maps each heading to a column.
 * It reads every non-empty cell through ReadCell and keeps the first reason a row cannot run in
 * its Problem. ReadPlan supplies the plan's own folder, against which relative file names are
 * resolved. ApplyPlanRow runs each setting's Apply in table order.
 */
#include "cli/BatchPlan.hpp"

#include <QString>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/OptionChecks.hpp"
#include "files/EvSimFileHandling.hpp"
#include "messages/Messages.hpp"

namespace veldra::cli {

namespace fs = std::filesystem;

namespace {

// ---- the settings a column changes ------------------------------------------------------------

constexpr double kPerHa = 1e-4;  // kg N/m2 in a kg N/ha

// The amount is stored in kg N/m2 as a float: 100 kg N/ha becomes 0.01. Each setter here copies
// the parameters, changes one field and sets them back.
void SetFertAmount(TEvsim& sim, int k, int species, double kgNperHa) {
  TFertParams p = sim.Fertilizer(k).Params();
  p.Amount[species] = static_cast<float>(kgNperHa * kPerHa);
  sim.Fertilizer(k).SetParams(p);
}

void SetFertOn(TEvsim& sim, int k, bool on) {
  TFertParams p = sim.Fertilizer(k).Params();
  p.Implement = on;
  sim.Fertilizer(k).SetParams(p);
}

void SetIrrigOn(TEvsim& sim, int k, bool on) {
  TIrrigParams p = sim.Irrigation(k).Params();
  p.Implement = on;
  sim.Irrigation(k).SetParams(p);
}

// This truncates to whole millimetres; the irrigation columns accept only whole numbers.
void SetIrrigAmount(TEvsim& sim, int k, double mm) {
  TIrrigParams p = sim.Irrigation(k).Params();
  p.Amount = static_cast<int>(mm);
  sim.Irrigation(k).SetParams(p);
}

// The farm's area: the paddocks a run takes (the single paddock of a single-paddock simulation).
double FarmArea(const TEvsim& sim) {
  // Areas of paddocks 1 to kMaxPaddocks are summed. A single-paddock simulation counts only its
  // chosen paddock, and any other simulation counts only its implemented paddocks.
  double area = 0.0;
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    const bool runs = sim.Single_pdk_sim() ? pdk == sim.Single_pdk() : sim.ImplementPaddock(pdk);
    if (runs) area += sim.Paddock(pdk).Params().area;
  }
  return area;
}

// The count is rounded to the nearest head. For example, a stocking rate of 2.67 head/ha on 75 ha
// gives 200.25, which becomes 200 head of group 1.
void SetHerd(TEvsim& sim, double head) {
  sim.SetNoAnimals_init(sim.AnimalCategory(), 1, static_cast<int>(std::lround(head)));
}

// The option is named by a member pointer, so one function serves every true/false field of
// TVDOptions.
void SetVDOption(TEvsim& sim, bool TVDOptions::*option, bool on) {
  TVDOptions o = sim.VDOptions();
  o.*option = on;
  sim.SetVDOptions(o);
}

// The comparison ignores case: "Fert1" names the same column as "fert1".
bool SameName(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Only a leading "*" is dropped, so "*Name" and "Name" compare equal.
std::string WithoutStar(const std::string& name) {
  return !name.empty() && name[0] == '*' ? name.substr(1) : name;
}

// The built-in set of that name (with or without its "*"), or 0.
int BuiltInType(const std::vector<std::string>& names, const std::string& name) {
  // Index 0 is skipped, so a return of 0 means "not built in".
  for (size_t t = 1; t < names.size(); ++t)
    if (SameName(WithoutStar(names[t]), WithoutStar(name))) return static_cast<int>(t);
  return 0;
}

// The library file of a user set of that name (ignoring case), or empty.
std::string UserSetFile(const TVDFrmOptions& options, TLibraryKind kind, const std::string& name) {
  // A negative id means the library has no set of that name.
  const int id = options.GetFileID(kind, name);
  return id < 0 ? std::string() : options.UserFileNames(kind)[static_cast<size_t>(id)];
}

// Every paddock takes the soil set: a built-in one, or the user library's.
template <class TSet>
void SetSoil(TPlanTarget& t, const std::string& name, TLibraryKind kind, const char* module,
             bool (*load)(const std::string&, const std::string&, TFileProps&, TSet&, std::string*),
             TSet& (*of)(TEvPaddock&)) {
  // TSet(0).Names() lists the built-in sets. When the name is not among them, the user set is
  // loaded from its library file. ReadCell has already required that same file to load when the
  // plan was read.
  const int type = BuiltInType(TSet(0).Names(), name);
  TSet set(type);
  if (type == 0) {
    TFileProps props;
    load(UserSetFile(t.Options, kind, name), module, props, set, nullptr);
  }
  // Every paddock gets the set, including paddocks the run does not use.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) of(t.Sim.Paddock(pdk)).Assign(&set);
}

// Any non-zero value counts as on; ReadCell stores on/off cells as 1 or 0.
bool On(const TPlanValue& v) { return v.Number != 0.0; }

// One line per column: adding a setting to plans is adding its line here.
const std::vector<TPlanColumn> kColumns = {
    {"simulation", "", TPlanValueKind::File, 0, 0, "the simulation file (.mvsx) the row runs",
     [](TPlanTarget&, const TPlanValue&) {}},
    {"name", "", TPlanValueKind::Text, 0, 0, "a label for the run, copied to the summary",
     [](TPlanTarget&, const TPlanValue&) {}},
    {"climate", "", TPlanValueKind::File, 0, 0, "climate file: SILO text or Excel workbook",
     [](TPlanTarget& t, const TPlanValue& v) { t.Run.Climate = v.Text; }},
    {"from", "", TPlanValueKind::Date, 0, 0, "first day of the run, YYYY-MM-DD",
     [](TPlanTarget& t, const TPlanValue& v) { t.Run.From = v.Number; }},
    {"to", "", TPlanValueKind::Date, 0, 0, "last day of the run, YYYY-MM-DD",
     [](TPlanTarget& t, const TPlanValue& v) { t.Run.To = v.Number; }},
    {"loops", "", TPlanValueKind::Whole, 1, 1000, "times the run goes over its dates",
     [](TPlanTarget& t, const TPlanValue& v) { t.Run.Loops = static_cast<int>(v.Number); }},
    {"animals", "head", TPlanValueKind::Whole, 0, 100000, "head count of stock group 1 at the start",
     [](TPlanTarget& t, const TPlanValue& v) { SetHerd(t.Sim, v.Number); }},
    {"stocking_rate", "head/ha", TPlanValueKind::Number, 0, 100,
     "stock group 1 at the start, per hectare of the farm (rounded to whole head)",
     [](TPlanTarget& t, const TPlanValue& v) { SetHerd(t.Sim, v.Number * FarmArea(t.Sim)); }},
    {"fert1", "", TPlanValueKind::OnOff, 0, 0, "fertiliser strategy 1 on or off",
     [](TPlanTarget& t, const TPlanValue& v) { SetFertOn(t.Sim, 1, On(v)); }},
    {"fert2", "", TPlanValueKind::OnOff, 0, 0, "fertiliser strategy 2 on or off",
     [](TPlanTarget& t, const TPlanValue& v) { SetFertOn(t.Sim, 2, On(v)); }},
    {"fert3", "", TPlanValueKind::OnOff, 0, 0, "fertiliser strategy 3 on or off",
     [](TPlanTarget& t, const TPlanValue& v) { SetFertOn(t.Sim, 3, On(v)); }},
    {"fert4", "", TPlanValueKind::OnOff, 0, 0, "fertiliser strategy 4 on or off",
     [](TPlanTarget& t, const TPlanValue& v) { SetFertOn(t.Sim, 4, On(v)); }},
    {"fert1_nh4", "kg N/ha", TPlanValueKind::Number, 0, 1000, "ammonium (urea) per application, strategy 1",
     [](TPlanTarget& t, const TPlanValue& v) { SetFertAmount(t.Sim, 1, csNH4, v.Number); }},
    {"fert2_nh4", "kg N/ha", TPlanValueKind::Number, 0, 1000, "ammonium (urea) per application, strategy 2",
     [](TPlanTarget& t, const TPlanValue& v) { SetFertAmount(t.Sim, 2, csNH4, v.Number); }},
    {"fert3_nh4", "kg N/ha", TPlanValueKind::Number, 0, 1000, "ammonium (urea) per application, strategy 3",
     [](TPlanTarget& t, const TPlanValue& v) { SetFertAmount(t.Sim, 3, csNH4, v.Number); }},
    {"fert4_nh4", "kg N/ha", TPlanValueKind::Number, 0, 1000, "ammonium (urea) per application, strategy 4",
     [](TPlanTarget& t, const TPlanValue& v) { SetFertAmount(t.Sim, 4, csNH4, v.Number); }},
    {"fert1_no3", "kg N/ha", TPlanValueKind::Number, 0, 1000, "nitrate per application, strategy 1",
     [](TPlanTarget& t, const TPlanValue& v) { SetFertAmount(t.Sim, 1, csNO3, v.Number); }},
    {"fert2_no3", "kg N/ha", TPlanValueKind::Number, 0, 1000, "nitrate per application, strategy 2",
     [](TPlanTarget& t, const TPlanValue& v) { SetFertAmount(t.Sim, 2, csNO3, v.Number); }},
    {"fert3_no3", "kg N/ha", TPlanValueKind::Number, 0, 1000, "nitrate per application, strategy 3",
     [](TPlanTarget& t, const TPlanValue& v) { SetFertAmount(t.Sim, 3, csNO3, v.Number); }},
    {"fert4_no3", "kg N/ha", TPlanValueKind::Number, 0, 1000, "nitrate per application, strategy 4",
     [](TPlanTarget& t, const TPlanValue& v) { SetFertAmount(t.Sim, 4, csNO3, v.Number); }},
    {"irrigation", "", TPlanValueKind::OnOff, 0, 0,
     "off: no irrigation at all; on: irrigation strategy 1 on, the others as in the file",
     [](TPlanTarget& t, const TPlanValue& v) {
       // k == 1 always takes the cell's value, and the other strategies are touched only when it
       // is off. So "on" turns on strategy 1 alone, while "off" turns every strategy off.
       for (int k = 1; k <= kNoStrategies; ++k)
         if (k == 1 || !On(v)) SetIrrigOn(t.Sim, k, On(v));
     }},
    {"irrig1_mm", "mm", TPlanValueKind::Whole, 1, 500, "water per application, irrigation strategy 1",
     [](TPlanTarget& t, const TPlanValue& v) { SetIrrigAmount(t.Sim, 1, v.Number); }},
    {"irrig2_mm", "mm", TPlanValueKind::Whole, 1, 500, "water per application, irrigation strategy 2",
     [](TPlanTarget& t, const TPlanValue& v) { SetIrrigAmount(t.Sim, 2, v.Number); }},
    {"irrig3_mm", "mm", TPlanValueKind::Whole, 1, 500, "water per application, irrigation strategy 3",
     [](TPlanTarget& t, const TPlanValue& v) { SetIrrigAmount(t.Sim, 3, v.Number); }},
    {"irrig4_mm", "mm", TPlanValueKind::Whole, 1, 500, "water per application, irrigation strategy 4",
     [](TPlanTarget& t, const TPlanValue& v) { SetIrrigAmount(t.Sim, 4, v.Number); }},
    {"soil_water", "", TPlanValueKind::WaterSet, 0, 0, "soil water set of every paddock, by name",
     [](TPlanTarget& t, const TPlanValue& v) {
       // The last argument picks which soil part of a paddock the set is assigned to.
       SetSoil<TEvwater>(t, v.Text, TLibraryKind::Water, kWaterModule, LoadWaterFile,
                         [](TEvPaddock& p) -> TEvwater& { return p.Water(); });
     }},
    {"soil_nutrients", "", TPlanValueKind::NutrientSet, 0, 0, "soil nutrient set of every paddock, by name",
     [](TPlanTarget& t, const TPlanValue& v) {
       SetSoil<TEvnutrient>(t, v.Text, TLibraryKind::Nutrient, kNutrientModule, LoadNutrientFile,
                            [](TEvPaddock& p) -> TEvnutrient& { return p.Nutrient(); });
     }},
    {"urine_patches", "", TPlanValueKind::OnOff, 0, 0, "urine patches simulated or not",
     [](TPlanTarget& t, const TPlanValue& v) { SetVDOption(t.Sim, &TVDOptions::IncludePatches, On(v)); }},
    {"nutrient_removed", "%/day", TPlanValueKind::Number, 0, 100,
     "excreted nutrient removed from the paddocks",
     [](TPlanTarget& t, const TPlanValue& v) { t.Sim.SetNuRemoved(static_cast<float>(v.Number / 100.0)); }},
    {"ch4_co2e", "", TPlanValueKind::Number, 0, 1000, "CO2 equivalent of a unit of CH4",
     [](TPlanTarget& t, const TPlanValue& v) {
       // This is copy, change, set back, so the other greenhouse factors keep the simulation's
       // values.
       TGHGfactors f = t.Sim.GHGfactors();
       f.CH4toCO2e = static_cast<float>(v.Number);
       t.Sim.SetGHGfactors(f);
     }},
    {"n2o_co2e", "", TPlanValueKind::Number, 0, 1000, "CO2 equivalent of a unit of N2O",
     [](TPlanTarget& t, const TPlanValue& v) {
       TGHGfactors f = t.Sim.GHGfactors();
       f.N2OtoCO2e = static_cast<float>(v.Number);
       t.Sim.SetGHGfactors(f);
     }},
};

// ---- reading the table ------------------------------------------------------------------------

// The records of a CSV text: fields split at commas, quoted fields may hold commas, quotes
// (doubled) and line breaks. Each record keeps the spreadsheet row it starts on; blank lines
// are no records.
struct TRecord {
  // Row is 1-based and counts every line break, including those inside quoted fields.
  int Row = 0;
  std::vector<std::string> Fields;
};

// A quote anywhere outside quotes starts a quoted stretch, so ab"c,d" reads as the single field
// abc,d. An unclosed quote takes the rest of the text into its field.
std::vector<TRecord> CsvRecords(const std::string& text) {
  std::vector<TRecord> records;
  TRecord record;
  std::string field;
  bool quoted = false, any = false;
  int row = 1;
  record.Row = row;
  auto endRecord = [&] {
    // Without this check a blank line would be dropped. A line of only "," still makes a record of
    // two empty fields, because the comma sets any.
    if (any || !field.empty() || !record.Fields.empty()) {
      record.Fields.push_back(field);
      records.push_back(record);
    }
    record = TRecord{};
    field.clear();
    any = false;
  };
  // This skips a UTF-8 byte-order mark at the start, so the first heading still matches its
  // column.
  size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a spreadsheet's byte-order mark
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes, a doubled quote is one literal quote; a single quote closes the quoted
      // stretch.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++row;
        field += c;
      }
    } else if (c == '"') {
      quoted = any = true;
    } else if (c == ',') {
      record.Fields.push_back(field);
      field.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      // "\r\n" counts as one line break, and a lone "\r" counts as one too.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRecord();
      record.Row = ++row;
    } else {
      field += c;
      any = true;
    }
  }
  endRecord();
  return records;
}

// Only spaces and tabs are trimmed. An all-blank text gives an empty string, which ParsePlan
// treats as an empty cell.
std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The column a heading names: the name, optionally followed by its unit in brackets.
const TPlanColumn* ColumnOf(const std::string& heading) {
  // "fert1_nh4 (kg N/ha)" matches fert1_nh4, and the bracketed unit is not compared with the
  // column's. A "(" without a closing ")" at the end is left in, so the name does not match.
  std::string name = Trimmed(heading);
  const size_t bracket = name.find('(');
  if (bracket != std::string::npos && name.back() == ')') name = Trimmed(name.substr(0, bracket));
  for (const TPlanColumn& c : kColumns)
    if (SameName(c.Name, name)) return &c;
  return nullptr;
}

// This lists every column name, for the unknown-column error.
std::string ColumnList() {
  std::string list;
  for (const TPlanColumn& c : kColumns) list += (list.empty() ? "" : ", ") + std::string(c.Name);
  return list;
}

// The cell's value, or the reason it has none.
std::string ReadCell(const TPlanColumn& column, const std::string& cell, const std::string& folder,
                     const TVDFrmOptions& options, TPlanValue& value) {
  // The number checks below write their plain decimal form back into text, so text is a copy of
  // the cell. The function returns an empty string when the cell is valid.
  std::string text = cell;
  const std::string where = std::string(column.Name) + ": ";
  switch (column.Kind) {
    case TPlanValueKind::Text: value.Text = cell; return {};
    case TPlanValueKind::File: {
      // A relative name is taken from the plan's folder. The normalised path is stored even when
      // the file does not exist.
      const fs::path path = fs::path(cell).is_absolute() ? fs::path(cell) : fs::path(folder) / cell;
      value.Text = path.lexically_normal().string();
      std::error_code ec;
      return fs::is_regular_file(value.Text, ec) ? std::string()
                                                 : where + std::string(msg::kPlanNoFile) + cell;
    }
    case TPlanValueKind::Date:
      return ParseIsoDate(cell, value.Number) ? std::string()
                                              : where + "'" + cell + "'" + std::string(msg::kPlanNotDate);
    case TPlanValueKind::Whole:
    case TPlanValueKind::Number: {
      // These are the same checkers the command-line options use. They return an empty string when
      // the text is in range, for example 1 to 1000 for loops.
      const std::string fault =
          column.Kind == TPlanValueKind::Whole
              ? WholeNumberIn(static_cast<uint64_t>(column.Lo), static_cast<uint64_t>(column.Hi))(text)
              : NumberIn(column.Lo, column.Hi)(text);
      if (!fault.empty()) return where + fault;
      // The check wrote it in plain decimal form, read here the same in every locale.
      std::from_chars(text.data(), text.data() + text.size(), value.Number);
      return {};
    }
    case TPlanValueKind::OnOff: {
      static const char* const kOn[] = {"on", "yes", "true", "1"};
      static const char* const kOff[] = {"off", "no", "false", "0"};
      // Each word in the two lists is matched ignoring case, so "Yes" and "OFF" are accepted.
      for (const char* w : kOn)
        if (SameName(cell, w)) return value.Number = 1.0, std::string();
      for (const char* w : kOff)
        if (SameName(cell, w)) return value.Number = 0.0, std::string();
      return where + "'" + cell + "'" + std::string(msg::kPlanNotOnOff);
    }
    case TPlanValueKind::WaterSet:
    case TPlanValueKind::NutrientSet: {
      const bool water = column.Kind == TPlanValueKind::WaterSet;
      value.Text = cell;
      const std::string file =
          UserSetFile(options, water ? TLibraryKind::Water : TLibraryKind::Nutrient, cell);
      // A user set must load here, so that no run takes a default set in its place.
      TFileProps props;
      std::string fault;
      // A built-in name is accepted without loading anything. Any other name must be in the user
      // library and must load, here into throwaway sets, so a bad file shows up as the row's
      // problem rather than during the run.
      if (water ? BuiltInType(TEvwater(0).Names(), cell) != 0
                : BuiltInType(TEvnutrient(0).Names(), cell) != 0)
        return {};
      if (file.empty())
        return where + std::string(water ? msg::kPlanNoWaterSet : msg::kPlanNoNutrientSet) + cell;
      TEvwater w(0);
      TEvnutrient n(0);
      const bool loads = water ? LoadWaterFile(file, kWaterModule, props, w, &fault)
                               : LoadNutrientFile(file, kNutrientModule, props, n, &fault);
      return loads ? std::string() : where + file + ": " + fault;
    }
  }
  // This is reached only by a kind that no case above handles.
  return {};
}

}  // namespace

const std::vector<TPlanColumn>& PlanColumns() { return kColumns; }

// Problems with the header return false with *error set. Problems with a row only fill that row's
// Problem, and the function still returns true.
bool ParsePlan(const std::string& text, const std::string& folder, const TVDFrmOptions& options, TPlan& plan,
               std::string* error) {
  const std::vector<TRecord> records = CsvRecords(text);
  // With no records the plan is left as it was.
  if (records.empty()) return *error = msg::kPlanNoHeader, false;
  plan = TPlan{};
  plan.Header = records[0].Fields;
  std::vector<const TPlanColumn*> columns;
  for (const std::string& heading : plan.Header) {
    const TPlanColumn* column = ColumnOf(heading);
    if (!column)
      return *error = std::string(msg::kPlanUnknownColumn) + ColumnList() + ": \"" + Trimmed(heading) + "\"",
             false;
    // Columns are compared by their address in the table, so two headings that differ only in case
    // or unit still count as repeated.
    if (std::find(columns.begin(), columns.end(), column) != columns.end())
      return *error = std::string(msg::kPlanRepeatedColumn) + column->Name, false;
    columns.push_back(column);
  }
  // kColumns[0] is the simulation column. It must stay first in the table, because this line and
  // the one that stores the row's simulation both rely on that.
  if (std::find(columns.begin(), columns.end(), &kColumns[0]) == columns.end())
    return *error = msg::kPlanNoSimulationColumn, false;

  for (size_t r = 1; r < records.size(); ++r) {
    TPlanRow row;
    row.Row = records[r].Row;
    row.Cells = records[r].Fields;
    // Extra cells are cut off and short rows are padded with empty cells, so Cells always lines up
    // with the header. A row that is too long reads no cells.
    if (row.Cells.size() > columns.size()) row.Problem = msg::kPlanRowTooLong;
    row.Cells.resize(columns.size());
    // Reading stops at the first bad cell of the row.
    for (size_t c = 0; c < columns.size() && row.Problem.empty(); ++c) {
      const std::string cell = Trimmed(row.Cells[c]);
      // An empty cell leaves the simulation file's own setting in place.
      if (cell.empty()) continue;
      TPlanSetting s{columns[c], {}};
      row.Problem = ReadCell(*columns[c], cell, folder, options, s.Value);
      if (columns[c] == &kColumns[0]) row.Simulation = s.Value.Text;
      row.Settings.push_back(s);
    }
    if (row.Problem.empty() && row.Simulation.empty()) row.Problem = msg::kPlanNoSimulation;
    auto has = [&](const char* name) {
      return std::any_of(row.Settings.begin(), row.Settings.end(),
                         [&](const TPlanSetting& s) { return SameName(s.Column->Name, name); });
    };
    // Both columns set the same herd, so a row that gives both cannot run.
    if (row.Problem.empty() && has("animals") && has("stocking_rate")) row.Problem = msg::kPlanHerdTwice;
    // The table's order, whatever the plan's: a setting that reads another (the farm's area) sees it set.
    std::sort(row.Settings.begin(), row.Settings.end(),
              [](const TPlanSetting& a, const TPlanSetting& b) { return a.Column < b.Column; });
    plan.Rows.push_back(std::move(row));
  }
  return true;
}

// The file is read in binary so that "\r\n" reaches CsvRecords unchanged. The folder is the
// absolute parent of the plan file.
bool ReadPlan(const std::string& file, const TVDFrmOptions& options, TPlan& plan, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return *error = std::string(msg::kPlanUnreadable) + file, false;
  std::ostringstream text;
  text << in.rdbuf();
  const std::string folder = fs::absolute(file).parent_path().string();
  return ParsePlan(text.str(), folder, options, plan, error);
}

void ApplyPlanRow(const TPlanRow& row, TPlanTarget& target) {
  // Settings are applied in the order ParsePlan sorted them, which is table order.
  for (const TPlanSetting& s : row.Settings) s.Column->Apply(target, s.Value);
}

}  // namespace veldra::cli
