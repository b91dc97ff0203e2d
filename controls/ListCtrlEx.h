#pragma once
// CListCtrlEx: the program's report list. Beside the sortable list it keeps data of its own
// per row and cell, sorts by several columns, widens columns to fit their texts and, in
// its editing mode, edits a cell in place with a typed edit field (CEditCell) or a
// drop-down (CComboCell), with Tab moving from cell to cell, a row context menu and an
// always-empty last row.
//
// Each item's LPARAM holds the row key; the LPARAM the owner gives or reads is the row's
// user data, and the list hands out the user data wherever the item's LPARAM shows
// (item reads and the list's notifications to its parent).

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "controls/EditDrop.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/GdiObject.h"
#include "platform/mfc/MFCListCtrl.h"

class CListCtrlEx;

// The drop-down of a combo cell.
class CComboCell : public CComboBox {
 public:
  explicit CComboCell(CListCtrlEx& list) : list_(list) {}

  int row = -1;  // the cell being edited; -1 while idle
  int column = -1;
  CString typedText;

 protected:
  afx_msg void OnCloseUp();
  afx_msg void OnKillFocus();
  afx_msg void OnEditUpdate();

  DECLARE_MESSAGE_MAP()

 private:
  CListCtrlEx& list_;
};

// The edit field of an edit cell, alive while its edit is open.
class CEditCell : public CEditDrop {
 public:
  CEditCell(int row, int column) : row(row), column(column) {}

  const int row;
  const int column;
};

struct CCellInfo {
  uint8_t modified = 0;
  uint8_t typeCode = 24;  // 0: the cell has no edit field
  int32_t imageMin = -1;  // a click on the image steps through the range when both are >= 0
  int32_t imageMax = -1;
  std::unique_ptr<CComboCell> combo;
};

struct CRowInfo {
  std::vector<CCellInfo> cells;  // one per column the list had when the row was made
  LPARAM userData = 0;
};

// What a cell gets: filled by the owner, applied by ApplyCellDesc.
struct CCellDesc {
  enum Kind : int32_t { kEdit = 0, kCombo = 1 };  // any other kind: text only

  int32_t row = 0;
  int32_t column = 0;
  CString text;
  int32_t kind = kEdit;
  int32_t image = -1;
  int32_t imageMin = -1;
  int32_t imageMax = -1;
  int32_t typeCode = 24;
  int32_t selected = 0;  // the combo's entry
  bool listOnly = true;  // the combo offers only its entries
  std::vector<CString> entries;
};

class CListCtrlEx : public CMFCListCtrl {
  DECLARE_DYNAMIC(CListCtrlEx)

 public:
  // Editing modes.
  static constexpr int16_t kNoEditing = 0;
  static constexpr int16_t kEditCells = 1;
  static constexpr int16_t kEditCellsAndRows = 2;  // plus the row context menu

  // Ids: the edit cell, the row menu's commands, the deferred commit.
  static constexpr UINT kEditCellId = 101;
  static constexpr UINT kCmdNewRow = 102;
  static constexpr UINT kCmdDeleteRow = 103;
  static constexpr UINT kMsgCommitPending = 0x464;

  CListCtrlEx();
  ~CListCtrlEx() override;

