// Parameter-set files: every built-in set written and read back, the rules that let older files
// load, files from comma-decimal machines, and broken files.

#include <gtest/gtest.h>

#include <functional>

#include "FilesTestKit.hpp"
#include "files/EvSimFileHandling.hpp"
#include "files/XmlFile.hpp"
#include "files/XmlValues.hpp"

namespace veldra {
namespace {

using testkit::Slurp;
using testkit::TempFolder;

// Round-trips parameter sets for plants, soil water, nutrients, animals and paddock initial
// conditions through the save and load functions, and edits their XML to check version rules,
// comma decimals and broken files. Most tests take one of two paths. Some save into a TempFolder
// and load the file back. Others build the module element in memory with a ...ToXML function,
// alter it with pugixml, and read it with the matching XMLTo... function, checking the kXMLRead
// result code. kProps is the header every save writes, and the round trips expect it back
// unchanged.
const TFileProps kProps{"MV", "5.8.2.186", "Tester", "1/2/2003; 4.5.6"};

// The header version of a module element, for the version rules.
void SetVersion(pugi::xml_node module, const char* version) {
  // Applied after the ...ToXML call, so the reader sees the chosen version instead of the one the
  // writer stored; the reader's version rules key on this text.
  module.child("Properties").child("Version").text().set(version);
}

// Covers every field the plant round trip must keep, including the leaf parameters reached through
// Pleaf(). PlantType is left out because a loaded set is expected to be user-defined, type 0, even
// when the original was built in.
void ExpectSamePlant(const TEvPlant& read, const TEvPlant& original) {
  EXPECT_EQ(read.Params(), original.Params());
  EXPECT_EQ(read.Pleaf().Params(), original.Pleaf().Params());
  EXPECT_EQ(read.PlantKind(), original.PlantKind());
  EXPECT_EQ(read.CropKind(), original.CropKind());
  EXPECT_EQ(read.C3(), original.C3());
  EXPECT_EQ(read.Annual(), original.Annual());
  EXPECT_EQ(read.Legume(), original.Legume());
  EXPECT_EQ(read.Notes(), original.Notes());
  EXPECT_EQ(read.Name(), original.Name());
}

// ---- every built-in set, written and read back ---------------------------------------------------

TEST(ParameterSetFiles, EveryBuiltInSpeciesReadsBackAsAnIdenticalUserSet) {
  TempFolder dir;
  // Kind 0 pairs with kNoPastureTypes and kind 1 with kNoCropTypes, so every built-in pasture type
  // is covered, then every crop type; the file extension follows the kind.
  for (int kind = 0; kind <= 1; ++kind) {
    const int types = kind == 0 ? kNoPastureTypes : kNoCropTypes;
    for (int type = 0; type < types; ++type) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " type " + std::to_string(type));
      const TEvPlant original(type, kind);
      const std::string file = dir.File(kind == 0 ? "p.plx" : "c.crx");
      ASSERT_TRUE(SavePlantFile(file, kProps, original));
      // The target starts as a built-in type of the other kind, so any field the load failed to
      // overwrite shows up as a mismatch.
      TEvPlant read(3, 1 - kind);
      TFileProps props;
      std::string error;
      ASSERT_TRUE(LoadPlantFile(file, kPlantModule, props, read, &error)) << error;
      EXPECT_EQ(read.PlantType(), 0) << "a file holds a user-defined set";
      ExpectSamePlant(read, original);
      EXPECT_EQ(props, kProps);
      // Nothing is lost: writing the set read gives the same file.
      const std::string again = dir.File("again.plx");
      ASSERT_TRUE(SavePlantFile(again, props, read));
      // The file from the built-in original and the file from the loaded user set must be
      // byte-identical, so the file records nothing that tells a built-in set from a user one.
      EXPECT_EQ(Slurp(again), Slurp(file));
    }
  }
}

TEST(ParameterSetFiles, EveryBuiltInSoilWaterSetReadsBackIdentical) {
  TempFolder dir;
  for (int type = 0; type < kNoWaterTypes; ++type) {
    SCOPED_TRACE(type);
    const TEvwater original(type);
    ASSERT_TRUE(SaveWaterFile(dir.File("w.hyx"), kProps, original));
    TEvwater read(0);
    TFileProps props;
    ASSERT_TRUE(LoadWaterFile(dir.File("w.hyx"), kWaterModule, props, read));
    EXPECT_EQ(read.Params(), original.Params());
    EXPECT_EQ(read.SoilParams(), original.SoilParams());
    EXPECT_EQ(read.Name(), original.Name());
  }
}

