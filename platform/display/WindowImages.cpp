/*
 * Keeps one image for each top-level window and one for each bitmap, and hands out raster surfaces
 * that draw on them. WindowSurface finds the window's root, sizes the root's image through
 * SizedImageOf, and aims the one shared window surface at it, clipped to VisiblePart moved into
 * image coordinates. Drawing through that surface marks the root drawn, and TakeDrawn reads and
 * clears that mark. Each bitmap owns its own surface. Destroyed windows and deleted bitmaps drop
 * their entries.
 */
#include "platform/display/WindowImages.h"

#include <QPainter>

#include "platform/win32/GdiObjects.h"
#include "platform/win32/Paint.h"
#include "platform/win32/ResourceImages.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowRegion.h"
#include "platform/win32/WindowStyles.h"

namespace qv::display {
namespace {

QRect ScreenRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return RectOf(rect);
}

// GetClientRect starts at 0,0, so right and bottom are the width and height, and ClientToScreen of
// 0,0 gives the client's top-left on the screen.
QRect ClientScreenRectOf(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  POINT origin{};
  ClientToScreen(window, &origin);
  return QRect(origin.x, origin.y, rect.right, rect.bottom);
}

// The window rectangle on the screen, cut to the window's region.
QRegion ShapeOf(HWND window) {
  const QRect rect = ScreenRectOf(window);
  const std::optional<RECT> own = WindowRegionOf(window);
  if (!own) return QRegion(rect);
  // The region rectangle is relative to the window's top-left, so it is shifted by the window's
  // screen origin first: a region 0,0 to 100,50 on a window at 200,300 becomes 200,300 sized
  // 100×50.
  return QRegion(rect) & QRegion(rect.left() + own->left, rect.top() + own->top, own->right - own->left,
                                 own->bottom - own->top);
}

bool HasStyle(HWND window, DWORD style) { return (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & style) != 0; }

}  // namespace

QRegion VisiblePart(HWND window, HWND root) {
  if (!IsWindowVisible(window)) return {};
  QRegion region(ScreenRectOf(window));
  // Each ancestor up to the root cuts the window to its client area; a null parent ends the walk.
  for (HWND ancestor = window; ancestor != root;) {
    ancestor = GetParent(ancestor);
    if (!ancestor) break;
    region &= QRegion(ClientScreenRectOf(ancestor));
  }
  // A window region clips the window and everything in it.
  for (HWND each = window; each; each = each == root ? nullptr : GetParent(each)) region &= ShapeOf(each);
  // Only siblings earlier in the z-order, which lie above the window, are cut out, and the root
  // itself is never cut by its siblings.
  if (window != root && HasStyle(window, WS_CLIPSIBLINGS))
    for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV))
      if (HasStyle(above, WS_VISIBLE)) region -= ShapeOf(above);
  if (HasStyle(window, WS_CLIPCHILDREN))
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (HasStyle(child, WS_VISIBLE)) region -= ShapeOf(child);
  return region;
}

WindowImages::WindowImages()
    : windowSurface_(
          [this](HBITMAP bitmap) -> const QImage* {
            Bitmap* entry = KnownBitmap(bitmap);
            return entry ? &entry->image : nullptr;
          },
          [this] {
            // Marks whichever root the surface was last aimed at by WindowSurface.
            if (auto it = roots_.find(drawingRoot_); it != roots_.end()) it->second.drawn = true;
          }) {}

DrawingSurface& WindowImages::WindowSurface(HWND window, POINT& clientOrigin) {
  // Neither the desktop nor a window without a root has an image, so each gets an untargeted
  // surface and a zero origin.
  const HWND root = window == GetDesktopWindow() ? nullptr : GetAncestor(window, GA_ROOT);
  if (!root) {
    windowSurface_.Target(nullptr, {});
    clientOrigin = {};
    return windowSurface_;
  }
  QImage& image = SizedImageOf(root);
  const QPoint rootOrigin = ScreenRectOf(root).topLeft();
  const QPoint client = ClientScreenRectOf(window).topLeft() - rootOrigin;
  clientOrigin = {client.x(), client.y()};
  drawingRoot_ = root;
  // VisiblePart is in screen coordinates, and subtracting the root's origin puts it in image
  // coordinates.
  windowSurface_.Target(&image, VisiblePart(window, root).translated(-rootOrigin));
  return windowSurface_;
}

WindowImages::Bitmap* WindowImages::KnownBitmap(HBITMAP bitmap) {
  if (auto it = bitmaps_.find(bitmap); it != bitmaps_.end()) return &it->second;
  // A bitmap loaded from the program's pictures has pixels before anything draws on it.
  const std::optional<std::string> file = ResourceBitmapFile(bitmap);
  if (!file) return nullptr;
  QImage picture(QString::fromStdString(*file));
  if (picture.isNull()) return nullptr;
  Bitmap& entry = bitmaps_[bitmap];
  entry.image = picture.convertToFormat(QImage::Format_RGB32);
  return &entry;
}

DrawingSurface& WindowImages::BitmapSurface(HBITMAP bitmap, SIZE size) {
  Bitmap* known = KnownBitmap(bitmap);
  Bitmap& entry = known ? *known : bitmaps_[bitmap];
  // Sizes below one are raised to one, so a 0×0 request still gets a 1×1 image.
  const QSize wanted(std::max<LONG>(1, size.cx), std::max<LONG>(1, size.cy));
  // A size that differs replaces the image, including one read from a picture, with black pixels.
  if (entry.image.size() != wanted) {
    entry.image = QImage(wanted, QImage::Format_RGB32);
    entry.image.fill(Qt::black);
  }
  // Unlike the window surface, this one gets no bitmap lookup and no drawn callback.
  if (!entry.surface) entry.surface = std::make_unique<RasterSurface>(nullptr, nullptr);
  entry.surface->Target(&entry.image, QRegion(entry.image.rect()));
  return *entry.surface;
}

void WindowImages::WindowDestroyed(HWND window) { roots_.erase(window); }

void WindowImages::BitmapDeleted(HBITMAP bitmap) { bitmaps_.erase(bitmap); }

QImage& WindowImages::ImageOf(HWND root) {
  // Read before SizedImageOf, which creates the entry.
  const bool first = !roots_.count(root);
  QImage& image = SizedImageOf(root);
  // Nothing the window drew before has reached it: all of it is drawn again. Never while
  // a window is painting, as a parent painted after its children would cover them.
  if (first) RedrawWindow(root, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return image;
}

QImage& WindowImages::SizedImageOf(HWND root) {
  Root& entry = roots_[root];
  const QSize size = ScreenRectOf(root).size().expandedTo(QSize(1, 1));
  if (entry.image.size() != size) {
    // A resized window keeps what it showed, as a window system does; the kernel has
    // invalidated what the new size needs drawn.
    QImage image(size, QImage::Format_RGB32);
    image.fill(ColourOf(GetSysColor(COLOR_3DFACE)));
    if (!entry.image.isNull()) QPainter(&image).drawImage(0, 0, entry.image);
    entry.image = std::move(image);
    // A new or resized image counts as drawn, so the next TakeDrawn reports it.
    entry.drawn = true;
  }
  return entry.image;
}

bool WindowImages::TakeDrawn(HWND root) {
  auto it = roots_.find(root);
  if (it == roots_.end()) return false;
  // Returns the flag and clears it, so a second call with no drawing in between gives false.
  return std::exchange(it->second.drawn, false);
}

}  // namespace qv::display
