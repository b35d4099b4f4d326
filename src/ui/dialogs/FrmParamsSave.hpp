#pragma once
// "Save parameter set": asks the editors for the name of the set to save. Enter is OK, Escape
// is Cancel and also raises the options' Escape flag, so the editor behind does not take the
// same key as its own close.

#include <QDialog>
#include <string>

#include "files/VDFrmOptions.hpp"

class QLineEdit;
class QPushButton;

namespace veldra::ui {

class TFrmParamsSave : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmParamsSave(TVDFrmOptions& options, QWidget* parent = nullptr);

  // Shows the dialog modally with name in the field; true and the name, without surrounding
  // blanks, on OK. OK without a name says "Invalid name" and keeps the dialog open.
  bool execute(std::string& name);

  QLineEdit* AE_Name;
  QPushButton* Btn_OK;
  QPushButton* Btn_Cancel;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TVDFrmOptions& FOptions;
};

}  // namespace veldra::ui
