// The Paddocks page: the implemented area text, copying a paddock to others, and the saved
// initial-condition sets of the library.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "files/EvSimFileHandling.hpp"
#include "files/FileProps.hpp"
#include "ui/dialogs/FrmCopyMsg.hpp"
#include "ui/pages/PaddocksPage.hpp"
#include "ui/pages/PagesTestKit.hpp"
#include "ui/pages/SettingsForm.hpp"

namespace veldra::ui {
namespace {

class PaddocksPage : public testkit::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Australian English locale so the total prints as "1,234.5"; TearDown restores the C locale
    // for other tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    Page = std::make_unique<TPaddocksPage>(*Options, [this]() -> TEvsim& { return *Sim; });
    // Stands in for the name dialog: counts each call and hands out NextName; an empty NextName
    // returns false, as a Cancel would.
    Page->AskSetName = [this](std::string& name) {
      ++NamesAsked;
      name = NextName;
      return !NextName.empty();
    };
    Page->Load(*Sim);
    Page->show();
  }
  void TearDown() override {
    Page.reset();
    QLocale::setDefault(QLocale::c());
    PageTest::TearDown();
  }
  template <class T>
  T* Child(const char* name) {
    // A missing child is reported by name, as a failure that lets the test go on.
    T* child = Page->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // Combo index 0 is paddock 1.
  void Edit(int pdk) { Child<QComboBox>("EditedPaddock")->setCurrentIndex(pdk - 1); }
  QStringList SavedSets() {
    QStringList names;
    auto* list = Child<QListWidget>("SavedICSets");
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }

  std::unique_ptr<TPaddocksPage> Page;
  std::string NextName;
  int NamesAsked = 0;
};

TEST_F(PaddocksPage, ImplementedPaddocksShowTheirTotalArea) {
  struct TCase {
    std::vector<std::pair<int, const char*>> areas;  // paddock, typed area
    std::vector<int> implemented;
    const char* text;
  };
  // 1000 + 234.5 gives "1,234.5 ha"; 7 + 5 gives 12; with only paddock 2 ticked, 5; with nothing
  // ticked, 0.
  const TCase cases[] = {
      {{{1, "1000"}, {2, "234.5"}}, {1, 2}, "Implemented paddocks:   1,234.5 ha"},
      {{{1, "7"}, {2, "5"}}, {1, 2}, "Implemented paddocks:   12 ha"},
      {{{1, "7"}, {2, "5"}}, {2}, "Implemented paddocks:   5 ha"},
      {{}, {}, "Implemented paddocks:   0 ha"},
  };
  for (const TCase& c : cases) {
    // Nothing is stored, so reloading from the unchanged simulation undoes the previous case's
    // typing and ticks.
    Page->Load(*Sim);
    auto* boxes = Child<TPaddockChecks>("ImplementedPaddocks");
    auto* all = Child<QCheckBox>("AllPaddocks");
    ASSERT_TRUE(all->isChecked()) << "every paddock of a new farm is implemented";
    // Every paddock starts ticked, so one click on "All" unticks them all.
    testkit::Click(all);  // none
    for (const auto& [pdk, area] : c.areas) {
      Edit(pdk);
      testkit::TypeInto(Child<QAbstractSpinBox>("Area"), area);
    }
    for (int pdk : c.implemented) testkit::Click(boxes->Box(pdk));
    EXPECT_EQ(Child<QLabel>("ImplementedArea")->text(), QString(c.text));
  }
}

TEST_F(PaddocksPage, CopyGivesTheEditedPaddocksSetUpToTheTickedOnesAndHonoursDontShowAgain) {
  Edit(1);
  testkit::TypeInto(Child<QAbstractSpinBox>("Area"), "4.5");
  testkit::Click(Child<QCheckBox>("ImplementPlant3"));
  // Copying the area is off by default and must be ticked.
  testkit::Click(Child<QCheckBox>("CopyArea"));  // area too (off by default)
  auto* targets = Child<TPaddockChecks>("CopyTargets");
  testkit::Click(targets->Box(2));
  testkit::Click(targets->Box(5));

  // The "Paddock copy" note, answered as a user does, the second time ticking "Don't show this
  // message again".
  int shown = 0;
  auto* copyButton = Child<QPushButton>("CopyButton");
  QCoreApplication::processEvents();  // laid out, so the click below lands
  // Queues the note's answer, then clicks; processing events afterwards runs that queued answer
  // even when no note opened, so it cannot fire during a later copy.
  const auto copy = [&](bool dontShowAgain) {
    QTimer::singleShot(0, [&shown, dontShowAgain] {
      auto* note = qobject_cast<TFrmCopyMsg*>(QApplication::activeModalWidget());
      if (!note) return;
      ++shown;
      if (dontShowAgain) note->CB_DontShow->click();
      note->Btn_OK->click();
    });
    QTest::mouseClick(copyButton, Qt::LeftButton);
    QCoreApplication::processEvents();  // the answer of a note that did not open
  };
  ASSERT_TRUE(Options->ShowPdkCopyDlg);
  copy(false);
  copy(true);
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(Options->ShowPdkCopyDlg);
  copy(false);
  // With ShowPdkCopyDlg cleared, the third copy opens no note.
  EXPECT_EQ(shown, 2) << "not shown again";

  Page->Store(*Sim);
  for (int pdk : {2, 5}) {
    EXPECT_FLOAT_EQ(Sim->Paddock(pdk).Params().area, 4.5f) << pdk;
    EXPECT_TRUE(Sim->Paddock(pdk).GetImplement_ps(3)) << pdk;
  }
  // Paddock 3 was not ticked, so it keeps area 1.0 and plant 3 stays off.
  EXPECT_FLOAT_EQ(Sim->Paddock(3).Params().area, 1.0f) << "an unticked paddock keeps its own";
  EXPECT_FALSE(Sim->Paddock(3).GetImplement_ps(3));
}

TEST_F(PaddocksPage, ALibrarySetChosenForASlotIsReadAndAnUnreadableOneIsRefused) {
  // Type 11 is saved under a new name into the user's pasture library.
  TEvPlant clover(11, 0);  // the built-in white clover
  clover.SetName("Hill clover");
  ASSERT_TRUE(SavePlantFile(Options->GetFullFileName(TLibraryKind::Pasture, "Hill clover"),
                            NewFileProps("Milvane", "tester"), clover));
  // An XML file holding only an opening tag, so it cannot be loaded.
  testkit::Spit(Options->GetFullFileName(TLibraryKind::Pasture, "Broken"), "<Veldra>");
  // Both files were written directly to disk, so the file lists are refreshed before the choosers
  // are rebuilt.
  Options->SetAllUserFileNames();
  Page->RefreshSetChoosers();
  auto* slot2 = Child<QComboBox>("PlantSet2");
  const auto choose = [slot2](const char* name) {
    const int i = slot2->findText(name);
    ASSERT_GE(i, 0) << name;
    slot2->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand.
    emit slot2->activated(i);  // as the user's choice in the list
  };

  choose("Hill clover");
  EXPECT_TRUE(Shown.empty());
  choose("Broken");
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown[0].text.startsWith("Error opening Plant file")) << Shown[0].text.toStdString();
  // A set that could not be read is refused, and the combo goes back to the set it had.
  EXPECT_EQ(slot2->currentText(), "Hill clover") << "the slot keeps the set it has";

