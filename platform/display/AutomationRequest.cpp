/*
 * Turns one JSON request line into actions on the user-interface windows and into one JSON reply.
 * Start checks the line and its string arguments, which must fit Windows-1252, notes the count of
 * dropped input, and passes the request to Run, which dispatches by its name. Requests that only
 * read (tree, items, shot), and requests that fail, return their reply at once. Requests that give
 * input or wait return nothing; the caller then gets the reply from AtIdle once the thread is
 * idle. FindBySelector turns selector arguments into windows for every request, and the wait state
 * that StartWait sets is checked again by each AtIdle.
 */
#include "platform/display/AutomationRequest.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/display/Display.h"
#include "platform/display/Frame.h"
#include "platform/display/WindowFacts.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/Scan.h"
#include "platform/system/Clock.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/DroppedInput.h"
#include "platform/win32/Input.h"
#include "platform/win32/Menu.h"
#include "platform/win32/PopupMenu.h"
#include "platform/win32/Message.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"

namespace qv::display {

using namespace qv::literals;
namespace {

// Used by a wait that gives no number of milliseconds.
constexpr uint64_t kDefaultWaitMs = 5000;

std::string Json(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// The "ok" key is inserted last, so it overrides any "ok" the caller put in the object.
std::string OkReply(QJsonObject object = {}) {
  object.insert("ok", true);
  return Json(object);
}

// Window texts are held in Windows-1252; they become UTF-8 before going into JSON.
QString Utf(std::string_view text1252) { return QString::fromUtf8(Cp1252ToUtf8(text1252)); }

// The text in 1252, or nothing when a character has no byte there.
std::optional<std::string> Strict1252(const QString& text) {
  // A single character with no byte in the code page rejects the whole argument; it is not
  // replaced.
  std::string bytes;
  for (char32_t ch : text.toUcs4()) {
    const int byte = FromUnicode(CodePage::Cp1252, ch);
    if (byte < 0) return std::nullopt;
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

std::string WithoutAmpersands(std::string text) {
  std::erase(text, '&');
  return text;
}

bool IsClass(HWND window, const char* name) { return EqualNoCase1252(ClassOf(window), name); }

// The whole text must be an integer from INT32_MIN to UINT32_MAX, so both signed ids and unsigned
// handle values fit. Values above INT32_MAX wrap through uint32: "4294967295" gives -1, and the
// cast back to uint32 in FindBySelector restores 4294967295.
std::optional<int> Number(const std::string& text) {
  int64_t value = 0;
  const ScanResult scanned = ScanInteger(text, value);
  if (!scanned.ok || scanned.end != text.size() || value < INT32_MIN || value > UINT32_MAX) return std::nullopt;
  return static_cast<int>(static_cast<uint32_t>(value));
}

QJsonArray StateOf(HWND window) {
  QJsonArray state;
  const DWORD style = StyleOf(window);
  if (IsWindowVisible(window)) state.append("visible");
  if (IsIconic(window)) state.append("minimised");
  if (IsWindowEnabled(window)) state.append("enabled");
  if (GetFocus() == window) state.append("focused");
  if (GetActiveWindow() == window) state.append("active");
  if (IsClass(window, "Button")) {
    if (SendMessage(window, BM_GETCHECK, 0, 0) == BST_CHECKED) state.append("checked");
    // The button type sits in the style's low bits, so only a default push button matches here,
    // not a plain push button.
    if ((style & 0x0F) == BS_DEFPUSHBUTTON) state.append("default");
  }
  if (IsClass(window, "Edit") && (style & ES_READONLY)) state.append("read-only");
  if (IsClass(window, "ComboBox") && SendMessage(window, CB_GETDROPPEDSTATE, 0, 0)) state.append("dropped");
  return state;
}

// The room a window's text takes in the window's own font: on one line, and wrapped at the
// width of its client area. "&" marks no letter in a static with SS_NOPREFIX or in a
// window that is no button or static.
void AddTextExtents(HWND window, const std::string& text, const RECT& client, QJsonObject& node) {
  const bool prefixes = IsClass(window, "Button") || (IsClass(window, "Static") && !(StyleOf(window) & SS_NOPREFIX));
  const UINT format = DT_CALCRECT | DT_EXPANDTABS | (prefixes ? 0 : DT_NOPREFIX);
  // The window's own font is selected when it reports one; otherwise the default font of the
  // memory DC does the measuring.
  const HDC dc = CreateCompatibleDC(nullptr);
  if (const auto font = reinterpret_cast<HGDIOBJ>(SendMessage(window, WM_GETFONT, 0, 0))) SelectObject(dc, font);
  RECT line{0, 0, 0, 0};
  DrawText(dc, text.c_str(), -1, &line, format | DT_SINGLELINE);
  // Only the width is given; DT_CALCRECT with DT_WORDBREAK grows the bottom to the height the
  // wrapped lines need.
  RECT wrapped{0, 0, client.right - client.left, 0};
  DrawText(dc, text.c_str(), -1, &wrapped, format | DT_WORDBREAK);
  DeleteDC(dc);
  // Because both rectangles start at 0,0, right and bottom are the width and height.
  node.insert("extent", QJsonArray{line.right, line.bottom});
  node.insert("wrapped", QJsonArray{wrapped.right, wrapped.bottom});
}

QJsonObject Node(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  RECT client{};
  GetClientRect(window, &client);
  // The two corners of the client rectangle are turned into screen coordinates, so "rect" and
  // "client" are comparable.
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  QJsonObject node{{"handle", static_cast<qint64>(HandleValue(window))},
                   {"class", Utf(ClassOf(window))},
                   {"id", GetDlgCtrlID(window)},
                   {"text", Utf(TextOf(window))},
                   {"style", static_cast<qint64>(StyleOf(window))},
                   {"exstyle", static_cast<qint64>(GetWindowLong(window, GWL_EXSTYLE))},
                   {"rect", QJsonArray{rect.left, rect.top, rect.right, rect.bottom}},
                   {"client", QJsonArray{client.left, client.top, client.right, client.bottom}},
                   {"state", StateOf(window)}};
  if (const std::string text = TextOf(window); !text.empty() && IsWindowVisible(window))
    AddTextExtents(window, text, client, node);
  if (IsClass(window, "Edit")) {
    // The low word holds the left margin and the high word the right one.
    const auto margins = static_cast<DWORD>(SendMessage(window, EM_GETMARGINS, 0, 0));
    node.insert("margins", QJsonArray{LOWORD(margins), HIWORD(margins)});
  }
  QJsonArray children;
  // The recursion covers every descendant, including hidden ones; text extents are only added for
  // visible windows.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.append(Node(child));
  if (!children.isEmpty()) node.insert("children", children);
  return node;
}

// A field left unset matches any window.
struct Condition {
  std::optional<int> id;
  std::optional<std::string> className;
  std::optional<std::string> text;
};

bool Matches(HWND window, const Condition& condition) {
  if (condition.id && GetDlgCtrlID(window) != *condition.id) return false;
  if (condition.className && !EqualNoCase1252(ClassOf(window), *condition.className)) return false;
  // Ampersands are removed from the window text here and from the selector value in
  // FindBySelector, so "text=&OK" and "text=OK" both match a button labelled "&OK".
  if (condition.text && WithoutAmpersands(TextOf(window)) != *condition.text) return false;
  return true;
}

// A window is tested before its children, in child order. A hidden window never matches, but its
// children are still searched.
HWND SearchPreOrder(HWND window, const Condition& condition) {
  if (IsWindowVisible(window) && Matches(window, condition)) return window;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (HWND found = SearchPreOrder(child, condition)) return found;
  return nullptr;
}

// Each name maps to a virtual key and whether it is an extended key.
std::optional<std::pair<UINT, bool>> KeyNamed(const std::string& name) {
  static const std::map<std::string, std::pair<UINT, bool>> keys = {
      {"Return", {VK_RETURN, false}}, {"Enter", {VK_RETURN, false}},   {"KP_Enter", {VK_RETURN, true}},
      {"Escape", {VK_ESCAPE, false}}, {"Tab", {VK_TAB, false}},        {"BackSpace", {VK_BACK, false}},
      {"Space", {VK_SPACE, false}},   {"Delete", {VK_DELETE, true}},   {"Insert", {VK_INSERT, true}},
      {"Home", {VK_HOME, true}},      {"End", {VK_END, true}},         {"Page_Up", {VK_PRIOR, true}},
      {"Page_Down", {VK_NEXT, true}}, {"Left", {VK_LEFT, true}},       {"Right", {VK_RIGHT, true}},
      {"Up", {VK_UP, true}},          {"Down", {VK_DOWN, true}},       {"Menu", {VK_APPS, true}},
      {"KP_Delete", {VK_DECIMAL, false}}, {"KP_Add", {VK_ADD, false}}, {"KP_Subtract", {VK_SUBTRACT, false}},
      {"Shift", {VK_SHIFT, false}},   {"Ctrl", {VK_CONTROL, false}},   {"Control", {VK_CONTROL, false}},
      {"Alt", {VK_MENU, false}}};
  if (auto it = keys.find(name); it != keys.end()) return it->second;
  // "F5" gives VK_F1 + 4; "F0" and "F13" fail the range check and fall through.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F')
    if (const std::optional<int> n = Number(name.substr(1)); n && *n >= 1 && *n <= 12)
      return std::pair{VK_F1 + static_cast<UINT>(*n - 1), false};
  // A single letter or digit is its own virtual key in upper case, so "a" gives 'A'.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::pair{static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0]))), false};
  return std::nullopt;
}

POINT ClientCentre(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  // Client coordinates start at 0,0, so a 200×100 client area gives 100,50.
  return {rect.right / 2, rect.bottom / 2};
}

std::optional<int> FindMenuItem(HMENU menu, const std::string& label) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[256] = {};
    GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    std::string plain = text;
    // The shortcut after a tab is ignored. A label matches either exactly or with all ampersands
    // removed on both sides, and the first match wins.
    plain = plain.substr(0, plain.find('\t'));
    if (plain == label || WithoutAmpersands(plain) == WithoutAmpersands(label)) return i;
  }
  return std::nullopt;
}

// The popup a path of labels leads to from the menu, each popup on the way sent
// WM_INITMENUPOPUP as it opens; none when a label names no popup.
HMENU OpenPopupOfPath(HWND frame, HMENU menu, std::string path) {
  while (menu) {
    const size_t slash = path.find('/');
    const std::optional<int> position = FindMenuItem(menu, path.substr(0, slash));
    const HMENU popup = position ? GetSubMenu(menu, *position) : nullptr;
    if (popup) SendMessage(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(*position, FALSE));
    menu = popup;
    // A path with no slash ends after this label; its popup, or null when the label names a
    // command or nothing, is the result.
    if (slash == std::string::npos) break;
    path = path.substr(slash + 1);
  }
  return menu;
}

}  // namespace

std::string ErrorReply(const std::string& error) {
  return Json(QJsonObject{{"ok", false}, {"error", Utf(error)}});
}

HWND FindBySelector(const std::string& selector) {
  // The words "focus" and "active" and a plain number are checked first, so "12" means a handle; a
  // control id needs "id=12".
  if (selector == "focus") return GetFocus();
  if (selector == "active") return GetActiveWindow();
  if (const std::optional<int> handle = Number(selector)) {
    const HWND window = MakeHandle<HWND>(static_cast<uint32_t>(*handle));
    return IsWindow(window) ? window : nullptr;
  }
  Condition condition;
  bool everywhere = false;
  size_t start = 0;
  // The condition is "<=" so that the text after the last comma is read too. An empty selector or
  // a trailing comma gives an empty part with no '=', which finds nothing.
  while (start <= selector.size()) {
    const size_t end = std::min(selector.find(',', start), selector.size());
    const std::string part = selector.substr(start, end - start);
    start = end + 1;
    if (part == "any") {
      everywhere = true;
      continue;
    }
    const size_t equals = part.find('=');
    if (equals == std::string::npos) return nullptr;
    const std::string key = part.substr(0, equals);
    // Example: "class=Button,text=&OK" sets the class to Button and the text to OK. A key given
    // twice keeps its last value.
    const std::string value = WithoutAmpersands(part.substr(equals + 1));
    if (key == "id") {
      condition.id = Number(value);
      if (!condition.id) return nullptr;
    } else if (key == "class") {
      condition.className = value;
    } else if (key == "text") {
      condition.text = value;
    } else {
      return nullptr;
    }
  }
  // Without "any", only the active window and its descendants are searched; with it, every
  // top-level window is searched in z-order.
  if (!everywhere) {
    const HWND active = GetActiveWindow();
    return active ? SearchPreOrder(active, condition) : nullptr;
  }
  for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
    if (HWND found = SearchPreOrder(window, condition)) return found;
  return nullptr;
}

std::optional<std::string> AutomationRequest::Start(const std::string& line) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return ErrorReply("Die Anfrage ist kein JSON-Objekt.");
  const QJsonObject object = document.object();
  if (!object.value("request").isString()) return ErrorReply("Die Anfrage nennt keine Art (\"request\").");
  std::vector<std::string> args;
  for (const QJsonValue& arg : object.value("args").toArray()) {
    if (!arg.isString()) return ErrorReply(std::string("Die Argumente müssen Texte sein."_cp));
    const std::optional<std::string> bytes = Strict1252(arg.toString());
    if (!bytes) return ErrorReply(std::string("Ein Argument enthält Zeichen außerhalb von Windows-1252."_cp));
    args.push_back(*bytes);
  }
  // The count is taken before any input is given, so AtIdle can tell whether input from this
  // request was dropped.
  droppedBefore_ = DroppedInputCount();
  return Run(object.value("request").toString().toStdString(), args);
}

std::optional<std::string> AutomationRequest::Run(const std::string& request, const std::vector<std::string>& args) {
  // A missing argument yields no window, which each request reports as "Kein Fenster passt".
  const auto window = [&](size_t index) -> HWND { return index < args.size() ? FindBySelector(args[index]) : nullptr; };
  if (request == "tree") {
    QJsonArray windows;
    if (!args.empty()) {
      const HWND root = window(0);
      if (!root) return ErrorReply("Kein Fenster passt zu \"" + args[0] + "\".");
      windows.append(Node(root));
    } else {
      for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) windows.append(Node(top));
    }
    return OkReply({{"windows", windows}});
  }
  if (request == "items") {
    const HWND target = window(0);
    if (!target) return ErrorReply("Kein Fenster passt.");
    QJsonArray items;
    int selected = -1;
    // List boxes and combo boxes read the same data through different message sets, chosen here.
    const bool list = IsClass(target, "ListBox") || IsClass(target, "ComboLBox");
    if (list || IsClass(target, "ComboBox")) {
      const UINT count = list ? LB_GETCOUNT : CB_GETCOUNT;
      const UINT length = list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN;
      const UINT text = list ? LB_GETTEXT : CB_GETLBTEXT;
      const int n = static_cast<int>(SendMessage(target, count, 0, 0));
      for (int i = 0; i < n; ++i) {
        // One byte is added for the terminator, and a negative length is clamped to zero; c_str()
        // below cuts the item at its first NUL.
        std::string item(static_cast<size_t>(std::max<LRESULT>(0, SendMessage(target, length, i, 0))) + 1, '\0');
        SendMessage(target, text, i, reinterpret_cast<LPARAM>(item.data()));
        items.append(Utf(item.c_str()));
      }
      selected = static_cast<int>(SendMessage(target, list ? LB_GETCURSEL : CB_GETCURSEL, 0, 0));
    } else if (HMENU menu = IsClass(target, kPopupMenuClass) ? MenuOfWindow(target, &selected) : GetMenu(target)) {
      // A path names a popup of the menu bar ("&Datei/Dokument &erzeugen"), opened as the user would.
      if (args.size() > 1) menu = OpenPopupOfPath(GetAncestor(target, GA_ROOT), menu, args[1]);
      if (!menu) return ErrorReply("Kein Untermen\xFC \"" + args[1] + "\".");
      QJsonArray ids;
      QJsonArray grayed;
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char item[256] = {};
        GetMenuString(menu, static_cast<UINT>(i), item, sizeof item, MF_BYPOSITION);
        items.append(Utf(item));
        // -1 opens a popup, 0 is a separator.
        ids.append(GetSubMenu(menu, i) ? -1 : static_cast<int>(GetMenuItemID(menu, i)));
        grayed.append((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) != 0);
      }
      QJsonObject reply{{"items", items}, {"ids", ids}, {"grayed", grayed}, {"selected", selected}};
      // Screen rectangles are only given for the menu bar itself, not for a popup reached by a
      // path.
      if (args.size() == 1 && menu == GetMenu(target)) {
        // The bar's own items: where each lies on the screen, for a click as a user makes it.
        RECT window{};
        GetWindowRect(target, &window);
        QJsonArray rects;
        for (const QRect& item : LayoutOf(target).menuItems)
          rects.append(QJsonArray{window.left + item.left(), window.top + item.top(), window.left + item.right() + 1,
                                  window.top + item.bottom() + 1});
        reply.insert("rects", rects);
      }
      return OkReply(reply);
    } else if (const auto count = static_cast<int>(SendMessage(target, TB_BUTTONCOUNT, 0, 0)); count > 0) {
      // A tool bar: each button's command, whether it is grayed, its place in the bar.
      QJsonArray ids;
      QJsonArray grayed;
      QJsonArray rects;
      for (int i = 0; i < count; ++i) {
        TBBUTTON button;
        RECT rect{};
        SendMessage(target, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        SendMessage(target, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
        items.append(QString::number(button.idCommand));
        ids.append(button.idCommand);
        grayed.append(!(button.fsState & TBSTATE_ENABLED));
        rects.append(QJsonArray{rect.left, rect.top, rect.right, rect.bottom});
      }
      return OkReply({{"items", items}, {"ids", ids}, {"grayed", grayed}, {"rects", rects}});
    } else {
      return ErrorReply(std::string("Das Fenster hat keine Einträge."_cp));
    }
    // Only the list and combo box branch reaches this point; the other branches return their own
    // replies.
    return OkReply({{"items", items}, {"selected", selected}});
  }
  if (request == "key") return Key(args);
  if (request == "type") {
    if (args.size() != 1) return ErrorReply("type braucht einen Text.");
    input::TypeText(args[0]);
    // No reply now: AtIdle answers once the typed input has been handled, or reports it as
    // dropped.
    return std::nullopt;
  }
  if (request == "click") return Click(args);
  if (request == "menu") return Menu(args);
  if (request == "wait") return StartWait(args);
  if (request == "shot") {
    QImage image;
    // Only the single argument "screen" takes a picture of the whole screen; anything else is a
    // window selector.
    if (args.size() == 1 && args[0] == "screen") {
      image = display_.ShotScreen();
    } else {
      const HWND target = window(0);
      if (!target) return ErrorReply("Kein Fenster passt.");
      image = display_.Shot(target);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The picture is sent as PNG bytes in base64, so it fits in one JSON line.
    return OkReply({{"png", QString::fromLatin1(png.toBase64())}});
  }
  if (request == "close") {
    const HWND target = window(0);
    if (!target) return ErrorReply("Kein Fenster passt.");
    // As its close box: a window a modal loop disabled is not closed under the loop.
    const HWND root = GetAncestor(target, GA_ROOT);
    if (!IsWindowEnabled(root)) return ErrorReply("Das Fenster ist gesperrt.");
    // Posting closes the window later, as its close box would; the reply comes from AtIdle.
    PostMessage(root, WM_CLOSE, 0, 0);
    return std::nullopt;
  }
  if (request == "answer") return Answer(args);
  return ErrorReply("Unbekannte Anfrage \"" + request + "\".");
}

// Each argument is one stroke such as "Ctrl+Shift+F5": names before the last '+' are modifiers,
// and the last name is the key. Every stroke is parsed before any is sent, so one bad name sends
// nothing.
std::optional<std::string> AutomationRequest::Key(const std::vector<std::string>& args) {
  if (args.empty()) return ErrorReply("key braucht Tasten.");
  struct Stroke {
    std::vector<UINT> modifiers;
    UINT key;
    bool extended;
  };
  std::vector<Stroke> strokes;
  for (const std::string& keys : args) {
    Stroke stroke{};
    size_t start = 0;
    for (;;) {
      const size_t plus = keys.find('+', start + 1 > keys.size() ? keys.size() : start + 1);
      const std::string name = keys.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
      if (plus == std::string::npos) {
        const auto key = KeyNamed(name);
        if (!key) return ErrorReply("Unbekannte Taste \"" + name + "\".");
        stroke.key = key->first;
        stroke.extended = key->second;
        break;
      }
      if (name == "Shift")
        stroke.modifiers.push_back(VK_SHIFT);
      else if (name == "Ctrl" || name == "Control")
        stroke.modifiers.push_back(VK_CONTROL);
      else if (name == "Alt")
        stroke.modifiers.push_back(VK_MENU);
      else if (name == "AltGr")
        stroke.modifiers.insert(stroke.modifiers.end(), {VK_CONTROL, VK_MENU});
      else
        return ErrorReply("Unbekannte Umschalttaste \"" + name + "\".");
      start = plus + 1;
    }
    strokes.push_back(stroke);
  }
  // Example: "Ctrl+Shift+S" presses Ctrl, then Shift, then S, and releases Shift before Ctrl.
  for (const Stroke& stroke : strokes) {
    for (UINT modifier : stroke.modifiers) input::KeyDown(modifier);
    input::PressKey(stroke.key, stroke.extended);
    for (auto it = stroke.modifiers.rbegin(); it != stroke.modifiers.rend(); ++it) input::KeyUp(*it);
  }
  return std::nullopt;
}

std::optional<std::string> AutomationRequest::Click(const std::vector<std::string>& args) {
  if (args.empty()) return ErrorReply("click braucht ein Fenster.");
  const HWND target = FindBySelector(args[0]);
  if (!target || !IsWindowVisible(target)) return ErrorReply("Kein sichtbares Fenster passt zu \"" + args[0] + "\".");
  // By default the click is one left click at the centre of the client area.
  POINT at = ClientCentre(target);
  UINT button = VK_LBUTTON;
  int clicks = 1;
  size_t next = 1;
  // Two numbers after the selector are client coordinates. If either is not a number, both are
  // read as options and fail unless they are "right" or "double".
  if (args.size() >= 3) {
    const std::optional<int> x = Number(args[1]);
    const std::optional<int> y = Number(args[2]);
    if (x && y) {
      at = {*x, *y};
      next = 3;
    }
  }
  for (; next < args.size(); ++next) {
    if (args[next] == "right")
      button = VK_RBUTTON;
    else if (args[next] == "double")
      clicks = 2;
    else
      return ErrorReply("Unbekannte Angabe \"" + args[next] + "\".");
  }
  POINT screen = at;
  ClientToScreen(target, &screen);
  // A click that would land on another window, such as one lying on top, is refused; the target's
  // own children may take it.
  const HWND hit = WindowFromPoint(screen);
  if (hit != target && !IsChild(target, hit))
    return ErrorReply(std::string("Ein anderes Fenster bekäme den Klick ("_cp) + std::to_string(HandleValue(hit)) + ").");
  input::MoveMouse(screen);
  for (int i = 0; i < clicks; ++i) {
    input::MouseButton(button, true, screen);
    input::MouseButton(button, false, screen);
  }
  return std::nullopt;
}

std::optional<std::string> AutomationRequest::Menu(const std::vector<std::string>& args) {
  if (args.size() != 2) return ErrorReply("menu braucht ein Fenster und einen Eintrag.");
  const HWND target = FindBySelector(args[0]);
  const HWND frame = target ? GetAncestor(target, GA_ROOT) : nullptr;
  HMENU menu = frame ? GetMenu(frame) : nullptr;
  if (!menu) return ErrorReply(std::string("Das Fenster hat kein Menü."_cp));
  UINT command = 0;
  HMENU holder = nullptr;
  // A number is a command id; any other text is a path of labels separated by '/'.
  if (const std::optional<int> id = Number(args[1])) {
    command = static_cast<UINT>(*id);
    // The popups are opened as the user would, so update handlers set their states.
    std::vector<HMENU> pending{menu};
    // The search goes depth-first through every popup, and each popup is sent WM_INITMENUPOPUP
    // when it is found. It stops at the first popup that holds the command.
    while (!pending.empty() && !holder) {
      const HMENU current = pending.back();
      pending.pop_back();
      for (int i = 0; i < GetMenuItemCount(current); ++i) {
        if (const HMENU popup = GetSubMenu(current, i)) {
          SendMessage(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(i, FALSE));
          pending.push_back(popup);
        } else if (GetMenuItemID(current, i) == command) {
          holder = current;
        }
      }
    }
  } else {
    std::string path = args[1];
    holder = menu;
    for (;;) {
      const size_t slash = path.find('/');
      const std::optional<int> position = FindMenuItem(holder, path.substr(0, slash));
      if (!position) return ErrorReply(std::string("Kein Menüeintrag \""_cp) + path.substr(0, slash) + "\".");
      if (slash == std::string::npos) {
        command = GetMenuItemID(holder, *position);
        break;
      }
      const HMENU popup = GetSubMenu(holder, *position);
      if (!popup) return ErrorReply("\"" + path.substr(0, slash) + std::string("\" öffnet kein Menü."_cp));
      SendMessage(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(*position, FALSE));
      holder = popup;
      path = path.substr(slash + 1);
    }
  }
  if (!holder) return ErrorReply(std::string("Kein Menüeintrag "_cp) + args[1] + ".");
  // The state is read after the update handlers have run, so it is what the user would see.
  const UINT state = GetMenuState(holder, command, MF_BYCOMMAND);
  if (state & (MF_GRAYED | MF_DISABLED)) return ErrorReply(std::string("Der Menüeintrag ist gesperrt."_cp));
  // Posting WM_COMMAND acts as choosing the item; the reply waits for idle.
  PostMessage(frame, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return std::nullopt;
}

std::optional<std::string> AutomationRequest::Answer(const std::vector<std::string>& args) {
  if (args.size() != 1) return ErrorReply("answer braucht eine Wahl.");
  // An open popup menu is answered before any message box.
  if (const std::vector<HWND> menus = OpenMenuWindows(); !menus.empty()) return AnswerMenu(menus, args[0]);
  const HWND box = GetActiveWindow();
  if (!box || !IsClass(box, "#32770")) return ErrorReply("Es ist keine Meldung offen.");
  HWND button = nullptr;
  // A number names a control id in the box; other text names a button label, with ampersands
  // ignored.
  if (const std::optional<int> id = Number(args[0]))
    button = GetDlgItem(box, *id);
  else
    button = SearchPreOrder(box, Condition{std::nullopt, "Button", WithoutAmpersands(args[0])});
  if (!button) return ErrorReply("Die Meldung hat keine Wahl \"" + args[0] + "\".");
  // The button is clicked through its handle, so the hit test in Click applies here too.
  return Click({std::to_string(HandleValue(button))});
}

// Chooses in the open popup menu by id or by label (its text before the shortcut).
std::optional<std::string> AutomationRequest::AnswerMenu(const std::vector<HWND>& menus, const std::string& choice) {
  std::optional<int> id = Number(choice);
  // Menu levels are searched in order, and a number skips the label search. Items that open a
  // popup are never chosen by label.
  for (size_t level = 0; !id && level < menus.size(); ++level) {
    const HMENU menu = MenuOfWindow(menus[level]);
    for (int i = 0; !id && i < GetMenuItemCount(menu); ++i) {
      char text[256] = {};
      GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      const std::string label(text, std::strcspn(text, "\t"));
      if (!GetSubMenu(menu, i) && WithoutAmpersands(label) == WithoutAmpersands(choice))
        id = static_cast<int>(GetMenuItemID(menu, i));
    }
  }
  // An id that the open menu does not offer, or a label that matched nothing, gives the same
  // error.
  if (!id || !ChooseInOpenMenu(static_cast<UINT>(*id)))
    return ErrorReply(std::string("Das Men\xFC bietet \"") + choice + "\" nicht an.");
  return std::nullopt;
}

std::optional<std::string> AutomationRequest::StartWait(const std::vector<std::string>& args) {
  if (args.empty()) return ErrorReply("wait braucht eine Auswahl.");
  waiting_ = true;
  selector_ = args[0];
  uint64_t timeout = kDefaultWaitMs;
  for (size_t i = 1; i < args.size(); ++i) {
    // "gone" waits for the window to vanish; a non-negative number replaces the 5000 ms timeout.
    if (args[i] == "gone") {
      gone_ = true;
    } else if (const std::optional<int> ms = Number(args[i]); ms && *ms >= 0) {
      timeout = static_cast<uint64_t>(*ms);
    } else {
      return ErrorReply("Unbekannte Angabe \"" + args[i] + "\".");
    }
  }
  deadline_ = CurrentClock().NowMs() + timeout;
  // The condition is checked at once, so a wait that already holds is answered without idling.
  return AtIdle();
}

std::optional<std::string> AutomationRequest::AtIdle() {
  // For a request that gave input, a rise in the dropped-input count since Start means the input
  // was thrown away.
  if (!waiting_ && DroppedInputCount() > droppedBefore_)
    return ErrorReply(std::string("Die Eingabe wurde w\xE4hrend einer Wartezeit verworfen."));
  if (!waiting_) return OkReply();
  const HWND found = FindBySelector(selector_);
  const bool present = found && IsWindowVisible(found);
  // The condition holds when presence differs from gone_: a visible window while waiting for it,
  // or none while waiting for it to go. A window found in the first case returns its handle.
  if (present != gone_) {
    QJsonObject reply;
    if (present) reply.insert("handle", static_cast<qint64>(HandleValue(found)));
    return OkReply(reply);
  }
  // The deadline is checked only after the condition, so a condition met exactly at the deadline
  // still succeeds.
  if (deadline_ && CurrentClock().NowMs() >= *deadline_)
    return ErrorReply(gone_ ? "Das Fenster ist nicht verschwunden." : "Kein Fenster passt zu \"" + selector_ + "\".");
  return std::nullopt;
}

}  // namespace qv::display
