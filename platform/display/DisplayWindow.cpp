#include "platform/display/DisplayWindow.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>
#include <cstdlib>

#include "platform/display/Frame.h"
#include "platform/display/KeyMapping.h"
#include "platform/display/WindowFacts.h"
#include "platform/display/WindowManagerPresence.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/FileDrop.h"
#include "platform/win32/Input.h"
#include "platform/win32/MenuBar.h"
#include "platform/win32/Message.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"

namespace qv::display {
namespace {

// The text in 1252 without the characters it cannot spell.
std::string Typeable(const QString& text) {
  std::string bytes;
  for (char32_t ch : text.toUcs4()) {
    const int byte = FromUnicode(CodePage::Cp1252, ch);
    if (byte >= 0x20 || byte == '\t' || byte == '\r' || byte == '\n') bytes += static_cast<char>(byte);
  }
  return bytes;
}

UINT ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return VK_RBUTTON;
    case Qt::MiddleButton: return VK_MBUTTON;
    default: return VK_LBUTTON;
  }
}

// Local files only, as 1252 paths are made by the kernel; empty when anything else is offered.
std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return {};
    paths.push_back(url.toLocalFile().toStdString());
  }
  return paths;
}

// When the window system made the event (an X server's time): a double click is judged by
// the times of its presses, not by when the program reads them. Events made in the process
// carry none.
std::optional<DWORD> StampOf(const QInputEvent& event) {
  if (!event.timestamp()) return std::nullopt;
  return static_cast<DWORD>(event.timestamp());
}

// A modifier key's own press or release is the change it makes.
bool IsModifier(int qtKey) {
  return qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Alt || qtKey == Qt::Key_AltGr;
}

// Beyond the drag rectangle around the press: a click whose pointer trembled is no drag.
bool OutsideDragArea(QPoint press, QPoint at) {
  return std::abs(at.x() - press.x()) > GetSystemMetrics(SM_CXDRAG) / 2 ||
         std::abs(at.y() - press.y()) > GetSystemMetrics(SM_CYDRAG) / 2;
}

}  // namespace

DisplayWindow::DisplayWindow(HWND window, Content content)
    : window_(window), content_(std::move(content)), store_(this) {
  setSurfaceType(QSurface::RasterSurface);
}

QImage DisplayWindow::Shown() const {
  QImage shown = content_.image();
  QPainter painter(&shown);
  content_.overlay(painter);
  return shown;
}

// The window system's focus stands for a user's choice only where one can be made: the
// offscreen platform focuses every window it shows, and a popup (a combo box's list, a
// menu, the calculator) leaves the activation and the focus where they were.
bool DisplayWindow::TakesActivationFromWindowSystem() const {
  if (QGuiApplication::platformName() == "offscreen") return false;
  return !(flags() & Qt::WindowDoesNotAcceptFocus) && type() != Qt::Popup && type() != Qt::ToolTip;
}

void DisplayWindow::PlaceAsKernel(const QRect& screenRect) {
  placing_ = true;
  setGeometry(screenRect);
  placing_ = false;
}

void DisplayWindow::Present() {
  presented_ = true;
  // An exposure may come after the kernel window died, before the display has dropped it.
  if (!isExposed() || !IsWindow(window_)) return;
  const QImage image = content_.image();
  const QRect area(QPoint(0, 0), image.size());
  store_.resize(image.size());
  store_.beginPaint(area);
  QPainter painter(store_.paintDevice());
  painter.drawImage(0, 0, image);
  content_.overlay(painter);
  painter.end();
  store_.endPaint();
  store_.flush(area);
}

void DisplayWindow::exposeEvent(QExposeEvent*) {
  if (isExposed() && presented_) Present();
}

POINT DisplayWindow::ScreenPoint(const QPointF& local) const {
  RECT rect{};
  GetWindowRect(window_, &rect);
  return {rect.left + static_cast<LONG>(local.x()), rect.top + static_cast<LONG>(local.y())};
}

