#pragma once
// The plan of a batch: a CSV table with one run per row. The first row names the columns; the
// column "simulation" (the simulation file) is required, every other column is optional and
// changes one setting of the file for that row. An empty cell keeps the file's value. A header
// may carry its unit in brackets ("stocking_rate (head/ha)"); names are matched ignoring case.
// Files are named relative to the plan's folder.
//
// Rows are numbered as a spreadsheet numbers them: the header is row 1, the first run row 2.
// A row whose cells do not parse, or that names a missing file or parameter set, is kept with
// its reason and is not run; the others still are.

#include <string>
#include <vector>

#include "cli/RunOverrides.hpp"
#include "files/VDFrmOptions.hpp"
#include "model/EvSim.hpp"

namespace veldra::cli {

enum class TPlanValueKind { Text, File, Date, Whole, Number, OnOff, WaterSet, NutrientSet };

// One value read from a cell: its number (a date as a day count, on/off as 1/0) or its text
// (a label, a full file path, a parameter set's name).
struct TPlanValue {
  double Number = 0.0;
  std::string Text;
};

// What a column's value changes: the settings of the simulation opened from the row's file and
// the overrides every command-line run takes.
struct TPlanTarget {
  TEvsim& Sim;
  TRunOverrides& Run;
  const TVDFrmOptions& Options;
};

struct TPlanColumn {
  const char* Name;
  const char* Unit;  // "" when the value has none
  TPlanValueKind Kind;
  double Lo, Hi;  // the range of a Whole or Number value
  const char* Meaning;
  void (*Apply)(TPlanTarget& target, const TPlanValue& value);
};

// Every column a plan may have, "simulation" first.
const std::vector<TPlanColumn>& PlanColumns();

struct TPlanSetting {
  const TPlanColumn* Column;
  TPlanValue Value;
};

struct TPlanRow {
  int Row = 0;                     // spreadsheet row number
  std::vector<std::string> Cells;  // as written, one per plan column
  std::string Simulation;          // full path
  std::vector<TPlanSetting> Settings;
  std::string Problem;  // why the row cannot run; empty when it can
};

struct TPlan {
  std::vector<std::string> Header;  // the plan's column headings, as written
  std::vector<TPlanRow> Rows;
};

// Reads the plan file. False, with *error, when the file cannot be read, has no header, lacks
// the "simulation" column, or names a column twice or one that does not exist: then nothing
// runs. Set names are looked up in the built-in sets and options' user library.
bool ReadPlan(const std::string& file, const TVDFrmOptions& options, TPlan& plan, std::string* error);

// The same from the plan's text; folder is where its files are named from.
bool ParsePlan(const std::string& text, const std::string& folder, const TVDFrmOptions& options, TPlan& plan,
               std::string* error);

// Applies the row's settings to the simulation opened from its file, in column-table order.
void ApplyPlanRow(const TPlanRow& row, TPlanTarget& target);

}  // namespace veldra::cli
