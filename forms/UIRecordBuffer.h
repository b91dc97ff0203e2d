#pragma once
// CUIRecordBuffer: the record source behind a grid table. Records are numbered from 0,
// fields are addressed by numeric ids and every value is a CFeldInhalt. The base class
// keeps the protocol (current record, record in edit, the cache of edited values, the
// capability bits, the redraws of the attached table); derived buffers read and write.

#include <cstdint>

#include "base/FeldInhalt.h"
#include "platform/mfc/Map.h"

// What a buffer asks of the table that shows it; the table control implements it.
class CUIRecordTable {
 public:
  virtual ~CUIRecordTable() = default;
  // Redraws the rows of the records first to last.
  virtual void RedrawRecords(int32_t first, int32_t last) = 0;
  virtual void RedrawCell(int32_t record, int32_t fieldId) = 0;
  virtual bool HasWindow() const = 0;
  // Reads all rows again.
  virtual int Reload() = 0;
  virtual void Invalidate() = 0;
};

class CUIRecordBuffer {
 public:
  static constexpr int32_t kNoRecord = static_cast<int32_t>(0x80000001u);

  static constexpr uint32_t kCanAppend = 0x1;
  static constexpr uint32_t kCanEdit = 0x2;
  static constexpr uint32_t kCanInsert = 0x4;
  static constexpr uint32_t kCanDelete = 0x8;
  static constexpr uint32_t kNoEditCache = 0x100;

  CUIRecordBuffer();
  virtual ~CUIRecordBuffer() = default;
  CUIRecordBuffer(const CUIRecordBuffer&) = delete;
  CUIRecordBuffer& operator=(const CUIRecordBuffer&) = delete;

  virtual int32_t GetRecordCount() { return 0; }
  // 0 when the record's values are available.
  virtual int ReadRecord(int32_t /*record*/) { return -1; }
  // A field of the current record; 0 when delivered.
  virtual int GetFieldValue(int32_t /*fieldId*/, CFeldInhalt& /*value*/) { return -1; }
  // 1 read-only, 0 editable, -1 decided by the column's control.
  virtual int GetFieldAccess(int32_t /*fieldId*/) { return -1; }
  virtual uint32_t CanInsert() { return capabilities_ & kCanInsert; }
  virtual uint32_t CanAppend() { return capabilities_ & kCanAppend; }
  virtual uint32_t CanEdit() { return capabilities_ & kCanEdit; }
  virtual uint32_t CanDelete() { return capabilities_ & kCanDelete; }
  // 0 allows editing the record.
  virtual int OnBeginEdit(int32_t /*record*/) { return 0; }
  // 0 when deleted.
  virtual int OnDeleteRecord(int32_t /*record*/) { return -1; }
  // 0 when an empty record was created at the index.
  virtual int OnInsertRecord(int32_t /*record*/) { return -1; }
  // The answer becomes SetValue's; the table ends its step on a non-zero answer.
  virtual int OnFieldChanged(int32_t /*fieldId*/, const CFeldInhalt& /*value*/) { return 0; }
  // Negative: failed, the edit stays open.
  virtual int WriteRecord(int32_t /*record*/, int /*changed*/) { return 1; }
  virtual void OnActiveRecordChanged(int32_t /*record*/) {}
  virtual int OnCellDoubleClick(int32_t /*record*/, int32_t /*fieldId*/, UINT /*mouseFlags*/) { return 0; }
  virtual int OnCellClick(int32_t /*record*/, int32_t /*fieldId*/, UINT /*mouseFlags*/) { return 0; }
  virtual int OnCellRightClick(int32_t /*record*/, int32_t /*fieldId*/, UINT /*mouseFlags*/) { return 0; }

  // Adds capability bits; nothing removes them.
  void SetCapabilities(uint32_t bits) { capabilities_ |= bits; }
  uint32_t GetCapabilities() const { return capabilities_; }
  // Answers the table attached before.
  CUIRecordTable* AttachTable(CUIRecordTable* table);
  CUIRecordTable* GetTable() const { return table_; }

  int SetCurrentRecord(int32_t record);
  int GetValue(int32_t fieldId, CFeldInhalt& value);

  int BeginEdit(int32_t record);
  int InsertRecord(int32_t record);
  int DeleteRecord(int32_t record);
  // Caches the value in the record in edit and answers OnFieldChanged's answer; a refused
  // value (below 0) leaves the cache as it was.
  int SetValue(int32_t fieldId, const CFeldInhalt& value);
  int StoreValue(int32_t fieldId, const CFeldInhalt& value);
  int CommitEdit(int32_t record, int changed);

  int SetActiveRecord(int32_t record);
  int Reset();
  void InvalidateTable();

  int32_t GetCurrentRecord() const { return current_; }
  int32_t GetEditRecord() const { return edit_; }
  int32_t GetActiveRecord() const { return active_; }

 private:
  // An edit of another record is written first; answers what refuses the switch (< 0).
  int CommitOtherEdit(int32_t record);

  int32_t current_ = kNoRecord;
  int32_t edit_ = kNoRecord;
  CMap<int32_t, int32_t, CFeldInhalt, const CFeldInhalt&> editCache_;
  uint32_t capabilities_ = 0;
  CUIRecordTable* table_ = nullptr;
  int32_t active_ = kNoRecord;
};
