#pragma once
// "Import module": a parameter set being added to the library has the name of one already
// there. Shows where the set comes from and who wrote it, and asks for the name to keep it
// under; the name shown at first overwrites the library's set.

#include <QDialog>
#include <string>

#include "files/FileProps.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace veldra::ui {

class TFrmImportModule : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmImportModule(QWidget* parent = nullptr);

  // Shows the set's file name and header with name in the field; true and the name, without
  // surrounding blanks, on OK. OK without a name says "Invalid name" and keeps the dialog open.
  bool execute(const std::string& fileName, const TFileProps& props, std::string& name);

  QLineEdit* Lbl_FileName;
  QLabel* Lbl_Author;
  QLabel* Lbl_Model;
  QLabel* Lbl_LastSaved;
  QLineEdit* AE_Name;
  QPushButton* Btn_OK;
  QPushButton* Btn_Cancel;
};

}  // namespace veldra::ui
