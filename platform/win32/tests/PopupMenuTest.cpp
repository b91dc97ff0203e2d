/*
 * Drives popup menus, the menu bar and accelerators through queued keyboard and mouse input, and
 * records what the frame hears. Each test queues its input before calling TrackPopupMenu or
 * pumping, so the menu's own loop reads it. The fixture's onMessage turns the frame's menu
 * messages and commands into lines in heard. SetUp installs a presenter that lets menus open as
 * windows, a test may set a responder that answers a menu in place of opening one, and TearDown
 * clears both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/Accelerator.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Input.h"
#include "platform/win32/Menu.h"
#include "platform/win32/MenuBar.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/PopupMenu.h"
#include "platform/win32/tests/support/KernelTest.h"

namespace {

using Lines = std::vector<std::string>;

// Stands for the display: blocking calls are shown live.
class LivePresenter : public qv::BlockingPresenter {
 public:
  // Gives no answer for any call.
  std::optional<qv::BlockingAnswer> Present(const qv::BlockingCall&) override { return std::nullopt; }
};

// Answers each blocking call with its first choice and records how many choices were offered, so a
// test can check what the menu bar put to it.
class ChooseFirst : public qv::Responder {
 public:
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall& call) override {
    offered = call.choices.size();
    return qv::BlockingAnswer{call.choices.front().id, {}};
  }
  size_t offered = 0;
};

// "&Datei": &Neu (10), a separator, &Öffnen (11, grayed), &Export ▸ (&PDF 20, &CSV 21),
// &Beenden with its shortcut (12). "&Bearbeiten": &Kopieren (30).
class PopupMenuTest : public qv::test::KernelTest {
 protected:
  // onMessage is set only after the setup Pump and ClearLog, so nothing from building the windows
  // and menus lands in heard. Only the frame's messages are recorded.
  void SetUp() override {
    KernelTest::SetUp();
    qv::SetBlockingPresenter(&live);
    frame = MakeWindow("F", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {100, 100, 500, 400});
    edit = MakeWindow("E", WS_CHILD | WS_VISIBLE, frame, 1, {0, 0, 100, 20});
    file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 10, "&Neu");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING | MF_GRAYED, 11, "\xD6&ffnen");
    exportMenu = CreatePopupMenu();
    AppendMenu(exportMenu, MF_STRING, 20, "&PDF");
    AppendMenu(exportMenu, MF_STRING, 21, "&CSV");
    AppendMenu(file, MF_POPUP, reinterpret_cast<UINT_PTR>(exportMenu), "&Export");
    AppendMenu(file, MF_STRING, 12, "&Beenden\tAlt+F4");
    edits = CreatePopupMenu();
    AppendMenu(edits, MF_STRING, 30, "&Kopieren");
    SetFocus(edit);
    Pump();
    ClearLog();
    onMessage = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (window != frame) return std::nullopt;
      if (message == WM_MENUSELECT)
        heard.push_back("MENUSELECT " + std::to_string(LOWORD(wParam)) + (lParam ? "" : " closed"));
      if (message == WM_ENTERMENULOOP) heard.push_back("ENTERMENULOOP");
      if (message == WM_EXITMENULOOP) heard.push_back("EXITMENULOOP");
      if (message == WM_INITMENU) heard.push_back("INITMENU");
      if (message == WM_INITMENUPOPUP) heard.push_back("INITMENUPOPUP");
      // The high word gives the source of the command: 0 for a menu and 1 for an accelerator, as
      // the disabled-frame test counts.
      if (message == WM_COMMAND) heard.push_back("COMMAND " + std::to_string(LOWORD(wParam)) + "/" +
                                                 std::to_string(HIWORD(wParam)));
      return std::nullopt;
    };
  }
  // The presenter and responder point to objects owned by the fixture or a test, so both are
  // cleared before those objects go away.
  void TearDown() override {
    qv::SetBlockingPresenter(nullptr);
    qv::SetResponder(nullptr);
    KernelTest::TearDown();
  }

  // The mnemonics are D for the first popup and e for the second, which the Alt tests type.
  void MakeMenuBar() {
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Datei");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edits), "B&earbeiten");
    SetMenu(frame, bar);
  }

  LivePresenter live;
  HWND frame = nullptr;
  HWND edit = nullptr;
  HMENU file = nullptr;
  HMENU exportMenu = nullptr;
  HMENU edits = nullptr;
  Lines heard;
};

TEST_F(PopupMenuTest, KeysMovePastSeparatorsOpenASubMenuAndChooseInIt) {
  // TrackPopupMenu's loop reads the queued keys. The first Down lights 10, the second skips the
  // separator to the grayed 11, and the third lights the submenu item, reported by its position 3.
  // Right opens the submenu at 20, Down moves to 21 and Return chooses it.
  for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}) qv::input::PressKey(key);
  EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 200, 150, 0, frame, nullptr), 21);
  EXPECT_EQ(heard, (Lines{"INITMENUPOPUP", "INITMENUPOPUP", "ENTERMENULOOP", "MENUSELECT 10", "MENUSELECT 11",
                          "MENUSELECT 3", "MENUSELECT 20", "MENUSELECT 21", "MENUSELECT 0 closed", "EXITMENULOOP"}));
  EXPECT_TRUE(qv::OpenMenuWindows().empty());
  EXPECT_EQ(Log({WM_KEYDOWN, WM_KEYUP, WM_CHAR}), Lines{});  // the focus heard none of the keys
  Pump();
  EXPECT_EQ(heard.back(), "EXITMENULOOP");  // with TPM_RETURNCMD nothing is posted
}

TEST_F(PopupMenuTest, EscapeClosesTheSubMenuThenTheMenuAndNothingIsChosen) {
  // Up from no highlight goes to the last item, 12, and the next Up goes to the submenu item.
  // Return opens the submenu, the first Escape closes only the submenu, and the second closes the
  // menu, so the call returns FALSE.
  for (UINT key : {VK_UP, VK_UP, VK_RETURN, VK_ESCAPE, VK_ESCAPE}) qv::input::PressKey(key);
  EXPECT_FALSE(TrackPopupMenu(file, 0, 200, 150, 0, frame, nullptr));
  EXPECT_TRUE(qv::OpenMenuWindows().empty());
  Pump();
  EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](const std::string& line) { return line.starts_with("COMMAND"); }),
            0);
}

TEST_F(PopupMenuTest, AMnemonicChoosesAndTheCommandIsPostedWithHighWordZero) {
  // b is the mnemonic of item 12. Without TPM_RETURNCMD the choice is posted as WM_COMMAND, which
  // the following Pump delivers.
  qv::input::TypeText("b");
  EXPECT_TRUE(TrackPopupMenu(file, 0, 200, 150, 0, frame, nullptr));
  Pump();
  EXPECT_EQ(heard.back(), "COMMAND 12/0");
  EXPECT_EQ(Log({WM_CHAR}), Lines{});
}

TEST_F(PopupMenuTest, AReleaseOnAnItemChoosesItAGrayedOneDoesNotAndAPressOutsideCloses) {
  // The menu opens at (200, 150) and its first row starts at 151, so Neu is centred at 151 + row /
  // 2. The grayed item lies past that row and a 9-pixel separator.
  const int row = GetSystemMetrics(SM_CYMENU);
  const POINT neu{230, 151 + row / 2};
  const POINT grayed{230, 151 + row + 9 + row / 2};
  qv::input::MoveMouse(grayed);
  // A press and release on the grayed item choose nothing, so the menu stays open for the rest of
  // the queued input.
  qv::input::MouseButton(VK_LBUTTON, true, grayed);
  qv::input::MouseButton(VK_LBUTTON, false, grayed);
  qv::input::MoveMouse(neu);
  qv::input::MouseButton(VK_LBUTTON, true, neu);
  qv::input::MouseButton(VK_LBUTTON, false, neu);
  EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 200, 150, 0, frame, nullptr), 10);

  RECT rect;
  GetWindowRect(edit, &rect);
  const POINT outside{rect.left + 5, rect.top + 5};
  // A press outside every menu window closes the menu, and the call returns 0.
  qv::input::MouseButton(VK_LBUTTON, true, outside);
  qv::input::MouseButton(VK_LBUTTON, false, outside);
  EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 200, 150, 0, frame, nullptr), 0);
  Pump();
  EXPECT_EQ(Log({WM_LBUTTONDOWN}), Lines{});  // the press that closed the menu is dropped
}

TEST_F(PopupMenuTest, AltWithALetterOpensTheMenuBarItsPopupAndRightMovesToTheNext) {
  MakeMenuBar();
  // Alt+D opens the first bar popup with its first item lit, and Down lights 11. Right closes this
  // popup and opens the next one with its first item lit, and Return chooses 30. INITMENU comes
  // only once for the whole bar session.
  qv::input::PressKeyWith({VK_MENU}, 'D');
  for (UINT key : {VK_DOWN, VK_RIGHT, VK_RETURN}) qv::input::PressKey(key);
  Pump();
  Pump();
  EXPECT_EQ(heard, (Lines{"INITMENU", "INITMENUPOPUP", "INITMENUPOPUP", "ENTERMENULOOP", "MENUSELECT 10",
                          "MENUSELECT 11", "MENUSELECT 0 closed", "EXITMENULOOP", "INITMENUPOPUP", "ENTERMENULOOP", "MENUSELECT 30",
                          "MENUSELECT 0 closed", "EXITMENULOOP", "COMMAND 30/0"}));
}

TEST_F(PopupMenuTest, F10OpensTheFirstPopupAndAPressOnTheBarItemOpensItsPopup) {
  MakeMenuBar();
  qv::input::PressKey(VK_F10);
  qv::input::PressKey(VK_RETURN);  // the first item is highlighted
  Pump();
  Pump();
  EXPECT_EQ(heard.back(), "COMMAND 10/0");

  heard.clear();
  // The bar item rectangles are relative to the window rectangle, so each point adds the frame's
  // left and top.
  const std::vector<RECT> items = qv::MenuBarItemRects(frame);
  ASSERT_EQ(items.size(), 2u);
  RECT rect;
  GetWindowRect(frame, &rect);
  const POINT second{rect.left + (items[1].left + items[1].right) / 2, rect.top + (items[1].top + items[1].bottom) / 2};
  const POINT first{rect.left + (items[0].left + items[0].right) / 2, second.y};
  qv::input::MoveMouse(first);  // the pointer on the other bar item moves there
  qv::input::MoveMouse({first.x, rect.top + items[0].bottom + 1 + GetSystemMetrics(SM_CYMENU) / 2});
  qv::input::MouseButton(VK_LBUTTON, true, {first.x, rect.top + items[0].bottom + 11});
  qv::input::MouseButton(VK_LBUTTON, false, {first.x, rect.top + items[0].bottom + 11});
  // Posted messages are read before input, so the moves and clicks already queued wait for the
  // menu loop that SC_MOUSEMENU starts on the second bar item. That loop then switches to the
  // first popup and chooses 10 on the release in its first row.
  PostMessage(frame, WM_SYSCOMMAND, SC_MOUSEMENU, MAKELPARAM(second.x, second.y));
  Pump();
  Pump();
  EXPECT_EQ(heard.back(), "COMMAND 10/0");
}

// A modal loop over the frame disabled it: its menu bar opens nothing by key or press, and
// its accelerators run nothing; enabled again, they work as before.
TEST_F(PopupMenuTest, ADisabledFramesMenuBarAndAcceleratorsRunNoCommand) {
  MakeMenuBar();
  const ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'N', 10}};
  const HACCEL accelerators = CreateAcceleratorTable(keys, 1);
  const std::vector<RECT> items = qv::MenuBarItemRects(frame);
  RECT rect;
  GetWindowRect(frame, &rect);
  const POINT onFile{rect.left + (items[0].left + items[0].right) / 2, rect.top + (items[0].top + items[0].bottom) / 2};
  // TranslateAccelerator runs before dispatch, so Ctrl+N becomes a command instead of a key for
  // the focus.
  const auto pump = [&] {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateAccelerator(frame, accelerators, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  };
  // One round tries the menu bar by key, the menu bar through a posted SC_MOUSEMENU, and the
  // accelerator, then returns what the frame heard. With the frame enabled, the first two each
  // give COMMAND 10/0 and the accelerator gives COMMAND 10/1.
  const auto tryEverything = [&] {
    heard.clear();
    qv::input::PressKeyWith({VK_MENU}, 'D');
    qv::input::PressKey(VK_RETURN);  // the first item is lit
    pump();
    PostMessage(frame, WM_SYSCOMMAND, SC_MOUSEMENU, MAKELPARAM(onFile.x, onFile.y));
    qv::input::PressKey(VK_DOWN);  // a press lights no item
    qv::input::PressKey(VK_RETURN);
    pump();
    qv::input::PressKeyWith({VK_CONTROL}, 'N');
    pump();
    return heard;
  };
  EnableWindow(frame, FALSE);
  // While the frame is disabled it hears nothing at all, not even INITMENU, and no menu window is
  // left open.
  EXPECT_EQ(tryEverything(), Lines{});
  EXPECT_TRUE(qv::OpenMenuWindows().empty());
  EnableWindow(frame, TRUE);
  SetFocus(edit);
  const Lines enabled = tryEverything();
  EXPECT_EQ(std::count(enabled.begin(), enabled.end(), "COMMAND 10/0"), 2) << ::testing::PrintToString(enabled);
  EXPECT_EQ(std::count(enabled.begin(), enabled.end(), "COMMAND 10/1"), 1) << ::testing::PrintToString(enabled);
  DestroyAcceleratorTable(accelerators);
}

TEST_F(PopupMenuTest, WithAResponderTheMenuBarAsksItAndNoWindowOpens) {
  MakeMenuBar();
  ChooseFirst responder;
  qv::SetResponder(&responder);
  // With a responder set, Alt+E puts the second popup's single item to it as one choice, and its
  // answer arrives as the menu command.
  qv::input::PressKeyWith({VK_MENU}, 'E');
  Pump();
  Pump();
  EXPECT_EQ(responder.offered, 1u);
  EXPECT_EQ(heard.back(), "COMMAND 30/0");
}

}  // namespace
