#pragma once
// How the kernel's parts reach each other (internal to the kernel): what one part
// of the kernel calls of another and no caller outside the kernel may use.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/DrawingSurface.h"
#include "platform/win32/ExternalMessages.h"
#include "platform/win32/GdiTypes.h"
#include "platform/win32/Message.h"
#include "platform/win32/Timer.h"
#include "platform/win32/WindowTypes.h"
#include "platform/win32/internal/MessageFilter.h"

namespace qv::detail {

// ListBoxControl
// The list box's procedure, which the combo box's list calls for what it does not
// handle itself. A "ComboLBox" names its combo box in its creation parameter.
LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// DeviceContext
// The surface of a context and the device position of its logical origin; null
// for an unknown context.
DrawingSurface* SurfaceOf(HDC dc, POINT& origin);
LOGFONT SelectedFont(HDC dc);
// The font and colours text is drawn with.
TextStyle TextStyleOf(HDC dc);

// Focus
// Activates the top-level window of the window (null: none); false when refused.
bool ActivateWindow(HWND window, WORD how);
// The window is hidden, minimised or being destroyed: activation passes to its
// owner (else to the next usable top-level window), and a focus in it moves to its
// parent (for a top-level window: to none). A capture in it ends, but for a window
// being destroyed only after its WM_DESTROY.
void WindowGoingAway(HWND window, bool destroying);
// The windows the owner owns hide as it is minimised: one of them that is active gives up
// the activation at once, for the owner's owner or the next usable top-level window
// outside them, never for another of them that is about to hide.
void OwnedWindowsGoingAway(HWND owner);
// The saved focus of the window (WindowRecord::savedFocus) while it can take the focus
// again: inside the window, visible, and neither it nor a parent disabled; else null.
HWND SavedFocus(HWND window);

// WindowPosition
// WM_MOVE with the client origin in the parent's client area (on the screen for a
// top-level window) and WM_SIZE with the client size, as creation (size first) and
// DefWindowProc's WM_WINDOWPOSCHANGED (move first) send them.
void SendMove(HWND window);
void SendSize(HWND window);

// Caret
void DestroyCaretOf(HWND window);

// Keyboard
// Records a key (or mouse button) of processed input going down or up.
void NoteKey(UINT key, bool down);
// The character a key types with the given modifiers, if any.
std::optional<char> CharacterOfKey(UINT key, bool shift, bool control, bool alt, bool capsLock);
struct KeyStroke {
  UINT key = 0;
  bool shift = false;
  bool altGr = false;
};
// The key that types a character, if the layout has one.
std::optional<KeyStroke> KeyForCharacter(char ch);

// DialogManager
// The controls the dialog manager moves through, in z-order: the dialog's
// children, with the children of WS_EX_CONTROLPARENT children in place of them.
std::vector<HWND> DialogControls(HWND dialog);
// The dialog's child with the id, else the first descendant with it (a page's or a
// sub-dialog's control), or null.
HWND DialogControlWithId(HWND dialog, int id);
// Gives the focus to a control of the dialog, selecting an edit's text, moving the
// default button's look; while the dialog is not active the control is kept for
// its activation instead.
void FocusDialogControl(HWND dialog, HWND control);

// Paint
// WM_PAINT for the first window to paint that passes the retrieval filter.
std::optional<MSG> NextPaintMessage(const MessageFilter& filter);

// WindowAttributes
// The text DefWindowProc keeps.
std::string* StoredText(HWND window);

// Input
// The message of the first queued input if it passes the filter; with remove it is
// taken from the queue and its effects (key state, activation) take place.
std::optional<MSG> NextInputMessage(const MessageFilter& filter, bool remove);
POINT CursorPosition();

// Message
// Removes the posted messages of a window that is being destroyed.
void PurgePostedMessages(HWND window);
// Removes a killed timer's WM_TIMER that a look without removing left in the queue.
void PurgePostedTimer(HWND window, UINT_PTR id);

// Timer
// WM_TIMER of the timer due first that passes the filter, which starts its next period.
std::optional<MSG> NextTimerMessage(const MessageFilter& filter);
// When the next timer is due, if any runs.
std::optional<uint64_t> NextTimerDue();
TIMERPROC TimerProcOf(HWND window, UINT_PTR id);
void KillWindowTimers(HWND window);

// GdiObjects
struct GdiObject {
  DWORD type = 0;
  bool stock = false;
  LOGFONT font;
  LOGPEN pen;
  LOGBRUSH brush;
  SIZE bitmapSize;
  WORD bitsPerPixel = 0;
  RECT region;  // a rectangle region
};

std::optional<GdiObject> FindGdiObject(HGDIOBJ object);
// The stock 1 × 1 bitmap a new memory device context holds.
HBITMAP DefaultBitmap();
// The brush of a handle; (HBRUSH)(COLOR_x + 1) stands for a system colour.
std::optional<LOGBRUSH> BrushOf(HBRUSH brush);
std::optional<LOGFONT> FontOf(HFONT font);
std::optional<LOGPEN> PenOf(HPEN pen);

// Menu
// WM_INITMENUPOPUP for the menu (at the position in its parent) and each of its sub-menus.
void InitMenuPopups(HWND owner, HMENU menu, WORD position);

// FileIcon
// DestroyIcon of an icon the file-icon source may have made.
void ReleaseFileIcon(HICON icon);

// ExternalMessages
// The installed route; null when none is.
RemoteWindows* InstalledRoute();
// A handle outside this process's slots while a route is installed.
RemoteWindows* RouteTo(HWND window);

}  // namespace qv::detail
