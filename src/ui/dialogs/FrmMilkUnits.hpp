#pragma once
// "Milk units": milk in energy corrected litres or as milk solids; one of the two is always
// ticked.

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace veldra::ui {

class TFrmMilkUnits : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmMilkUnits(QWidget* parent = nullptr);

  // milkUnitsL: true for litres. On OK the choice is written back and true returned.
  bool execute(bool& milkUnitsL);

  QCheckBox* CB_Litres;
  QCheckBox* CB_MilkSolids;
  QPushButton* Btn_OK;
  QPushButton* Btn_Cancel;
};

}  // namespace veldra::ui
