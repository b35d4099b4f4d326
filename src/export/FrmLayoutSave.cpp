/*
 * Builds the modal dialog that asks for a layout or selection name: a caption label buddied to one
 * edit box with a character validator, above an OK/Cancel row. execute fills the box with the
 * current name and selects all of it, so typing replaces it. It copies the text back only when the
 * dialog is accepted.
 */
#include "export/FrmLayoutSave.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "export/FrmDialogButtons.hpp"

namespace veldra {

void AcceptNameCharactersOnly(QLineEdit* edit) {
  // The validator is parented to the edit box, so Qt deletes it with the box. The trailing * also
  // accepts the empty string, so an empty name can still be confirmed, and callers must reject it
  // themselves.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9 .]*"), edit));
}

TFrmLayoutSave::TFrmLayoutSave(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Save layout");
  auto* label = new QLabel("Layout name:", this);
  AE_Name = new QLineEdit(this);
  AE_Name->setObjectName("AE_Name");
  AE_Name->setMinimumWidth(260);
  AcceptNameCharactersOnly(AE_Name);
  label->setBuddy(AE_Name);

  QHBoxLayout* buttons = NewOkCancelRow(this, Btn_OK, Btn_Cancel);
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(AE_Name);
  layout->addLayout(buttons);
  setFixedSize(sizeHint());
}

bool TFrmLayoutSave::execute(std::string& name) {
  AE_Name->setText(QString::fromStdString(name));
  AE_Name->selectAll();
  AE_Name->setFocus();
  if (exec() != QDialog::Accepted) return false;
  name = AE_Name->text().toStdString();
  return true;
}

}  // namespace veldra
