#pragma once
// The graph control without a window: every property, the data and the drawing. The same
// code draws into the control's picture, into an image, onto the clipboard or into a PNG or
// SVG file, so graphs can be drawn headless (the offscreen platform needs no display).
//
// Needs a QGuiApplication (fonts). Sizes are in pixels; font sizes are points at 96 dots per
// inch, so a drawing looks the same on every device.

#include <QColor>
#include <QFont>
#include <QPicture>
#include <QString>
#include <array>
#include <cstdint>

#include "graphs/GraphAxes.hpp"
#include "graphs/GraphType.hpp"

class QIODevice;
class QImage;
class QPainter;

namespace veldra {

inline constexpr int kGrMaxCurves = 40;   // curves 1..40
inline constexpr int kGrMaxPoint = 1000;  // points 0..1000

// x or y of curve 1..40 (row 0 unused), point 0..1000.
using TDataArray = std::array<std::array<float, kGrMaxPoint + 1>, kGrMaxCurves + 1>;
template <class T>
using TCurveArray = std::array<T, kGrMaxCurves + 1>;  // curves 1..40

enum class TFontDrn { horizontal, vertical };
enum class TXAxisPosn { XAxisTop, XAxisMiddle, XAxisBottom };
enum class TYAxisPosn { YAxisLeft, YAxisMiddle, YAxisRight };

// A rectangle by its edges in pixels: Right and Bottom are the far edges.
struct TGrRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TGrRect&) const = default;
};

// File formats a graph can be written to.
enum class TGraphFileFormat { Png, Svg };

class TEvGraphCore {
 public:
  TEvGraphCore();
  virtual ~TEvGraphCore() = default;
  TEvGraphCore(const TEvGraphCore&) = default;
  TEvGraphCore& operator=(const TEvGraphCore&) = default;

  void SetDefaults();
  void SetDefaultColors();
  // The default colour of curve cn (1..40): the colour a colour index cn stands for.
  static QColor DefaultLineColor(int cn);
  // Illustrative curves: for curve k, y = k(x - x0)*50/(k(x - x0) + 50) over 0..50, over
  // 1996 for date graphs, over the months for month graphs; negated for depth graphs.
  void SetDefaultData();
  // Every x and y becomes 0.
  void ClearData();

  // Size of the drawing in pixels (the control's size).
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetSize(int width, int height);

