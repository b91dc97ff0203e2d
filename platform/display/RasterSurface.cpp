/*
 * Carries out the kernel's drawing operations on a QImage with QPainter. Each operation draws
 * inside Paint, which opens a painter on the current target, clipped to its region, and calls the
 * drawn callback afterwards. The kernel's pixel rules are kept where they differ from Qt's: line
 * ends are left out and outlines stay inside their rectangle. Blit takes bitmap images from the
 * lookup given at construction. Icons come from FileIcons or are drawn as a coloured disc with a
 * sign.
 */
#include "platform/display/RasterSurface.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <vector>

#include "platform/display/FileIcons.h"
#include "platform/display/FontFace.h"

namespace qv::display {

// The byte above the blue one is ignored.
QColor ColourOf(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

// RECT's right and bottom are exclusive: {10, 10, 20, 15} gives a 10 by 5 rectangle at 10, 10.
QRect RectOf(const RECT& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }

namespace {

// Widths below one become one; Qt's dash patterns count in pen widths, so dots are 1 on, 1 off and
// dashes 3 on, 1 off; other styles draw solid.
QPen PenOf(const LOGPEN& pen) {
  if (pen.lopnStyle == PS_NULL) return QPen(Qt::NoPen);
  QPen result(ColourOf(pen.lopnColor));
  result.setWidth(std::max<LONG>(1, pen.lopnWidth.x));
  result.setCapStyle(Qt::FlatCap);
  result.setJoinStyle(Qt::MiterJoin);
  if (pen.lopnStyle == PS_DOT) result.setDashPattern({1, 1});
  if (pen.lopnStyle == PS_DASH) result.setDashPattern({3, 1});
  return result;
}

constexpr DWORD kDestinationInvert = 0x00550009;

// Any style but BS_NULL draws as a solid brush in its colour.
QBrush BrushOf(const LOGBRUSH& brush) {
  if (brush.lbStyle == BS_NULL) return Qt::NoBrush;
  return QBrush(ColourOf(brush.lbColor));
}

}  // namespace

void RasterSurface::Paint(const std::function<void(QPainter&)>& draw) {
  // Without an image or with an empty clip nothing is drawn and the drawn callback is not called.
  if (!image_ || clip_.isEmpty()) return;
  QPainter painter(image_);
  painter.setClipRegion(clip_);
  draw(painter);
  if (drawn_) drawn_();
}

void RasterSurface::FillRect(const RECT& rect, COLORREF colour) {
  Paint([&](QPainter& p) { p.fillRect(RectOf(rect), ColourOf(colour)); });
}

void RasterSurface::Line(POINT from, POINT to, const LOGPEN& pen) {
  if (pen.lopnStyle == PS_NULL) return;
  Paint([&](QPainter& p) {
    // The end point itself is not drawn; a one-pixel pen covers the pixels from the start up to it.
    if (pen.lopnWidth.x <= 1 && pen.lopnStyle == PS_SOLID && (from.x == to.x || from.y == to.y)) {
      // From (5,2) to (5,6) fills rows 2 to 5; from (5,6) to (5,2), y = min(6, 3) = 3 fills rows 3
      // to 6, keeping the start and leaving out the end.
      const QRect span = from.x == to.x
                             ? QRect(from.x, std::min(from.y, to.y + 1), 1, std::abs(to.y - from.y))
                             : QRect(std::min(from.x, to.x + 1), from.y, std::abs(to.x - from.x), 1);
      p.fillRect(span, ColourOf(pen.lopnColor));
      return;
    }
    p.setPen(PenOf(pen));
    p.drawLine(from.x, from.y, to.x, to.y);
  });
}

void RasterSurface::Rectangle(const RECT& rect, const LOGPEN& pen, const LOGBRUSH& brush) {
  Paint([&](QPainter& p) {
    const QRect area = RectOf(rect);
    // The fill covers the whole rectangle and comes first, so the outline lies on top.
    if (brush.lbStyle != BS_NULL) p.fillRect(area, BrushOf(brush));
    if (pen.lopnStyle == PS_NULL) return;
    p.setPen(PenOf(pen));
    p.setBrush(Qt::NoBrush);
    const int width = std::max<LONG>(1, pen.lopnWidth.x);
    // A one-pixel rectangle in Qt also covers the right and bottom edge, so it is shrunk by one;
    // wider pens are inset by half their width, e.g. 2 for width 4, so the stroke stays inside.
    if (width == 1)
      p.drawRect(area.adjusted(0, 0, -1, -1));
    else
      p.drawRect(QRectF(area).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
  });
}

void RasterSurface::Ellipse(const RECT& rect, const LOGPEN& pen, const LOGBRUSH& brush) {
  Paint([&](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(PenOf(pen));
    p.setBrush(BrushOf(brush));
    // The half-pixel inset puts the outline's centre on pixel centres inside the rectangle.
    p.drawEllipse(QRectF(RectOf(rect)).adjusted(0.5, 0.5, -0.5, -0.5));
  });
}

void RasterSurface::Text(POINT origin, std::string_view text, const TextStyle& style) {
  if (text.empty()) return;
  const FontFace& face = FaceOf(style.font);
  const TEXTMETRIC& metrics = face.Metrics();
  Paint([&](QPainter& p) {
    const int width = face.Width(text);
    // The opaque background spans the text's width and the font's full height.
    if (style.opaque) p.fillRect(QRect(origin.x, origin.y, width, metrics.tmHeight), ColourOf(style.background));
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(static_cast<qsizetype>(text.size()));
    positions.reserve(static_cast<qsizetype>(text.size()));
    int x = 0;
    for (char ch : text) {
      const auto byte = static_cast<unsigned char>(ch);
      // Control bytes get no glyph but still advance the pen.
      if (byte >= 0x20) {
        glyphs.push_back(face.Glyph(byte));
        positions.push_back(QPointF(x, 0));
      }
      x += face.Advance(byte);
    }
    QGlyphRun run;
    run.setRawFont(face.Raw());
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    p.setPen(ColourOf(style.colour));
    // The origin is the text's top, so the baseline lies one ascent below it.
    p.drawGlyphRun(QPointF(origin.x, origin.y + metrics.tmAscent), run);
    // The underline lies half the descent below the baseline, at least one pixel.
    const int lineY = origin.y + metrics.tmAscent + std::max<LONG>(1, metrics.tmDescent / 2);
    if (style.font.lfUnderline) p.fillRect(QRect(origin.x, lineY, width, 1), ColourOf(style.colour));
    if (style.font.lfStrikeOut)
      p.fillRect(QRect(origin.x, origin.y + metrics.tmAscent * 2 / 3, width, 1), ColourOf(style.colour));
  });
}

void RasterSurface::Blit(const RECT& target, HBITMAP source, POINT sourceOrigin, DWORD rasterOperation) {
  const QRect area = RectOf(target);
  Paint([&](QPainter& p) {
    // Without a source only kDestinationInvert draws: it inverts the destination. Other operations
    // draw nothing.
    if (!source) {
      if (rasterOperation == kDestinationInvert) {
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.fillRect(area, Qt::black);
      }
      return;
    }
    const QImage* image = bitmaps_ ? bitmaps_(source) : nullptr;
    if (!image) return;
    // The source part is as large as the target, so nothing is stretched.
    const QRect from(sourceOrigin.x, sourceOrigin.y, area.width(), area.height());
    // Operations not listed here, such as SRCCOPY, keep the painter's default composition and draw
    // over the target.
    if (rasterOperation == SRCINVERT) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (rasterOperation == SRCAND) p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    if (rasterOperation == SRCPAINT) p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    p.drawImage(area.topLeft(), *image, from);
  });
}

void RasterSurface::Icon(const RECT& target, HICON icon) {
  const QRect area = RectOf(target);
  if (const QImage* picture = FileIcons::ImageOf(icon)) {
    // Images from FileIcons are scaled to the target rectangle.
    Paint([&](QPainter& p) { p.drawImage(area, *picture); });
    return;
  }
  // The program's own plain icons: a framed square in the icon's colour.
  const auto id = static_cast<unsigned>(reinterpret_cast<uintptr_t>(icon) & 0xFFFF);
  const QColor colour = id == 32513 ? QColor(200, 40, 40) : id == 32515 ? QColor(230, 170, 0) : QColor(0, 120, 215);
  Paint([&](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(area).adjusted(1, 1, -1, -1));
    p.setPen(Qt::white);
    QFont font("Liberation Sans");
    font.setBold(true);
    font.setPixelSize(std::max(6, area.height() * 2 / 3));
    p.setFont(font);
    p.drawText(area, Qt::AlignCenter, id == 32514 ? "?" : id == 32513 ? "x" : "!");
  });
}

}  // namespace qv::display
