#pragma once
// The drawing surface of tests and headless runs: it keeps the calls it gets.

#include <string>
#include <vector>

#include "platform/win32/DrawingSurface.h"

namespace qv {

struct DrawCall {
  enum class Kind { Fill, Line, Rectangle, Ellipse, Text, Blit, Icon };
  Kind kind = Kind::Fill;
  RECT rect;          // Fill, Rectangle, Ellipse, Blit target, Icon target
  POINT from, to;     // Line; Blit source origin in from
  std::string text;   // Text
  COLORREF colour = 0;      // fill, pen or text colour
  COLORREF background = 0;  // brush colour; text background when opaque
  bool opaque = false;
  LOGFONT font;       // Text
  HANDLE object = nullptr;  // Blit bitmap, Icon icon
  DWORD rasterOperation = 0;

  // One readable line, e.g. text (4,2) "OK" colour 000000 font Liberation Sans -12.
  std::string Describe() const;
};

class DrawingRecorder : public DrawingSurface {
 public:
  void FillRect(const RECT& rect, COLORREF colour) override;
  void Line(POINT from, POINT to, const LOGPEN& pen) override;
  void Rectangle(const RECT& rect, const LOGPEN& pen, const LOGBRUSH& brush) override;
  void Ellipse(const RECT& rect, const LOGPEN& pen, const LOGBRUSH& brush) override;
  void Text(POINT origin, std::string_view text, const TextStyle& style) override;
  void Blit(const RECT& target, HBITMAP source, POINT sourceOrigin, DWORD rasterOperation) override;
  void Icon(const RECT& target, HICON icon) override;

  const std::vector<DrawCall>& Calls() const { return calls_; }
  // The texts drawn, in order.
  std::vector<std::string> Texts() const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<DrawCall> calls_;
};

// The recorders windows and bitmaps draw on while no other surface provider is installed.
DrawingRecorder& WindowRecording(HWND window);
DrawingRecorder& BitmapRecording(HBITMAP bitmap);

}  // namespace qv
