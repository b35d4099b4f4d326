// Simulation files: a simulation saved and opened again is the same simulation; user sets go
// into the library on opening (renamed when another set has their name) and come from it on
// saving; another edition's animal is not read; the climate file is found again; nothing is
// written or changed when something fails.

#include <gtest/gtest.h>

#include <filesystem>

#include "FilesTestKit.hpp"
#include "SimulationTestKit.hpp"
#include "climate/WeatherGenerator.hpp"
#include "files/EvSimFileHandling.hpp"
#include "files/SimulationFile.hpp"
#include "files/XmlFile.hpp"
#include "messages/Messages.hpp"

namespace veldra {
namespace {

namespace fs = std::filesystem;
using testkit::ExpectSameSimulation;
using testkit::ScrambledSimulation;
using testkit::Slurp;
using testkit::Spit;

// Each message's text is followed by "|", so the failure output built from this shows where one
// message ends and the next begins.
std::string Joined(const std::vector<TUserMessage>& messages) {
  std::string all;
  for (const TUserMessage& m : messages) all += m.Text + "|";
  return all;
}

// Searches the joined text rather than each message alone.
bool Mentions(const std::vector<TUserMessage>& messages, std::string_view text) {
  return Joined(messages).find(text) != std::string::npos;
}

class SimulationFile : public testkit::IsolatedUser {
 protected:
  // Each test gets fresh options. AFailedSaveWritesNothing relies on the recent-file list's first
  // entry still being empty when nothing has been saved in the test.
  void SetUp() override {
    IsolatedUser::SetUp();
    options = std::make_unique<TVDFrmOptions>(kModelMilvane);
  }

  // Every file a test writes goes under the isolated user's home folder.
  std::string File(const std::string& name) const { return (Home() / name).string(); }

  // Saves the simulation without a climate; fails the test when the save fails.
  TSimFileResult Save(TEvsim& sim, const std::string& file) {
    // A default TClimateSource carries no loaded SILO or Excel source. These simulations therefore
    // have no climate file to record.
    TSimFileResult r = SaveSimulationFile(file, *options, sim, TClimateSource{});
    EXPECT_TRUE(r.Ok) << Joined(r.Messages);
    return r;
  }

  // Opens file into `opened` (and `climate`).
  TSimFileResult Open(const std::string& file) { return OpenSimulationFile(file, *options, opened, climate); }

  // A missing library folder gives an empty list. The names are sorted bytewise so the comparison
  // does not depend on directory order; that is why "Test OM.nux" (capital O) comes before "Test
  // cow.anx".
  std::vector<std::string> LibraryFiles() const {
    std::vector<std::string> files;
    if (fs::exists(Library()))
      for (const auto& e : fs::directory_iterator(Library())) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
  }

  // Options are owned by the fixture so that every Save and Open in a test shares one recent-file
  // list and one set of user file names.
  std::unique_ptr<TVDFrmOptions> options;
  // Filled by OpenSimulationFile, which receives the pointer itself. Later opens in the same test
  // reuse it.
  std::unique_ptr<TEvsim> opened;
  // Receives the climate source found on each open; the climate tests inspect it after every Open.
  TClimateSource climate;
};

// The scrambled simulation holds five user sets, and this test starts with an empty library, so
// the save reports every set as saved from the simulation's copy.
TEST_F(SimulationFile, SavedAndOpenedGivesTheSameSimulationWithItsUserSetsImported) {
  auto original = ScrambledSimulation();
  const std::string file = File("farm.mvsx");
  const TSimFileResult saved = Save(*original, file);
  // The library held none of the user sets: each was saved from the simulation's own copy.
  ASSERT_EQ(saved.Messages.size(), 1u);
  EXPECT_EQ(saved.Messages[0].Text,
            std::string(msg::kSavedOwnCopy) +
                "  Test OM\n\r  Test cow\n\r  Test rye\n\r  Test soil\n\r  Test wheat\n\r");

  // Opening imports all five sets into the library. The message groups them by module kind, with
  // the two plant sets under "Plant".
  const TSimFileResult r = Open(file);
  ASSERT_TRUE(r.Ok) << Joined(r.Messages);
  ExpectSameSimulation(*opened, *original);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Text,
            "The following modules have been imported:\n\r\n\r"
            "Plant:\n\r  Test rye\n\r  Test wheat\n\r"
            "Water:\n\r  Test soil\n\r"
            "Soil:\n\r  Test OM\n\r"
            "Stock:\n\r  Test cow\n\r\n\r");
  // One library file per imported set, each with the extension of its module kind.
  EXPECT_EQ(LibraryFiles(), (std::vector<std::string>{"Test OM.nux", "Test cow.anx", "Test rye.plx",
                                                      "Test soil.hyx", "Test wheat.crx"}));
  // The file just saved and opened heads the recent-file list.
  EXPECT_EQ(options->mru_FileList()[0], file);

