/*
 * Records every window's messages during a test and turns them into readable log lines. SetUp
 * installs a CBT hook whose creation callback replaces each new window's procedure with
 * RecordingProc and keeps the old one in originalProcs_. RecordingProc logs each message with its
 * nesting depth, lets onMessage answer first, and otherwise forwards to the saved procedure. Log
 * filters the entries by message and formats them through Line, NameOf and MessageName. The static
 * current_ ties the static callbacks to the running fixture, so it is set before the hook is
 * installed and cleared last in TearDown.
 */
#include "platform/win32/tests/support/KernelTest.h"

#include <algorithm>

#include "platform/win32/BlockingCalls.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/KernelReset.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Sound.h"
#include "platform/win32/StandardControls.h"

namespace qv::test {

KernelTest* KernelTest::current_ = nullptr;

void KernelTest::SetUp() {
  current_ = this;
  SetClock(&clock);
  WNDCLASSEX info;
  info.lpfnWndProc = DefWindowProc;
  // MakeWindow creates windows of this class by default.
  info.lpszClassName = "Recorder";
  info.style = CS_DBLCLKS;
  RegisterClassEx(&info);
  RegisterDialogClass();
  // Window creation passes through SubclassHook before the window gets WM_NCCREATE, so
  // RecordingProc sees that message and can take the window's name from it.
  hook_ = SetWindowsHookEx(WH_CBT, SubclassHook, nullptr, 0);
}

void KernelTest::TearDown() {
  onMessage = nullptr;  // it may refer to the finished test's locals
  // onMessage is cleared first, so no message the reset may cause reaches the finished test's
  // handler.
  ResetKernelForTests();
  SetClock(nullptr);
  current_ = nullptr;
}

// The rect becomes a position and a size, so the default {0, 0, 100, 20} gives a 100 by 20 window
// at the origin; the id travels in the HMENU argument.
HWND KernelTest::MakeWindow(const char* name, DWORD style, HWND parent, int id, RECT rect, DWORD exStyle,
                            LPCSTR className) {
  return CreateWindowEx(exStyle, className, name, style, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr,
                        nullptr);
}

// On HCBT_CREATEWND the wParam is the new window. Its procedure is saved and RecordingProc is put
// in its place. With no fixture running, nothing is subclassed and the chain call gets a null
// hook.
LRESULT KernelTest::SubclassHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && current_) {
    const HWND window = reinterpret_cast<HWND>(wParam);
    current_->originalProcs_[window] = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingProc));
  }
  return CallNextHookEx(current_ ? current_->hook_ : nullptr, code, wParam, lParam);
}

LRESULT KernelTest::RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // This requires a running fixture: current_ is dereferenced without a check.
  KernelTest& test = *current_;
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    // Only a text name is kept; a resource ordinal in lpszName is skipped, and the window then
    // logs as "?".
    if (create->lpszName && !IS_INTRESOURCE(create->lpszName)) test.names_[window] = create->lpszName;
  }
  // The entry is pushed before the message is handled, so messages sent from inside the handler
  // follow it one level deeper. A SETFOCUS sent during CREATE at depth 0 is logged at depth 1 and
  // indented two spaces.
  test.log_.push_back({window, message, wParam, lParam, test.depth_, {}});
  // The WINDOWPOS that lParam points to is only read here, during the call, so its flags are
  // turned into names now.
  if (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED)
    test.log_.back().flags = PositionFlagNames(reinterpret_cast<const WINDOWPOS*>(lParam)->flags);
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(++d) {}
    // If neither this guard nor the answer is reached, the depth stays as it was when the message
    // began.
    ~Depth() { --depth; }  // also when a handler throws
  } nested(test.depth_);
  std::optional<LRESULT> answer;
  if (test.onMessage) answer = test.onMessage(window, message, wParam, lParam);
  // An empty answer from onMessage lets the message go on to the window's saved procedure.
  if (!answer) answer = CallWindowProc(test.originalProcs_[window], window, message, wParam, lParam);
  return *answer;
}

// Joins the names of the set flags in table order, one space apart. SWP_NOSIZE | SWP_NOMOVE gives
// "NOSIZE NOMOVE", flags outside the table are dropped, and zero gives "".
std::string PositionFlagNames(UINT flags) {
  static const std::pair<UINT, const char*> names[] = {
      {SWP_SHOWWINDOW, "SHOWWINDOW"}, {SWP_HIDEWINDOW, "HIDEWINDOW"}, {SWP_NOACTIVATE, "NOACTIVATE"},
      {SWP_NOSIZE, "NOSIZE"},         {SWP_NOMOVE, "NOMOVE"},         {SWP_NOZORDER, "NOZORDER"},
      {SWP_NOREDRAW, "NOREDRAW"},
  };
  std::string text;
  for (const auto& [flag, name] : names)
    if (flags & flag) text += (text.empty() ? "" : " ") + std::string(name);
  return text;
}

std::string KernelTest::NameOf(HWND window) const {
  // A null window is written "0" and an unnamed one "?".
  if (!window) return "0";
  auto found = names_.find(window);
  return found == names_.end() ? "?" : found->second;
}

