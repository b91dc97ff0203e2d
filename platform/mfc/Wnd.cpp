/*
 * Ties each HWND to a CWnd object through a per-thread handle map and routes its messages through
 * AfxWndProc into WindowProc and OnWndMsg. Creation hooks the one CreateWindowEx call so the
 * object is attached and subclassed at HCBT_CREATEWND, before the window's first message;
 * OnNcDestroy detaches it and hands it to PostNcDestroy. OnWndMsg sends commands and notifications
 * to OnCmdMsg, looks other messages up in the message map and otherwise reflects control messages
 * to the control's own object. The message being handled is kept in the thread state for Default
 * and reflection; framework exceptions leaving a handler are reported and swallowed.
 */
#include "platform/mfc/Wnd.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/HandleMap.h"
#include "platform/mfc/ThreadState.h"
#include "platform/mfc/WinThread.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/WindowPosition.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_NCDESTROY()
  ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

namespace {

// thread_local gives each thread its own map, so a window's object is found only from the thread
// whose map holds it.
CHandleMap<CWnd, HWND>& WindowMap() {
  thread_local CHandleMap<CWnd, HWND> map(&CWnd::m_hWnd);
  return map;
}

// The CTLCOLOR messages form one contiguous range, from the message-box variant to the static
// variant; all of them share the single WM_CTLCOLOR map entry and the same reflection path.
bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// The message being handled; restores the one before when the handling ends.
class CurrentMessage {
 public:
  // Nested sends (a handler calling SendMessage) each see their own message, and the outer message
  // is back in place when the inner handler returns, so Default in the outer handler still replays
  // the outer one.
  CurrentMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
      : state_(AfxGetThreadState()), previous_(state_->m_lastSentMsg) {
    MSG& current = state_->m_lastSentMsg;
    current = MSG();
    current.hwnd = window;
    current.message = message;
    current.wParam = wParam;
    current.lParam = lParam;
  }
  CurrentMessage(const CurrentMessage&) = delete;
  CurrentMessage& operator=(const CurrentMessage&) = delete;
  ~CurrentMessage() { state_->m_lastSentMsg = previous_; }

 private:
  AFX_THREAD_STATE* state_;
  MSG previous_;
};

// A framework exception that left a handler: the user has been told already (a
// CUserException), or is told now. Answers the message's result.
LRESULT HandleException(CException* e, HWND window, UINT message) {
  if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
  e->Delete();
  if (message == WM_PAINT) ::ValidateRect(window, nullptr);  // else it would be painted, and fail, forever
  // -1 from WM_CREATE makes window creation fail rather than leave a half-made window; every other
  // message answers 0.
  return message == WM_CREATE ? -1 : 0;
}

// All direct children are checked before descending, then each child's subtree in turn: a direct
// child wins over any grandchild, but a deep match under an earlier child wins over a shallower
// one under a later child. With onlyPermanent, windows without a permanent object are skipped,
// though their children are still searched.
HWND FindDescendant(HWND parent, int id, bool onlyPermanent) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (::GetDlgCtrlID(child) == id && (!onlyPermanent || CWnd::FromHandlePermanent(child))) return child;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (HWND found = FindDescendant(child, id, onlyPermanent)) return found;
  return nullptr;
}

// With onlyPermanent, only windows that have a permanent object get the message, through a direct
// call of its window procedure rather than SendMessage; with deep, every child's subtree is
// visited whether or not that child got it.
void SendToDescendants(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, bool deep, bool onlyPermanent) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!onlyPermanent)
      ::SendMessage(child, message, wParam, lParam);
    else if (CWnd* wnd = CWnd::FromHandlePermanent(child))
      AfxCallWndProc(wnd, child, message, wParam, lParam);
    if (deep) SendToDescendants(child, message, wParam, lParam, deep, onlyPermanent);
  }
}

}  // namespace

CWnd::~CWnd() {
  // Only the object permanently attached destroys the window; a temporary wrapper, or one attached
  // elsewhere in the map, just lets go of the handle.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) ::DestroyWindow(m_hWnd);
  if (m_hWnd) Detach();
}