  // Opened again, the library holds these very sets: nothing is imported.
  const TSimFileResult again = Open(file);
  ASSERT_TRUE(again.Ok);
  EXPECT_TRUE(again.Messages.empty()) << Joined(again.Messages);

  // Saved from the library and opened again: still the same simulation.
  const TSimFileResult resaved = Save(*opened, File("farm2.mvsx"));
  EXPECT_TRUE(resaved.Messages.empty()) << Joined(resaved.Messages);
  ASSERT_TRUE(Open(File("farm2.mvsx")).Ok);
  ExpectSameSimulation(*opened, *original);
}

// Paddocks 2 to kMaxPaddocks are switched off first. Every paddock element is still expected, so a
// paddock's element is written whether or not the paddock is used.
TEST_F(SimulationFile, TheDocumentHoldsEveryPartInOrderAndAllThirtyPaddocks) {
  auto sim = ScrambledSimulation();
  for (int pdk = 2; pdk <= kMaxPaddocks; ++pdk) sim->SetImplementPaddock(pdk, false);
  const std::string file = File("order.mvsx");
  Save(*sim, file);
  pugi::xml_document doc;
  ASSERT_TRUE(LoadXMLFile(file, doc, nullptr));
  const pugi::xml_node root = doc.document_element();
  EXPECT_STREQ(root.name(), "Veldra");
  EXPECT_STREQ(root.attribute("Program").value(), "Milvane");
  std::vector<std::string> names;
  for (const pugi::xml_node e : root.children()) names.push_back(e.name());
  // Expected top-level order: climate source, simulation, each paddock by number, then the animal.
  std::vector<std::string> expected = {"ClimateFile", "Evsim"};
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) expected.push_back("evPaddock" + std::to_string(pdk));
  expected.push_back("evAnimal");
  EXPECT_EQ(names, expected);
  EXPECT_STREQ(root.child("Evsim").child("Properties").child("Name").text().get(), "Evsimulation");
  EXPECT_STREQ(root.child("Evsim").child("Properties").child("Version").text().get(), "5.8.2.186");
  // Paddock 9 holds only built-in sets, so its header carries the generic name.
  EXPECT_STREQ(root.child("evPaddock9").child("Properties").child("Name").text().get(), "Paddock");
  // The user pasture of paddock 2 is embedded whole, with its own header.
  const pugi::xml_node rye = root.child("evPaddock2").child("Plants").child("Plant1").child("evPlant");
  EXPECT_STREQ(rye.child("Properties").child("Name").text().get(), "Test rye");
  EXPECT_TRUE(rye.child("Parameters").child("GrazePref"));
  // Slot 2 of paddock 2 holds a built-in pasture, and built-in sets are not embedded.
  EXPECT_FALSE(root.child("evPaddock2").child("Plants").child("Plant2").child("evPlant"));
  // Date lists are whole-day numbers.
  EXPECT_STREQ(root.child("Evsim").child("MPCutParams_Date").child("CutDate").text().get(),
               "36700; 36720; 36740; ");
  // Each month's feeding steps are packed into one number.
  EXPECT_STREQ(
      root.child("Evsim").child("FeedMan_Lact_1").child("FeedOrder").text().get(),
      "604321; 650321; 654021; 654301; 654320; 54321; 604321; 650321; 654021; 654301; 654320; 54321; ");
}

