// Stored export selections: the list of names, a selection written and read back into the
// exporter's catalogues, the built-in "All variables", paddock lists of older builds, damaged
// include lists and deleting from the middle of the list. Every test has a settings store of
// its own.

#include "export/ExportSelections.hpp"

#include <gtest/gtest.h>

#include <QSettings>

#include "Version.hpp"
#include "export/VeldraExcelExport.hpp"
#include "files/FilesTestKit.hpp"

namespace veldra {
namespace {

// The key handed to every TExportSelections in these tests. The stored values are inspected
// separately through Store() under the "Export selection" group.
constexpr const char* kRegKey = "\\Software\\Orrin\\mv5";

class Selections : public testkit::IsolatedUser {
 protected:
  // Wires the exporter to the simulation before InitExport builds its catalogues. The asserted
  // sizes of 18, 30, 128 and 3 are the lengths that every tick vector in the tests below is
  // compared against.
  void SetUp() override {
    IsolatedUser::SetUp();
    ex.exEvsim = &sim;
    ex.exAn[1] = true;
    ex.InitExport();
    ASSERT_EQ(ex.exInfo_GHG.size(), 18u);
    ASSERT_EQ(ex.exInfo_an.size(), 30u);
    ASSERT_EQ(ex.exInfo_pdk.size(), 128u);
    ASSERT_EQ(ex.exInfo_pdk_L.size(), 3u);
  }

  // Opens the same native, user-scope store the code under test writes to, so a test can read or
  // plant raw keys directly.
  static QSettings Store() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orrin", "mv5"); }

  // Copies each item's exInclude flag in catalogue order.
  static std::vector<bool> Ticks(const TexInfoArray& items) {
    std::vector<bool> t;
    for (const auto& i : items) t.push_back(i->exInclude);
    return t;
  }

  // A stored selection written as an older build (or a damaged store) leaves it.
  static void StoreRaw(int n, const std::map<QString, QVariant>& values) {
    QSettings s = Store();
    // std::max never lowers the count, so storing entry 1 after entry 2 still leaves a count of 2.
    s.setValue("Export selection/ex_count", std::max(n, s.value("Export selection/ex_count", 0).toInt()));
    s.setValue(QString("Export selection/ex_name%1").arg(n), QString("Old %1").arg(n));
    for (const auto& [key, value] : values) s.setValue(QString("Export selection/exLayout%1/").arg(n) + key, value);
  }

