#pragma once
// The browser grid: rows of records from a record source the derived class answers, a
// header row 0 and a row-header column 0, one cell control per column, and a current
// cell whose control edits it. Nothing is kept per row: every cell is loaded when it is
// drawn or asked for (OnLoadCellStyle), and the record count is asked on every use.
//
// Moving the current cell by any cause (click, key, SetCurrentCell) runs one sequence:
// CanSelectCurrentCell for the cell being left, OnEndEditing of the old cell (false
// keeps it, its control stays shown), CanSelectCurrentCell for the cell being entered,
// the move and the scroll, the control's Init, and with GXActivation::onCurrentCell
// OnStartEditing and the shown control.
//
// The rows and columns that do not fit are reached with scroll bars, shown while needed
// (the vertical one in rows, the horizontal one in columns; the headers stay in place),
// and with the mouse wheel. Cells have grid lines, headers are drawn as buttons, and a
// column header's right edge can be dragged to size the column. With tips enabled, a
// cell's user attribute kGXUserAttrToolTip shows while the pointer rests on it.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/grid/GXControl.h"
#include "platform/mfc/Geometry.h"
#include "platform/mfc/Wnd.h"

// When a cell's control becomes active (the kit's activation word; 4 is onCurrentCell).
enum class GXActivation : uint16_t { onClick = 0, onCurrentCell = 4 };

// What a point of the window lies on.
enum class GXHit { nothing, cell, columnHeader, rowHeader, corner };

// A block of cells; whole rows and whole columns are what header clicks select.
struct CGXRange {
  ROWCOL top = 0;
  ROWCOL left = 0;
  ROWCOL bottom = 0;
  ROWCOL right = 0;
  bool wholeRows = false;
  bool wholeCols = false;
};

class CGXBrowserWnd : public CWnd {
 public:
  // The record count of a source that cannot tell: only the headers are shown.
  static constexpr int32_t kOpenEndedCount = 2147483647;
  // The named style of the header row and column.
  static constexpr const char* kHeaderStyle = "Row Header";

  CGXBrowserWnd();
  ~CGXBrowserWnd() override;

