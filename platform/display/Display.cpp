/*
 * Shows the kernel's windows through Qt's Gui module. The constructor starts a QGuiApplication and
 * installs metrics, surfaces, clipboard, message-box presenter, file icons and the queue hooks;
 * the destructor removes them before Qt goes. At each peek, Refresh lets Qt deliver its events and
 * Update runs Sync, which matches shown_ to the kernel's visible top-level windows, then Flush,
 * which presents changed images. The waiter does the same with waiting set, then blocks in Qt's
 * loop on descriptors and a timer. updating_ stops Update and Refresh from re-entering themselves.
 */
#include "platform/display/Display.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "platform/display/DisplayMetrics.h"
#include "platform/display/DisplayWindow.h"
#include "platform/display/FontAliases.h"
#include "platform/display/FontFace.h"
#include "platform/display/Frame.h"
#include "platform/display/SystemClipboard.h"
#include "platform/display/WindowFacts.h"
#include "platform/hostlink/WindowLink.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/Clock.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Message.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/ThreadPostBox.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"

namespace qv::display {
namespace {

// True when the variable is missing or set to an empty string.
bool Unset(const char* name) {
  const char* value = std::getenv(name);
  return !value || !*value;
}

// Acts only when no platform is chosen and neither an X nor a Wayland display is named; it must
// run before the QGuiApplication is made, which reads QT_QPA_PLATFORM then.
void ChooseOffscreenWithoutScreen() {
  if (!Unset("QT_QPA_PLATFORM") || !Unset("DISPLAY") || !Unset("WAYLAND_DISPLAY")) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::fputs(Cp1252ToUtf8("Kein Bildschirm gefunden: das Programm l\xE4uft offscreen.\n").c_str(), stderr);
}

// Kernel rectangles exclude right and bottom, so (10,20)-(110,70) becomes a 100×50 QRect at
// (10,20).
QRect ScreenRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// Frameless for every window, since Frame paints the frame into the image. The kind is chosen in
// this order: tooltip class, a popup without the full two-bit WS_CAPTION (a popup with only a
// border counts), an owned window, else a plain window.
Qt::WindowFlags FlagsOf(HWND window) {
  const std::string name = ClassOf(window);
  const DWORD style = StyleOf(window);
  Qt::WindowFlags flags = Qt::FramelessWindowHint;
  if (name == "tooltips_class32")
    flags |= Qt::ToolTip;
  else if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION)
    flags |= Qt::Popup;
  else if (GetWindow(window, GW_OWNER))
    flags |= Qt::Dialog;  // marked transient for its owner, so no window manager stacks it beneath
  else
    flags |= Qt::Window;
  // Windows of these three classes never take the window system's focus, whatever kind they were
  // given above.
  if (name == "tooltips_class32" || name == "ComboLBox" || name == "#32768") flags |= Qt::WindowDoesNotAcceptFocus;
  return flags;
}

// Compares every field so Flush presents again when the caret moves, resizes, shows, hides or
// changes window.
bool Equal(const CaretState& a, const CaretState& b) {
  return a.window == b.window && a.visible == b.visible && a.position.x == b.position.x &&
         a.position.y == b.position.y && a.size.cx == b.size.cx && a.size.cy == b.size.cy;
}

}  // namespace

// Order matters: the platform choice and font aliases come before Qt starts, argv_ points into
// argv0_, which is declared earlier and so outlives the application, and the metrics need
// offscreen_, known only once Qt has chosen its platform.
Display::Display(const char* argv0, WindowLink* link) : argv0_(argv0 ? argv0 : "quovel"), link_(link) {
  ChooseOffscreenWithoutScreen();
  LoadFontAliases();
  argv_[0] = argv0_.data();
  application_ = std::make_unique<QGuiApplication>(argc_, argv_);
  offscreen_ = QGuiApplication::platformName() == "offscreen";
  metrics_ = std::make_unique<DisplayMetrics>(offscreen_);
  clipboard_ = std::make_unique<SystemClipboard>();
  SetMetrics(metrics_.get());
  SetSurfaceProvider(&images_);
  SetClipboardStore(clipboard_.get());
  HookIntoQueue();
  SetBlockingPresenter(&boxes_);
  SetFileIconSource(&fileIcons_);
}

