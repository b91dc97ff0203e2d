/*
 * Test fixture for window code. SetUp installs the fixture's manual clock, then registers the
 * dialog class, a "Plain" class using the default window procedure, and the standard and common
 * controls. TearDown resets the kernel, drops every temporary handle-map object and uninstalls the
 * clock. Helpers create plain windows and drain the message queue, either directly or through the
 * program's pre-translation walk.
 */
#include "platform/mfc/tests/WindowTest.h"

#include <algorithm>
#include <map>

#include "platform/comctl/CommonControlRegistration.h"
#include "platform/mfc/DC.h"
#include "platform/mfc/GdiObject.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/KernelReset.h"
#include "platform/win32/StandardControlRegistration.h"

namespace qv::test {

namespace {

// Returns early when the class already exists, so SetUp can run before every test without
// registering "Plain" twice.
void Register(const char* name, WNDPROC proc) {
  WNDCLASSEX info;
  if (GetClassInfoEx(nullptr, name, &info)) return;
  info.lpfnWndProc = proc;
  info.lpszClassName = name;
  RegisterClassEx(&info);
}

}  // namespace

void WindowTest::SetUp() {
  SetClock(&clock);
  RegisterDialogClass();
  Register("Plain", DefWindowProc);
  RegisterStandardControls();
  RegisterCommonControls();
}

void WindowTest::TearDown() {
  ResetKernelForTests();
  // Temporary objects made by FromHandle during a test are freed here, so none survive into the
  // next test.
  CWnd::DeleteTempMap();
  CMenu::DeleteTempMap();
  CGdiObject::DeleteTempMap();
  CDC::DeleteTempMap();
  SetClock(nullptr);
}

HWND WindowTest::MakeTopLevel(const char* title, DWORD style) {
  // Class "Plain" is the one registered in SetUp.
  return CreateWindowEx(0, "Plain", title, style, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
}

HWND WindowTest::MakeChild(HWND parent, int id, const char* className, const char* text) {
  // A child window takes its control id through the menu parameter, hence the cast of the id to
  // HMENU.
  return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 50, 20, parent,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

void WindowTest::Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT is skipped rather than ending the loop, so the queue is always drained completely.
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void WindowTest::PumpAsProgram() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A true result from WalkPreTranslateTree means a parent consumed the message, so it is
    // neither translated nor dispatched.
    if (msg.message == WM_QUIT || CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace qv::test
