/*
 * Lets the user choose between energy-corrected litres and milk solids, using two checkboxes in an
 * exclusive button group. execute writes back true for litres only when the dialog is accepted.
 */
#include "ui/dialogs/FrmMilkUnits.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "export/FrmDialogButtons.hpp"

namespace veldra::ui {

TFrmMilkUnits::TFrmMilkUnits(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Milk units");
  CB_Litres = new QCheckBox("Energy corrected litres, L", this);
  CB_Litres->setObjectName("CB_Litres");
  CB_MilkSolids = new QCheckBox("Milk solids", this);
  CB_MilkSolids->setObjectName("CB_MilkSolids");
  // Ticking one box unticks the other; a ticked box stays ticked when clicked again.
  auto* choice = new QButtonGroup(this);
  choice->setExclusive(true);
  choice->addButton(CB_Litres);
  choice->addButton(CB_MilkSolids);

  QHBoxLayout* buttons = NewOkCancelRow(this, Btn_OK, Btn_Cancel);
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CB_Litres);
  layout->addWidget(CB_MilkSolids);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  // The dialog cannot be resized and is at least 280 px wide.
  setFixedSize(sizeHint().expandedTo(QSize(280, 0)));
}

bool TFrmMilkUnits::execute(bool& milkUnitsL) {
  (milkUnitsL ? CB_Litres : CB_MilkSolids)->setChecked(true);
  if (exec() != QDialog::Accepted) return false;
  // The litres box alone decides, because exactly one box is ticked.
  milkUnitsL = CB_Litres->isChecked();
  return true;
}

}  // namespace veldra::ui
