#include "ui/widgets/SpinEdits.hpp"

#include <QLineEdit>
#include <cmath>
#include <functional>

namespace veldra::ui {
namespace {

// Limits of 0 and 0 mean none.
template <class T>
T ClampToLimits(T value, T minValue, T maxValue) {
  if (minValue == 0 && maxValue == 0) return value;
  if (value < minValue) value = minValue;
  if (value > maxValue) value = maxValue;
  return value;
}

// Room for the numbers a field usually holds, on top of the frame and buttons.
QSize WithRoomFor(QSize hint, const QFontMetrics& metrics, const QString& sample) {
  hint.setWidth(hint.width() + metrics.horizontalAdvance(sample));
  return hint;
}

// Typing marks the field; leaving it (or Enter) after typing calls typedExit, which writes the
// value back in its own form and tells the page, so merely passing through a field changes
// nothing.
void WatchTyping(QAbstractSpinBox* box, QLineEdit* edit, bool* typed,
                 const std::function<void()>& typedExit) {
  QObject::connect(edit, &QLineEdit::textEdited, box, [typed] { *typed = true; });
  QObject::connect(box, &QAbstractSpinBox::editingFinished, box, [typed, typedExit] {
    if (*typed) typedExit();
  });
}

}  // namespace

TISpinEdit::TISpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  SetValue(0);
  WatchTyping(this, lineEdit(), &FTyped, [this] {
    SetValue(Value());
    emit ValueEdited();
  });
}

int TISpinEdit::Clamped(int value) const { return ClampToLimits(value, FMinValue, FMaxValue); }

int TISpinEdit::Value() const {
  bool ok = false;
  const int value = text().trimmed().toInt(&ok);
  return Clamped(ok ? value : FMinValue);
}

void TISpinEdit::SetValue(int value) {
  lineEdit()->setText(QString::number(Clamped(value)));
  FTyped = false;
}

QValidator::State TISpinEdit::validate(QString& input, int&) const {
  for (const QChar c : input)
    if (!c.isDigit() && c != u'+' && c != u'-') return QValidator::Invalid;
  return QValidator::Acceptable;
}

void TISpinEdit::stepBy(int steps) {
  const bool edited = FTyped;
  const QString before = text();
  SetValue(Value() + steps * FIncrement);
  if (edited || text() != before) emit ValueEdited();
}

QAbstractSpinBox::StepEnabled TISpinEdit::stepEnabled() const {
  return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

QSize TISpinEdit::sizeHint() const {
  return WithRoomFor(QAbstractSpinBox::sizeHint(), fontMetrics(), QStringLiteral("-99999"));
}

TSSpinEdit::TSSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  SetValue(0.0f);
  WatchTyping(this, lineEdit(), &FTyped, [this] {
    SetValue(Value());
    emit ValueEdited();
  });
}

float TSSpinEdit::Clamped(float value) const { return ClampToLimits(value, FMinValue, FMaxValue); }

int TSSpinEdit::Decimals() const {
  if (!(FIncrement > 0.0f)) return 2;
  // Rounds halves to even, as the program always has.
  const int d = static_cast<int>(std::nearbyint(1.0 - std::log10(static_cast<double>(FIncrement))));
  return d < 2 ? 2 : d;
}

float TSSpinEdit::Value() const {
  bool ok = false;
  const float value = text().trimmed().toFloat(&ok);  // "." whatever the locale
  return Clamped(ok && std::isfinite(value) ? value : FMinValue);
}

void TSSpinEdit::SetValue(float value) {
  if (!std::isfinite(value)) value = FMinValue;
  QString shown = QString::number(static_cast<double>(Clamped(value)), 'f', Decimals());
  // A value that rounds to zero shows no sign.
  if (shown.startsWith(u'-') && shown.count(u'0') + 2 == shown.size()) shown.remove(0, 1);
  lineEdit()->setText(shown);
  FTyped = false;
}

QValidator::State TSSpinEdit::validate(QString& input, int&) const {
  input.replace(u',', u'.');
  return QValidator::Acceptable;
}

void TSSpinEdit::stepBy(int steps) {
  const bool edited = FTyped;
  const QString before = text();
  SetValue(Value() + static_cast<float>(steps) * FIncrement);
  if (edited || text() != before) emit ValueEdited();
}

QAbstractSpinBox::StepEnabled TSSpinEdit::stepEnabled() const {
  return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

QSize TSSpinEdit::sizeHint() const {
  return WithRoomFor(QAbstractSpinBox::sizeHint(), fontMetrics(), QStringLiteral("-9999.999"));
}

}  // namespace veldra::ui