  Page->Store(*Sim);
  const TEvPlant& stored = Sim->Paddock(1).Plant(2);
  // A set taken from the library is stored with type 0 and its file's name, and it keeps the
  // legume setting of the clover it came from.
  EXPECT_EQ(stored.PlantType(), 0);
  EXPECT_EQ(stored.Name(), "Hill clover");
  EXPECT_TRUE(stored.Legume());
}

TEST_F(PaddocksPage, SavingASetAsksBeforeOverwritingOne) {
  NextName = "Wet winter";
  // No file exists under this name yet, so Save writes it without a box.
  testkit::Click(Child<QPushButton>("SavedICSave"));
  const std::string file = Options->GetFullPdkFileName("Wet winter");
  TPdkVars_IC ic;
  ASSERT_TRUE(LoadPdkVarsICFile(file, ic));
  EXPECT_EQ(SavedSets(), QStringList{"Wet winter"});
  EXPECT_TRUE(Shown.empty());

  // The same name again: the question, answered No, leaves the file alone.
  testkit::Spit(file, "kept");
  Answer = TBoxAnswer::No;
  testkit::Click(Child<QPushButton>("SavedICSave"));
  ASSERT_EQ(Shown.size(), 1u);
  // The question quotes the name, after a blank line and a four-space indent.
  EXPECT_EQ(Shown[0].text, "Overwrite the existing parameter set?\n\n    Name: 'Wet winter'");
  EXPECT_EQ(Shown[0].kind, TBoxKind::Question);
  EXPECT_EQ(testkit::Slurp(file), "kept");
  Answer = TBoxAnswer::Yes;
  testkit::Click(Child<QPushButton>("SavedICSave"));
  EXPECT_TRUE(LoadPdkVarsICFile(file, ic));

  // Chosen in the list, it is the set the run reads.
  Child<QListWidget>("SavedICSets")->setCurrentRow(0);
  testkit::Click(Child<QCheckBox>("UseSavedIC"));
  Page->Store(*Sim);
  EXPECT_TRUE(Sim->VDOptions().UseUserPdkVars_IC);
  EXPECT_EQ(Sim->VDOptions().UserPdkVars_IC_name, "Wet winter");
  EXPECT_EQ(Page->ChosenPdkVarsIC(), "Wet winter");
}

