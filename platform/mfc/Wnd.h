#pragma once
// CWnd: the framework object of a kernel window.
//
// Handle map: a window has at most one permanent CWnd (Attach, or creation through
// CreateEx); FromHandle answers it, or a temporary CWnd freed at idle time.
//
// Procedure chain: a window of a CWnd runs AfxWndProc, which calls the virtual WindowProc;
// that looks in the message map (OnWndMsg) and leaves what no entry handles to
// DefWindowProc, which is the procedure the window had before (its class's, or an earlier
// subclass's). CreateEx attaches the object from the creation hook, before the window's
// first message; SubclassWindow attaches an existing window.
//
// Commands and notifications (WM_COMMAND, WM_NOTIFY): a menu or accelerator command is
// first asked for its state through the update handlers and dropped when disabled; a
// control notification is ignored while this window is the thread's lock-out window, is
// reflected to the control's own map (ON_CONTROL_REFLECT, ...), and, unless the control
// took it, goes to this window's handlers. WM_CTLCOLOR*, WM_DRAWITEM, WM_MEASUREITEM,
// WM_COMPAREITEM, WM_DELETEITEM, control scroll messages and WM_VKEYTOITEM/WM_CHARTOITEM
// are reflected the same way when the parent has no handler of its own (or its handler
// calls the CWnd default).
//
// A CException leaving a handler is caught where the message is dispatched: a
// CUserException silently, any other through its ReportError; WM_CREATE then answers -1.
// Other exceptions pass through.

#include "platform/mfc/CmdTarget.h"
#include "platform/mfc/DC.h"
#include "platform/mfc/Geometry.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/String.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/Timer.h"
#include "platform/win32/Window.h"

using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;
using LPCOMPAREITEMSTRUCT = COMPAREITEMSTRUCT*;
using LPDELETEITEMSTRUCT = DELETEITEMSTRUCT*;

class CDataExchange;
class CFrameWnd;

// RunModalLoop: show the window when the queue first runs empty.
inline constexpr DWORD MLF_SHOWONIDLE = 0x0004;

