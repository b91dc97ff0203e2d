// A frame a message box's modal loop disabled: what the window system delivers to its frame
// (a press on a box, a drag of the caption, the window system's close) changes nothing of
// the frame and brings the box forward, open, from whatever window was active.

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/DisplayWindow.h"
#include "platform/display/Frame.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/Menu.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Timer.h"

namespace disabled_frame_test {
namespace {

using qv::display::DisplayWindow;
using qv::display::FrameLayout;
using qv::display::test::SharedDisplay;

// A press of the left button at the frame's point, moved with the button held to `to`,
// and released there, as the window system delivers them.
void PressAndRelease(DisplayWindow& window, QPoint at, QPoint to) {
  const auto send = [&](QEvent::Type type, QPoint where, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(where), window.mapToGlobal(QPointF(where)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
  };
  send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  if (to != at) send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

struct FrameAction {
  const char* name;
  std::function<void(DisplayWindow&, const FrameLayout&)> act;
};

const FrameAction kActions[] = {
    {"close box", [](DisplayWindow& w, const FrameLayout& l) { PressAndRelease(w, l.closeBox.center(), l.closeBox.center()); }},
    {"maximize box",
     [](DisplayWindow& w, const FrameLayout& l) { PressAndRelease(w, l.maximizeBox.center(), l.maximizeBox.center()); }},
    {"minimize box",
     [](DisplayWindow& w, const FrameLayout& l) { PressAndRelease(w, l.minimizeBox.center(), l.minimizeBox.center()); }},
    {"caption drag",
     [](DisplayWindow& w, const FrameLayout& l) {
       PressAndRelease(w, l.caption.center(), l.caption.center() + QPoint(60, 40));
     }},
    {"menu bar", [](DisplayWindow& w, const FrameLayout& l) { PressAndRelease(w, l.menuItems[0].center(), l.menuItems[0].center()); }},
    {"window system's close",
     [](DisplayWindow& w, const FrameLayout&) {
       QCloseEvent event;
       QCoreApplication::sendEvent(&w, &event);
     }},
};

// Runs inside the box's loop: another window takes the activation, the action reaches the
// frame, and a look is taken once the kernel had its input.
struct Script {
  static inline HWND frame = nullptr;
  static inline HWND other = nullptr;
  static inline const FrameAction* action = nullptr;
  static inline HWND box = nullptr;
  static inline HWND active = nullptr;
  static void Act(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    box = GetActiveWindow();
    SetActiveWindow(other);
    if (DisplayWindow* window = SharedDisplay().WindowOf(frame)) action->act(*window, qv::display::LayoutOf(frame));
    SetTimer(nullptr, 0, 10, Look);
  }
  static void Look(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    active = GetActiveWindow();
    EndDialog(box, IDOK);
  }
};

class DisabledFrameTest : public qv::display::test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    frame = MakeWindow("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {50, 50, 450, 350});
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 10, "&Neu");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Datei");
    SetMenu(frame, bar);
    other = MakeWindow("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {600, 50, 800, 250});
    SetActiveWindow(frame);
    Pump();
  }

  HWND frame = nullptr;
  HWND other = nullptr;
};

TEST_F(DisabledFrameTest, NothingTheWindowSystemDeliversToTheFrameActsAndTheBoxComesForward) {
  RECT before{};
  GetWindowRect(frame, &before);
  for (const FrameAction& action : kActions) {
    SCOPED_TRACE(action.name);
    ClearLog();
    Script::frame = frame;
    Script::other = other;
    Script::action = &action;
    Script::active = nullptr;
    SetTimer(nullptr, 0, 10, Script::Act);
    ASSERT_EQ(MessageBox(frame, "Weiter?", "Frage", MB_OK), IDOK);
    ASSERT_TRUE(IsWindow(frame));
    EXPECT_EQ(Script::active, Script::box) << "the box did not come forward";
    RECT after{};
    GetWindowRect(frame, &after);
    EXPECT_TRUE(EqualRect(&after, &before)) << after.left << "," << after.top << " " << after.right << "," << after.bottom;
    EXPECT_FALSE(IsIconic(frame));
    EXPECT_FALSE(IsZoomed(frame));
    EXPECT_EQ(Log({WM_SYSCOMMAND, WM_CLOSE, WM_INITMENU}), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace disabled_frame_test