// Shift, Ctrl and Alt as the window system says they are held with an input event, for the
// kernel to follow before the input: a release that went to another window (a window
// manager's Alt+Tab keeps Alt's) leaves no modifier held. AltGr, which the kernel holds as
// Ctrl+Alt, keeps both down until its own release.
void DisplayWindow::SyncModifiers(Qt::KeyboardModifiers held) const {
  input::SyncModifiers({held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier) || altGrDown_,
                        held.testFlag(Qt::AltModifier) || altGrDown_});
}

void DisplayWindow::keyPressEvent(QKeyEvent* event) {
  if (!IsModifier(event->key())) SyncModifiers(event->modifiers());
  if (event->key() == Qt::Key_AltGr) {
    if (!event->isAutoRepeat()) {
      input::KeyDown(VK_CONTROL);
      input::KeyDown(VK_MENU, true);
      altGrDown_ = true;
    }
    return;
  }
  if (const auto key = VirtualKeyOf(event->key(), event->modifiers())) {
    input::KeyDown(key->key, key->extended);
    return;
  }
  if (const std::string text = Typeable(event->text()); !text.empty()) input::TypeText(text);
}

void DisplayWindow::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;  // a held key repeats its press only
  if (!IsModifier(event->key())) SyncModifiers(event->modifiers());
  if (event->key() == Qt::Key_AltGr) {
    if (altGrDown_) {
      input::KeyUp(VK_MENU, true);
      input::KeyUp(VK_CONTROL);
      altGrDown_ = false;
    }
    return;
  }
  if (const auto key = VirtualKeyOf(event->key(), event->modifiers())) input::KeyUp(key->key, key->extended);
}

// The window manager minimised a window of the program or gave it back (its task bar,
// Alt+Tab, a client activating it): the window's first owner follows, as from its minimise
// box, also under a modal loop, and the kernel hides and shows again what it owns with it.
// So the window manager lists the owner alone while it is minimised, and restored, the
// owner brings back the dialog open over it, active. A program whose first owner has no
// minimise box is left to the window manager.
void DisplayWindow::FollowWindowManagersMinimise() {
  const HWND owner = GetAncestor(window_, GA_ROOTOWNER);
  if (!(StyleOf(owner) & WS_MINIMIZEBOX)) return;
  const bool minimised = windowStates().testFlag(Qt::WindowMinimized);
  if (minimised != static_cast<bool>(IsIconic(owner)))
    SendMessage(owner, WM_SYSCOMMAND, minimised ? SC_MINIMIZE : SC_RESTORE, 0);
}

// A window a modal loop disabled takes no command from its frame or the window system:
// a press there, as in its client area, brings the loop's window forward instead.
bool DisplayWindow::TakesFrameCommands() const { return IsWindowEnabled(window_); }

