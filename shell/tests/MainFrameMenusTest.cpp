// The main frame's menus and bars: the edition's positions, the installation's document
// kinds, the position bar and its bitmaps, the prompts of the document kinds.

#include "shell/tests/MainFrameFixture.h"

#include "editions/e2018/Descriptor.h"
#include "forms/UIClassFactory.h"
#include "forms/UIClassNames.h"
#include "forms/UICtrl.h"
#include "forms/UIWnd.h"
#include "forms/ZANSDIMainWnd.h"
#include "platform/kit/ToolBarList.h"
#include "platform/mfc/PropertySheet.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/Input.h"
#include "platform/win32/DrawingRecorder.h"
#include "shell/MainFrameCommandPage.h"
#include "shell/ProgramMain.h"

namespace qv::test {
namespace {

// Fixture whose frame is built from the 2018 edition's descriptor, with two helpers that read a
// Win32 menu back by position and by command id.
class MainFrameMenusTest : public MainFrameTest {
 protected:
  // Replaces any frame the fixture holds and creates its window with the fixture's title. It then
  // pumps the kernel so that messages posted during creation are handled before a test inspects
  // menus or bars.
  CMainFrame& MakeNewestFrame() {
    frame = std::make_unique<CMainFrame>(edition2018::Descriptor().parameters);
    EXPECT_TRUE(frame->CreateMainWindow(CString(kTitle)));
    kernel.Pump();
    return *frame;
  }
  // The ids of the popup, in order.
  static std::vector<UINT> Ids(HMENU popup) {
    std::vector<UINT> ids;
    // GetMenuItemID yields 0 for a separator and (UINT)-1 for an item that opens a submenu, so
    // both kinds still take a slot in the result.
    for (int i = 0; i < ::GetMenuItemCount(popup); ++i) ids.push_back(::GetMenuItemID(popup, i));
    return ids;
  }
  static std::string Caption(HMENU menu, UINT id) {
    // A caption longer than 255 characters is cut off. An id that the menu lacks leaves the zeroed
    // buffer, so the result is an empty string.
    char text[256] = {};
    ::GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
  }
};

TEST_F(MainFrameMenusTest, PositionMenuHoldsTheFramesCommandsThenTheEditionsPositions) {
  MakeNewestFrame();
  HMENU positions = ::GetSubMenu(Menu(), 1);
  // The frame's four commands come first, then the eleven positions 40100 through 40110 in the
  // edition's order.
  const std::vector<UINT> expected = {40120, 40121, 40123, 40124, 40100, 40101, 40102, 40103, 40104,
                                      40105, 40106, 40107, 40108, 40109, 40110};
  EXPECT_EQ(Ids(positions), expected);
  // i runs from 0 to 10 inclusive, pairing each of the eleven ids 40100..40110 with
  // positionMenu[0..10].
  for (size_t i = 0; i <= 10; ++i)
    EXPECT_EQ(Caption(Menu(), 40100 + static_cast<UINT>(i)), edition2018::Descriptor().parameters.positionMenu[i].caption);
  // GetMenuState returns (UINT)-1 when no item with that id exists anywhere in the menu, so this
  // and the next two lines require 40125, 40235 and 40207 to be absent.
  EXPECT_EQ(::GetMenuState(Menu(), 40125, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(::GetMenuState(Menu(), 40235, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(::GetMenuState(Menu(), 40207, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(MainFrameMenusTest, TheStandardBarShowsEveryCommandOfItsToolBarResource) {
  MakeNewestFrame();
  SECToolBar* bar = frame->GetToolBarManager().GetBar(kStandardBarId);
  // The assertion stops the test before a missing bar is dereferenced.
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetCommands(), (std::vector<UINT>{40006, 40005, 40004, 40003, 40026, 40025, 40024, 40023, 40206,
                                                    40208, 40209}));
  // A count equal to the eleven commands means the bar holds no buttons beyond them.
  EXPECT_EQ(bar->GetButtonCount(), 11);
}

TEST_F(MainFrameMenusTest, PositionBarFollowsTheMenuWithTheCommandsBitmaps) {
  MakeNewestFrame();
  SECToolBar* bar = frame->GetToolBarManager().GetBar(kPositionBarId);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetCommands(), std::vector<UINT>(frame->GetPositionBarCommands().begin(), frame->GetPositionBarCommands().end()));
  // 40120 is also the first id of the position menu, so the bar starts where the menu starts.
  EXPECT_EQ(bar->GetCommands().front(), 40120u);
  const SECBtnImageMgr& images = frame->GetToolBarManager().GetImageManager();
  const struct {
    UINT command;
    int bitmap;
  } cases[] = {{40120, 1000}, {40121, 1001}, {40123, 1004}, {40124, 1002}, {40100, 1005}, {40110, 1003}};
  // Only the high word of the image value is compared with the bitmap id. The ids do not follow
  // command order: 40123 takes 1004, while 40124 takes 1002.
  for (const auto& c : cases) EXPECT_EQ(images.GetImage(c.command) >> 16, c.bitmap) << c.command;
}

TEST_F(MainFrameMenusTest, EveryButtonOfBothBarsDrawsItsPictureFromTheProgramsPictureFolder) {
  MakeNewestFrame();
  for (const UINT barId : {kStandardBarId, kPositionBarId}) {
    SCOPED_TRACE(barId);
    SECToolBar& bar = *frame->GetToolBarManager().GetBar(barId);
    // The recording is cleared first, so that only the calls of the forced synchronous repaint
    // below are checked.
    WindowRecording(bar.m_hWnd).Clear();
    bar.Invalidate();
    bar.UpdateWindow();
    std::vector<LONG> drawnAt, buttonsAt;
    for (int i = 0; i < bar.GetButtonCount(); ++i) buttonsAt.push_back(bar.GetButtonRect(i).left);
    for (const DrawCall& call : WindowRecording(bar.m_hWnd).Calls()) {
      // Only blits count as button pictures; other drawing calls are skipped.
      if (call.kind != DrawCall::Kind::Blit) continue;
      drawnAt.push_back(call.rect.left);
      EXPECT_EQ(call.rect.right - call.rect.left, 32);
      // value_or("") turns a bitmap of unknown origin into an empty name, which then fails the
      // prefix check.
      const std::string file = ResourceBitmapFile(static_cast<HBITMAP>(call.object)).value_or("");
      // rfind(prefix, 0) == 0 is a starts-with test on the file path.
      EXPECT_EQ(file.rfind(std::string(QV_PROGRAM_PICTURES) + "/bitmap/", 0), 0u) << file;
    }
    // Vector equality demands exactly one blit per button, in button order, at each button's left
    // edge. An extra or a missing picture fails the test.
    EXPECT_EQ(drawnAt, buttonsAt);
  }
}

TEST_F(MainFrameMenusTest, CommandPageGroupsTheFileCommandsThePositionBarAndTheRest) {
  MakeNewestFrame();
  const CMainFrameCommandPage page(frame->GetPositionBarCommands());
  ASSERT_EQ(page.GetGroups().size(), 3u);
  EXPECT_EQ(page.GetGroups()[0].name, "Datei");
  EXPECT_EQ(page.GetGroups()[1].name, "Abrechnungspunkte");
  // The middle group lists the position bar's commands in the bar's order.
  EXPECT_EQ(page.GetGroups()[1].commands, frame->GetToolBarManager().GetBar(kPositionBarId)->GetCommands());
  EXPECT_EQ(page.GetGroups()[2].name, "Sonstige");
  EXPECT_EQ(page.GetTitle(), "Kommandos");
}

// The visible window with the id inside the window (a control of the page shown).
HWND VisibleItem(HWND window, int id) {
  // Carries the id in and the found window out through the callback's LPARAM.
  struct Search {
    int id;
    HWND found = nullptr;
  } search{id};
  ::EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        // EnumChildWindows also walks grandchildren, so controls inside a page are reached.
        // Controls with the same id on hidden pages are skipped, and returning TRUE keeps the walk
        // going.
        if (::GetDlgCtrlID(child) != s->id || !::IsWindowVisible(child)) return TRUE;
        s->found = child;
        // FALSE stops the walk at the first visible match.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// "Symbolleisten anpassen" worked with the mouse alone: a bar's box ticks by a click on its
// label, the command page's lists choose by clicks, the tabs switch both ways, and the sheet's
// buttons stay in front of the pages, where the clicks that apply and cancel reach them.
TEST_F(MainFrameMenusTest, TheToolBarDialogTakesTheMouseOnBothPagesAndKeepsItsButtons) {
  MakeNewestFrame();
  const HWND positionBar = frame->GetToolBarManager().GetBar(kPositionBarId)->m_hWnd;
  ASSERT_TRUE(::IsWindowVisible(positionBar));
  bool ran = false;
  ModalScript script;
  script.WhenModal(AFX_IDC_TAB_CONTROL, [&](HWND sheet) {
    // ran is set so that the check after the command proves this lambda was actually invoked.
    ran = true;
    ::ShowWindow(sheet, SW_SHOWNORMAL);
    PumpAsTheProgram();
    // A click at the point of the window, which must be the window the point reaches.
    const auto click = [&](HWND window, POINT at) {
      ::ClientToScreen(window, &at);
      // If another window covers the point, the synthetic click would land there instead, so the
      // hit test must name the target.
      EXPECT_EQ(::WindowFromPoint(at), window) << ::GetDlgCtrlID(window);
      qv::input::MouseButton(VK_LBUTTON, true, at);
      qv::input::MouseButton(VK_LBUTTON, false, at);
      PumpAsTheProgram();
    };
    // Asks the control for an item's rectangle and clicks its centre; for an item {10,0,70,20},
    // the click lands at (40,10).
    const auto clickItem = [&](HWND window, UINT message, int index) {
      RECT item{};
      ::SendMessage(window, message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
      click(window, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    };
    const auto buttonsReached = [&] {
      for (const int id : {IDOK, IDCANCEL, static_cast<int>(ID_APPLY_NOW)}) {
        const HWND button = ::GetDlgItem(sheet, id);
        RECT rect;
        ::GetWindowRect(button, &rect);
        EXPECT_TRUE(::IsWindowVisible(button)) << id;
        // A hit test at each button's centre proves that no page window lies over the button.
        EXPECT_EQ(::WindowFromPoint({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}), button) << id;
      }
    };
    const HWND tab = ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);

    // The check box one past kFirstBarCheckId must be the position bar's, as its text confirms.
    const HWND box = VisibleItem(sheet, static_cast<int>(qv::kit::kFirstBarCheckId) + 1);
    ASSERT_EQ(qv::GetWindowTextString(box), "Abrechnungspunkte");
    // The bar starts out visible, so one click on the label clears its tick, and Apply becomes
    // enabled.
    click(box, {40, 5});
    EXPECT_EQ(::SendMessage(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(sheet, ID_APPLY_NOW)));

    clickItem(tab, TCM_GETITEMRECT, 1);
    const HWND groups = VisibleItem(sheet, CMainFrameCommandPage::kGroupList);
    const HWND commands = VisibleItem(sheet, CMainFrameCommandPage::kCommandList);
    ASSERT_NE(groups, nullptr);
    ASSERT_NE(commands, nullptr);
    buttonsReached();
    // Group 1 is the position bar's group, so the command list holds as many entries as that bar
    // has commands.
    clickItem(groups, LB_GETITEMRECT, 1);
    EXPECT_EQ(::SendMessage(groups, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(static_cast<size_t>(::SendMessage(commands, LB_GETCOUNT, 0, 0)),
              frame->GetPositionBarCommands().size());
    clickItem(commands, LB_GETITEMRECT, 2);
    EXPECT_EQ(::SendMessage(commands, LB_GETCURSEL, 0, 0), 2);

    clickItem(tab, TCM_GETITEMRECT, 0);
    // Returning to the first page must keep the cleared tick.
    EXPECT_TRUE(::IsWindowVisible(box));
    EXPECT_EQ(::SendMessage(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    buttonsReached();
    // Apply hides the position bar; Cancel then closes the sheet.
    click(::GetDlgItem(sheet, ID_APPLY_NOW), {5, 5});
    EXPECT_FALSE(::IsWindowVisible(positionBar));
    click(::GetDlgItem(sheet, IDCANCEL), {5, 5});
  });
  // SendMessage returns only after the modal sheet has ended, so ran and the window search below
  // see the final state.
  frame->SendMessage(WM_COMMAND, ID_CUSTOMIZE_TOOLBARS);
  EXPECT_TRUE(ran);
  EXPECT_EQ(::FindWindow(nullptr, "Symbolleisten anpassen"), nullptr);
}

TEST_F(MainFrameMenusTest, DocumentKindsOfTheInstallationFileGetItemsAndPromptsWithTheirFormNames) {
  // Only F1 and F3 are declared. In the shown ids, each kind n sits at 40006+n, 40026+n and
  // 40224+n, so F2's items are missing.
  WriteInstallationFile("F1=Bescheid\r\nF3=Auftrag\r\n");
  MakeNewestFrame();
  const struct {
    UINT command;
    std::string caption;
    std::string prompt;
  } cases[] = {{40007, "Bescheid", "Drucken Vorlage: Bescheid"},
               {40009, "Auftrag", "Drucken Vorlage: Auftrag"},
               {40027, "Bescheid", "Voransicht Vorlage: Bescheid"},
               {40029, "Auftrag", "Voransicht Vorlage: Auftrag"},
               {40225, "Bescheid", "Vorlage Bescheid bearbeiten"},
               {40227, "Auftrag", "Vorlage Auftrag bearbeiten"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Caption(Menu(), c.command), c.caption) << c.command;
    CString prompt;
    // GetMessageString fills the prompt text the frame gives for the command.
    frame->GetMessageString(c.command, prompt);
    EXPECT_EQ(std::string(prompt), c.prompt);
  }
  for (const UINT missing : {40008u, 40028u, 40226u})
    EXPECT_EQ(::GetMenuState(Menu(), missing, MF_BYCOMMAND), static_cast<UINT>(-1)) << missing;
}

TEST_F(MainFrameMenusTest, StartUpRegistersEveryUiClassTheFormsName) {
  // The loop relies on the list having 80 names; if the list changes, this fails to compile until
  // the count is updated.
  static_assert(kUIClassNameCount == 80);
  // The factory is emptied so that only what RegisterProgramClasses adds can resolve.
  GetUIClassFactory().Clear();
  RegisterProgramClasses();
  std::vector<std::string> missing;
  for (const std::string_view name : kUIClassNames) {
    CUICtrl description;
    description.SetUIClass(CString(name));
    CUIWnd* object = nullptr;
    bool created = false;
    // A nonzero result or a null object counts as missing. The loop goes on, so every unregistered
    // name is reported at once.
    if (GetUIClassFactory().Resolve(description, object, created) != 0 || object == nullptr) {
      missing.emplace_back(name);
      continue;
    }
    // Release is called only when created is set; a resolved object that was not created is left
    // alone.
    if (created) object->Release();
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST_F(MainFrameMenusTest, SupportHasNoHandlerSoItsItemAndButtonOpenDisabled) {
  MakeNewestFrame();
  // The last top-level popup is the help menu.
  HMENU help = ::GetSubMenu(Menu(), ::GetMenuItemCount(Menu()) - 1);
  // The item must exist; otherwise the gray check below would be meaningless.
  ASSERT_NE(::GetMenuState(help, 54018, MF_BYCOMMAND), static_cast<UINT>(-1));
  // The frame receives the popup handle and its index, as on opening, and updates the items' state
  // from their handlers.
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(help), ::GetMenuItemCount(Menu()) - 1);
  EXPECT_TRUE(::GetMenuState(help, 54018, MF_BYCOMMAND) & MF_GRAYED);

  const UINT commands[] = {54018, 40201};
  frame->GetToolBarManager().SetBarCommands(kStandardBarId, commands);
  SECToolBar& bar = *frame->GetToolBarManager().GetBar(kStandardBarId);
  // 40201 stays enabled beside 54018, so the disabled first button comes from the command, not
  // from the bar.
  bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_FALSE(bar.IsButtonEnabled(0));
  EXPECT_TRUE(bar.IsButtonEnabled(1));
}

}  // namespace
}  // namespace qv::test
