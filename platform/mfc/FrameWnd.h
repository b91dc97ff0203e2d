#pragma once
// CFrameWnd: a top-level window with a menu, accelerators, control bars and one pane
// (id AFX_IDW_PANE_FIRST) that fills the rest of its client area.
//
// Commands it does not handle go to the application. Menu items whose command has neither
// an update nor a command handler open disabled. The status bar's pane 0 shows the prompt
// of the menu item under the cursor (WM_MENUSELECT) or any message (WM_SETMESSAGESTRING),
// and "Bereit" (AFX_IDS_IDLEMESSAGE) otherwise. Closing the frame destroys it; a frame
// deletes itself when its window is gone, so frames are made with new.

#include "platform/mfc/Wnd.h"

// The frame's title goes into the window text (set at the next idle time).
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

struct CCreateContext;

class CFrameWnd : public CWnd {
  DECLARE_DYNAMIC(CFrameWnd)

 public:
  // Position and size chosen by the system.
  static const CRect rectDefault;

  // Makes the frame from the resources with this id: the title is the first line of its
  // string, the menu and the accelerator table are those registered under the id.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr, void* context = nullptr);
  // menuName: a menu of the resources (MAKEINTRESOURCE), or null.
  using CWnd::Create;  // the base's forms stay callable
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                      const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCTSTR menuName = nullptr,
                      DWORD exStyle = 0, void* context = nullptr);

  // Places the control bars (ids AFX_IDW_CONTROLBAR_FIRST..LAST), then the pane.
  virtual void RecalcLayout(BOOL notify = TRUE);
  // The prompt of a command: the first line of its string.
  virtual void GetMessageString(UINT id, CString& message) const;
  void SetMessageText(LPCTSTR text) { SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text)); }
  void SetMessageText(UINT id) { SendMessage(WM_SETMESSAGESTRING, id); }
  // The status bar (a descendant with id AFX_IDW_STATUS_BAR), or null.
  CWnd* GetMessageBar() const;

  void SetTitle(LPCTSTR title);
  CString GetTitle() const { return m_strTitle; }
  // With FWS_ADDTOTITLE the window text becomes the title.
  virtual void OnUpdateFrameTitle(BOOL addToTitle);
  // Updates the title at the next idle time.
  void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }

  // Which control bars show, in the section of that name of the application's profile.
  void SaveBarState(LPCTSTR profileName) const;
  void LoadBarState(LPCTSTR profileName);

  // Keys pass the frame's accelerators.
  BOOL PreTranslateMessage(MSG* msg) override;
  // The frame, then the application.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  HACCEL m_hAccelTable = nullptr;
  BOOL m_bAutoMenuEnable = TRUE;  // menu items without any handler are disabled
  CString m_strTitle;

 protected:
  void PostNcDestroy() override { delete this; }

  // Makes the client windows (a splitter, views) while the frame is created; FALSE fails
  // the creation. context: what Create was given. The default makes none.
  virtual BOOL OnCreateClient(LPCREATESTRUCT create, CCreateContext* context);

  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnSize(UINT type, int width, int height);
  afx_msg void OnClose();
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
  afx_msg void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
  // wParam: a string id whose prompt to show, or lParam: a text. Answers the id shown before.
  afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

  enum IdleFlags { idleTitle = 1 };
  UINT m_nIdleFlags = 0;
  UINT m_nIDLastMessage = 0;

  DECLARE_MESSAGE_MAP()
};