// Hooks and providers are removed first so the kernel no longer calls into this object; windows
// and font faces go while Qt still runs, and the application last.
Display::~Display() {
  SetFileIconSource(nullptr);
  SetBlockingPresenter(nullptr);
  CurrentThreadPostBox()->SetWake({});
  SetPeekHook({});
  SetMessageWaiter({});
  SetClipboardStore(nullptr);
  SetSurfaceProvider(nullptr);
  SetMetrics(nullptr);
  shown_.clear();
  DropFontFaces();
  application_.reset();
}

// The hooks are set again too, since a kernel reset drops them.
void Display::UseLink(WindowLink* link) {
  link_ = link;
  HookIntoQueue();
}

// The wake captures the dispatcher of the thread that installs the hooks, so posts from other
// threads wake Qt's loop out of its wait.
void Display::HookIntoQueue() {
  SetMessageWaiter([this](std::optional<uint64_t> deadlineMs) { return Wait(deadlineMs); });
  SetPeekHook([this] { Refresh(false); });
  CurrentThreadPostBox()->SetWake([dispatcher = QAbstractEventDispatcher::instance()] { dispatcher->wakeUp(); });
}

void Display::Beep(int frequencyHz, int) {
  // Qt's Gui module has no sound: the terminal's bell, where there is one.
  if (frequencyHz > 0 && isatty(STDERR_FILENO)) std::fputc('\a', stderr);
}

DisplayWindow* Display::WindowOf(HWND window) const {
  auto it = shown_.find(window);
  return it == shown_.end() ? nullptr : it->second.window.get();
}

// Replaces an earlier callback for the same descriptor; Wait builds its notifiers anew each time,
// so the change applies from the next wait.
void Display::Watch(int fd, std::function<void()> onReadable) { watched_[fd] = std::move(onReadable); }

void Display::Unwatch(int fd) { watched_.erase(fd); }