CWnd* CWnd::FromHandle(HWND window) {
  // An unknown handle gets a temporary plain CWnd that lasts until the next DeleteTempMap, which
  // OnIdle runs, so such a pointer must not be kept across messages.
  return WindowMap().FromHandle(window, [] { return std::make_unique<CWnd>(); });
}

CWnd* CWnd::FromHandlePermanent(HWND window) { return WindowMap().FromHandlePermanent(window); }

void CWnd::DeleteTempMap() { WindowMap().DeleteTemporaries(); }

// Fails for a handle that is no longer a window.
BOOL CWnd::Attach(HWND window) { return ::IsWindow(window) && WindowMap().Attach(this, window); }

HWND CWnd::Detach() {
  // Clearing m_pfnSuper first means DefWindowProc on a detached object falls back to the system's
  // default procedure.
  m_pfnSuper = nullptr;
  return WindowMap().Detach(this);
}

// Swaps in AfxWndProc and keeps the old procedure in m_pfnSuper, which DefWindowProc calls, so a
// control keeps its own behaviour for every message the map does not handle.
void CWnd::RouteThroughThisObject(HWND window) {
  const auto previous = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // A window of a framework class runs AfxWndProc already; its default is the system's.
  m_pfnSuper = previous == &AfxWndProc ? &::DefWindowProc : previous;
}

BOOL CWnd::SubclassWindow(HWND window) {
  // Attach comes before the procedure swap so AfxWndProc finds the object for the first message
  // routed to it; PreSubclassWindow runs in between, while the old procedure is still installed.
  if (!Attach(window)) return FALSE;
  PreSubclassWindow();
  RouteThroughThisObject(window);
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  const HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return control && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow() {
  if (!m_hWnd) return nullptr;
  ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  // The saved procedure was put back first because Detach clears m_pfnSuper.
  return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& create) {
  // Without a class name, one is registered on demand with double-click messages and the arrow
  // cursor, the remaining arguments at their defaults.
  if (!create.lpszClass) create.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* context) {
  // WS_CHILD is forced, so Create makes a child window, and no extended style is given.
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  // Right and bottom are exclusive, so width is right - left: {10, 20, 110, 70} gives x 10, y 20,
  // 100 by 50. The control id travels in the HMENU slot, where a child window takes it.
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, LPVOID param) {
  CREATESTRUCT create;
  create.dwExStyle = exStyle;
  create.lpszClass = className;
  create.lpszName = windowName;
  create.style = static_cast<LONG>(style);
  create.x = x;
  create.y = y;
  create.cx = width;
  create.cy = height;
  create.hwndParent = parent;
  create.hMenu = menuOrId;
  create.lpCreateParams = param;
  // A refusal still calls PostNcDestroy, so an object that deletes itself there, as a view does,
  // is freed though no window was made.
  if (!PreCreateWindow(create)) {
    PostNcDestroy();
    return FALSE;
  }
  // The hook is in place only around CreateWindowEx, so only the first window created on this
  // thread during the call is attached to this object.
  AfxHookWindowCreate(this);
  const HWND window = ::CreateWindowEx(create.dwExStyle, create.lpszClass, create.lpszName,
                                       static_cast<DWORD>(create.style), create.x, create.y, create.cx, create.cy,
                                       create.hwndParent, create.hMenu, create.hInstance, create.lpCreateParams);
  // Never attached: OnNcDestroy did not run, so the object is given up here.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  return window != nullptr;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Unhandled messages go to DefWindowProc, which for a subclassed control is the control's own
  // procedure.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Replays the message currently being handled by AfxCallWndProc, so a handler given cracked
  // arguments can forward without rebuilding wParam and lParam.
  const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return &AfxGetThreadState()->m_lastSentMsg; }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // A handled command answers 1; an unhandled one falls through to DefWindowProc.
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    LRESULT answer = 0;
    // A null lParam carries no NMHDR, so it is never routed.
    if (!lParam || !OnNotify(wParam, lParam, &answer)) return FALSE;
    *result = answer;
    return TRUE;
  }
  // Every CTLCOLOR variant finds the one WM_CTLCOLOR entry; the handler still receives the
  // original message number.
  if (const qv::mfc::MapEntry* entry = FindMessageEntry(IsCtlColor(message) ? WM_CTLCOLOR : message)) {
    *result = entry->handler(this, {message, wParam, lParam, 0, nullptr});
    return TRUE;
  }
  // Last resort: an owner-draw, scroll or colour message about a control that has its own
  // permanent object is offered to that object.
  const HWND child = ReflectionTarget(m_hWnd, message, wParam, lParam);
  return child && ReflectToChild(child, message, wParam, lParam, result);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // From a control, lParam is its handle and the high word the notification code; from a menu or
  // accelerator, lParam is 0.
  const UINT id = LOWORD(wParam);
  const auto control = reinterpret_cast<HWND>(lParam);
  int code = HIWORD(wParam);
  if (!control) {
    // A menu or accelerator command runs only while its update handlers leave it enabled.
    if (id == 0) return FALSE;
    CTestCmdUI state;
    state.m_nID = id;
    OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
    // Answering TRUE reports the disabled command as handled, so it neither runs nor reaches
    // DefWindowProc.
    if (!state.m_bEnabled) return TRUE;
    code = CN_COMMAND;
  } else {
    // While UpdateData runs for this window, its controls' notifications are swallowed, so setting
    // control values during the exchange does not trigger their handlers.
    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd) return TRUE;
    // A control that handles its own reflected notification takes it first, and the parent's map
    // then does not see it.
    if (ReflectToChild(control, WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    // A control notification with id 0 is left to the default procedure.
    if (id == 0) return FALSE;
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd) return TRUE;
  if (ReflectToChild(header->hwndFrom, WM_NOTIFY, wParam, lParam, result)) return TRUE;
  AFX_NOTIFY notify{result, header};
  // The code packs the notification code in the low word and WM_NOTIFY in the high word, e.g. low
  // word 0xFFFE with WM_NOTIFY (0x004E) gives 0x004EFFFE, which keeps notify entries apart from
  // command entries.
  return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(MAKELONG(LOWORD(header->code), WM_NOTIFY)),
                  &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ReflectChildNotify(message, wParam, lParam, result);
}

