#include "platform/display/tests/support/FormCheck.h"

#include <QJsonArray>
#include <QRect>

#include "platform/win32/StandardControls.h"
#include "platform/win32/WindowStyles.h"

namespace qv::display::test {
namespace {

// The kernel's check box and radio button: the mark's box, then a gap, then the caption.
constexpr int kCheckMarkRoom = 13 + 4;
// A push button keeps its focus frame 4 pixels inside: the caption must fit within it.
constexpr int kPushButtonPadding = 2 * 4;
// A group box's caption starts 8 pixels in.
constexpr int kGroupBoxPadding = 2 * 8;

QRect RectOf(const QJsonValue& value) {
  const QJsonArray r = value.toArray();
  return QRect(QPoint(r[0].toInt(), r[1].toInt()), QPoint(r[2].toInt() - 1, r[3].toInt() - 1));
}

QSize SizeOf(const QJsonValue& value) {
  const QJsonArray r = value.toArray();
  return QSize(r[0].toInt(), r[1].toInt());
}

bool IsClass(const QJsonObject& node, const char* name) {
  return node.value("class").toString().compare(name, Qt::CaseInsensitive) == 0;
}

bool HasState(const QJsonObject& node, const char* state) { return node.value("state").toArray().contains(state); }

std::string Name(const QJsonObject& node) {
  return node.value("class").toString().toStdString() + " " + std::to_string(node.value("id").toInt()) + " \"" +
         node.value("text").toString().toStdString() + "\"";
}

bool OneColour(const QImage& shot, const QRect& area) {
  const QRect inside = area & shot.rect();
  if (inside.isEmpty()) return true;
  const QRgb first = shot.pixel(inside.topLeft());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (shot.pixel(x, y) != first) return false;
  return true;
}

bool Blank(const QString& text) { return text.trimmed().isEmpty(); }

// The room the caption needs and the room it has, or nothing for a window without a caption
// of its own (edits and combo boxes show data; bitmaps, icons and frames no text).
std::optional<std::pair<QSize, QSize>> CaptionRoom(const QJsonObject& node) {
  if (!node.contains("extent")) return std::nullopt;
  const auto style = static_cast<DWORD>(node.value("style").toInteger());
  const QSize client = RectOf(node.value("client")).size();
  const QSize line = SizeOf(node.value("extent"));
  const QSize wrapped = SizeOf(node.value("wrapped"));
  if (IsClass(node, "Static")) {
    switch (style & SS_TYPEMASK) {
      case SS_LEFT:
      case SS_CENTER:
      case SS_RIGHT: return std::pair{(style & SS_CENTERIMAGE) ? line : wrapped, client};
      case SS_SIMPLE:
      case SS_LEFTNOWORDWRAP: return std::pair{line, client};
      default: return std::nullopt;
    }
  }
  if (IsClass(node, "Button")) {
    if (style & (BS_ICON | BS_BITMAP)) return std::nullopt;
    const QSize text = (style & BS_MULTILINE) ? wrapped : line;
    switch (style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON: return std::pair{text, client - QSize(kPushButtonPadding, 0)};
      case BS_GROUPBOX: return std::pair{text, client - QSize(kGroupBoxPadding, 0)};
      case BS_OWNERDRAW:
      case BS_USERBUTTON: return std::nullopt;
      default: return std::pair{text, client - QSize(kCheckMarkRoom, 0)};
    }
  }
  return std::nullopt;
}

// A window that shows its text: a caption, or the text of an edit.
bool ShowsText(const QJsonObject& node) {
  return !Blank(node.value("text").toString()) && (CaptionRoom(node) || IsClass(node, "Edit"));
}

bool HasBorder(const QJsonObject& node) {
  return (node.value("style").toInteger() & WS_BORDER) || (node.value("exstyle").toInteger() & WS_EX_CLIENTEDGE);
}

// A window that draws nothing of its own while it has no text: a plain static, and an
// edit without border (a grid's cell editor).
bool DrawsNothingEmpty(const QJsonObject& node) {
  return node.value("text").toString().isEmpty() &&
         (IsClass(node, "Static") || (IsClass(node, "Edit") && !HasBorder(node)));
}

// A group box or a tab control frames other controls.
bool FramesOthers(const QJsonObject& node) {
  return IsClass(node, "SysTabControl32") ||
         (IsClass(node, "Button") && (node.value("style").toInteger() & BS_TYPEMASK) == BS_GROUPBOX);
}

// The fields of a form lie side by side: no visible control of a dialog covers part of
// another. Two borders on one line of pixels are the layout's rounding, no overlap.
void CheckOverlaps(const QJsonObject& dialog, std::vector<std::string>& faults) {
  std::vector<QJsonObject> shown;
  for (const QJsonValue& child : dialog.value("children").toArray()) {
    const QJsonObject node = child.toObject();
    if (HasState(node, "visible") && !FramesOthers(node)) shown.push_back(node);
  }
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const QRect common = RectOf(shown[i].value("rect")) & RectOf(shown[j].value("rect"));
      if (common.width() > 1 && common.height() > 1)
        faults.push_back(Name(shown[i]) + " overlaps " + Name(shown[j]) + " by " + std::to_string(common.width()) +
                         " x " + std::to_string(common.height()) + " pixels");
    }
}

// parentClient: the client area of the parent in screen coordinates, where the control
// must lie whole (a field of a frame's form pane past the pane's edge lies under the
// frame's border or its status bar, cut).
void CheckControl(const QJsonObject& node, const QJsonObject& parent, const QRect& parentClient, bool inWindow,
                  const QPoint& shotOrigin, const QImage& shot, std::vector<std::string>& faults) {
  if (!HasState(node, "visible")) return;
  const QRect rect = RectOf(node.value("rect"));
  if (!parentClient.contains(rect))
    faults.push_back(Name(node) + (inWindow ? " lies outside the window" : " lies outside " + Name(parent)));
  if (IsClass(node, "Edit") && IsClass(parent, "#32770") && !HasBorder(node))
    faults.push_back(Name(node) + " has no border: a field of a form looks like a label");
  if (!DrawsNothingEmpty(node) && !rect.isEmpty() && OneColour(shot, rect.translated(-shotOrigin)))
    faults.push_back(Name(node) + " is not drawn");
  else if (ShowsText(node) && OneColour(shot, RectOf(node.value("client")).translated(-shotOrigin)))
    faults.push_back(Name(node) + " shows no text");
  if (const auto room = CaptionRoom(node);
      room && (room->first.width() > room->second.width() || room->first.height() > room->second.height()))
    faults.push_back(Name(node) + " needs " + std::to_string(room->first.width()) + " x " +
                     std::to_string(room->first.height()) + " pixels for its text and has " +
                     std::to_string(room->second.width()) + " x " + std::to_string(room->second.height()));
  if (IsClass(node, "#32770")) CheckOverlaps(node, faults);
  const QRect client = RectOf(node.value("client"));
  for (const QJsonValue& child : node.value("children").toArray())
    CheckControl(child.toObject(), node, client, false, shotOrigin, shot, faults);
}

}  // namespace

std::vector<std::string> LookFaults(const QJsonObject& window, const QImage& shot) {
  std::vector<std::string> faults;
  const QPoint origin = RectOf(window.value("rect")).topLeft();
  const QRect client = RectOf(window.value("client"));
  const QImage picture = shot.convertToFormat(QImage::Format_RGB32);
  if (OneColour(picture, picture.rect())) faults.push_back(Name(window) + " is not drawn");
  if (IsClass(window, "#32770")) CheckOverlaps(window, faults);
  for (const QJsonValue& child : window.value("children").toArray())
    CheckControl(child.toObject(), window, client, true, origin, picture, faults);
  return faults;
}

}  // namespace qv::display::test
