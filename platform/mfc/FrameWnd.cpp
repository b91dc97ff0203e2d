/*
 * Implements the frame. LoadFrame reads the title, menu and accelerators under one resource id and
 * creates the window through Create. The WM_CREATE handler then builds the client windows and
 * posts the idle prompt. Menu tracking and WM_SETMESSAGESTRING set the status bar's text, and the
 * idle message applies a title change recorded in m_nIdleFlags. Bar visibility is saved and
 * restored by control id in the application profile, and commands the frame leaves unhandled go on
 * to the application.
 */
#include "platform/mfc/FrameWnd.h"

#include <string>
#include <utility>

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/ControlBar.h"
#include "platform/mfc/ResourceText.h"
#include "platform/mfc/WinApp.h"
#include "platform/win32/Accelerator.h"
#include "platform/win32/Cursor.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_INITMENUPOPUP()
  ON_WM_MENUSELECT()
  ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// The control bars among the frame's children.
template <class Visit>
void ForEachControlBar(HWND frame, Visit visit) {
  // Only direct children are visited, and only those whose permanent CWnd object is a CControlBar.
  for (HWND child = ::GetWindow(frame, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(child))) visit(*bar);
}

// The key is "Bar" followed by the control id in decimal: the status bar, 0xE801, gives
// "Bar59393".
CString BarKey(const CControlBar& bar) { return CString("Bar") + std::to_string(bar.GetDlgCtrlID()); }

}  // namespace

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, void* context) {
  m_strTitle = qv::mfc::ResourceTextFirstLine(resourceId);
  // Double clicks reach the frame, and the background is the system window colour.
  const LPCTSTR windowClass =
      AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  const CString title = m_strTitle;
  if (!Create(windowClass, title, style, rectDefault, parent, MAKEINTRESOURCE(resourceId), 0, context))
    return FALSE;  // the frame is gone
  // A table that was already set during creation is kept.
  if (!m_hAccelTable) m_hAccelTable = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(resourceId));
  return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                       LPCTSTR menuName, DWORD exStyle, void* context) {
  const HMENU menu = menuName ? ::LoadMenu(nullptr, menuName) : nullptr;
  m_strTitle = windowName;
  // Only rectDefault itself lets the system place and size the window; any other rectangle is
  // passed as a position plus a width and height.
  const bool systemPlaces = rect == rectDefault;
  if (CreateEx(exStyle, className, windowName, style, systemPlaces ? CW_USEDEFAULT : rect.left,
               systemPlaces ? CW_USEDEFAULT : rect.top, systemPlaces ? CW_USEDEFAULT : rect.right - rect.left,
               systemPlaces ? CW_USEDEFAULT : rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, menu,
               context))
    return TRUE;
  // A window that was made destroyed its menu with it; a menu never handed over is left.
  if (::IsMenu(menu)) ::DestroyMenu(menu);
  return FALSE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT create) {
  // Answering -1 fails the creation.
  if (CWnd::OnCreate(create) == -1) return -1;
  if (!OnCreateClient(create, static_cast<CCreateContext*>(create->lpCreateParams))) return -1;
  // The message is posted, not sent, so the idle prompt arrives once creation is over and a status
  // bar made afterwards can show it.
  PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) { return TRUE; }

void CFrameWnd::OnSize(UINT type, int width, int height) {
  CWnd::OnSize(type, width, height);
  // Minimizing leaves the layout as it was.
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL systemMenu) {
  // The system menu is left to the system.
  if (!systemMenu) CCmdUI::UpdateMenu(popup, this, m_bAutoMenuEnable);
}

void CFrameWnd::OnMenuSelect(UINT itemId, UINT flags, HMENU menu) {
  if (flags == 0xFFFF && !menu) {  // the menu closed
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    return;
  }
  // Separators, submenus and id 0 have no prompt; sending 0 empties the bar's text.
  const bool command = itemId != 0 && !(flags & (MF_SEPARATOR | MF_POPUP));
  SetMessageText(command ? itemId : 0);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  if (CWnd* bar = GetMessageBar()) {
    CString text;
    // A text given in lParam wins over the id; with neither, the bar is set to empty text.
    if (lParam)
      text = reinterpret_cast<LPCTSTR>(lParam);
    else if (wParam)
      GetMessageString(static_cast<UINT>(wParam), text);
    bar->SetWindowText(text);
  }
  // The id is recorded even when there is no status bar to show it.
  return std::exchange(m_nIDLastMessage, static_cast<UINT>(wParam));
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
  // All pending idle flags are cleared once handled.
  m_nIdleFlags = 0;
  return 0;
}

void CFrameWnd::RecalcLayout(BOOL) { RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST); }

void CFrameWnd::GetMessageString(UINT id, CString& message) const { message = qv::mfc::ResourceTextFirstLine(id); }

CWnd* CFrameWnd::GetMessageBar() const { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

void CFrameWnd::SetTitle(LPCTSTR title) {
  m_strTitle = title;
  // The window text changes only at the next idle update, not here.
  DelayUpdateFrameTitle();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL) {
  if (GetStyle() & FWS_ADDTOTITLE) SetWindowText(m_strTitle);
}

void CFrameWnd::SaveBarState(LPCTSTR profileName) const {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  ForEachControlBar(m_hWnd, [&](const CControlBar& bar) {
    // Stores 1 for a visible bar and 0 for a hidden one.
    app->WriteProfileInt(profileName, BarKey(bar), (bar.GetStyle() & WS_VISIBLE) ? 1 : 0);
  });
}

void CFrameWnd::LoadBarState(LPCTSTR profileName) {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  ForEachControlBar(m_hWnd, [&](CControlBar& bar) {
    // -1 is the default for a missing entry, so a bar that was never saved keeps its current
    // state.
    const int visible = static_cast<int>(app->GetProfileInt(profileName, BarKey(bar), -1));
    if (visible >= 0) bar.ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
  });
  // Showing or hiding bars changes the space left for the pane.
  RecalcLayout();
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  // Only keyboard messages are tried against the accelerator table; a translated key is consumed.
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable &&
      ::TranslateAccelerator(m_hWnd, m_hAccelTable, msg))
    return TRUE;
  return CWnd::PreTranslateMessage(msg);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  // With no application, the command counts as unhandled.
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
