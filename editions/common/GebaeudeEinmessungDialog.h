#pragma once
// CGebaeudeEinmessungDialog: the building survey (form "GebaeudeEinmessungDialog", block
// type 2, blocks 1 to 99). A block holds up to ten building rows in a table (control 40)
// and the position's values; the rows' invoice texts are written only with the block. An
// edition hands its own layout; controls it does not bind are left alone.
//
//   RunGebaeudeEinmessungDialog(layout);  // the position menu's command 40104

#include "calc/TBTabelleDialog.h"
#include "editions/common/GebaeudeRecBuf.h"
#include "editions/common/PositionLayout.h"

namespace editions {

class CGebaeudeEinmessungDialog : public CTBTabelleDialog<LaidOutRecord> {
 public:
  static constexpr int kBlockType = 2;
  static constexpr int kMaxBlocks = 99;
  static constexpr int kTableControl = 40;
  static constexpr int kTableWindowId = 140;
  // The field handler's command: a change of header number 2 (control 20004).
  static constexpr UINT kCmdNumber2Changed = 20104;
  static constexpr int kNumber2Control = 20004;

  explicit CGebaeudeEinmessungDialog(const GebaeudeLayout& layout);

  BOOL OnInitDialog() override;
  int ReadRecord() override;
  void WriteRecord() override;
  void TableHook() override;
  bool LoadBlock() override;
  bool StoreBlock() override;
  void DeleteBlock() override;
  // For 20004: controls 53, 200 and 201 are empty and disabled while number 2 is 0.
  // Other dialogs of the edition share the rule (FollowNumber2).
  int OnReturnField(int control) override;

  CGebaeudeRecBuf& GetRecordBuffer() { return buffer_; }

 protected:
  afx_msg void OnNumber2Changed();
  DECLARE_MESSAGE_MAP()

 private:
  // The first row that fails the row check: its message and the table cell (1-based row,
  // column) to go to; false when every row passes.
  bool CheckRows();
  void GoToCell(size_t row, int column);

  GebaeudeLayout layout_;
  CGebaeudeRecBuf buffer_;
};

// Controls 53, 200 and 201 of the dialog that it has: empty and disabled while header
// number 2 (control 20004) is 0, enabled otherwise.
void FollowNumber2(CUIDialog& dialog);

// Runs the dialog modally; 0.
int RunGebaeudeEinmessungDialog(const GebaeudeLayout& layout);

}  // namespace editions
