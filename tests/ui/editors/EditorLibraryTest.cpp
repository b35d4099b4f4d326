// The flow every editor shares, worked through the pasture editor as a user would: saving over
// built-in, own and other people's sets, deleting, importing under a name already in use, and
// the files that result in the user library.

#include <QClipboard>
#include <QTableWidget>
#include <QtTest/QTest>

#include "EditorTestKit.hpp"
#include "files/EvSimFileHandling.hpp"
#include "messages/Messages.hpp"
#include "ui/editors/FrmPlant.hpp"
#include "ui/editors/FrmWater.hpp"

namespace veldra::ui {
namespace {

namespace fs = std::filesystem;
using testkit::EditorTest;

// Builds the QString from the view's pointer and explicit length, so the view need not end in a
// null; the message constants that box texts are compared with go through here.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Pm_ref of a library or import file; NaN when it does not load.
float SavedPmRef(const std::string& file, TFileProps* props = nullptr) {
  // A blank plant of type 0 to load into; when loading fails NaN is returned, and since NaN equals
  // nothing, any EXPECT_FLOAT_EQ against it fails.
  TEvPlant plant(0, 0);
  TFileProps header;
  if (!LoadPlantFile(file, kPlantModule, header, plant)) return std::numeric_limits<float>::quiet_NaN();
  // The header is copied out only after a successful load, so the caller's props stay as they were
  // when the file does not load.
  if (props) *props = header;
  return plant.Pleaf().Params().Pm_ref;
}

// A pasture set named `name` with that Pm_ref, written by `author` to `file`.
void WritePastureSet(const std::string& file, const std::string& name, float PmRef,
                     const std::string& author) {
  // Starting from plant type 0 means every parameter except the name and Pm_ref keeps that type's
  // value.
  TEvPlant plant(0, 0);
  plant.SetName(name);
  TPleaf_Params leaf = plant.Pleaf().Params();
  leaf.Pm_ref = PmRef;
  plant.Pleaf().SetParams(leaf);
  // The name stored inside the file is independent of the file's name; the rename and import tests
  // rely on the two differing.
  ASSERT_TRUE(SavePlantFile(file, NewFileProps("VD", author), plant));
}

// Adds nothing to EditorTest, which supplies options for user "Ann", scripted box answers and the
// Asked record.
class EditorLibrary : public EditorTest {};

TEST_F(EditorLibrary, SaveAsksOverBuiltInAndOtherAuthorsSetsAndNotOverOwn) {
  // A new pasture editor opens on the first built-in set, "*C3"; the leading star marks built-in
  // names.
  TFrmPlant editor(*Options, TLibraryKind::Pasture);
  ASSERT_TRUE(editor.ShownIsSystem());
  EXPECT_EQ(editor.Working().Name(), "*C3");
  // Saving "*C3" produces a user set named without the star, so its library file is "C3.plx".
  const std::string file = LibraryFile("C3.plx");

  // A built-in set edited and saved becomes a user set of its name without "*".
  Type(editor, "Pm_ref", 31.5f);
  EXPECT_TRUE(editor.Dirty());
  // One Ok answers the information box; a box with no scripted answer fails the test and gets
  // Cancel, and an unused answer fails it at TearDown.
  Answers = {TBoxAnswer::Ok};
  Click(editor, "btnSave");
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].text, Q(msg::kSystemSavedAsNew));
  TFileProps props;
  EXPECT_FLOAT_EQ(SavedPmRef(file, &props), 31.5f);
  EXPECT_EQ(props.Author, "Ann");
  // Section 1 of the set list holds the user's sets; after this save it lists exactly the new one.
  EXPECT_EQ(SetList(editor, 1), QStringList{"C3"});
  EXPECT_FALSE(editor.ShownIsSystem());
  EXPECT_EQ(editor.Working().Name(), "C3");
  EXPECT_EQ(editor.Working().PlantType(), 0);
  EXPECT_FALSE(editor.Dirty());
  // ParamSetsChanged stays true after the save, while Dirty has gone back to false.
  EXPECT_TRUE(editor.ParamSetsChanged());

