/*
 * Keeps one size record per column and per row, lays them out along the client area with a bar
 * between neighbours, and moves the pane windows, found by their child ids, to match. A left click
 * on a bar records which bar was taken and where, then captures the mouse. The release moves that
 * bar by changing ideal sizes and lays everything out again. CreateStatic must size the records
 * before CreateView places panes, and RecalcLayout does nothing until the window exists.
 */
#include "platform/mfc/SplitterWnd.h"

#include <algorithm>

#include "platform/win32/Cursor.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)
IMPLEMENT_DYNAMIC(CSplitterWndEx, CSplitterWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int columns, DWORD style, UINT id) {
  // Bad counts are rejected before anything changes, so a failed call leaves the records as they
  // were.
  if (rows < 1 || rows > kMaxRowsOrColumns || columns < 1 || columns > kMaxRowsOrColumns) return FALSE;
  m_rows.assign(rows, {});
  m_columns.assign(columns, {});
  // The class has double clicks, the arrow cursor and the button-face background, passed as a
  // system colour index plus one.
  const LPCTSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                                  reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  return Create(windowClass, "", style, CRect(0, 0, 0, 0), parent, id);
}

BOOL CSplitterWnd::CreateView(int row, int column, const CRuntimeClass* viewClass, SIZE initialSize,
                              CCreateContext* context) {
  // Refuses a cell outside the grid or one that already has a pane window.
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount() || GetPane(row, column))
    return FALSE;
  CObject* object = viewClass ? viewClass->CreateObject() : nullptr;
  // An object that is not a window is deleted here, since no window will ever own it.
  auto* view = dynamic_cast<CWnd*>(object);
  if (!view) {
    delete object;
    return FALSE;
  }
  // The ideal sizes are set before Create so that the following RecalcLayout honours them. A later
  // view in the same column or row overwrites them.
  m_columns[column].nIdealSize = initialSize.cx;
  m_rows[row].nIdealSize = initialSize.cy;
  // A view that fails deletes itself when its window goes.
  if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, initialSize.cx, initialSize.cy),
                    this, IdFromRowCol(row, column), context))
    return FALSE;
  RecalcLayout();
  return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
  // at() throws std::out_of_range for a bad index instead of reading past the records.
  current = m_rows.at(row).nCurSize;
  minimum = m_rows.at(row).nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
  m_rows.at(row).nIdealSize = ideal;
  m_rows.at(row).nMinSize = minimum;
}

void CSplitterWnd::GetColumnInfo(int column, int& current, int& minimum) const {
  current = m_columns.at(column).nCurSize;
  minimum = m_columns.at(column).nMinSize;
}

void CSplitterWnd::SetColumnInfo(int column, int ideal, int minimum) {
  m_columns.at(column).nIdealSize = ideal;
  m_columns.at(column).nMinSize = minimum;
}

// Room is what is left after reserving one bar for each later entry. Example: extent 300, bar 7,
// three entries with ideal 100 and minimum 0. Entry 0 gets 100 of 286, at 107. Entry 1 gets 100 of
// 186, at 214. The last gets 300-214=86.
void CSplitterWnd::LayOut(std::vector<CRowColInfo>& infos, int extent, int bar) {
  const int count = static_cast<int>(infos.size());
  int at = 0;
  for (int i = 0; i < count; ++i) {
    CRowColInfo& info = infos[i];
    const int room = std::max(0, extent - at - (count - 1 - i) * bar);
    const bool last = i == count - 1;
    const int size = last ? room : std::clamp(info.nIdealSize, 0, room);
    // A collapsed entry still takes its bar. The last entry is never collapsed.
    info.nCurSize = !last && size < info.nMinSize ? -1 : size;
    at += std::max(info.nCurSize, 0) + bar;
  }
}

// Each start is the previous start plus its size (a collapsed entry counts 0) plus one bar, the
// same sum LayOut uses.
std::vector<int> CSplitterWnd::Starts(const std::vector<CRowColInfo>& infos, int bar) {
  std::vector<int> starts;
  int at = 0;
  for (const CRowColInfo& info : infos) {
    starts.push_back(at);
    at += std::max(info.nCurSize, 0) + bar;
  }
  return starts;
}

