#pragma once
// The small dialog that asks for the name of a layout or an export selection: "Layout name:"
// with an edit box that takes only letters, digits, the blank and "."; Enter is OK, Escape is
// Cancel, also from the edit box.

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

namespace veldra {

// Names of layouts, selections and parameter sets become settings keys and file names: the
// edit box takes only letters A-Z and a-z, digits, the blank and ".".
void AcceptNameCharactersOnly(QLineEdit* edit);

class TFrmLayoutSave : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmLayoutSave(QWidget* parent = nullptr);

  // Shows the dialog modally with name in the edit box; true and the edited name on OK.
  bool execute(std::string& name);

  QLineEdit* AE_Name;
  QPushButton* Btn_OK;
  QPushButton* Btn_Cancel;
};

}  // namespace veldra
