#include "platform/display/tests/support/FormCheck.h"

#include <QJsonArray>
#include <QRect>

#include "platform/win32/StandardControls.h"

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
  const QString className = node.value("class").toString();
  const auto style = static_cast<DWORD>(node.value("style").toInteger());
  const QSize client = RectOf(node.value("client")).size();
  const QSize line = SizeOf(node.value("extent"));
  const QSize wrapped = SizeOf(node.value("wrapped"));
  if (className.compare("Static", Qt::CaseInsensitive) == 0) {
    switch (style & SS_TYPEMASK) {
      case SS_LEFT:
      case SS_CENTER:
      case SS_RIGHT: return std::pair{(style & SS_CENTERIMAGE) ? line : wrapped, client};
      case SS_SIMPLE:
      case SS_LEFTNOWORDWRAP: return std::pair{line, client};
      default: return std::nullopt;
    }
  }
  if (className.compare("Button", Qt::CaseInsensitive) == 0) {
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
  return !Blank(node.value("text").toString()) &&
         (CaptionRoom(node) || node.value("class").toString().compare("Edit", Qt::CaseInsensitive) == 0);
}

void CheckControl(const QJsonObject& node, const QRect& windowClient, const QPoint& shotOrigin, const QImage& shot,
                  std::vector<std::string>& faults) {
  if (!HasState(node, "visible")) return;
  const QRect rect = RectOf(node.value("rect"));
  const QString text = node.value("text").toString();
  const bool isStatic = node.value("class").toString().compare("Static", Qt::CaseInsensitive) == 0;
  if (!windowClient.contains(rect)) faults.push_back(Name(node) + " lies outside the window");
  if (!(isStatic && text.isEmpty()) && !rect.isEmpty() && OneColour(shot, rect.translated(-shotOrigin)))
    faults.push_back(Name(node) + " is not drawn");
  else if (ShowsText(node) && OneColour(shot, RectOf(node.value("client")).translated(-shotOrigin)))
    faults.push_back(Name(node) + " shows no text");
  if (const auto room = CaptionRoom(node);
      room && (room->first.width() > room->second.width() || room->first.height() > room->second.height()))
    faults.push_back(Name(node) + " needs " + std::to_string(room->first.width()) + " x " +
                     std::to_string(room->first.height()) + " pixels for its text and has " +
                     std::to_string(room->second.width()) + " x " + std::to_string(room->second.height()));
  for (const QJsonValue& child : node.value("children").toArray())
    CheckControl(child.toObject(), windowClient, shotOrigin, shot, faults);
}

}  // namespace

std::vector<std::string> LookFaults(const QJsonObject& window, const QImage& shot) {
  std::vector<std::string> faults;
  const QPoint origin = RectOf(window.value("rect")).topLeft();
  const QRect client = RectOf(window.value("client"));
  const QImage picture = shot.convertToFormat(QImage::Format_RGB32);
  for (const QJsonValue& child : window.value("children").toArray())
    CheckControl(child.toObject(), client, origin, picture, faults);
  return faults;
}

}  // namespace qv::display::test
