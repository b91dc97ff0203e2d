/*
 * Drives real menu loops: a bar popup opened with Alt and a letter, context menus from
 * TrackPopupMenu, and a bar press while a modal MessageBox runs. These calls block in their own
 * loops, so each check runs in a thread timer callback (SetTimer with no window) fired from inside
 * the loop. The callbacks store what they saw in static fields the test body reads once the loop
 * returns. Every callback kills its timer first, so it acts once. SetUp builds Datei (Neu, a
 * separator, checked Vorschau, Beenden) and Hilfe.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "platform/display/AutomationClient.h"
#include "platform/display/AutomationRequest.h"
#include "platform/display/DisplayWindow.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Input.h"
#include "platform/win32/Menu.h"
#include "platform/win32/MenuBar.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/PopupMenu.h"
#include "platform/win32/Timer.h"

namespace qv::display::test {
namespace {

constexpr UINT kNew = 10;
constexpr UINT kEndCommand = 12;

class MenuTrackingTest : public DisplayTest {
 public:
  using DisplayTest::Keep;

 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    frame = MakeWindow("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {50, 50, 450, 350});
    file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, kNew, "&Neu\tStrg+N");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    // ID 11 is what the right-button test expects TrackPopupMenu to return.
    AppendMenu(file, MF_STRING | MF_CHECKED, 11, "&Vorschau");
    AppendMenu(file, MF_STRING, kEndCommand, "&Beenden");
    HMENU help = CreatePopupMenu();
    AppendMenu(help, MF_STRING, 20, "&Info");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Datei");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Hilfe");
    SetMenu(frame, bar);
    Pump();
    ClearLog();
  }

  HWND frame = nullptr;
  HMENU file = nullptr;
};

// Runs inside the menu's loop, as a person at the screen would.
struct Look {
  // Static because timer callbacks are plain functions with no object to hold results.
  static inline HWND frame = nullptr;
  static inline std::vector<HWND> menus;
  static inline Qt::WindowFlags flags;
  static inline QImage screen;
  static inline QImage menuShot;
  static inline QImage frameShot;
  static inline HWND active = nullptr;
  static inline std::string items;
  static inline std::optional<std::string> answered;
  static void Act(HWND, UINT, UINT_PTR id, DWORD) {
    // Killed first, because the menu loop keeps dispatching timer messages and the callback would
    // otherwise run again.
    KillTimer(nullptr, id);
    menus = OpenMenuWindows();
    // Leaves the remaining fields empty; the test's ASSERT on menus.size() reports that case.
    if (menus.empty()) return;
    if (DisplayWindow* window = SharedDisplay().WindowOf(menus.front())) flags = window->flags();
    screen = SharedDisplay().ShotScreen();
    menuShot = SharedDisplay().Shot(menus.front());
    frameShot = SharedDisplay().Shot(frame);
    active = GetActiveWindow();
    // Keep is made public in the fixture so this struct can call it.
    MenuTrackingTest::Keep(screen, "menu.png");
    AutomationRequest list(SharedDisplay());
    items = list.Start(RequestLine("items", {std::to_string(HandleValue(menus.front()))})).value_or("");
    AutomationRequest answer(SharedDisplay());
    // Choosing Beenden ends the menu; the test expects no reply from Start and then the frame's
    // COMMAND(12 0).
    answered = answer.Start(RequestLine("answer", {"Beenden"}));
  }
};

TEST_F(MenuTrackingTest, AltWithALetterOpensTheBarsPopupLiveAndTheAnswerPostsItsCommand) {
  Look::frame = frame;
  input::PressKeyWith({VK_MENU}, 'D');
  // Alt+D opens Datei with Neu, index 0, highlighted; Down passes the separator at 1 to Vorschau,
  // matching "selected":2.
  input::PressKey(VK_DOWN);  // from "Neu" past the separator
  SetTimer(nullptr, 0, 10, Look::Act);
  // The menu loop runs inside this Pump and the timer fires there; the second Pump handles what
  // the loop left queued, such as the chosen command.
  Pump();
  Pump();
  ASSERT_EQ(Look::menus.size(), 1u);
  EXPECT_TRUE(Look::flags & Qt::WindowDoesNotAcceptFocus);
  EXPECT_EQ(Look::flags & Qt::WindowType_Mask, Qt::Popup);
  EXPECT_EQ(Look::active, frame);  // the open menu took no activation
  EXPECT_NE(Look::items.find("\"selected\":2"), std::string::npos) << Look::items;
  EXPECT_NE(Look::items.find("&Neu\\tStrg+N"), std::string::npos) << Look::items;
  EXPECT_EQ(Look::answered, std::nullopt);  // answered once the menu took it
  EXPECT_EQ(Log({WM_COMMAND}), (std::vector<std::string>{"frame COMMAND(12 0)"}));
  EXPECT_TRUE(OpenMenuWindows().empty());

  // The popup lies below its bar item, which shows open; the highlighted row is lit.
  const RECT barItem = MenuBarItemRects(frame).front();
  EXPECT_EQ(PixelAt(Look::frameShot, barItem.left + 2, barItem.top + 2), GetSysColor(COLOR_HIGHLIGHT));
  const int rowHeight = GetSystemMetrics(SM_CYMENU);
  // 1 + rowHeight + 9 steps past the top edge, the Neu row and the separator, so this samples the
  // middle of Vorschau, the highlighted row.
  EXPECT_EQ(PixelAt(Look::menuShot, 4, 1 + rowHeight + 9 + rowHeight / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(PixelAt(Look::menuShot, 4, 1 + rowHeight / 2), GetSysColor(COLOR_MENU));
}

struct ClickSecond {
  static void Act(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    const std::vector<HWND> menus = OpenMenuWindows();
    if (menus.empty()) return;
    RECT rect;
    GetWindowRect(menus.front(), &rect);
    // "Vorschau", the row after "Neu" and the separator.
    const POINT at{rect.left + 30, rect.top + 1 + GetSystemMetrics(SM_CYMENU) + 9 + 5};
    input::MoveMouse(at);
    // Press and release with the right button; TPM_RIGHTBUTTON below lets that button choose.
    input::MouseButton(VK_RBUTTON, true, at);
    input::MouseButton(VK_RBUTTON, false, at);
  }
};

TEST_F(MenuTrackingTest, AContextMenuIsChosenWithTheRightButtonAndEscapeClosesOneWithNothing) {
  SetTimer(nullptr, 0, 10, ClickSecond::Act);
  // TPM_RETURNCMD makes the call return the chosen ID instead of sending WM_COMMAND.
  EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD | TPM_RIGHTBUTTON, 200, 200, 0, frame, nullptr), 11);
  // The Escape is queued before the second menu opens, so its loop reads it at once and the call
  // returns 0.
  input::PressKey(VK_ESCAPE);
  EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 200, 200, 0, frame, nullptr), 0);
  EXPECT_TRUE(OpenMenuWindows().empty());
}

// Runs inside a message box's modal loop over the frame: a press on the frame's menu bar,
// as the window system delivers it, and a look at what it opened.
struct PressOnTheBar {
  static inline HWND frame = nullptr;
  static inline std::vector<HWND> menus;
  static inline HWND active = nullptr;
  static void Press(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    const RECT item = MenuBarItemRects(frame).front();
    const QPointF at((item.left + item.right) / 2.0, (item.top + item.bottom) / 2.0);
    DisplayWindow* window = SharedDisplay().WindowOf(frame);
    if (!window) return;
    // Qt mouse events go straight to the frame's DisplayWindow, as the window system would deliver
    // a press.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(window, &event);
    }
    // A second timer looks only after the press has been handled.
    SetTimer(nullptr, 0, 10, Look);
  }
  static void Look(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    menus = OpenMenuWindows();
    active = GetActiveWindow();
    AutomationRequest answer(SharedDisplay());
    if (menus.empty()) {
      // No menu opened: answering OK closes the box, so MessageBox returns IDOK.
      answer.Start(RequestLine("answer", {"OK"}));
    } else {  // a menu that should not be there: chosen from, then the box answered
      answer.Start(RequestLine("answer", {"Neu"}));
      // Otherwise the first answer is taken by the menu, and a later timer answers the box so the
      // test ends and fails on the menus check.
      SetTimer(nullptr, 0, 10, AnswerTheBox);
    }
  }
  static void AnswerTheBox(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    AutomationRequest answer(SharedDisplay());
    answer.Start(RequestLine("answer", {"OK"}));
  }
};

TEST_F(MenuTrackingTest, WhileAMessageBoxIsOpenAPressOnTheFramesMenuBarOpensNothing) {
  PressOnTheBar::frame = frame;
  SetTimer(nullptr, 0, 10, PressOnTheBar::Press);
  // The callbacks fire inside this call's modal loop.
  EXPECT_EQ(MessageBox(frame, "Weiter?", "Frage", MB_OK), IDOK);
  EXPECT_TRUE(PressOnTheBar::menus.empty());
  EXPECT_NE(PressOnTheBar::active, frame);  // the box kept the activation
  EXPECT_NE(PressOnTheBar::active, nullptr);
  std::vector<std::string> toTheFrame;
  // Only lines for the frame count; the box's own messages may appear in the log.
  for (const std::string& line : Log({WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}))
    if (line.find("frame ") != std::string::npos) toTheFrame.push_back(line);
  EXPECT_EQ(toTheFrame, std::vector<std::string>{});
}

}  // namespace
}  // namespace qv::display::test
