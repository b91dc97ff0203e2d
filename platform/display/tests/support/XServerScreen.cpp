/*
 * Talks to the X server over its own xcb connection, apart from the program under test: it reads
 * back the root window's pixels, walks windows, their geometry, properties and focus, and injects
 * input. Pointer events and single key presses go by SendEvent to the innermost or focused window,
 * while held keys and key chords go through XTEST's FakeInput, which the server handles as real
 * keyboard input. Window manager requests are EWMH client messages to the root window, and
 * SyncWithWindowManager lets a caller wait until the manager has handled them. Every reply is
 * owned by the Reply holder and freed on return.
 */
#include "platform/display/tests/support/XServerScreen.h"

#include <poll.h>
#include <sys/uio.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace qv::display::test {
namespace {

// libxcb allocates each reply with malloc and leaves freeing it to the caller; wrapping it here
// releases it on every return path.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

}  // namespace

// A null display name takes the DISPLAY environment variable; root_ is the first screen's root, to
// which all coordinates here refer.
XServerScreen::XServerScreen() : connection_(xcb_connect(nullptr, nullptr)) {
  if (Connected()) root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

// xcb_connect never returns null, even on failure, so there is always a connection object to
// release.
XServerScreen::~XServerScreen() { xcb_disconnect(connection_); }

bool XServerScreen::Connected() const { return xcb_connection_has_error(connection_) == 0; }

// Reads the area of the root in ZPixmap format with all planes. The reply is taken only at depth
// 24 with exactly four bytes a pixel and no row padding (100 x 50 needs 20000 bytes), so it maps
// straight onto RGB32; copy() detaches the image from the reply buffer freed on return. Any other
// reply gives a null image.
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

// Descends from the root one level at a time: translating the root point into the current window
// names the child that contains it, until no child does. Returns that innermost window with the
// point in its own coordinates; a point over the bare root gives nothing.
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
  // Detail 1 names the first button for press and release; motion has no button detail.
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
  // With propagate 0 the event reaches only the clients that selected this mask on the window
  // itself, not its ancestors.
  const uint32_t mask = type == XCB_BUTTON_PRESS     ? XCB_EVENT_MASK_BUTTON_PRESS
                        : type == XCB_BUTTON_RELEASE ? XCB_EVENT_MASK_BUTTON_RELEASE
                                                     : XCB_EVENT_MASK_BUTTON_MOTION | XCB_EVENT_MASK_POINTER_MOTION;
  xcb_send_event(connection_, 0, window, mask, reinterpret_cast<const char*>(&event));
}

// A click is a drag to the same point: press, no motion steps, release.
bool XServerScreen::Click(QPoint at) const { return Drag(at, at); }

bool XServerScreen::Drag(QPoint from, QPoint to) const {
  const std::optional<std::pair<xcb_window_t, QPoint>> under = InnermostAt(from);
  if (!under) return false;
  const auto [window, local] = *under;
  // local is the point inside the window, so from minus local is where the window's origin lies on
  // the screen.
  const QPoint offset = from - local;  // the window's origin on the screen
  SendPointer(XCB_BUTTON_PRESS, window, from, offset, 0);
  constexpr int kSteps = 4;
  // Four motion steps with button 1 held: from (0,0) to (40,20) passes (10,5), (20,10), (30,15),
  // (40,20). The loop is skipped when to equals from.
  for (int step = 1; to != from && step <= kSteps; ++step)
    SendPointer(XCB_MOTION_NOTIFY, window, from + (to - from) * step / kSteps, offset, XCB_BUTTON_MASK_1);
  // Every event goes to the window found under from, even when to lies over another window.
  SendPointer(XCB_BUTTON_RELEASE, window, to, offset, XCB_BUTTON_MASK_1);
  xcb_flush(connection_);
  return true;
}

// Unlike Drag, this moves the real pointer, so the server itself produces the motion and crossing
// events.
void XServerScreen::MovePointer(QPoint at) const {
  xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()));
  xcb_flush(connection_);
}

xcb_window_t XServerScreen::FocusWindow() const {
  const Reply<xcb_get_input_focus_reply_t> reply(
      xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr), &free);
  // None when the request fails.
  return reply ? reply->focus : static_cast<xcb_window_t>(XCB_NONE);
}

