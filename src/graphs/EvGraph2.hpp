#pragma once
// The program's graph control: a widget showing the picture the graph core draws. Callers set
// the properties and data, then call DrawGraph(0); DrawGraph(1) puts the same picture on the
// clipboard.

#include <QPicture>
#include <QWidget>

#include "graphs/EvGraphCore.hpp"

namespace veldra {

class TEvGraph2 : public QWidget, public TEvGraphCore {
  Q_OBJECT

 public:
  // 350 x 300 pixels at (10, 10), with the default properties and illustrative data.
  explicit TEvGraph2(QWidget* parent = nullptr);

  // grDevice 0 draws into the control; 1 draws the same picture onto the clipboard, as an
  // image and as SVG, with the border of copies (black when CopyIncludeBorder, else white).
  void DrawGraph(int grDevice);
  // Every x and y becomes 0 and the control shows an empty background.
  void Clear();
  // Puts the data on the clipboard as tab-separated text.
  bool CopyDataToClipboard();
  // Every property, the data, the working state and the picture of another graph; the
  // control keeps its own place and size.
  void Copy(const TEvGraph2& source);

  // The data arrays x and y, not the widget's position (pos() gives that).
  using TEvGraphCore::x;
  using TEvGraphCore::y;

  // The picture shown.
  const QPicture& Picture() const { return MF; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Tells the user that label dates could not be computed ("Graph error"); drawing goes on.
  virtual void ShowGraphError();

 private:
  QPicture MF;
};

}  // namespace veldra
