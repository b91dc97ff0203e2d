#pragma once
// The frame of a top-level window, drawn here with the fixed table's sizes so that
// AdjustWindowRectEx holds on the screen: border, caption with its title and boxes,
// and the menu bar. Rectangles are in window coordinates (the window's top-left
// corner at 0, 0).

#include <QImage>
#include <QRect>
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

enum class FramePart { Client, Caption, Close, Maximize, Minimize, MenuItem, Border, None };
struct FrameHit {
  FramePart part = FramePart::None;
  int menuItem = -1;
  Qt::Edges edges;
};
FrameHit HitFrame(const FrameLayout& layout, QPoint at);

}  // namespace qv::display