TEST(ParameterSetFiles, EveryBuiltInNutrientSetReadsBackIdentical) {
  TempFolder dir;
  for (int type = 0; type < kNoNutrientTypes; ++type) {
    SCOPED_TRACE(type);
    const TEvnutrient original(type);
    ASSERT_TRUE(SaveNutrientFile(dir.File("n.nux"), kProps, original));
    TEvnutrient read(0);
    TFileProps props;
    ASSERT_TRUE(LoadNutrientFile(dir.File("n.nux"), kNutrientModule, props, read));
    EXPECT_EQ(read.Params(), original.Params());
    EXPECT_EQ(read.Name(), original.Name());
  }
}

// The set the animal editor saves from a built-in type: user-defined, with its parameters.
std::unique_ptr<TEvanimal> UserCopy(int builtIn) {
  const TEvanimal source(builtIn);
  auto user = std::make_unique<TEvanimal>(0);
  // AnimalType stays 0, the user slot; CoreAnimalType records which built-in kind the copy came
  // from, and the read is expected to give it back.
  user->SetCoreAnimalType(source.CoreAnimalType());
  user->SetParams(source.Params());
  user->SetName("Copy of " + source.Name());
  return user;
}

TEST(ParameterSetFiles, EveryAnimalTypeReadsBackIdenticalAsAUserSetAndByNumber) {
  TempFolder dir;
  // Starts at 1 because type 0 is the user-defined slot, not a built-in set.
  for (int type = 1; type < kNoAnimalTypes; ++type) {
    SCOPED_TRACE(type);
    const std::unique_ptr<TEvanimal> user = UserCopy(type);
    ASSERT_TRUE(SaveAnimalFile(dir.File("a.anx"), kProps, *user));
    // The target starts as a different built-in type, 2 when the set under test is 1, so the read
    // must replace both the type and the parameters.
    TEvanimal read(type == 1 ? 2 : 1);
    TFileProps props;
    ASSERT_TRUE(LoadAnimalFile(dir.File("a.anx"), kAnimalModule, props, read));
    EXPECT_EQ(read.AnimalType(), 0);
    EXPECT_EQ(read.CoreAnimalType(), type);
    EXPECT_EQ(read.Params(), user->Params());
    EXPECT_EQ(read.Name(), user->Name());

    const TEvanimal builtIn(type);
    ASSERT_TRUE(SaveAnimalFile(dir.File("b.anx"), kProps, builtIn));
    // A built-in animal is saved by its number alone, with no Parameters element; loading restores
    // its parameters from the type, as the next lines check.
    EXPECT_EQ(Slurp(dir.File("b.anx")).find("<Parameters"), std::string::npos) << "stored by number alone";
    // Starting from the user slot shows that the number alone switches the target back to the
    // built-in type.
    TEvanimal byNumber(0);
    ASSERT_TRUE(LoadAnimalFile(dir.File("b.anx"), kAnimalModule, props, byNumber));
    EXPECT_EQ(byNumber.AnimalType(), type);
    EXPECT_EQ(byNumber.Params(), builtIn.Params());
  }
}

