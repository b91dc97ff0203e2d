#pragma once
// CStatusBar: the frame's status line over the kernel's status-bar control. Panes are
// numbered from 0; the pane with id ID_SEPARATOR shows the window text, which is where the
// frame puts command prompts and messages.

#include <vector>

#include "platform/mfc/ControlBar.h"
#include "platform/mfc/FrameworkIds.h"

inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_DISABLED = 0x04000000;  // shows no text
inline constexpr UINT SBPS_STRETCH = 0x08000000;

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)

 public:
  using CControlBar::Create;  // the base's forms stay callable
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
  // One pane per id; a pane other than ID_SEPARATOR shows the first line of its string.
  BOOL SetIndicators(const UINT* ids, int count);

  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  UINT GetPaneStyle(int index) const;
  void SetPaneStyle(int index, UINT style);
  CString GetPaneText(int index) const;
  BOOL SetPaneText(int index, LPCTSTR text, BOOL update = TRUE);

  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 protected:
  // The window text is the text of the ID_SEPARATOR pane.
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  struct Pane {
    UINT id = ID_SEPARATOR;
    UINT style = SBPS_NORMAL;
    int width = 0;
    CString text;
  };

  bool IsPane(int index) const { return index >= 0 && index < static_cast<int>(panes_.size()); }
  // Hands the pane's text to the control.
  void ShowPane(int index);

  std::vector<Pane> panes_;
};
