#pragma once
// One export, in the order the workbook's sheets take: Info; the whole farm's greenhouse-gas
// balance; stock data and summary sheets per group (all stock first); paddock data and summary
// sheets (the whole farm first); soil-profile sheets. The desktop dialog and the command line
// both export through here.

#include <functional>
#include <string>

namespace veldra {

class TVeldraExcelExport;

// The soil-profile choices of an export.
struct TexSoilChoice {
  bool Water = true;     // soil water content
  bool Nitrogen = true;  // nitrate and ammonium
};

// Ticks the soil-profile items as the choice says: the water item, and the nitrate and the
// ammonium item together.
void ApplySoilChoice(TVeldraExcelExport& ex, const TexSoilChoice& soil);

// Writes the workbook to path with the exporter's current choices. progress receives each
// step's text ("Initialising...", "Exporting GHG data...", ...). Returns the codes of
// InitExport_excel (0 written; 1 cannot be created or written; 2 nothing to export; 3 a
// failure while a sheet was written); on any failure no file is left at path.
int RunExport(TVeldraExcelExport& ex, const std::string& path, const TexSoilChoice& soil,
              const std::function<void(const std::string&)>& progress);

// The message of a failed export (code 1, 2 or 3), with the reason the exporter gave.
std::string ExportFailureText(int code, const TVeldraExcelExport& ex);

}  // namespace veldra
