/*
 * Shows a modal message box with a given icon and buttons and turns the button pressed into a
 * TBoxAnswer. When an answerer has been installed, it asks that answerer instead and shows
 * nothing. Both ShowMessage overloads end in the QString one, so the answerer sees the same text a
 * box would show.
 */
#include "ui/MessageBoxes.hpp"

#include <QMessageBox>

#include "messages/UserMessage.hpp"

namespace veldra::ui {

namespace {

// A function-local static, so it is created default-constructed on first use; real boxes are shown
// until SetMessageAnswerer installs one that tests true.
TMessageAnswerer& Answerer() {
  static TMessageAnswerer answerer;
  return answerer;
}

// Information and any value not listed fall through to the information icon.
QMessageBox::Icon IconOf(TBoxKind kind) {
  switch (kind) {
    case TBoxKind::Warning: return QMessageBox::Warning;
    case TBoxKind::Error: return QMessageBox::Critical;
    case TBoxKind::Question: return QMessageBox::Question;
    case TBoxKind::Information: break;
  }
  return QMessageBox::Information;
}

QMessageBox::StandardButtons ButtonsOf(TBoxButtons buttons) {
  switch (buttons) {
    case TBoxButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case TBoxButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case TBoxButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case TBoxButtons::Ok: break;
  }
  return QMessageBox::Ok;
}

// The answer of a box closed without a button: the most cautious one it offers.
TBoxAnswer Dismissed(TBoxButtons buttons) {
  switch (buttons) {
    case TBoxButtons::OkCancel:
    case TBoxButtons::YesNoCancel: return TBoxAnswer::Cancel;
    case TBoxButtons::YesNo: return TBoxAnswer::No;
    case TBoxButtons::Ok: break;
  }
  return TBoxAnswer::Ok;
}

}  // namespace

TBoxAnswer ShowMessage(QWidget* parent, const QString& text, TBoxKind kind, TBoxButtons buttons) {
  if (Answerer()) return Answerer()(text, kind, buttons);
  QMessageBox box(IconOf(kind), QStringLiteral("Milvane"), text, ButtonsOf(buttons), parent);
  switch (box.exec()) {
    case QMessageBox::Ok: return TBoxAnswer::Ok;
    case QMessageBox::Yes: return TBoxAnswer::Yes;
    case QMessageBox::No: return TBoxAnswer::No;
    case QMessageBox::Cancel: return TBoxAnswer::Cancel;
    // Any result that is none of the four buttons, such as a box closed without one, is mapped
    // through Dismissed.
    default: return Dismissed(buttons);
  }
}

TBoxAnswer ShowMessage(QWidget* parent, std::string_view text, TBoxKind kind, TBoxButtons buttons) {
  // The message table breaks lines with "\n\r"; a box needs only the line feed.
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QString::fromUtf8(kMessageLineBreak.data(), static_cast<qsizetype>(kMessageLineBreak.size())),
                QStringLiteral("\n"));
  return ShowMessage(parent, shown, kind, buttons);
}

void SetMessageAnswerer(TMessageAnswerer answerer) { Answerer() = std::move(answerer); }

}  // namespace veldra::ui
