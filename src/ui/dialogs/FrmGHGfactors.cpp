/*
 * Edits the two CO2 equivalence factors in spin edits. execute loads the factors before the dialog
 * is shown and writes them back only when it is accepted.
 */
#include "ui/dialogs/FrmGHGfactors.hpp"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "export/FrmDialogButtons.hpp"
#include "ui/widgets/SpinEdits.hpp"

namespace veldra::ui {
namespace {

// A factor is a positive multiple; the largest in use are in the tens of thousands.
TSSpinEdit* NewFactorEdit(const char* objectName, QWidget* parent) {
  auto* edit = new TSSpinEdit(parent);
  edit->setObjectName(objectName);
  // The entries accept 0 to 100000 in steps of 1.
  edit->SetMinValue(0.0f);
  edit->SetMaxValue(100000.0f);
  edit->SetIncrement(1.0f);
  return edit;
}

}  // namespace

TFrmGHGfactors::TFrmGHGfactors(QWidget* parent) : QDialog(parent) {
  setWindowTitle("GHG coefficients");
  SE_CH4toCO2e = NewFactorEdit("SE_CH4toCO2e", this);
  SE_N2OtoCO2e = NewFactorEdit("SE_N2OtoCO2e", this);
  auto* entries = new QFormLayout;
  entries->addRow("CO2 equivalent for methane, mol CO2 / mol CH4", SE_CH4toCO2e);
  entries->addRow("CO2 equivalent for nitrous oxide, mol CO2 / mol N2O", SE_N2OtoCO2e);

  QHBoxLayout* buttons = NewOkCancelRow(this, Btn_OK, Btn_Cancel);
  // OK is the only path to Accepted seen here, so any other way of closing leaves the factors as
  // they were.
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(entries);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  // The dialog cannot be resized.
  setFixedSize(sizeHint());
}

bool TFrmGHGfactors::execute(TGHGfactors& factors) {
  SE_CH4toCO2e->SetValue(factors.CH4toCO2e);
  SE_N2OtoCO2e->SetValue(factors.N2OtoCO2e);
  if (exec() != QDialog::Accepted) return false;
  // The factors are read back only after acceptance.
  factors.CH4toCO2e = SE_CH4toCO2e->Value();
  factors.N2OtoCO2e = SE_N2OtoCO2e->Value();
  return true;
}

}  // namespace veldra::ui
