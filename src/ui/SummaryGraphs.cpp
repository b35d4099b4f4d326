/*
 * Lays out nine graphs in a 3 x 3 grid and keeps them, row by row, in FGraphs at index (i - 1) * 3
 * + (j - 1), so cell (2, 3) is index 5. FBlank holds one flag per graph at the same index. The
 * widget filters the events of every graph, so a blank graph is cleared again when it is resized
 * and a mouse press becomes a signal with the cell's position. ShowFullScreen and ShowAll move one
 * graph between its own cell and a span over the whole grid, with FFull remembering which graph it
 * is.
 */
#include "ui/SummaryGraphs.hpp"

#include <QGridLayout>
#include <QMouseEvent>

#include "graphs/EvGraph2.hpp"

namespace veldra::ui {

TSummaryGraphs::TSummaryGraphs(QWidget* parent) : QWidget(parent), FGrid(new QGridLayout(this)) {
  setObjectName("SummaryGraphs");
  FGrid->setContentsMargins(0, 0, 0, 0);
  FGrid->setSpacing(4);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      auto* g = new TEvGraph2(this);
      g->setObjectName(QString("Gr_%1_%2").arg(i).arg(j));
      g->setMinimumSize(200, 150);
      g->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      g->installEventFilter(this);
      // The graph must be stored before Clear is called, because Clear reaches it through Graph(i,
      // j).
      FGraphs[(i - 1) * 3 + (j - 1)] = g;
      Clear(i, j);
      FGrid->addWidget(g, i - 1, j - 1);
    }
  }
}

void TSummaryGraphs::Draw(int i, int j) {
  FBlank[(i - 1) * 3 + (j - 1)] = false;
  Graph(i, j)->DrawGraph(0);
}

void TSummaryGraphs::Clear(int i, int j) {
  FBlank[(i - 1) * 3 + (j - 1)] = true;
  Graph(i, j)->Clear();
}

void TSummaryGraphs::ClearAll() {
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) Clear(i, j);
}

void TSummaryGraphs::ShowFullScreen(int i, int j) {
  FFull = Graph(i, j);
  // Every graph other than the chosen one is hidden.
  for (TEvGraph2* g : FGraphs) g->setVisible(g == FFull);
  // The graph takes the whole grid; the other cells are hidden and take no room.
  FGrid->removeWidget(FFull);
  FGrid->addWidget(FFull, 0, 0, 3, 3);
}

void TSummaryGraphs::ShowAll() {
  if (FFull) {
    FGrid->removeWidget(FFull);
    // Puts the graph back in its own cell, found from its index; for index 5 that is layout row 1,
    // column 2.
    for (int k = 0; k < 9; ++k)
      if (FGraphs[k] == FFull) FGrid->addWidget(FFull, k / 3, k % 3);
    FFull = nullptr;
  }
  for (TEvGraph2* g : FGraphs) g->setVisible(true);
}

bool TSummaryGraphs::eventFilter(QObject* watched, QEvent* event) {
  const bool resize = event->type() == QEvent::Resize;
  if (!resize && event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
  for (int k = 0; k < 9; ++k) {
    if (watched != FGraphs[k]) continue;
    if (resize) {
      // Returning false lets a drawn graph handle its own resize. For a blank graph the resize is
      // consumed after Clear.
      if (!FBlank[k]) return false;
      FGraphs[k]->Clear();
      return true;
    }
    const auto* e = static_cast<QMouseEvent*>(event);
    // Turns the index back into row and column, from 1, so index 5 is reported as (2, 3). A press
    // with any button is consumed.
    if (e->button() == Qt::LeftButton) emit LeftClicked(k / 3 + 1, k % 3 + 1);
    if (e->button() == Qt::RightButton)
      emit RightClicked(k / 3 + 1, k % 3 + 1, e->globalPosition().toPoint());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace veldra::ui
