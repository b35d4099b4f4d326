/*
 * Converts parameter values between the model's record and the shown form, and builds a
 * parameter's caption and display text. Floats are scaled, integers are rounded and switches are
 * read as 0 or 1. The value is always reached afresh through ref().
 */
#include "ui/editors/ParamTable.hpp"

#include <cmath>

namespace veldra::ui {

double TParamField::Shown() const {
  return std::visit(
      [this](auto* p) -> double {
        // Only floats carry a scale. For example, a model value of 0.005 with scale 1000 shows as
        // 5.
        if constexpr (std::is_same_v<decltype(p), float*>)
          return static_cast<double>(*p * scale);
        else
          return static_cast<double>(*p);
      },
      ref());
}

void TParamField::SetShown(double value) const {
  std::visit(
      [this, value](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        // This is the inverse of Shown: floats are divided by the scale, any non-zero value sets a
        // switch, and integers are rounded to nearest, so 2.5 stores as 3.
        if constexpr (std::is_same_v<T, float>)
          *p = static_cast<float>(value) / scale;
        else if constexpr (std::is_same_v<T, bool>)
          *p = value != 0.0;
        else
          *p = static_cast<T>(std::lround(value));
      },
      ref());
}

QString TParamField::Caption() const {
  const QString column = ColumnLabel();
  // A label of "Hours|Jan" with unit "h" gives the caption "Hours, Jan, h".
  const QString text = column.isEmpty() ? RowLabel() : RowLabel() + ", " + column;
  return unit.isEmpty() ? text : text + ", " + unit;
}

QString TParamField::Text() const {
  if (IsSwitch()) return Shown() != 0.0 ? "Yes" : "No";
  if (IsInteger()) return QString::number(static_cast<long long>(Shown()));
  // Float values show at most six significant digits.
  return QString::number(Shown(), 'g', 6);
}

}  // namespace veldra::ui