  // Saving the built-in set again would overwrite that file: the question names it.
  ClickSet(editor, 0, 0);
  Type(editor, "Pm_ref", 33.0f);
  Answers = {TBoxAnswer::No};
  Click(editor, "btnSave");
  ASSERT_EQ(Asked.size(), 2u);
  // The question is the message, the set name, then author and last-saved lines joined by "\n\r"
  // with four-space indents; the date itself is not checked.
  EXPECT_TRUE(
      Asked[1].text.startsWith(Q(msg::kOverwriteSetName) + "C3\n\r    Author: Ann\n\r    Last saved: "))
      << Asked[1].text.toStdString();
  EXPECT_TRUE(Asked[1].text.endsWith("    Model: MV (" + QString::fromStdString(props.vst) + ")"));
  // Answering No keeps 31.5 on disk although 33 was typed.
  EXPECT_FLOAT_EQ(SavedPmRef(file), 31.5f) << "No keeps the file";

  // Leaving the edited set asks whether to save it; the own set then saves without a question.
  Answers = {TBoxAnswer::No};
  ClickSet(editor, 1, 0);
  EXPECT_EQ(Asked.back().text, Q(msg::kSaveCurrentSet));
  EXPECT_FLOAT_EQ(editor.Working().Pleaf().Params().Pm_ref, 31.5f);
  Type(editor, "Pm_ref", 35.0f);
  Click(editor, "btnSave");
  // The file's author is Ann, the same as the user, so Save asks nothing and Asked stays at three.
  EXPECT_EQ(Asked.size(), 3u);
  EXPECT_FLOAT_EQ(SavedPmRef(file), 35.0f);

  // Another user saving the same set is asked first.
  Options->UserName = "Bob";
  Type(editor, "Pm_ref", 36.0f);
  Answers = {TBoxAnswer::No};
  Click(editor, "btnSave");
  ASSERT_EQ(Asked.size(), 4u);
  EXPECT_TRUE(Asked[3].text.contains("Author: Ann"));
  EXPECT_FLOAT_EQ(SavedPmRef(file), 35.0f);
  // Yes overwrites, and the file's header then names the new saver as author.
  Answers = {TBoxAnswer::Yes};
  Click(editor, "btnSave");
  TFileProps bobs;
  EXPECT_FLOAT_EQ(SavedPmRef(file, &bobs), 36.0f);
  EXPECT_EQ(bobs.Author, "Bob");
}

TEST_F(EditorLibrary, SaveAsWritesUnderTheNameGivenAndCancelWritesNothing) {
  TFrmPlant editor(*Options, TLibraryKind::Pasture);
  Type(editor, "Pm_ref", 28.0f);
  // Scripted before the click: the click opens a modal name dialog, and the queued timer fills in
  // its name and presses Cancel inside that dialog's event loop.
  AnswerDialogs({{"Cancelled", false}});
  Click(editor, "btnSaveAs");
  // Cancel writes no file at all and leaves the typed edit pending, so Dirty stays true.
  EXPECT_TRUE(fs::is_empty(Library()));
  EXPECT_TRUE(editor.Dirty());

  AnswerDialogs({{"Trial grass", true}});
  Click(editor, "btnSaveAs");
  EXPECT_FLOAT_EQ(SavedPmRef(LibraryFile("Trial grass.plx")), 28.0f);
  EXPECT_EQ(editor.Working().Name(), "Trial grass");

  // Save as onto an existing name always asks, even for one's own set.
  AnswerDialogs({{"Trial grass", true}});
  // No leaves "Trial grass.plx" at 28.
  Answers = {TBoxAnswer::No};
  Click(editor, "btnSaveAs");
  EXPECT_TRUE(Asked.back().text.startsWith(Q(msg::kOverwriteSetName) + "Trial grass"));
}

