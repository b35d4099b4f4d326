// "Graph options": switching between the Screen and Clipboard sets keeps what was shown, the
// test graph follows every change, and OK or Cancel decide what reaches the options.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "files/FilesTestKit.hpp"
#include "graphs/EvGraph2.hpp"
#include "ui/dialogs/DialogTestKit.hpp"
#include "ui/dialogs/FrmGraphOptions.hpp"
#include "ui/widgets/SpinEdits.hpp"

namespace veldra::ui {
namespace {

using testkit::WhenOpen;

// Each test starts from options built with 2 and a clipboard set (index 2) that differs from its
// defaults: line width 3, title font 12, width scale 1.5, height scale 0.5, and copies drawn
// without a border; the screen set (index 1) is left as built.
class GraphOptions : public veldra::testkit::IsolatedUser {
 protected:
  void SetUp() override {
    IsolatedUser::SetUp();
    Options = std::make_unique<TVDFrmOptions>(2);
    TGraphSettings clipboard;
    clipboard.GrLineWd = 3;
    clipboard.GrTitleFontSize = 12;
    clipboard.GrWidthSf = 1.5f;
    clipboard.GrHeightSf = 0.5f;
    Options->SetGraphSettings(2, clipboard);
    Options->GrCopyIncludeBorder = false;
  }
  std::unique_ptr<TVDFrmOptions> Options;
};

// Types a value into an entry and moves on to the next control, as a user does.
void Enter(TISpinEdit* edit, int value) {
  edit->setFocus();
  // Selecting first makes the typed digits replace the old value rather than sit beside it; the
  // Tab then leaves the entry as a user would.
  edit->selectAll();
  QTest::keyClicks(edit, QString::number(value));
  QTest::keyClick(edit, Qt::Key_Tab);
}

TEST_F(GraphOptions, SwitchingSetsKeepsTheShownEntriesAndTheTestGraphFollows) {
  TFrmGraphOptions dialog;
  EXPECT_EQ(dialog.windowTitle(), "Graph options");
  TEvGraph2& graph = *dialog.Graph_Test;
  QSize opened;
  WhenOpen(dialog, [&] {
    // Waiting for the window to become active lets the key and mouse events below reach the
    // dialog; opened keeps the Screen set's graph size as the base for the scale checks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    opened = graph.size();
    EXPECT_EQ(dialog.SE_TitleFont->Value(), 10);
    EXPECT_EQ(graph.NoCurves(), 8);
    EXPECT_EQ(graph.LineColor(8), QColor(0xD7, 0x0F, 0x0F)) << "curve colours from the options";
    EXPECT_EQ(graph.BorderColor(), QColor(Qt::black));

    Enter(dialog.SE_TitleFont, 14);
    EXPECT_EQ(graph.TitleFont().pointSize(), 14);
    Enter(dialog.SE_AxesFont, 11);
    EXPECT_EQ(graph.XLegendFont().pointSize(), 11);
    EXPECT_EQ(graph.YLegendFont().pointSize(), 11);

    // Switching to Clipboard loads the fixture's set, and the scale entries show percentages: 1.5
    // shows as 150 and 0.5 as 50. The graph is resized by those factors, so a width of
    // opened.width() * 3 / 2.
    QTest::mouseClick(dialog.RB_Clipboard, Qt::LeftButton);
    EXPECT_EQ(dialog.SE_TitleFont->Value(), 12);
    EXPECT_EQ(dialog.SE_WidthSf->Value(), 150);
    EXPECT_EQ(dialog.SE_HeightSf->Value(), 50);
    EXPECT_EQ(graph.TitleFont().pointSize(), 12);
    EXPECT_EQ(graph.LineWidth(), 3);
    EXPECT_EQ(graph.size(), QSize(opened.width() * 3 / 2, opened.height() / 2));
    EXPECT_EQ(graph.BorderColor(), QColor(Qt::white)) << "no border drawn on copies";
    // Ticking the border box turns the graph's border black; after OK this is the
    // GrCopyIncludeBorder of true checked at the end.
    dialog.CB_DrawBorder->click();
    EXPECT_EQ(graph.BorderColor(), QColor(Qt::black));
    // 200 percent gives twice the opened width and is saved as a GrWidthSf of 2.0.
    Enter(dialog.SE_WidthSf, 200);
    EXPECT_EQ(graph.width(), opened.width() * 2);

    // Back on Screen, the entries typed before the switch are shown again, so each set keeps its
    // own edits until OK or Cancel.
    QTest::mouseClick(dialog.RB_Screen, Qt::LeftButton);
    EXPECT_EQ(dialog.SE_TitleFont->Value(), 14) << "the Screen entries were kept";
    EXPECT_EQ(dialog.SE_AxesFont->Value(), 11);
    EXPECT_EQ(graph.TitleFont().pointSize(), 14);
    EXPECT_EQ(graph.size(), opened);
    EXPECT_EQ(graph.BorderColor(), QColor(Qt::black));
    QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
  });
  // execute returns true for OK; the checks below then read both sets and the border flag from
  // Options.
  ASSERT_TRUE(dialog.execute(*Options));

  const TGraphSettings& screen = Options->GetGraphSettings(1);
  EXPECT_EQ(screen.GrTitleFontSize, 14);
  EXPECT_EQ(screen.GrLegendFontSize, 11);
  EXPECT_FLOAT_EQ(screen.GrWidthSf, 1.0f);
  const TGraphSettings& clipboard = Options->GetGraphSettings(2);
  EXPECT_EQ(clipboard.GrTitleFontSize, 12);
  EXPECT_EQ(clipboard.GrLineWd, 3);
  EXPECT_FLOAT_EQ(clipboard.GrWidthSf, 2.0f);
  EXPECT_FLOAT_EQ(clipboard.GrHeightSf, 0.5f);
  EXPECT_TRUE(Options->GrCopyIncludeBorder);
}

// Edits are made to both sets and to the border box before Cancel; the options must then equal the
// copies taken before the dialog opened.
TEST_F(GraphOptions, CancelLeavesTheOptionsAsTheyWere) {
  const TGraphSettings screen = Options->GetGraphSettings(1);
  const TGraphSettings clipboard = Options->GetGraphSettings(2);
  TFrmGraphOptions dialog;
  WhenOpen(dialog, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Enter(dialog.SE_LineWidth, 5);
    QTest::mouseClick(dialog.RB_Clipboard, Qt::LeftButton);
    dialog.CB_DrawBorder->click();
    Enter(dialog.SE_HeightSf, 300);
    QTest::mouseClick(dialog.Btn_Cancel, Qt::LeftButton);
  });
  EXPECT_FALSE(dialog.execute(*Options));
  EXPECT_EQ(Options->GetGraphSettings(1), screen);
  EXPECT_EQ(Options->GetGraphSettings(2), clipboard);
  EXPECT_FALSE(Options->GrCopyIncludeBorder);