// What WM_SIZEPARENT hands each control bar: the client area left so far, which the bar
// shrinks by the room it takes.
struct AFX_SIZEPARENTPARAMS {
  RECT rect;
  BOOL bStretch = TRUE;
  BOOL bMove = TRUE;  // FALSE: only ask (reposQuery)
};

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2 };

  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  // Destroys a window still attached, so the handle map never names a dead object.
  ~CWnd() override;

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }

  // Handle map.
  static CWnd* FromHandle(HWND window);
  static CWnd* FromHandlePermanent(HWND window);
  static void DeleteTempMap();
  // FALSE when the handle is null or already has a permanent object.
  BOOL Attach(HWND window);
  HWND Detach();
  // Attaches an existing window and routes its messages through this object; FALSE when
  // the window already has a permanent object.
  BOOL SubclassWindow(HWND window);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  // Gives the window back its previous procedure and detaches it.
  HWND UnsubclassWindow();

  // Creation. A null class gets a plain framework class. When creation fails the object
  // stays detached.
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                      UINT id, void* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                        int width, int height, HWND parent, HMENU menuOrId, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();

  // The procedure chain.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The previous procedure of the window.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Passes the message being handled to DefWindowProc.
  LRESULT Default();
  static const MSG* GetCurrentMessage();

  // Commands, notifications and their reflection.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Called on the control for a notification to its parent; answers whether the control
  // took it. The default runs the reflected entries of the control's map.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Reflects the message being handled to the child's permanent object.
  static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);

  // Before dispatch: the message's window and its parents may take a message (keys for
  // dialog navigation and accelerators). Answers TRUE when it was taken.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Offers the message to the permanent objects from its window up through the parents,
  // stopping after stop.
  static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

  // Relatives.
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  // The owner set with SetOwner, else the parent.
  CWnd* GetOwner() const;
  void SetOwner(CWnd* owner) { m_hWndOwner = owner ? owner->m_hWnd : nullptr; }
  CWnd* GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
  // The nearest frame window above this one.
  CFrameWnd* GetParentFrame() const;
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  // Any descendant with the id: the children first, then each child's descendants.
  CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
  // Sends the message to the children in z-order, each followed (deep) by its own
  // descendants; onlyPermanent skips windows without a permanent object and calls those
  // objects directly. Never to this window itself.
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE,
                                BOOL onlyPermanent = FALSE);
  // The owner a popup (dialog, message box) should get: the parent's top-level window, or
  // without parent the main window. With top, the top-level window above it is disabled
  // and reported unless it is the owner itself (top gets null then).
  static CWnd* GetSafeOwner(CWnd* parent = nullptr, HWND* top = nullptr);

  // State and geometry.
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
  BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  void SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }
  void GetWindowText(CString& text) const { text = qv::GetWindowTextString(m_hWnd); }
  void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
  void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
  void ScreenToClient(LPRECT rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2); }
  void ClientToScreen(LPRECT rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2); }
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags);
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
  }
  CMenu* GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr) {
    return ::SetTimer(m_hWnd, id, elapseMs, proc);
  }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  // Centres a child in its parent, a top-level window on the given or its own owner (when
  // that shows), else on the work area, and keeps a top-level window inside the work area.
  void CenterWindow(CWnd* alternateOwner = nullptr);
  // Lets the children with ids first..last (control bars) take their room from the client
  // area (WM_SIZEPARENT) and gives the child leftOver the rest. With reposQuery nothing
  // moves and rectParam receives the rest; with reposExtra rectParam holds borders kept
  // free around the rest.
  void RepositionBars(UINT first, UINT last, UINT leftOver, UINT flags = reposDefault, LPRECT rectParam = nullptr,
                      LPCRECT rectClient = nullptr, BOOL stretch = TRUE);

  // Data exchange: runs DoDataExchange with this window as the thread's lock-out window
  // (restored afterwards, also after an exception). Answers FALSE when it failed.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // Modal loop: pumps the thread's messages while the continue-modal flag is set. With
  // MLF_SHOWONIDLE a hidden window is shown when the queue first runs empty. Answers the
  // result given to EndModalLoop, or -1 when WM_QUIT arrives (it is posted again).
  int RunModalLoop(DWORD flags = 0);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int result);

 protected:
  virtual BOOL PreCreateWindow(CREATESTRUCT& create);
  virtual void PreSubclassWindow() {}
  // After WM_NCDESTROY, when the window is gone; classes that delete themselves override it.
  virtual void PostNcDestroy() {}
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual void DoDataExchange(CDataExchange*) {}

  // Handlers of the window messages (ON_WM_... entries); the defaults call Default().
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnDestroy();
  // Detaches the object and calls PostNcDestroy; for the thread's main window it posts
  // WM_QUIT first.
  afx_msg void OnNcDestroy();
  afx_msg void OnClose();
  afx_msg void OnSize(UINT type, int width, int height);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
  afx_msg int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message);
  afx_msg void OnSetFocus(CWnd* oldFocus);
  afx_msg void OnKillFocus(CWnd* newFocus);
  afx_msg void OnEnable(BOOL enable);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnSysKeyUp(UINT key, UINT repeat, UINT flags);
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnSysCommand(UINT id, LPARAM lParam);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  // After a move, a size or a show or hide; Default() sends WM_MOVE and WM_SIZE.
  afx_msg void OnWindowPosChanged(WINDOWPOS* position);
  // Updates the popup's items through this window's update handlers.
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
  afx_msg void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
  // These reflect to the control first; Default() when it does not take the message.
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor);
  afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
  afx_msg int OnCompareItem(int id, LPCOMPAREITEMSTRUCT items);
  afx_msg void OnDeleteItem(int id, LPDELETEITEMSTRUCT item);

  HWND m_hWndOwner = nullptr;
  UINT m_nFlags = 0;
  int m_nModalResult = -1;

  static constexpr UINT WF_MODALLOOP = 0x0002;
  static constexpr UINT WF_CONTINUEMODAL = 0x0004;

 private:
  friend void AfxHookWindowCreate(CWnd*);

  // Attaches the window the hook announces to the object waiting for it.
  static LRESULT CreationHook(int code, WPARAM wParam, LPARAM lParam);
  // Makes AfxWndProc the window's procedure, keeping the previous one as DefWindowProc.
  void RouteThroughThisObject(HWND window);
  // The child a reflectable message is about, or null.
  static HWND ReflectionTarget(HWND parent, UINT message, WPARAM wParam, LPARAM lParam);
  static BOOL ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Reflects the message being handled to its control, else Default().
  LRESULT ReflectOrDefault();

  WNDPROC m_pfnSuper = nullptr;  // the procedure the window had before

  DECLARE_MESSAGE_MAP()
};

