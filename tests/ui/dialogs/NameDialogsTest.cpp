// The parameter-set name dialogs: what the name field takes, OK without a name, Escape and the
// options' Escape flag, and the header the import dialog shows.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "files/FilesTestKit.hpp"
#include "files/VDFrmOptions.hpp"
#include "ui/dialogs/DialogTestKit.hpp"
#include "ui/dialogs/FrmImportModule.hpp"
#include "ui/dialogs/FrmParamsSave.hpp"

namespace veldra::ui {
namespace {

using testkit::RecordedMessages;
using testkit::WhenOpen;

// Each test gets fresh options built with 2, whose Escape flag the save dialog sets or clears.
class NameDialogs : public veldra::testkit::IsolatedUser {
 protected:
  void SetUp() override {
    IsolatedUser::SetUp();
    Options = std::make_unique<TVDFrmOptions>(2);
  }
  std::unique_ptr<TVDFrmOptions> Options;
};

// Clears the name field and types keys into it.
void Retype(QLineEdit* field, const QString& keys) {
  field->clear();
  QTest::keyClicks(field, keys);
}

// Escape closes the dialog without OK, so the caller's name stays as passed in and Options->Escape
// is set.
TEST_F(NameDialogs, EscapeCancelsTheParameterSetNameAndRaisesTheEscapeFlag) {
  TFrmParamsSave dialog(*Options);
  EXPECT_EQ(dialog.windowTitle(), "Save parameter set");
  std::string name = "Kept";
  WhenOpen(dialog, [&] {
    QTest::keyClicks(dialog.AE_Name, "abc");
    QTest::keyClick(dialog.AE_Name, Qt::Key_Escape);
  });
  EXPECT_FALSE(dialog.execute(name));
  EXPECT_EQ(name, "Kept");
  EXPECT_TRUE(Options->Escape);

  // Cancel by the button is no Escape, and the flag tells of the last dialog only.
  WhenOpen(dialog, [&] { QTest::mouseClick(dialog.Btn_Cancel, Qt::LeftButton); });
  EXPECT_FALSE(dialog.execute(name));
  // The second run ends by the button, and the flag is cleared again, so each execute sets it
  // afresh.
  EXPECT_FALSE(Options->Escape);
}

// RecordedMessages answers each error box with OK, so the refused names do not block the test.
TEST_F(NameDialogs, ParameterSetNameTakesOnlyNameCharactersAndNeedsAName) {
  RecordedMessages messages;
  TFrmParamsSave dialog(*Options);
  std::string name = "Old";
  bool stayedOpen = true;
  WhenOpen(dialog, [&] {
    // Both an empty name and one of spaces only count as no name: each shows one error box and
    // leaves the dialog open.
    for (const char* blank : {"", "   "}) {
      Retype(dialog.AE_Name, blank);
      QTest::keyClick(dialog.AE_Name, Qt::Key_Return);
      stayedOpen = stayedOpen && dialog.isVisible();
    }
    // The field drops spaces, slashes, asterisks and underscores but keeps letters, digits and
    // dots, so this entry becomes Ryegrass2x.v1.
    Retype(dialog.AE_Name, " Rye/grass*2_x.v1 ");
    QTest::keyClick(dialog.AE_Name, Qt::Key_Return);
  });
  EXPECT_TRUE(dialog.execute(name));
  EXPECT_TRUE(stayedOpen) << "OK without a name keeps the dialog open";
  ASSERT_EQ(messages.Shown.size(), 2u);
  for (const auto& shown : messages.Shown) {
    EXPECT_EQ(shown.text, "Invalid name");
    EXPECT_EQ(shown.kind, TBoxKind::Error);
  }
  EXPECT_EQ(name, "Ryegrass2x.v1");
  EXPECT_FALSE(Options->Escape);
}

TEST_F(NameDialogs, ImportShowsTheSetsHeaderAndTakesTheNameOrCancels) {
  RecordedMessages messages;
  TFrmImportModule dialog;
  EXPECT_EQ(dialog.windowTitle(), "Import module");
  const TFileProps props{"MV", "5.8.2.186", "J Smith", "3/4/2025; 10.15.0"};
  std::string name = "Ryegrass";

  WhenOpen(dialog, [&] {
    EXPECT_EQ(dialog.Lbl_FileName->text(), "/farm/trial.mvsx");
    EXPECT_EQ(dialog.Lbl_Author->text(), "J Smith");
    EXPECT_EQ(dialog.Lbl_Model->text(), "MV (5.8.2.186)");
    EXPECT_EQ(dialog.Lbl_LastSaved->text(), "3/4/2025; 10.15.0");
    EXPECT_EQ(dialog.AE_Name->text(), "Ryegrass");
    QTest::keyClick(dialog.AE_Name, Qt::Key_Return);  // keeps the name: overwrite
  });
  EXPECT_TRUE(dialog.execute("/farm/trial.mvsx", props, name));
  EXPECT_EQ(name, "Ryegrass");

  // An empty name with OK shows one error box and keeps the dialog open; the next name loses its
  // underscore and is handed back as Ryegrass2.
  WhenOpen(dialog, [&] {
    Retype(dialog.AE_Name, "");
    QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    Retype(dialog.AE_Name, "Ryegrass_2");
    QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
  });
  EXPECT_TRUE(dialog.execute("/farm/trial.mvsx", props, name));
  EXPECT_EQ(name, "Ryegrass2");
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].text, "Invalid name");

  WhenOpen(dialog, [&] {
    Retype(dialog.AE_Name, "Other");
    QTest::mouseClick(dialog.Btn_Cancel, Qt::LeftButton);
  });
  // Cancel leaves the name from the last accepted run, even though Other was typed.
  EXPECT_FALSE(dialog.execute("/farm/trial.mvsx", props, name));
  EXPECT_EQ(name, "Ryegrass2");
}

}  // namespace
}  // namespace veldra::ui
