/*
 * Reads the order context's address ids of type 4 once, at construction, and serves them as a
 * one-field table. ReadRecord selects a row, and GetFieldValue then reads that row's address key,
 * so the table must call them in that order.
 */
#include "calc/KostentraegerRecordBuffer.h"

#include <algorithm>
#include <string>

#include "data/SqlCursor.h"
#include "engine/AuftragKontext.h"
#include "engine/DbName.h"
#include "platform/mfc/Exception.h"

namespace {
constexpr int64_t kAdresstypKostentraeger = 4;
}

CKostentraegerRecordBuffer::CKostentraegerRecordBuffer() {
  const CAuftragKontext* kontext = GetAuftragKontext();
  // Without an order context, the IN condition is built from an empty id list.
  const std::vector<LONG> ids = kontext ? kontext->GetAuftragIds() : std::vector<LONG>{};
  qv::DbParams params;
  std::string condition = CSqlCursor::InCondition(DbName("#Auftrag"), ids, params);
  // InCondition already put the order ids into params, so the type's value goes last to match the
  // final placeholder.
  condition += " AND " + DbName("#Adresstyp") + " = ?";
  params.emplace_back(kAdresstypKostentraeger);
  CSqlCursor cursor("QVAuftragAdresse");
  // A failed select leaves adressen_ empty, and the table shows no rows.
  if (!cursor.Select(DbName("#Adresse"), condition, params)) return;
  while (cursor.MoveNext() == SQL_OK) adressen_.push_back(cursor.GetLong(1));
}

bool CKostentraegerRecordBuffer::Contains(int32_t adresse) const {
  return std::find(adressen_.begin(), adressen_.end(), adresse) != adressen_.end();
}

int CKostentraegerRecordBuffer::ReadRecord(int32_t record) {
  // An out-of-range record answers -1 and leaves current_ on the previous row.
  if (record < 0 || static_cast<size_t>(record) >= adressen_.size()) return -1;
  current_ = record;
  return 0;
}

int CKostentraegerRecordBuffer::GetFieldValue(int32_t fieldId, CFeldInhalt& value) {
  if (fieldId != kFieldAdresse) return -1;
  // A read before any successful ReadRecord throws instead of answering an error code.
  if (current_ < 0 || static_cast<size_t>(current_) >= adressen_.size()) AfxThrowInvalidArgException();
  value.SetKey(adressen_[static_cast<size_t>(current_)]);
  return 0;
}
