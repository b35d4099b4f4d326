// Program options: defaults per edition, the round trip through the per-user settings store,
// damaged stored values, layouts, the recently-used list and the user library. Every test runs
// against a settings store and data folder of its own.

#include <gtest/gtest.h>

#include <QSettings>

#include "FilesTestKit.hpp"
#include "files/VDFrmOptions.hpp"

namespace veldra {
namespace {

namespace fs = std::filesystem;
using testkit::Spit;

// Fixture for TVDFrmOptions edition 2. Tests seed or inspect raw values through Store() inside a
// block of their own, so that the QSettings object is destroyed, and its writes saved, before a
// TVDFrmOptions reads the same store.
class Options : public testkit::IsolatedUser {
 protected:
  // The store the Milvane edition uses, opened directly.
  static QSettings Store() {
    // The organisation and application names must be the ones behind edition 2's RegKey, which
    // ends in mv5. Otherwise the raw checks would read a different store from the one SaveToReg
    // and ReadFromReg use.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orrin", "mv5");
  }

  // A file of that name (created) in the documents folder.
  std::string DocumentFile(const std::string& name) const {
    const std::string file = (Documents() / name).string();
    // The file must really exist, because the recent-file display names blank out entries whose
    // file is gone.
    Spit(file, "x");
    return file;
  }
};

// Each model number picks a fixed edition profile. GetAnimalTypeFrm undoes GetAnimalTypeModel for
// the first form entry: for model 2, form type 1 maps to model type 3, and model type 3 maps back
// to 1.
TEST_F(Options, EditionTable) {
  const struct {
    int model;
    const char *prog, *full, *defaultFile, *ext, *key;
    int animalSystems, firstAnimalType;
  } cases[] = {
      {0, "VD", "Veldra", "default.vdsx", "vdsx", "\\Software\\Orrin\\Veldra", 3, 1},
      {1, "Wend", "Wend Pasture Model", "default.wndx", "wndx", "\\Software\\Orrin\\wnd5", 2, 1},
      {2, "MV", "Milvane", "default.mvsx", "mvsx", "\\Software\\Orrin\\mv5", 1, 3},
  };
  for (const auto& c : cases) {
    const TVDFrmOptions o(c.model);
    EXPECT_EQ(o.ProgName(), c.prog);
    EXPECT_EQ(o.ProgNameFull(), c.full);
    // MainProgName is the same for all three editions.
    EXPECT_EQ(o.MainProgName(), "Veldra");
    EXPECT_EQ(o.DefaultFileName(), c.defaultFile);
    EXPECT_EQ(o.DlgExt(), c.ext);
    EXPECT_EQ(o.RegKey(), c.key);
    EXPECT_EQ(o.GetAnimalSysNo(), c.animalSystems);
    EXPECT_EQ(o.GetAnimalTypeModel(1), c.firstAnimalType);
    EXPECT_EQ(o.GetAnimalTypeFrm(c.firstAnimalType), 1);
  }
  // The filter joins the full program name and the extension in the description|pattern form.
  EXPECT_EQ(TVDFrmOptions(2).DlgFilter(), "Milvane simulation (*.mvsx)|*.mvsx");
}

// The constructor alone, before any ReadFromReg, fills these defaults and creates the library
// folder.
TEST_F(Options, DefaultsOnCreation) {
  const TVDFrmOptions o(2);
  // UserFilePath ends in a slash, so a library file name is formed by appending a set name and an
  // extension to it.
  EXPECT_EQ(o.UserFilePath, Library().string() + "/");
  EXPECT_TRUE(fs::is_directory(Library())) << "the library folder is made";
  EXPECT_TRUE(o.UserFolderAccessible());
  EXPECT_EQ(o.UntitledFileName, "Untitled");
  EXPECT_EQ(o.MainFormLeft, -1);
  // Graph slot 1 keeps a default-constructed TGraphSettings, while slot 2 differs at least in its
  // legend font size of 9.
  EXPECT_EQ(o.GetGraphSettings(1), TGraphSettings{});
  EXPECT_EQ(o.GetGraphSettings(2).GrLegendFontSize, 9);
  EXPECT_EQ(o.LC[1], 0x338033u);
  EXPECT_EQ(o.LC[10], 0xFF0000u);
  EXPECT_TRUE(o.MilkUnits_L && o.ExportCheckAll && o.ShowPdkCopyDlg && o.ShowFeedCopyDlg);
  EXPECT_FALSE(o.ShowBal || o.ev || o.GrCopyIncludeBorder);
  EXPECT_EQ(o.ClimateFileConfig.Params, TClimateFileParamsExcel{});
  EXPECT_EQ(o.PlantExt(), ".plx");
  // A new object holds exactly one layout, and that layout is current.
  ASSERT_EQ(o.GetLayout_count(), 1);
  const TVDFrmLayout& layout = o.GetCurrentLayout();
  EXPECT_EQ(layout.Name, "Cut trial");
  // Getgr_id counts from 1 in both directions, hence the minus one here. For example, Getgr_id(2,
  // 3) is compared with expected[1][2], which is 102.
  const int expected[3][3] = {{5, 6, 0}, {114, 111, 102}, {101, 100, 112}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(layout.Getgr_id(i, j), expected[i - 1][j - 1]);
  // A layout's RegKey follows its position in the list, so the first layout is Layout0.
  EXPECT_EQ(layout.RegKey, "\\LayoutSummary\\Layout0");
  // No file has been opened yet, so each recent-file entry is an empty string.
  for (const std::string& entry : o.mru_FileList()) EXPECT_EQ(entry, "");
}

TEST_F(Options, EverythingStoredReadsBackIncludingLayoutsAndRecentFiles) {
  TVDFrmOptions saved(2);
  saved.CurrentDir = "/data/sims";
  // The comma checks that the value reads back as one string and not as a list.
  saved.CurrentClimateDir = "/data/climate, with comma";
  saved.UserName = "Ann";
  saved.MainFormLeft = 10;
  saved.MainFormTop = 20;
  saved.MainFormWidth = 800;
  saved.MainFormHeight = 600;
  saved.MilkUnits_L = false;
  saved.ExportCheckAll = false;
  saved.ShowPdkCopyDlg = false;
  saved.ShowFeedCopyDlg = false;
  saved.Threads = 3;
  saved.GrCopyIncludeBorder = true;
  saved.ShowBal = true;
  // The sixth field is GrWidthSf, which the raw check below finds stored as GrWidthSf1 = 0.75.
  saved.SetGraphSettings(1, {3, 12, 11, 7, 6, 0.75f, 1.25f});
  saved.SetGraphSettings(2, {1, 14, 10, 9, 9, 2.5f, 0.1f});
  TClimateFileParamsExcel& excel = saved.ClimateFileConfig.Params;
  // The value 8 is the wind-speed column, as the raw check of "Column: windspeed" confirms.
  excel = {"Dalby", 2, 3, 4, 5, 6, 7, 8, 702, true, true};
  TVDFrmLayout grazing;
  grazing.Name = "Grazing";
  grazing.Setgr_id(2, 3, 77);
  // AddLayout makes the added layout current, so the current index is set back to 1 below, to
  // check that the current index is stored as well.
  saved.AddLayout(grazing);
  TVDFrmLayout third;
  third.Name = "Third";
  saved.AddLayout(third);
  saved.SetLayout_current(1);
  // Twelve files go into a list of ten. The newest, sim11, ends at index 0 and sim2 at index 9,
  // while sim0 and sim1 fall off the end.
  for (int k = 0; k < 12; ++k) saved.Update_mru(DocumentFile("sim" + std::to_string(k) + ".mvsx"));
  ASSERT_TRUE(saved.SaveToReg());

  // A separate object reads the store, so each match below has passed through SaveToReg and
  // ReadFromReg.
  TVDFrmOptions read(2);
  read.ReadFromReg();
  EXPECT_EQ(read.CurrentDir, saved.CurrentDir);
  EXPECT_EQ(read.CurrentClimateDir, saved.CurrentClimateDir);
  EXPECT_EQ(read.UserName, "Ann");
  EXPECT_EQ(std::tie(read.MainFormLeft, read.MainFormTop, read.MainFormWidth, read.MainFormHeight),
            std::tie(saved.MainFormLeft, saved.MainFormTop, saved.MainFormWidth, saved.MainFormHeight));
  EXPECT_FALSE(read.MilkUnits_L || read.ExportCheckAll || read.ShowPdkCopyDlg || read.ShowFeedCopyDlg);
  EXPECT_EQ(read.Threads, 3);
  EXPECT_TRUE(read.GrCopyIncludeBorder);
  EXPECT_FALSE(read.ShowBal) << "ShowBal is never written";
  EXPECT_EQ(read.GetGraphSettings(1), saved.GetGraphSettings(1));
  EXPECT_EQ(read.GetGraphSettings(2), saved.GetGraphSettings(2));
  EXPECT_EQ(read.ClimateFileConfig, saved.ClimateFileConfig);
  ASSERT_EQ(read.GetLayout_count(), 3);
  EXPECT_EQ(read.GetLayout_current(), 1);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(read.GetLayout(k), saved.GetLayout(k)) << k;
  EXPECT_EQ(read.GetLayout(1).Getgr_id(2, 3), 77);
  EXPECT_EQ(read.mru_FileList(), saved.mru_FileList());
  EXPECT_EQ(read.mru_FileNameList(), saved.mru_FileNameList());
  EXPECT_EQ(read.mru_FileList()[0], DocumentFile("sim11.mvsx"));

  // The store holds the value names the other editions and older builds use.
  QSettings store = Store();
  // Values sit in groups such as "Climate file" and "LayoutSummary/Layout<n>", with each grid cell
  // stored as gr_<row>_<column>.
  EXPECT_EQ(store.value("Climate file/Column: windspeed").toInt(), 8);
  EXPECT_EQ(store.value("Climate file/Climate worksheet").toString(), "Dalby");
  EXPECT_EQ(store.value("LayoutSummary/Layout_count").toInt(), 3);
  EXPECT_EQ(store.value("LayoutSummary/Layout1/gr_2_3").toInt(), 77);
  // Recent entry k is stored as F<k>, so F9 holds the oldest kept file, sim2.
  EXPECT_EQ(store.value("MRU Items/F9").toString().toStdString(), DocumentFile("sim2.mvsx"));
  // Graph settings are flat values with their slot number as a suffix.
  EXPECT_EQ(store.value("GrWidthSf1").toDouble(), 0.75);
  EXPECT_FALSE(store.contains("ShowBal"));
}

TEST_F(Options, UnreadableStoredValuesKeepTheirDefaults) {
  {
    // Written inside a block so the store is saved before the options object reads it.
    QSettings store = Store();
    store.setValue("MainFormLeft", "left");
    store.setValue("MilkUnits_L", "maybe");
    store.setValue("GrWidthSf1", "wide");
    store.setValue("GrLineWd2", "nan");
    store.setValue("ShowBal", "often");
    // A list is stored where a string is expected.
    store.setValue("CurrentClimateDir", QStringList{"a", "b"});
    store.setValue("ExportCheckAll", "FALSE");
    // For the climate mapping, an empty worksheet name, column 0 and column 703 (one past ZZ) are
    // rejected and fall back. Column 12 is in range and is kept.
    store.setValue("Climate file/Climate worksheet", "");
    store.setValue("Climate file/Column: rain", 0);
    store.setValue("Climate file/Column: Tmx", 703);
    store.setValue("Climate file/Column: VP", "F");
    store.setValue("Climate file/Column: CO2", 12);
    // A stored 1 reads as true for the kilopascal flag.
    store.setValue("Climate file/VP kPa", 1);
    // Writing ev here shows the flag is not taken from this store; ReadFromReg removes the value
    // instead.
    store.setValue("ev", true);
  }
  TVDFrmOptions o(2);
  // These fields are set before reading to show that unreadable stored values overwrite them
  // rather than leaving them alone.
  o.CurrentClimateDir = "before";
  o.ShowBal = true;
  o.ReadFromReg();
  EXPECT_EQ(o.MainFormLeft, -1);
  EXPECT_TRUE(o.MilkUnits_L);
  // 1.0 is the default width scale, since the stored text cannot be read as a number.
  EXPECT_EQ(o.GetGraphSettings(1).GrWidthSf, 1.0f);
  EXPECT_EQ(o.GetGraphSettings(2).GrLineWd, 2);
  EXPECT_FALSE(o.ShowBal) << "an unreadable ShowBal is off";
  EXPECT_EQ(o.CurrentClimateDir, "") << "an unreadable climate folder is empty";
  EXPECT_FALSE(o.ExportCheckAll) << "case does not matter";
  const TClimateFileParamsExcel& p = o.ClimateFileConfig.Params;
  EXPECT_EQ(p.ClimateWS, "Site") << "an empty worksheet name becomes Site";
  EXPECT_EQ(p.col_rain, 2);
  EXPECT_EQ(p.col_Tmx, 4);
  EXPECT_EQ(p.col_VP, 6);
  EXPECT_EQ(p.col_CO2, 12);
  EXPECT_TRUE(p.vp_kPa);
  EXPECT_FALSE(o.ev);
  EXPECT_FALSE(Store().contains("ev")) << "a value named ev is deleted";
}

// The flag comes from a separate store under the application name Ev, not from the edition's
// store; any value written there makes that store present.
TEST_F(Options, DeveloperFlagIsThePresenceOfTheEvKey) {
  {
    QSettings ev(QSettings::NativeFormat, QSettings::UserScope, "Orrin", "Ev");
    ev.setValue("on", 1);
  }
  TVDFrmOptions o(2);
  o.ReadFromReg();
  EXPECT_TRUE(o.ev);
}

TEST_F(Options, AStoredLayoutCountOfZeroIsRemovedAndTheDefaultUsed) {
  {
    QSettings store = Store();
    store.setValue("LayoutSummary/Layout_count", 0);
    store.setValue("LayoutSummary/Layout0/Name", "Ghost");
  }
  TVDFrmOptions o(2);
  // A layout added before reading shows that ReadFromReg replaces the in-memory list rather than
  // adding to it.
  o.AddLayout(TVDFrmLayout{});
  o.ReadFromReg();
  ASSERT_EQ(o.GetLayout_count(), 1);
  EXPECT_EQ(o.GetCurrentLayout().Name, "Cut trial");
  // A stored count of zero discards the stored layout group, so the orphaned Layout0 name is
  // removed from the store as well.
  EXPECT_FALSE(Store().contains("LayoutSummary/Layout0/Name"));
}

// Only Layout1 has stored values, and each layout starts from the Cut trial grid. A stored current
// index past the end (5 with two layouts) becomes the last index, 1.
TEST_F(Options, StoredLayoutsFillFromDefaultsAndAnOutOfRangeCurrentIsClamped) {
  {
    QSettings store = Store();
    store.setValue("LayoutSummary/Layout_count", 2);
    store.setValue("LayoutSummary/Layout_current", 5);
    store.setValue("LayoutSummary/Layout1/Name", "Half");
    store.setValue("LayoutSummary/Layout1/gr_1_1", 42);
  }
  TVDFrmOptions o(2);
  o.ReadFromReg();
  ASSERT_EQ(o.GetLayout_count(), 2);
  EXPECT_EQ(o.GetLayout_current(), 1);
  EXPECT_EQ(o.GetLayout(1).Name, "Half");
  EXPECT_EQ(o.GetLayout(1).Getgr_id(1, 1), 42);
  EXPECT_EQ(o.GetLayout(1).Getgr_id(3, 3), 112) << "values not stored keep the Cut trial default";
  // RegKey is derived from the index, not read from the store.
  EXPECT_EQ(o.GetLayout(1).RegKey, "\\LayoutSummary\\Layout1");
}

TEST_F(Options, LayoutsAddAndDelete) {
  TVDFrmOptions o(2);
  // With one layout left, DeleteCurrentLayout does nothing.
  o.DeleteCurrentLayout();
  EXPECT_EQ(o.GetLayout_count(), 1) << "the only layout is never deleted";
  TVDFrmLayout a, b;
  a.Name = "A";
  b.Name = "B";
  o.AddLayout(a);
  o.AddLayout(b);
  // Each AddLayout appends and makes the new layout current, so after A and B the current index is
  // 2.
  EXPECT_EQ(o.GetLayout_current(), 2);
  o.SetLayout_current(1);
  // GetCurrentLayout gives a copy; a change reaches the list only through SetCurrentLayout.
  TVDFrmLayout changed = o.GetCurrentLayout();
  changed.Setgr_id(1, 2, 9);
  o.SetCurrentLayout(changed);
  EXPECT_EQ(o.GetLayout(1).Getgr_id(1, 2), 9);
  // Deleting index 1 (A) moves B down to index 1, renumbers its RegKey and makes index 0 current.
  o.DeleteCurrentLayout();
  ASSERT_EQ(o.GetLayout_count(), 2);
  EXPECT_EQ(o.GetLayout_current(), 0) << "the previous layout becomes current";
  EXPECT_EQ(o.GetLayout(1).Name, "B");
  EXPECT_EQ(o.GetLayout(1).RegKey, "\\LayoutSummary\\Layout1");
  // Deleting index 0 leaves B alone at index 0, and the current index does not drop to -1.
  o.SetLayout_current(0);
  o.DeleteCurrentLayout();
  EXPECT_EQ(o.GetLayout_current(), 0) << "not below the first";

  // No SaveToReg call comes before this read.
  TVDFrmOptions read(2);
  read.ReadFromReg();
  ASSERT_EQ(read.GetLayout_count(), 1) << "a deletion is saved at once";
  EXPECT_EQ(read.GetLayout(0).Name, "B");
}

TEST_F(Options, ReopeningTheFileAtPosition4MovesItToTheTopAndShiftsOnly0To3) {
  TVDFrmOptions o(2);
  // Opening f9 first and f0 last leaves f0 at index 0 through f9 at index 9, so before[4] is f4.
  for (int k = 9; k >= 0; --k) o.Update_mru(DocumentFile(std::string("f") + std::to_string(k) + ".mvsx"));
  TMruList before = o.mru_FileList();
  ASSERT_EQ(before[4], DocumentFile("f4.mvsx"));
  // Reopening an entry already in the list takes it from its slot and puts it at the top. Only the
  // entries above it shift down one place.
  o.Update_mru(before[4]);
  const TMruList after = o.mru_FileList();
  EXPECT_EQ(after[0], before[4]);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(after[k], before[k - 1]) << k;
  for (int k = 5; k <= 9; ++k) EXPECT_EQ(after[k], before[k]) << k;

  // A path not yet in the list pushes every entry down, so the old index 9 is lost.
  o.Update_mru(DocumentFile("new"));
  EXPECT_EQ(o.mru_FileList()[0], DocumentFile("new"));
  EXPECT_EQ(o.mru_FileList()[9], after[8]) << "a new file drops the last entry";
}

TEST_F(Options, RecentFileDisplayNames) {
  TVDFrmOptions o(2);
  const std::string inDocuments = DocumentFile("farm.mvsx");
  const std::string elsewhere = (Home() / "other.mvsx").string();
  const std::string gone = DocumentFile("gone.mvsx");
  Spit(elsewhere, "x");
  // After the updates below, farm is at index 0, other at 1 and gone at 2.
  o.Update_mru(gone);
  o.Update_mru(elsewhere);
  o.Update_mru(inDocuments);
  fs::remove(gone);
  // This update comes after the deletion, so the display names are built when gone no longer
  // exists.
  o.Update_mru(inDocuments);
  // A file under the documents folder is shown relative to it with a "My Documents/" prefix; any
  // other file keeps its full path.
  EXPECT_EQ(o.mru_FileNameList()[0], "My Documents/farm.mvsx");
  EXPECT_EQ(o.mru_FileNameList()[1], elsewhere);
  EXPECT_EQ(o.mru_FileNameList()[2], "") << "a file that no longer exists is not shown";
  EXPECT_EQ(o.mru_FileList()[2], gone) << "but its entry is kept";
}

TEST_F(Options, UserLibraryScansLooksUpAndRemovesSets) {
  fs::create_directories(Library());
  // Each library kind is found by its extension: .plx for pasture, .crx for crop, .hyx for water,
  // .nux for nutrient, .anx for animal and .pdkx for Pdk sets.
  for (const char* name : {"b ryegrass.plx", "A clover.plx", "c.plx", "Wheat.crx", "loam.hyx", "x.PLX",
                           "n.nux", "cows.anx", "start.pdkx"})
    Spit((Library() / name).string(), "x");
  TVDFrmOptions o(2);
  const std::string lib = Library().string() + "/";
  // Names sort without regard to letter case, so "A clover" comes before "b ryegrass". x.PLX is
  // left out, so the extension must match in lower case.
  EXPECT_EQ(o.UserPastureFileNames(),
            (std::vector<std::string>{lib + "A clover.plx", lib + "b ryegrass.plx", lib + "c.plx"}));
  EXPECT_EQ(o.UserCropFileNames(), std::vector<std::string>{lib + "Wheat.crx"});
  EXPECT_EQ(o.UserWaterFileNames().size(), 1u);
  EXPECT_EQ(o.UserNutrientFileNames().size(), 1u);
  EXPECT_EQ(o.UserAnimalFileNames().size(), 1u);
  EXPECT_EQ(o.UserPdkFileNames(), std::vector<std::string>{lib + "start.pdkx"});

  // GetPlantFileID returns the 0-based index in the current plant list, which starts as pasture.
  // It returns -1 when no set matches.
  EXPECT_EQ(o.GetPlantFileID("B RYEGRASS"), 1) << "letter case does not matter";
  EXPECT_EQ(o.GetPlantFileID("*c"), 2) << "a leading * is ignored";
  EXPECT_EQ(o.GetPlantFileID("wheat"), -1);
  // The full name is the library folder, then the set name, then the current plant extension. When
  // a file matches ignoring case, that existing file's name is used.
  EXPECT_EQ(o.GetFullPlantFileName("*B Ryegrass"), o.GetFullPlantFileName("b ryegrass"));
  EXPECT_EQ(o.GetFullPlantFileName("b Ryegrass"), lib + "b ryegrass.plx") << "the existing file";
  EXPECT_EQ(o.GetFullPlantFileName("*New set"), lib + "New set.plx");
  EXPECT_EQ(o.GetFullPdkFileName("START"), lib + "start.pdkx");
  // Slashes in a set name become underscores, and the name ".." gains a leading underscore, so the
  // result is always a plain file name inside the library folder.
  EXPECT_EQ(o.GetFullWaterFileName("../../etc/passwd"), lib + ".._.._etc_passwd.hyx")
      << "a set name never leads out of the library";
  EXPECT_EQ(o.GetFullAnimalFileName(".."), lib + "_...anx");

  // Kind 1 is crop: both the extension and the plant list switch to the crop files, where Wheat is
  // index 0.
  o.SetPlantKind(1);
  EXPECT_EQ(o.PlantExt(), ".crx");
  EXPECT_EQ(o.GetPlantFileID("WHEAT"), 0);
  // Removal deletes the file and drops it from the list, so a second removal at index 0 finds
  // nothing and fails.
  EXPECT_TRUE(o.RemoveUserPlantFile(0));
  EXPECT_FALSE(fs::exists(Library() / "Wheat.crx"));
  EXPECT_TRUE(o.UserPlantFileNames().empty());
  EXPECT_FALSE(o.RemoveUserPlantFile(0));

  Spit((Library() / "d.plx").string(), "x");
  // SetUserPlantFileNames rescans only the list for the current plant kind, which is still crop.
  // The pasture list keeps its three entries until the pasture kind is rescanned.
  o.SetUserPlantFileNames();
  EXPECT_EQ(o.UserPastureFileNames().size(), 3u) << "the plant library follows the plant kind";
  o.SetUserFileNames(TLibraryKind::Pasture);
  EXPECT_EQ(o.UserPastureFileNames().size(), 4u);
}

TEST_F(Options, AnInaccessibleLibraryFolderIsReportedAndScansDoNothing) {
  // A plain file stands at the path the library folder lives under, so the folder cannot be made.
  // Scans then leave every list empty instead of failing.
  const fs::path blocker = Home() / "data" / "Orrin";
  Spit(blocker.string(), "a file where the folder should be");
  TVDFrmOptions o(2);
  EXPECT_FALSE(o.UserFolderAccessible());
  EXPECT_TRUE(o.UserPastureFileNames().empty());
  o.SetAllUserFileNames();
  EXPECT_TRUE(o.UserPdkFileNames().empty());
}

TEST_F(Options, SavingTheClimateMappingWritesOnlyIt) {
  TVDFrmOptions o(2);
  o.ClimateFileConfig.Params.ClimateWS = "Daily";
  ASSERT_TRUE(o.SaveClimateFileConfig());
  QSettings store = Store();
  // SaveClimateFileConfig writes the "Climate file" group and nothing else, so the store holds
  // that one group and no top-level values.
  EXPECT_EQ(store.childGroups(), QStringList{"Climate file"});
  EXPECT_TRUE(store.childKeys().isEmpty());
  EXPECT_EQ(store.value("Climate file/Climate worksheet").toString(), "Daily");
}

}  // namespace
}  // namespace veldra
