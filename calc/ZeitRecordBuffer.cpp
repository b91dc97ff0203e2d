/*
 * Shows the time record's group rows to a table. ReadRecord selects the current row, GetFieldValue
 * reads its fields, GetFieldAccess tells which fields are editable, and OnFieldChanged writes
 * hours and rate straight into the record shared with the dialog. SetRows, called after loading or
 * refilling, sets the row count and long names and clears the current row.
 */
#include "calc/ZeitRecordBuffer.h"

#include <optional>
#include <utility>

#include "base/FeldInhalt.h"
#include "calc/FieldSigns.h"
#include "forms/UIInputError.h"
#include "platform/runtime/CodePage.h"

namespace {

CString FromDos(const CString& text) {
  // Stored texts are in code page 850 and the table shows code page 1252.
  return CString(qv::ConvertCodePage(text, qv::CodePage::Cp850, qv::CodePage::Cp1252));
}

}  // namespace

// A changed value goes into the row at once, so the cells show the row, not the typed text.
CZeitRecordBuffer::CZeitRecordBuffer(const CWnd& dialog, zeitAbrechnung_t& record)
    : dialog_(dialog), record_(record) {
  SetCapabilities(kCanEdit | kNoEditCache);
}

void CZeitRecordBuffer::SetRows(size_t count, std::vector<CString> langnamen) {
  rowCount_ = count;
  langnamen_ = std::move(langnamen);
  // No row is current until ReadRecord picks one, so GetFieldValue returns -1 before then.
  current_ = -1;
}

int CZeitRecordBuffer::ReadRecord(int32_t row) {
  // An out-of-range row leaves the current row unchanged.
  if (row < 0 || static_cast<size_t>(row) >= rowCount_) return -1;
  current_ = row;
  return 0;
}

int CZeitRecordBuffer::GetFieldValue(int32_t fieldId, CFeldInhalt& value) {
  if (current_ < 0) return -1;
  const auto row = static_cast<size_t>(current_);
  switch (fieldId) {
    case kFieldCode:
      value.SetText(FromDos(record_.GetText(zeitAbrechnung_t::Code(row))));
      return 0;
    case kFieldLangname:
      // A row without a long name returns -1 instead of indexing past the list.
      if (row >= langnamen_.size()) return -1;
      value.SetText(FromDos(langnamen_[row]));
      return 0;
    case kFieldStunden:
      // Numbers are kept in hundredths, as OnFieldChanged writes them.
      value.SetFixpunkt(static_cast<int32_t>(record_.GetNumber(zeitAbrechnung_t::Stunden(row))));
      return 0;
    case kFieldSatz:
      value.SetFixpunkt(static_cast<int32_t>(record_.GetNumber(zeitAbrechnung_t::Satz(row))));
      return 0;
    default:
      return -1;
  }
}

int CZeitRecordBuffer::GetFieldAccess(int32_t fieldId) {
  switch (fieldId) {
    case kFieldStunden:
      return 0;
    case kFieldSatz:
      if (current_ < 0) return -1;
      // A fixed rate (kMaskSatzFest) returns 1, read-only like code and long name; hours always
      // return 0.
      return (record_.GetNumber(zeitAbrechnung_t::Mask(static_cast<size_t>(current_))) &
              zeitAbrechnung_t::kMaskSatzFest) != 0;
    default:
      return 1;
  }
}

int CZeitRecordBuffer::OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) {
  // The record in edit: painting reads other rows meanwhile, so the current one may be
  // the row below.
  const int32_t edited = GetEditRecord();
  // Fields other than hours and rate, and rows outside the count, are accepted without change.
  if (edited < 0 || static_cast<size_t>(edited) >= rowCount_ || (fieldId != kFieldStunden && fieldId != kFieldSatz))
    return 0;
  const std::optional<int32_t> hundredths = ReadFixpunktInput(value);
  // Unreadable input, or a value below zero that the form's signs refuse, returns -1 and leaves
  // the row unchanged.
  if (!hundredths || CellRefusedBelowZero(dialog_, fieldId, *hundredths)) return -1;
  const auto row = static_cast<size_t>(edited);
  record_.SetNumber(fieldId == kFieldStunden ? zeitAbrechnung_t::Stunden(row) : zeitAbrechnung_t::Satz(row),
                    *hundredths);
  return 0;
}