  // Opened again, the dialog shows the options, not what was cancelled.
  WhenOpen(dialog, [&] {
    // The same dialog object, reopened, starts on Screen with values reloaded from Options, so the
    // cancelled line width 5 and height 300 are gone.
    EXPECT_TRUE(dialog.RB_Screen->isChecked());
    EXPECT_EQ(dialog.SE_LineWidth->Value(), screen.GrLineWd);
    QTest::mouseClick(dialog.RB_Clipboard, Qt::LeftButton);
    EXPECT_EQ(dialog.SE_HeightSf->Value(), 50);
    EXPECT_FALSE(dialog.CB_DrawBorder->isChecked());
    QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
  });
  EXPECT_TRUE(dialog.execute(*Options));
  EXPECT_EQ(Options->GetGraphSettings(2), clipboard);
}

// The clipboard image has the test graph's size after the Clipboard set scaled it, and its corner
// pixel shows whether a border was drawn: white without one, black with one.
TEST_F(GraphOptions, CopyGraphPutsTheScaledTestGraphOnTheClipboardWithTheChosenBorder) {
  TFrmGraphOptions dialog;
  QImage withBorder, without;
  WhenOpen(dialog, [&] {
    QTest::mouseClick(dialog.RB_Clipboard, Qt::LeftButton);
    dialog.Btn_CopyGraph->click();
    without = QGuiApplication::clipboard()->image();
    dialog.CB_DrawBorder->click();
    dialog.Btn_CopyGraph->click();
    withBorder = QGuiApplication::clipboard()->image();
    dialog.Btn_Cancel->click();
  });
  // The result is not checked, since the images were taken while the dialog was open.
  dialog.execute(*Options);
  ASSERT_FALSE(without.isNull());
  EXPECT_EQ(without.size(), dialog.Graph_Test->size()) << "the clipboard set's scaled size";
  EXPECT_EQ(without.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(withBorder.pixelColor(0, 0), QColor(Qt::black));
}

}  // namespace
}  // namespace veldra::ui