TEST_F(SimulationFile, AnEmbeddedSetUnlikeTheLibrarySetOfItsNameIsImportedUnderTheNextFreeName) {
  auto sim = ScrambledSimulation();
  const std::string file = File("farm.mvsx");
  Save(*sim, file);
  // This first open puts the saved "Test rye" into the library.
  ASSERT_TRUE(Open(file).Ok);  // the library now holds "Test rye"

  // Another "Test rye", written at another time.
  pugi::xml_document doc;
  ASSERT_TRUE(LoadXMLFile(file, doc, nullptr));
  pugi::xml_node rye =
      doc.document_element().child("evPaddock2").child("Plants").child("Plant1").child("evPlant");
  // Changing the timestamp and a parameter makes the embedded set differ from the library set of
  // the same name.
  rye.child("Properties").child("DateAndTime").text().set("1/1/2001; 1.1.1");
  rye.child("Parameters").child("GrazePref").text().set("0.5");
  const std::string other = File("other.mvsx");
  ASSERT_TRUE(SaveXMLFile(other, doc, nullptr));

  // The name "Test rye" is taken by a different set, so the import gets the first free suffix, _1.
  const TSimFileResult r = Open(other);
  ASSERT_TRUE(r.Ok);
  ASSERT_EQ(r.Messages.size(), 1u) << Joined(r.Messages);
  EXPECT_EQ(r.Messages[0].Text,
            "The following module has been imported and renamed to avoid parameter set conflict:\n\r\n\r"
            "Plant:\n\r  Test rye_1\n\r\n\r");
  EXPECT_EQ(opened->Paddock(2).Plant(1).Name(), "Test rye_1");
  EXPECT_EQ(opened->Paddock(2).Plant(1).Params().GrazePref, 0.5f);
  TFileProps props;
  TEvPlant fromLibrary;
  ASSERT_TRUE(LoadPlantFile((Library() / "Test rye_1.plx").string(), kPlantModule, props, fromLibrary));
  EXPECT_EQ(props.dtStr, "1/1/2001; 1.1.1");
  EXPECT_EQ(fromLibrary.Params().GrazePref, 0.5f);
  EXPECT_EQ(fromLibrary.Name(), "Test rye_1");

  // Opened again, "Test rye_1" holds this very set: the slot takes that name, nothing is saved.
  const auto before = fs::last_write_time(Library() / "Test rye_1.plx");
  const TSimFileResult again = Open(other);
  EXPECT_TRUE(again.Messages.empty()) << Joined(again.Messages);
  EXPECT_EQ(opened->Paddock(2).Plant(1).Name(), "Test rye_1");
  EXPECT_EQ(fs::last_write_time(Library() / "Test rye_1.plx"), before);
}

