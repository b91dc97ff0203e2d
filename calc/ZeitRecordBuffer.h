#pragma once
// CZeitRecordBuffer: the group rows of a time-billing record as table records. Code and
// long name are shown read-only; hours and rate are edited in place (a fixed rate stays
// read-only), and a changed value goes into the row at once; the cells show what the row
// holds ("0" typed shows "0.00"). Hours and rates below zero are refused by the signs of
// the dialog's form (calc/FieldSigns.h).

#include <cstdint>
#include <vector>

#include "calc/ZeitRecord.h"
#include "forms/UIRecordBuffer.h"
#include "platform/mfc/String.h"

class CWnd;

class CZeitRecordBuffer : public CUIRecordBuffer {
 public:
  // Field ids of the table's columns.
  static constexpr int32_t kFieldCode = 141;
  static constexpr int32_t kFieldLangname = 142;
  static constexpr int32_t kFieldStunden = 143;
  static constexpr int32_t kFieldSatz = 144;

  CZeitRecordBuffer(const CWnd& dialog, zeitAbrechnung_t& record);

  int32_t GetRecordCount() override { return static_cast<int32_t>(rowCount_); }
  int ReadRecord(int32_t row) override;
  int GetFieldValue(int32_t fieldId, CFeldInhalt& value) override;
  int GetFieldAccess(int32_t fieldId) override;
  int OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) override;

  // The rows shown and their groups' long names (code page 850), by row.
  void SetRows(size_t count, std::vector<CString> langnamen);
  size_t GetRowCount() const { return rowCount_; }
  const std::vector<CString>& GetLangnamen() const { return langnamen_; }

 private:
  const CWnd& dialog_;
  zeitAbrechnung_t& record_;
  size_t rowCount_ = 0;
  int32_t current_ = -1;
  std::vector<CString> langnamen_;
};
