#pragma once
// The response graphs of the editors: curves computed from the working model object, drawn in
// the program's graph control, two graphs to a row on a page of the topic tree.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace veldra {
class TEvGraph2;
}

namespace veldra::ui {

// One curve: the key text and y(x) at the points of the graph's x range.
struct TResponseCurve {
  QString key;
  std::function<float(float)> y;
};

// Every curve of a graph shares its x points: n + 1 points from x0 to x1.
struct TResponseAxis {
  float x0 = 0.0f, x1 = 1.0f;
  int n = 50;
};

TEvGraph2* NewResponseGraph(const char* objectName, const QString& title, const QString& xLegend,
                            const QString& yLegend);
// Replaces the graph's data by the curves and draws it.
void DrawResponse(TEvGraph2& graph, const TResponseAxis& axis, const std::vector<TResponseCurve>& curves);
// A scrollable page of the graphs, two to a row.
QWidget* GraphPage(const std::vector<TEvGraph2*>& graphs);

}  // namespace veldra::ui
