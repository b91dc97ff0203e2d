#pragma once
// Drawing on an image: the kernel's drawing operations in the image's pixels,
// clipped to a region (a window's visible part) and shifted by an offset.

#include <QImage>
#include <QRegion>
#include <functional>

#include "platform/win32/DrawingSurface.h"

class QPainter;

namespace qv::display {

class RasterSurface final : public DrawingSurface {
 public:
  // Finds the image of a bitmap for Blit; null when it has none.
  using BitmapImages = std::function<const QImage*(HBITMAP)>;

  RasterSurface(BitmapImages bitmaps, std::function<void()> drawn)
      : bitmaps_(std::move(bitmaps)), drawn_(std::move(drawn)) {}

  // Where the next operations go: the image and the part of it that may change.
  void Target(QImage* image, QRegion clip) {
    image_ = image;
    clip_ = std::move(clip);
  }

  void FillRect(const RECT& rect, COLORREF colour) override;
  void Line(POINT from, POINT to, const LOGPEN& pen) override;
  void Rectangle(const RECT& rect, const LOGPEN& pen, const LOGBRUSH& brush) override;
  void Ellipse(const RECT& rect, const LOGPEN& pen, const LOGBRUSH& brush) override;
  void Text(POINT origin, std::string_view text, const TextStyle& style) override;
  void Blit(const RECT& target, HBITMAP source, POINT sourceOrigin, DWORD rasterOperation) override;
  void Icon(const RECT& target, HICON icon) override;

 private:
  // Runs the drawing with a painter clipped to the target; nothing without one.
  void Paint(const std::function<void(QPainter&)>& draw);

  BitmapImages bitmaps_;
  std::function<void()> drawn_;
  QImage* image_ = nullptr;
  QRegion clip_;
};

QColor ColourOf(COLORREF colour);
QRect RectOf(const RECT& rect);

}  // namespace qv::display