// A library "Test rye" is written with GrazePref 0.31, while the scrambled simulation's rye has
// 0.77. The save must therefore take the library's copy and header rather than the simulation's.
TEST_F(SimulationFile, SavingEmbedsTheLibraryCopyOfAUserSetWithItsHeader) {
  auto sim = ScrambledSimulation();
  TEvPlant library(0, 0);
  TPlantParams p = sim->Paddock(2).Plant(1).Params();
  p.GrazePref = 0.31f;
  library.SetParams(p);
  library.SetName("Test rye");
  const TFileProps libraryHeader{"MV", "5.8.2.180", "Someone", "3/4/2010; 5.6.7"};
  ASSERT_TRUE(SavePlantFile((Library() / "Test rye.plx").string(), libraryHeader, library));
  // Called after the library file exists.
  options->SetAllUserFileNames();

  const std::string file = File("farm.mvsx");
  const TSimFileResult r = Save(*sim, file);
  EXPECT_FALSE(Mentions(r.Messages, "  Test rye\n\r")) << "the library holds it";
  // Saving changes the simulation passed in, not only the file.
  EXPECT_EQ(sim->Paddock(2).Plant(1).Params().GrazePref, 0.31f) << "the simulation takes the library's set";
  pugi::xml_document doc;
  ASSERT_TRUE(LoadXMLFile(file, doc, nullptr));
  const pugi::xml_node rye =
      doc.document_element().child("evPaddock2").child("Plants").child("Plant1").child("evPlant");
  EXPECT_STREQ(rye.child("Properties").child("DateAndTime").text().get(), "3/4/2010; 5.6.7");
  EXPECT_STREQ(rye.child("Properties").child("Author").text().get(), "Someone");
  // 0.31f is not exact in binary. Written at double precision to 15 significant digits, it shows
  // as 0.310000002384186.
  EXPECT_STREQ(rye.child("Parameters").child("GrazePref").text().get(), "0.310000002384186");
}

TEST_F(SimulationFile, AFailedSaveWritesNothing) {
  auto sim = ScrambledSimulation();
  // The parent folder does not exist, so the file cannot be created.
  const std::string file = (Home() / "missing folder" / "farm.mvsx").string();
  const TSimFileResult r = SaveSimulationFile(file, *options, *sim, TClimateSource{});
  EXPECT_FALSE(r.Ok);
  ASSERT_FALSE(r.Messages.empty());
  EXPECT_EQ(r.Messages.back().Kind, TMessageKind::Error);
  // rfind with position 0 tests that the text begins with the prefix.
  EXPECT_EQ(r.Messages.back().Text.rfind(msg::kErrorSavingFile, 0), 0u) << r.Messages.back().Text;
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(options->mru_FileList()[0], "");

  // Over an existing file that cannot be replaced: the old file stays whole.
  const std::string existing = File("kept.mvsx");
  Spit(existing, "old content");
  // Removing write permission from home means no file in it can be created, replaced or renamed.
  // Permission is restored before any check so that a failing expectation cannot leave the folder
  // locked.
  fs::permissions(Home(), fs::perms::owner_write, fs::perm_options::remove);
  const TSimFileResult readOnly = SaveSimulationFile(existing, *options, *sim, TClimateSource{});
  fs::permissions(Home(), fs::perms::owner_write, fs::perm_options::add);
  if (::geteuid() != 0) {  // the superuser writes anywhere
    EXPECT_FALSE(readOnly.Ok);
    EXPECT_EQ(Slurp(existing), "old content");
  }
  // Any entry that is neither a folder nor a .mvsx file would be something written during a failed
  // save.
  for (const auto& e : fs::directory_iterator(Home()))
    EXPECT_EQ(e.path().extension(), e.is_directory() ? "" : ".mvsx") << e.path() << " left behind";
}

TEST_F(SimulationFile, AnotherEditionsFileKeepsTheCurrentAnimalUnlessTheProgramIsTheMainProduct) {
  auto sim = ScrambledSimulation();
  const std::string file = File("wend.mvsx");
  Save(*sim, file);
  pugi::xml_document doc;
  ASSERT_TRUE(LoadXMLFile(file, doc, nullptr));
  // Renaming the program in the root makes the file come from another edition.
  doc.document_element().attribute("Program").set_value("Wend Pasture Model");
  ASSERT_TRUE(SaveXMLFile(file, doc, nullptr));

  // Every animal slot is preset to built-in type 2. If the file's animal is skipped, that type
  // must remain.
  opened = std::make_unique<TEvsim>(kModelMilvane);
  const TEvanimal cattle(2);
  for (int id = 1; id <= kMaxAnimals; ++id) opened->Animal(id).Assign(&cattle);
  const TSimFileResult r = Open(file);
  ASSERT_TRUE(r.Ok);
  ASSERT_FALSE(r.Messages.empty());
  EXPECT_EQ(r.Messages[0].Text,
            "This is a simulation file for Wend Pasture Model.\n\rAnimal selection will not be read.");
  EXPECT_FALSE(Mentions(r.Messages, "Stock:"));
  for (int id = 1; id <= kMaxAnimals; ++id) EXPECT_EQ(opened->Animal(id).AnimalType(), 2);
  // Only the animal is skipped: paddock 2 still receives its user pasture.
  EXPECT_EQ(opened->Paddock(2).Plant(1).Name(), "Test rye") << "the rest of the file is read";

  // The program named after the main product reads every edition's animal.
  TVDFrmOptions veldra(kModelVeldra);
  const TSimFileResult main = OpenSimulationFile(file, veldra, opened, climate);
  ASSERT_TRUE(main.Ok);
  EXPECT_FALSE(Mentions(main.Messages, "Animal selection"));
  EXPECT_EQ(opened->Animal(1).Name(), "Test cow");
}

