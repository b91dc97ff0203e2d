#pragma once
// The signs of the numbers a clerk types: one table names every number field and every
// number column of a table of every form of every edition (position forms, time billing,
// hours, the main form, the split, the lump sums, ...) as counting or signed. A field that
// counts or measures something, or costs, never goes below zero; a field whose meaning
// carries a sign, or that names something, keeps what was typed, and its row says why.
// One row serves every edition's form of that name; a window an edition's form lacks is
// left alone.
//
//   if (RefusedBelowZero(dialog, control, value)) return control;  // shown, nothing read
//   if (CellRefusedBelowZero(dialog, fieldId, value)) return -1;    // a buffer's cell

#include <cstdint>
#include <span>
#include <string_view>

class CWnd;

enum class FieldSign {
  // A count, a measure or costs (points, plans, buildings, hours, rates, an area, a value,
  // travel costs): below zero it is refused.
  kCounts,
  // Taken as typed, sign included: an amount added or deducted, a value or code whose
  // meaning only the office's template gives, a switch, a number that names something.
  kSigned,
};

struct FormField {
  std::string_view form;
  // Control n is window n + 100; a table's column is its field id (141, 142, ...).
  int window;
  FieldSign sign;
  // A counting field's own message for a number below zero, where its form has one (empty:
  // "<label>: Zahl ausserhalb des Wertebereichs").
  std::string_view refusal;
  // Why a signed field keeps its sign.
  std::string_view why;
};

// Every number a clerk types in the forms, by form and window.
std::span<const FormField> FormFields();

// For a counting control of the dialog's form whose value is below zero: the field's
// refusal (its row's message as an error, or the acknowledgement "<label>: Zahl ausserhalb
// des Wertebereichs", the label being the static just before the field), then the focus
// in the field with its whole text selected, so the next typing replaces it; true. The
// caller returns the control, so that nothing is read or stored.
bool RefusedBelowZero(const CWnd& dialog, int control, int64_t value);

// For a counting column of a table of the dialog's form whose typed value is below zero:
// the input-error text set to the row's message or "Zahl ausserhalb des Wertebereichs";
// true. The buffer refuses the value, and the table shows the error named by the column.
bool CellRefusedBelowZero(const CWnd& dialog, int fieldId, double value);
