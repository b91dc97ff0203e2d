#pragma once
// The X server's screen as its clients see it, for the tests that run on a real X server:
// its pixels read back (GetImage on the root window: what the framebuffer holds, every
// window included) and a mouse click sent to the window under a point, as the server
// would deliver a user's click (no window manager or input extension needed).

#include <xcb/xcb.h>

#include <QImage>
#include <QPoint>
#include <QRect>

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

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;
};

}  // namespace qv::display::test