void DisplayWindow::mousePressEvent(QMouseEvent* event) {
  SyncModifiers(event->modifiers());
  const FrameHit hit = HitFrame(LayoutOf(window_), event->position().toPoint());
  if (hit.part == FramePart::Client || hit.part == FramePart::None || !TakesFrameCommands()) {
    // The kernel decides: outside the window a popup holding the pointer takes the press,
    // and a disabled window drops it and brings the modal loop's window forward.
    input::MouseButton(ButtonOf(event->button()), true, ScreenPoint(event->position()), StampOf(*event));
    return;
  }
  switch (hit.part) {
    case FramePart::Caption:
    case FramePart::Border:
      if (event->button() == Qt::LeftButton) framePress_ = FramePress{event->globalPosition().toPoint(), hit.edges};
      break;
    case FramePart::Close:
      closeBoxPressed_ = true;
      break;
    case FramePart::Maximize:
      SendMessage(window_, WM_SYSCOMMAND, IsZoomed(window_) ? SC_RESTORE : SC_MAXIMIZE, 0);
      break;
    case FramePart::Minimize:
      // Without a window manager nothing lists a minimised window or gives it back: the
      // window stays as it is rather than leave a running program without one.
      if (WindowManagerRuns()) SendMessage(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    case FramePart::MenuItem:
      // Posted: the menu's loop runs from the kernel's queue, not inside Qt's event.
      if (event->button() == Qt::LeftButton) {
        const POINT at = ScreenPoint(event->position());
        PostMessage(window_, WM_SYSCOMMAND, SC_MOUSEMENU, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
      }
      break;
    default:
      break;
  }
}

void DisplayWindow::mouseReleaseEvent(QMouseEvent* event) {
  SyncModifiers(event->modifiers());
  framePress_.reset();
  ownMove_.reset();
  const FrameHit hit = HitFrame(LayoutOf(window_), event->position().toPoint());
  if (std::exchange(closeBoxPressed_, false)) {
    if (hit.part == FramePart::Close && TakesFrameCommands()) PostMessage(window_, WM_CLOSE, 0, 0);
    return;
  }
  input::MouseButton(ButtonOf(event->button()), false, ScreenPoint(event->position()), StampOf(*event));
}

void DisplayWindow::mouseMoveEvent(QMouseEvent* event) {
  SyncModifiers(event->modifiers());
  if (event->buttons() & Qt::LeftButton) {
    const QPoint at = event->globalPosition().toPoint();
    if (framePress_ && OutsideDragArea(framePress_->at, at)) StartFrameDrag(*std::exchange(framePress_, std::nullopt));
    if (ownMove_) FollowOwnMove(at);
  } else {
    framePress_.reset();  // released where the window did not hear it
    ownMove_.reset();
  }
  input::MoveMouse(ScreenPoint(event->position()));
}

// The window system's move or resize starts only now, with the button held: started at the
// press, a window manager that took the pointer after a quick release missed the release
// and moved the window until the next click. Without a window manager the window follows
// the pointer itself; resizing is left to a window manager.
void DisplayWindow::StartFrameDrag(const FramePress& press) {
  if (press.edges) {
    startSystemResize(press.edges);
    return;
  }
  if (startSystemMove()) return;
  RECT rect{};
  GetWindowRect(window_, &rect);
  ownMove_ = OwnMove{press.at, rect};
}

// The kernel moves the window, and the window system's window goes there at once: placed
// only at the next update, it could come after the window system reported the step before,
// and that report would take the kernel's window back there.
void DisplayWindow::FollowOwnMove(QPoint at) {
  const int dx = at.x() - ownMove_->from.x();
  const int dy = at.y() - ownMove_->from.y();
  const RECT start = ownMove_->start;
  SizeWindowAsUser(window_, RECT{start.left + dx, start.top + dy, start.right + dx, start.bottom + dy});
  RECT now{};
  GetWindowRect(window_, &now);
  PlaceAsKernel(QRect(now.left, now.top, now.right - now.left, now.bottom - now.top));
}

// Qt's angle is in eighths of a degree, 120 a notch: the kernel's WHEEL_DELTA.
void DisplayWindow::wheelEvent(QWheelEvent* event) {
  SyncModifiers(event->modifiers());
  if (const int delta = event->angleDelta().y()) input::MouseWheel(delta, ScreenPoint(event->position()));
}

void DisplayWindow::moveEvent(QMoveEvent*) { GeometryFromWindowSystem(); }

void DisplayWindow::resizeEvent(QResizeEvent*) { GeometryFromWindowSystem(); }

void DisplayWindow::GeometryFromWindowSystem() {
  if (placing_ || !isVisible()) return;
  const QRect now = geometry();
  RECT kernel{};
  GetWindowRect(window_, &kernel);
  const RECT wanted{now.left(), now.top(), now.left() + now.width(), now.top() + now.height()};
  if (wanted.left != kernel.left || wanted.top != kernel.top || wanted.right != kernel.right ||
      wanted.bottom != kernel.bottom)
    SizeWindowAsUser(window_, wanted);
}

namespace {

Qt::DropAction ActionOf(DROPEFFECT effect) {
  if (effect & DROPEFFECT_MOVE) return Qt::MoveAction;
  if (effect & DROPEFFECT_COPY) return Qt::CopyAction;
  if (effect & DROPEFFECT_LINK) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

DROPEFFECT EffectsOf(Qt::DropActions actions) {
  DROPEFFECT effects = DROPEFFECT_NONE;
  if (actions & Qt::CopyAction) effects |= DROPEFFECT_COPY;
  if (actions & Qt::MoveAction) effects |= DROPEFFECT_MOVE;
  if (actions & Qt::LinkAction) effects |= DROPEFFECT_LINK;
  return effects;
}

void Answer(QDropEvent* event, DROPEFFECT effect) {
  event->setDropAction(ActionOf(effect));
  event->setAccepted(effect != DROPEFFECT_NONE);
}

}  // namespace

// A drag of local files runs the kernel's drag steps, so targets see it enter, move and leave.
bool DisplayWindow::Drag(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter: {
      auto* drag = static_cast<QDropEvent*>(event);
      drag_.reset();
      POINT client = ScreenPoint(drag->position());
      ScreenToClient(window_, &client);
      dragData_ = input::FileDragData(LocalFiles(drag->mimeData()), client);
      if (!dragData_) {
        drag->ignore();
        return true;
      }
      drag_ = std::make_unique<input::OutsideDrag>(dragData_.get(), EffectsOf(drag->possibleActions()));
      Answer(drag, drag_->Enter(ScreenPoint(drag->position())));
      drag->accept();  // further moves are wanted even where nobody takes the files yet
      return true;
    }
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      if (drag_) Answer(drag, drag_->Over(ScreenPoint(drag->position())));
      else drag->ignore();
      return true;
    }
    case QEvent::DragLeave:
      drag_.reset();
      return true;
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (drag_) {
        Answer(drop, drag_->Drop(ScreenPoint(drop->position())));
        drag_.reset();
        return true;
      }
      const std::vector<std::string> paths = LocalFiles(drop->mimeData());
      POINT at = ScreenPoint(drop->position());
      ScreenToClient(window_, &at);
      Answer(drop, paths.empty() ? DROPEFFECT_NONE : input::DropFiles(window_, at, paths));
      return true;
    }
    default:
      return false;
  }
}

