#pragma once
// The frame of a top-level window, drawn here with the fixed table's sizes so that
// AdjustWindowRectEx holds on the screen: border, caption with its title and boxes,
// and the menu bar. Rectangles are in window coordinates (the window's top-left
// corner at 0, 0).

#include <QImage>
#include <QRect>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/Window.h"

namespace qv::display {

struct FrameLayout {
  QRect window;
  QRect client;
  QRect caption;  // empty without a caption
  QRect closeBox, maximizeBox, minimizeBox;
  QRect menuBar;
  std::vector<QRect> menuItems;
  int border = 0;
};

FrameLayout LayoutOf(HWND window);

// Draws the frame on the window's image, and the borders of its child windows (a
// focused edit or list box in the highlight colour); client areas are left alone.
void PaintFrame(HWND window, QImage& image, bool active);

// Everything the frame's pixels depend on.
struct FrameLook {
  QSize size;
  DWORD style = 0;
  DWORD exStyle = 0;
  bool active = false;
  std::string title;
  int openMenuItem = -1;
  std::vector<std::pair<std::string, UINT>> menuItems;  // text and state
  bool operator==(const FrameLook&) const = default;
};
FrameLook LookOf(HWND window, bool active);

// PaintFrame for a window shown again and again: the frame is drawn only when its look
// changed; otherwise the pixels drawn last are put back (the text of the caption and
// menu bar costs far more than the copy). Child borders are drawn every time, as the
// client areas they lie in may have been painted over.
class FrameImage {
 public:
  void Paint(HWND window, QImage& image, bool active);

 private:
  std::optional<FrameLook> look_;
  std::vector<std::pair<QRect, QImage>> bands_;
};

enum class FramePart { Client, Caption, Close, Maximize, Minimize, MenuItem, Border, None };
struct FrameHit {
  FramePart part = FramePart::None;
  int menuItem = -1;
  Qt::Edges edges;
};
FrameHit HitFrame(const FrameLayout& layout, QPoint at);

}  // namespace qv::display