void CSplitterWnd::RecalcLayout() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  LayOut(m_columns, client.Width(), m_cxSplitter);
  LayOut(m_rows, client.Height(), m_cySplitter);
  const std::vector<int> lefts = Starts(m_columns, m_cxSplitter);
  const std::vector<int> tops = Starts(m_rows, m_cySplitter);
  for (int row = 0; row < GetRowCount(); ++row) {
    for (int column = 0; column < GetColumnCount(); ++column) {
      const HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, column));
      // Cells without a pane window are skipped.
      if (!pane) continue;
      const int width = m_columns[column].nCurSize, height = m_rows[row].nCurSize;
      // A collapsed column or row hides its panes rather than giving them a negative size.
      if (width < 0 || height < 0) {
        ::ShowWindow(pane, SW_HIDE);
        continue;
      }
      ::MoveWindow(pane, lefts[column], tops[row], width, height, TRUE);
      ::ShowWindow(pane, SW_SHOWNA);
    }
  }
}

// Bar i is the bar-wide strip just before the start of entry i+1. Example: starts 0, 107, 214 with
// bar 7: 100..106 gives 0, and 107 gives -1.
int CSplitterWnd::BarAt(const std::vector<CRowColInfo>& infos, int bar, int at) {
  const std::vector<int> starts = Starts(infos, bar);
  for (size_t i = 1; i < starts.size(); ++i)
    if (at >= starts[i] - bar && at < starts[i]) return static_cast<int>(i) - 1;
  return -1;
}

void CSplitterWnd::MoveBar(std::vector<CRowColInfo>& infos, int bar, int index, int barStart) {
  const std::vector<int> starts = Starts(infos, bar);
  // When the next entry is the last, its ideal size is left alone, since LayOut gives the last
  // entry whatever remains.
  const bool nextIsLast = index + 1 == static_cast<int>(infos.size()) - 1;
  // The far edge of the pane behind the bar stays; the bar cannot pass either pane.
  const int farEdge = starts[index + 1] + std::max(infos[index + 1].nCurSize, 0);
  // Example: starts 0, 107, sizes 100, 100, bar 7. The far edge is 207, and a drag to 150 stays
  // within [0, 200]. Entry 0 gets ideal 150 and entry 1 gets 207-157=50.
  barStart = std::clamp(barStart, starts[index], std::max(starts[index], farEdge - bar));
  infos[index].nIdealSize = barStart - starts[index];
  if (!nextIsLast) infos[index + 1].nIdealSize = farEdge - (barStart + bar);
}

void CSplitterWnd::OnSize(UINT type, int width, int height) {
  CWnd::OnSize(type, width, height);
  RecalcLayout();
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point) {
  // Columns are tested first, so a point on both a column bar and a row bar takes the column bar.
  if (const int column = BarAt(m_columns, m_cxSplitter, point.x); column >= 0) {
    // The grip is the click's offset inside the bar, the next start minus the bar width. Example:
    // a bar starting at 100 clicked at 103 gives grip 3.
    m_tracking = {&m_columns, column, point.x - Starts(m_columns, m_cxSplitter)[column + 1] + m_cxSplitter};
  } else if (const int row = BarAt(m_rows, m_cySplitter, point.y); row >= 0) {
    m_tracking = {&m_rows, row, point.y - Starts(m_rows, m_cySplitter)[row + 1] + m_cySplitter};
  } else {
    // A click off every bar starts no drag and takes no capture.
    return;
  }
  ::SetCapture(m_hWnd);
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint point) {
  // A release with no drag started here is ignored.
  if (!m_tracking.infos) return;
  const bool columns = m_tracking.infos == &m_columns;
  const int at = columns ? point.x : point.y;
  // Subtracting the grip turns the release point into the new left (top) edge of the bar.
  MoveBar(*m_tracking.infos, columns ? m_cxSplitter : m_cySplitter, m_tracking.index, at - m_tracking.grip);
  m_tracking = {};
  // Capture is released only while this window still holds it.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  RecalcLayout();
}
