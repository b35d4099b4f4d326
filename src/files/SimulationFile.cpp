// Saving and opening whole simulation files: the climate source element, the document, the
// user sets embedded on saving and imported on opening. The "Evsim" element is in
// EvSimFileHandlingSim.cpp, the paddocks in EvSimFileHandlingPaddock.cpp.

#include "files/SimulationFile.hpp"

#include <QString>
#include <algorithm>
#include <filesystem>

#include "files/EvSimFileHandling.hpp"
#include "files/ModuleImport.hpp"
#include "files/XmlFile.hpp"
#include "files/XmlValues.hpp"
#include "messages/Messages.hpp"

namespace veldra {

namespace fs = std::filesystem;

namespace {

// Joins up to three pieces, so a name or number can be set between the two parts of a message.
std::string Text(std::string_view a, const std::string& b = {}, std::string_view c = {}) {
  std::string s(a);
  s += b;
  s += c;
  return s;
}

// Made absolute against the current directory, so a relative file name still gives a folder to
// look for the climate file in.
std::string FolderOf(const std::string& file) { return fs::absolute(fs::path(file)).parent_path().string(); }

// Compared through QString so the case-insensitive test also covers letters outside ASCII.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// ---- Names of the sets imported, by kind, for the two import messages -------------------------

enum TImportKind { ikPlant, ikWater, ikSoil, ikStock, kImportKinds };
// Indexed by TImportKind, so this order must match the enum's.
constexpr std::string_view kImportHeadings[kImportKinds] = {
    msg::kImportHeadingPlant, msg::kImportHeadingWater, msg::kImportHeadingSoil, msg::kImportHeadingStock};

// Names of sets by kind, each kind listing a name once.
struct TImportList {
  std::array<std::vector<std::string>, kImportKinds> names;

  void Add(TImportKind kind, const std::string& name) {
    auto& list = names[kind];
    // A set used in several paddocks is imported once but would be reported once per paddock
    // without this test.
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
  }
  size_t Count() const {
    size_t n = 0;
    for (const auto& list : names) n += list.size();
    return n;
  }
  // The heading for one set or several, then each kind that has sets.
  std::string Message(std::string_view one, std::string_view several) const {
    // The choice counts every kind together: one plant and one water set already take the text for
    // several.
    std::string text(Count() > 1 ? several : one);
    for (int k = 0; k < kImportKinds; ++k) {
      if (names[k].empty()) continue;
      text += kImportHeadings[k];
      text += kMessageLineBreak;
      for (const std::string& name : names[k]) text += "  " + name + std::string(kMessageLineBreak);
    }
    // The closing break separates this list from the message that follows it.
    text += kMessageLineBreak;
    return text;
  }
};

// Sorts each import's outcome into the two reports and the list of errors.
struct TImports {
  TImportList imported, renamed;
  std::vector<TUserMessage> failures;

  template <class Module>
  void Take(TImportResult result, TImportKind kind, const Module& set, const std::string& error) {
    switch (result) {
      case TImportResult::Imported: imported.Add(kind, set.Name()); break;
      case TImportResult::Renamed: renamed.Add(kind, set.Name()); break;
      case TImportResult::Failed:
        failures.push_back({TMessageKind::Error, Text(msg::kImportFailed, set.Name() + " (" + error + ")")});
        break;
      // A set already in the library is not reported.
      case TImportResult::None: break;
    }
  }

