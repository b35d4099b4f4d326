#pragma once
// "Graph options": the two graph settings sets, "Screen" (graphs shown in the program) and
// "Clipboard" (graphs copied as pictures), edited one at a time against a test graph that is
// redrawn with the set being edited on every change.

#include <QDialog>
#include <array>
#include <vector>

#include "files/VDFrmOptions.hpp"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace veldra {
class TEvGraph2;
}

namespace veldra::ui {

class TISpinEdit;

// Gives a graph the line width and font sizes of a settings set (title, key, axis legends and
// axis numbers).
void ApplyGraphSettings(TEvGraph2& graph, const TGraphSettings& settings);

class TFrmGraphOptions : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmGraphOptions(QWidget* parent = nullptr);

  // Shows the options' sets modally, Screen first; on OK both sets and the clipboard border
  // choice are written back and true is returned. Cancel changes nothing.
  bool execute(TVDFrmOptions& options);

  QRadioButton* RB_Screen;
  QRadioButton* RB_Clipboard;
  TISpinEdit* SE_TitleFont;
  TISpinEdit* SE_KeyFont;
  TISpinEdit* SE_AxesFont;
  TISpinEdit* SE_NumberFont;
  TISpinEdit* SE_LineWidth;
  TISpinEdit* SE_WidthSf;   // per cent
  TISpinEdit* SE_HeightSf;  // per cent
  QCheckBox* CB_DrawBorder;
  QPushButton* Btn_CopyGraph;
  TEvGraph2* Graph_Test;
  QPushButton* Btn_OK;
  QPushButton* Btn_Cancel;

 private:
  // 0 Screen, 1 Clipboard.
  int ShownSet() const;
  void ShowSet(int set);
  TGraphSettings ShownSettings() const;
  // Keeps what is shown in the set being left, then shows the other.
  void SwitchSet();
  void RedrawTestGraph();

  std::array<TGraphSettings, 2> FSets;
  std::array<uint32_t, 11> FLC{};  // the curve colours of the options
  int FEditedSet = 0;
  QSize FTestGraphSize;
  std::vector<QWidget*> FClipboardOnly;  // shown for the Clipboard set only  // the test graph's size when the dialog opened
};

}  // namespace veldra::ui
