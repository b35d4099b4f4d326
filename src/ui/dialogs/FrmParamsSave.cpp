/*
 * Asks for a parameter set's name and records in the options whether the dialog was closed with
 * Escape. The dialog keeps a reference to the options, so they must outlive it.
 */
#include "ui/dialogs/FrmParamsSave.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "export/FrmDialogButtons.hpp"
#include "ui/dialogs/NameField.hpp"

namespace veldra::ui {

TFrmParamsSave::TFrmParamsSave(TVDFrmOptions& options, QWidget* parent)
    : QDialog(parent), FOptions(options) {
  setWindowTitle("Save parameter set");
  auto* label = new QLabel("Parameter set name", this);
  AE_Name = NewNameField(this);
  label->setBuddy(AE_Name);

  QHBoxLayout* buttons = NewOkCancelRow(this, Btn_OK, Btn_Cancel);
  connect(Btn_OK, &QPushButton::clicked, this, [this] {
    if (CheckNameGiven(this, AE_Name)) accept();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(AE_Name);
  layout->addLayout(buttons);
  setFixedSize(sizeHint());
}

bool TFrmParamsSave::execute(std::string& name) {
  // Reset on every showing, so an Escape from an earlier showing is not reported again.
  FOptions.Escape = false;
  AE_Name->setText(QString::fromStdString(name));
  AE_Name->selectAll();
  AE_Name->setFocus();
  if (exec() != QDialog::Accepted) return false;
  // On OK the name is returned without surrounding blanks.
  name = AE_Name->text().trimmed().toStdString();
  return true;
}

void TFrmParamsSave::keyPressEvent(QKeyEvent* event) {
  // The flag is set before QDialog handles the key. QDialog rejects on Escape, so execute returns
  // false, and the flag tells that case apart from Cancel.
  if (event->key() == Qt::Key_Escape) FOptions.Escape = true;
  QDialog::keyPressEvent(event);
}

}  // namespace veldra::ui
