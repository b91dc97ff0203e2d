/*
 * Keeps a list of the drawing calls made to each window and each bitmap, so they can be read back
 * as data or as text. RecordingProvider, a kernel part, hands out one DrawingRecorder per handle
 * value as the drawing surface, and drops it when the window is destroyed or the bitmap deleted.
 * CurrentSurfaceProvider answers the provider set by SetSurfaceProvider, else that recording
 * provider. Each recorder appends one DrawCall per call in order, and DrawCall::Describe writes a
 * call as one line of text.
 */
#include "platform/win32/DrawingRecorder.h"

#include <cstdio>
#include <map>
#include <memory>

#include "platform/win32/internal/Kernel.h"

namespace qv {

namespace {

std::string Hex(COLORREF colour) {
  char text[8];
  // The low 24 bits as six hex digits in COLORREF order, so RGB(255, 0, 0), which is 0x0000FF,
  // prints as 0000FF; eight bytes hold the six digits and the terminator.
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(colour & 0xFFFFFF));
  return text;
}

std::string Coordinates(const RECT& rect) {
  return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom) + ")";
}

std::string Coordinates(POINT point) { return "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")"; }

using RecorderMap = std::map<uint32_t, std::unique_ptr<DrawingRecorder>>;

DrawingRecorder& RecorderIn(RecorderMap& recorders, uint32_t key) {
  // operator[] adds an empty slot for a new key, filled here; map nodes do not move, so the
  // reference stays valid as other recorders are added.
  auto& recorder = recorders[key];
  if (!recorder) recorder = std::make_unique<DrawingRecorder>();
  return *recorder;
}

class RecordingProvider : public SurfaceProvider {
 public:
  DrawingSurface& WindowSurface(HWND window, POINT& clientOrigin) override {
    // The client origin answered is always (0,0).
    clientOrigin = {};
    return WindowRecorder(window);
  }
  DrawingSurface& BitmapSurface(HBITMAP bitmap, SIZE) override { return BitmapRecorder(bitmap); }
  // Erasing the recorder lets a later window with the same handle value start with no calls.
  void WindowDestroyed(HWND window) override { windows_.erase(HandleValue(window)); }
  void BitmapDeleted(HBITMAP bitmap) override { bitmaps_.erase(HandleValue(bitmap)); }
  DrawingRecorder& WindowRecorder(HWND window) { return RecorderIn(windows_, HandleValue(window)); }
  DrawingRecorder& BitmapRecorder(HBITMAP bitmap) { return RecorderIn(bitmaps_, HandleValue(bitmap)); }

 private:
  RecorderMap windows_;
  RecorderMap bitmaps_;
};

RecordingProvider& Recording() {
  return TheKernel().Part<RecordingProvider>();
}

// The recorder is also the default surface provider.
SurfaceProvider*& InstalledProvider() {
  static SurfaceProvider* provider = nullptr;
  return provider;
}

}  // namespace

std::string DrawCall::Describe() const {
  switch (kind) {
    case Kind::Fill:
      return "fill " + Coordinates(rect) + " " + Hex(colour);
    case Kind::Line:
      return "line " + Coordinates(from) + " " + Coordinates(to) + " " + Hex(colour);
    case Kind::Rectangle:
      return "rectangle " + Coordinates(rect) + " pen " + Hex(colour) + " brush " + Hex(background);
    case Kind::Ellipse:
      return "ellipse " + Coordinates(rect) + " pen " + Hex(colour) + " brush " + Hex(background);
    case Kind::Text:
      return "text " + Coordinates(POINT{rect.left, rect.top}) + " \"" + text + "\" colour " + Hex(colour) +
             (opaque ? " on " + Hex(background) : "") + " font " + font.lfFaceName + " " +
             std::to_string(font.lfHeight);
    case Kind::Blit:
      return "blit " + Coordinates(rect) + " from " + Coordinates(from) + " of " +
             std::to_string(HandleValue(object));
    case Kind::Icon:
      return "icon " + Coordinates(rect) + " " + std::to_string(HandleValue(object));
  }
  // Reached only for a kind value outside the enum.
  return {};
}

void DrawingRecorder::FillRect(const RECT& rect, COLORREF colour) {
  DrawCall call;
  call.kind = DrawCall::Kind::Fill;
  call.rect = rect;
  call.colour = colour;
  calls_.push_back(call);
}

void DrawingRecorder::Line(POINT from, POINT to, const LOGPEN& pen) {
  DrawCall call;
  call.kind = DrawCall::Kind::Line;
  call.from = from;
  call.to = to;
  call.colour = pen.lopnColor;
  calls_.push_back(call);
}

void DrawingRecorder::Rectangle(const RECT& rect, const LOGPEN& pen, const LOGBRUSH& brush) {
  DrawCall call;
  call.kind = DrawCall::Kind::Rectangle;
  call.rect = rect;
  call.colour = pen.lopnColor;
  call.background = brush.lbColor;
  calls_.push_back(call);
}

void DrawingRecorder::Ellipse(const RECT& rect, const LOGPEN& pen, const LOGBRUSH& brush) {
  // Records a rectangle with the same pen and brush colours, then retags the call just added.
  Rectangle(rect, pen, brush);
  calls_.back().kind = DrawCall::Kind::Ellipse;
}

void DrawingRecorder::Text(POINT origin, std::string_view text, const TextStyle& style) {
  DrawCall call;
  call.kind = DrawCall::Kind::Text;
  // A zero-size rectangle at the origin; Describe reads only its top-left.
  call.rect = {origin.x, origin.y, origin.x, origin.y};
  call.text = std::string(text);
  call.colour = style.colour;
  call.opaque = style.opaque;
  call.background = style.background;
  call.font = style.font;
  calls_.push_back(call);
}

void DrawingRecorder::Blit(const RECT& target, HBITMAP source, POINT sourceOrigin, DWORD rasterOperation) {
  DrawCall call;
  call.kind = DrawCall::Kind::Blit;
  call.rect = target;
  call.from = sourceOrigin;
  call.object = source;
  call.rasterOperation = rasterOperation;
  calls_.push_back(call);
}

void DrawingRecorder::Icon(const RECT& target, HICON icon) {
  DrawCall call;
  call.kind = DrawCall::Kind::Icon;
  call.rect = target;
  call.object = icon;
  calls_.push_back(call);
}

// Only the Text calls, in the order they were drawn.
std::vector<std::string> DrawingRecorder::Texts() const {
  std::vector<std::string> texts;
  for (const DrawCall& call : calls_)
    if (call.kind == DrawCall::Kind::Text) texts.push_back(call.text);
  return texts;
}

// Reads the recording provider's recorder even when another provider is installed, and creates an
// empty one for a handle not yet drawn on.
DrawingRecorder& WindowRecording(HWND window) { return Recording().WindowRecorder(window); }

DrawingRecorder& BitmapRecording(HBITMAP bitmap) { return Recording().BitmapRecorder(bitmap); }

// Passing null goes back to the recording provider.
void SetSurfaceProvider(SurfaceProvider* provider) { InstalledProvider() = provider; }

SurfaceProvider& CurrentSurfaceProvider() {
  SurfaceProvider* installed = InstalledProvider();
  return installed ? *installed : static_cast<SurfaceProvider&>(Recording());
}

}  // namespace qv
