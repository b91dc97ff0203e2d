/*
 * Holds the bearer's prepayment records for the table. Reload fills shown_ and creditedElsewhere_
 * from LoadVza, removes the replaced invoice, updates the optional counter and then calls Reset.
 * GetFieldValue reads the current row by field id, and GetRecord reads any row with a bounds
 * check.
 */
#include "controls/VzaRecordBuffer.h"

#include <vector>

#include "base/Betrag.h"
#include "base/Datum.h"
#include "platform/mfc/Exception.h"

void CVzaRecordBuffer::Reload(int bearer, int32_t invoiceNumber, int32_t replacedId) {
  // Clearing first leaves both lists empty and the counter at 0 if LoadVza throws.
  shown_.clear();
  creditedElsewhere_.clear();
  if (earlierPartials_) *earlierPartials_ = 0;
  VzaLoad loaded = LoadVza(bearer, invoiceNumber, replacedId);
  shown_ = std::move(loaded.shown);
  // The replaced invoice is the document being written, whatever number its procedure
  // carries: no advance to deduct from itself.
  if (replacedId != 0) std::erase_if(shown_, [&](const CVzaRecord& record) { return record.rechnungId == replacedId; });
  creditedElsewhere_ = std::move(loaded.creditedElsewhere);
  if (earlierPartials_) *earlierPartials_ = loaded.earlierPartials;
  // Reset runs only after both lists and the counter hold the new load.
  Reset();
}

int CVzaRecordBuffer::GetFieldValue(int32_t fieldId, CFeldInhalt& value) {
  const int32_t row = GetCurrentRecord();
  // The current record is checked against shown_, since ReadRecord loads nothing.
  if (row < 0 || row >= GetRecordCount()) return -1;
  const CVzaRecord& record = shown_[static_cast<size_t>(row)];
  switch (fieldId) {
    case 141: value.SetLong(record.nummer); break;
    case 142: value.SetLong(record.vorgangsart); break;
    case 143: value.SetDatum(CDatum(record.datum)); break;
    // The four amounts go out as text formatted by CBetrag, not as numbers.
    case 144: value.SetText(CBetrag(record.forderung).Format()); break;
    case 145: value.SetText(CBetrag(record.ust).Format()); break;
    case 146: value.SetText(CBetrag(record.zahlNetto).Format()); break;
    case 147: value.SetText(CBetrag(record.zahlUst).Format()); break;
    default: break;
  }
  return 0;
}

const CVzaRecord& CVzaRecordBuffer::GetRecord(int32_t row) const {
  if (row < 0 || static_cast<size_t>(row) >= shown_.size()) AfxThrowInvalidArgException();
  return shown_[static_cast<size_t>(row)];
}