  // Information on imported sets comes first, then renamed ones, then one error per failed set.
  void AddMessages(std::vector<TUserMessage>& messages) const {
    if (imported.Count() > 0)
      messages.push_back(
          {TMessageKind::Information, imported.Message(msg::kModuleImported, msg::kModulesImported)});
    if (renamed.Count() > 0)
      messages.push_back({TMessageKind::Information,
                          renamed.Message(msg::kModuleImportedRenamed, msg::kModulesImportedRenamed)});
    messages.insert(messages.end(), failures.begin(), failures.end());
  }
};

// A set of type 0 still called "System" is the component's own default set, which no user
// named: the file embeds it, but it is neither looked up in nor added to the library.
constexpr std::string_view kSystemSetName = "System";

template <class Module>
bool UserSet(const Module& set, bool userType) {
  // The caller decides from the set's own type field whether it is user-defined, since each kind
  // keeps that field under its own name.
  return userType && set.Name() != kSystemSetName;
}

// Slots below kFirstCropSlot are pasture slots; kFirstCropSlot and above take crops.
TLibraryKind PlantLibraryOfSlot(int ps) {
  return ps < kFirstCropSlot ? TLibraryKind::Pasture : TLibraryKind::Crop;
}

// Every user-defined set of the simulation into the library; the sets take the names they were
// saved under.
void ImportUserSets(TEvsim& sim, const TSimDocumentContent& content, TVDFrmOptions& options,
                    std::vector<TUserMessage>& messages) {
  TImports imports;
  std::string error;
  // Paddocks, plant slots and the SetHeaders arrays are all numbered from 1.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    TEvPaddock& paddock = sim.Paddock(pdk);
    const TPaddockSetHeaders& headers = content.SetHeaders[pdk];
    for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
      TEvPlant& plant = paddock.Plant(ps);
      // Only type 0 plants are user sets; the others are not passed to the library.
      if (UserSet(plant, plant.PlantType() == 0))
        imports.Take(ImportPlant(plant, headers.Plant[ps], PlantLibraryOfSlot(ps), options, &error), ikPlant,
                     plant, error);
    }
    if (UserSet(paddock.Water(), paddock.Water().WaterType() == 0))
      imports.Take(ImportWater(paddock.Water(), headers.Water, options, &error), ikWater, paddock.Water(),
                   error);
    if (UserSet(paddock.Nutrient(), paddock.Nutrient().NutrientType() == 0))
      imports.Take(ImportNutrient(paddock.Nutrient(), headers.Nutrient, options, &error), ikSoil,
                   paddock.Nutrient(), error);
  }
  // Only an animal read from this file has a header to compare; otherwise the current animal stays
  // and is not imported.
  if (content.AnimalRead && UserSet(sim.Animal(1), sim.Animal(1).AnimalType() <= 0)) {
    TEvanimal animal;
    // Imported through a copy of animal 1, whose name may change on import.
    animal.Assign(&sim.Animal(1));
    imports.Take(ImportAnimal(animal, content.AnimalHeader, options, &error), ikStock, animal, error);
    // Every animal takes animal 1's possibly new name, keeping all of them under one name.
    for (int id = 1; id <= kMaxAnimals; ++id) sim.Animal(id).SetName(animal.Name());
  }
  imports.AddMessages(messages);
}

// ---- Saving: user sets as the library holds them -------------------------------------------------

// Replaces set with its library file's content and returns that file's header; when the file
// is missing or cannot be read, keeps the simulation's own copy under a new header and adds the
// set's name to ownCopies.
template <class Module, class Load>
TFileProps ReloadUserSet(Module& set, TLibraryKind kind, const char* module, const TVDFrmOptions& options,
                         std::vector<std::string>& ownCopies, Load load) {
  // The default set needs no library file and gets a header of its own.
  if (set.Name() == kSystemSetName) return NewFileProps(options.ProgName(), options.UserName);
  const std::string file = options.GetFullFileName(kind, set.Name());
  std::error_code ec;
  TFileProps props;
  Module loaded;
  // Loaded into a separate object so a missing or unreadable file leaves the simulation's copy
  // unchanged.
  if (fs::exists(file, ec) && load(file, module, props, loaded)) {
    // The simulation's set is overwritten with the library's content, so saving changes sim as
    // well as the file.
    set.Assign(&loaded);
    return props;
  }
  ownCopies.push_back(set.Name());
  return NewFileProps(options.ProgName(), options.UserName);
}

struct TEmbeddedHeaders {
  // One element more than kMaxPaddocks because paddocks are indexed from 1; element 0 is unused.
  std::array<TPaddockSetHeaders, kMaxPaddocks + 1> paddocks{};
  TFileProps animal;
};

