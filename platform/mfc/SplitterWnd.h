#pragma once
// CSplitterWnd: a static splitter. Its panes, one per row and column (up to 16 each), are
// child windows with the ids AFX_IDW_PANE_FIRST + row * 16 + column, mostly views made
// from their run-time class. Between two columns (rows) lies a bar m_cxSplitter
// (m_cySplitter) pixels wide that the user drags with the left button; the layout follows
// when the button is released.
//
// Layout, for columns as for rows: each but the last gets its ideal size as far as the
// room lasts, the last gets the rest. One whose size would fall below its minimum is
// collapsed: it takes no room, its pane is hidden and its current size reads -1.
// CSplitterWndEx is the same splitter.

#include <vector>

#include "platform/mfc/FrameworkIds.h"
#include "platform/mfc/View.h"

class CSplitterWnd : public CWnd {
  DECLARE_DYNAMIC(CSplitterWnd)

 public:
  static constexpr int kMaxRowsOrColumns = 16;

  // FALSE for fewer than 1 or more than 16 rows or columns.
  virtual BOOL CreateStatic(CWnd* parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE,
                            UINT id = AFX_IDW_PANE_FIRST);
  // Makes the pane at (row, column) a new object of the view class; the size becomes the
  // column's ideal width and the row's ideal height.
  virtual BOOL CreateView(int row, int column, const CRuntimeClass* viewClass, SIZE initialSize,
                          CCreateContext* context);

  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  int IdFromRowCol(int row, int column) const { return AFX_IDW_PANE_FIRST + row * 16 + column; }
  CWnd* GetPane(int row, int column) const { return GetDlgItem(IdFromRowCol(row, column)); }

  // current: what the last layout gave (-1: collapsed).
  void GetRowInfo(int row, int& current, int& minimum) const;
  void SetRowInfo(int row, int ideal, int minimum);
  void GetColumnInfo(int column, int& current, int& minimum) const;
  void SetColumnInfo(int column, int ideal, int minimum);

  // Places the panes in the client area by the ideal and minimum sizes.
  virtual void RecalcLayout();

  int m_cxSplitter = 7;
  int m_cySplitter = 7;

 protected:
  afx_msg void OnSize(UINT type, int width, int height);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);

 private:
  struct CRowColInfo {
    int nMinSize = 0;
    int nIdealSize = 0;
    int nCurSize = 0;
  };
  // The bar under the mouse while it is dragged.
  struct Tracking {
    std::vector<CRowColInfo>* infos = nullptr;  // m_columns or m_rows
    int index = 0;                              // the bar after this column (row)
    int grip = 0;                               // where in the bar it was taken
  };

  static void LayOut(std::vector<CRowColInfo>& infos, int extent, int bar);
  // Where each column (row) starts.
  static std::vector<int> Starts(const std::vector<CRowColInfo>& infos, int bar);
  // The bar at a coordinate, or -1.
  static int BarAt(const std::vector<CRowColInfo>& infos, int bar, int at);
  // Moves the bar after index so that it starts at barStart, keeping the far edge of the
  // pane behind it.
  static void MoveBar(std::vector<CRowColInfo>& infos, int bar, int index, int barStart);

  std::vector<CRowColInfo> m_rows;
  std::vector<CRowColInfo> m_columns;
  Tracking m_tracking;

  DECLARE_MESSAGE_MAP()
};

class CSplitterWndEx : public CSplitterWnd {
  DECLARE_DYNAMIC(CSplitterWndEx)
};