  // Makes the grid's window (class "GXBrowserWnd").
  BOOL CreateGrid(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Sets the grid up once its window exists: runs OnInitialUpdate.
  void Initialize();
  virtual void OnInitialUpdate() {}

  // The record source.
  virtual int32_t OnGetRecordCount() { return 0; }
  virtual bool CanAppend() { return appendAllowed; }
  // Fills the cell's own attributes; false leaves the cell to the column's style.
  virtual bool OnLoadCellStyle(ROWCOL /*row*/, ROWCOL /*col*/, CGXStyle& /*style*/) { return false; }

  // Editing and moving.
  virtual bool OnStartEditing(ROWCOL /*row*/, ROWCOL /*col*/) { return true; }
  virtual bool OnEndEditing(ROWCOL /*row*/, ROWCOL /*col*/) { return true; }
  virtual bool CanSelectCurrentCell(bool /*select*/, ROWCOL /*newRow*/, ROWCOL /*newCol*/, ROWCOL /*oldRow*/,
                                    ROWCOL /*oldCol*/) {
    return true;
  }
  // True when the focus enters the grid or a descendant from outside, false when it
  // leaves for outside; nothing while the focus is locked.
  virtual void OnActivateGrid(bool /*active*/) {}

  // Rows: deleting asks the source, removing takes them out of the grid's row order.
  virtual void DeleteRows(const std::vector<CGXRange>& ranges);
  // Takes deleted records out of the row order; the entries behind them move down.
  void RemoveRowOrderRecords(std::vector<int32_t> records);
  // Clears the selection, and the current cell when its row is gone, and redraws.
  void AfterRowsRemoved();

  // Mouse.
  virtual bool OnLButtonClickedRowCol(ROWCOL /*row*/, ROWCOL /*col*/, UINT /*flags*/, CPoint /*point*/) {
    return false;
  }
  virtual bool OnRButtonClickedRowCol(ROWCOL /*row*/, ROWCOL /*col*/, UINT /*flags*/, CPoint /*point*/) {
    return false;
  }
  virtual bool OnLButtonDblClkRowCol(ROWCOL /*row*/, ROWCOL /*col*/, UINT /*flags*/, CPoint /*point*/) {
    return false;
  }
  // A header button was released.
  virtual void OnClickedButtonRowCol(ROWCOL /*row*/, ROWCOL /*col*/) {}

  // Keys of the grid and of its cell controls; true when used.
  virtual bool ProcessKeys(CWnd* sender, UINT message, UINT key, UINT repeat, UINT flags);
  // What reaches the shown cell control from the user, before it does: Up, Down and
  // Return leave the cell for the one above or below (the control keeps them while its
  // list is dropped); Escape in a changed cell puts back the cell's value (the control
  // keeps it while it asks for it: a dropped list, an open calculator), and in an
  // unchanged one goes on to the dialog; a double click, also one whose first press made
  // the cell current, selects the control's text, so what is typed next replaces it.
  BOOL PreTranslateMessage(MSG* msg) override;

  // Columns, by position; each keeps its field index (creation order - 1) when it moves.
  ROWCOL GetColCount() const { return static_cast<ROWCOL>(columns_.size()) - 1; }
  ROWCOL AddColumn(int width);
  void SetColWidth(ROWCOL col, int width);
  int GetColWidth(ROWCOL col) const;
  // Moves the column with its width and style to the position.
  void MoveCols(ROWCOL from, ROWCOL to);
  int GetFieldIndex(ROWCOL col) const;
  ROWCOL GetColOfFieldIndex(int fieldIndex) const;
  CGXStyle& ColumnStyle(ROWCOL col);
  void SetHeaderText(ROWCOL col, const CString& text);

  // Styles.
  CGXStyle& StandardStyle() { return standard_; }
  // Registers a named base style under the name, or under the name and a number when
  // the name is taken; answers the name used.
  CString AddBaseStyle(const CString& name, const CGXStyle& style);
  CGXStyle* LookupStyle(const CString& name);
  // The cell's style: its own attributes, then the column's, the base style's and the
  // standard style's.
  void ComposeStyle(ROWCOL row, ROWCOL col, CGXStyle& style);
  bool IsCellEnabled(ROWCOL row, ROWCOL col);

  // Cell controls, owned by the grid.
  void RegisterControl(int id, std::unique_ptr<CGXControl> control);
  CGXControl* GetRegisteredControl(int id);
  CGXControl* GetControl(ROWCOL row, ROWCOL col);
  CGXControl* GetCurrentCellControl();
  // The window of the current cell's active control while it shows, or null.
  HWND ShownControlWindow();

  // Rows.
  ROWCOL GetRowCount();
  ROWCOL GetDataRowCount();
  bool IsAppendRow(ROWCOL row);
  // Entry j of the row order is the record + 1 shown at row j; rows past its end show
  // record row - 1.
  int32_t GetRecordFromRow(ROWCOL row) const;
  ROWCOL GetRowFromRecord(int32_t record) const;
  std::vector<int32_t>& RowOrder() { return rowOrder_; }

  // The current cell.
  bool SetCurrentCell(ROWCOL row, ROWCOL col);
  // No current cell; its control is hidden and nothing is asked.
  void ClearCurrentCell();
  bool GetCurrentCell(ROWCOL& row, ROWCOL& col) const;
  // Saves the current cell's edit: validate, the end-editing hook, then store.
  virtual bool TransferCurrentCell();
  // The first enabled cell after (before) the current one, row by row.
  bool FindNextEnabledCell(bool forward, ROWCOL& row, ROWCOL& col);

  // Selection.
  void SetSelectionAllowed(bool allowed) { selectionAllowed_ = allowed; }
  bool IsSelectionAllowed() const { return selectionAllowed_; }
  const std::vector<CGXRange>& GetSelection() const { return selection_; }
  void SelectRange(const CGXRange& range, bool add);
  void ClearSelection();
  // The rows the ranges touch, in range order, without the header and the append row.
  void GetSelectedRows(std::vector<ROWCOL>& rows);
  // The columns of whole-column ranges.
  void GetSelectedCols(std::vector<ROWCOL>& cols) const;
  bool HasWholeRowSelection() const;
  // Whether a range holds the cell; a selected data cell is drawn highlighted.
  bool IsCellSelected(ROWCOL row, ROWCOL col) const;

  // Geometry.
  GXHit HitTest(CPoint point, ROWCOL& row, ROWCOL& col);
  RECT CalcRectFromRowCol(ROWCOL row, ROWCOL col);
  int GetDefaultRowHeight() const { return rowHeight_; }
  void SetDefaultRowHeight(int height);
  void SetTopRow(ROWCOL row);
  ROWCOL GetTopRow() const { return topRow_; }
  // The first data column shown right of the row headers.
  void SetLeftCol(ROWCOL col);
  ROWCOL GetLeftCol() const { return leftCol_; }
  // Rows scrolled by one notch of the mouse wheel.
  static constexpr int kWheelRows = 3;
  // How near a column header's right edge the mouse takes the edge, in pixels.
  static constexpr int kSizingReach = 3;

  // Cell tips, in a tooltip window of the grid's own; they may span several lines.
  void EnableGridToolTips(bool enable = true);
  HWND GetToolTipWindow() const { return tipWindow_; }
  void RedrawRows(ROWCOL first, ROWCOL last);
  void Redraw();

  // While set, the grid's focus handling does nothing (a cell control is being hidden).
  // Forgets the pressed button: its release does nothing.
  void CancelMouseTracking();

  void LockFocus(bool lock) { focusLock_ += lock ? 1 : -1; }
  bool IsFocusLocked() const { return focusLock_ > 0; }

  // Options.
  GXActivation activation = GXActivation::onClick;
  bool appendAllowed = true;
  bool deleteByKey = true;
  bool readOnly = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Column {
    int width = 0;
    int fieldIndex = -1;
  };
  struct FieldColumn {
    CGXStyle style;
    CString header;
  };

  void OnPaint();
  // The lines right of and below a data cell; a header cell is a raised button.
  static void DrawCellFrame(HDC dc, const RECT& rect, bool header);
  // x of a column's left side: column 0 at 0, the columns from leftCol_ on after it,
  // columns scrolled away left of it (under the row headers).
  int ColumnLeft(ROWCOL col) const;
  // The data columns wholly shown from leftCol_ on (at least 1).
  int VisibleCols();
  // The largest first column from which every following column shows wholly.
  ROWCOL LastLeftCol();
  // Shows the bars the rows and columns need, with their ranges, pages and positions, and
  // keeps the first row and column where no blank space follows the last.
  void UpdateScrollBars();
  void OnScroll(int bar, WORD code);
  void OnWheel(int delta);
  // After a scroll: the current cell's shown control follows its cell, or hides while
  // the cell is out of sight.
  void PlaceCurrentControl();
  void ScrollColInView(ROWCOL col);
  // The column whose header's right edge lies at the point, or -1.
  ROWCOL SizingEdgeAt(CPoint point);
  void TrackTip(UINT message, UINT flags, CPoint point);
  LRESULT AnswerTipText(NMHDR* header);
  void OnButtonDown(UINT message, UINT flags, CPoint point);
  void OnButtonUp(UINT message, UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnFocus(bool gained, HWND other);
  bool IsOwnWindow(HWND window) const;
  // Hides the current cell's control with the focus locked.
  void HideCurrentControl();
  // Whether the control the key was sent to asks for it itself (WM_GETDLGCODE).
  static bool ControlWantsKey(MSG* msg);
  // Escape in the current cell: a changed control is loaded again with the cell's value in
  // force, as entering the cell loads it, its text selected; false when nothing changed.
  bool UndoCellEdit();
  // Whether a left press on the shown control is the second of a double click whose first
  // press went to the grid.
  bool IsSecondPressOnCell();
  // Inits and, under onCurrentCell, starts editing the current cell.
  void EnterCurrentCell();
  // A left press on a cell: an enabled cell becomes current, and the current cell whose edit
  // ended in place is entered again; a cell that cannot become current ends the current
  // cell's edit in place. False while the cell being edited refuses to be left.
  bool PressCell(ROWCOL row, ROWCOL col);
  // Ends the edit of the current cell where it is: its value is saved (a refusal keeps the
  // edit open: false), its control hidden and the grid keeps the focus, so no edit stays
  // open beside a cell pressed elsewhere.
  bool EndEditInPlace();
  void ScrollInView(ROWCOL row);
  int VisibleRows();
  // The enabled cell a moving key leads to from the current cell (-1, -1 when there is
  // none in its direction); false for a key that moves nothing.
  bool CellOfKey(UINT key, ROWCOL& row, ROWCOL& col);
  bool MoveByKey(UINT key);
  // Whether the current cell's control edits it (shown, or scrolled out of sight).
  bool IsEditingCurrentCell();
  // Return in the cell being edited: as Down; where no row follows, the cell's value is
  // taken and the cell stays, showing it as its source now holds it.
  void ReturnInCell();

  std::vector<Column> columns_;  // position 0 is the row-header column
  std::vector<FieldColumn> fields_;
  std::map<CString, CGXStyle> namedStyles_;
  CGXStyle standard_;
  std::map<int, std::unique_ptr<CGXControl>> controls_;
  CGXStatic staticControl_;
  std::vector<int32_t> rowOrder_;
  std::vector<CGXRange> selection_;
  ROWCOL currentRow_ = -1;
  ROWCOL currentCol_ = -1;
  ROWCOL topRow_ = 1;
  ROWCOL leftCol_ = 1;
  bool placingBars_ = false;
  int wheelDelta_ = 0;  // of a wheel turned by less than a notch
  // A column being sized by its header edge: the column and where its right edge was grabbed.
  ROWCOL sizingCol_ = -1;
  int sizingOffset_ = 0;
  HWND tipWindow_ = nullptr;
  // The cell whose tip the tooltip's one tool stands for.
  ROWCOL tipRow_ = -1;
  ROWCOL tipCol_ = -1;
  UINT_PTR tipTool_ = 0;  // a new id per cell, so the tooltip waits anew
  CString tipText_;
  int rowHeight_ = 19;
  int focusLock_ = 0;
  bool selectionAllowed_ = true;
  bool active_ = false;
  // The mouse: the cell the button went down on and the anchor of a range being dragged.
  GXHit pressedHit_ = GXHit::nothing;
  ROWCOL pressedRow_ = -1;
  ROWCOL pressedCol_ = -1;
  ROWCOL anchorRow_ = -1;
  ROWCOL anchorCol_ = -1;
  bool selecting_ = false;
  // The last left press on a cell (the kernel's ticks, the screen point), until a second
  // press of a double click used it.
  struct CellPress {
    DWORD time;
    POINT screen;
  };
  std::optional<CellPress> cellPress_;
};
