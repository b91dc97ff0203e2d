#include "platform/display/tests/support/XServerScreen.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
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

std::optional<std::pair<xcb_window_t, QPoint>> XServerScreen::InnermostAt(QPoint at) const {
  xcb_window_t window = root_;
  for (;;) {
    const Reply<xcb_translate_coordinates_reply_t> in(
        xcb_translate_coordinates_reply(connection_,
                                        xcb_translate_coordinates(connection_, root_, window, static_cast<int16_t>(at.x()),
                                                                  static_cast<int16_t>(at.y())),
                                        nullptr),
        &free);
    if (!in) return std::nullopt;
    if (in->child == XCB_NONE)
      return window == root_ ? std::nullopt : std::optional(std::pair(window, QPoint(in->dst_x, in->dst_y)));
    window = in->child;
  }
}

void XServerScreen::SendPointer(uint8_t type, xcb_window_t window, QPoint at, QPoint offset, uint16_t state) const {
  xcb_button_press_event_t event{};  // a motion event has the same layout
  event.response_type = type;
  event.detail = type == XCB_MOTION_NOTIFY ? 0 : 1;
  event.time = XCB_CURRENT_TIME;
  event.root = root_;
  event.event = window;
  event.child = XCB_NONE;
  event.root_x = static_cast<int16_t>(at.x());
  event.root_y = static_cast<int16_t>(at.y());
  event.event_x = static_cast<int16_t>(at.x() - offset.x());
  event.event_y = static_cast<int16_t>(at.y() - offset.y());
  event.state = state;
  event.same_screen = 1;
  const uint32_t mask = type == XCB_BUTTON_PRESS     ? XCB_EVENT_MASK_BUTTON_PRESS
                        : type == XCB_BUTTON_RELEASE ? XCB_EVENT_MASK_BUTTON_RELEASE
                                                     : XCB_EVENT_MASK_BUTTON_MOTION | XCB_EVENT_MASK_POINTER_MOTION;
  xcb_send_event(connection_, 0, window, mask, reinterpret_cast<const char*>(&event));
}

bool XServerScreen::Click(QPoint at) const { return Drag(at, at); }

bool XServerScreen::Drag(QPoint from, QPoint to) const {
  const std::optional<std::pair<xcb_window_t, QPoint>> under = InnermostAt(from);
  if (!under) return false;
  const auto [window, local] = *under;
  const QPoint offset = from - local;  // the window's origin on the screen
  SendPointer(XCB_BUTTON_PRESS, window, from, offset, 0);
  constexpr int kSteps = 4;
  for (int step = 1; to != from && step <= kSteps; ++step)
    SendPointer(XCB_MOTION_NOTIFY, window, from + (to - from) * step / kSteps, offset, XCB_BUTTON_MASK_1);
  SendPointer(XCB_BUTTON_RELEASE, window, to, offset, XCB_BUTTON_MASK_1);
  xcb_flush(connection_);
  return true;
}

void XServerScreen::MovePointer(QPoint at) const {
  xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()));
  xcb_flush(connection_);
}

xcb_window_t XServerScreen::FocusWindow() const {
  const Reply<xcb_get_input_focus_reply_t> reply(
      xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr), &free);
  return reply ? reply->focus : static_cast<xcb_window_t>(XCB_NONE);
}

bool XServerScreen::PressKey(uint32_t keySymbol) const {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  const Reply<xcb_get_keyboard_mapping_reply_t> mapping(
      xcb_get_keyboard_mapping_reply(connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count),
                                     nullptr),
      &free);
  if (!mapping) return false;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
  std::optional<xcb_keycode_t> key;
  for (int i = 0; i < count && !key; ++i)
    if (symbols[i * mapping->keysyms_per_keycode] == keySymbol) key = static_cast<xcb_keycode_t>(setup->min_keycode + i);
  const xcb_window_t focus = FocusWindow();
  if (!key || focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root_) return false;
  for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
    xcb_key_press_event_t event{};
    event.response_type = type;
    event.detail = *key;
    event.time = XCB_CURRENT_TIME;
    event.root = root_;
    event.event = focus;
    event.child = XCB_NONE;
    event.same_screen = 1;
    const uint32_t mask = type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
    xcb_send_event(connection_, 0, focus, mask, reinterpret_cast<const char*>(&event));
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

QRect XServerScreen::ScreenRectOf(xcb_window_t window) const {
  const Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr), &free);
  const Reply<xcb_translate_coordinates_reply_t> origin(
      xcb_translate_coordinates_reply(connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr),
      &free);
  if (!geometry || !origin) return {};
  return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

namespace {

// A client message about the window to the root window, where a window manager hears it.
void SendToWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                         std::initializer_list<uint32_t> data) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  std::copy(data.begin(), data.end(), event.data.data32);
  xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
}

}  // namespace

void XServerScreen::CloseThroughWindowManager(xcb_window_t window) const {
  constexpr uint32_t kFromAUser = 2;  // the source a pager or task bar names
  SendToWindowManager(connection_, root_, window, Atom("_NET_CLOSE_WINDOW"), {XCB_CURRENT_TIME, kFromAUser});
}

// The manager handles its events in their order: once it has set the frame extents of a
// window of ours, asked after everything else, it has handled what came before.
bool XServerScreen::SyncWithWindowManager(int timeoutMs) const {
  const xcb_window_t probe = xcb_generate_id(connection_);
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, probe, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  const xcb_atom_t extents = Atom("_NET_FRAME_EXTENTS");
  SendToWindowManager(connection_, root_, probe, Atom("_NET_REQUEST_FRAME_EXTENTS"), {});
  bool answered = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!answered && std::chrono::steady_clock::now() < deadline) {
    pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    poll(&readable, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
    while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_), &free}) {
      if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
      const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
      answered = answered || (changed->window == probe && changed->atom == extents);
    }
  }
  xcb_destroy_window(connection_, probe);
  xcb_flush(connection_);
  return answered;
}

}  // namespace qv::display::test
