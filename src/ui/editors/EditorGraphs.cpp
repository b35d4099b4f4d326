/*
 * Creates graph controls with the editors' common settings, fills them by sampling curve functions
 * over a shared x range, and lays them out two to a row on a scrolling page.
 */
#include "ui/editors/EditorGraphs.hpp"

#include <QGridLayout>
#include <QScrollArea>

#include "graphs/EvGraph2.hpp"

namespace veldra::ui {

TEvGraph2* NewResponseGraph(const char* objectName, const QString& title, const QString& xLegend,
                            const QString& yLegend) {
  auto* graph = new TEvGraph2;
  graph->setObjectName(objectName);
  graph->SetTitle(title);
  graph->SetXLegend(xLegend);
  graph->SetYLegend(yLegend);
  graph->SetYZeroOrigin(true);
  graph->setMinimumSize(340, 260);
  return graph;
}

void DrawResponse(TEvGraph2& graph, const TResponseAxis& axis, const std::vector<TResponseCurve>& curves) {
  graph.ClearData();
  // The control numbers curves from 1, so curve c of the vector goes to index c + 1.
  graph.SetNoCurves(static_cast<int>(curves.size()));
  // SetNoPts gets n, while the loop writes n + 1 points, indices 0 to n. n must be above zero,
  // because x divides by it. For example, with x0 0, x1 1000 and n 500, point 250 lies at x 500.
  graph.SetNoPts(axis.n);
  // A key is shown only when the graph has more than one curve.
  graph.SetShowKey(curves.size() > 1);
  for (size_t c = 0; c < curves.size(); ++c) {
    const int cn = static_cast<int>(c) + 1;
    graph.SetKeyText(cn, curves[c].key);
    for (int p = 0; p <= axis.n; ++p) {
      const float xv = axis.x0 + (axis.x1 - axis.x0) * static_cast<float>(p) / static_cast<float>(axis.n);
      graph.x[cn][p] = xv;
      graph.y[cn][p] = curves[c].y(xv);
    }
  }
  graph.DrawGraph(0);
}

QWidget* GraphPage(const std::vector<TEvGraph2*>& graphs) {
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  for (size_t i = 0; i < graphs.size(); ++i) {
    graphs[i]->setParent(page);
    // Graph i goes to row i / 2 and column i % 2, so three graphs fill row 0 and the left half of
    // row 1.
    grid->addWidget(graphs[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
  }
  // The page belongs to the scroll area, which is returned without a parent for the caller to own.
  // setWidgetResizable lets the page fill the viewport.
  scroll->setWidget(page);
  return scroll;
}

}  // namespace veldra::ui