// Offers a message the parent reflected to this control's own map under a WM_REFLECT_BASE-shifted
// number; FALSE sends it back to the parent's default handling.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  switch (message) {
    case WM_COMMAND:
      // The qualified CCmdTarget::OnCmdMsg bypasses any override, so only this object's own map is
      // searched, with id 0 and the notification code in the low word.
      if (!CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND)),
                                nullptr, nullptr))
        return FALSE;
      answer = 1;
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      AFX_NOTIFY notify{&answer, header};
      if (!CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(LOWORD(header->code), WM_REFLECT_BASE + WM_NOTIFY)),
                                &notify, nullptr))
        return FALSE;
      break;
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      if (!OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, &answer)) return FALSE;
      break;
    default: {
      if (!IsCtlColor(message)) return FALSE;
      // The colour type is the offset from WM_CTLCOLORMSGBOX: 0 for a message box, up to the
      // static variant at the end of the range.
      AFX_CTLCOLOR colour{m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
      // Only a brush is an answer; without one the parent colours the control.
      if (!OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&colour), &answer) || !answer)
        return FALSE;
    }
  }
  // result may be null when the caller, such as OnCommand, only needs to know whether the message
  // was handled.
  if (result) *result = answer;
  return TRUE;
}

// Finds the control a parent message concerns: the owner-draw structures name it (menu items are
// not reflected), scroll and CTLCOLOR messages carry it in lParam, and any other message has none.
HWND CWnd::ReflectionTarget(HWND parent, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      return item->CtlType == ODT_MENU ? nullptr : item->hwndItem;
    }
    case WM_MEASUREITEM: {
      const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
      // MEASUREITEMSTRUCT carries no window handle, so the control is looked up by its id among
      // the parent's children.
      return item->CtlType == ODT_MENU ? nullptr : ::GetDlgItem(parent, static_cast<int>(item->CtlID));
    }
    case WM_COMPAREITEM: return reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->hwndItem;
    case WM_DELETEITEM: return reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->hwndItem;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_VKEYTOITEM:
    // A scroll message from a window's own scroll bar has lParam 0, so nothing is reflected for
    // it.
    case WM_CHARTOITEM: return reinterpret_cast<HWND>(lParam);
    default: return IsCtlColor(message) ? reinterpret_cast<HWND>(lParam) : nullptr;
  }
}