  TEvsim sim{kModelMilvane};
  TVeldraExcelExport ex;
  TexSoilChoice soil;
};

TEST_F(Selections, IncludeListText) {
  // The list is written as a count followed by one 0 or 1 per entry, each ending in ';'. For
  // example, {true, false, true} becomes "3;1;0;1;".
  EXPECT_EQ(FormatIncludeList({true, false, true}), "3;1;0;1;");
  EXPECT_EQ(FormatIncludeList({}), "0;");
  EXPECT_EQ(ParseIncludeList("3;1;0;1;"), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(ParseIncludeList("0;"), std::vector<bool>{});
  // Anything not of the form reads as an empty list: nothing included.
  for (const char* bad : {"", "3;1;0;", "2;1;0;1;", "3;1;2;1;", "x;1;", "3;1;0;1", "-1;", "3,1,0,1,", "1;1;;"})
    EXPECT_EQ(ParseIncludeList(bad), std::vector<bool>{}) << bad;
}

TEST_F(Selections, VersionBuildAndOldPaddockList) {
  // The build is the fourth dot-separated field. Anything without exactly four numeric parts gives
  // 0.
  EXPECT_EQ(VersionBuild("5.1.16.93"), 93);
  EXPECT_EQ(VersionBuild(kVersion), 186);
  for (const char* bad : {"", "5.1.16", "5.1.16.x", "5.1.16.93.1", "v5.1.16.93"}) EXPECT_EQ(VersionBuild(bad), 0) << bad;

  // Old entries 0..2 stay, 3..15 move to 6..18, 16.. move up 4; 3, 4, 5 and 19 are new.
  std::vector<bool> old(20, false);
  // Traced through the conversion: 0 stays 0, 2 stays 2, 3 becomes 6, 15 becomes 18, 16 becomes 20
  // and 19 becomes 23. The list grows from 20 to 24 entries.
  for (int k : {0, 2, 3, 15, 16, 19}) old[static_cast<size_t>(k)] = true;
  const std::vector<bool> converted = ConvertOldPdkList(old);
  ASSERT_EQ(converted.size(), 24u);
  std::vector<int> included;
  for (size_t k = 0; k < converted.size(); ++k)
    if (converted[k]) included.push_back(static_cast<int>(k));
  EXPECT_EQ(included, (std::vector<int>{0, 2, 6, 18, 20, 23}));
}

TEST_F(Selections, RoundTripOfASavedSelection) {
  ex.exInfo_GHG[1]->exInclude = false;
  ex.exInfo_an[29]->exInclude = false;
  ex.exInfo_pdk[0]->exInclude = false;
  ex.exInfo_pdk[127]->exInclude = false;
  ex.ex_L_pdkNo = 7;
  ex.ex_L_Data_include = false;
  soil = {false, true};
  sim.SetManOption(2);

  TExportSelections saved(kRegKey);
  // Index 0 is always "All variables", so the first saved selection gets index 1 and becomes the
  // current one.
  EXPECT_EQ(saved.Add("Mine", ex, soil), 1);
  EXPECT_EQ(saved.ex_current, 1);
  // The ticks are captured after Add so they can be compared after the reload below.
  const std::vector<bool> ghg = Ticks(ex.exInfo_GHG), an = Ticks(ex.exInfo_an), pdk = Ticks(ex.exInfo_pdk);
  EXPECT_EQ(Store().value("Export selection/exLayout1/Version").toString().toStdString(), kVersion);
  EXPECT_EQ(Store().value("Export selection/exLayout1/exInclude_GHG").toString().toStdString(),
            FormatIncludeList(ghg));

  // Everything back on, then the stored selection read by a fresh list.
  TExportSelections read(kRegKey);
  // ReadLayoutList must run before the names or the current index are read.
  read.ReadLayoutList();
  ASSERT_EQ(read.ex_names(), (std::vector<std::string>{"All variables", "Mine"}));
  EXPECT_EQ(read.ex_current, 1);
  // Loading index 0 turns every item on, including the soil choices and the soil-profile list.
  read.LoadLayout(0, ex, soil);
  EXPECT_EQ(Ticks(ex.exInfo_pdk), std::vector<bool>(128, true)) << "All variables includes every item";
  EXPECT_TRUE(soil.Water && soil.Nitrogen && ex.ex_L_Data_include);
  EXPECT_EQ(Ticks(ex.exInfo_pdk_L), std::vector<bool>(3, true));

  read.LoadLayout(1, ex, soil);
  EXPECT_EQ(Ticks(ex.exInfo_GHG), ghg);
  EXPECT_EQ(Ticks(ex.exInfo_an), an);
  EXPECT_EQ(Ticks(ex.exInfo_pdk), pdk);
  EXPECT_FALSE(soil.Water);
  EXPECT_TRUE(soil.Nitrogen);
  EXPECT_EQ(Ticks(ex.exInfo_pdk_L), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(ex.ex_L_pdkNo, 7);
  EXPECT_FALSE(ex.ex_L_Data_include);
  // Find ignores case and returns 0 when the name is not present, which is the same index as "All
  // variables".
  EXPECT_EQ(read.Find("MINE"), 1);
  EXPECT_EQ(read.Find("Other"), 0);
}

TEST_F(Selections, StockListIsAllOffWithoutStock) {
  // With management option 0, the stored animal list is thirty zeros whatever the animal ticks
  // are.
  sim.SetManOption(0);
  TExportSelections s(kRegKey);
  ASSERT_EQ(s.Add("Cutting", ex, soil), 1);
  EXPECT_EQ(Store().value("Export selection/exLayout1/exInclude_an").toString().toStdString(),
            FormatIncludeList(std::vector<bool>(30, false)));
}

TEST_F(Selections, MissingValuesTakeTheirDefaults) {
  // Only a paddock list of the current catalogue: the other lists include nothing, the soil
  // choices are on and the paddock is 1.
  std::vector<bool> pdk(128, false);
  pdk[5] = true;
  // The current version is stored, so the paddock list is taken without conversion.
  StoreRaw(1, {{"Version", QString(kVersion)}, {"exInclude_pdk", QString::fromStdString(FormatIncludeList(pdk))}});
  ex.ex_L_pdkNo = 9;
  ex.ex_L_Data_include = false;
  soil = {false, false};
  TExportSelections s(kRegKey);
  s.ReadLayoutList();
  s.LoadLayout(1, ex, soil);
  EXPECT_EQ(Ticks(ex.exInfo_pdk), pdk);
  EXPECT_EQ(Ticks(ex.exInfo_GHG), std::vector<bool>(18, false));
  EXPECT_EQ(Ticks(ex.exInfo_an), std::vector<bool>(30, false));
  EXPECT_TRUE(soil.Water && soil.Nitrogen && ex.ex_L_Data_include);
  EXPECT_EQ(ex.ex_L_pdkNo, 1);
}

TEST_F(Selections, WithoutVersionThePaddockListIsConverted) {
  // Written by the older catalogue of 124 items, before the grain items (entries 3..5) and
  // "Leaf dwt" (19): its entries 3 and 16 are today's 6 and 20.
  std::vector<bool> old(124, false);
  old[0] = old[3] = old[16] = true;
  StoreRaw(1, {{"exInclude_pdk", QString::fromStdString(FormatIncludeList(old))}});
  // Build 94 is the first build whose paddock list is taken as stored.
  StoreRaw(2, {{"Version", "5.1.16.94"}, {"exInclude_pdk", QString::fromStdString(FormatIncludeList(old))}});
  TExportSelections s(kRegKey);
  s.ReadLayoutList();
  ASSERT_EQ(s.ex_count(), 2);

  s.LoadLayout(1, ex, soil);
  std::vector<bool> expected(128, false);
  expected[0] = expected[6] = expected[20] = true;
  EXPECT_EQ(Ticks(ex.exInfo_pdk), expected);
  // The titles confirm that the indices the conversion targets hold the items it means.
  EXPECT_EQ(ex.exInfo_pdk[5]->Title(), "Grain protein, %");
  EXPECT_EQ(ex.exInfo_pdk[6]->Title(), "C to soil, ( t C / ha ) / yr");
  EXPECT_EQ(ex.exInfo_pdk[19]->Title(), "Leaf dwt, t / ha");

  s.LoadLayout(2, ex, soil);  // build 94 and later: taken as it is
  std::vector<bool> asStored = old;
  asStored.resize(128, false);
  EXPECT_EQ(Ticks(ex.exInfo_pdk), asStored);
}

TEST_F(Selections, MalformedListsIncludeNothing) {
  StoreRaw(1, {{"Version", QString(kVersion)},
               {"exInclude_GHG", "18;1;1;"},
               {"exInclude_an", "many"},
               {"exInclude_pdk", QStringList{"1", "1"}},
               {"exInclude_SWC", "perhaps"},
               {"ex_L_pdkNo", 4000}});
  TExportSelections s(kRegKey);
  s.ReadLayoutList();
  s.LoadLayout(1, ex, soil);
  EXPECT_EQ(Ticks(ex.exInfo_GHG), std::vector<bool>(18, false));
  EXPECT_EQ(Ticks(ex.exInfo_an), std::vector<bool>(30, false));
  EXPECT_EQ(Ticks(ex.exInfo_pdk), std::vector<bool>(128, false));
  EXPECT_TRUE(soil.Water) << "an unreadable choice keeps its default";
  EXPECT_EQ(ex.ex_L_pdkNo, kMaxPaddocks) << "a paddock number beyond the farm is brought into range";
}

TEST_F(Selections, DamagedListValues) {
  {
    // The store is kept in its own scope, so the QSettings object is destroyed and its writes are
    // flushed before TExportSelections reads them.
    QSettings st = Store();
    st.setValue("Export selection/ex_count", 2);
    st.setValue("Export selection/ex_current", 5);
  }
  TExportSelections s(kRegKey);
  s.ReadLayoutList();
  EXPECT_EQ(s.ex_count(), 2);
  // The stored current index of 5 is beyond a count of 2, so it falls back to 0.
  EXPECT_EQ(s.ex_current, 0) << "a current selection outside the list";
  // A negative count reads as an empty list.
  Store().setValue("Export selection/ex_count", -3);
  s.ReadLayoutList();
  EXPECT_EQ(s.ex_count(), 0);
  // A selection whose sub-key is missing changes nothing.
  ex.exInfo_GHG[0]->exInclude = false;
  // With the count at 0, selection 1 cannot be found and nothing is loaded.
  s.LoadLayout(1, ex, soil);
  EXPECT_FALSE(ex.exInfo_GHG[0]->exInclude);
}

TEST_F(Selections, DeletingTheSecondOfTwelveMovesTheRestDown) {
  TExportSelections s(kRegKey);
  for (int n = 1; n <= 12; ++n) {
    ex.ex_L_pdkNo = n;  // tells the selections apart
    ASSERT_EQ(s.Add("Selection " + std::to_string(n), ex, soil), n);
  }
  ASSERT_TRUE(s.Delete(2));
  EXPECT_EQ(s.ex_count(), 11);
  EXPECT_EQ(s.ex_current, 0);

  QSettings st = Store();
  st.beginGroup("Export selection");
  EXPECT_EQ(st.value("ex_count").toInt(), 11);
  EXPECT_EQ(st.value("ex_current").toInt(), 0);
  EXPECT_FALSE(st.contains("ex_name12"));
  EXPECT_FALSE(st.childGroups().contains("exLayout12"));
  for (int n = 1; n <= 11; ++n) {
    // Slot n now holds what slot n + 1 held, from slot 2 on. For example, slot 2 holds "Selection
    // 3".
    const int was = n < 2 ? n : n + 1;
    EXPECT_EQ(st.value(QString("ex_name%1").arg(n)).toString().toStdString(), "Selection " + std::to_string(was));
    EXPECT_EQ(st.value(QString("exLayout%1/ex_L_pdkNo").arg(n)).toInt(), was) << n;
    EXPECT_EQ(s.ex_names()[static_cast<size_t>(n)], "Selection " + std::to_string(was));
  }
  EXPECT_FALSE(s.Delete(0)) << "All variables stays";
  // After the delete, the list ends at 11, so index 12 no longer exists.
  EXPECT_FALSE(s.Delete(12));
}

}  // namespace
}  // namespace veldra
