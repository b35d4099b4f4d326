#pragma once
// The two numeric entry fields of every page and dialog: an edit box with up/down buttons
// holding an integer (TISpinEdit) or a single-precision number (TSSpinEdit).
//
// The text is the value: reading Value converts it, setting Value writes it. Values are kept
// within [MinValue, MaxValue] unless both limits are 0, which means no limits. Numbers are
// written and read with "." as the decimal point whatever the user's locale.

#include <QAbstractSpinBox>

namespace veldra::ui {

class TISpinEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit TISpinEdit(QWidget* parent = nullptr);

  // The text as an integer, within the limits; text that is not an integer gives MinValue.
  int Value() const;
  void SetValue(int value);
  int MinValue() const { return FMinValue; }
  void SetMinValue(int value) { FMinValue = value; }
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int value) { FMaxValue = value; }
  int Increment() const { return FIncrement; }
  void SetIncrement(int value) { FIncrement = value; }

  // Only "+", "-" and digits can be typed or pasted.
  QValidator::State validate(QString& input, int& pos) const override;
  void stepBy(int steps) override;
  QSize sizeHint() const override;

 signals:
  // The user changed the value: an up/down step that moved it, or leaving the field after
  // typing (also when a step follows typing).
  void ValueEdited();

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int Clamped(int value) const;

  int FMinValue = 0;
  int FMaxValue = 0;
  int FIncrement = 1;
  bool FTyped = false;  // text typed since the value was last written
};

class TSSpinEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit TSSpinEdit(QWidget* parent = nullptr);

  // The text as a number, within the limits; text that is not a finite number gives MinValue.
  float Value() const;
  // Shows the value, within the limits, with Decimals() decimals.
  void SetValue(float value);
  float MinValue() const { return FMinValue; }
  void SetMinValue(float value) { FMinValue = value; }
  float MaxValue() const { return FMaxValue; }
  void SetMaxValue(float value) { FMaxValue = value; }
  float Increment() const { return FIncrement; }
  // Also sets how many decimals the value shows.
  void SetIncrement(float value) { FIncrement = value; }
  // Round(1 - log10(Increment)), at least 2: 0.1 and 1 show 2 decimals, 0.01 shows 3.
  int Decimals() const;

  // Anything may be typed (text that is not a number reads as MinValue); a "," becomes ".",
  // so the decimal key of a comma keyboard types the decimal point.
  QValidator::State validate(QString& input, int& pos) const override;
  void stepBy(int steps) override;
  QSize sizeHint() const override;

 signals:
  void ValueEdited();

 protected:
  StepEnabled stepEnabled() const override;

 private:
  float Clamped(float value) const;

  float FMinValue = 0.0f;
  float FMaxValue = 0.0f;
  float FIncrement = 1.0f;
  bool FTyped = false;
};

}  // namespace veldra::ui
