#pragma once
// The window system's window of one visible top-level kernel window: frameless, it
// shows the window's image (frame included) and turns what the user does into the
// kernel's input. The kernel owns geometry, activation and z-order; changes the
// window system makes come back to it.

#include <QBackingStore>
#include <QImage>
#include <QWindow>
#include <functional>
#include <memory>

#include "platform/win32/FileDrop.h"
#include "platform/win32/WindowTypes.h"

namespace qv::display {

class DisplayWindow final : public QWindow {
 public:
  // The content is the window's image with its caret, read each time the window is
  // shown: the window keeps no copy, so drawing on the image never has to copy it.
  DisplayWindow(HWND window, std::function<QImage()> content);

  HWND Handle() const { return window_; }
  // Shows the content in the window.
  void Present();
  // What the window shows now.
  QImage Shown() const { return content_(); }
  // Geometry from the kernel, without reporting it back.
  void PlaceAsKernel(const QRect& screenRect);

 protected:
  bool event(QEvent* event) override;
  void exposeEvent(QExposeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  POINT ScreenPoint(const QPointF& local) const;
  bool TakesActivationFromWindowSystem() const;
  void GeometryFromWindowSystem();
  bool Drag(QEvent* event);

  HWND window_;
  std::function<QImage()> content_;
  QBackingStore store_;
  bool presented_ = false;
  bool placing_ = false;
  bool closeBoxPressed_ = false;
  bool altGrDown_ = false;
  std::unique_ptr<IDataObject> dragData_;  // outlives the drag that uses it
  std::unique_ptr<input::OutsideDrag> drag_;
};

}  // namespace qv::display