TEST_F(PaddocksPage, DeleteAsksFirstAndSaysSoWhenThereIsNothingToDelete) {
  // With the list empty, Delete only says so and asks nothing.
  testkit::Click(Child<QPushButton>("SavedICDelete"));
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].text, "Nothing to delete...");
  EXPECT_EQ(Shown[0].kind, TBoxKind::Information);

  NextName = "Dry";
  testkit::Click(Child<QPushButton>("SavedICSave"));
  Child<QListWidget>("SavedICSets")->setCurrentRow(0);
  Answer = TBoxAnswer::No;
  testkit::Click(Child<QPushButton>("SavedICDelete"));
  // The question puts the set's name after a blank line; No keeps the set.
  EXPECT_EQ(Shown.back().text, "Delete parameter set: \n\nDry");
  EXPECT_EQ(SavedSets(), QStringList{"Dry"});
  Answer = TBoxAnswer::Yes;
  testkit::Click(Child<QPushButton>("SavedICDelete"));
  EXPECT_TRUE(SavedSets().isEmpty());
  EXPECT_FALSE(testkit::fs::exists(Options->GetFullPdkFileName("Dry")));
}

TEST_F(PaddocksPage, ImportTellsOfAMissingOrBrokenFileAndTakesAGoodOneUnderItsName) {
  const std::string missing = File("gone.pdkx");
  const std::string broken = File("broken.pdkx");
  testkit::Spit(broken, "<Veldra><evPdkVars_IC><Water>");
  struct TCase {
    std::string file;
    QString text;
    TBoxKind kind;
  };
  // A missing file gets an information box and a broken one an error box; neither adds a set.
  const TCase cases[] = {
      {missing, QString::fromStdString("Can't find file: " + missing), TBoxKind::Information},
      {broken, QString::fromStdString("Error opening file: \n\n" + broken), TBoxKind::Error}};
  for (const TCase& c : cases) {
    Shown.clear();
    // Stands in for the file dialog; it captures the case by reference, which lives until the
    // click returns.
    Page->AskImportFile = [&c] { return QString::fromStdString(c.file); };
    testkit::Click(Child<QPushButton>("SavedICImport"));
    ASSERT_EQ(Shown.size(), 1u) << c.file;
    EXPECT_EQ(Shown[0].text, c.text);
    EXPECT_EQ(Shown[0].kind, c.kind);
    EXPECT_TRUE(SavedSets().isEmpty());
  }

  // A set exported from the library comes back under the exported file's name.
  NextName = "Spring";
  testkit::Click(Child<QPushButton>("SavedICSave"));
  const std::string exported = File("Autumn.pdkx");
  // The export dialog is offered the chosen set's name and is given a file named "Autumn".
  Page->AskExportFile = [&exported](const QString& preset) {
    EXPECT_EQ(preset, "Spring");
    return QString::fromStdString(exported);
  };
  testkit::Click(Child<QPushButton>("SavedICExport"));
  ASSERT_TRUE(testkit::fs::exists(exported));
  Shown.clear();
  Page->AskImportFile = [&exported] { return QString::fromStdString(exported); };
  testkit::Click(Child<QPushButton>("SavedICImport"));
  EXPECT_TRUE(Shown.empty());
  // The import takes the file's stem, "Autumn", as the set's name, and the list shows it before
  // "Spring".
  EXPECT_EQ(SavedSets(), (QStringList{"Autumn", "Spring"}));
}

}  // namespace
}  // namespace veldra::ui
