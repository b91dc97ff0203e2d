#pragma once
// CZeitDialog: the time-billing position (block type 9, up to 250 blocks). A block lists
// the employee groups with their hours and rates, and carries a position code, up to five
// text lines (block 109 of the same serial) and a bookkeeping account. A new block takes
// the groups' current hours; commands 205 and 206 read them again from the day sheets.
//
//   CZeitDialog dialog;
//   dialog.RunFormModal("Zeitabrechnung", nullptr);  // 1 after OK, 2 after cancel

#include <array>
#include <cstdint>

#include "calc/RechParDialog.h"
#include "calc/ZeitRecord.h"
#include "calc/ZeitRecordBuffer.h"

class CWMultiLineEdit;

class CZeitDialog : public CRechParDialog<zeitAbrechnung_t> {
 public:
  static constexpr int kBlockType = 9;
  static constexpr int kTextBlockType = 109;
  static constexpr int kMaxBlocks = 250;
  static constexpr int kTableWindowId = 140;
  static constexpr UINT kCmdStundenLesen = 205;
  static constexpr UINT kCmdBesondereStundenLesen = 206;
  // Text field of a position: 76 columns, 5 lines.
  static constexpr int kTextColumns = 76;

  CZeitDialog();

  BOOL OnInitDialog() override;
  int ReadRecord() override;
  void WriteRecord() override;
  void TableHook() override;
  bool LoadBlock() override;
  bool StoreBlock() override;
  void DeleteBlock() override;

  zeitText_t& GetTextRecord() { return text_; }
  CZeitRecordBuffer& GetRecordBuffer() { return buffer_; }

 protected:
  // The table column the cursor starts in (1-based).
  virtual int StundenColumn() const { return 3; }
  // Takes over a cell of the table still in edit: 0, or the table's control when the cell
  // refused its text (shown; the focus stays there).
  int ReadTable();
  // The rows from the employee groups: mode 1 ordinary hours, mode 2 the special
  // activity type's (only the status text differs).
  void FillRowsFromGroups(int mode);

  afx_msg void OnStundenLesen();
  afx_msg void OnBesondereStundenLesen();
  DECLARE_MESSAGE_MAP()

 private:
  void ReadTagebuecher(int mode);
  // Control 2 with its line limits, or null when the form has none.
  CWMultiLineEdit* TextField();

  zeitText_t text_;
  std::array<CString, zeitText_t::kLines> lines_;
  CZeitRecordBuffer buffer_;
};
