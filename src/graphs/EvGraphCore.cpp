/*
 * Draws a graph of up to 40 curves, held in fixed x and y arrays, onto any QPainter, so one
 * routine serves a picture, an image, an SVG stream and the copy variants. Paint always runs
 * CalcAxes and then CalcLayout first. Their results go into the public working fields: ranges,
 * increments, origins, axis positions and rectangles. XPixel, YPixel and every Paint step read
 * those fields, so the two calculation steps must come before any mapping to pixels. Drawing then
 * runs background, x or date axis, y axis, y legend, bars or lines, key and title. WithCopyBorder
 * changes the border state only for the length of one drawing.
 */
#include "graphs/EvGraphCore.hpp"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPolygon>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "messages/Messages.hpp"
#include "model/EvDates.hpp"

namespace veldra {

namespace {

// Passes the length explicitly, so the view needs no terminating null.
QString FromView(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Round as the layout rules mean it: to the nearest whole number, halves to even.
int RoundPx(double v) { return static_cast<int>(std::nearbyint(v)); }

// Shortest text that reads back to the same float, with "." decimals; nothing for a point
// without a value, so a spreadsheet shows an empty cell.
QString FloatText(float v) {
  if (!std::isfinite(v)) return {};
  char buf[32];
  // With no format argument, to_chars gives the shortest round-trip form; 32 bytes hold any float,
  // and res.ptr marks the end because no terminator is written.
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return QString::fromLatin1(buf, res.ptr - buf);
}

// Ten colours, which DefaultLineColor cycles through for curves 1 to 20.
const QColor kDefaultColors[10] = {
    QColor(0x33, 0x66, 0x99), QColor(0x99, 0x33, 0x33), QColor(0x33, 0x80, 0x33), QColor(0x66, 0x33, 0x99),
    QColor(0x00, 0xCC, 0xFF), QColor(0xFF, 0x99, 0x33), QColor(0x66, 0xCC, 0x66), QColor(0x80, 0x00, 0x80),
    QColor(0x00, 0x00, 0xFF), QColor(0xC0, 0xC0, 0xC0)};

// Builds a polyline through pixels. Consecutive points in one pixel column are reduced to the
// column's first point, its highest and lowest points in the order met, and its last point:
// the line covers the same pixels with far fewer segments (a daily series of 30 years puts
// a dozen points into each column of a small graph).
class TColumnPolyline {
 public:
  // Keeps a reference to the output polygon, which must outlive this builder; Add and Close append
  // to it directly.
  explicit TColumnPolyline(QPolygon& out) : FOut(out) {}

  // Within an open column, the low and high points are only tracked, with their positions counted
  // from the column's start. Example: points in column 5 with y 10, 3, 8, 12 append 10 at once.
  // Then low is 3 at index 1, high is 12 at index 3 and last is 12. Ties keep the earlier point
  // because the comparisons are strict.
  void Add(QPoint p) {
    if (FOpen && p.x() == FLast.x()) {
      if (p.y() < FLow.y()) {
        FLow = p;
        FLowAt = FCount;
      }
      if (p.y() > FHigh.y()) {
        FHigh = p;
        FHighAt = FCount;
      }
      FLast = p;
      ++FCount;
      return;
    }
    // A point in a new column first flushes the previous column, so that column's extremes land
    // before this point.
    Close();
    FOpen = true;
    FLow = FHigh = FLast = p;
    FLowAt = FHighAt = 0;
    FCount = 1;
    FOut.append(p);
  }

  // Does nothing when no column is open, so calling it twice or on an empty run is harmless.
  // FOut.back() always exists here because opening a column appended its first point.
  void Close() {
    if (!FOpen) return;
    // The indices are equal only when both extremes are still the column's first point, and then
    // every candidate equals the back and is skipped.
    const bool lowFirst = FLowAt <= FHighAt;
    for (const QPoint q : {lowFirst ? FLow : FHigh, lowFirst ? FHigh : FLow, FLast}) {
      // A candidate equal to the point just appended is dropped. In the example above, 3 and 12
      // are appended and the last point, 12, is skipped.
      if (q != FOut.back()) FOut.append(q);
    }
    FOpen = false;
  }

 private:
  QPolygon& FOut;
  bool FOpen = false;
  QPoint FLow, FHigh, FLast;
  int FLowAt = 0, FHighAt = 0, FCount = 0;
};

// Strokes a solid polyline as separate segments: stroked as one path, a daily series' hundreds
// of tall, overlapping zigzags cost the rasteriser ten times as much, for the same pixels (round
// caps close the joints). A dashed line stays one polyline so its pattern runs on across
// vertices.
void StrokeLine(QPainter& painter, const QPolygon& line, bool dashed) {
  if (line.isEmpty()) return;
  // One or two points make at most one segment, so there is nothing to gain by splitting them.
  if (dashed || line.size() < 3) {
    painter.drawPolyline(line);
    return;
  }
  // Each segment is stored as a start and end point; drawLines takes the number of lines, which is
  // one less than the number of vertices.
  QVector<QPoint> pairs;
  pairs.reserve(2 * line.size());
  for (int k = 1; k < line.size(); ++k) {
    pairs.append(line[k - 1]);
    pairs.append(line[k]);
  }
  painter.drawLines(pairs.constData(), static_cast<int>(line.size()) - 1);
}

// Whether a tick labelled on every other tick carries a label: the even multiples of the
// increment, so 0 and the whole steps around it are labelled wherever the axis starts.
bool EvenStep(double v, double incr) { return std::llround(v / incr) % 2 == 0; }

// A date axis never runs through more ticks than this, whatever the data.
constexpr int kMaxDateTicks = 2000;

}  // namespace

// The order matters: SetDefaultData reads FNoPts and the graph-kind flags that SetDefaults has
// just set.
TEvGraphCore::TEvGraphCore() {
  SetDefaults();
  SetDefaultColors();
  SetDefaultData();
}

void TEvGraphCore::SetDefaults() {
  FGraphType = TGraphType::Line;
  FNoCurves = 4;
  FNoPts = 50;
  FDateGraph = FMonthGraph = FYearGraph = false;
  FShowYear = FShowCentury = FShowDay = true;
  FShowXLegend = true;
  FDepthGraph = false;
  FXZeroOrigin = FYZeroOrigin = false;
  FXRangeMn = FYRangeMn = 0.1f;
  FBorder3D = false;
  FCopyIncludeBorder = false;
  FBorderColor = Qt::black;
  FBackColor = Qt::white;
  FPenColor = Qt::black;
  FLineWidth = 2;
  FPenWidth = 1;
  FTitle = FromView(msg::kGraphDefaultTitle);
  FShowTitle = true;
  FTitleFont = QFont("Arial", 12);
  FTitleFontColor = Qt::black;
  FXLegend = FromView(msg::kGraphDefaultXLegend);
  FXLegendFont = QFont("Arial", 9);
  FYLegend = FromView(msg::kGraphDefaultYLegend);
  FYLegendFont = QFont("Arial", 9);
  FYLegendDrn = TFontDrn::vertical;
  FNumberFont = QFont("Arial", 8);
  FKeyFont = QFont("Arial", 8);
  FShowKey = true;
  FKeyWidthFixed = false;
  FKeyWidth = 10;
  FMargin = 10;
  FCalcRss = false;
  // Fills curves 1 to kGrMaxCurves; slot 0 of each curve array is left as it is.
  for (int cn = 1; cn <= kGrMaxCurves; ++cn) {
    FDataSymbol[cn] = QStringLiteral("l");
    FKeyText[cn] = FromView(msg::kGraphDefaultKeyText) + QString::number(cn);
    FLineType[cn] = 0;
    FIncludeInKey[cn] = true;
  }
  LimitPoints = false;
  MinPoint = MaxPoint = 0;
}

void TEvGraphCore::SetDefaultColors() {
  for (int cn = 1; cn <= kGrMaxCurves; ++cn) FLineColor[cn] = DefaultLineColor(cn);
}

QColor TEvGraphCore::DefaultLineColor(int cn) {
  // Curves 11 to 20 repeat the ten colours. Example: cn = 13 gives index 2, the third colour. Any
  // cn outside 1 to 20 is black.
  return cn >= 1 && cn <= 20 ? kDefaultColors[(cn - 1) % 10] : QColor(Qt::black);
}

void TEvGraphCore::SetDefaultData() {
  // A month graph gets points 0 to 11, one for each month.
  if (FMonthGraph) FNoPts = 11;
  const double firstDate = EncodeDate(1996, 1, 1);
  const double dateSpan = EncodeDate(1997, 1, 1) - firstDate;
  // Dividing by n keeps a graph of zero points from dividing by zero.
  const double n = std::max(FNoPts, 1);
  for (int k = 1; k <= kGrMaxCurves; ++k) {
    for (int p = 0; p <= FNoPts; ++p) {
      double xv = 50.0 * p / n;
      double x0 = 0.0;
      if (FDateGraph) {
        xv = firstDate + dateSpan * p / n;
        x0 = firstDate;
      } else if (FMonthGraph) {
        xv = 1 + p;
        x0 = 1.0;
      }
      // Rises from 0 towards 50. Example: k = 1 at xv = 50 gives 50*50/100 = 25. Larger k rise
      // faster.
      const double yv = k * (xv - x0) * 50.0 / (k * (xv - x0) + 50.0);
      x[k][p] = static_cast<float>(xv);
      y[k][p] = static_cast<float>(FDepthGraph ? -yv : yv);
    }
  }
}

void TEvGraphCore::ClearData() {
  // Clears every slot, including row 0 and points beyond NoPts.
  for (auto& curve : x) curve.fill(0.0f);
  for (auto& curve : y) curve.fill(0.0f);
}

void TEvGraphCore::SetSize(int width, int height) {
  // At least one pixel each way, so the image and the layout never have a zero size.
  FWidth = std::max(width, 1);
  FHeight = std::max(height, 1);
}

void TEvGraphCore::SetNoCurves(int v) { FNoCurves = std::clamp(v, 1, kGrMaxCurves); }
void TEvGraphCore::SetNoPts(int v) { FNoPts = std::clamp(v, 0, kGrMaxPoint); }

void TEvGraphCore::SetBorder3D(bool v) {
  FBorder3D = v;
  // Overwrites any colour set earlier with SetBorderColor, so call this first when both are set.
  FBorderColor = v ? FBackColor : QColor(Qt::black);
}

void TEvGraphCore::SetTitle(const QString& v) {
  FTitle = v;
  // Setting a non-empty title later does not show the title again; ShowTitle must be set as well.
  if (v.isEmpty()) FShowTitle = false;
}

// ---- axes and layout ---------------------------------------------------------------------

void TEvGraphCore::CalcAxes() {
  // Only the key entries of drawn curves (1 to NoCurves) are counted; CalcLayout sizes the key
  // from this count.
  GraphErrors = 0;
  NoCurvesInKey = 0;
  for (int cn = 1; cn <= FNoCurves; ++cn) NoCurvesInKey += FIncludeInKey[cn] ? 1 : 0;

  // Data range over the finite values; a graph without any is scaled as all zero.
  const int first = std::clamp(FirstPoint(), 0, FNoPts);
  const int last = std::clamp(LastPoint(), 0, FNoPts);
  const int xFirst = FDateGraph ? 0 : first;
  const int xLast = FDateGraph ? FNoPts : last;
  // The infinite starting values are replaced by the first finite value; if they are still crossed
  // afterwards, no value was finite.
  double xmn = HUGE_VAL, xmx = -HUGE_VAL, ymn = HUGE_VAL, ymx = -HUGE_VAL;
  for (int cn = 1; cn <= FNoCurves; ++cn) {
    for (int p = xFirst; p <= xLast; ++p) {
      if (!std::isfinite(x[cn][p])) continue;
      xmn = std::min<double>(xmn, x[cn][p]);
      xmx = std::max<double>(xmx, x[cn][p]);
    }
    for (int p = first; p <= last; ++p) {
      if (!std::isfinite(y[cn][p])) continue;
      ymn = std::min<double>(ymn, y[cn][p]);
      ymx = std::max<double>(ymx, y[cn][p]);
    }
  }
  if (xmn > xmx) xmn = xmx = 0.0;
  if (ymn > ymx) ymn = ymx = 0.0;
  // The unrounded range is kept so that PaintBars can space bars by the data rather than by the
  // rounded axis.
  xMn_old = xmn;
  xMx_old = xmx;

  xPrec = 0;
  ShowAllNumbers_x = true;
  if (FDateGraph) {
    // Dates outside the range the axis supports are pulled to its ends, and each drawing that
    // needs this counts one graph error.
    const double cmn = std::clamp(xmn, kFirstAxisDate, kLastAxisDate);
    const double cmx = std::clamp(xmx, kFirstAxisDate, kLastAxisDate);
    if (cmn != xmn || cmx != xmx) ++GraphErrors;
    const TDateAxis a = CalcDateAxis(cmn, cmx);
    xMn = a.mn;
    xMx = a.mx;
    xIncr = a.incr;
    DateMonthInc = a.monthInc;
  } else if (FMonthGraph) {
    xMn = xmn;
    // The month axis spans FNoPts whole steps from the first x, whatever the largest x is.
    xMx = xmn + FNoPts;
    xIncr = 1.0;
  } else {
    // Year bars keep a year free at each end of the axis, so no bar stands half outside it; the
    // ends stay whole years.
    const double pad = FYearGraph && FGraphType == TGraphType::Bar ? 1.0 : 0.0;
    const TNiceAxis a = NiceAxis(xmn - pad, xmx + pad, FXRangeMn, FXZeroOrigin);
    xMn = a.mn;
    xMx = a.mx;
    xIncr = a.incr;
    ShowAllNumbers_x = a.showAll;
    xPrec = a.prec;
    if (FYearGraph) {
      // Year ticks are never closer than one year, and year labels carry no decimals.
      xIncr = std::max(1.0, xIncr);
      xPrec = 0;
    }
  }
  const TNiceAxis ya = NiceAxis(ymn, ymx, FYRangeMn, FYZeroOrigin);
  yMn = ya.mn;
  yMx = ya.mx;
  yIncr = ya.incr;
  ShowAllNumbers_y = ya.showAll;
  yPrec = ya.prec;

  const bool numericX = !FDateGraph && !FMonthGraph;
  // A zero x origin applies only to numeric axes; date and month axes keep their origin at the
  // axis start.
  xOrigin = numericX && FXZeroOrigin ? 0.0 : xMn;
  yOrigin = FYZeroOrigin ? 0.0 : yMn;
  // Compared with a tolerance of 1e-4 because the ends come from floating-point rounding. Example:
  // y from -5 to 0 with YZeroOrigin puts the origin at yMx, so the axis goes to the top. A depth
  // graph always gets a top axis.
  if (std::fabs(yOrigin - yMx) < 1e-4 || FDepthGraph) {
    XAxisPosn = TXAxisPosn::XAxisTop;
  } else if (std::fabs(yOrigin - yMn) < 1e-4) {
    XAxisPosn = TXAxisPosn::XAxisBottom;
  } else {
    XAxisPosn = TXAxisPosn::XAxisMiddle;
  }
  if (std::fabs(xOrigin - xMn) < 1e-4) {
    YAxisPosn = TYAxisPosn::YAxisLeft;
  } else if (std::fabs(xOrigin - xMx) < 1e-4) {
    YAxisPosn = TYAxisPosn::YAxisRight;
  } else {
    YAxisPosn = TYAxisPosn::YAxisMiddle;
  }
  // The labels are right-aligned, so the wider of the two end labels sets the room they need
  // (a negative minimum is wider than a maximum of 0).
  const QFontMetrics num(DeviceFont(FNumberFont));
  // Depth data is stored negated, so the labels flip the sign back to show positive depths; yMn =
  // -50 is labelled "50".
  const double sign = FDepthGraph ? -1.0 : 1.0;
  YNumbersWidth = std::max(num.horizontalAdvance(NumberText(sign * yMx, yPrec)),
                           num.horizontalAdvance(NumberText(sign * yMn, yPrec)));
}

bool TEvGraphCore::XLegendShown() const {
  return FShowXLegend && !FXLegend.isEmpty() && !FMonthGraph && !FDateGraph;
}

// Uses XAxisPosn, YNumbersWidth and NoCurvesInKey from CalcAxes, so it must run after it.
void TEvGraphCore::CalcLayout() {
  const QFontMetrics key(DeviceFont(FKeyFont));
  const QFontMetrics yLeg(DeviceFont(FYLegendFont));
  const QFontMetrics num(DeviceFont(FNumberFont));
  const int keyM = key.horizontalAdvance(QLatin1Char('M'));

  if (FShowKey) {
    KeyRect.Right = FWidth - FMargin;
    if (FKeyWidthFixed) {
      KeyRect.Left = KeyRect.Right - FKeyWidth * keyM;
    } else {
      int widest = 0;
      for (int cn = 1; cn <= FNoCurves; ++cn) {
        widest = std::max(widest, key.horizontalAdvance(FKeyText[cn]) + 2 * keyM);
      }
      // The key is at least one "M" wide; otherwise it is the widest key text plus one "M" of
      // space on each side.
      KeyRect.Left = std::min(KeyRect.Right - keyM, KeyRect.Right - widest);
    }
    // Each entry takes one and a half lines, plus half a line of space. Example: 4 entries at a
    // line height of 14 give 13*14/2 = 91 pixels, centred vertically.
    const int h = ((3 * NoCurvesInKey + 1) * key.height()) / 2;
    KeyRect.Top = (FHeight - h) / 2;
    KeyRect.Bottom = (FHeight + h) / 2;
  } else {
    KeyRect = TGrRect{};
  }

  const int yLegM = yLeg.horizontalAdvance(QLatin1Char('M'));
  // A vertical legend reserves three "M" widths whatever its length; a horizontal one reserves its
  // text width plus one and a half "M".
  yLegendWd =
      FYLegendDrn == TFontDrn::vertical ? 3 * yLegM : yLeg.horizontalAdvance(FYLegend) + (3 * yLegM) / 2;

  const int hN = num.height();
  const int wN = num.horizontalAdvance(QLatin1Char('5'));
  const int hL = yLeg.height();
  switch (XAxisPosn) {
    case TXAxisPosn::XAxisTop:
      // A top axis leaves a row of numbers above the graph, plus a legend row except on date
      // graphs.
      GraphRect.Top = FMargin + hN + (FDateGraph ? 0 : hL);
      GraphRect.Bottom = FHeight - FMargin;
      break;
    case TXAxisPosn::XAxisMiddle:  // its labels go below the graph, as for an axis at the bottom
    case TXAxisPosn::XAxisBottom:
      GraphRect.Top = FMargin;
      // A lower axis leaves one and a half rows of numbers, and one more row when the x legend is
      // shown.
      GraphRect.Bottom = FHeight - (3 * hN) / 2 - FMargin - (XLegendShown() ? hN : 0);
      break;
  }
  if (FShowKey) {
    GraphRect.Right = KeyRect.Left - (7 * keyM) / 4;
  } else {
    // With a margin of 10, the date-graph extra is RoundPx(7.5) = 8, since halves round to even.
    GraphRect.Right = FWidth - FMargin - 8 - (FDateGraph ? RoundPx(0.75 * FMargin) : 0);
  }
  GraphRect.Left = FMargin + yLegendWd + YNumbersWidth + wN;
  if (FShowTitle) {
    const QFontMetrics title(DeviceFont(FTitleFont));
    // The title's one and a half lines are added after the axis placement, pushing the graph down.
    GraphRect.Top += (3 * title.height()) / 2;
  }

  // Tick length is the larger side divided by 50, capped at 6: a 350 x 300 drawing gives 7, capped
  // to 6. xTickLen is negative so that x ticks point away from the graph, towards their labels.
  const int t = std::min(6, RoundPx(std::max(FWidth, FHeight) / 50.0));
  xTickLen = -t;
  yTickLen = t;
}

int TEvGraphCore::XPixel(double xv) const {
  if (xMx == xMn) return GraphRect.Left;
  return RoundPx(((xv - xMn) * GraphRect.Right + GraphRect.Left * (xMx - xv)) / (xMx - xMn));
}

// Inverted, so yMx maps to Top; a zero range maps everything to Bottom.
int TEvGraphCore::YPixel(double yv) const {
  if (yMx == yMn) return GraphRect.Bottom;
  return RoundPx(((yMx - yv) * GraphRect.Bottom + GraphRect.Top * (yv - yMn)) / (yMx - yMn));
}

// ---- texts -------------------------------------------------------------------------------

QFont TEvGraphCore::DeviceFont(const QFont& font) const {
  QFont f(font);
  // Points become pixels at 96 dots per inch: 9 pt gives 12 px and 8 pt gives 11 px. A font
  // already sized in pixels has no point size and is kept as it is.
  if (font.pointSizeF() > 0) f.setPixelSize(std::max(1, RoundPx(font.pointSizeF() * 96.0 / 72.0)));
  return f;
}

QString TEvGraphCore::NumberText(double v, int prec) const {
  // Tiny negative values are printed unsigned, so -0.00003 at precision 2 reads "0.00", not
  // "-0.00".
  if (std::fabs(v) < 1e-4) v = std::fabs(v);
  return QString::number(v, 'f', prec);
}

QString TEvGraphCore::MonthText(double xv, bool narrow) const {
  // Wraps the value into 1..12: 12 and 0 both give 12, and 13 gives 1. Names come from the default
  // locale.
  int m = static_cast<int>(std::lround(xv)) % 12;
  if (m <= 0) m += 12;
  const QString name = QLocale().monthName(m, QLocale::ShortFormat);
  return narrow ? name.left(1) : name;
}

QString TEvGraphCore::DataText() const {
  QString text;
  for (int cn = 1; cn <= FNoCurves; ++cn) {
    if (cn > 1) text += QLatin1Char('\t');
    text += QStringLiteral("x%1\ty%1").arg(cn);
  }
  // Writes every point 0 to NoPts of every curve, regardless of LimitPoints.
  for (int p = 0; p <= FNoPts; ++p) {
    text += QStringLiteral("\r\n");
    for (int cn = 1; cn <= FNoCurves; ++cn) {
      if (cn > 1) text += QLatin1Char('\t');
      text += FloatText(x[cn][p]) + QLatin1Char('\t') + FloatText(y[cn][p]);
    }
  }
  return text;
}

// ---- drawing -----------------------------------------------------------------------------

void TEvGraphCore::TextOut(QPainter& painter, int left, int top, const QString& text) const {
  // drawText places text by its baseline, so the ascent is added to turn a top edge into a
  // baseline.
  painter.drawText(left, top + painter.fontMetrics().ascent(), text);
}

void TEvGraphCore::XLabel(QPainter& painter, int centre, int top, const QString& text, int& lastRight) const {
  const int w = painter.fontMetrics().horizontalAdvance(text);
  const int left = centre - w / 2;
  // Neighbouring labels keep at least a digit's width between them, so they read apart.
  if (left < lastRight + painter.fontMetrics().horizontalAdvance(QLatin1Char('5'))) return;
  TextOut(painter, left, top, text);
  lastRight = left + w;
}

void TEvGraphCore::AxisPen(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(FPenColor, FPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
}

void TEvGraphCore::PaintBackground(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The fill covers every pixel first, so images without alpha have no undefined pixels.
  painter.fillRect(0, 0, FWidth, FHeight, FBackColor);
  painter.setBrush(Qt::NoBrush);
  if (FBorder3D) {
    painter.setPen(QColor(Qt::gray));
    // A one-pixel rectangle outline covers width + 1 pixels, hence the -2. The grey frame at 0 and
    // the white frame at 1 overlap to give a raised edge.
    painter.drawRect(0, 0, FWidth - 2, FHeight - 2);
    painter.setPen(QColor(Qt::white));
    painter.drawRect(1, 1, FWidth - 2, FHeight - 2);
  } else {
    painter.setPen(FBorderColor);
    // A width of FWidth - 1 makes the outline end on the last pixel column.
    painter.drawRect(0, 0, FWidth - 1, FHeight - 1);
  }
}

int TEvGraphCore::LabelRowTop() const {
  const int hN = QFontMetrics(DeviceFont(FNumberFont)).height();
  const int hL = QFontMetrics(DeviceFont(FYLegendFont)).height();
  // Above a top axis, labels sit three quarters of a number row above the graph, or five quarters
  // when the x legend is shown. Otherwise they sit a legend-font row above the bottom margin, plus
  // a number row for the legend.
  if (XAxisPosn == TXAxisPosn::XAxisTop) return GraphRect.Top - (hN * (XLegendShown() ? 5 : 3)) / 4;
  return FHeight - FMargin - hL - (XLegendShown() ? hN : 0);
}

void TEvGraphCore::PaintXAxis(QPainter& painter) {
  // A middle axis is drawn at the origin's pixel, but its labels still use LabelRowTop.
  const int axisY = XAxisPosn == TXAxisPosn::XAxisTop      ? GraphRect.Top
                    : XAxisPosn == TXAxisPosn::XAxisBottom ? GraphRect.Bottom
                                                           : YPixel(yOrigin);
  const int tick = XAxisPosn == TXAxisPosn::XAxisTop ? axisY + xTickLen : axisY - xTickLen;
  AxisPen(painter);
  painter.drawLine(XPixel(xMn), axisY, XPixel(xMx), axisY);

  painter.setFont(DeviceFont(FNumberFont));
  const int labelTop = LabelRowTop();
  // Short month names, or their first letters when the short names do not fit between ticks.
  bool narrow = false;
  if (FMonthGraph) {
    int widest = 0;
    for (int m = 1; m <= 12; ++m)
      widest = std::max(widest, painter.fontMetrics().horizontalAdvance(MonthText(m, false)));
    // Short names are used only if the widest name plus a digit's gap fits in the pixel distance
    // of one month step.
    narrow = widest + painter.fontMetrics().horizontalAdvance(QLatin1Char('5')) >
             std::abs(XPixel(xMn + 1) - XPixel(xMn));
  }
  // Stops before the last whole step if that step would fall within half a step of xMx, and then
  // puts the final tick at xMx itself. Example: 0..50 by 10 gives ceil(4.5) = 5, so ticks run
  // 0..40 and then 50. A zero range gives a single tick.
  const int steps = std::max(0, static_cast<int>(std::ceil((xMx - xMn - xIncr / 2) / xIncr)));
  int lastRight = INT_MIN / 2;
  for (int k = 0; k <= steps; ++k) {
    const double xv = k == steps ? xMx : xMn + k * xIncr;
    const int px = XPixel(xv);
    painter.drawLine(px, axisY, px, tick);
    // Ticks are drawn even where the label is skipped.
    if (!ShowAllNumbers_x && !EvenStep(xv, xIncr)) continue;
    const QString label = FMonthGraph ? MonthText(xv, narrow) : NumberText(xv, xPrec);
    XLabel(painter, px, labelTop, label, lastRight);
  }
  if (XLegendShown()) {
    painter.setFont(DeviceFont(FXLegendFont));
    const int w = painter.fontMetrics().horizontalAdvance(FXLegend);
    const int hL = QFontMetrics(DeviceFont(FYLegendFont)).height();
    // A top legend goes one legend line above the label row; otherwise it uses the row that
    // LabelRowTop left below the labels.
    const int top = XAxisPosn == TXAxisPosn::XAxisTop ? labelTop - painter.fontMetrics().height()
                                                      : FHeight - FMargin - hL;
    TextOut(painter, (GraphRect.Left + GraphRect.Right - w) / 2, top, FXLegend);
  }
}

void TEvGraphCore::PaintDateAxis(QPainter& painter) {
  const int axisY = XAxisPosn == TXAxisPosn::XAxisTop      ? GraphRect.Top
                    : XAxisPosn == TXAxisPosn::XAxisBottom ? GraphRect.Bottom
                                                           : YPixel(yOrigin);
  const int tick = XAxisPosn == TXAxisPosn::XAxisTop ? axisY + xTickLen : axisY - xTickLen;
  AxisPen(painter);
  painter.drawLine(XPixel(xMn), axisY, XPixel(xMx), axisY);
  painter.setFont(DeviceFont(FNumberFont));
  const int labelTop = LabelRowTop();
  // The axis is rebuilt from the stored fields, so DateAxisTick counts ticks from the values
  // CalcAxes chose.
  TDateAxis axis;
  axis.mn = xMn;
  axis.mx = xMx;
  axis.incr = xIncr;
  axis.monthInc = DateMonthInc;
  int lastRight = INT_MIN / 2;
  // Stops at the first tick at or past xMx, or after kMaxDateTicks ticks.
  for (int count = 0; count < kMaxDateTicks; ++count) {
    const TDateTime date = DateAxisTick(axis, count);
    if (date >= xMx) break;
    const int px = XPixel(date);
    painter.drawLine(px, axisY, px, tick);
    XLabel(painter, px, labelTop, QString::fromStdString(DateAxisLabel(date, FShowYear, FShowDay)),
           lastRight);
  }
}

void TEvGraphCore::PaintYAxis(QPainter& painter) const {
  // The axis line sits at the x origin, but the labels are right-aligned one digit's width left of
  // GraphRect.Left and centred on their ticks.
  const int axisX = XPixel(xOrigin);
  AxisPen(painter);
  painter.drawLine(axisX, YPixel(yMn), axisX, YPixel(yMx));
  painter.setFont(DeviceFont(FNumberFont));
  const QFontMetrics fm = painter.fontMetrics();
  const int right = GraphRect.Left - fm.horizontalAdvance(QLatin1Char('5'));
  const double sign = FDepthGraph ? -1.0 : 1.0;
  const int steps = std::max(0, static_cast<int>(std::ceil((yMx - yMn - yIncr / 2) / yIncr)));
  for (int k = 0; k <= steps; ++k) {
    const double yv = k == steps ? yMx : yMn + k * yIncr;
    const int py = YPixel(yv);
    painter.drawLine(axisX, py, axisX - yTickLen, py);
    if (!ShowAllNumbers_y && !EvenStep(yv, yIncr)) continue;
    const QString label = NumberText(sign * yv, yPrec);
    TextOut(painter, right - fm.horizontalAdvance(label), py - fm.height() / 2, label);
  }
}

void TEvGraphCore::PaintYLegend(QPainter& painter) const {
  painter.setFont(DeviceFont(FYLegendFont));
  painter.setPen(FPenColor);
  const QFontMetrics fm = painter.fontMetrics();
  const int centre = (GraphRect.Top + GraphRect.Bottom) / 2;
  const int w = fm.horizontalAdvance(FYLegend);
  if (FYLegendDrn == TFontDrn::vertical) {
    painter.save();
    // Rotates about a point half the text width below the centre, so the text reads upwards and is
    // centred on the graph's height.
    painter.translate(FMargin, centre + w / 2);
    painter.rotate(-90.0);
    TextOut(painter, 0, 0, FYLegend);
    painter.restore();
  } else {
    TextOut(painter, FMargin, centre - fm.height() / 2, FYLegend);
  }
}

void TEvGraphCore::PaintLines(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  const int first = std::clamp(FirstPoint(), 0, FNoPts);
  const int last = std::clamp(LastPoint(), 0, FNoPts);
  QPolygon line;
  line.reserve(last - first + 1);
  // Curves are drawn from last to first, so curve 1 ends on top.
  for (int cn = FNoCurves; cn >= 1; --cn) {
    QPen pen(FLineColor[cn], FLineWidth);
    if (FLineType[cn] != 0) {
      // 10-pixel dashes and gaps of 2 line widths + 4 pixels; Qt counts in line widths.
      const double w = std::max(FLineWidth, 1);
      // Example: a line width of 2 gives dashes of 5 widths (10 px) and gaps of 4 widths (8 px). A
      // width of 0 is treated as 1 here.
      pen.setDashPattern({10.0 / w, (2.0 * FLineWidth + 4.0) / w});
      pen.setCapStyle(Qt::FlatCap);
    } else {
      pen.setCapStyle(Qt::RoundCap);
    }
    pen.setJoinStyle(Qt::BevelJoin);  // round joins cost an arc at every vertex of a dashed line
    painter.setPen(pen);
    // A point that is not a number breaks the line.
    line.clear();
    TColumnPolyline columns(line);
    for (int p = first; p <= last; ++p) {
      if (std::isfinite(x[cn][p]) && std::isfinite(y[cn][p])) {
        columns.Add(QPoint(XPixel(x[cn][p]), YPixel(y[cn][p])));
      } else {
        columns.Close();
        // A point without a value ends the run: its column is flushed and the run stroked, and the
        // next valid point starts a new run.
        StrokeLine(painter, line, FLineType[cn] != 0);
        line.clear();
      }
    }
    columns.Close();
    StrokeLine(painter, line, FLineType[cn] != 0);
  }
}

void TEvGraphCore::PaintBars(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  GapTh = 3;
  if (FDateGraph) {
    // On a date axis, the data span minus a 3-pixel gap per interval is shared among every bar of
    // every curve. Example: 300 px, 9 intervals and 2 curves give (300 - 27)/20 = 13.65.
    BarTh =
        (XPixel(xMx_old) - XPixel(xMn_old) - GapTh * FNoPts) / static_cast<double>((FNoPts + 1) * FNoCurves);
  } else {
    // Spaced by the data's span: a year axis runs a year beyond the bars at each end.
    BarTh = FNoPts < 4 ? 5.0 : static_cast<double>(XPixel(xMx_old) - XPixel(xMn_old)) / FNoPts - GapTh;
  }
  // Truncated, then limited to between 1 and 10 pixels.
  const int w = std::min(10, std::max(1, static_cast<int>(BarTh)));
  const int base = YPixel(yOrigin);
  const int first = std::clamp(FirstPoint(), 0, FNoPts);
  const int last = std::clamp(LastPoint(), 0, FNoPts);
  for (int p = first; p <= last; ++p) {
    for (int cn = 1; cn <= FNoCurves; ++cn) {
      if (!std::isfinite(x[cn][p]) || !std::isfinite(y[cn][p])) continue;
      const int top = YPixel(y[cn][p]);
      // A bar whose top falls on the base pixel would have no height, so it is skipped.
      if (top == base) continue;
      const int px = XPixel(x[cn][p]);
      const int left = cn == 1 ? px - w / 2 : px - RoundPx(BarTh / 2);
      // Starts at the upper of top and base, so values below the origin grow downwards from it.
      painter.fillRect(left, std::min(top, base), w, std::abs(top - base), FLineColor[cn]);
    }
  }
}

void TEvGraphCore::PaintKey(QPainter& painter) const {
  AxisPen(painter);
  painter.drawRect(KeyRect.Left, KeyRect.Top, KeyRect.Right - KeyRect.Left, KeyRect.Bottom - KeyRect.Top);
  painter.setFont(DeviceFont(FKeyFont));
  const QFontMetrics fm = painter.fontMetrics();
  const int left = KeyRect.Left + fm.horizontalAdvance(QLatin1Char('M'));
  int n = 0;
  for (int cn = 1; cn <= FNoCurves; ++cn) {
    if (!FIncludeInKey[cn]) continue;
    painter.setPen(FLineColor[cn]);
    // Entries are one and a half lines apart and start half a line below the frame's top, matching
    // the height CalcLayout gave the key.
    TextOut(painter, left, KeyRect.Top + ((3 * n + 1) * fm.height()) / 2, FKeyText[cn]);
    ++n;
  }
}

void TEvGraphCore::PaintTitle(QPainter& painter) const {
  painter.setFont(DeviceFont(FTitleFont));
  painter.setPen(FTitleFontColor);
  // Centred on the whole drawing's width, not on the graph rectangle.
  TextOut(painter, (FWidth - painter.fontMetrics().horizontalAdvance(FTitle)) / 2, FMargin, FTitle);
}

// Data is drawn after the axes so it covers the axis lines; the key and title come last. save and
// restore return the painter to its caller's state.
void TEvGraphCore::Paint(QPainter& painter) {
  CalcAxes();
  CalcLayout();
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  PaintBackground(painter);
  if (FDateGraph) {
    PaintDateAxis(painter);
  } else {
    PaintXAxis(painter);
  }
  PaintYAxis(painter);
  PaintYLegend(painter);
  if (FGraphType == TGraphType::Bar) {
    PaintBars(painter);
  } else {
    PaintLines(painter);
  }
  if (FShowKey) PaintKey(painter);
  if (FShowTitle) PaintTitle(painter);
  painter.restore();
}

QPicture TEvGraphCore::DrawPicture() {
  QPicture picture;
  // The bounding rectangle makes a replayed picture cover the full size, even where nothing is
  // drawn.
  picture.setBoundingRect(QRect(0, 0, FWidth, FHeight));
  QPainter painter(&picture);
  Paint(painter);
  painter.end();
  return picture;
}

QImage TEvGraphCore::DrawImage() {
  QImage image(FWidth, FHeight, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);  // 96 dots per inch
  image.setDotsPerMeterY(3780);
  QPainter painter(&image);
  Paint(painter);
  painter.end();
  return image;
}

bool TEvGraphCore::WriteSvg(QIODevice& device) {
  QSvgGenerator svg;
  svg.setOutputDevice(&device);
  svg.setSize(QSize(FWidth, FHeight));
  svg.setViewBox(QRect(0, 0, FWidth, FHeight));
  // 96 dots per inch matches DeviceFont, so one pixel of the layout is one SVG unit.
  svg.setResolution(96);
  svg.setTitle(FTitle);
  QPainter painter;
  // Returns false if the generator cannot start on the device; otherwise returns the result of
  // ending the painter.
  if (!painter.begin(&svg)) return false;
  Paint(painter);
  return painter.end();
}

bool TEvGraphCore::SaveToFile(const QString& path, TGraphFileFormat format) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // PNG renders the whole image in memory and then encodes it into the file.
  const bool written = format == TGraphFileFormat::Png ? DrawImage().save(&file, "PNG") : WriteSvg(file);
  if (!written) {
    // Discards the partial output, so a file that already exists at the path stays as it was.
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

template <class Draw>
auto TEvGraphCore::WithCopyBorder(Draw draw) {
  // Saves the colour and the 3-D flag, forces a flat border for the drawing, then puts both back.
  // The result is whatever draw returns.
  const QColor border = FBorderColor;
  const bool border3D = FBorder3D;
  FBorderColor = FCopyIncludeBorder ? QColor(Qt::black) : QColor(Qt::white);
  FBorder3D = false;
  auto result = draw();
  FBorderColor = border;
  FBorder3D = border3D;
  return result;
}

QImage TEvGraphCore::DrawCopyImage() {
  return WithCopyBorder([this] { return DrawImage(); });
}

QByteArray TEvGraphCore::DrawCopySvg() {
  return WithCopyBorder([this] {
    QByteArray bytes;
    // The SVG is written into the byte array through an in-memory buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteSvg(buffer);
    return bytes;
  });
}

}  // namespace veldra