TEST_F(EditorLibrary, SaveWritesTheListedFileEvenWhenTheSetInsideIsNamedOtherwise) {
  // The file "Field A.plx" holds a set whose inner name is "Old name"; the list shows file names.
  WritePastureSet(LibraryFile("Field A.plx"), "Old name", 20.0f, "Ann");
  // The file was written directly to disk, so the options' list of user files is refreshed before
  // the editor reads it.
  Options->SetUserFileNames(TLibraryKind::Pasture);
  TFrmPlant editor(*Options, TLibraryKind::Pasture);
  ClickSet(editor, 1, 0);
  Type(editor, "Pm_ref", 22.0f);
  Click(editor, "btnSave");
  EXPECT_FLOAT_EQ(SavedPmRef(LibraryFile("Field A.plx")), 22.0f);
  // No file is created under the inner name; Save targets the listed file.
  EXPECT_FALSE(fs::exists(LibraryFile("Old name.plx")));
  EXPECT_EQ(SetList(editor, 1), QStringList{"Field A"});
}

TEST_F(EditorLibrary, DeleteRemovesOnlyUserSetsAndFallsBackToTheFirstSystemSet) {
  TFrmPlant editor(*Options, TLibraryKind::Pasture);
  Answers = {TBoxAnswer::Ok};
  // With only built-in sets there is nothing to delete; an information box says so and nothing is
  // asked.
  Click(editor, "btnDelete");  // a built-in set: told, nothing asked
  EXPECT_EQ(Asked.back().text, Q(msg::kSystemDefaultsCannotBeDeleted));
  EXPECT_EQ(Asked.back().kind, TBoxKind::Information);
  Answers.clear();

  // Each Save as call gets its own scripted name dialog; the last one saved, "B grass", is left
  // shown.
  for (const char* name : {"A grass", "B grass"}) {
    AnswerDialogs({{name, true}});
    Click(editor, "btnSaveAs");
  }
  ASSERT_EQ(SetList(editor, 1), (QStringList{"A grass", "B grass"}));

  Answers = {TBoxAnswer::No};
  // Delete works on the shown set, "B grass", and asks with its name; No keeps the file.
  Click(editor, "btnDelete");
  EXPECT_EQ(Asked.back().text, "Delete 'B grass' plant parameter set?");
  EXPECT_TRUE(fs::exists(LibraryFile("B grass.plx")));

  Answers = {TBoxAnswer::Yes};
  Click(editor, "btnDelete");
  EXPECT_FALSE(fs::exists(LibraryFile("B grass.plx")));
  // After the shown user set is deleted, the first remaining user set is shown.
  EXPECT_FALSE(editor.ShownIsSystem()) << "the first user set is shown";
  EXPECT_EQ(editor.Working().Name(), "A grass");

  Answers = {TBoxAnswer::Yes};
  Click(editor, "btnDelete");
  // With no user sets left, the editor falls back to built-in index 0, "*C3".
  EXPECT_TRUE(SetList(editor, 1).isEmpty());
  EXPECT_TRUE(editor.ShownIsSystem());
  EXPECT_EQ(editor.ShownIndex(), 0);
  EXPECT_EQ(editor.Working().Name(), "*C3");
}

TEST_F(EditorLibrary, ImportUnderANameInUseAsksUntilTheNameIsKeptOrFree) {
  WritePastureSet(LibraryFile("Kept.plx"), "Kept", 20.0f, "Ann");
  WritePastureSet(LibraryFile("Other.plx"), "Other", 21.0f, "Ann");
  Options->SetUserFileNames(TLibraryKind::Pasture);
  // The import source lies outside the library and carries set name "Kept" by Carol, a name that
  // is already in use.
  const std::string incoming = (Home() / "incoming.plx").string();
  WritePastureSet(incoming, "Kept", 40.0f, "Carol");
  TFrmPlant editor(*Options, TLibraryKind::Pasture);

  // Cancel abandons the import: the library is as it was.
  AnswerDialogs({{"Kept", false}});
  editor.ImportFile(incoming);
  EXPECT_FLOAT_EQ(SavedPmRef(LibraryFile("Kept.plx")), 20.0f);
  EXPECT_TRUE(editor.ShownIsSystem());
  EXPECT_EQ(editor.Working().Name(), "*C3");

  // The name proposed kept: that library set is overwritten, with the importer's header.
  AnswerDialogs({{"Kept", true}});
  editor.ImportFile(incoming);
  TFileProps props;
  EXPECT_FLOAT_EQ(SavedPmRef(LibraryFile("Kept.plx"), &props), 40.0f);
  EXPECT_EQ(props.Author, "Carol");
  // The list still holds two entries, so the overwrite added no duplicate.
  EXPECT_EQ(SetList(editor, 1), (QStringList{"Kept", "Other"}));
  EXPECT_EQ(editor.Working().Name(), "Kept");

  // Another name in use is proposed again; a free one ends the loop.
  AnswerDialogs({{"Other", true}, {"Fresh", true}});
  editor.ImportFile(incoming);
  // The name that was refused leaves Other.plx untouched, at 21.
  EXPECT_FLOAT_EQ(SavedPmRef(LibraryFile("Other.plx")), 21.0f);
  EXPECT_FLOAT_EQ(SavedPmRef(LibraryFile("Fresh.plx")), 40.0f);
  EXPECT_EQ(editor.Working().Name(), "Fresh");
  EXPECT_TRUE(editor.ParamSetsChanged());
}

