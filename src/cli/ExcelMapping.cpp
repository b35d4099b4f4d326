/*
 * Builds the column mapping used to read a climate worksheet. DefaultExcelMapping gives the
 * starting point from the saved options, and ApplyColumns overrides single columns from the
 * command line's key=column list, looking each key up in kKeys.
 */
#include "cli/ExcelMapping.hpp"

#include <vector>

#include "climate/TextInput.hpp"
#include "files/CellNames.hpp"
#include "files/VDFrmOptions.hpp"
#include "messages/Messages.hpp"
#include "model/EvSim.hpp"

namespace veldra::cli {

namespace {

struct TColumnKey {
  std::string_view Name;
  // Points to the mapping member that holds this key's column number, and is written through
  // result.*Column.
  int TClimateFileParamsExcel::*Column;
};

constexpr TColumnKey kKeys[] = {
    {"date", &TClimateFileParamsExcel::col_dt},      {"rain", &TClimateFileParamsExcel::col_rain},
    {"tmin", &TClimateFileParamsExcel::col_Tmn},     {"tmax", &TClimateFileParamsExcel::col_Tmx},
    {"radiation", &TClimateFileParamsExcel::col_RS}, {"vp", &TClimateFileParamsExcel::col_VP},
    {"wind", &TClimateFileParamsExcel::col_WS},      {"co2", &TClimateFileParamsExcel::col_CO2},
};

}  // namespace

TClimateFileParamsExcel DefaultExcelMapping() {
  TVDFrmOptions options(kModelMilvane);
  options.ReadFromReg();
  return options.ClimateFileConfig.Params;
}

bool ApplyColumns(std::string_view text, TClimateFileParamsExcel& mapping, std::string* error) {
  auto fail = [&](std::string_view why, std::string_view item) {
    if (error) *error = std::string(why) + std::string(item);
    return false;
  };
  // Works on a copy, so any fault leaves the caller's mapping untouched; the copy is stored back
  // only at the end.
  TClimateFileParamsExcel result = mapping;
  std::vector<std::string_view> seen;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    // Past the last comma the rest becomes empty and the loop ends. So a trailing comma is
    // accepted, but an empty item between two commas fails for lack of "=".
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) return fail(msg::kCliColumnsNotKeyEqualsColumn, item);
    // Only the key is lowercased here, so "RAIN=B" matches "rain".
    const std::string key = LowerAscii(item.substr(0, eq));
    const TColumnKey* found = nullptr;
    for (const TColumnKey& k : kKeys)
      if (k.Name == key) found = &k;
    if (!found) return fail(msg::kCliColumnsUnknownKey, item);
    // seen holds canonical key names, so "rain=B,Rain=C" fails as a repeat.
    for (const std::string_view s : seen)
      if (s == found->Name) return fail(msg::kCliColumnsRepeated, item);
    seen.push_back(found->Name);
    const std::string_view letters = item.substr(eq + 1);
    const int column = ColumnNumber(letters);
    if (column < 1 || column > kColumnNameCount) return fail(msg::kCliColumnsBadColumn, item);
    result.*(found->Column) = column;
  }
  // An empty list names no column and fails like a malformed item, with an empty item in the
  // message.
  if (seen.empty()) return fail(msg::kCliColumnsNotKeyEqualsColumn, "");
  mapping = result;
  return true;
}

}  // namespace veldra::cli
