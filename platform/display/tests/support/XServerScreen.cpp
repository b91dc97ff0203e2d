#include "platform/display/tests/support/XServerScreen.h"

#include <cstdlib>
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

}  // namespace qv::display::test