TEST(ParameterSetFiles, PaddockInitialConditionsKeepCAndNOrganicAndNitrateAndAmmoniumOnly) {
  TPdkVars_IC ic;
  ic.NoLayers_stored = 12;
  ic.WaterVars_IC.m_surface = 0.003f;
  ic.WaterVars_IC.m_litter = 0.0007f;
  // Copied before the layer arrays are filled, so expected holds the scalar values and default
  // arrays; only the parts the file stores are copied over below.
  TPdkVars_IC expected = ic;
  for (int L = 0; L <= kMaxLayers; ++L) {
    // x grows with the layer, so each layer and slot gets a distinct value, e.g. layer 3 gives x =
    // 0.004 and kF 0.008; a shifted layer index would fail the comparison.
    const float x = 0.001f * static_cast<float>(L + 1);
    ic.WaterVars_IC.th_sf[L] = x;
    ic.NuVars_IC.kF[L] = 2.0f * x;
    // Layer 0 of th_sf_coeff is never set in ic; the expected value is forced to 0 below, which is
    // what the reader gives it.
    if (L >= 1) ic.WaterVars_IC.th_sf_coeff[L] = L % 4;
    for (int pool = 0; pool < kNoOMPools; ++pool)
      for (int el = 0; el < kNoElements; ++el)
        ic.NuVars_IC.WOrg[pool][el][L] = x * static_cast<float>(pool + el + 1);
    for (int patch = 0; patch < kNoPatchClasses; ++patch)
      for (int cs = 0; cs < kNoChemSpecies; ++cs)
        ic.NuVars_IC.WInorg[patch][cs][L] = x / static_cast<float>(patch + cs + 1);
  }
  ic.NuVars_IC.WLitter = {0.1f, 0.01f, 0.001f, 0.002f, 0.003f};
  ic.NuVars_IC.WDung = {0.2f, 0.02f, 0.0f, 0.0f, 0.0f};
  ic.NuVars_IC.kLitter = 0.015f;
  // What the file keeps: every water value, layers 1..32 of the layer series, C and N, NO3 and NH4.
  expected.WaterVars_IC = ic.WaterVars_IC;
  expected.NuVars_IC.WLitter = ic.NuVars_IC.WLitter;
  expected.NuVars_IC.WDung = ic.NuVars_IC.WDung;
  expected.NuVars_IC.kF = ic.NuVars_IC.kF;
  expected.NuVars_IC.kLitter = ic.NuVars_IC.kLitter;
  // Starts at layer 1, so layer 0 of WOrg and WInorg keeps its default in expected. Only C and N
  // of the organic pools and NO3 and NH4 of the inorganic species are copied.
  for (int L = 1; L <= kMaxLayers; ++L) {
    for (int pool = 0; pool < kNoOMPools; ++pool)
      for (int el : {elC, elN}) expected.NuVars_IC.WOrg[pool][el][L] = ic.NuVars_IC.WOrg[pool][el][L];
    for (int patch = 0; patch < kNoPatchClasses; ++patch)
      for (int cs : {csNO3, csNH4})
        expected.NuVars_IC.WInorg[patch][cs][L] = ic.NuVars_IC.WInorg[patch][cs][L];
  }
  expected.WaterVars_IC.th_sf_coeff[0] = 0;

  TempFolder dir;
  ASSERT_TRUE(SavePdkVarsICFile(dir.File("ic.pdkx"), ic));
  TPdkVars_IC read;
  read.NuVars_IC.WOrg[Fast][elP][3] = 5.0f;  // a value the file does not hold becomes 0
  ASSERT_TRUE(LoadPdkVarsICFile(dir.File("ic.pdkx"), read));
  // Whole-struct comparison, so every element set in ic but not kept by the file must come back at
  // its default.
  EXPECT_EQ(read, expected);
}

// ---- rules for files of older builds --------------------------------------------------------------

TEST(PlantFileVersions, KindFromPlantPastureBeforeBuild140AndFromPlantKindAfter) {
  // Before build 140, PlantKind is ignored and PlantPasture decides: False gives kind 1 and absent
  // gives 0. From 140, PlantKind alone decides, since 0 with PlantPasture False still gives 0.
  const struct {
    const char* version;
    const char* plantKind;  // nullptr: absent
    const char* plantPasture;
    int expectedKind;
  } cases[] = {
      {"5.2.0.139", nullptr, "False", 1}, {"5.2.0.139", "0", "False", 1}, {"5.2.0.139", "1", nullptr, 0},
      {"5.2.0.140", "0", "False", 0},     {"5.2.0.140", "1", "True", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + (c.plantKind ? c.plantKind : "-") + " " +
                 (c.plantPasture ? c.plantPasture : "-"));
    pugi::xml_document doc;
    pugi::xml_node module = doc.append_child(kPlantModule);
    // TEvPlant(7, 0) is of kind 0, so the written PlantKind is 0 until a case overrides it.
    ASSERT_TRUE(PlantToXML(module, kProps, TEvPlant(7, 0)));
    SetVersion(module, c.version);
    pugi::xml_node type = module.child("PlantType");
    if (c.plantKind)
      type.child("PlantKind").text().set(c.plantKind);
    else
      type.remove_child("PlantKind");
    if (c.plantPasture) XML_WriteBoolean(type, "PlantPasture", std::string(c.plantPasture) == "True");
    TEvPlant read;
    TFileProps props;
    ASSERT_EQ(XMLToPlant(module, props, read), kXMLReadOk);
    EXPECT_EQ(read.PlantKind(), c.expectedKind);
  }
}

