// The summary graphs after a run: the graph chooser and its entries, the graph menu, and the
// summary layouts saved, overwritten and deleted.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "export/FrmLayoutSave.hpp"
#include "graphs/EvGraph2.hpp"
#include "graphs/GrCatalogue.hpp"
#include "messages/Messages.hpp"
#include "ui/GraphChooser.hpp"
#include "ui/dialogs/FrmGHGfactors.hpp"
#include "ui/dialogs/FrmMilkUnits.hpp"
#include "ui/widgets/SpinEdits.hpp"
#include "ui/window/WindowTestKit.hpp"

namespace veldra::ui {
namespace {

using testkit::WindowTest;

// Every entry names a graph of the catalogue under the text the catalogue gives its menu.
TEST(GraphChooser, EveryEntrySelectsTheCatalogueGraphOfItsText) {
  std::map<int, std::string> menuTexts;
  for (const TGrDef& d : GraphCatalogue()) menuTexts[d.no] = d.menu;
  std::set<int> seen;
  for (const TGraphChoice& c : GraphChoices()) {
    ASSERT_TRUE(menuTexts.count(c.GrNo)) << c.Text;
    EXPECT_TRUE(seen.insert(c.GrNo).second) << c.GrNo << " twice";
    EXPECT_EQ(menuTexts[c.GrNo], c.Text) << c.GrNo;
  }
}

TEST_F(WindowTest, TheGraphChooserPutsTheChosenGraphInTheClickedPlace) {
  TFrmVeldra& w = Open({QString::fromStdString(DairyFile())});
  Click("Btn_Simulation");
  auto* chooser = Find<TGraphChooser>("GraphChooser");
  auto* graph = Find<TEvGraph2>("Gr_2_3");
  // Before a run there is nothing to choose from.
  QTest::mouseClick(graph, Qt::LeftButton);
  EXPECT_FALSE(chooser->isVisible());

  SetDates(QDate(2018, 1, 1), QDate(2019, 12, 31));
  RunToEnd();
  QTest::mouseClick(graph, Qt::LeftButton);
  ASSERT_TRUE(chooser->isVisible());
  // The dairy farm grazes no crop and includes urine patches; its paddock 1 has two species.
  EXPECT_FALSE(chooser->Entry(32)->isEnabled());
  EXPECT_TRUE(Find<QMenu>("Menu_Soil/Daily values/Urine patches")->menuAction()->isVisible());
  EXPECT_TRUE(Find<QMenu>("Menu_Plant/Daily values/Species")->menuAction()->isVisible());
  chooser->Entry(112)->trigger();
  chooser->close();
  EXPECT_EQ(w.Layout().Getgr_id(2, 3), 112);
  EXPECT_EQ(graph->Title().toStdString(), "Annual drainage");
  EXPECT_EQ(graph->NoPts(), 1);  // two years
}

TEST_F(WindowTest, TheGraphMenuTurnsCurvesOffAndShowsOneGraphFullScreen) {
  TFrmVeldra& w = Open({QString::fromStdString(DairyFile())});
  Click("Btn_Simulation");
  SetDates(QDate(2019, 1, 1), QDate(2019, 12, 31));
  RunToEnd();
  ASSERT_TRUE(w.ResultsValid());
  // The dry weight of paddock 1's two species and their total.
  auto* graph = Find<TEvGraph2>("Gr_1_1");
  QTest::mouseClick(graph, Qt::LeftButton);
  Find<TGraphChooser>("GraphChooser")->Entry(19)->trigger();
  Find<TGraphChooser>("GraphChooser")->close();
  const int curves = graph->NoCurves();
  ASSERT_GT(curves, 1);
  QTest::mouseClick(graph, Qt::RightButton);
  auto* menu = Find<QMenu>("GraphMenu");
  ASSERT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->actions().first()->text(), graph->Title());
  auto* curve = menu->findChild<QAction*>("Curve_2");
  ASSERT_NE(curve, nullptr);
  ASSERT_TRUE(curve->isChecked());
  curve->trigger();
  menu->close();
  EXPECT_EQ(graph->NoCurves(), curves - 1);

