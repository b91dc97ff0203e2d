#pragma once
// The X server's screen as its clients see it, for the tests that run on a real X server:
// its pixels read back (GetImage on the root window: what the framebuffer holds, every
// window included) and a mouse click sent to the window under a point, as the server
// would deliver a user's click (no window manager or input extension needed); the windows
// it shows with their owners, and what a window manager running there says of them.

#include <xcb/xcb.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <string>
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
  // A press and release of the left button at the screen point, sent to the top-level
  // window under it; false when no window lies there.
  bool Click(QPoint at) const;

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

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;

  xcb_atom_t Atom(const char* name) const;
  std::vector<uint32_t> Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
};

}  // namespace qv::display::test
