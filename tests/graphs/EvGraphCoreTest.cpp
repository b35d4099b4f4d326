/*
 * Tests TEvGraphCore, the widget-free drawing engine. CalcAxes derives the axis limits, steps, x
 * axis position and y number width from the data. CalcLayout then uses those widths and the font
 * metrics to place the graph and key rectangles, and XPixel and YPixel map values through those
 * rectangles, so the two Calc calls must run in that order before mapping. DrawImage runs both
 * itself, and the pixel checks use the mapping it leaves behind. Other tests cover the default
 * properties, setter side effects, the data text export, copies with their own border, and saving
 * PNG and SVG files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <memory>

#include "graphs/EvGraphCore.hpp"
#include "model/EvDates.hpp"

namespace veldra {
namespace {

// Fonts are drawn at their point size on a 96 dots-per-inch device.
QFontMetrics Metrics(QFont f) {
  // Converts points to pixels as the layout does, so the expected widths match its own: 8 pt
  // becomes 8·96/72 ≈ 10.67, rounded to 11 px, and 12 pt becomes 16 px.
  f.setPixelSize(static_cast<int>(std::nearbyint(f.pointSizeF() * 96.0 / 72.0)));
  return QFontMetrics(f);
}

// SetNoPts takes the last point index, so a graph made with points = 10 holds indices 0..10; every
// loop below therefore runs to p <= points.
std::unique_ptr<TEvGraphCore> Graph(int curves, int points) {
  auto g = std::make_unique<TEvGraphCore>();
  g->SetNoCurves(curves);
  g->SetNoPts(points);
  return g;
}

// Two flat curves over x 0..10: curve 1 at y = 10, curve 2 at y = 30, on a y axis from 0.
std::unique_ptr<TEvGraphCore> TwoFlatCurves() {
  auto g = Graph(2, 10);
  g->SetYZeroOrigin(true);
  for (int p = 0; p <= 10; ++p) {
    g->x[1][p] = g->x[2][p] = static_cast<float>(p);
    g->y[1][p] = 10.0f;
    g->y[2][p] = 30.0f;
  }
  g->SetLineColor(1, QColor(200, 0, 0));
  g->SetLineColor(2, QColor(0, 0, 200));
  g->SetLineWidth(3);
  return g;
}

// Line colours repeat: curve 11 takes curve 1's colour and curve 21 is black. The illustrative
// curve 2 at point 50 works out to 2·50·50/(2·50+50) ≈ 33.33.
TEST(EvGraphCore, StartsWithTheDefaultsOfANewControl) {
  const auto g = std::make_unique<TEvGraphCore>();
  EXPECT_EQ(g->Width(), 350);
  EXPECT_EQ(g->Height(), 300);
  EXPECT_EQ(g->NoCurves(), 4);
  EXPECT_EQ(g->NoPts(), 50);
  EXPECT_EQ(g->Title(), "EvGraph");
  EXPECT_EQ(g->KeyText(1), "Line 1");
  EXPECT_EQ(g->KeyText(40), "Line 40");
  EXPECT_EQ(g->DataSymbol(7), "l");
  EXPECT_EQ(g->TitleFont().pointSize(), 12);
  EXPECT_EQ(g->NumberFont().pointSize(), 8);
  EXPECT_EQ(g->LineColor(1), QColor(0x33, 0x66, 0x99));
  EXPECT_EQ(g->LineColor(10), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(g->LineColor(11), g->LineColor(1));
  EXPECT_EQ(g->LineColor(21), QColor(Qt::black));
  // Illustrative data: y = k(x - x0)*50/(k(x - x0) + 50).
  EXPECT_FLOAT_EQ(g->y[2][50], 2.0f * 50 * 50 / (2 * 50 + 50));
}

// Turning the 3D border on makes the border colour follow the back colour, and turning it off
// resets the border to black. An empty title turns ShowTitle off.
TEST(EvGraphCore, PropertySettersDoTheirExtraWork) {
  auto g = std::make_unique<TEvGraphCore>();
  g->SetBackColor(QColor(10, 20, 30));
  g->SetBorder3D(true);
  EXPECT_EQ(g->BorderColor(), QColor(10, 20, 30));
  g->SetBorder3D(false);
  EXPECT_EQ(g->BorderColor(), QColor(Qt::black));
  g->SetTitle("");
  EXPECT_FALSE(g->ShowTitle());
}

// The axis ends map exactly onto the rectangle edges. The y axis is inverted: yMx lands on Top and
// yMn on Bottom.
TEST(EvGraphCore, ValuesAtTheAxisEndsMapToTheGraphRectangleEdges) {
  auto g = TwoFlatCurves();
  g->CalcAxes();
  g->CalcLayout();
  EXPECT_EQ(g->XPixel(g->xMn), g->GraphRect.Left);
  EXPECT_EQ(g->XPixel(g->xMx), g->GraphRect.Right);
  EXPECT_EQ(g->YPixel(g->yMn), g->GraphRect.Bottom);
  EXPECT_EQ(g->YPixel(g->yMx), g->GraphRect.Top);
  EXPECT_LT(g->GraphRect.Left, g->GraphRect.Right);
  EXPECT_LT(g->GraphRect.Top, g->GraphRect.Bottom);
}

struct LayoutCase {
  const char* what;
  bool showKey, keyFixed, dateGraph, showTitle;
  int numberPt, legendPt, titlePt;
};

// The graph rectangle and the key by the layout rules, for a few fonts and key settings.
TEST(EvGraphCore, LayoutPlacesKeyAndGraphByTheFontSizes) {
  // Each case changes one layout input: key shown or hidden, fixed key width, date axis, title, or
  // font sizes.
  const LayoutCase cases[] = {
      {"defaults", true, false, false, true, 8, 9, 12},
      {"fixed key width", true, true, false, true, 8, 9, 12},
      {"no key reaches the right margin", false, false, false, true, 8, 9, 12},
      {"date graph without key keeps room for the last label", false, false, true, false, 8, 9, 12},
      {"large fonts", true, false, false, true, 14, 16, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = TwoFlatCurves();
    g->SetSize(500, 400);
    g->SetShowKey(c.showKey);
    g->SetKeyWidthFixed(c.keyFixed);
    g->SetKeyText(2, "A much longer key text");
    g->SetShowTitle(c.showTitle);
    g->SetNumberFont(QFont("Arial", c.numberPt));
    g->SetYLegendFont(QFont("Arial", c.legendPt));
    g->SetTitleFont(QFont("Arial", c.titlePt));
    if (c.dateGraph) {
      g->SetDateGraph(true);
      for (int p = 0; p <= 10; ++p)
        g->x[1][p] = g->x[2][p] = static_cast<float>(EncodeDate(2000, 1, 1) + 30 * p);
    }
    g->CalcAxes();
    g->CalcLayout();

    const QFontMetrics key = Metrics(g->KeyFont()), num = Metrics(g->NumberFont());
    const QFontMetrics leg = Metrics(g->YLegendFont()), title = Metrics(g->TitleFont());
    // The width of 'M' in the key font is the unit for every key spacing.
    const int keyM = key.horizontalAdvance('M');
    if (c.showKey) {
      EXPECT_EQ(g->KeyRect.Right, 500 - 10);
      // A fixed key is 10 M wide. Otherwise it is the longest key text plus 2 M, and here the long
      // text of curve 2 is the longest.
      const int keyWidth =
          c.keyFixed ? 10 * keyM : key.horizontalAdvance("A much longer key text") + 2 * keyM;
      EXPECT_EQ(g->KeyRect.Left, 490 - keyWidth);
      // The key is 3.5 key-font lines tall for two entries and is centred vertically. With 70 px
      // it runs from 165 to 235 on a 400 px graph.
      const int keyHeight = (7 * key.height()) / 2;  // two entries
      EXPECT_EQ(g->KeyRect.Top, (400 - keyHeight) / 2);
      EXPECT_EQ(g->KeyRect.Bottom, (400 + keyHeight) / 2);
      // The graph stops 7/4 M to the left of the key.
      EXPECT_EQ(g->GraphRect.Right, g->KeyRect.Left - (7 * keyM) / 4);
    } else {
      // Without a key the graph runs to the 10 px margin less 8 px. A date axis keeps 8 px more
      // for its last label, which gives 500 − 10 − 8 − 8 = 474.
      EXPECT_EQ(g->GraphRect.Right, 500 - 10 - 8 - (c.dateGraph ? 8 : 0));
    }
    EXPECT_EQ(g->yLegendWd, 3 * leg.horizontalAdvance('M'));
    // The left edge is the 10 px margin, plus the y legend (3 M of its font), plus the widest y
    // number, plus the width of '5' as a gap.
    EXPECT_EQ(g->GraphRect.Left, 10 + g->yLegendWd + g->YNumbersWidth + num.horizontalAdvance('5'));
    EXPECT_EQ(g->GraphRect.Top, 10 + (c.showTitle ? (3 * title.height()) / 2 : 0));
    const int below = c.dateGraph ? 0 : num.height();  // the x legend's row
    // Below the graph go 1.5 number lines for the labels and the 10 px margin, plus a row for the
    // x legend except on a date graph.
    EXPECT_EQ(g->GraphRect.Bottom, 400 - (3 * num.height()) / 2 - 10 - below);
    EXPECT_EQ(g->xTickLen, -6);
    EXPECT_EQ(g->yTickLen, 6);
  }
}

// Data at −5..−9 with a zero origin puts yMx at 0 and the x axis on top. One positive point moves
// the axis to the middle. Without the zero origin it sits at the bottom, and a depth graph forces
// it to the top again.
TEST(EvGraphCore, AxesFollowTheDataSigns) {
  auto g = Graph(1, 4);
  for (int p = 0; p <= 4; ++p) {
    g->x[1][p] = static_cast<float>(p);
    g->y[1][p] = -5.0f - p;
  }
  g->SetYZeroOrigin(true);
  g->CalcAxes();
  EXPECT_EQ(g->yMx, 0.0);
  EXPECT_EQ(g->XAxisPosn, TXAxisPosn::XAxisTop);
  g->y[1][0] = 3.0f;
  g->CalcAxes();
  EXPECT_EQ(g->XAxisPosn, TXAxisPosn::XAxisMiddle);
  g->SetYZeroOrigin(false);
  g->CalcAxes();
  EXPECT_EQ(g->XAxisPosn, TXAxisPosn::XAxisBottom);
  g->SetDepthGraph(true);
  g->CalcAxes();
  EXPECT_EQ(g->XAxisPosn, TXAxisPosn::XAxisTop);
  // Negative labels are wider than the maximum's "0": the room for numbers takes the wider.
  g->SetDepthGraph(false);
  g->CalcAxes();
  EXPECT_EQ(g->YNumbersWidth, Metrics(g->NumberFont()).horizontalAdvance("-10"));
}

// Dark grey pixels (text and axes, not the curves' colours) in a band of rows.
int DarkGreyPixels(const QImage& image, int left, int right, int top, int bottom) {
  // Counts pixels whose three channels are equal and below 128, so the coloured curves and the
  // white background are not counted.
  int n = 0;
  for (int py = top; py < bottom; ++py)
    for (int px = left; px < right; ++px) {
      const QColor c = image.pixelColor(px, py);
      n += c.red() == c.green() && c.green() == c.blue() && c.red() < 128 ? 1 : 0;
    }
  return n;
}

// The zero line lies mid-graph, yet the bottom still keeps the x legend row. The band 8 px below
// the zero line must stay free of dark text; its two leftmost columns are skipped because of the y
// axis line. The row under the graph must hold more than 20 dark pixels.
TEST(EvGraphCore, AnXAxisInTheMiddleLabelsItsTicksBelowTheGraph) {
  auto g = Graph(1, 4);
  g->SetShowKey(false);
  g->SetYZeroOrigin(true);
  for (int p = 0; p <= 4; ++p) {
    g->x[1][p] = static_cast<float>(p);
    g->y[1][p] = p == 0 ? 3.0f : -5.0f;
  }
  const QImage image = g->DrawImage();
  ASSERT_EQ(g->XAxisPosn, TXAxisPosn::XAxisMiddle);
  const QFontMetrics num = Metrics(g->NumberFont());
  EXPECT_EQ(g->GraphRect.Bottom, 300 - (3 * num.height()) / 2 - 10 - num.height());
  // Below the zero line and its ticks nothing is written over the curve; the numbers stand
  // in their row under the graph.
  const int zero = g->YPixel(0.0);
  EXPECT_EQ(
      DarkGreyPixels(image, g->GraphRect.Left + 2, g->GraphRect.Right, zero + 8, zero + 8 + num.height()), 0);
  EXPECT_GT(DarkGreyPixels(image, g->GraphRect.Left, g->GraphRect.Right, g->GraphRect.Bottom + 1, 300 - 10),
            20);
}

// Data from −1.3 to 2.6 gives an axis from −1.5 in steps of 0.5, with labels on every other tick
// only. The ticks at the whole numbers −1 through 3 carry a label; the half steps carry none. Each
// probe is one ascent tall, centred on the tick, between the legend and the graph.
TEST(EvGraphCore, EveryOtherTickLabelsZeroAndTheWholeSteps) {
  auto g = Graph(1, 1);
  g->SetShowKey(false);
  g->x[1][0] = 0.0f;
  g->x[1][1] = 1.0f;
  g->y[1][0] = -1.3f;
  g->y[1][1] = 2.6f;
  const QImage image = g->DrawImage();
  ASSERT_EQ(g->yMn, -1.5);
  ASSERT_EQ(g->yIncr, 0.5);
  ASSERT_FALSE(g->ShowAllNumbers_y);
  const QFontMetrics num = Metrics(g->NumberFont());
  const int numbersLeft = g->Margin() + g->yLegendWd,
            numbersRight = g->GraphRect.Left - num.horizontalAdvance('5');
  const auto labelled = [&](double v) {
    const int py = g->YPixel(v);
    return DarkGreyPixels(image, numbersLeft, numbersRight, py - num.ascent() / 2, py + num.ascent() / 2) > 0;
  };
  for (double v : {-1.0, 0.0, 1.0, 2.0, 3.0}) EXPECT_TRUE(labelled(v)) << v;
  for (double v : {-1.5, -0.5, 0.5, 1.5, 2.5}) EXPECT_FALSE(labelled(v)) << v;
}

// Twelve monthly points at x 1..12 give an axis from exactly 1 to 12 with one tick a month. The
// origin stays at 1 although XZeroOrigin is set, and every tick is labelled.
TEST(EvGraphCore, MonthGraphsSpanTheirPointsOneMonthATick) {
  auto g = Graph(1, 11);
  g->SetMonthGraph(true);
  g->SetXZeroOrigin(true);
  for (int p = 0; p <= 11; ++p) g->x[1][p] = static_cast<float>(p + 1);
  g->CalcAxes();
  EXPECT_EQ(g->xMn, 1.0);
  EXPECT_EQ(g->xMx, 12.0);
  EXPECT_EQ(g->xIncr, 1.0);
  EXPECT_EQ(g->xOrigin, 1.0);
  EXPECT_TRUE(g->ShowAllNumbers_x);
}

// Only points 5..10 take part in scaling, so the values of 100 at points 0..4 do not lift yMx.
TEST(EvGraphCore, LimitPointsScalesOnlyThePointsDrawn) {
  auto g = Graph(1, 10);
  for (int p = 0; p <= 10; ++p) {
    g->x[1][p] = static_cast<float>(p);
    g->y[1][p] = p < 5 ? 100.0f : 1.0f;
  }
  g->LimitPoints = true;
  g->MinPoint = 5;
  g->MaxPoint = 10;
  g->CalcAxes();
  EXPECT_EQ(g->xMn, 5.0);
  EXPECT_LT(g->yMx, 2.0);
}

// The header pairs x_i and y_i for each curve. Fields are separated by tabs and lines by CRLF,
// with none after the last line. A NaN is written as an empty field, which still leaves four
// fields per line. Numbers appear in short form, such as 1e-05 and 1234567.
TEST(EvGraphCore, DataTextHoldsAHeaderAndOneLinePerPoint) {
  auto g = Graph(2, 2);
  const float nan = std::numeric_limits<float>::quiet_NaN();  // a point without a value
  const float xs[3] = {0.0f, 1.5f, 36526.0f}, y1[3] = {0.1f, -2.0f, 1e-5f}, y2[3] = {3.0f, nan, 1234567.0f};
  for (int p = 0; p <= 2; ++p) {
    g->x[1][p] = g->x[2][p] = xs[p];
    g->y[1][p] = y1[p];
    g->y[2][p] = y2[p];
  }
  const QString text = g->DataText();
  EXPECT_EQ(text,
            "x1\ty1\tx2\ty2"
            "\r\n0\t0.1\t0\t3"
            "\r\n1.5\t-2\t1.5\t"
            "\r\n36526\t1e-05\t36526\t1234567");
  const QStringList lines = text.split("\r\n");
  ASSERT_EQ(lines.size(), 4);
  for (const QString& line : lines) EXPECT_EQ(line.split('\t').size(), 4);
}

// Checks that catch a wrong axis, a swapped colour or a lost curve: the curve colours at the
// mapped pixels of known points, the background elsewhere.
TEST(EvGraphCore, DrawnCurvesAppearAtTheirMappedPixels) {
  // The probes sit at x = 5: each curve colour on its own row, white between the curves and under
  // the lower curve, black on the axes, and the black border at column 0.
  auto g = TwoFlatCurves();
  const QImage image = g->DrawImage();
  ASSERT_EQ(image.size(), QSize(350, 300));
  const int px = g->XPixel(5.0);
  EXPECT_EQ(image.pixelColor(px, g->YPixel(10.0)), QColor(200, 0, 0));
  EXPECT_EQ(image.pixelColor(px, g->YPixel(30.0)), QColor(0, 0, 200));
  EXPECT_EQ(image.pixelColor(px, g->YPixel(20.0)), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(px, (g->YPixel(10.0) + g->GraphRect.Bottom) / 2), QColor(Qt::white));
  // The axes in the pen colour, the border in the border colour.
  EXPECT_EQ(image.pixelColor(px, g->GraphRect.Bottom), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(g->GraphRect.Left, (g->GraphRect.Top + g->GraphRect.Bottom) / 2),
            QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(0, 150), QColor(Qt::black));
}

// The profile is drawn from y = 0 down to −3.1, with 0 on the top edge. Only point 0 lies at x =
// 20, so at depth −2 the column at x = 25 is white while the line at 30 is green. The top edge
// there is the black x axis.
TEST(EvGraphCore, DepthGraphsHangFromTheSurfaceWithTheXAxisOnTop) {
  auto g = Graph(1, 31);
  g->SetDepthGraph(true);
  g->SetShowKey(false);
  g->SetLineColor(1, QColor(0, 150, 0));
  for (int p = 0; p <= 31; ++p) {
    g->x[1][p] = 30.0f;  // a uniform profile: a vertical line at 30 %
    g->y[1][p] = -0.1f * p;
  }
  g->x[1][0] = 20.0f;
  const QImage image = g->DrawImage();
  EXPECT_EQ(g->XAxisPosn, TXAxisPosn::XAxisTop);
  EXPECT_EQ(g->YPixel(0.0), g->GraphRect.Top);
  EXPECT_EQ(image.pixelColor(g->XPixel(30.0), g->YPixel(-2.0)), QColor(0, 150, 0));
  EXPECT_EQ(image.pixelColor(g->XPixel(25.0), g->YPixel(-2.0)), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(g->XPixel(25.0), g->GraphRect.Top), QColor(Qt::black));
}

// 365 daily points give an axis from 1 January 2001 to 1 January 2002. The values of 5 hold
// through point 180 and the values of 15 after it, so 1 March and 1 October show the curve at
// different heights.
TEST(EvGraphCore, DailySeriesLieOnTheirDates) {
  auto g = Graph(1, 364);
  g->SetDateGraph(true);
  g->SetYZeroOrigin(true);
  g->SetLineColor(1, QColor(150, 0, 150));
  for (int p = 0; p <= 364; ++p) {
    g->x[1][p] = static_cast<float>(EncodeDate(2001, 1, 1) + p);
    g->y[1][p] = p < 181 ? 5.0f : 15.0f;  // a step on 30 June
  }
  const QImage image = g->DrawImage();
  EXPECT_EQ(g->xMn, EncodeDate(2001, 1, 1));
  EXPECT_EQ(g->xMx, EncodeDate(2002, 1, 1));
  EXPECT_EQ(image.pixelColor(g->XPixel(EncodeDate(2001, 3, 1)), g->YPixel(5.0)), QColor(150, 0, 150));
  EXPECT_EQ(image.pixelColor(g->XPixel(EncodeDate(2001, 10, 1)), g->YPixel(15.0)), QColor(150, 0, 150));
  EXPECT_EQ(image.pixelColor(g->XPixel(EncodeDate(2001, 10, 1)), g->YPixel(5.0)), QColor(Qt::white));
}

// With line type 1, the row of curve 1 between x = 1 and 9 holds more than 20 curve pixels and
// more than 20 white ones.
TEST(EvGraphCore, DashedCurvesLeaveGapsAlongTheLine) {
  auto g = TwoFlatCurves();
  g->SetLineType(1, 1);
  const QImage image = g->DrawImage();
  const int row = g->YPixel(10.0);
  int coloured = 0, background = 0;
  for (int px = g->XPixel(1.0); px < g->XPixel(9.0); ++px) {
    const QColor c = image.pixelColor(px, row);
    if (c == QColor(200, 0, 0)) ++coloured;
    if (c == QColor(Qt::white)) ++background;
  }
  EXPECT_GT(coloured, 20);
  EXPECT_GT(background, 20);
}

// A year axis over 2001..2010 steps by 2 years with no decimals. A bar is coloured halfway up and
// white 3 px above its top, and the zero bar at 2005 is not drawn.
TEST(EvGraphCore, BarsRiseFromTheOriginInTheirCurveColour) {
  auto g = Graph(1, 9);
  g->SetGraphType(TGraphType::Bar);
  g->SetYZeroOrigin(true);
  g->SetYearGraph(true);
  g->SetLineColor(1, QColor(0, 128, 0));
  for (int p = 0; p <= 9; ++p) {
    g->x[1][p] = 2001.0f + p;
    g->y[1][p] = p == 4 ? 0.0f : 5.0f + p;
  }
  const QImage image = g->DrawImage();
  EXPECT_EQ(g->xIncr, 2.0);  // 2001..2010 in steps of 2 years
  EXPECT_EQ(g->xPrec, 0);
  const int base = g->YPixel(0.0);
  EXPECT_EQ(image.pixelColor(g->XPixel(2003.0), (base + g->YPixel(7.0)) / 2), QColor(0, 128, 0));
  EXPECT_EQ(image.pixelColor(g->XPixel(2003.0), g->YPixel(7.0) - 3), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(g->XPixel(2005.0), base - 3), QColor(Qt::white));  // a zero bar is not drawn
  // The axis keeps a year free at each end: the end bars stand whole inside it, and bars are
  // spaced by the data's span, a gap between neighbours.
  EXPECT_EQ(g->xMn, 2000.0);
  EXPECT_EQ(g->xMx, 2012.0);
  // The bar thickness is the pixel span of the data divided by its 9 intervals, less a 3 px gap. A
  // bar is drawn min(10, BarTh) wide about its x, so the end bars stay inside the rectangle and a
  // white gap remains between neighbours.
  EXPECT_DOUBLE_EQ(g->BarTh, (g->XPixel(2010.0) - g->XPixel(2001.0)) / 9.0 - 3.0);
  const int w = std::min(10, static_cast<int>(g->BarTh));
  EXPECT_GT(g->XPixel(2001.0) - w / 2, g->GraphRect.Left);
  EXPECT_LT(g->XPixel(2010.0) + w / 2, g->GraphRect.Right);
  EXPECT_EQ(image.pixelColor((g->XPixel(2002.0) + g->XPixel(2003.0)) / 2, base - 3), QColor(Qt::white));
}

// Twelve mid-month bars share the span from 15 January to 15 December. The thickness is (span −
// 3·11)/12, so every one of the 11 gaps is 3 px. Eight pixels right of the June bar's centre is
// already white.
TEST(EvGraphCore, BarsOnADateAxisShareTheDataSpan) {
  auto g = Graph(1, 11);
  g->SetGraphType(TGraphType::Bar);
  g->SetDateGraph(true);
  g->SetYZeroOrigin(true);
  g->SetLineColor(1, QColor(0, 0, 160));
  for (int p = 0; p <= 11; ++p) {
    g->x[1][p] = static_cast<float>(EncodeDate(2003, p + 1, 15));  // one value a month, on the 15th
    g->y[1][p] = 20.0f + p;
  }
  const QImage image = g->DrawImage();
  const int span = g->XPixel(EncodeDate(2003, 12, 15)) - g->XPixel(EncodeDate(2003, 1, 15));
  EXPECT_DOUBLE_EQ(g->BarTh, (span - 3.0 * 11) / 12.0);
  const int px = g->XPixel(EncodeDate(2003, 6, 15));
  EXPECT_EQ(image.pixelColor(px, g->YPixel(10.0)), QColor(0, 0, 160));
  EXPECT_EQ(image.pixelColor(px + 8, g->YPixel(10.0)), QColor(Qt::white));
}

// With no key the right edge is 350 − 10 − 8 = 332, and the curve still reaches x = 9.9.
TEST(EvGraphCore, WithoutAKeyTheGraphExtendsToTheRightMargin) {
  auto g = TwoFlatCurves();
  g->SetShowKey(false);
  const QImage image = g->DrawImage();
  EXPECT_EQ(g->GraphRect.Right, 350 - 10 - 8);
  EXPECT_EQ(image.pixelColor(g->XPixel(9.9), g->YPixel(10.0)), QColor(200, 0, 0));
}

// Without CopyIncludeBorder a copy is white at column 0. With it the copy has a black border,
// while the control's own green border stays set and is still drawn by DrawImage.
TEST(EvGraphCore, CopiesHaveTheCopyBorderAndLeaveTheControlsBorder) {
  auto g = TwoFlatCurves();
  g->SetBorderColor(QColor(0, 200, 0));
  EXPECT_EQ(g->DrawCopyImage().pixelColor(0, 150), QColor(Qt::white));
  g->SetCopyIncludeBorder(true);
  EXPECT_EQ(g->DrawCopyImage().pixelColor(0, 150), QColor(Qt::black));
  EXPECT_EQ(g->BorderColor(), QColor(0, 200, 0));
  EXPECT_EQ(g->DrawImage().pixelColor(0, 150), QColor(0, 200, 0));
  EXPECT_TRUE(g->DrawCopySvg().contains("<svg"));
}

// A NaN y and an infinite x are left out of scaling, so every axis value stays finite. Curve 1 is
// still drawn at x = 7.
TEST(EvGraphCore, NumbersThatAreNotNumbersLeaveTheAxesFinite) {
  auto g = TwoFlatCurves();
  g->y[1][3] = std::numeric_limits<float>::quiet_NaN();
  g->x[2][4] = std::numeric_limits<float>::infinity();
  const QImage image = g->DrawImage();
  for (double v : {g->xMn, g->xMx, g->xIncr, g->yMn, g->yMx, g->yIncr}) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(image.pixelColor(g->XPixel(7.0), g->YPixel(10.0)), QColor(200, 0, 0));
}

// With one point per curve and all data zeroed, the y axis still gets a span up to 0.1. A date
// graph of 101 zero dates still gets a positive x range.
TEST(EvGraphCore, EmptyAndAllZeroGraphsDrawTheirAxes) {
  auto g = Graph(3, 0);
  g->ClearData();
  g->DrawImage();
  EXPECT_EQ(g->yMx, 0.1);
  g->SetDateGraph(true);
  g->SetNoPts(100);
  g->DrawImage();
  EXPECT_GT(g->xMx, g->xMn);
}

// Two points far outside the calendar count as one graph error for that drawing. The next drawing
// with valid dates resets the count to 0.
TEST(EvGraphCore, DatesOutsideTheCalendarAreAGraphErrorNotACrash) {
  auto g = Graph(1, 2);
  g->SetDateGraph(true);
  g->x[1][0] = 36526.0f;
  g->x[1][1] = 1e12f;
  g->x[1][2] = -1e12f;
  g->DrawImage();
  EXPECT_EQ(g->GraphErrors, 1);
  g->x[1][1] = g->x[1][2] = 36600.0f;
  g->DrawImage();
  EXPECT_EQ(g->GraphErrors, 0);
}

// Saved files are complete: the PNG has the graph's size and the SVG has both its opening and
// closing tags. A path into a missing folder returns false.
TEST(EvGraphCore, SavesCompletePngAndSvgFilesOrNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto g = TwoFlatCurves();
  g->SetSize(640, 480);
  const QString png = dir.filePath("graph.png"), svg = dir.filePath("graph.svg");
  ASSERT_TRUE(g->SaveToFile(png, TGraphFileFormat::Png));
  ASSERT_TRUE(g->SaveToFile(svg, TGraphFileFormat::Svg));
  EXPECT_EQ(QImage(png).size(), QSize(640, 480));
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("<svg") && text.contains("</svg>"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary files left
  EXPECT_FALSE(g->SaveToFile(dir.filePath("missing/graph.png"), TGraphFileFormat::Png));
}

}  // namespace
}  // namespace veldra
