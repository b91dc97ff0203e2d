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
#include <optional>

#include "platform/win32/FileDrop.h"
#include "platform/win32/WindowTypes.h"

namespace qv::display {

class DisplayWindow final : public QWindow {
 public:
  // What the window shows: its image and what is drawn over it (the caret), both taken each
  // time the window is shown. The window keeps no copy and the overlay goes onto the shown
  // pixels, so the image is never copied to be shown.
  struct Content {
    std::function<QImage()> image;
    std::function<void(QPainter&)> overlay;
  };
  DisplayWindow(HWND window, Content content);

  HWND Handle() const { return window_; }
  // Shows the content in the window.
  void Present();
  // What the window shows now.
  QImage Shown() const;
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
  // A left press on the caption (no edges) or the border, on the screen.
  struct FramePress {
    QPoint at;
    Qt::Edges edges;
  };
  // A move the display makes itself where no window manager does: the pointer's start and
  // the window rectangle then.
  struct OwnMove {
    QPoint from;
    RECT start;
  };

  POINT ScreenPoint(const QPointF& local) const;
  void SyncModifiers(Qt::KeyboardModifiers held) const;
  bool TakesActivationFromWindowSystem() const;
  bool TakesFrameCommands() const;
  void FollowWindowManagersMinimise();
  void StartFrameDrag(const FramePress& press);
  void FollowOwnMove(QPoint at);
  void GeometryFromWindowSystem();
  bool Drag(QEvent* event);

  HWND window_;
  Content content_;
  QBackingStore store_;
  bool presented_ = false;
  bool placing_ = false;
  bool closeBoxPressed_ = false;
  std::optional<FramePress> framePress_;
  std::optional<OwnMove> ownMove_;
  bool altGrDown_ = false;
  std::unique_ptr<IDataObject> dragData_;  // outlives the drag that uses it
  std::unique_ptr<input::OutsideDrag> drag_;
};

}  // namespace qv::display
