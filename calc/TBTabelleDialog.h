#pragma once
// CTBTabelleDialog<T>: a position dialog whose record holds a table. Its table control is
// bound to a CTBTabelleRecordBuffer that addresses rows inside the record; a right click
// on a row offers inserting and deleting there, and the dialogs that map the commands
// 40401 and 40400 to InsertRow and DeleteRow act on the row clicked.

#include <cstdint>

#include "calc/RechParDialog.h"
#include "forms/UIRecordBuffer.h"

class CWnd;

class CTBTabelleRecordBuffer : public CUIRecordBuffer {
 public:
  static constexpr UINT kCmdInsertRow = 40401;
  static constexpr UINT kCmdDeleteRow = 40400;

  // The row menu belongs to the dialog, which receives its commands.
  explicit CTBTabelleRecordBuffer(CWnd& dialog);

  // Rows are part of the record: deleting one changes nothing here.
  int OnDeleteRecord(int32_t /*record*/) override { return 0; }
  // A row of the table: the menu "Zeile einfügen" / "Zeile löschen" at the mouse, and the
  // row becomes the one to insert at or delete.
  int OnCellRightClick(int32_t record, int32_t fieldId, UINT mouseFlags) override;

  // Fills the first row of a new block.
  virtual void PresetFirstRow() {}
  // An empty row at the index: 0 when inserted.
  virtual int InsertRow(int32_t /*row*/) { return 0; }

  int32_t GetActionRow() const { return actionRow_; }

 private:
  CWnd& dialog_;
  int32_t actionRow_ = 0;
};

template <class T>
class CTBTabelleDialog : public CRechParDialog<T> {
 public:
  using CRechParDialog<T>::CRechParDialog;

  // Pending field input is flushed first; the table is read again afterwards.
  virtual void InsertRow() {
    if (!buffer_) return;
    this->FlushDirtyItems();
    buffer_->InsertRow(buffer_->GetActionRow());
    buffer_->Reset();
  }
  virtual void DeleteRow() {
    if (!buffer_) return;
    this->FlushDirtyItems();
    buffer_->DeleteRecord(buffer_->GetActionRow());
    buffer_->Reset();
  }

 protected:
  // The derived dialog's buffer, which it binds with AddRecordBuffer.
  void SetTableBuffer(CTBTabelleRecordBuffer* buffer) { buffer_ = buffer; }
  CTBTabelleRecordBuffer* GetTableBuffer() const { return buffer_; }

 private:
  CTBTabelleRecordBuffer* buffer_ = nullptr;
};
