/*
 * Tests for menus, accelerators and TrackPopupMenu run through a responder. Popup appends entries
 * to a popup menu, and MainMenu nests such popups under a menu bar. SetUp registers accelerator
 * resource 100, creates frame "F", attaches the menu and clears the log, so each test starts from
 * the same layout. Position 0 of the bar is the file menu, 1 is the view menu and 2 is the help
 * menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/tests/support/KernelTest.h"
#include "platform/win32/Accelerator.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Input.h"
#include "platform/win32/Menu.h"

namespace {

using qv::test::KernelTest;
using Lines = std::vector<std::string>;

// An entry with a submenu uses the sub handle in place of its id.
struct Entry {
  const char* text = nullptr;  // null: a separator
  UINT id = 0;
  HMENU sub = nullptr;
};

// The default argument creates a new popup on each call. MainMenu passes CreateMenu() so the top
// level becomes a bar.
HMENU Popup(std::initializer_list<Entry> entries, HMENU menu = CreatePopupMenu()) {
  for (const Entry& entry : entries) {
    if (!entry.text)
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    else if (entry.sub)
      AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(entry.sub), entry.text);
    else
      AppendMenu(menu, MF_STRING, entry.id, entry.text);
  }
  return menu;
}

// The main frame's menu 100, as far as the tests need it.
HMENU MainMenu() {
  // The help menu has a separator at position 2 and its 54018 item is grayed. Neither is offered
  // in the popup test below.
  const HMENU help = Popup({{"&Kontexthilfe\tF1", 57670}, {"&Support", 54018}, {}, {"&Programminfo", 57664}});
  EnableMenuItem(help, 54018, MF_BYCOMMAND | MF_GRAYED);
  // In the file menu, position 0 and 1 are submenus, 2 is a separator and 3 is 57665. The tests
  // rely on these positions.
  return Popup({{"&Datei", 0,
                 Popup({{"Dokument &erzeugen", 0, Popup({{"&Angebot", 40006}, {"&Schlussrechnung", 40003}})},
                        {"&Ansatz", 0, Popup({{"\xDC&bersicht", 40206}, {"&Drucken", 40207}})},
                        {},
                        {"&Beenden", 57665}})},
                {"&Ansicht", 0, Popup({{"&Ansatz anzeigen", 40200}, {"Ansatz A&ktualisieren", 40201}})},
                {"&?", 0, help}},
               CreateMenu());
}

class MenuTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    // The table maps F1 to 57670 and Shift+F1 to 57667. It must be registered before
    // LoadAccelerators asks for 100.
    qv::RegisterAcceleratorResource(100, {{FVIRTKEY | FSHIFT, VK_F1, 57667}, {FVIRTKEY, VK_F1, 57670}});
    frame = MakeWindow("F", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {0, 0, 400, 300});
    menu = MainMenu();
    SetMenu(frame, menu);
    Pump();
    ClearLog();
  }

  HWND frame = nullptr;
  HMENU menu = nullptr;
};

TEST_F(MenuTest, ByCommandSearchesSubMenus) {
  // A search by command reaches into the view submenu from the bar. CheckMenuItem returns the
  // previous state, and for an unknown id it returns -1.
  EXPECT_EQ(CheckMenuItem(menu, 40200, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  const HMENU view = GetSubMenu(menu, 1);
  char caption[32];
  GetMenuString(menu, 1, caption, sizeof caption, MF_BYPOSITION);
  EXPECT_STREQ(caption, "&Ansicht");
  EXPECT_EQ(GetMenuState(view, 0, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(menu, 40200, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(menu, 49999, MF_BYCOMMAND), static_cast<DWORD>(-1));

  // Item 1 of the file menu is the calculation submenu. Removing 40207 by command through the bar
  // takes it from there, so its count goes from 2 to 1.
  const HMENU calculation = GetSubMenu(GetSubMenu(menu, 0), 1);
  EXPECT_EQ(GetMenuItemCount(calculation), 2);
  EXPECT_TRUE(RemoveMenu(menu, 40207, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(calculation), 1);
}

TEST_F(MenuTest, ItemIdsAreMinusOneForSubMenusAndZeroForSeparators) {
  const HMENU file = GetSubMenu(menu, 0);
  // Position 0 is a submenu, so it reports -1, and position 2 is a separator, so it reports 0.
  EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuItemID(file, 2), 0u);
  EXPECT_EQ(GetMenuItemID(file, 3), 57665u);
  EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION) & MF_POPUP, MF_POPUP);
}

TEST_F(MenuTest, AMenuHasAtMostOneDefaultItem) {
  const HMENU help = GetSubMenu(menu, 2);
  EXPECT_TRUE(SetMenuDefaultItem(help, 57670, FALSE));
  // Making position 3 (57664) the default takes the mark away from 57670.
  EXPECT_TRUE(SetMenuDefaultItem(help, 3, TRUE));
  EXPECT_EQ(GetMenuState(help, 57670, MF_BYCOMMAND) & MF_DEFAULT, 0u);
  EXPECT_EQ(GetMenuState(help, 57664, MF_BYCOMMAND) & MF_DEFAULT, MF_DEFAULT);
  EXPECT_FALSE(SetMenuDefaultItem(help, 40201, FALSE));  // an item of another menu
  // -1 leaves the menu without any default item.
  EXPECT_TRUE(SetMenuDefaultItem(help, static_cast<UINT>(-1), FALSE));
  EXPECT_EQ(GetMenuState(help, 57664, MF_BYCOMMAND) & MF_DEFAULT, 0u);
}

TEST_F(MenuTest, F1ThroughTheAcceleratorTableSendsTheCommandWithHighWordOne) {
  const HACCEL accelerators = LoadAccelerators(nullptr, MAKEINTRESOURCE(100));
  std::vector<WPARAM> commands;
  onMessage = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_COMMAND) commands.push_back(wParam);
    return std::nullopt;
  };
  qv::input::PressKey(VK_F1);
  qv::input::PressKeyWith({VK_SHIFT}, VK_F1);
  qv::input::PressKey(VK_F2);
  MSG msg;
  // A message that TranslateAccelerator turns into a command is not dispatched again. F2 has no
  // table entry and gives no command.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (TranslateAccelerator(frame, accelerators, &msg)) continue;
    DispatchMessage(&msg);
  }
  // High word 1 marks a command that came from an accelerator. The order follows the key presses.
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(57670, 1), MAKEWPARAM(57667, 1)}));
  DestroyAcceleratorTable(accelerators);
}

// Records the choices a blocking call offered and answers with the fixed id.
class ChooseItem : public qv::Responder {
 public:
  explicit ChooseItem(int id) : id_(id) {}
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall& call) override {
    offered = call.choices;
    return qv::BlockingAnswer{id_, {}};
  }
  std::vector<qv::BlockingChoice> offered;

 private:
  int id_;
};

TEST_F(MenuTest, APopupMenuInitialisesItsOwnerAndAnswersOrPostsTheChoice) {
  const HMENU help = GetSubMenu(menu, 2);
  ChooseItem responder(57664);
  qv::SetResponder(&responder);
  // With TPM_RETURNCMD the chosen id is returned and no WM_COMMAND is sent. The owner gets
  // WM_INITMENUPOPUP first.
  EXPECT_EQ(TrackPopupMenu(help, TPM_RETURNCMD, 0, 0, 0, frame, nullptr), 57664);
  EXPECT_EQ(Log({WM_INITMENUPOPUP, WM_COMMAND}), (Lines{"F INITMENUPOPUP"}));
  ASSERT_EQ(responder.offered.size(), 2u);  // the grayed item and the separator are not offered
  EXPECT_EQ(responder.offered[1].label, "&Programminfo");

  ClearLog();
  // Without TPM_RETURNCMD the call returns TRUE and posts the command, which is seen only after
  // Pump. The high word is 0, not 1 as for accelerators.
  EXPECT_TRUE(TrackPopupMenu(help, TPM_RIGHTBUTTON, 0, 0, 0, frame, nullptr));
  EXPECT_EQ(Log({WM_COMMAND}), Lines{});  // posted: after the caller's own handler
  Pump();
  EXPECT_EQ(Log({WM_COMMAND}), (Lines{"F COMMAND(57664 0)"}));
}

TEST_F(MenuTest, WithoutResponderAPopupMenuChoosesNothingAndIsRecorded) {
  // Without a responder nothing is chosen, so 0 is returned and the call is logged as having taken
  // the default.
  EXPECT_EQ(TrackPopupMenu(GetSubMenu(menu, 1), TPM_RETURNCMD, 0, 0, 0, frame, nullptr), 0);
  ASSERT_EQ(qv::BlockingCallLog().size(), 1u);
  EXPECT_EQ(qv::BlockingCallLog()[0].call.kind, "TrackPopupMenu");
  EXPECT_TRUE(qv::BlockingCallLog()[0].tookDefault);
}

TEST_F(MenuTest, ARegisteredResourceMenuIsMadeAfresh) {
  qv::MenuResourceItem check{"&Ansatz anzeigen", 40200, MF_CHECKED, {}};
  qv::MenuResourceItem view{"&Ansicht", 0, 0, {check}};
  qv::RegisterMenuResource(520, {view});
  // Each load builds a new menu from the registered items and carries their MF_CHECKED flag. An id
  // that was never registered gives null.
  const HMENU loaded = LoadMenu(nullptr, MAKEINTRESOURCE(520));
  EXPECT_EQ(GetMenuState(loaded, 40200, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_NE(LoadMenu(nullptr, MAKEINTRESOURCE(520)), loaded);
  EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(521)), nullptr);
  DestroyMenu(loaded);
}

TEST_F(MenuTest, TheWindowsMenuGoesWithIt) {
  // Destroying the window also destroys the menu attached to it.
  DestroyWindow(frame);
  EXPECT_FALSE(IsMenu(menu));
}

}  // namespace
