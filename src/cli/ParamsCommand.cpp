/*
 * Runs "params" and its "export" subcommand. Listing combines the built-in sets offered by the
 * model classes with the user files in the options' library. Export either copies a user file
 * after loading it as a check, or saves a built-in set through the same writers used for user
 * sets. kKinds ties each command-line word to its library kind and load message, and sets both the
 * accepted words and the listing order.
 */
#include "cli/ParamsCommand.hpp"

#include <QFileInfo>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <vector>

#include "cli/ExitCodes.hpp"
#include "climate/FileWrite.hpp"
#include "files/EvSimFileHandling.hpp"
#include "files/VDFrmOptions.hpp"
#include "messages/Messages.hpp"

namespace veldra::cli {

namespace {

struct TKind {
  const char* word;
  TLibraryKind library;
  std::string_view loadError;
};

constexpr TKind kKinds[] = {
    {"pasture", TLibraryKind::Pasture, msg::kErrorOpeningPlantFile},
    {"crop", TLibraryKind::Crop, msg::kErrorOpeningPlantFile},
    {"water", TLibraryKind::Water, msg::kErrorOpeningWaterFile},
    {"nutrient", TLibraryKind::Nutrient, msg::kErrorOpeningNutrientFile},
    {"animal", TLibraryKind::Animal, msg::kErrorOpeningAnimalFile},
    {"pdk", TLibraryKind::Pdk, msg::kErrorOpeningPdkFile},
};

std::vector<std::string> KindWords() {
  std::vector<std::string> words;
  for (const TKind& k : kKinds) words.emplace_back(k.word);
  return words;
}

const TKind& KindOf(const std::string& word) {
  for (const TKind& k : kKinds)
    if (word == k.word) return k;
  return kKinds[0];  // the option's check admits only the words above
}

struct TBuiltIn {
  int type;
  std::string name;  // with the leading "*" of built-in sets
};

// The built-in sets of a kind that this edition offers, by catalogue type.
std::vector<TBuiltIn> BuiltInSets(TLibraryKind kind, const TVDFrmOptions& options) {
  std::vector<TBuiltIn> sets;
  // Index 0 of a Names() list is never offered. Every other index t is the set of catalogue type
  // t, with the name at that index.
  auto allBut0 = [&sets](const std::vector<std::string>& names) {
    for (size_t t = 1; t < names.size(); ++t) sets.push_back({static_cast<int>(t), names[t]});
  };
  switch (kind) {
    case TLibraryKind::Pasture: allBut0(TEvPlant(1, 0).Names()); break;
    case TLibraryKind::Crop: allBut0(TEvPlant(1, 1).Names()); break;
    case TLibraryKind::Water: allBut0(TEvwater(0).Names()); break;
    case TLibraryKind::Nutrient: allBut0(TEvnutrient(0).Names()); break;
    case TLibraryKind::Animal: {
      // Animal sets come from the options' animal systems 1 to GetAnimalSysNo, not the whole
      // catalogue. Each is named by the type model it uses, so a type used by two systems is
      // listed twice.
      const TEvanimal animal(0);
      for (int i = 1; i <= options.GetAnimalSysNo(); ++i) {
        const int type = options.GetAnimalTypeModel(i);
        sets.push_back({type, NameOfType(animal.Names(), type)});
      }
      break;
    }
    // No built-in PDK sets are listed, so exporting a PDK name can only find a user file.
    case TLibraryKind::Pdk: break;
  }
  return sets;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  // Qt::CaseInsensitive compares by Unicode case, not only ASCII letters.
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::string WithoutStar(const std::string& name) {
  return !name.empty() && name[0] == '*' ? name.substr(1) : name;
}

// A built-in set as a user set of its own name without the "*": the file then holds every
// parameter (an animal type would otherwise be stored by number alone).
bool SaveBuiltIn(TLibraryKind kind, const TBuiltIn& set, const TFileProps& props, const std::string& file,
                 std::string* error) {
  const std::string name = WithoutStar(set.name);
  switch (kind) {
    case TLibraryKind::Pasture:
    case TLibraryKind::Crop: {
      // Rebuilds the set from its type, with the second argument choosing crop over pasture as in
      // BuiltInSets, and drops the "*" from its name.
      TEvPlant plant(set.type, kind == TLibraryKind::Crop ? 1 : 0);
      plant.SetName(name);
      return SavePlantFile(file, props, plant, error);
    }
    case TLibraryKind::Water: {
      TEvwater water(set.type);
      water.SetName(name);
      return SaveWaterFile(file, props, water, error);
    }
    case TLibraryKind::Nutrient: {
      TEvnutrient nutrient(set.type);
      nutrient.SetName(name);
      return SaveNutrientFile(file, props, nutrient, error);
    }
    case TLibraryKind::Animal: {
      const TEvanimal builtIn(set.type);
      // Copies the built-in animal's core type and parameters into a user animal of type 0, so the
      // saved file holds every value rather than a type number.
      TEvanimal user(0);
      user.SetCoreAnimalType(builtIn.CoreAnimalType());
      user.SetParams(builtIn.Params());
      user.SetName(name);
      return SaveAnimalFile(file, props, user, error);
    }
    case TLibraryKind::Pdk: break;
  }
  return false;
}

// Reads a library file the way the program would, so that only sets that load are exported.
bool UserSetLoads(TLibraryKind kind, const std::string& file, std::string* error) {
  TFileProps props;
  switch (kind) {
    case TLibraryKind::Pasture:
    case TLibraryKind::Crop: {
      // Each case loads into a local object that is then discarded; only the success flag and the
      // error text are used.
      TEvPlant plant;
      return LoadPlantFile(file, kPlantModule, props, plant, error);
    }
    case TLibraryKind::Water: {
      TEvwater water;
      return LoadWaterFile(file, kWaterModule, props, water, error);
    }
    case TLibraryKind::Nutrient: {
      TEvnutrient nutrient;
      return LoadNutrientFile(file, kNutrientModule, props, nutrient, error);
    }
    case TLibraryKind::Animal: {
      TEvanimal animal;
      return LoadAnimalFile(file, kAnimalModule, props, animal, error);
    }
    case TLibraryKind::Pdk: {
      TPdkVars_IC ic;
      return LoadPdkVarsICFile(file, ic, error);
    }
  }
  return false;
}

bool CopyFile(const std::string& from, const std::string& to, std::string* error) {
  std::ifstream in(from, std::ios::binary);
  // Reads the whole file as raw bytes, so the copy matches the source byte for byte.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that did not open, or a read that stopped before the end, sets failbit without eofbit
  // and is reported here.
  if (!in.eof() && in.fail()) {
    if (error) *error = std::string(msg::kXmlCannotOpen);
    return false;
  }
  return WriteFileSafely(
      to,
      [&bytes](std::ostream& out) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
      },
      error);
}

}  // namespace

ParamsCommand::ParamsCommand(CLI::App& app)
    : FApp(app.add_subcommand("params", "List the built-in and user parameter sets of each kind")) {
  FApp->add_option("KIND", FListKind, "Only this kind: pasture, crop, water, nutrient, animal or pdk")
      ->check(CLI::IsMember(KindWords()));
  FExport = FApp->add_subcommand("export", "Write one parameter set to a file");
  FExport->add_option("KIND", FKind, "pasture, crop, water, nutrient, animal or pdk")
      ->required()
      ->check(CLI::IsMember(KindWords()));
  FExport->add_option("NAME", FName, "The set's name as listed (a leading \"*\" names a built-in set)")
      ->required();
  FExport->add_option("FILE", FFile, "The file to write")->required();
  FExport->add_option("--author", FAuthor, "Author written in the file's header (default: the user's name)");
}

int ParamsCommand::Run() const { return FExport->parsed() ? RunExport() : RunList(); }

int ParamsCommand::RunList() const {
  const TVDFrmOptions options(kModelMilvane);
  // An inaccessible user folder is reported on stderr, but the listing still goes on.
  if (!options.UserFolderAccessible()) std::cerr << msg::kUnableToAccessRoamingDir << "\n";
  std::cout << "Library: " << options.UserFilePath << "\n";
  for (const TKind& kind : kKinds) {
    // Prints each kind in kKinds order with its file extension, then its built-in names (with
    // "*"), then its user files.
    if (!FListKind.empty() && FListKind != kind.word) continue;
    std::cout << kind.word << " (" << TVDFrmOptions::Extension(kind.library) << ")\n";
    for (const TBuiltIn& set : BuiltInSets(kind.library, options)) std::cout << "  " << set.name << "\n";
    for (const std::string& file : options.UserFileNames(kind.library))
      std::cout << "  " << QFileInfo(QString::fromStdString(file)).completeBaseName().toStdString() << "\n";
  }
  return kExitOk;
}

int ParamsCommand::RunExport() const {
  TVDFrmOptions options(kModelMilvane);
  // Loads the saved options, which supply the animal systems, the library files and the default
  // author used below.
  options.ReadFromReg();
  const TKind& kind = KindOf(FKind);
  std::string error;

  // A name without "*" is a user set when the library has one, else the built-in set.
  const bool builtInOnly = !FName.empty() && FName[0] == '*';
  // -1 skips the user lookup for starred names. A found user set gives its index into this kind's
  // UserFileNames.
  const int id = builtInOnly ? -1 : options.GetFileID(kind.library, FName);
  if (id >= 0) {
    const std::string source = options.UserFileNames(kind.library)[static_cast<size_t>(id)];
    // Loading the file first means a file the program would reject is reported with the kind's
    // load message and never copied.
    if (!UserSetLoads(kind.library, source, &error)) {
      std::cerr << kind.loadError << "\n" << source << "\n" << error << "\n";
      return kExitBadInput;
    }
    // The user file is copied unchanged, so it keeps its own header and --author has no effect.
    if (!CopyFile(source, FFile, &error)) {
      std::cerr << msg::kErrorSavingFile << ": " << error << "\n";
      return kExitBadInput;
    }
    std::cout << "Wrote user set \"" << FName << "\" to " << FFile << "\n";
    return kExitOk;
  }

  std::optional<TBuiltIn> found;
  for (const TBuiltIn& set : BuiltInSets(kind.library, options))
    if (SameNameIgnoringCase(WithoutStar(set.name), WithoutStar(FName))) found = set;
  if (!found) {
    std::cerr << msg::kParamsUnknownSet << FName << "\n";
    return kExitBadInput;
  }
  const TFileProps props = NewFileProps(options.ProgName(), FAuthor.empty() ? options.UserName : FAuthor);
  if (!SaveBuiltIn(kind.library, *found, props, FFile, &error)) {
    std::cerr << msg::kErrorSavingFile << ": " << error << "\n";
    return kExitBadInput;
  }
  std::cout << "Wrote built-in set \"" << found->name << "\" to " << FFile << "\n";
  return kExitOk;
}

}  // namespace veldra::cli
