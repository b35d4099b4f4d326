#pragma once
// The parameters an editor shows, declared as a table: per parameter its topic page, its code
// name (the control's object name), a short label, the unit shown, the factor from the model's
// unit to the shown one, the limits and the step of the up/down buttons, and where the value
// lives in the editor's record. One table per editor keeps "every parameter on a page" one
// list to read, and lets one piece of code build the pages, fill them, store them and compare
// sets.

#include <QString>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

namespace veldra::ui {

// Where one value lives in an editor's record.
using TParamRef = std::variant<float*, int*, uint16_t*, bool*>;

// A table row: Rec is the editor's record of editable values.
template <class Rec>
struct TParamDef {
  const char* page;
  const char* key;    // code name; also the object name of its control
  const char* label;  // what a farm scientist calls it; "row|column" for a value of a table
  const char* unit;   // as shown; empty for none
  float scale;        // shown value = model value x scale (integers and switches: 1)
  float min, max, inc;
  TParamRef (*ref)(Rec&);
};

// A row bound to one editor's record.
struct TParamField {
  QString page, key, label, unit;
  float scale = 1.0f, min = 0.0f, max = 0.0f, inc = 1.0f;
  std::function<TParamRef()> ref;

  // A label "row|column" puts the value in a table row of such values, under its column.
  QString RowLabel() const { return label.section('|', 0, 0); }
  QString ColumnLabel() const { return label.section('|', 1); }
  // The label in one line, with the unit.
  QString Caption() const;

  // The value as shown (switches 0 or 1).
  double Shown() const;
  void SetShown(double value) const;
  // The shown value as text for the comparison grid.
  QString Text() const;
  bool IsSwitch() const { return std::holds_alternative<bool*>(ref()); }
  bool IsInteger() const {
    const TParamRef r = ref();
    return std::holds_alternative<int*>(r) || std::holds_alternative<uint16_t*>(r);
  }
};

template <class Rec>
std::vector<TParamField> BindFields(const std::vector<TParamDef<Rec>>& defs, Rec& record) {
  std::vector<TParamField> fields;
  fields.reserve(defs.size());
  for (const TParamDef<Rec>& d : defs) {
    fields.push_back({d.page, d.key, d.label, d.unit, d.scale, d.min, d.max, d.inc,
                      [ref = d.ref, &record] { return ref(record); }});
  }
  return fields;
}

}  // namespace veldra::ui