  // Nothing in the program switches these; owners reach them from code only.
  void SetEditMode(int16_t mode) { editMode_ = mode; }
  int16_t GetEditMode() const { return editMode_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool IsReadOnly() const { return readOnly_; }
  // Switching it on applies the rule at once.
  void SetEmptyLastRow(bool on);
  void SetAutoWidth(bool on) { autoWidth_ = on; }

  // The sortable list's virtuals.
  CMFCHeaderCtrl& GetHeaderCtrl() override { return CMFCListCtrl::GetHeaderCtrl(); }
  void Sort(int column, BOOL ascending = TRUE, BOOL add = FALSE) override;
  int OnCompareItems(LPARAM first, LPARAM second, int column) override;
  COLORREF OnGetCellTextColor(int row, int column) override;
  COLORREF OnGetCellBkColor(int row, int column) override;
  HFONT OnGetCellFont(int row, int column, DWORD data = 0) override;

  // The owner's hooks.
  virtual bool DeleteRow(int row);
  // Fills the descriptor of a new row's cell; the defaults stand here.
  virtual void GetCellDefaults(CCellDesc& descriptor);
  // After an edit changed a cell.
  virtual void OnCellChanged(int row, int column, const CString& text);
  // Whether an edited text is taken over: here when it is not empty.
  virtual bool AcceptCellText(int row, int column, const CString& text);
  // Whether a click may change a cell's image: here never.
  virtual bool OnCellImageChanging(int row, int column, int oldImage, int newImage);
  // A click (or a double click, code 0) on a cell; true when handled.
  virtual bool OnItemClick(NMITEMACTIVATE* activate, LRESULT* result);

  // Rows. New rows take the next row key; the item data given becomes the user data.
  int InsertItem(const LVITEM* item);
  int InsertItem(int index, LPCTSTR text);
  int InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM data);
  BOOL SetItem(const LVITEM* item);
  using CListCtrl::SetItem;
  BOOL GetItem(LVITEM* item) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;

  // A column whose width fits the heading (plus 15 pixels), recorded for auto width.
  int AddColumn(int column, LPCTSTR heading);
  // Column 0 first inserts a row at the index; the column widens to fit the text.
  bool SetCellText(int row, int column, const CString& text, int image = -1);
  void ApplyCellDesc(const CCellDesc& descriptor);
  bool BeginCellEdit(int row, int column);
  void EndCellEdit(bool commit);
  void AddNewRow();
  CRowInfo* GetRowInfo(int row);
  const CRowInfo* GetRowInfo(int row) const;
  bool IsCellLocked(int row, int column) const;
  bool IsEditing() const { return editing_; }
  CEditCell* GetOpenEdit() const { return openEdit_; }
  CComboCell* GetOpenCombo() const { return openCombo_; }

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnDestroy();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg LRESULT OnScroll(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCommitPending(WPARAM wParam, LPARAM lParam);
  afx_msg void OnNewRow();
  afx_msg void OnDeleteMenuRow();
  afx_msg void OnEditCellKillFocus();
  afx_msg BOOL OnClick(NMHDR* header, LRESULT* result);
  afx_msg BOOL OnItemNotify(NMHDR* header, LRESULT* result);
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);

  DECLARE_MESSAGE_MAP()

 private:
  int32_t RowKey(int row) const;
  LPARAM UserDataOf(LPARAM rowKey) const;
  CCellInfo* CellAt(int row, int column);
  const CCellInfo* CellAt(int row, int column) const;
  int ColumnCount();
  // Whether the last row equals the defaults of a new row.
  bool IsLastRowEmpty();
  // The empty-last-row rule: adds one row when the list has none or its last is not empty.
  void KeepEmptyLastRow();
  int NeededWidth(const CString& text, int column, bool withImage) const;
  void WidenColumn(int column, int width);
  int CompareCells(int first, int second, int column) const;
  // Opens the next unlocked cell after (or before) the one being edited.
  void EditNextCell(bool backwards, int row, int column);
  void DestroyCombos(CRowInfo& row);

  std::vector<int32_t> columnWidths_;
  bool autoWidth_ = true;
  std::map<int32_t, CRowInfo> rows_;
  std::vector<std::pair<int, bool>> sortColumns_;  // (column, ascending) by priority
  int32_t nextRowKey_ = 0;
  bool emptyLastRow_ = false;
  bool keepingEmptyRow_ = false;
  int16_t editMode_ = kNoEditing;
  bool readOnly_ = false;
  CFont boldFont_;
  COLORREF background_ = 0;
  int32_t menuRow_ = -1;
  bool editing_ = false;
  bool commitPending_ = false;
  CComboCell* openCombo_ = nullptr;
  CEditCell* openEdit_ = nullptr;
  int32_t comboHeight_ = 200;
  // While sorting: each row key's index and check state in the unsorted list.
  std::unordered_map<int32_t, std::pair<int, bool>> sortRows_;
};
