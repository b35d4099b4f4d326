/*
 * Builds the About box from the program title and an OK row.
 */
#include "ui/dialogs/FrmAbout.hpp"

#include <QVBoxLayout>

#include "export/FrmDialogButtons.hpp"
#include "ui/dialogs/ProgramTitle.hpp"

namespace veldra::ui {

TFrmAbout::TFrmAbout(const TVDFrmOptions& options, QWidget* parent) : QDialog(parent) {
  setWindowTitle("About Veldra");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 16);
  layout->addLayout(NewProgramTitle(options, this));
  layout->addSpacing(16);
  layout->addLayout(NewOkRow(this, Btn_OK));
  // The box cannot be resized. It takes the height of its content and a width of at least 320 px.
  setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

// Whatever exec returns is not used.
void TFrmAbout::execute() { exec(); }

}  // namespace veldra::ui
