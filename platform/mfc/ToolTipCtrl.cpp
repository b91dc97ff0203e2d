/*
 * Creates the tooltip popup and registers or removes tools by window handle. AddTool and DelTool
 * both name a tool by the TOOLINFO that ToolOf builds.
 */
#include "platform/mfc/ToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  return CreateEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, 0, 0, 0, 0, parent ? parent->m_hWnd : nullptr,
                  nullptr);
}

TOOLINFO CToolTipCtrl::ToolOf(CWnd* tool) {
  TOOLINFO info;
  info.uFlags = TTF_IDISHWND;
  // The tool's parent receives the text request. uId carries the tool's own handle, which
  // TTF_IDISHWND marks.
  info.hwnd = ::GetParent(tool->m_hWnd);
  info.uId = reinterpret_cast<UINT_PTR>(tool->m_hWnd);
  return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCTSTR text) {
  if (!tool || !::IsWindow(tool->m_hWnd)) return FALSE;
  TOOLINFO info = ToolOf(tool);
  info.lpszText = const_cast<LPSTR>(text);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* tool) {
  if (!tool) return;
  TOOLINFO info = ToolOf(tool);
  SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}
