/*
 * Builds the windows and descriptions the framework tests trace. TheTrace holds one shared log,
 * Hex writes ids as the events show them, and CreateDescribed makes a window from a description's
 * style, text and id. TracePanel then creates its described children during WM_CREATE, and
 * TraceEdit, an "Edit", can destroy itself on a key. Control and Group allocate descriptions with
 * new.
 */
#include "forms/tests/TraceWindows.h"

#include <cstdio>

#include "forms/UIClassFactory.h"

namespace qv::test {

Trace& TheTrace() {
  static Trace trace;
  return trace;
}

std::string Hex(int32_t id) {
  char text[16];
  // The unsigned cast prints negative ids in two's complement, -1 as FFFFFFFF, which fits the
  // 16-byte buffer.
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(id));
  return text;
}

namespace {

int CreateDescribed(CWnd& window, const CUICreatePara& cmd, LPCTSTR windowClass) {
  const CUICtrl& description = *cmd.description;
  const HWND parent = cmd.parentWnd ? cmd.parentWnd->m_hWnd : nullptr;
  // Without a described style, a window with a parent becomes a visible child and one without a
  // parent becomes overlapped.
  const DWORD style = description.GetStyle() ? description.GetStyle() : (parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPED);
  // The control id is passed as the menu handle, which Win32 takes as the child's id; every window
  // is 100 × 20 at the origin.
  return window.CreateEx(0, windowClass, description.GetText(), style, 0, 0, 100, 20, parent,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(description.GetCtrlId())))
             ? 0
             : -1;
}

}  // namespace

int TracePanel::PrepareCreate(CUICreatePara& cmd) { return CreateDescribed(*this, cmd, nullptr); }

LRESULT TracePanel::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = TraceWindow::Default(message, wParam, lParam);
  if (message != WM_CREATE || result == -1) return result;
  CUICreateChildrenCmd children(GetDescription());
  DispatchCmd(*this, children);
  // A negative answer from creating the children fails WM_CREATE with -1, which ends the window's
  // creation.
  return children.GetResult() < 0 ? -1 : result;
}

int TraceEdit::PrepareCreate(CUICreatePara& cmd) { return CreateDescribed(*this, cmd, "Edit"); }

LRESULT TraceEdit::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && destroyOnKeyDown) {
    DestroyWindow();
    return 0;
  }
  return TraceWindow::Default(message, wParam, lParam);
}

void RegisterTraceWindows() {
  GetUIClassFactory().RegisterClass(&TracePanel::CreateUIObject, "TracePanel");
  GetUIClassFactory().RegisterClass(&TraceEdit::CreateUIObject, "TraceEdit");
}

CUICtrl* Control(int32_t id, const char* uiClass, const char* name) {
  auto* control = new CUICtrl;
  control->SetCtrlId(id);
  control->SetUIClass(uiClass);
  control->SetName(name);
  return control;
}

CUICtrlGroup* Group(int32_t id, const char* uiClass, const char* name, std::initializer_list<CUICtrl*> members) {
  auto* group = new CUICtrlGroup;
  group->SetCtrlId(id);
  group->SetUIClass(uiClass);
  group->SetName(name);
  for (CUICtrl* member : members) group->AddChild(member);
  return group;
}

}  // namespace qv::test
