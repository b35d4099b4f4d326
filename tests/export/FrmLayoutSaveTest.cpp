// The name dialog: what the edit box takes, Enter and Escape, and the name handed back.

#include "export/FrmLayoutSave.hpp"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace veldra {
namespace {

// Runs execute with name, acting on the open dialog with act.
bool ExecuteWith(TFrmLayoutSave& dialog, std::string& name, const std::function<void()>& act) {
  QTimer::singleShot(0, &dialog, act);
  return dialog.execute(name);
}

TEST(FrmLayoutSave, EnterTakesTheNameOfAllowedCharacters) {
  TFrmLayoutSave dialog;
  EXPECT_EQ(dialog.windowTitle(), "Save layout");
  std::string name = "Old";
  bool focused = false;
  const bool ok = ExecuteWith(dialog, name, [&] {
    focused = dialog.focusWidget() == dialog.AE_Name;
    QTest::keyClick(dialog.AE_Name, Qt::Key_End);
    QTest::keyClicks(dialog.AE_Name, " wet/year*2.v1_x");
    QTest::keyClick(dialog.AE_Name, Qt::Key_Return);
  });
  EXPECT_TRUE(focused) << "the edit box has the focus";
  EXPECT_TRUE(ok);
  EXPECT_EQ(name, "Old wetyear2.v1x");
}

TEST(FrmLayoutSave, EscapeCancelsAndKeepsTheName) {
  TFrmLayoutSave dialog;
  std::string name = "Kept";
  const bool ok = ExecuteWith(dialog, name, [&] {
    QTest::keyClicks(dialog.AE_Name, "abc");
    QTest::keyClick(dialog.AE_Name, Qt::Key_Escape);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(name, "Kept");
}

}  // namespace
}  // namespace veldra
