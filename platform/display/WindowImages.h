#pragma once
// Where windows and bitmaps are drawn when the display runs: each top-level window
// has one image the size of its window rectangle, and its child windows draw on it,
// each clipped to its visible part (the ancestors' client areas, the siblings above
// it when it clips siblings, the visible children of a window that clips children).
// Bitmaps are images of their own.

#include <QImage>
#include <map>
#include <memory>

#include "platform/display/RasterSurface.h"

namespace qv::display {

// The part of a window (frame included) that shows on its top-level window's image,
// in screen coordinates.
QRegion VisiblePart(HWND window, HWND root);

class WindowImages final : public SurfaceProvider {
 public:
  WindowImages();

  DrawingSurface& WindowSurface(HWND window, POINT& clientOrigin) override;
  DrawingSurface& BitmapSurface(HBITMAP bitmap, SIZE size) override;
  void WindowDestroyed(HWND window) override;
  void BitmapDeleted(HBITMAP bitmap) override;

  // The image of a top-level window, sized to its window rectangle; a resized image
  // keeps its pixels, a new one is blank and the window is invalidated whole.
  QImage& ImageOf(HWND root);
  // Whether anything was drawn on the window's image since the last call.
  bool TakeDrawn(HWND root);

 private:
  // The image sized to the window, without invalidating: what drawing surfaces use.
  QImage& SizedImageOf(HWND root);

  struct Root {
    QImage image;
    bool drawn = false;
  };
  struct Bitmap {
    QImage image;
    std::unique_ptr<RasterSurface> surface;
  };

  // The bitmap's image: drawn on before, or read from the picture it was loaded from.
  Bitmap* KnownBitmap(HBITMAP bitmap);

  std::map<HWND, Root> roots_;
  std::map<HBITMAP, Bitmap> bitmaps_;
  HWND drawingRoot_ = nullptr;
  RasterSurface windowSurface_;
};

}  // namespace qv::display