// Scans the keyboard mapping for the keycode whose first keysym, the unshifted one, equals the
// symbol; a symbol reached only with a modifier is not found. count covers min_keycode to
// max_keycode inclusive.
std::optional<xcb_keycode_t> XServerScreen::KeyOf(uint32_t keySymbol) const {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  const Reply<xcb_get_keyboard_mapping_reply_t> mapping(
      xcb_get_keyboard_mapping_reply(connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count),
                                     nullptr),
      &free);
  if (!mapping) return std::nullopt;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
  for (int i = 0; i < count; ++i)
    if (symbols[i * mapping->keysyms_per_keycode] == keySymbol) return static_cast<xcb_keycode_t>(setup->min_keycode + i);
  return std::nullopt;
}

bool XServerScreen::PressKey(uint32_t keySymbol) const {
  const std::optional<xcb_keycode_t> key = KeyOf(keySymbol);
  const xcb_window_t focus = FocusWindow();
  // None, pointer-root and the root leave no client window to address. No modifier state is set on
  // the events.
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

namespace {

xcb_extension_t g_xtest = {"XTEST", 0};  // libxcb keeps the extension's number in it
constexpr uint8_t kFakeInput = 2;         // XTEST's request

// XTEST's FakeInput request as the protocol lays it out.
struct FakeInputRequest {
  uint8_t major = 0;  // both opcodes and the length are filled in by libxcb
  uint8_t minor = 0;
  uint16_t length = 0;
  uint8_t type = 0;
  uint8_t detail = 0;
  uint16_t pad0 = 0;
  uint32_t time = XCB_CURRENT_TIME;
  xcb_window_t root = XCB_NONE;
  uint32_t pad1[2] = {};
  int16_t rootX = 0;
  int16_t rootY = 0;
  uint32_t pad2 = 0;
  uint16_t pad3 = 0;
  uint8_t pad4 = 0;
  uint8_t device = 0;
};
// Nine 4-byte words: the request length libxcb writes from this size must match what the server
// reads.
static_assert(sizeof(FakeInputRequest) == 36);

// The keyboard's Shift, held for a capital.
constexpr uint32_t kShift = 0xffe1;

}  // namespace

// Sends one FakeInput key event with CurrentTime, so the server acts at once, and device 0. The
// checked request with xcb_request_check blocks until the server has processed it, so true means
// it was accepted without error.
bool XServerScreen::FakeKey(xcb_keycode_t key, bool down) const {
  const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection_, &g_xtest);
  if (!xtest || !xtest->present) return false;  // sent anyway, libxcb would close the connection
  FakeInputRequest request;
  request.type = down ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
  request.detail = key;
  iovec parts[3] = {};  // libxcb may use the two before the request
  parts[2].iov_base = &request;
  parts[2].iov_len = sizeof request;
  // One iovec, the extension, FakeInput's minor opcode, and isvoid set since the request has no
  // reply.
  const xcb_protocol_request_t protocol{1, &g_xtest, kFakeInput, 1};
  const xcb_void_cookie_t cookie{xcb_send_request(connection_, XCB_REQUEST_CHECKED, parts + 2, &protocol)};
  const Reply<xcb_generic_error_t> error(xcb_request_check(connection_, cookie), &free);
  return !error;
}

// The key stays down until a later call with down false.
bool XServerScreen::HoldKey(uint32_t keySymbol, bool down) const {
  const std::optional<xcb_keycode_t> key = KeyOf(keySymbol);
  return key && FakeKey(*key, down);
}

bool XServerScreen::PressKeys(std::initializer_list<uint32_t> keySymbols) const {
  std::vector<xcb_keycode_t> keys;
  for (const uint32_t symbol : keySymbols) {
    const std::optional<xcb_keycode_t> key = KeyOf(symbol);
    if (!key) return false;
    keys.push_back(*key);
  }
  // Presses in order and releases in reverse, as a chord: {Shift, a} presses Shift, a, then
  // releases a, Shift. The call comes before && so every release is still sent after an earlier
  // failure, leaving no key held.
  bool pressed = true;
  for (const xcb_keycode_t key : keys) pressed = FakeKey(key, true) && pressed;
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) pressed = FakeKey(*key, false) && pressed;
  return pressed;
}

// Latin-1 keysyms equal the character codes, so 'a' is keysym 0x61; a capital becomes Shift plus
// its lower-case letter. Other characters are looked up by their own keysym, which KeyOf finds
// only as a key's unshifted symbol. Stops at the first character that cannot be typed.
bool XServerScreen::TypeOnKeyboard(std::string_view text) const {
  for (const char ch : text) {
    const bool capital = ch >= 'A' && ch <= 'Z';
    const uint32_t symbol = static_cast<unsigned char>(capital ? ch - 'A' + 'a' : ch);
    if (!(capital ? PressKeys({kShift, symbol}) : PressKeys({symbol}))) return false;
  }
  return true;
}