TEST_F(SimulationFile, AMissingPaddockIsTheDefaultPaddock) {
  auto sim = ScrambledSimulation();
  const std::string file = File("farm.mvsx");
  Save(*sim, file);
  pugi::xml_document doc;
  ASSERT_TRUE(LoadXMLFile(file, doc, nullptr));
  // Paddock 5 is removed entirely, while paddock 6 keeps its element but loses its plants.
  doc.document_element().remove_child("evPaddock5");
  doc.document_element().child("evPaddock6").remove_child("Plants");
  ASSERT_TRUE(SaveXMLFile(file, doc, nullptr));
  const TSimFileResult r = Open(file);
  ASSERT_TRUE(r.Ok);
  EXPECT_TRUE(Mentions(r.Messages, "Paddock 6 could not be read")) << Joined(r.Messages);
  // Only the damaged paddock is reported, not the absent one.
  EXPECT_FALSE(Mentions(r.Messages, "Paddock 5 ")) << "an absent paddock is no fault";
  const TEvPaddock defaults;
  testkit::ExpectSamePaddock(opened->Paddock(5), defaults);
  testkit::ExpectSamePaddock(opened->Paddock(6), defaults);
  testkit::ExpectSamePaddock(opened->Paddock(7), sim->Paddock(7));
  // Comparing addresses shows that the paddock's climate refers to the simulation's climate
  // parameters rather than to a copy.
  EXPECT_EQ(&opened->Paddock(5).Climate()->Params(), &opened->Climate().Params())
      << "a paddock reads the simulation's own climate";
}

TEST(MapOldPlantType, TheFourRulesApplyInTurn) {
  struct Case {
    int type, build, expected;
  };
  const Case cases[] = {
      {12, 60, 13},  // 12 -> 11 (rule 2) -> 12 (rule 3) -> 13 (rule 4)
      {10, 51, 7},   // rule 1 only: 10 -> 7 -> 6 -> 7
      {11, 40, 9},   // 11 -> 9 -> 8 -> 9
      {8, 51, 5},    // 8 -> 6 -> 5
      {16, 51, 5},   // likewise 16
      {3, 60, 3},    // untouched below 4
      {4, 67, 3},    // rule 2 alone
      {6, 70, 7},    // rule 3 alone
      {10, 81, 11},  // rule 4 alone
      {10, 82, 10},  // today's numbers
      {0, 30, 0},    // a user-defined set stays one
      {14, 186, 14},
      {2147483647, 60, 2147483647},  // no catalogue number: left for the reader to refuse
      {-5, 60, -5},
  };
  // The build number decides which of the renumbering rules apply to the stored type.
  for (const Case& c : cases)
    EXPECT_EQ(MapOldPlantType(c.type, c.build), c.expected) << c.type << " of build " << c.build;
}

// ---- the climate source ---------------------------------------------------------------------------

