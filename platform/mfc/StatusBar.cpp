/*
 * Keeps each pane's id, style, width and text in a vector. Whenever a pane's text or style changes
 * and the window exists, one message pushes the text to the control. Update handlers reach the
 * panes through a CCmdUI subclass that turns Enable and SetCheck into style bits. Text set on the
 * bar window itself goes to the ID_SEPARATOR pane.
 */
#include "platform/mfc/StatusBar.h"

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ResourceText.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/Metrics.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
  ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
END_MESSAGE_MAP()

namespace {

constexpr LPCTSTR kStatusBarClass = STATUSCLASSNAME;
// The control's "set the text of a pane": wParam pane | drawing style, lParam the text.
constexpr UINT kSetPaneText = WM_USER + 1;
// Room above and below the text.
constexpr int kTextMargin = 3;

// Updates one pane through the frame's update handlers.
class PaneCmdUI : public CCmdUI {
 public:
  explicit PaneCmdUI(CStatusBar& bar) : bar_(bar) {}

  // Disabling sets SBPS_DISABLED, which ShowPane turns into empty text while the stored text
  // stays.
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    const UINT style = bar_.GetPaneStyle(static_cast<int>(m_nIndex));
    bar_.SetPaneStyle(static_cast<int>(m_nIndex), on ? style & ~SBPS_DISABLED : style | SBPS_DISABLED);
  }
  // A checked pane is drawn popped out, an unchecked one with its plain border.
  void SetCheck(int check) override {
    const UINT style = bar_.GetPaneStyle(static_cast<int>(m_nIndex));
    bar_.SetPaneStyle(static_cast<int>(m_nIndex), check ? style | SBPS_POPOUT : style & ~SBPS_POPOUT);
  }
  void SetText(LPCTSTR text) override { bar_.SetPaneText(static_cast<int>(m_nIndex), text); }

 private:
  CStatusBar& bar_;
};

}  // namespace

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  // The alignment bits are kept as the bar's own style and removed from the window style given to
  // the control.
  m_dwStyle = style & CBRS_ALIGN_ANY;
  return CWnd::Create(kStatusBarClass, nullptr, style & ~CBRS_ALIGN_ANY, CRect(), parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  // Rebuilds every pane from scratch, so earlier styles, widths and texts are dropped.
  panes_.assign(static_cast<size_t>(count), Pane{});
  for (int i = 0; i < count; ++i) {
    panes_[i].id = ids[i];
    // A separator pane starts empty and is filled later through the window text.
    if (ids[i] != ID_SEPARATOR) panes_[i].text = qv::mfc::ResourceTextFirstLine(ids[i]);
    // Before the window exists ShowPane sends nothing. Texts set here are kept but reach the
    // control only when set again.
    ShowPane(i);
  }
  return TRUE;
}

// The first pane with the id wins, and -1 means none has it.
int CStatusBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < panes_.size(); ++i)
    if (panes_[i].id == id) return static_cast<int>(i);
  return -1;
}

// An index out of range reads as ID_SEPARATOR.
UINT CStatusBar::GetItemID(int index) const { return IsPane(index) ? panes_[index].id : ID_SEPARATOR; }

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  // For an index out of range the outputs keep whatever they held.
  if (!IsPane(index)) return;
  id = panes_[index].id;
  style = panes_[index].style;
  width = panes_[index].width;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (!IsPane(index)) return;
  panes_[index].id = id;
  panes_[index].width = width;
  // The style goes last, through SetPaneStyle, which sends only when the style changes. A new id
  // or width alone reaches the control only if the style changes too.
  SetPaneStyle(index, style);
}

UINT CStatusBar::GetPaneStyle(int index) const { return IsPane(index) ? panes_[index].style : 0; }

void CStatusBar::SetPaneStyle(int index, UINT style) {
  if (!IsPane(index) || panes_[index].style == style) return;
  panes_[index].style = style;
  ShowPane(index);
}

CString CStatusBar::GetPaneText(int index) const { return IsPane(index) ? panes_[index].text : CString(); }

BOOL CStatusBar::SetPaneText(int index, LPCTSTR text, BOOL update) {
  if (!IsPane(index)) return FALSE;
  panes_[index].text = text;
  if (update) ShowPane(index);
  return TRUE;
}

void CStatusBar::ShowPane(int index) {
  if (!m_hWnd) return;
  const Pane& pane = panes_[index];
  // A disabled pane shows empty text but keeps its stored text for when it is enabled again.
  const LPCTSTR text = (pane.style & SBPS_DISABLED) ? "" : pane.text.GetString();
  // The index and the two drawing bits share wParam. Other bits such as SBPS_DISABLED and
  // SBPS_STRETCH are masked off.
  SendMessage(kSetPaneText, static_cast<WPARAM>(index) | (pane.style & (SBPS_NOBORDERS | SBPS_POPOUT)),
              reinterpret_cast<LPARAM>(text));
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL) {
  // Starts from the system message font and prefers the control's own font when it has one.
  LOGFONT font = qv::CurrentMetrics().MessageFont();
  if (const auto own = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))) ::GetObject(own, sizeof font, &font);
  CRect rect;
  GetWindowRect(rect);
  // The width is the bar's current width. The height is the font height plus kTextMargin above and
  // below, e.g. 16 gives 22.
  return {rect.Width(), static_cast<int>(qv::CurrentMetrics().TextMetrics(font).tmHeight) + 2 * kTextMargin};
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  // One CCmdUI object is reused for every pane, with its index and id reset before each update.
  PaneCmdUI pane(*this);
  for (size_t i = 0; i < panes_.size(); ++i) {
    pane.m_nIndex = static_cast<UINT>(i);
    pane.m_nID = panes_[i].id;
    pane.DoUpdate(target, disableIfNoHandler);
  }
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
  // Without an ID_SEPARATOR pane, the text is left to the default window procedure.
  const int index = CommandToIndex(ID_SEPARATOR);
  if (index < 0) return Default();
  SetPaneText(index, reinterpret_cast<LPCTSTR>(lParam));
  return TRUE;
}
