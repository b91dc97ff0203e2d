/*
 * Implements the record-buffer protocol on top of the virtual hooks that derived buffers override.
 * current_ is the record whose values ReadRecord has made available, and edit_ is the record being
 * edited, whose pending values sit in editCache_ until CommitEdit writes them with WriteRecord.
 * Starting an edit or insert on one record first commits an edit open on another, and inserts or
 * deletes clear current_ because record numbers shift. The attached table, when there is one, is
 * told which rows or cells to redraw.
 */
#include "forms/UIRecordBuffer.h"

// The cache map grows in blocks of 20 and hashes into 17 buckets; InitHashTable must run before
// the first SetAt.
CUIRecordBuffer::CUIRecordBuffer() : editCache_(20) { editCache_.InitHashTable(17); }

CUIRecordTable* CUIRecordBuffer::AttachTable(CUIRecordTable* table) {
  CUIRecordTable* previous = table_;
  table_ = table;
  return previous;
}

int CUIRecordBuffer::SetCurrentRecord(int32_t record) {
  if (record == current_) return 0;
  const int answer = ReadRecord(record);
  // A failed read leaves no current record, so the next request reads again instead of answering
  // from stale values.
  current_ = answer == 0 ? record : kNoRecord;
  return answer;
}

int CUIRecordBuffer::GetValue(int32_t fieldId, CFeldInhalt& value) {
  if (current_ == kNoRecord) {
    value.SetLong(0);
    return 0;
  }
  // Values of the record in edit come from the cache first; a field not yet edited, or a buffer
  // with kNoEditCache, falls through to GetFieldValue.
  if (!(capabilities_ & kNoEditCache) && current_ == edit_ && editCache_.Lookup(fieldId, value)) return 0;
  return GetFieldValue(fieldId, value);
}

int CUIRecordBuffer::CommitOtherEdit(int32_t record) {
  if (edit_ == kNoRecord || edit_ == record) return 0;
  // Passes 1 as changed; any non-negative WriteRecord answer becomes 0, so only a negative answer
  // blocks the switch.
  const int answer = CommitEdit(edit_, 1);
  return answer < 0 ? answer : 0;
}

int CUIRecordBuffer::BeginEdit(int32_t record) {
  if (!CanEdit()) return -1;
  if (record == edit_) return 0;
  if (const int refused = CommitOtherEdit(record)) return refused;
  const int answer = OnBeginEdit(record);
  if (answer == 0) edit_ = record;
  return answer;
}

int CUIRecordBuffer::InsertRecord(int32_t record) {
  if (!CanAppend() && !CanInsert()) return -1;
  if (record == edit_) return 0;
  if (const int refused = CommitOtherEdit(record)) return refused;
  const int answer = OnInsertRecord(record);
  if (answer == 0) {
    edit_ = record;
    current_ = kNoRecord;  // the records from here on have moved
    if (table_) table_->RedrawRecords(record, record + 1);
  }
  return answer;
}

int CUIRecordBuffer::DeleteRecord(int32_t record) {
  const int answer = OnDeleteRecord(record);
  if (answer != 0) {
    if (record == current_) current_ = kNoRecord;
    return answer;
  }
  if (record == edit_) {
    edit_ = kNoRecord;
    editCache_.RemoveAll();
  } else if (edit_ != kNoRecord && edit_ > record) {
    --edit_;
  }
  current_ = kNoRecord;
  return answer;
}

int CUIRecordBuffer::StoreValue(int32_t fieldId, const CFeldInhalt& value) {
  editCache_.SetAt(fieldId, value);
  if (table_) table_->RedrawCell(edit_, fieldId);
  return 0;
}

int CUIRecordBuffer::SetValue(int32_t fieldId, const CFeldInhalt& value) {
  CFeldInhalt inForce;
  const bool cached = editCache_.Lookup(fieldId, inForce);
  StoreValue(fieldId, value);
  const int answer = OnFieldChanged(fieldId, value);
  if (answer >= 0) return answer;
  // A refused value is not the record's: the cells show, and a write takes, the value in force.
  if (cached) {
    editCache_.SetAt(fieldId, inForce);
  } else {
    editCache_.RemoveKey(fieldId);
  }
  if (table_) table_->RedrawCell(edit_, fieldId);
  return answer;
}

int CUIRecordBuffer::CommitEdit(int32_t record, int changed) {
  if (edit_ == kNoRecord || record != edit_) return 0;
  if (record != current_) {
    const int read = ReadRecord(record);
    if (read != 0) {
      current_ = kNoRecord;
      return read;
    }
  }
  // An empty cache is written with changed 0, whatever the caller passed.
  const int answer = WriteRecord(record, editCache_.IsEmpty() ? 0 : changed);
  if (answer >= 0) {
    edit_ = kNoRecord;
    editCache_.RemoveAll();
  }
  current_ = kNoRecord;
  return answer;
}

int CUIRecordBuffer::SetActiveRecord(int32_t record) {
  if (record >= 0 && record != active_) {
    active_ = record;
    OnActiveRecordChanged(record);
  }
  return 0;
}

int CUIRecordBuffer::Reset() {
  current_ = edit_ = active_ = kNoRecord;
  editCache_.RemoveAll();
  if (table_ && table_->HasWindow()) return table_->Reload();
  return 0;
}

void CUIRecordBuffer::InvalidateTable() {
  if (table_) table_->Invalidate();
}