TEST(PlantFileVersions, GrazePrefLiveIsOneBeforeBuild108) {
  // A file before build 108 gets GrazePref_live 1 whatever it holds; from 108 the stored 0.3 is
  // used.
  for (const auto& [version, expected] : {std::pair{"5.1.0.107", 1.0f}, std::pair{"5.1.0.108", 0.3f}}) {
    pugi::xml_document doc;
    pugi::xml_node module = doc.append_child(kPlantModule);
    PlantToXML(module, kProps, TEvPlant(1, 0));
    SetVersion(module, version);
    module.child("Parameters").child("GrazePref_live").text().set("0.3");
    TEvPlant read;
    TFileProps props;
    ASSERT_EQ(XMLToPlant(module, props, read), kXMLReadOk);
    EXPECT_EQ(read.Params().GrazePref_live, expected) << version;
  }
}

TEST(PlantFileVersions, PlaceholderNotesAreNotWrittenAndReadBackEmpty) {
  TEvPlant plant(1, 0);
  // The text "empty" counts as no notes: the outer Notes element is written without its inner
  // Notes child, and reading it clears the notes the target had.
  plant.SetNotes("empty");
  pugi::xml_document doc;
  pugi::xml_node module = doc.append_child(kPlantModule);
  PlantToXML(module, kProps, plant);
  EXPECT_TRUE(module.child("Notes"));
  EXPECT_FALSE(module.child("Notes").child("Notes"));
  TEvPlant read;
  read.SetNotes("old");
  TFileProps props;
  ASSERT_EQ(XMLToPlant(module, props, read), kXMLReadOk);
  EXPECT_EQ(read.Notes(), "");
}

TEST(WaterFileVersions, DispersionCoefficientIsReadFromVersion5Point3On) {
  for (const auto& [version, read] :
       {std::pair{"5.2.9.150", false}, std::pair{"5.3.0.150", true}, std::pair{"6.0.0.1", true}}) {
    TEvwater written(2);
    TWaterParams p = written.Params();
    p.disp_coeff = 0.125f;
    written.SetParams(p);
    pugi::xml_document doc;
    pugi::xml_node module = doc.append_child(kWaterModule);
    WaterToXML(module, kProps, written);
    SetVersion(module, version);
    // The target is type 0, so the unread case can be compared with TEvwater(0)'s default.
    TEvwater target(0);
    TFileProps props;
    ASSERT_EQ(XMLToWater(module, props, target), kXMLReadOk);
    EXPECT_EQ(target.Params().disp_coeff, read ? 0.125f : TEvwater(0).Params().disp_coeff) << version;
    EXPECT_EQ(target.Params().H_th_fc, written.Params().H_th_fc) << version;
  }
}

TEST(AnimalFileVersions, ABuiltInTypeIgnoresParametersPresentInTheFile) {
  const std::unique_ptr<TEvanimal> user = UserCopy(3);
  TAnimalParams odd = user->Params();
  odd.Wmx_opt = 999.0f;
  user->SetParams(odd);
  pugi::xml_document doc;
  pugi::xml_node module = doc.append_child(kAnimalModule);
  AnimalToXML(module, kProps, *user);
  // Retypes a file that holds a user set's Parameters, including the altered Wmx_opt, as built-in
  // 2; the reader takes type 2's parameters and ignores the element.
  module.child("AnimalType").text().set("2");
  TEvanimal read(0);
  TFileProps props;
  ASSERT_EQ(XMLToAnimal(module, props, read), kXMLReadOk);
  EXPECT_EQ(read.AnimalType(), 2);
  EXPECT_EQ(read.Params(), TEvanimal(2).Params());
}