  // Properties.
  TGraphType GraphType() const { return FGraphType; }
  void SetGraphType(TGraphType v) { FGraphType = v; }
  int NoCurves() const { return FNoCurves; }
  void SetNoCurves(int v);
  int NoPts() const { return FNoPts; }
  void SetNoPts(int v);
  const QString& DataSymbol(int cn) const { return FDataSymbol[cn]; }
  void SetDataSymbol(int cn, const QString& v) { FDataSymbol[cn] = v; }
  bool DateGraph() const { return FDateGraph; }
  void SetDateGraph(bool v) { FDateGraph = v; }
  bool MonthGraph() const { return FMonthGraph; }
  void SetMonthGraph(bool v) { FMonthGraph = v; }
  bool YearGraph() const { return FYearGraph; }
  void SetYearGraph(bool v) { FYearGraph = v; }
  bool ShowYear() const { return FShowYear; }
  void SetShowYear(bool v) { FShowYear = v; }
  bool ShowCentury() const { return FShowCentury; }
  void SetShowCentury(bool v) { FShowCentury = v; }
  bool ShowDay() const { return FShowDay; }
  void SetShowDay(bool v) { FShowDay = v; }
  bool ShowXLegend() const { return FShowXLegend; }
  void SetShowXLegend(bool v) { FShowXLegend = v; }
  bool DepthGraph() const { return FDepthGraph; }
  void SetDepthGraph(bool v) { FDepthGraph = v; }
  bool XZeroOrigin() const { return FXZeroOrigin; }
  void SetXZeroOrigin(bool v) { FXZeroOrigin = v; }
  bool YZeroOrigin() const { return FYZeroOrigin; }
  void SetYZeroOrigin(bool v) { FYZeroOrigin = v; }
  float XRangeMn() const { return FXRangeMn; }
  void SetXRangeMn(float v) { FXRangeMn = v; }
  float YRangeMn() const { return FYRangeMn; }
  void SetYRangeMn(float v) { FYRangeMn = v; }
  bool Border3D() const { return FBorder3D; }
  // Also sets the border colour: the background colour with a 3-D border, else black.
  void SetBorder3D(bool v);
  bool CopyIncludeBorder() const { return FCopyIncludeBorder; }
  void SetCopyIncludeBorder(bool v) { FCopyIncludeBorder = v; }
  const QColor& BorderColor() const { return FBorderColor; }
  void SetBorderColor(const QColor& v) { FBorderColor = v; }
  const QColor& BackColor() const { return FBackColor; }
  void SetBackColor(const QColor& v) { FBackColor = v; }
  // Axes, numbers, legends and the key frame; every text but the title and the key entries.
  const QColor& PenColor() const { return FPenColor; }
  void SetPenColor(const QColor& v) { FPenColor = v; }
  int LineWidth() const { return FLineWidth; }
  void SetLineWidth(int v) { FLineWidth = v; }
  int PenWidth() const { return FPenWidth; }
  void SetPenWidth(int v) { FPenWidth = v; }
  const QString& Title() const { return FTitle; }
  // An empty title also hides the title.
  void SetTitle(const QString& v);
  bool ShowTitle() const { return FShowTitle; }
  void SetShowTitle(bool v) { FShowTitle = v; }
  const QFont& TitleFont() const { return FTitleFont; }
  void SetTitleFont(const QFont& v) { FTitleFont = v; }
  const QColor& TitleFontColor() const { return FTitleFontColor; }
  void SetTitleFontColor(const QColor& v) { FTitleFontColor = v; }
  const QString& XLegend() const { return FXLegend; }
  void SetXLegend(const QString& v) { FXLegend = v; }
  const QFont& XLegendFont() const { return FXLegendFont; }
  void SetXLegendFont(const QFont& v) { FXLegendFont = v; }
  const QString& YLegend() const { return FYLegend; }
  void SetYLegend(const QString& v) { FYLegend = v; }
  const QFont& YLegendFont() const { return FYLegendFont; }
  void SetYLegendFont(const QFont& v) { FYLegendFont = v; }
  TFontDrn YLegendDrn() const { return FYLegendDrn; }
  void SetYLegendDrn(TFontDrn v) { FYLegendDrn = v; }
  const QFont& NumberFont() const { return FNumberFont; }
  void SetNumberFont(const QFont& v) { FNumberFont = v; }
  const QString& KeyText(int cn) const { return FKeyText[cn]; }
  void SetKeyText(int cn, const QString& v) { FKeyText[cn] = v; }
  const QFont& KeyFont() const { return FKeyFont; }
  void SetKeyFont(const QFont& v) { FKeyFont = v; }
  bool ShowKey() const { return FShowKey; }
  void SetShowKey(bool v) { FShowKey = v; }
  bool KeyWidthFixed() const { return FKeyWidthFixed; }
  void SetKeyWidthFixed(bool v) { FKeyWidthFixed = v; }
  // Width of a fixed key, in widths of "M" of the key font.
  int KeyWidth() const { return FKeyWidth; }
  void SetKeyWidth(int v) { FKeyWidth = v; }
  int Margin() const { return FMargin; }
  void SetMargin(int v) { FMargin = v; }
  bool CalcRss() const { return FCalcRss; }
  void SetCalcRss(bool v) { FCalcRss = v; }
  const QColor& LineColor(int cn) const { return FLineColor[cn]; }
  void SetLineColor(int cn, const QColor& v) { FLineColor[cn] = v; }
  // 0 solid, anything else dashed.
  uint8_t LineType(int cn) const { return FLineType[cn]; }
  void SetLineType(int cn, uint8_t v) { FLineType[cn] = v; }
  bool IncludeInKey(int cn) const { return FIncludeInKey[cn]; }
  void SetIncludeInKey(int cn, bool v) { FIncludeInKey[cn] = v; }

  // Data: curves 1..40, points 0..1000. With LimitPoints only points MinPoint..MaxPoint are
  // drawn and scaled (a date axis still spans all points).
  TDataArray x{};
  TDataArray y{};
  bool LimitPoints = false;
  int MinPoint = 0;
  int MaxPoint = 0;

  // Working state of the last drawing.
  double xMn = 0.0, xMx = 0.0, xOrigin = 0.0, xIncr = 0.0;
  int xPrec = 0;
  double yMn = 0.0, yMx = 0.0, yOrigin = 0.0, yIncr = 0.0;
  int yPrec = 0;
  double xMn_old = 0.0, xMx_old = 0.0;  // the data's x range before rounding
  TXAxisPosn XAxisPosn = TXAxisPosn::XAxisBottom;
  TYAxisPosn YAxisPosn = TYAxisPosn::YAxisLeft;
  TGrRect GraphRect, KeyRect;
  int xTickLen = 0, yTickLen = 0;
  int yLegendWd = 0, YNumbersWidth = 0;
  bool DateMonthInc = false;  // the date axis counts months, else years
  double BarTh = 0.0;         // bar width before it is limited to 1..10 pixels
  int GapTh = 0;
  bool ShowAllNumbers_x = true, ShowAllNumbers_y = true;
  int NoCurvesInKey = 0;
  // Label dates that could not be computed in the last drawing ("Graph error").
  int GraphErrors = 0;