// The window procedure of every window with a framework object.
LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the object's WindowProc for the message, catching framework exceptions.
LRESULT AfxCallWndProc(CWnd* wnd, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The next window created on this thread is attached to wnd before its first message.
void AfxHookWindowCreate(CWnd* wnd);
// Ends the hook; FALSE when no window was created (attached) since the hook was set.
BOOL AfxUnhookWindowCreate();
// A window class with these properties, registered on first use; its name stays valid.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);

// Entries for window messages, each calling the handler of the same name declared in CWnd.
#define QV_ON_WM(message, ...) QV_MAP_ENTRY(message, 0, 0, 0, nullptr, __VA_ARGS__)
#define QV_WPARAM_HWND reinterpret_cast<HWND>(call_.wParam)
#define QV_LPARAM_HWND reinterpret_cast<HWND>(call_.lParam)
#define QV_KEY_ARGS static_cast<UINT>(call_.wParam), LOWORD(call_.lParam), HIWORD(call_.lParam)
#define QV_MOUSE_ARGS static_cast<UINT>(call_.wParam), CPoint(call_.lParam)

#define ON_WM_CREATE() QV_ON_WM(WM_CREATE, return self_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(call_.lParam));)
#define ON_WM_DESTROY() QV_ON_WM(WM_DESTROY, self_->OnDestroy(); return 0;)
#define ON_WM_NCDESTROY() QV_ON_WM(WM_NCDESTROY, self_->OnNcDestroy(); return 0;)
#define ON_WM_CLOSE() QV_ON_WM(WM_CLOSE, self_->OnClose(); return 0;)
#define ON_WM_SIZE() \
  QV_ON_WM(WM_SIZE, self_->OnSize(static_cast<UINT>(call_.wParam), LOWORD(call_.lParam), HIWORD(call_.lParam)); return 0;)
#define ON_WM_PAINT() QV_ON_WM(WM_PAINT, self_->OnPaint(); return 0;)
#define ON_WM_ERASEBKGND() \
  QV_ON_WM(WM_ERASEBKGND, return self_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(call_.wParam)));)
#define ON_WM_ACTIVATE()                                                                                   \
  QV_ON_WM(WM_ACTIVATE, self_->OnActivate(LOWORD(call_.wParam), CWnd::FromHandle(QV_LPARAM_HWND),      \
                                          HIWORD(call_.wParam)); return 0;)
#define ON_WM_MOUSEACTIVATE()                                                                               \
  QV_ON_WM(WM_MOUSEACTIVATE, return self_->OnMouseActivate(CWnd::FromHandle(QV_WPARAM_HWND),            \
                                                          LOWORD(call_.lParam), HIWORD(call_.lParam));)
