#pragma once
// CUISplitterWnd: lays out the members of a described control group in the panes of a
// static splitter, one pane per cell of the group's grid. Each pane is a CSplitterView that
// holds one control, sizes it to the pane and relays its commands and notifications to the
// form. A change of the splitter's size is spread evenly over its columns and rows; the
// user's pane sizes are kept otherwise. Context-menu requests go to the form naming the
// control under the pointer.

#include <vector>

#include "forms/UICtrl.h"
#include "forms/UIWndOf.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/SplitterWnd.h"
#include "platform/mfc/View.h"

// The frame the splitter lives in: a child window whose object the framework part owns.
class CUISplitterFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CUISplitterFrameWnd)

 protected:
  void PostNcDestroy() override {}
};

// A pane: one control, fitted to the pane, whose messages go to the relay window.
class CSplitterView : public CView {
  DECLARE_DYNCREATE(CSplitterView)

 public:
  void SetChild(CWnd* child) { child_ = child; }
  void SetRelay(CWnd* relay) { relay_ = relay; }
  CWnd* GetChild() const { return child_; }
  // Moves the child to fill the client area.
  void FitChild();

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& create) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDraw(CDC*) override {}

  afx_msg void OnSize(UINT type, int width, int height);
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* child_ = nullptr;
  CWnd* relay_ = nullptr;
};

class CUISplitterWnd : public CUIWndOf<CUISplitterFrameWnd> {
 public:
  // The panes go before the splitter member.
  ~CUISplitterWnd() override {
    if (m_hWnd) DestroyWindow();
  }

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUISplitterWnd::CreateUIObject; }

  // Spreads a change of the whole extent over the columns (or rows): each gets delta / n,
  // the last the rest; one that would get 0 gets the correction, which then alternates
  // between 1 and -1. Collapsed ones (negative) are left alone; none falls below 0.
  static void SpreadSizeChange(std::vector<int>& sizes, int delta, int& correction);

  int PrepareCreate(CUICreatePara& cmd) override;
  // The framework's search, then the controls in the panes.
  CUIWnd* FindChild(int32_t ctrlId) override;

  CSplitterWndEx& GetSplitter() { return splitter_; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& create) override;
  BOOL OnCreateClient(LPCREATESTRUCT create, CCreateContext* context) override;

  afx_msg void OnSize(UINT type, int width, int height);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // Creates the member's control in its pane.
  void CreatePane(CUICtrl& member);
  void SpreadOverColumns(int delta);
  void SpreadOverRows(int delta);

  CSplitterWndEx splitter_;
  int columnCorrection_ = 1;
  int rowCorrection_ = 1;
};