  QTest::mouseClick(graph, Qt::RightButton);
  menu->findChild<QAction*>("Act_FullScreen")->trigger();
  menu->close();
  EXPECT_FALSE(Find<TEvGraph2>("Gr_2_2")->isVisibleTo(&w));
  QTest::mouseClick(graph, Qt::RightButton);
  EXPECT_EQ(menu->findChild<QAction*>("Act_FullScreen")->text().toStdString(), "Show all graphs");
  menu->findChild<QAction*>("Act_FullScreen")->trigger();
  menu->close();
  EXPECT_TRUE(Find<TEvGraph2>("Gr_2_2")->isVisibleTo(&w));
}

// The options dialogs reach the graphs: new CO2e factors rescale the stored results' CO2e,
// milk solids replace litres.
TEST_F(WindowTest, CO2eFactorsAndMilkUnitsChosenInTheirDialogsRedrawTheGraphs) {
  TFrmVeldra& w = Open({QString::fromStdString(DairyFile())});
  Click("Btn_Simulation");
  SetDates(QDate(2019, 1, 1), QDate(2019, 12, 31));
  RunToEnd();
  ASSERT_TRUE(w.ResultsValid());
  auto choose = [&](const char* place, int grNo) {
    QTest::mouseClick(Find<TEvGraph2>(place), Qt::LeftButton);
    Find<TGraphChooser>("GraphChooser")->Entry(grNo)->trigger();
    Find<TGraphChooser>("GraphChooser")->close();
    return Find<TEvGraph2>(place);
  };
  const TEvGraph2* ch4 = choose("Gr_1_1", 405);   // annual stock CH4 emission as CO2e
  const TEvGraph2* milk = choose("Gr_1_2", 610);  // annual milk production
  const double co2e = ch4->y[1][0], litres = milk->y[1][0];
  ASSERT_GT(co2e, 0.0);
  ASSERT_GT(litres, 0.0);
  Trigger("Act_Save");
  ASSERT_FALSE(w.Unsaved());
  ASSERT_TRUE(w.ResultsValid());

  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TFrmGHGfactors*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->SE_CH4toCO2e->SetValue(2 * dialog->SE_CH4toCO2e->Value());
    QTest::mouseClick(dialog->Btn_OK, Qt::LeftButton);
  });
  Trigger("Act_GHGfactors");
  EXPECT_EQ(w.Sim().GHGfactors().CH4toCO2e, 42.0f);
  EXPECT_TRUE(w.Unsaved());
  EXPECT_NEAR(ch4->y[1][0], 2 * co2e, 1e-4 * co2e);

  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TFrmMilkUnits*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->CB_MilkSolids->click();
    QTest::mouseClick(dialog->Btn_OK, Qt::LeftButton);
  });
  Trigger("Act_MilkUnits");
  EXPECT_FALSE(w.Options().MilkUnits_L);
  EXPECT_GT(milk->y[1][0], 0.0);
  EXPECT_LT(milk->y[1][0], 0.2 * litres) << "kg of milk solids are a small part of the litres";
}

TEST_F(WindowTest, LayoutsAreSavedOverwrittenOnlyWhenTheUserAgreesAndDeleted) {
  TFrmVeldra& w = Open();
  Click("Btn_Simulation");
  auto* list = Find<QComboBox>("CB_Layout");
  auto* remove = Find<QPushButton>("Btn_LayoutDelete");
  ASSERT_EQ(list->count(), 1);
  EXPECT_FALSE(remove->isEnabled());
  // The name dialog is answered as a user would: a name typed and OK pressed.
  auto saveAs = [&](const QString& name) {
    QTimer::singleShot(0, [name] {
      auto* dialog = qobject_cast<TFrmLayoutSave*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->AE_Name->setText(name);
      QTest::mouseClick(dialog->Btn_OK, Qt::LeftButton);
    });
    Click("Btn_LayoutSave");
  };
  saveAs("Mine");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentText().toStdString(), "Mine");
  EXPECT_EQ(w.Options().GetLayout_current(), 1);
  EXPECT_TRUE(remove->isEnabled());

  // Another layout's name, in other letters: asked, and No keeps both as they were.
  Answers = {TBoxAnswer::No};
  saveAs("CUT TRIAL");
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0], std::string(msg::kOverwriteLayout) + "CUT TRIAL?");
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(w.Options().GetLayout(0).Name, "Cut trial");
  Answers = {TBoxAnswer::Yes};
  saveAs("CUT TRIAL");
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(w.Options().GetLayout_current(), 0);
  EXPECT_EQ(w.Options().GetLayout(0).Name, "CUT TRIAL");

  Messages.clear();
  Answers = {TBoxAnswer::No};
  Click("Btn_LayoutDelete");
  EXPECT_EQ(list->count(), 2);
  Answers = {TBoxAnswer::Yes};
  Click("Btn_LayoutDelete");
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages[1], std::string(msg::kDeleteLayout) + "CUT TRIAL?");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentText().toStdString(), "Mine");
  EXPECT_FALSE(remove->isEnabled());
}

}  // namespace
}  // namespace veldra::ui
