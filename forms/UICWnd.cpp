/*
 * Creates the window of a described control. PrepareCreate picks the window class, turns the
 * laid-out rectangle into a window rectangle and creates the window. For a group box it then
 * dispatches a command that creates the member controls.
 */
#include "forms/UICWnd.h"

#include "forms/UICtrl.h"
#include "forms/UIGrid.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/StandardControls.h"

IMPLEMENT_DYNCREATE(CUICWnd, CWnd)

CUIWnd* CUICWnd::CreateUIObject() { return new CUICWnd; }

int CUICWnd::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  CString windowClass = description.GetWindowClass();
  // Without a class named in the description, a class with a light grey background brush is
  // registered, or its existing name is reused for the same parameters.
  if (windowClass.IsEmpty())
    windowClass = AfxRegisterWndClass(CS_GLOBALCLASS | CS_BYTEALIGNWINDOW | CS_HREDRAW | CS_VREDRAW, nullptr,
                                      static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
  // The placed rectangle grown by the frame border, from hundredths of a pixel.
  RECT rect;
  GetRectWithMargins(description.GetLayout(), rect);
  RectFromHundredths(rect);
  ::AdjustWindowRect(&rect, description.GetStyle(), !description.GetMenu().IsEmpty());
  // Without a parent window the control is created as a top-level window.
  const HWND parent = cmd.parentWnd ? cmd.parentWnd->m_hWnd : nullptr;
  // The control id is passed in the menu parameter, which Windows uses as a child window's id.
  if (!CreateEx(description.GetExStyle(), windowClass, description.GetText(), description.GetStyle(), rect.left,
                rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                reinterpret_cast<HMENU>(static_cast<intptr_t>(description.GetCtrlId()))))
    return -1;
  // Only a BUTTON-class group box whose create command has a parent object creates members, which
  // it asks that parent to make.
  if ((description.GetStyle() & BS_TYPEMASK) == BS_GROUPBOX && description.GetWindowClass() == "BUTTON" &&
      cmd.parent) {
    CUICreateChildrenCmd members(cmd.description);
    DispatchCmd(*cmd.parent, members);
  }
  return 0;
}
