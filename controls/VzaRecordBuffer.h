#pragma once
// CVzaRecordBuffer: the record buffer of the print dialog's prepayment table, the bearer's
// earlier partial invoices. Those credited into another invoice are kept apart, so that
// choosing an invoice can draw them in (AddCredited).

#include <cstdint>
#include <vector>

#include "engine/VzaRecord.h"
#include "forms/UIRecordBuffer.h"

class CVzaRecordBuffer : public CUIRecordBuffer {
 public:
  // The counter receives the number of earlier partial invoices at each Reload; none may
  // be given.
  explicit CVzaRecordBuffer(int* earlierPartials = nullptr) : earlierPartials_(earlierPartials) {}

  // Loads the bearer's prepayments, leaving out the invoice numbered like the document
  // being written and the replaced invoice itself; those credited into the replaced
  // invoice are shown again.
  void Reload(int bearer, int32_t invoiceNumber, int32_t replacedId);

  int32_t GetRecordCount() override { return static_cast<int32_t>(shown_.size()); }
  int ReadRecord(int32_t /*record*/) override { return 0; }
  // Fields 141 to 147 of the current row: number, procedure kind, date, claimed amount,
  // VAT, paid net, paid VAT. Another field: 0 and the value untouched; no such row: -1.
  int GetFieldValue(int32_t fieldId, CFeldInhalt& value) override;

  // The record of a row; a row outside the list throws CInvalidArgException.
  const CVzaRecord& GetRecord(int32_t row) const;
  // Appends the prepayments credited into records of the list, and in turn those credited
  // into them, each once.
  void AddCredited(std::vector<CVzaRecord>& list) { CollectVzaRecords(creditedElsewhere_, list); }

  const std::vector<CVzaRecord>& Shown() const { return shown_; }
  const std::vector<CVzaRecord>& CreditedElsewhere() const { return creditedElsewhere_; }

 private:
  int* earlierPartials_;
  std::vector<CVzaRecord> shown_;
  std::vector<CVzaRecord> creditedElsewhere_;
};
