#pragma once
// CGebaeudeAbsteckungDialog: the building setting-out (form "GebaeudeAbsteckungDialog",
// block type 7, blocks 1 to 99): up to ten rows in a table (control 40) and the position's
// values; header number 2 with its amount. The rows' invoice texts are written only with
// the block.
//
//   RunGebaeudeAbsteckungDialog();  // the position menu's command 40102

#include "calc/TBTabelleDialog.h"
#include "editions/first/GebaeudeAbsteckRecBuf.h"
#include "editions/first/PositionRecords.h"

namespace edition1 {

class CGebaeudeAbsteckungDialog : public CTBTabelleDialog<gebaeudeAbsteckung_t> {
 public:
  static constexpr int kTableControl = 40;
  static constexpr int kTableWindowId = 140;

  CGebaeudeAbsteckungDialog();

  BOOL OnInitDialog() override;
  // Controls 1, 50 and 200, then the rows: a row failing its check is shown with its value
  // cell selected and the table (40) is answered.
  int ReadRecord() override;
  void WriteRecord() override;
  void TableHook() override;
  bool LoadBlock() override;
  bool StoreBlock() override;
  void DeleteBlock() override;
  // For 20004: control 200 is empty and disabled while number 2 is 0; amount 2 is left to
  // the header.
  int OnReturnField(int control) override;

  CGebaeudeAbsteckRecBuf& GetRecordBuffer() { return buffer_; }

 protected:
  afx_msg void OnNumber2Clicked();
  DECLARE_MESSAGE_MAP()

 private:
  bool CheckRows();
  void GoToCell(size_t row, int column);

  CGebaeudeAbsteckRecBuf buffer_;
};

int RunGebaeudeAbsteckungDialog();

}  // namespace edition1
