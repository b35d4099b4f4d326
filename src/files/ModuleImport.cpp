/*
 * Puts one embedded parameter set into the user's library, for each of the four kinds through the
 * one Import template, which takes that kind's save function as a lambda. A set counts as already
 * present when a library file of the looked-up name has a header whose time of writing equals the
 * embedded one; no other field is compared. When the name is taken by a different set, numbered
 * names are tried in turn, and the set is renamed only to a name whose file holds it or has just
 * been saved with it. After each save the library's file list is rescanned.
 */
#include "files/ModuleImport.hpp"

#include <filesystem>

#include "files/EvSimFileHandling.hpp"

namespace veldra {

namespace {

// Far more renamed copies of one name than a library ever holds; the search ends there.
constexpr int kMaxRenames = 10000;

// The error_code overload returns false instead of throwing, so a path that cannot be checked
// counts as free.
bool Exists(const std::string& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

// Whether the library file holds the set written at the embedded header's time.
bool SameSet(const std::string& file, const char* module, const TFileProps& header) {
  TFileProps library;
  // A library file that cannot be read counts as a different set, which sends the search on to the
  // next numbered name.
  return LoadFileProps(file, module, library) && library.dtStr == header.dtStr;
}

template <class Module, class Save>
TImportResult Import(Module& set, const TFileProps& header, TLibraryKind kind, const char* module,
                     TVDFrmOptions& options, std::string* error, Save save) {
  const std::string name = set.Name();
  const std::string file = options.GetFullFileName(kind, name);
  if (!Exists(file)) {
    if (!save(file, header, set, error)) return TImportResult::Failed;
    options.SetUserFileNames(kind);
    return TImportResult::Imported;
  }
  if (SameSet(file, module, header)) return TImportResult::None;
  // For a set "Loam" whose name is taken by another set: if "Loam_1" holds yet another set it is
  // passed over, and if "Loam_2" is free the set is saved there and renamed, giving Renamed.
  for (int n = 1; n <= kMaxRenames; ++n) {
    const std::string candidate = name + "_" + std::to_string(n);
    const std::string candidateFile = options.GetFullFileName(kind, candidate);
    if (Exists(candidateFile)) {
      if (!SameSet(candidateFile, module, header)) continue;
      set.SetName(candidate);
      return TImportResult::None;
    }
    // Renamed before saving because the saved file stores the set's own name, which must be the
    // candidate.
    set.SetName(candidate);
    if (!save(candidateFile, header, set, error)) {
      // Restores the first name so a failed import leaves the set as it was.
      set.SetName(name);
      return TImportResult::Failed;
    }
    options.SetUserFileNames(kind);
    return TImportResult::Renamed;
  }
  // Every numbered name up to kMaxRenames is taken by other sets; the error text is the set's
  // name.
  if (error) *error = name;
  return TImportResult::Failed;
}

}  // namespace

TImportResult ImportPlant(TEvPlant& plant, const TFileProps& header, TLibraryKind library,
                          TVDFrmOptions& options, std::string* error) {
  // Each lambda only adapts the kind's save function to the one signature that Import calls.
  return Import(plant, header, library, kPlantModule, options, error,
                [](const std::string& f, const TFileProps& p, const TEvPlant& s, std::string* e) {
                  return SavePlantFile(f, p, s, e);
                });
}

TImportResult ImportWater(TEvwater& water, const TFileProps& header, TVDFrmOptions& options,
                          std::string* error) {
  return Import(water, header, TLibraryKind::Water, kWaterModule, options, error,
                [](const std::string& f, const TFileProps& p, const TEvwater& s, std::string* e) {
                  return SaveWaterFile(f, p, s, e);
                });
}

TImportResult ImportNutrient(TEvnutrient& nutrient, const TFileProps& header, TVDFrmOptions& options,
                             std::string* error) {
  return Import(nutrient, header, TLibraryKind::Nutrient, kNutrientModule, options, error,
                [](const std::string& f, const TFileProps& p, const TEvnutrient& s, std::string* e) {
                  return SaveNutrientFile(f, p, s, e);
                });
}

TImportResult ImportAnimal(TEvanimal& animal, const TFileProps& header, TVDFrmOptions& options,
                           std::string* error) {
  return Import(animal, header, TLibraryKind::Animal, kAnimalModule, options, error,
                [](const std::string& f, const TFileProps& p, const TEvanimal& s, std::string* e) {
                  return SaveAnimalFile(f, p, s, e);
                });
}

}  // namespace veldra
