/*
 * Hosts the graph core in a widget that keeps the last drawn picture in MF and replays it on every
 * paint. Drawing, clearing, copying and resizing each call SetSize with the widget's current size
 * first, so the core lays out for the size shown on screen.
 */
#include "graphs/EvGraph2.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>

#include "messages/Messages.hpp"

namespace veldra {

TEvGraph2::TEvGraph2(QWidget* parent) : QWidget(parent) {
  setGeometry(10, 10, 350, 300);
  SetSize(width(), height());
}

void TEvGraph2::DrawGraph(int grDevice) {
  SetSize(width(), height());
  if (grDevice == 1) {
    // The clipboard takes ownership of the mime data passed to setMimeData, so it is not deleted
    // here.
    auto* copy = new QMimeData;
    copy->setImageData(DrawCopyImage());
    copy->setData(QStringLiteral("image/svg+xml"), DrawCopySvg());
    QGuiApplication::clipboard()->setMimeData(copy);
  } else {
    MF = DrawPicture();
    update();
  }
  if (GraphErrors > 0) ShowGraphError();
}

void TEvGraph2::Clear() {
  ClearData();
  SetSize(width(), height());
  MF = QPicture();
  MF.setBoundingRect(QRect(0, 0, Width(), Height()));
  QPainter painter(&MF);
  PaintBackground(painter);
  painter.end();
  update();
}

bool TEvGraph2::CopyDataToClipboard() {
  QGuiApplication::clipboard()->setText(DataText());
  return true;
}

void TEvGraph2::Copy(const TEvGraph2& source) {
  TEvGraphCore::operator=(source);
  SetSize(width(), height());
  MF = source.MF;
  update();
}

void TEvGraph2::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPicture(0, 0, MF);
}

void TEvGraph2::resizeEvent(QResizeEvent*) {
  SetSize(width(), height());
  // Redraws the picture at the new size rather than scaling the old one.
  DrawGraph(0);
}

void TEvGraph2::ShowGraphError() {
  QMessageBox::critical(this, QString(), QString::fromUtf8(msg::kGraphError.data(), msg::kGraphError.size()),
                        QMessageBox::Ok);
}

}  // namespace veldra
