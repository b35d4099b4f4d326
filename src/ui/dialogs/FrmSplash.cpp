/*
 * Builds the startup panel: a white, boxed, frameless window that stays on top and holds the
 * program title, centred. A single-shot timer closes it, and ShowFor centres the panel on a
 * screen, shows it and starts that timer.
 */
#include "ui/dialogs/FrmSplash.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/dialogs/ProgramTitle.hpp"

namespace veldra::ui {

TFrmSplash::TFrmSplash(const TVDFrmOptions& options, QWidget* parent)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("FrmSplash");
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(2);
  setAutoFillBackground(true);
  // The palette copy is edited and set back. The white Window colour is painted only because
  // autoFillBackground is on.
  QPalette light = palette();
  light.setColor(QPalette::Window, Qt::white);
  light.setColor(QPalette::WindowText, QColor(0x33, 0x66, 0x33));
  setPalette(light);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(48, 40, 48, 40);
  // The stretches above and below keep the title vertically centred once the size is fixed.
  layout->addStretch();
  layout->addLayout(NewProgramTitle(options, this));
  layout->addStretch();
  // The size is what the layout asks for, but never less than 420 by 220, and it is fixed, so the
  // panel cannot be resized.
  setFixedSize(sizeHint().expandedTo(QSize(420, 220)));

  FCloseTimer.setSingleShot(true);
  connect(&FCloseTimer, &QTimer::timeout, this, &QWidget::close);
}

void TFrmSplash::ShowFor(int milliseconds) {
  // Uses the parent's screen when there is a parent and the primary screen otherwise. With no
  // screen at all, the panel is shown where it already is.
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    QRect place(QPoint(), size());
    place.moveCenter(screen->availableGeometry().center());
    move(place.topLeft());
  }
  show();
  raise();
  // Starting a timer that is already running restarts it, so a second call counts the full time
  // again.
  FCloseTimer.start(milliseconds);
}

}  // namespace veldra::ui