class SimulationClimate : public SimulationFile {
 protected:
  // A two-year SILO file at path.
  static void WriteClimate(const fs::path& path) {
    // Two years keeps the generated SILO file small.
    TWeatherGenSettings settings;
    settings.Years = 2;
    // The weather file is written into a subfolder, which must exist first.
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(WriteSyntheticWeatherFile(path.string(), settings, nullptr));
  }
  // Saves a simulation of built-in sets whose climate source is the SILO file stored under
  // storedName.
  void SaveWithClimate(const std::string& file, const std::string& storedName) {
    // Only built-in water and nutrient sets are assigned. These climate tests can then count the
    // open's messages without user-set import notices.
    auto sim = std::make_unique<TEvsim>(kModelMilvane);
    for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) {
      const TEvwater water(1);
      const TEvnutrient nutrient(1);
      sim->Paddock(pdk).Water().Assign(&water);
      sim->Paddock(pdk).Nutrient().Assign(&nutrient);
    }
    TClimateSource source;
    // Marking SILO as loaded makes the save record storedName as the climate file.
    source.SiloLoaded = true;
    source.SiloFileName = storedName;
    ASSERT_TRUE(SaveSimulationFile(file, *options, *sim, source).Ok);
  }
};

TEST_F(SimulationClimate, TheSiloFileIsFoundAtItsPathOrBesideTheSimulation) {
  const fs::path silo = Home() / "weather" / "site.txt";
  WriteClimate(silo);
  const std::string file = File("farm.mvsx");
  SaveWithClimate(file, silo.string());
  TSimFileResult r = Open(file);
  ASSERT_TRUE(r.Ok);
  EXPECT_TRUE(r.Messages.empty()) << Joined(r.Messages);
  EXPECT_TRUE(climate.SiloLoaded);
  EXPECT_TRUE(climate.SourceIsSilo);
  EXPECT_EQ(climate.SiloFileName, silo.string());
  EXPECT_EQ(opened->Climate().Dates().dt_start, 32874.0);  // 1 January 1990
  EXPECT_FLOAT_EQ(opened->Climate().Params().lat, static_cast<float>(kDairySiteLat));

  // Moved beside the simulation file: found there.
  fs::rename(silo, Home() / "site.txt");
  r = Open(file);
  EXPECT_TRUE(climate.SiloLoaded) << Joined(r.Messages);
  EXPECT_EQ(climate.SiloFileName, (Home() / "site.txt").string());

  // A relative name is taken in the simulation file's folder, not the working folder.
  SaveWithClimate(file, "site.txt");
  const fs::path cwd = fs::current_path();
  // The working folder is changed to one that no longer holds site.txt. Only resolving the name
  // against the simulation's folder can then succeed.
  fs::current_path(Home() / "weather");
  r = Open(file);
  fs::current_path(cwd);
  EXPECT_TRUE(climate.SiloLoaded) << Joined(r.Messages);
  EXPECT_EQ(climate.SiloFileName, (Home() / "site.txt").string());
}

TEST_F(SimulationClimate, AClimateThatCannotBeLoadedLeavesTheSimulationWithoutOne) {
  const std::string file = File("farm.mvsx");
  // The folder in this stored path does not exist, so the climate file cannot be found.
  SaveWithClimate(file, (Home() / "gone" / "nowhere.txt").string());
  TSimFileResult r = Open(file);
  ASSERT_TRUE(r.Ok) << "the simulation opens";
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Text,
            "Unable to locate the file:\n\r\n\r" + (Home() / "gone" / "nowhere.txt").string());
  EXPECT_FALSE(climate.SiloLoaded);

  // The file exists but its content cannot be read as climate data, which gives an error rather
  // than a not-found notice.
  Spit(File("broken.txt"), "not a climate file\n");
  SaveWithClimate(file, File("broken.txt"));
  r = Open(file);
  ASSERT_TRUE(r.Ok);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Kind, TMessageKind::Error);
  EXPECT_EQ(
      r.Messages[0].Text.rfind("There is a problem with the climate file\n\r\n\r" + File("broken.txt"), 0),
      0u)
      << r.Messages[0].Text;
  EXPECT_FALSE(climate.SiloLoaded);
}

