// Milk units, GHG coefficients, the copy note, the about box and the splash window: what OK and
// Cancel hand back, and what each shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>

#include "Version.hpp"
#include "files/FilesTestKit.hpp"
#include "ui/dialogs/DialogTestKit.hpp"
#include "ui/dialogs/FrmAbout.hpp"
#include "ui/dialogs/FrmCopyMsg.hpp"
#include "ui/dialogs/FrmGHGfactors.hpp"
#include "ui/dialogs/FrmMilkUnits.hpp"
#include "ui/dialogs/FrmSplash.hpp"
#include "ui/widgets/SpinEdits.hpp"

namespace veldra::ui {
namespace {

using testkit::WhenOpen;

// Each case reuses one dialog, passing a choice in, clicking one box, then OK or Cancel. exclusive
// is read while the dialog is open, because the two boxes must never both be ticked or both be
// clear.
TEST(SmallDialogs, MilkUnitsKeepsOneBoxTickedAndOkHandsBackTheChoice) {
  struct TCase {
    bool litres;          // the choice passed in
    bool clickLitres;     // the box clicked
    bool ok;              // OK, else Cancel
    bool litresAfter;     // the choice handed back
  };
  const TCase cases[] = {
      {true, false, true, false},   // milk solids chosen
      {false, true, true, true},    // litres chosen
      {true, true, true, true},     // clicking the ticked box leaves it ticked
      {true, false, false, true},   // Cancel changes nothing
  };
  TFrmMilkUnits dialog;
  EXPECT_EQ(dialog.windowTitle(), "Milk units");
  for (const auto& c : cases) {
    bool litres = c.litres;
    bool exclusive = false;
    WhenOpen(dialog, [&] {
      (c.clickLitres ? dialog.CB_Litres : dialog.CB_MilkSolids)->click();
      exclusive = dialog.CB_Litres->isChecked() != dialog.CB_MilkSolids->isChecked();
      (c.ok ? dialog.Btn_OK : dialog.Btn_Cancel)->click();
    });
    // execute returns whether OK was pressed, and the choice is handed back only then, as the
    // Cancel row shows.
    EXPECT_EQ(dialog.execute(litres), c.ok);
    EXPECT_TRUE(exclusive) << "exactly one box ticked";
    EXPECT_EQ(litres, c.litresAfter) << "from " << c.litres << ", clicking litres " << c.clickLitres;
  }
}

TEST(SmallDialogs, GhgCoefficientsOkTakesTheEntriesAndCancelKeepsTheFactors) {
  TFrmGHGfactors dialog;
  EXPECT_EQ(dialog.windowTitle(), "GHG coefficients");
  // The entries show these defaults with two decimals, as "21.00" and "310.00".
  TGHGfactors factors;  // 21 and 310
  WhenOpen(dialog, [&] {
    EXPECT_EQ(dialog.SE_CH4toCO2e->text(), "21.00");
    EXPECT_EQ(dialog.SE_N2OtoCO2e->text(), "310.00");
    dialog.SE_CH4toCO2e->selectAll();
    QTest::keyClicks(dialog.SE_CH4toCO2e, "27.5");
    dialog.SE_N2OtoCO2e->selectAll();
    QTest::keyClicks(dialog.SE_N2OtoCO2e, "273");
    dialog.Btn_Cancel->click();
  });
  // Cancel discards both typed values, so factors still equals a default-built TGHGfactors.
  EXPECT_FALSE(dialog.execute(factors));
  EXPECT_EQ(factors, TGHGfactors{});

  WhenOpen(dialog, [&] {
    dialog.SE_CH4toCO2e->selectAll();
    QTest::keyClicks(dialog.SE_CH4toCO2e, "27.5");
    dialog.SE_N2OtoCO2e->selectAll();
    QTest::keyClicks(dialog.SE_N2OtoCO2e, "-4");  // no negative factor
    QTest::keyClick(dialog.SE_N2OtoCO2e, Qt::Key_Return);  // Enter is OK
  });
  // Return in the entry accepts the dialog: CH4 comes back as the typed 27.5, and the typed -4
  // comes back as 0.
  EXPECT_TRUE(dialog.execute(factors));
  EXPECT_FLOAT_EQ(factors.CH4toCO2e, 27.5f);
  EXPECT_FLOAT_EQ(factors.N2OtoCO2e, 0.0f);
}

TEST(SmallDialogs, CopyNoteSaysWhatWasCopiedWhereAndWhetherToShowItAgain) {
  // Kind 1 is the paddock note and kind 2 the feed note; execute shows the note at the point given
  // and returns true unless "Don't show this message again" was ticked.
  TFrmCopyMsg paddock(1);
  EXPECT_EQ(paddock.windowTitle(), "Paddock copy");
  EXPECT_EQ(paddock.CB_DontShow->text(), "  Don't show this message again");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QPoint shownAt;
  WhenOpen(paddock, [&] {
    shownAt = paddock.pos();
    paddock.Btn_OK->click();
  });
  EXPECT_TRUE(paddock.execute(screen.topLeft() + QPoint(40, 30))) << "shown again unless ticked";
  EXPECT_EQ(shownAt, screen.topLeft() + QPoint(40, 30));

  TFrmCopyMsg feed(2);
  EXPECT_EQ(feed.windowTitle(), "Feed strategy copy");
  WhenOpen(feed, [&] {
    shownAt = feed.pos();
    feed.CB_DontShow->click();
    QTest::keyClick(&feed, Qt::Key_Return);
  });
  // Asked to open at the screen's bottom-right corner, the note is moved so that its whole frame
  // stays inside the available area; the ticked box makes execute return false.
  EXPECT_FALSE(feed.execute(screen.bottomRight()));
  EXPECT_TRUE(screen.contains(QRect(shownAt, feed.size()))) << "kept on the screen";

  // Each showing starts unticked.
  WhenOpen(feed, [&] { feed.Btn_OK->click(); });
  EXPECT_TRUE(feed.execute(screen.topLeft()));
}

class SmallDialogsWithOptions : public veldra::testkit::IsolatedUser {};

// ShowCopyMsg opens a note of a kind only while that kind's options flag is set, and clears the
// flag when the box is ticked; the two kinds have separate flags.
TEST_F(SmallDialogsWithOptions, TickingDontShowAgainStopsThatKindOfCopyNote) {
  TVDFrmOptions options(2);
  int shown = 0;
  // Answers the copy note if one opens, ticking "Don't show this message again" when asked.
  const auto answer = [&shown](bool tick) {
    // The timer fires once the note's modal loop runs; with no modal note active it counts
    // nothing, which is how a note that stayed closed is told apart.
    QTimer::singleShot(0, [&shown, tick] {
      auto* note = qobject_cast<TFrmCopyMsg*>(QApplication::activeModalWidget());
      if (!note) return;
      ++shown;
      if (tick) note->CB_DontShow->click();
      note->Btn_OK->click();
    });
  };
  const auto copy = [&](int kind, bool tick) {
    answer(tick);
    ShowCopyMsg(kind, options, QPoint(50, 50));
    QCoreApplication::processEvents();  // the answer of a note that did not open
  };
  copy(1, false);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(options.ShowPdkCopyDlg);
  copy(1, true);
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(options.ShowPdkCopyDlg);
  copy(1, false);
  EXPECT_EQ(shown, 2) << "no paddock note once declined";
  copy(2, true);
  EXPECT_EQ(shown, 3) << "the feed note is asked for on its own";
  EXPECT_FALSE(options.ShowFeedCopyDlg);
  copy(2, false);
  EXPECT_EQ(shown, 3);
}

// The about box and the splash must show the same program name and the version built in.
TEST_F(SmallDialogsWithOptions, AboutAndSplashShowTheEditionsNameAndVersionAndTheSplashClosesItself) {
  const TVDFrmOptions options(2);
  TFrmAbout about(options);
  EXPECT_EQ(about.windowTitle(), "About Veldra");
  TFrmSplash splash(options);
  for (const QWidget* shown : {static_cast<const QWidget*>(&about), static_cast<const QWidget*>(&splash)}) {
    EXPECT_EQ(shown->findChild<QLabel*>("Lbl_ProgName")->text(), "Milvane");
    EXPECT_EQ(shown->findChild<QLabel*>("Lbl_Version")->text(), QString("Version ") + kVersion);
  }
  // ShowFor(50) shows the splash at once, and the test then waits up to 2000 ms for it to hide
  // itself.
  splash.ShowFor(50);
  EXPECT_TRUE(splash.isVisible());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // A total difference of 2 pixels is allowed, so that rounding when centring passes.
  EXPECT_LE((splash.geometry().center() - screen.center()).manhattanLength(), 2) << "centred";
  QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 2000);
}

}  // namespace
}  // namespace veldra::ui
