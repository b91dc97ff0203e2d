/*
 * Checks the property sheet, wizard, page and tab classes built from form descriptions. TestPage
 * is registered as "CUIPropPageDrop" so the descriptions create it for their first page. Its edit
 * 101 is bound to data.values[0], whose content shows whether the page was saved. ShownSheet runs
 * a test step from inside the modal loop once the window is shown, so tests can act on a sheet
 * that RunFormModal owns and destroys. The tests cover tab titles, removed buttons, layout,
 * refused page changes, the default button, ending the modal run, wizard navigation and sizing,
 * and pages or tabs without a container.
 */
#include "controls/UIPropSheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "controls/FrameControlsRegistration.h"
#include "controls/UIPropPage.h"
#include "controls/UIPropTab.h"
#include "controls/tests/FieldFormTest.h"
#include "forms/UICtrl.h"
#include "forms/UIGrid.h"
#include "forms/UIUnitTable.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/WindowRegion.h"

namespace {

using qv::test::FieldFormTest;

// A page whose edit 101 is bound to its own field data; the forms name it as the drop page.
class TestPage : public CUIPropPage {
 public:
  // Starts from an empty template and binds the page to its own data, sized to one value.
  TestPage() : CUIPropPage(EmptyPageTemplate(), &data) { data.values.resize(1); }
  static CUIWnd* Create() { return new TestPage; }
  UICreateFunction GetCreateFunction() const override { return &TestPage::Create; }
  // Only control 101 maps to a value, at index 0; every other control maps to -1.
  int GetValueIndex(int32_t ctrlId) override { return ctrlId == 101 ? 0 : -1; }
  CUIData data;
};

// A sheet that runs a step once the modal loop shows it.
template <class Sheet>
class ShownSheet : public Sheet {
 public:
  // Lets the sheet handle the message first, then runs whenShown when the window is being shown.
  void PostWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool handled) override {
    Sheet::PostWindowProc(message, wParam, lParam, result, handled);
    // std::exchange clears whenShown before the call, so the step runs once even if it shows the
    // window again.
    if (message == WM_SHOWWINDOW && wParam && whenShown) std::exchange(whenShown, nullptr)(*this);
  }
  std::function<void(ShownSheet&)> whenShown;
};

class UIPropSheetTest : public FieldFormTest {
 protected:
  void SetUp() override {
    FieldFormTest::SetUp();
    RegisterFrameControls();
    GetUIClassFactory().RegisterClass(&TestPage::Create, "CUIPropPageDrop");
  }
  void TearDown() override {
    // A sheet opened by AttachDescription stays open until here; the windows are destroyed before
    // the base fixture tears down.
    if (sheet.m_hWnd) sheet.DestroyWindow();
    if (wizard.m_hWnd) wizard.DestroyWindow();
    FieldFormTest::TearDown();
  }

  static HWND Tab(CPropertySheet& shown) { return shown.GetTabControl()->m_hWnd; }
  static TestPage& FirstPage(CPropertySheet& shown) { return *dynamic_cast<TestPage*>(shown.GetPage(0)); }
  static HWND PageItem(CPropertySheet& shown, int page, int id) { return ::GetDlgItem(shown.GetPage(page)->m_hWnd, id); }
  static std::string TabText(HWND tab, int index) {
    // The buffer is zeroed so a failed read returns an empty string.
    char text[64] = {};
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    ::SendMessage(tab, TCM_GETITEM, index, reinterpret_cast<LPARAM>(&item));
    return text;
  }
  static void Relayout(CUIPropSheet& shown) {
    // A restored size of 0 by 0 under the sheet-size id makes the sheet lay out its children
    // again.
    CZANCmd_WM_SIZE size(SIZE_RESTORED, 0, 0);
    size.SetId(kCmdSheetSize);
    CUIWnd::DispatchCmd(shown, size);
  }

  ShownSheet<CUIPropSheet> sheet;
  ShownSheet<CUIWizard> wizard;
};

TEST_F(UIPropSheetTest, ThreePagesTitledByTheirMembersReplaceThePlaceholderAndTheSheetButtons) {
  ASSERT_EQ(sheet.AttachDescription("Blaetter", nullptr), 0);

  ASSERT_EQ(sheet.GetPageCount(), 3);
  EXPECT_EQ(TabText(Tab(sheet), 0), "Eins");
  EXPECT_EQ(TabText(Tab(sheet), 1), "Zwei");
  EXPECT_EQ(TabText(Tab(sheet), 2), "Drei");
  const CPropertyPage& second = *sheet.GetPage(1);
  EXPECT_EQ(typeid(second), typeid(CUIPropPage));
  EXPECT_NE(dynamic_cast<TestPage*>(sheet.GetPage(0)), nullptr);
  // None of the usual sheet buttons nor id 9 exists.
  for (int id : {IDOK, IDCANCEL, static_cast<int>(ID_APPLY_NOW), 9})
    EXPECT_EQ(::GetDlgItem(sheet.m_hWnd, id), nullptr) << id;
  EXPECT_EQ(::GetDlgItem(sheet.m_hWnd, 0xFFFF), nullptr);  // the placeholder's edit

  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  const HWND page = sheet.GetPage(0)->m_hWnd;
  // Visibility on screen holds only while the sheet itself is shown, so the WS_VISIBLE style is
  // checked as well.
  EXPECT_TRUE(::IsWindowVisible(page) || !::IsWindowVisible(sheet.m_hWnd));
  EXPECT_TRUE(::GetWindowLong(page, GWL_STYLE) & WS_VISIBLE);
  EXPECT_TRUE(::IsWindowEnabled(page));
  EXPECT_NE(PageItem(sheet, 0, 101), nullptr);
}