// muB is read only from build 78 and dig_ref only from build 87; an earlier file leaves the field
// at the default of a fresh type-0 animal.
TEST(AnimalFileVersions, MuBFromBuild78AndDigRefFromBuild87) {
  const struct {
    const char* version;
    bool muB, dig_ref;
  } cases[] = {{"5.0.0.77", false, false},
               {"5.0.0.78", true, false},
               {"5.0.0.86", true, false},
               {"5.0.0.87", true, true}};
  // Defaults come from a fresh type-0 animal, which is also what each read target starts as.
  const TAnimalParams defaults = TEvanimal(0).Params();
  for (const auto& c : cases) {
    const std::unique_ptr<TEvanimal> user = UserCopy(1);
    TAnimalParams p = user->Params();
    // Values that differ from the defaults, so a field that was read can be told apart from one
    // left alone.
    p.muB = 0.0123f;
    p.dig_ref = 0.55f;
    user->SetParams(p);
    pugi::xml_document doc;
    pugi::xml_node module = doc.append_child(kAnimalModule);
    AnimalToXML(module, kProps, *user);
    SetVersion(module, c.version);
    TEvanimal read(0);
    TFileProps props;
    ASSERT_EQ(XMLToAnimal(module, props, read), kXMLReadOk);
    EXPECT_EQ(read.Params().muB, c.muB ? 0.0123f : defaults.muB) << c.version;
    EXPECT_EQ(read.Params().dig_ref, c.dig_ref ? 0.55f : defaults.dig_ref) << c.version;
  }
}

TEST(AnimalFileVersions, WithoutAnimalTypeTheFileIsAUserSetAndUnknownTypesDoNotLoad) {
  const std::unique_ptr<TEvanimal> user = UserCopy(3);
  pugi::xml_document doc;
  pugi::xml_node module = doc.append_child(kAnimalModule);
  AnimalToXML(module, kProps, *user);
  // With AnimalType removed, the file is read as a user set, type 0 with the file's parameters,
  // although the target began as type 1.
  module.remove_child("AnimalType");
  TEvanimal read(1);
  TFileProps props;
  ASSERT_EQ(XMLToAnimal(module, props, read), kXMLReadOk);
  EXPECT_EQ(read.AnimalType(), 0);
  EXPECT_EQ(read.Params(), user->Params());

  // Adds AnimalType 7, which is no built-in type, so the read reports kXMLReadMissingPart.
  XML_WriteInteger(module, "AnimalType", 7);
  EXPECT_EQ(XMLToAnimal(module, props, read), kXMLReadMissingPart) << "no built-in type 7";
  module.child("AnimalType").text().set("0");
  // Type 0 with core type 9: a user set must name a known core type.
  module.child("CoreAnimalType").text().set("9");
  EXPECT_EQ(XMLToAnimal(module, props, read), kXMLReadMissingPart) << "no core type 9";
  // Both failures follow a successful read, so equality with user's parameters shows neither
  // failed read changed the target.
  EXPECT_EQ(read.Params(), user->Params()) << "failed reads leave the animal as it was";
}

// ---- files from other machines, and broken files ---------------------------------------------------

// Rewrites every typed value's text with "," decimals, as a comma-decimal machine wrote them,
// and gives every Type a label of no meaning (labels are never checked).
void AsWrittenOnACommaDecimalMachine(const std::string& file) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(file.c_str()));
  // Each element with a Type attribute holds a typed value; its dots become commas and its label
  // is replaced, so the reader must accept both.
  struct Walker : pugi::xml_tree_walker {
    bool for_each(pugi::xml_node& node) override {
      if (node.attribute("Type")) {
        std::string text = node.text().get();
        for (char& ch : text)
          if (ch == '.') ch = ',';
        node.text().set(text.c_str());
        node.attribute("Type").set_value("whatever");
      }
      // Returning true keeps the traversal going over the whole tree.
      return true;
    }
  } walker;
  doc.traverse(walker);
  ASSERT_TRUE(doc.save_file(file.c_str()));
}

TEST(ParameterSetFiles, AFileWrittenOnACommaDecimalMachineOpens) {
  TempFolder dir;
  const TEvPlant plant(9, 0);
  const TEvnutrient nutrient(2);
  ASSERT_TRUE(SavePlantFile(dir.File("p.plx"), kProps, plant));
  ASSERT_TRUE(SaveNutrientFile(dir.File("n.nux"), kProps, nutrient));
  AsWrittenOnACommaDecimalMachine(dir.File("p.plx"));
  AsWrittenOnACommaDecimalMachine(dir.File("n.nux"));
  // Confirms the rewrite produced a comma decimal, so the test cannot pass on an unchanged file.
  ASSERT_NE(Slurp(dir.File("p.plx")).find("0,"), std::string::npos);

  // Default-built targets; equality with the originals shows the comma values were read in full as
  // decimals.
  TEvPlant readPlant;
  TEvnutrient readNutrient;
  TFileProps props;
  std::string error;
  ASSERT_TRUE(LoadPlantFile(dir.File("p.plx"), kPlantModule, props, readPlant, &error)) << error;
  ASSERT_TRUE(LoadNutrientFile(dir.File("n.nux"), kNutrientModule, props, readNutrient, &error)) << error;
  ExpectSamePlant(readPlant, plant);
  EXPECT_EQ(readNutrient.Params(), nutrient.Params());
}

