#pragma once
// CUITable: the form control that shows the records of a record buffer as grid rows and
// edits them in place. Each column is an ordinary form control described as a child of
// the table; it stays hidden and a CUIWrapper shows it over the current cell. The
// buffer decides what the rows are, which cells are read-only and what clicks do; the
// table moves the edit along: it begins editing when a cell is entered, stores a value
// when the cell is left and writes the record when the row changes or the form flushes.

#include <string>
#include <vector>

#include "forms/UIRecordBuffer.h"
#include "forms/UIWndOf.h"
#include "platform/grid/GXBrowserWnd.h"

class CUIWrapper;

class CUITable : public CUIWndOf<CGXBrowserWnd>, public CUIRecordTable {
 public:
  // A column, by its field index.
  struct ColumnSlot {
    CUIWrapper* wrapper = nullptr;  // owned by the grid
    CUIWnd* control = nullptr;      // the column's form control, a child of the table
    int32_t fieldId = 0;
  };

  // The control id of a child that only sets the row-header width.
  static constexpr int32_t kRowHeaderCtrlId = 96;
  // The layout text's id of the row-header column.
  static constexpr int32_t kRowHeaderLayoutId = 10000;
  // Cell controls are registered under the column number plus this.
  static constexpr int kWrapperIdBase = 140;
  // The framework's design-mode flag: tables show sample records.
  static constexpr uint32_t kUIGlobalDesignMode = 0x02000000;

  CUITable();
  ~CUITable() override;

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUITable::CreateUIObject; }
  int PrepareCreate(CUICreatePara& cmd) override;
  void OnCmd(CZANCmd& cmd) override;
  void OnInitialUpdate() override;

  // Binds a buffer (null unbinds); the buffer stays the caller's.
  void SetRecordBuffer(CUIRecordBuffer* buffer);
  CUIRecordBuffer* GetRecordBuffer() const { return buffer_; }

  // What the buffer asks of its table.
  void RedrawRecords(int32_t first, int32_t last) override;
  void RedrawCell(int32_t record, int32_t fieldId) override;
  bool HasWindow() const override { return m_hWnd != nullptr; }
  int Reload() override;
  void Invalidate() override;
  ROWCOL GetColOfFieldId(int32_t fieldId) const;

  // The grid's hooks.
  int32_t OnGetRecordCount() override;
  bool CanAppend() override;
  bool OnLoadCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style) override;
  bool OnStartEditing(ROWCOL row, ROWCOL col) override;
  bool OnEndEditing(ROWCOL row, ROWCOL col) override;
  bool CanSelectCurrentCell(bool select, ROWCOL newRow, ROWCOL newCol, ROWCOL oldRow, ROWCOL oldCol) override;
  void OnActivateGrid(bool active) override;
  // Stores the current cell's value, the cell counting as both the one left and the one
  // entered: the record stays in edit.
  bool TransferCurrentCell() override;
  void DeleteRows(const std::vector<CGXRange>& ranges) override;
  bool OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint point) override;
  bool OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint point) override;
  bool OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint point) override;
  void OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override;

  // Stores the value of the cell being left and, when the row changes, writes the
  // record: 0 (or the write's answer), negative when the cell must not be left.
  int CommitCell();
  // Sorts the rows by the columns; the same columns again reverse the order.
  void SortRows(const std::vector<ROWCOL>& columns);
  // The sort key of a record: each column's sort text and a blank. False (after the
  // message) when it would reach 512 characters.
  virtual bool BuildSortKey(int32_t record, std::string& key, const std::vector<ROWCOL>& columns);
  // "id:width" pairs, the row headers first as 10000.
  CString ColumnLayoutText();
  void RestoreColumnLayout(const CString& text);
  // Fills the cell's control with the record's value and answers its window (none for a
  // row without a record); with makeCurrent an enabled cell becomes current.
  CWnd* ActivateCellControl(ROWCOL row, ROWCOL col, bool makeCurrent);
  CWnd* ActivateCellAt(CPoint point, bool activate, bool checkEnabled);
  bool NextEditableCell(bool makeCurrent);
  bool PreviousEditableCell(bool makeCurrent);

  ColumnSlot* GetColumnSlot(ROWCOL col);
  const std::vector<ROWCOL>& GetLastSortColumns() const { return lastSortColumns_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void AddColumn(CUICreatePara& para);
  void OnFlushDirtyItems(CZANCmd& cmd);
  // The input error text as an error naming the column; the cell's control gets the focus.
  static void ReportCellInputError(const ColumnSlot& slot);
  // The current cell moves to the first enabled cell of row 1.
  void MoveToFirstCell();
  void DetachBuffer();

  CUIRecordBuffer* buffer_ = nullptr;
  std::vector<ColumnSlot> slots_;
  int rowHeight_ = 0;
  ROWCOL leftRow_ = -1;
  ROWCOL leftCol_ = -1;
  ROWCOL enteredRow_ = -1;
  ROWCOL enteredCol_ = -1;
  std::vector<ROWCOL> lastSortColumns_;
};