void Display::Sync() {
  // Every visible top-level window, top first; a minimised one is minimised through the
  // window system, where a window manager lists it and gives it back.
  std::vector<HWND> visible;
  // The kernel's z-order from the top, so visible lists the top window first.
  for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
    if (IsWindowVisible(window)) visible.push_back(window);
  // Entries of destroyed kernel windows are dropped; windows still alive but no longer visible are
  // only hidden, keeping their DisplayWindow for a later show.
  for (auto it = shown_.begin(); it != shown_.end();) {
    if (!IsWindow(it->first))
      it = shown_.erase(it);
    else {
      if (std::find(visible.begin(), visible.end(), it->first) == visible.end()) it->second.window->hide();
      ++it;
    }
  }
  // New windows are collected here so that transient parents are set only once every visible
  // window has its own.
  std::vector<HWND> made;
  for (HWND window : visible) {
    Shown& shown = shown_[window];
    if (shown.window) continue;
    shown.window = std::make_unique<DisplayWindow>(
        window, DisplayWindow::Content{[this, window] { return images_.ImageOf(window); },
                                       [this, window](QPainter& painter) { DrawCaret(window, painter); }});
    shown.window->setFlags(FlagsOf(window));
    made.push_back(window);
  }
  // Once every window has its own: an owner may lie above what it owns. The window system
  // learns the owner before the window is mapped.
  for (HWND window : made)
    if (const HWND owner = GetWindow(window, GW_OWNER))
      if (DisplayWindow* shownOwner = WindowOf(GetAncestor(owner, GA_ROOT)))  // a combo box owns its list
        shown_[window].window->setTransientParent(shownOwner);
  std::vector<HWND> stacking;
  for (HWND window : visible) {
    Shown& shown = shown_[window];
    DisplayWindow& qtWindow = *shown.window;
    // Moved only when the geometry differs; PlaceAsKernel sets placing_, so the resulting move
    // event is not sent back to the kernel as a user's move.
    if (const QRect rect = ScreenRectOf(window); qtWindow.geometry() != rect) qtWindow.PlaceAsKernel(rect);
    // The 1252 title is compared, so it is converted and set only when it changed.
    if (const std::string title = TextOf(window); title != shown.title) {
      qtWindow.setTitle(QString::fromUtf8(Cp1252ToUtf8(title)));
      shown.title = title;
    }
    const bool iconic = IsIconic(window);
    // Shown again when hidden, or when its minimised state differs from what the window system was
    // last told.
    if (!qtWindow.isVisible() || iconic != shown.iconic) {
      // A window manager would focus every window it maps: one the kernel did not activate
      // (shown without activation, a popup) asks it not to.
      qtWindow.setProperty("_q_showWithoutActivating", GetActiveWindow() != window);
      if (iconic)
        qtWindow.showMinimized();
      else
        qtWindow.showNormal();
      // Hidden or minimised, it lost the window system's focus.
      if (window == activated_) activated_ = nullptr;
    }
    // Only windows not minimised take part in the stacking order.
    shown.iconic = iconic;
    if (!iconic) stacking.push_back(window);
  }
  // The offscreen screen has no stacking of its own.
  if (stacking != stacking_ && !offscreen_)
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) shown_[*it].window->raise();
  stacking_ = stacking;
  // The window system's focus goes to the kernel's active window once that is shown: a
  // window activated while hidden (a form gives a control the focus before its loop shows
  // it) kept the focus where it was, on an X server without a window manager often on the
  // root window, where no key reached the program.
  const HWND active = GetActiveWindow();
  // Asked once per change of the active window; when it is not yet visible, activated_ stays
  // unchanged and the next Sync asks again.
  if (active != activated_)
    if (DisplayWindow* window = WindowOf(active); window && window->isVisible()) {
      activated_ = active;
      window->requestActivate();
    }
}

void Display::DrawCaret(HWND root, QPainter& painter) {
  const CaretState caret = CurrentCaret();
  // Returns without drawing when the caret is hidden, has no window, or lies in another root
  // window.
  if (!caret.visible || !caret.window || GetAncestor(caret.window, GA_ROOT) != root) return;
  POINT at = caret.position;
  // The caret's position is in its window's client coordinates; it becomes a screen point and then
  // an offset within the root's window rectangle, frame included.
  ClientToScreen(caret.window, &at);
  const QRect window = ScreenRectOf(root);
  painter.save();
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  // Inverting the destination keeps the caret visible on any colour; a zero width still draws one
  // pixel column.
  painter.fillRect(QRect(at.x - window.left(), at.y - window.top(), std::max<LONG>(1, caret.size.cx), caret.size.cy),
                   Qt::black);
  painter.restore();
}

QImage Display::Composed(HWND root) {
  // QImage copies on write, so painting the caret here does not reach the stored image.
  QImage image = images_.ImageOf(root);
  QPainter painter(&image);
  DrawCaret(root, painter);
  return image;
}

void Display::Flush(bool waiting) {
  const CaretState caret = CurrentCaret();
  const auto now = std::chrono::steady_clock::now();
  for (auto& [window, shown] : shown_) {
    if (!shown.window->isVisible()) continue;
    const bool active = GetActiveWindow() == window;
    // Ored with the earlier flag, so drawing reported during a throttled pass still shows on a
    // later one.
    shown.drawn = images_.TakeDrawn(window) || shown.drawn;
    if (!shown.drawn && active == shown.active && Equal(caret, shown.caret)) continue;
    // While pumping, a window shown at 0 ms that draws again at 10 ms is skipped; the next pass
    // after 16 ms, or the next wait, presents it.
    if (!waiting && now - shown.shownAt < kPresentInterval) continue;
    shown.active = active;
    shown.caret = caret;
    shown.drawn = false;
    shown.shownAt = now;
    shown.frame.Paint(window, images_.ImageOf(window), active);
    shown.window->Present();
  }
}

