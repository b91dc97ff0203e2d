#pragma once
// Making and destroying windows.
//
// CreateWindowEx: the thread's creation hooks (WH_CBT, HCBT_CREATEWND) see the new
// handle before its first message; then WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE,
// and, with WS_VISIBLE, the window is shown. WM_NCCREATE answering FALSE or
// WM_CREATE answering -1 makes the call answer null; the window still gets
// WM_NCDESTROY.
//
// DestroyWindow: the windows it or its descendants own go first; a visible window is
// hidden (a child with ShowWindow(SW_HIDE), a top-level window with the hide pair
// of SetWindowPos alone); then WM_DESTROY to the window and
// to its descendants in pre-order, all still existing; then WM_NCDESTROY to the
// descendants children first and to the window last, after which each handle is
// dead: IsWindow answers FALSE and every call with it answers 0.

#include "platform/win32/WindowTypes.h"

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// Creation hooks. Only WH_CBT with HCBT_CREATEWND is delivered; a hook that
// answers non-zero stops the creation.
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
inline constexpr int WH_CBT = 5;
inline constexpr int HCBT_CREATEWND = 3;

struct CBT_CREATEWND {
  CREATESTRUCT* lpcs = nullptr;
  HWND hwndInsertAfter = nullptr;
};

HHOOK SetWindowsHookEx(int hookType, HOOKPROC proc, HINSTANCE instance, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Passes the event to the hook installed before this one.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
