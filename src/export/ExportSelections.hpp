#pragma once
// Named export selections kept in the settings store, under the program's key + "\Export
// selection": "ex_count", "ex_current", "ex_name1".., and one sub-key "exLayout" + n per
// selection with its include lists, soil-profile choices and the version that wrote it.
// Selection 0 is the built-in "All variables": every item of every catalogue, never stored.

#include <string>
#include <vector>

#include "export/ExportRun.hpp"
#include "messages/Messages.hpp"

namespace veldra {

class TVeldraExcelExport;

// An include list as stored: the number of entries, then "1" (included) or "0" per entry, each
// followed by ";" ("3;1;0;1;"). Text of any other form reads as an empty list.
std::string FormatIncludeList(const std::vector<bool>& include);
std::vector<bool> ParseIncludeList(const std::string& text);
// The build (fourth number) of a version "major.minor.release.build"; 0 when the text is not
// four whole numbers separated by ".".
int VersionBuild(const std::string& version);
// A paddock list stored by a build before 94, in today's catalogue: four entries longer, the
// new items (entries 3, 4, 5 and 19) not included.
std::vector<bool> ConvertOldPdkList(const std::vector<bool>& old);

class TExportSelections {
 public:
  // regKey: the program's settings key (TVDFrmOptions::RegKey()).
  explicit TExportSelections(std::string regKey);

  // ex_names: entry 0 "All variables", entries 1..ex_count the stored names.
  const std::vector<std::string>& ex_names() const { return Fex_names; }
  int ex_count() const { return static_cast<int>(Fex_names.size()) - 1; }
  int ex_current = 0;

  // Reads the names and the current selection; missing values read as no selections, and a
  // current selection outside the list as 0.
  void ReadLayoutList();
  bool SaveLayoutList();
  // Applies selection n to the exporter's catalogues (built by InitExport) and soil choice.
  // Selection 0 includes everything; a stored selection whose sub-key is missing changes nothing.
  void LoadLayout(int n, TVeldraExcelExport& ex, TexSoilChoice& soil) const;
  // Writes the exporter's current ticks as selection n (1..ex_count).
  bool SaveLayout(int n, const TVeldraExcelExport& ex, const TexSoilChoice& soil) const;
  // Position of the stored selection of that name, ignoring case; 0 when none.
  int Find(const std::string& name) const;
  // Appends a new stored selection and makes it current; returns its number, 0 when the store
  // could not be written (nothing is then added).
  int Add(const std::string& name, const TVeldraExcelExport& ex, const TexSoilChoice& soil);
  // Deletes stored selection n (1..ex_count), moving the later ones down; 0 becomes current.
  bool Delete(int n);

 private:
  std::string FRegKey;
  std::vector<std::string> Fex_names{std::string(msg::kAllVariables)};
};

}  // namespace veldra
