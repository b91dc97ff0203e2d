/*
 * Shows a control group as a static splitter grid inside a child frame. PrepareCreate makes the
 * frame, OnCreateClient sizes the grid from the group's layout cell, and CreatePane puts each
 * member's control into a CSplitterView in the member's cell. Each view keeps its control filling
 * the client area and relays the control's commands and notifications to the form, which is the
 * frame's parent. FindChild searches the panes so the form can still reach the controls by id.
 * OnSize spreads size changes over rows and columns, and OnContextMenu hands right-clicks to the
 * form.
 */
#include "controls/UISplitterWnd.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "controls/UIControlOf.h"
#include "forms/UICtrlGroup.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/WindowTree.h"

IMPLEMENT_DYNCREATE(CUISplitterFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CSplitterView, CView)

// CSplitterView.

BEGIN_MESSAGE_MAP(CSplitterView, CView)
  ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CSplitterView::PreCreateWindow(CREATESTRUCT& create) {
  if (!CView::PreCreateWindow(create)) return FALSE;
  // Leaves no sunken edge around each pane.
  create.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}

void CSplitterView::FitChild() {
  // There is nothing to fit before both the view and its child window exist.
  if (!m_hWnd || !child_ || !child_->m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  child_->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
}

void CSplitterView::OnSize(UINT type, int width, int height) {
  CView::OnSize(type, width, height);
  FitChild();
}

BOOL CSplitterView::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Controls send WM_COMMAND to their parent, which is this view; with a relay set, the message
  // goes to the form and its answer comes back.
  if (!relay_) return CView::OnCommand(wParam, lParam);
  return static_cast<BOOL>(relay_->SendMessage(WM_COMMAND, wParam, lParam));
}

BOOL CSplitterView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!relay_) return CView::OnNotify(wParam, lParam, result);
  *result = relay_->SendMessage(WM_NOTIFY, wParam, lParam);
  return TRUE;
}

// CUISplitterWnd.

BEGIN_MESSAGE_MAP(CUISplitterWnd, CUISplitterFrameWnd)
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

// Makes one member's control in its pane.
class CUICreateSplitterCallback : public CUICtrlCallback {
 public:
  // Wraps any callable so the group's ForEachChild can drive it.
  explicit CUICreateSplitterCallback(std::function<void(CUICtrl&)> create) : create_(std::move(create)) {}
  int Call(CUICtrl& member) override {
    create_(member);
    // Always 0, so the walk goes on to the next member.
    return 0;
  }

 private:
  std::function<void(CUICtrl&)> create_;
};

bool IsNull(const RECT& rect) { return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0; }

}  // namespace

CUIWnd* CUISplitterWnd::CreateUIObject() { return new CUISplitterWnd; }

int CUISplitterWnd::PrepareCreate(CUICreatePara& cmd) {
  // Only a control group can be split; anything else fails creation.
  if (!dynamic_cast<CUICtrlGroup*>(cmd.description)) return -1;
  const RECT rect = DescribedCreationRect(*cmd.description);
  const LPCTSTR windowClass =
      AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                          static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)), ::LoadIcon(nullptr, IDI_APPLICATION));
  // The registered class gives the frame an arrow cursor and a white background.
  if (!CUISplitterFrameWnd::Create(windowClass, "", WS_CHILD | WS_VISIBLE, rect, cmd.parentWnd)) return -1;
  // Made without a menu, the frame carries its control id for the form to find it by.
  ::SetWindowLongPtr(m_hWnd, GWLP_ID, cmd.description->GetCtrlId());
  return 0;
}

BOOL CUISplitterWnd::PreCreateWindow(CREATESTRUCT& create) {
  if (!CUISplitterFrameWnd::PreCreateWindow(create)) return FALSE;
  create.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}

BOOL CUISplitterWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
  auto* group = dynamic_cast<CUICtrlGroup*>(GetDescription());
  if (!group) return FALSE;
  const CRect& cells = group->GetLayout().cell;
  // The group's cell sets the grid size, with rows from its height and columns from its width.
  // Example: a cell from (0,0) to (2,3) makes 3 rows of 2 columns.
  const BOOL created = splitter_.CreateStatic(this, cells.bottom - cells.top, cells.right - cells.left,
                                              WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST);
  if (created) {
    // The members only: the group's own walk would visit the group again.
    CUICreateSplitterCallback each([this](CUICtrl& member) { CreatePane(member); });
    group->ForEachChild(each);
  }
  return created;
}

void CUISplitterWnd::CreatePane(CUICtrl& member) {
  // A member's cell top-left picks its pane, so a cell with left 1 and top 0 lands in row 0,
  // column 1.
  const int row = member.GetLayout().cell.top;
  const int column = member.GetLayout().cell.left;
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CSplitterView);
  // 100 by 100 is only the starting size. If the view cannot be made, the member gets no control.
  if (!splitter_.CreateView(row, column, RUNTIME_CLASS(CSplitterView), CSize(100, 100), &context)) return;
  auto* view = dynamic_cast<CSplitterView*>(splitter_.GetPane(row, column));
  if (!view) return;

  // The view is passed as the parent, so the control becomes the view's child and is later found
  // there by id.
  CUICreatePara para(this, view, &member);
  para.SetId(kCmdCreateChild);
  DispatchCmd(*this, para);

  CWnd* child = view->GetDlgItem(member.GetCtrlId());
  if (!child) return;
  CWnd* form = GetParent();
  // Owner and relay both point at the form, so the control's messages reach the form rather than
  // stopping at the view.
  child->SetOwner(form);
  view->SetChild(child);
  view->FitChild();
  view->SetRelay(form);
}

