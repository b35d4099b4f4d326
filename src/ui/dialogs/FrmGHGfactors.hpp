#pragma once
// "GHG coefficients": the CO2 equivalents of methane and nitrous oxide used in the greenhouse
// gas totals.

#include <QDialog>

#include "model/EvSim.hpp"

class QPushButton;

namespace veldra::ui {

class TSSpinEdit;

class TFrmGHGfactors : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmGHGfactors(QWidget* parent = nullptr);

  // On OK the entered factors are written back and true returned.
  bool execute(TGHGfactors& factors);

  TSSpinEdit* SE_CH4toCO2e;
  TSSpinEdit* SE_N2OtoCO2e;
  QPushButton* Btn_OK;
  QPushButton* Btn_Cancel;
};

}  // namespace veldra::ui
