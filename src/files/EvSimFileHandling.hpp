#pragma once
// Parameter-set files: a pasture or crop species, a soil water profile, a soil organic matter
// and nutrient set, an animal type and a set of paddock initial conditions, each kept as one
// small XML file in the user library and embedded unchanged in the simulation file.
//
// Each module has a writer and a reader working on a module element the caller gives (a whole
// file's, or one inside a simulation document). Writers return true when the module could be
// written. Readers return kXMLReadOk, or kXMLReadMissingPart when a required child is missing;
// a value that does not convert throws TXMLValueError. Either way a failed read leaves the
// target object as it was. Older files load by the version rules of each reader.

#include <pugixml.hpp>
#include <string>

#include "files/FileProps.hpp"
#include "model/EvNutrient.hpp"
#include "model/EvPlant.hpp"
#include "model/EvSim.hpp"
#include "model/Evanimal.hpp"
#include "model/Evwater.hpp"

namespace veldra {

inline constexpr int kXMLReadOk = 0;
inline constexpr int kXMLReadMissingPart = 3;

// Module element names, also the Module attribute of a parameter-set file's root.
inline constexpr const char* kPlantModule = "evPlant";
inline constexpr const char* kWaterModule = "evWater";
inline constexpr const char* kNutrientModule = "evNutrient";
inline constexpr const char* kAnimalModule = "evAnimal";
inline constexpr const char* kPdkVarsICModule = "evPdkVars_IC";

// ---- Module serialisers -----------------------------------------------------------------------

// The reader makes the plant a new user-defined set (type 0) of the kind the file holds: the
// kind from PlantKind (build 140 on) or PlantPasture (older), GrazePref_live 1 before build 108.
bool PlantToXML(pugi::xml_node module, const TFileProps& props, const TEvPlant& plant);
int XMLToPlant(pugi::xml_node module, TFileProps& props, TEvPlant& plant);

// The reader updates the soil water object: the horizon profile first, then the parameters;
// disp_coeff only from version 5.3 on.
bool WaterToXML(pugi::xml_node module, const TFileProps& props, const TEvwater& water);
int XMLToWater(pugi::xml_node module, TFileProps& props, TEvwater& water);

bool NutrientToXML(pugi::xml_node module, const TFileProps& props, const TEvnutrient& nutrient);
int XMLToNutrient(pugi::xml_node module, TFileProps& props, TEvnutrient& nutrient);

// A built-in animal type is stored by number alone and read back from the catalogue; a
// user-defined one (type 0) carries its header and parameters: muB from build 78 on, dig_ref
// from build 87 on.
bool AnimalToXML(pugi::xml_node module, const TFileProps& props, const TEvanimal& animal);
int XMLToAnimal(pugi::xml_node module, TFileProps& props, TEvanimal& animal);

// No header. Only C and N of the organic pools and NO3 and NH4 of the mineral forms are stored;
// a water or nutrient part present in the file replaces the record's whole part, so what the
// file does not hold becomes 0.
bool PdkVarsICToXML(pugi::xml_node module, const TPdkVars_IC& ic);
int XMLToPdkVarsIC(pugi::xml_node module, TPdkVars_IC& ic);

// ---- Files ------------------------------------------------------------------------------------
//
// A parameter-set file is a document element "Veldra" with the attribute Module naming the
// module, holding one module element of that name. Save writes the file only when the whole
// module was built, through a temporary file. Load finds the child `name` of the document
// element and returns true when it was read; on failure *error (when given) says why.

bool SavePlantFile(const std::string& file, const TFileProps& props, const TEvPlant& plant,
                   std::string* error = nullptr);
bool SaveWaterFile(const std::string& file, const TFileProps& props, const TEvwater& water,
                   std::string* error = nullptr);
bool SaveNutrientFile(const std::string& file, const TFileProps& props, const TEvnutrient& nutrient,
                      std::string* error = nullptr);
bool SaveAnimalFile(const std::string& file, const TFileProps& props, const TEvanimal& animal,
                    std::string* error = nullptr);
// The root holds "evPdkVars_IC" and no Module attribute.
bool SavePdkVarsICFile(const std::string& file, const TPdkVars_IC& ic, std::string* error = nullptr);

bool LoadPlantFile(const std::string& file, const std::string& name, TFileProps& props, TEvPlant& plant,
                   std::string* error = nullptr);
bool LoadWaterFile(const std::string& file, const std::string& name, TFileProps& props, TEvwater& water,
                   std::string* error = nullptr);
bool LoadNutrientFile(const std::string& file, const std::string& name, TFileProps& props,
                      TEvnutrient& nutrient, std::string* error = nullptr);
bool LoadAnimalFile(const std::string& file, const std::string& name, TFileProps& props, TEvanimal& animal,
                    std::string* error = nullptr);
bool LoadPdkVarsICFile(const std::string& file, TPdkVars_IC& ic, std::string* error = nullptr);

// Only the header of a parameter-set file (to compare sets or show who wrote one); false when
// the file or its module element cannot be read.
bool LoadFileProps(const std::string& file, const std::string& name, TFileProps& props,
                   std::string* setName = nullptr);

}  // namespace veldra
