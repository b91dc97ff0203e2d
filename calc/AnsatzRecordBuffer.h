#pragma once
// CAnsatzRecordBuffer: the stored calculations of the current order as overview lines,
// one per calculation and cost bearer with a share, as read-only table rows. It holds the
// order's cost bearers too, which the lines refer to.

#include <cstdint>
#include <vector>

#include "base/Datum.h"
#include "calc/KostentraegerRecordBuffer.h"
#include "forms/UIRecordBuffer.h"
#include "platform/mfc/String.h"

class CRechAnsatz;

struct CAnsatzRecord {
  int32_t nummer = 0;
  int32_t adresse = 0;  // 0: none, or not one of the order's bearers
  CString ausgabe;      // "<ordinance kind>, <month>.<year>" or, for catalogues, "<kind>, <catalogue>"
  CString name;
  CDatum gespeichert;
};

// The edition text of a stored header (74 bytes): the kind's name, or its number when the
// table has none, then the ordinance date as "%m2.%j2", or for kind 4 the catalogue name.
CString FormatAusgabe(const uint8_t* kopf);

class CAnsatzRecordBuffer : public CUIRecordBuffer {
 public:
  static constexpr int32_t kFieldNummer = 141;
  static constexpr int32_t kFieldName = 142;
  static constexpr int32_t kFieldAdresse = 143;
  static constexpr int32_t kFieldAusgabe = 144;
  static constexpr int32_t kFieldGespeichert = 145;

  // Reads the order's cost bearers first.
  CAnsatzRecordBuffer() = default;

  // Appends the lines of each stored calculation of the order, in number order.
  void Fill(int32_t auftragId);
  // Appends the lines of one loaded calculation whose header is given.
  void AddAnsatz(const CRechAnsatz& ansatz, const uint8_t* kopf);

  int32_t GetRecordCount() override { return static_cast<int32_t>(records_.size()); }
  int ReadRecord(int32_t record) override;
  // A field of a row outside the lines throws an invalid argument.
  int GetFieldValue(int32_t fieldId, CFeldInhalt& value) override;

  const std::vector<CAnsatzRecord>& GetRecords() const { return records_; }
  CKostentraegerRecordBuffer& GetKostentraeger() { return kostentraeger_; }

 private:
  CKostentraegerRecordBuffer kostentraeger_;
  std::vector<CAnsatzRecord> records_;
  int32_t current_ = -1;
};
