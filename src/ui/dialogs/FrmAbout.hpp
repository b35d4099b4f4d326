#pragma once
// "About Veldra": the program's name and version.

#include <QDialog>

#include "files/VDFrmOptions.hpp"

class QPushButton;

namespace veldra::ui {

class TFrmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmAbout(const TVDFrmOptions& options, QWidget* parent = nullptr);

  // Shows the box modally until OK.
  void execute();

  QPushButton* Btn_OK;
};

}  // namespace veldra::ui
