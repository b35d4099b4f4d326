#pragma once
// Adding a parameter set embedded in a simulation file to the user's library. A set already in
// the library (same name, same time of writing) is left alone; a new one is saved under its
// name; a different set of the same name is saved as name_1, name_2, ... (the first name that
// is free, or that already holds this very set), and the set in the simulation takes that name.

#include <string>

#include "files/FileProps.hpp"
#include "files/VDFrmOptions.hpp"
#include "model/EvNutrient.hpp"
#include "model/EvPlant.hpp"
#include "model/Evanimal.hpp"
#include "model/Evwater.hpp"

namespace veldra {

enum class TImportResult {
  None = 0,      // the library holds the set already
  Imported = 1,  // saved in the library
  Renamed = 2,   // renamed and saved in the library
  Failed,        // the library file could not be written (*error says why); the set is unchanged
};

// header: the set's embedded header, which its library file keeps. library: the pasture or the
// crop library, by the slot the plant is in. The list of that library is scanned again after a
// set was saved.
TImportResult ImportPlant(TEvPlant& plant, const TFileProps& header, TLibraryKind library,
                          TVDFrmOptions& options, std::string* error);
TImportResult ImportWater(TEvwater& water, const TFileProps& header, TVDFrmOptions& options,
                          std::string* error);
TImportResult ImportNutrient(TEvnutrient& nutrient, const TFileProps& header, TVDFrmOptions& options,
                             std::string* error);
TImportResult ImportAnimal(TEvanimal& animal, const TFileProps& header, TVDFrmOptions& options,
                           std::string* error);

}  // namespace veldra
