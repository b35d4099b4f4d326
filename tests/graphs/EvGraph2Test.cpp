/*
 * Tests the widget form of the graph, TEvGraph2, which keeps the drawing core's data and
 * properties and renders into a QPicture. The tests play that picture onto an image so they can
 * check pixels. Copy takes another graph's settings but keeps the control's own geometry.
 * DrawGraph with argument 1 places a bitmap and an SVG on the clipboard, and CopyDataToClipboard
 * places the tab-separated data text there. The error hook is overridden here to count calls,
 * which shows that drawing goes on after a bad value.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <memory>

#include "graphs/EvGraph2.hpp"

namespace veldra {
namespace {

// Counts the "Graph error" messages instead of showing them.
class QuietGraph : public TEvGraph2 {
 public:
  // The number of times the drawing code called ShowGraphError since construction.
  int errorsShown = 0;

 protected:
  void ShowGraphError() override { ++errorsShown; }
};

// The image is filled with magenta first, so a pixel the picture never painted cannot be mistaken
// for the white graph background.
QImage Render(const QPicture& picture, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  painter.drawPicture(0, 0, picture);
  return image;
}

// A new control sits at 10,10 and is 350 by 300. After the resize, DrawGraph lays out at 400 wide.
// The flat curve at y = 20 then shows its line colour at the mapped pixel of x = 25, and row 3
// above the graph shows the white background.
TEST(EvGraph2, ADrawnControlShowsTheGraphAtItsSize) {
  auto g = std::make_unique<TEvGraph2>();
  EXPECT_EQ(g->geometry(), QRect(10, 10, 350, 300));
  g->resize(400, 250);
  g->SetNoCurves(1);
  for (int p = 0; p <= 50; ++p) g->y[1][p] = 20.0f;
  g->SetYZeroOrigin(true);
  // With argument 0 the drawing goes to the control's picture, which Picture() returns; the
  // clipboard test below draws with 1.
  g->DrawGraph(0);
  EXPECT_EQ(g->Width(), 400);
  const QImage shown = Render(g->Picture(), QSize(400, 250));
  EXPECT_EQ(shown.pixelColor(g->XPixel(25.0), g->YPixel(20.0)), g->LineColor(1));
  EXPECT_EQ(shown.pixelColor(200, 3), QColor(Qt::white));
}

// Clear zeroes the data as far as curve 40 and point 1000. It also leaves a picture with a white
// inside and a black border at column 0.
TEST(EvGraph2, ClearEmptiesTheDataAndShowsTheBackground) {
  auto g = std::make_unique<TEvGraph2>();
  g->DrawGraph(0);
  g->Clear();
  EXPECT_EQ(g->y[3][20], 0.0f);
  EXPECT_EQ(g->x[40][1000], 0.0f);
  const QImage shown = Render(g->Picture(), QSize(350, 300));
  EXPECT_EQ(shown.pixelColor(100, 100), QColor(Qt::white));
  EXPECT_EQ(shown.pixelColor(0, 100), QColor(Qt::black));
}

// Copy takes the title, curve count, line types, data and the axis limits worked out by the
// source's last DrawGraph. It keeps the target's own geometry, so Width stays 200.
TEST(EvGraph2, CopyTakesPropertiesDataAndWorkingStateButNotThePlace) {
  auto source = std::make_unique<TEvGraph2>();
  source->SetTitle("Rain");
  source->SetNoCurves(2);
  source->SetLineType(2, 1);
  source->y[2][7] = 42.0f;
  source->DrawGraph(0);
  auto copy = std::make_unique<TEvGraph2>();
  copy->setGeometry(50, 60, 200, 150);
  copy->Copy(*source);
  EXPECT_EQ(copy->Title(), "Rain");
  EXPECT_EQ(copy->NoCurves(), 2);
  EXPECT_EQ(copy->LineType(2), 1);
  EXPECT_EQ(copy->y[2][7], 42.0f);
  EXPECT_EQ(copy->yMx, source->yMx);
  EXPECT_EQ(copy->geometry(), QRect(50, 60, 200, 150));
  EXPECT_EQ(copy->Width(), 200);
}

// The text on the clipboard is exactly DataText. The copied bitmap has the copy border, which is
// black at column 0 and not the blue control border. The SVG flavour holds an svg element, and the
// control's border colour is unchanged afterwards.
TEST(EvGraph2, CopiesDataAndPicturesToTheClipboard) {
  auto g = std::make_unique<TEvGraph2>();
  g->SetNoCurves(2);
  g->SetNoPts(2);
  EXPECT_TRUE(g->CopyDataToClipboard());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), g->DataText());

  g->SetBorderColor(QColor(0, 0, 255));
  g->SetCopyIncludeBorder(true);
  g->DrawGraph(1);
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  ASSERT_TRUE(copied->hasImage());
  const QImage image = qvariant_cast<QImage>(copied->imageData());
  EXPECT_EQ(image.pixelColor(0, 100), QColor(Qt::black));
  EXPECT_TRUE(copied->data("image/svg+xml").contains("<svg"));
  EXPECT_EQ(g->BorderColor(), QColor(0, 0, 255));
}

// An x of 1e13 on a date graph lies outside the calendar. The hook is called exactly once, and a
// picture is still produced.
TEST(EvGraph2, AGraphErrorIsShownOnceAndDrawingGoesOn) {
  auto g = std::make_unique<QuietGraph>();
  g->SetDateGraph(true);
  g->SetNoPts(1);
  g->x[1][0] = 36526.0f;
  g->x[1][1] = 1e13f;
  g->DrawGraph(0);
  EXPECT_EQ(g->errorsShown, 1);
  EXPECT_FALSE(g->Picture().isNull());
}

}  // namespace
}  // namespace veldra
