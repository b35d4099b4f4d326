/*
 * Makes the name edit box that the parameter-set dialogs share, and checks that a name was typed
 * before a dialog accepts it.
 */
#include "ui/dialogs/NameField.hpp"

#include <QLineEdit>

#include "export/FrmLayoutSave.hpp"
#include "messages/Messages.hpp"
#include "ui/MessageBoxes.hpp"

namespace veldra::ui {

QLineEdit* NewNameField(QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName("AE_Name");
  field->setMinimumWidth(260);
  AcceptNameCharactersOnly(field);
  return field;
}

bool CheckNameGiven(QWidget* dialog, QLineEdit* field) {
  // The text is trimmed first, so a field holding only blanks counts as empty and gets the
  // message.
  if (!field->text().trimmed().isEmpty()) return true;
  ShowMessage(dialog, msg::kInvalidName, TBoxKind::Error);
  field->setFocus();
  return false;
}

}  // namespace veldra::ui