BOOL CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  CWnd* wnd = FromHandlePermanent(child);
  return wnd && wnd->OnChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
  const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
  return ReflectToChild(child, msg.message, msg.wParam, msg.lParam, result);
}

// Serves the base owner-draw and colour handlers: the control answers if it can, else the parent's
// default procedure does.
LRESULT CWnd::ReflectOrDefault() {
  const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
  LRESULT answer = 0;
  const HWND child = ReflectionTarget(m_hWnd, msg.message, msg.wParam, msg.lParam);
  if (child && ReflectLastMsg(child, &answer)) return answer;
  return Default();
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  // Offers the message to its window, then each parent in turn, and stops at the first permanent
  // object that claims it; the walk ends after stop, or at the top when stop is null or is not an
  // ancestor.
  for (HWND window = msg->hwnd; window; window = ::GetParent(window)) {
    if (CWnd* wnd = FromHandlePermanent(window); wnd && wnd->PreTranslateMessage(msg)) return TRUE;
    if (window == stop) break;
  }
  return FALSE;
}

// An explicit owner wins over the parent; the answer may be a temporary object.
CWnd* CWnd::GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }

CFrameWnd* CWnd::GetParentFrame() const {
  // Starts at the parent, so this window is not considered; dynamic_cast passes over non-frame
  // objects and windows without a permanent object, so the nearest frame ancestor is found.
  for (HWND window = ::GetParent(m_hWnd); window; window = ::GetParent(window))
    if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(window))) return frame;
  return nullptr;
}

CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const {
  return FromHandle(FindDescendant(m_hWnd, id, onlyPermanent));
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent) {
  SendToDescendants(m_hWnd, message, wParam, lParam, deep, onlyPermanent);
}

