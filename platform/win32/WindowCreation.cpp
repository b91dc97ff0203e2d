/*
 * Creates and destroys windows and keeps the chain of CBT hooks. CreateWindowEx builds and inserts
 * the window record first, then lets the hooks veto it and sends WM_NCCREATE, WM_CREATE, size and
 * move, checking after each step that a handler has not destroyed the window. DestroyWindow
 * destroys owned windows and hides the window, then sends WM_DESTROY parent before children and
 * WM_NCDESTROY children before parent. ForgetWindow then drops what the kernel keeps for each
 * handle.
 */
#include "platform/win32/WindowCreation.h"

#include <algorithm>
#include <vector>

#include "platform/system/HandleSlots.h"
#include "platform/win32/Caret.h"
#include "platform/win32/DrawingSurface.h"
#include "platform/win32/ExternalMessages.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Message.h"
#include "platform/win32/Timer.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/WindowTree.h"
#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"
#include "platform/win32/internal/WindowRecord.h"

using qv::detail::FindWindowRecord;
using qv::detail::WindowRecord;

namespace {

struct Hook {
  HHOOK handle;
  HOOKPROC proc;
};

struct HookChain {
  std::vector<Hook> hooks;  // the latest first
  // Source of hook handles, starting at 1.
  uint32_t next = 1;
};

HookChain& Hooks() {
  return qv::TheKernel().Part<HookChain>();
}

LRESULT CallHookFrom(size_t index, int code, WPARAM wParam, LPARAM lParam) {
  const std::vector<Hook>& hooks = Hooks().hooks;
  // An index past the end of the chain answers 0.
  return index < hooks.size() ? hooks[index].proc(code, wParam, lParam) : 0;
}

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

RECT InitialRect(DWORD style, int x, int y, int width, int height) {
  const bool topLevel = !(style & WS_CHILD);
  // A default x puts the window at 0,0 regardless of y.
  if (x == CW_USEDEFAULT) x = y = 0;
  // A default width ignores the height too: a top-level window gets 640 by 480 and a child gets
  // nothing, so all defaults give {0,0,640,480}.
  if (width == CW_USEDEFAULT) {
    width = topLevel ? kDefaultWidth : 0;
    height = topLevel ? kDefaultHeight : 0;
  }
  return {x, y, x + width, y + height};
}

// The last message a window gets; the handle is dead afterwards.
// Drops everything the kernel keeps for a window; the handle is dead afterwards.
void ForgetWindow(HWND window) {
  qv::detail::KillWindowTimers(window);
  qv::detail::DestroyCaretOf(window);
  qv::detail::PurgePostedMessages(window);
  qv::CurrentSurfaceProvider().WindowDestroyed(window);
  if (qv::RemoteWindows* remote = qv::detail::InstalledRoute()) remote->WindowDestroyed(window);
  // Only a top-level window's menu is destroyed with it.
  if (const WindowRecord* record = FindWindowRecord(window); record && record->menu && !(record->style & WS_CHILD))
    DestroyMenu(record->menu);
  // Erased last so the steps above can still read the record.
  qv::detail::EraseWindowRecord(window);
}

void FinalMessage(HWND window) {
  SendMessage(window, WM_NCDESTROY, 0, 0);
  ForgetWindow(window);
}

// Children first, without messages.
void ForgetSubtree(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  // Iterates a copy so erasing records cannot disturb the loop.
  for (HWND child : std::vector<HWND>(record->children)) ForgetSubtree(child);
  ForgetWindow(window);
}

void CollectPreOrder(HWND window, std::vector<HWND>& out) {
  // The window itself is recorded even when it has no record.
  out.push_back(window);
  if (const WindowRecord* record = FindWindowRecord(window))
    for (HWND child : record->children) CollectPreOrder(child, out);
}

// Children first, each subtree after its own children; looked up afresh because
// WM_DESTROY handlers may already have destroyed some of them.
void SendFinalMessages(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  for (HWND child : std::vector<HWND>(record->children)) SendFinalMessages(child);
  FinalMessage(window);
}

// Top-level windows owned by the window or one of its descendants (a control may
// own a popup, such as a combo box its list).
std::vector<HWND> OwnedWindows(HWND window) {
  std::vector<HWND> subtree;
  CollectPreOrder(window, subtree);
  std::vector<HWND> owned;
  // Each top-level window whose owner lies anywhere in the subtree is collected.
  for (HWND top : qv::detail::TopLevelWindows())
    if (std::find(subtree.begin(), subtree.end(), FindWindowRecord(top)->owner) != subtree.end())
      owned.push_back(top);
  return owned;
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  auto windowClass = qv::detail::FindWindowClass(className);
  // The desktop as parent means no parent.
  if (parent == GetDesktopWindow()) parent = nullptr;
  // Fails for an unknown class, a dead parent, or a child without a parent.
  if (!windowClass || (parent && !FindWindowRecord(parent)) || ((style & WS_CHILD) && !parent)) return nullptr;
  const uint32_t value = qv::WindowHandleSlots().Next();
  // 0 means no handle slot is free.
  if (value == 0) return nullptr;

  auto record = std::make_unique<WindowRecord>();
  const HWND window = qv::MakeHandle<HWND>(value);
  record->handle = window;
  record->proc = windowClass->proc;
  record->instance = instance;
  // WS_VISIBLE is cleared here and applied by ShowWindow after creation, so the show messages come
  // last.
  record->style = style & ~WS_VISIBLE;
  // An overlapped window, neither child nor popup, always gets a caption and clip-siblings.
  if (!(style & (WS_CHILD | WS_POPUP))) record->style |= WS_CLIPSIBLINGS | WS_CAPTION;
  record->exStyle = exStyle;
  record->extra.assign(static_cast<size_t>(windowClass->windowExtra), 0);
  if (style & WS_CHILD) {
    record->parent = parent;
    record->id = reinterpret_cast<LONG_PTR>(menuOrId);
  } else {
    // The owner is the root of the given parent, so it is always a top-level window.
    record->owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    record->menu = menuOrId;
  }
  record->rect = InitialRect(style, x, y, width, height);
  record->normalRect = record->rect;
  record->windowClass = std::move(windowClass);
  // Inserted before any message so hooks and handlers can use the handle.
  qv::detail::InsertWindowRecord(std::move(record));

  CREATESTRUCT create;
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menuOrId;
  create.hwndParent = parent;
  create.x = x;
  create.y = y;
  create.cx = width;
  create.cy = height;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;

  CBT_CREATEWND hookData{&create, nullptr};
  // A nonzero hook answer vetoes creation; the hook may also have destroyed the window.
  if (CallHookFrom(0, HCBT_CREATEWND, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&hookData)) != 0 ||
      !FindWindowRecord(window)) {
    // Before WM_CREATE the window only gets WM_NCDESTROY, not a full DestroyWindow.
    if (FindWindowRecord(window)) FinalMessage(window);
    return nullptr;
  }
  if (!SendMessage(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    if (FindWindowRecord(window)) FinalMessage(window);
    return nullptr;
  }
  if (!FindWindowRecord(window)) return nullptr;
  // After WM_CREATE the window counts as created, so a -1 answer destroys it fully, with
  // WM_DESTROY.
  if (SendMessage(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  qv::detail::SendSize(window);
  qv::detail::SendMove(window);
  if ((style & WS_VISIBLE) && FindWindowRecord(window)) ShowWindow(window, SW_SHOW);
  // Handlers may have destroyed the window while it was being shown.
  return FindWindowRecord(window) ? window : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}

BOOL DestroyWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  // The destroying flag refuses a second call for the same window while the first one runs.
  if (!record || record->destroying) return FALSE;
  record->destroying = true;
  try {
    // Owned windows go first, including popups owned by its descendants.
    for (HWND owned : OwnedWindows(window)) DestroyWindow(owned);

    // Hidden first, as Windows does: a child hears WM_SHOWWINDOW before the hide pair (which
    // it gets also inside a hidden parent), a top-level window the pair alone.
    if (const WindowRecord* going = FindWindowRecord(window); going && (going->style & WS_VISIBLE)) {
      if (going->style & WS_CHILD) SendMessage(window, WM_SHOWWINDOW, FALSE, 0);
      if (FindWindowRecord(window))
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
    if (WindowRecord* going = FindWindowRecord(window)) going->style &= ~WS_VISIBLE;
    qv::detail::WindowGoingAway(window, true);

    std::vector<HWND> preOrder;
    CollectPreOrder(window, preOrder);
    // Pre-order: the window hears WM_DESTROY before its children, each window is marked destroying
    // first, and windows already gone are skipped.
    for (HWND each : preOrder) {
      if (WindowRecord* eachRecord = FindWindowRecord(each)) {
        eachRecord->destroying = true;
        SendMessage(each, WM_DESTROY, 0, 0);
      }
    }
    const HWND capture = GetCapture();
    // Capture held by the window or a window inside it is released before the handles die.
    if (capture && (capture == window || IsChild(window, capture))) ReleaseCapture();
    SendFinalMessages(window);
  } catch (...) {
    // A handler threw: the window still goes, or it would stay half destroyed for good.
    ForgetSubtree(window);
    if (!IsWindow(GetCapture())) ReleaseCapture();
    throw;
  }
  return TRUE;
}

BOOL IsWindow(HWND window) { return window == GetDesktopWindow() || FindWindowRecord(window) != nullptr; }

// Only WH_CBT hooks are kept; other types answer null.
HHOOK SetWindowsHookEx(int hookType, HOOKPROC proc, HINSTANCE, DWORD) {
  if (hookType != WH_CBT || !proc) return nullptr;
  HookChain& chain = Hooks();
  const HHOOK handle = qv::MakeHandle<HHOOK>(chain.next++);
  // Inserted at the front, so the newest hook runs first.
  chain.hooks.insert(chain.hooks.begin(), Hook{handle, proc});
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  std::vector<Hook>& hooks = Hooks().hooks;
  auto found = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& each) { return each.handle == hook; });
  if (found == hooks.end()) return FALSE;
  hooks.erase(found);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  const std::vector<Hook>& hooks = Hooks().hooks;
  auto found = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& each) { return each.handle == hook; });
  // An unknown handle ends the chain with 0.
  if (found == hooks.end()) return 0;
  // Continues with the hook after the given one: in a chain C, B, A, passing B calls A, and
  // passing A answers 0.
  return CallHookFrom(static_cast<size_t>(found - hooks.begin()) + 1, code, wParam, lParam);
}
