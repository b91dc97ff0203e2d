#pragma once
// The display back end of the window kernel: Qt's Gui module under the kernel. One
// explicit start-up call installs it (metrics, drawing surfaces, clipboard, the
// thread's waiting and the hook at each peek); the kernel's windows then show as
// window-system windows, input reaches the kernel, and screenshots can be taken.
// Without QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY it runs offscreen.

#include <QImage>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/FileIcons.h"
#include "platform/display/Frame.h"
#include "platform/display/MessageBoxDialog.h"
#include "platform/display/WindowImages.h"
#include "platform/win32/Caret.h"
#include "platform/win32/WindowTypes.h"

class QGuiApplication;

namespace qv {
class WindowLink;
}

namespace qv::display {

class DisplayMetrics;
class DisplayWindow;
class SystemClipboard;

class Display {
 public:
  // Starts Qt, giving it only argv0, and installs the back end. With a link the
  // display takes over its waiting (endpoints, watched descriptors, kept sends).
  explicit Display(const char* argv0, WindowLink* link = nullptr);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool Offscreen() const { return offscreen_; }
  // Takes over the waiting of a link made after the display (null: none), and hooks the
  // display into the thread's queue again (a kernel reset drops those hooks).
  void UseLink(WindowLink* link);

  // A window with its frame, painted up to date first.
  QImage Shot(HWND window);
  // The work area's windows as the screen shows them.
  QImage ShotScreen();

  // The window system's window of a visible top-level window (after the next
  // peek or wait); null when there is none.
  DisplayWindow* WindowOf(HWND window) const;

  // Calls onReadable while the thread waits and the descriptor has input.
  void Watch(int fd, std::function<void()> onReadable);
  void Unwatch(int fd);
  // Called each time the thread has nothing to do, before it waits; answers when
  // the thread must wake up again at the latest (on the kernel's clock).
  using IdleHandler = std::function<std::optional<uint64_t>()>;
  void SetIdleHandler(IdleHandler handler) { idle_ = std::move(handler); }

  // For SetToneBeeper: the terminal's bell (Qt's Gui module sounds no tones).
  static void Beep(int frequencyHz, int durationMs);

  // Brings the window-system windows in line with the kernel's windows and shows what was
  // drawn; the kernel calls it at every peek and before it waits. While messages are pumped
  // a window is shown at most every kPresentInterval: showing copies all its pixels, and a
  // start would show its window some fifty times before it waits. Whatever was drawn shows
  // at the latest when the thread waits, and before every shot.
  static constexpr std::chrono::milliseconds kPresentInterval{16};
  void Update(bool waiting);

 private:
  // The waiter, the peek hook and the wake-up of other threads' posts.
  void HookIntoQueue();

  struct Shown {
    std::unique_ptr<DisplayWindow> window;
    std::string title;
    bool active = false;
    bool iconic = false;  // minimised through the window system
    CaretState caret;
    FrameImage frame;
    bool drawn = false;  // drawn since it was last shown
    std::chrono::steady_clock::time_point shownAt;
  };

  void Sync();
  void Flush(bool waiting);
  bool Wait(std::optional<uint64_t> deadlineMs);
  void Refresh(bool waiting);
  // The caret, drawn inverted over a root window's pixels when it lies in that window.
  void DrawCaret(HWND root, QPainter& painter);
  // A copy of the root window's image with its caret (shots).
  QImage Composed(HWND root);

  int argc_ = 1;
  std::string argv0_;
  char* argv_[2] = {};
  bool offscreen_ = false;
  std::unique_ptr<QGuiApplication> application_;
  std::unique_ptr<DisplayMetrics> metrics_;
  std::unique_ptr<SystemClipboard> clipboard_;
  WindowImages images_;
  MessageBoxPresenter boxes_;
  FileIcons fileIcons_;
  WindowLink* link_;
  std::map<HWND, Shown> shown_;
  std::vector<HWND> stacking_;
  HWND activated_ = nullptr;  // the window the window system was last asked to activate
  std::map<int, std::function<void()>> watched_;
  IdleHandler idle_;
  bool updating_ = false;
};

}  // namespace qv::display