// only_if_exists is 0, so an unknown name is created; NONE comes only from a failed request.
xcb_atom_t XServerScreen::Atom(const char* name) const {
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
                            nullptr),
      &free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a window's property of the type; empty when it has none.
std::vector<uint32_t> XServerScreen::Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const {
  // Asks for up to 4096 32-bit units. The value length is in bytes, hence the division by 4; a
  // property of format 8 or 16 yields empty.
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, property, type, 0, 4096), nullptr),
      &free);
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// Only the root's direct children that are viewable, in the tree reply's order, with geometry
// relative to the root and the window they are transient for, or 0.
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
  // Empty when no manager has set the property.
  return Property(root_, Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
}

xcb_window_t XServerScreen::ActiveWindow() const {
  const std::vector<uint32_t> active = Property(root_, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
  return active.empty() ? 0 : active.front();
}

// 1024 units of 32 bits allow a title of 4096 bytes; a window without the property gives an empty
// string.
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

// Size comes from the geometry but position from translating the window's origin to the root, as
// geometry's x and y are relative to the parent.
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
  // SubstructureNotify and SubstructureRedirect on the root reach the manager, which selects
  // redirection there.
  xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
}

}  // namespace

constexpr uint32_t kFromAUser = 2;  // the source a pager or task bar names

void XServerScreen::CloseThroughWindowManager(xcb_window_t window) const {
  // Close takes the timestamp first, then the source.
  SendToWindowManager(connection_, root_, window, Atom("_NET_CLOSE_WINDOW"), {XCB_CURRENT_TIME, kFromAUser});
}

void XServerScreen::ActivateThroughWindowManager(xcb_window_t window) const {
  // Activation takes the source first, then the timestamp, then the requester's active window, 0
  // for none.
  SendToWindowManager(connection_, root_, window, Atom("_NET_ACTIVE_WINDOW"), {kFromAUser, XCB_CURRENT_TIME, 0});
}

// The value WM_CHANGE_STATE asks for and the first word of WM_STATE holds while a window is
// iconic.
constexpr uint32_t kIconicState = 3;

void XServerScreen::MinimiseThroughWindowManager(xcb_window_t window) const {
  SendToWindowManager(connection_, root_, window, Atom("WM_CHANGE_STATE"), {kIconicState});
}

// Counts as minimised only when the EWMH state lists hidden and the ICCCM WM_STATE is iconic too.
bool XServerScreen::ListedAsMinimised(xcb_window_t window) const {
  const std::vector<uint32_t> states = Property(window, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
  const std::vector<uint32_t> wmState = Property(window, Atom("WM_STATE"), Atom("WM_STATE"));
  return std::find(states.begin(), states.end(), Atom("_NET_WM_STATE_HIDDEN")) != states.end() && !wmState.empty() &&
         wmState.front() == kIconicState;
}

// A bare window on the root, with the parent's depth and visual, no border and no attributes;
// nothing here destroys it.
xcb_window_t XServerScreen::ShowOwnWindow(const QRect& rect) const {
  const xcb_window_t window = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, static_cast<int16_t>(rect.x()),
                    static_cast<int16_t>(rect.y()), static_cast<uint16_t>(rect.width()),
                    static_cast<uint16_t>(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0,
                    nullptr);
  xcb_map_window(connection_, window);
  xcb_flush(connection_);
  return window;
}

void XServerScreen::GiveFocusTo(xcb_window_t window) const {
  // Reverting to pointer-root lets focus follow the pointer if the window goes away.
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  xcb_flush(connection_);
}

// The manager handles its events in their order: once it has set the frame extents of a
// window of ours, asked after everything else, it has handled what came before.
bool XServerScreen::SyncWithWindowManager(int timeoutMs) const {
  // An unmapped 1 x 1 input-only probe that selects property changes on itself, so this connection
  // hears when the manager sets its frame extents.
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
    // Waits for the socket for the time left, then drains every queued event; events other than
    // the probe's property change are dropped here.
    poll(&readable, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
    while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_), &free}) {
      // Masking with 0x7F clears the bit that marks a sent event.
      if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
      const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
      answered = answered || (changed->window == probe && changed->atom == extents);
    }
  }
  // The probe is destroyed on both outcomes, so a timeout leaves no window behind.
  xcb_destroy_window(connection_, probe);
  xcb_flush(connection_);
  return answered;
}

}  // namespace qv::display::test
