// The file operations of the parameter-set modules; the module serialisers are in
// EvSimFileHandling<Module>.cpp.

#include "files/EvSimFileHandling.hpp"

#include "files/XmlFile.hpp"
#include "files/XmlValues.hpp"
#include "messages/Messages.hpp"

namespace veldra {

namespace {

// Always returns false, so callers can write return Fail(...). The reason is stored only when the
// caller asked for it.
bool Fail(std::string* error, std::string_view why) {
  if (error) *error = std::string(why);
  return false;
}

// A new document "Veldra" holding one module element built by write; saved only when write
// succeeded.
template <class Write>
bool SaveModule(const std::string& file, const char* module, bool moduleAttribute, std::string* error,
                Write write) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Veldra");
  // SavePdkVarsICFile passes false, so its root has no Module attribute.
  if (moduleAttribute) root.append_attribute("Module") = module;
  // When the module cannot be built, nothing is written and the error gets the generic saving
  // message.
  if (!write(root.append_child(module))) return Fail(error, msg::kErrorSavingFile);
  return SaveXMLFile(file, doc, error);
}

// Loads the file and hands the child `name` of its document element to read.
template <class Read>
bool LoadModule(const std::string& file, const std::string& name, std::string* error, Read read) {
  pugi::xml_document doc;
  if (!LoadXMLFile(file, doc, error)) return false;
  // The module is looked up under whatever the document element is; the root's name and Module
  // attribute are not checked.
  const pugi::xml_node module = doc.document_element().child(name.c_str());
  // Example: a missing "evPlant" gives kXmlNoModule followed by "\"evPlant\"".
  if (!module) return Fail(error, std::string(msg::kXmlNoModule) + "\"" + name + "\"");
  try {
    // Any result other than kXMLReadOk becomes the missing-part message, and Fail makes the whole
    // result false.
    return read(module) == kXMLReadOk || Fail(error, msg::kXmlMissingPart);
  } catch (const TXMLValueError& e) {
    return Fail(error, e.what());
  }
}

}  // namespace

bool SavePlantFile(const std::string& file, const TFileProps& props, const TEvPlant& plant,
                   std::string* error) {
  // The plant module's element name and the root's Module attribute are both kPlantModule.
  return SaveModule(file, kPlantModule, true, error,
                    [&](pugi::xml_node m) { return PlantToXML(m, props, plant); });
}

bool SaveWaterFile(const std::string& file, const TFileProps& props, const TEvwater& water,
                   std::string* error) {
  return SaveModule(file, kWaterModule, true, error,
                    [&](pugi::xml_node m) { return WaterToXML(m, props, water); });
}

bool SaveNutrientFile(const std::string& file, const TFileProps& props, const TEvnutrient& nutrient,
                      std::string* error) {
  return SaveModule(file, kNutrientModule, true, error,
                    [&](pugi::xml_node m) { return NutrientToXML(m, props, nutrient); });
}

bool SaveAnimalFile(const std::string& file, const TFileProps& props, const TEvanimal& animal,
                    std::string* error) {
  return SaveModule(file, kAnimalModule, true, error,
                    [&](pugi::xml_node m) { return AnimalToXML(m, props, animal); });
}

bool SavePdkVarsICFile(const std::string& file, const TPdkVars_IC& ic, std::string* error) {
  return SaveModule(file, kPdkVarsICModule, false, error,
                    [&](pugi::xml_node m) { return PdkVarsICToXML(m, ic); });
}

bool LoadPlantFile(const std::string& file, const std::string& name, TFileProps& props, TEvPlant& plant,
                   std::string* error) {
  return LoadModule(file, name, error, [&](pugi::xml_node m) { return XMLToPlant(m, props, plant); });
}

bool LoadWaterFile(const std::string& file, const std::string& name, TFileProps& props, TEvwater& water,
                   std::string* error) {
  return LoadModule(file, name, error, [&](pugi::xml_node m) { return XMLToWater(m, props, water); });
}

bool LoadNutrientFile(const std::string& file, const std::string& name, TFileProps& props,
                      TEvnutrient& nutrient, std::string* error) {
  return LoadModule(file, name, error, [&](pugi::xml_node m) { return XMLToNutrient(m, props, nutrient); });
}

bool LoadAnimalFile(const std::string& file, const std::string& name, TFileProps& props, TEvanimal& animal,
                    std::string* error) {
  return LoadModule(file, name, error, [&](pugi::xml_node m) { return XMLToAnimal(m, props, animal); });
}

bool LoadPdkVarsICFile(const std::string& file, TPdkVars_IC& ic, std::string* error) {
  // The fixed module name is used because the initial-conditions loader takes no name.
  return LoadModule(file, kPdkVarsICModule, error, [&](pugi::xml_node m) { return XMLToPdkVarsIC(m, ic); });
}

bool LoadFileProps(const std::string& file, const std::string& name, TFileProps& props,
                   std::string* setName) {
  std::string readName;
  // No error pointer is passed, so the reasons for a failure are dropped. Only the Properties
  // child is read, and the reader always reports success.
  const bool ok = LoadModule(file, name, nullptr, [&](pugi::xml_node m) {
    XML_ReadFileProps(m.child("Properties"), props, readName);
    return kXMLReadOk;
  });
  // setName is written only when the load succeeded.
  if (ok && setName) *setName = readName;
  return ok;
}

}  // namespace veldra