CUIWnd* CUISplitterWnd::FindChild(int32_t ctrlId) {
  // The frame's own lookup runs first; if it finds nothing, each pane's children are searched by
  // id.
  if (CUIWnd* found = CUIWnd::FindChild(ctrlId)) return found;
  if (!splitter_.m_hWnd) return nullptr;
  for (int row = 0; row < splitter_.GetRowCount(); ++row)
    for (int column = 0; column < splitter_.GetColumnCount(); ++column)
      if (CWnd* pane = splitter_.GetPane(row, column))
        if (CWnd* child = pane->GetDlgItem(ctrlId)) return CUIWndFromCWnd(child);
  return nullptr;
}

// Sizes.

void CUISplitterWnd::SpreadSizeChange(std::vector<int>& sizes, int delta, int& correction) {
  // Splits delta evenly and the last entry takes the remainder; for example, 10 over three sizes
  // gives 3, 3 and 4. A share that comes out as 0 uses correction instead. Negative sizes are left
  // alone, and no size drops below 0.
  const int count = static_cast<int>(sizes.size());
  if (count == 0) return;
  const int step = delta / count;
  for (int i = 0; i < count; ++i) {
    if (sizes[i] < 0) continue;
    int change = i < count - 1 ? step : delta - step * (count - 1);
    if (change == 0) change = correction;
    sizes[i] = std::max(sizes[i] + change, 0);
  }
  // The correction's sign flips after each call: -1 becomes 1, and anything else becomes -1.
  correction = correction < 0 ? 1 : -1;
}

void CUISplitterWnd::SpreadOverColumns(int delta) {
  // The minimums are read along with the widths so each column keeps its own minimum; only widths
  // read as non-negative are set back.
  std::vector<int> widths(static_cast<size_t>(splitter_.GetColumnCount()));
  std::vector<int> minimums(widths.size());
  for (size_t i = 0; i < widths.size(); ++i) splitter_.GetColumnInfo(static_cast<int>(i), widths[i], minimums[i]);
  std::vector<int> spread = widths;
  SpreadSizeChange(spread, delta, columnCorrection_);
  for (size_t i = 0; i < widths.size(); ++i)
    if (widths[i] >= 0) splitter_.SetColumnInfo(static_cast<int>(i), spread[i], minimums[i]);
}

void CUISplitterWnd::SpreadOverRows(int delta) {
  // The minimums are read along with the heights so each row keeps its own minimum; only heights
  // read as non-negative are set back.
  std::vector<int> heights(static_cast<size_t>(splitter_.GetRowCount()));
  std::vector<int> minimums(heights.size());
  for (size_t i = 0; i < heights.size(); ++i) splitter_.GetRowInfo(static_cast<int>(i), heights[i], minimums[i]);
  std::vector<int> spread = heights;
  SpreadSizeChange(spread, delta, rowCorrection_);
  for (size_t i = 0; i < heights.size(); ++i)
    if (heights[i] >= 0) splitter_.SetRowInfo(static_cast<int>(i), spread[i], minimums[i]);
}

void CUISplitterWnd::OnSize(UINT type, int width, int height) {
  CRect before;
  // Measured before the base resize, which resizes the splitter.
  if (splitter_.m_hWnd) splitter_.GetClientRect(&before);
  CUISplitterFrameWnd::OnSize(type, width, height);
  if (!splitter_.m_hWnd) return;
  CRect after;
  splitter_.GetClientRect(&after);
  // A zero rect on either side, as on the first sizing, leaves the row and column sizes as they
  // are.
  if (IsNull(before) || IsNull(after)) return;
  // Example: widening from 300 to 330 pixels gives dx 30, spread over the columns.
  if (const int dx = after.Width() - before.Width()) SpreadOverColumns(dx);
  if (const int dy = after.Height() - before.Height()) SpreadOverRows(dy);
  // Lays the panes out again with the new sizes.
  splitter_.RecalcLayout();
}

// Context menu.

void CUISplitterWnd::OnContextMenu(CWnd* window, CPoint point) {
  // Without a parent form there is nowhere to send the menu request.
  CWnd* form = GetParent();
  if (!form) return;
  HWND target = window ? window->m_hWnd : nullptr;
  // Down through the splitter and its panes to the control under the pointer; on a bar or
  // on bare pane area the walk finds no control.
  while (target && (target == splitter_.m_hWnd || dynamic_cast<CSplitterView*>(CWnd::FromHandlePermanent(target)))) {
    POINT client = point;
    ::ScreenToClient(target, &client);
    // ChildWindowFromPoint answers the window itself when the point lies on no child, and that
    // ends the walk with no control.
    const HWND child = ::ChildWindowFromPoint(target, client);
    target = child == target ? nullptr : child;
  }
  // The form receives the control under the pointer, or a null window, together with the screen
  // position.
  form->PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target), MAKELPARAM(point.x, point.y));
}