TEmbeddedHeaders ReloadUserSets(TEvsim& sim, const TVDFrmOptions& options,
                                std::vector<std::string>& ownCopies) {
  TEmbeddedHeaders headers;
  // These lambdas only adapt each load function to the signature ReloadUserSet calls.
  const auto loadPlant = [](const std::string& f, const char* m, TFileProps& p, TEvPlant& s) {
    return LoadPlantFile(f, m, p, s);
  };
  const auto loadWater = [](const std::string& f, const char* m, TFileProps& p, TEvwater& s) {
    return LoadWaterFile(f, m, p, s);
  };
  const auto loadNutrient = [](const std::string& f, const char* m, TFileProps& p, TEvnutrient& s) {
    return LoadNutrientFile(f, m, p, s);
  };
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    TEvPaddock& paddock = sim.Paddock(pdk);
    TPaddockSetHeaders& h = headers.paddocks[pdk];
    for (int ps = 1; ps <= kMaxPlantSlots; ++ps)
      if (paddock.Plant(ps).PlantType() == 0)
        h.Plant[ps] = ReloadUserSet(paddock.Plant(ps), PlantLibraryOfSlot(ps), kPlantModule, options,
                                    ownCopies, loadPlant);
    if (paddock.Water().WaterType() == 0)
      h.Water =
          ReloadUserSet(paddock.Water(), TLibraryKind::Water, kWaterModule, options, ownCopies, loadWater);
    if (paddock.Nutrient().NutrientType() == 0)
      h.Nutrient = ReloadUserSet(paddock.Nutrient(), TLibraryKind::Nutrient, kNutrientModule, options,
                                 ownCopies, loadNutrient);
  }
  // Animal types 0 and below are user sets, the same test the import uses.
  if (sim.Animal(1).AnimalType() <= 0) {
    TEvanimal animal;
    animal.Assign(&sim.Animal(1));
    headers.animal = ReloadUserSet(animal, TLibraryKind::Animal, kAnimalModule, options, ownCopies,
                                   [](const std::string& f, const char* m, TFileProps& p, TEvanimal& s) {
                                     return LoadAnimalFile(f, m, p, s);
                                   });
    // Every animal gets the reloaded set, so the file's single animal element, taken from animal
    // 1, stands for all of them.
    for (int id = 1; id <= kMaxAnimals; ++id) sim.Animal(id).Assign(&animal);
  }
  return headers;
}

// Taken by value so sorting does not reorder the caller's list; a set used in several paddocks is
// listed once, and the names in sorted order.
std::string OwnCopiesMessage(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::string text(msg::kSavedOwnCopy);
  for (const std::string& name : names) text += "  " + name + std::string(kMessageLineBreak);
  return text;
}

// ---- Opening: the parts of the document -------------------------------------------------------

void ReadAnimal(pugi::xml_node e, TEvsim& sim, TSimDocumentContent& content) {
  TFileProps header;
  TEvanimal animal;
  // On a failed read the animals keep the values they had before, and only a message is added.
  if (XMLToAnimal(e, header, animal) != kXMLReadOk) {
    content.Messages.push_back({TMessageKind::Information, std::string(msg::kAnimalSetNotRead)});
    return;
  }
  // The document holds one animal set, and every animal id takes it.
  for (int id = 1; id <= kMaxAnimals; ++id) sim.Animal(id).Assign(&animal);
  // AnimalRead and the header let ImportUserSets treat this animal as one from the file.
  content.AnimalRead = true;
  content.AnimalHeader = header;
}

void ReadPaddocks(pugi::xml_node root, TEvsim& sim, TSimDocumentContent& content) {
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
    // Each paddock starts from defaults bound to the simulation's climate, so a paddock with no
    // element in the file is reset rather than kept.
    TEvPaddock paddock;
    paddock.SetClimate(&sim.Climate());
    if (const pugi::xml_node e = root.child(PaddockElementName(pdk).c_str())) {
      TFileProps header;
      // A read that fails partway may already have changed paddock, so it and its set headers go
      // back to the defaults, and no import is tried with headers only partly read.
      if (XMLToPaddock(e, header, paddock, content.SetHeaders[pdk]) != kXMLReadOk) {
        TEvPaddock defaults;
        defaults.SetClimate(&sim.Climate());
        paddock.Assign(&defaults);
        content.SetHeaders[pdk] = TPaddockSetHeaders{};
        content.Messages.push_back({TMessageKind::Information, Text(msg::kPaddockNotRead, std::to_string(pdk),
                                                                    msg::kPaddockNotReadTail)});
      }
    }
    // Every paddock is replaced, whether read, reset or absent from the file.
    sim.Paddock(pdk).Assign(&paddock);
  }
}

}  // namespace

// ---- The climate source element ---------------------------------------------------------------