  // Data range, axes, origins and axis positions (drawing steps 1 to 5).
  void CalcAxes();
  // Key and graph rectangles, legend width and tick lengths (drawing step 6); after CalcAxes.
  void CalcLayout();
  // Pixel of a data value on the last drawing's axes.
  int XPixel(double xv) const;
  int YPixel(double yv) const;

  // Draws the whole graph onto a painter whose device is Width() x Height().
  void Paint(QPainter& painter);
  QPicture DrawPicture();
  QImage DrawImage();
  // Writes the graph to a file, complete or not at all (written under a temporary name in the
  // same folder and renamed). False when the file cannot be written.
  bool SaveToFile(const QString& path, TGraphFileFormat format);
  // The data as text: a header "x1", TAB, "y1", TAB, "x2" ... then per point 0..NoPts a line
  // starting with CR LF of every curve's x and y, tab-separated, with "." decimals.
  QString DataText() const;
  // Writes an SVG drawing of the graph to a device.
  bool WriteSvg(QIODevice& device);
  // The picture as an image and as SVG with the border of copies: black when
  // CopyIncludeBorder, else white. The border colour is restored afterwards.
  QImage DrawCopyImage();
  QByteArray DrawCopySvg();

 protected:
  // The drawing's background: filled with BackColor, with its border.
  void PaintBackground(QPainter& painter) const;

 private:
  int FirstPoint() const { return LimitPoints ? MinPoint : 0; }
  int LastPoint() const { return LimitPoints ? MaxPoint : FNoPts; }
  QFont DeviceFont(const QFont& font) const;
  QString NumberText(double v, int prec) const;
  QString MonthText(double xv, bool narrow) const;
  void PaintXAxis(QPainter& painter);
  void PaintDateAxis(QPainter& painter);
  void PaintYAxis(QPainter& painter) const;
  void PaintYLegend(QPainter& painter) const;
  void PaintLines(QPainter& painter) const;
  void PaintBars(QPainter& painter);
  void PaintKey(QPainter& painter) const;
  void PaintTitle(QPainter& painter) const;
  // Draws text with its top left corner at (left, top), where the layout rules place text.
  void TextOut(QPainter& painter, int left, int top, const QString& text) const;
  // An x-axis label centred on `centre`, left out when it would crowd the label before it
  // (whose right edge is lastRight, updated when this one is drawn).
  void XLabel(QPainter& painter, int centre, int top, const QString& text, int& lastRight) const;
  // Border, key frame and axes are drawn without anti-aliasing, so one-pixel lines stay sharp.
  void AxisPen(QPainter& painter) const;
  // Runs draw with the border of copies (flat, black or white), then restores the border.
  template <class Draw>
  auto WithCopyBorder(Draw draw);
  // Top of the x-axis label row: above a top axis, else at the foot of the graph.
  int LabelRowTop() const;
  bool XLegendShown() const;

  int FWidth = 350;
  int FHeight = 300;
  TGraphType FGraphType = TGraphType::Line;
  int FNoCurves = 4;
  int FNoPts = 50;
  TCurveArray<QString> FDataSymbol;
  bool FDateGraph = false, FMonthGraph = false, FYearGraph = false;
  bool FShowYear = true, FShowCentury = true, FShowDay = true;
  bool FShowXLegend = true;
  bool FDepthGraph = false;
  bool FXZeroOrigin = false, FYZeroOrigin = false;
  float FXRangeMn = 0.1f, FYRangeMn = 0.1f;
  bool FBorder3D = false;
  bool FCopyIncludeBorder = false;
  QColor FBorderColor, FBackColor, FPenColor;
  int FLineWidth = 2;
  int FPenWidth = 1;
  QString FTitle;
  bool FShowTitle = true;
  QFont FTitleFont;
  QColor FTitleFontColor;
  QString FXLegend;
  QFont FXLegendFont;
  QString FYLegend;
  QFont FYLegendFont;
  TFontDrn FYLegendDrn = TFontDrn::vertical;
  QFont FNumberFont;
  TCurveArray<QString> FKeyText;
  QFont FKeyFont;
  bool FShowKey = true;
  bool FKeyWidthFixed = false;
  int FKeyWidth = 10;
  int FMargin = 10;
  bool FCalcRss = false;
  TCurveArray<QColor> FLineColor;
  TCurveArray<uint8_t> FLineType{};
  TCurveArray<bool> FIncludeInKey{};
};

}  // namespace veldra