std::string KernelTest::Line(const Entry& entry) const {
  // Two spaces per nesting level: depth 2 gives four spaces before the name.
  std::string line = std::string(2 * static_cast<size_t>(entry.depth), ' ') + NameOf(entry.window) + " " +
                     MessageName(entry.message);
  switch (entry.message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return line + "(" + NameOf(reinterpret_cast<HWND>(entry.wParam)) + ")";
    case WM_ACTIVATE: {
      static const char* const states[] = {"INACTIVE", "ACTIVE", "CLICKACTIVE"};
      // The modulo keeps the index inside the three names.
      return line + "(" + states[LOWORD(entry.wParam) % 3] + " " + NameOf(reinterpret_cast<HWND>(entry.lParam)) +
             ")";
    }
    case WM_COMMAND:
      // The control id and the notification code are both written in decimal, id first.
      return line + "(" + std::to_string(LOWORD(entry.wParam)) + " " + std::to_string(HIWORD(entry.wParam)) + ")";
    case WM_SHOWWINDOW:
      // The status tells a window shown or hidden with its owner.
      if (entry.lParam == SW_PARENTCLOSING || entry.lParam == SW_PARENTOPENING)
        return line + "(" + std::to_string(entry.wParam) +
               (entry.lParam == SW_PARENTCLOSING ? " PARENTCLOSING)" : " PARENTOPENING)");
      return line + "(" + std::to_string(entry.wParam) + ")";
    case BM_SETCHECK:
    case BM_SETSTATE:
      return line + "(" + std::to_string(entry.wParam) + ")";
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
      return line + "(" + entry.flags + ")";
    default:
      return line;
  }
}

// Entries keep their recording order; an empty message list gives no lines.
std::vector<std::string> KernelTest::Log(std::initializer_list<UINT> messages) const {
  std::vector<std::string> lines;
  for (const Entry& entry : log_)
    if (std::find(messages.begin(), messages.end(), entry.message) != messages.end()) lines.push_back(Line(entry));
  return lines;
}

void KernelTest::Pump(HWND dialog) {
  MSG msg;
  // The loop never waits: it stops as soon as the queue is empty. A WM_QUIT is dropped so that it
  // does not end the pumping.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    // IsDialogMessage handles the dialog's keyboard navigation itself; a message it takes is not
    // translated or dispatched again.
    if (dialog && IsDialogMessage(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

std::string MessageName(UINT message) {
  // The table is built once, on the first call.
  static const std::map<UINT, std::string> names = {
      {WM_CREATE, "CREATE"},         {WM_DESTROY, "DESTROY"},         {WM_MOVE, "MOVE"},
      {WM_SIZE, "SIZE"},             {WM_ACTIVATE, "ACTIVATE"},       {WM_SETFOCUS, "SETFOCUS"},
      {WM_KILLFOCUS, "KILLFOCUS"},   {WM_ENABLE, "ENABLE"},           {WM_SETTEXT, "SETTEXT"},
      {WM_PAINT, "PAINT"},           {WM_CLOSE, "CLOSE"},             {WM_ERASEBKGND, "ERASEBKGND"},
      {WM_SHOWWINDOW, "SHOWWINDOW"}, {WM_CANCELMODE, "CANCELMODE"},   {WM_MOUSEACTIVATE, "MOUSEACTIVATE"},
      {WM_SETFONT, "SETFONT"},       {WM_NCCREATE, "NCCREATE"},       {WM_NCDESTROY, "NCDESTROY"},
      {WM_GETDLGCODE, "GETDLGCODE"}, {WM_KEYDOWN, "KEYDOWN"},         {WM_KEYUP, "KEYUP"},
      {WM_CHAR, "CHAR"},             {WM_SYSKEYDOWN, "SYSKEYDOWN"},   {WM_INITDIALOG, "INITDIALOG"},
      {WM_COMMAND, "COMMAND"},       {WM_SYSCOMMAND, "SYSCOMMAND"},   {WM_TIMER, "TIMER"},
      {WM_CONTEXTMENU, "CONTEXTMENU"}, {WM_LBUTTONDOWN, "LBUTTONDOWN"}, {WM_LBUTTONUP, "LBUTTONUP"},
      {WM_RBUTTONUP, "RBUTTONUP"},   {WM_CAPTURECHANGED, "CAPTURECHANGED"}, {WM_INITMENUPOPUP, "INITMENUPOPUP"},
      {WM_WINDOWPOSCHANGING, "WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WINDOWPOSCHANGED"},
      {WM_MOUSEMOVE, "MOUSEMOVE"},   {BM_SETCHECK, "BM_SETCHECK"},      {BM_SETSTATE, "BM_SETSTATE"},
      {EM_SETSEL, "EM_SETSEL"},      {DM_SETDEFID, "DM_SETDEFID"},      {BM_SETSTYLE, "BM_SETSTYLE"},    {BM_CLICK, "BM_CLICK"},
  };
  auto found = names.find(message);
  return found == names.end() ? "0x" + std::to_string(message) : found->second;
}

}  // namespace qv::test
