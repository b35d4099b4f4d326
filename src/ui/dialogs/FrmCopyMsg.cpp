/*
 * Shows the "Copy complete" note of one kind at a screen point, pulled inside the screen. The note
 * can also record, in the options, that it should not be shown again.
 */
#include "ui/dialogs/FrmCopyMsg.hpp"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "export/FrmDialogButtons.hpp"

namespace veldra::ui {
namespace {

// The top left corner nearest to `at` that keeps a window of that size on the screen of `at`
// (the primary screen when `at` lies on none).
QPoint KeptOnScreen(const QPoint& at, const QSize& size) {
  const QScreen* screen = QGuiApplication::screenAt(at);
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen at all the point is used as it is.
  if (!screen) return at;
  const QRect room = screen->availableGeometry();
  // The largest left edge that still fits, because QRect::right() is left + width - 1. On a screen
  // from 0 to 1919 a window 300 wide gives 1620. The max keeps the range valid when a window is
  // wider than the screen, so the window sits at the screen's left edge.
  const int right = std::max(room.left(), room.right() + 1 - size.width());
  const int bottom = std::max(room.top(), room.bottom() + 1 - size.height());
  return {std::clamp(at.x(), room.left(), right), std::clamp(at.y(), room.top(), bottom)};
}

}  // namespace

TFrmCopyMsg::TFrmCopyMsg(int kind, QWidget* parent) : QDialog(parent) {
  setWindowTitle(kind == 2 ? "Feed strategy copy" : "Paddock copy");
  auto* done = new QLabel("Copy complete", this);
  QFont bold = done->font();
  bold.setBold(true);
  done->setFont(bold);
  CB_DontShow = new QCheckBox("  Don't show this message again", this);
  CB_DontShow->setObjectName("CB_DontShow");
  QHBoxLayout* ok = NewOkRow(this, Btn_OK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(done, 0, Qt::AlignHCenter);
  layout->addSpacing(6);
  layout->addLayout(ok);
  layout->addSpacing(6);
  layout->addWidget(CB_DontShow);
  setFixedSize(sizeHint().expandedTo(QSize(240, 0)));
}

bool TFrmCopyMsg::execute(const QPoint& at) {
  // The box is unticked on every showing, so a tick from an earlier showing does not carry over.
  CB_DontShow->setChecked(false);
  move(KeptOnScreen(at, frameGeometry().size()));
  exec();
  return !CB_DontShow->isChecked();
}

void ShowCopyMsg(int kind, TVDFrmOptions& options, const QPoint& at, QWidget* parent) {
  // A reference into the options, so the answer below is written to that field directly. Any kind
  // other than 2 uses the paddock flag.
  bool& show = kind == 2 ? options.ShowFeedCopyDlg : options.ShowPdkCopyDlg;
  if (!show) return;
  TFrmCopyMsg note(kind, parent);
  show = note.execute(at);
}

}  // namespace veldra::ui
