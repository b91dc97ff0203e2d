#pragma once
// The sample record buffer of design mode: three records (append, edit and delete
// allowed) whose cells show "row/id (row/id)" and a test of the special characters until
// a value is stored.

#include "forms/UIRecordBuffer.h"
#include "platform/mfc/Map.h"
#include "platform/mfc/Object.h"

class HRViewRecBuf : public CObject, public CUIRecordBuffer {
 public:
  HRViewRecBuf();

  int32_t GetRecordCount() override { return count_; }
  int ReadRecord(int32_t record) override { return record < count_ ? 0 : -1; }
  int OnBeginEdit(int32_t record) override { return record < count_ ? 0 : -1; }
  int GetFieldValue(int32_t fieldId, CFeldInhalt& value) override;
  int OnDeleteRecord(int32_t record) override;
  int OnInsertRecord(int32_t record) override;
  int OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) override;

 private:
  int32_t count_ = 3;
  CMapStringToString texts_;
};
