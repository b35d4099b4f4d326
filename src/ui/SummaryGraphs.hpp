#pragma once
// The nine summary graphs of the Simulation page, "Gr_1_1" to "Gr_3_3" in a 3 x 3 grid, or one
// of them over the whole panel ("Full screen"). A left or right click on a graph is handed on
// with its grid position; what the click does is the window's business.

#include <QWidget>
#include <array>

class QGridLayout;

namespace veldra {
class TEvGraph2;
}

namespace veldra::ui {

class TSummaryGraphs : public QWidget {
  Q_OBJECT

 public:
  explicit TSummaryGraphs(QWidget* parent = nullptr);

  // Row i and column j, 1..3.
  TEvGraph2* Graph(int i, int j) const { return FGraphs[(i - 1) * 3 + (j - 1)]; }
  // Draws the graph as it is filled, or leaves it blank; a blank graph stays blank when the
  // panel is resized (the graph control would otherwise draw its default picture).
  void Draw(int i, int j);
  void Clear(int i, int j);
  void ClearAll();

  // One graph over the whole panel, or all nine again.
  void ShowFullScreen(int i, int j);
  void ShowAll();
  bool FullScreen() const { return FFull != nullptr; }

 signals:
  void LeftClicked(int i, int j);
  void RightClicked(int i, int j, const QPoint& globalPos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<TEvGraph2*, 9> FGraphs{};
  std::array<bool, 9> FBlank{};
  QGridLayout* FGrid;
  TEvGraph2* FFull = nullptr;
};

}  // namespace veldra::ui
