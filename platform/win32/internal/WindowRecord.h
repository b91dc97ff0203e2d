#pragma once
// The kernel's record of a window and the table of live windows (internal to the
// kernel). Records are found by handle on every use: a window procedure may
// destroy any window, so no record pointer is kept across a message.

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/internal/DialogState.h"
#include "platform/win32/internal/WindowClassRecord.h"

namespace qv::detail {

struct WindowRecord {
  HWND handle = nullptr;
  std::shared_ptr<WindowClassRecord> windowClass;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::vector<unsigned char> extra;
  std::string text;
  HWND parent = nullptr;        // set for WS_CHILD windows only
  HWND owner = nullptr;         // set for top-level windows only
  std::vector<HWND> children;   // z-order, topmost (first created) first
  RECT rect;                    // in the parent's client area; on the screen for top-level windows
  RECT normalRect;              // where a minimised or maximised window is restored to
  HMENU menu = nullptr;
  bool destroying = false;
  bool redraw = true;           // WM_SETREDRAW
  bool hasUpdate = false;       // painting: bounding rectangle of the invalid area
  RECT update;
  bool eraseBackground = false;
  // The focus inside the window when it lost it by being deactivated, disabled or (a
  // dialog) hidden; given back when the window is activated or focused again.
  HWND savedFocus = nullptr;
  // Hidden as its owner was minimised (WM_SHOWWINDOW with SW_PARENTCLOSING), to be shown
  // again when the owner is restored.
  bool hiddenWithOwner = false;
  std::unique_ptr<DialogState> dialog;
  const void* controlKind = nullptr;  // the control class's state (ControlStates)
  std::shared_ptr<void> controlState;
};

WindowRecord* FindWindowRecord(HWND window);
// Takes the record into the table and links it last among its siblings.
WindowRecord& InsertWindowRecord(std::unique_ptr<WindowRecord> record);
// Unlinks the record from its siblings and removes it: the handle is dead.
void EraseWindowRecord(HWND window);
// The top-level windows in z-order, topmost first.
std::vector<HWND>& TopLevelWindows();
// The z-order list a window is in: its parent's children or the top-level windows.
std::vector<HWND>& SiblingsOf(const WindowRecord& record);
// A top-level window with WS_EX_TOPMOST: above every top-level window without it.
bool StaysOnTop(const WindowRecord& record);
// Every live window of a class.
bool ClassInUse(const WindowClassRecord& windowClass);

}  // namespace qv::detail
