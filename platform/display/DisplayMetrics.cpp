/*
 * Takes the screen size and work area from Qt's primary screen, except offscreen or when there is
 * none, where the fixed metrics answer. Every other system metric stays fixed. Text is measured
 * with the face FaceOf picks for the font.
 */
#include "platform/display/DisplayMetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/display/FontFace.h"

namespace qv::display {

// Only the screen's width and height come from Qt.
int DisplayMetrics::SystemMetric(int index) const {
  const QScreen* screen = offscreen_ ? nullptr : QGuiApplication::primaryScreen();
  if (screen && index == SM_CXSCREEN) return screen->geometry().width();
  if (screen && index == SM_CYSCREEN) return screen->geometry().height();
  return FixedMetrics::SystemMetric(index);
}

RECT DisplayMetrics::WorkArea() const {
  const QScreen* screen = offscreen_ ? nullptr : QGuiApplication::primaryScreen();
  if (!screen) return FixedMetrics::WorkArea();
  const QRect area = screen->availableGeometry();
  return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

TEXTMETRIC DisplayMetrics::TextMetrics(const LOGFONT& font) const { return FaceOf(font).Metrics(); }

// The height is the face's tmHeight whatever the text, even when it is empty.
SIZE DisplayMetrics::TextExtent(const LOGFONT& font, std::string_view text) const {
  const FontFace& face = FaceOf(font);
  return {face.Width(text), face.Metrics().tmHeight};
}

}  // namespace qv::display