void ClimateFileToXML(pugi::xml_node e, const TClimateSource& source) {
  // UseSILO and FileLoaded are always written; the file name and column mapping only when a file
  // is loaded.
  XML_WriteBoolean(e, "UseSILO", source.SourceIsSilo);
  XML_WriteBoolean(e, "FileLoaded", source.FileLoaded());
  if (!source.FileLoaded()) return;
  if (source.SourceIsSilo) {
    XML_WriteString(e, "SILO_ClimateFileName", source.SiloFileName);
    return;
  }
  const TClimateFileParamsExcel& p = source.ExcelParams;
  XML_WriteString(e, "Excel_ClimateFileName", source.ExcelFileName);
  XML_WriteString(e, "Excel_ClimateWS", p.ClimateWS);
  XML_WriteInteger(e, "col_dt", p.col_dt);
  XML_WriteInteger(e, "col_rain", p.col_rain);
  XML_WriteInteger(e, "col_RS", p.col_RS);
  XML_WriteInteger(e, "col_Tmn", p.col_Tmn);
  XML_WriteInteger(e, "col_Tmx", p.col_Tmx);
  XML_WriteInteger(e, "col_VP", p.col_VP);
  XML_WriteInteger(e, "col_WS", p.col_WS);
  XML_WriteInteger(e, "col_CO2", p.col_CO2);
  XML_WriteBoolean(e, "vp_kPa", p.vp_kPa);
  XML_WriteBoolean(e, "AutoRead", p.AutoRead);
}

void XMLToClimateFile(pugi::xml_node e, TClimateSource& source) {
  // When the elements are missing the source is SILO with no file loaded.
  bool useSilo = true, fileLoaded = false;
  XML_ReadBoolean(e, "UseSILO", useSilo);
  XML_ReadBoolean(e, "FileLoaded", fileLoaded);
  source.SourceIsSilo = useSilo;
  // Which file is to be loaded: the flags say so until it is.
  source.SiloLoaded = fileLoaded && useSilo;
  source.ExcelLoaded = fileLoaded && !useSilo;
  // The workbook's data are not read yet; only the file and its mapping are known.
  source.ExcelRead = false;
  if (!fileLoaded) return;
  if (useSilo) {
    XML_ReadString(e, "SILO_ClimateFileName", source.SiloFileName);
    return;
  }
  TClimateFileParamsExcel& p = source.ExcelParams;
  XML_ReadString(e, "Excel_ClimateFileName", source.ExcelFileName);
  XML_ReadString(e, "Excel_ClimateWS", p.ClimateWS);
  XML_ReadInteger(e, "col_dt", p.col_dt);
  XML_ReadInteger(e, "col_rain", p.col_rain);
  XML_ReadInteger(e, "col_RS", p.col_RS);
  XML_ReadInteger(e, "col_Tmn", p.col_Tmn);
  XML_ReadInteger(e, "col_Tmx", p.col_Tmx);
  XML_ReadInteger(e, "col_VP", p.col_VP);
  XML_ReadInteger(e, "col_WS", p.col_WS);
  XML_ReadInteger(e, "col_CO2", p.col_CO2);
  XML_ReadBoolean(e, "vp_kPa", p.vp_kPa);
  XML_ReadBoolean(e, "AutoRead", p.AutoRead);
}

// ---- Reading a document ---------------------------------------------------------------------------

bool ReadSimulationDocument(const pugi::xml_document& doc, const TVDFrmOptions& options, TEvsim& sim,
                            TSimDocumentContent& content, std::string* error) {
  const pugi::xml_node root = doc.document_element();
  pugi::xml_node simElement = root.child(kSimElement);
  // Files of the older element name open the same way.
  if (!simElement) simElement = root.child(kOldSimElement);
  if (!simElement) {
    if (error) *error = msg::kNotASimulationFile;
    return false;
  }

  // The animal is the edition's own: another edition's file keeps the current one. The
  // program of the main product name reads every edition's animal.
  const std::string program = root.attribute("Program").value();
  // Program names are compared ignoring case; a file without the attribute gives an empty name,
  // which only the main program accepts.
  const bool readAnimal =
      SameIgnoringCase(program, options.ProgNameFull()) || options.ProgNameFull() == options.MainProgName();
  if (!readAnimal)
    content.Messages.push_back(
        {TMessageKind::Information, Text(msg::kSimFileFor, program, msg::kAnimalNotRead)});
  // Read before the settings, so the rules that take the simulation's animal category see
  // the animal the simulation will have.
  if (readAnimal)
    if (const pugi::xml_node animal = root.child(kAnimalModule)) ReadAnimal(animal, sim, content);

  // The climate element is nested in an element of the same name, as SaveSimulationFile writes it.
  XMLToClimateFile(root.child(kClimateFileElement).child(kClimateFileElement), content.Climate);
  TFileProps props;
  // Settings that cannot be read are reported but do not stop the paddocks being read.
  if (XMLToSim(simElement, props, sim) != kXMLReadOk)
    content.Messages.push_back({TMessageKind::Information, std::string(msg::kSimSettingsNotRead)});
  ReadPaddocks(root, sim, content);
  // The head count of grazing by feed on offer follows the single paddock's area and the
  // animal, both read by now.
  sim.SetSP_GrazeParams(sim.SP_GrazeParams());
  // Sets or settings that could not be read do not fail the document; they leave messages in
  // content.
  return true;
}

