/*
 * Creates one check box per paddock, 1 to 30, and keeps it in FBoxes by paddock number, leaving
 * element 0 null. Flags and SetFlags map between these boxes and a flag array by the same number,
 * and neither reads nor sets element 0.
 */
#include "ui/pages/PaddockChecks.hpp"

#include <QCheckBox>
#include <QGridLayout>

namespace veldra::ui {

TPaddockChecks::TPaddockChecks(QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(8);
  for (int p = 1; p < static_cast<int>(FBoxes.size()); ++p) {
    auto* box = new QCheckBox(QString::number(p), this);
    box->setObjectName(QString("Paddock%1").arg(p));
    // Ten boxes to a row: paddock 11 goes to row 1, column 0.
    grid->addWidget(box, (p - 1) / 10, (p - 1) % 10);
    // clicked comes only from the user, so SetFlags and other code that sets boxes raise no
    // Changed.
    connect(box, &QCheckBox::clicked, this, &TPaddockChecks::Changed);
    FBoxes[p] = box;
  }
}

TPaddockFlags TPaddockChecks::Flags() const {
  TPaddockFlags flags{};
  for (int p = 1; p < static_cast<int>(FBoxes.size()); ++p) flags[p] = FBoxes[p]->isChecked();
  return flags;
}

void TPaddockChecks::SetFlags(const TPaddockFlags& flags) {
  for (int p = 1; p < static_cast<int>(FBoxes.size()); ++p) {
    // Blocks the box's other signals, such as toggled, while its state is set.
    const QSignalBlocker quiet(FBoxes[p]);
    FBoxes[p]->setChecked(flags[p]);
  }
}

}  // namespace veldra::ui