// Picks the owner for a modal popup: the given window, else the main window, then raised to its
// root top-level window.
CWnd* CWnd::GetSafeOwner(CWnd* parent, HWND* top) {
  HWND owner = parent ? parent->m_hWnd : nullptr;
  if (!owner)
    if (CWnd* main = AfxGetMainWnd()) owner = main->m_hWnd;
  if (owner) owner = ::GetAncestor(owner, GA_ROOT);  // a popup is owned by a top-level window
  // Since the root is top-level, GetParent now climbs through its owners to the topmost one, which
  // is disabled if enabled and reported through top so the caller can re-enable it; otherwise top
  // stays null.
  if (top) {
    *top = nullptr;
    HWND topLevel = owner;
    while (HWND up = ::GetParent(topLevel)) topLevel = up;
    if (topLevel && topLevel != owner && ::IsWindowEnabled(topLevel)) {
      ::EnableWindow(topLevel, FALSE);
      *top = topLevel;
    }
  }
  return FromHandle(owner);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, width, height, flags);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  // Top-level windows are centred over alternateOwner or their owner by the shared helper; child
  // windows over their parent's client area.
  if (!(GetStyle() & WS_CHILD)) {
    qv::CentreWindowOver(m_hWnd, alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER));
    return;
  }
  CRect self;
  GetWindowRect(self);
  CRect centreOn;
  ::GetClientRect(::GetParent(m_hWnd), centreOn);
  // Only the sizes of the window rectangle matter. Example: a parent client area of 400 by 300 and
  // a window of 100 by 50 put the window at (150, 125); a window bigger than the parent gets
  // negative coordinates.
  SetWindowPos(nullptr, centreOn.left + (centreOn.Width() - self.Width()) / 2,
               centreOn.top + (centreOn.Height() - self.Height()) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::RepositionBars(UINT first, UINT last, UINT leftOver, UINT flags, LPRECT rectParam, LPCRECT rectClient,
                          BOOL stretch) {
  AFX_SIZEPARENTPARAMS layout;
  layout.bStretch = stretch;
  // With reposQuery nothing moves and the remaining rectangle goes to rectParam, which must then
  // be non-null.
  layout.bMove = !(flags & reposQuery);
  if (rectClient)
    layout.rect = *rectClient;
  else
    ::GetClientRect(m_hWnd, &layout.rect);
  HWND rest = nullptr;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const auto id = static_cast<UINT>(::GetDlgCtrlID(child));
    if (id == leftOver)
      rest = child;
    else if (id >= first && id <= last)
      ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  if (flags & reposQuery) {
    *rectParam = layout.rect;
    return;
  }
  // reposExtra treats rectParam as margins: left and top move in, right and bottom move back. E.g.
  // remaining {0, 0, 400, 300} with margins {5, 5, 5, 5} gives {5, 5, 395, 295}.
  if ((flags & reposExtra) && rectParam) {
    layout.rect.left += rectParam->left;
    layout.rect.top += rectParam->top;
    layout.rect.right -= rectParam->right;
    layout.rect.bottom -= rectParam->bottom;
  }
  // Nothing is moved when no child has the leftOver id.
  if (rest) CWnd::FromHandle(rest)->MoveWindow(&layout.rect);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  AFX_THREAD_STATE* state = AfxGetThreadState();
  // The destructor restores the previous lock-out window on every exit, the exception path
  // included, so nested UpdateData calls unwind in order.
  struct LockOut {
    AFX_THREAD_STATE* state;
    HWND previous;
    ~LockOut() { state->m_hLockoutNotifyWindow = previous; }
  } lockOut{state, std::exchange(state->m_hLockoutNotifyWindow, m_hWnd)};
  try {
    DoDataExchange(&exchange);
    return TRUE;
  } catch (CException* e) {
    // A CUserException means validation has told the user already; other framework exceptions are
    // reported. Either way the exchange answers FALSE.
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
    e->Delete();
    return FALSE;
  }
}

int CWnd::RunModalLoop(DWORD flags) {
  // A window that starts hidden is shown the first time the queue runs empty, after its pending
  // start-up messages have been handled.
  bool showOnIdle = (flags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  bool idle = true;
  // WF_CONTINUEMODAL is the loop's condition: EndModalLoop clears it and ContinueModal reads it.
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  CWinThread* thread = AfxGetThread();
  MSG peeked;
  for (;;) {
    if (idle && !::PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE)) {
      if (showOnIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showOnIdle = false;
      }
      idle = false;
    }
    // A window destroyed without EndModalLoop ends the loop too, rather than leaving it
    // to pump for a window that is gone.
    if (!ContinueModal() || !::IsWindow(m_hWnd)) break;
    // WM_QUIT inside the loop is posted again with the same exit code, so the outer message loop
    // also sees it and ends; the modal loop itself answers -1.
    if (!AfxPumpMessage()) {
      m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
      ::PostQuitMessage(static_cast<int>(AfxGetThreadState()->m_msgCur.wParam));
      return -1;
    }
    // Without a thread object every message counts as idle.
    if (thread ? thread->IsIdleMessage(&AfxGetThreadState()->m_msgCur) : TRUE) idle = true;
  }
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int result) {
  // The result is stored even when no loop is running; RunModalLoop answers it when its loop ends.
  m_nModalResult = result;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    PostMessage(WM_NULL);  // wakes the loop
  }
}

// These base handlers replay the current message through Default, so a derived handler that calls
// its base gets the default procedure's behaviour.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }

// When the main window goes, the thread's loop is told to end and the thread drops the window
// before default processing; then the object is detached and PostNcDestroy runs last, after which
// a self-deleting object such as a view is gone and must not be touched.
void CWnd::OnNcDestroy() {
  if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd == this) {
    ::PostQuitMessage(0);
    thread->m_pMainWnd = nullptr;
  }
  Default();
  Detach();
  PostNcDestroy();
}

void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }

void CWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL systemMenu) {
  Default();
  // Default runs first, so the update handlers see the menu as the default procedure left it; the
  // system menu gets no command UI update.
  if (!systemMenu) CCmdUI::UpdateMenu(popup, this, FALSE);
}

// These owner-draw and colour handlers let the control answer first through reflection.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(ReflectOrDefault()); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { ReflectOrDefault(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { ReflectOrDefault(); }
int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT) { return static_cast<int>(ReflectOrDefault()); }
void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT) { ReflectOrDefault(); }

LRESULT CWnd::CreationHook(int code, WPARAM wParam, LPARAM lParam) {
  AFX_THREAD_STATE* state = AfxGetThreadState();
  // Only the first window created after AfxHookWindowCreate is taken; exchanging m_pWndInit to
  // null marks it taken, which AfxUnhookWindowCreate reads to tell success from failure. Windows
  // created later while the hook is installed, such as a child made during WM_CREATE, pass on
  // untouched.
  if (code == HCBT_CREATEWND && state->m_pWndInit) {
    CWnd* wnd = std::exchange(state->m_pWndInit, nullptr);
    const auto window = reinterpret_cast<HWND>(wParam);
    if (wnd->Attach(window)) {
      wnd->PreSubclassWindow();
      wnd->RouteThroughThisObject(window);
    }
  }
  // Every hook event is passed on to the next hook, whether or not a window was attached.
  return ::CallNextHookEx(state->m_hHookOldCbtFilter, code, wParam, lParam);
}

LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(window);
  // A handle without a permanent object, e.g. one already detached, gets the system's default
  // procedure.
  if (!wnd) return ::DefWindowProc(window, message, wParam, lParam);
  return AfxCallWndProc(wnd, window, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* wnd, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The current message lives only for this call; Default inside the handler replays it.
  const CurrentMessage current(window, message, wParam, lParam);
  // Only CException pointers are caught, so a failing framework handler ends in HandleException
  // instead of unwinding through message dispatch; other exception types pass on.
  try {
    return wnd->WindowProc(message, wParam, lParam);
  } catch (CException* e) {
    return HandleException(e, window, message);
  }
}

void AfxHookWindowCreate(CWnd* wnd) {
  // The hook is installed once and removed by AfxUnhookWindowCreate; a second call before
  // unhooking only replaces the object to attach.
  AFX_THREAD_STATE* state = AfxGetThreadState();
  if (!state->m_hHookOldCbtFilter)
    state->m_hHookOldCbtFilter = ::SetWindowsHookEx(WH_CBT, &CWnd::CreationHook, nullptr, 0);
  state->m_pWndInit = wnd;
}

BOOL AfxUnhookWindowCreate() {
  AFX_THREAD_STATE* state = AfxGetThreadState();
  if (state->m_hHookOldCbtFilter) ::UnhookWindowsHookEx(std::exchange(state->m_hHookOldCbtFilter, nullptr));
  // TRUE when the hook took the object (m_pWndInit already null), FALSE when no window was created
  // for it.
  return std::exchange(state->m_pWndInit, nullptr) == nullptr;
}

LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  // The static set keeps each name's text alive for the program's lifetime, since set nodes do not
  // move, and each distinct combination of style and handles maps to one name, so equal arguments
  // reuse one class.
  static std::set<std::string> names;
  char name[80];
  std::snprintf(name, sizeof name, "Afx:%x:%x:%x:%x", classStyle, qv::HandleValue(cursor),
                qv::HandleValue(background), qv::HandleValue(icon));
  const std::string& stored = *names.insert(name).first;
  WNDCLASS info;
  // Registration happens only for a name the system does not know yet.
  if (!::GetClassInfo(nullptr, stored.c_str(), &info)) {
    info.style = classStyle;
    // The class's procedure is the system default; framework windows get AfxWndProc through
    // subclassing at creation.
    info.lpfnWndProc = &::DefWindowProc;
    info.hCursor = cursor;
    info.hbrBackground = background;
    info.hIcon = icon;
    info.lpszClassName = stored.c_str();
    ::RegisterClass(&info);
  }
  return stored.c_str();
}