void Display::Update(bool waiting) {
  if (updating_) return;
  updating_ = true;
  Sync();
  Flush(waiting);
  updating_ = false;
}

void Display::Refresh(bool waiting) {
  if (updating_) return;
  // Qt's events go first, so input and the window system's moves reach the kernel before Sync
  // reads its state.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  Update(waiting);
}

// Returns false only when nothing could ever wake the thread: no descriptor, no deadline and no
// visible window. Otherwise it returns true, at once when sends are kept or the deadline has
// passed.
bool Display::Wait(std::optional<uint64_t> deadlineMs) {
  Refresh(true);
  if (idle_) {
    // The earlier of the two deadlines: caller 5000 and idle 3000 give 3000; without a caller
    // deadline the idle one is used.
    if (const std::optional<uint64_t> wake = idle_()) deadlineMs = deadlineMs ? std::min(*deadlineMs, *wake) : *wake;
  }
  WindowLink::WaitSources sources;
  if (link_) sources = link_->Sources();
  if (sources.keptSends) return true;

  std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
  const auto watch = [&](int fd, std::function<void()> onReadable) {
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [onReadable = std::move(onReadable)] {
      if (onReadable) onReadable();
    });
    notifiers.push_back(std::move(notifier));
  };
  // Endpoints have no callback: their input only ends the wait, and the caller reads them.
  for (int fd : sources.endpoints) watch(fd, nullptr);
  for (auto& [fd, onReadable] : sources.watched) watch(fd, onReadable);
  for (const auto& [fd, onReadable] : watched_) watch(fd, onReadable);
  const bool windowShown = std::any_of(shown_.begin(), shown_.end(),
                                       [](const auto& entry) { return entry.second.window->isVisible(); });
  if (notifiers.empty() && !deadlineMs && !windowShown) return false;

  QTimer deadline;
  bool due = false;
  if (deadlineMs) {
    const uint64_t now = CurrentClock().NowMs();
    if (*deadlineMs <= now) return true;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&due] { due = true; });
    // The interval is capped at 2^30 ms so it fits in an int; a longer wait simply returns early
    // and waits again.
    deadline.start(static_cast<int>(std::min<uint64_t>(*deadlineMs - now, 1u << 30)));
  }
  // Watched callbacks may unwatch descriptors: the notifiers stay until the wait ends.
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  for (auto& notifier : notifiers) notifier->setEnabled(false);
  if (due && deadlineMs) CurrentClock().WaitUntil(*deadlineMs);  // a test's clock jumps there
  return true;
}

// Uses the root window even when a child is named; Update(true) first presents whatever is
// pending.
QImage Display::Shot(HWND window) {
  const HWND root = GetAncestor(window, GA_ROOT);
  if (!root) return {};
  Update(true);
  images_.ImageOf(root);
  UpdateWindow(root);
  // The frame is painted from the root's current activation, then Composed adds the caret.
  PaintFrame(root, images_.ImageOf(root), GetActiveWindow() == root);
  return Composed(root);
}

// Screen area holds the system background colour; windows are drawn from the bottom of stacking_,
// so upper ones cover lower ones, at offsets from the work area's origin, and minimised ones are
// left out.
QImage Display::ShotScreen() {
  Update(true);
  const RECT area = CurrentMetrics().WorkArea();
  QImage screen(area.right - area.left, area.bottom - area.top, QImage::Format_RGB32);
  screen.fill(ColourOf(GetSysColor(COLOR_BACKGROUND)));
  QPainter painter(&screen);
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    const QImage shot = Shot(*it);
    const QRect rect = ScreenRectOf(*it);
    painter.drawImage(rect.left() - area.left, rect.top() - area.top, shot);
  }
  return screen;
}

}  // namespace qv::display
