#include "platform/display/WindowManagerPresence.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace qv::display {
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name),
                            nullptr),
      &free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The window the window's property names; none when it names none.
xcb_window_t NamedWindow(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
                             nullptr),
      &free);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) return XCB_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// A manager that ended may leave its name on the root window: the window it names must
// still be there and name itself.
bool XWindowManagerRuns(xcb_connection_t* connection) {
  const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
  if (check == XCB_ATOM_NONE) return false;  // nobody ever named it on this server
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_window_t manager = NamedWindow(connection, root, check);
  return manager != XCB_NONE && NamedWindow(connection, manager, check) == manager;
}

}  // namespace

bool WindowManagerRuns() {
  if (QGuiApplication::platformName() == "offscreen") return false;
  if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
    return XWindowManagerRuns(x11->connection());
  return true;
}

}  // namespace qv::display
