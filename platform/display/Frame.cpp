/*
 * Draws and hit-tests a kernel window's non-client frame in image coordinates. LayoutOf derives
 * the border, caption, caption boxes and menu bar rectangles from the window's style and system
 * metrics. PaintFrame paints the borders and scroll bars of the child windows, then the window's
 * own frame. FrameImage::Paint does the same but keeps the frame's four bands as pixels and
 * repaints them only when LookOf reports a change in size, style, activation, title or menu.
 * HitFrame uses the same layout to map a point to a frame part.
 */
#include "platform/display/Frame.h"

#include <QGlyphRun>
#include <QPainter>

#include "platform/display/FontFace.h"
#include "platform/display/RasterSurface.h"
#include "platform/display/WindowFacts.h"
#include "platform/display/WindowImages.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Menu.h"
#include "platform/win32/MenuBar.h"
#include "platform/win32/PopupMenu.h"
#include "platform/win32/Rect.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Focus.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/WindowStyles.h"

namespace qv::display {
namespace {

std::string MenuText(HMENU menu, int position) {
  char buffer[256] = {};
  // The zeroed buffer makes the result an empty string if nothing is written; at most 255
  // characters are kept.
  GetMenuString(menu, static_cast<UINT>(position), buffer, sizeof buffer, MF_BYPOSITION);
  return buffer;
}

// The text without its "&" marks, and where the marked letter is (-1: none).
std::pair<std::string, int> WithoutPrefix(const std::string& text) {
  std::string plain;
  int marked = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    // "&&" gives a literal "&" and a trailing "&" is kept as it is. "&File" gives ("File", 0),
    // "Save && Exit" gives ("Save & Exit", -1), and when several letters are marked the last one
    // wins.
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&') marked = static_cast<int>(plain.size());
    }
    plain += text[i];
  }
  return {plain, marked};
}

constexpr int kTitleIndent = 6;

// The title as it fits the width; a cut one ends in "...", so it shows it goes on.
std::string FittedTitle(const FontFace& face, std::string title, int width) {
  if (face.Width(title) <= width) return title;
  while (!title.empty() && face.Width(title + "...") > width) title.pop_back();
  return title + "...";
}

// Each glyph is placed at the pen position moved on by FontFace::Advance, not by Qt's shaping, so
// the drawn width equals Width(text). The cell is the text's top-left corner, and the baseline
// sits at its top plus the ascent.
void DrawPlainText(QPainter& painter, const FontFace& face, QPoint cell, const std::string& text, QColor colour) {
  int x = cell.x();
  painter.setPen(colour);
  for (unsigned char ch : text) {
    QGlyphRun run;
    run.setRawFont(face.Raw());
    run.setGlyphIndexes({face.Glyph(ch)});
    run.setPositions({QPointF(0, 0)});
    painter.drawGlyphRun(QPointF(x, cell.y() + face.Metrics().tmAscent), run);
    x += face.Advance(ch);
  }
}

void DrawBoxMark(QPainter& painter, QRect box, FramePart part, QColor colour) {
  if (box.isEmpty()) return;
  painter.setPen(QPen(colour, 1));
  // A 10 by 10 mark is placed around the box centre: its top-left is the centre minus (4, 4).
  const QRect mark = QRect(0, 0, 10, 10).translated(box.center() - QPoint(4, 4));
  switch (part) {
    case FramePart::Close:
      // Antialiasing is used only for the diagonal cross and switched off afterwards, so later
      // lines and fills stay whole pixels. The ends go to right()+1 because a QRect's right and
      // bottom are inclusive.
      painter.setRenderHint(QPainter::Antialiasing);
      painter.drawLine(QPointF(mark.left(), mark.top()), QPointF(mark.right() + 1, mark.bottom() + 1));
      painter.drawLine(QPointF(mark.right() + 1, mark.top()), QPointF(mark.left(), mark.bottom() + 1));
      painter.setRenderHint(QPainter::Antialiasing, false);
      break;
    case FramePart::Maximize:
      painter.drawRect(mark.adjusted(0, 0, -1, -1));
      break;
    case FramePart::Minimize:
      painter.drawLine(mark.left(), mark.center().y() + 1, mark.right(), mark.center().y() + 1);
      break;
    default:
      break;
  }
}