TEST_F(UIPropSheetTest, SheetLayoutPutsTheTabControlAtItsDescribedRectangle) {
  ASSERT_EQ(sheet.AttachDescription("Blaetter", nullptr), 0);
  const HWND tab = Tab(sheet);
  ::MoveWindow(tab, 1, 2, 30, 40, FALSE);

  // Moving the tab to an arbitrary rectangle first makes the relayout's placement visible.
  Relayout(sheet);

  RECT described;
  // The described rectangle includes margins and is in hundredths, so it is converted before the
  // comparison.
  GetRectWithMargins(CUIWndFromHwnd(tab)->GetDescription()->GetLayout(), described);
  RectFromHundredths(described);
  RECT placed;
  ::GetWindowRect(tab, &placed);
  ::MapWindowPoints(nullptr, sheet.m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
  // The tab's screen rectangle is mapped into the sheet's client coordinates before comparing.
  EXPECT_EQ(CRect(placed), CRect(described));
  EXPECT_TRUE(::GetWindowLong(tab, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(UIPropSheetTest, AnUnreadablePageIsKeptExceptWhileTheSheetLaysItselfOut) {
  ASSERT_EQ(sheet.AttachDescription("Blaetter", nullptr), 0);
  ::SetWindowText(PageItem(sheet, 0, 101), "x");

  // "x" makes page 0 unreadable, so leaving it is refused: the index and the tab selection both
  // stay at 0.
  EXPECT_FALSE(sheet.SetActivePage(1));
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  EXPECT_EQ(::SendMessage(Tab(sheet), TCM_GETCURSEL, 0, 0), 0);

  // While the sheet lays itself out, the same change is allowed; the flag is cleared again right
  // after.
  sheet.SetUIFlags(kUIGlobalSheetRelayout);
  EXPECT_TRUE(sheet.SetActivePage(1));
  sheet.ClearUIFlags(kUIGlobalSheetRelayout);
  EXPECT_EQ(sheet.GetActiveIndex(), 1);
}

TEST_F(UIPropSheetTest, TheDefaultButtonIsThePagesDefaultPushButtonWhenThereIsOne) {
  ASSERT_EQ(sheet.AttachDescription("Blaetter", nullptr), 0);

  sheet.SendMessage(DM_SETDEFID, IDOK);
  // The page's button 105 is a default push button, so it wins over the requested IDOK.
  EXPECT_EQ(LOWORD(sheet.SendMessage(DM_GETDEFID)), 105);

  ::SendMessage(PageItem(sheet, 0, 105), BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
  sheet.SendMessage(DM_SETDEFID, IDOK);
  // As a plain push button it no longer claims the default, so IDOK stands.
  EXPECT_EQ(LOWORD(sheet.SendMessage(DM_GETDEFID)), IDOK);
}

TEST_F(UIPropSheetTest, OkSavesAndEndsWithOneCancelWithTwoAndDestroyingWithZero) {
  struct Case {
    const char* name;
    const char* typed;
    std::function<void(CUIPropSheet&)> act;
    int result;
    bool openAfterAct;
    int saved;  // the page's value afterwards; -1: untouched
  };
  // Each case types a value into edit 101, acts once, and records whether the page saved and
  // whether the modal loop still runs. OK ends with 1 and saves; an unreadable value keeps the
  // sheet open; Cancel ends with 2 unsaved; command 97 saves but stays open; destroying ends with
  // 0.
  const std::vector<Case> cases{
      {"ok", "42", [](CUIPropSheet& shown) { shown.SendMessage(WM_COMMAND, IDOK); }, 1, false, 42},
      {"ok unreadable", "x", [](CUIPropSheet& shown) { shown.SendMessage(WM_COMMAND, IDOK); }, 2, true, -1},
      {"cancel", "42", [](CUIPropSheet& shown) { shown.SendMessage(WM_COMMAND, IDCANCEL); }, 2, false, -1},
      {"save", "42", [](CUIPropSheet& shown) { shown.SendMessage(WM_COMMAND, 97); }, 2, true, 42},
      {"destroyed", "42", [](CUIPropSheet& shown) { shown.DestroyWindow(); }, 0, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool open = false;
    int saved = -1;
    sheet.whenShown = [&](CUIPropSheet& shown) {
      // The page goes with the sheet's window: its value is read before.
      TestPage& page = FirstPage(shown);
      // Clearing the value first means a non-empty value afterwards can only come from saving.
      page.data.values[0].SetText("");
      ::SetWindowText(PageItem(shown, 0, 101), c.typed);
      c.act(shown);
      if (!page.data.values[0].IsEmpty()) saved = page.data.values[0].GetLong();
      // The loop state is read only while the window still exists; a sheet still running is ended
      // with 2 so RunFormModal returns.
      open = ::IsWindow(shown.m_hWnd) && shown.ContinueModal();
      if (open) shown.EndForm(2);
    };
    EXPECT_EQ(sheet.RunFormModal("Blaetter", nullptr), c.result);
    EXPECT_EQ(open, c.openAfterAct);
    EXPECT_EQ(saved, c.saved);
    // The run leaves no window behind, so the same sheet object serves the next case.
    EXPECT_EQ(sheet.m_hWnd, nullptr);
  }
}

TEST_F(UIPropSheetTest, AWizardHidesItsTabsKeepsCancelAndLeadsThroughThePagesToFinish) {
  std::vector<std::string> steps;
  // Describes the active page and each wizard button: "-" when the button is missing or hidden,
  // otherwise "on" or "off".
  auto buttons = [](CUIPropSheet& shown) {
    auto state = [&](UINT id) {
      const HWND button = ::GetDlgItem(shown.m_hWnd, static_cast<int>(id));
      if (!button || !(::GetWindowLong(button, GWL_STYLE) & WS_VISIBLE)) return std::string("-");
      return std::string(::IsWindowEnabled(button) ? "on" : "off");
    };
    return std::to_string(shown.GetActiveIndex()) + " back " + state(ID_WIZBACK) + " next " + state(ID_WIZNEXT) +
           " finish " + state(ID_WIZFINISH);
  };
  wizard.whenShown = [&](CUIPropSheet& shown) {
    const std::optional<RECT> region = qv::WindowRegionOf(Tab(shown));
    // An empty window region on the tab control means the tabs are hidden.
    steps.push_back(region && ::IsRectEmpty(&*region) ? "tabs hidden" : "tabs shown");
    steps.push_back(::GetDlgItem(shown.m_hWnd, IDCANCEL) ? "cancel" : "no cancel");
    steps.push_back(buttons(shown));
    ::SetWindowText(PageItem(shown, 0, 101), "x");
    // With "x" in edit 101, Next is refused and page 0 stays.
    shown.SendMessage(WM_COMMAND, ID_WIZNEXT);
    steps.push_back(buttons(shown));
    ::SetWindowText(PageItem(shown, 0, 101), "7");
    // With "7", Next reaches page 1, where Finish replaces Next and Back is enabled.
    shown.SendMessage(WM_COMMAND, ID_WIZNEXT);
    steps.push_back(buttons(shown));
    shown.SendMessage(WM_COMMAND, ID_WIZBACK);
    steps.push_back(buttons(shown));
    shown.SendMessage(WM_COMMAND, ID_WIZNEXT);
    // Finish on page 1 ends the run with 1.
    shown.SendMessage(WM_COMMAND, ID_WIZFINISH);
  };
  EXPECT_EQ(wizard.RunFormModal("Assistent", nullptr), 1);
  EXPECT_EQ(steps, (std::vector<std::string>{"tabs hidden", "cancel", "0 back off next on finish -",
                                             "0 back off next on finish -", "1 back on next - finish on",
                                             "0 back off next on finish -"}));
}

TEST_F(UIPropSheetTest, AWizardIsAtLeastItsDescribedHeightWhichItsFirstTemplateCarries) {
  ASSERT_EQ(wizard.AttachDescription("Assistent", nullptr), 0);
  RECT described = wizard.GetDescribedRect();
  RECT window;
  wizard.GetWindowRect(&window);
  EXPECT_GE(window.bottom - window.top, described.bottom - described.top);
  // The wizard may be taller than described but keeps the described width.
  EXPECT_EQ(window.right - window.left, described.right - described.left);

  RectToHundredths(described);
  RectToDialogUnits(described);
  // The first template's height in dialog units is the described height, converted to hundredths
  // and dialog units, plus 5.
  EXPECT_EQ(wizard.m_psh.ppsp[0].pResource->cy, described.bottom - described.top + 5);
}

TEST_F(UIPropSheetTest, APageOutsideATabOrATabOutsideASheetFailsItsCreation) {
  CUIPropPage page;
  // Without an enclosing tab the page's description fails with -1 and no sheet is set; a tab
  // without a sheet likewise fails and gets no window.
  EXPECT_EQ(page.AttachDescription("LonePage", &dialog), -1);
  EXPECT_EQ(page.GetSheet(), nullptr);
  CUIPropTab tab;
  EXPECT_EQ(tab.AttachDescription("LoneTab", &dialog), -1);
  EXPECT_EQ(tab.m_hWnd, nullptr);
}

}  // namespace
