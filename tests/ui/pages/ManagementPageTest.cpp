// The Management page's feed plans: a month's plan copied to every month, with the copy note.

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "ui/dialogs/FrmCopyMsg.hpp"
#include "ui/pages/ManagementPage.hpp"
#include "ui/pages/MonthTable.hpp"
#include "ui/pages/PagesTestKit.hpp"

namespace veldra::ui {
namespace {

// PageTest supplies the options, the simulation and the recorded boxes.
class ManagementPage : public testkit::PageTest {};

TEST_F(ManagementPage, AMonthsFeedPlanCopiedToEveryMonthIsStoredForEachMonth) {
  TManagementPage page(*Options);
  page.Load(*Sim);
  page.show();
  page.SelectNode(mnFeedPlans);
  auto* plans = page.findChild<QTabWidget*>("FeedPlanTabs");
  ASSERT_NE(plans, nullptr);
  auto* lactating = plans->widget(0)->findChild<TMonthTable*>();
  ASSERT_NE(lactating, nullptr);
  QTableWidget* table = lactating->Table();
  // Row 2 is March and column 1 the concentrate maximum; column 7 takes the feed order as numbers
  // separated by spaces.
  table->item(2, 1)->setText("3");  // March, concentrate maximum, kg DM per head per day
  table->item(2, 7)->setText("2 1 6");
  // The current cell picks the month whose plan is copied.
  table->setCurrentCell(2, 1);

  auto* copy = plans->widget(0)->findChild<QPushButton*>("CopyMonth");
  ASSERT_NE(copy, nullptr);
  QCoreApplication::processEvents();  // laid out, so the click lands
  int shown = 0;
  // Runs once the modal copy note's event loop has started; if no note is up it returns without
  // counting.
  QTimer::singleShot(0, [&shown] {
    auto* note = qobject_cast<TFrmCopyMsg*>(QApplication::activeModalWidget());
    if (!note) return;
    ++shown;
    note->CB_DontShow->click();
    note->Btn_OK->click();
  });
  QTest::mouseClick(copy, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, 1);
  // Ticking "Don't show" on the note clears ShowFeedCopyDlg.
  EXPECT_FALSE(Options->ShowFeedCopyDlg);

  page.Store(*Sim);
  const int cat = Sim->AnimalCategory();
  for (int month = 1; month <= 12; ++month) {
    const TFeedMan_an& plan = Sim->FeedMan_Lact(cat, month);
    // 3 kg DM typed is stored as carbon: 3 × 0.45 = 1.35.
    EXPECT_FLOAT_EQ(plan.Conc_an_mx, 3.0f * 0.45f) << month;  // kg C
    // "2 1 6" is stored after a leading 0 and padded with zeros to seven entries.
    EXPECT_EQ(plan.FeedOrder, (std::array<int, 7>{0, 2, 1, 6, 0, 0, 0})) << month;
  }
  // The pregnant plan for May still equals a new simulation's, so the copy touched only the
  // lactating plans.
  EXPECT_EQ(Sim->FeedMan_Preg(cat, 5).Conc_an_mx, TEvsim(kModelMilvane).FeedMan_Preg(cat, 5).Conc_an_mx)
      << "another plan is left alone";
}

}  // namespace
}  // namespace veldra::ui
