/*
 * Serves field texts per record and field from a string map. A read builds and caches a generated
 * text the first time it is asked for. An edit stores the entered text under the record being
 * edited. Inserts and deletes only move the record count.
 */
#include "controls/HRViewRecBuf.h"

#include "platform/runtime/Literal.h"

namespace {

CString KeyOf(int32_t record, int32_t fieldId) {
  CString key;
  key.Format("%d,%d", record, fieldId);
  return key;
}

}  // namespace

HRViewRecBuf::HRViewRecBuf() : texts_(10) { SetCapabilities(kCanAppend | kCanEdit | kCanDelete); }

int HRViewRecBuf::GetFieldValue(int32_t fieldId, CFeldInhalt& value) {
  const int32_t record = GetCurrentRecord();
  if (record < 0 || record >= count_) return -1;
  // Keys join record and field, so record 2, field 5 gives "2,5".
  const CString key = KeyOf(record, fieldId);
  CString text;
  if (!texts_.Lookup(key, text)) {
    text.Format("%2d/%2d (row/id) \xE4\xF6\xFC\xC4\xD6\xDC\xDF\twww", record, fieldId);
    texts_.SetAt(key, text);
  }
  value.SetText(text);
  return 0;
}

int HRViewRecBuf::OnDeleteRecord(int32_t) {
  --count_;
  return 0;
}

int HRViewRecBuf::OnInsertRecord(int32_t) {
  ++count_;
  return 0;
}

int HRViewRecBuf::OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) {
  texts_.SetAt(KeyOf(GetEditRecord(), fieldId), value.GetText());
  return 0;
}