// RECT's right and bottom are exclusive, so its width and height are plain differences.
QRect QRectOf(const RECT& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }

// A one-pixel ring: one colour above and left, the other below and right. Its sides are
// filled as one-pixel rectangles, the same pixels as lines: lines under a clip that is no
// rectangle (a child's border) take the painter's slow way.
void PaintRing(QPainter& painter, const QRect& rect, int above, int below) {
  const QColor first = ColourOf(GetSysColor(above));
  const QColor second = ColourOf(GetSysColor(below));
  // A rectangle with no width or height would fill nothing, so it is drawn as lines instead.
  if (rect.width() <= 0 || rect.height() <= 0) {
    painter.setPen(first);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(second);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    return;
  }
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), first);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), first);
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), second);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), second);
}

// A raised face: light above and left, shadow below and right.
void PaintRaised(QPainter& painter, const QRect& rect) {
  painter.fillRect(rect, ColourOf(GetSysColor(COLOR_3DFACE)));
  PaintRing(painter, rect, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
}

// A filled triangle in the middle of the box, its tip toward the given side.
void PaintArrow(QPainter& painter, const QRect& box, Qt::Edge toward) {
  const QPointF centre = QRectF(box).center();
  // Half is a quarter of the box's shorter side, and at least 2. A 16 by 16 box gives 4, so the
  // triangle is 8 pixels across and 4 deep.
  const qreal half = std::max(2, std::min(box.width(), box.height()) / 4);
  QPolygonF triangle;
  switch (toward) {
    case Qt::TopEdge: triangle << centre + QPointF(-half, half / 2) << centre + QPointF(half, half / 2) << centre + QPointF(0, -half / 2); break;
    case Qt::BottomEdge: triangle << centre + QPointF(-half, -half / 2) << centre + QPointF(half, -half / 2) << centre + QPointF(0, half / 2); break;
    case Qt::LeftEdge: triangle << centre + QPointF(half / 2, -half) << centre + QPointF(half / 2, half) << centre + QPointF(-half / 2, 0); break;
    case Qt::RightEdge: triangle << centre + QPointF(-half / 2, -half) << centre + QPointF(-half / 2, half) << centre + QPointF(half / 2, 0); break;
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(ColourOf(GetSysColor(COLOR_BTNTEXT)));
  painter.drawPolygon(triangle);
  painter.setBrush(Qt::NoBrush);
}

// The window's scroll bars at the parts the kernel hit-tests.
void PaintScrollBars(HWND window, QPainter& painter, QPoint windowOrigin) {
  for (const int bar : {SB_VERT, SB_HORZ}) {
    const ScrollBarParts parts = ScrollBarPartsOf(window, bar);
    // A bar the window doesn't have comes back empty and is skipped.
    if (IsRectEmpty(&parts.bar)) continue;
    const bool vertical = bar == SB_VERT;
    painter.fillRect(QRectOf(parts.bar).translated(windowOrigin), ColourOf(GetSysColor(COLOR_SCROLLBAR)));
    const QRect less = QRectOf(parts.lessArrow).translated(windowOrigin);
    const QRect more = QRectOf(parts.moreArrow).translated(windowOrigin);
    PaintRaised(painter, less.adjusted(0, 0, -1, -1));
    PaintRaised(painter, more.adjusted(0, 0, -1, -1));
    PaintArrow(painter, less, vertical ? Qt::TopEdge : Qt::LeftEdge);
    PaintArrow(painter, more, vertical ? Qt::BottomEdge : Qt::RightEdge);
    PaintRaised(painter, QRectOf(parts.thumb).translated(windowOrigin).adjusted(0, 0, -1, -1));
  }
}

// The client edge: a shadow above and left, a light line below and right, twice; focused,
// the inner ring is the highlight colour all round.
void PaintSunkenEdge(QPainter& painter, const QRect& outer, bool focused) {
  PaintRing(painter, outer, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  const QRect inner = outer.adjusted(1, 1, -1, -1);
  if (focused)
    PaintRing(painter, inner, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
  else
    PaintRing(painter, inner, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
}

// Borders of the visible child windows: the frame's outer line, the window colour inside it.
void PaintChildBorders(HWND parent, HWND root, QPainter& painter, QPoint rootOrigin) {
  // Siblings are walked in order, and each child's own children are reached by the recursive call
  // at the end. All positions stay relative to the root's screen origin.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    const RECT insets = NonClientInsets(StyleOf(child), ExStyleOf(child), false, false);
    if (insets.left > 0) {
      RECT rect{};
      GetWindowRect(child, &rect);
      const QRect outer = QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top).translated(-rootOrigin);
      QRegion ring(outer);
      // The ring is the outer rectangle minus its inside, shrunk by the border insets, so only
      // border pixels can change.
      ring -= QRegion(outer.adjusted(insets.left, insets.top, -insets.right, -insets.bottom));
      // The clip is the part of the child visible within the root, moved into image coordinates
      // and cut down to the ring. Overlapping siblings therefore keep their pixels.
      painter.setClipRegion(VisiblePart(child, root).translated(-rootOrigin) & ring);
      // The whole outer rectangle is filled, and the clip limits the fill to the ring before the
      // edge lines go over it.
      painter.fillRect(outer, ColourOf(GetSysColor(COLOR_WINDOW)));
      // The focus shows on the border of whatever bordered control holds it.
      const bool focused = GetFocus() == child;
      if (ExStyleOf(child) & WS_EX_CLIENTEDGE) {
        PaintSunkenEdge(painter, outer, focused);
      } else {
        const int colour = focused ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW;
        PaintRing(painter, outer, colour, colour);
      }
    }
    if (StyleOf(child) & (WS_VSCROLL | WS_HSCROLL)) {
      RECT rect{};
      GetWindowRect(child, &rect);
      painter.setClipRegion(VisiblePart(child, root).translated(-rootOrigin));
      PaintScrollBars(child, painter, QPoint(rect.left, rect.top) - rootOrigin);
    }
    PaintChildBorders(child, root, painter, rootOrigin);
  }
}

}  // namespace

FrameLayout LayoutOf(HWND window) {
  FrameLayout layout;
  RECT rect{};
  GetWindowRect(window, &rect);
  layout.window = QRect(0, 0, rect.right - rect.left, rect.bottom - rect.top);
  const DWORD style = StyleOf(window);
  const DWORD exStyle = ExStyleOf(window);
  // A child window has no menu bar, so its layout never gets one.
  const HMENU menu = (style & WS_CHILD) ? nullptr : GetMenu(window);
  const RECT insets = NonClientInsets(style, exStyle, menu != nullptr, true);
  layout.client = layout.window.adjusted(insets.left, insets.top, -insets.right, -insets.bottom);
  const RECT frame = NonClientInsets(style, exStyle, false, false);
  layout.border = frame.left;
  int top = frame.bottom;  // the frame alone; the caption and menu lie below it
  if ((style & WS_CAPTION) == WS_CAPTION) {
    const int height = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    layout.caption = QRect(frame.left, top, layout.window.width() - frame.left - frame.right, height);
    top += height;
    // For a caption 18 high, each box is 17 wide and 16 tall, starts one pixel below the caption's
    // top, and ends at the caption's right. Each further box moves 17 to the left, so the boxes
    // touch.
    const int box = height - 2;
    QRect next(layout.caption.right() - box, layout.caption.top() + 1, box + 1, box);
    if (style & WS_SYSMENU) {
      layout.closeBox = next;
      next.translate(-box - 1, 0);
      // Maximize and minimize boxes appear together when either style bit is set, and only when
      // there is a close box.
      if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
        layout.maximizeBox = next;
        next.translate(-box - 1, 0);
        layout.minimizeBox = next;
      }
    }
  }
  if (menu) {
    layout.menuBar = QRect(frame.left, top, layout.window.width() - frame.left - frame.right, GetSystemMetrics(SM_CYMENU));
    for (const RECT& item : MenuBarItemRects(window)) layout.menuItems.push_back(QRectOf(item));
  }
  return layout;
}

namespace {

// Border, caption and menu bar, each pixel of the frame (the window outside its client area).
void PaintOwnFrame(HWND window, QPainter& painter, const FrameLayout& layout, bool active) {
  // Clipping to the window minus the client area keeps every fill below off the client's pixels.
  QRegion frame(layout.window);
  frame -= QRegion(layout.client);
  painter.setClipRegion(frame);
  const QColor captionColour = ColourOf(GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  // A borderless window keeps this face colour. A bordered one is then filled with the caption
  // colour, with a shadow-coloured outline on its outermost pixels.
  painter.fillRect(layout.window, ColourOf(GetSysColor(COLOR_3DFACE)));
  if (layout.border > 0) {
    painter.fillRect(layout.window, captionColour);
    painter.setPen(ColourOf(GetSysColor(COLOR_BTNSHADOW)));
    painter.drawRect(layout.window.adjusted(0, 0, -1, -1));
  }
  const FontFace& face = FaceOf(CurrentMetrics().MessageFont());
  // The text cell is centred vertically in the caption.
  const int textTop = layout.caption.top() + (layout.caption.height() - face.Metrics().tmHeight) / 2;
  if (!layout.caption.isEmpty()) {
    painter.fillRect(layout.caption, captionColour);
    char title[256] = {};
    GetWindowText(window, title, sizeof title);
    const QColor textColour = ColourOf(GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // The title band ends just left of the leftmost box: minimize when there is one, otherwise
    // close.
    const QRect& firstBox = !layout.minimizeBox.isEmpty() ? layout.minimizeBox : layout.closeBox;
    QRect titleBand = layout.caption;
    if (!firstBox.isEmpty()) titleBand.setRight(firstBox.left() - 1);
    // IntersectClip narrows the frame clip to the title band; the frame clip is set again after
    // the title is drawn.
    painter.setClipRect(titleBand, Qt::IntersectClip);
    const int titleLeft = layout.caption.left() + kTitleIndent;
    DrawPlainText(painter, face, QPoint(titleLeft, textTop),
                  FittedTitle(face, title, titleBand.right() - kTitleIndent - titleLeft), textColour);
    painter.setClipRegion(frame);
    DrawBoxMark(painter, layout.closeBox, FramePart::Close, textColour);
    DrawBoxMark(painter, layout.maximizeBox, FramePart::Maximize, textColour);
    DrawBoxMark(painter, layout.minimizeBox, FramePart::Minimize, textColour);
  }
  if (!layout.menuBar.isEmpty()) {
    painter.fillRect(layout.menuBar, ColourOf(GetSysColor(COLOR_MENUBAR)));
    const HMENU menu = GetMenu(window);
    const int menuTextTop = layout.menuBar.top() + (layout.menuBar.height() - face.Metrics().tmHeight) / 2;
    for (size_t i = 0; i < layout.menuItems.size(); ++i) {
      const auto [text, marked] = WithoutPrefix(MenuText(menu, static_cast<int>(i)));
      // Both grayed and disabled items are drawn in the gray text colour.
      const bool grayed = (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) != 0;
      const bool open = OpenMenuBarItem(window) == static_cast<int>(i);
      if (open) painter.fillRect(layout.menuItems[i], ColourOf(GetSysColor(COLOR_HIGHLIGHT)));
      const QColor colour =
          ColourOf(GetSysColor(grayed ? COLOR_GRAYTEXT : open ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
      // Each item's text is centred horizontally in its measured rectangle.
      const QPoint cell(layout.menuItems[i].left() + (layout.menuItems[i].width() - face.Width(text)) / 2, menuTextTop);
      DrawPlainText(painter, face, cell, text, colour);
      // The marked letter is underlined one pixel below the baseline, as wide as that letter's
      // advance.
      if (marked >= 0) {
        const int x = cell.x() + face.Width(std::string_view(text).substr(0, static_cast<size_t>(marked)));
        painter.fillRect(QRect(x, cell.y() + face.Metrics().tmAscent + 1,
                               face.Advance(static_cast<unsigned char>(text[static_cast<size_t>(marked)])), 1),
                         colour);
      }
    }
  }
}

// The painter comes back as it was given: a clip region set after a clip that was only
// switched off does not take effect (Qt 6.4), so the frame's fills would cover the client.
void PaintChildBordersOf(HWND window, QPainter& painter) {
  RECT rect{};
  GetWindowRect(window, &rect);
  painter.save();
  // The window's screen top-left is the origin, so children's screen rectangles land in image
  // coordinates.
  PaintChildBorders(window, window, painter, QPoint(rect.left, rect.top));
  painter.restore();
}

// The frame's four bands around the client area.
std::vector<QRect> FrameBands(const FrameLayout& layout) {
  const QRect& window = layout.window;
  const QRect& client = layout.client;
  std::vector<QRect> bands{
      QRect(0, 0, window.width(), client.top()),
      QRect(0, client.bottom() + 1, window.width(), window.height() - client.bottom() - 1),
      QRect(0, client.top(), client.left(), client.height()),
      QRect(client.right() + 1, client.top(), window.width() - client.right() - 1, client.height())};
  // Empty bands are dropped: a window whose client area fills it keeps none.
  std::erase_if(bands, [&](const QRect& band) { return band.intersected(window).isEmpty(); });
  return bands;
}

}  // namespace

void PaintFrame(HWND window, QImage& image, bool active) {
  QPainter painter(&image);
  // The child borders go first; the own frame follows under its own clip on the frame region.
  PaintChildBordersOf(window, painter);
  PaintOwnFrame(window, painter, LayoutOf(window), active);
}

FrameLook LookOf(HWND window, bool active) {
  FrameLook look;
  RECT rect{};
  GetWindowRect(window, &rect);
  look.size = QSize(rect.right - rect.left, rect.bottom - rect.top);
  look.style = StyleOf(window);
  look.exStyle = ExStyleOf(window);
  look.active = active;
  char title[256] = {};
  GetWindowText(window, title, sizeof title);
  look.title = title;
  if (const HMENU menu = (look.style & WS_CHILD) ? nullptr : GetMenu(window)) {
    look.openMenuItem = OpenMenuBarItem(window);
    for (int i = 0, count = GetMenuItemCount(menu); i < count; ++i)
      look.menuItems.emplace_back(MenuText(menu, i), GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION));
  }
  return look;
}

void FrameImage::Paint(HWND window, QImage& image, bool active) {
  const FrameLayout layout = LayoutOf(window);
  FrameLook look = LookOf(window, active);
  QPainter painter(&image);
  PaintChildBordersOf(window, painter);
  // When nothing the frame shows has changed, the stored band pixels are copied back instead of
  // painted. Child borders are repainted every time, since the look doesn't cover them.
  if (look_ == look) {
    for (const auto& [band, pixels] : bands_) painter.drawImage(band.topLeft(), pixels);
    return;
  }
  PaintOwnFrame(window, painter, layout, active);
  // The painter is ended so the frame's pixels are all in the image before the bands are copied.
  painter.end();
  bands_.clear();
  for (const QRect& band : FrameBands(layout)) bands_.emplace_back(band, image.copy(band));
  look_ = std::move(look);
}

// Parts are tried in order: client, close, maximize, minimize, menu items, caption, then the
// edges. A point outside the window returns the default hit. A corner gets two edges: with border
// 4 and width 200, x 197 and y 1 give right and top.
FrameHit HitFrame(const FrameLayout& layout, QPoint at) {
  FrameHit hit;
  if (!layout.window.contains(at)) return hit;
  if (layout.client.contains(at)) return {FramePart::Client, -1, {}};
  if (layout.closeBox.contains(at)) return {FramePart::Close, -1, {}};
  if (layout.maximizeBox.contains(at)) return {FramePart::Maximize, -1, {}};
  if (layout.minimizeBox.contains(at)) return {FramePart::Minimize, -1, {}};
  for (size_t i = 0; i < layout.menuItems.size(); ++i)
    if (layout.menuItems[i].contains(at)) return {FramePart::MenuItem, static_cast<int>(i), {}};
  if (layout.caption.contains(at)) return {FramePart::Caption, -1, {}};
  if (at.x() < layout.border) hit.edges |= Qt::LeftEdge;
  if (at.x() >= layout.window.width() - layout.border) hit.edges |= Qt::RightEdge;
  if (at.y() < layout.border) hit.edges |= Qt::TopEdge;
  if (at.y() >= layout.window.height() - layout.border) hit.edges |= Qt::BottomEdge;
  hit.part = hit.edges ? FramePart::Border : FramePart::None;
  return hit;
}

}  // namespace qv::display
