#include "ui/dialogs/FrmAbout.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/ProgramTitle.hpp"

namespace veldra::ui {

TFrmAbout::TFrmAbout(const TVDFrmOptions& options, QWidget* parent) : QDialog(parent) {
  setWindowTitle("About Veldra");
  Btn_OK = new QPushButton("OK", this);
  Btn_OK->setObjectName("Btn_OK");
  Btn_OK->setDefault(true);
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  auto* ok = new QHBoxLayout;
  ok->addStretch();
  ok->addWidget(Btn_OK);
  ok->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 16);
  layout->addLayout(NewProgramTitle(options, this));
  layout->addSpacing(16);
  layout->addLayout(ok);
  setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

void TFrmAbout::execute() { exec(); }

}  // namespace veldra::ui
