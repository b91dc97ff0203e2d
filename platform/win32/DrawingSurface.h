#pragma once
// What a device context draws on. The kernel turns every drawing call into these
// few operations in device coordinates; the recorder (tests, headless runs), the
// raster image and the live window implement them.

#include <string_view>

#include "platform/win32/GdiTypes.h"

namespace qv {

// Everything a piece of text is drawn with.
struct TextStyle {
  LOGFONT font;
  COLORREF colour = 0;
  bool opaque = false;  // the background colour fills the text's cell
  COLORREF background = 0;
};

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;
  virtual void FillRect(const RECT& rect, COLORREF colour) = 0;
  virtual void Line(POINT from, POINT to, const LOGPEN& pen) = 0;
  virtual void Rectangle(const RECT& rect, const LOGPEN& pen, const LOGBRUSH& brush) = 0;
  virtual void Ellipse(const RECT& rect, const LOGPEN& pen, const LOGBRUSH& brush) = 0;
  // The text's cell starts at the origin (top-left).
  virtual void Text(POINT origin, std::string_view text, const TextStyle& style) = 0;
  // Copies part of a bitmap (or fills, for raster operations without source).
  virtual void Blit(const RECT& target, HBITMAP source, POINT sourceOrigin, DWORD rasterOperation) = 0;
  virtual void Icon(const RECT& target, HICON icon) = 0;
};

// Where windows and bitmaps are drawn. The default gives every window and every
// bitmap its own recorder (DrawingRecorder.h), with the client origin at (0, 0).
class SurfaceProvider {
 public:
  virtual ~SurfaceProvider() = default;
  // The surface of the window's client area and where the client origin lies on it.
  virtual DrawingSurface& WindowSurface(HWND window, POINT& clientOrigin) = 0;
  virtual DrawingSurface& BitmapSurface(HBITMAP bitmap, SIZE size) = 0;
  // The window or bitmap is gone; its surface may be dropped.
  virtual void WindowDestroyed(HWND window) = 0;
  virtual void BitmapDeleted(HBITMAP bitmap) = 0;
};

// Installs the provider (null: the recorder). It must outlive its use.
void SetSurfaceProvider(SurfaceProvider* provider);
SurfaceProvider& CurrentSurfaceProvider();

}  // namespace qv
