#pragma once
// CTBTeilungDialog<T, U>: a position dialog with a header record T and a list of up to 400
// rows U in a table (control 40, window id 140). The header is the block (type,
// SerialOfBlock(current)); the rows go 20 to a block into the blocks 1 to 20 of the type,
// row r of a block at r × U::kSize. The table's record buffer is owned by the dialog.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "calc/RechParDialog.h"
#include "engine/AnsatzBlocks.h"
#include "forms/UIRecordBuffer.h"

template <class U>
class CTBTeilungRecordBuffer : public CUIRecordBuffer {
 public:
  explicit CTBTeilungRecordBuffer(std::vector<U>& rows) : rows_(rows) {
    SetCapabilities(kCanEdit | kCanInsert | kCanDelete);
  }

  int32_t GetRecordCount() override { return static_cast<int32_t>(rows_.size()); }
  int ReadRecord(int32_t row) override { return IsRow(row) ? 0 : -1; }
  // The rows below move up and the last row becomes empty.
  int OnDeleteRecord(int32_t row) override {
    if (!IsRow(row)) return -1;
    std::rotate(rows_.begin() + row, rows_.begin() + row + 1, rows_.end());
    rows_.back().Clear();
    return 0;
  }

  // Fills the first row of a new block.
  virtual void PresetFirstRow() {}
  // The rows from the index move down, the last row is dropped and the row at the index is
  // empty: 0, or -1 outside the rows.
  virtual int InsertRow(int32_t row) {
    if (!IsRow(row)) return -1;
    std::rotate(rows_.begin() + row, rows_.end() - 1, rows_.end());
    rows_[static_cast<size_t>(row)].Clear();
    return 0;
  }

  // The row a row command acts on (set by the dialog's row menu).
  int32_t GetActionRow() const { return actionRow_; }
  void SetActionRow(int32_t row) { actionRow_ = row; }

 protected:
  bool IsRow(int32_t row) const { return row >= 0 && static_cast<size_t>(row) < rows_.size(); }

  std::vector<U>& rows_;

 private:
  int32_t actionRow_ = 0;
};

template <class T, class U>
class CTBTeilungDialog : public CRechParDialog<T> {
 public:
  static constexpr int kTableWindowId = 140;
  static constexpr int kFirstRowBlock = 1;
  static constexpr int kLastRowBlock = 20;
  static constexpr int kRowsPerBlock = 20;
  static constexpr int kMaxRows = 400;
  static_assert(kRowsPerBlock * U::kSize <= AnsatzBlock::kSize, "a row block fits a calculation block");

  CTBTeilungDialog(int type, int first, int max)
      : CRechParDialog<T>(type, first, max), rows_(kMaxRows), buffer_(std::make_unique<CTBTeilungRecordBuffer<U>>(rows_)) {}

  BOOL OnInitDialog() override {
    this->AddRecordBuffer(kTableWindowId, buffer_.get());
    return CRechParDialog<T>::OnInitDialog();
  }

  // Success when the header or any row block was found.
  bool LoadBlock() override {
    const bool header = CRechParDialog<T>::LoadBlock();
    const bool rows = LoadRows();
    return header || rows;
  }
  // Success only when the header and every row block were written.
  bool StoreBlock() override {
    const bool header = CRechParDialog<T>::StoreBlock();
    const bool rows = StoreRows();
    return header && rows;
  }
  // Every block of the type goes, without a question; the rows are emptied.
  void DeleteBlock() override {
    DeleteAnsatzBlocks(this->GetBlockType(), false);
    this->record_.Clear();
    rows_.assign(kMaxRows, U());
  }

  // Reads the row blocks into the rows (a missing block gives empty rows); true when any
  // was found.
  virtual bool LoadRows() {
    bool found = false;
    std::array<uint8_t, AnsatzBlock::kSize> block{};
    for (int serial = kFirstRowBlock; serial <= kLastRowBlock; ++serial) {
      found |= GetAnsatzBlock(this->GetBlockType(), serial, block.data(), kBlockBytes) != nullptr;
      const auto first = rows_.begin() + (serial - kFirstRowBlock) * kRowsPerBlock;
      for (int r = 0; r < kRowsPerBlock; ++r)
        std::copy_n(block.begin() + r * U::kSize, U::kSize, first[r].Bytes().begin());
    }
    return found;
  }
  // Writes each group of rows whose first field is set in some row, and deletes the block
  // of every other group; true when every write succeeded.
  virtual bool StoreRows() {
    bool stored = true;
    std::array<uint8_t, AnsatzBlock::kSize> block{};
    for (int serial = kFirstRowBlock; serial <= kLastRowBlock; ++serial) {
      const auto first = rows_.begin() + (serial - kFirstRowBlock) * kRowsPerBlock;
      const auto last = first + kRowsPerBlock;
      if (std::none_of(first, last, [](const U& row) { return row.IsFieldSet(0); })) {
        DeleteAnsatzBlock(this->GetBlockType(), serial, false);
        continue;
      }
      for (int r = 0; r < kRowsPerBlock; ++r)
        std::copy_n(first[r].Bytes().begin(), U::kSize, block.begin() + r * U::kSize);
      stored &= PutAnsatzBlock(this->GetBlockType(), serial, block.data(), kBlockBytes) == 0;
    }
    return stored;
  }
  // Pending field input is flushed first; the table is read again afterwards.
  virtual void InsertRow() {
    this->FlushDirtyItems();
    buffer_->InsertRow(buffer_->GetActionRow());
    buffer_->Reset();
  }
  virtual void DeleteRow() {
    this->FlushDirtyItems();
    buffer_->DeleteRecord(buffer_->GetActionRow());
    buffer_->Reset();
  }

  std::vector<U>& GetRows() { return rows_; }
  CTBTeilungRecordBuffer<U>& GetRowBuffer() { return *buffer_; }

 protected:
  // A dialog's own buffer over the rows, before the form runs.
  void SetRowBuffer(std::unique_ptr<CTBTeilungRecordBuffer<U>> buffer) { buffer_ = std::move(buffer); }

 private:
  static constexpr size_t kBlockBytes = kRowsPerBlock * U::kSize;

  std::vector<U> rows_;
  std::unique_ptr<CTBTeilungRecordBuffer<U>> buffer_;
};