// One kind of parameter-set file, for the failure table.
struct TModuleKind {
  // Name of the module element, passed to the loaders and looked up under the document root when a
  // file is broken.
  const char* module;
  std::function<bool(const std::string&)> save;
  // Loads into a target; when the load fails, checks that the target is as it was.
  std::function<bool(const std::string&, std::string&)> loadIntoTarget;
  const char* aNumber;        // an element whose text is a number
  const char* requiredChild;  // nullptr when the module has none
};

std::vector<TModuleKind> ModuleKinds() {
  return {
      {kPlantModule, [](const std::string& f) { return SavePlantFile(f, kProps, TEvPlant(7, 0)); },
       [](const std::string& f, std::string& error) {
         // Type 11 differs from the saved type 7, so both the type and the parameters show whether
         // a failed load touched the target.
         TEvPlant target(11, 0);
         const TPlantParams before = target.Params();
         TFileProps props;
         const bool ok = LoadPlantFile(f, kPlantModule, props, target, &error);
         // A successful load may change the target; only a failure must leave the checked fields
         // as before.
         EXPECT_TRUE(ok || (target.PlantType() == 11 && target.Params() == before))
             << "a failed load changed the target";
         return ok;
       },
       "Pm_ref", "PLeafParameters"},
      {kWaterModule, [](const std::string& f) { return SaveWaterFile(f, kProps, TEvwater(3)); },
       [](const std::string& f, std::string& error) {
         TEvwater target(1);
         const TWaterParams before = target.Params();
         const TSoilParams soil = target.SoilParams();
         TFileProps props;
         const bool ok = LoadWaterFile(f, kWaterModule, props, target, &error);
         EXPECT_TRUE(ok ||
                     (target.Params() == before && target.SoilParams() == soil && target.Name() == "*Light"))
             << "a failed load changed the target";
         return ok;
       },
       "drip_rate", "SoilParameters"},
      {kNutrientModule, [](const std::string& f) { return SaveNutrientFile(f, kProps, TEvnutrient(3)); },
       [](const std::string& f, std::string& error) {
         TEvnutrient target(1);
         const TNuParams before = target.Params();
         TFileProps props;
         const bool ok = LoadNutrientFile(f, kNutrientModule, props, target, &error);
         EXPECT_TRUE(ok || (target.Params() == before && target.Name() == "*Low OM"))
             << "a failed load changed the target";
         return ok;
       },
       "lam_P", "Parameters"},
      {kAnimalModule, [](const std::string& f) { return SaveAnimalFile(f, kProps, *UserCopy(3)); },
       [](const std::string& f, std::string& error) {
         TEvanimal target(1);
         const TAnimalParams before = target.Params();
         TFileProps props;
         const bool ok = LoadAnimalFile(f, kAnimalModule, props, target, &error);
         EXPECT_TRUE(ok || (target.AnimalType() == 1 && target.Params() == before))
             << "a failed load changed the target";
         return ok;
       },
       "Wmx_opt", "Properties"},
      {kPdkVarsICModule,
       [](const std::string& f) {
         TPdkVars_IC ic;
         ic.NuVars_IC.kLitter = 0.5f;
         return SavePdkVarsICFile(f, ic);
       },
       [](const std::string& f, std::string& error) {
         TPdkVars_IC target;
         // The target's m_surface differs from the saved file's, so a failed load that wrote the
         // file's values would show.
         target.WaterVars_IC.m_surface = 9.0f;
         const TPdkVars_IC before = target;
         const bool ok = LoadPdkVarsICFile(f, target, &error);
         EXPECT_TRUE(ok || (target == before)) << "a failed load changed the target";
         return ok;
       },
       "m_surface", nullptr},
  };
}

