// TEMPORARY (not committed): screenshots of every editor page.
#include <QTreeWidget>
#include <QStackedWidget>
#include "EditorTestKit.hpp"
#include "ui/editors/FrmAnimal.hpp"
#include "ui/editors/FrmNutrient.hpp"
#include "ui/editors/FrmPlant.hpp"
#include "ui/editors/FrmWater.hpp"
namespace veldra::ui {
namespace {
class Shots : public testkit::EditorTest {};
// Shows the window, then for each top-level topic selects it, processes events so that page is
// painted, and saves a grab named from the prefix and a two-digit index, e.g. "pasture_03.png".
void Shoot(QWidget& w, const QString& prefix) {
  w.show();
  auto* topics = w.findChild<QTreeWidget*>("tvTopics");
  for (int i = 0; i < topics->topLevelItemCount(); ++i) {
    topics->setCurrentItem(topics->topLevelItem(i));
    QApplication::processEvents();
    w.grab().save(QString("/tmp/editor-shots/%1_%2.png").arg(prefix).arg(i, 2, 10, QChar('0')));
  }
}
// One editor of each kind; each block destroys its editor before the next one is built.
TEST_F(Shots, All) {
  { TFrmPlant e(*Options, TLibraryKind::Pasture); Shoot(e, "pasture"); }
  { TFrmPlant e(*Options, TLibraryKind::Crop); Shoot(e, "crop"); }
  { TFrmWater e(*Options); Shoot(e, "water"); }
  { TFrmNutrient e(*Options); Shoot(e, "nutrient"); }
  { TFrmAnimal e(*Options); Shoot(e, "animal"); }
}
}  // namespace
}  // namespace veldra::ui