#define ON_WM_SETFOCUS() QV_ON_WM(WM_SETFOCUS, self_->OnSetFocus(CWnd::FromHandle(QV_WPARAM_HWND)); return 0;)
#define ON_WM_KILLFOCUS() QV_ON_WM(WM_KILLFOCUS, self_->OnKillFocus(CWnd::FromHandle(QV_WPARAM_HWND)); return 0;)
#define ON_WM_ENABLE() QV_ON_WM(WM_ENABLE, self_->OnEnable(static_cast<BOOL>(call_.wParam)); return 0;)
#define ON_WM_SHOWWINDOW() \
  QV_ON_WM(WM_SHOWWINDOW, self_->OnShowWindow(static_cast<BOOL>(call_.wParam), static_cast<UINT>(call_.lParam)); return 0;)
#define ON_WM_KEYDOWN() QV_ON_WM(WM_KEYDOWN, self_->OnKeyDown(QV_KEY_ARGS); return 0;)
#define ON_WM_KEYUP() QV_ON_WM(WM_KEYUP, self_->OnKeyUp(QV_KEY_ARGS); return 0;)
#define ON_WM_SYSKEYDOWN() QV_ON_WM(WM_SYSKEYDOWN, self_->OnSysKeyDown(QV_KEY_ARGS); return 0;)
#define ON_WM_SYSKEYUP() QV_ON_WM(WM_SYSKEYUP, self_->OnSysKeyUp(QV_KEY_ARGS); return 0;)
#define ON_WM_CHAR() QV_ON_WM(WM_CHAR, self_->OnChar(QV_KEY_ARGS); return 0;)
#define ON_WM_GETDLGCODE() QV_ON_WM(WM_GETDLGCODE, return self_->OnGetDlgCode();)
#define ON_WM_TIMER() QV_ON_WM(WM_TIMER, self_->OnTimer(call_.wParam); return 0;)
#define ON_WM_CONTEXTMENU() \
  QV_ON_WM(WM_CONTEXTMENU, self_->OnContextMenu(CWnd::FromHandle(QV_WPARAM_HWND), CPoint(call_.lParam)); return 0;)
#define ON_WM_LBUTTONDOWN() QV_ON_WM(WM_LBUTTONDOWN, self_->OnLButtonDown(QV_MOUSE_ARGS); return 0;)
#define ON_WM_LBUTTONUP() QV_ON_WM(WM_LBUTTONUP, self_->OnLButtonUp(QV_MOUSE_ARGS); return 0;)
#define ON_WM_LBUTTONDBLCLK() QV_ON_WM(WM_LBUTTONDBLCLK, self_->OnLButtonDblClk(QV_MOUSE_ARGS); return 0;)
#define ON_WM_RBUTTONDOWN() QV_ON_WM(WM_RBUTTONDOWN, self_->OnRButtonDown(QV_MOUSE_ARGS); return 0;)
#define ON_WM_RBUTTONUP() QV_ON_WM(WM_RBUTTONUP, self_->OnRButtonUp(QV_MOUSE_ARGS); return 0;)
#define ON_WM_MOUSEMOVE() QV_ON_WM(WM_MOUSEMOVE, self_->OnMouseMove(QV_MOUSE_ARGS); return 0;)
#define ON_WM_SYSCOMMAND() \
  QV_ON_WM(WM_SYSCOMMAND, self_->OnSysCommand(static_cast<UINT>(call_.wParam), call_.lParam); return 0;)
#define ON_WM_GETMINMAXINFO() \
  QV_ON_WM(WM_GETMINMAXINFO, self_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(call_.lParam)); return 0;)
#define ON_WM_WINDOWPOSCHANGED() \
  QV_ON_WM(WM_WINDOWPOSCHANGED, self_->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(call_.lParam)); return 0;)
#define ON_WM_INITMENUPOPUP()                                                                          \
  QV_ON_WM(WM_INITMENUPOPUP, self_->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(call_.wParam)), \
                                                    LOWORD(call_.lParam), HIWORD(call_.lParam)); return 0;)
#define ON_WM_MENUSELECT()                                                                   \
  QV_ON_WM(WM_MENUSELECT, self_->OnMenuSelect(LOWORD(call_.wParam), HIWORD(call_.wParam), \
                                              reinterpret_cast<HMENU>(call_.lParam)); return 0;)
