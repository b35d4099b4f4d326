/*
 * Builds the three centred title labels from the options and the build's version. It returns a
 * layout with no parent, for the caller to place.
 */
#include "ui/dialogs/ProgramTitle.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "Version.hpp"

namespace veldra::ui {

QVBoxLayout* NewProgramTitle(const TVDFrmOptions& options, QWidget* parent) {
  auto* name = new QLabel(QString::fromStdString(options.ProgNameFull()), parent);
  name->setObjectName("Lbl_ProgName");
  QFont large = name->font();
  // Twice the label's inherited point size, and bold.
  large.setPointSizeF(large.pointSizeF() * 2.0);
  large.setBold(true);
  name->setFont(large);
  auto* version = new QLabel(QStringLiteral("Version %1").arg(kVersion), parent);
  version->setObjectName("Lbl_Version");
  auto* family = new QLabel(
      QString::fromStdString("A " + options.MainProgName() + " biophysical farm model"), parent);

  // The layout has no parent, so the caller must add it, as the splash window does with addLayout.
  // The labels themselves already belong to parent.
  auto* title = new QVBoxLayout;
  for (QLabel* label : {name, version, family}) title->addWidget(label, 0, Qt::AlignHCenter);
  return title;
}

}  // namespace veldra::ui
