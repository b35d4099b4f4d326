/*
 * Keeps the Screen and Clipboard settings in FSets[0] and FSets[1], which are the options' sets 1
 * and 2. The entries show one set at a time, the one in FEditedSet. Turning the radio buttons
 * stores what the entries show into the set being left, then loads the other set. Every edit
 * rebuilds the shown settings and redraws the test graph with them. On OK the set on screen is
 * taken from the entries before both sets are written back.
 */
#include "ui/dialogs/FrmGraphOptions.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "export/FrmDialogButtons.hpp"
#include "graphs/EvGraph2.hpp"
#include "ui/widgets/SpinEdits.hpp"

namespace veldra::ui {
namespace {

// The test graph's curves take their colours from FLC[1] to FLC[8].
constexpr int kTestCurves = 8;

TISpinEdit* NewIntEdit(const char* objectName, int minValue, int maxValue, QWidget* parent) {
  auto* edit = new TISpinEdit(parent);
  edit->setObjectName(objectName);
  edit->SetMinValue(minValue);
  edit->SetMaxValue(maxValue);
  return edit;
}

QFont WithPointSize(QFont font, int size) {
  font.setPointSize(size);
  return font;
}

// A colour of the options (0x00BBGGRR).
QColor OptionColor(uint32_t bgr) {
  // The low byte is red: 0x000080FF gives red 255, green 128, blue 0.
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

// A scale factor as the whole per cent the entries show.
int Percent(float scaleFactor) { return static_cast<int>(std::lround(scaleFactor * 100.0f)); }

}  // namespace

void ApplyGraphSettings(TEvGraph2& graph, const TGraphSettings& settings) {
  graph.SetLineWidth(settings.GrLineWd);
  // Only the point size changes; each font keeps the rest of what the graph had. The axes size is
  // used for both legends.
  graph.SetTitleFont(WithPointSize(graph.TitleFont(), settings.GrTitleFontSize));
  graph.SetKeyFont(WithPointSize(graph.KeyFont(), settings.GrKeyFontSize));
  graph.SetXLegendFont(WithPointSize(graph.XLegendFont(), settings.GrLegendFontSize));
  graph.SetYLegendFont(WithPointSize(graph.YLegendFont(), settings.GrLegendFontSize));
  graph.SetNumberFont(WithPointSize(graph.NumberFont(), settings.GrNumberFontSize));
}

TFrmGraphOptions::TFrmGraphOptions(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Graph options");

  RB_Screen = new QRadioButton("Screen", this);
  RB_Screen->setObjectName("RB_Screen");
  // Checked before the toggle is connected at the end, so SwitchSet does not run during
  // construction.
  RB_Screen->setChecked(true);
  RB_Clipboard = new QRadioButton("Clipboard", this);
  RB_Clipboard->setObjectName("RB_Clipboard");
  auto* sets = new QHBoxLayout;
  sets->addWidget(RB_Screen);
  sets->addWidget(RB_Clipboard);
  sets->addStretch();

  SE_TitleFont = NewIntEdit("SE_TitleFont", 4, 48, this);
  SE_KeyFont = NewIntEdit("SE_KeyFont", 4, 48, this);
  SE_AxesFont = NewIntEdit("SE_AxesFont", 4, 48, this);
  SE_NumberFont = NewIntEdit("SE_NumberFont", 4, 48, this);
  SE_LineWidth = NewIntEdit("SE_LineWidth", 1, 10, this);
  // Scale factors from 10 % to 400 %, that is 0.1 to 4.0, in steps of 5.
  SE_WidthSf = NewIntEdit("SE_WidthSf", 10, 400, this);
  SE_WidthSf->SetIncrement(5);
  SE_HeightSf = NewIntEdit("SE_HeightSf", 10, 400, this);
  SE_HeightSf->SetIncrement(5);
  CB_DrawBorder = new QCheckBox("Draw border", this);
  CB_DrawBorder->setObjectName("CB_DrawBorder");
  Btn_CopyGraph = new QPushButton("Copy graph", this);
  Btn_CopyGraph->setObjectName("Btn_CopyGraph");

  auto* entries = new QGridLayout;
  int row = 0;
  const auto addRow = [&](const char* text, QWidget* field) {
    auto* label = new QLabel(text, this);
    label->setBuddy(field);
    entries->addWidget(label, row, 0);
    entries->addWidget(field, row++, 1);
    // The label is returned so that the Clipboard-only rows can hide it together with their field.
    return label;
  };
  addRow("Title font", SE_TitleFont);
  addRow("Key font", SE_KeyFont);
  addRow("Axes font", SE_AxesFont);
  addRow("Number font", SE_NumberFont);
  addRow("Line width", SE_LineWidth);
  // What only the Clipboard set has: hidden for the Screen set, keeping its room.
  FClipboardOnly = {addRow("Horizontal scale factor (%)", SE_WidthSf), SE_WidthSf,
                    addRow("Vertical scale factor (%)", SE_HeightSf), SE_HeightSf, CB_DrawBorder,
                    Btn_CopyGraph};
  entries->addWidget(CB_DrawBorder, row++, 0, 1, 2);
  entries->addWidget(Btn_CopyGraph, row++, 0, 1, 2);
  for (QWidget* widget : FClipboardOnly) {
    QSizePolicy keepRoom = widget->sizePolicy();
    // The hidden widgets keep their room, so the layout does not shift when the set is switched.
    keepRoom.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(keepRoom);
    widget->setVisible(false);
  }

  auto* settings = new QVBoxLayout;
  settings->addLayout(sets);
  settings->addLayout(entries);
  settings->addStretch();

  Graph_Test = new TEvGraph2;
  Graph_Test->setObjectName("Graph_Test");
  Graph_Test->SetTitle("Test graph");
  Graph_Test->SetNoCurves(kTestCurves);
  Graph_Test->SetDefaultData();
  auto* graphArea = new QScrollArea(this);
  graphArea->setObjectName("SA_TestGraph");
  // The scroll area takes ownership of the graph.
  graphArea->setWidget(Graph_Test);
  graphArea->setAlignment(Qt::AlignCenter);
  // The graph's starting size is the base that the scale factors multiply. The area is 24 px
  // larger in each direction.
  FTestGraphSize = Graph_Test->size();
  graphArea->setMinimumSize(FTestGraphSize + QSize(24, 24));

  QHBoxLayout* buttons = NewOkCancelRow(this, Btn_OK, Btn_Cancel);

  auto* body = new QHBoxLayout;
  body->addLayout(settings);
  body->addWidget(graphArea, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addLayout(buttons);

  // Only RB_Screen is connected. Its toggled signal fires on every switch in either direction.
  connect(RB_Screen, &QRadioButton::toggled, this, &TFrmGraphOptions::SwitchSet);
  for (TISpinEdit* edit :
       {SE_TitleFont, SE_KeyFont, SE_AxesFont, SE_NumberFont, SE_LineWidth, SE_WidthSf, SE_HeightSf})
    connect(edit, &TISpinEdit::ValueEdited, this, &TFrmGraphOptions::RedrawTestGraph);
  connect(CB_DrawBorder, &QCheckBox::toggled, this, &TFrmGraphOptions::RedrawTestGraph);
  connect(Btn_CopyGraph, &QPushButton::clicked, this, [this] {
    Graph_Test->SetCopyIncludeBorder(CB_DrawBorder->isChecked());
    Graph_Test->DrawGraph(1);
  });
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  // At this point FSets holds default-built settings; execute loads the real ones.
  ShowSet(0);
}

int TFrmGraphOptions::ShownSet() const { return RB_Clipboard->isChecked() ? 1 : 0; }

TGraphSettings TFrmGraphOptions::ShownSettings() const {
  // The copy starts from the stored set, so fields with no entries keep their values.
  TGraphSettings shown = FSets[FEditedSet];
  shown.GrTitleFontSize = SE_TitleFont->Value();
  shown.GrKeyFontSize = SE_KeyFont->Value();
  shown.GrLegendFontSize = SE_AxesFont->Value();
  shown.GrNumberFontSize = SE_NumberFont->Value();
  shown.GrLineWd = SE_LineWidth->Value();
  // The Screen set's scale factors have no entries and stay as they are.
  if (FEditedSet == 1) {
    shown.GrWidthSf = static_cast<float>(SE_WidthSf->Value()) / 100.0f;
    // An entry of 125 becomes 1.25.
    shown.GrHeightSf = static_cast<float>(SE_HeightSf->Value()) / 100.0f;
  }
  return shown;
}

void TFrmGraphOptions::ShowSet(int set) {
  FEditedSet = set;
  for (QWidget* widget : FClipboardOnly) widget->setVisible(set == 1);
  const TGraphSettings& shown = FSets[set];
  SE_TitleFont->SetValue(shown.GrTitleFontSize);
  SE_KeyFont->SetValue(shown.GrKeyFontSize);
  SE_AxesFont->SetValue(shown.GrLegendFontSize);
  SE_NumberFont->SetValue(shown.GrNumberFontSize);
  SE_LineWidth->SetValue(shown.GrLineWd);
  SE_WidthSf->SetValue(Percent(shown.GrWidthSf));
  SE_HeightSf->SetValue(Percent(shown.GrHeightSf));
  // The graph is redrawn once, after every entry has been set.
  RedrawTestGraph();
}

void TFrmGraphOptions::SwitchSet() {
  // Skips a toggle that leaves the radio buttons on the set already being edited.
  if (ShownSet() == FEditedSet) return;
  // The entries must be saved before ShowSet overwrites them.
  FSets[FEditedSet] = ShownSettings();
  ShowSet(ShownSet());
}

void TFrmGraphOptions::RedrawTestGraph() {
  const TGraphSettings shown = ShownSettings();
  ApplyGraphSettings(*Graph_Test, shown);
  for (int cn = 1; cn <= kTestCurves; ++cn) Graph_Test->SetLineColor(cn, OptionColor(FLC[cn]));
  // The Screen set always draws a black border. The Clipboard set draws it only when "Draw border"
  // is ticked, and white otherwise.
  const bool border = FEditedSet == 0 || CB_DrawBorder->isChecked();
  Graph_Test->SetBorderColor(border ? Qt::black : Qt::white);
  // A base of 400 x 300 with factors 1.25 and 0.5 gives 500 x 150. The Screen set's factors apply
  // here too.
  Graph_Test->resize(static_cast<int>(std::lround(FTestGraphSize.width() * shown.GrWidthSf)),
                     static_cast<int>(std::lround(FTestGraphSize.height() * shown.GrHeightSf)));
  Graph_Test->DrawGraph(0);
}

bool TFrmGraphOptions::execute(TVDFrmOptions& options) {
  RB_Screen->setChecked(true);  // before the sets are loaded: switching keeps what is shown
  FLC = options.LC;
  FSets = {options.GetGraphSettings(1), options.GetGraphSettings(2)};
  CB_DrawBorder->setChecked(options.GrCopyIncludeBorder);
  ShowSet(0);
  if (exec() != QDialog::Accepted) return false;
  // The set on screen lives only in the entries, so it is stored before the write-back.
  FSets[FEditedSet] = ShownSettings();
  options.SetGraphSettings(1, FSets[0]);
  options.SetGraphSettings(2, FSets[1]);
  options.GrCopyIncludeBorder = CB_DrawBorder->isChecked();
  return true;
}

}  // namespace veldra::ui