// Edits a saved file's document.
void EditFile(const std::string& file, const std::function<void(pugi::xml_node root)>& edit) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(file.c_str()));
  // The edit works on the document element, the root under which the module element sits. An
  // ASSERT failing here ends only this helper; the calling test goes on.
  edit(doc.document_element());
  ASSERT_TRUE(doc.save_file(file.c_str()));
}

TEST(ParameterSetFiles, BrokenFilesFailAndLeaveTheTargetAsItWas) {
  TempFolder dir;
  for (const TModuleKind& kind : ModuleKinds()) {
    SCOPED_TRACE(kind.module);
    // Every module reuses one file name, and each step saves a fresh file before breaking it.
    const std::string file = dir.File("set.xml");
    std::string error;
    ASSERT_TRUE(kind.save(file));
    ASSERT_TRUE(kind.loadIntoTarget(file, error)) << error;

    const std::string whole = Slurp(file);
    // Keeps only the first half of the bytes, leaving elements unclosed; the loader's error must
    // mention well-formed.
    testkit::Spit(file, whole.substr(0, whole.size() / 2));
    EXPECT_FALSE(kind.loadIntoTarget(file, error)) << "truncated";
    EXPECT_NE(error.find("well-formed"), std::string::npos) << error;

    ASSERT_TRUE(kind.save(file));
    EditFile(file, [&](pugi::xml_node root) {
      // find_node returns the first element of that name in document order; the text 12x does not
      // parse, and the error must name the element.
      root.find_node([&](pugi::xml_node n) { return std::string(n.name()) == kind.aNumber; })
          .text()
          .set("12x");
    });
    EXPECT_FALSE(kind.loadIntoTarget(file, error)) << "a number that does not parse";
    EXPECT_NE(error.find(kind.aNumber), std::string::npos) << error;

    if (kind.requiredChild) {
      ASSERT_TRUE(kind.save(file));
      // The module element sits directly under the document element, so the required child is
      // removed from there.
      EditFile(file, [&](pugi::xml_node root) { root.child(kind.module).remove_child(kind.requiredChild); });
      EXPECT_FALSE(kind.loadIntoTarget(file, error)) << "a required child missing";
    }

    ASSERT_TRUE(kind.save(file));
    // The document element is kept but no longer holds the module element, so the loader finds
    // nothing to read.
    EditFile(file, [&](pugi::xml_node root) { root.remove_child(kind.module); });
    EXPECT_FALSE(kind.loadIntoTarget(file, error)) << "no module element";
    // A path that was never written: the load must fail without a file.
    EXPECT_FALSE(kind.loadIntoTarget(dir.File("missing.xml"), error)) << "no file";
  }
}

TEST(ParameterSetFiles, SavingNeverLeavesAPartFile) {
  TempFolder dir;
  const std::string file = dir.File("set.nux");
  ASSERT_TRUE(SaveNutrientFile(file, kProps, TEvnutrient(1)));
  const std::string first = Slurp(file);
  // The second save replaces the first, so the contents must differ.
  ASSERT_TRUE(SaveNutrientFile(file, kProps, TEvnutrient(3)));
  EXPECT_NE(Slurp(file), first) << "a save replaces the file";
  std::string error;
  // The folder does not exist, so the save must fail and fill error.
  EXPECT_FALSE(SaveNutrientFile(dir.File("no such folder/set.nux"), kProps, TEvnutrient(1), &error));
  EXPECT_FALSE(error.empty());
  int entries = 0;
  // Counts the folder's entries: only set.nux, so neither the replacing saves nor the failed one
  // left another file here.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1) << "no temporary file left behind";
}

TEST(ParameterSetFiles, TheHeaderAloneCanBeRead) {
  TempFolder dir;
  TEvwater water(4);
  water.SetName("Duplex copy");
  ASSERT_TRUE(SaveWaterFile(dir.File("w.hyx"), kProps, water));
  TFileProps props;
  std::string name;
  // Reads the header and the set's name alone, with no parameter-set object to fill.
  ASSERT_TRUE(LoadFileProps(dir.File("w.hyx"), kWaterModule, props, &name));
  EXPECT_EQ(props, kProps);
  EXPECT_EQ(name, "Duplex copy");
}

}  // namespace
}  // namespace veldra
