#pragma once
// CControlBar: a child window of a frame docked to one of its sides (status bar, tool
// bars). RepositionBars asks each bar for its room (WM_SIZEPARENT); at idle the bar updates
// its items through the frame's update handlers (WM_IDLEUPDATECMDUI).

#include "platform/mfc/Wnd.h"

// The side a bar sits on (its bar style, not a window style).
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 public:
  // The bar's size: across its side, and (with stretch) as long as the side. The default
  // is the window's current size.
  virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
  // Updates the bar's items through the target's update handlers.
  virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD style) { m_dwStyle = style; }

 protected:
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

  DWORD m_dwStyle = 0;

  DECLARE_MESSAGE_MAP()
};