TEST_F(EditorLibrary, ImportOfWhatCannotBeReadLeavesTheLibraryAlone) {
  const std::string garbage = (Home() / "garbage.plx").string();
  // An XML document that is never closed, so loading fails.
  veldra::testkit::Spit(garbage, "<Veldra Module=\"evPlant\"><evPlant>");
  const std::string crop = (Home() / "wheat.crx").string();
  // Saved under the crop extension; the pasture editor refuses it with the same message as a
  // broken file.
  const TEvPlant wheat(1, 1);
  ASSERT_TRUE(SavePlantFile(crop, NewFileProps("MV", "Ann"), wheat));

  TFrmPlant editor(*Options, TLibraryKind::Pasture);
  const struct {
    std::string file;
    QString message;
  } cases[] = {
      {(Home() / "missing.plx").string(),
       Q(msg::kCantFindFile) + QString::fromStdString((Home() / "missing.plx").string())},
      {garbage, Q(msg::kErrorOpeningPlantFile)},
      {crop, Q(msg::kErrorOpeningPlantFile)},  // a crop is not a pasture
  };
  // The same editor receives every case, and each error box consumes one scripted Ok.
  for (const auto& c : cases) {
    Answers = {TBoxAnswer::Ok};
    editor.ImportFile(c.file);
    EXPECT_EQ(Asked.back().text, c.message) << c.file;
    EXPECT_EQ(Asked.back().kind, TBoxKind::Error);
  }
  // No case wrote to the library or marked the sets as changed.
  EXPECT_TRUE(fs::is_empty(Library()));
  EXPECT_FALSE(editor.ParamSetsChanged());
}

TEST_F(EditorLibrary, ExportCopiesTheLibraryFileWhole) {
  // The water editor stands in for every editor here; its first Save as writes "Paddock soil.hyx".
  TFrmWater editor(*Options);
  AnswerDialogs({{"Paddock soil", true}});
  Click(editor, "btnSaveAs");
  const std::string target = (Home() / "out.hyx").string();
  // The exported file must match the library file byte for byte.
  ASSERT_TRUE(editor.ExportTo(target));
  EXPECT_EQ(veldra::testkit::Slurp(target), veldra::testkit::Slurp(LibraryFile("Paddock soil.hyx")));
  // No file named after the target plus ".tmp" remains beside it.
  EXPECT_FALSE(fs::exists(target + ".tmp"));
}

TEST_F(EditorLibrary, ClosingAnEditedSetAsksAndYesSavesAndStaysOpen) {
  TFrmPlant editor(*Options, TLibraryKind::Pasture);
  // The editor has to be shown, or isVisible stays false whatever Close does.
  editor.show();
  Type(editor, "Pm_ref", 30.0f);
  // Yes answers the save question, and Ok answers the box saying the built-in set was saved as a
  // new one.
  Answers = {TBoxAnswer::Yes, TBoxAnswer::Ok};
  Click(editor, "btnClose");
  EXPECT_EQ(Asked[0].text, Q(msg::kSaveCurrentSet));
  // Yes saves but leaves the editor open; the second Close finds nothing edited and closes with no
  // box.
  EXPECT_TRUE(editor.isVisible());
  EXPECT_FLOAT_EQ(SavedPmRef(LibraryFile("C3.plx")), 30.0f);
  Click(editor, "btnClose");
  EXPECT_FALSE(editor.isVisible());
}

