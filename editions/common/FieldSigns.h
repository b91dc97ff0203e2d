#pragma once
// The number fields of the position forms and their sign: a field that counts or measures
// something never goes below zero, a field whose meaning carries a sign keeps it. One row
// per field serves every edition's form of that name; a window an edition's form lacks, or
// where it shows no number, is left alone.
//
//   if (RefusedBelowZero(dialog, control, value)) return control;  // shown, nothing read

#include <cstdint>
#include <span>
#include <string_view>

class CWnd;

namespace editions {

enum class FieldSign {
  // A count or a measure (points, plans, buildings, hours, an area, a value or the costs
  // a fee is looked up by): below zero it is refused.
  kCounts,
  // An amount added or deducted, or a value or code whose meaning only the office's
  // template gives: taken as typed, sign included.
  kSigned,
};

struct PositionField {
  std::string_view form;
  // Control n is window n + 100; a table column is its field id.
  int window;
  FieldSign sign;
  // The form's own message for a count below zero, where it has one (the certificates');
  // empty: the input error named by the field's label.
  std::string_view refusal = {};
};

// Every number field of the position forms, by form and window.
std::span<const PositionField> PositionFields();

// Whether the field in the window of the form the dialog shows counts.
bool Counts(const CWnd& dialog, int window);

// For a counting control of the dialog whose value is below zero: the field's refusal, or
// the input error "<label>: Zahl ausserhalb des Wertebereichs" (the field's label is the
// static just before it), and true; the caller returns the control, so the focus goes there.
bool RefusedBelowZero(const CWnd& dialog, int control, int64_t value);

}  // namespace editions
