/*
 * Builds the button rows that close small dialogs. The buttons take the dialog as parent, and each
 * row is a new layout without a parent for the caller to add to the dialog's layout.
 */
#include "export/FrmDialogButtons.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace veldra {

QHBoxLayout* NewOkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
  ok = new QPushButton("OK", dialog);
  ok->setObjectName("Btn_OK");
  ok->setDefault(true);
  cancel = new QPushButton("Cancel", dialog);
  cancel->setObjectName("Btn_Cancel");
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

QHBoxLayout* NewOkRow(QDialog* dialog, QPushButton*& ok) {
  ok = new QPushButton("OK", dialog);
  ok->setObjectName("Btn_OK");
  ok->setDefault(true);
  // Unlike in NewOkCancelRow, OK here accepts the dialog by itself.
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addStretch();
  return row;
}

}  // namespace veldra