// ---- Saving and opening ---------------------------------------------------------------------------

TSimFileResult SaveSimulationFile(const std::string& file, TVDFrmOptions& options, TEvsim& sim,
                                  const TClimateSource& climate) {
  TSimFileResult result;
  std::vector<std::string> ownCopies;
  // Reloading first makes the embedded copies match the library files and gives the headers the
  // embedded sets keep.
  const TEmbeddedHeaders headers = ReloadUserSets(sim, options, ownCopies);
  // One new header for the simulation element and every paddock element.
  const TFileProps props = NewFileProps(options.ProgName(), options.UserName);

  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child(kSimRoot);
  // Read back on opening to decide whether the animal is this edition's.
  root.append_attribute("Program") = options.ProgNameFull().c_str();
  ClimateFileToXML(root.append_child(kClimateFileElement).append_child(kClimateFileElement), climate);
  SimToXML(root.append_child(kSimElement), props, sim);
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk)
    PaddockToXML(root.append_child(PaddockElementName(pdk).c_str()), props, sim.Paddock(pdk),
                 headers.paddocks[pdk]);
  // The animal is written with the header its reload returned, not the simulation's header.
  AnimalToXML(root.append_child(kAnimalModule), headers.animal, sim.Animal(1));

  // Reported even when the save below fails, since the sets in sim have already been reloaded.
  if (!ownCopies.empty()) result.Messages.push_back({TMessageKind::Information, OwnCopiesMessage(ownCopies)});
  std::string error;
  // On failure Ok stays false and the recent-file list is left as it was.
  if (!SaveXMLFile(file, doc, &error)) {
    result.Messages.push_back(
        {TMessageKind::Error,
         Text(msg::kErrorSavingFile,
              std::string(kMessageLineBreak) + std::string(kMessageLineBreak) + file + ": " + error)});
    return result;
  }
  options.Update_mru(file);
  result.Ok = true;
  return result;
}

TSimFileResult OpenSimulationFile(const std::string& file, TVDFrmOptions& options,
                                  std::unique_ptr<TEvsim>& sim, TClimateSource& climate) {
  TSimFileResult result;
  // Returns result with one problem message and Ok false; sim and climate are not touched.
  const auto fail = [&](const std::string& why) {
    result.Messages.push_back(
        {TMessageKind::Information, Text(msg::kProblemWithFile, file, std::string(kMessageLineBreak) + why)});
    return result;
  };
  pugi::xml_document doc;
  std::string error;
  if (!LoadXMLFile(file, doc, &error)) return fail(error);

  // The file is read into a new simulation, and sim is replaced only once that read has succeeded.
  auto work = std::make_unique<TEvsim>(options.Model());
  if (sim)
    for (int id = 1; id <= kMaxAnimals; ++id) work->Animal(id).Assign(&sim->Animal(id));
  TSimDocumentContent content;
  try {
    // A value that cannot be converted throws TXMLValueError from the readers, and this turns it
    // into a failed open.
    if (!ReadSimulationDocument(doc, options, *work, content, &error)) return fail(error);
  } catch (const TXMLValueError& e) {
    return fail(e.what());
  }
  // Messages from reading the document come before those from loading the climate and importing
  // sets.
  result.Messages = std::move(content.Messages);

  // The climate file again, from its stored path or beside the simulation file; a workbook's
  // data are read at once when the mapping says so.
  TClimateSource source = content.Climate;
  // The load functions report through messages only, so a climate file that cannot be found does
  // not fail the open.
  if (source.SourceIsSilo && source.SiloLoaded)
    LoadSILOClimate(work->Climate(), source, source.SiloFileName, FolderOf(file), result.Messages);
  // The workbook's data are read only when the workbook opened and its mapping asks for the data
  // to be read at once.
  if (!source.SourceIsSilo && source.ExcelLoaded &&
      OpenExcelClimate(source, source.ExcelFileName, FolderOf(file), result.Messages) &&
      source.ExcelParams.AutoRead)
    ReadExcelClimateData(work->Climate(), source, result.Messages);
  // Imported after the climate and before sim is replaced, so renamed sets are already in the
  // simulation it returns.
  ImportUserSets(*work, content, options, result.Messages);

  sim = std::move(work);
  // The source holds the loaded and read flags left by the climate loading above.
  climate = source;
  options.Update_mru(file);
  result.Ok = true;
  return result;
}

}  // namespace veldra
