#include "platform/display/tests/support/XServerScreen.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace qv::display::test {
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

}  // namespace

XServerScreen::XServerScreen() : connection_(xcb_connect(nullptr, nullptr)) {
  if (Connected()) root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

XServerScreen::~XServerScreen() { xcb_disconnect(connection_); }

bool XServerScreen::Connected() const { return xcb_connection_has_error(connection_) == 0; }

QImage XServerScreen::Grab(const QRect& area) const {
  const xcb_get_image_cookie_t cookie =
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(area.x()),
                    static_cast<int16_t>(area.y()), static_cast<uint16_t>(area.width()),
                    static_cast<uint16_t>(area.height()), ~0u);
  const Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(connection_, cookie, nullptr), &free);
  if (!reply || reply->depth != 24 || xcb_get_image_data_length(reply.get()) != area.width() * area.height() * 4)
    return {};
  return QImage(xcb_get_image_data(reply.get()), area.width(), area.height(), area.width() * 4, QImage::Format_RGB32)
      .copy();
}

bool XServerScreen::Click(QPoint at) const {
  const Reply<xcb_translate_coordinates_reply_t> under(
      xcb_translate_coordinates_reply(
          connection_,
          xcb_translate_coordinates(connection_, root_, root_, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y())),
          nullptr),
      &free);
  if (!under || under->child == XCB_NONE) return false;
  const xcb_window_t window = under->child;
  const Reply<xcb_translate_coordinates_reply_t> local(
      xcb_translate_coordinates_reply(
          connection_,
          xcb_translate_coordinates(connection_, root_, window, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y())),
          nullptr),
      &free);
  if (!local) return false;
  for (const uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
    xcb_button_press_event_t event{};
    event.response_type = type;
    event.detail = 1;
    event.time = XCB_CURRENT_TIME;
    event.root = root_;
    event.event = window;
    event.child = XCB_NONE;
    event.root_x = static_cast<int16_t>(at.x());
    event.root_y = static_cast<int16_t>(at.y());
    event.event_x = local->dst_x;
    event.event_y = local->dst_y;
    event.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
    event.same_screen = 1;
    const uint32_t mask = type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE;
    xcb_send_event(connection_, 0, window, mask, reinterpret_cast<const char*>(&event));
  }
  xcb_flush(connection_);
  return true;
}

xcb_atom_t XServerScreen::Atom(const char* name) const {
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
                            nullptr),
      &free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a window's property of the type; empty when it has none.
std::vector<uint32_t> XServerScreen::Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const {
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, property, type, 0, 4096), nullptr),
      &free);
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

std::vector<XServerScreen::TopWindow> XServerScreen::TopWindows() const {
  std::vector<TopWindow> windows;
  const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr),
                                           &free);
  if (!tree) return windows;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, children[i]), nullptr),
        &free);
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, children[i]), nullptr), &free);
    if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    const std::vector<uint32_t> owner = Property(children[i], XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    windows.push_back({children[i], QRect(geometry->x, geometry->y, geometry->width, geometry->height),
                       owner.empty() ? 0 : owner.front()});
  }
  return windows;
}

std::vector<xcb_window_t> XServerScreen::ManagedStacking() const {
  return Property(root_, Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
}

xcb_window_t XServerScreen::ActiveWindow() const {
  const std::vector<uint32_t> active = Property(root_, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
  return active.empty() ? 0 : active.front();
}

std::string XServerScreen::TitleOf(xcb_window_t window) const {
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection_,
                             xcb_get_property(connection_, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 1024),
                             nullptr),
      &free);
  if (!reply) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

}  // namespace qv::display::test
