#pragma once
// The X server's screen as its clients see it, for the tests that run on a real X server:
// its pixels read back (GetImage on the root window: what the framebuffer holds, every
// window included) and a mouse click sent to the window under a point, as the server
// would deliver a user's click (no window manager or input extension needed); keys as the
// keyboard presses them (the server's test extension); the windows it shows with their
// owners, and what a window manager running there says of them and does for a client.

#include <xcb/xcb.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::display::test {

class XServerScreen {
 public:
  XServerScreen();
  ~XServerScreen();
  XServerScreen(const XServerScreen&) = delete;
  XServerScreen& operator=(const XServerScreen&) = delete;

  bool Connected() const;
  // The pixels of the area of the screen; null when the server's format is not 24-bit
  // colour in 32-bit pixels.
  QImage Grab(const QRect& area) const;
  // A press and release of the left button at the screen point, sent to the innermost
  // window under it (a client's window inside a window manager's frame); false when no
  // window lies there.
  bool Click(QPoint at) const;
  // A press of the left button at `from`, the pointer moved with the button held to `to`
  // and released there, all sent to the innermost window under `from`, which took the press.
  bool Drag(QPoint from, QPoint to) const;
  // The pointer moved to the screen point, as a user moves it (the server's own motion).
  void MovePointer(QPoint at) const;
  // The window with the keyboard focus (0 for none, 1 for the pointer's root).
  xcb_window_t FocusWindow() const;
  // A press and release of the key that types the key symbol (0xff0d Return), sent to
  // the window with the focus, as the server delivers keys; false when no key types it or
  // the focus lies on no client's window.
  bool PressKey(uint32_t keySymbol) const;
  // Keys the keyboard presses, through the server's test extension (XTEST): the server
  // delivers them to its focus, after a window manager's grabs took theirs (Alt+Tab).
  // The keys of the symbols go down in order and come up in reverse (Alt+Tab: 0xffe9,
  // 0xff09); false when the server has no XTEST or no key types a symbol.
  bool PressKeys(std::initializer_list<uint32_t> keySymbols) const;
  // One key of the keyboard goes down or comes up, to be held across other events.
  bool HoldKey(uint32_t keySymbol, bool down) const;
  // The text typed on the keyboard, a capital with Shift: letters, digits and what a key
  // types without Shift.
  bool TypeOnKeyboard(std::string_view text) const;

  // A window the server shows at the top (a child of the root window, mapped), with the
  // owner its client names (WM_TRANSIENT_FOR, 0 when it names none).
  struct TopWindow {
    xcb_window_t id = 0;
    QRect rect;
    xcb_window_t transientFor = 0;
  };
  std::vector<TopWindow> TopWindows() const;
  // What a window manager says (0 or empty without one): the windows it manages from the
  // bottom of its stacking to the top (_NET_CLIENT_LIST_STACKING), the active one.
  std::vector<xcb_window_t> ManagedStacking() const;
  xcb_window_t ActiveWindow() const;
  // A client window's title (_NET_WM_NAME).
  std::string TitleOf(xcb_window_t window) const;
  // Where the window lies on the screen.
  QRect ScreenRectOf(xcb_window_t window) const;
  // Whether the window manager lists the client's window as minimised: its _NET_WM_STATE
  // holds _NET_WM_STATE_HIDDEN and its WM_STATE is IconicState.
  bool ListedAsMinimised(xcb_window_t window) const;
  // Asks the window manager to close the client's window (_NET_CLOSE_WINDOW), as its close
  // button does.
  void CloseThroughWindowManager(xcb_window_t window) const;
  // Asks the window manager to activate the client's window (_NET_ACTIVE_WINDOW), as a task
  // bar or pager does: a minimised window comes back.
  void ActivateThroughWindowManager(xcb_window_t window) const;
  // Asks the window manager to minimise the client's window (WM_CHANGE_STATE to
  // IconicState), as a task bar or `xdotool windowminimize` does.
  void MinimiseThroughWindowManager(xcb_window_t window) const;

  // A plain window of the test's own, shown at the rectangle, and the keyboard focus given
  // to a window as a window manager gives it: another program that takes the keyboard.
  xcb_window_t ShowOwnWindow(const QRect& rect) const;
  void GiveFocusTo(xcb_window_t window) const;
  // Returns once the window manager has handled what reached it before (it answers a
  // request for frame extents); false when it did not answer within the milliseconds.
  bool SyncWithWindowManager(int timeoutMs) const;

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;

  xcb_atom_t Atom(const char* name) const;
  // The key that types the symbol without a modifier.
  std::optional<xcb_keycode_t> KeyOf(uint32_t keySymbol) const;
  // The key down or up through XTEST; false when the server refused it.
  bool FakeKey(xcb_keycode_t key, bool down) const;
  // The innermost mapped window under the screen point, and the point in it.
  std::optional<std::pair<xcb_window_t, QPoint>> InnermostAt(QPoint at) const;
  // A press, release or motion of the pointer at the screen point, sent to the window
  // whose origin lies at the offset, with the buttons held in the state.
  void SendPointer(uint8_t type, xcb_window_t window, QPoint at, QPoint offset, uint16_t state) const;
  std::vector<uint32_t> Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
};

}  // namespace qv::display::test