bool DisplayWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Close:
      // The kernel decides: the window system's close is the window's WM_CLOSE.
      event->ignore();
      if (TakesFrameCommands())
        PostMessage(window_, WM_CLOSE, 0, 0);
      else
        ActivateModalWindowOver(window_);
      return true;
    case QEvent::InputMethod:
      if (const std::string text = Typeable(static_cast<QInputMethodEvent*>(event)->commitString()); !text.empty())
        input::TypeText(text);
      return true;
    case QEvent::MouseButtonDblClick:
      return true;  // the kernel makes double clicks from the presses
    case QEvent::WindowStateChange:
      FollowWindowManagersMinimise();
      return QWindow::event(event);
    case QEvent::FocusIn:
      // Focused under a modal loop (Alt+Tab, a task bar), the window hands the activation
      // to the loop's window, so the keys go there. A focus that comes after the kernel hid
      // or minimised the window (a window manager focusing the next window as it minimises
      // the program's) is stale.
      if (TakesActivationFromWindowSystem() && GetActiveWindow() != window_ && IsWindowVisible(window_) &&
          !IsIconic(window_)) {
        if (IsWindowEnabled(window_))
          SetActiveWindow(window_);
        else
          ActivateModalWindowOver(window_);
      }
      return QWindow::event(event);
    default:
      if (Drag(event)) return true;
      return QWindow::event(event);
  }
}

}  // namespace qv::display
