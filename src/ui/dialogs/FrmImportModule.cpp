/*
 * Asks under which name an imported parameter set is kept, and shows the file's name, author,
 * model and save time. OK runs the name through CheckNameGiven and accepts only when that returns
 * true. When OK is accepted, execute returns the entered name trimmed. On any other close the name
 * is left as it was.
 */
#include "ui/dialogs/FrmImportModule.hpp"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "export/FrmDialogButtons.hpp"
#include "ui/dialogs/NameField.hpp"

namespace veldra::ui {
namespace {

QLabel* NewValueLabel(const char* objectName, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(objectName);
  // Lets the user select the shown text with the mouse.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

TFrmImportModule::TFrmImportModule(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Import module");
  // A read-only field that looks like a label, so a long path scrolls instead of widening the
  // dialog.
  Lbl_FileName = new QLineEdit(this);
  Lbl_FileName->setObjectName("Lbl_FileName");
  Lbl_FileName->setReadOnly(true);
  Lbl_FileName->setFrame(false);
  QPalette plain = Lbl_FileName->palette();
  // The field's background takes the window colour, so it blends in with the labels.
  plain.setColor(QPalette::Base, plain.color(QPalette::Window));
  Lbl_FileName->setPalette(plain);
  Lbl_FileName->setMinimumWidth(380);
  Lbl_Author = NewValueLabel("Lbl_Author", this);
  Lbl_Model = NewValueLabel("Lbl_Model", this);
  Lbl_LastSaved = NewValueLabel("Lbl_LastSaved", this);
  auto* header = new QFormLayout;
  header->addRow("File name:", Lbl_FileName);
  header->addRow("Author:", Lbl_Author);
  header->addRow("Model:", Lbl_Model);
  header->addRow("Last saved:", Lbl_LastSaved);

  auto* exists = new QLabel("A parameter set with this name already exists.", this);
  auto* choose = new QLabel("You can choose a new name or keep the existing name.", this);
  auto* overwrite = new QLabel(
      "If you click 'OK' without changing the name then the existing parameter set will be "
      "overwritten.",
      this);
  // Only the long third sentence wraps.
  overwrite->setWordWrap(true);

  auto* nameLabel = new QLabel("Parameter set name:", this);
  AE_Name = NewNameField(this);
  nameLabel->setBuddy(AE_Name);

  QHBoxLayout* buttons = NewOkCancelRow(this, Btn_OK, Btn_Cancel);
  connect(Btn_OK, &QPushButton::clicked, this, [this] {
    // When the check fails, the dialog stays open.
    if (CheckNameGiven(this, AE_Name)) accept();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(header);
  layout->addSpacing(8);
  layout->addWidget(exists);
  layout->addWidget(choose);
  layout->addWidget(overwrite);
  layout->addSpacing(8);
  layout->addWidget(nameLabel);
  layout->addWidget(AE_Name);
  layout->addLayout(buttons);
}

bool TFrmImportModule::execute(const std::string& fileName, const TFileProps& props,
                               std::string& name) {
  Lbl_FileName->setText(QString::fromStdString(fileName));  // ends in view: the file's own name
  Lbl_Author->setText(QString::fromStdString(props.Author));
  // The model is shown as its name followed by vst in parentheses.
  Lbl_Model->setText(QString::fromStdString(props.ModelName + " (" + props.vst + ")"));
  Lbl_LastSaved->setText(QString::fromStdString(props.dtStr));
  AE_Name->setText(QString::fromStdString(name));
  // The proposed name is selected, so typing replaces it. OK without editing keeps that name.
  AE_Name->selectAll();
  AE_Name->setFocus();
  if (exec() != QDialog::Accepted) return false;
  // Surrounding blanks are dropped from the returned name.
  name = AE_Name->text().trimmed().toStdString();
  return true;
}

}  // namespace veldra::ui
