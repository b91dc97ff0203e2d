#include "platform/mfc/tests/WindowTest.h"

#include <algorithm>
#include <map>

#include "platform/mfc/DC.h"
#include "platform/mfc/GdiObject.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/Keyboard.h"

namespace qv::test {

namespace {

struct EditState {
  DWORD start = 0;
  DWORD end = 0;
};

std::map<HWND, EditState>& EditStates() {
  static std::map<HWND, EditState> states;
  return states;
}

LRESULT TestEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: return DLGC_HASSETSEL | DLGC_WANTCHARS;
    case EM_SETSEL: {
      const auto length = static_cast<DWORD>(GetWindowTextLength(window));
      const auto clamp = [&](LPARAM at) { return at < 0 ? length : std::min(static_cast<DWORD>(at), length); };
      EditStates()[window] = {clamp(static_cast<LPARAM>(wParam)), clamp(lParam)};
      return 0;
    }
    case EM_GETSEL: {
      const EditState state = EditStates()[window];
      return MAKELRESULT(static_cast<WORD>(state.start), static_cast<WORD>(state.end));
    }
    case WM_NCDESTROY: EditStates().erase(window); break;
    default: break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) {
    const auto* text = reinterpret_cast<LPCSTR>(lParam);
    StatusBarLog().push_back(std::to_string(wParam) + ":" + text);
    if ((wParam & 0xFF) == 0) DefWindowProc(window, WM_SETTEXT, 0, lParam);
    return TRUE;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void Register(const char* name, WNDPROC proc) {
  WNDCLASSEX info;
  if (GetClassInfoEx(nullptr, name, &info)) return;
  info.lpfnWndProc = proc;
  info.lpszClassName = name;
  RegisterClassEx(&info);
}

}  // namespace

std::vector<std::string>& StatusBarLog() {
  static std::vector<std::string> log;
  return log;
}

void WindowTest::SetUp() {
  SetClock(&clock);
  RegisterDialogClass();
  Register("Plain", DefWindowProc);
  Register("TestEdit", TestEditProc);
  Register("msctls_statusbar32", StatusBarProc);
  StatusBarLog().clear();
}

void WindowTest::TearDown() {
  while (HWND top = GetTopWindow(nullptr)) DestroyWindow(top);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  CWnd::DeleteTempMap();
  CMenu::DeleteTempMap();
  CGdiObject::DeleteTempMap();
  CDC::DeleteTempMap();
  SetResponder(nullptr);
  SetMessageWaiter({});
  ClearBlockingCallLog();
  SetClock(nullptr);
}

HWND WindowTest::MakeTopLevel(const char* title, DWORD style) {
  return CreateWindowEx(0, "Plain", title, style, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
}

HWND WindowTest::MakeChild(HWND parent, int id, const char* className, const char* text) {
  return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 50, 20, parent,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

void WindowTest::Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

TemplateWriter::TemplateWriter(DWORD style, short cx, short cy, const std::string& title) {
  Dword(style | DS_SETFONT);
  Dword(0);
  countAt_ = bytes_.size();
  Word(0);
  Word(0), Word(0), Word(static_cast<WORD>(cx)), Word(static_cast<WORD>(cy));
  Word(0);  // menu
  Word(0);  // class
  Text(title);
  Word(10);
  Text("SYSTEM");
}

TemplateWriter& TemplateWriter::Item(const std::string& className, const std::string& title, WORD id, DWORD style,
                                     short x, short y, short cx, short cy) {
  while (bytes_.size() % 4) bytes_.push_back(0);
  Dword(style | WS_VISIBLE);
  Dword(0);
  Word(static_cast<WORD>(x)), Word(static_cast<WORD>(y)), Word(static_cast<WORD>(cx)), Word(static_cast<WORD>(cy));
  Word(id);
  Text(className);
  Text(title);
  Word(0);
  const WORD count = static_cast<WORD>(bytes_[countAt_] | (bytes_[countAt_ + 1] << 8)) + 1;
  bytes_[countAt_] = static_cast<BYTE>(count & 0xFF);
  bytes_[countAt_ + 1] = static_cast<BYTE>(count >> 8);
  return *this;
}

void TemplateWriter::Word(WORD value) {
  bytes_.push_back(static_cast<BYTE>(value & 0xFF));
  bytes_.push_back(static_cast<BYTE>(value >> 8));
}

void TemplateWriter::Dword(DWORD value) {
  Word(static_cast<WORD>(value & 0xFFFF));
  Word(static_cast<WORD>(value >> 16));
}

void TemplateWriter::Text(const std::string& text) {
  for (char16_t ch : qv::Cp1252ToUtf16(text)) Word(ch);
  Word(0);
}

}  // namespace qv::test
