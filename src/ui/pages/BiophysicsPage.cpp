/*
 * Lays out the Biophysics page: a caption and five named buttons stacked in one centred column.
 * The buttons are public so that other code can connect them to the editors.
 */
#include "ui/pages/BiophysicsPage.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace veldra::ui {

TBiophysicsPage::TBiophysicsPage(QWidget* parent) : QWidget(parent) {
  setObjectName("BiophysicsPage");
  auto* grid = new QGridLayout(this);
  // Stretching rows 0 and 7 and columns 0 and 2 keeps the caption and the buttons centred in
  // column 1 as the page grows.
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(0, 1);
  auto* note = new QLabel("Parameter sets of your library");
  note->setAlignment(Qt::AlignCenter);
  grid->addWidget(note, 1, 1);
  // Each button is given its object name and a minimum size of 200 by 40, then placed in column 1
  // at the given row.
  auto button = [&](const char* name, const char* caption, int row) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setMinimumSize(200, 40);
    grid->addWidget(b, row, 1);
    return b;
  };
  Btn_Pasture = button("Btn_Pasture", "Pasture", 2);
  Btn_Crop = button("Btn_Crop", "Crop", 3);
  Btn_Water = button("Btn_Water", "Soil water", 4);
  Btn_Nutrient = button("Btn_Nutrient", "Nutrient", 5);
  Btn_Stock = button("Btn_Stock", "Stock", 6);
  grid->setRowStretch(7, 1);
  grid->setColumnStretch(2, 1);
}

}  // namespace veldra::ui