TEST_F(SimulationClimate, AnExcelWorkbookIsOpenedAgainAndReadWhenItsMappingSaysSo) {
  const fs::path workbook = Home() / "weather" / "dalby.xlsx";
  fs::create_directories(workbook.parent_path());
  // The workbook is copied so that the test may move it without touching the data folder.
  fs::copy_file(std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000.xlsx", workbook);
  const std::string file = File("farm.mvsx");
  // Saves a default simulation whose climate source is the workbook, with the given sheet and
  // auto-read setting. Column 12 for CO2 lets the test check that the column mapping is kept.
  auto save = [&](const std::string& sheet, bool autoRead) {
    auto sim = std::make_unique<TEvsim>(kModelMilvane);
    TClimateSource source;
    source.SourceIsSilo = false;
    source.ExcelLoaded = true;
    source.ExcelFileName = workbook.string();
    source.ExcelParams.ClimateWS = sheet;
    source.ExcelParams.col_CO2 = 12;
    source.ExcelParams.AutoRead = autoRead;
    ASSERT_TRUE(SaveSimulationFile(file, *options, *sim, source).Ok);
  };

  save("Site", true);
  pugi::xml_document doc;
  ASSERT_TRUE(LoadXMLFile(file, doc, nullptr));
  const pugi::xml_node element = doc.document_element().child("ClimateFile").child("ClimateFile");
  EXPECT_STREQ(element.child("UseSILO").text().get(), "False");
  EXPECT_STREQ(element.child("Excel_ClimateFileName").text().get(), workbook.c_str());
  EXPECT_STREQ(element.child("col_CO2").text().get(), "12");
  // With Excel as the source, no SILO file name is written.
  EXPECT_FALSE(element.child("SILO_ClimateFileName"));

  TSimFileResult r = Open(file);
  ASSERT_TRUE(r.Ok);
  EXPECT_FALSE(Mentions(r.Messages, "Excel")) << Joined(r.Messages);
  EXPECT_TRUE(climate.ExcelLoaded);
  EXPECT_TRUE(climate.ExcelRead) << "read at once: AutoRead";
  EXPECT_FALSE(climate.SourceIsSilo);
  EXPECT_EQ(climate.ExcelParams.col_CO2, 12);
  EXPECT_EQ(opened->Climate().Dates().dt_start, 30682.0);  // 1 January 1984

  // Without AutoRead the workbook is open but its data wait for "Read".
  save("Site", false);
  // The stored path is now stale, and the workbook is found beside the simulation.
  fs::rename(workbook, Home() / "dalby.xlsx");  // and it moved beside the simulation
  r = Open(file);
  EXPECT_TRUE(climate.ExcelLoaded) << Joined(r.Messages);
  EXPECT_FALSE(climate.ExcelRead);
  EXPECT_EQ(climate.ExcelFileName, (Home() / "dalby.xlsx").string());
  std::vector<TUserMessage> messages;
  // The deferred read, done on request, reads the data and marks the source as read.
  EXPECT_TRUE(ReadExcelClimateData(opened->Climate(), climate, messages));
  EXPECT_TRUE(climate.ExcelRead);

  // A worksheet the workbook does not have.
  fs::rename(Home() / "dalby.xlsx", workbook);
  save("Nowhere", true);
  r = Open(file);
  ASSERT_TRUE(r.Ok);
  EXPECT_TRUE(climate.ExcelLoaded);
  EXPECT_FALSE(climate.ExcelRead);
  ASSERT_FALSE(r.Messages.empty());
  EXPECT_EQ(r.Messages.back().Kind, TMessageKind::Error);
  EXPECT_EQ(r.Messages.back().Text.rfind("Can't find Worksheet:  Nowhere\n\r\n\rMake sure that the file", 0),
            0u)
      << r.Messages.back().Text;
}

}  // namespace
}  // namespace veldra
