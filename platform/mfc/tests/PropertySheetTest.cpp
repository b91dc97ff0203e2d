/*
 * Tests property sheets and their pages. TestPage builds its dialog template in memory with one
 * edit (101), logs init, set, kill and apply into the shared `calls` vector, and uses counters to
 * refuse being left or applied a set number of times. TestSheet runs a hook after its own
 * OnInitDialog, where a modal test queues its steps, and can change the first page's template
 * height once the page array is built. The fixture adds pages A, B and C to a modeless sheet;
 * tests create it, switch pages by tab click, Ctrl+Tab, SetActivePage or buttons, and check the
 * log, tab selection and window state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/DataExchange.h"
#include "platform/mfc/PropertySheet.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/Input.h"

namespace {

using Calls = std::vector<std::string>;
Calls calls;

// A page logging what the sheet asks of it, with an edit (101); it refuses to be left
// as often as told.
class TestPage : public CPropertyPage {
 public:
  // The template's caption is the name, which the tab shows unless a title is given; width and
  // height are the template's dialog units.
  TestPage(std::string name, short height = 60, LPCTSTR title = nullptr, short width = 120)
      : CPropertyPage(nullptr, title), name_(std::move(name)),
        writer_(WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_CAPTION, width, height, name_) {
    // Edit 101 is the field a failed exchange focuses, which the focus tests check.
    writer_.Item("Edit", "", 101, WS_CHILD | WS_TABSTOP | WS_BORDER, 5, 5, 60, 12);
    // The page is made from writer_'s in-memory template, so writer_ must live as long as the page
    // can be created.
    m_psp.pResource = writer_.Get();
  }

  // Number of further attempts to leave the page that fail; each failure uses one.
  int refuseLeaving = 0;
  // Number of further OnApply calls that answer FALSE; with 1 the first apply fails and the next
  // ones succeed.
  int refuseApply = 0;

  BOOL OnInitDialog() override {
    calls.push_back(name_ + " init");
    return CPropertyPage::OnInitDialog();
  }
  BOOL OnSetActive() override {
    calls.push_back(name_ + " set");
    if (onSetActive) onSetActive();
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    calls.push_back(name_ + " kill");
    return CPropertyPage::OnKillActive();
  }
  BOOL OnApply() override {
    calls.push_back(name_ + " apply");
    if (refuseApply == 0) return TRUE;
    --refuseApply;
    return FALSE;
  }
  // -1 keeps the wizard on this page; 0 moves on to the next.
  LRESULT OnWizardNext() override { return stayOnNext ? -1 : 0; }

  // Runs in OnSetActive before the base call, so a wizard page can set the buttons as it becomes
  // active.
  std::function<void()> onSetActive;
  bool stayOnNext = false;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    // Only the saving direction fails, when the page is left or applied; loading on activation
    // never does.
    if (dx->m_bSaveAndValidate && refuseLeaving > 0) {
      --refuseLeaving;
      // Preparing edit 101 makes Fail put the focus on it.
      dx->PrepareEditCtrl(101);
      dx->Fail();
    }
  }

 private:
  std::string name_;
  qv::test::TemplateWriter writer_;
};

// A sheet that runs a step once it is set up (the modal loop's messages come from there).
class TestSheet : public CPropertySheet {
 public:
  using CPropertySheet::CPropertySheet;
  // Runs once the sheet and first page exist; a modal test posts its commands from here, since
  // DoModal does not return until the sheet ends.
  std::function<void()> afterInit;
  short firstPageHeight = 0;  // when set, BuildPropPageArray gives the first page this height

  BOOL OnInitDialog() override {
    const BOOL result = CPropertySheet::OnInitDialog();
    if (afterInit) afterInit();
    return result;
  }

 protected:
  void BuildPropPageArray() override {
    CPropertySheet::BuildPropPageArray();
    // Writes the height into the first page's template in the built array; ppsp[0] exists because
    // pages are added before creation.
    if (firstPageHeight) const_cast<DLGTEMPLATE*>(m_psh.ppsp[0].pResource)->cy = firstPageHeight;
  }
};

class PropertySheetTest : public qv::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    calls.clear();
    // The fixture owns the pages and the sheet keeps pointers; pages is declared before sheet, so
    // the sheet is destroyed first.
    for (const char* name : {"A", "B", "C"}) {
      pages.push_back(std::make_unique<TestPage>(name));
      sheet.AddPage(pages.back().get());
    }
  }

  HWND Tab() { return reinterpret_cast<HWND>(sheet.SendMessage(PSM_GETTABCONTROL)); }
  int TabSelection() { return static_cast<int>(::SendMessage(Tab(), TCM_GETCURSEL, 0, 0)); }
  void ClickTab(int index) {
    RECT rect;
    ASSERT_TRUE(::SendMessage(Tab(), TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect)));
    // Clicks the middle of the tab's rectangle, then pumps so the selection change is handled.
    qv::input::Click(Tab(), {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    Pump();
  }
  void PressCtrlTab() {
    qv::input::PressKeyWith({VK_CONTROL}, VK_TAB);
    MSG msg;
    // Each message first passes the pre-translate chain from the sheet, where Ctrl+Tab becomes a
    // page switch; only messages left unhandled are dispatched.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      if (!CWnd::WalkPreTranslateTree(sheet.m_hWnd, &msg)) DispatchMessage(&msg);
  }
  HWND Button(UINT id) { return ::GetDlgItem(sheet.m_hWnd, static_cast<int>(id)); }

  std::vector<std::unique_ptr<TestPage>> pages;
  TestSheet sheet{"Eigenschaften"};
};

TEST_F(PropertySheetTest, PagesAreMadeWhenFirstShownInsideTheTabControl) {
  ASSERT_TRUE(sheet.Create());
  // Only the first page is made when the sheet is created.
  EXPECT_EQ(calls, (Calls{"A init", "A set"}));
  EXPECT_EQ(pages[1]->m_hWnd, nullptr);
  EXPECT_EQ(pages[2]->m_hWnd, nullptr);
  EXPECT_EQ(qv::GetWindowTextString(sheet.m_hWnd), "Eigenschaften");

  calls.clear();
  ClickTab(2);
  // Leaving A runs its kill; C is made on first showing, while B stays unmade.
  EXPECT_EQ(calls, (Calls{"A kill", "C init", "C set"}));
  EXPECT_EQ(sheet.GetActivePage(), pages[2].get());
  EXPECT_EQ(pages[1]->m_hWnd, nullptr);
  EXPECT_FALSE(pages[0]->IsWindowVisible());
  ASSERT_TRUE(pages[2]->IsWindowVisible());
  EXPECT_TRUE(pages[2]->IsWindowEnabled());
  EXPECT_EQ(::GetParent(pages[2]->m_hWnd), sheet.m_hWnd);
  // The page fills the tab control's display area.
  RECT area, page;
  ::GetWindowRect(Tab(), &area);
  ::SendMessage(Tab(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  // TCM_ADJUSTRECT with FALSE turns the tab's window rectangle into its display area in screen
  // coordinates, comparable with the page's window rectangle.
  pages[2]->GetWindowRect(&page);
  EXPECT_EQ(page.left, area.left);
  EXPECT_EQ(page.top, area.top);
  EXPECT_EQ(page.right, area.right);
  EXPECT_EQ(page.bottom, area.bottom);

  calls.clear();
  ASSERT_TRUE(sheet.SetActivePage(0));  // made already: loaded again, not made again
  EXPECT_EQ(calls, (Calls{"C kill", "A set"}));
  EXPECT_EQ(TabSelection(), 0);

  // Removing the active page shows the one taking its place.
  calls.clear();
  sheet.RemovePage(0);
  // After A is removed B is first; it was never made, so it is made and activated, and A's window
  // is destroyed.
  EXPECT_EQ(calls, (Calls{"B init", "B set"}));
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  EXPECT_EQ(sheet.GetActivePage(), pages[1].get());
  EXPECT_EQ(pages[0]->m_hWnd, nullptr);
  EXPECT_EQ(::SendMessage(Tab(), TCM_GETITEMCOUNT, 0, 0), 2);
}

// The pages lie on top of the tab control, so a click reaches the shown page's controls;
// switching pages both ways keeps the buttons where clicks reach them and OK the default.
TEST_F(PropertySheetTest, AClickReachesTheShownPagesControlsAndTheButtonsStayInFront) {
  TestPage wide("D", 60, nullptr, 200);  // the page area as wide as the buttons' row
  sheet.AddPage(&wide);
  ASSERT_TRUE(sheet.Create());
  // Enables Apply, so all three buttons can be checked with WindowFromPoint.
  pages[0]->SetModified();  // Apply enabled: a disabled button leaves the point to the sheet
  // 1, back to 0, then 1 again covers both directions and a page shown again.
  for (const int index : {1, 0, 1}) {
    SCOPED_TRACE(index);
    ClickTab(index);
    const HWND edit = ::GetDlgItem(pages[static_cast<size_t>(index)]->m_hWnd, 101);
    RECT rect;
    ::GetWindowRect(edit, &rect);
    const POINT inside{rect.left + 3, rect.top + 3};
    // The edit, not the tab control under the page, is the window at that point.
    EXPECT_EQ(::WindowFromPoint(inside), edit);
    qv::input::MouseButton(VK_LBUTTON, true, inside);
    qv::input::MouseButton(VK_LBUTTON, false, inside);
    Pump();
    EXPECT_EQ(::GetFocus(), edit);
    for (const UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), ID_APPLY_NOW}) {
      ::GetWindowRect(Button(id), &rect);
      EXPECT_EQ(::WindowFromPoint({rect.left + 3, rect.top + 3}), Button(id)) << id;
    }
    // OK keeps the default-button style after each switch.
    EXPECT_EQ(::SendMessage(Button(IDOK), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
  }
}

TEST_F(PropertySheetTest, APageThatCannotBeLeftStaysActive) {
  ASSERT_TRUE(sheet.Create());
  // Three failed attempts follow, a tab click, SetActivePage(2) and Ctrl+Tab, each logging only "A
  // kill"; the third uses up the count.
  pages[0]->refuseLeaving = 3;
  const HWND edit = ::GetDlgItem(pages[0]->m_hWnd, 101);
  calls.clear();
  ClickTab(1);
  EXPECT_FALSE(sheet.SetActivePage(2));
  ::SetFocus(edit);
  PressCtrlTab();
  EXPECT_EQ(calls, (Calls{"A kill", "A kill", "A kill"}));
  EXPECT_EQ(sheet.GetActivePage(), pages[0].get());
  EXPECT_EQ(TabSelection(), 0);
  EXPECT_EQ(pages[1]->m_hWnd, nullptr);
  EXPECT_EQ(::GetFocus(), edit);  // the failed exchange put the focus on the field

  PressCtrlTab();  // now it may go
  EXPECT_EQ(sheet.GetActivePage(), pages[1].get());
  EXPECT_EQ(TabSelection(), 1);
}

TEST_F(PropertySheetTest, CtrlTabFromAFocusedFieldLeavesTheFocusInsideTheNewPage) {
  ASSERT_TRUE(sheet.Create());
  ASSERT_TRUE(sheet.SetActivePage(1));
  const HWND editB = ::GetDlgItem(pages[1]->m_hWnd, 101);
  ::SetFocus(editB);
  // Ctrl+Shift+Tab moves back from B to A.
  qv::input::PressKeyWith({VK_CONTROL, VK_SHIFT}, VK_TAB);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (!CWnd::WalkPreTranslateTree(sheet.m_hWnd, &msg)) DispatchMessage(&msg);
  ASSERT_EQ(sheet.GetActivePage(), pages[0].get());
  EXPECT_FALSE(::IsWindowVisible(editB));
  // The focus moved into the new page instead of staying on B's hidden edit.
  EXPECT_TRUE(::IsChild(pages[0]->m_hWnd, ::GetFocus()));
  EXPECT_EQ(::GetFocus(), ::GetDlgItem(pages[0]->m_hWnd, 101));
}

TEST_F(PropertySheetTest, OkLeavesThePageAppliesThePagesMadeSoFarAndEndsTheModalLoop) {
  const HWND owner = MakeTopLevel();
  TestSheet modal("Eigenschaften", CWnd::FromHandle(owner));
  TestPage first("A"), second("B"), third("C");
  for (TestPage* page : {&first, &second, &third}) modal.AddPage(page);
  bool ownerDisabled = false;
  modal.afterInit = [&] {
    ownerDisabled = !::IsWindowEnabled(owner);
    // A refuses once: the first call logs only "A kill", the second leaves A and makes B, and
    // SetActivePage(0) returns to A.
    modal.SetActivePage(1);  // A cannot be left yet
    modal.SetActivePage(1);
    modal.SetActivePage(0);
    second.refuseApply = 1;
    // Posted, so both run in the modal loop after the set-up returns.
    modal.PostMessage(WM_COMMAND, IDOK);  // B refuses to apply: the sheet stays, on B
    modal.PostMessage(WM_COMMAND, IDOK);
  };
  first.refuseLeaving = 1;
  calls.clear();
  EXPECT_EQ(modal.DoModal(), IDOK);
  // On the first OK, B's apply fails, so the sheet shows B; on the second OK both apply. C was
  // never made, so it is never applied.
  EXPECT_EQ(calls, (Calls{"A init", "A set", "A kill", "A kill", "B init", "B set", "B kill", "A set",  // set-up
                          "A kill", "A apply", "B apply", "B set",                             // first OK
                          "B kill", "A apply", "B apply"}));
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(::IsWindowEnabled(owner));
  EXPECT_EQ(modal.m_hWnd, nullptr);
  EXPECT_EQ(third.m_hWnd, nullptr);

  // Run again, the pages are made anew; the close box cancels.
  calls.clear();
  modal.afterInit = [&] { modal.PostMessage(WM_CLOSE); };
  // WM_CLOSE ends with IDCANCEL; only the first page is made again.
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
  EXPECT_EQ(calls, (Calls{"A init", "A set"}));
}

TEST_F(PropertySheetTest, ApplyIsEnabledWhileAPageIsModifiedAndAppliesWithoutClosing) {
  ASSERT_TRUE(sheet.Create());
  // Apply starts disabled and follows whether a page is modified.
  EXPECT_FALSE(::IsWindowEnabled(Button(ID_APPLY_NOW)));
  pages[0]->SetModified();
  ASSERT_TRUE(::IsWindowEnabled(Button(ID_APPLY_NOW)));
  calls.clear();
  ::SendMessage(Button(ID_APPLY_NOW), BM_CLICK, 0, 0);
  // The active page is left, saving its data, before it applies, and the sheet stays open.
  EXPECT_EQ(calls, (Calls{"A kill", "A apply"}));
  EXPECT_FALSE(pages[0]->IsModified());
  EXPECT_FALSE(::IsWindowEnabled(Button(ID_APPLY_NOW)));
  EXPECT_TRUE(sheet.IsWindowVisible());
}

TEST_F(PropertySheetTest, AWizardLeadsThroughThePagesWithItsButtons) {
  sheet.SetWizardMode();
  // On B, Back and Finish are set, so Next is hidden there and Finish shown.
  pages[1]->onSetActive = [&] { sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH); };
  ASSERT_TRUE(sheet.Create());
  EXPECT_FALSE(::IsWindowVisible(Tab()));
  EXPECT_EQ(Button(IDOK), nullptr);
  EXPECT_FALSE(::IsWindowEnabled(Button(ID_WIZBACK)));
  EXPECT_TRUE(::IsWindowVisible(Button(ID_WIZNEXT)) && ::IsWindowEnabled(Button(ID_WIZNEXT)));
  EXPECT_FALSE(::IsWindowVisible(Button(ID_WIZFINISH)));
  EXPECT_TRUE(::IsWindowVisible(Button(IDCANCEL)));

  pages[0]->stayOnNext = true;
  ::SendMessage(Button(ID_WIZNEXT), BM_CLICK, 0, 0);
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  pages[0]->stayOnNext = false;
  ::SendMessage(Button(ID_WIZNEXT), BM_CLICK, 0, 0);
  EXPECT_EQ(sheet.GetActiveIndex(), 1);
  EXPECT_TRUE(::IsWindowEnabled(Button(ID_WIZBACK)));
  EXPECT_FALSE(::IsWindowVisible(Button(ID_WIZNEXT)));
  EXPECT_TRUE(::IsWindowVisible(Button(ID_WIZFINISH)) && ::IsWindowEnabled(Button(ID_WIZFINISH)));
  // The low word of DM_GETDEFID is the default button's id: Finish on B.
  EXPECT_EQ(LOWORD(sheet.SendMessage(DM_GETDEFID)), ID_WIZFINISH);

  ::SendMessage(Button(ID_WIZBACK), BM_CLICK, 0, 0);
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  ::SendMessage(Button(ID_WIZNEXT), BM_CLICK, 0, 0);
  ::SendMessage(Button(ID_WIZFINISH), BM_CLICK, 0, 0);  // ends the modeless sheet
  EXPECT_EQ(sheet.m_hWnd, nullptr);
}

TEST_F(PropertySheetTest, TheTabControlIsAnsweredAndSizedByThePageArray) {
  // The title replaces the template caption on this page's tab.
  TestPage titled("D", 60, "Kosten");
  sheet.AddPage(&titled);
  // Applied to page A's template in BuildPropPageArray.
  sheet.firstPageHeight = 200;
  ASSERT_TRUE(sheet.Create());
  const HWND tab = Tab();
  char className[32] = {};
  ::GetClassName(tab, className, sizeof className);
  EXPECT_STREQ(className, WC_TABCONTROL);
  EXPECT_EQ(::GetParent(tab), sheet.m_hWnd);
  EXPECT_EQ(sheet.GetTabControl()->m_hWnd, tab);
  // The fixture's three pages plus titled.
  ASSERT_EQ(::SendMessage(tab, TCM_GETITEMCOUNT, 0, 0), 4);
  char text[16] = {};
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ::SendMessage(tab, TCM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(text, "A");  // the template's caption
  ::SendMessage(tab, TCM_GETITEM, 3, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(text, "Kosten");

  // The first page's height, changed in the array, sizes the page area.
  RECT expected{0, 0, 120, 200}, page;
  ::MapDialogRect(sheet.m_hWnd, &expected);
  pages[0]->GetClientRect(&page);
  EXPECT_EQ(page.bottom, expected.bottom);
  EXPECT_EQ(page.right, expected.right);
}

}  // namespace
