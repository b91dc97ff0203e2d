#pragma once
// CGebaeudeEinmessungDialog: a table block of building rows, the building survey (form
// "GebaeudeEinmessungDialog", block type 2) and the 2008 edition's building setting-out
// (block type 7), blocks 1 to 99. A block holds up to ten rows in a table (control 40) and
// the position's values; the rows' invoice texts are written only with the block. An
// edition hands its own layout and number-2 handler; controls it does not bind are left
// alone.
//
//   RunGebaeudeEinmessungDialog(layout);  // the position menu's command 40104

#include "calc/TBTabelleDialog.h"
#include "editions/common/GebaeudeRecBuf.h"
#include "editions/common/Number2.h"
#include "editions/common/PositionLayout.h"

namespace editions {

class CGebaeudeEinmessungDialog : public CTBTabelleDialog<LaidOutRecord> {
 public:
  static constexpr int kSurveyBlockType = 2;
  static constexpr int kMaxBlocks = 99;
  static constexpr int kTableControl = 40;
  static constexpr int kTableWindowId = 140;
  // The field handler's command: a change of header number 2 (control 20004).
  static constexpr UINT kCmdNumber2Changed = kNumber2Command;
  static constexpr int kNumber2Control = editions::kNumber2Control;

  explicit CGebaeudeEinmessungDialog(const GebaeudeLayout& layout, Number2Handler followNumber2 = FollowNumber2,
                                     int blockType = kSurveyBlockType);

  BOOL OnInitDialog() override;
  int ReadRecord() override;
  void WriteRecord() override;
  void TableHook() override;
  bool LoadBlock() override;
  bool StoreBlock() override;
  void DeleteBlock() override;
  // For 20004: the edition's number-2 handler.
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
  Number2Handler followNumber2_;
};

// Runs the dialog modally; 0.
int RunGebaeudeEinmessungDialog(const GebaeudeLayout& layout, Number2Handler followNumber2 = FollowNumber2);

}  // namespace editions
