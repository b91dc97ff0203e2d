#pragma once
// CView: a child window that shows something in a pane of a frame or splitter; it paints
// through OnDraw and deletes itself when its window is gone, so views are made with new
// (mostly from their run-time class, named in a CCreateContext). A view asked for a border
// gets the sunken client edge instead.

#include "platform/mfc/Wnd.h"

// What a frame or splitter needs to make its views.
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
};

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 protected:
  virtual void OnDraw(CDC* dc) = 0;

  BOOL PreCreateWindow(CREATESTRUCT& create) override;
  void PostNcDestroy() override { delete this; }

  afx_msg void OnPaint();

  DECLARE_MESSAGE_MAP()
};