TEST_F(EditorLibrary, EscapeClosesUnlessANameDialogJustTookIt) {
  TFrmPlant editor(*Options, TLibraryKind::Pasture);
  editor.show();
  // The first Escape finds the flag set, clears it and leaves the editor open; only the second
  // Escape closes it.
  Options->Escape = true;  // as a name dialog leaves it when Escape cancelled it
  QTest::keyClick(&editor, Qt::Key_Escape);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_FALSE(Options->Escape);
  QTest::keyClick(&editor, Qt::Key_Escape);
  EXPECT_FALSE(editor.isVisible());
}

TEST_F(EditorLibrary, CompareGridCopiesTheDisplayedSetsAndClears) {
  TFrmPlant editor(*Options, TLibraryKind::Pasture);
  // Each Display adds the shown set as a column; list position 2 is "*C4".
  Click(editor, "btnCompareDisplay");  // *C3
  ClickSet(editor, 0, 2);              // *C4
  Click(editor, "btnCompareDisplay");
  Click(editor, "btnCompareCopy");
  // The copy puts a CR LF after each row and a tab between columns; row 0 is the heading.
  const QStringList lines = QApplication::clipboard()->text().split("\r\n");
  EXPECT_EQ(lines[0], "Parameter\t*C3\t*C4");
  // Here the built-in type is the list position plus one: "*C3" at 0 is type 1 and "*C4" at 2 is
  // type 3; 'g' with 6 digits matches how the grid prints numbers.
  const QString c3 = QString::number(TEvPlant(1, 0).Pleaf().Params().Pm_ref, 'g', 6);
  const QString c4 = QString::number(TEvPlant(3, 0).Pleaf().Params().Pm_ref, 'g', 6);
  EXPECT_TRUE(
      lines.contains("Light-saturated photosynthesis at reference, umol CO2/m2/s\t" + c3 + "\t" + c4));
  // Yes/No parameters are copied as the words "Yes" and "No".
  EXPECT_TRUE(lines.contains("C3 photosynthesis (else C4)\tYes\tNo"));

  Click(editor, "btnCompareClear");
  Click(editor, "btnCompareCopy");
  // After Clear the copy no longer has a "*C3" column.
  EXPECT_FALSE(QApplication::clipboard()->text().contains("*C3"));
}

TEST_F(EditorLibrary, ASetIsComparedWithTheBuiltInSetItCameFrom) {
  TFrmPlant editor(*Options, TLibraryKind::Pasture);
  // List position 6 is built-in type 7.
  ClickSet(editor, 0, 6);  // *P ryegrass
  Type(editor, "Pm_ref", 44.0f);
  Answers = {TBoxAnswer::Ok};
  // Ok answers the box saying the built-in set was saved under its name without the star.
  Click(editor, "btnSave");  // the user set "P ryegrass"
  ASSERT_FALSE(editor.ShownIsSystem());
  Click(editor, "btnCompareDisplay");
  // Original adds, as a column, the built-in set the user set came from.
  Click(editor, "btnCompareOriginal");
  Click(editor, "btnCompareCopy");
  const QStringList lines = QApplication::clipboard()->text().split("\r\n");
  EXPECT_EQ(lines[0], "Parameter\tP ryegrass\tOriginal parameter set");
  const QString original = QString::number(TEvPlant(7, 0).Pleaf().Params().Pm_ref, 'g', 6);
  // With 'g' formatting, 44 is copied as "44".
  EXPECT_TRUE(lines.contains("Light-saturated photosynthesis at reference, umol CO2/m2/s\t44\t" + original));

  auto* grid = editor.findChild<QTableWidget*>("sgCompare");
  // Selecting a cell in column 1, the original, makes that column's set the one MakePrimary loads.
  grid->setCurrentCell(0, 1);
  Click(editor, "btnCompareMakePrimary");
  EXPECT_TRUE(editor.ShownIsSystem());
  EXPECT_EQ(editor.Working().Name(), "*P ryegrass");
}

}  // namespace
}  // namespace veldra::ui
