/*
 * Lays out one push button per TBlock in a grid, each showing its caption and note from kBlocks. A
 * click is re-emitted as BlockClicked with the block's number, which the owner uses to open the
 * matching page.
 */
#include "ui/pages/OverviewPage.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace veldra::ui {

namespace {

struct TBlockText {
  const char* Name;
  const char* Caption;
  const char* Note;
};

// Indexed by TBlock value, so the rows must stay in the order Simulation, Climate, Paddocks,
// Management.
constexpr TBlockText kBlocks[] = {
    {"Blk_Simulation", "Simulation", "Dates, loops, what is included; run and results"},
    {"Blk_Climate", "Climate", "Daily climate file and site"},
    {"Blk_Paddocks", "Paddocks", "Paddocks, pastures, crops and soils"},
    {"Blk_Management", "Management", "Stock, grazing, cutting, feeding, fertiliser, irrigation"},
};

}  // namespace

TOverviewPage::TOverviewPage(QWidget* parent) : QWidget(parent) {
  setObjectName("OverviewPage");
  auto* grid = new QGridLayout(this);
  grid->setSpacing(24);
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(0, 1);
  // Climate and paddocks feed the simulation from above, management from below.
  const int rows[] = {2, 1, 1, 3}, cols[] = {2, 1, 3, 2};
  for (int b = Simulation; b <= Management; ++b) {
    auto* block = new QPushButton(QString("%1\n\n%2").arg(kBlocks[b].Caption, kBlocks[b].Note));
    block->setObjectName(kBlocks[b].Name);
    block->setMinimumSize(240, 90);
    block->setStyleSheet(
        "QPushButton { font-weight: bold; border: 2px solid #4a6e9c; border-radius: 8px;"
        " background: #eef3fa; padding: 8px; } QPushButton:hover { background: #dbe7f6; }");
    grid->addWidget(block, rows[b], cols[b]);
    // b is captured by value, so each button reports its own block.
    connect(block, &QPushButton::clicked, this, [this, b] { emit BlockClicked(b); });
  }
  // Together with the stretch on row 0 and column 0, this keeps the blocks centred as the page
  // grows.
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(4, 1);
}

}  // namespace veldra::ui
