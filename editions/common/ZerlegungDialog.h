#pragma once
// CZerlegungDialog: the parcel division (block type 1, one block). A header record and up
// to 400 parcel rows with designation, area, value, cost bearer, remainder flag and split
// text; the parcels can be read from the clipboard's area calculation. Header and rows go
// together as one block list; the split texts have blocks of their own. An edition hands
// the layout of its header record; header controls it does not bind are left alone, and
// its 32-bit values are those of the controls it binds with 4 bytes.
//
//   CZerlegungDialog dialog;
//   RunZerlegungDialog();  // the cost split follows unless one bearer pays

#include <cstdint>
#include <functional>
#include <vector>

#include "calc/TBTeilungDialog.h"
#include "editions/common/Number2.h"
#include "editions/common/PositionLayout.h"
#include "editions/common/SplitTextTable.h"
#include "editions/common/ZerlegungRecordBuffer.h"

namespace editions {

class CZerlegungDialog : public CTBTeilungDialog<LaidOutRecord, flurStueckTyp> {
 public:
  using Base = CTBTeilungDialog<LaidOutRecord, flurStueckTyp>;
  static constexpr int kBlockType = 1;
  static constexpr UINT kCmdHeaderField2 = 20104;
  // Control numbers of the sums of areas and values.
  static constexpr int kSumFlaeche = 20;
  static constexpr int kSumWert = 21;

  // Notes the single cost bearer and the land value and loads the split texts. Without a
  // number-2 handler, controls 53, 200 and 201 the header binds follow header number 2;
  // without followOnShow, the handler runs only when number 2 changes, not when a block is
  // shown or preset.
  explicit CZerlegungDialog(const RecordLayout& headLayout, Number2Handler followNumber2 = nullptr,
                            bool followOnShow = true);

  BOOL OnInitDialog() override;
  int ReadRecord() override;
  void WriteRecord() override;
  void TableHook() override;
  bool StoreBlock() override;
  void DeleteBlock() override;
  bool LoadRows() override;
  bool StoreRows() override;
  int OnReturnField(int control) override;

  // Reads the clipboard's parcels behind the last row with an area.
  void ReadClipboardParcels();
  // Checks the rows group by group (groups end at an empty row and after the last row);
  // a row with a designation only is emptied. False, with an error naming the row, when
  // a parcel lacks its designation or a remainder is not its group's largest parcel.
  static bool ValidateParcelRows(std::vector<flurStueckTyp>& rows);

  // A single cost bearer held a share when the dialog was made.
  bool HadSingleBearer() const { return buffer_->HasSingleBearer(); }
  CZerlegungRecordBuffer& GetParcelBuffer() { return *buffer_; }
  CSplitTextTable& GetSplitTexts() { return texts_; }

 protected:
  afx_msg void OnInsertRow();
  afx_msg void OnDeleteRow();
  afx_msg void OnReadClipboard();
  afx_msg void OnSums();
  afx_msg void OnHeaderField2();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowSums();
  size_t ListBytes() const { return record_.GetSize() + kMaxRows * flurStueckTyp::kSize; }
  // The header field of the control; 0 when the layout does not bind it.
  int32_t HeadValue(int control) const;

  CSplitTextTable texts_;
  CZerlegungRecordBuffer* buffer_;
  Number2Handler followNumber2_;
  bool followOnShow_;
};

// Runs the form "ZerlegungDialog"; unless it was cancelled or a single cost bearer held a
// share, the cost split runs next. Answers 0.
int RunZerlegungDialog(CZerlegungDialog& dialog, const std::function<void()>& runCostSplit);
// The factory of command 40100: the dialog, followed by the cost-split dialog.
int RunZerlegungDialog(const RecordLayout& headLayout);

}  // namespace editions