// HBRUSH OnCtlColor(CDC*, CWnd* control, UINT CTLCOLOR_...), for all WM_CTLCOLOR* messages.
#define ON_WM_CTLCOLOR()                                                                                \
  QV_ON_WM(WM_CTLCOLOR, return reinterpret_cast<LRESULT>(self_->OnCtlColor(                         \
                            CDC::FromHandle(reinterpret_cast<HDC>(call_.wParam)), CWnd::FromHandle(QV_LPARAM_HWND), \
                            call_.message - WM_CTLCOLORMSGBOX));)
#define ON_WM_DRAWITEM()                                                                     \
  QV_ON_WM(WM_DRAWITEM, self_->OnDrawItem(static_cast<int>(call_.wParam),                  \
                                          reinterpret_cast<LPDRAWITEMSTRUCT>(call_.lParam)); return TRUE;)
#define ON_WM_MEASUREITEM()                                                                        \
  QV_ON_WM(WM_MEASUREITEM, self_->OnMeasureItem(static_cast<int>(call_.wParam),                  \
                                                reinterpret_cast<LPMEASUREITEMSTRUCT>(call_.lParam)); return TRUE;)
#define ON_WM_COMPAREITEM()                                                        \
  QV_ON_WM(WM_COMPAREITEM, return self_->OnCompareItem(static_cast<int>(call_.wParam), \
                                                       reinterpret_cast<LPCOMPAREITEMSTRUCT>(call_.lParam));)
#define ON_WM_DELETEITEM()                                                                       \
  QV_ON_WM(WM_DELETEITEM, self_->OnDeleteItem(static_cast<int>(call_.wParam),                  \
                                              reinterpret_cast<LPDELETEITEMSTRUCT>(call_.lParam)); return TRUE;)

// Reflected messages, handled by the control itself. A null brush from CtlColor leaves the
// message to the parent.
#define ON_WM_CTLCOLOR_REFLECT()                                                                   \
  QV_ON_WM(WM_REFLECT_BASE + WM_CTLCOLOR,                                                          \
           auto* color_ = reinterpret_cast<AFX_CTLCOLOR*>(call_.lParam);                          \
           return reinterpret_cast<LRESULT>(self_->CtlColor(CDC::FromHandle(color_->hDC), color_->nCtlType));)
#define ON_WM_DRAWITEM_REFLECT() \
  QV_ON_WM(WM_REFLECT_BASE + WM_DRAWITEM, self_->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(call_.lParam)); return TRUE;)
#define ON_WM_MEASUREITEM_REFLECT()                                                                     \
  QV_ON_WM(WM_REFLECT_BASE + WM_MEASUREITEM,                                                            \
           self_->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(call_.lParam)); return TRUE;)
#define ON_WM_COMPAREITEM_REFLECT() \
  QV_ON_WM(WM_REFLECT_BASE + WM_COMPAREITEM, return self_->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(call_.lParam));)
#define ON_WM_DELETEITEM_REFLECT() \
  QV_ON_WM(WM_REFLECT_BASE + WM_DELETEITEM, self_->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(call_.lParam)); return TRUE;)
#define ON_WM_HSCROLL_REFLECT() \
  QV_ON_WM(WM_REFLECT_BASE + WM_HSCROLL, self_->HScroll(LOWORD(call_.wParam), HIWORD(call_.wParam)); return 0;)
#define ON_WM_VSCROLL_REFLECT() \
  QV_ON_WM(WM_REFLECT_BASE + WM_VSCROLL, self_->VScroll(LOWORD(call_.wParam), HIWORD(call_.wParam)); return 0;)
#define ON_WM_VKEYTOITEM_REFLECT() \
  QV_ON_WM(WM_REFLECT_BASE + WM_VKEYTOITEM, return self_->VKeyToItem(LOWORD(call_.wParam), HIWORD(call_.wParam));)
